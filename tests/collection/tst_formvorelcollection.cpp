#include "collection/StatusTreeModel.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// The Collections tab on a real database made with the sample records.
class TestFormVorelCollection : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    QString FPath;
    qint64 FTotal = 0;
    QList<qint64> FLinked;   // records linked to the status "Have"
    qint64 FHave = 0;
    qint64 FHaveLinks = 0;

    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 760);
        form->show();
        [&] { QTRY_VERIFY(form->FFormShow); }();
        return form;
    }

    QList<qint64> ids(const TfrmVorelCollection &form) const
    {
        QList<qint64> result;
        const int id = form.tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < form.tabCollectionList.RecordCount(); ++row)
            result << form.tabCollectionList.ValueAt(row, id).toLongLong();
        return result;
    }

    QVariant stored(qint64 id, const QString &column) const
    {
        return FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT %1 FROM VRL_COLLECTION WHERE ID = ?").arg(column),
                                               {id});
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        Settings.PageSize = 5;
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(FPath, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(FPath), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        TFDConnection &db = FDm->FDConnection1;
        FTotal = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        QVERIFY(FTotal > 10);
        FHave = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 1")).toLongLong();
        QSqlQuery query(db.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT FIRST 3 ID FROM VRL_COLLECTION ORDER BY ID")));
        while (query.next())
            FLinked << query.value(0).toLongLong();
        for (qint64 id : std::as_const(FLinked))
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (?, ?, ?, 1)"),
                       {QUuid::createUuid().toString().toUpper(), id, FHave});
        FLinked.clear();
        QVERIFY(query.exec(QStringLiteral("SELECT DISTINCT COL_ID FROM VRL_COL_STA_LINK WHERE STA_ID = %1 ORDER BY 1").arg(FHave)));
        while (query.next())
            FLinked << query.value(0).toLongLong();
        FHaveLinks = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE STA_ID = ?"), {FHave}).toLongLong();
        QVERIFY(FLinked.size() < FTotal);
    }

    void cleanupTestCase()
    {
        FDm.reset();
    }

    void activationBeforeTheFirstLoadDoesNothing()
    {
        TfrmVorelCollection form(FDm->FDConnection1);
        form.FormActivate(true);
        QVERIFY(!form.tabCollectionList.Active());
        QVERIFY(!form.FFormShow);
    }

    void recordsShowInAllFourViews()
    {
        auto form = loadedForm();
        // Beside its navigation panel, as the main window shows it.
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form->FNavBarControl);
        form->FNavBarControl->setFixedWidth(230);
        form->FNavBarControl->show();
        host.resize(1280, 800);
        host.show();
        form->setParent(&host);
        layout->addWidget(form.get());
        form->show();
        QCOMPARE(form->FRecCount, FTotal);
        QCOMPARE(form->tabCollectionList.RecordCount(), 5);
        QCOMPARE(form->View(), 1);   // the designed view without a settings section
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        for (int view = 0; view < 4; ++view) {
            form->SetView(view);
            QAbstractItemView *widget = form->ViewWidget(view);
            QVERIFY(widget->isVisible());
            QCOMPARE(widget->model()->rowCount(), 5);
            QVERIFY(widget->visualRect(widget->model()->index(4, widget->currentIndex().column())).isValid());
            const QImage shot = host.grab().toImage();
            QVERIFY(!shot.isNull());
            if (!shots.isEmpty())
                shot.save(QDir(shots).filePath(QStringLiteral("collection-view-%1.png").arg(view)));
        }
        // Pictures were decoded for the rows drawn, once per record and size.
        const int decoded = form->Thumbnails().Decoded();
        QVERIFY(decoded > 0);
        host.grab();
        QCOMPARE(form->Thumbnails().Decoded(), decoded);
        layout->removeWidget(form.get());
        form->setParent(nullptr);
    }

    void pagingMovesTheWindow()
    {
        auto form = loadedForm();
        const QList<qint64> first = ids(*form);
        form->btnItemsNext->click();
        QTRY_COMPARE(form->dbeParItemsFrom->text(), QStringLiteral("5"));
        QTRY_VERIFY(ids(*form) != first);
        QCOMPARE(form->dbeParItemsTo->text(), QStringLiteral("10"));
        for (qint64 id : ids(*form))
            QVERIFY(!first.contains(id));
        form->btnItemsPrior->click();
        QTRY_COMPARE(ids(*form), first);
        // Prior on the first page leaves everything as it is.
        form->btnItemsPrior->click();
        QVERIFY(!form->tmrPaging.isActive());
    }

    void headerClickSortsByTheColumn()
    {
        auto form = loadedForm();
        QTableView *table = form->tvListDetails;
        const int name = form->tabCollectionList.FieldIndex(QStringLiteral("NAME"));
        // The collection is sorted by name already: a click turns it.
        emit table->horizontalHeader()->sectionClicked(name);
        QCOMPARE(form->FSortFields, QStringList{QStringLiteral("NAME")});
        QCOMPARE(form->FSortDescFields, QStringList{QStringLiteral("NAME")});
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const QString top = FDm->FDConnection1
                                .ExecSQLScalar(QStringLiteral("SELECT FIRST 1 NAME FROM VRL_COLLECTION ORDER BY NAME DESC, ID DESC"))
                                .toString();
        QCOMPARE(form->tabCollectionList.ValueAt(0, name).toString(), top);
        for (int row = 1; row < form->tabCollectionList.RecordCount(); ++row)
            QVERIFY(collator.compare(form->tabCollectionList.ValueAt(row - 1, name).toString(),
                                     form->tabCollectionList.ValueAt(row, name).toString()) >= 0);

        const int year = form->tabCollectionList.FieldIndex(QStringLiteral("ISSUED_YEAR"));
        emit table->horizontalHeader()->sectionClicked(year);
        QCOMPARE(form->FSortAscFields, QStringList{QStringLiteral("ISSUED_YEAR")});
        const qint64 lowest = FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT MIN(ISSUED_YEAR) FROM VRL_COLLECTION")).toLongLong();
        QCOMPARE(form->tabCollectionList.ValueAt(0, year).toLongLong(), lowest);
    }

    void tickingAStatusRestrictsTheRecords()
    {
        auto form = loadedForm();
        StatusTreeModel *tree = form->StatusModel();
        QModelIndex have;
        QModelIndex all;
        for (int group = 0; group < tree->rowCount(); ++group) {
            for (int row = 0; row < tree->rowCount(tree->index(group, 0)); ++row) {
                const QModelIndex at = tree->index(row, 0, tree->index(group, 0));
                if (tree->StatusAt(at)->id == FHave)
                    have = at;
                if (tree->StatusAt(at)->id == StatusTreeAll)
                    all = at;
            }
        }
        QVERIFY(have.isValid() && all.isValid());
        QCOMPARE(have.data().toString(), QStringLiteral("Have (%1)").arg(FHaveLinks));

        tree->setData(have, Qt::Checked, Qt::CheckStateRole);
        QTRY_COMPARE_WITH_TIMEOUT(form->FRecCount, qint64(FLinked.size()), 5000);
        QCOMPARE(all.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        for (qint64 id : ids(*form))
            QVERIFY(FLinked.contains(id));

        // Unticking the last status ticks "all" again and shows everything.
        tree->setData(have, Qt::Unchecked, Qt::CheckStateRole);
        QTRY_COMPARE_WITH_TIMEOUT(form->FRecCount, FTotal, 5000);
        QCOMPARE(all.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void insertedRecordGetsItsIdentityBeforePost()
    {
        auto form = loadedForm();
        CachedDataSet &data = form->tabCollectionList;
        data.Append();
        QVERIFY(!data.IsNull(QStringLiteral("ID")));
        const QString guid = data.Value(QStringLiteral("UNIQUE_GUID")).toString();
        QCOMPARE(guid.size(), 38);
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(guid).hasMatch());
        QCOMPARE(data.Value(QStringLiteral("RECORD_ADDED")).metaType().id(), int(QMetaType::QDate));
        QCOMPARE(data.Value(QStringLiteral("RECORD_ADDED")).toDate(), QDate::currentDate());
        QCOMPARE(data.Value(QStringLiteral("INDEX_AUTO_SHOW")).toString(),
                 QStringLiteral("%1").arg(data.Value(QStringLiteral("ID")).toLongLong(), 7, 10, QLatin1Char('0')));

        // Posted as an in-place edit it is applied at once with the name rules.
        const qint64 id = data.Value(QStringLiteral("ID")).toLongLong();
        const qint64 count = form->FRecCount;
        form->FMainGridEdit = true;
        data.SetValue(QStringLiteral("NAME"), QStringLiteral("zeppelin post"));
        data.SetValue(QStringLiteral("MICHEL_NUMBER"), QStringLiteral("Bl. 12a"));
        data.Post();
        QVERIFY(!data.UpdatesPending());
        QCOMPARE(form->FRecCount, count + 1);
        QCOMPARE(stored(id, QStringLiteral("NAME")).toString(), QStringLiteral("Zeppelin post"));
        QCOMPARE(stored(id, QStringLiteral("MICHEL_NUMBER_K")).toLongLong(), 12);
        QCOMPARE(stored(id, QStringLiteral("SYNC")).toInt(), 1);
        QCOMPARE(stored(id, QStringLiteral("UNIQUE_GUID")).toString(), guid);
        QCOMPARE(stored(id, QStringLiteral("RECORD_ADDED")).toDate(), QDate::currentDate());
        FDm->FDConnection1.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE ID = ?"), {id});
    }

    void failedApplyRollsBackAndShowsTheReconcileText()
    {
        auto form = loadedForm();
        CachedDataSet &data = form->tabCollectionList;
        const qint64 id = data.Value(QStringLiteral("ID")).toLongLong();
        const QVariant country = stored(id, QStringLiteral("COU_ID"));
        RecordingPrompt prompt;
        form->FMainGridEdit = true;
        data.Edit();
        data.SetValue(QStringLiteral("COU_ID"), 987654);   // no such country
        data.Post();
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.first().startsWith(QLatin1String("error: Error at Applying Data.")));
        QVERIFY2(prompt.shown.first().contains(QLatin1String("frmVorelCollection")), qPrintable(prompt.shown.first()));
        QVERIFY2(prompt.shown.first().contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive), qPrintable(prompt.shown.first()));
        QVERIFY(!data.UpdatesPending());
        QCOMPARE(data.Value(QStringLiteral("COU_ID")), country);
        QCOMPARE(stored(id, QStringLiteral("COU_ID")), country);
        QVERIFY(FDm->FReconcileErrors.isEmpty());
        QVERIFY(!form->FMainGridEdit);
    }

    void viewAndPictureSizeAreKeptInGeneralIni()
    {
        {
            auto form = loadedForm();
            form->SetView(3);
            form->SetPictureSize(2);
        }
        const IniFile ini(Settings.IniGeneralUserSettings);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Collection"), QStringLiteral("VIEW"), -1), 3);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Collection"), QStringLiteral("PICTURE3_SIZE"), -1), 2);
        auto again = loadedForm();
        QCOMPARE(again->View(), 3);
        again->SetView(1);
    }
};

QTEST_MAIN(TestFormVorelCollection)
#include "tst_formvorelcollection.moc"
