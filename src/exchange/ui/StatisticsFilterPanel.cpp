/*
 * Lets the user put together a quick filter for the statistics: a search text that is always there
 * and an advanced part that folds out. The controls hold the state; ReadPanel copies them into a
 * CollectionFilterPanel and ShowPanel does the reverse, while searching and reloading are left to
 * whoever listens to SearchRequested and Cleared. Three parameter combos choose a field each, and
 * the field's type decides between a text box and a check list. Combos must be filled before
 * ShowPanel, since filters are stored as positions in them.
 */
#include "exchange/ui/StatisticsFilterPanel.h"

#include "collection/CollectionWhere.h"
#include "collection/FilterParItems.h"
#include "collection/FilterPickLists.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "exchange/StatisticsQuickFilter.h"
#include "exchange/StatisticsSql.h"
#include "framework/DateFunctions.h"
#include "framework/PlainHint.h"
#include "framework/ui/CheckComboBox.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pixel heights of the panel with and without the advanced part, fixed by SetExpanded.
constexpr int OpenHeight = 145;
constexpr int ClosedHeight = 39;

// The browser's panel offers the same items; its translations serve both.
const char *const ItemContext = "QuickFilterPanel";

// The position in this table is what ReadPanel stores as the search field, and SetCustomFieldName
// addresses some entries by number, so an insertion shifts both. The texts are also translation
// keys and must match to the character, including the space that ends "Format ".
const char *const SearchFields[] = {
    "Search By All Fields", "Name", "Country", "Series", "Color", "Format ", "Emission", "Michel No.",
    "Stanley G. No.", "Scott No.", "Yvert et Tellier No.", "AFA No.", "WADP (WNS) No.", "Catalog No.",
    "Catalog 2 No.", "Custom Index", "Custom 1", "Custom 2", "Custom 3", "Auto Index", "Colnect No."};
const char *const Years[] = {"Year of Issue", "Year of Expiry"};
const char *const Dates[] = {"Date of Issue", "Date of Expiry", "Postmark Date", "Purchase Date",
                             "Sale Date", "Records Added", "Records Last Edit"};
// The position is the stored field of both value filters, so new entries must agree with the code
// that reads the filter.
const char *const Values[] = {"Sell Value", "Price", "Estimate Value", "Catalog Value", "Catalog Value 2",
                              "Purchase Value", "Purchase Sum", "Sale Value", "Sale Sum", "Sell Value Sum (SUM)",
                              "Price (SUM)", "Estimate Value (SUM)", "Catalog Value (SUM)",
                              "Catalog Value 2 (SUM)", "Purchase Sum (SUM)", "Sale Sum (SUM)"};
const char *const Quantities[] = {"Have Qty.", "Wish Qty.", "Trade Qty.", "Sell Qty.",
                                  "Have Qty. (SUM)", "Wish Qty. (SUM)", "Trade Qty. (SUM)", "Sell Qty. (SUM)"};
// Positions are cast to FilterCompare and back, so the order here has to match that enum.
const char *const Comparisons[] = {"  =", "  >", "  <", " <>"};

// Refills a combo in the current language and keeps the chosen position; an empty combo, whose
// index is -1, starts at 0. Signals are blocked, so callers have to refresh the hints themselves.
template <std::size_t N>
void FillTranslated(QComboBox *combo, const char *const (&texts)[N], bool translate = true)
{
    const QSignalBlocker quiet(combo);
    const int index = qMax(0, combo->currentIndex());
    combo->clear();
    for (const char *text : texts)
        combo->addItem(translate ? QCoreApplication::translate(ItemContext, text) : QString::fromLatin1(text));
    combo->setCurrentIndex(index);
}

QComboBox *Combo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QLineEdit *Edit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Turns an index from 0 into an object name from 1: "cbParFilter%1" with 0 gives cbParFilter1.
QString Named(const char *stem, int index)
{
    return QString::fromLatin1(stem).arg(index + 1);
}

// Tries the user's locale first and the plain decimal point second. The order matters: under a
// German locale "1.234" is read as 1234 with a grouping point, and "12,5" as 12.5. Empty or
// unreadable text gives no value, which is different from zero.
std::optional<double> ReadValue(const QString &text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Accepts plain decimal digits with an optional sign; empty text, "12.5" or a number too large for
// 64 bits gives no value.
std::optional<qint64> ReadWhole(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}

// The order counts: the controls are created, the combos filled, the parameter fields chosen, and
// only then can ShowPanel select positions and fill the matching editors.
StatisticsFilterPanel::StatisticsFilterPanel(TDMVorelList *lists, TDMVorelTemp *temp, QWidget *parent)
    : QWidget(parent), FLists(lists), FTemp(temp)
{
    setObjectName(QStringLiteral("panFilter"));
    createControls();
    Retranslate();
    SetDefaultParameterFilters();
    CollectionFilterPanel start;
    ResetStatisticsQuickFilter(start);
    ShowPanel(start);
    SetExpanded(false);
}

void StatisticsFilterPanel::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    imgbtnFilter = new QToolButton(this);
    imgbtnFilter->setObjectName(QStringLiteral("imgbtnFilter"));
    imgbtnFilter->setAutoRaise(true);
    dbeFilterString = Edit(this, QStringLiteral("dbeFilterString"));
    // The filter exchanges the placeholder for an empty field on focus and turns Enter into a
    // search.
    dbeFilterString->installEventFilter(this);
    btnFilterStringSearch = new QToolButton(this);
    btnFilterStringSearch->setObjectName(QStringLiteral("btnFilterStringSearch"));
    btnFilterStringSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnFilterStringClear = new QToolButton(this);
    btnFilterStringClear->setObjectName(QStringLiteral("btnFilterStringClear"));
    btnFilterStringClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    dbeFilterFields = Combo(this, QStringLiteral("dbeFilterFields"));
    btnSearch = new QPushButton(this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearchClear = new QPushButton(this);
    btnSearchClear->setObjectName(QStringLiteral("btnSearchClear"));
    // Takes the focus while a dropped field list closes; it is never seen.
    dbeTemp = Edit(this, QStringLiteral("dbeTemp"));
    dbeTemp->setFixedSize(1, 1);
    dbeTemp->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    labFilterCaption = new QLabel(this);
    // Plain text keeps markup characters in a caption from being interpreted.
    labFilterCaption->setTextFormat(Qt::PlainText);
    labFilterCaption->setObjectName(QStringLiteral("labFilterCaption"));
    labFilterCaption->hide();
    for (QWidget *widget : std::initializer_list<QWidget *>{imgbtnFilter, dbeFilterString, btnFilterStringSearch,
                                                             btnFilterStringClear, dbeFilterFields, btnSearch,
                                                             btnSearchClear, dbeTemp})
        top->addWidget(widget);
    top->addStretch(1);
    top->addWidget(labFilterCaption);
    layout->addLayout(top);

    // The advanced part scrolls sideways rather than widen the window.
    sbFilterDetails = new QScrollArea(this);
    sbFilterDetails->setObjectName(QStringLiteral("sbFilterDetails"));
    sbFilterDetails->setFrameShape(QFrame::NoFrame);
    sbFilterDetails->setWidgetResizable(true);
    sbFilterDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panFilterDetails = new QWidget(sbFilterDetails);
    panFilterDetails->setObjectName(QStringLiteral("panFilterDetails"));
    createAdvancedControls(panFilterDetails);
    sbFilterDetails->setWidget(panFilterDetails);
    // The panel's gradient shows through.
    sbFilterDetails->viewport()->setAutoFillBackground(false);
    panFilterDetails->setAutoFillBackground(false);
    layout->addWidget(sbFilterDetails);
    layout->addStretch(1);

    // The panel only passes the wish to search on; the listener calls ReadPanel to get the filter.
    connect(btnFilterStringSearch, &QToolButton::clicked, this, &StatisticsFilterPanel::SearchRequested);
    connect(btnSearch, &QPushButton::clicked, this, &StatisticsFilterPanel::SearchRequested);
    connect(btnFilterStringClear, &QToolButton::clicked, this, &StatisticsFilterPanel::clearClicked);
    connect(btnSearchClear, &QPushButton::clicked, this, &StatisticsFilterPanel::clearClicked);
    connect(imgbtnFilter, &QToolButton::clicked, this, [this] { SetExpanded(!FExpanded); });
}

void StatisticsFilterPanel::createAdvancedControls(QWidget *details)
{
    // Columns 0 and 1 hold the parameters, 2 and 3 the year and dates, 4 to 6 the values and the
    // quantity, 7 and 8 the status; column 9 takes the spare width.
    auto *grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 3; ++i) {
        cbParFilter[i] = Combo(details, Named("cbParFilter%1", i));
        // The field names of the filter's parameter list, found again by their text.
        MarkUserValues(cbParFilter[i]);
        cbParFilter[i]->setProperty("Tag", i + 1);
        dbeFilterParEdit[i] = Edit(details, Named("dbeFilterPar%1Edit", i));
        dbeFilterParCheck[i] = new CheckComboBox(details);
        dbeFilterParCheck[i]->setObjectName(Named("dbeFilterPar%1Check", i));
        dbeFilterParCheck[i]->setMinimumWidth(140);
        grid->addWidget(cbParFilter[i], i, 0);
        grid->addWidget(dbeFilterParEdit[i], i, 1);
        // Text box and check list share one cell, so exactly one of them may be visible;
        // applyParameterFieldChoice sees to that.
        grid->addWidget(dbeFilterParCheck[i], i, 1);
        connect(cbParFilter[i], &QComboBox::currentIndexChanged, this, [this, i] { parameterFieldChanged(i); });
        // The check list is filled when the user presses it or uses a key on it, so its pick list
        // is not opened before it is wanted.
        connect(dbeFilterParCheck[i], &CheckComboBox::Pressed, this, [this, i] { FillParameterCheckList(i); });
        connect(dbeFilterParCheck[i], &CheckComboBox::OtherKey, this, [this, i] { FillParameterCheckList(i); });
    }
    cbParFilterYear = Combo(details, QStringLiteral("cbParFilterYear"));
    dbeFilterParIssuedYearFrom = Edit(details, QStringLiteral("dbeFilterParIssuedYearFrom"));
    dbeFilterParIssuedYearTo = Edit(details, QStringLiteral("dbeFilterParIssuedYearTo"));
    auto *years = new QHBoxLayout;
    for (QLineEdit *year : {dbeFilterParIssuedYearFrom, dbeFilterParIssuedYearTo}) {
        year->setValidator(new QIntValidator(0, 9999, year));
        years->addWidget(year);
    }
    grid->addWidget(cbParFilterYear, 0, 2);
    grid->addLayout(years, 0, 3);
    for (int i = 0; i < 2; ++i) {
        cbParFilterDate[i] = Combo(details, Named("cbParFilterDate%1", i));
        dbeFilterParDate[i] = Edit(details, Named("dbeFilterParDate%1", i));
        dbeFilterParDate[i]->setPlaceholderText(ShortDateFormatLongYear());
        grid->addWidget(cbParFilterDate[i], i + 1, 2);
        grid->addWidget(dbeFilterParDate[i], i + 1, 3);
        cbFilterParValue[i] = Combo(details, Named("cbFilterParValue%1", i));
        dbeFilterParValueType[i] = Combo(details, Named("dbeFilterParValueType%1", i));
        dbeFilterParValue[i] = Edit(details, Named("dbeFilterParValue%1", i));
        grid->addWidget(cbFilterParValue[i], i, 4);
        grid->addWidget(dbeFilterParValueType[i], i, 5);
        grid->addWidget(dbeFilterParValue[i], i, 6);
    }
    cbFilterParQuantity1 = Combo(details, QStringLiteral("cbFilterParQuantity1"));
    dbeFilterParQuantityType1 = Combo(details, QStringLiteral("dbeFilterParQuantityType1"));
    dbeFilterParQuantity1 = Edit(details, QStringLiteral("dbeFilterParQuantity1"));
    // Without bounds the validator admits the whole int range, negative numbers included.
    dbeFilterParQuantity1->setValidator(new QIntValidator(dbeFilterParQuantity1));
    grid->addWidget(cbFilterParQuantity1, 2, 4);
    grid->addWidget(dbeFilterParQuantityType1, 2, 5);
    grid->addWidget(dbeFilterParQuantity1, 2, 6);
    dbeFilterParStatus = new CheckComboBox(details);
    dbeFilterParStatus->setObjectName(QStringLiteral("dbeFilterParStatus"));
    dbeFilterParStatus->setMinimumWidth(140);
    auto *statusLabel = new QLabel(details);
    statusLabel->setObjectName(QStringLiteral("labFilterParStatus"));
    statusLabel->setBuddy(dbeFilterParStatus);
    grid->addWidget(statusLabel, 0, 7);
    grid->addWidget(dbeFilterParStatus, 0, 8);
    grid->setColumnStretch(9, 1);
    // The three parameter combos are missing here because parameterFieldChanged refreshes the
    // hints itself.
    for (QComboBox *combo : {cbParFilterYear, cbParFilterDate[0], cbParFilterDate[1], cbFilterParValue[0],
                             cbFilterParValue[1], cbFilterParQuantity1})
        connect(combo, &QComboBox::currentIndexChanged, this, &StatisticsFilterPanel::setFilterComboHints);
}

// Runs at construction and again after a language change. Chosen positions survive, but the refill
// puts the standard names back, so SetCustomFieldName has to follow it to restore the user's
// captions.
void StatisticsFilterPanel::Retranslate()
{
    FillTranslated(dbeFilterFields, SearchFields);
    FillTranslated(cbParFilterYear, Years);
    for (int i = 0; i < 2; ++i) {
        FillTranslated(cbParFilterDate[i], Dates);
        FillTranslated(cbFilterParValue[i], Values);
        FillTranslated(dbeFilterParValueType[i], Comparisons, false);
    }
    FillTranslated(cbFilterParQuantity1, Quantities);
    FillTranslated(dbeFilterParQuantityType1, Comparisons, false);
    SetCustomFieldName(FRenames);
    btnSearch->setText(QCoreApplication::translate("QuickFilterPanel", "Search"));
    btnSearchClear->setText(QCoreApplication::translate("QuickFilterPanel", "Clear"));
    findChild<QLabel *>(QStringLiteral("labFilterParStatus"))->setText(QCoreApplication::translate("QuickFilterPanel", "Status"));
    // The placeholder function may already answer in the new language, so the field is compared
    // with the text that was really shown. Anything the user typed differs from it and is left
    // alone.
    if (!FShownWatermark.isEmpty() && dbeFilterString->text() == FShownWatermark)
        showSearchText(StatisticsSearchPlaceholder(), StatisticsPlaceholderColour());
    // The refills were silent, so the hints would otherwise keep the old language.
    setFilterComboHints();
}

// A blank caption brings the translated standard name back. The captions are kept, because
// Retranslate applies them again and options passes them on for the parameter lists.
void StatisticsFilterPanel::SetCustomFieldName(const RenamedFieldCaptions &renames)
{
    FRenames = renames;
    // The numbers are positions in SearchFields: 13 and 14 are the two catalog numbers, 16 to 18
    // the three custom fields.
    const std::pair<int, QString> renamed[] = {{13, renames.catalog}, {14, renames.catalog2}, {16, renames.custom1},
                                               {17, renames.custom2}, {18, renames.custom3}};
    for (const auto &[item, caption] : renamed)
        dbeFilterFields->setItemText(item, caption.trimmed().isEmpty()
                                               ? QCoreApplication::translate(ItemContext, SearchFields[item])
                                               : caption.trimmed());
}

// Builds the choices anew on each call from the parameter table and the renamed captions. Without
// the data module, or when one of the two columns is absent, there are none.
QList<FilterOption> StatisticsFilterPanel::options() const
{
    if (!FTemp)
        return {};
    QList<FilterParameterRow> rows;
    const CachedDataSet &list = FTemp->cdsFilterParameters;
    const int name = list.FieldIndex(QStringLiteral("ParameterName"));
    const int type = list.FieldIndex(QStringLiteral("ParameterType"));
    if (name < 0 || type < 0)
        return {};
    for (int row = 0; row < list.RecordCount(); ++row)
        rows.append({list.ValueAt(row, name).toString(), FilterFieldType(list.ValueAt(row, type).toInt())});
    return FilterParameterOptions(rows, FRenames);
}

// Looks the choice up by the field name stored with the item and by its text. When nothing
// matches, the result is a default option, so callers need no check of their own.
FilterOption StatisticsFilterPanel::optionOf(int index) const
{
    return FindChosenFilterOption(options(), cbParFilter[index]->currentData().toString(),
                                  cbParFilter[index]->currentText())
        .value_or(FilterOption{});
}

// Takes the captions of the present choices from freshly built options and rebuilds the three
// lists around them.
void StatisticsFilterPanel::ShowFilterOptionsAgain()
{
    SetFilterOptions({optionOf(0).shown, optionOf(1).shown, optionOf(2).shown});
}

// The three lists are worked out together from the wanted and the present texts. Signals are
// blocked while they are replaced, as parameterFieldChanged calls this method and would otherwise
// be entered again.
void StatisticsFilterPanel::SetFilterOptions(const std::array<QString, 3> &wanted)
{
    const std::array<FilterComboChoice, 3> choices = ChooseFilterOptions(
        options(), wanted, {cbParFilter[0]->currentText(), cbParFilter[1]->currentText(), cbParFilter[2]->currentText()});
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker quiet(cbParFilter[i]);
        cbParFilter[i]->clear();
        for (const FilterOption &option : choices[i].items)
            cbParFilter[i]->addItem(option.shown, option.field);
        cbParFilter[i]->setCurrentIndex(cbParFilter[i]->findText(choices[i].text));
    }
}

void StatisticsFilterPanel::SetDefaultParameterFilters()
{
    SetFilterOptions(StatisticsDefaultParameterFields());
    // SetFilterOptions changed the combos silently, so the editors have to be switched to the new
    // fields here.
    for (int i = 0; i < 3; ++i)
        applyParameterFieldChoice(i, false);
    setFilterComboHints();
}

// Shows the editor that suits the field's type and drops the entries made for the previous field.
// Text left in a hidden box does no harm, since ReadPanel ignores it and the box is cleared when
// it is next chosen.
void StatisticsFilterPanel::applyParameterFieldChoice(int index, bool focus)
{
    const bool checkList = UsesCheckList(optionOf(index).type);
    dbeFilterParEdit[index]->setVisible(!checkList);
    dbeFilterParCheck[index]->setVisible(checkList);
    if (!checkList)
        dbeFilterParEdit[index]->clear();
    dbeFilterParCheck[index]->ClearItems();
    // Generations count from 0, so -1 matches none and marks the list as not filled yet.
    FFilledFrom[index] = -1;
    if (focus)
        (checkList ? static_cast<QWidget *>(dbeFilterParCheck[index]) : dbeFilterParEdit[index])->setFocus();
}

void StatisticsFilterPanel::setFilterComboHints()
{
    for (QComboBox *combo : {cbParFilterYear, cbParFilterDate[0], cbParFilterDate[1], cbParFilter[0], cbParFilter[1],
                             cbParFilter[2], cbFilterParValue[0], cbFilterParValue[1], cbFilterParQuantity1})
        combo->setToolTip(combo->currentText());
}

// A choice from the open list moves the focus on to the field's editor; a change made with the
// list closed leaves the focus where it is.
void StatisticsFilterPanel::parameterFieldChanged(int index)
{
    const bool dropped = cbParFilter[index]->view()->isVisible();
    // The list is closed and the focus moved away before SetFilterOptions replaces the items under
    // it.
    if (dropped) {
        cbParFilter[index]->hidePopup();
        dbeTemp->setFocus();
    }
    // A new choice in one combo can change what the others offer, so all three are rebuilt.
    SetFilterOptions();
    applyParameterFieldChoice(index, dropped);
    setFilterComboHints();
}

// Fills the check list from the pick list of the chosen field, and does so again only when that
// pick list was reloaded. Without a lists module or a pick list for the field nothing happens.
void StatisticsFilterPanel::FillParameterCheckList(int index)
{
    if (!FLists)
        return;
    const QString field = optionOf(index).field;
    CachedDataSet *list = GetFilterParDataSet(*FLists, field);
    if (!list)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard brings the cursor back on every way out, an exception included.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Each pick list is connected once, even if several combos use it. A reload raises its number,
    // say from 0 to 1, and a check list filled at 0 is then known to be out of date.
    if (!FListGenerations.contains(list)) {
        FListGenerations.insert(list, 0);
        connect(list, &CachedDataSet::DataReset, this, [this, list] { ++FListGenerations[list]; });
    }
    // Opening comes after the connection and before the generation is read, so a reset caused by
    // the opening is already counted.
    OpenFilterPickList(*FLists, *list);
    FilterParCheckList check{dbeFilterParCheck[index]->Items(), FFilledFrom[index]};
    // The items are handed back only if they were refreshed; otherwise the control keeps its own.
    if (RefreshFilterParItems(check, *list, FListGenerations.value(list), GetFilterParFieldName(field)))
        dbeFilterParCheck[index]->SetItems(check.items);
    FFilledFrom[index] = check.filledFrom;
}

void StatisticsFilterPanel::SetStatusItems(const QList<CheckListItem> &items)
{
    // The ticks are read before the items are replaced and set again by tag, so they follow the
    // status and not its position in the list.
    const QList<QVariant> ticked = dbeFilterParStatus->TickedTags();
    dbeFilterParStatus->SetItems(items);
    dbeFilterParStatus->TickTags(ticked);
}

// Overwrites the panel's filter parts with what the controls show. The search text is taken as it
// stands and can therefore be the placeholder, which ShowPanel turns back into an empty text. A
// combo without a selection counts as position 0, and unreadable numbers as no value.
void StatisticsFilterPanel::ReadPanel(CollectionFilterPanel &panel) const
{
    panel.search.text = dbeFilterString->text();
    panel.search.field = qMax(0, dbeFilterFields->currentIndex());
    panel.year.field = qMax(0, cbParFilterYear->currentIndex());
    panel.year.from = ReadWhole(dbeFilterParIssuedYearFrom->text());
    panel.year.to = ReadWhole(dbeFilterParIssuedYearTo->text());
    for (int i = 0; i < 2; ++i) {
        DateFilter &date = i == 0 ? panel.date1 : panel.date2;
        date.field = qMax(0, cbParFilterDate[i]->currentIndex());
        date.date = ReadTypedDate(dbeFilterParDate[i]->text());
        ValueFilter &value = i == 0 ? panel.value1 : panel.value2;
        value.field = qMax(0, cbFilterParValue[i]->currentIndex());
        value.compare = FilterCompare(qMax(0, dbeFilterParValueType[i]->currentIndex()));
        value.value = ReadValue(dbeFilterParValue[i]->text());
    }
    panel.quantity.field = qMax(0, cbFilterParQuantity1->currentIndex());
    panel.quantity.compare = FilterCompare(qMax(0, dbeFilterParQuantityType1->currentIndex()));
    panel.quantity.value = ReadWhole(dbeFilterParQuantity1->text());
    // The caller may pass a panel already in use, and its old statuses must not add up with the
    // new ones.
    panel.statusList.clear();
    for (const QVariant &tag : dbeFilterParStatus->TickedTags())
        panel.statusList << tag.toLongLong();
    for (int i = 0; i < 3; ++i) {
        const FilterOption option = optionOf(i);
        ParameterFilter &filter = panel.parameters[i];
        filter.field = option.field;
        const bool checkList = UsesCheckList(option.type);
        // Only the editor that belongs to the field's type counts; the other part is emptied, so a
        // hidden entry cannot filter.
        filter.text = checkList ? QString() : dbeFilterParEdit[i]->text();
        filter.ticked = checkList ? dbeFilterParCheck[i]->TickedDescriptions() : QStringList();
    }
}

// Puts a stored filter into the controls. The parameter combos keep their present fields and
// filter.field is not looked at, so the fields have to be chosen beforehand; text and ticks then
// go to the editor those fields call for.
void StatisticsFilterPanel::ShowPanel(const CollectionFilterPanel &panel)
{
    const QString text = panel.search.text.trimmed() == StatisticsSearchPlaceholder() ? QString() : panel.search.text;
    // A field that has the focus stays empty in black, ready for typing, instead of showing the
    // placeholder under the cursor.
    if (text.trimmed().isEmpty() && !dbeFilterString->hasFocus())
        showSearchText(StatisticsSearchPlaceholder(), StatisticsPlaceholderColour());
    else
        showSearchText(text, QColor(Qt::black));
    dbeFilterFields->setCurrentIndex(panel.search.field);
    cbParFilterYear->setCurrentIndex(panel.year.field);
    const auto number = [](const auto &value) { return value ? QString::number(*value) : QString(); };
    dbeFilterParIssuedYearFrom->setText(number(panel.year.from));
    dbeFilterParIssuedYearTo->setText(number(panel.year.to));
    for (int i = 0; i < 2; ++i) {
        const DateFilter &date = i == 0 ? panel.date1 : panel.date2;
        cbParFilterDate[i]->setCurrentIndex(date.field);
        dbeFilterParDate[i]->setText(date.date ? QLocale().toString(*date.date, ShortDateFormatLongYear()) : QString());
        const ValueFilter &value = i == 0 ? panel.value1 : panel.value2;
        cbFilterParValue[i]->setCurrentIndex(value.field);
        dbeFilterParValueType[i]->setCurrentIndex(int(value.compare));
        // Two decimals in the user's locale: 1234.5 shows as 1,234.50 in US English, a form
        // ReadValue can read back.
        dbeFilterParValue[i]->setText(value.value ? QLocale().toString(*value.value, 'f', 2) : QString());
    }
    cbFilterParQuantity1->setCurrentIndex(panel.quantity.field);
    dbeFilterParQuantityType1->setCurrentIndex(int(panel.quantity.compare));
    dbeFilterParQuantity1->setText(number(panel.quantity.value));
    QList<QVariant> statuses;
    for (qint64 id : panel.statusList)
        statuses << id;
    dbeFilterParStatus->TickTags(statuses);
    for (int i = 0; i < 3; ++i) {
        const ParameterFilter &filter = panel.parameters[i];
        if (UsesCheckList(optionOf(i).type))
            dbeFilterParCheck[i]->TickDescriptions(filter.ticked);
        else
            dbeFilterParEdit[i]->setText(filter.text);
    }
}

// Every change of the search text made by the panel comes through here, which keeps the text, its
// colour and FShownWatermark in step. FShownWatermark is empty unless the placeholder is what the
// field shows.
void StatisticsFilterPanel::showSearchText(const QString &text, const QColor &colour)
{
    FShownWatermark = text == StatisticsSearchPlaceholder() ? text : QString();
    dbeFilterString->setText(text);
    QPalette palette = dbeFilterString->palette();
    palette.setColor(QPalette::Text, colour);
    dbeFilterString->setPalette(palette);
}

void StatisticsFilterPanel::clearClicked()
{
    CollectionFilterPanel panel;
    ReadPanel(panel);
    // Has to be asked before the reset, for afterwards it is no longer known whether a filter was
    // in effect.
    const bool reload = StatisticsFilterLook(panel).active;
    ResetStatisticsQuickFilter(panel);
    ShowPanel(panel);
    // With no filter in effect there is nothing to reload, so the user is taken to an empty search
    // field instead. The listener receives the same flag and can spare itself the query.
    if (!reload && dbeFilterString->isVisible() && dbeFilterString->isEnabled()) {
        showSearchText(QString(), QColor(Qt::black));
        dbeFilterString->setFocus();
    }
    emit Cleared(reload);
}

// Switches between the two layouts. Closed, the small search and clear buttons sit beside a wide
// field; open, the captioned ones replace them and the field narrows from 217 to 146 pixels. The
// signal goes out on every call, even when the state was the same.
void StatisticsFilterPanel::SetExpanded(bool expanded)
{
    FExpanded = expanded;
    setFixedHeight(expanded ? OpenHeight : ClosedHeight);
    sbFilterDetails->setVisible(expanded);
    imgbtnFilter->setIcon(style()->standardIcon(expanded ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    btnSearch->setVisible(expanded);
    btnSearchClear->setVisible(expanded);
    btnFilterStringSearch->setVisible(!expanded);
    btnFilterStringClear->setVisible(!expanded);
    dbeFilterString->setFixedWidth(expanded ? 146 : 217);
    dbeFilterString->setFocus();
    emit ExpandedChanged(expanded);
}

void StatisticsFilterPanel::ShowLook(const FilterPanelLook &look)
{
    // Without automatic filling the window brush set below would not be painted.
    setAutoFillBackground(true);
    QLinearGradient fill(0, 0, 0, 1);
    // Coordinates from 0 to 1 relate to the widget, so the gradient spans the full height whether
    // the panel is open or closed.
    fill.setCoordinateMode(QGradient::ObjectMode);
    fill.setColorAt(0, look.gradientStart);
    fill.setColorAt(1, look.gradientEnd);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(fill));
    setPalette(palette);
    for (QComboBox *combo : {cbParFilterYear, cbParFilterDate[0], cbParFilterDate[1], cbParFilter[0], cbParFilter[1],
                             cbParFilter[2], cbFilterParValue[0], cbFilterParValue[1], cbFilterParQuantity1}) {
        QPalette comboPalette = combo->palette();
        // Both roles are set because it depends on the style which of them paints a combo.
        comboPalette.setColor(QPalette::Button, look.comboBackground);
        comboPalette.setColor(QPalette::Base, look.comboBackground);
        combo->setPalette(comboPalette);
    }
    update();
}

void StatisticsFilterPanel::ShowFilterCaption(const QString &caption, const QColor &colour)
{
    labFilterCaption->setText(caption);
    // A tooltip interprets text that looks like markup, so the caption goes through PlainHint,
    // whereas the label is set to plain text.
    labFilterCaption->setToolTip(PlainHint(caption));
    labFilterCaption->setVisible(!caption.isEmpty());
    QPalette palette = labFilterCaption->palette();
    palette.setColor(QPalette::WindowText, colour);
    labFilterCaption->setPalette(palette);
}

// Clears the placeholder when the field gains the focus and shows it again when the field is left
// blank, spaces included.
bool StatisticsFilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeFilterString) {
        if (event->type() == QEvent::FocusIn && dbeFilterString->text() == StatisticsSearchPlaceholder()) {
            showSearchText(QString(), QColor(Qt::black));
            dbeFilterString->setCursorPosition(0);
        } else if (event->type() == QEvent::FocusOut && dbeFilterString->text().trimmed().isEmpty()) {
            showSearchText(StatisticsSearchPlaceholder(), StatisticsPlaceholderColour());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit SearchRequested();
                // The key ends here, so Enter does not also trigger a default button of the window
                // around the panel.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StatisticsFilterPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}
