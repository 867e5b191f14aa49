/*
 * Turns the result of the first connect into a yes or no; a live connection means no whatever the
 * outcome says.
 */
#include "ProgramStart.h"

bool AskForDatabaseAtStart(bool connected, TConnectOutcome outcome)
{
    return !connected && (outcome == TConnectOutcome::NoDatabaseNamed || outcome == TConnectOutcome::FileMissing);
}
