/*
 * Checks that footer cells stay under their table columns and that footer texts are painted and
 * cleared. Each test builds its own Grid, which stacks a view and its footer in one shown host
 * widget, then changes the view alone and compares left edges measured in the host's coordinates.
 */
#include "framework/ui/GridFooter.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// A footer under a real table view, shown offscreen.
class TestGridFooter : public QObject {
    Q_OBJECT

    struct Grid {
        // As parent of view and footer, the host deletes both, so the raw pointers need no delete.
        QWidget host;
        // Twelve columns of 80 pixels make 960, far wider than the 400 pixel host, so the view can
        // scroll sideways.
        QStandardItemModel model{3, 12};
        QTableView *view;
        GridFooter *footer;
        Grid()
        {
            auto *layout = new QVBoxLayout(&host);
            layout->setSpacing(0);
            view = new QTableView(&host);
            view->setModel(&model);
            footer = new GridFooter(view, &host);
            layout->addWidget(view);
            layout->addWidget(footer);
            host.resize(400, 200);
            host.show();
            for (int column = 0; column < 12; ++column)
                view->setColumnWidth(column, 80);
            QVERIFY(QTest::qWaitForWindowExposed(&host));
        }
        // The cell's left edge in the view's own coordinates.
        int headerLeft(int column) const
        {
            // Mapped to the host just as footerLeft does, so both numbers share one origin. The
            // section's viewport position already allows for scrolling and moved sections.
            const QHeaderView *header = view->horizontalHeader();
            return header->mapTo(&host, QPoint(header->sectionViewportPosition(column), 0)).x();
        }
        int footerLeft(int column) const { return footer->mapTo(&host, footer->CellRect(column).topLeft()).x(); }
    };

private slots:
    // The offscreen platform's own notes are no faults of ours.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support \\w+\\(\\)$)"))); }

    void cellsFollowTheirColumns()
    {
        Grid grid;
        grid.footer->SetText(1, QStringLiteral("7"));
        QCOMPARE(grid.footer->Text(1), QStringLiteral("7"));
        QCOMPARE(grid.footerLeft(1), grid.headerLeft(1));
        QCOMPARE(grid.footer->CellRect(1).width(), 80);

        // Widening column 0 from 80 to 150 pushes column 1 right by 70 pixels, and the footer has
        // to follow by itself.
        grid.view->setColumnWidth(0, 150);
        QCOMPARE(grid.footerLeft(1), grid.headerLeft(1));

        // moveSection counts visual places while the footer is asked by logical column, so the
        // moved column is still number 1.
        grid.view->horizontalHeader()->moveSection(1, 3);
        QCOMPARE(grid.footerLeft(1), grid.headerLeft(1));

        grid.view->setColumnHidden(1, true);
        QVERIFY(grid.footer->CellRect(1).isEmpty());
        grid.view->setColumnHidden(1, false);

        // Scrolled fully right, the last cell must also end inside the viewport.
        grid.view->horizontalScrollBar()->setValue(grid.view->horizontalScrollBar()->maximum());
        QCOMPARE(grid.footerLeft(11), grid.headerLeft(11));
        QVERIFY(grid.footer->CellRect(11).right() <= grid.view->viewport()->mapTo(&grid.host, QPoint(grid.view->viewport()->width(), 0)).x());
        // Scrolled out of sight on the left.
        QVERIFY(grid.footer->CellRect(0).isEmpty());
        // Valid columns run from 0 to 11; a number on either side gives an empty rectangle.
        QVERIFY(grid.footer->CellRect(-1).isEmpty());
        QVERIFY(grid.footer->CellRect(12).isEmpty());
    }

    void textsPaintAndClear()
    {
        Grid grid;
        // The footer without texts, the reference for both comparisons below.
        const QImage empty = grid.footer->grab().toImage();
        grid.footer->SetText(0, QStringLiteral("1,234.50"));
        QVERIFY(grid.footer->grab().toImage() != empty);
        grid.footer->Clear();
        QVERIFY(grid.footer->Text(0).isEmpty());
        QCOMPARE(grid.footer->grab().toImage(), empty);
    }
};

QTEST_MAIN(TestGridFooter)
#include "tst_gridfooter.moc"
