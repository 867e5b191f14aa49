#pragma once

#include <QChar>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The text of the change files: markers, the field writer and reader, the
// header line, reading a file into lines and writing one line by line.

inline const QString SyncLineEnd = QStringLiteral("#*#");
inline const QString SyncSectionStart = QStringLiteral("#**#");
inline const QString SyncFieldSeparator = QStringLiteral("#$#"); // lookup fields, record line parts
inline const QString SyncRowSeparator = QStringLiteral("#|#");   // rows of one record line part
inline const QString SyncValueSeparator = QStringLiteral("#/#"); // fields of record, detail and deletion rows
inline const QString SyncMobilePrefix = QStringLiteral("MOB_");

// Removes the characters up to U+0020 at both ends; a no-break space stays.
QString SyncTrim(const QString &text);

// Every separator becomes a cut, "#*#" is dropped, the rest trimmed; empty
// fields keep their places. A text blank after that gives no fields.
QStringList SplitSyncText(const QString &text, const QString &separator);

// A text field turned back: escapes resolved (an "\u00a0" in lower case
// deleted), trimmed. A broken escape raises EError.
QString DecodeSyncField(const QString &field);

// One value as a field: NULL and blank texts empty; texts and integers
// escaped; floats in the decimal separator given, without exponent, escaped;
// dates as "yyyymmddhhnnss" escaped; bytes as one line of Base64.
QString EncodeSyncValue(const QVariant &value, QChar decimalSeparator);

// A float's text with at most 15 significant digits and never an exponent.
QString SyncFloatText(double value, QChar decimalSeparator);

// The encoded values joined with "#$#" (lookup rows) or "#/#" (record,
// detail and deletion rows); a separator goes in only after a text that is
// not blank.
QString LookupRowToSyncText(const QVariantList &values, QChar decimalSeparator);
QString RecordRowToSyncText(const QVariantList &values, QChar decimalSeparator);
QString JoinSyncFields(const QStringList &fields, const QString &separator);

// "01" "07020" "110" " ... " title "#*#".
QString SyncHeaderLine(int applicationId, int appVersion, int databaseVersion, const QString &title);

// The lines of a change file, the header first (a byte-order mark skipped).
// Raises EError naming the file when it cannot be read.
QStringList ReadSyncFileLines(const QString &path);
// The same for a file's bytes already read.
QStringList SyncFileLines(QByteArray bytes);

// Writes a change file: UTF-8, every line ended by CR LF. Open and WriteLine
// raise EError naming the file when it cannot be created or written.
class SyncFileWriter {
public:
    explicit SyncFileWriter(const QString &path);
    ~SyncFileWriter();
    SyncFileWriter(const SyncFileWriter &) = delete;
    SyncFileWriter &operator=(const SyncFileWriter &) = delete;
    void Open();
    void WriteLine(const QString &line);
    void Close();
    const QString &Path() const { return FPath; }

private:
    void fail();
    QString FPath;
    QFile FFile;
};
