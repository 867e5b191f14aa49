/*
 * Shows a record's additional pictures as thumbnail cards beside a preview of the current one,
 * with buttons that add, remove and reorder them. The dataset's current record and the list's
 * current card are kept in step: a choice in the list moves the record, and after an operation
 * Refresh rebuilds the cards and puts the list back on the dataset's record. Thumbnails are made
 * when first asked for and kept by row number until the next reload, so a change to the pictures
 * made elsewhere must be followed by Refresh.
 */
#include "editing/ui/RecordImagesPage.h"

#include "editing/RecordEditor.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/ui/LiveTexts.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int kCardWidth = 101;

// The callers take a null image as nothing to draw, so one unreadable picture does not disturb the
// display of the others.
QImage pictureOf(const QVariant &blobValue)
{
    QImage picture;
    try {
        LoadPictureFromBlob(blobValue, picture);
    } catch (const EError &) {
        // Stored bytes that are no picture show as none.
        picture = QImage();
    }
    return picture;
}

}

RecordPictureControl::RecordPictureControl(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(120, 90);
    setCursor(Qt::PointingHandCursor);
}

void RecordPictureControl::SetPicture(const QVariant &blobValue)
{
    FPicture = pictureOf(blobValue);
    update();
}

void RecordPictureControl::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize fitted = FPicture.size();
    // Pictures are only ever shrunk: 480x240 in a 240x240 control becomes 240x120 placed 60 pixels
    // down, while a smaller one keeps its own size.
    if (fitted.width() > width() || fitted.height() > height())
        fitted.scale(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                      FPicture);
}

void RecordPictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the control cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

PictureCardModel::PictureCardModel(CachedDataSet &images, QObject *parent) : QAbstractListModel(parent), FImages(images)
{
}

int PictureCardModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, as this is a flat list, and a closed dataset counts as
    // empty.
    return parent.isValid() || !FImages.Active() ? 0 : FImages.RecordCount();
}

QVariant PictureCardModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DecorationRole || !index.isValid() || index.row() >= rowCount())
        return {};
    // The card is stored even when its picture is null, so bytes that cannot be read are not
    // decoded again at the next paint.
    auto card = FCards.find(index.row());
    if (card == FCards.end()) {
        const QImage picture =
            pictureOf(FImages.ValueAt(index.row(), FImages.FieldIndex(QStringLiteral("IMAGE"))));
        QPixmap shown;
        if (!picture.isNull())
            shown = QPixmap::fromImage(
                picture.scaled(kCardWidth - 8, kCardWidth - 8, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        card = FCards.insert(index.row(), shown);
    }
    return *card;
}

void PictureCardModel::Reload()
{
    // The cards are keyed by row, so after a move or removal the old ones would show the wrong
    // pictures; they are dropped inside the reset, before the view asks again.
    beginResetModel();
    FCards.clear();
    endResetModel();
}

RecordImagesPage::RecordImagesPage(RecordEditor &editor, QWidget *parent) : QWidget(parent), FEditor(editor)
{
    setObjectName(QStringLiteral("tsImages"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    RecordPictures &pictures = editor.Pictures;
    auto *texts = new LiveTexts(this);
    const auto action = [this, buttons, texts](const char *name, const char *caption, std::function<void()> run) {
        auto *created = new QAction(this);
        texts->Text(created, caption);
        created->setObjectName(QLatin1String(name));
        // Going through the page's run method makes Refresh follow the operation of each button.
        connect(created, &QAction::triggered, this, [this, run] { this->run(run); });
        auto *button = new QToolButton(this);
        button->setDefaultAction(created);
        // Skips the three letters "acn", so "acnPictureUp" gives the button name "btnPictureUp".
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name + 3));
        buttons->addWidget(button);
    };
    // The chooser is read at the click, so a function assigned to PictureFileChooser later on
    // takes effect; an empty name means cancelled and adds nothing.
    action("acnAddPictureFile2", QT_TR_NOOP("Add Image from File"), [this, &pictures] {
        const QString file = PictureFileChooser(this);
        if (!file.isEmpty())
            pictures.AddAdditionalFromFile(file);
    });
    action("acnRemovePicture2", QT_TR_NOOP("Remove Image"), [&pictures] { pictures.RemoveCurrent(); });
    action("acnPictureFirst", QT_TR_NOOP("Move Image to First"), [&pictures] { pictures.MoveFirst(); });
    action("acnPictureUp", QT_TR_NOOP("Move Image Up"), [&pictures] { pictures.MoveUp(); });
    action("acnPictureDown", QT_TR_NOOP("Move Image Down"), [&pictures] { pictures.MoveDown(); });
    action("acnPictureLast", QT_TR_NOOP("Move Image to Last"), [&pictures] { pictures.MoveLast(); });
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *row = new QHBoxLayout;
    tvListCard = new QListView(this);
    tvListCard->setObjectName(QStringLiteral("tvListCard"));
    tvListCard->setViewMode(QListView::IconMode);
    tvListCard->setFlow(QListView::LeftToRight);
    tvListCard->setWrapping(true);
    tvListCard->setResizeMode(QListView::Adjust);
    tvListCard->setMovement(QListView::Static);
    tvListCard->setGridSize(QSize(kCardWidth, kCardWidth));
    tvListCard->setIconSize(QSize(kCardWidth - 8, kCardWidth - 8));
    tvListCard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tvListCard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FModel = new PictureCardModel(editor.tabImages, tvListCard);
    tvListCard->setModel(FModel);
    connect(tvListCard->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Rows count from 0 and records from 1, so card 2 is record 3. The upper check
                // keeps an index beyond the present records from moving the dataset.
                if (current.isValid() && current.row() < FEditor.tabImages.RecordCount())
                    FEditor.tabImages.SetRecNo(current.row() + 1);
                showCurrent();
            });
    row->addWidget(tvListCard, 1);
    dbeImage2 = new RecordPictureControl(this);
    dbeImage2->setObjectName(QStringLiteral("dbeImage2"));
    dbeImage2->setMinimumSize(240, 240);
    connect(dbeImage2, &RecordPictureControl::Clicked, this, &RecordImagesPage::ShowAdditionalRequested);
    row->addWidget(dbeImage2, 1);
    layout->addLayout(row, 1);
}

QString RecordImagesPage::ChoosePictureFile(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("All graphics") + QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.bmp)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void RecordImagesPage::run(const std::function<void()> &operation)
{
    operation();
    Refresh();
}

void RecordImagesPage::Refresh()
{
    // The position comes from the dataset, as the model reset makes the list lose its current
    // card. No record gives -1, and the list then stays without one.
    const int current = FEditor.tabImages.Active() && !FEditor.tabImages.IsEmpty() ? FEditor.tabImages.RecNo() - 1 : -1;
    FModel->Reload();
    if (current >= 0)
        tvListCard->setCurrentIndex(FModel->index(current));
    // Needed even when no card was made current: after the last picture is removed, this is what
    // empties the preview.
    showCurrent();
}

void RecordImagesPage::showCurrent()
{
    CachedDataSet &images = FEditor.tabImages;
    dbeImage2->SetPicture(images.Active() && !images.IsEmpty() ? images.Value(QStringLiteral("IMAGE")) : QVariant());
}
