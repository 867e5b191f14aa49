#pragma once

#include <QString>
#include <QStringList>

// The main query's columns as the browser's views use them.

// Columns computed by the main query; they never take part in writes.
const QStringList &CollectionComputedColumns();
// The columns the table views show, in order.
const QStringList &CollectionTableColumns();
// The text rows of the details cards.
const QStringList &CollectionCardColumns();
// A column's caption in the current language; the field name when it has none.
QString CollectionColumnCaption(const QString &field);
