#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Grid layouts kept in a grid ini file: one section per view name holding
// the view's header state and the columns it was taken with, so that a
// layout saved for other columns is never applied to a view. Every failure
// is swallowed: a layout is a convenience.
namespace GridLayoutStore {

// Stores a view's header state; false when the file could not be written.
bool Store(const QString &iniFile, const QString &viewName, const QStringList &columns, const QByteArray &headerState);

// The stored header state of a view when one exists for exactly these
// columns.
std::optional<QByteArray> Restore(const QString &iniFile, const QString &viewName, const QStringList &columns);

}
