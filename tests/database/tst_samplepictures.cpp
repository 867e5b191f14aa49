#include "database/SeedData.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

// The shipped sample pictures: a paper rectangle with an inner frame and the
// denomination. Text that does not fit runs across the frame into the strip of
// plain paper beside it, so that strip must hold the paper colour only.
class TestSamplePictures : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void denominationsStayInsideTheFrame()
    {
        QFile file(TestPaths::sourceDir() + QStringLiteral("/resources/Resource/SampleData.dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> records = ReadSampleRecords(file.readAll());
        QVERIFY(!records.isEmpty());

        constexpr int jpegNoise = 80; // the fitted pictures stay below 40, cut text above 160
        for (const QStringList &record : records) {
            const QImage picture = QImage::fromData(QByteArray::fromBase64(record.at(32).toLatin1()));
            QCOMPARE(picture.size(), QSize(96, 120));
            const QColor paper = picture.pixelColor(8, 60);
            int worst = 0;
            for (int y = 7; y <= 112; ++y) {
                for (const int x : {7, 8, 9, 86, 87, 88}) {
                    const QColor c = picture.pixelColor(x, y);
                    worst = qMax(worst, qMax(qAbs(c.red() - paper.red()),
                                             qMax(qAbs(c.green() - paper.green()), qAbs(c.blue() - paper.blue()))));
                }
            }
            if (worst > jpegNoise)
                QFAIL(qPrintable(QStringLiteral("\"%1\" (%2) runs past the frame").arg(record.at(5), record.at(0))));
        }
    }
};

QTEST_MAIN(TestSamplePictures)
#include "tst_samplepictures.moc"
