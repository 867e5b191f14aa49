/*
 * Lets the user narrow a caller's list by typed text and pick one row from it. Two thin
 * constructors supply the country or keyword wording, and one shared constructor builds the
 * window. The table belongs to the caller and is used in place, so filtering and moving here act
 * on the caller's own rows. The grid's current row and the table's record position are kept in
 * step both ways. OK and Cancel both end in done(), which stores the chosen text before it lifts
 * the filter.
 */
#include "online/ui/FormVorelImportDataFromWebSelectCountry.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "online/VAPIResultFilter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The one column the grid shows. It is also the key for finding a row again and the source of
// FSelectedText.
const QString NameCount = QStringLiteral("NAME_COUNT");

}

TfrmVorelImportDataFromWebSelectCountry::TfrmVorelImportDataFromWebSelectCountry(TMemTable &list, QWidget *parent)
    : TfrmVorelImportDataFromWebSelectCountry(list, tr("Select Country"), tr("Country"), tr("Search Country"), parent)
{
    setObjectName(QStringLiteral("frmVorelImportDataFromWebSelectCountry"));
}

TfrmVorelImportDataFromWebSelectKeyword::TfrmVorelImportDataFromWebSelectKeyword(TMemTable &list, QWidget *parent)
    : TfrmVorelImportDataFromWebSelectCountry(list, tr("Select Keyword"), tr("Keyword"), tr("Search Keyword"), parent)
{
    setObjectName(QStringLiteral("frmVorelImportDataFromWebSelectKeyword"));
}

// FList is kept as a reference, so the table must outlive the dialog.
TfrmVorelImportDataFromWebSelectCountry::TfrmVorelImportDataFromWebSelectCountry(TMemTable &list, const QString &title,
                                                                                 const QString &caption,
                                                                                 const QString &watermark,
                                                                                 QWidget *parent)
    : QDialog(parent), FList(list), FWatermark(watermark)
{
    setWindowTitle(title);
    dbeFilterString = new QLineEdit(this);
    dbeFilterString->setObjectName(QStringLiteral("dbeFilterString"));
    dbeFilterString->setPlaceholderText(watermark);
    QPalette palette = dbeFilterString->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(0x9E, 0x9E, 0x9E));
    dbeFilterString->setPalette(palette);
    // The filter sees Return before the edit or the dialog does, and it also notices when the edit
    // loses focus.
    dbeFilterString->installEventFilter(this);
    btnFilterApply = new QToolButton(this);
    btnFilterApply->setObjectName(QStringLiteral("btnFilterApply"));
    btnFilterApply->setText(tr("Search"));
    btnFilterClear = new QToolButton(this);
    btnFilterClear->setObjectName(QStringLiteral("btnFilterClear"));
    btnFilterClear->setText(QStringLiteral("\u2715"));
    btnFilterClear->setToolTip(tr("Clear"));

    FModel = new DataSetTableModel(&FList, this);
    FModel->SetCaption(NameCount, caption);
    dbgList = new QTableView(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setModel(FModel);
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgList->verticalHeader()->hide();
    dbgList->horizontalHeader()->setStretchLastSection(true);
    dbgList->horizontalHeader()->setSectionsClickable(false);
    // The other columns are hidden rather than left out of the model, because focusCurrentRow uses
    // the table's field index as the model's column number.
    const int shown = FList.FieldIndex(NameCount);
    for (int column = 0; column < FModel->columnCount(); ++column)
        dbgList->setColumnHidden(column, column != shown);

    btnSearch = new QPushButton(tr("Search"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Without this QDialog would treat the button as a default one, and Return pressed in the
    // window could close it.
    btnSearch->setAutoDefault(false);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto *filter = new QHBoxLayout;
    filter->addWidget(dbeFilterString, 1);
    filter->addWidget(btnFilterApply);
    filter->addWidget(btnFilterClear);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(dbgList, 1);
    layout->addLayout(buttons);

    connect(btnFilterApply, &QToolButton::clicked, this, &TfrmVorelImportDataFromWebSelectCountry::applyFilter);
    connect(btnFilterClear, &QToolButton::clicked, this, &TfrmVorelImportDataFromWebSelectCountry::clearFilter);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmVorelImportDataFromWebSelectCountry::choose);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgList, &QTableView::doubleClicked, this, &TfrmVorelImportDataFromWebSelectCountry::choose);
    // Connected after setModel, because setModel gives the view a new selection model. Grid rows
    // count from 0 and records from 1, so clicking row 0 moves the table to record 1.
    connect(dbgList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The current index turns invalid when the rows are reset or gone; the table's
                // position is then left alone.
                if (current.isValid())
                    FList.SetRecNo(current.row() + 1);
            });
    resize(380, 480);
}

void TfrmVorelImportDataFromWebSelectCountry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FList.Active())
        return;
    // Trimming only decides whether there is something to look for; the search itself uses
    // FCountryLocate as given. With no text or no match the first row is taken.
    const QString locate = FCountryLocate.trimmed();
    if (locate.isEmpty() || !FList.Locate(NameCount, {FCountryLocate}))
        FList.First();
    focusCurrentRow();
}

// Record 3 becomes grid row 2. The selection handler then sets record 3 again, so the two
// positions settle instead of chasing each other. An empty table, such as after a filter without
// matches, has no row to stand on.
void TfrmVorelImportDataFromWebSelectCountry::focusCurrentRow()
{
    if (!FList.IsEmpty())
        dbgList->setCurrentIndex(FModel->index(FList.RecNo() - 1, FList.FieldIndex(NameCount)));
}

bool TfrmVorelImportDataFromWebSelectCountry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeFilterString) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                applyFilter();
                // applyFilter disables the whole dialog for a while, which can take the focus from
                // the edit. It is given back with the cursor at the end and nothing selected, so
                // typing can go on.
                dbeFilterString->setFocus();
                dbeFilterString->end(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && dbeFilterString->text().trimmed().isEmpty()) {
            // Text made only of spaces would keep the placeholder hidden, so it is wiped when the
            // edit loses focus.
            dbeFilterString->clear();
            FFilterString.clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVorelImportDataFromWebSelectCountry::applyFilter()
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = dbeFilterString->text();
    // Blank text, or text equal to the placeholder, counts as no search. Anything else is passed
    // on untrimmed.
    FFilterString = text.trimmed().isEmpty() || text == FWatermark ? QString() : text;
    if (FList.Active()) {
        // Case handling and expression are set before filtering is switched on, so both are in
        // place when it takes effect.
        FList.SetFilterCaseInsensitive(true);
        FList.SetFilter(VAPIPickListFilter(FFilterString));
        FList.SetFiltered(true);
        // The record that was current may not match the filter, so the table goes to the first
        // remaining one and the grid follows.
        FList.First();
        focusCurrentRow();
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

// Unlike applyFilter this does not go to the first row: the grid follows whichever record the
// table stands on once the filter is off.
void TfrmVorelImportDataFromWebSelectCountry::clearFilter()
{
    FFilterString.clear();
    if (FList.Active()) {
        FList.SetFilter(QString());
        FList.SetFiltered(false);
        focusCurrentRow();
    }
    dbeFilterString->clear();
}

QString TfrmVorelImportDataFromWebSelectCountry::currentText() const
{
    const QModelIndex current = dbgList->currentIndex();
    // The row comes from the grid, so it is checked against the table's present record count
    // before it is used as an index.
    if (!FList.Active() || !current.isValid() || current.row() >= FList.RecordCount())
        return {};
    return FList.ValueAt(current.row(), FList.FieldIndex(NameCount)).toString();
}

void TfrmVorelImportDataFromWebSelectCountry::removeFilterKeepingRow()
{
    if (!FList.Active() || !FList.Filtered())
        return;
    // Lifting the filter renumbers the rows: row 0 of a filtered list may be row 40 of the full
    // one. The text is therefore read first and used to find the row again.
    const QString selected = currentText();
    FList.SetFiltered(false);
    FList.SetFilter(QString());
    if (!selected.isEmpty())
        FList.Locate(NameCount, {selected});
}

// With no current row the dialog stays open instead of returning an empty choice.
void TfrmVorelImportDataFromWebSelectCountry::choose()
{
    if (currentText().isEmpty())
        return;
    accept();
}

void TfrmVorelImportDataFromWebSelectCountry::done(int result)
{
    // Must come before the filter is lifted, while the grid's row number still fits the filtered
    // rows. It runs on Cancel too, so only the dialog's result tells whether the text was really
    // chosen.
    FSelectedText = currentText();
    removeFilterKeepingRow();
    QDialog::done(result);
}
