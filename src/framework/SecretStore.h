#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Where secrets (the cloud access token, the FTP password) are kept: never in
// an ini file in clear text. The desktop keyring serves the program; tests
// use the in-memory store.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool WriteSecret(const QString &key, const QString &secret) = 0;
    // Empty when there is no such secret or the store cannot be read.
    virtual std::optional<QString> ReadSecret(const QString &key) = 0;
    virtual void DeleteSecret(const QString &key) = 0;
};

// Secrets that live for the run only.
class MemorySecretStore final : public SecretStore {
public:
    bool WriteSecret(const QString &key, const QString &secret) override;
    std::optional<QString> ReadSecret(const QString &key) override;
    void DeleteSecret(const QString &key) override;

private:
    QHash<QString, QString> FSecrets;
};

// The desktop keyring (Secret Service or KWallet through QtKeychain). When no
// keyring answers, the secret is kept for the run only.
class KeyringSecretStore final : public SecretStore {
public:
    explicit KeyringSecretStore(const QString &service);
    bool WriteSecret(const QString &key, const QString &secret) override;
    std::optional<QString> ReadSecret(const QString &key) override;
    void DeleteSecret(const QString &key) override;

private:
    QString FService;
    MemorySecretStore FFallback;
};

// The program's store: the keyring unless a test installed another.
SecretStore &ProgramSecretStore();
void InstallSecretStore(std::unique_ptr<SecretStore> store);
