#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The main window's backstage: the database page (open, manage, change to a
// known database, what is open) and the help page (support links, about).
class TMainBackstage : public QWidget {
    Q_OBJECT
public:
    struct TActions {
        QAction *Close;
        QAction *OpenDatabase;
        QAction *ManageDatabase;
        QAction *DatabaseBackup;
        QAction *DatabaseRestore;
        QAction *HelpFile;
        QAction *OnlineSupport;
        QAction *Homepage;
        QAction *Exit;
        QAction *Settings;
        QAction *ContactUs;
    };

    TMainBackstage(const TActions &actions, QWidget *parent);

    // The list of known databases offered for a change.
    QComboBox *DatabaseList() const { return cbEditDatabaseList; }
    // What the database page says of the open database; empty texts when
    // none is open.
    void ShowOpenDatabase(const QString &id, const QString &name, const QString &path);
    void ShowAbout(const QString &title, const QString &version);

signals:
    // "Open" pressed beside the list of known databases.
    void OpenChosenDatabase();

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *createDatabasePage(const TActions &actions);
    QWidget *createHelpPage(const TActions &actions);
    QLabel *caption(int index, QWidget *parent);
    void retranslate();

    QStackedWidget *FStack;
    QPushButton *FPages[2] = {};
    QLabel *FCaptions[8] = {};
    QComboBox *cbEditDatabaseList;
    QPushButton *btnEditOpen;
    QLabel *labAboutDatabaseID;
    QLabel *labAboutDatabaseName;
    QLabel *labAboutDatabasePath;
    QLabel *labAboutApp;
    QLabel *labVersion1;
    QLabel *labVersion2;
    QLabel *FEngineCredit;
    QLabel *FCatalogueCredit;
};
