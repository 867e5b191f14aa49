#include "online/ui/FormVorelImportDataFromWeb.h"

#include "database/DataModuleVorelTemp.h"
#include "database/DataSetFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "online/VAPIResultsSort.h"
#include "online/ui/FormVorelImportDataFromWebImportFields.h"
#include "online/ui/FormVorelMapCatalogCodes.h"
#include "online/ui/VAPIResultsTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct TColumn {
    const char *Field;
    const char *Caption;
};

// The shown columns in their order; the others stay hidden.
const TColumn Columns[] = {
    {"CHECKED", ""},
    {"IN_COLLECTION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Status")},
    {"IMAGE", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Image")},
    {"IMAGE_ADD", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Image (Additional)")},
    {"NAME", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Name")},
    {"COU_NAME", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Country")},
    {"SERIES", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Series")},
    {"ISSUED_YEAR", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Year of Issue")},
    {"FACE_VALUE", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Denomination")},
    {"PRINT_RUN", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Print Run")},
    {"COLOR", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Color")},
    {"FORMAT", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Format")},
    {"SUBFORMAT", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Subformat")},
    {"EMISSION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Emission")},
    {"CATALOG_CODES", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Catalog Codes")},
    {"MICHEL_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Michel No.")},
    {"STANLEY_GIBBONS_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Stanley G. No.")},
    {"WADP_WNS_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "WADP - WNS")},
    {"YVERT_ET_TELLIER_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Yvert et Tellier")},
    {"STAMP_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Stamp Number (Scott)")},
    {"AFA_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "AFA number")},
    {"PERFORATION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Perforation")},
    {"SIZE", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Size")},
    {"ISSUED_DATE_SHOW", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Date of Issue")},
    {"EXPIRY_YEAR", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Year of Expiry")},
    {"EXPIRY_DATE_SHOW", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Date of Expiry")},
    {"KEYWORDS", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Keywords")},
    {"DESCRIPTION", QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Description")},
};

const char *const QuickSearchItems[] = {
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Search By All Fields"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Name"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Country"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Series"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Year of Issue"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Denomination"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Color"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Format "),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Subformat"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Emission"),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Michel No."),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Stanley G. No."),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Scott No."),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Yvert et Tellier No."),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "AFA No."),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "WADP (WNS) No."),
    QT_TRANSLATE_NOOP("TfrmVorelImportDataFromWeb", "Keywords"),
};

QString translated(const char *text)
{
    return QCoreApplication::translate("TfrmVorelImportDataFromWeb", text);
}

}

TfrmVorelImportDataFromWeb::TfrmVorelImportDataFromWeb(TDMVorelTemp &temp, TSettings &settings, QWidget *parent)
    : QDialog(parent), FTemp(temp), FSettings(settings)
{
    setObjectName(QStringLiteral("frmVorelImportDataFromWeb"));
    FModel = new VAPIResultsTableModel(&FTemp.cdsImportStampData, this);
    FModel->SetPictureFields({QStringLiteral("IMAGE"), QStringLiteral("IMAGE_ADD")});
    createControls();
}

void TfrmVorelImportDataFromWeb::createControls()
{
    setWindowTitle(tr("Stamp Search"));
    auto button = [this](const char *name, const QString &text, bool toggle = false) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(QLatin1String(name));
        tool->setText(text);
        tool->setCheckable(toggle);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return tool;
    };
    btnSaveClose = button("btnSaveClose", tr("Save and Close"));
    btnCancel = button("btnCancel", tr("Cancel"));
    btnImportFields = button("btnImportFields", tr("Import Fields"));
    btnCatalogFieldsMapping = button("btnCatalogFieldsMapping", tr("Additional Catalog Codes"));
    btnCheckAll = button("btnCheckAll", tr("Check All"));
    btnUncheckAll = button("btnUncheckAll", tr("Uncheck All"));
    btnCheckSelected = button("btnCheckSelected", tr("Check Selected"));
    btnUncheckSelected = button("btnUncheckSelected", tr("Uncheck Selected"));
    btnShowOnlyNewRecords = button("btnShowOnlyNewRecords", tr("Show Only New"), true);
    btnShowOnlyWithImages = button("btnShowOnlyWithImages", tr("Only With Images"), true);
    btnShowOnlyWithCatalogNo = button("btnShowOnlyWithCatalogNo", tr("Only With Catalog No."), true);
    btnShowOnlyWithMichelStanleyCatalogNo =
        button("btnShowOnlyWithMichelStanleyCatalogNo", tr("Only with Michel or Stanley G. Catalog No."), true);
    dbeFilterString = new QLineEdit(this);
    dbeFilterString->setObjectName(QStringLiteral("dbeFilterString"));
    dbeFilterString->setPlaceholderText(tr("Search Records"));
    dbeFilterFields = new QComboBox(this);
    dbeFilterFields->setObjectName(QStringLiteral("dbeFilterFields"));
    for (const char *item : QuickSearchItems)
        dbeFilterFields->addItem(translated(item));
    btnSearch = button("btnSearch", tr("Search"));
    btnSearchClear = button("btnSearchClear", tr("Clear"));
    labFilterCaption = new QLabel(tr("(Filter Active)"), this);
    labFilterCaption->setObjectName(QStringLiteral("labFilterCaption"));
    labFilterCaption->hide();
    labIgnoredField = new QLabel(tr("Ignored Fields: "), this);
    labIgnoredFieldList = new QLabel(this);
    labIgnoredFieldList->setObjectName(QStringLiteral("labIgnoredFieldList"));
    labStatus = new QLabel(this);
    labStatus->setObjectName(QStringLiteral("labStatus"));

    dbgList = new QTableView(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setModel(FModel);
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgList->verticalHeader()->setDefaultSectionSize(80);
    dbgList->verticalHeader()->hide();
    dbgList->setIconSize(QSize(100, 76));
    const CachedDataSet &results = FTemp.cdsImportStampData;
    for (int column = 0; column < results.FieldCount(); ++column)
        dbgList->setColumnHidden(column, true);
    QHeaderView *header = dbgList->horizontalHeader();
    for (int visual = 0; visual < int(std::size(Columns)); ++visual) {
        const int column = results.FieldIndex(QLatin1String(Columns[visual].Field));
        FModel->SetCaption(QLatin1String(Columns[visual].Field), translated(Columns[visual].Caption));
        dbgList->setColumnHidden(column, false);
        header->moveSection(header->visualIndex(column), visual);
    }
    dbgList->setColumnWidth(results.FieldIndex(QStringLiteral("CHECKED")), 28);
    dbgList->setColumnWidth(results.FieldIndex(QStringLiteral("IMAGE")), 100);
    dbgList->setColumnWidth(results.FieldIndex(QStringLiteral("IMAGE_ADD")), 100);
    dbgList->setColumnWidth(results.FieldIndex(QStringLiteral("NAME")), 220);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmVorelImportDataFromWeb::sortByHeader);

    auto *actions = new QHBoxLayout;
    for (QToolButton *tool : {btnSaveClose, btnCancel, btnImportFields, btnCatalogFieldsMapping})
        actions->addWidget(tool);
    actions->addSpacing(16);
    actions->addWidget(new QLabel(tr("Check:"), this));
    for (QToolButton *tool : {btnCheckAll, btnUncheckAll, btnCheckSelected, btnUncheckSelected})
        actions->addWidget(tool);
    actions->addStretch(1);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(tr("Filters:"), this));
    for (QToolButton *tool : {btnShowOnlyNewRecords, btnShowOnlyWithImages, btnShowOnlyWithCatalogNo,
                              btnShowOnlyWithMichelStanleyCatalogNo})
        filters->addWidget(tool);
    filters->addStretch(1);
    auto *search = new QHBoxLayout;
    search->addWidget(labFilterCaption);
    search->addWidget(dbeFilterString, 1);
    search->addWidget(dbeFilterFields);
    search->addWidget(btnSearch);
    search->addWidget(btnSearchClear);
    search->addWidget(labIgnoredField);
    search->addWidget(labIgnoredFieldList, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addLayout(filters);
    layout->addLayout(search);
    layout->addWidget(dbgList, 1);
    layout->addWidget(labStatus);

    connect(btnSaveClose, &QToolButton::clicked, this, &TfrmVorelImportDataFromWeb::saveAndClose);
    connect(btnCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnImportFields, &QToolButton::clicked, this, &TfrmVorelImportDataFromWeb::chooseImportFields);
    connect(btnCatalogFieldsMapping, &QToolButton::clicked, this, [this] {
        TfrmVorelMapCatalogCodes mapping(FSettings, this);
        mapping.exec();
    });
    connect(btnCheckAll, &QToolButton::clicked, this, [this] { setTicks(true, false); });
    connect(btnUncheckAll, &QToolButton::clicked, this, [this] { setTicks(false, false); });
    connect(btnCheckSelected, &QToolButton::clicked, this, [this] { setTicks(true, true); });
    connect(btnUncheckSelected, &QToolButton::clicked, this, [this] { setTicks(false, true); });
    for (QToolButton *tool : {btnShowOnlyNewRecords, btnShowOnlyWithImages, btnShowOnlyWithCatalogNo,
                              btnShowOnlyWithMichelStanleyCatalogNo})
        connect(tool, &QToolButton::toggled, this, [this] {
            applyFilter();
            showStatusColumn();
        });
    connect(btnSearch, &QToolButton::clicked, this, &TfrmVorelImportDataFromWeb::runSearch);
    connect(dbeFilterString, &QLineEdit::returnPressed, this, [this] {
        runSearch();
        dbgList->setFocus();
    });
    connect(btnSearchClear, &QToolButton::clicked, this, &TfrmVorelImportDataFromWeb::clearSearch);
    connect(FModel, &QAbstractItemModel::dataChanged, this, &TfrmVorelImportDataFromWeb::refreshStatusText);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TfrmVorelImportDataFromWeb::refreshStatusText);
    resize(1100, 640);
}

void TfrmVorelImportDataFromWeb::showEvent(QShowEvent *event)
{
    prepareShowing();
    QDialog::showEvent(event);
}

void TfrmVorelImportDataFromWeb::prepareShowing()
{
    TMemTable &results = FTemp.cdsImportStampData;
    FFilterString.clear();
    FTemp.FCheckedCount = 0;
    FInCollectionFound = false;
    const int status = results.FieldIndex(QStringLiteral("IN_COLLECTION"));
    results.SetFiltered(false);
    for (int row = 0; row < results.RecordCount() && !FInCollectionFound; ++row)
        FInCollectionFound = results.ValueAt(row, status).toInt() != -1;
    FImportFlags = TVAPIImportFlags();
    refreshIgnoredFields();
    FSort = TVAPIResultsSettings::Read(FSettings.IniGeneralUserSettings);
    dbgList->setColumnHidden(results.FieldIndex(QStringLiteral("IMAGE_ADD")), !FShowAdditionalImages);
    applyFilter();
    applySort();
    showStatusColumn();
    results.First();
    refreshStatusText();
}

void TfrmVorelImportDataFromWeb::done(int result)
{
    FSort.Write(FSettings.IniGeneralUserSettings);
    QDialog::done(result);
}

TVAPIResultFilterButtons TfrmVorelImportDataFromWeb::pressedButtons() const
{
    return {btnShowOnlyNewRecords->isChecked(), btnShowOnlyWithImages->isChecked(),
            btnShowOnlyWithCatalogNo->isChecked(), btnShowOnlyWithMichelStanleyCatalogNo->isChecked()};
}

void TfrmVorelImportDataFromWeb::applyFilter()
{
    TMemTable &results = FTemp.cdsImportStampData;
    const QString filter = VAPIResultFilter(pressedButtons(), FFilterString, dbeFilterFields->currentIndex());
    results.SetFilterCaseInsensitive(true);
    if (filter.isEmpty()) {
        results.SetFiltered(false);
    } else {
        results.SetFilter(filter);
        results.SetFiltered(true);
    }
    labFilterCaption->setVisible(!FFilterString.trimmed().isEmpty());
    refreshStatusText();
}

void TfrmVorelImportDataFromWeb::runSearch()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FFilterString = dbeFilterString->text().trimmed().isEmpty() ? QString() : dbeFilterString->text();
    applyFilter();
    QApplication::restoreOverrideCursor();
}

void TfrmVorelImportDataFromWeb::clearSearch()
{
    dbeFilterString->clear();
    dbeFilterFields->setCurrentIndex(0);
    if (!FFilterString.isEmpty()) {
        FFilterString.clear();
        applyFilter();
    } else {
        dbeFilterString->setFocus();
    }
}

void TfrmVorelImportDataFromWeb::setTicks(bool checked, bool selectedOnly)
{
    TMemTable &results = FTemp.cdsImportStampData;
    if (results.IsEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TBookmark current = results.GetBookmark();
    QList<TBookmark> rows;
    if (selectedOnly) {
        for (const QModelIndex &index : dbgList->selectionModel()->selectedRows())
            rows << results.BookmarkAt(index.row());
    } else {
        for (int row = 0; row < results.RecordCount(); ++row)
            rows << results.BookmarkAt(row);
    }
    results.DisableControls();
    for (const TBookmark bookmark : std::as_const(rows)) {
        if (!results.GotoBookmark(bookmark) || results.Value(QStringLiteral("CHECKED")).toBool() == checked)
            continue;
        results.Edit();
        results.SetValue(QStringLiteral("CHECKED"), checked);
        results.Post();
    }
    results.GotoBookmark(current);
    results.EnableControls();
    refreshStatusText();
    QApplication::restoreOverrideCursor();
}

void TfrmVorelImportDataFromWeb::sortByHeader(int column)
{
    const QString key = VAPIResultsSortKey(FTemp.cdsImportStampData.FieldDef(column).Name, FSettings);
    if (key.isEmpty())
        return;
    VAPIResultsHeaderClick(FSort, key, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    applySort();
}

void TfrmVorelImportDataFromWeb::applySort()
{
    TMemTable &results = FTemp.cdsImportStampData;
    if (results.Active())
        SetDataSetSortIndex(&results, FSort.SortFields, FSort.SortDescFields, false, false);
    // The header shows the first key's column and direction.
    const QString first = FSort.SortFields.value(0);
    QString field = first;
    for (const QString &suffix : {QStringLiteral("_SORT"), QStringLiteral("_K")})
        if (field.endsWith(suffix) && results.FieldIndex(field.chopped(suffix.size())) >= 0)
            field.chop(suffix.size());
    const int column = results.FieldIndex(field);
    dbgList->horizontalHeader()->setSortIndicator(column, FSort.SortDescFields.contains(first) ? Qt::DescendingOrder
                                                                                               : Qt::AscendingOrder);
}

void TfrmVorelImportDataFromWeb::showStatusColumn()
{
    const bool shown = FInCollectionFound && !btnShowOnlyNewRecords->isChecked();
    dbgList->setColumnHidden(FTemp.cdsImportStampData.FieldIndex(QStringLiteral("IN_COLLECTION")), !shown);
    FModel->SetStatusColours(shown);
}

void TfrmVorelImportDataFromWeb::refreshStatusText()
{
    const int rows = FTemp.cdsImportStampData.RecordCount();
    QString text = rows > 0 ? QString::number(rows) + QLatin1Char(' ') + ResString(rsRecords3) : QString();
    if (FTemp.FCheckedCount > 0)
        text += QStringLiteral("  /  ") + QString::number(FTemp.FCheckedCount) + QLatin1Char(' ') + tr("selected records");
    labStatus->setText(text);
}

void TfrmVorelImportDataFromWeb::refreshIgnoredFields()
{
    const std::pair<bool TVAPIImportFlags::*, const char *> order[] = {
        {&TVAPIImportFlags::FbName, "Name"}, {&TVAPIImportFlags::FbCountry, "Country"},
        {&TVAPIImportFlags::FbSeries, "Series"}, {&TVAPIImportFlags::FbMichelNo, "Michel No."},
        {&TVAPIImportFlags::FbStanleyNo, "Stanley G. No."}, {&TVAPIImportFlags::FbScottNo, "Scott No."},
        {&TVAPIImportFlags::FbYvertEtTellier, "Yvert et Tellier No."}, {&TVAPIImportFlags::FbAFANo, "AFA No."},
        {&TVAPIImportFlags::FbWADPNo, "WADP No."}, {&TVAPIImportFlags::FbIssuedYear, "Year of Issue"},
        {&TVAPIImportFlags::FbIssuedDate, "Date of Issue"}, {&TVAPIImportFlags::FbIssuedBy, "Issued By"},
        {&TVAPIImportFlags::FbExpiryYear, "Year of Expiry"}, {&TVAPIImportFlags::FbExpiryDate, "Date of Expiry"},
        {&TVAPIImportFlags::FbFormat, "Format"}, {&TVAPIImportFlags::FbSubformat, "Subformat"},
        {&TVAPIImportFlags::FbEmission, "Emission"}, {&TVAPIImportFlags::FbPerforation, "Perforation"},
        {&TVAPIImportFlags::FbPrintingType, "Printing Type"}, {&TVAPIImportFlags::FbSize, "Size"},
        {&TVAPIImportFlags::FbColor, "Color"}, {&TVAPIImportFlags::FbDenomination, "Denomination"},
        {&TVAPIImportFlags::FbPrintRun, "Print Run"}, {&TVAPIImportFlags::FbKeywords, "Keyword"},
        {&TVAPIImportFlags::FbImageAdditional, "Image (Additional)"},
    };
    QStringList ignored;
    for (const auto &[flag, caption] : order)
        if (!(FImportFlags.*flag))
            ignored << translated(caption);
    labIgnoredFieldList->setText(ignored.join(QStringLiteral(", ")));
    labIgnoredField->setVisible(!ignored.isEmpty());
    labIgnoredFieldList->setVisible(!ignored.isEmpty());
}

void TfrmVorelImportDataFromWeb::chooseImportFields()
{
    TfrmVorelImportDataFromWebImportFields fields(FTemp.cdsImportStampFields, FImportFlags, this);
    if (fields.exec() == QDialog::Accepted)
        refreshIgnoredFields();
}

void TfrmVorelImportDataFromWeb::saveAndClose()
{
    TMemTable &results = FTemp.cdsImportStampData;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    results.SetFilterCaseInsensitive(true);
    results.SetFilter(VAPIHandOverFilter(pressedButtons()));
    results.SetFiltered(true);
    FInsertedRecordCount = results.RecordCount();
    QApplication::restoreOverrideCursor();
    if (FInsertedRecordCount > 0) {
        accept();
        return;
    }
    UserPrompt::current().showInformation(ResString(rsNoRecordsSelected));
    // The list shows again what the buttons and the quick search let through.
    applyFilter();
}
