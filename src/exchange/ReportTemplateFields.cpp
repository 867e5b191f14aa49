/*
 * Works out which fields of which dataset a template needs, in one pass over its bands and their
 * items. Texts go through ParseReportExpressions and their tokens name the fields, while keys and
 * group fields are added directly. Sets keep a field named twice once.
 */
#include "exchange/ReportTemplateFields.h"

#include "exchange/ReportExpression.h"

QHash<QString, QSet<QString>> ReportTemplateFields(const TReportTemplate &report)
{
    QHash<QString, QSet<QString>> fields;
    const TReportBand *master = report.Band(TReportBandKind::Master);
    if (master)
        fields[master->Dataset].insert(QStringLiteral("ID"));
    for (const TReportBand &band : report.Bands) {
        // The group field is looked up in the master's dataset, not in one of the band's own;
        // without a master band it is left out.
        if (band.Kind == TReportBandKind::GroupHeader && master)
            fields[master->Dataset].insert(band.GroupField);
        if (band.Kind == TReportBandKind::Detail)
            fields[band.Dataset].insert(QStringLiteral("COL_ID"));
        for (const TReportItem &item : band.Items) {
            if (item.Kind == TReportItemKind::Picture) {
                // A picture is read by its record's ID when the page is drawn.
                fields[item.Dataset].insert(QStringLiteral("ID"));
                // The text of a picture item is not parsed for expressions.
                continue;
            }
            QList<TReportToken> tokens;
            QString unused;
            ParseReportExpressions(item.Text, tokens, unused);
            for (const TReportToken &token : tokens) {
                if (token.TokenKind == TReportToken::FieldValue || token.TokenKind == TReportToken::FieldSum)
                    fields[token.Dataset].insert(token.Field);
            }
        }
    }
    return fields;
}
