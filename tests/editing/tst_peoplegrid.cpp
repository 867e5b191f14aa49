/*
 * Puts two people, one with a note and one without, into a table in memory and shows them in a
 * grid. The note line is checked twice, first as the text the grid reports and then as ink in a
 * picture of the viewport, so a preview that is computed but not painted is caught as well.
 */
#include "GridInk.h"

#include "database/CachedDataSet.h"
#include "editing/ui/PeopleGrid.h"
#include "support/FailOnWarning.h"

#include <QImage>
#include <QTest>

class TestPeopleGrid : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // A person's note shows on one line under the row's cells; a person
    // without a note leaves that line blank.
    void notePreviewUnderTheRow()
    {
        TMemTable people(QStringLiteral("tabPeople"));
        for (const char *field : {"NAME", "EMAIL", "PHONE", "ADDRESS", "NOTE"})
            people.AddFieldDef(QLatin1String(field), QMetaType::QString, 200);
        people.CreateDataSet();
        people.Append();
        people.SetValue(QStringLiteral("NAME"), QStringLiteral("Anna"));
        // The line break inside the note must become one space and the one at its end must vanish.
        people.SetValue(QStringLiteral("NOTE"), QStringLiteral("Trades at the\r\nSunday fair\n"));
        people.Post();
        people.Append();
        people.SetValue(QStringLiteral("NAME"), QStringLiteral("Bert"));
        people.Post();
        people.First();

        PeopleGrid grid(people, {{QStringLiteral("NAME"), QStringLiteral("Name")}}, nullptr);
        grid.resize(400, 200);
        grid.show();
        // Row positions and the grab below need a grid that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.NotePreview(0), QStringLiteral("Trades at the Sunday fair"));
        QCOMPARE(grid.NotePreview(1), QString());

        // Without a current row the rows' lower lines differ only by the note.
        grid.setCurrentIndex(QModelIndex());
        grid.clearSelection();
        const QImage shot = grid.viewport()->grab().toImage();
        const auto inkIn = [&shot](int top, int bottom) { return GridInk(shot, top, bottom); };
        // The upper half of a row holds the cells and the lower half the note.
        const int half = grid.rowHeight(0) / 2;
        const int first = grid.rowViewportPosition(0);
        const int second = grid.rowViewportPosition(1);
        // A row must have room for two lines of text, or the halves would mean nothing.
        QVERIFY(grid.rowHeight(0) >= 2 * grid.fontMetrics().height());
        QVERIFY(inkIn(first + half, first + grid.rowHeight(0) - 1) > 0);
        QCOMPARE(inkIn(second + half, second + grid.rowHeight(1) - 1), 0);
        QVERIFY(inkIn(second, second + half) > 0); // Bert's name above
    }
};

QTEST_MAIN(TestPeopleGrid)
#include "tst_peoplegrid.moc"
