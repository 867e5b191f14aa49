#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The page an import run shows while it works: a caption, the bar and "n/m".
class ImportProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit ImportProgressPage(QWidget *parent = nullptr);
    void SetCaption(const QString &caption);
    void SetProgress(int position, int maximum);

    QLabel *labImportingRecords;
    QProgressBar *ProgressBar;
    QLabel *labPage4A;
};
