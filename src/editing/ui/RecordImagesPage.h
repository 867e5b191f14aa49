#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QWidget>

#include <functional>

class CachedDataSet;
class QAction;
class QListView;
class RecordEditor;

// A picture drawn fitted into the control; a click asks for it enlarged.
class RecordPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit RecordPictureControl(QWidget *parent = nullptr);
    void SetPicture(const QVariant &blobValue);
    const QImage &Picture() const { return FPicture; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage FPicture;
};

// One card per additional picture, showing only the picture.
class PictureCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PictureCardModel(CachedDataSet &images, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void Reload();

private:
    CachedDataSet &FImages;
    mutable QHash<int, QPixmap> FCards;
};

// "Images": the additional pictures as cards, the current one in a
// preview, and the actions that add, remove and reorder them.
class RecordImagesPage : public QWidget {
    Q_OBJECT
public:
    RecordImagesPage(RecordEditor &editor, QWidget *parent = nullptr);

    // Shows the pictures as the editor holds them.
    void Refresh();
    // The file dialog for a picture; empty when cancelled.
    static QString ChoosePictureFile(QWidget *parent);
    std::function<QString(QWidget *)> PictureFileChooser = ChoosePictureFile;

    QListView *tvListCard;
    RecordPictureControl *dbeImage2;

signals:
    // The current picture is to be shown enlarged.
    void ShowAdditionalRequested();

private:
    void run(const std::function<void()> &operation);
    void showCurrent();

    RecordEditor &FEditor;
    PictureCardModel *FModel;
};
