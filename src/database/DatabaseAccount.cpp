/*
 * Keeps one shared account, built at the first call.
 */
#include "DatabaseAccount.h"

TDatabaseAccount &DatabaseAccount()
{
    static TDatabaseAccount account;
    return account;
}
