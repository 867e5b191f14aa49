#pragma once

#include <QString>
#include <QStringList>

// A field list as a profile stores it: items separated by ",", an item with
// a blank, a comma, a double quote or a control character between double
// quotes with inner double quotes doubled.
QString ExportCommaText(const QStringList &items);

// Reads comma text back, splitting at commas and at blanks outside double
// quotes, so every stored item comes back whole.
QStringList ParseExportCommaText(const QString &text);
