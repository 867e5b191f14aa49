#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Sizes, the documents folder and the removal of the program's temporary folders.

// The file's size in bytes; -1 when it cannot be read.
qint64 GetFileByteSize(const QString &fileName);

// Divided by 1024 while above 1000, the divisions picking " bytes", " kb", " MB", " GB" or
// " TB": two decimals with the locale's decimal separator (1001 gives "0.98 kb"); more
// than four divisions give an empty text.
QString FormatFileSize(qint64 size);

// The user's documents folder, without a trailing "/".
QString GetDocumentsFolder();

// Whether a file or folder name is one of the program's own temporary names:
// "Temp(...)", "Temp_..." or "SynchoTemp".
bool IsOwnTemporaryName(const QString &name);

// Removes a file or folder with everything in it, silently, when its last name is one of
// the program's own temporary names. An empty path, "/" and the home folder are refused.
// Symbolic links are removed, never followed.
void DeletePathSilently(const QString &path);
// The same for any path that lies inside allowedParent (not allowedParent itself).
void DeletePathSilently(const QString &path, const QString &allowedParent);

// Flushes and closes a file written piece by piece: false when a write, the
// flush or the close failed (a full disk shows only there).
bool CloseWrittenFile(QFileDevice &file);

// Makes or empties the file and writes bytes as its whole content; false when
// any of it could not be written, its close included.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);
