/*
 * Builds the quick filter's controls and translates between them and a CollectionFilterPanel:
 * ReadPanel collects what the controls hold, ShowPanel puts a panel back into them. Rules such as
 * which fields are offered, what counts as a placeholder and what clearing does are asked of
 * FFilter, and its Place() decides which optional controls exist. The search itself is left to
 * others: the buttons, Enter and a changed match mode just emit SearchRequested. The parameter
 * fields must be chosen before ShowPanel runs, because choosing them clears their editors.
 */
#include "collection/ui/QuickFilterPanel.h"

#include "framework/DateFunctions.h"
#include "framework/PlainHint.h"
#include "framework/ui/CheckComboBox.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ExpandedHeight = 145;

// The position in this table is what ReadPanel stores as search.field, so Name is 1 and Country is
// 2. Moving or inserting an entry changes the meaning of stored numbers, and SetCustomFieldName
// addresses entries 13, 14 and 16 to 18 directly.
const char *const kSearchFields[] = {
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Search By All Fields"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Name"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Country"),   QT_TRANSLATE_NOOP("QuickFilterPanel", "Series"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Color"),     QT_TRANSLATE_NOOP("QuickFilterPanel", "Format "),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Emission"),  QT_TRANSLATE_NOOP("QuickFilterPanel", "Michel No."),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Stanley G. No."), QT_TRANSLATE_NOOP("QuickFilterPanel", "Scott No."),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Yvert et Tellier No."), QT_TRANSLATE_NOOP("QuickFilterPanel", "AFA No."),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "WADP (WNS) No."), QT_TRANSLATE_NOOP("QuickFilterPanel", "Catalog No."),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Catalog 2 No."), QT_TRANSLATE_NOOP("QuickFilterPanel", "Custom Index"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Custom 1"),  QT_TRANSLATE_NOOP("QuickFilterPanel", "Custom 2"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Custom 3"),  QT_TRANSLATE_NOOP("QuickFilterPanel", "Auto Index"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Colnect No."),
};
const char *const kYears[] = {QT_TRANSLATE_NOOP("QuickFilterPanel", "Year of Issue"),
                              QT_TRANSLATE_NOOP("QuickFilterPanel", "Year of Expiry")};
// Both date boxes offer this same list and store the position, for example 2 for Postmark Date.
const char *const kDates[] = {
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Date of Issue"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Date of Expiry"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Postmark Date"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Purchase Date"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Sale Date"),     QT_TRANSLATE_NOOP("QuickFilterPanel", "Records Added"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Records Last Edit"),
};
// Shared by both value boxes and stored by position: the plain values take 0 to 8, the entries
// marked (SUM) 9 to 15.
const char *const kValues[] = {
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Sell Value"),        QT_TRANSLATE_NOOP("QuickFilterPanel", "Price"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Estimate Value"),    QT_TRANSLATE_NOOP("QuickFilterPanel", "Catalog Value"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Catalog Value 2"),   QT_TRANSLATE_NOOP("QuickFilterPanel", "Purchase Value"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Purchase Sum"),      QT_TRANSLATE_NOOP("QuickFilterPanel", "Sale Value"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Sale Sum"),          QT_TRANSLATE_NOOP("QuickFilterPanel", "Sell Value Sum (SUM)"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Price (SUM)"),       QT_TRANSLATE_NOOP("QuickFilterPanel", "Estimate Value (SUM)"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Catalog Value (SUM)"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Catalog Value 2 (SUM)"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Purchase Sum (SUM)"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Sale Sum (SUM)"),
};
// Stored by position as well, with the entries marked (SUM) starting at 4.
const char *const kQuantities[] = {
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Have Qty."),       QT_TRANSLATE_NOOP("QuickFilterPanel", "Wish Qty."),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Trade Qty."),      QT_TRANSLATE_NOOP("QuickFilterPanel", "Sell Qty."),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Have Qty. (SUM)"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Wish Qty. (SUM)"),
    QT_TRANSLATE_NOOP("QuickFilterPanel", "Trade Qty. (SUM)"), QT_TRANSLATE_NOOP("QuickFilterPanel", "Sell Qty. (SUM)"),
};
// The position is cast to FilterCompare in ReadPanel and back in ShowPanel, so this order must
// follow the values of that enum.
const char *const kComparisons[] = {"  =", "  >", "  <", " <>"};

// Refills a combo in the present language and keeps the choice by position, since the old text may
// no longer be found. A combo that was empty has index -1 and starts at entry 0. Signals are held
// back, so callers must refresh whatever depends on the text.
template <std::size_t N>
void FillTranslated(QComboBox *combo, const char *const (&texts)[N])
{
    const QSignalBlocker quiet(combo);
    const int index = qMax(0, combo->currentIndex());
    combo->clear();
    for (const char *text : texts)
        combo->addItem(QCoreApplication::translate("QuickFilterPanel", text));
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
    edit->setClearButtonEnabled(true);
    return edit;
}

template <typename T>
T *Named(QWidget *parent, const QString &name)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// Object names count from 1 and the arrays from 0: index 0 with "cbParFilter%1" gives
// "cbParFilter1".
QString Numbered(const char *stem, int index)
{
    return QString::fromLatin1(stem).arg(index + 1);
}

QString ShownDate(const std::optional<QDate> &date)
{
    return date ? QLocale().toString(*date, ShortDateFormatLongYear()) : QString();
}

// Reads a trimmed number, or nothing when the text is empty or no number, so an empty box differs
// from a typed 0. Decimals are tried in the user's locale first and then in the C form: where the
// comma is the decimal sign, "12,5" is read by the first attempt.
template <typename T>
std::optional<T> ReadNumber(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        value = QLocale().toDouble(trimmed, &ok);
        if (!ok)
            value = trimmed.toDouble(&ok);
    } else {
        value = T(trimmed.toLongLong(&ok));
    }
    if (!ok)
        return std::nullopt;
    return value;
}

template <typename T>
QString ShownNumber(const std::optional<T> &value)
{
    if (!value)
        return {};
    // Fixed to two decimals, so 12.5 appears as 12.50 where the point is the decimal sign. The
    // locale's group separators may appear too, and ReadNumber accepts them on the way back.
    if constexpr (std::is_floating_point_v<T>)
        return QLocale().toString(*value, 'f', 2);
    else
        return QString::number(*value);
}

}

QuickFilterPanel::QuickFilterPanel(TDMVorelList &lists, TDMVorelTemp &temp, QWidget *parent)
    : QuickFilterPanel(&lists, &temp, BrowserQuickFilterPlace(), parent)
{
}

// The order of the steps matters: the controls must exist before they get texts, the combos need
// their entries before ShowPanel can select one, and the parameter fields are set before their
// editors are filled. The ExpandedChanged from the last step reaches no outside listener, as none
// can be connected yet.
QuickFilterPanel::QuickFilterPanel(TDMVorelList *lists, TDMVorelTemp *temp, QuickFilterPlace place, QWidget *parent)
    : QWidget(parent), FFilter(new QuickFilter(lists, temp, std::move(place), this))
{
    setObjectName(QStringLiteral("panFilter"));
    createControls();
    Retranslate();
    showParameterFields(FFilter->Place().startFields);
    CollectionFilterPanel start;
    FFilter->Place().reset(start);
    ShowPanel(start);
    SetExpanded(FFilter->Place().startsOpen);
}

// The match modes, the save and load buttons and the caption label are created just where the
// place asks for them. Other methods test rbSearchLike1, btnFiterSave and labFilterCaption before
// using these groups, and new code has to do the same.
void QuickFilterPanel::createControls()
{
    const QuickFilterPlace &place = FFilter->Place();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    imgbtnFilter = Named<QToolButton>(this, QStringLiteral("imgbtnFilter"));
    imgbtnFilter->setAutoRaise(true);
    dbeFilterString = Named<QLineEdit>(this, QStringLiteral("dbeFilterString"));
    dbeFilterString->installEventFilter(this);
    btnFilterStringSearch = Named<QToolButton>(this, QStringLiteral("btnFilterStringSearch"));
    btnFilterStringSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnFilterStringClear = Named<QToolButton>(this, QStringLiteral("btnFilterStringClear"));
    btnFilterStringClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    dbeFilterFields = Combo(this, QStringLiteral("dbeFilterFields"));
    // Its field names are longer in some languages than in the one it was first shown in.
    dbeFilterFields->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (QWidget *widget : std::initializer_list<QWidget *>{imgbtnFilter, dbeFilterString, btnFilterStringSearch,
                                                             btnFilterStringClear, dbeFilterFields})
        top->addWidget(widget);
    if (place.matchModes) {
        rbSearchLike1 = new QRadioButton(QStringLiteral("A%"), this);
        rbSearchLike2 = new QRadioButton(QStringLiteral("%A%"), this);
        rbSearchLike3 = new QRadioButton(QStringLiteral("A"), this);
        int number = 0;
        for (QRadioButton *mode : {rbSearchLike1, rbSearchLike2, rbSearchLike3}) {
            mode->setObjectName(QStringLiteral("rbSearchLike%1").arg(++number));
            top->addWidget(mode);
            // Another match mode searches again for the text in the box.
            connect(mode, &QRadioButton::toggled, this, [this](bool chosen) {
                const QString text = dbeFilterString->text();
                // A change of mode toggles two buttons, the one left and the one chosen, and the
                // test of chosen lets a single search through. Modes set by ShowPanel, an empty
                // box and the placeholder start none.
                if (chosen && !FShowingPanel && !text.trimmed().isEmpty() && !FFilter->IsPlaceholder(text))
                    emit SearchRequested();
            });
        }
        // The handlers are already connected, but the search box is still empty, so this first
        // choice starts no search.
        rbSearchLike1->setChecked(true);
    }
    btnSearch = Named<QPushButton>(this, QStringLiteral("btnSearch"));
    btnSearchClear = Named<QPushButton>(this, QStringLiteral("btnSearchClear"));
    top->addWidget(btnSearch);
    top->addWidget(btnSearchClear);
    if (place.savedFilters) {
        btnFiterSave = Named<QPushButton>(this, QStringLiteral("btnFiterSave"));
        btnFilterLoad = Named<QPushButton>(this, QStringLiteral("btnFilterLoad"));
        top->addWidget(btnFiterSave);
        top->addWidget(btnFilterLoad);
        connect(btnFiterSave, &QPushButton::clicked, this, &QuickFilterPanel::SaveRequested);
        connect(btnFilterLoad, &QPushButton::clicked, this, &QuickFilterPanel::LoadRequested);
    }
    // Takes the focus while a dropped field list closes; it is never seen.
    dbeTemp = Named<QLineEdit>(this, QStringLiteral("dbeTemp"));
    dbeTemp->setFixedSize(1, 1);
    dbeTemp->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    top->addWidget(dbeTemp);
    top->addStretch(1);
    if (place.filterCaption) {
        labFilterCaption = Named<QLabel>(this, QStringLiteral("labFilterCaption"));
        // A caption may contain characters that look like markup, and they are to be shown as they
        // are.
        labFilterCaption->setTextFormat(Qt::PlainText);
        labFilterCaption->hide();
        top->addWidget(labFilterCaption);
    }
    layout->addLayout(top);

    if (place.detailsScroll) {
        auto *sbFilterDetails = Named<QScrollArea>(this, QStringLiteral("sbFilterDetails"));
        sbFilterDetails->setFrameShape(QFrame::NoFrame);
        sbFilterDetails->setWidgetResizable(true);
        sbFilterDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panFilterDetails = Named<QWidget>(sbFilterDetails, QStringLiteral("panFilterDetails"));
        // QScrollArea needs the widget's layout to be in place before setWidget, or the contents
        // would not appear.
        createDetails(panFilterDetails);
        sbFilterDetails->setWidget(panFilterDetails);
        // The panel's gradient shows through.
        sbFilterDetails->viewport()->setAutoFillBackground(false);
        // setWidget turns the background fill of its widget on, so turning it off has to come
        // after that call.
        panFilterDetails->setAutoFillBackground(false);
        // FDetails is the part SetExpanded shows and hides: the scroll area where there is one,
        // otherwise the details panel itself.
        FDetails = sbFilterDetails;
    } else {
        panFilterDetails = Named<QWidget>(this, QStringLiteral("panFilterDetails"));
        createDetails(panFilterDetails);
        FDetails = panFilterDetails;
    }
    layout->addWidget(FDetails);
    layout->addStretch(1);

    connect(btnFilterStringSearch, &QToolButton::clicked, this, &QuickFilterPanel::SearchRequested);
    connect(btnSearch, &QPushButton::clicked, this, &QuickFilterPanel::SearchRequested);
    connect(btnFilterStringClear, &QToolButton::clicked, this, &QuickFilterPanel::clearClicked);
    connect(btnSearchClear, &QPushButton::clicked, this, &QuickFilterPanel::clearClicked);
    // Reacts to the press, not to the completed click.
    connect(imgbtnFilter, &QToolButton::pressed, this, [this] { SetExpanded(!FExpanded); });
}

void QuickFilterPanel::createDetails(QWidget *details)
{
    auto *grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 3; ++i) {
        cbParFilter[i] = Combo(details, Numbered("cbParFilter%1", i));
        // The field names of the filter's parameter list, found again by their text.
        MarkUserValues(cbParFilter[i]);
        dbeFilterParEdit[i] = Edit(details, Numbered("dbeFilterPar%1Edit", i));
        dbeFilterParCheck[i] = Named<CheckComboBox>(details, Numbered("dbeFilterPar%1Check", i));
        dbeFilterParCheck[i]->setMinimumWidth(140);
        grid->addWidget(cbParFilter[i], i, 0);
        grid->addWidget(dbeFilterParEdit[i], i, 1);
        // The text box and the check list share one grid cell; SetParFilterEditor shows one of
        // them and hides the other.
        grid->addWidget(dbeFilterParCheck[i], i, 1);
        connect(cbParFilter[i], &QComboBox::currentIndexChanged, this, [this, i] { fieldChanged(i); });
        // The entries of a check list are fetched when the user turns to the box, not when its
        // field is chosen, so choosing a field costs no lookup.
        connect(dbeFilterParCheck[i], &CheckComboBox::Pressed, this, [this, i] { RefreshFilterParItems(i); });
        connect(dbeFilterParCheck[i], &CheckComboBox::OtherKey, this, [this, i] { RefreshFilterParItems(i); });
    }
    cbParFilterYear = Combo(details, QStringLiteral("cbParFilterYear"));
    dbeFilterParIssuedYearFrom = Edit(details, QStringLiteral("dbeFilterParIssuedYearFrom"));
    dbeFilterParIssuedYearTo = Edit(details, QStringLiteral("dbeFilterParIssuedYearTo"));
    auto *years = new QHBoxLayout;
    for (QLineEdit *year : {dbeFilterParIssuedYearFrom, dbeFilterParIssuedYearTo}) {
        // Typing is limited to whole numbers up to 9999, which keeps ReadNumber's conversion to
        // int within range.
        year->setValidator(new QIntValidator(0, 9999, year));
        years->addWidget(year);
    }
    grid->addWidget(cbParFilterYear, 0, 2);
    grid->addLayout(years, 0, 3);
    // The first row of the middle columns belongs to the years, so the dates go to rows 1 and 2,
    // while the values start at row 0 and leave row 2 to the quantity.
    for (int i = 0; i < 2; ++i) {
        cbParFilterDate[i] = Combo(details, Numbered("cbParFilterDate%1", i));
        dbeFilterParDate[i] = Edit(details, Numbered("dbeFilterParDate%1", i));
        dbeFilterParDate[i]->setPlaceholderText(ShortDateFormatLongYear());
        grid->addWidget(cbParFilterDate[i], i + 1, 2);
        grid->addWidget(dbeFilterParDate[i], i + 1, 3);
        cbFilterParValue[i] = Combo(details, Numbered("cbFilterParValue%1", i));
        dbeFilterParValueType[i] = Combo(details, Numbered("dbeFilterParValueType%1", i));
        dbeFilterParValue[i] = Edit(details, Numbered("dbeFilterParValue%1", i));
        grid->addWidget(cbFilterParValue[i], i, 4);
        grid->addWidget(dbeFilterParValueType[i], i, 5);
        grid->addWidget(dbeFilterParValue[i], i, 6);
    }
    cbFilterParQuantity1 = Combo(details, QStringLiteral("cbFilterParQuantity1"));
    dbeFilterParQuantityType1 = Combo(details, QStringLiteral("dbeFilterParQuantityType1"));
    dbeFilterParQuantity1 = Edit(details, QStringLiteral("dbeFilterParQuantity1"));
    dbeFilterParQuantity1->setValidator(new QIntValidator(dbeFilterParQuantity1));
    grid->addWidget(cbFilterParQuantity1, 2, 4);
    grid->addWidget(dbeFilterParQuantityType1, 2, 5);
    grid->addWidget(dbeFilterParQuantity1, 2, 6);
    dbeFilterParStatus = Named<CheckComboBox>(details, QStringLiteral("dbeFilterParStatus"));
    dbeFilterParStatus->setMinimumWidth(140);
    labFilterParStatus = Named<QLabel>(details, QStringLiteral("labFilterParStatus"));
    labFilterParStatus->setBuddy(dbeFilterParStatus);
    grid->addWidget(labFilterParStatus, 0, 7);
    grid->addWidget(dbeFilterParStatus, 0, 8);
    // An empty last column takes the spare width, so the controls stay together on the left.
    grid->setColumnStretch(9, 1);
    // The three parameter combos are missing here because fieldChanged refreshes the hints itself,
    // after it has refilled them.
    for (QComboBox *combo : {cbParFilterYear, cbParFilterDate[0], cbParFilterDate[1], cbFilterParValue[0],
                             cbFilterParValue[1], cbFilterParQuantity1})
        connect(combo, &QComboBox::currentIndexChanged, this, &QuickFilterPanel::SetFilterComboHints);
}

void QuickFilterPanel::Retranslate()
{
    FillTranslated(dbeFilterFields, kSearchFields);
    FillTranslated(cbParFilterYear, kYears);
    for (int i = 0; i < 2; ++i) {
        FillTranslated(cbParFilterDate[i], kDates);
        FillTranslated(cbFilterParValue[i], kValues);
        FillTranslated(dbeFilterParValueType[i], kComparisons);
    }
    FillTranslated(cbFilterParQuantity1, kQuantities);
    FillTranslated(dbeFilterParQuantityType1, kComparisons);
    // Has to follow the refill of dbeFilterFields, which put the standard names back.
    SetCustomFieldName();
    btnSearch->setText(tr("Search"));
    btnSearchClear->setText(tr("Clear"));
    if (btnFiterSave) {
        btnFiterSave->setToolTip(tr("Save"));
        btnFiterSave->setText(tr("Save"));
        btnFilterLoad->setToolTip(tr("Load"));
        btnFilterLoad->setText(tr("Load"));
    }
    labFilterParStatus->setText(tr("Status"));
    // The box still shows the placeholder in the former language, so it is replaced by the new
    // one. Text the user typed differs from FShownWatermark and is left alone.
    if (!FShownWatermark.isEmpty() && dbeFilterString->text() == FShownWatermark)
        showSearchText(FFilter->Place().placeholder(), FFilter->Place().placeholderColour);
    // FillTranslated blocks the signals that would otherwise have updated the tooltips.
    SetFilterComboHints();
}

void QuickFilterPanel::SetCustomFieldName()
{
    if (!FFilter->Place().renamedSearchFields)
        return;
    const RenamedFieldCaptions renames = FFilter->Place().renames();
    // Pairs an entry of kSearchFields with the caption the user gave that field. A caption " Shelf
    // " for custom1 turns entry 16 into "Shelf"; a blank one brings back the translated standard
    // name.
    const std::pair<int, QString> renamed[] = {{13, renames.catalog}, {14, renames.catalog2}, {16, renames.custom1},
                                               {17, renames.custom2}, {18, renames.custom3}};
    for (const auto &[item, caption] : renamed)
        dbeFilterFields->setItemText(item, caption.trimmed().isEmpty()
                                               ? QCoreApplication::translate("QuickFilterPanel", kSearchFields[item])
                                               : caption.trimmed());
}

// Passes both the field name kept as item data and the visible text, and FFilter finds the option.
// With nothing selected both are empty.
FilterOption QuickFilterPanel::optionOf(int index) const
{
    return FFilter->Chosen(cbParFilter[index]->currentData().toString(), cbParFilter[index]->currentText());
}

void QuickFilterPanel::ShowFilterOptionsAgain()
{
    // Asks for the three fields now chosen, so a changed set of offered options is shown without
    // touching the editors beside them.
    SetFilterOptions({optionOf(0).shown, optionOf(1).shown, optionOf(2).shown});
}

void QuickFilterPanel::SetFilterOptions(const std::array<QString, 3> &wanted)
{
    // The three present texts are read before a combo is cleared, because the choices for all the
    // rows are made together.
    const std::array<FilterComboChoice, 3> choices = ChooseFilterOptions(
        FFilter->Options(), wanted,
        {cbParFilter[0]->currentText(), cbParFilter[1]->currentText(), cbParFilter[2]->currentText()});
    for (int i = 0; i < 3; ++i) {
        // Without the blocker, clearing and refilling would run fieldChanged, which calls this
        // method again and empties the row's editor.
        const QSignalBlocker quiet(cbParFilter[i]);
        cbParFilter[i]->clear();
        for (const FilterOption &option : choices[i].items)
            cbParFilter[i]->addItem(option.shown, option.field);
        // A text that is not among the items gives -1 and leaves the combo with no selection.
        cbParFilter[i]->setCurrentIndex(cbParFilter[i]->findText(choices[i].text));
    }
}

void QuickFilterPanel::showParameterFields(const std::array<QString, 3> &wanted)
{
    SetFilterOptions(wanted);
    for (int i = 0; i < 3; ++i)
        SetParFilterEditor(i, false);
    SetFilterComboHints();
}

// Shows the editor that suits the row's field and empties both, since a value entered for the
// former field means nothing for the new one. FFilter is told in the same step that the row's list
// is empty. The focus comes last, because a widget still hidden could not take it.
void QuickFilterPanel::SetParFilterEditor(int index, bool focus)
{
    const bool checkList = UsesCheckList(optionOf(index).type);
    dbeFilterParEdit[index]->setVisible(!checkList);
    dbeFilterParCheck[index]->setVisible(checkList);
    dbeFilterParEdit[index]->clear();
    dbeFilterParCheck[index]->ClearItems();
    FFilter->ItemsCleared(index);
    if (focus)
        (checkList ? static_cast<QWidget *>(dbeFilterParCheck[index]) : dbeFilterParEdit[index])->setFocus();
}

std::array<QComboBox *, 9> QuickFilterPanel::fieldCombos() const
{
    return {cbParFilterYear, cbParFilterDate[0], cbParFilterDate[1], cbParFilter[0], cbParFilter[1],
            cbParFilter[2], cbFilterParValue[0], cbFilterParValue[1], cbFilterParQuantity1};
}

void QuickFilterPanel::SetFilterComboHints()
{
    for (QComboBox *combo : fieldCombos())
        combo->setToolTip(combo->currentText());
}

void QuickFilterPanel::fieldChanged(int index)
{
    // An open list shows that the user picked the field from it, and then the focus moves on to
    // the row's editor. A change by arrow key or wheel on the closed combo leaves the focus where
    // it is, so further steps are possible.
    const bool dropped = cbParFilter[index]->view()->isVisible();
    if (dropped) {
        cbParFilter[index]->hidePopup();
        // The list is closed and the focus parked here before the combos are refilled below.
        dbeTemp->setFocus();
    }
    // The refill comes before the editor is chosen, since SetParFilterEditor reads the row's field
    // from the combo.
    SetFilterOptions();
    SetParFilterEditor(index, dropped);
    SetFilterComboHints();
}

void QuickFilterPanel::RefreshFilterParItems(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard gives the normal cursor back even when reading the items throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // When FFilter returns no list, the present items and their ticks stay as they are.
    if (const auto items = FFilter->RefreshedItems(index, optionOf(index).field, dbeFilterParCheck[index]->Items()))
        dbeFilterParCheck[index]->SetItems(*items);
}

void QuickFilterPanel::SetStatusItems(const QList<CheckListItem> &items)
{
    // The ticks are taken before the items are replaced and set again by tag, so a renamed status
    // stays ticked.
    const QList<QVariant> ticked = dbeFilterParStatus->TickedTags();
    dbeFilterParStatus->SetItems(items);
    dbeFilterParStatus->TickTags(ticked);
}

// Fills the panel from the controls without checking it. A combo without a selection counts as
// entry 0, and an empty or unreadable number becomes an absent value. The search text is taken as
// shown, so it can be the placeholder, which FFilter->IsPlaceholder recognises.
void QuickFilterPanel::ReadPanel(CollectionFilterPanel &panel) const
{
    panel.search.text = dbeFilterString->text();
    panel.search.field = qMax(0, dbeFilterFields->currentIndex());
    // Where the place has no match modes, the panel keeps the mode it came with.
    if (rbSearchLike1)
        panel.search.mode = rbSearchLike1->isChecked()   ? SearchMode::BeginsWith
                            : rbSearchLike2->isChecked() ? SearchMode::Contains
                                                         : SearchMode::Pattern;
    panel.year.field = qMax(0, cbParFilterYear->currentIndex());
    panel.year.from = ReadNumber<int>(dbeFilterParIssuedYearFrom->text());
    panel.year.to = ReadNumber<int>(dbeFilterParIssuedYearTo->text());
    for (int i = 0; i < 2; ++i) {
        DateFilter &date = i == 0 ? panel.date1 : panel.date2;
        date.field = qMax(0, cbParFilterDate[i]->currentIndex());
        date.date = ReadTypedDate(dbeFilterParDate[i]->text());
        ValueFilter &value = i == 0 ? panel.value1 : panel.value2;
        value.field = qMax(0, cbFilterParValue[i]->currentIndex());
        // With the second comparison, "  >", chosen, this is FilterCompare(1).
        value.compare = FilterCompare(qMax(0, dbeFilterParValueType[i]->currentIndex()));
        value.value = ReadNumber<double>(dbeFilterParValue[i]->text());
    }
    panel.quantity.field = qMax(0, cbFilterParQuantity1->currentIndex());
    panel.quantity.compare = FilterCompare(qMax(0, dbeFilterParQuantityType1->currentIndex()));
    panel.quantity.value = ReadNumber<qint64>(dbeFilterParQuantity1->text());
    // The caller may pass a panel that already holds statuses, and the ticked ones are appended
    // below.
    panel.statusList.clear();
    for (const QVariant &tag : dbeFilterParStatus->TickedTags())
        panel.statusList << tag.toLongLong();
    for (int i = 0; i < 3; ++i) {
        const FilterOption option = optionOf(i);
        ParameterFilter &filter = panel.parameters[i];
        filter.field = option.field;
        const bool checkList = UsesCheckList(option.type);
        // The editor not in use contributes an empty value, so text and ticked are not both filled
        // for one row.
        filter.text = checkList ? QString() : dbeFilterParEdit[i]->text();
        filter.ticked = checkList ? dbeFilterParCheck[i]->TickedDescriptions() : QStringList();
    }
}

// The counterpart of ReadPanel. It fills the parameter editors but does not choose their fields:
// filter.field is not looked at, so a caller that needs other fields calls showParameterFields
// first, as ShowSavedFilter does.
void QuickFilterPanel::ShowPanel(const CollectionFilterPanel &panel)
{
    // Keeps the match mode buttons set below from starting a search. The former value returns on
    // leaving, also after an exception.
    const QScopedValueRollback showing(FShowingPanel, true);
    // Whether the box has the focus is passed along, as FFilter decides from it and the text what
    // is shown and in which colour.
    const SearchBoxShown shown = FFilter->Shown(panel.search.text, dbeFilterString->hasFocus());
    showSearchText(shown.text, shown.textColour);
    dbeFilterFields->setCurrentIndex(panel.search.field);
    if (rbSearchLike1)
        (panel.search.mode == SearchMode::BeginsWith ? rbSearchLike1
         : panel.search.mode == SearchMode::Contains ? rbSearchLike2
                                                     : rbSearchLike3)
            ->setChecked(true);
    cbParFilterYear->setCurrentIndex(panel.year.field);
    dbeFilterParIssuedYearFrom->setText(ShownNumber(panel.year.from));
    dbeFilterParIssuedYearTo->setText(ShownNumber(panel.year.to));
    for (int i = 0; i < 2; ++i) {
        const DateFilter &date = i == 0 ? panel.date1 : panel.date2;
        cbParFilterDate[i]->setCurrentIndex(date.field);
        dbeFilterParDate[i]->setText(ShownDate(date.date));
        const ValueFilter &value = i == 0 ? panel.value1 : panel.value2;
        cbFilterParValue[i]->setCurrentIndex(value.field);
        dbeFilterParValueType[i]->setCurrentIndex(int(value.compare));
        dbeFilterParValue[i]->setText(ShownNumber(value.value));
    }
    cbFilterParQuantity1->setCurrentIndex(panel.quantity.field);
    dbeFilterParQuantityType1->setCurrentIndex(int(panel.quantity.compare));
    dbeFilterParQuantity1->setText(ShownNumber(panel.quantity.value));
    QList<QVariant> statuses;
    for (qint64 id : panel.statusList)
        statuses << id;
    dbeFilterParStatus->TickTags(statuses);
    for (int i = 0; i < 3; ++i) {
        const ParameterFilter &filter = panel.parameters[i];
        // The kind of editor follows from the field now in the combo, not from the panel.
        if (UsesCheckList(optionOf(i).type)) {
            // Ticks need entries to sit on, so the list is fetched first; with nothing to tick
            // that lookup is saved.
            if (!filter.ticked.isEmpty())
                RefreshFilterParItems(i);
            dbeFilterParCheck[i]->TickDescriptions(filter.ticked);
        } else {
            dbeFilterParEdit[i]->setText(filter.text);
        }
    }
}

void QuickFilterPanel::FillSavedFilter(SavedFilter &filter) const
{
    ReadPanel(filter.panel);
    for (int i = 0; i < 3; ++i) {
        // The caption is stored besides the panel because ShowSavedFilter finds the field again by
        // its visible text.
        filter.parameterCaptions[i] = cbParFilter[i]->currentText();
        filter.parameterIsList[i] = UsesCheckList(optionOf(i).type);
    }
}

void QuickFilterPanel::ShowSavedFilter(const SavedFilter &filter)
{
    const QList<FilterOption> offered = FFilter->Options();
    std::array<QString, 3> captions;
    for (int i = 0; i < 3; ++i) {
        // A caption that is no longer offered stays empty in the request, and ChooseFilterOptions
        // settles what that row shows.
        if (FindFilterOption(offered, filter.parameterCaptions[i]))
            captions[i] = filter.parameterCaptions[i].trimmed();
    }
    // Must come before ShowPanel: it empties the editors that ShowPanel then fills.
    showParameterFields(captions);
    ShowPanel(filter.panel);
}

// Sets text and colour together and notes whether the text is the placeholder, so that Retranslate
// can later tell it from typed text. Changes to the box made by this class go through here for
// that reason.
void QuickFilterPanel::showSearchText(const QString &text, const QColor &colour)
{
    FShownWatermark = FFilter->IsPlaceholder(text) ? text : QString();
    dbeFilterString->setText(text);
    QPalette palette = dbeFilterString->palette();
    palette.setColor(QPalette::Text, colour);
    dbeFilterString->setPalette(palette);
}

void QuickFilterPanel::EmptySearchBoxForTyping()
{
    // A hidden or disabled box could not take the focus, so it is left unchanged.
    if (!dbeFilterString->isVisible() || !dbeFilterString->isEnabled())
        return;
    // The text goes before the focus arrives, so the focus handler meets an empty box instead of
    // the placeholder.
    showSearchText(QString(), QColor(Qt::black));
    dbeFilterString->setCursorPosition(0);
    dbeFilterString->setFocus();
}

void QuickFilterPanel::clearClicked()
{
    CollectionFilterPanel panel;
    ReadPanel(panel);
    // FFilter changes the panel that was just read, so what it chooses to keep survives and is
    // shown again. The result also tells the listeners of Cleared whether to reload; if not, the
    // search box is made ready for typing.
    const bool reload = FFilter->Clear(panel);
    ShowPanel(panel);
    if (!reload)
        EmptySearchBoxForTyping();
    emit Cleared(reload);
}

void QuickFilterPanel::SetExpanded(bool expanded)
{
    const QuickFilterPlace &place = FFilter->Place();
    FExpanded = expanded;
    // The height is fixed in both states, so the layout around the panel gives or takes the
    // difference at once.
    setFixedHeight(expanded ? ExpandedHeight : place.closedHeight);
    FDetails->setVisible(expanded);
    imgbtnFilter->setIcon(style()->standardIcon(expanded ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    // The labelled buttons belong to the open panel and the small tool buttons to the closed one;
    // both pairs have the same handlers.
    btnSearch->setVisible(expanded);
    btnSearchClear->setVisible(expanded);
    btnFilterStringSearch->setVisible(!expanded);
    btnFilterStringClear->setVisible(!expanded);
    dbeFilterString->setFixedWidth(expanded ? place.searchWidthOpen : place.searchWidthClosed);
    dbeFilterString->setFocus();
    // Emitted for each call, also when the state was the same before.
    emit ExpandedChanged(expanded);
}

void QuickFilterPanel::ShowLook(const FilterPanelLook &look)
{
    setAutoFillBackground(true);
    QLinearGradient fill(0, 0, 0, 1);
    // The coordinates 0 to 1 refer to the painted object, so the vertical gradient spans the panel
    // at either height without being set again.
    fill.setCoordinateMode(QGradient::ObjectMode);
    fill.setColorAt(0, look.gradientStart);
    fill.setColorAt(1, look.gradientEnd);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(fill));
    setPalette(palette);
    for (QComboBox *combo : fieldCombos()) {
        QPalette comboPalette = combo->palette();
        // Styles differ in which of the two roles they paint a combo box with, so both get the
        // colour.
        comboPalette.setColor(QPalette::Button, look.comboBackground);
        comboPalette.setColor(QPalette::Base, look.comboBackground);
        combo->setPalette(comboPalette);
    }
    update();
}

void QuickFilterPanel::ShowFilterCaption(const QString &caption, const QColor &colour)
{
    // Callers need not know whether this place has a caption label.
    if (!labFilterCaption)
        return;
    labFilterCaption->setText(caption);
    labFilterCaption->setToolTip(PlainHint(caption));
    labFilterCaption->setVisible(!caption.isEmpty());
    QPalette palette = labFilterCaption->palette();
    palette.setColor(QPalette::WindowText, colour);
    labFilterCaption->setPalette(palette);
}

bool QuickFilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeFilterString) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const QString text = dbeFilterString->text();
            const SearchBoxShown shown =
                event->type() == QEvent::FocusIn ? FFilter->Entering(text) : FFilter->Leaving(text);
            // An unchanged text is not set again, since that would move the cursor and drop the
            // selection.
            if (shown.changed)
                showSearchText(shown.text, shown.textColour);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit SearchRequested();
                // Enter is used up here and goes no further, so it cannot also press a default
                // button of the surrounding window.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QuickFilterPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}
