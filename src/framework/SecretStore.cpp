/*
 * Keeps secrets by key, either in a hash or in the desktop keyring with such a hash in front of
 * it. The keyring's asynchronous jobs are made to look synchronous by runJob. ProgramSecretStore
 * hands out one shared store, created on first use unless InstallSecretStore has set one before.
 */
#include "SecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

bool MemorySecretStore::WriteSecret(const QString &key, const QString &secret)
{
    FSecrets.insert(key, secret);
    return true;
}

std::optional<QString> MemorySecretStore::ReadSecret(const QString &key)
{
    const auto found = FSecrets.constFind(key);
    if (found == FSecrets.constEnd())
        return std::nullopt;
    return *found;
}

void MemorySecretStore::DeleteSecret(const QString &key)
{
    FSecrets.remove(key);
}

namespace {

// Runs a keyring job to its end; the jobs are asynchronous by design. The
// wait takes no clicks or keys, so no other work can start in the middle.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The jobs live on the caller's stack, so they must not delete themselves when finished.
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

}

KeyringSecretStore::KeyringSecretStore(const QString &service) : FService(service) {}

bool KeyringSecretStore::WriteSecret(const QString &key, const QString &secret)
{
    // Kept in memory first, so the secret stays readable in this run even when the keyring refuses
    // it. The return value reports on the keyring alone.
    FFallback.WriteSecret(key, secret);
    QKeychain::WritePasswordJob job(FService);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

std::optional<QString> KeyringSecretStore::ReadSecret(const QString &key)
{
    // A secret written in this run is answered from memory without asking the keyring.
    if (const auto kept = FFallback.ReadSecret(key))
        return kept;
    QKeychain::ReadPasswordJob job(FService);
    job.setKey(key);
    if (!runJob(job))
        return std::nullopt;
    return job.textData();
}

void KeyringSecretStore::DeleteSecret(const QString &key)
{
    // The memory copy has to go too, or ReadSecret would still return it.
    FFallback.DeleteSecret(key);
    QKeychain::DeletePasswordJob job(FService);
    job.setKey(key);
    runJob(job);
}

namespace {
std::unique_ptr<SecretStore> &installedStore()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}
}

SecretStore &ProgramSecretStore()
{
    auto &store = installedStore();
    if (!store)
        store = std::make_unique<KeyringSecretStore>(QStringLiteral("Vorelia"));
    return *store;
}

void InstallSecretStore(std::unique_ptr<SecretStore> store)
{
    // The previous store is destroyed here, so references obtained from ProgramSecretStore before
    // this call become invalid. Installing null makes the next call create the keyring store
    // again.
    installedStore() = std::move(store);
}
