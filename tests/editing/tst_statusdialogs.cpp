// The status and group dialogs driven by keys and clicks.
#include "database/CachedDataSet.h"
#include "editing/ui/FormVorelListStatusAddGroup.h"
#include "editing/ui/FormVorelListStatusAddStatus.h"
#include "support/FailOnWarning.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Both dialogs are shown without exec, so the test keeps control and can look at them between two
// inputs.
class TestStatusDialogs : public QObject {
    Q_OBJECT

    // Two groups in memory, the second one current.
    static void fillGroups(TMemTable &groups)
    {
        // The fields must be defined before CreateDataSet, and the data set created before rows
        // are appended.
        groups.AddFieldDef(QStringLiteral("ID"), QMetaType::LongLong);
        groups.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString, 150);
        groups.CreateDataSet();
        // The last row appended stays current, which is why the dialog is expected to open on
        // "Albums".
        for (const auto &[id, name] : {qMakePair(1, "Status"), qMakePair(6, "Albums")}) {
            groups.Append();
            groups.SetValue(QStringLiteral("ID"), id);
            groups.SetValue(QStringLiteral("NAME"), QString::fromLatin1(name));
            groups.Post();
        }
    }

private slots:
    void init() { failOnAnyWarning(); }

    void statusDialogNeedsANameAndTakesTheChosenGroup()
    {
        TMemTable groups(QStringLiteral("tabStatusGroup"));
        fillGroups(groups);
        TfrmVorelListStatusAddStatus dialog;
        dialog.SetGroupList(&groups);
        dialog.show();
        QCOMPARE(dialog.lcbGroup->currentText(), QStringLiteral("Albums"));
        // -1 stands for no colour, both at the start and after the clear button.
        QCOMPARE(dialog.ColorIndex(), -1);

        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        // Rejected is also the result of a dialog nobody has answered, so only the visibility
        // check shows that OK without a name did not close it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());

        dialog.lcbGroup->setCurrentIndex(0);
        // The box and the data set are linked: choosing the first entry moves the group list to ID
        // 1.
        QCOMPARE(groups.Value(QStringLiteral("ID")).toInt(), 1);
        // findData looks for the stored colour index 4, whatever its place in the box.
        dialog.dbeColorIndex->setCurrentIndex(dialog.dbeColorIndex->findData(4));
        QCOMPARE(dialog.ColorIndex(), 4);
        QTest::mouseClick(dialog.btnClearColor, Qt::LeftButton);
        QCOMPARE(dialog.ColorIndex(), -1);
        QTest::keyClicks(dialog.dbeName, QStringLiteral(" Mint "));
        // Return in the name field has to act like the OK button.
        QTest::keyClick(dialog.dbeName, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Name hands back the text as typed; the spaces around it are not trimmed here.
        QCOMPARE(dialog.Name(), QStringLiteral(" Mint "));
    }

    void groupDialogRefusesABlankName()
    {
        TfrmVorelListStatusAddGroup dialog;
        dialog.show();
        // Three spaces count as no name, so OK leaves the dialog open.
        QTest::keyClicks(dialog.dbeName, QStringLiteral("   "));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Without clearing, the blanks would stay in front of "Covers" and the last comparison
        // would fail.
        dialog.dbeName->clear();
        QTest::keyClicks(dialog.dbeName, QStringLiteral("Covers"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Name(), QStringLiteral("Covers"));
    }
};

QTEST_MAIN(TestStatusDialogs)
#include "tst_statusdialogs.moc"
