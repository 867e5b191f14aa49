#pragma once

#include <QString>

#include <functional>

class SecretStore;
class TSettings;

// The two tokens of a sign-in: the short-lived access token the calls carry
// and the refresh token that renews it. Both are secrets.
class CloudTokens {
public:
    virtual ~CloudTokens() = default;
    virtual QString AccessToken() const = 0;
    virtual QString RefreshToken() const = 0;
    // An empty refresh token keeps the one stored.
    virtual void StoreTokens(const QString &accessToken, const QString &refreshToken) = 0;
    // Forgets both at once and saves the settings (a refused token).
    virtual void ClearTokens() = 0;
    // Forgets both for the running program without saving the settings
    // ("Clear Token"): the settings file gets it at the next save.
    virtual void ClearTokensUnsaved() = 0;
};

// The secret-store key of the refresh token.
inline constexpr char CloudRefreshTokenKey[] = "SYNCHRO_DROPBOX_REFRESH_TOKEN";

// The access token in the settings (whose save keeps it in the secret store,
// never in General.ini), the refresh token straight in the secret store.
// save: writes the settings.
class SettingsCloudTokens final : public CloudTokens {
public:
    SettingsCloudTokens(TSettings &settings, SecretStore &secrets, std::function<void()> save);
    QString AccessToken() const override;
    QString RefreshToken() const override;
    void StoreTokens(const QString &accessToken, const QString &refreshToken) override;
    void ClearTokens() override;
    void ClearTokensUnsaved() override;

private:
    TSettings &FSettings;
    SecretStore &FSecrets;
    std::function<void()> FSave;
};
