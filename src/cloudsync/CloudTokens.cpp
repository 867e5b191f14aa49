/*
 * Keeps the access token in the settings object and the refresh token in the secret store. Changes
 * to the settings last only once the save callback has run.
 */
#include "cloudsync/CloudTokens.h"

#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"

SettingsCloudTokens::SettingsCloudTokens(TSettings &settings, SecretStore &secrets, std::function<void()> save)
    : FSettings(settings)
    , FSecrets(secrets)
    , FSave(std::move(save))
{
}

QString SettingsCloudTokens::AccessToken() const
{
    return FSettings.SynchroDropBoxToken.trimmed();
}

QString SettingsCloudTokens::RefreshToken() const
{
    // A missing secret reads as empty, which RefreshCloudAccessToken takes as nothing to renew
    // with.
    return FSecrets.ReadSecret(QLatin1String(CloudRefreshTokenKey)).value_or(QString());
}

void SettingsCloudTokens::StoreTokens(const QString &accessToken, const QString &refreshToken)
{
    FSettings.SynchroDropBoxToken = accessToken.trimmed();
    if (!refreshToken.isEmpty())
        FSecrets.WriteSecret(QLatin1String(CloudRefreshTokenKey), refreshToken);
    if (FSave)
        FSave();
}

void SettingsCloudTokens::ClearTokens()
{
    // Looked up before the clearing empties it; without a token the settings have not changed and
    // need no save.
    const bool hadToken = !FSettings.SynchroDropBoxToken.trimmed().isEmpty();
    ClearTokensUnsaved();
    if (hadToken && FSave)
        FSave();
}

void SettingsCloudTokens::ClearTokensUnsaved()
{
    FSecrets.DeleteSecret(QLatin1String(CloudRefreshTokenKey));
    FSettings.SynchroDropBoxToken.clear();
}
