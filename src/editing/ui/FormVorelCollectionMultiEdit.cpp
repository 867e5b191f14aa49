/*
 * Collects the values to be written to several records at once: every field has an editor with a
 * tick box, and the ticked ones count. The controls are built from the tables
 * MultiEditRecordFields and MultiEditRecordSpecials, and a numeric code ties together a field, its
 * tick, its editor and its column. Editor and tick follow each other through valueChanged and
 * tickChanged. The dialog writes no records itself; TickedFields returns the outcome as code,
 * column and value.
 */
#include "editing/ui/FormVorelCollectionMultiEdit.h"

#include "editing/MultiEditFields.h"
#include "editing/ui/MultiEditControls.h"
#include "framework/TarnSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The user's names of the renamable fields replace their captions.
QString captionOf(const MultiEditField &field)
{
    const QString column = QLatin1String(field.column);
    const QList<QPair<const char *, QString>> renamed{{"CATALOG_NUMBER", Settings.RenameCatalog},
                                                      {"CATALOG_NUMBER_2", Settings.RenameCatalog2},
                                                      {"CUSTOM1", Settings.RenameCustom1},
                                                      {"CUSTOM2", Settings.RenameCustom2},
                                                      {"CUSTOM3", Settings.RenameCustom3}};
    // A setting of blanks counts as not renamed and falls through to the translated label. A name
    // such as " Shelf " becomes "Shelf:".
    for (const auto &[name, setting] : renamed)
        if (column == QLatin1String(name) && !setting.trimmed().isEmpty())
            return setting.trimmed() + QLatin1Char(':');
    // The table holds the untranslated label, so the lookup names the dialog's translation context
    // explicitly.
    return QCoreApplication::translate("TfrmVorelCollectionMultiEdit", field.label);
}

}

TfrmVorelCollectionMultiEdit::TfrmVorelCollectionMultiEdit(TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FControls(new MultiEditControls(lists, false, this))
{
    setObjectName(QStringLiteral("frmVorelCollectionMultiEdit"));
    setWindowTitle(tr("Multi Edit"));
    auto *layout = new QVBoxLayout(this);
    auto *action = new QGroupBox(tr("Action"), this);
    auto *buttons = new QHBoxLayout(action);
    const auto button = [this, buttons](const char *name, const QString &text) {
        auto *push = new QPushButton(text, this);
        push->setObjectName(QLatin1String(name));
        push->setAutoDefault(false);
        buttons->addWidget(push);
        return push;
    };
    btnSaveExit = button("btnSaveExit", tr("Save and Close"));
    btnCancel = button("btnCancel", tr("Cancel and Close"));
    btnClearAll = button("btnClearAll", tr("Clear All"));
    buttons->addStretch();
    layout->addWidget(action);
    connect(btnSaveExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmVorelCollectionMultiEdit::ClearAll);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);
    tsGeneral = new QWidget(PageControl);
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    tsPersonal = new QWidget(PageControl);
    tsPersonal->setObjectName(QStringLiteral("tsPersonal"));
    PageControl->addTab(tsGeneral, tr("General"));
    PageControl->addTab(tsPersonal, tr("Personal / Images"));
    // Both arrays and the row counters below are indexed by the page number of the table entries,
    // so 0 is General and 1 is Personal / Images.
    QGridLayout *grids[] = {new QGridLayout(tsGeneral), new QGridLayout(tsPersonal)};
    QWidget *pages[] = {tsGeneral, tsPersonal};

    // The General page shows its fields in two columns of sixteen rows.
    int rows[] = {0, 0};
    for (const MultiEditField &field : MultiEditRecordFields()) {
        const int page = field.page;
        // A field takes a block of three grid columns. On General, index 15 lands in row 15,
        // column 0, and index 18 in row 2, column 3. The 1000 for the other page keeps its fields
        // in a single block.
        const int index = rows[page]++;
        const int half = page == 0 ? 16 : 1000;
        FControls->Add(field, captionOf(field), pages[page], grids[page], index % half, (index / half) * 3);
    }
    // These two arrays run parallel to MultiEditRecordSpecials. An entry added to, removed from or
    // moved in that table needs the same change here, or a box gets the wrong name and member.
    QCheckBox **specialBoxes[] = {&chkOverprint, &chkNotOverprinted, &chkWatermark, &chkNotWatermarked,
                                  &chkImagesPrimari, &chkImagesAdditional};
    const char *specialNames[] = {"chkOverprint", "chkNotOverprinted", "chkWatermark", "chkNotWatermarked",
                                  "chkImagesPrimari", "chkImagesAdditional"};
    int special = 0;
    for (const MultiEditSpecial &item : MultiEditRecordSpecials()) {
        auto *box = new QCheckBox(QCoreApplication::translate("TfrmVorelCollectionMultiEdit", item.caption),
                                  pages[item.page]);
        box->setObjectName(QLatin1String(specialNames[special]));
        // TickedCodes reads the code back from this property, as these boxes are not part of
        // FControls.
        box->setProperty("code", item.code);
        // The row counter goes on from the page's fields without wrapping at sixteen. After 20
        // fields on General the first box goes to row 20, columns 3 to 5, below both blocks.
        grids[item.page]->addWidget(box, rows[item.page]++, 3, 1, 3);
        *specialBoxes[special++] = box;
        FSpecials << box;
    }
    // The stretch goes to a row past the last used one, which takes up the spare height and keeps
    // the controls together at the top.
    for (QGridLayout *grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);

    // The signals are joined after the fields have been added, because the tick boxes must exist
    // by then. The lambda copies the code, since the loop's reference ends with its pass.
    FControls->ValueChanged = [this](int code) { valueChanged(code); };
    for (const MultiEditField &field : FControls->Fields())
        connect(FControls->Tick(field.code), &QCheckBox::toggled, this,
                [this, code = field.code](bool ticked) { tickChanged(code, ticked); });
    PageControl->setCurrentWidget(tsGeneral);
}

// Typing a text ticks the field and emptying it removes the tick. That calls tickChanged, which
// clears an editor that is already empty; the circle ends there because toggled is sent only when
// the state really changes.
void TfrmVorelCollectionMultiEdit::valueChanged(int code)
{
    if (QCheckBox *tick = FControls->Tick(code))
        tick->setChecked(!FControls->EditorText(code).isEmpty());
}

// Ticking leaves the editor alone, so a field can be ticked while its editor is empty, and it then
// counts as chosen.
void TfrmVorelCollectionMultiEdit::tickChanged(int code, bool ticked)
{
    if (!ticked)
        FControls->ClearEditor(code);
}

void TfrmVorelCollectionMultiEdit::ClearAll()
{
    for (const MultiEditField &field : FControls->Fields()) {
        FControls->ClearEditor(field.code);
        // Clearing the editor isn't enough for a field that was ticked with an empty editor, so
        // the tick is removed explicitly.
        FControls->Tick(field.code)->setChecked(false);
    }
    for (QCheckBox *box : std::as_const(FSpecials))
        box->setChecked(false);
}

QString TfrmVorelCollectionMultiEdit::GetFieldName(int ATag) const
{
    return MultiEditFieldName(MultiEditRecordFields(), MultiEditRecordSpecials(), ATag);
}

QString TfrmVorelCollectionMultiEdit::GetEditValue(int ATag) const
{
    return FControls->EditValue(ATag);
}

// The codes come page by page, General first, with a page's fields ahead of its special boxes. The
// page is recognised by the parent widget, so ticks and boxes must stay direct children of their
// page.
QList<int> TfrmVorelCollectionMultiEdit::TickedCodes() const
{
    QList<int> codes;
    for (QWidget *page : {tsGeneral, tsPersonal}) {
        for (const MultiEditField &field : FControls->Fields())
            if (FControls->Tick(field.code)->parentWidget() == page && FControls->Tick(field.code)->isChecked())
                codes << field.code;
        for (QCheckBox *box : FSpecials)
            if (box->parentWidget() == page && box->isChecked())
                codes << box->property("code").toInt();
    }
    return codes;
}

BulkEditFields TfrmVorelCollectionMultiEdit::TickedFields() const
{
    BulkEditFields fields;
    for (int code : TickedCodes()) {
        const QString column = GetFieldName(code);
        // A code without a column name is left out, as there would be no column to write to.
        if (!column.isEmpty())
            fields << BulkEditField{code, column, GetEditValue(code)};
    }
    return fields;
}
