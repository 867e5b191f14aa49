#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

// The two pictures of the scanner dialog: the original as acquired or
// loaded and the output cut from it, both kept untouched; the brightness is
// applied to copies for showing and for handing the output over.
class DevicePictures {
public:
    // `jpeg` is the original's own JPEG data when it came as such.
    void SetOriginal(const QImage &picture, const QByteArray &jpeg = {});
    void ClearOriginal();
    void ClearOutput();
    // The area of the original (image coordinates) becomes the output; an
    // empty area takes the whole picture.
    void MoveToOutput(const QRect &area);
    void SetOutput(const QImage &picture);

    void SetBrightness(int value);
    int Brightness() const { return FBrightness; }

    bool HasOriginal() const { return !FOriginal.isNull(); }
    bool HasOutput() const { return !FOutput.isNull(); }
    const QImage &Original() const { return FOriginal; }
    QImage ShownOriginal() const;
    QImage ShownOutput() const;
    // The untouched original as JPEG (what the dialog keeps for the run).
    QByteArray OriginalJpeg() const { return FOriginalJpeg; }
    // The output with the brightness applied, as JPEG.
    QByteArray OutputJpeg() const;

private:
    QImage FOriginal;
    QByteArray FOriginalJpeg;
    QImage FOutput;
    int FBrightness = 0;
};

// Every pixel's red, green and blue raised by `delta` (-100 to 100 in the
// dialog), each kept within 0 to 255.
QImage AdjustBrightness(const QImage &picture, int delta);

// A byte count as whole kilobytes with the locale's digit grouping: "240 Kb".
QString KilobyteText(qint64 bytes);
