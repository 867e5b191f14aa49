#pragma once

#include "framework/VapiQueryBuilders.h"
#include "online/VAPISearchRow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

class QNetworkAccessManager;
class TDMVorelTemp;

// Everything a search worker needs, filled on the UI thread before it starts.
struct TVAPISearchStartData {
    int ExpectedCount = 0;
    QString WebApiAddress; // scheme and host, no trailing "/"
    TApiIdentity Identity;
    QString LanguageCode;
    TVAPISearchLookups Lookups;
    bool Resume = false;
    int RecordsDone = 0;
};

// Downloads every page of one catalogue search on its own thread and hands
// each decoded page to the UI thread, which appends it to the results table
// of `temp`. The main window polls the public state.
class TVAPISearchThread : public QThread {
    Q_OBJECT
public:
    // Starts the thread once everything is set; unless `start.Resume`, the
    // results counter of `temp` begins at 0.
    TVAPISearchThread(const QString &ACountry, const QString &AKeywords, const QString &AIssuedYears,
                      bool AAdditionalImages, int AImportType, const TVAPISearchStartData &start,
                      TDMVorelTemp &temp, QObject *parent = nullptr);
    // Force-stops a run still going and waits for its thread.
    ~TVAPISearchThread() override;

    std::atomic<bool> FFinished{false};
    std::atomic<bool> FError{false};
    std::atomic<bool> FStop{false};
    std::atomic<bool> FForcedStop{false};
    std::atomic<int> FStampCount{0};
    std::atomic<int> FPacketCount{0};
    std::atomic<int> FPacketNoProgress{0};

    // Copies taken under the worker's lock.
    QString RemainingTimeCaption() const;
    QString Progress() const;
    // Written by AppendPage, read by the poll (both on the UI thread).
    QString FStampName;
    QImage FPicture;
    // The failure that ended the run, for the log; empty otherwise.
    QString ErrorText() const;

    // UI thread: appends one decoded page to the results table.
    void AppendPage(const QVector<TVAPISearchRow> &rows);

    // "Remaining Time: About ..." for a number of seconds.
    static QString RemainingTimeText(qint64 seconds);

protected:
    void run() override;

private:
    void SearchStamps(QNetworkAccessManager &http);
    void SearchPhilatelicProducts(QNetworkAccessManager &http);
    void search(QNetworkAccessManager &http, const QString &countPath, const QString &pagePath);
    void handOver(const QVector<TVAPISearchRow> &rows);
    void UpdateRemainingTime();
    void setCaption(QString &caption, const QString &text);

    const QString FCountry;
    const QString FKeywords;
    const QString FIssuedYears;
    const bool FAdditionalImages;
    const int FImportType;
    const TVAPISearchStartData FStartData;
    TDMVorelTemp &FTemp;
    QSet<QString> FAppendedNumbers; // UI thread: results already in the table

    mutable QMutex FLock;
    QString FRemainingTimeCaption;
    QString FProgress;
    QString FErrorText;

    QElapsedTimer FClock;
    quint32 FStart = 0;
    float FElapsedSeconds = 0;
    int FRecordsDone = 0;
};
