/*
 * Checks the status helpers from three sides: which picture of an image list a status maps to,
 * where a cell's marks lie and which one a point hits, and how the comma-separated id and name
 * lists change and read as text. The badge test on words builds a data module to look at real
 * pixels; the other tests call free functions with plain values. Hit tests feed the rectangles of
 * the geometry functions straight into StatusMarkAt, so drawing and clicking are held to the same
 * numbers. The class keeps no members, so its tests do not depend on each other's order.
 */
#include "collection/StatusListUpkeep.h"
#include "collection/StatusMarkGeometry.h"
#include "collection/StatusMarks.h"

#include "framework/DataModuleTarnel.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QtTest>

// What the status cells draw, where their marks lie, and how the loaded
// rows' status lists follow a change.
class TestStatusMarks : public QObject {
    Q_OBJECT

private slots:
    void badgeSetOfEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("first");
        // Pairs of language and first picture. The sets lie 8 pictures apart, because a language
        // has four unlit badges followed by four lit ones. Languages 6 and 7 share the set at 0
        // with language 1.
        const QList<QPair<int, int>> sets{{1, 0},   {2, 16}, {3, 56}, {4, 48},  {5, 24}, {6, 0},  {7, 0},  {8, 8},
                                          {9, 80},  {10, 32}, {11, 64}, {12, 40}, {13, 72}, {14, 88}, {15, 96}};
        for (const auto &[language, first] : sets)
            QTest::addRow("language %d", language) << language << first;
        // A language number outside the table falls back to the set at 0 instead of failing.
        QTest::addRow("unknown") << 0 << 0;
    }
    void badgeSetOfEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, first);
        // These two calls pin both ends of a set: kind 1 unlit is its first picture, and kind 4
        // lit is 4 + 3 = 7 further on.
        QCOMPARE(GetStatusImageIndex(QStringLiteral("1"), false, language), first);
        QCOMPARE(GetStatusImageIndex(QStringLiteral("4"), true, language), first + 7);
    }

    void badgesAndMarksOfARecord()
    {
        // Spanish, STATUS_ID "1,4": Have and Sell lit.
        const QVariant ids(QStringLiteral("1,4"));
        QList<int> pictures;
        for (int k = 1; k <= 4; ++k)
            pictures << GetStatusImageIndex(QString::number(k), SystemStatusLit(ids, k), 3);
        // The set of language 3 starts at 56. Kinds 1 and 4 are lit and gain 4: 56 + 0 + 4 = 60
        // and 56 + 3 + 4 = 63. Kinds 2 and 3 stay unlit at 57 and 58.
        QCOMPARE(pictures, (QList<int>{60, 57, 58, 63}));
        // A kind outside 1 to 4, or an empty one, gives 0 and not the start of the language's set.
        // 0 is also a real picture, so a caller cannot tell the two apart by the result.
        QCOMPARE(GetStatusImageIndex(QStringLiteral("5"), true, 3), 0);
        QCOMPARE(GetStatusImageIndex(QString(), true, 3), 0);
        // A record without any status holds a null value, which must read as unlit.
        QVERIFY(!SystemStatusLit(QVariant(), 1));

        // Custom statuses of colours 3 and 5, the record carries 5.
        const QVariant custom(QStringLiteral("5"));
        // Custom pictures come in pairs per colour, unlit before lit: 2 * 3 = 6 for the unlit
        // colour 3, and 2 * 5 + 1 = 11 for the lit colour 5.
        QCOMPARE(CustomStatusImageIndex(3, CustomStatusLit(custom, 3)), 6);
        QCOMPARE(CustomStatusImageIndex(5, CustomStatusLit(custom, 5)), 11);
        // Items are compared whole, so "15" does not light status 5. The next check shows that
        // blanks around the list do no harm.
        QVERIFY(!CustomStatusLit(QStringLiteral("15"), 5));
        QVERIFY(CustomStatusLit(QStringLiteral(" 3,15 "), 15));
    }

    void badgesBearTheirLanguagesWords()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        const TImageList &badges = module.ImageListStatus32;
        const QImage english = badges.Pixmap(GetStatusImageIndex(QStringLiteral("1"), true, 1)).toImage();
        const QImage german = badges.Pixmap(GetStatusImageIndex(QStringLiteral("1"), true, 10)).toImage();
        // By the index table above, language 6 leads to picture 4, the same one as language 1,
        // while language 10 leads to 32 + 4 = 36.
        const QImage croatian = badges.Pixmap(GetStatusImageIndex(QStringLiteral("1"), true, 6)).toImage();
        QVERIFY(english != german);
        // A language without texts (Croatian is not offered) shows the English words.
        QCOMPARE(croatian, english);
        const QList<QPair<int, QColor>> lit{{1, QColor(0x7AB842)}, {2, QColor(0xF7923E)}, {3, QColor(0x54B7DD)}};
        for (const auto &[kind, colour] : lit) {
            const QImage badge = badges.Pixmap(GetStatusImageIndex(QString::number(kind), true, 10)).toImage();
            // The fill colour is probed close to the left edge, at half the height of a 16 pixel
            // badge. Row 24 lies below the badge and has to stay transparent, or the picture would
            // cover what is drawn under it.
            QCOMPARE(badge.pixelColor(1, 8), colour);
            QCOMPARE(badge.pixelColor(16, 24).alpha(), 0);
            // An unlit badge has the same grey for all three kinds, whatever its lit colour is.
            QCOMPARE(badges.Pixmap(GetStatusImageIndex(QString::number(kind), false, 10)).toImage().pixelColor(1, 8),
                     QColor(0xDADADA));
        }
    }

    void markRectanglesOfTheViews()
    {
        const StatusCell table{QRect(100, 40, 134, 20), 0, 0};
        const QVector<QRect> system = SystemStatusMarkRects(StatusView::Details, table);
        // Marks are 32 by 16, start one pixel inside the cell and repeat every 33 pixels. The
        // fourth one therefore starts at 100 + 1 + 3 * 33 = 200.
        QCOMPARE(system.value(0), QRect(101, 41, 32, 16));
        QCOMPARE(system.value(3), QRect(200, 41, 32, 16));
        const QVector<QRect> column = SystemStatusMarkRects(StatusView::DetailsPicture, {QRect(0, 0, 90, 90), 0, 0});
        // In the picture table the system marks stand in one column, 17 pixels apart: 1 + 3 * 17 =
        // 52.
        QCOMPARE(column.value(3), QRect(1, 52, 32, 16));
        const QVector<QRect> card = SystemStatusMarkRects(StatusView::CardDetails, {QRect(10, 0, 300, 18), 110, 0});
        // The cell's second value moves the marks to the right: 10 + 110 + 1 = 121.
        QCOMPARE(card.value(0).left(), 121);

        // Picture table, ten custom statuses: columns of 4, 4 and 2.
        const QVector<QRect> ten = CustomStatusMarkRects(StatusView::DetailsPicture, {QRect(0, 0, 100, 100), 0, 0}, 10);
        // Counts marks by column: left edges 1, 34 and 67 give (left - 1) / 33 = 0, 1 and 2. A
        // fourth column would index past the three entries. A column ends after four marks even
        // though a fifth would still fit into the height of 100.
        QList<int> perColumn{0, 0, 0};
        for (const QRect &mark : ten)
            ++perColumn[(mark.left() - 1) / 33];
        QCOMPARE(perColumn, (QList<int>{4, 4, 2}));

        // Picture cards 300 wide with three custom statuses: shift 99.
        QCOMPARE(CardPictureCustomShift(300, 3), 99);
        // The shift of 99 is added to the usual margin of one pixel, hence 100.
        QCOMPARE(CustomStatusMarkRects(StatusView::CardPicture, {QRect(0, 0, 300, 18), 0, 300}, 3).value(0).left(), 100);
        // The shifts fit (width - 34 * marks) / 2: (300 - 102) / 2 = 99 for three marks. Here 60 -
        // 68 is negative, and the shift stays at 0 so that the marks do not start left of the
        // card.
        QCOMPARE(CardPictureCustomShift(60, 2), 0);
        // Four system marks: (300 - 136) / 2 = 82.
        QCOMPARE(CardPictureSystemShift(300), 82);
    }

    void hitsFollowTheMarks_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("offset");   // from the cell's left and top
        // Hits count from 1, and 0 means that no mark was met. The count column matters to the
        // custom rows; the system rows leave it at 0.
        QTest::addColumn<int>("hit");
        const int details = int(StatusView::Details);
        const int picture = int(StatusView::DetailsPicture);
        QTest::newRow("Have") << details << false << 0 << QPoint(1, 5) << 1;
        QTest::newRow("left edge") << details << false << 0 << QPoint(0, 5) << 0;
        QTest::newRow("L + 33 gap") << details << false << 0 << QPoint(33, 5) << 0;
        QTest::newRow("L + 34 Wish") << details << false << 0 << QPoint(34, 5) << 2;
        // The fourth mark covers offsets 100 to 131, so this is its last pixel and the next row is
        // the first one past it.
        QTest::newRow("Sell") << details << false << 0 << QPoint(131, 5) << 4;
        QTest::newRow("after Sell") << details << false << 0 << QPoint(132, 5) << 0;
        QTest::newRow("column Trade") << picture << false << 0 << QPoint(10, 40) << 3;
        // The third mark covers rows 35 to 50 and the fourth starts at 52, which leaves 51 between
        // them.
        QTest::newRow("column gap") << picture << false << 0 << QPoint(10, 51) << 0;
        QTest::newRow("column Sell") << picture << false << 0 << QPoint(10, 60) << 4;
        // Offset 40 lies in the second column (34 to 65) and 20 in its second mark (18 to 33).
        // With four marks in the first column this is number 4 + 2 = 6.
        QTest::newRow("picture custom 6") << picture << true << 10 << QPoint(40, 20) << 6;
        QTest::newRow("picture X' 64 column 2") << picture << true << 10 << QPoint(64, 5) << 5;
        // This spot would belong to an eleventh mark, the third of the third column, but there are
        // ten.
        QTest::newRow("picture beyond count") << picture << true << 10 << QPoint(80, 40) << 0;
        // Marks drawn 33 apart: the 10th mark's right edge is still the 10th.
        QTest::newRow("10th right edge") << details << true << 11 << QPoint(9 * 33 + 32, 5) << 10;
        QTest::newRow("11th") << details << true << 11 << QPoint(10 * 33 + 1, 5) << 11;
        QTest::newRow("no custom") << details << true << 0 << QPoint(5, 5) << 0;
    }
    void hitsFollowTheMarks()
    {
        QFETCH(int, view);
        QFETCH(bool, custom);
        QFETCH(int, count);
        QFETCH(QPoint, offset);
        QFETCH(int, hit);
        // The cell lies away from the origin, so a rectangle that forgot the cell's own position
        // would miss the point.
        const StatusCell cell{QRect(200, 30, 500, 100), 0, 0};
        const QVector<QRect> marks = custom ? CustomStatusMarkRects(StatusView(view), cell, count)
                                            : SystemStatusMarkRects(StatusView(view), cell);
        QCOMPARE(StatusMarkAt(marks, cell.rect.topLeft() + offset), hit);
    }

    void listUpkeep_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("newIds");
        QTest::addColumn<QString>("newNames");
        // The id 3 is the second item, so the second name goes with it. Both lists must keep the
        // same length and order.
        QTest::newRow("clear middle") << "1,3,4" << "Have,Trade,Sell" << "3" << false << "1,4" << "Have,Sell";
        QTest::newRow("clear last item") << "1,3" << "Have,Trade" << "3" << false << "1" << "Have";
        QTest::newRow("clear only") << "5" << "Blue" << "5" << false << "" << "";
        QTest::newRow("clear missing") << "1,4" << "Have,Sell" << "2" << false << "1,4" << "Have,Sell";
        // A substring removal would damage "11"; the item has to match as a whole.
        QTest::newRow("clear whole item only") << "11,1" << "A,B" << "1" << false << "11" << "A";
        QTest::newRow("set on empty") << "" << "" << "1" << true << "1" << "Have";
        // A new status goes to the end. The list keeps the order of setting and is not sorted by
        // id.
        QTest::newRow("set appends") << "1,4" << "Have,Sell" << "2" << true << "1,4,2" << "Have,Sell,Wish";
        QTest::newRow("set twice") << "1,2" << "Have,Wish" << "2" << true << "1,2" << "Have,Wish";
    }
    void listUpkeep()
    {
        QFETCH(QString, ids);
        QFETCH(QString, names);
        QFETCH(QString, item);
        QFETCH(bool, set);
        QFETCH(QString, newIds);
        QFETCH(QString, newNames);
        // The id serves as index into the names. Ids past the end give an empty name, which does
        // no harm because just the rows that set a status use it, and those have ids 1 and 2.
        const QString name = QStringList{QString(), QStringLiteral("Have"), QStringLiteral("Wish")}.value(item.toInt());
        const StatusListPair lists = set ? StatusListsWith({ids, names}, item, name) : StatusListsWithout({ids, names}, item);
        QCOMPARE(lists.ids, newIds);
        QCOMPARE(lists.names, newNames);
        // The variant for a single list must agree with the one that keeps ids and names together.
        QCOMPARE(set ? StatusListWith(ids, item) : StatusListWithout(ids, item), newIds);
    }

    void exportAndPrintTexts()
    {
        const QString word = QStringLiteral("Status");
        QCOMPARE(StatusExportText(QStringLiteral("Have,Sell"), true, word), QStringLiteral("Status:               Have/ Sell"));
        // Without a status the export keeps the label and its colon but drops the padding.
        QCOMPARE(StatusExportText(QVariant(), true, word), QStringLiteral("Status:"));
        QCOMPARE(StatusExportText(QStringLiteral("Have,Trade"), false, word), QStringLiteral("Have/ Trade"));
        const QStringList names{QStringLiteral("Have"), QStringLiteral("Wish"), QStringLiteral("Trade"), QStringLiteral("Sell")};
        // The first argument chooses the form: 0 shortens names to their first letter, 1 writes
        // them out, 2 puts the label in front and 3 prints nothing.
        QCOMPARE(StatusPrintText(0, QStringLiteral("Have,Trade"), word, names), QStringLiteral("H/ T"));
        QCOMPARE(StatusPrintText(1, QStringLiteral("Have,Trade"), word, names), QStringLiteral("Have/ Trade"));
        QCOMPARE(StatusPrintText(2, QStringLiteral("Sell"), word, names), QStringLiteral(" Status:               Sell"));
        // Unlike the export, the printed label loses its colon when there is no status.
        QCOMPARE(StatusPrintText(2, QVariant(), word, names), QStringLiteral(" Status"));
        QCOMPARE(StatusPrintText(3, QVariant(), word, names), QString());
    }
};

// The badge test handles pixmaps, which need a GUI application object, so the variant without one
// would not do.
QTEST_MAIN(TestStatusMarks)
#include "tst_statusmarks.moc"
