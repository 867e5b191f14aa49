/*
 * Supplies the data for the export tests and a way to read their results with an outside program.
 * The SQL text fills a collection with three records, and the catalogues list the fields a form
 * can offer for them. A test builds its database from the rows, hands the catalogues to a form or
 * its state, and may then let Python parse the file that was written.
 */
#pragma once

#include "../collection/CollectionFixture.h"
#include "exchange/ExportCatalogue.h"

#include <QProcess>
#include <QString>

// Records for the exports: awkward text (delimiters, quotes, line breaks,
// non-ASCII), statuses, keywords, holdings valued as stored, a purchase
// without a person and pictures.
inline QString ExportFixtureRows()
{
    // Every linked row belongs to record 42. Record 43 has a country name without a COU_ID and no
    // picture; 1234567 has just a name and a picture. The keyword links run Ships, Birds while the
    // tests expect "Birds|Ships", so link order cannot pass for the right order.
    return QString::fromUtf8(R"(
INSERT INTO VRL_COUNTRY (ID, NAME) VALUES (7, 'Österreich');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (1, 'Ships');
INSERT INTO VRL_KEYWORDS (ID, NAME) VALUES (2, 'Birds');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (1, 'Anna');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, ISSUED_YEAR, DESCRIPTION, OVERPRINT)
  VALUES (42, 'Semi;colon "quoted"', 7, 'Österreich', 1900, 'first line' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'second line', -1);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME, ISSUED_YEAR) VALUES (43, 'O''Brien', 'Chilé', 1925);
INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (1234567, 'Tulip');
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (1, 42, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (2, 42, 3);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (1, 1, 42);
INSERT INTO VRL_COL_KEY_LINK (ID, KEY_ID, COL_ID) VALUES (2, 2, 42);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, QUANTITY_HAVE, VALUE_PRICE) VALUES (1, 42, 'Used', 2, 1.5);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CONDITION, QUANTITY_HAVE, VALUE_PRICE) VALUES (2, 42, 'Mint', 1, 4);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM, PEO_ID) VALUES (1, 42, 3, 3.5, 1);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, PURCHASE_QUANTITY, PURCHASE_SUM) VALUES (2, 42, 1, 2);
UPDATE VRL_COLLECTION SET IMAGE = x'FFD8FF00112233' WHERE ID = 42;
UPDATE VRL_COLLECTION SET IMAGE = x'FFD8FF00445566' WHERE ID = 1234567;
)");
}

// A small catalogue as the scratch module gives it, in its order.
inline TExportCatalogues ExportTestCatalogues()
{
    TExportCatalogues catalogues;
    // The picker tests rely on these sizes: nine here, then three, three and two.
    catalogues.Main = {{"NAME", "Name"}, {"COU_ID", "Country"}, {"SERIES", "Series"}, {"ISSUED_YEAR", "Year of Issue"},
                       {"DESCRIPTION", "Description"}, {"KEYWORDS", "Keywords"}, {"STATUS_NAME", "Status"},
                       {"OVERPRINT", "Overprint"}, {"SUM_VALUE_PRICE", "Price (SUM)"}};
    catalogues.Quantities = {{"CONDITION", "Condition"}, {"QUANTITY_HAVE", "Have - Quantity"}, {"VALUE_PRICE", "Price"}};
    // PEO_NAME comes again in Sales with another caption, so a field name is unique only within
    // its own list.
    catalogues.Purchases = {{"PURCHASE_QUANTITY", "Purchase Quantity"}, {"PURCHASE_SUM", "Purchase Sum"},
                            {"PEO_NAME", "Purchased From"}};
    catalogues.Sales = {{"SALE_SUM", "Sale Sum"}, {"PEO_NAME", "Sold To"}};
    return catalogues;
}

// Runs a Python program with arguments; its standard output, or "<failed>"
// with its errors.
inline QString PythonOutput(const QString &program, const QStringList &arguments = {})
{
    QProcess process;
    // After -c the caller's arguments start at sys.argv[1].
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), program} + arguments);
    // A false here also covers a python3 that cannot be started.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<failed> ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}
