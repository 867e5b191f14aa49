// Makes a realistic collection file for the browse benchmark, starting from
// a new database as the program creates it:
//   bench_make_collection [--records N] [--out file.fdb] [--without-kept-search]
// 100,000 records by default. Records carry countries, years, series,
// catalogue numbers and texts; holdings, purchases, sales, statuses and
// keywords hang below them, and a fifth carry a small picture.
// --without-kept-search makes the kept search texts' trigger inactive, to
// show what keeping them costs the inserts.
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnTypes.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>
#include <cstdio>

namespace {

// Generate works in two stages on one connection: lookup rows (own statuses, people) are committed
// first, then the records go in by batches of 10,000, each followed at once by its child rows.
// Pick draws from the word tables below, Inserter wraps one prepared INSERT, and BatchStatements
// holds the six that one transaction needs. Children point to their record by the loop's id and
// take their own ids from running counters, which later set the generators. Failures travel as
// EError up to main, which prints them and returns 1.
const char *const kWords[] = {"Bird", "Rose", "Eagle", "Ship", "King", "Queen", "Tower", "Bridge", "River",
                              "Mountain", "Flower", "Horse", "Lion", "Castle", "Train", "Plane", "Church",
                              "Harbour", "Butterfly", "Olympic", "Football", "Christmas", "Easter", "Owl",
                              "Forest", "Lake", "Map", "Flag", "Poet", "Painter", "Composer", "Scientist"};
const char *const kColours[] = {"Red", "Blue", "Green", "Yellow", "Brown", "Violet", "Black", "Multicolour",
                                "Orange", "Carmine", "Olive", "Ultramarine"};
const char *const kFormats[] = {"Stamp", "Block", "Sheet", "Souvenir Sheet", "Booklet", "Cover", "Postcard"};
const char *const kPerforations[] = {"11", "11 1/2", "12", "13", "13 1/2", "14", "Imperforate", "Comb 13 1/4"};
const char *const kAlbums[] = {"Album 1", "Album 2", "Album 3", "Stockbook A", "Stockbook B", ""};
const char *const kConditions[] = {"Mint", "Extra Fine (EF)", "Very Fine (VF)", "Fine (F)", "Average (AVG)"};

// Gives 38 characters, braces included. The value comes from the system's randomness and not from
// the seeded generator, so GUIDs differ between two runs whose other values repeat.
QString Guid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// N is deduced from the array itself, so a table can grow without another change here. bounded
// leaves out its upper limit, which keeps the index within 0 to N-1. Each call uses up one draw.
template <typename T, size_t N>
QString Pick(QRandomGenerator &random, T (&items)[N])
{
    return QString::fromUtf8(items[random.bounded(int(N))]);
}

// Encodes twelve JPEGs once, for the records to share, so the encoding cost does not grow with the
// number of records.
QList<QByteArray> MakePictures(QRandomGenerator &random)
{
    QList<QByteArray> pictures;
    for (int i = 0; i < 12; ++i) {
        QImage image(120, 90, QImage::Format_RGB32);
        // Steps of 30 degrees give twelve different hues, 0 to 330.
        image.fill(QColor::fromHsv(i * 30, 120, 200));
        QPainter painter(&image);
        // A plain fill would compress to very little; the random lines give each JPEG some detail
        // to store.
        for (int line = 0; line < 40; ++line) {
            painter.setPen(QColor::fromRgb(random.generate()));
            painter.drawLine(random.bounded(120), random.bounded(90), random.bounded(120), random.bounded(90));
        }
        // The painter has to let go of the image before it is saved, so that the drawing is
        // complete.
        painter.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 80);
        pictures << buffer.data();
    }
    return pictures;
}

// One INSERT, prepared once and run for many rows. Values are bound purely by position: the list
// given to Run has to follow the order of the question marks.
class Inserter {
public:
    Inserter(QSqlDatabase db, const QString &sql) : FQuery(db)
    {
        // The SQL goes into the message because six statements are prepared in a row, and the
        // database's text alone might not tell which one failed.
        if (!FQuery.prepare(sql))
            throw EError(SqlErrorText(FQuery.lastError()) + "\n" + sql);
    }
    void Run(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            FQuery.bindValue(i, values.at(i));
        if (!FQuery.exec())
            throw EError(SqlErrorText(FQuery.lastError()));
    }

private:
    QSqlQuery FQuery;
};

// Prepared statements belong to the transaction they were prepared in, so
// each batch of records prepares its own.
struct BatchStatements {
    // The column order here is a contract with the value lists in Generate. The record statement
    // has 26 columns but takes 24 values, since the last two are literal zeros. The two link
    // tables differ: status takes COL_ID before STA_ID, keyword takes KEY_ID before COL_ID.
    explicit BatchStatements(QSqlDatabase db)
        : record(db, "INSERT INTO VRL_COLLECTION (ID, NAME, NAME_SORT, COU_ID, COU_NAME, SERIES, SERIES_SORT, "
                     "ISSUED_YEAR, DENOMINATION, PRINT_RUN, COLOR, EMISSION, FORMAT, MICHEL_NUMBER, MICHEL_NUMBER_K, "
                     "SCOTT_NUMBER, SCOTT_NUMBER_K, PERFORATION, ISSUED_DATE, DESCRIPTION, RECORD_ADDED, "
                     "UNIQUE_NUMBER, UNIQUE_GUID, IMAGE, STAMP_IMPORT_TYPE, SYNC) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
          holding(db, "INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, CONDITION, QUANTITY_HAVE, "
                      "QUANTITY_WISH, QUANTITY_TRADE, QUANTITY_SELL, VALUE_SELL, VALUE_PRICE, VALUE_CATALOG, "
                      "LOCATION_ALBUM, LOCATION_ALBUM_PAGE, STAMP_TYPE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          purchase(db, "INSERT INTO VRL_COLLECTION_PURCHASES (ID, UNIQUE_GUID, COL_ID, PURCHASE_DATE, PURCHASE_VALUE, "
                       "PURCHASE_QUANTITY, PURCHASE_SUM, PEO_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          sale(db, "INSERT INTO VRL_COLLECTION_SALES (ID, UNIQUE_GUID, COL_ID, SALE_DATE, SALE_VALUE, SALE_QUANTITY, "
                   "SALE_SUM, PEO_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          status(db, "INSERT INTO VRL_COL_STA_LINK (ID, UNIQUE_GUID, COL_ID, STA_ID) VALUES (?, ?, ?, ?)"),
          keyword(db, "INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID) VALUES (?, ?, ?, ?)")
    {
    }
    Inserter record, holding, purchase, sale, status, keyword;
};

// An invalid QVariant is bound as NULL. Both arguments are evaluated before the call, so a random
// draw inside value is used up even when the result is NULL.
QVariant OrNull(bool present, const QVariant &value)
{
    return present ? value : QVariant();
}

// Returns the first column of the leading rows, in the order of the select. Fewer rows than count
// are accepted; none at all is an error.
QList<int> Ids(TFDConnection &connection, const QString &select, int count)
{
    QSqlQuery query(connection.Db());
    if (!query.exec(select))
        throw EError(SqlErrorText(query.lastError()));
    QList<int> ids;
    // The size is tested before next(), so no row beyond count is fetched.
    while (ids.size() < count && query.next())
        ids << query.value(0).toInt();
    // The callers draw from these lists and take a remainder by their size, which an empty list
    // would not allow.
    if (ids.isEmpty())
        throw EError("The new database holds no rows for: " + select);
    return ids;
}

// Replaces whatever file is at path. Expects at least one record, which main has checked.
void Generate(const QString &path, int records, bool withoutKeptSearch)
{
    // With a fixed seed, runs of the same size draw the same sequence. Adding, removing or moving
    // a draw changes everything generated after it.
    QRandomGenerator random(20261215);
    // With no earlier file there, remove just returns false.
    QFile::remove(path);
    // Made as the program makes a new database (without its sample records),
    // so that the program opens it like any other.
    TFDConnection connection(QStringLiteral("generator"));
    if (!CreateDatabaseFile(path, false, connection, nullptr))
        throw EError("The database could not be created.");
    connection.SetDatabase(path);
    connection.Open();
    // This comes before the first record so that it holds for all the inserts. Nothing below turns
    // the trigger on again, so it is still inactive in the finished file.
    if (withoutKeptSearch)
        connection.ExecSQLCommitted(QStringLiteral("ALTER TRIGGER VRL_COLLECTION_SEARCH_KEEP INACTIVE"));

    connection.StartTransaction();
    // Two statuses of the user's own, with colours, beside the built-in ones.
    const int customTags = connection.ExecSQLScalar("SELECT ID FROM VRL_STATUS WHERE NAME = 'Custom Tags'").toInt();
    QList<int> ownStatuses;
    for (const auto &[name, colour] : {std::pair{"Rare", 2}, std::pair{"Gift", 5}}) {
        // The id is appended before the row is written, so the position, size() + 1, becomes 2 for
        // Rare and 3 for Gift.
        ownStatuses << int(connection.NextGeneratorValue("VRL_STATUS_ID_GEN"));
        connection.ExecSQL("INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) "
                           "VALUES (?, ?, ?, ?, 0, ?, ?, 0)",
                           {ownStatuses.last(), Guid(), QString::fromLatin1(name), customTags, colour, ownStatuses.size() + 1});
    }
    // The record loop picks an index from 0 to 3 in this list, so it relies on all four statuses
    // being present.
    const QList<int> systemStatuses =
        Ids(connection, "SELECT ID FROM VRL_STATUS WHERE SYS_INDEX BETWEEN 1 AND 4 ORDER BY SYS_INDEX", 4);
    // The order matters for the countries: the loop favours low positions, so the countries with
    // the lowest ids get the most records.
    const QList<int> countryIds = Ids(connection, "SELECT ID FROM VRL_COUNTRY ORDER BY ID", 250);
    const QList<int> keywordIds = Ids(connection, "SELECT ID FROM VRL_KEYWORDS ORDER BY ID", 300);
    // Runs parallel to countryIds: the same position gives the id and the name. Records store
    // both, and this saves a query for each record.
    QStringList countryNames;
    for (int id : countryIds)
        countryNames << connection.ExecSQLScalar("SELECT NAME FROM VRL_COUNTRY WHERE ID = ?", {id}).toString();
    const int countries = int(countryIds.size()), keywords = int(keywordIds.size()), people = 60;
    // People get the ids 1 to 60 outright, which lets purchases and sales draw a PEO_ID as 1 +
    // bounded(people) without looking anything up.
    for (int i = 1; i <= people; ++i)
        connection.ExecSQL("INSERT INTO VRL_PEOPLE (ID, UNIQUE_GUID, NAME) VALUES (?, ?, ?)",
                           {i, Guid(), QStringLiteral("Dealer %1").arg(i)});
    connection.Commit();

    // Made before the timer starts, so the reported seconds leave the encoding out.
    const QList<QByteArray> pictures = MakePictures(random);
    connection.StartTransaction();
    // Held by pointer so that the set can be destroyed and built again at each batch boundary.
    auto statements = std::make_unique<BatchStatements>(connection.Db());
    // Each counter is raised before use, so it is at once the last id given in its table and the
    // total printed at the end.
    int holdings = 0, purchases = 0, sales = 0, statusLinks = 0, keywordLinks = 0;
    QElapsedTimer timer;
    timer.start();
    for (int id = 1; id <= records; ++id) {
        const QString name = Pick(random, kWords) + QLatin1Char(' ') + Pick(random, kWords);
        // Squaring the draw crowds records into the first countries. With 250 countries a draw of
        // 0.5 gives 0.25 * 250 = 62.5, cut to 62, so country 63: half the records fall in the
        // first quarter of the list. The result counts from 1, hence the country - 1 below.
        const int country = 1 + int(std::pow(random.generateDouble(), 2.0) * countries) % countries;
        const int countryId = countryIds.at(country - 1);
        // Gives 1840 to 2024.
        const int year = 1840 + random.bounded(185);
        const QString series = QStringLiteral("%1 %2").arg(Pick(random, kWords)).arg(year);
        const int michel = random.bounded(1, 6000);
        const bool hasPicture = random.bounded(5) == 0;
        // A braced list is evaluated from left to right, so the column order also fixes the order
        // of the draws. Days stop at 28 to be valid in any month. The optional UNIQUE_NUMBER is
        // built from the id and so cannot repeat. A record without a picture binds a null that
        // still carries the byte array type.
        statements->record.Run({id, name, name.toUpper(), countryId, countryNames.at(country - 1), series, series.toUpper(), year,
                    QStringLiteral("%1 c").arg(random.bounded(1, 500)), random.bounded(10000, 5000000),
                    Pick(random, kColours), QStringLiteral("Issue %1").arg(year), Pick(random, kFormats),
                    QString::number(michel) + (random.bounded(4) == 0 ? "a" : ""), michel,
                    QString::number(random.bounded(1, 4000)), random.bounded(1, 4000), Pick(random, kPerforations),
                    QDate(year, 1 + random.bounded(12), 1 + random.bounded(28)),
                    OrNull(random.bounded(3) == 0, QStringLiteral("Issued for the %1 of %2, printed in sheets of 50.")
                                                       .arg(Pick(random, kWords), countryNames.at(country - 1))),
                    QDate(2020, 1, 1).addDays(random.bounded(2000)),
                    OrNull(random.bounded(2) == 0, 100000 + id), Guid(),
                    hasPicture ? QVariant(pictures.at(random.bounded(pictures.size()))) : QVariant(QMetaType(QMetaType::QByteArray))});
        // Four records in five have holdings. The integer division gives 0 for draws 0 to 69 and 1
        // for 70 to 99, so three in ten of those get a second row: about 1.04 holdings per record
        // overall.
        const int holdingRows = random.bounded(100) < 80 ? 1 + random.bounded(100) / 70 : 0;
        for (int h = 0; h < holdingRows; ++h)
            statements->holding.Run({++holdings, Guid(), id, Pick(random, kConditions), random.bounded(4), random.bounded(2),
                         random.bounded(2), random.bounded(2), random.bounded(1, 2000) / 100.0,
                         random.bounded(1, 2000) / 100.0, random.bounded(1, 5000) / 100.0, Pick(random, kAlbums),
                         QString::number(random.bounded(1, 60)), h == 0 ? "Mint" : "Used"});
        // Three records in ten have one purchase, of 1 to 3 pieces at 0.10 to 29.99 each; the sum
        // is stored beside them.
        if (random.bounded(10) < 3) {
            const int quantity = 1 + random.bounded(3);
            const double value = random.bounded(10, 3000) / 100.0;
            statements->purchase.Run({++purchases, Guid(), id, QDate(2015, 1, 1).addDays(random.bounded(3000)), value, quantity,
                          value * quantity, 1 + random.bounded(people)});
        }
        if (random.bounded(10) == 0) {
            const double value = random.bounded(10, 3000) / 100.0;
            statements->sale.Run({++sales, Guid(), id, QDate(2018, 1, 1).addDays(random.bounded(2000)), value, 1, value,
                      1 + random.bounded(people)});
        }
        // The two status draws are independent: a record can have a built-in status, one of the
        // user's own, both or neither.
        if (random.bounded(10) < 7)
            statements->status.Run({++statusLinks, Guid(), id, systemStatuses.at(random.bounded(4))});
        if (random.bounded(10) < 2)
            statements->status.Run({++statusLinks, Guid(), id, ownStatuses.at(random.bounded(2))});
        // Draws 0, 1 or 2 keywords, one per record on average.
        for (int k = random.bounded(3); k > 0; --k)
            statements->keyword.Run({++keywordLinks, Guid(), keywordIds.at(random.bounded(keywords)), id});
        // The statements go first, then their transaction ends, and the new set is prepared only
        // once the next one has begun. When the number of records is a multiple of 10,000, the
        // last boundary opens a batch that stays empty, and the commit after the loop closes it.
        if (id % 10000 == 0) {
            statements.reset();
            connection.Commit();
            connection.StartTransaction();
            statements = std::make_unique<BatchStatements>(connection.Db());
            std::fprintf(stderr, "%d records, %.0f s\n", id, timer.elapsed() / 1000.0);
        }
    }
    statements.reset();
    connection.Commit();
    // The rows above carry their IDs: the generators continue after them.
    for (const auto &[generator, last] :
         {std::pair{"VRL_COLLECTION_ID_GEN", records}, std::pair{"VRL_COLLECTION_QUANTITES_ID_GEN", holdings},
          std::pair{"VRL_COLLECTION_PURCHASES_ID_GEN", purchases}, std::pair{"VRL_COLLECTION_SALES_ID_GEN", sales},
          std::pair{"VRL_COL_STA_LINK_ID_GEN", statusLinks}, std::pair{"VRL_COL_KEY_LINK_ID_GEN", keywordLinks},
          std::pair{"VRL_PEOPLE_ID_GEN", people}})
        connection.ExecSQL(QStringLiteral("SET GENERATOR %1 TO %2").arg(QLatin1String(generator)).arg(last));
    connection.Close();
    // The seconds also include setting the generators and closing the file. Progress goes to
    // stderr, so stdout carries this summary alone.
    std::printf("%s: %d records, %d holdings, %d purchases, %d sales, %d status links, %d keyword links, %.1f s\n",
                qPrintable(path), records, holdings, purchases, sales, statusLinks, keywordLinks,
                timer.elapsed() / 1000.0);
}

}

int main(int argc, char **argv)
{
    // Qt reads this when the application object is built, so it has to be set before that. It lets
    // the program run without a display and overrides a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetupFirebirdLock();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"records", "Number of records (default 100000).", "n", "100000"});
    parser.addOption({"out", "Database file to write.", "file"});
    parser.addOption({"without-kept-search", "Make the kept search texts' trigger inactive."});
    parser.process(app);
    bool ok = false;
    const int records = parser.value("records").toInt(&ok);
    // ok is false for text that is no number and for one too large for an int. Wrong usage returns
    // 2, a failure while generating returns 1.
    if (!ok || records < 1) {
        std::fprintf(stderr, "--records needs a positive number\n");
        return 2;
    }
    const QString out = parser.isSet("out") ? parser.value("out")
                                            : QStringLiteral("bench_collection_%1.fdb").arg(records);
    try {
        Generate(QFileInfo(out).absoluteFilePath(), records, parser.isSet("without-kept-search"));
    } catch (const EError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
