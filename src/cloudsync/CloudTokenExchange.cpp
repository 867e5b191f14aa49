/*
 * Obtains tokens by posting forms to the token endpoint, for a new sign-in as well as for a
 * renewal. Both build their field list and share postTokenForm, which answers a grant without an
 * access token for every failure. Only the renewal stores its result; after a code exchange that
 * is left to the caller.
 */
#include "cloudsync/CloudTokenExchange.h"

#include "cloudsync/CloudHttp.h"
#include "cloudsync/CloudTokens.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

CloudGrant postTokenForm(const CloudEndpoints &endpoints, const QList<QPair<QString, QString>> &fields)
{
    QUrlQuery form;
    // Encoded by hand because QUrlQuery leaves a "+" as it is and a form reads that as a space:
    // "a+b" has to go out as "a%2Bb".
    for (const auto &[name, value] : fields)
        form.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    const CloudReply reply =
        SendCloudRequest("POST", QUrl(endpoints.TokenUrl + QStringLiteral("/oauth2/token")),
                         {{"Content-Type", "application/x-www-form-urlencoded"}},
                         form.query(QUrl::FullyEncoded).toLatin1());
    CloudGrant grant;
    if (reply.Status != 200)
        return grant;
    // A body that is not a JSON object gives an empty object, hence empty tokens and a grant that
    // is not ok.
    const QJsonObject answer = QJsonDocument::fromJson(reply.Body).object();
    grant.AccessToken = answer.value(QStringLiteral("access_token")).toString().trimmed();
    grant.RefreshToken = answer.value(QStringLiteral("refresh_token")).toString().trimmed();
    return grant;
}

}

CloudGrant ExchangeCloudCode(const CloudEndpoints &endpoints, const QString &code, const QString &redirectUri,
                             const QString &codeVerifier)
{
    // The service compares the redirect address with the one of the authorize request, so both
    // must be the same text.
    return postTokenForm(endpoints, {{QStringLiteral("code"), code.trimmed()},
                                     {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                     {QStringLiteral("redirect_uri"), redirectUri},
                                     {QStringLiteral("client_id"), endpoints.AppKey},
                                     {QStringLiteral("code_verifier"), codeVerifier}});
}

bool RefreshCloudAccessToken(const CloudEndpoints &endpoints, CloudTokens &tokens)
{
    const QString refreshToken = tokens.RefreshToken();
    if (refreshToken.isEmpty())
        return false;
    const CloudGrant grant = postTokenForm(endpoints, {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                                       {QStringLiteral("refresh_token"), refreshToken},
                                                       {QStringLiteral("client_id"), endpoints.AppKey}});
    if (!grant.ok())
        return false;
    // The empty second argument keeps the stored refresh token, which serves for the next renewal
    // too.
    tokens.StoreTokens(grant.AccessToken, QString());
    return true;
}
