/*
 * Builds the shell of a modal wizard: a stack of pages over a row of three buttons, with the page
 * contents left to the derived class. Next goes to the derived wizard's btnNextClick, Back returns
 * to the first page, and Cancel goes through reject. FbImporting and FForcedStop are the two flags
 * a run shares with the dialog: the first holds the dialog open, the second carries the wish to
 * stop.
 */
#include "exchange/ui/ImportWizardFrame.h"

#include "framework/UserPrompt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ImportWizardFrame::ImportWizardFrame(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), pgcMain(new QStackedWidget(this)),
      btnBack(new QPushButton(tr("< Back"), this)), btnNext(new QPushButton(tr("Next >"), this)),
      btnCancel(new QPushButton(tr("Cancel"), this))
{
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnNext->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcMain, 1);
    layout->addLayout(buttons);
    connect(btnBack, &QPushButton::clicked, this, &ImportWizardFrame::btnBackClick);
    // btnNextClick is virtual, so the click ends in the derived wizard's override.
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &ImportWizardFrame::reject);
}

// Cancel, Escape and the window's close all end here. During a run the dialog stays open and only
// FForcedStop is raised, so the run has to look at that flag itself.
void ImportWizardFrame::reject()
{
    if (FbImporting) {
        FForcedStop = true;
        return;
    }
    QDialog::reject();
}

void ImportWizardFrame::btnBackClick()
{
    pgcMain->setCurrentIndex(0);
}

void ImportWizardFrame::showResultPage(int page)
{
    // FbImporting must be false by the time the user presses Close, because the renamed button
    // still goes through reject.
    pgcMain->setCurrentIndex(page);
    btnBack->hide();
    btnNext->hide();
    btnCancel->setText(tr("Close"));
}

void ImportWizardFrame::setButtonsEnabled(bool enabled)
{
    btnBack->setEnabled(enabled);
    btnNext->setEnabled(enabled);
}

void ImportWizardFrame::refuse(QWidget *focus, const QString &message)
{
    UserPrompt::current().showInformation(message);
    focus->setFocus();
}
