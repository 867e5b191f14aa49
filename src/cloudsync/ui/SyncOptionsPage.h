#pragma once

#include "cloudsync/SyncPartners.h"
#include "cloudsync/SyncRun.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class SyncCards;

// The options page of "Synchronize Data with Cloud": export and import
// options kept consistent with each other, and the partner cards with their
// actions.
class SyncOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit SyncOptionsPage(QWidget *parent = nullptr);

    void SetOptions(const SyncRunOptions &options, bool dontShowSettings, bool dontShowManuals);
    SyncRunOptions Options() const;
    bool DontShowSettings() const;
    bool DontShowManuals() const;
    void SetSettingsMode(bool on);
    void ShowPartners(const QList<SyncPartner> &partners, int current);
    int CurrentPartner() const;

signals:
    void AddPartner();
    void EditPartner();
    void DeletePartner();

private:
    void linkBoxes();

    QCheckBox *chkParDontExport;
    QCheckBox *chkParExportAddImages;
    QCheckBox *chkParExportMainImages;
    QCheckBox *chkParDontImport;
    QCheckBox *chkParDontShowSettings;
    QCheckBox *chkParDontShowManuals2;
    QLabel *FAddImagesNote;
    QLabel *FMainImagesNote;
    QWidget *FPartnerPanel;
    SyncCards *dbeSynchroDatabases;
};
