#pragma once

#include <QImage>
#include <QVariant>
#include <QWidget>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;

// "Image": a picture shown larger in a small non-modal tool window that
// remembers its place and closes as soon as it loses the focus.
class TfrmVorelDlgPicture : public QWidget {
    Q_OBJECT
    // Before the controls: the picture control draws it.
    QImage FPicture;

public:
    explicit TfrmVorelDlgPicture(QWidget *popupParent = nullptr);

    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return FPicture; }

    QWidget *dbeImage;
    QLabel *labLoading;
    QMenu *popExportImage;
    QAction *acnExportImage;
    QFileDialog *SaveDialog;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Retranslate();
    void ExportImage();
    void StorePlacement();

    bool FSaving = false;
};

// Opens the window for a record's picture: the catalogue's high-quality
// picture when a number is given and the web service has it, otherwise the
// stored picture (a blob value). Returns once the window is shown and
// filled; shows no message and raises nothing.
void ShowPicture(const QVariant &pictureField, const QString &caption, QWidget *parentForm,
                 const QString &uniqueNumber, bool additional, int importType);
