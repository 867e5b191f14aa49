#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fields of a catalogue record row that the readers know; each layout
// places them at its own position, and some exist in one layout only.
enum class TCatalogField {
    UniqueNumber, Name, Country, Series, CatalogCodes,
    Michel, Stanley, Wadp, Yvert, Scott, Afa,
    IssuedYear, IssuedDate, IssuedBy, ExpiryYear, ExpiryDate, PrintRun,
    Format, Subformat, Emission, Perforation, PrintingType, Size, Color, Denomination,
    Keywords, ImageFlag, ImageUrl, Image, ImageAddFlag, ImageAddUrl, ImageAdd,
};

// One record of the web API's ReturnRecords replies: comma-separated
// Base64 fields at the fixed positions of the stamp or the product layout.
class CatalogRecordRow {
public:
    // No row when it has too few fields for its layout (stamps 33, products 29).
    static std::optional<CatalogRecordRow> FromFields(const QStringList &fields, int importType);

    int ImportType() const { return FImportType; }
    // The layout has the field.
    bool Has(TCatalogField field) const;
    // The undecoded field, trimmed; empty carries no value.
    QString Raw(TCatalogField field) const;
    bool IsEmpty(TCatalogField field) const { return Raw(field).isEmpty(); }

    // T: Base64 of text with \u escapes, trimmed.
    QString Text(TCatalogField field) const;
    // A: Base64 of a web address, trimmed, without escape decoding.
    QString Address(TCatalogField field) const;
    // F: Base64 of "1" for yes; anything else is no.
    bool Flag(TCatalogField field) const;
    // P: the picture's bytes; none when empty, "]", or no picture the program reads.
    QByteArray Picture(TCatalogField field) const;
    // D: a "yyyy-mm-dd" text; an invalid date when a part is missing.
    QDate Date(TCatalogField field) const;
    // K: the keyword numbers, split at every "|", blanks dropped.
    QStringList KeywordNumbers() const;

private:
    QStringList FFields;
    int FImportType = 0;
};

// The fewest fields a row of the kind must have.
int CatalogRecordMinimumFields(int importType);
// "/VAPI/VAPIStampReturnRecords.php" or its product twin.
QString CatalogRecordsPath(int importType);
// At most this many numbers go into one records request.
inline constexpr int CatalogRecordBatchSize = 10;
// The numbers joined by "," in batches of at most CatalogRecordBatchSize.
QStringList CatalogRecordBatches(const QStringList &numbers);
// The full address of a records request for one batch.
QString CatalogRecordsUrl(int importType, const QString &batch, bool additionalImages);
// The rows of a reply that are long enough for their layout.
QList<CatalogRecordRow> ParseCatalogRecordRows(const QString &reply, int importType);
