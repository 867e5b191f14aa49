/*
 * Estimates how much text a template's entity references would add, without building that text.
 * The document type's declarations are first read into a table of names and values, and then the
 * markup after them is scanned for references. Replaced and Entity call each other to follow
 * references nested in values, and the sizes found are shared through FSizes.
 */
#include "exchange/ReportTemplateEntities.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QRegularExpression &referencePattern()
{
    static const QRegularExpression pattern(QStringLiteral("&([A-Za-z_:][A-Za-z0-9_:.-]*);"));
    return pattern;
}

class TExpansion {
public:
    TExpansion(QHash<QString, QString> values, qint64 limit) : FValues(std::move(values)), FLimit(limit) {}

    // Characters the references in a text are replaced with, nested ones
    // included; past the limit counting stops.
    qint64 Replaced(const QString &text, int depth = 0)
    {
        qint64 size = 0;
        QRegularExpressionMatchIterator found = referencePattern().globalMatch(text);
        while (found.hasNext() && size <= FLimit)
            size += Entity(found.next().captured(1), depth);
        return size;
    }

private:
    qint64 Entity(const QString &name, int depth)
    {
        // A size already found is reused, so values that repeat references level upon level are
        // not counted again for each use.
        if (const auto known = FSizes.constFind(name); known != FSizes.cend())
            return *known;
        // An entity enters FSizes after its value is counted, so a value that refers to itself is
        // ended by the depth test, not by the cache.
        const auto value = FValues.constFind(name);
        // Predefined and undeclared references: one character, or the reader's error.
        if (value == FValues.cend() || depth > 64)
            return 1;
        // The value's length includes its reference marks: with a as "xy" and b as "&a;&a;", b
        // counts 6 + 4 = 10. The cap at one past the limit keeps sums small and still ends the
        // loop in Replaced.
        const qint64 size = std::min(value->size() + Replaced(*value, depth + 1), FLimit + 1);
        FSizes.insert(name, size);
        return size;
    }

    QHash<QString, QString> FValues;
    QHash<QString, qint64> FSizes;
    qint64 FLimit;
};

}

qint64 ReportTemplateEntityExpansion(const QByteArray &xml, qint64 limit)
{
    QXmlStreamReader reader(xml);
    QHash<QString, QString> values;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isDTD()) {
            for (const QXmlStreamEntityDeclaration &entity : reader.entityDeclarations())
                values.insert(entity.name().toString(), entity.value().toString());
            break;
        }
        if (reader.isStartElement())
            break;
    }
    if (values.isEmpty())
        return 0;
    TExpansion expansion(values, limit);
    // The scan starts after the declaration, so a value counts where the body refers to it, not
    // where it is declared.
    return expansion.Replaced(QString::fromUtf8(xml).mid(reader.characterOffset()));
}
