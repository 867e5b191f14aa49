/*
 * Holds the scanner dialog's original and output with the brightness beside them as a number.
 * ShownOriginal, ShownOutput and OutputJpeg compute from the stored pixels at each call, so
 * changes of brightness do not add up: going to 40 and back to 0 gives the first picture again.
 */
#include "editing/DevicePictures.h"

#include "editing/RecordPictures.h"

#include <QLocale>

void DevicePictures::SetOriginal(const QImage &picture, const QByteArray &jpeg)
{
    FOriginal = picture;
    // A null picture drops any JPEG data given with it. Data that came with the picture is kept as
    // it is, which avoids the loss of encoding it again.
    FOriginalJpeg = picture.isNull() ? QByteArray() : jpeg.isEmpty() ? RecordPictures::JpegBytes(picture) : jpeg;
}

void DevicePictures::ClearOriginal()
{
    SetOriginal(QImage());
}

void DevicePictures::ClearOutput()
{
    FOutput = QImage();
}

void DevicePictures::MoveToOutput(const QRect &area)
{
    if (FOriginal.isNull())
        return;
    // The area is clipped to the picture: 30 x 30 at (90, 70) in a 100 x 80 original yields 10 x
    // 10. One wholly outside counts as empty and takes everything.
    const QRect within = area.intersected(FOriginal.rect());
    FOutput = within.isEmpty() ? FOriginal : FOriginal.copy(within);
}

void DevicePictures::SetOutput(const QImage &picture)
{
    FOutput = picture;
}

void DevicePictures::SetBrightness(int value)
{
    FBrightness = qBound(-100, value, 100);
}

QImage DevicePictures::ShownOriginal() const
{
    return AdjustBrightness(FOriginal, FBrightness);
}

QImage DevicePictures::ShownOutput() const
{
    return AdjustBrightness(FOutput, FBrightness);
}

QByteArray DevicePictures::OutputJpeg() const
{
    return FOutput.isNull() ? QByteArray() : RecordPictures::JpegBytes(ShownOutput());
}

QImage AdjustBrightness(const QImage &picture, int delta)
{
    if (picture.isNull() || delta == 0)
        return picture;
    // A 32-bit format is needed to read each line as QRgb below. Writing through scanLine detaches
    // the image data, so the caller's picture keeps its pixels.
    QImage adjusted = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Clamping keeps a channel from running over into its neighbour: 230 with a delta of 40 gives
    // 255, not 270.
    const auto add = [delta](int value) { return qBound(0, value + delta, 255); };
    for (int y = 0; y < adjusted.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(adjusted.scanLine(y));
        for (int x = 0; x < adjusted.width(); ++x)
            line[x] = qRgba(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])), qAlpha(line[x]));
    }
    return adjusted;
}

QString KilobyteText(qint64 bytes)
{
    // Whole-number division rounds down, so 2047 bytes show as 1.
    return QLocale().toString(bytes / 1024) + QStringLiteral(" Kb");
}
