#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AsyncDatabaseTask;
class CachedDataSet;
class QWidget;
class TfrmVorelDlgLoadingMsgOnly;

// Fills the cumulative sums from a read on a connection of its own, with
// "Calculating..." shown meanwhile: the window keeps painting and taking
// input while the sums of a large collection are read. A newer request
// supersedes an older one and Drop discards the one still running.
class CollectionCumulativeLoader : public QObject {
    Q_OBJECT
public:
    CollectionCumulativeLoader(CachedDataSet &groups, CachedDataSet &totals, QWidget *form);
    ~CollectionCumulativeLoader() override;

    void Start(const QString &databasePath, int dimension, const QString &where);
    // Closes both sets; an answer still coming is dropped.
    void Drop();
    bool Pending() const;

signals:
    // Both sets were opened, or closed by Drop.
    void Shown();
    void Failed(const QString &message);

private:
    void answered(quint64 request, const QVariant &answer);
    void showCalculating();
    void endCalculating();

    CachedDataSet &FGroups;
    CachedDataSet &FTotals;
    QWidget *FForm;
    AsyncDatabaseTask *FReader;
    quint64 FRequest = 0;
    QPointer<TfrmVorelDlgLoadingMsgOnly> FCalculating;
};
