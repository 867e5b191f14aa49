#pragma once

#include "online/VAPISearchThread.h"

class TDMVorelList;
class TDMVorelTemp;
class TFDConnection;
class TSettings;

// The start data of a catalogue search, read on the UI thread: the settings'
// web API address, identity, data language and omit words, the built-in
// countries and keywords, the collection's catalogue numbers and the resume
// state of `temp`. Raises EError when the address is not allowed or the
// database cannot be read.
TVAPISearchStartData GatherVAPISearchStartData(int expectedCount, const TSettings &settings, TDMVorelList &lists,
                                               TFDConnection &connection, const TDMVorelTemp &temp);
