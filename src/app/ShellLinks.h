#pragma once

#include <QString>
#include <QUrl>

// The outside pages the shell opens through the desktop.

// The manual's start page in the program's Resource folder.
QString ManualStartPage();
// Opens the manual's start page; a missing manual is reported.
void OpenManual();
// Opens a page of the web service (path starting with "/") when its address is https.
void OpenWebServicePage(const QString &path);
// Opens the address through the desktop; when no program takes it, says so
// with the address.
bool OpenDesktopUrl(const QUrl &url);
// A new mail to the maker's support mailbox.
QUrl ContactUsUrl();
