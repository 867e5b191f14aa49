#pragma once

#include <QList>
#include <QString>

// The count of the records that the status tree's ticks let through when
// nothing else restricts them, read from the links and the kept record
// count alone: the records themselves are never visited. Empty when the
// tree restricts nothing.
QString StatusTreeCountStatement(const QList<qint64> &ticked);
