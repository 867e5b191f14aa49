#pragma once

#include "database/CachedDataSet.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class TDMVorelon;

// "Update Log": the update runs, newest first, with the log text of the
// chosen one.
class TfrmVorelUpdateDataFromWebLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelUpdateDataFromWebLog(TDMVorelon &vorelon, QWidget *parent = nullptr);

    QTreeWidget *dbgLog;
    QPlainTextEdit *dbeLog;
    QSplitter *splRightDetail;
    QPushButton *btnClose;
    CachedDataSet tabUpdateLog{QStringLiteral("tabUpdateLog")};

private:
    void load();
    void showLog();

    TDMVorelon &FVorelon;
};
