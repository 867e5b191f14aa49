#pragma once

#include <QObject>

class CollectionRecordViews;
class ColumnCustomizationBox;
class QAction;
class QWidget;
struct CollectionSettings;

// The browser's switches of its views and panes: grid lines, indicator,
// card auto width, the column customization box, the detail pane and the
// bottom pane; their states live in the browser's settings.
class CollectionViewSwitches : public QObject {
    Q_OBJECT
public:
    CollectionViewSwitches(CollectionRecordViews &views, CollectionSettings &settings, QWidget *rightPane,
                           QWidget *bottomPane, QWidget *browser);

    QAction *acnShowGridLines;
    QAction *acnShowIndicator;
    QAction *acnAutoWidth;
    QAction *acnGridViewColumnCustomization;
    QAction *acnShowDetail;
    QAction *acnShowDetailsBottom;
    QAction *acnGridRestoreDefaults;

    // The panes as the settings say.
    void ApplySettings();
    // The buttons' enabling and down states for the active view; ribbon:
    // the main window's ribbon holding the picture-size sub-menu, or none.
    void SetButtons(int ARefreshType, QObject *ribbon);
    void Retranslate();

signals:
    // After the bottom pane opened or closed.
    void BottomPaneToggled(bool open);

private:
    void toggleGridLines();
    void toggleIndicator();
    void toggleAutoWidth();
    void toggleColumnCustomization();
    void showBottomPane(bool open);

    CollectionRecordViews &FViews;
    CollectionSettings &FSettings;
    QWidget *FRightPane;
    QWidget *FBottomPane;
    QWidget *FBrowser;
    ColumnCustomizationBox *FColumnBox = nullptr;
};
