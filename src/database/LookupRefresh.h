#pragma once

#include <QString>

class TDMVorelList;
class TDMVorelon;

// Brings the built-in countries and keywords (SYS = 1) up to date from the
// web API's lookup list: adds items the catalogue gained, follows its
// English names and, when the database's lookup language is not English,
// its translated names (shown name and stored translation rows). Runs at
// most once a day unless forced; the date test comes before any request.
// Both replies are read and checked before anything is written, so a reply
// that is not the lookup list's bracket lists (an error page, any other
// text) writes nothing. Returns false with a message in error on any
// failure; LOOKUP_LAST_UPDATE then keeps its value, so the next call tries
// again. unreachable tells a failure of the reachability check (the service
// is not there) apart. Nothing is shown to the user. UI thread only.
bool VAPIUpdateLookupData(TDMVorelList &lists, TDMVorelon &vorelon, bool AForcedUpdate, QString *error = nullptr,
                          bool *unreachable = nullptr);

// The daily refresh above without waiting on the network: the requests run
// on a worker thread and the lists are written on this thread once the
// replies are in, when the same database is still open. Returns whether a
// refresh was started (not when one is running or none is due today).
bool StartLookupRefresh(TDMVorelList &lists, TDMVorelon &vorelon);

// Sets the lookup module's refresh hook: a forced refresh runs at once, the
// daily one (opening a database) in the background as above. A forced
// refresh that reached the service and failed raises EError with its reason
// for the caller to say (the account import and the web update do); with the
// service not there it does nothing. Opening a database and a language change
// show nothing.
void InstallLookupRefresh(TDMVorelList &lists, TDMVorelon &vorelon);
