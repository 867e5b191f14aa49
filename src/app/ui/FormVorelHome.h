#pragma once

#include "app/HomePageData.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class TFDConnection;

// What the Home page asks of the main window.
struct THomeHost {
    // Makes a navigation group (0 Home, 1 Collections, 2 Statistics) active.
    std::function<void(int group)> SetActiveGroup;
    // Runs an action of the main window, by name.
    std::function<void(const QString &action)> RunMainAction;
    // Switches to the Collections tab and has it run one of its actions, once.
    std::function<void(const QString &action)> AskCollection;
    std::function<bool()> NavBarCollapsed;
    std::function<void(bool collapsed)> SetNavBarCollapsed;
    // The open database: file name, folder (ending in "/"), last backup.
    std::function<QString()> DatabaseName;
    std::function<QString()> DatabasePath;
    std::function<QVariant()> LastBackup;
    // Clears the main status bar's first two panels.
    std::function<void()> ClearStatusPanels;
};

// The Home page: the newest records with pictures, the open database's facts,
// the record count line and the quick links.
class TfrmVorelHome : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget *FNavBarControl MEMBER FNavBarControl)
    Q_PROPERTY(QObject *FNavBar MEMBER FNavBar)
public:
    TfrmVorelHome(TFDConnection &connection, const THomeHost &host, QWidget *parent = nullptr);

    Q_INVOKABLE void FormActivate(bool AForceRefresh);
    Q_INVOKABLE void SetScrollbarMode();

    QWidget *FNavBarControl = nullptr;
    QObject *FNavBar = nullptr;
    // How often the newest records were read (the reload rules).
    int FLatestLoads = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *CreateLinks();
    QWidget *CreateNavPanel();
    void Retranslate();
    void tmrFormShowTimer();
    void tmrFormActiveTimer();
    void LoadLatestAdded();
    void FitRecentPane();
    void ShowDatabaseInfo();
    void ShowStatisticsSummary();
    void ShowPin();
    void ShowCardPicture(int row);

    TFDConnection &FConnection;
    THomeHost FHost;
    QString FDatabaseName;
    THomeStatistics FStatistics;
    qint64 FNewestId = -1;
    bool FFormShow = false;
    bool FForceRefresh = false;
    bool FLatestOpen = false;
    QTimer tmrFormShow;
    QTimer tmrFormActive;

    QListWidget *dbgList;
    QLabel *labDatabaseName, *labDatabaseSize, *labLastBackup, *labStatiscticsRecordCount;
    QCheckBox *chkShowHomeModule;
    QLabel *imgbtnNavBar;
    QList<QPair<QLabel *, const char *>> FTexts;
};
