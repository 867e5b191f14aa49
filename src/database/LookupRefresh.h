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
// again. Nothing is shown to the user. UI thread only.
bool VAPIUpdateLookupData(TDMVorelList &lists, TDMVorelon &vorelon, bool AForcedUpdate, QString *error = nullptr);

// Sets the lookup module's refresh hook to the refresh above. Its callers
// (opening a database, a language change) show nothing, so failures end
// there silently.
void InstallLookupRefresh(TDMVorelList &lists, TDMVorelon &vorelon);
