/*
 * Reads a report template from XML in one forward pass and answers lookups on the finished bands.
 * ParseReportTemplate first bounds the entity expansion, then lets TemplateReader descend from the
 * report through its pages and bands to the items. Each reading method starts on its element's
 * start tag and returns on the matching end tag, and the loops rely on this to step to the next
 * sibling. Any problem is thrown as a message with file and line, caught in Read, and the
 * half-filled result is cleared.
 */
#include "exchange/ReportTemplate.h"

#include "exchange/ReportDataSetStatements.h"
#include "exchange/ReportExpression.h"
#include "exchange/ReportTemplateEntities.h"

#include <QXmlStreamReader>

#include <optional>

// Gives the first band of the kind in template order, or null when there is none. The pointer
// leads into Bands, so it lasts only as long as that list is neither changed nor destroyed; the
// same holds for BandsOf and BandOf.
const TReportBand *TReportTemplate::Band(TReportBandKind kind) const
{
    for (const TReportBand &band : Bands) {
        if (band.Kind == kind)
            return &band;
    }
    return nullptr;
}

QList<const TReportBand *> TReportTemplate::BandsOf(TReportBandKind kind) const
{
    QList<const TReportBand *> result;
    for (const TReportBand &band : Bands) {
        if (band.Kind == kind)
            result << &band;
    }
    return result;
}

const TReportBand *TReportTemplate::BandOf(TReportBandKind kind, const QString &dataset) const
{
    for (const TReportBand &band : Bands) {
        // The dataset must match exactly, including case.
        if (band.Kind == kind && band.Dataset == dataset)
            return &band;
    }
    return nullptr;
}

bool TReportTemplate::TotalPagesInGrowingText() const
{
    for (const TReportBand &band : Bands) {
        for (const TReportItem &item : band.Items) {
            // Looks for the literal text with both brackets, and only in items that can grow,
            // since a fixed item keeps its height whatever the number of digits.
            if (item.Kind == TReportItemKind::Text && item.Grow && item.Text.contains(QLatin1String("[TotalPages]")))
                return true;
        }
    }
    return false;
}

namespace {

struct BandKindName {
    const char *Name;
    TReportBandKind Kind;
};

// The accepted values of a band's "kind" attribute, compared with case. A new band kind cannot be
// used in a template until it has an entry here.
const BandKindName BandKinds[] = {
    {"title", TReportBandKind::Title},           {"pageHeader", TReportBandKind::PageHeader},
    {"groupHeader", TReportBandKind::GroupHeader}, {"master", TReportBandKind::Master},
    {"detailHeader", TReportBandKind::DetailHeader}, {"detail", TReportBandKind::Detail},
    {"detailFooter", TReportBandKind::DetailFooter}, {"groupFooter", TReportBandKind::GroupFooter},
    {"summary", TReportBandKind::Summary},       {"pageFooter", TReportBandKind::PageFooter}};

// Holds the position in the XML and the report's default font. An instance reads one document,
// since the stream only moves forward.
class TemplateReader {
public:
    TemplateReader(const QByteArray &xml, QString filePath) : FXml(xml), FFilePath(std::move(filePath)) {}

    bool Read(TReportTemplate &result, QString &error)
    {
        // Fail throws a QString, so only the reader's own messages are caught here; other
        // exceptions pass through. On failure the result may already hold some bands, which the
        // caller discards.
        try {
            ReadReport(result);
        } catch (const QString &message) {
            error = message;
            return false;
        }
        return true;
    }

private:
    // Being noreturn, it may end a branch of a function that has to return a value, as in Flag.
    // The line is where the reader stands now, so checks belong before reading on.
    [[noreturn]] void Fail(const QString &what) const
    {
        throw QStringLiteral("%1, line %2: %3").arg(FFilePath).arg(FXml.lineNumber()).arg(what);
    }

    // Moves to the next start or end tag, skipping comments, white space and processing
    // instructions. Any other text fails, so text is accepted only where ReadItem takes it with
    // readElementText.
    void NextElement()
    {
        while (!FXml.atEnd()) {
            FXml.readNext();
            if (FXml.isStartElement() || FXml.isEndElement())
                return;
            if (FXml.isCharacters() && !FXml.isWhitespace())
                Fail(QStringLiteral("unexpected text"));
        }
        // The loop also ends when the input breaks off or is malformed, and the stream reports
        // that only through its error state.
        if (FXml.hasError())
            Fail(FXml.errorString());
    }

    // Works only while the reader stands on the start tag, so a method must fetch all its
    // attributes before it moves on. The fallback is for a missing attribute; one that is present
    // but empty gives an empty text.
    QString Attribute(const char *name, const QString &fallback = {}) const
    {
        const QXmlStreamAttributes attributes = FXml.attributes();
        return attributes.hasAttribute(QLatin1String(name)) ? attributes.value(QLatin1String(name)).toString() : fallback;
    }

    // Reads lengths and font sizes. An empty value counts as missing, while a negative one, one
    // above 10000 or one that is no number fails the template.
    double Number(const char *name, double fallback) const
    {
        const QString text = Attribute(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || value < 0 || value > 10000)
            Fail(QStringLiteral("attribute \"%1\" is not a length: %2").arg(QLatin1String(name), text));
        return value;
    }

    bool Flag(const char *name, bool fallback = false) const
    {
        const QString text = Attribute(name);
        if (text.isEmpty())
            return fallback;
        if (text == u"true")
            return true;
        if (text == u"false")
            return false;
        // Only the lowercase words are accepted, so "1" or "True" ends here.
        Fail(QStringLiteral("attribute \"%1\" is neither true nor false: %2").arg(QLatin1String(name), text));
    }

    // Makes a misspelt attribute fail instead of silently leaving the default in force. An
    // attribute added to an element must be added to its list too.
    void CheckAttributes(const QStringList &known) const
    {
        for (const QXmlStreamAttribute &attribute : FXml.attributes()) {
            if (!known.contains(attribute.name().toString()))
                Fail(QStringLiteral("unknown attribute \"%1\"").arg(attribute.name().toString()));
        }
    }

    void CheckDataset(const QString &dataset) const
    {
        if (!ReportDataSetAliases().contains(dataset))
            Fail(QStringLiteral("unknown dataset \"%1\"").arg(dataset));
    }

    void ReadReport(TReportTemplate &result)
    {
        NextElement();
        if (!FXml.isStartElement() || FXml.name() != u"report")
            Fail(QStringLiteral("the root element must be \"report\""));
        CheckAttributes({QStringLiteral("name"), QStringLiteral("font"), QStringLiteral("font-size")});
        result.Name = Attribute("name");
        // Set before any band is read, because ReadItem copies this font into each item.
        FFont.Family = Attribute("font", QStringLiteral("DejaVu Sans"));
        FFont.Size = Number("font-size", 9);
        for (NextElement(); FXml.isStartElement(); NextElement()) {
            if (FXml.name() == u"page")
                ReadPage(result);
            else if (FXml.name() == u"band")
                result.Bands << ReadBand();
            else
                Fail(QStringLiteral("unknown element \"%1\"").arg(FXml.name().toString()));
        }
        // Steps past the report's end tag; only comments, processing instructions and white space
        // may follow it.
        NextElement();
        if (!FXml.atEnd() || FXml.hasError())
            Fail(FXml.hasError() ? FXml.errorString() : QStringLiteral("content after the report"));
    }

    void ReadPage(TReportTemplate &result)
    {
        CheckAttributes({QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("orientation"),
                         QStringLiteral("margin-left"), QStringLiteral("margin-top"), QStringLiteral("margin-right"),
                         QStringLiteral("margin-bottom")});
        // Sizes default to A4 and are given for the upright sheet: landscape swaps 210 x 297 into
        // 297 x 210. The margins are not swapped and apply to the page as turned. Without a page
        // element the defaults of TReportTemplate stay, which are the same.
        QSizeF size(Number("width", 210), Number("height", 297));
        const QString orientation = Attribute("orientation", QStringLiteral("portrait"));
        if (orientation == u"landscape")
            size.transpose();
        else if (orientation != u"portrait")
            Fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        result.PaperSize = size;
        result.Margins = QMarginsF(Number("margin-left", 10), Number("margin-top", 10), Number("margin-right", 10),
                                   Number("margin-bottom", 10));
        // At least 10 mm must remain each way: on a width of 210, side margins of 100 and 105
        // leave 5 and fail.
        if (size.width() - result.Margins.left() - result.Margins.right() < 10
            || size.height() - result.Margins.top() - result.Margins.bottom() < 10)
            Fail(QStringLiteral("the margins leave no room on the page"));
        // The next tag must be the page's own end tag, which is also where the loop in ReadReport
        // expects the reader.
        NextElement();
        if (!FXml.isEndElement())
            Fail(QStringLiteral("\"page\" holds no elements"));
    }

    TReportBand ReadBand()
    {
        CheckAttributes({QStringLiteral("kind"), QStringLiteral("height"), QStringLiteral("dataset"),
                         QStringLiteral("field")});
        TReportBand band;
        // Taken before the items are read, since lineNumber follows the reader.
        band.SourceLine = int(FXml.lineNumber());
        const QString kind = Attribute("kind");
        std::optional<TReportBandKind> found;
        for (const BandKindName &entry : BandKinds) {
            if (kind == QLatin1String(entry.Name))
                found = entry.Kind;
        }
        if (!found)
            Fail(QStringLiteral("unknown band kind \"%1\"").arg(kind));
        band.Kind = *found;
        band.Height = Number("height", 5);
        band.Dataset = Attribute("dataset");
        band.GroupField = Attribute("field");
        // These kinds must name a known dataset. The others must name none, so that a dataset
        // written on them by mistake is reported.
        const bool needsDataset = band.Kind == TReportBandKind::Master || band.Kind == TReportBandKind::DetailHeader
                                  || band.Kind == TReportBandKind::Detail || band.Kind == TReportBandKind::DetailFooter;
        if (needsDataset)
            CheckDataset(band.Dataset);
        else if (!band.Dataset.isEmpty())
            Fail(QStringLiteral("a %1 band takes no dataset").arg(kind));
        // The two sides are equal in just the two wrong cases: a group header without a field, and
        // another band with one. The message then tells them apart by the empty field.
        if ((band.Kind == TReportBandKind::GroupHeader) == band.GroupField.isEmpty())
            Fail(band.GroupField.isEmpty() ? QStringLiteral("a group header needs a field")
                                           : QStringLiteral("only a group header takes a field"));
        // Ends on the band's end tag, as the loop in ReadReport requires.
        for (NextElement(); FXml.isStartElement(); NextElement())
            band.Items << ReadItem();
        return band;
    }

    QRectF Rect()
    {
        return QRectF(Number("x", 0), Number("y", 0), Number("w", 10), Number("h", 5));
    }

    TReportItem ReadItem()
    {
        TReportItem item;
        item.SourceLine = int(FXml.lineNumber());
        // Gives every item the report's font; only a text can then override its family and size.
        item.Font = FFont;
        if (FXml.name() == u"line") {
            CheckAttributes({QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
                             QStringLiteral("width")});
            item.Kind = TReportItemKind::Line;
            // The points are stored as corners: from 10,5 to 60,5 gives width 50 and height 0. A
            // line drawn leftwards or upwards has a negative width or height, so the rectangle
            // must not be normalized or tested for being empty.
            item.Rect = QRectF(QPointF(Number("x1", 0), Number("y1", 0)), QPointF(Number("x2", 0), Number("y2", 0)));
            item.LineWidth = Number("width", 0.2);
            // Moves off the start tag; a child element is then caught by the end tag check below.
            NextElement();
        } else if (FXml.name() == u"picture") {
            CheckAttributes({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                             QStringLiteral("dataset"), QStringLiteral("field"), QStringLiteral("frame")});
            item.Kind = TReportItemKind::Picture;
            item.Rect = Rect();
            item.Dataset = Attribute("dataset");
            item.Field = Attribute("field");
            item.Frame = Flag("frame");
            CheckDataset(item.Dataset);
            NextElement();
        } else if (FXml.name() == u"text") {
            CheckAttributes({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                             QStringLiteral("font"), QStringLiteral("font-size"), QStringLiteral("bold"),
                             QStringLiteral("italic"), QStringLiteral("align"), QStringLiteral("frame"),
                             QStringLiteral("wrap"), QStringLiteral("grow"), QStringLiteral("default"),
                             QStringLiteral("format"), QStringLiteral("shown-if")});
            item.Kind = TReportItemKind::Text;
            item.Rect = Rect();
            item.Font.Family = Attribute("font", FFont.Family);
            item.Font.Size = Number("font-size", FFont.Size);
            // Bold and italic are not inherited, as the report element has no attributes for them.
            item.Font.Bold = Flag("bold");
            item.Font.Italic = Flag("italic");
            const QString align = Attribute("align", QStringLiteral("left"));
            if (align == u"left")
                item.Align = Qt::AlignLeft;
            else if (align == u"center")
                item.Align = Qt::AlignHCenter;
            else if (align == u"right")
                item.Align = Qt::AlignRight;
            else
                Fail(QStringLiteral("unknown alignment \"%1\"").arg(align));
            // The attribute sets only the horizontal side; text starts at the top of its
            // rectangle.
            item.Align |= Qt::AlignTop;
            item.Frame = Flag("frame");
            item.WordWrap = Flag("wrap");
            item.Grow = Flag("grow");
            item.Default = Attribute("default");
            item.ShownIf = Attribute("shown-if");
            if (QString problem; !CheckReportExpressions(item.ShownIf, problem))
                Fail(problem);
            item.Format = Attribute("format");
            if (!item.Format.isEmpty() && item.Format != u"date" && item.Format != u"currency"
                && !item.Format.startsWith(QLatin1String("number:")))
                Fail(QStringLiteral("unknown format \"%1\"").arg(item.Format));
            // Collects the text and stops on the end tag by itself, so no NextElement follows
            // here. A child element puts the stream into its error state, which is tested next.
            // All attributes had to be read before this call.
            item.Text = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (FXml.hasError())
                Fail(FXml.errorString());
            QString problem;
            // Checked while loading, so that a bad expression is reported with its line and not
            // first met when a report is made.
            if (!CheckReportExpressions(item.Text, problem))
                Fail(problem);
        } else {
            Fail(QStringLiteral("unknown element \"%1\"").arg(FXml.name().toString()));
        }
        // Holds for all three kinds of item: the reader must now be on the item's end tag, or
        // ReadBand would lose its place.
        if (!FXml.isEndElement())
            Fail(QStringLiteral("\"%1\" holds no elements").arg(FXml.name().toString()));
        return item;
    }

    QXmlStreamReader FXml;
    QString FFilePath;
    TReportFont FFont;
};

}

bool ParseReportTemplate(const QByteArray &xml, const QString &filePath, TReportTemplate &result, QString &error)
{
    // Clears what the caller passed in, so bands of an earlier template cannot mix with the new
    // ones.
    result = TReportTemplate();
    // Each entity is bounded by the reader, their sum here: a short file
    // that repeats an entity would otherwise expand without end.
    constexpr qint64 MaxEntityExpansion = 1'000'000;
    // Runs before the reader exists, so this message has no line number. A sum of exactly
    // 1,000,000 still passes.
    if (ReportTemplateEntityExpansion(xml, MaxEntityExpansion) > MaxEntityExpansion) {
        error = QStringLiteral("%1: its entities expand to more than %2 characters").arg(filePath).arg(MaxEntityExpansion);
        return false;
    }
    TemplateReader reader(xml, filePath);
    if (reader.Read(result, error)) {
        result.FilePath = filePath;
        return true;
    }
    // Drops whatever was read before the error, so a failed call leaves an empty template with the
    // default page.
    result = TReportTemplate();
    return false;
}
