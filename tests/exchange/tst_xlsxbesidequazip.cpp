// The XLSX export in a program that also links QuaZip: both write ZIP
// archives, and neither may take over the other's code.
#include "exchange/ReportTableExports.h"
#include "ReportTestTools.h"

#include <JlCompress.h>
#include <quazip.h>
#include <quazipfile.h>

#include <QTemporaryDir>
#include <QTest>

// Each library writes an archive in the same process, then the results are read back, the workbook
// by QuaZip and by a separate Python program.
class TestXlsxBesideQuaZip : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void bothWriteArchives();
};

void TestXlsxBesideQuaZip::bothWriteArchives()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString plain = folder.filePath(QStringLiteral("plain.txt"));
    QFile text(plain);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("zipped by QuaZip");
    // Closing writes out the buffered text; the file has to be complete before it is compressed.
    text.close();
    QVERIFY(JlCompress::compressFile(folder.filePath(QStringLiteral("q.zip")), plain));

    TReportCellGrid grid;
    // The markup characters have to be escaped in the sheet's XML, and the text 12.5 is meant to
    // arrive as a number.
    grid.Rows = {{QStringLiteral("Name"), QStringLiteral("Value")}, {QStringLiteral("Austria <b>&"), QStringLiteral("12.5")}};
    grid.ColumnLefts = {10, 60};
    const QString workbook = folder.filePath(QStringLiteral("r.xlsx"));
    QString error;
    QVERIFY2(ExportReportXlsx(grid, workbook, error), qPrintable(error));

    QuaZip zip(workbook);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QVERIFY(zip.getFileNameList().contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    zip.close();
    // extractFile returns the path of the file it wrote and an empty string on failure, so
    // comparing paths shows whether it worked.
    QCOMPARE(JlCompress::extractFile(folder.filePath(QStringLiteral("q.zip")), QStringLiteral("plain.txt"),
                                     folder.filePath(QStringLiteral("back.txt"))),
             folder.filePath(QStringLiteral("back.txt")));

    // Needs python3 with openpyxl. repr keeps text and numbers apart: the name is printed in
    // quotes, 12.5 without them.
    const QString cells = ToolOutput(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("import openpyxl,sys\n"
                                                     "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                     "print(repr(ws['A2'].value), repr(ws['B2'].value))"),
                                      workbook}).trimmed();
    QCOMPARE(cells, QStringLiteral("'Austria <b>&' 12.5"));
}

QTEST_GUILESS_MAIN(TestXlsxBesideQuaZip)
#include "tst_xlsxbesidequazip.moc"
