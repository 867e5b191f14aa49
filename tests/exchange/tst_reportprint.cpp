// Printing a report to a real print queue: a private CUPS server with a
// cups-pdf printer, whose PDF is read back with pdftotext.
#include "ReportFixture.h"
#include "ReportTestTools.h"

#include "database/FDConnection.h"
#include "exchange/ReportPainter.h"
#include "exchange/ui/FormVorelMainReport.h"
#include "framework/TarnSettings.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <numeric>
#include <memory>
#include <pwd.h>
#include <unistd.h>

// The fixture is built once: initTestCase starts the server, points the process at it and opens a
// database, and the single test then prints through that server. Members are destroyed in reverse
// order of declaration, so the QProcess goes before the temporary folder it works in.
class TestReportPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void printGoesToTheQueue();

private:
    bool startPrintServer(QString &error);
    QStringList printedFiles() const;
    // The X characters are replaced with random ones, and the folder is deleted along with this
    // object.
    QTemporaryDir FServerHome{QDir::tempPath() + QStringLiteral("/vcups-XXXXXX")};
    QString FServerFolder;
    QProcess FServer;
    // This folder lies outside the temporary server folder, so PDFs from earlier runs may already
    // be there. The test therefore looks for a new name and not for any PDF.
    QString FOutputFolder;
    std::unique_ptr<TFDConnection> FConnection;
    TSettings FSettings;
};

namespace {

// Returns an empty string on success and a message otherwise, so callers can chain writes by
// testing isEmpty().
QString WriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + path;
    file.write(text.toUtf8());
    return QString();
}

// Pages are compared by their ink per pixel row, where the two renderers'
// glyph shapes no longer matter but every line of text still does.
constexpr int ComparedDpi = 30;

// Gives one ink sum per row: 0 for a white row, up to 60 * 255 = 15300 for a black one.
QVector<double> RowInk(const QImage &image)
{
    // Scaling to 60 x 60 gives both renderers' images the same number of rows even if their pixel
    // sizes differ by rounding. Smooth scaling averages the pixels, so thin strokes still leave
    // some ink.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8).scaled(60, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVector<double> rows;
    for (int y = 0; y < grey.height(); ++y) {
        double ink = 0;
        for (int x = 0; x < grey.width(); ++x)
            ink += 255 - qGray(grey.pixel(x, y));
        rows << ink;
    }
    return rows;
}

// The page number counts from 1, as pdftoppm does. An empty result means that no readable image
// was produced.
QVector<double> PrintedRowInk(const QString &pdf, int number)
{
    // The picture is written beside the PDF, but its .png ending keeps it out of printedFiles().
    const QString prefix = QFileInfo(pdf).dir().filePath(QStringLiteral("printed-page"));
    const QString page = QString::number(number);
    // With -singlefile the output is named exactly prefix.png, without a page number, which is the
    // name loaded below.
    ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-q"), QStringLiteral("-r"), QString::number(ComparedDpi),
                                            QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                            QStringLiteral("-f"), page, QStringLiteral("-l"), page, pdf, prefix});
    const QImage image(prefix + QStringLiteral(".png"));
    // The image is already in memory here. Removing the file keeps the next call from reading this
    // page if its own conversion yields nothing.
    QFile::remove(prefix + QStringLiteral(".png"));
    return image.isNull() ? QVector<double>() : RowInk(image);
}

// Draws the page at the same resolution as PrintedRowInk, so the two results can be compared row
// by row.
QVector<double> DrawnRowInk(const TReportPage &page)
{
    // 30 / 25.4 is about 1.181 dots per mm, so a sheet of 210 x 297 mm becomes 248 x 351 pixels.
    const double dotsPerMm = ComparedDpi / 25.4;
    QImage image(qRound(page.PaperSize.width() * dotsPerMm), qRound(page.PaperSize.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // Text sized in points follows the image's own resolution. Without these two values it would
    // be drawn for the default one and the lines would be out of scale with the page.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // A new QImage holds uninitialised pixels, which would count as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The callback returns empty data for whatever number it is asked, so the drawing needs no
    // database access.
    DrawReportPage(painter, page, dotsPerMm, [](qint64) { return QByteArray(); });
    painter.end();
    return RowInk(image);
}

// Pearson correlation: 1 for the same pattern, whatever its overall darkness. {0, 10, 20} and {5,
// 10, 15} give 100 / sqrt(200 * 50) = 1. The second list must be at least as long as the first. A
// list without variation gives NaN, which fails both kinds of comparison in the test.
double Correlation(const QVector<double> &first, const QVector<double> &second)
{
    const auto mean = [](const QVector<double> &values) { return std::accumulate(values.begin(), values.end(), 0.0) / values.size(); };
    const double firstMean = mean(first);
    const double secondMean = mean(second);
    double product = 0, firstSquares = 0, secondSquares = 0;
    for (int i = 0; i < first.size(); ++i) {
        product += (first[i] - firstMean) * (second[i] - secondMean);
        firstSquares += (first[i] - firstMean) * (first[i] - firstMean);
        secondSquares += (second[i] - secondMean) * (second[i] - secondMean);
    }
    return product / std::sqrt(firstSquares * secondSquares);
}

} // namespace

// Writes the configuration, starts cupsd, waits for its socket and then adds the queue. On false,
// error holds the reason.
bool TestReportPrint::startPrintServer(QString &error)
{
    const QDir folder(FServerFolder);
    for (const char *sub : {"spool", "cache", "state", "log", "tmp", "conf"})
        folder.mkpath(QLatin1String(sub));
    // Qt's flags use one hex digit each for owner, user, group and other, so 0x7777 opens the
    // folder to everyone. It is not an octal mode.
    QFile::setPermissions(folder.filePath(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777));
    const QString socket = folder.filePath(QStringLiteral("cups.sock"));
    const QString conf = folder.filePath(QStringLiteral("conf/cupsd.conf"));
    const QString files = folder.filePath(QStringLiteral("conf/cups-files.conf"));
    // The socket is the only address listened on, so the server takes no network port and cannot
    // clash with a system CUPS.
    error = WriteFile(conf, QStringLiteral("Listen %1\nLogLevel warn\n"
                                           "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                                           "<Location /admin>\n Order allow,deny\n Allow all\n</Location>\n")
                                .arg(socket));
    if (error.isEmpty())
        error = WriteFile(files, QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                                "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                                "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                                     .arg(FServerFolder));
    if (!error.isEmpty())
        return false;
    // With -f cupsd stays in the foreground and remains the child of FServer. As a daemon it would
    // detach, and cleanupTestCase could not stop it.
    FServer.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
    if (!FServer.waitForStarted(10000)) {
        error = QStringLiteral("cupsd does not start");
        return false;
    }
    // A started process is not yet a listening one, so the socket file is polled for up to 15
    // seconds before lpadmin needs it.
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(socket) && waited.elapsed() < 15000)
        QTest::qWait(50);
    // Qt's print plugin and lpadmin both find this server through CUPS_SERVER.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // Placed after -p, the -E option enables the queue and lets it accept jobs; before it, it
    // would ask for encryption. The queue name must match the one expected in printGoesToTheQueue.
    const QString added = ToolOutput(QStringLiteral("lpadmin"),
                                     {QStringLiteral("-p"), QStringLiteral("VoreliaPdf"), QStringLiteral("-v"),
                                      QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                      QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-E")});
    if (added.startsWith(QLatin1String("<failed>"))) {
        error = added;
        return false;
    }
    return true;
}

// Returns bare file names in name order. The list is empty while the folder does not exist yet.
QStringList TestReportPrint::printedFiles() const
{
    return QDir(FOutputFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

void TestReportPrint::initTestCase()
{
    // cups-pdf writes as root only, into the job owner's home folder.
    if (geteuid() != 0)
        QSKIP("printing to a PDF queue needs root (cups-pdf)");
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
        QSKIP("printer-driver-cups-pdf is not installed");
    // The home folder comes from the account database, so a changed HOME variable has no effect on
    // it.
    FOutputFolder = QString::fromLocal8Bit(getpwuid(geteuid())->pw_dir) + QStringLiteral("/PDF");
    // A local socket's path has at most 107 characters: the server lives in
    // a short temporary folder, not in the test's deep home.
    QVERIFY(FServerHome.isValid());
    // QTemporaryDir creates its folder for the owner alone. The permissions below widen it to 0755
    // before the server starts.
    FServerFolder = FServerHome.path();
    // The queue's filters run as another user and must reach the spool.
    QFile::setPermissions(FServerFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                             | QFileDevice::ExeOther);
    QString error;
    QVERIFY2(startPrintServer(error), qPrintable(error));

    // The number of records matters, as the test requires a report of exactly two pages.
    const QString path = CreateCollectionFixture(QStringLiteral("report_print"), NumberedStampRows(60));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
    FSettings.UserReporsPath = TestPaths::freshFolder(QStringLiteral("userreports")) + QLatin1Char('/');
}

void TestReportPrint::cleanupTestCase()
{
    // The server may not have been started at all, for example after a skip. Waiting lets it
    // finish before its folder is removed.
    if (FServer.state() != QProcess::NotRunning) {
        FServer.terminate();
        FServer.waitForFinished(10000);
    }
}

// Qt Test forgets these patterns after each test function, so they are set here and not in
// initTestCase.
void TestReportPrint::init()
{
    // The offscreen platform cannot size or raise the busy windows; any other
    // warning fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
}

void TestReportPrint::printGoesToTheQueue()
{
    // Seeing this queue alone shows that CUPS_SERVER took effect and that the job cannot reach one
    // of the machine's own printers.
    QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList{QStringLiteral("VoreliaPdf")});
    const QStringList before = printedFiles();

    TfrmVorelMainReport form(*FConnection, FSettings);
    QStringList messages;
    // Messages are collected instead of shown, so a failure in printing ends up in the test's
    // output.
    form.ShowMessage = [&messages](const QString &message) { messages << message; };
    form.FsMainFormFilter = QStringLiteral(" WHERE (COL.ID > 100)");
    form.resize(900, 700);
    form.show();
    // Pages may not be ready right after show(). An empty field converts to 0, so this waits until
    // there is something to print.
    QTRY_VERIFY(form.edtPageCount->text().toInt() > 0);
    auto *print = form.findChild<QToolButton *>(QStringLiteral("btnPrint"));
    QVERIFY(print);
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

    QStringList printed;
    // The comma expression reads the folder again at each poll. The file may appear before it is
    // complete, so the page count is polled separately below.
    QTRY_VERIFY_WITH_TIMEOUT((printed = printedFiles(), printed.size() > before.size()), 60000);
    QString file;
    for (const QString &name : printed)
        if (!before.contains(name))
            file = QDir(FOutputFolder).filePath(name);
    // The text of a printed page cannot be read back (the queue's converter
    // draws glyphs as pictures), so the printed pages are compared with the
    // report's own drawing of them.
    QTRY_VERIFY_WITH_TIMEOUT(ToolOutput(QStringLiteral("pdfinfo"), {file})
                                 .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n")
                                                                  .arg(form.Pages().Count()))),
                             30000);
    // Each printed page has its own page's lines, not the other's.
    QCOMPARE(form.Pages().Count(), 2);
    // PDF pages count from 1 and the report's pages from 0, so page 1 here belongs to Page(0)
    // below.
    const QVector<double> printedFirst = PrintedRowInk(file, 1);
    const QVector<double> printedLast = PrintedRowInk(file, 2);
    QVERIFY(!printedFirst.isEmpty() && !printedLast.isEmpty());
    const QVector<double> drawnFirst = DrawnRowInk(form.Pages().Page(0));
    const QVector<double> drawnLast = DrawnRowInk(form.Pages().Page(1));
    // The two matching pairs come first, then the two crossed ones; the text is shown only on
    // failure.
    const QString figures = QStringLiteral("%1 %2 %3 %4")
                                .arg(Correlation(printedFirst, drawnFirst))
                                .arg(Correlation(printedLast, drawnLast))
                                .arg(Correlation(printedFirst, drawnLast))
                                .arg(Correlation(printedLast, drawnFirst));
    // The crossed pairs must differ as well: if the first page were printed twice, the second
    // printed page would correlate highly with drawnFirst.
    QVERIFY2(Correlation(printedFirst, drawnFirst) > 0.9 && Correlation(printedLast, drawnLast) > 0.9
                 && Correlation(printedFirst, drawnLast) < 0.6 && Correlation(printedLast, drawnFirst) < 0.6,
             qPrintable(figures));
    // Reached only when every check has passed; after a failure the PDF stays in the folder.
    QFile::remove(file);
}

// The form is made of widgets, so this main creates a full QApplication. The moc include is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestReportPrint)
#include "tst_reportprint.moc"
