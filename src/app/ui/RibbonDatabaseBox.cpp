/*
 * A small widget with a database list and a label for the current database's ID. The constructor
 * builds the layout and then calls retranslate, which sets the captions and rebuilds the ID text
 * through ShowDatabaseID; a language change takes the same path.
 */
#include "RibbonDatabaseBox.h"

#include "framework/TarnResourceString.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

TRibbonDatabaseBox::TRibbonDatabaseBox(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    FChangeDatabaseCaption = new QLabel(this);
    FCurrentCaption = new QLabel(this);
    cbDatabaseList = new QComboBox(this);
    cbDatabaseList->setObjectName(QStringLiteral("cbDatabaseList"));
    cbDatabaseList->setMinimumWidth(320);
    // Keeps the size hint from following the longest entry, so a long database name does not widen
    // the ribbon.
    cbDatabaseList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    labRibbonDatabaseID = new QLabel(this);
    labRibbonDatabaseID->setObjectName(QStringLiteral("labRibbonDatabaseID"));
    labRibbonDatabaseID->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(FChangeDatabaseCaption, 0, 0, 1, 2);
    grid->addWidget(FCurrentCaption, 1, 0);
    grid->addWidget(cbDatabaseList, 1, 1);
    grid->addWidget(labRibbonDatabaseID, 2, 0, 1, 2);
    // Has to come last, since it writes to labels created above.
    retranslate();
}

void TRibbonDatabaseBox::ShowDatabaseID(const QString &id)
{
    // Kept because the label mixes translated text with the ID; retranslate needs the bare ID to
    // build it again.
    FDatabaseID = id;
    labRibbonDatabaseID->setText(id.isEmpty() ? ResString(rsDatabaseID)
                                              : ResString(rsDatabaseID) + QLatin1Char(' ') + id);
}

void TRibbonDatabaseBox::retranslate()
{
    FChangeDatabaseCaption->setText(tr("Change Database:"));
    FCurrentCaption->setText(tr("Current:"));
    ShowDatabaseID(FDatabaseID);
}

void TRibbonDatabaseBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
