/*
 * Holds the fixed column lists of the collection browser and turns a field name into a caption.
 * The lists are built on first use and handed out by reference, so callers share one copy that
 * lives until the program ends. Table and card lists hold field names only; the text for a heading
 * comes from CollectionColumnCaption.
 */
#include "collection/CollectionColumns.h"

#include <QCoreApplication>
#include <QHash>

// The order carries no meaning here, but the set must follow the query: a computed column missing
// from this list would look like a stored one to code that uses it to decide what to write.
const QStringList &CollectionComputedColumns()
{
    static const QStringList columns{
        QStringLiteral("NAME_YEAR"),          QStringLiteral("INDEX_AUTO_SHOW"),
        QStringLiteral("STATUS_ID"),          QStringLiteral("STATUS_NAME"),
        QStringLiteral("NEW_SORT"),           QStringLiteral("STATUS_CUSTOM_NAME"),
        QStringLiteral("STATUS_CUSTOM"),      QStringLiteral("SUM_QUANTITY_HAVE"),
        QStringLiteral("SUM_QUANTITY_WISH"),  QStringLiteral("SUM_QUANTITY_TRADE"),
        QStringLiteral("SUM_QUANTITY_SELL"),  QStringLiteral("SUM_VALUE_SELL"),
        QStringLiteral("SUM_VALUE_PRICE"),    QStringLiteral("SUM_VALUE_ESTIMATE_VALUE"),
        QStringLiteral("SUM_VALUE_CATALOG"),  QStringLiteral("SUM_VALUE_CATALOG_2"),
        QStringLiteral("SUM_PURCHASE_SUM"),   QStringLiteral("SUM_SALE_SUM")};
    return columns;
}

// The order of the entries is the order on screen. STATUS_NAME and the two sums are computed by
// the query and so also appear in CollectionComputedColumns.
const QStringList &CollectionTableColumns()
{
    static const QStringList columns{
        QStringLiteral("NAME"),          QStringLiteral("COU_NAME"),        QStringLiteral("ISSUED_YEAR"),
        QStringLiteral("SERIES"),        QStringLiteral("DENOMINATION"),    QStringLiteral("COLOR"),
        QStringLiteral("FORMAT"),        QStringLiteral("PERFORATION"),     QStringLiteral("MICHEL_NUMBER"),
        QStringLiteral("SCOTT_NUMBER"),  QStringLiteral("CATALOG_NUMBER"),  QStringLiteral("STATUS_NAME"),
        QStringLiteral("SUM_QUANTITY_HAVE"), QStringLiteral("SUM_VALUE_CATALOG"), QStringLiteral("RECORD_ADDED")};
    return columns;
}

// A shorter choice from the table's columns; each entry has a caption in the map below.
const QStringList &CollectionCardColumns()
{
    static const QStringList columns{QStringLiteral("NAME"),         QStringLiteral("COU_NAME"),
                                     QStringLiteral("ISSUED_YEAR"),  QStringLiteral("SERIES"),
                                     QStringLiteral("DENOMINATION"), QStringLiteral("COLOR"),
                                     QStringLiteral("MICHEL_NUMBER"), QStringLiteral("STATUS_NAME")};
    return columns;
}

// Looks the field up by its exact name and translates the English source found. SERIES gives
// "Series" or its translation, while a field without an entry, such as NOTE, comes back unchanged.
QString CollectionColumnCaption(const QString &field)
{
    // The macro only marks the texts for the translation tools and leaves them in English. The map
    // can therefore stay static while the language changes, because translation happens on each
    // call. The context must be the same in the macro and in the translate call, or the lookup
    // fails and the English text is shown.
    static const QHash<QString, const char *> captions{
        {QStringLiteral("NAME"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Name")},
        {QStringLiteral("COU_NAME"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Country")},
        {QStringLiteral("ISSUED_YEAR"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Year")},
        {QStringLiteral("SERIES"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Series")},
        {QStringLiteral("DENOMINATION"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Denomination")},
        {QStringLiteral("COLOR"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Color")},
        {QStringLiteral("FORMAT"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Format")},
        {QStringLiteral("PERFORATION"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Perforation")},
        {QStringLiteral("MICHEL_NUMBER"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Michel No.")},
        {QStringLiteral("SCOTT_NUMBER"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Scott No.")},
        {QStringLiteral("STATUS_NAME"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Status")},
        {QStringLiteral("SUM_QUANTITY_HAVE"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Have")},
        {QStringLiteral("SUM_VALUE_CATALOG"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Catalog Value")},
        {QStringLiteral("RECORD_ADDED"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Added")},
        {QStringLiteral("IMAGE"), QT_TRANSLATE_NOOP("TfrmVorelCollection", "Image")}};
    const auto it = captions.constFind(field);
    return it == captions.constEnd() ? field : QCoreApplication::translate("TfrmVorelCollection", it.value());
}
