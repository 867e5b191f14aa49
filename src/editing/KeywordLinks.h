#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class CachedDataSet;

struct KeywordChoice {
    QVariant id;
    QString name;
};

// The trimmed KEY_ID texts of the record's keyword links, as the keyword
// picker starts from.
QStringList LinkedKeywordIds(const CachedDataSet &links);

// After the keyword picker: the links become exactly the chosen keywords
// (every old link row is deleted, one new row per chosen keyword), and the
// link that was current stays current when it is still linked, else the
// first one.
void RelinkKeywords(CachedDataSet &links, const QList<KeywordChoice> &chosen);
