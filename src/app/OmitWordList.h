#pragma once

#include <QString>
#include <QStringList>

// The omit-word list as General.ini stores it: entries joined by ";", an
// entry holding a blank, ";" or a double quote enclosed in double quotes.
// Reading also ends an unquoted entry at a blank and drops blanks around
// entries, so "the ;der ;los" reads as three words.
QStringList ParseOmitWords(const QString &text);
QString JoinOmitWords(const QStringList &words);

// The 42 words the list starts with (duplicates included, as shipped).
QStringList DefaultOmitWords();
