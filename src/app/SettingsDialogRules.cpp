/*
 * Works out what the settings dialog needs: money formats, skin styles and the effect of a changed
 * omit-word list. For the last, the result of DiffOmitWords goes to OmitWordStatements, which
 * makes two UPDATE statements per word, and ApplyOmitWordChanges runs them. Only that last step
 * touches the database.
 */
#include "SettingsDialogRules.h"

#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "framework/SqlQuote.h"
#include "framework/TarnTypes.h"

QStringList DisplayFormatsFor(const QString &c)
{
    // Each entry holds the positive and the negative format, parted by ";". With "EUR" the third
    // one reads ",0.00 EUR;-,0.00 EUR".
    return {
        ",0.00## " + c + ";-,0.00## " + c,
        ",0.## " + c + ";-,0.## " + c,
        ",0.00 " + c + ";-,0.00 " + c,
        c + " ,0.00##;" + c + " -,0.00## ",
        c + " ,0.##;" + c + " -,0.## ",
        c + " ,0.00;" + c + " -,0.00 ",
        QStringLiteral(",0.00##;-,0.00##"),
        QStringLiteral(",0.##;-,0.##"),
        QStringLiteral(",0.00;-,0.00"),
    };
}

int SkinStyleOf(const QString &skinName)
{
    if (!skinName.contains(u"Office"))
        return 1;
    if (skinName.contains(u"2007"))
        return 0;
    if (skinName.contains(u"2010"))
        return 1;
    if (skinName.contains(u"2013"))
        return 2;
    if (skinName.contains(u"2016"))
        return 3;
    // An Office skin with none of the four years gets the same style as a skin outside Office.
    return 1;
}

TOmitWordChanges DiffOmitWords(const QStringList &list, const QStringList &stored)
{
    // Here list is the earlier state and stored the new one: "the", "a" against "the", "der" gives
    // "a" as removed and "der" as added. A word that changed only its case appears in neither.
    TOmitWordChanges changes;
    for (const QString &word : list)
        if (!stored.contains(word, Qt::CaseInsensitive))
            changes.Removed << word;
    for (const QString &word : stored)
        if (!list.contains(word, Qt::CaseInsensitive))
            changes.Added << word;
    return changes;
}

namespace {

QStringList statementsFor(const QString &word, bool added)
{
    // For "the" the prefix is "the " with 4 characters, so the test compares characters 1 to 4 and
    // the rest starts at 5. The blank in the prefix keeps a name such as "theatre" from matching.
    const QString prefix = word + QLatin1Char(' ');
    const QString length = QString::number(prefix.size());
    const QString rest = QString::number(prefix.size() + 1);
    QStringList statements;
    for (const char *column : {"NAME", "SERIES"}) {
        const QString col = QString::fromLatin1(column);
        const QString starts = "(SUBSTRING(" + col + " FROM 1 FOR " + length + ") = " + SqlQuoted(prefix) + ")";
        if (added) {
            // The engine pads the shorter side of "=" with blanks, so a name
            // that is just the word needs the non-blank rest test.
            const QString tail = "TRIM(SUBSTRING(" + col + " FROM " + rest + " FOR 200))";
            statements << "UPDATE VRL_COLLECTION SET " + col + "_SORT = " + tail + " WHERE " + starts + " AND "
                              + tail + " <> '';";
        } else {
            statements << "UPDATE VRL_COLLECTION SET " + col + "_SORT = " + col + " WHERE " + starts + ";";
        }
    }
    return statements;
}

}

QStringList OmitWordStatements(const TOmitWordChanges &changes)
{
    QStringList statements;
    for (const QString &word : changes.Added)
        statements << statementsFor(word, true);
    for (const QString &word : changes.Removed)
        statements << statementsFor(word, false);
    return statements;
}

void ApplyOmitWordChanges(TFDScript &script, const TOmitWordChanges &changes)
{
    script.Clear();
    for (const QString &statement : OmitWordStatements(changes))
        script.Add(statement);
    // Nothing is executed unless the whole script validates first.
    const bool ok = script.ValidateAll() && script.ExecuteAll();
    if (TFDConnection *connection = script.Connection(); connection && connection->InTransaction())
        connection->Commit();
    // The general text covers a failure for which the runner recorded no entry, since first()
    // needs a list that is not empty.
    if (!ok)
        throw EError(script.Failures().isEmpty() ? QStringLiteral("The sort names could not be updated.")
                                                 : script.Failures().first().Message);
}
