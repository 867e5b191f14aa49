#pragma once

#include "framework/TextEncoding.h"

#include <QString>
#include <QStringList>

#include <vector>

// An ini file with Windows semantics: "[Section]" lines, "Key=Value" lines,
// section and key names compared without regard to letter case, values
// stored raw (no escaping; blanks around them are dropped on reading).
//
// The whole file is held in memory line by line, so that lines the reader
// does not understand (comments, junk, lines without "=") survive a save and
// a file saved without changes keeps its bytes: its encoding, BOM and line
// ends. New files are UTF-8 without BOM with LF line ends. A section that
// appears twice reads as one; the first of duplicate keys wins.
//
// Changes go to disk with UpdateFile(), and at the latest when the object is
// destroyed.
class IniFile {
public:
    // Reads the file when it exists; a missing file is an empty ini.
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &FileName() const { return FFileName; }
    // Why the last read or save failed; empty when it did not.
    const QString &LastError() const { return FLastError; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A missing key or a value that is not a decimal integer gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    // A name that would not read back is refused with false: an empty name,
    // a line break, "=" in a key, a key starting with "[" or ";". Line breaks
    // in a value become blanks, so that a value never starts a line of its own.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    // Written as 1 or 0.
    bool WriteBool(const QString &section, const QString &key, bool value);

    // Section names in file order, each once.
    QStringList ReadSections() const;
    // The keys of a section in file order, each once.
    QStringList ReadSection(const QString &section) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Removes the section (every copy of it) with its keys.
    void EraseSection(const QString &section);
    // Removes the key (every copy of it) from the section.
    void DeleteKey(const QString &section, const QString &key);

    // Writes the file when something changed (atomically: a failed save
    // leaves the old file whole). A file that exists but could not be read
    // is never overwritten. Returns false, with LastError(), on failure.
    bool UpdateFile();

    TextEncoding Encoding() const { return FEncoding; }

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        QString text;
        QString ending; // "\r\n", "\n", or "" for a last line without one
        LineKind kind = LineKind::Other;
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed
    };

    void parse(const QString &text);
    static Line makeLine(const QString &text, const QString &ending);
    // Index of the first line of the key in the section, or -1.
    qsizetype findKey(const QString &section, const QString &key) const;
    // Index after which a new key of the section goes, or -1 without the section.
    qsizetype insertionPoint(const QString &section) const;
    void insertLine(qsizetype index, const QString &text);
    void appendLine(const QString &text);
    QString newLineEnding() const;
    void removeLines(const std::vector<qsizetype> &indexes);

    QString FFileName;
    QString FLastError;
    std::vector<Line> FLines;
    TextEncoding FEncoding = TextEncoding::Utf8;
    bool FModified = false;
    bool FUnreadable = false;
};
