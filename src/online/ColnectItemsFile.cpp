/*
 * Builds the text of a submission's item files: the form header, one line of quoted fields per
 * record, and the file name. The functions keep no state and write nothing themselves; the
 * exporter writes the header once when it starts a file and then a line per record. Splitting
 * denomination and size into their parts happens here, so a record can be passed on as it was
 * read.
 */
#include "online/ColnectItemsFile.h"

#include "framework/DateFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TextFunctions.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Doubling the inner quotes keeps a quote or semicolon within the value from ending the field: 5"
// wide becomes "5"" wide"; with the closing semicolon, which the last field of a line gets too.
QString quotedField(const QString &value)
{
    QString text = value.trimmed();
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QStringLiteral("\";");
}

// Tests one character at a time, so unwanted characters are dropped wherever they stand and the
// others keep their order.
QString numberCharacters(const QString &text)
{
    QString kept;
    for (const QChar c : text)
        if (IsNumericText(QString(c)))
            kept += c;
    return kept;
}

} // namespace

QString ColnectFileHeader(const TColnectFileHeader &h)
{
    // The last entry names the 19 columns in the order in which ColnectItemLine writes its fields,
    // so a change to one needs the same change in the other. Catalog Code and Catalog Code 2 take
    // the Michel and Stanley Gibbons numbers, matching the two catalogue names given above them.
    const QStringList lines = {
        QStringLiteral("Colnect New Items Form (NIF) : Stamps;"),
        QString(),
        QString(),
        QStringLiteral("Thank you for submitting new information to our database. Your help is most appreciated :);"),
        QStringLiteral("Please follow the guidelines:;;;") + h.GuidelinesAddress + QLatin1Char(';'),
        QStringLiteral("When finished editing, please rename and email us at:;;;") + h.EMailAddress + QLatin1Char(';'),
        QStringLiteral("Please make sure you're using the latest version of this form, found at: ;;;") + h.FormAddress
            + QLatin1Char(';'),
        QStringLiteral("This is version; ") + ResString(rsProductName) + QLatin1Char(' ') + h.VersionShown,
        QString(),
        QStringLiteral("PART I : General Information;"),
        QStringLiteral("Submitted By;;") + h.SubmitterName.trimmed() + QLatin1Char(';') + h.SubmitterEMail.trimmed()
            + QLatin1Char(';'),
        QStringLiteral("Country Name;;") + h.Country.trimmed() + QStringLiteral(" [") + h.CountryNumber
            + QStringLiteral("];"),
        QStringLiteral("Catalog Name;;Michel [182];"),
        QStringLiteral("Currency;;") + h.Currency.trimmed() + QLatin1Char(';'),
        QStringLiteral("Catalog Name 2;;Stanley Gibbons [438];"),
        QString(),
        QStringLiteral("NOTE: Items from different countries / currencies should be submitted using different files."),
        QString(),
        QString(),
        QStringLiteral("PART II : The Items;"),
        QStringLiteral("Please fill the following information carefully and review before submitting.;"),
        QStringLiteral("Note each column has a hint on the expected input.;"),
        QString(),
        QStringLiteral("Series;Catalog Code;Name;Date Issued;Face Value;Print Run;Format;Emission;Perforation;"
                       "Printing Method;Width in mm;Height in mm;Front picture file name;Back picture file name;"
                       "Description;Tags;Colors;Catalog Code 2 (if exists);Colnect number;"),
    };
    // join puts CR LF only between the lines; the one added at the end makes the first record
    // start on its own line.
    return lines.join(CrLf) + CrLf;
}

// "1.50 - EUR" gives "1.50". Without a hyphen the entire text is taken, so "5 c" gives "5c".
QString ColnectFaceValue(const QString &denomination)
{
    QString value = denomination.section(QLatin1Char('-'), 0, 0);
    value.remove(QLatin1Char(' '));
    return value;
}

QString ColnectCurrency(const QString &denomination)
{
    // Only the first hyphen splits: "1.50 - EUR" gives "EUR", while "10-20-EUR" gives "20-EUR".
    // The export query splits the currency at the same place for its grouping, so the two rules
    // belong together.
    const qsizetype hyphen = denomination.indexOf(QLatin1Char('-'));
    return (hyphen < 0 ? denomination : denomination.mid(hyphen + 1)).trimmed();
}

// Returns two entries in either case, which ColnectItemLine relies on when it takes 0 and 1:
// "30x40" gives "30" and "40", "30" gives "30" and an empty height.
QStringList ColnectSizeParts(const QString &size)
{
    const qsizetype x = size.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    if (x < 0)
        return {numberCharacters(size), QString()};
    return {numberCharacters(size.left(x)), numberCharacters(size.mid(x + 1))};
}

QString ColnectItemLine(const TColnectItem &item)
{
    QString issued;
    // A full date takes precedence over the year. A NULL from the database can still be a valid,
    // typed variant, hence both tests.
    if (item.IssuedDate.isValid() && !item.IssuedDate.isNull()) {
        const QDate date = item.IssuedDate.metaType().id() == QMetaType::QDateTime ? item.IssuedDate.toDateTime().date()
                                                                                   : item.IssuedDate.toDate();
        issued = DateToIsoText(date);
    } else {
        issued = item.IssuedYear;
    }
    const QStringList size = ColnectSizeParts(item.Size);
    // The empty entry after the picture file is the back picture, which is not supplied but must
    // hold its column.
    const QStringList fields = {item.Series,      item.MichelNumber, item.Name,         issued,
                                ColnectFaceValue(item.Denomination), item.PrintRun,     item.Format,
                                item.Emission,    item.Perforation,  item.PrintingType, size.at(0),
                                size.at(1),       item.PictureFile,  QString(),         item.Description,
                                item.Keywords,    item.Color,        item.StanleyNumber, item.UniqueNumber};
    QString line;
    for (const QString &field : fields)
        line += quotedField(field);
    return line + CrLf;
}

QString ColnectFileCountry(const QString &country)
{
    QString safe;
    for (const QChar c : country.trimmed())
        safe += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                    ? QLatin1Char('_')
                    : c;
    // Dots are removed after the replacement, so "../A" first becomes ".._A" and then "_A".
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe;
}

QString ColnectFileName(const QDate &date, const QString &country, int counter)
{
    return DateToCompactText(date) + QStringLiteral("-ST-") + ColnectFileCountry(country)
           + (counter > 1 ? QLatin1Char('_') + QString::number(counter) : QString()) + QStringLiteral(".csv");
}
