/*
 * Builds and holds small in-memory tables: catalogues that pair a translated caption with a field
 * name or code, a working table for stamps to import and one for images. The constructor attaches
 * the row events, creates the table structures, fills the catalogues from the constant arrays
 * below and publishes the instance last. Structure and content are kept apart, so a change of
 * language only empties and refills the catalogues and leaves the import and image rows alone. The
 * import table's post events keep a running count of ticked rows in members of the module.
 */
#include "DataModuleVorelTemp.h"

#include "framework/TarnResourceString.h"

// Set at the end of the constructor and cleared by the destructor, so it is null outside that span
// and callers have to allow for it.
TDMVorelTemp *DMVorelTemp = nullptr;

namespace {

// The caption is held as a number, not as text, so the arrays can stay constant while the wording
// follows the language at fill time.
struct TCatalogueRow {
    int Caption; // message text number
    // Read as Latin-1 and stored in a column whose width createCatalogue sets: 2 for codes, 50 for
    // field names. A longer value needs a wider column there first.
    const char *Value;
    // Only the rows of FilterParameters set it. In the other arrays it stays 0 and is not written,
    // because their tables have no ParameterType column.
    int Type = 0;
};

// The fields a search result offers for import, with the codes the import
// and the web update test.
const TCatalogueRow ImportStampFields[] = {
    {rsName, "01"},          {rsCountry, "02"},       {rsSeries, "03"},         {rsMichelNo, "04"},
    {rsStanleyGNo, "05"},    {rsYearOfIssue, "06"},   {rsDateOfIssue, "07"},    {rsIssuedBy, "08"},
    {rsYearOfExpiry, "09"},  {rsDateOfExpiry, "10"},  {rsFormat, "11"},         {rsEmission, "12"},
    {rsPerforation, "13"},   {rsPrintingType, "14"},  {rsSize, "16"},           {rsColor, "17"},
    {rsDenomination, "18"},  {rsPrintRun, "19"},      {rsKeyword, "21"},        {rsImage, "23"},
    {rsImageAdditional, "24"}, {rsSubformat, "25"},   {rsScottNo, "26"},        {rsYvertEtTellierNo, "27"},
    {rsAFANo, "28"},         {rsWADPNo, "29"},
};

// An empty field name: the WHERE builder forms that condition itself.
const TCatalogueRow FilterParameters[] = {
    {rsName, "COL.NAME", 1},
    {rsCountry, "COU_NAME", 2},
    {rsDenomination, "COL.DENOMINATION", 1},
    {rsColor, "COL.COLOR", 2},
    {rsSeries, "COL.SERIES", 2},
    {rsEmission, "COL.EMISSION", 2},
    {rsFormat, "COL.FORMAT", 2},
    {rsSubformat, "COL.SUBFORMAT", 2},
    {rsMichelNo, "COL.MICHEL_NUMBER", 1},
    {rsStanleyGNo, "COL.STANLEY_GIBBONS_NUMBER", 1},
    {rsScottNo, "COL.SCOTT_NUMBER", 1},
    {rsYvertEtTellierNo, "COL.YVERT_ET_TELLIER_NUMBER", 1},
    {rsAFANo, "COL.AFA_NUMBER", 1},
    {rsWADPNo, "COL.WADP_WNS_NUMBER", 1},
    {rsCatalogNo, "COL.CATALOG_NUMBER", 1},
    {rsCatalog2No, "COL.CATALOG_NUMBER_2", 1},
    {rsIssuedDate, "COL.ISSUED_DATE", 3},
    {rsIssuedBy, "COL.ISSUED_BY", 2},
    {rsPrintedBy, "COL.PRINTING_BY", 2},
    {rsWatermarkType, "COL.WATERMARK_TYPE", 2},
    {rsOverprintType, "COL.OVERPRINT_TYPE", 2},
    {rsExpiryDate, "COL.EXPIRY_DATE", 3},
    {rsPerforation, "COL.PERFORATION", 2},
    {rsSize, "COL.SIZE", 2},
    {rsPrintingType, "COL.PRINTING_TYPE", 2},
    {rsGroup, "COL.GROUP_NAME", 2},
    {rsCustom1, "COL.CUSTOM1", 1},
    {rsCustom2, "COL.CUSTOM2", 1},
    {rsCustom3, "COL.CUSTOM3", 2},
    {rsPostmark, "", 2},
    {rsPostmarkCity, "", 2},
    {rsPostmarkDate, "", 3},
    {rsAlbum, "", 4},
    {rsAlbumPage, "ALBUM_PAGE", 1},
    {rsLocation, "", 4},
    {rsPurchaseDate, "", 3},
    {rsPurchasedFrom, "", 4},
    {rsSaleDate, "", 3},
    {rsSoldTo, "", 4},
    {rsPeople, "", 4},
    {rsKeyword, "", 4},
    {rsType, "", 4},
    {rsCondition, "", 2},
    {rsGumCondition, "", 2},
    {rsDescription, "COL.DESCRIPTION", 1},
    {rsNote, "COL.NOTE", 1},
};

// The names here carry no COL. prefix, unlike those in FilterParameters. The country is also
// listed differently: by COU_ID here, by COU_NAME there.
const TCatalogueRow ExportMain[] = {
    {rsName, "NAME"},
    {rsNameAndYear, "NAME_YEAR"},
    {rsCountry, "COU_ID"},
    {rsSeries, "SERIES"},
    {rsYearOfIssue, "ISSUED_YEAR"},
    {rsDenomination, "DENOMINATION"},
    {rsStatus, "STATUS_NAME"},
    {rsStatusCustom, "STATUS_CUSTOM_NAME"},
    {rsPrintRun, "PRINT_RUN"},
    {rsColor, "COLOR"},
    {rsEmission, "EMISSION"},
    {rsFormat, "FORMAT"},
    {rsSubformat, "SUBFORMAT"},
    {rsMichelNo, "MICHEL_NUMBER"},
    {rsStanleyGNo, "STANLEY_GIBBONS_NUMBER"},
    {rsScottNo, "SCOTT_NUMBER"},
    {rsYvertEtTellierNo, "YVERT_ET_TELLIER_NUMBER"},
    {rsAFANo, "AFA_NUMBER"},
    {rsWADPNo, "WADP_WNS_NUMBER"},
    {rsCatalogNo, "CATALOG_NUMBER"},
    {rsCatalog2No, "CATALOG_NUMBER_2"},
    {rsOverprint, "OVERPRINT"},
    {rsOverprintType, "OVERPRINT_TYPE"},
    {rsDateOfIssue, "ISSUED_DATE"},
    {rsIssuedBy, "ISSUED_BY"},
    {rsPrintedBy, "PRINTING_BY"},
    {rsYearOfExpiry, "EXPIRY_YEAR"},
    {rsDateOfExpiry, "EXPIRY_DATE"},
    {rsPerforation, "PERFORATION"},
    {rsSize, "SIZE"},
    {rsShape, "SHAPE"},
    {rsMaterial, "MATERIAL"},
    {rsPrintingType, "PRINTING_TYPE"},
    {rsWatermark, "WATERMARKED"},
    {rsWatermarkType, "WATERMARK_TYPE"},
    {rsCustomIndex, "INDEX_CUSTOM"},
    {rsAutoIndex, "INDEX_AUTO_SHOW"},
    {rsGroup, "GROUP_NAME"},
    {rsCustom1, "CUSTOM1"},
    {rsCustom2, "CUSTOM2"},
    {rsCustom3, "CUSTOM3"},
    {rsDescription, "DESCRIPTION"},
    {rsNote, "NOTE"},
    {rsRecordAdded, "RECORD_ADDED"},
    {rsRecordLastEdited, "RECORD_LAST_EDIT"},
    {rsWebLink1, "WEB_LINK1"},
    {rsWebLink2, "WEB_LINK2"},
    {rsKeywords, "KEYWORDS"},
    {rsHaveQtySUM, "SUM_QUANTITY_HAVE"},
    {rsWishQtySUM, "SUM_QUANTITY_WISH"},
    {rsTradeQtySUM, "SUM_QUANTITY_TRADE"},
    {rsSellQtySUM, "SUM_QUANTITY_SELL"},
    {rsSellValSUM, "SUM_VALUE_SELL"},
    {rsPriceSUM, "SUM_VALUE_PRICE"},
    {rsEstValSUM, "SUM_VALUE_ESTIMATE_VALUE"},
    {rsCatalogValSUM, "SUM_VALUE_CATALOG"},
    {rsCatalogVal2SUM, "SUM_VALUE_CATALOG_2"},
    {rsPurchaseValueSUM, "SUM_PURCHASE_SUM"},
    {rsSaleValueSUM, "SUM_SALE_SUM"},
};

// Condition, gum condition, type, postmark and album have plain column names here, while
// FilterParameters leaves the name empty for the same captions. The two arrays can't be swapped or
// merged.
const TCatalogueRow ExportQuantites[] = {
    {rsLetter, "LETTER"},
    {rsCondition, "CONDITION"},
    {rsGumCondition, "GUM_CONDITION"},
    {rsType, "STAMP_TYPE"},
    {rsHaveQuantity, "QUANTITY_HAVE"},
    {rsWishQuantity, "QUANTITY_WISH"},
    {rsTradeQuantity, "QUANTITY_TRADE"},
    {rsSellQuantity, "QUANTITY_SELL"},
    {rsSellValue, "VALUE_SELL"},
    {rsPrice, "VALUE_PRICE"},
    {rsEstValue, "VALUE_ESTIMATE_VALUE"},
    {rsCatalogValue, "VALUE_CATALOG"},
    {rsCatalogValue2, "VALUE_CATALOG_2"},
    {rsFDC, "FDC"},
    {rsPostmark, "POSTMARK"},
    {rsPostmarkCity, "POSTMARK_CITY"},
    {rsPostmarkDate, "POSTMARK_DATE"},
    {rsAlbum, "LOCATION_ALBUM"},
    {rsAlbumPage, "LOCATION_ALBUM_PAGE"},
    {rsLocation, "LOCATION1"},
};

// PEO_NAME and NOTE occur in ExportSales too, and NOTE also in ExportMain. A field name is
// therefore only meaningful together with the catalogue it came from.
const TCatalogueRow ExportPurchase[] = {
    {rsPurchaseDate, "PURCHASE_DATE"},
    {rsPurchaseValue, "PURCHASE_VALUE"},
    {rsPurchaseQuantity, "PURCHASE_QUANTITY"},
    {rsPurchaseSum, "PURCHASE_SUM"},
    {rsPurchasedFrom, "PEO_NAME"},
    {rsNote, "NOTE"},
};

// Mirrors ExportPurchase row for row, with PEO_NAME captioned as the buyer instead of the seller.
const TCatalogueRow ExportSales[] = {
    {rsSaleDate, "SALE_DATE"},
    {rsSaleValue, "SALE_VALUE"},
    {rsSaleQuantity, "SALE_QUANTITY"},
    {rsSaleSum, "SALE_SUM"},
    {rsSoldTo, "PEO_NAME"},
    {rsNote, "NOTE"},
};

// Each field name here also stands in ExportMain. Country, status, dates, years, print run,
// keywords and the totals are among those left out, so a field added to the export list does not
// become replaceable by itself.
const TCatalogueRow FindAndReplace[] = {
    {rsName, "NAME"},
    {rsSeries, "SERIES"},
    {rsDenomination, "DENOMINATION"},
    {rsColor, "COLOR"},
    {rsEmission, "EMISSION"},
    {rsFormat, "FORMAT"},
    {rsSubformat, "SUBFORMAT"},
    {rsMichelNo, "MICHEL_NUMBER"},
    {rsStanleyGNo, "STANLEY_GIBBONS_NUMBER"},
    {rsScottNo, "SCOTT_NUMBER"},
    {rsYvertEtTellierNo, "YVERT_ET_TELLIER_NUMBER"},
    {rsAFANo, "AFA_NUMBER"},
    {rsWADPNo, "WADP_WNS_NUMBER"},
    {rsCatalogNo, "CATALOG_NUMBER"},
    {rsCatalog2No, "CATALOG_NUMBER_2"},
    {rsIssuedBy, "ISSUED_BY"},
    {rsPrintedBy, "PRINTING_BY"},
    {rsPerforation, "PERFORATION"},
    {rsSize, "SIZE"},
    {rsShape, "SHAPE"},
    {rsMaterial, "MATERIAL"},
    {rsPrintingType, "PRINTING_TYPE"},
    {rsWatermarkType, "WATERMARK_TYPE"},
    {rsOverprintType, "OVERPRINT_TYPE"},
    {rsCustomIndex, "INDEX_CUSTOM"},
    {rsGroup, "GROUP_NAME"},
    {rsCustom1, "CUSTOM1"},
    {rsCustom2, "CUSTOM2"},
    {rsCustom3, "CUSTOM3"},
    {rsDescription, "DESCRIPTION"},
    {rsNote, "NOTE"},
    {rsWebLink1, "WEB_LINK1"},
    {rsWebLink2, "WEB_LINK2"},
};

// The caption column of all catalogues, and the one fillCatalogue builds the index on.
const QString parameterName = QStringLiteral("ParameterName");

// An empty catalogue.
void createCatalogue(TMemTable &table, const QString &valueField, bool withType)
{
    // Closing and clearing the definitions first means the fields below are not added on top of
    // earlier ones if the table already had a structure.
    table.Close();
    table.ClearFieldDefs();
    table.AddFieldDef(parameterName, QMetaType::QString, 50);
    // The import codes run from "01" to "29", so two characters are enough. The test is on the
    // column name, so a catalogue with longer codes needs another column or another width here.
    table.AddFieldDef(valueField, QMetaType::QString, valueField == QLatin1String("ParameterFieldIndex") ? 2 : 50);
    // The flag has to match the one later given to fillCatalogue, which writes ParameterType only
    // when told that the column exists.
    if (withType)
        table.AddFieldDef(QStringLiteral("ParameterType"), QMetaType::Int);
    table.CreateDataSet();
}

// N is deduced from the array, so rows can be added or removed without keeping a count. It works
// for real arrays only, not for a pointer to the first row.
template <std::size_t N>
void fillCatalogue(TMemTable &table, const QString &valueField, const TCatalogueRow (&rows)[N], bool withType)
{
    // Without this a second fill, as after a change of language, would append the whole list again
    // behind the old rows.
    table.EmptyDataSet();
    // Emptying drops the index; the rows are read in caption order.
    table.AddIndex(QStringLiteral("Index1"), {parameterName}, {}, false);
    for (const TCatalogueRow &row : rows) {
        table.DisableControls();
        table.Append();
        // The number becomes text at this point and the text is what gets stored, so a later
        // change of language shows only after another fill. For example, the row {rsName, "01"} is
        // stored as the text of rsName beside "01".
        table.SetValue(parameterName, ResString(row.Caption));
        table.SetValue(valueField, QString::fromLatin1(row.Value));
        if (withType)
            table.SetValue(QStringLiteral("ParameterType"), row.Type);
        table.Post();
        table.EnableControls();
    }
    // Appending leaves the table on the row posted last. This moves it to the first row in caption
    // order.
    table.First();
}

// The catalogues of field names use this column, the import catalogue the one below. The same name
// must go to createCatalogue and to fillCatalogue for a given table.
const QString fieldName = QStringLiteral("ParameterFieldName");
const QString fieldIndex = QStringLiteral("ParameterFieldIndex");

} // namespace

TDMVorelTemp::TDMVorelTemp(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMVorelTemp"));
    // A new row starts with a definite false, so a row posted without being touched does not count
    // as ticked.
    cdsImportStampData.OnNewRecord = [](CachedDataSet &dataSet) { dataSet.SetValue(QStringLiteral("CHECKED"), false); };
    // The count follows the ticks actually changed, so posting a row twice
    // does not count it twice.
    cdsImportStampData.BeforePost = [this](CachedDataSet &dataSet) {
        // The earlier tick is saved before the post for AfterPost to compare with. A row being
        // inserted has no earlier value and counts as unticked.
        FPostedWasChecked = dataSet.State() == dsInsert ? false : dataSet.OldValue(QStringLiteral("CHECKED")).toBool();
    };
    // Counting waits until the post is done, so a post that fails leaves the count as it was.
    // FPostedWasChecked holds the value of one row only and is valid just from BeforePost to this
    // event.
    cdsImportStampData.AfterPost = [this](CachedDataSet &dataSet) {
        const bool checked = dataSet.Value(QStringLiteral("CHECKED")).toBool();
        // Inserting a ticked row takes the count from 0 to 1, posting it again still ticked leaves
        // 1, and unticking it gives 0. The test for a count above 0 keeps it from going negative.
        if (checked && !FPostedWasChecked)
            ++FCheckedCount;
        else if (!checked && FPostedWasChecked && FCheckedCount > 0)
            --FCheckedCount;
    };
    // The two working tables drop their index before closing. The catalogues need no such handler,
    // as each fill names their index anew.
    cdsImportStampData.BeforeClose = [](CachedDataSet &dataSet) { dataSet.DeleteIndex(); };
    cdsSynchroDataImage.BeforeClose = [](CachedDataSet &dataSet) { dataSet.DeleteIndex(); };

    // All structures must exist before fillCatalogues runs, since filling only empties and
    // appends.
    CreateImportStampData();
    createCatalogue(cdsImportStampFields, fieldIndex, false);
    // The only catalogue created with a type column, matching the true that InsertFilterParameters
    // passes.
    createCatalogue(cdsFilterParameters, fieldName, true);
    for (TMemTable *table : {&cdsExportFieldParametersMain, &cdsExportFieldParametersQuantites,
                             &cdsExportFieldParametersPurchase, &cdsExportFieldParametersSales,
                             &cdsFindAndReplaceFieldParameters})
        createCatalogue(*table, fieldName, false);
    fillCatalogues();

    // UNIQUE_NUMBER is 50 characters wide here but 9 in the import table, so a value that fits
    // here may be too long there.
    cdsSynchroDataImage.AddFieldDef(QStringLiteral("UNIQUE_NUMBER"), QMetaType::QString, 50);
    cdsSynchroDataImage.AddFieldDef(QStringLiteral("IMAGE"), QMetaType::QByteArray);
    cdsSynchroDataImage.CreateDataSet();
    // Set last, so whoever finds the pointer non-null finds the tables created and filled.
    DMVorelTemp = this;
}

TDMVorelTemp::~TDMVorelTemp()
{
    // If a later instance has taken over the pointer, destroying this one must not clear it.
    if (DMVorelTemp == this)
        DMVorelTemp = nullptr;
}

void TDMVorelTemp::CreateImportStampData()
{
    struct TField {
        const char *Name;
        QMetaType::Type Type;
        // Length of a text field, and 0 for the types that have none.
        int Size;
    };
    // The catalogue numbers are single-byte texts in the web API; here they
    // are texts like the rest.
    static const TField fields[] = {
        {"CHECKED", QMetaType::Bool, 0},
        {"ID", QMetaType::QString, 40},
        {"UNIQUE_NUMBER", QMetaType::QString, 9},
        {"NAME", QMetaType::QString, 200},
        {"NAME_SORT", QMetaType::QString, 200},
        {"NAME_YEAR", QMetaType::QString, 200},
        {"COU_UNIQUE_NUMBER", QMetaType::QString, 40},
        {"COU_ID", QMetaType::Int, 0},
        {"COU_NAME", QMetaType::QString, 150},
        {"SERIES", QMetaType::QString, 200},
        {"SERIES_SORT", QMetaType::QString, 200},
        {"CATALOG_CODES", QMetaType::QString, 200},
        {"MICHEL_NUMBER", QMetaType::QString, 100},
        {"MICHEL_NUMBER_K", QMetaType::Int, 0},
        {"STANLEY_GIBBONS_NUMBER", QMetaType::QString, 100},
        {"STANLEY_GIBBONS_NUMBER_K", QMetaType::Int, 0},
        {"WADP_WNS_NUMBER", QMetaType::QString, 100},
        {"WADP_WNS_NUMBER_K", QMetaType::Int, 0},
        {"YVERT_ET_TELLIER_NUMBER", QMetaType::QString, 100},
        {"YVERT_ET_TELLIER_NUMBER_K", QMetaType::Int, 0},
        {"STAMP_NUMBER", QMetaType::QString, 100},
        {"STAMP_NUMBER_K", QMetaType::Int, 0},
        {"AFA_NUMBER", QMetaType::QString, 100},
        {"AFA_NUMBER_K", QMetaType::Int, 0},
        {"ISSUED_BY", QMetaType::QString, 150},
        {"ISSUED_DATE", QMetaType::QString, 15},
        {"ISSUED_YEAR", QMetaType::QString, 4},
        {"ISSUED_DATE_SHOW", QMetaType::QString, 15},
        {"EXPIRY_DATE", QMetaType::QString, 15},
        {"EXPIRY_YEAR", QMetaType::QString, 4},
        {"EXPIRY_DATE_SHOW", QMetaType::QString, 15},
        {"PRINT_RUN", QMetaType::LongLong, 0},
        {"FORMAT", QMetaType::QString, 150},
        {"SUBFORMAT", QMetaType::QString, 150},
        {"EMISSION", QMetaType::QString, 150},
        {"PERFORATION", QMetaType::QString, 150},
        {"PRINTING_TYPE", QMetaType::QString, 100},
        {"FACE_VALUE", QMetaType::QString, 150},
        {"FACE_VALUE_SORT", QMetaType::Double, 0},
        {"DESCRIPTION", QMetaType::QString, 4000},
        {"SIZE", QMetaType::QString, 50},
        {"COLOR", QMetaType::QString, 150},
        {"IN_COLLECTION", QMetaType::Int, 0},
        {"IMAGE_EXISTS", QMetaType::Bool, 0},
        {"IMAGE_URL", QMetaType::QString, 500},
        {"IMAGE", QMetaType::QByteArray, 0},
        {"IMAGE_ADD_EXISTS", QMetaType::Bool, 0},
        {"IMAGE_ADD_URL", QMetaType::QString, 500},
        {"IMAGE_ADD", QMetaType::QByteArray, 0},
        {"KEYWORDS_ID", QMetaType::QString, 200},
        {"KEYWORDS", QMetaType::QString, 4000},
        {"NAME_EN", QMetaType::QString, 200},
        {"IMPORT_TYPE", QMetaType::Int, 0},
    };
    // Makes the method repeatable: the old structure goes before the fields are added again in
    // array order.
    cdsImportStampData.Close();
    cdsImportStampData.ClearFieldDefs();
    for (const TField &field : fields)
        cdsImportStampData.AddFieldDef(QLatin1String(field.Name), field.Type, field.Size);
    cdsImportStampData.CreateDataSet();
}

// Can be called on its own to rebuild just this list, because fillCatalogue empties the table
// first.
void TDMVorelTemp::InsertFilterParameters()
{
    fillCatalogue(cdsFilterParameters, fieldName, FilterParameters, true);
}

// Each call repeats the value column and type flag its table was created with in the constructor.
// A new catalogue needs an entry in both places.
void TDMVorelTemp::fillCatalogues()
{
    fillCatalogue(cdsImportStampFields, fieldIndex, ImportStampFields, false);
    InsertFilterParameters();
    fillCatalogue(cdsExportFieldParametersMain, fieldName, ExportMain, false);
    fillCatalogue(cdsExportFieldParametersQuantites, fieldName, ExportQuantites, false);
    fillCatalogue(cdsExportFieldParametersPurchase, fieldName, ExportPurchase, false);
    fillCatalogue(cdsExportFieldParametersSales, fieldName, ExportSales, false);
    fillCatalogue(cdsFindAndReplaceFieldParameters, fieldName, FindAndReplace, false);
}

// Every catalogue is refilled and returns to its first row, so a position held in one of them is
// lost.
void TDMVorelTemp::UpdateLanguage() { fillCatalogues(); }
