#pragma once

#include <QString>

// The files of a view exported as pictures, one per printed page: the
// chosen name's extension is replaced by "%d.<extension>" (appended when
// the name has none), so Collection.jpg gives Collection0.jpg,
// Collection1.jpg, ...
QString ViewPageFilePattern(const QString &chosenPath, const QString &extension);
// The pattern's file of a page (the first page is 0).
QString ViewPageFileName(const QString &pattern, int pageIndex);
