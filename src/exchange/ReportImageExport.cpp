/*
 * Renders prepared pages to images and writes each one to its own numbered file. The export
 * fetches a page from the store, draws it with the page painter the other outputs share, and hands
 * the image to the GIF writer here or to the general image writer. When one page fails, the files
 * finished before it are deleted and the returned list is empty.
 */
#include "exchange/ReportImageExport.h"

#include "exchange/ReportTableExports.h"
#include "framework/PictureFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gif_lib.h>

QImage RenderReportPage(const TReportPage &page, int dotsPerInch, const TReportPictureSource &pictures)
{
    // At 96 dots per inch a page 210 mm wide gives 210 * 96 / 25.4 = 793.7, so 794 pixels.
    const double dotsPerMm = dotsPerInch / 25.4;
    QImage image(qRound(page.PaperSize.width() * dotsPerMm), qRound(page.PaperSize.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // The image gets the resolution it is drawn at, which brings the font scale in DrawReportPage
    // to about 1.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawReportPage(painter, page, dotsPerMm, pictures);
    return image;
}

namespace {

bool writeGif(const QImage &page, const QString &filePath)
{
    const QImage indexed = page.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    int status = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(filePath).constData(), false, &status);
    if (!gif)
        return false;
    // giflib makes colour maps only in sizes that are a power of two, so the map has 256 entries;
    // those beyond the image's own table stay black.
    QList<GifColorType> colours(256);
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        colours[i] = GifColorType{GifByteType(qRed(table.at(i))), GifByteType(qGreen(table.at(i))), GifByteType(qBlue(table.at(i)))};
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    GifFreeMapObject(map);
    // The close stands first in the condition so that the handle is released even after a failed
    // line.
    return EGifCloseFile(gif, &status) == GIF_OK && ok;
}

}

QStringList ExportReportImages(const TReportPageStore &pages, const QList<int> &pageNumbers, const QString &filePath,
                               const QByteArray &format, int dotsPerInch, const TReportPictureSource &pictures,
                               QString &error)
{
    const QFileInfo target(filePath);
    QStringList written;
    for (int number : pageNumbers) {
        // Only the last suffix is split off: page 3 of "a.b.jpg" goes to "a.b.3.jpg".
        const QString path = target.path() + QLatin1Char('/') + target.completeBaseName() + QLatin1Char('.')
                             + QString::number(number) + QLatin1Char('.') + target.suffix();
        // Page numbers count from 1, the store from 0.
        const QImage image = RenderReportPage(pages.Page(number - 1), dotsPerInch, pictures);
        const bool ok = format == "GIF" ? writeGif(image, path) : WriteImageFile(image, path, format.constData(), 95);
        if (!ok) {
            error = ReportFileError(path);
            for (const QString &file : std::as_const(written))
                QFile::remove(file);
            return {};
        }
        written << path;
    }
    return written;
}
