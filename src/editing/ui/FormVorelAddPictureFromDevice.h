#pragma once

#include "editing/DevicePictures.h"
#include "editing/ScannerSource.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class PictureSelectionView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class ScanJob;

// "Add Image from Device": a picture from a scanner or a file as the
// original, an area of it as the output, the brightness of both adjusted;
// OK only with an output. The last original is kept in `lastOriginal`
// (JPEG) for the rest of the run and shown again at the next opening.
class TfrmVorelAddPictureFromDevice : public QDialog {
    Q_OBJECT
public:
    TfrmVorelAddPictureFromDevice(ScannerSource &scanner, QByteArray &lastOriginal, QWidget *parent = nullptr);
    ~TfrmVorelAddPictureFromDevice() override;

    // The output with its brightness, as JPEG; empty without an output.
    QByteArray OutputJpeg() const { return FPictures.OutputJpeg(); }
    // Asked for the picture file to load; tests answer it.
    std::function<QString(QWidget *parent)> ChoosePictureFile;

    QAction *acnSaveClose, *acnCancel, *acnAddPictureFile, *acnRemovePicture, *acnAddPictureDevice;

protected:
    void reject() override;

private:
    void createControls();
    void createActions(class QBoxLayout *layout);
    void listDevices();
    void scan();
    void scanFinished(const ScanResult &result);
    void addPictureFile();
    void moveSelectionToOutput();
    void showPictures();
    void showSizes();
    void applyBrightness();

    ScannerSource &FScanner;
    QByteArray &FLastOriginal;
    DevicePictures FPictures;
    ScanJob *FScan;
    QComboBox *dbeDevices;
    QCheckBox *chkShowDeviceSettings;
    QPushButton *btnScan;
    QPushButton *btnScanCancel;
    QSlider *tbBrightness;
    PictureSelectionView *ieOriginalPicture;
    PictureSelectionView *ieOutputPicture;
    QLabel *FSizePanels[2];
    QTimer tmrBrightness;
};
