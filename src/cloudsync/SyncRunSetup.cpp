/*
 * Prepares what an export needs from its surroundings: the writer's identity and its moment in
 * time.
 */
#include "cloudsync/SyncRunSetup.h"

#include "cloudsync/SyncFileNames.h"
#include "framework/DateFunctions.h"
#include "framework/InternetTime.h"
#include "framework/TarnSettings.h"

#include <QLocale>

SyncWriterIdentity SyncWriterIdentityFrom(const TSettings &settings, const QString &applicationTitle)
{
    SyncWriterIdentity identity;
    // toInt() gives 0 for text that is not a number.
    identity.ApplicationId = settings.ApplicationID.toInt();
    identity.AppVersion = settings.AppVersion.toInt();
    identity.ApplicationTitle = applicationTitle;
    identity.SourceText = GetSyncSourceText(settings);
    const QString point = QLocale().decimalPoint();
    // The locale returns a string, but one character is needed: the first, or a full stop if it is
    // empty.
    identity.DecimalSeparator = point.isEmpty() ? QLatin1Char('.') : point.at(0);
    return identity;
}

QDateTime SyncExportMoment()
{
    const QDateTime internet = GetInternetTime();
    // An invalid or zero time counts as no answer, and the local clock steps in.
    return internet.isValid() && internet != ZeroDateTime() ? internet : QDateTime::currentDateTime();
}
