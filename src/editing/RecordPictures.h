#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class CachedDataSet;
class QImage;

// The record's pictures while the editor shows it: the primary picture in
// the browser's row (IMAGE) and the additional ones in tabImages, POS 1..n
// without gaps. Everything stays in memory until the record is saved. A
// failure shows the posting error and leaves the pictures as they were.
// What enlarging a picture shows: the catalogue's picture only when the
// setting asks for it and the record (or its additional picture) is linked.
struct PictureShowArguments {
    QVariant picture;
    QString caption;
    QString uniqueNumber;
    bool additional = false;
    int importType = 0;
};

class RecordPictures {
public:
    RecordPictures(std::function<CachedDataSet *()> record, CachedDataSet &images, bool &changed,
                   const QString &formName);

    // A picture file as JPEG bytes; raises EError when it cannot be read.
    static QByteArray JpegFromFile(const QString &fileName);
    static QByteArray JpegBytes(const QImage &picture);

    // A new primary picture; the old one becomes the first additional one.
    bool SetPrimary(const QByteArray &jpeg);
    bool AddPrimaryFromFile(const QString &fileName);
    // A new additional picture at the end.
    bool AddAdditionalFromFile(const QString &fileName);
    void AddAdditional(const QByteArray &jpeg);
    // The first additional picture, if any, takes the primary one's place.
    void RemovePrimary();
    void RemoveCurrent();

    // Position 0 is the primary picture: (1, 0) swaps it with the first
    // additional one, or promotes that one when there is no primary picture.
    void MovePicture(int fromPos, int toPos);
    void MoveFirst();
    void MoveUp();
    void MoveDown();
    void MoveLast();

    // The current additional picture's POS, 0 when there is none.
    int CurrentPos() const;

    PictureShowArguments PrimaryShowArguments() const;
    // Only when an additional picture is current.
    std::optional<PictureShowArguments> AdditionalShowArguments() const;

    // The primary picture changed and needs showing again.
    std::function<void()> PrimaryChanged;

private:
    CachedDataSet &record() const;
    void editRecord();
    void setPrimaryBytes(const QVariant &bytes);
    void shiftFrom(int fromPos, int toPos, int delta);
    void gotoPos(int pos);
    bool reportFailure(const QString &message);

    std::function<CachedDataSet *()> FRecord;
    CachedDataSet &FImages;
    bool &FChanged;
    QString FFormName;
};
