/*
 * Checks that a purchase dialog picks up a person who was added while it was open. A click on its
 * button opens the people editor, which in turn opens the dialog for a new person, so two modal
 * dialogs run inside one click. Each is answered by a callback queued beforehand, and control
 * comes back to the test when both have closed. The box and then the stored rows are checked for
 * the new name.
 */
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "editing/ui/FormVorelListPeople.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

const char *const Rows = "INSERT INTO VRL_PEOPLE (ID, NAME, SYNC) VALUES (9100, 'Anna', 0);\n";

// Runs answer on the next modal dialog once it is shown.
void onNextDialog(const std::function<void(QDialog *)> &answer)
{
    // A zero timer waits for the next event loop, which is the one the modal dialog starts;
    // activeModalWidget is then that dialog.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

}

class TestTradeListButtons : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate(Rows)); }
    void init() { failOnAnyWarning(); }
    void cleanup() { FFixture.Close(); }

    // A person added in the people editor behind the purchase dialog's
    // button is offered in its box on return; the row's choice stays.
    void personAddedBehindTheButtonIsOffered()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        TMemTable purchases(QStringLiteral("tabPurchases"));
        // The purchase exists only in memory, with the fields set up by hand; the people come from
        // the database.
        for (const char *field : {"PURCHASE_QUANTITY", "PEO_ID", "CON_ID"})
            purchases.AddFieldDef(QLatin1String(field), QMetaType::Int);
        purchases.AddFieldDef(QStringLiteral("PURCHASE_DATE"), QMetaType::QDate);
        purchases.AddFieldDef(QStringLiteral("PURCHASE_VALUE"), QMetaType::Double);
        purchases.AddFieldDef(QStringLiteral("PURCHASE_SUM"), QMetaType::Double);
        purchases.AddFieldDef(QStringLiteral("NOTE"), QMetaType::QString, 4000);
        purchases.CreateDataSet();
        purchases.Append();
        // 9100 is Anna, the one person seeded, so the box must open on her name.
        purchases.SetValue(QStringLiteral("PEO_ID"), 9100);
        {
            TfrmVorelCollectionAddPurchase dialog(*FFixture.Vorelon, *FFixture.Lists);
            dialog.SetDataSet(&purchases);
            dialog.show();
            auto *box = dialog.findChild<QComboBox *>(QStringLiteral("dbePurchasedFromName"));
            QCOMPARE(box->currentText(), QStringLiteral("Anna"));
            bool added = false;
            // Has to be queued before the click below, which blocks until the people editor
            // closes.
            onNextDialog([&added](QDialog *people) {
                QVERIFY(qobject_cast<TfrmVorelListPeople *>(people));
                // Queued from inside the first answer, so that it meets the dialog opened by the
                // action and not the people editor itself.
                onNextDialog([](QDialog *add) {
                    QTest::keyClicks(add->findChild<QLineEdit *>(QStringLiteral("dbeName")), QStringLiteral("Clara"));
                    QTest::mouseClick(add->findChild<QDialogButtonBox *>(QStringLiteral("buttons"))
                                          ->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                });
                people->findChild<QAction *>(QStringLiteral("acnAdd"))->trigger();
                // Reached only when the inner dialog has closed. A failed check in a callback
                // leaves just that callback, so the flag shows the test that the outer one got
                // this far.
                added = true;
                // Closing with reject does not undo the addition: Clara is offered afterwards and
                // found in the table.
                people->reject();
            });
            QTest::mouseClick(dialog.findChild<QToolButton *>(QStringLiteral("btnPeople")), Qt::LeftButton);
            QVERIFY(added);
            QVERIFY(box->findText(QStringLiteral("Clara")) >= 0);
            // Refilling the box must not move the choice, although there is now a second name in
            // it.
            QCOMPARE(box->currentText(), QStringLiteral("Anna"));
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME FROM VRL_PEOPLE ORDER BY NAME")),
                 QStringList({"Anna", "Clara"}));
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestTradeListButtons)
#include "tst_tradelistbuttons.moc"
