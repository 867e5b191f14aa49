#pragma once

#include "exchange/ImportResult.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The last page of an import wizard: how the run ended, the records it
// stored, which source rows they were when it failed, and the values it
// could not take.
class ImportResultPage : public QWidget {
    Q_OBJECT
public:
    explicit ImportResultPage(QWidget *parent = nullptr);
    // storedRange: the text naming the stored source rows, shown when the run failed.
    void ShowResult(const TImportResult &result, const QString &storedRange);

    QLabel *labPage51;
    QLabel *labPage52;
    QLabel *labPage53;
    QLabel *labPage54; // how many values could not be read
    QPlainTextEdit *memNotes;
};
