#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report template as read from its XML file: page setup and bands of
// items. Lengths are millimetres, font sizes points.

enum class TReportBandKind {
    Title,
    PageHeader,
    GroupHeader,
    Master,
    DetailHeader,
    Detail,
    DetailFooter,
    GroupFooter,
    Summary,
    PageFooter
};

enum class TReportItemKind { Text, Picture, Line };

struct TReportFont {
    QString Family;
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
};

struct TReportItem {
    TReportItemKind Kind = TReportItemKind::Text;
    QRectF Rect;          // a line runs from the top left to the bottom right
    QString Text;         // text with [expressions]; for a picture its dataset and field
    QString Dataset;      // picture source
    QString Field;        // picture source
    QString Default;      // shown for a field or sum that is empty
    QString Format;       // "", "number:N", "date"
    TReportFont Font;
    int Align = 0;        // Qt::Alignment flags
    bool Frame = false;
    bool WordWrap = false;
    bool Grow = false;
    double LineWidth = 0.2;
    int SourceLine = 0;
};

struct TReportBand {
    TReportBandKind Kind = TReportBandKind::Master;
    double Height = 0;
    QString Dataset;      // master, detail header/detail/footer
    QString GroupField;   // group header: the master field that starts a group
    QList<TReportItem> Items;
    int SourceLine = 0;
};

struct TReportTemplate {
    QString Name;
    QString FilePath;
    QSizeF PaperSize{210, 297};
    QMarginsF Margins{10, 10, 10, 10};
    QList<TReportBand> Bands;

    const TReportBand *Band(TReportBandKind kind) const;
    // The detail bands in template order, with the header and footer of the
    // same dataset.
    QList<const TReportBand *> BandsOf(TReportBandKind kind) const;
    const TReportBand *BandOf(TReportBandKind kind, const QString &dataset) const;
    // Whether a growing text shows the page count, whose digits may change its height.
    bool TotalPagesInGrowingText() const;
};

// Reads a template. On failure returns false with a message naming the file
// and line; a template that names an element, attribute value, dataset or
// expression the engine lacks fails too.
bool ParseReportTemplate(const QByteArray &xml, const QString &filePath, TReportTemplate &result, QString &error);
