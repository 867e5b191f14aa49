/*
 * Checks that EError hands back its text unchanged, line break included, and that enumerators of
 * the framework types keep their numbers.
 */
#include "framework/TarnTypes.h"

#include <QRegularExpression>
#include <QTest>

class TestTypes : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void errorCarriesItsText()
    {
        try {
            throw EError(QStringLiteral("Error at Applying Data.\nForm: x"));
        } catch (const EError &e) {
            QCOMPARE(e.message(), QStringLiteral("Error at Applying Data.\nForm: x"));
        }
    }
    void enumerationValues()
    {
        // Reordering the enumerators or inserting one before these would shift the values.
        QCOMPARE(int(gaSave), 0);
        QCOMPARE(int(gaLoad), 1);
        QCOMPARE(int(gaDefault), 2);
        QCOMPARE(int(fbtMain), 0);
    }
};

QTEST_GUILESS_MAIN(TestTypes)
#include "tst_types.moc"
