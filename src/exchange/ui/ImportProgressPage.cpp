/*
 * Shows the state of a running import; the caller passes in captions and counts and must process
 * events itself for them to be painted.
 */
#include "exchange/ui/ImportProgressPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ImportProgressPage::ImportProgressPage(QWidget *parent)
    : QWidget(parent), labImportingRecords(new QLabel(this)), ProgressBar(new QProgressBar(this)), labPage4A(new QLabel(this))
{
    labImportingRecords->setObjectName(QStringLiteral("labImportingRecords"));
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    labPage4A->setObjectName(QStringLiteral("labPage4A"));
    ProgressBar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(labImportingRecords);
    layout->addWidget(ProgressBar);
    layout->addWidget(labPage4A, 0, Qt::AlignRight);
    layout->addStretch();
}

void ImportProgressPage::SetCaption(const QString &caption)
{
    labImportingRecords->setText(caption);
}

void ImportProgressPage::SetProgress(int position, int maximum)
{
    // A maximum of 0 would turn the bar into a busy indicator, so 0 of 0 is shown as an empty bar.
    ProgressBar->setMaximum(std::max(maximum, 1));
    // QProgressBar ignores values above its maximum, hence the cap; the label still shows the
    // numbers as given.
    ProgressBar->setValue(std::min(position, ProgressBar->maximum()));
    labPage4A->setText(QStringLiteral("%1/%2").arg(position).arg(maximum));
}
