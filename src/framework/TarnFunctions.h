#pragma once

// The shared function library: text, number, date, GUID, picture, file, process,
// identity and skin functions, the 6-bit text codec, HTTP and the internet time. (The control passes and key
// state live with the widgets, in framework/ui.)
#include "framework/AuctionSites.h"
#include "framework/DateFunctions.h"
#include "framework/FileFunctions.h"
#include "framework/GuidFunctions.h"
#include "framework/HttpTransport.h"
#include "framework/InternetTime.h"
#include "framework/PictureFunctions.h"
#include "framework/ProcessFunctions.h"
#include "framework/SixBitCodec.h"
#include "framework/SkinHelpers.h"
#include "framework/SystemIdentity.h"
#include "framework/TextFunctions.h"
#include "framework/UnicodeEscapes.h"
