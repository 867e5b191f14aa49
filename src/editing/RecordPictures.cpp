/*
 * Keeps the primary picture, held in the record's IMAGE column, and the additional pictures, held
 * as rows numbered by POS, in step while pictures are added, removed and moved. Changes go only
 * into the cached data sets and set the shared changed flag, which the owner reads when saving.
 * The Move methods turn the current POS into a target and leave the work to MovePicture, which
 * renumbers the rows in between. Many steps move the picture list's cursor, so rows are remembered
 * by bookmark and the cursor is placed again at the end.
 */
#include "editing/RecordPictures.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QBuffer>
#include <QImage>

#include <vector>

namespace {

const QString kImage = QStringLiteral("IMAGE");
const QString kPos = QStringLiteral("POS");
const QString kColnectUrl = QStringLiteral("COLNECT_IMAGE_URL");

// The rows whose POS lies in [low, high], by bookmark, so that changing POS
// (which re-sorts the rows) does not disturb the walk.
std::vector<TBookmark> rowsBetween(CachedDataSet &images, int low, int high)
{
    // Both bounds are included. The rows are collected before the caller changes one, so a row
    // that gets a new POS is neither visited twice nor missed.
    std::vector<TBookmark> rows;
    for (int row = 0; row < images.RecordCount(); ++row) {
        const int pos = images.ValueAt(row, images.FieldIndex(kPos)).toInt();
        if (pos >= low && pos <= high)
            rows.push_back(images.BookmarkAt(row));
    }
    return rows;
}

void setPos(CachedDataSet &images, TBookmark row, int pos)
{
    images.GotoBookmark(row);
    images.Edit();
    images.SetValue(kPos, pos);
    images.Post();
}

// Disables the picture list's controls for the scope of an operation.
class ControlsDisabled {
public:
    // Copying is ruled out below so that each DisableControls is matched by exactly one
    // EnableControls, also when an exception or an early return leaves the scope.
    explicit ControlsDisabled(CachedDataSet &dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
    ~ControlsDisabled() { FDataSet.EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    CachedDataSet &FDataSet;
};

}

// The record comes as a function because the editor's row set is handed over after this object is
// built. The picture list and the flag are held by reference and must outlive it.
RecordPictures::RecordPictures(std::function<CachedDataSet *()> record, CachedDataSet &images, bool &changed,
                               const QString &formName)
    : FRecord(std::move(record)), FImages(images), FChanged(changed), FFormName(formName)
{
}

QByteArray RecordPictures::JpegBytes(const QImage &picture)
{
    // The buffer writes straight into bytes, so the array holds the whole JPEG once save has
    // returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG"))
        throw EError(QStringLiteral("Invalid image"));
    return bytes;
}

QByteArray RecordPictures::JpegFromFile(const QString &fileName)
{
    QImage picture;
    LoadPictureFile(fileName, picture);
    if (picture.isNull())
        throw EError(QStringLiteral("Invalid image"));
    return JpegBytes(picture);
}

CachedDataSet &RecordPictures::record() const
{
    // Asks for the row set on each call, which must not be null by then.
    return *FRecord();
}

void RecordPictures::editRecord()
{
    // A row already being edited or inserted keeps its state. Only a browsed row has to be
    // switched before SetValue.
    if (record().State() == dsBrowse)
        record().Edit();
}

void RecordPictures::setPrimaryBytes(const QVariant &bytes)
{
    editRecord();
    record().SetValue(kImage, bytes);
    // The picture's address is emptied with every change of the bytes, so it does not stay behind
    // beside a different picture.
    record().SetValue(kColnectUrl, QVariant());
}

bool RecordPictures::reportFailure(const QString &message)
{
    // Drops the half-filled picture row before the message is shown. The false result lets callers
    // return it directly.
    FImages.Cancel();
    UserPrompt::current().showError(TDMVorelon::PostErrorText(FFormName, FImages.Name(), message));
    return false;
}

void RecordPictures::shiftFrom(int fromPos, int toPos, int delta)
{
    // Shifts each POS in the range by delta. After POS 1 is deleted, a call with 2, INT_MAX and -1
    // turns 2, 3 into 1, 2. The cursor ends on the last shifted row, so callers place it again.
    for (TBookmark row : rowsBetween(FImages, fromPos, toPos)) {
        FImages.GotoBookmark(row);
        setPos(FImages, row, FImages.Value(kPos).toInt() + delta);
    }
}

void RecordPictures::gotoPos(int pos)
{
    if (!FImages.Locate(kPos, {pos}))
        FImages.First();
}

int RecordPictures::CurrentPos() const
{
    // Since additional pictures count from 1, 0 can stand for a closed or empty list.
    return FImages.Active() && !FImages.IsEmpty() ? FImages.Value(kPos).toInt() : 0;
}

PictureShowArguments RecordPictures::PrimaryShowArguments() const
{
    const CachedDataSet &row = record();
    PictureShowArguments shown;
    shown.picture = row.Value(kImage);
    shown.caption = row.Value(QStringLiteral("NAME_YEAR")).toString();
    // Without the setting, the number and import type stay at their defaults and only the stored
    // picture is passed on.
    if (Settings.AlwaysShowHighQualityImages) {
        shown.uniqueNumber = row.Value(QStringLiteral("UNIQUE_NUMBER")).toString();
        shown.importType = row.Value(QStringLiteral("STAMP_IMPORT_TYPE")).toInt();
    }
    return shown;
}

std::optional<PictureShowArguments> RecordPictures::AdditionalShowArguments() const
{
    if (CurrentPos() == 0)
        return std::nullopt;
    const CachedDataSet &row = record();
    PictureShowArguments shown;
    shown.picture = FImages.Value(kImage);
    shown.caption = row.Value(QStringLiteral("NAME_YEAR")).toString();
    if (FImages.Value(QStringLiteral("COLNECT_ADD")).toInt() == 1 && Settings.AlwaysShowHighQualityImages) {
        shown.uniqueNumber = row.Value(QStringLiteral("UNIQUE_NUMBER")).toString();
        shown.additional = true;
        shown.importType = row.Value(QStringLiteral("STAMP_IMPORT_TYPE")).toInt();
    }
    return shown;
}

bool RecordPictures::SetPrimary(const QByteArray &jpeg)
{
    const QVariant old = record().Value(kImage);
    // With no old primary picture there is nothing to keep, so the list and its numbering stay as
    // they are.
    if (!old.isNull() && !old.toByteArray().isEmpty()) {
        ControlsDisabled disabled(FImages);
        // Collected before the append, so the new row is not among the rows to shift. With
        // pictures at 1 and 2, the old primary becomes 1 and the others 2 and 3. POS 1 is held
        // twice in between.
        const std::vector<TBookmark> moved = rowsBetween(FImages, 1, INT_MAX);
        TBookmark inserted = 0;
        std::size_t shifted = 0;
        try {
            FImages.CheckBrowseMode();
            FImages.Append();
            FImages.SetValue(kImage, old);
            FImages.SetValue(kPos, 1);
            FImages.Post();
            inserted = FImages.GetBookmark();
            for (TBookmark row : moved) {
                FImages.GotoBookmark(row);
                setPos(FImages, row, FImages.Value(kPos).toInt() + 1);
                ++shifted;
            }
        } catch (const EError &error) {
            FImages.Cancel();
            // Only the rows counted in shifted were raised, so only these are lowered again. The
            // inserted row is then found by its bookmark and deleted, which restores the former
            // numbering.
            for (std::size_t undo = 0; undo < shifted; ++undo) {
                FImages.GotoBookmark(moved[undo]);
                setPos(FImages, moved[undo], FImages.Value(kPos).toInt() - 1);
            }
            if (inserted && FImages.GotoBookmark(inserted))
                FImages.Delete();
            return reportFailure(error.message());
        }
    }
    setPrimaryBytes(jpeg);
    if (PrimaryChanged)
        PrimaryChanged();
    FChanged = true;
    return true;
}

bool RecordPictures::AddPrimaryFromFile(const QString &fileName)
{
    QByteArray jpeg;
    try {
        jpeg = JpegFromFile(fileName);
    } catch (const EError &error) {
        return reportFailure(error.message());
    }
    return SetPrimary(jpeg);
}

bool RecordPictures::AddAdditionalFromFile(const QString &fileName)
{
    try {
        AddAdditional(JpegFromFile(fileName));
    } catch (const EError &error) {
        return reportFailure(error.message());
    }
    return true;
}

void RecordPictures::AddAdditional(const QByteArray &jpeg)
{
    FImages.CheckBrowseMode();
    const int count = FImages.RecordCount();
    FImages.Append();
    FImages.SetValue(kImage, jpeg);
    // As POS runs without gaps, the count taken before the append gives the next number: two
    // pictures lead to POS 3.
    FImages.SetValue(kPos, count + 1);
    FImages.Post();
    FChanged = true;
}

void RecordPictures::RemovePrimary()
{
    ControlsDisabled disabled(FImages);
    try {
        FImages.CheckBrowseMode();
        setPrimaryBytes(QVariant());
        if (FImages.Locate(kPos, {1})) {
            // setPrimaryBytes has already put the row into edit state and emptied the address, so
            // only the bytes are set here. The promoted row is then deleted and the rest move down
            // by one.
            record().SetValue(kImage, FImages.Value(kImage));
            FImages.Delete();
            shiftFrom(2, INT_MAX, -1);
            FImages.First();
        }
    } catch (const EError &error) {
        reportFailure(error.message());
        return;
    }
    if (PrimaryChanged)
        PrimaryChanged();
    FChanged = true;
}

void RecordPictures::RemoveCurrent()
{
    const int pos = CurrentPos();
    if (pos == 0)
        return;
    ControlsDisabled disabled(FImages);
    try {
        FImages.CheckBrowseMode();
        FImages.Delete();
        shiftFrom(pos + 1, INT_MAX, -1);
        // The following picture has taken over this POS and becomes current. If the last one was
        // removed, no row has it and the cursor goes to the first.
        gotoPos(pos);
    } catch (const EError &error) {
        reportFailure(error.message());
        return;
    }
    FChanged = true;
}

void RecordPictures::MovePicture(int fromPos, int toPos)
{
    if (fromPos == toPos || !FImages.Locate(kPos, {fromPos}))
        return;
    ControlsDisabled disabled(FImages);
    try {
        FImages.CheckBrowseMode();
        if (fromPos == 1 && toPos == 0) {
            const QVariant primary = record().Value(kImage);
            const QVariant first = FImages.Value(kImage);
            setPrimaryBytes(first);
            if (primary.isNull() || primary.toByteArray().isEmpty()) {
                // Nothing to swap with: the first additional picture is promoted.
                FImages.Delete();
                shiftFrom(2, INT_MAX, -1);
            } else {
                // A swap exchanges only the bytes, so no POS changes and the list keeps its
                // length.
                FImages.Edit();
                FImages.SetValue(kImage, primary);
                FImages.Post();
            }
            if (PrimaryChanged)
                PrimaryChanged();
            // Position 0 has no row in the list, so the cursor is sent to the first additional
            // picture.
            toPos = 1;
        } else {
            // While the others shift, two rows share a POS, so the moving row is kept by bookmark.
            // Moving 4 to 2 turns 2, 3 into 3, 4 and then sets the moving row to 2. Moving 1 to 3
            // turns 2, 3 into 1, 2 and sets it to 3.
            const TBookmark moving = FImages.GetBookmark();
            if (toPos < fromPos)
                shiftFrom(toPos, fromPos - 1, 1);
            else
                shiftFrom(fromPos + 1, toPos, -1);
            setPos(FImages, moving, toPos);
        }
    } catch (const EError &error) {
        reportFailure(error.message());
        return;
    }
    FChanged = true;
    gotoPos(toPos);
}

void RecordPictures::MoveFirst()
{
    const int pos = CurrentPos();
    // From the first place the only step further up is the primary picture, hence target 0.
    if (pos == 1)
        MovePicture(1, 0);
    else if (pos > 1)
        MovePicture(pos, 1);
}

void RecordPictures::MoveUp()
{
    // At POS 1 the target is 0, which swaps with the primary picture.
    if (const int pos = CurrentPos(); pos >= 1)
        MovePicture(pos, pos - 1);
}

void RecordPictures::MoveDown()
{
    // The last picture has the POS RecordCount, so it is left where it is.
    if (const int pos = CurrentPos(); pos >= 1 && pos < FImages.RecordCount())
        MovePicture(pos, pos + 1);
}

void RecordPictures::MoveLast()
{
    if (const int pos = CurrentPos(); pos >= 1 && pos < FImages.RecordCount())
        MovePicture(pos, FImages.RecordCount());
}
