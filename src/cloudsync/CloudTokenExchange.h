#pragma once

#include "cloudsync/CloudEndpoints.h"

#include <QString>

class CloudTokens;

// The two token-endpoint calls of a public client (no application secret):
// the exchange of a sign-in's code and the renewal of an expired access token.

struct CloudGrant {
    QString AccessToken;
    QString RefreshToken;
    bool ok() const { return !AccessToken.isEmpty(); }
};

// The JSON member "access_token" (and "refresh_token") of the answer; no
// token when the service refused or did not answer.
CloudGrant ExchangeCloudCode(const CloudEndpoints &endpoints, const QString &code, const QString &redirectUri,
                             const QString &codeVerifier);

// Renews the access token with the stored refresh token and stores it; false
// when there is none or the service refused it.
bool RefreshCloudAccessToken(const CloudEndpoints &endpoints, CloudTokens &tokens);
