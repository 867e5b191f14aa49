#pragma once

#include <QString>

// The full address of a script of the web service: Settings.WebServiceBaseUrl
// followed by the script path and its query ("/Common/x.php?p1=1"). Raises
// EError when the base address is not https; plain http is accepted only for
// a loopback host, where the test fakes run.
QString WebServiceUrl(const QString &pathAndQuery);

// Whether a base address may serve as the web service: https, or http to a
// loopback host, with a host and without a trailing path.
bool IsAcceptedWebServiceBase(const QString &base);
