#include "database/KeptSearchTexts.h"

#include "database/DatabaseSchema.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace KeptSearchTexts {

namespace {

const QString Records = QStringLiteral("VRL_COLLECTION");
const QString TriggerName = QStringLiteral("VRL_COLLECTION_SEARCH_KEEP");

struct Field {
    const char *column;
    const char *asText;   // how the search reads it as text, when not the column itself
};

// The search box's text fields, matched from their start in its default mode.
const Field FromStartFields[] = {{"NAME", nullptr},   {"COU_NAME", nullptr},     {"SERIES", nullptr},
                                 {"COLOR", nullptr},  {"FORMAT", nullptr},       {"EMISSION", nullptr},
                                 {"INDEX_CUSTOM", nullptr}, {"CUSTOM1", nullptr}, {"CUSTOM2", nullptr},
                                 {"CUSTOM3", nullptr}};
// The numbers it always matches anywhere.
const Field AnywhereFields[] = {{"MICHEL_NUMBER", nullptr},
                                {"STANLEY_GIBBONS_NUMBER", nullptr},
                                {"SCOTT_NUMBER", nullptr},
                                {"YVERT_ET_TELLIER_NUMBER", nullptr},
                                {"AFA_NUMBER", nullptr},
                                {"WADP_WNS_NUMBER", nullptr},
                                {"CATALOG_NUMBER", nullptr},
                                {"CATALOG_NUMBER_2", nullptr},
                                {"UNIQUE_NUMBER", "CAST(%1 AS VARCHAR(20))"}};

int textLength(const Field &field)
{
    if (field.asText)
        return 20;
    const DatabaseSchema::Table *records = DatabaseSchema::FindTable(Records);
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    for (const DatabaseSchema::Column &column : records->columns)
        if (column.name == QLatin1String(field.column))
            return varchar.match(column.type).captured(1).toInt();
    return 0;
}

template <size_t N>
int keptLength(const Field (&fields)[N])
{
    int length = 0;
    for (const Field &field : fields)
        length += 1 + textLength(field);
    return length;
}

// The longest kept texts in bytes. Real values stay far below; a record
// with longer ones keeps none and is always looked at, so the rows stay
// short to read.
constexpr int FromStartBytes = 512;
constexpr int AnywhereBytes = 256;

// The fields in capitals (the engine's own UPPER, the very folding its
// case-insensitive matching does), so that a plain byte search finds them
// without folding every record's text on every search.
template <size_t N>
QString keptText(const Field (&fields)[N], const QString &row)
{
    QStringList parts;
    for (const Field &field : fields) {
        const QString column = row + QLatin1Char('.') + DatabaseSchema::ColumnIdentifier(QLatin1String(field.column));
        const QString text = field.asText ? QString::fromLatin1(field.asText).arg(column) : column;
        parts << QStringLiteral("'%1' || COALESCE(%2, '')").arg(Separator(), text);
    }
    return QStringLiteral("CAST(UPPER(%1) AS VARCHAR(%2) CHARACTER SET OCTETS)")
        .arg(parts.join(QStringLiteral(" || ")))
        .arg(keptLength(fields) * 4);
}

QString keptType(int bytes)
{
    return QStringLiteral("VARCHAR(%1) CHARACTER SET OCTETS").arg(bytes);
}

// The sort column kept beside the texts, as the records table defines it,
// so that a search sorted by it walks the kept table's own index.
QString nameDefinition()
{
    for (const DatabaseSchema::Column &column : DatabaseSchema::FindTable(Records)->columns)
        if (column.name == NameColumn()) {
            DatabaseSchema::Column kept = column;
            kept.notNull = false;
            kept.defaultValue.clear();
            return DatabaseSchema::ColumnDefinition(kept);
        }
    return {};
}

QStringList tableStatements()
{
    return {QStringLiteral("CREATE TABLE %1 (\n    COL_ID INTEGER NOT NULL,\n    %2,\n    %3 %4,\n    %5 %6\n)")
                .arg(TableName(), nameDefinition(), FromStartColumn(), keptType(FromStartBytes), AnywhereColumn(),
                     keptType(AnywhereBytes)),
            QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (COL_ID)").arg(TableName()),
            QStringLiteral("CREATE INDEX %1_NAME ON %1 (%2, COL_ID)").arg(TableName(), NameColumn())};
}

// The lengths too: "=" pads the shorter text, and a trailing blank matters
// to the search.
QString differs(const QString &variable, const QString &oldText)
{
    return QStringLiteral("OCTET_LENGTH(:%1) IS DISTINCT FROM OCTET_LENGTH(%2) OR :%1 IS DISTINCT FROM %2")
        .arg(variable, oldText);
}

// Whether both texts fit; a record with a longer one keeps neither.
QString fits(const QString &fromStart, const QString &anywhere)
{
    return QStringLiteral("OCTET_LENGTH(%1) <= %2 AND OCTET_LENGTH(%3) <= %4")
        .arg(fromStart)
        .arg(FromStartBytes)
        .arg(anywhere)
        .arg(AnywhereBytes);
}

QString triggerStatement()
{
    const QString name = DatabaseSchema::ColumnIdentifier(NameColumn());
    // The name compares as bytes: a change of case alone reorders it.
    const QString nameBytes = QStringLiteral("CAST(%1.") + name + QStringLiteral(" AS VARCHAR(%2) CHARACTER SET OCTETS)");
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\n"
                          "ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 21\n"
                          "AS\n"
                          "DECLARE VARIABLE V_FROM_START %3;\n"
                          "DECLARE VARIABLE V_ANYWHERE %4;\n"
                          "BEGIN\n"
                          "  IF (DELETING OR (UPDATING AND NEW.ID IS DISTINCT FROM OLD.ID)) THEN\n"
                          "    DELETE FROM %5 WHERE COL_ID = OLD.ID;\n"
                          "  IF (NOT DELETING) THEN\n"
                          "  BEGIN\n"
                          "    V_FROM_START = %6;\n"
                          "    V_ANYWHERE = %7;\n"
                          "    IF (INSERTING OR NEW.ID IS DISTINCT FROM OLD.ID OR %8 OR %9 OR %10) THEN\n"
                          "    BEGIN\n"
                          "      IF (NOT (%11)) THEN\n"
                          "      BEGIN\n"
                          "        V_FROM_START = NULL;\n"
                          "        V_ANYWHERE = NULL;\n"
                          "      END\n"
                          "      UPDATE OR INSERT INTO %5 (COL_ID, %12, %13, %14) VALUES (NEW.ID, NEW.%12, :V_FROM_START, :V_ANYWHERE)\n"
                          "        MATCHING (COL_ID);\n"
                          "    END\n"
                          "  END\n"
                          "END")
        .arg(TriggerName, Records, keptType(keptLength(FromStartFields) * 4), keptType(keptLength(AnywhereFields) * 4),
             TableName(), keptText(FromStartFields, QStringLiteral("NEW")), keptText(AnywhereFields, QStringLiteral("NEW")),
             differs(QStringLiteral("V_FROM_START"), keptText(FromStartFields, QStringLiteral("OLD"))),
             differs(QStringLiteral("V_ANYWHERE"), keptText(AnywhereFields, QStringLiteral("OLD"))))
        .arg(QStringLiteral("%1 IS DISTINCT FROM %2")
                 .arg(nameBytes.arg(QStringLiteral("NEW")).arg(textLength({"NAME", nullptr}) * 4),
                      nameBytes.arg(QStringLiteral("OLD")).arg(textLength({"NAME", nullptr}) * 4)),
             fits(QStringLiteral(":V_FROM_START"), QStringLiteral(":V_ANYWHERE")), name, FromStartColumn(),
             AnywhereColumn());
}

// Every record's texts in one pass.
QString fillStatement()
{
    const QString fromStart = keptText(FromStartFields, QStringLiteral("COL"));
    const QString anywhere = keptText(AnywhereFields, QStringLiteral("COL"));
    const QString fit = fits(fromStart, anywhere);
    return QStringLiteral("INSERT INTO %1 (COL_ID, %2, %3, %4) SELECT COL.ID, COL.%2, CASE WHEN %5 THEN %6 END, "
                          "CASE WHEN %5 THEN %7 END FROM %8 COL")
        .arg(TableName(), DatabaseSchema::ColumnIdentifier(NameColumn()), FromStartColumn(), AnywhereColumn(), fit,
             fromStart, anywhere, Records);
}

}

const QString &TableName()
{
    static const QString name = QStringLiteral("VRL_COLLECTION_SEARCH");
    return name;
}

QChar Separator()
{
    return QChar(0x1F);
}

QString KeptBytes(const QString &literal)
{
    return QStringLiteral("CAST(UPPER(%1) AS VARCHAR(%2) CHARACTER SET OCTETS)").arg(literal).arg(literal.size() * 4 + 8);
}

const QString &NameColumn()
{
    static const QString name = QStringLiteral("NAME");
    return name;
}

const QString &FromStartColumn()
{
    static const QString name = QStringLiteral("FROM_START");
    return name;
}

const QString &AnywhereColumn()
{
    static const QString name = QStringLiteral("ANYWHERE");
    return name;
}

QStringList SchemaStatements()
{
    return tableStatements() << triggerStatement();
}

Missing MissingStatements(TFDConnection &connection)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1' "
                                   "UNION ALL SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                   "WHERE RDB$TRIGGER_NAME = '%2'")
                        .arg(TableName(), TriggerName)))
        throw EError(SqlErrorText(query.lastError()));
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString());

    Missing missing;
    if (present.contains(TriggerName))
        return missing;
    // Without the trigger the kept texts may be stale: they are taken again.
    if (present.contains(TableName()))
        missing.fill << QStringLiteral("DELETE FROM ") + TableName();
    else
        missing.fill << tableStatements();
    missing.fill << fillStatement();
    missing.triggers << triggerStatement();
    return missing;
}

}
