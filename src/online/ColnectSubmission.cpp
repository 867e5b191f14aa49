/*
 * Sends the chosen collection records to the catalogue: exports them to text and picture files in
 * a temporary folder, packs these into a zip, uploads it by FTP and marks the records as sent.
 * Submit drives the steps in that order, and exportRecords and upload tell it by a TStep whether
 * to go on. Cancel is polled during the work and remembered in FbSubmitCancel. Once the folder has
 * its name, each way out of Submit passes through finish, which removes the folder and shows the
 * result. Records are marked only after a successful upload.
 */
#include "online/ColnectSubmission.h"

#include "database/DataModuleVorelon.h"
#include "framework/FileFunctions.h"
#include "framework/GuidFunctions.h"
#include "framework/ServerRetry.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UserPrompt.h"
#include "online/ColnectArchive.h"
#include "online/ColnectItemsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

constexpr int StepCount = 5;

// The filter is placed directly behind the FROM clause and names the table COL. The same text
// follows the count and the UPDATE, so all three have to keep that alias.
QString exportSql(const QString &filter)
{
    // Takes what follows the first hyphen, or the whole denomination without one, as
    // ColnectCurrency does.
    const QString currency = QStringLiteral(
        "TRIM(IIF(POSITION('-' IN COL.DENOMINATION) > 0, "
        "SUBSTRING(COL.DENOMINATION FROM POSITION('-' IN COL.DENOMINATION) + 1), COL.DENOMINATION))");
    // The 28 in ORDER BY is the position of CURRENCY in this select list, so a column added before
    // it changes that number. exportRecords depends on the order by country and currency to know
    // when a file is complete. The LEFT JOIN keeps records that have no country, and the filter is
    // joined on after arg, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral(
               "SELECT COL.ID, COL.UNIQUE_NUMBER, COL.UNIQUE_GUID, COL.NAME, COL.COU_NAME, "
               "COU.UNIQUE_NUMBER AS COU_UNIQUE_NUMBER, COL.SERIES, COL.MICHEL_NUMBER, COL.STANLEY_GIBBONS_NUMBER, "
               "COL.SCOTT_NUMBER, COL.YVERT_ET_TELLIER_NUMBER, COL.ISSUED_YEAR, COL.ISSUED_DATE, COL.EXPIRY_YEAR, "
               "COL.EXPIRY_DATE, COL.PRINT_RUN, COL.DENOMINATION, COL.COLOR, COL.FORMAT, COL.EMISSION, "
               "COL.PERFORATION, COL.PRINTING_TYPE, COL.\"SIZE\", "
               "(SELECT LIST(K.NAME, ',') FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID "
               "WHERE L.COL_ID = COL.ID) AS KEYWORDS, "
               "COL.DESCRIPTION, COL.COLNECT_IMAGE_EXISTS, COL.IMAGE, %1 AS CURRENCY "
               "FROM VRL_COLLECTION COL LEFT JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID")
               .arg(currency)
           + filter + QStringLiteral(" ORDER BY COL.COU_NAME, 28, COL.ID");
}

// Text kept in a blob can arrive as bytes and is then decoded as UTF-8. A NULL gives an empty
// string.
QString text(const QSqlQuery &query, const char *column)
{
    const QVariant value = query.value(QLatin1String(column));
    if (value.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray()).trimmed();
    return value.toString().trimmed();
}

QString quotedPath(const QString &path)
{
    return QLatin1Char('\'') + QDir::toNativeSeparators(path) + QLatin1Char('\'');
}

QString noServerMessage()
{
    return QCoreApplication::translate("ColnectSubmission",
                                       "No FTP server is set for submissions (setting SubmitFtpHost).");
}

} // namespace

int CountRecordsToSubmit(TFDConnection &connection, const QString &filter)
{
    return connection.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION COL") + filter).toInt();
}

ColnectSubmission::ColnectSubmission(TDMVorelon &vorelon, TSubmitProgress progress)
    : InternetConnected(WaitForInternetConnection), FVorelon(vorelon), FProgress(std::move(progress))
{
}

QString ColnectSubmission::stepLine(int step, int textId) const
{
    return ResString(rsStep) + QLatin1Char(' ') + QString::number(step) + QLatin1Char(' ') + ResString(rsOf)
           + QLatin1Char(' ') + QString::number(StepCount) + QStringLiteral("  ") + ResString(textId);
}

// The flag stays set once Cancel was seen, so later checks report it even if the callback no
// longer does. Submit clears it at the start of a run.
bool ColnectSubmission::cancelPressed()
{
    if (FProgress.CancelPressed && FProgress.CancelPressed())
        FbSubmitCancel = true;
    return FbSubmitCancel;
}

ColnectSubmission::TResult ColnectSubmission::Submit(const TRequest &request)
{
    UserPrompt &prompt = UserPrompt::current();
    if (request.RecordCount <= 0) {
        prompt.showWarning(ResString(rsNoRecordsToSubmit));
        return TResult::NothingToSubmit;
    }
    if (Settings.SubmitFtpHost.trimmed().isEmpty()) {
        prompt.showWarning(noServerMessage());
        return TResult::NoServer;
    }
    // An empty InternetConnected skips the test. Nothing has been created yet, so this return and
    // the two before it do not need finish.
    if (InternetConnected && !InternetConnected())
        return TResult::NotStarted;
    FbSubmitCancel = false;
    // Stored before the work begins, so the entries are kept whatever the result.
    Settings.SubmitName = request.SubmitterName.trimmed();
    Settings.SubmitEMail = request.SubmitterEMail.trimmed();
    QString guid = NewGuidText();
    // Drops the first and last character of the GUID text; the rest names both the folder and the
    // archive, which keeps runs apart.
    guid = guid.mid(1, guid.size() - 2);
    FFolder = Settings.UserStuffPath + QStringLiteral("Temp_") + guid + QLatin1Char('/');
    // The folder may already be gone, because Submit deletes it as step 4 after an upload attempt;
    // the deletion is then neither shown nor done a second time.
    auto finish = [&](TResult result) {
        if (QDir(FFolder).exists()) {
            if (FProgress.BarVisible)
                FProgress.BarVisible(false);
            if (FProgress.Step)
                FProgress.Step(ResString(rsDeletingTemporaryFiles));
            DeletePathSilently(QDir::cleanPath(FFolder));
        }
        prompt.showInformation(ResString(result == TResult::Cancelled   ? rsSubmittingCancelled
                                         : result == TResult::Completed ? rsSubmittingSuccessfullyCompleted
                                                                        : rsSubmittingFailed));
        return result;
    };
    if (!QDir().mkpath(FFolder)) {
        prompt.showWarning(ResString(rsCouldNotCreateFolder) + QStringLiteral(": ") + quotedPath(FFolder));
        return finish(TResult::Failed);
    }
    try {
        if (cancelPressed())
            return finish(TResult::Cancelled);
        const QString filter = BuildSubmitFilter(request.Choices);
        QStringList files;
        TStep step = exportRecords(request, filter, files);
        if (step != TStep::Done)
            return finish(step == TStep::Cancelled ? TResult::Cancelled : TResult::Failed);

        if (FProgress.Step)
            FProgress.Step(stepLine(2, rsCompressingData));
        if (FProgress.Range)
            FProgress.Range(100);
        const QString archive = FFolder + QStringLiteral("Stamp_") + guid + QStringLiteral(".zip");
        // Returning false from the callback asks the packer to stop.
        const bool packed = PackFilesToZip(archive, files, [this](int percent) {
            if (FProgress.Position)
                FProgress.Position(percent);
            return !cancelPressed();
        });
        // Tested before packed, so that a run stopped by the user is reported as cancelled even if
        // the archive was left unfinished.
        if (cancelPressed())
            return finish(TResult::Cancelled);
        if (!packed)
            return finish(TResult::Failed);
        // The connection may have gone during export and packing. Unlike the first test this one
        // goes through finish, since the folder now exists and has to be removed.
        if (InternetConnected && !InternetConnected())
            return finish(TResult::Failed);

        bool uploaded = false;
        step = upload(archive, uploaded);
        if (step == TStep::Cancelled)
            return finish(TResult::Cancelled);
        if (FProgress.BarVisible)
            FProgress.BarVisible(false);
        if (FProgress.Step)
            FProgress.Step(stepLine(4, rsDeletingTemporaryFiles));
        // Done before uploaded is looked at, so a failed upload removes the files as well and
        // another submission exports afresh.
        DeletePathSilently(QDir::cleanPath(FFolder));
        if (!uploaded)
            return finish(TResult::Failed);
        if (FProgress.Step)
            FProgress.Step(stepLine(5, rsUpdatingRecords));
        // Uses the filter of the export and is reached only after a successful upload, so a failed
        // or cancelled run leaves the send date as it was.
        FVorelon.FDCommand2.Execute(QStringLiteral("UPDATE VRL_COLLECTION COL SET RECORD_LAST_COLNECT_SEND = 'NOW' ")
                                    + filter);
        FVorelon.FDConnection2.Close();
        FVorelon.FDConnection2.Open();
        return finish(TResult::Completed);
    } catch (const EError &failure) {
        // Failures of the export query arrive here as an EError. If Cancel had been seen before,
        // the run still counts as cancelled.
        prompt.showError(failure.message());
        return finish(FbSubmitCancel ? TResult::Cancelled : TResult::Failed);
    }
}

ColnectSubmission::TStep ColnectSubmission::exportRecords(const TRequest &request, const QString &filter,
                                                          QStringList &files)
{
    if (FProgress.Step)
        FProgress.Step(stepLine(1, rsExportingRecords));
    if (FProgress.BarVisible)
        FProgress.BarVisible(true);
    if (FProgress.Range)
        FProgress.Range(request.RecordCount);
    const QDate today = QDate::currentDate();
    QSqlQuery query(FVorelon.FDConnection1.Db());
    // Rows are read once in order, so the driver need not hold on to the pictures of rows already
    // passed.
    query.setForwardOnly(true);
    if (!query.exec(exportSql(filter)))
        throw EError(query.lastError().text());
    QFile file;
    QString country;
    QString currency;
    int counter = 0;
    qint64 row = 0;
    while (query.next()) {
        if (cancelPressed())
            return TStep::Cancelled;
        const QString rowCountry = text(query, "COU_NAME");
        const QString rowCurrency = text(query, "CURRENCY");
        // The rows come sorted by country and currency, so a change in either means the current
        // file is complete. The isOpen test starts the first file even when both values are empty.
        if (!file.isOpen() || rowCountry != country || rowCurrency != currency) {
            file.close();
            // The counter numbers the currencies within a country: two currencies of Malta get 1
            // and 2, and Monaco after them starts at 1 again. The test for 0 covers a first row
            // without a country name, which equals the initial empty value.
            counter = rowCountry != country || counter == 0 ? 1 : counter + 1;
            country = rowCountry;
            currency = rowCurrency;
            // Two countries may share a file name once made safe: the later takes the next counter.
            QString path = FFolder + ColnectFileName(today, country, counter);
            // Raises the counter until the name is free, and the next currency of this country
            // counts on from there.
            while (QFile::exists(path))
                path = FFolder + ColnectFileName(today, country, ++counter);
            file.setFileName(path);
            if (!file.open(QIODevice::WriteOnly)) {
                UserPrompt::current().showWarning(ResString(rsCouldNotCreateFile) + QStringLiteral(": ")
                                                  + quotedPath(path));
                return TStep::Failed;
            }
            // Listed as soon as it exists; the packer receives exactly the paths collected here.
            files << path;
            TColnectFileHeader header;
            header.SubmitterName = request.SubmitterName;
            header.SubmitterEMail = request.SubmitterEMail;
            header.Country = country;
            // Taken from the first row of the group and valid for the entire file.
            header.CountryNumber = text(query, "COU_UNIQUE_NUMBER");
            header.Currency = currency;
            header.GuidelinesAddress = Settings.SubmitGuidelinesAddress;
            header.EMailAddress = Settings.SubmitEMailAddress;
            header.FormAddress = Settings.SubmitFormAddress;
            header.VersionShown = Settings.AppVersionShow;
            file.write(ColnectFileHeader(header).toUtf8());
        }
        TColnectItem item;
        item.Series = text(query, "SERIES");
        item.MichelNumber = text(query, "MICHEL_NUMBER");
        item.Name = text(query, "NAME");
        item.IssuedYear = text(query, "ISSUED_YEAR");
        item.IssuedDate = query.value(QStringLiteral("ISSUED_DATE"));
        item.Denomination = text(query, "DENOMINATION");
        item.PrintRun = text(query, "PRINT_RUN");
        item.Format = text(query, "FORMAT");
        item.Emission = text(query, "EMISSION");
        item.Perforation = text(query, "PERFORATION");
        item.PrintingType = text(query, "PRINTING_TYPE");
        item.Size = text(query, "SIZE");
        item.Description = text(query, "DESCRIPTION");
        item.Keywords = text(query, "KEYWORDS");
        item.Color = text(query, "COLOR");
        item.StanleyNumber = text(query, "STANLEY_GIBBONS_NUMBER");
        item.UniqueNumber = text(query, "UNIQUE_NUMBER");
        const QByteArray picture = query.value(QStringLiteral("IMAGE")).toByteArray();
        // A picture that came from the catalogue is not sent back: that needs both the image mark
        // and a catalogue number. Without either one the picture goes along.
        const bool fromCatalogue = query.value(QStringLiteral("COLNECT_IMAGE_EXISTS")).toInt() == 1
                                   && !item.UniqueNumber.isEmpty();
        if (request.IncludeImages && !picture.isEmpty() && !fromCatalogue) {
            // The record's ID keeps picture names apart within the folder. PictureFile is set
            // before the item line is written, so the line can name the file.
            item.PictureFile = PadNumber(query.value(QStringLiteral("ID")).toLongLong(), 6) + QStringLiteral(".jpg");
            QFile pictureFile(FFolder + item.PictureFile);
            // A write that stores fewer bytes than the picture has counts as a failure, as does a
            // file that cannot be opened.
            if (!pictureFile.open(QIODevice::WriteOnly) || pictureFile.write(picture) != picture.size()) {
                UserPrompt::current().showWarning(ResString(rsCouldNotCreateFile) + QStringLiteral(": ")
                                                  + quotedPath(pictureFile.fileName()));
                return TStep::Failed;
            }
            files << pictureFile.fileName();
        }
        file.write(ColnectItemLine(item).toUtf8());
        ++row;
        if (FProgress.Position)
            FProgress.Position(row);
    }
    file.close();
    // Brings the bar to its end even if the query gave fewer rows than were counted beforehand.
    if (FProgress.Position)
        FProgress.Position(request.RecordCount);
    // Catches a Cancel pressed after the last check in the loop.
    return cancelPressed() ? TStep::Cancelled : TStep::Done;
}

// Repeats the whole transfer for as long as the user answers Retry. uploaded becomes true only on
// success, so after a Failed step Submit can still clean up and then report the failure.
ColnectSubmission::TStep ColnectSubmission::upload(const QString &archive, bool &uploaded)
{
    TFtpTarget target;
    target.Host = Settings.SubmitFtpHost;
    target.Port = Settings.SubmitFtpPort;
    target.User = Settings.SubmitFtpUser;
    target.Password = Settings.SubmitFtpPassword;
    target.UseTls = FtpRequiresTls(target.Host, Settings.SubmitFtpAllowPlain);
    for (;;) {
        if (FProgress.Step)
            FProgress.Step(stepLine(3, rsUploadingData));
        // The total is not known yet; the callback sets the range once a total above 0 arrives.
        if (FProgress.Range)
            FProgress.Range(0);
        const TFtpOutcome outcome = UploadFileByFtp(archive, target, [this](qint64 sent, qint64 total) {
            if (FProgress.Range && total > 0)
                FProgress.Range(total);
            if (FProgress.Position)
                FProgress.Position(sent);
            return !cancelPressed();
        });
        switch (outcome) {
        case TFtpOutcome::Uploaded:
            uploaded = true;
            return TStep::Done;
        case TFtpOutcome::Cancelled:
            return TStep::Cancelled;
        // Ends without offering a retry, because the next attempt would use the same TLS setting.
        case TFtpOutcome::TlsRefused:
            UserPrompt::current().showWarning(FtpTlsRefusedMessage());
            return TStep::Failed;
        case TFtpOutcome::Failed:
            // A Cancel may have been seen although the transfer reports a failure; the user is
            // then not asked about a retry.
            if (FbSubmitCancel)
                return TStep::Cancelled;
            if (UserPrompt::current().askCancelRetry(ResString(rsServerUnavailableCheckInternet))
                != UserPrompt::Answer::Retry)
                return TStep::Failed;
            // Leaves only the switch, and the surrounding loop starts the next attempt.
            break;
        }
    }
}
