#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Packs files of one folder into a ZIP archive (deflate), each under its
// own file name. percent(0..100) is called after each file and returns false
// to stop. False when stopped or the archive cannot be written.
bool PackFilesToZip(const QString &zipPath, const QStringList &files, const std::function<bool(int percent)> &percent);
