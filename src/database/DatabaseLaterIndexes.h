#pragma once

#include <QStringList>

class TFDConnection;

// Indexes that new files have and files already at schema version 110 may
// lack: found missing by name in the catalogue at open and made then, once.

// The names of those indexes.
const QStringList &LaterIndexNames();

// The statements that create those of them the file lacks (a catalogue
// look-up per index, no table read).
QStringList MissingLaterIndexStatements(TFDConnection &connection);
