/*
 * Writes the chosen records as delimited text, handing each finished line to a callback instead of
 * a file. Run first turns the options into the delimiter and qualifier members, since the line
 * builder reads both. It then opens the record source, narrows the chosen fields to the columns
 * the queries have, writes the optional headings and walks the records page by page, with the
 * detail blocks after each record. Headings and values skip the same entries, which keeps the
 * columns aligned.
 */
#include "exchange/ExportTextRun.h"

#include "framework/TarnResourceString.h"

#include <QRegularExpression>

QString ExportTextDestination(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".txt"))
        return QString();
    // The match is case-sensitive: " list " becomes "list.txt", while "list.TXT" becomes
    // "list.TXT.txt".
    return trimmed.endsWith(QLatin1String(".txt")) ? trimmed : trimmed + QStringLiteral(".txt");
}

QString ExportQualified(const QString &value, QChar qualifier)
{
    if (qualifier.isNull()) {
        // "\r\n" stands first in the pattern so that a pair becomes one blank; with "\r" first it
        // would become two.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        return QString(value).replace(lineBreak, QStringLiteral(" "));
    }
    // With the double quote as qualifier, the value 5" nail becomes "5"" nail". The copy is needed
    // because replace changes the string in place.
    return qualifier + QString(value).replace(qualifier, QString(2, qualifier)) + qualifier;
}

QString ExportTextDelimiter(int delimiterChoice)
{
    // Choices outside 2 to 4, 1 among them, fall back to the semicolon.
    switch (delimiterChoice) {
    case 2:
        return QStringLiteral(",");
    case 3:
        return QStringLiteral("\t");
    case 4:
        return QStringLiteral(" ");
    default:
        return QStringLiteral(";");
    }
}

QChar ExportTextQualifier(int qualifierChoice)
{
    // A null character means that items stay unquoted; ExportQualified and Run both test for it.
    // Choices other than 2 and 3 give the double quote.
    switch (qualifierChoice) {
    case 2:
        return QLatin1Char('\'');
    case 3:
        return QChar();
    default:
        return QLatin1Char('"');
    }
}

// Both arguments are kept as references, so they must outlive this object.
TExportTextRun::TExportTextRun(TExportRecordSource &source, const TExportCatalogues &catalogues)
    : FSource(source), FCatalogues(catalogues)
{
}

QString TExportTextRun::line(const QStringList &items, bool keepLastDelimiter) const
{
    QString text;
    for (const QString &item : items)
        text += ExportQualified(item, FQualifier) + FDelimiter;
    // Each item has brought its own delimiter, so a and b first give "a";"b"; and lose the final
    // one here. With no items the text is empty and chop leaves it so.
    if (!keepLastDelimiter)
        text.chop(FDelimiter.size());
    return text;
}

QStringList TExportTextRun::headingItems(const QStringList &fields, const TExportCatalogue &catalogue) const
{
    QStringList items;
    for (const QString &field : fields) {
        // Run leaves out the same entries when it collects values; changing one test alone would
        // shift headings against values.
        if (field.trimmed().isEmpty() || field == QLatin1String("IMAGE"))
            continue;
        // The stored country name is headed as the country; any other field
        // outside the catalogue by its column name, so that headings and
        // values stay aligned.
        const QString named = !ExportCatalogueHas(catalogue, field) && field == QLatin1String("COU_NAME")
                                  ? QStringLiteral("COU_ID")
                                  : field;
        items << (ExportCatalogueHas(catalogue, named) ? ExportCaption(catalogue, named) : field);
    }
    return items;
}

int TExportTextRun::Run(const TExportFormState &state, const TExportTextOptions &options, bool preview,
                        const std::function<void(const QString &)> &writeLine, const std::function<void(int)> &progress)
{
    FDelimiter = ExportTextDelimiter(options.Delimiter);
    FQualifier = ExportTextQualifier(options.Qualifier);

    const int total = preview ? ExportPreviewSize : state.ExpectedTotal();
    const QString where = ExportWhereClause(state.Records, state.FsMainFormFilter, state.FstItemsIDs);
    const QString orderBy = ExportOrderByClause(state.Sort, state.FsMainFormSortOrder, state.FstSortFieldsCustom);
    // One additional table: its rows' kind, the caption line above them, the fields to write and
    // the catalogue that names them. The catalogue pointer refers into FCatalogues.
    struct TDetailBlock {
        TExportDetail Detail;
        QString Caption;
        QStringList Fields;
        const TExportCatalogue *Catalogue;
    };
    const TExportFieldLists &chosen = state.ChosenLists();
    QList<TDetailBlock> blocks;
    if (state.IncludeAdditionalTables) {
        blocks = {{TExportDetail::Holdings, ResString(rsQuantities), chosen.Quantities, &FCatalogues.Quantities},
                  {TExportDetail::Purchases, ResString(rsPurchases), chosen.Purchases, &FCatalogues.Purchases},
                  {TExportDetail::Sales, ResString(rsSales), chosen.Sales, &FCatalogues.Sales}};
        // Entries that are not columns of the detail query drop out here. A block left with no
        // fields writes neither headings nor rows.
        for (TDetailBlock &block : blocks)
            block.Fields = ExportDetailFieldsOfQuery(block.Fields, FSource.DetailColumns(block.Detail));
    }
    // The picture is not requested, as IMAGE is never written to text. The column names are asked
    // for only after the query is open.
    FSource.Open(where, orderBy, preview ? ExportPreviewSize : ExportReadLimit(total), false);
    const QStringList recordFields = ExportRecordFieldsOfQuery(chosen.Main, FSource.ColumnNames());
    if (options.FieldNames) {
        writeLine(line(headingItems(recordFields, FCatalogues.Main), false));
        for (const TDetailBlock &block : blocks)
            if (!block.Fields.isEmpty())
                writeLine(line(headingItems(block.Fields, *block.Catalogue), false));
    }

    int done = 0;
    QList<QSqlRecord> page;
    while (FSource.NextPage(page, preview ? ExportPreviewSize : ExportPageSize)) {
        for (const QSqlRecord &record : page) {
            QStringList items;
            for (const QString &field : recordFields)
                if (!field.trimmed().isEmpty() && field != QLatin1String("IMAGE"))
                    items << FSource.RecordValue(record, field);
            writeLine(line(items, false));

            const qint64 id = record.value(QStringLiteral("ID")).toLongLong();
            for (const TDetailBlock &block : blocks) {
                if (block.Fields.isEmpty())
                    continue;
                const QList<QSqlRecord> rows = FSource.DetailRows(block.Detail, id);
                if (rows.isEmpty())
                    continue;
                // Without a qualifier a colon marks the caption line instead of the quotes.
                writeLine(FQualifier.isNull() ? block.Caption + QLatin1Char(':') : ExportQualified(block.Caption, FQualifier));
                for (const QSqlRecord &row : rows) {
                    QStringList values;
                    for (const QString &field : block.Fields)
                        values << ExportColumnText(row.value(field));
                    writeLine(line(values, true));
                }
            }
            // The count rises after the record's detail blocks, so progress reports finished
            // records only.
            ++done;
            if (progress)
                progress(done);
        }
    }
    return done;
}
