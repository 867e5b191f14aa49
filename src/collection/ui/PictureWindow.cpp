/*
 * Shows one picture in a tool window. ShowPicture opens the window first, with its loading text,
 * then fetches the better picture, falls back to the stored blob and passes the result to
 * SetPicture, which repaints the child that draws it. Losing activation or a press elsewhere
 * stores the window's place in Settings and closes it, and closing deletes it. FSaving holds off
 * both of these while the save dialog runs.
 */
#include "PictureWindow.h"

#include "collection/PictureDialogPlacement.h"
#include "collection/PictureSaveName.h"
#include "collection/PictureWebFetch.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

// The picture centred and scaled to fit both ways, its proportions kept.
class FittedPicture final : public QWidget {
public:
    FittedPicture(const QImage &picture, QWidget *parent) : QWidget(parent), FPicture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (FPicture.isNull())
            return;
        // A 400 x 200 picture in a 296 x 288 window is drawn at 296 x 148; a small one is enlarged
        // in the same way until one side fits.
        const QSize size = FPicture.size().scaled(this->size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(rect().center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, FPicture);
    }

private:
    // A reference to the window's image, so SetPicture needs no more than an update() to show a
    // new one. The image must exist for as long as this widget paints.
    const QImage &FPicture;
};

void CentreOn(QWidget *window, const QWidget *owner)
{
    // With no owner the window is centred on the free area of its own screen.
    const QRect area = owner ? owner->frameGeometry()
                             : (window->screen() ? window->screen()->availableGeometry() : QRect());
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void Place(TfrmVorelDlgPicture *window, const QWidget *owner)
{
    const QScreen *screen = window->screen();
    const QSize desktop = screen ? screen->virtualSize() : QSize();
    const std::optional<QRect> stored =
        StoredPictureDialogPlace(Settings.PictureDialogPositionLeft, Settings.PictureDialogPositionTop,
                                 Settings.PictureDialogPositionWidth, Settings.PictureDialogPositionHeight, desktop);
    // Without a usable stored place the window keeps the size from its constructor and is centred.
    if (stored) {
        window->resize(stored->size());
        window->move(stored->topLeft());
    } else {
        CentreOn(window, owner);
    }
}

}

TfrmVorelDlgPicture::TfrmVorelDlgPicture(QWidget *popupParent)
    : QWidget(popupParent, Qt::Tool), dbeImage(new FittedPicture(FPicture, this)), labLoading(new QLabel(this)),
      popExportImage(new QMenu(this)), acnExportImage(new QAction(this)), SaveDialog(new QFileDialog(this))
{
    setObjectName(QStringLiteral("frmVorelDlgPicture"));
    setAttribute(Qt::WA_DeleteOnClose);
    dbeImage->setObjectName(QStringLiteral("dbeImage"));
    labLoading->setObjectName(QStringLiteral("labLoading"));
    popExportImage->setObjectName(QStringLiteral("popExportImage"));
    acnExportImage->setObjectName(QStringLiteral("acnExportImage"));
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));

    QFont loadingFont(QStringLiteral("Segoe UI"));
    loadingFont.setPixelSize(13);
    loadingFont.setBold(true);
    labLoading->setFont(loadingFont);
    labLoading->setAlignment(Qt::AlignCenter);
    // The label covers the picture, so mouse events have to pass through it.
    labLoading->setAttribute(Qt::WA_TransparentForMouseEvents);

    popExportImage->addAction(acnExportImage);
    addAction(acnExportImage);
    connect(acnExportImage, &QAction::triggered, this, &TfrmVorelDlgPicture::ExportImage);

    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setSizeGripEnabled(true);

    resize(296, 288);
    setWindowTitle(tr("Image"));
    Retranslate();
    // A window manager may leave a tool window inactive, so that it never
    // loses the focus: a click anywhere else closes it too.
    qApp->installEventFilter(this);
}

bool TfrmVorelDlgPicture::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter sits on the application and sees presses for objects of many kinds, also ones
    // that are not widgets. close() hides the window, so the isVisible() test here and in
    // changeEvent keeps it from being stored and closed twice.
    if ((type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress) && isVisible() && !FSaving) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != this && !isAncestorOf(widget)) {
            StorePlacement();
            close();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmVorelDlgPicture::SetPicture(const QImage &picture)
{
    FPicture = picture;
    dbeImage->update();
}

void TfrmVorelDlgPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    dbeImage->setGeometry(rect());
    // The label is laid over the picture at full size, so its text appears in the middle of the
    // window.
    labLoading->setGeometry(rect());
}

void TfrmVorelDlgPicture::contextMenuEvent(QContextMenuEvent *event)
{
    popExportImage->popup(event->globalPos());
}

void TfrmVorelDlgPicture::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !FSaving) {
        StorePlacement();
        close();
    }
}

void TfrmVorelDlgPicture::StorePlacement()
{
    // pos() includes the window frame while width() and height() leave it out. This matches move()
    // and resize() in Place, so the window reopens where it was.
    Settings.PictureDialogPositionLeft = pos().x();
    Settings.PictureDialogPositionTop = pos().y();
    Settings.PictureDialogPositionHeight = height();
    Settings.PictureDialogPositionWidth = width();
}

void TfrmVorelDlgPicture::ExportImage()
{
    // The save dialog takes the focus; the window waits for it instead of closing.
    FSaving = true;
    SaveDialog->setNameFilter(tr("JPEG Files (*.jpg)"));
    // The dialog adds no ending of its own; the chosen name goes to PictureSaveFileName as it is.
    SaveDialog->setDefaultSuffix(QString());
    SaveDialog->selectFile(ResString(rsImage) + QStringLiteral(".jpg"));
    const bool chosen = SaveDialog->exec() == QDialog::Accepted && !SaveDialog->selectedFiles().isEmpty();
    FSaving = false;
    // The focus comes back from the save dialog, as it left.
    activateWindow();
    if (!chosen)
        return;
    try {
        SavePictureAsJpeg(FPicture, PictureSaveFileName(SaveDialog->selectedFiles().constFirst()));
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

void TfrmVorelDlgPicture::Retranslate()
{
    labLoading->setText(tr("Loading ..."));
    acnExportImage->setText(tr("Save image as..."));
    acnExportImage->setToolTip(acnExportImage->text());
}

void ShowPicture(const QVariant &pictureField, const QString &caption, QWidget *parentForm,
                 const QString &uniqueNumber, bool additional, int importType)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget *owner = parentForm ? parentForm->window() : nullptr;
    // The window deletes itself when closed, which can happen while events are processed below, so
    // the later uses test this pointer first.
    QPointer<TfrmVorelDlgPicture> window = new TfrmVorelDlgPicture(owner);
    try {
        window->setWindowTitle(caption);
        Place(window, owner);
        window->show();
        window->raise();
        window->activateWindow();
        // Lets the window and its loading text appear before the fetch, which holds up this thread
        // until it returns.
        QApplication::processEvents();
        QImage picture = FetchHighQualityPicture(uniqueNumber, additional, importType);
        // An empty image is the sign that the fetch found nothing, and then the stored blob is
        // read.
        if (window && picture.isNull())
            LoadPictureFromBlob(pictureField, picture);
        if (window)
            window->SetPicture(picture);
    } catch (...) {
        // An unreadable stored picture leaves the window empty, silently.
    }
    // Done after success and failure alike, so the loading text does not stay over an empty
    // window.
    if (window)
        window->labLoading->hide();
    // Override cursors are stacked, so this must be reached once for the call at the top; the
    // catch above sees to that.
    QApplication::restoreOverrideCursor();
}
