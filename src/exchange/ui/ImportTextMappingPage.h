#pragma once

#include "exchange/ImportTextTargets.h"

#include <QVector>
#include <QWidget>

class QTableWidget;

// Page 1 of the text import: each target with a drop-down of the file's
// columns. Rows are neither added, deleted nor sorted.
class ImportTextMappingPage : public QWidget {
    Q_OBJECT
public:
    explicit ImportTextMappingPage(QWidget *parent = nullptr);
    void SetMapping(const QVector<TImportTarget> &targets, const QVector<TImportSourceColumn> &columns);
    QVector<TImportTarget> Mapping() const;

    QTableWidget *dbgList;

private:
    QVector<TImportTarget> FTargets;
    QVector<TImportSourceColumn> FColumns;
};
