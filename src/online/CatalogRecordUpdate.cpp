/*
 * Brings local collection records up to date with the web catalogue, in one phase for stamps and
 * one for products. updatePhase reports the run to the service, fetches the numbers batch by
 * batch, loads the matching local records with their keyword links and images, and has
 * updateRecord run the field groups over each match. RecordGroups compares, writes and logs group
 * by group, and its changed mark decides whether the record is posted or cancelled. A batch with
 * changes is saved together with a log row that grows over the phase. Lookups and batch data sets
 * are shared state and must be loaded before updateRecord runs.
 */
#include "online/CatalogRecordUpdate.h"

#include "collection/BrowserDataSetRules.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"
#include "framework/TextFunctions.h"
#include "framework/VapiCatalogCodes.h"
#include "framework/VapiQueryBuilders.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"
#include "online/UpdateRequests.h"
#include "online/VAPISearchRow.h"
#include "online/WellFormedReply.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString quoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString shownValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    if (value.metaType().id() == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime().date(), QLocale::ShortFormat);
    return value.toString();
}

// Changes a to z only, without regard to the locale, so é and É still count as different when
// runName compares names.
QString upperAscii(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

// Three values give "?,?,?". Zero gives an empty text, and since "IN ()" is not standard SQL the
// callers write (NULL) instead, which matches no row.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The groups in the order the tables of the two layouts run them.
enum class TGroup {
    Name, Country, Series, CatalogCodes, Michel, Stanley, Wadp, Yvert, Scott, Afa,
    MappedCatalog, MappedCatalog2, MappedCustom1, MappedCustom2,
    IssuedYear, IssuedDate, IssuedBy, ExpiryYear, ExpiryDate, PrintRun, Format, Subformat,
    Emission, Perforation, PrintingType, Size, Color, Denomination, Keywords, Image, ImageAdd,
};

// Subformat is missing because the stamp layout has no such field. CatalogCodes must come before
// the four Mapped groups, which read the column it writes. The order here is also that of the log
// lines.
const TGroup StampOrder[] = {
    TGroup::Name, TGroup::Country, TGroup::Series, TGroup::CatalogCodes, TGroup::Michel, TGroup::Stanley,
    TGroup::Wadp, TGroup::Yvert, TGroup::Scott, TGroup::Afa, TGroup::MappedCatalog, TGroup::MappedCatalog2,
    TGroup::MappedCustom1, TGroup::MappedCustom2, TGroup::IssuedYear, TGroup::IssuedDate, TGroup::IssuedBy,
    TGroup::ExpiryYear, TGroup::ExpiryDate, TGroup::PrintRun, TGroup::Format, TGroup::Emission,
    TGroup::Perforation, TGroup::PrintingType, TGroup::Size, TGroup::Color, TGroup::Denomination,
    TGroup::Keywords, TGroup::Image, TGroup::ImageAdd,
};
const TGroup ProductOrder[] = {
    TGroup::Name, TGroup::Country, TGroup::Series, TGroup::CatalogCodes, TGroup::Michel, TGroup::Stanley,
    TGroup::Wadp, TGroup::Yvert, TGroup::Scott, TGroup::Afa, TGroup::MappedCatalog, TGroup::MappedCatalog2,
    TGroup::MappedCustom1, TGroup::MappedCustom2, TGroup::IssuedYear, TGroup::IssuedDate, TGroup::ExpiryYear,
    TGroup::ExpiryDate, TGroup::PrintRun, TGroup::Format, TGroup::IssuedBy, TGroup::Subformat,
    TGroup::Keywords, TGroup::Image, TGroup::ImageAdd, TGroup::Denomination,
};

// One text group: its column, field, choice flag, cut and label.
struct TTextGroup {
    const char *Column;
    TCatalogField Field;
    bool TUpdateFieldFlags::*Own = nullptr;
    bool TVAPIImportFlags::*Import = nullptr;
    int Cut = -1;
    const char *Label;
    bool CatalogNumber = false;
};

// Runs the groups over the record being edited, collecting its change lines.
class RecordGroups {
public:
    // Keeps references only, so the data sets, the row, the options and the lookups must outlive
    // the object. The record must stand on the right row and be in edit state before Run is
    // called.
    RecordGroups(CachedDataSet &record, CachedDataSet &links, CachedDataSet &images, const CatalogRecordRow &row,
                 const TUpdateOptions &options, const QHash<QString, QPair<QVariant, QString>> &countries,
                 const QHash<QString, QPair<QVariant, QString>> &keywords)
        : FRecord(record), FLinks(links), FImages(images), FRow(row), FOptions(options), FCountries(countries),
          FKeywords(keywords)
    {
    }

    void Run(TGroup group);
    bool Changed() const { return FChanged; }
    const QString &Lines() const { return FLines; }

private:
    bool taken(bool flag) const { return FOptions.AllFields || flag; }
    // With OnlyEmpty set, a column passes only while it has no text; since text() trims, a column
    // of blanks counts as empty.
    bool modeAllows(const QString &column) const
    {
        return !FOptions.OnlyEmpty || text(column).isEmpty();
    }
    // An empty number column reads as empty, not as "0".
    static QString shown(const QVariant &value) { return value.isNull() ? QString() : value.toString().trimmed(); }
    QString text(const QString &column) const { return shown(FRecord.Value(column)); }
    // Also marks the record as changed. A group that writes without calling this or setting
    // FChanged can have its values cancelled by updateRecord. A line reads, for example, SIZE: '20
    // x 30' --> '21 x 30', indented by two blanks.
    void log(const char *label, const QString &oldValue, const QString &newValue)
    {
        FLines += QStringLiteral("  ") + QLatin1String(label) + quoted(oldValue) + QStringLiteral(" --> ")
                  + quoted(newValue) + CrLf;
        FChanged = true;
    }
    void runText(const TTextGroup &group, bool respectMode = true);
    void runName(const char *column, TCatalogField field, bool flag, const char *label);
    void runCountry();
    void runMapped(int setting, const char *column, const char *sortKey, const char *label);
    void runNumber(const char *column, TCatalogField field, bool flag, const char *label);
    void runDate(const char *column, TCatalogField field, bool flag, const char *label);
    void runKeywords();
    void runImage();
    void runImageAdd();

    CachedDataSet &FRecord;
    CachedDataSet &FLinks;
    CachedDataSet &FImages;
    const CatalogRecordRow &FRow;
    const TUpdateOptions &FOptions;
    const QHash<QString, QPair<QVariant, QString>> &FCountries;
    const QHash<QString, QPair<QVariant, QString>> &FKeywords;
    QString FLines;
    bool FChanged = false;
};

// Cuts the web text before comparing it, because the stored text was cut to the same length;
// comparing the full text would report a change on every run.
void RecordGroups::runText(const TTextGroup &group, bool respectMode)
{
    const QString column = QLatin1String(group.Column);
    // With respectMode false the CatalogCodes group may overwrite a filled column even when
    // OnlyEmpty is set.
    if (FRow.IsEmpty(group.Field) || (respectMode && !modeAllows(column)))
        return;
    const QString value = TrimToLength(FRow.Text(group.Field), group.Cut);
    const QString old = text(column);
    if (value == old)
        return;
    FRecord.SetValue(column, value);
    if (group.CatalogNumber)
        FRecord.SetValue(column + QStringLiteral("_K"), CatalogNumberSortKey(value));
    log(group.Label, FRecord.OldValue(column).toString(), value);
}

// A name that differs only in the case of ASCII letters is left alone, so the spelling in the
// collection survives: "penny black" from the web does not replace "Penny Black".
void RecordGroups::runName(const char *columnName, TCatalogField field, bool flag, const char *label)
{
    const QString column = QLatin1String(columnName);
    if (!taken(flag) || FRow.IsEmpty(field) || !modeAllows(column))
        return;
    const QString value = TrimToLength(FRow.Text(field), 200);
    if (upperAscii(value) == upperAscii(text(column)))
        return;
    const QString stored = UpperFirstAscii(value).trimmed();
    FRecord.SetValue(column, stored);
    // The sort column must be written along with the name, or sorting would still follow the old
    // one.
    FRecord.SetValue(column + QStringLiteral("_SORT"), UpperFirstAscii(GetSortName(value)).trimmed());
    log(label, FRecord.OldValue(column).toString(), stored);
}

// The web field holds the country's unique number as text, which FCountries turns into the local
// ID and name; a number unknown there leaves the record as it is. COU_ID alone decides whether the
// country is empty or unchanged, and COU_NAME just follows it.
void RecordGroups::runCountry()
{
    if (!taken(FOptions.Flags.Import.FbCountry) || FRow.IsEmpty(TCatalogField::Country)
        || (FOptions.OnlyEmpty && !FRecord.IsNull(QStringLiteral("COU_ID"))))
        return;
    const auto found = FCountries.constFind(FRow.Text(TCatalogField::Country));
    if (found == FCountries.constEnd())
        return;
    const QVariant current = FRecord.Value(QStringLiteral("COU_ID"));
    if (!current.isNull() && current.toString() == found->first.toString())
        return;
    const QString old = FRecord.Value(QStringLiteral("COU_NAME")).toString();
    FRecord.SetValue(QStringLiteral("COU_ID"), found->first);
    FRecord.SetValue(QStringLiteral("COU_NAME"), found->second);
    log("COUNTRY: ", old, found->second);
}

// Takes its value from COLNECT_CATALOG_NUMBER of the record, not from the web row. It therefore
// works on the codes the CatalogCodes group has just written, or on the stored ones when the row
// had none. No choice flag is asked: a setting of 0 is what switches it off.
void RecordGroups::runMapped(int setting, const char *columnName, const char *sortKey, const char *label)
{
    const QString column = QLatin1String(columnName);
    if (setting == 0 || !modeAllows(column))
        return;
    const QString value = GetCatalogCodeValue(setting, text(QStringLiteral("COLNECT_CATALOG_NUMBER"))).trimmed();
    const QString old = text(column);
    if (value.isEmpty() || value == old)
        return;
    FRecord.SetValue(column, value);
    if (sortKey)
        FRecord.SetValue(QLatin1String(sortKey), CatalogNumberSortKey(value));
    log(label, FRecord.OldValue(column).toString(), value);
}

// Compares as text first, so "1984" against a stored 1984 ends without a parse. Text such as
// "1,000" is no whole number for toLongLong and changes nothing.
void RecordGroups::runNumber(const char *columnName, TCatalogField field, bool flag, const char *label)
{
    const QString column = QLatin1String(columnName);
    if (!taken(flag) || FRow.IsEmpty(field) || !modeAllows(column))
        return;
    const QString value = FRow.Text(field);
    if (value == text(column))
        return;
    bool whole = false;
    const qint64 number = value.toLongLong(&whole);
    if (!whole) // a value the integer column cannot hold leaves it as it is
        return;
    FRecord.SetValue(column, number);
    log(label, shown(FRecord.OldValue(column)), value);
}

void RecordGroups::runDate(const char *columnName, TCatalogField field, bool flag, const char *label)
{
    const QString column = QLatin1String(columnName);
    if (!taken(flag) || FRow.IsEmpty(field) || !modeAllows(column))
        return;
    const QDate date = FRow.Date(field);
    // A partly given date, such as a year and month, arrives as invalid and leaves the column
    // alone.
    if (!date.isValid())
        return;
    const QVariant old = FRecord.Value(column);
    // The column may come back as a date or as a date with a time. Only the day is compared, so a
    // stored midnight value equals the same plain date.
    const QDate oldDate = old.metaType().id() == QMetaType::QDateTime ? old.toDateTime().date() : old.toDate();
    if (!old.isNull() && oldDate == date)
        return;
    FRecord.SetValue(column, date);
    log(label, shownValue(old), shownValue(date));
}

// Adds missing keyword links and never removes one, so links the web row does not list stay.
void RecordGroups::runKeywords()
{
    if (!taken(FOptions.Flags.Import.FbKeywords) && FOptions.OnlyEmpty)
        return;
    const QVariant id = FRecord.Value(QStringLiteral("ID"));
    const int colField = FLinks.FieldIndex(QStringLiteral("COL_ID"));
    const int numberField = FLinks.FieldIndex(QStringLiteral("KEY_UNIQUE_NUMBER"));
    QStringList linked;
    // The links data set covers the whole batch, hence the filter on COL_ID before a number counts
    // as linked to this record.
    for (int r = 0; r < FLinks.RecordCount(); ++r)
        if (FLinks.ValueAt(r, colField).toString() == id.toString())
            linked << FLinks.ValueAt(r, numberField).toString();
    for (const QString &number : FRow.KeywordNumbers()) {
        const auto keyword = FKeywords.constFind(number);
        // Skips a keyword that is already linked and one the local keyword list does not know, as
        // there would be no KEY_ID to store.
        if (linked.contains(number) || keyword == FKeywords.constEnd())
            continue;
        FLinks.Append();
        FLinks.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        FLinks.SetValue(QStringLiteral("SYNC"), 1);
        FLinks.SetValue(QStringLiteral("COL_ID"), id);
        FLinks.SetValue(QStringLiteral("KEY_ID"), keyword->first);
        // This number normally comes from the joined keyword table. Filling it in here lets a
        // later pass over the links of this batch find the new row.
        FLinks.SetValue(QStringLiteral("KEY_UNIQUE_NUMBER"), number.toLongLong());
        FLinks.Post();
        // Guards against a number that occurs twice in the same row.
        linked << number;
        FLines += QStringLiteral("  KEYWORD ADDED: ") + quoted(keyword->second) + CrLf;
        FChanged = true;
    }
}

void RecordGroups::runImage()
{
    if (!taken(FOptions.Flags.FbImage) && FOptions.OnlyEmpty)
        return;
    const bool flag = FRow.Flag(TCatalogField::ImageFlag);
    const QString address = FRow.Address(TCatalogField::ImageUrl);
    const QString currentUrl = text(QStringLiteral("COLNECT_IMAGE_URL"));
    const bool hasPicture = !FRecord.Value(QStringLiteral("IMAGE")).toByteArray().isEmpty();
    // OnlyEmpty makes this false whatever the addresses are, so in that mode a picture is taken
    // just for a record that has none. For example, a record without a picture, with
    // COLNECT_IMAGE_EXISTS at 0 and the web flag set, takes the picture in either mode, while one
    // with a picture and a different catalogue address takes it only when OnlyEmpty is off.
    const bool addressDiffers = !FOptions.OnlyEmpty && currentUrl != address;
    // A picture the collector set (no catalogue address) is never replaced.
    const bool take = hasPicture ? !currentUrl.isEmpty() && addressDiffers
                                 : (flag && FRecord.Value(QStringLiteral("COLNECT_IMAGE_EXISTS")).toInt() == 0)
                                       || addressDiffers;
    if (!take)
        return;
    const QByteArray picture = FRow.Picture(TCatalogField::Image);
    if (picture.isEmpty()) {
        // FChanged is not set here: clearing the two columns is no change of its own, and
        // updateRecord cancels it unless another group changed the record.
        FRecord.SetValue(QStringLiteral("COLNECT_IMAGE_EXISTS"), 0);
        FRecord.SetValue(QStringLiteral("COLNECT_IMAGE_URL"), QString());
        return;
    }
    FRecord.SetValue(QStringLiteral("COLNECT_IMAGE_EXISTS"), 1);
    FRecord.SetValue(QStringLiteral("COLNECT_IMAGE_URL"), address);
    FRecord.SetValue(QStringLiteral("IMAGE"), picture);
    FLines += QStringLiteral("  IMAGE EDITED") + CrLf;
    FChanged = true;
}

// Keeps one extra picture from the catalogue per record, marked by COLNECT_ADD 1. If there is one
// already, it is overwritten when its address differs; if there is none, a new row is added at
// position 1.
void RecordGroups::runImageAdd()
{
    if (!FRow.Flag(TCatalogField::ImageAddFlag))
        return;
    const QByteArray picture = FRow.Picture(TCatalogField::ImageAdd);
    if (picture.isEmpty())
        return;
    const QString address = FRow.Address(TCatalogField::ImageAddUrl);
    const QString id = FRecord.Value(QStringLiteral("ID")).toString();
    const int colField = FImages.FieldIndex(QStringLiteral("COL_ID"));
    const int addField = FImages.FieldIndex(QStringLiteral("COLNECT_ADD"));
    int catalogRow = -1;
    for (int r = 0; r < FImages.RecordCount() && catalogRow < 0; ++r)
        if (FImages.ValueAt(r, colField).toString() == id && FImages.ValueAt(r, addField).toInt() == 1)
            catalogRow = r;
    if (catalogRow >= 0) {
        // ValueAt counts rows from 0 and SetRecNo from 1, hence the added one.
        FImages.SetRecNo(catalogRow + 1);
        if (FImages.Value(QStringLiteral("COLNECT_ADD_URL")).toString().trimmed() == address)
            return;
        FImages.Edit();
    } else {
        const int posField = FImages.FieldIndex(QStringLiteral("POS"));
        // Makes room at position 1 by moving the record's other images up: positions 0, 1, 2
        // become 0, 2, 3. Position 0 stays, and images of other records in the batch are skipped.
        for (int r = 0; r < FImages.RecordCount(); ++r) {
            if (FImages.ValueAt(r, colField).toString() != id || FImages.ValueAt(r, posField).toInt() <= 0)
                continue;
            FImages.SetRecNo(r + 1);
            FImages.Edit();
            FImages.SetValue(QStringLiteral("POS"), FImages.Value(QStringLiteral("POS")).toInt() + 1);
            FImages.Post();
        }
        FImages.Append();
        FImages.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        FImages.SetValue(QStringLiteral("COL_ID"), FRecord.Value(QStringLiteral("ID")));
        FImages.SetValue(QStringLiteral("PRIMAR"), 0);
        FImages.SetValue(QStringLiteral("POS"), 1);
    }
    FImages.SetValue(QStringLiteral("COLNECT_ADD"), 1);
    if (!address.isEmpty())
        FImages.SetValue(QStringLiteral("COLNECT_ADD_URL"), address);
    FImages.SetValue(QStringLiteral("IMAGE"), picture);
    FImages.SetValue(QStringLiteral("SYNC"), 1);
    FImages.Post();
    FLines += QStringLiteral("  IMAGE ADDITIONAL ADDED") + CrLf;
    FChanged = true;
}

// Ties each group to its column, web field, choice flag, length limit and log label, while the run
// methods hold the logic. A new group needs a case here and a place in StampOrder, ProductOrder or
// both, or it does nothing.
void RecordGroups::Run(TGroup group)
{
    using F = TCatalogField;
    const TVAPIImportFlags &flags = FOptions.Flags.Import;
    const bool products = FRow.ImportType() == VAPIImportTypeProducts;
    auto catalogNumber = [this](const char *column, F field, bool flag, const char *label) {
        if (taken(flag))
            runText({column, field, nullptr, nullptr, 100, label, true});
    };
    auto plainText = [this](const char *column, F field, bool flag, int cut, const char *label) {
        if (taken(flag))
            runText({column, field, nullptr, nullptr, cut, label});
    };
    switch (group) {
    case TGroup::Name: runName("NAME", F::Name, flags.FbName, "NAME: "); break;
    case TGroup::Country: runCountry(); break;
    case TGroup::Series: runName("SERIES", F::Series, flags.FbSeries, "SERIES: "); break;
    case TGroup::CatalogCodes:
        // This is the one text group with no flag test and no regard for OnlyEmpty, so the codes
        // column follows the web and the Mapped groups work on current codes.
        runText({"COLNECT_CATALOG_NUMBER", F::CatalogCodes, nullptr, nullptr, 200, "COLNECT CATALOG NO.: "}, false);
        break;
    case TGroup::Michel: catalogNumber("MICHEL_NUMBER", F::Michel, flags.FbMichelNo, "MICHEL NO.: "); break;
    case TGroup::Stanley:
        catalogNumber("STANLEY_GIBBONS_NUMBER", F::Stanley, flags.FbStanleyNo, "STANLEY G. NO.: ");
        break;
    case TGroup::Wadp: catalogNumber("WADP_WNS_NUMBER", F::Wadp, flags.FbWADPNo, "WADP NO.: "); break;
    case TGroup::Yvert:
        catalogNumber("YVERT_ET_TELLIER_NUMBER", F::Yvert, flags.FbYvertEtTellier, "YVERT ET TELLIER NO.: ");
        break;
    case TGroup::Scott: catalogNumber("SCOTT_NUMBER", F::Scott, flags.FbScottNo, "SCOTT NO.: "); break;
    case TGroup::Afa: catalogNumber("AFA_NUMBER", F::Afa, flags.FbAFANo, "AFA NO.: "); break;
    case TGroup::MappedCatalog:
        runMapped(FOptions.Mapping.Catalog, "CATALOG_NUMBER", "CATALOG_NUMBER_K", "CATALOG NO.: ");
        break;
    case TGroup::MappedCatalog2:
        runMapped(FOptions.Mapping.Catalog2, "CATALOG_NUMBER_2", "CATALOG_NUMBER_2_K", "CATALOG 2 NO.: ");
        break;
    case TGroup::MappedCustom1: runMapped(FOptions.Mapping.Custom1, "CUSTOM1", nullptr, "CUSTOM 1: "); break;
    case TGroup::MappedCustom2: runMapped(FOptions.Mapping.Custom2, "CUSTOM2", nullptr, "CUSTOM 2: "); break;
    case TGroup::IssuedYear: runNumber("ISSUED_YEAR", F::IssuedYear, flags.FbIssuedYear, "YEAR OF ISSUE: "); break;
    case TGroup::IssuedDate: runDate("ISSUED_DATE", F::IssuedDate, flags.FbIssuedDate, "DATE OF ISSUE: "); break;
    case TGroup::IssuedBy:
        plainText("ISSUED_BY", F::IssuedBy, flags.FbIssuedBy, 150, products ? "ISSUED_BY: " : "ISSUED BY: ");
        break;
    case TGroup::ExpiryYear: runNumber("EXPIRY_YEAR", F::ExpiryYear, flags.FbExpiryYear, "YEAR OF EXPIRY: "); break;
    case TGroup::ExpiryDate: runDate("EXPIRY_DATE", F::ExpiryDate, flags.FbExpiryDate, "DATE OF EXPIRY: "); break;
    case TGroup::PrintRun: runNumber("PRINT_RUN", F::PrintRun, flags.FbPrintRun, "PRINT RUN: "); break;
    case TGroup::Format: plainText("FORMAT", F::Format, flags.FbFormat, 150, "FORMAT: "); break;
    case TGroup::Subformat: plainText("SUBFORMAT", F::Subformat, flags.FbSubformat, 150, "SUBFORMAT: "); break;
    case TGroup::Emission: plainText("EMISSION", F::Emission, flags.FbEmission, 150, "EMISSION: "); break;
    case TGroup::Perforation:
        plainText("PERFORATION", F::Perforation, flags.FbPerforation, 150, "PERFORATION: ");
        break;
    case TGroup::PrintingType:
        plainText("PRINTING_TYPE", F::PrintingType, flags.FbPrintingType, 100, "PRINTING TYPE: ");
        break;
    case TGroup::Size: plainText("SIZE", F::Size, flags.FbSize, 50, "SIZE: "); break;
    case TGroup::Color: plainText("COLOR", F::Color, flags.FbColor, 150, "COLOR: "); break;
    case TGroup::Denomination:
        plainText("DENOMINATION", F::Denomination, flags.FbDenomination, products ? 100 : 150, "DENOMINATION: ");
        break;
    case TGroup::Keywords: runKeywords(); break;
    case TGroup::Image: runImage(); break;
    case TGroup::ImageAdd:
        // Products ask the flag here. For stamps the choice enters only through the request, where
        // updatePhase passes it on.
        if (!products || taken(flags.FbImageAdditional))
            runImageAdd();
        break;
    }
}

} // namespace

CatalogRecordUpdate::CatalogRecordUpdate(TDMVorelon &vorelon, TDMVorelList &lists, TUpdateRun &run,
                                         TUpdateOptions options, TUpdateHttpGet get)
    : FVorelon(vorelon), FLists(lists), FRun(run), FOptions(std::move(options)), FGet(std::move(get))
{
}

void CatalogRecordUpdate::UpdateStampRecords(const QStringList &numbers, const TUpdateProgress &progress)
{
    updatePhase(VAPIImportTypeStamps, numbers, progress);
}

void CatalogRecordUpdate::UpdateProductRecords(const QStringList &numbers, const TUpdateProgress &progress)
{
    updatePhase(VAPIImportTypeProducts, numbers, progress);
}

// Fills both lookups, keyed by the text of UNIQUE_NUMBER, with the local ID and name. They are
// built anew for each phase from the system lists, which are opened only if not yet active.
void CatalogRecordUpdate::readLookups()
{
    auto read = [](CachedDataSet &list, QHash<QString, QPair<QVariant, QString>> &into) {
        into.clear();
        const int id = list.FieldIndex(QStringLiteral("ID"));
        const int name = list.FieldIndex(QStringLiteral("NAME"));
        const int number = list.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
        for (int r = 0; r < list.RecordCount(); ++r) {
            const QVariant value = list.ValueAt(r, number);
            // Rows without a number cannot be matched to the web, and of two rows with the same
            // number the first one wins.
            if (!value.isNull() && !into.contains(value.toString()))
                into.insert(value.toString(), {list.ValueAt(r, id), list.ValueAt(r, name).toString()});
        }
    };
    if (!FLists.tabCountrySys.Active())
        FLists.SetDataSetCountrySys(true);
    if (!FLists.tabKeywordsSys.Active())
        FLists.SetDataSetKeywordsSys(true);
    read(FLists.tabCountrySys, FCountries);
    read(FLists.tabKeywordsSys, FKeywords);
}

// Runs one phase: report, then fetch, load, update and save per batch. A missing reply sets
// FForcedStop and ends the phase, while a failed save sets FSaveFailed and goes on with the next
// batch. Batches saved earlier stay saved in both cases.
void CatalogRecordUpdate::updatePhase(int importType, const QStringList &numbers, const TUpdateProgress &progress)
{
    readLookups();
    FLogText = FOptions.LogHeader;
    FLogId.clear();
    // The query asks for ID -1, so no row of an earlier run is loaded and the first writeLogRow
    // appends one.
    FVorelon.PrepareDataSet(tabUpdateLog, QStringLiteral("VRL_UPDATE_RECORDS_LOG"),
                            QStringLiteral("VRL_UPDATE_RECORDS_LOG_ID_GEN"),
                            QStringLiteral("SELECT   * FROM   VRL_UPDATE_RECORDS_LOG WHERE   ID = -1 "),
                            &FVorelon.FDConnection2);
    const QString logUrl = WebServiceUrl(UpdateLogPath(importType)
                                         + BuildUpdateLogQuery(CurrentApiIdentity(), FOptions.Days, int(numbers.size())));
    // The report goes out before the empty check, so a phase with 0 numbers is reported too. Its
    // failure ends the phase before any record is touched.
    if (!FGet(logUrl)) {
        FRun.FForcedStop = true;
        return;
    }
    if (numbers.isEmpty())
        return;
    const bool additional = FOptions.AllFields || FOptions.Flags.Import.FbImageAdditional;
    QStringList batch;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // Asked before each number, not each batch. A stop at the fifteenth number drops the four
        // collected after the first ten, and they are neither requested nor changed.
        if (ConfirmUpdateStop(FRun))
            return;
        batch << numbers.at(i);
        // Collects until ten are together or the list ends: 23 numbers lead to requests at indexes
        // 9, 19 and 22.
        if (batch.size() < CatalogRecordBatchSize && i != numbers.size() - 1)
            continue;
        const std::optional<QString> reply = GetWellFormedReply(
            FGet, CatalogRecordsUrl(importType, batch.join(QLatin1Char(',')), additional), IsBracketListReply);
        if (!reply) {
            FRun.FForcedStop = true;
            return;
        }
        LoadLocalRecordsForBatch(batch);
        // Kept for the case that the save fails, so that the count and the log text can go back to
        // their state before this batch.
        const int countBefore = FRun.FiRecUpdatedCount;
        const QString logBefore = FLogText;
        bool batchChanged = false;
        const int numberField = tabCollectionList.FieldIndex(QStringLiteral("UNIQUE_NUMBER"));
        for (const CatalogRecordRow &row : ParseCatalogRecordRows(reply->trimmed(), importType)) {
            const QString number = row.Text(TCatalogField::UniqueNumber);
            // There is no break after a match: the collection can hold several records with the
            // same number, and each one that changes is counted. A row with an empty number
            // matches none.
            for (int r = 0; !number.isEmpty() && r < tabCollectionList.RecordCount(); ++r) {
                if (tabCollectionList.ValueAt(r, numberField).toString() != number)
                    continue;
                tabCollectionList.SetRecNo(r + 1);
                QString lines;
                if (updateRecord(row, lines)) {
                    ++FRun.FiRecUpdatedCount;
                    FLogText += lines;
                    batchChanged = true;
                }
            }
            if (progress.Advance)
                progress.Advance();
        }
        // A batch without changes is not saved, so a phase that changes nothing writes no log row.
        if (batchChanged && !SaveUpdatedRecords()) {
            FRun.FiRecUpdatedCount = countBefore;
            FLogText = logBefore;
            FRun.FSaveFailed = true;
        }
        batch.clear();
    }
}

bool CatalogRecordUpdate::updateRecord(const CatalogRecordRow &row, QString &lines)
{
    // Taken before the edit, so the heading in the log shows the name the record had before.
    const QString recordLine = tabCollectionList.Value(QStringLiteral("UNIQUE_NUMBER")).toString()
                               + QStringLiteral("  ") + tabCollectionList.Value(QStringLiteral("NAME")).toString() + CrLf;
    tabCollectionList.Edit();
    RecordGroups groups(tabCollectionList, tabKeywordStampLink, tabImages, row, FOptions, FCountries, FKeywords);
    if (row.ImportType() == VAPIImportTypeProducts) {
        for (TGroup group : ProductOrder)
            groups.Run(group);
    } else {
        for (TGroup group : StampOrder)
            groups.Run(group);
    }
    if (!groups.Changed()) {
        tabCollectionList.Cancel();
        return false;
    }
    // Reached only after a change, so an unchanged record keeps its last edit date. The time part
    // is fixed at midnight.
    tabCollectionList.SetValue(QStringLiteral("SYNC"), 1);
    tabCollectionList.SetValue(QStringLiteral("RECORD_LAST_EDIT"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    tabCollectionList.Post();
    lines = recordLine + groups.Lines();
    return true;
}

// Loads the three data sets for one batch. The collection must come first, as its IDs are the
// parameters of the image query; there can be more IDs than numbers when records share a number.
void CatalogRecordUpdate::LoadLocalRecordsForBatch(const QStringList &numbers)
{
    QVariantList values;
    for (const QString &number : numbers) {
        bool whole = false;
        const qint64 value = number.trimmed().toLongLong(&whole);
        // Text that is no whole number is left out, and the placeholders are counted from the
        // values kept: ten numbers with one unreadable give nine question marks.
        if (whole)
            values << value;
    }
    const QString in = values.isEmpty() ? QStringLiteral("(NULL)") : QLatin1Char('(') + placeholders(values.size()) + QLatin1Char(')');
    TFDConnection *connection = &FVorelon.FDConnection2;
    tabCollectionList.SetParams(values);
    FVorelon.PrepareDataSet(tabCollectionList, QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_COLLECTION WHERE UNIQUE_NUMBER IN ") + in
                                + QStringLiteral(" ORDER BY UNIQUE_NUMBER"),
                            connection);
    tabKeywordStampLink.SetParams(values);
    // This column belongs to VRL_KEYWORDS and comes in by the join, so it must not be written back
    // to the link table with a new link.
    tabKeywordStampLink.SetReadOnlyFields({QStringLiteral("KEY_UNIQUE_NUMBER")});
    FVorelon.PrepareDataSet(tabKeywordStampLink, QStringLiteral("VRL_COL_KEY_LINK"),
                            QStringLiteral("VRL_COL_KEY_LINK_ID_GEN"),
                            QStringLiteral("SELECT L.*, K.UNIQUE_NUMBER AS KEY_UNIQUE_NUMBER FROM VRL_COL_KEY_LINK L "
                                           "JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID "
                                           "JOIN VRL_COLLECTION C ON C.ID = L.COL_ID "
                                           "WHERE C.UNIQUE_NUMBER IN ")
                                + in + QStringLiteral(" AND K.UNIQUE_NUMBER IS NOT NULL"),
                            connection);
    QVariantList ids;
    const int idField = tabCollectionList.FieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < tabCollectionList.RecordCount(); ++r)
        ids << tabCollectionList.ValueAt(r, idField);
    tabImages.SetParams(ids);
    FVorelon.PrepareDataSet(tabImages, QStringLiteral("VRL_IMAGE"), QStringLiteral("VRL_IMAGE_ID_GEN"),
                            QStringLiteral("SELECT * FROM VRL_IMAGE WHERE COL_ID IN ")
                                + (ids.isEmpty() ? QStringLiteral("(NULL)")
                                                 : QLatin1Char('(') + placeholders(ids.size()) + QLatin1Char(')'))
                                + QStringLiteral(" ORDER BY COL_ID, POS"),
                            connection);
}

// Keeps one log row per phase: the first save appends it, and later saves overwrite its count and
// text with the state so far. UPDATE_DATE is set once, when the row is added.
void CatalogRecordUpdate::writeLogRow()
{
    if (tabUpdateLog.IsEmpty()) {
        tabUpdateLog.Append();
        tabUpdateLog.SetValue(QStringLiteral("UPDATE_DATE"), QDate::currentDate());
    } else {
        tabUpdateLog.First();
        tabUpdateLog.Edit();
    }
    FLogId = tabUpdateLog.Value(QStringLiteral("ID")).toString();
    tabUpdateLog.SetValue(QStringLiteral("RECORDS_UPDATED_COUNT"), FRun.FiRecUpdatedCount);
    tabUpdateLog.SetValue(QStringLiteral("LOG"), FLogText.toUtf8());
    tabUpdateLog.Post();
}

// The log row is written first so that it goes out in the same ApplyUpdates call as the changes it
// describes. A false result makes updatePhase restore its count and log text.
bool CatalogRecordUpdate::SaveUpdatedRecords()
{
    writeLogRow();
    return FVorelon.ApplyUpdates(QStringLiteral("frmVorelUpdateDataFromWeb"),
                                 {&tabCollectionList, &tabKeywordStampLink, &tabImages, &tabUpdateLog},
                                 &FVorelon.FDConnection2);
}
