/*
 * Keeps an ini file in memory as a list of lines, each with its original text and line end beside
 * the kind, name and value that makeLine reads from it. The constructor decodes and parses the
 * file; lookups then walk FLines from the top, noting at each header whether the wanted section
 * has begun. Writers change or insert lines and set FModified, and UpdateFile joins texts and ends
 * again and encodes them. Lines that were not touched therefore go back as they came.
 */
#include "framework/IniFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool validSectionName(const QString &section)
{
    return !section.trimmed().isEmpty() && !hasLineBreak(section);
}

bool validKeyName(const QString &key)
{
    const QString k = key.trimmed();
    // Refuses what makeLine would read differently: key "a=b" with value "c" would come back as
    // key "a" with value "b=c", and a leading "[" or ";" would make the line a header or a
    // comment.
    return !k.isEmpty() && !hasLineBreak(k) && !k.contains(u'=') && !k.startsWith(u'[') && !k.startsWith(u';');
}

QString oneLine(const QString &value)
{
    QString v = value;
    // The pair goes first so that it becomes one blank and not two.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v;
}

} // namespace

IniFile::IniFile(const QString &fileName) : FFileName(fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Remembered so that UpdateFile refuses to replace contents that were never read.
        FUnreadable = true;
        FLastError = QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString());
        return;
    }
    const DecodedText decoded = DecodeText(file.readAll());
    FEncoding = decoded.encoding;
    parse(decoded.text);
}

IniFile::~IniFile()
{
    // A destructor has no result to return, so a failed last save is only logged. Call UpdateFile
    // beforehand where the outcome matters.
    if (FModified && !UpdateFile())
        qWarning().noquote() << FLastError;
}

void IniFile::parse(const QString &text)
{
    qsizetype start = 0;
    // Text that ends in a line break adds no empty line after it, because start then equals the
    // size. A last line without a break keeps an empty ending.
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', start);
        if (newline < 0) {
            FLines.push_back(makeLine(text.mid(start), QString()));
            break;
        }
        // The "\r" goes into the ending, not the text. The first test keeps the look back inside
        // the current line, and inside the text when it opens with a line break.
        const bool crlf = newline > start && text.at(newline - 1) == u'\r';
        const qsizetype end = crlf ? newline - 1 : newline;
        FLines.push_back(makeLine(text.mid(start, end - start), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")));
        start = newline + 1;
    }
}

IniFile::Line IniFile::makeLine(const QString &text, const QString &ending)
{
    Line line;
    line.text = text;
    line.ending = ending;
    // Trimming serves the reading only; line.text keeps its indentation for the save.
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        // The last bracket closes the name, so "[a]b]" names section "a]b". A header without a
        // closing bracket stays an Other line and does not end the section before it.
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    if (trimmed.startsWith(u';'))
        return line;
    // The first "=" divides the line: "a=b=c" has key "a" and value "b=c". A line starting with
    // "=" has no key and stays Other.
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals > 0) {
        const QString key = trimmed.left(equals).trimmed();
        if (!key.isEmpty()) {
            line.kind = LineKind::Key;
            line.name = key;
            line.value = trimmed.mid(equals + 1).trimmed();
        }
    }
    return line;
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    const QString k = key.trimmed();
    const QString s = section.trimmed();
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i) {
        const Line &line = FLines[i];
        // Set anew at each header, so the search goes on into a later copy of the same section.
        if (line.kind == LineKind::Section)
            inSection = sameName(line.name, s);
        else if (inSection && line.kind == LineKind::Key && sameName(line.name, k))
            return i;
    }
    return -1;
}

qsizetype IniFile::insertionPoint(const QString &section) const
{
    const QString s = section.trimmed();
    qsizetype header = -1;
    // Stops at the first matching header, so new keys go to the first copy of a repeated section.
    for (qsizetype i = 0; i < qsizetype(FLines.size()) && header < 0; ++i) {
        if (FLines[i].kind == LineKind::Section && sameName(FLines[i].name, s))
            header = i;
    }
    if (header < 0)
        return -1;
    // After the section's last key, so blank lines before the next section stay there.
    qsizetype last = header;
    for (qsizetype i = header + 1; i < qsizetype(FLines.size()) && FLines[i].kind != LineKind::Section; ++i) {
        if (FLines[i].kind == LineKind::Key)
            last = i;
    }
    // The header's own index when the section has no keys. With the header at 0, keys at 1 and 2
    // and a blank line at 3, the result is 2 and the caller inserts at 3.
    return last;
}

QString IniFile::newLineEnding() const
{
    // The first line end found sets the style for added lines, so a file with CRLF goes on with
    // CRLF.
    for (const Line &line : FLines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return QStringLiteral("\n");
}

void IniFile::insertLine(qsizetype index, const QString &text)
{
    const QString ending = newLineEnding();
    Line line = makeLine(text, ending);
    if (index >= qsizetype(FLines.size())) {
        // Without this the new text would run on from the last line: "a=1" and "b=2" would be
        // saved as "a=1b=2".
        if (!FLines.empty() && FLines.back().ending.isEmpty())
            FLines.back().ending = ending;
        line.ending = ending;
        FLines.push_back(line);
        return;
    }
    FLines.insert(FLines.begin() + index, line);
}

void IniFile::appendLine(const QString &text)
{
    insertLine(qsizetype(FLines.size()), text);
}

void IniFile::removeLines(const std::vector<qsizetype> &indexes)
{
    // Erases from the back, as each removal shifts the lines after it. The indexes must therefore
    // be in ascending order, as both callers collect them.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        FLines.erase(FLines.begin() + *it);
    if (!indexes.empty())
        FModified = true;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = findKey(section, key);
    return i < 0 ? defaultValue : FLines[i].value;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    bool ok = false;
    const int value = FLines[i].value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // A value such as "yes" is no integer and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (!validSectionName(section) || !validKeyName(key)) {
        FLastError = QStringLiteral("Cannot write key \"%1\" of section \"%2\" to %3: the name cannot be stored in an ini file")
                         .arg(key, section, FFileName);
        return false;
    }
    // Brought to the form makeLine stores, so that the comparison below is of like with like.
    const QString v = oneLine(value).trimmed();
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        Line &line = FLines[existing];
        // An equal value leaves FModified alone, so the file is not rewritten and a line such as
        // "Key = 1" keeps its blanks.
        if (line.value == v)
            return true;
        const QString ending = line.ending;
        // Keeps the key's spelling from the file and the line's own end, but not the blanks around
        // "=".
        line = makeLine(line.name + u'=' + v, ending);
        FModified = true;
        return true;
    }
    const QString text = key.trimmed() + u'=' + v;
    const qsizetype after = insertionPoint(section);
    if (after >= 0) {
        insertLine(after + 1, text);
    } else {
        // Sets a new section off by an empty line, unless the file is empty or already ends in a
        // blank one.
        if (!FLines.empty() && !FLines.back().text.trimmed().isEmpty())
            appendLine(QString());
        appendLine(u'[' + section.trimmed() + u']');
        appendLine(text);
    }
    FModified = true;
    return true;
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::ReadSections() const
{
    QStringList sections;
    for (const Line &line : FLines) {
        if (line.kind != LineKind::Section)
            continue;
        // Names differing only in case count as one, and the first spelling is kept.
        const bool known = std::any_of(sections.cbegin(), sections.cend(),
                                       [&](const QString &s) { return sameName(s, line.name); });
        if (!known)
            sections.append(line.name);
    }
    return sections;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    const QString s = section.trimmed();
    QStringList keys;
    bool inSection = false;
    for (const Line &line : FLines) {
        if (line.kind == LineKind::Section) {
            inSection = sameName(line.name, s);
        } else if (inSection && line.kind == LineKind::Key) {
            const bool known =
                std::any_of(keys.cbegin(), keys.cend(), [&](const QString &k) { return sameName(k, line.name); });
            if (!known)
                keys.append(line.name);
        }
    }
    return keys;
}

bool IniFile::SectionExists(const QString &section) const
{
    // The insertion point is at least the header's index, so a section without keys exists too.
    return insertionPoint(section) >= 0;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

void IniFile::EraseSection(const QString &section)
{
    const QString s = section.trimmed();
    std::vector<qsizetype> doomed;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i) {
        if (FLines[i].kind == LineKind::Section)
            inSection = sameName(FLines[i].name, s);
        // Tested after the flag is set, so the header goes as well, with the comments and blank
        // lines up to the next header.
        if (inSection)
            doomed.push_back(i);
    }
    removeLines(doomed);
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    std::vector<qsizetype> doomed;
    bool inSection = false;
    // Goes through the whole file, since a copy left behind would become the key's value once the
    // first was gone.
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i) {
        const Line &line = FLines[i];
        if (line.kind == LineKind::Section)
            inSection = sameName(line.name, s);
        else if (inSection && line.kind == LineKind::Key && sameName(line.name, k))
            doomed.push_back(i);
    }
    // An empty list changes nothing and does not mark the file as modified.
    removeLines(doomed);
}

bool IniFile::UpdateFile()
{
    if (!FModified)
        return true;
    if (FUnreadable) {
        FLastError = QStringLiteral("Not saving %1: it exists but could not be read").arg(FFileName);
        return false;
    }
    QString text;
    for (const Line &line : FLines)
        text += line.text + line.ending;
    std::optional<QByteArray> bytes = EncodeText(text, FEncoding);
    if (!bytes) {
        // A character the file's old encoding lacks: keep it rather than the encoding.
        FEncoding = TextEncoding::Utf8;
        bytes = EncodeText(text, FEncoding);
    }
    QSaveFile file(FFileName);
    // QSaveFile writes to a temporary file, and commit() puts it in place only after the whole
    // write succeeded. On failure FModified stays set, so a later call or the destructor tries
    // again.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        FLastError = QStringLiteral("Cannot save %1: %2").arg(FFileName, file.errorString());
        return false;
    }
    FModified = false;
    FLastError.clear();
    return true;
}
