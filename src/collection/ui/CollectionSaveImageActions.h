#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CachedDataSet;
class QAction;
class QListWidget;
class QMenu;
class QWidget;

// "Save image as..." of the detail pane's picture (acnExportImageMain, menu
// popExportImageMain on picture) and of the current further picture
// (acnExportImageAdditional, menu popExportImageAdditional on imageList,
// whose items are the rows of images). The picture bytes are written
// unchanged under a name of the Image_0000123.jpg (Image_0000123_3.jpg)
// kind; a chosen name always ends in ".jpg".
class CollectionSaveImageActions : public QObject {
    Q_OBJECT
public:
    CollectionSaveImageActions(QWidget *form, CachedDataSet &records, CachedDataSet &images, QWidget *picture,
                               QListWidget *imageList);

    void SaveMainImage();
    void SaveAdditionalImage();
    // The further pictures' menu: its entries enabled by the rows there are.
    void EnableAdditionalMenu();
    // Further entries of that menu (the browser's show actions).
    void AddAdditionalImageActions(const QList<QAction *> &actions);
    void Retranslate();
    // The chosen file, empty when cancelled; a file dialog when unset.
    std::function<QString(const QString &filter, const QString &preset)> AskSaveFileName;

protected:
    // The captions follow a language switch of the form.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save(const QByteArray &bytes, const QString &preset);
    QAction *formAction(const char *name) const;

    QWidget *FForm;
    CachedDataSet &FRecords;
    CachedDataSet &FImages;
    QListWidget *FImageList;
    QAction *acnExportImageMain;
    QAction *acnExportImageAdditional;
    QMenu *popExportImageMain;
    QMenu *popExportImageAdditional;
};
