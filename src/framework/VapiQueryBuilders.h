#pragma once

#include <QString>

// Positional query strings of the catalogue web API: "?" then "&p1" ... "&p15", each
// followed by "=" and its trimmed value when filled. Values pass through
// EncodeQueryValue, which leaves plain values as they are and keeps "&" or "="
// inside a value from splitting it.

// The values that identify the installation (p1 to p4).
struct TApiIdentity {
    QString Installation;
    QString BoardSerial;
    QString OSVersion;
    QString AppVersion;
};

// "?&p1=...&p4=..." from the identity, always with "=".
QString BuildIdentityQuery(const TApiIdentity &identity);

QString BuildSearchCountQuery(const QString &country, const QString &keywords, const QString &years);

// languageCode: GetApiLanguageCode of the interface language; page starts at 1.
// mobile writes "&p5=Mobile".
QString BuildSearchQuery(const TApiIdentity &identity, const QString &languageCode,
                         const QString &country, const QString &keywords, const QString &years,
                         bool additionalImages, int page, bool mobile = false);

QString BuildReturnRecordsQuery(const TApiIdentity &identity, const QString &languageCode,
                                const QString &uniqueNumbers, bool additionalImages);

QString BuildUserCountryListQuery(const TApiIdentity &identity, const QString &accountName,
                                  const QString &listName);

QString BuildImportLogQuery(const TApiIdentity &identity, const QString &accountName, int recordCount);

QString BuildReturnImageQuery(const TApiIdentity &identity, const QString &uniqueNumbers);

// The identity from the settings: ApplicationID, MotherBoardSerial, OSVersion, AppVersion.
TApiIdentity CurrentApiIdentity();

// The builders with the settings' identity and the data language of ApplicationLanguage.
QString BuildSearchQuery(const QString &country, const QString &keywords, const QString &years,
                         bool additionalImages, int page, bool mobile = false);
QString BuildReturnRecordsQuery(const QString &uniqueNumbers, bool additionalImages);
QString BuildUserCountryListQuery(const QString &accountName, const QString &listName);
QString BuildImportLogQuery(const QString &accountName, int recordCount);
QString BuildReturnImageQuery(const QString &uniqueNumbers);
