#pragma once

// The codec of the catalogue web API: query builders, reply parsers, field decoding,
// data languages and catalogue codes.
#include "framework/VapiCatalogCodes.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiQueryBuilders.h"
#include "framework/VapiReplyParsers.h"
