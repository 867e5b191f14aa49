/*
 * Lets the user get a picture from a scanner or a file, choose the part to keep and adjust its
 * brightness. FPictures holds the original and the output, and the two views are only refreshed
 * from it by showPictures(). A scan runs through FScan and comes back in scanFinished(), while a
 * file is loaded directly in addPictureFile(); both replace the original and the output. The bytes
 * of the newest original are also stored in FLastOriginal, which belongs to the caller and lets a
 * later dialog start with the same picture.
 */
#include "editing/ui/FormVorelAddPictureFromDevice.h"

#include "editing/ScanJob.h"
#include "editing/ui/PictureSelectionView.h"
#include "editing/ui/ScannerSettingsDialog.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/DialogRibbon.h"
#include "framework/ui/UserValueCombos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The scan job is created in the initializer list because createControls connects the cancel
// button to it. FLastOriginal is a reference and the scanner is used throughout, so both must
// outlive the dialog.
TfrmVorelAddPictureFromDevice::TfrmVorelAddPictureFromDevice(ScannerSource &scanner, QByteArray &lastOriginal,
                                                             QWidget *parent)
    : QDialog(parent), FScanner(scanner), FLastOriginal(lastOriginal), FScan(new ScanJob(scanner, this))
{
    setObjectName(QStringLiteral("frmVorelAddPictureFromDevice"));
    setWindowTitle(tr("Add Image from Device"));
    createControls();
    connect(FScan, &ScanJob::Finished, this, &TfrmVorelAddPictureFromDevice::scanFinished);
    tmrBrightness.setObjectName(QStringLiteral("tmrBrightness"));
    // Single shot and restarted by each slider move, so moves that follow each other within the
    // interval end in one recalculation.
    tmrBrightness.setSingleShot(true);
    tmrBrightness.setInterval(2);
    connect(&tmrBrightness, &QTimer::timeout, this, &TfrmVorelAddPictureFromDevice::applyBrightness);
    // Needs the device box from createControls. It can show a message box, which then appears
    // before the dialog itself.
    listDevices();
    if (!FLastOriginal.isEmpty()) {
        QImage original;
        try {
            LoadPictureFromStream(FLastOriginal, original);
            // The kept bytes are passed along with the decoded image, so the picture need not be
            // encoded again.
            FPictures.SetOriginal(original, FLastOriginal);
        } catch (const EError &) {
            // What was kept is no picture any more: the dialog starts empty.
        }
        showPictures();
    }
    resize(820, 600);
}

// Save and Close ends in accept(), which does not pass through reject(), so a scan still running
// at that point is cancelled here.
TfrmVorelAddPictureFromDevice::~TfrmVorelAddPictureFromDevice()
{
    // The job waits for a running scan to stop before it goes.
    FScan->Cancel();
}

void TfrmVorelAddPictureFromDevice::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Comes first so the ribbon sits at the top. Its handlers use controls that do not exist yet,
    // which is fine because they run only when an action is triggered.
    createActions(layout);

    auto *settings = new QHBoxLayout;
    settings->setContentsMargins(6, 4, 6, 4);
    auto *device = new QGroupBox(tr("Device Settings"), this);
    device->setObjectName(QStringLiteral("grpDeviceSettings"));
    auto *deviceLayout = new QHBoxLayout(device);
    dbeDevices = new QComboBox(device);
    MarkUserValues(dbeDevices);
    dbeDevices->setObjectName(QStringLiteral("dbeDevices"));
    dbeDevices->setMinimumContentsLength(20);
    chkShowDeviceSettings = new QCheckBox(tr("Show Device Settings"), device);
    chkShowDeviceSettings->setObjectName(QStringLiteral("chkShowDeviceSettings"));
    chkShowDeviceSettings->setChecked(true);
    btnScan = new QPushButton(tr("Scan"), device);
    btnScan->setObjectName(QStringLiteral("btnScan"));
    btnScanCancel = new QPushButton(tr("Cancel"), device);
    btnScanCancel->setObjectName(QStringLiteral("btnScanCancel"));
    // Visible only while a scan runs: scan() shows it and scanFinished() hides it.
    btnScanCancel->hide();
    deviceLayout->addWidget(dbeDevices, 1);
    deviceLayout->addWidget(chkShowDeviceSettings);
    deviceLayout->addWidget(btnScan);
    deviceLayout->addWidget(btnScanCancel);
    settings->addWidget(device, 1);

    auto *image = new QGroupBox(tr("Image Settings"), this);
    image->setObjectName(QStringLiteral("grpImageSettings"));
    auto *imageLayout = new QHBoxLayout(image);
    auto *labBrightness = new QLabel(tr("Brightness:"), image);
    tbBrightness = new QSlider(Qt::Horizontal, image);
    tbBrightness->setObjectName(QStringLiteral("tbBrightness"));
    tbBrightness->setRange(-100, 100);
    tbBrightness->setTickInterval(10);
    tbBrightness->setTickPosition(QSlider::TicksBelow);
    tbBrightness->setToolTip(QStringLiteral("0"));
    labBrightness->setBuddy(tbBrightness);
    imageLayout->addWidget(labBrightness);
    imageLayout->addWidget(tbBrightness, 1);
    settings->addWidget(image, 1);
    layout->addLayout(settings);

    auto *views = new QGridLayout;
    views->setContentsMargins(6, 0, 6, 0);
    const auto clearButton = [this](const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        return button;
    };
    auto *labOriginal = new QLabel(tr("Original Image"), this);
    auto *btnOriginalImageClear = clearButton("btnOriginalImageClear");
    auto *labOutput = new QLabel(tr("Output"), this);
    auto *btnOutputFrontImageClear = clearButton("btnOutputFrontImageClear");
    ieOriginalPicture = new PictureSelectionView(true, this);
    ieOriginalPicture->setObjectName(QStringLiteral("ieOriginalPicture"));
    ieOutputPicture = new PictureSelectionView(false, this);
    ieOutputPicture->setObjectName(QStringLiteral("ieOutputPicture"));
    auto *btnMoveSelection = new QPushButton(tr("Move Selection to Output"), this);
    btnMoveSelection->setObjectName(QStringLiteral("btnMoveSelection"));
    auto *originalHeader = new QHBoxLayout;
    originalHeader->addWidget(labOriginal, 1);
    originalHeader->addWidget(btnOriginalImageClear);
    auto *outputHeader = new QHBoxLayout;
    outputHeader->addWidget(labOutput, 1);
    outputHeader->addWidget(btnOutputFrontImageClear);
    views->addLayout(originalHeader, 0, 0);
    views->addLayout(outputHeader, 0, 2);
    views->addWidget(ieOriginalPicture, 1, 0);
    views->addWidget(btnMoveSelection, 1, 1, Qt::AlignCenter);
    views->addWidget(ieOutputPicture, 1, 2);
    // The two picture columns share the spare width equally; the middle one stays as wide as its
    // button.
    views->setColumnStretch(0, 1);
    views->setColumnStretch(2, 1);
    layout->addLayout(views, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    // Panel 0 is for the original and panel 1 for the output; showSizes() relies on this order.
    for (int i = 0; i < 2; ++i) {
        FSizePanels[i] = new QLabel(status);
        FSizePanels[i]->setObjectName(QStringLiteral("labSizePanel%1").arg(i));
        status->addWidget(FSizePanels[i], 1);
    }
    layout->addWidget(status);

    connect(btnScan, &QPushButton::clicked, this, &TfrmVorelAddPictureFromDevice::scan);
    // Goes straight to the job. The controls are not reset here but in scanFinished(), when the
    // job reports its end.
    connect(btnScanCancel, &QPushButton::clicked, FScan, &ScanJob::Cancel);
    connect(btnMoveSelection, &QPushButton::clicked, this, &TfrmVorelAddPictureFromDevice::moveSelectionToOutput);
    connect(btnOriginalImageClear, &QToolButton::clicked, this, [this] {
        FPictures.ClearOriginal();
        showPictures();
    });
    connect(btnOutputFrontImageClear, &QToolButton::clicked, this, [this] {
        FPictures.ClearOutput();
        showPictures();
    });
    // Only starts the timer; the picture work is done in applyBrightness().
    connect(tbBrightness, &QSlider::valueChanged, this, [this] { tmrBrightness.start(); });
}

void TfrmVorelAddPictureFromDevice::createActions(QBoxLayout *layout)
{
    DialogRibbon ribbon(this, tr("Edit"));
    acnSaveClose = ribbon.Action("acnSaveClose", tr("Save and Close"), [this] {
        // Without an output picture, saving is treated as cancelling, so a caller that sees
        // Accepted can count on an output being there.
        if (FPictures.HasOutput())
            accept();
        else
            reject();
    });
    acnCancel = ribbon.Action("acnCancel", tr("Cancel"), [this] { reject(); });
    acnAddPictureFile = ribbon.Action("acnAddPictureFile", tr("Add Image from File"), [this] { addPictureFile(); });
    acnRemovePicture = ribbon.Action("acnRemovePicture", tr("Remove Image"), [this] {
        FPictures.ClearOriginal();
        FPictures.ClearOutput();
        showPictures();
        // showSizes() sets a panel only when its picture exists and never empties one, so the
        // texts are cleared here.
        for (QLabel *panel : FSizePanels)
            panel->clear();
    });
    acnAddPictureDevice = ribbon.Action("acnAddPictureDevice", tr("Add Image from Device"), [this] { scan(); });
    ribbon.Group("rgAction", tr("Action"), {acnSaveClose, acnCancel});
    ribbon.Group("rgImage", tr("Image"), {acnAddPictureFile, acnRemovePicture, acnAddPictureDevice});
    layout->addWidget(ribbon.Bar);
}

// Fills the device box with captions for the user and stores the device name as item data, which
// scan() later reads. An unavailable scanner source is treated like one with no devices.
void TfrmVorelAddPictureFromDevice::listDevices()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QList<ScannerDevice> devices = FScanner.Available() ? FScanner.Devices() : QList<ScannerDevice>();
    for (const ScannerDevice &device : devices)
        dbeDevices->addItem(device.Caption(), device.name);
    if (!devices.isEmpty()) {
        dbeDevices->setCurrentIndex(0);
        return;
    }
    // The wait cursor has to go before the message box opens. The guard is dismissed first, or it
    // would restore the cursor a second time on leaving and break the balance of the override
    // stack.
    cursor.dismiss();
    QApplication::restoreOverrideCursor();
    UserPrompt::current().showInformation(tr("No scanner found."));
}

// Reached from both the button and the ribbon action. It does nothing while a scan runs or when no
// device is selected, as is the case with an empty list.
void TfrmVorelAddPictureFromDevice::scan()
{
    if (FScan->Running() || dbeDevices->currentIndex() < 0)
        return;
    const QString device = dbeDevices->currentData().toString();
    ScannerSettings chosen;
    if (chkShowDeviceSettings->isChecked()) {
        const QList<ScannerSetting> offered = FScanner.Settings(device);
        // A device that offers no settings is scanned without asking, with chosen left at its
        // defaults, just as when the box is not ticked.
        if (!offered.isEmpty()) {
            ScannerSettingsDialog settings(offered, this);
            // Leaving here is harmless to the controls, because they are disabled only after the
            // settings are accepted.
            if (settings.exec() != QDialog::Accepted)
                return;
            chosen = settings.Chosen();
        }
    }
    // Done before Start, so that the reset in scanFinished() comes after it however soon the job
    // ends.
    btnScan->setEnabled(false);
    acnAddPictureDevice->setEnabled(false);
    btnScanCancel->show();
    FScan->Start(device, chosen);
}

void TfrmVorelAddPictureFromDevice::scanFinished(const ScanResult &result)
{
    // The controls are reset before the result is looked at, so success, failure and cancelling
    // all leave the dialog ready for another scan.
    btnScan->setEnabled(true);
    acnAddPictureDevice->setEnabled(true);
    btnScanCancel->hide();
    if (result.image.isNull()) {
        // A cancelled scan ends silently, and one with neither image nor error text does too. The
        // pictures already in the dialog are kept in these cases.
        if (!result.cancelled && !result.error.isEmpty())
            UserPrompt::current().showError(result.error);
        return;
    }
    // The selection was drawn on the previous picture and would otherwise be applied to the new
    // one by the next move to the output.
    ieOriginalPicture->ClearSelection();
    FPictures.SetOriginal(result.image);
    // A scan goes to the output whole, so it can be saved at once; moving a selection later
    // replaces it.
    FPictures.SetOutput(result.image);
    FLastOriginal = FPictures.OriginalJpeg();
    showPictures();
    showSizes();
}

void TfrmVorelAddPictureFromDevice::addPictureFile()
{
    // ChoosePictureFile, when set, takes the place of the file dialog. The patterns in the second
    // brackets stand outside tr(), so a translation cannot change which files are listed.
    const QString fileName = ChoosePictureFile
                                 ? ChoosePictureFile(this)
                                 : QFileDialog::getOpenFileName(
                                       this, QString(), QString(),
                                       tr("All graphics (*.jpg;*.jpeg;*.png;*.gif;*.bmp)")
                                           + QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.bmp)"));
    if (fileName.isEmpty())
        return;
    QImage picture;
    QByteArray jpeg;
    try {
        // Loading comes before any change to FPictures: when it throws, the error is shown and the
        // earlier pictures stay.
        LoadPictureFile(fileName, picture);
        QFile file(fileName);
        // A JPEG file is kept as it is; any other picture is made one.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (FindGraphicClass(bytes) == TGraphicKind::Jpeg)
                jpeg = bytes;
        }
        FPictures.SetOriginal(picture, jpeg);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    // Must happen before moveSelectionToOutput(), which reads the selection at once and would
    // otherwise use the area drawn on the old picture.
    ieOriginalPicture->ClearSelection();
    FLastOriginal = FPictures.OriginalJpeg();
    moveSelectionToOutput();
}

void TfrmVorelAddPictureFromDevice::moveSelectionToOutput()
{
    FPictures.MoveToOutput(ieOriginalPicture->Selection());
    showPictures();
    showSizes();
}

// Has to be called after each change to FPictures, as the views do not follow it by themselves.
void TfrmVorelAddPictureFromDevice::showPictures()
{
    ieOriginalPicture->SetImage(FPictures.ShownOriginal());
    ieOutputPicture->SetImage(FPictures.ShownOutput());
}

void TfrmVorelAddPictureFromDevice::showSizes()
{
    if (FPictures.HasOriginal())
        FSizePanels[0]->setText(tr("Original Image Size: ") + KilobyteText(FPictures.OriginalJpeg().size()));
    if (FPictures.HasOutput())
        FSizePanels[1]->setText(tr("Output Image Size: ") + KilobyteText(FPictures.OutputJpeg().size()));
}

void TfrmVorelAddPictureFromDevice::applyBrightness()
{
    // The slider is read when the timer fires, not when it moved: going quickly from 10 to 14 sets
    // the brightness once, to 14.
    tbBrightness->setToolTip(QString::number(tbBrightness->value()));
    FPictures.SetBrightness(tbBrightness->value());
    showPictures();
}

// Escape and closing the window also end up here, so a running scan is cancelled on those ways out
// as well as by the Cancel action.
void TfrmVorelAddPictureFromDevice::reject()
{
    FScan->Cancel();
    QDialog::reject();
}
