/*
 * Stores the lines of a delimited text file as new records, each with at most one holding and one
 * purchase. Run reads the file, opens the datasets and lists, and sends the data lines to
 * importLine, which writes the items through writeValue and posts the rows or cancels them. Rows
 * gather in three insert-only datasets until the records reach BatchSize, and saveBatch then
 * applies them together with the countries and people added. Run tells a kept line from a dropped
 * one by the record count before and after importLine.
 */
#include "exchange/ImportTextRun.h"

#include "database/DataModuleVorelon.h"
#include "exchange/ImportInsertOnly.h"
#include "framework/GuidFunctions.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// A text written to one of these fields also fills a number field of the same name with _K added,
// when a number can be drawn from it.
const QStringList catalogueNumberFields = {
    QStringLiteral("MICHEL_NUMBER"),   QStringLiteral("STANLEY_GIBBONS_NUMBER"), QStringLiteral("SCOTT_NUMBER"),
    QStringLiteral("YVERT_ET_TELLIER_NUMBER"), QStringLiteral("AFA_NUMBER"), QStringLiteral("WADP_WNS_NUMBER"),
    QStringLiteral("CATALOG_NUMBER"),  QStringLiteral("CATALOG_NUMBER_2")};

// A number in another form than the decimal separator chosen ("12,34"
// with "."), or with a thousand separator.
const char *const notANumber =
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "is not a number with the decimal separator chosen");

bool isYearField(const QString &field)
{
    return field == QLatin1String("ISSUED_YEAR") || field == QLatin1String("EXPIRY_YEAR");
}

QByteArray jpegBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

TImportTextLine ImportCaptionLine(const QVector<TImportTextLine> &lines, const TImportTextOptions &options)
{
    if (options.FirstDataRow <= 0 || options.FirstDataRow > lines.size())
        return {};
    return lines.at(options.FirstDataRow - 1);
}

TImportTextRun::TImportTextRun(TDMVorelon &vorelon, TFDConnection &connection)
    : FVorelon(vorelon), FConnection(connection), FCountries(vorelon, QStringLiteral("VRL_COUNTRY"), connection),
      FPeople(vorelon, QStringLiteral("VRL_PEOPLE"), connection),
      FConditions(vorelon, QStringLiteral("VRL_CONDITIONS"), connection),
      FGumConditions(vorelon, QStringLiteral("VRL_GUM_CONDITIONS"), connection)
{
    tabQuantities.OnNewRecord = [](CachedDataSet &dataSet) { dataSet.SetValue(QStringLiteral("LETTER"), 0); };
    tabPurchases.OnNewRecord = [](CachedDataSet &dataSet) {
        dataSet.SetValue(QStringLiteral("PURCHASE_QUANTITY"), 0);
        dataSet.SetValue(QStringLiteral("PURCHASE_VALUE"), 0.0);
        dataSet.SetValue(QStringLiteral("PURCHASE_SUM"), 0.0);
    };
}

TImportResult TImportTextRun::Run(const QString &fileName, const TImportTextOptions &options,
                                  const QVector<TImportTarget> &targets)
{
    const QVector<TImportTextLine> lines = ReadDelimitedFile(fileName, options.Delimiter);
    const int maximum = int(lines.size());
    if (OnProgress)
        OnProgress(0, maximum);

    OpenInsertOnly(FVorelon, tabCollectionList, QStringLiteral("VRL_COLLECTION"), FConnection);
    OpenInsertOnly(FVorelon, tabQuantities, QStringLiteral("VRL_COLLECTION_QUANTITES"), FConnection);
    OpenInsertOnly(FVorelon, tabPurchases, QStringLiteral("VRL_COLLECTION_PURCHASES"), FConnection);
    FCountries.Open();
    FPeople.Open();
    FConditions.Open();
    FGumConditions.Open();
    // Keys have the form TABLE.FIELD, because the three tables share field names such as
    // UNIQUE_GUID. writeValue has to build the same key.
    FTextLengths.clear();
    for (const char *table : {"VRL_COLLECTION", "VRL_COLLECTION_QUANTITES", "VRL_COLLECTION_PURCHASES"}) {
        const QHash<QString, int> lengths = TextColumnLengths(FConnection, QLatin1String(table));
        for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
            FTextLengths.insert(QLatin1String(table) + QLatin1Char('.') + it.key(), it.value());
    }

    // Ticked, line N holds the captions and the data follow it; unticked,
    // line N is the sample and the first data line.
    const int firstData = options.FirstRowHasNames ? options.FirstDataRow : std::max(options.FirstDataRow - 1, 0);
    TImportResult result;
    int inserted = 0;
    int batchFirstLine = 0;
    int batchLastLine = 0;
    int position = 0;
    // Stored, StoredFrom and StoredThrough change only after saveBatch succeeds, so after a
    // failure they still describe the earlier batches. StoredFrom is set by the first batch and
    // then kept, StoredThrough moves on with each, and a batchFirstLine of 0 marks that the next
    // batch has no row yet.
    const auto save = [&]() {
        if (!saveBatch()) {
            result.Outcome = TImportOutcome::Failed;
            return false;
        }
        result.Stored = inserted;
        if (result.StoredFrom.isEmpty())
            result.StoredFrom = QString::number(batchFirstLine);
        result.StoredThrough = QString::number(batchLastLine);
        batchFirstLine = 0;
        return true;
    };
    for (int index = 0; index < lines.size(); ++index) {
        // Breaking out, unlike returning, still reaches the save after the loop, so the rows
        // gathered before a stop are stored. The outcome stays Cancelled unless that save fails.
        if (StopRequested && StopRequested()) {
            result.Outcome = TImportOutcome::Cancelled;
            break;
        }
        // With FirstDataRow 3, indexes 0 to 2 are passed over when that row holds the names, and 0
        // and 1 when it does not.
        if (index < firstData)
            continue;
        const TImportTextLine &line = lines.at(index);
        const int before = tabCollectionList.RecordCount();
        importLine(line, options, targets, result);
        if (tabCollectionList.RecordCount() > before) {
            ++inserted;
            if (batchFirstLine == 0)
                batchFirstLine = line.FileLine;
            batchLastLine = line.FileLine;
        }
        if (tabCollectionList.RecordCount() >= BatchSize && !save())
            return result;
        ++position;
        if (OnProgress)
            OnProgress(position, maximum);
    }
    if (tabCollectionList.RecordCount() > 0)
        save();
    return result;
}

// The record row is opened first and kept only if some value other than a picture was written to
// it. A holding or purchase row is opened when the first target of its table comes up, shared by
// the later targets of that table, and judged the same way.
void TImportTextRun::importLine(const TImportTextLine &line, const TImportTextOptions &options,
                                const QVector<TImportTarget> &targets, TImportResult &result)
{
    tabCollectionList.Append();
    bool filled[4] = {false, false, false, false};
    for (const TImportTarget &target : targets) {
        if (target.SourceColumn < 0)
            continue;
        CachedDataSet &dataSet = target.Table == TImportTable::Record    ? tabCollectionList
                                 : target.Table == TImportTable::Holding ? tabQuantities
                                                                         : tabPurchases;
        if (dataSet.State() != dsInsert)
            dataSet.Append();
        if (target.SourceColumn >= line.Items.size())
            continue;
        const TImportTextItem &item = line.Items.at(target.SourceColumn);
        if (item.Text.trimmed().isEmpty())
            continue;
        const QString value = UnquoteImportItem(item, options.Qualifier);
        bool written = false;
        QString reason;
        try {
            written = writeValue(dataSet, target, value, options, reason);
        } catch (const EError &e) {
            // A value that cannot be written is passed over, and said.
            reason = QCoreApplication::translate("TfrmVorelImportDataFromTXT", "could not be read: %1").arg(e.message());
        }
        if (!reason.isEmpty())
            result.AddUnread(QCoreApplication::translate("TfrmVorelImportDataFromTXT", "Line %1, %2: \"%3\" %4")
                                 .arg(line.FileLine)
                                 .arg(target.Caption, value.trimmed(), reason));
        // A picture by itself does not keep a row: a line with nothing but a picture is dropped.
        if (written && target.Type != TImportValueType::PictureFile)
            filled[int(target.Table)] = true;
    }

    // Without a record the holding and purchase have nothing for COL_ID to point at, so their open
    // rows are cancelled too, even if values were written to them.
    if (!filled[int(TImportTable::Record)]) {
        tabCollectionList.Cancel();
        if (tabQuantities.State() == dsInsert)
            tabQuantities.Cancel();
        if (tabPurchases.State() == dsInsert)
            tabPurchases.Cancel();
        return;
    }
    // The ID is there as soon as the row is inserted, and the holding and purchase below need it
    // for COL_ID.
    const QVariant recordId = tabCollectionList.Value(QStringLiteral("ID"));
    tabCollectionList.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    tabCollectionList.SetValue(QStringLiteral("SYNC"), 1);
    tabCollectionList.SetValue(QStringLiteral("RECORD_ADDED"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Worked out after the target loop, because NAME and SERIES can come in any order among the
    // targets.
    tabCollectionList.SetValue(QStringLiteral("NAME_SORT"),
                               GetSortName(tabCollectionList.Value(QStringLiteral("NAME")).toString()));
    tabCollectionList.SetValue(QStringLiteral("SERIES_SORT"),
                               GetSortName(tabCollectionList.Value(QStringLiteral("SERIES")).toString()));
    tabCollectionList.Post();
    for (auto [dataSet, table] : {std::pair{&tabQuantities, TImportTable::Holding},
                                  std::pair{&tabPurchases, TImportTable::Purchase}}) {
        if (dataSet->State() != dsInsert)
            continue;
        if (!filled[int(table)]) {
            dataSet->Cancel();
            continue;
        }
        dataSet->SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        dataSet->SetValue(QStringLiteral("SYNC"), 1);
        dataSet->SetValue(QStringLiteral("COL_ID"), recordId);
        // Has to run while the row is still open, as it writes ID fields into it.
        if (table == TImportTable::Holding)
            linkConditions();
        dataSet->Post();
    }
}

// Looks up the condition texts of the open holding and sets their IDs. A text that the list lacks
// stays as text and is not added, so saveBatch has no new rows of the two condition lists to
// apply.
void TImportTextRun::linkConditions()
{
    for (const auto &[idField, textField, list] :
         {std::tuple{"CON_ID", "CONDITION", &FConditions}, std::tuple{"GUM_CON_ID", "GUM_CONDITION", &FGumConditions}}) {
        const QString name = tabQuantities.Value(QLatin1String(textField)).toString();
        if (const std::optional<qint64> id = name.trimmed().isEmpty() ? std::nullopt : list->FindByName(name))
            tabQuantities.SetValue(QLatin1String(idField), *id);
    }
}

bool TImportTextRun::writeValue(CachedDataSet &dataSet, const TImportTarget &target, const QString &value,
                                const TImportTextOptions &options, QString &unread)
{
    const QString &field = target.FieldName;
    const auto refuse = [&unread](const char *reason) {
        unread = QCoreApplication::translate("TfrmVorelImportDataFromTXT", reason);
        return false;
    };
    switch (target.Type) {
    case TImportValueType::Text: {
        // A field without a known length gives 0 and is written uncut; with length 10, a text of
        // 12 characters loses its last 2.
        const int length = FTextLengths.value(dataSet.UpdateTable() + QLatin1Char('.') + field, 0);
        dataSet.SetValue(field, length > 0 ? value.left(length) : value);
        if (!catalogueNumberFields.contains(field))
            return true;
        bool ok = false;
        const int number = ExtractDigits(value, true).toInt(&ok);
        if (!ok)
            return false;
        dataSet.SetValue(field + QStringLiteral("_K"), number);
        return true;
    }
    case TImportValueType::Lookup: {
        TImportLookupList &list = field == QLatin1String("COU_ID") ? FCountries : FPeople;
        // A new name gets its ID here and is stored with the batch, so later lines with the same
        // name share the one row.
        const std::optional<qint64> id = list.FindOrAdd(value);
        if (!id)
            return refuse(QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "could not be looked up or added"));
        dataSet.SetValue(field, *id);
        // The name comes from the list and not from the file: "france" matched to the row France
        // stores France.
        if (field == QLatin1String("COU_ID"))
            dataSet.SetValue(QStringLiteral("COU_NAME"), list.NameOf(*id));
        return true;
    }
    case TImportValueType::Date: {
        const std::optional<QDate> date = ReadImportDate(value, options.DateFormat);
        if (!date)
            return refuse(QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "is not a date in the chosen format"));
        dataSet.SetValue(field, *date);
        return true;
    }
    case TImportValueType::PictureFile: {
        if (!QFileInfo(value).isFile())
            return refuse(QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "is not a picture file"));
        QImage picture;
        LoadPictureFile(value, picture);
        if (picture.isNull())
            return refuse(QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "is not a picture file"));
        dataSet.SetValue(field, jpegBytes(picture));
        return true;
    }
    case TImportValueType::Integer: {
        const std::optional<double> number = ReadImportNumber(value, options.DecimalSeparator);
        if (!number)
            return refuse(notANumber);
        // Fractions are cut towards zero, so 12.9 gives 12 and -12.9 gives -12.
        const double whole = std::trunc(*number);
        const bool wide = dataSet.FieldDef(dataSet.FieldIndex(field)).Type == QMetaType::LongLong;
        // The limit is checked before the cast, since converting a double outside the range of
        // qint64 is undefined. 9.2e18 lies just below the end of that range. For other fields the
        // limit is 2147483647, and because of fabs -2147483648 is refused as well.
        const double limit = wide ? 9.2e18 : double(std::numeric_limits<qint32>::max());
        if (std::fabs(whole) > limit)
            return refuse(QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "is too large"));
        // The year check below counts characters, the sign included, so 19870 and -1987 are
        // refused.
        const qint64 integer = qint64(whole);
        // Every query reads years as four-character text.
        if (isYearField(field) && QString::number(integer).size() > 4)
            return refuse(QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "is not a year of four digits"));
        dataSet.SetValue(field, integer);
        return true;
    }
    case TImportValueType::Decimal: {
        const std::optional<double> number = ReadImportNumber(value, options.DecimalSeparator);
        if (!number)
            return refuse(notANumber);
        dataSet.SetValue(field, *number);
        return true;
    }
    }
    // Reached only by a type that has no case above.
    return false;
}

// The sums are worked out first so that they go into the same apply. Countries and people stand
// ahead of the records that refer to them, and the records ahead of their holdings and purchases.
// After a failure the datasets are not reopened, and Run ends.
bool TImportTextRun::saveBatch()
{
    SetTradeSums(tabPurchases, QStringLiteral("PURCHASE"));
    const bool saved = FVorelon.ApplyUpdates(FormName(), {&FCountries.DataSet(), &FPeople.DataSet(), &tabCollectionList,
                                                          &tabQuantities, &tabPurchases},
                                             &FConnection);
    if (saved) {
        // Emptying the datasets brings RecordCount back to 0 for the next batch. The lookup lists
        // stay open, so names added earlier are still found.
        ReopenEmpty(tabCollectionList);
        ReopenEmpty(tabQuantities);
        ReopenEmpty(tabPurchases);
    }
    return saved;
}
