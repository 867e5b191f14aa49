#pragma once

#include "online/ColnectFtpUpload.h"
#include "online/ColnectSubmitFilter.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDMVorelon;
class TFDConnection;

// How a submission shows its steps and learns of Cancel (the progress
// dialog). Every hook may be unset.
struct TSubmitProgress {
    std::function<void(const QString &stepLine)> Step;
    std::function<void(bool visible)> BarVisible;
    std::function<void(qint64 maximum)> Range;
    std::function<void(qint64 position)> Position;
    // Pumps the event queue and tells whether Cancel was pressed.
    std::function<bool()> CancelPressed;
};

// The records the choices select, counted on the connection.
int CountRecordsToSubmit(TFDConnection &connection, const QString &filter);

// One submission: the records of the filter as "New Items Form" files with
// their pictures in a temporary folder, packed into one archive, uploaded by
// FTP, the folder removed, and the submitted records stamped with the time.
class ColnectSubmission {
public:
    enum class TResult { NothingToSubmit, NoServer, NotStarted, Failed, Cancelled, Completed };

    struct TRequest {
        TColnectSubmitChoices Choices;
        int RecordCount = 0;
        bool IncludeImages = true;
        QString SubmitterName;
        QString SubmitterEMail;
    };

    ColnectSubmission(TDMVorelon &vorelon, TSubmitProgress progress);

    // Shows its own messages, the result included.
    TResult Submit(const TRequest &request);

    // Replaceable for tests: the reachability check (WaitForInternetConnection).
    std::function<bool()> InternetConnected;

    // The temporary folder of the last submission ("" before one).
    const QString &TempFolder() const { return FFolder; }

private:
    enum class TStep { Done, Failed, Cancelled };
    TStep exportRecords(const TRequest &request, const QString &filter, QStringList &files);
    TStep upload(const QString &archive, bool &uploaded);
    QString stepLine(int step, int text) const;
    bool cancelPressed();

    TDMVorelon &FVorelon;
    TSubmitProgress FProgress;
    QString FFolder;
    bool FbSubmitCancel = false;
};
