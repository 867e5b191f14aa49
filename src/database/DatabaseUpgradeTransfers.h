#pragma once

struct TDatabaseUpgradeContext;
class TFDConnection;

// The data work of the upgrade steps to 102 and 106. Each writes everything
// in one transaction of the main connection, so a transfer that fails leaves
// the file as it was and can simply be run again; what made it fail is shown
// to the user and the upgrade goes on.
namespace DatabaseUpgradeTransfers {

// True while VRL_COLLECTION still holds the per-record holding and purchase
// columns, i.e. the step to 102 has not moved them yet.
bool NeedsRecordTransfer(TFDConnection &connection);

// Moves the old per-record columns of VRL_COLLECTION into holdings,
// purchases and sellers and drops them, all in one transaction. True when
// done (also when there was nothing to move).
bool TransferRecordColumns(TDatabaseUpgradeContext &context);

// True while the database has no identity: the transfer below has not been
// committed yet (it writes that identity together with all the others).
bool NeedsIdentityTransfer(TFDConnection &connection);

// Gives rows their identities (the fixed ones of the built-in rows), the
// catalogue number its sort twin, holdings and quantity kinds their condition
// links, and the database its identity. Rows that already have an identity
// keep it. True when committed.
bool TransferIdentities(TDatabaseUpgradeContext &context);

}
