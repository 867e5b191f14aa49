/*
 * Lays out a report template over its datasets and fills a page store. Prepare checks the fields
 * and calls Run once, or twice when the page count must be known beforehand. Run walks the master
 * rows with their groups and details and tells a Layout which row is current, what to add up and
 * which band to place. Layout turns bands into positioned items, breaks pages and keeps the sums.
 * The order of these calls matters: a band prints the rows and sums as they stand at the moment it
 * is placed.
 */
#include "exchange/ReportEngine.h"

#include "exchange/ReportExpression.h"
#include "exchange/ReportFonts.h"
#include "exchange/ReportValueText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

// Aggregates are kept per scope: the current detail list, the current group
// and the whole report.
enum Scope { DetailScope, GroupScope, ReportScope, ScopeCount };

// Bands other than the two footers read the report scope, which holds the totals up to that moment
// and not the final ones.
Scope ScopeOf(TReportBandKind kind)
{
    if (kind == TReportBandKind::DetailFooter)
        return DetailScope;
    if (kind == TReportBandKind::GroupFooter)
        return GroupScope;
    return ReportScope;
}

// One pass over the report. The template and the table lookup are held by reference, and parsed
// texts are found by the address of their item, so the template must stay alive and unchanged
// while a Layout exists.
class Layout {
public:
    Layout(const TReportTemplate &report, const TReportEngine::TableLookup &tables, TReportPageStore *pages,
           int totalPages, QDate today, QString currencyFormat)
        : FReport(report), FTables(tables), FPages(pages), FTotalPages(totalPages), FToday(today),
          FCurrencyFormat(std::move(currencyFormat))
    {
        for (const TReportBand &band : report.Bands) {
            for (const TReportItem &item : band.Items) {
                QList<TReportToken> tokens;
                QString unused;
                // Parsed once here, because a band's texts are evaluated again for each row it
                // prints.
                ParseReportExpressions(item.Text, tokens, unused);
                for (const TReportToken &token : tokens) {
                    if (token.TokenKind == TReportToken::FieldSum)
                        FSumFields[token.Dataset].insert(token.Field);
                }
                FTokens.insert(&item, tokens);
                if (!item.ShownIf.isEmpty()) {
                    QList<TReportToken> condition;
                    ParseReportExpressions(item.ShownIf, condition, unused);
                    FConditions.insert(&item, condition);
                }
            }
        }
        const TReportBand *footer = report.Band(TReportBandKind::PageFooter);
        // The page footer's room is taken off beforehand: a paper height of 297, a bottom margin
        // of 10 and a footer of 7 leave the body until 280, where the footer then starts.
        FBodyBottom = report.PaperSize.height() - report.Margins.bottom() - (footer ? footer->Height : 0);
    }

    int PageCount() const { return FPageNumber; }

    void Begin() { StartPage(); }

    void End()
    {
        // The summary comes before the last page is finished, since it may itself need a new page.
        if (const TReportBand *summary = FReport.Band(TReportBandKind::Summary))
            Place(*summary);
        FinishPage();
    }

    void SetRow(const QString &alias, int row) { FRows.insert(alias, row); }

    void Accumulate(const TReportTable &table, int row)
    {
        // A row is added to the three scopes alike; they differ in when they are reset. With
        // values 10 and 20 in one group and 5 in the next, the group footers show 30 and 5 and the
        // report 35. Rows are counted before the early return, so a dataset without sums still has
        // its count.
        for (auto &counts : FCounts)
            counts[table.Alias()] += 1;
        const auto fields = FSumFields.constFind(table.Alias());
        if (fields == FSumFields.constEnd())
            return;
        for (const QString &field : *fields) {
            // A null or non-numeric value adds 0. The key "alias.field" has to be spelled the way
            // AggregateKey gives it, or the sum is not found when printing.
            const double value = table.Value(row, table.FieldIndex(field)).toDouble();
            for (auto &sums : FSums)
                sums[table.Alias() + QLatin1Char('.') + field] += value;
        }
    }

    void ResetScope(Scope scope)
    {
        // With the entries gone a count prints 0 and a sum prints its item's default text until
        // the next row is added.
        FSums[scope].clear();
        FCounts[scope].clear();
    }

    // Places a band below the last one, on a new page when it does not fit.
    void Place(const TReportBand &band)
    {
        double height = 0;
        QList<TReportPageItem> items = ResolveBand(band, height);
        // With a body bottom of 280, a band of height 15 at 270 would end at 285 and moves to a
        // new page. The second condition stops the breaking on a page that holds no body yet: a
        // band too tall for a whole page would otherwise open new pages without end.
        if (FY + height > FBodyBottom && FY > FBodyTop) {
            FinishPage();
            StartPage();
            // Laid out again for the new page's number.
            items = ResolveBand(band, height);
        }
        // A band taller than a page is cut at the page's foot.
        height = qMin(height, FBodyBottom - FY);
        // Items come in band coordinates and move to their place on the page here.
        for (TReportPageItem &item : items) {
            item.Rect.translate(FReport.Margins.left(), FY);
            // If the body ends at 280, an item reaching 330 is shortened to end there; lines keep
            // their rectangle.
            if (item.Rect.bottom() > FY + height && item.Kind != TReportItemKind::Line)
                item.Rect.setBottom(FY + height);
            FPage.Items << item;
        }
        FY += height;
    }

    void FinishPage()
    {
        // The footer does not go through Place: it starts at the bottom of the body, where Place
        // would find no room and break the page again. FY is then set anew by StartPage.
        if (const TReportBand *footer = FReport.Band(TReportBandKind::PageFooter)) {
            FY = FBodyBottom;
            double height = 0;
            for (TReportPageItem &item : ResolveBand(*footer, height)) {
                item.Rect.translate(FReport.Margins.left(), FY);
                FPage.Items << item;
            }
        }
        // In the counting pass there is no store: the page is laid out in full and dropped.
        if (FPages)
            FPages->Append(FPage);
    }

private:
    void StartPage()
    {
        // Counted up before any band is placed, so that title and header already print the new
        // number.
        ++FPageNumber;
        FPage = TReportPage();
        FPage.PaperSize = FReport.PaperSize;
        FY = FReport.Margins.top();
        FBodyTop = FY;
        // The title opens the first page, above its page header.
        if (const TReportBand *title = FReport.Band(TReportBandKind::Title); title && FPageNumber == 1)
            Place(*title);
        if (const TReportBand *header = FReport.Band(TReportBandKind::PageHeader)) {
            // The header moves the top of the body down, so a page with nothing but its header
            // counts as empty in Place.
            Place(*header);
            FBodyTop = FY;
        }
    }

    // The band's items with their texts, text that grows taller as needed,
    // and the band's height.
    QList<TReportPageItem> ResolveBand(const TReportBand &band, double &height) const
    {
        // Changes no state of the layout, so Place can call it twice for one band. Hidden items
        // add nothing to the height. A growing item at top 2 whose text needs 15.5 ends at 17.5
        // and stretches a band of height 10 to that; items below it are not moved down.
        QList<TReportPageItem> items;
        height = band.Height;
        for (const TReportItem &item : band.Items) {
            if (!Shown(item))
                continue;
            TReportPageItem placed = Resolve(band, item);
            if (item.Kind == TReportItemKind::Text && item.Grow) {
                const double needed = ReportTextHeight(item.Font, placed.Text, item.Rect.width(), item.WordWrap) + 0.5;
                placed.Rect.setHeight(qMax(item.Rect.height(), needed));
            }
            height = qMax(height, placed.Rect.bottom());
            items << placed;
        }
        return items;
    }

    // An item with a condition prints only when one of its fields holds a
    // value, so that a caption does not stand alone.
    bool Shown(const TReportItem &item) const
    {
        // No entry means no condition. Plain text, sums and counts inside a condition do not make
        // an item print; a field value does.
        const auto condition = FConditions.constFind(&item);
        if (condition == FConditions.constEnd())
            return true;
        return std::any_of(condition->begin(), condition->end(), [this](const TReportToken &token) {
            return token.TokenKind == TReportToken::FieldValue && !FieldText(token, QString()).trimmed().isEmpty();
        });
    }

    TReportPageItem Resolve(const TReportBand &band, const TReportItem &item) const
    {
        TReportPageItem placed;
        placed.Kind = item.Kind;
        placed.Rect = item.Rect;
        placed.Font = item.Font;
        placed.Align = item.Align;
        placed.Frame = item.Frame;
        placed.WordWrap = item.WordWrap;
        placed.LineWidth = item.LineWidth;
        if (item.Kind == TReportItemKind::Picture) {
            const TReportTable *table = FTables(item.Dataset);
            const int row = FRows.value(item.Dataset, -1);
            // The page item carries the record's ID and not the image, so stored pages stay small.
            if (table)
                placed.PictureRecordId = table->Value(row, table->FieldIndex(QStringLiteral("ID"))).toLongLong();
        } else if (item.Kind == TReportItemKind::Text) {
            // The text comes first, because TypedValue compares it with the item's default.
            placed.Text = Evaluate(band, item, &placed.TotalPagesAt);
            TypedValue(band, item, placed);
        }
        return placed;
    }

    // A text made of one field or sum alone that holds a number keeps the
    // number and its format beside the text.
    void TypedValue(const TReportBand &band, const TReportItem &item, TReportPageItem &placed) const
    {
        // "[field]" alone qualifies, while "Total: [field]" has two tokens and stays plain text.
        const QList<TReportToken> tokens = FTokens.value(&item);
        if (tokens.size() != 1 || placed.Text.isEmpty())
            return;
        const TReportToken &token = tokens.first();
        QVariant value;
        if (token.TokenKind == TReportToken::FieldValue) {
            value = FieldValue(token);
        } else if (token.TokenKind == TReportToken::FieldSum) {
            // Read from the same scope as in Evaluate, so number and text agree.
            value = FSums[ScopeOf(band.Kind)].value(token.AggregateKey());
        }
        // Where the default text was printed, no number is kept, even if the value behind it gives
        // the same text.
        if (value.isNull() || placed.Text == item.Default)
            return;
        // Judged by the stored type: digits held in a string stay text.
        const int type = value.typeId();
        const bool number = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                            || type == QMetaType::LongLong || type == QMetaType::Short;
        if (!number)
            return;
        placed.Value = value;
        placed.NumberFormat = ReportSpreadsheetFormat(item.Format, FCurrencyFormat);
    }

    // With the page count not known yet (-1), its places are told in
    // `totalPagesAt` instead.
    QString Evaluate(const TReportBand &band, const TReportItem &item, QList<int> *totalPagesAt) const
    {
        QString text;
        const Scope scope = ScopeOf(band.Kind);
        for (const TReportToken &token : FTokens.value(&item)) {
            switch (token.TokenKind) {
            case TReportToken::TextPart:
                text += token.Text;
                break;
            case TReportToken::PageNumber:
                text += QString::number(FPageNumber);
                break;
            case TReportToken::PageCount:
                // Prepended so that the positions run from last to first: places at 3 and 9 are
                // listed as 9, 3. Inserting the count in that order leaves the positions still to
                // come valid.
                if (FTotalPages < 0 && totalPagesAt)
                    totalPagesAt->prepend(int(text.size()));
                else
                    text += QString::number(qMax(FTotalPages, 0));
                break;
            case TReportToken::Today:
                text += FToday.toString(Qt::ISODate);
                break;
            case TReportToken::FieldValue: {
                const QString value = FieldText(token, item.Format);
                text += value.isEmpty() ? item.Default : value;
                break;
            }
            case TReportToken::FieldSum: {
                // A missing entry means that no row was added in this scope and gives the default
                // text; a sum that came to 0 has an entry and is formatted.
                const auto sum = FSums[scope].constFind(token.AggregateKey());
                text += sum == FSums[scope].constEnd() ? item.Default : ReportValueText(*sum, item.Format, FCurrencyFormat);
                break;
            }
            case TReportToken::RowCount:
                text += QString::number(FCounts[scope].value(token.Dataset, 0));
                break;
            }
        }
        return text;
    }

    QVariant FieldValue(const TReportToken &token) const
    {
        const TReportTable *table = FTables(token.Dataset);
        if (!table)
            return {};
        // The custom-names dataset has its one row whatever is printing.
        const int row = table->RowCount() == 1 && !FRows.contains(token.Dataset) ? 0 : FRows.value(token.Dataset, -1);
        return table->Value(row, table->FieldIndex(token.Field));
    }

    QString FieldText(const TReportToken &token, const QString &format) const
    {
        return ReportValueText(FieldValue(token), format, FCurrencyFormat);
    }

    const TReportTemplate &FReport;
    const TReportEngine::TableLookup &FTables;
    // Null in the counting pass.
    TReportPageStore *FPages;
    // Minus one while the page count is unknown.
    int FTotalPages;
    QDate FToday;
    QString FCurrencyFormat;
    QHash<const TReportItem *, QList<TReportToken>> FTokens;
    QHash<const TReportItem *, QList<TReportToken>> FConditions;
    QHash<QString, QSet<QString>> FSumFields;
    std::array<QHash<QString, double>, ScopeCount> FSums;
    std::array<QHash<QString, int>, ScopeCount> FCounts;
    // The current row by dataset alias; -1 marks a dataset that has no current row.
    QHash<QString, int> FRows;
    TReportPage FPage;
    int FPageNumber = 0;
    // FY is where the next band starts. The body runs from FBodyTop, which lies below the page
    // header, to FBodyBottom, where the page footer begins.
    double FY = 0;
    double FBodyTop = 0;
    double FBodyBottom = 0;
};

}

TReportEngine::TReportEngine(TableLookup tables)
    : FTables(std::move(tables)), FToday(QDate::currentDate())
{
}

// Stops at the first unknown field and names its line in the template.
bool TReportEngine::CheckFields(const TReportTemplate &report, QString &error) const
{
    auto check = [&](const QString &dataset, const QString &field, int line) {
        const TReportTable *table = FTables(dataset);
        // A dataset that is missing or has no fields passes, so a report can still be laid out
        // when the datasets are empty, as after opening on a closed connection.
        if (!table || table->Fields().isEmpty() || table->FieldIndex(field) >= 0)
            return true;
        error = QStringLiteral("%1, line %2: unknown field \"%3\" of dataset \"%4\"")
                    .arg(report.FilePath).arg(line).arg(field, dataset);
        return false;
    };
    for (const TReportBand &band : report.Bands) {
        if (band.Kind == TReportBandKind::GroupHeader) {
            // The group field belongs to the master's dataset, so without a master band there is
            // nothing to check it against.
            const TReportBand *master = report.Band(TReportBandKind::Master);
            if (!master) {
                error = QStringLiteral("%1, line %2: a group needs a master band").arg(report.FilePath).arg(band.SourceLine);
                return false;
            }
            if (!check(master->Dataset, band.GroupField, band.SourceLine))
                return false;
        }
        for (const TReportItem &item : band.Items) {
            if (item.Kind == TReportItemKind::Picture && !check(item.Dataset, item.Field, item.SourceLine))
                return false;
            QList<TReportToken> tokens;
            QString unused;
            ParseReportExpressions(item.Text, tokens, unused);
            for (const TReportToken &token : tokens) {
                if ((token.TokenKind == TReportToken::FieldValue || token.TokenKind == TReportToken::FieldSum)
                    && !check(token.Dataset, token.Field, item.SourceLine))
                    return false;
            }
        }
    }
    return true;
}

// False means that the template has an unknown field or a group without a master. A run stopped by
// the progress callback still returns true and is marked in FStopped.
bool TReportEngine::Prepare(const TReportTemplate &report, TReportPageStore &pages, const Progress &progress,
                            QString &error)
{
    pages.Clear();
    FStopped = false;
    FPagesDone = 0;
    if (!CheckFields(report, error))
        return false;
    // A count whose digits may change a text's height is known before the layout.
    if (report.TotalPagesInGrowingText()) {
        // The first pass stores no pages and just counts them; its page numbers of the total print
        // as 0.
        Run(report, nullptr, 0, progress);
        // Taken before the second pass, because Run adds its pages to FPagesDone. Progress goes on
        // from there: after 12 counted pages the second pass begins by reporting 13.
        const int totalPages = FPagesDone;
        if (FStopped)
            return true;
        Run(report, &pages, totalPages, progress);
        return true;
    }
    // One pass: the page count is filled into the pages once it is known.
    Run(report, &pages, -1, progress);
    pages.SetTotalPages(FPagesDone);
    return true;
}

void TReportEngine::Run(const TReportTemplate &report, TReportPageStore *pages, int totalPages, const Progress &progress)
{
    Layout layout(report, FTables, pages, totalPages, FToday, FCurrencyFormat);
    // Opened before the first row is asked for, so a report without rows still has a page with its
    // title and header.
    layout.Begin();
    const TReportBand *master = report.Band(TReportBandKind::Master);
    const TReportTable *table = master ? FTables(master->Dataset) : nullptr;
    if (table) {
        const TReportBand *groupHeader = report.Band(TReportBandKind::GroupHeader);
        const TReportBand *groupFooter = report.Band(TReportBandKind::GroupFooter);
        const int groupField = groupHeader ? table->FieldIndex(groupHeader->GroupField) : -1;
        const int idField = table->FieldIndex(QStringLiteral("ID"));
        const QList<const TReportBand *> details = report.BandsOf(TReportBandKind::Detail);
        QVariant groupValue;
        int row = 0;
        for (; table->FetchRow(row); ++row) {
            // Asked at rows 0, 25, 50 and so on, before the row is laid out; an answer of false
            // ends the run.
            if (row % 25 == 0 && progress && !progress(FPagesDone + layout.PageCount())) {
                FStopped = true;
                break;
            }
            // A group starts whenever the value differs from that of the row before, so the rows
            // must be ordered by the group field: A, A, B, A makes three groups.
            if (groupHeader && (row == 0 || table->Value(row, groupField) != groupValue)) {
                // Placed before the reset and before the current row moves on, so it shows the
                // sums of the finished group and refers to that group's last row.
                if (row > 0 && groupFooter)
                    layout.Place(*groupFooter);
                layout.ResetScope(GroupScope);
                groupValue = table->Value(row, groupField);
                // Set ahead of the group header, which would otherwise print the fields of the
                // previous group.
                layout.SetRow(master->Dataset, row);
                layout.Place(*groupHeader);
            }
            layout.SetRow(master->Dataset, row);
            // Added before the band is placed, so a master band counts its own row: the first one
            // prints a count of 1.
            layout.Accumulate(*table, row);
            layout.Place(*master);
            const qint64 recordId = table->Value(row, idField).toLongLong();
            for (const TReportBand *detail : details) {
                const TReportTable *rows = FTables(detail->Dataset);
                if (!rows)
                    continue;
                // The range excludes its end. A record without rows in this dataset gets neither
                // the detail's header nor its footer.
                const auto [first, end] = rows->RowsOfRecord(recordId);
                if (first >= end)
                    continue;
                layout.ResetScope(DetailScope);
                // The first row is current already when the header is placed, so the header can
                // print its fields.
                layout.SetRow(detail->Dataset, first);
                if (const TReportBand *header = report.BandOf(TReportBandKind::DetailHeader, detail->Dataset))
                    layout.Place(*header);
                for (int detailRow = first; detailRow < end; ++detailRow) {
                    layout.SetRow(detail->Dataset, detailRow);
                    layout.Accumulate(*rows, detailRow);
                    layout.Place(*detail);
                }
                // Comes while the list's sums are still there and its last row is still current.
                if (const TReportBand *footer = report.BandOf(TReportBandKind::DetailFooter, detail->Dataset))
                    layout.Place(*footer);
                // Set to -1 and not removed: FieldValue takes row 0 of a one-row table when the
                // alias has no entry, and the detail just printed would then show up in later
                // bands.
                layout.SetRow(detail->Dataset, -1);
            }
        }
        // The loop closes a group when the next one starts, so the last group has to be closed
        // here.
        if (groupHeader && groupFooter && row > 0 && !FStopped)
            layout.Place(*groupFooter);
    }
    // A stopped run leaves out the summary but still finishes the page it was on, footer included.
    if (!FStopped)
        layout.End();
    else
        layout.FinishPage();
    // Added after the end, because the summary may have opened another page.
    FPagesDone += layout.PageCount();
}
