#include "exchange/ui/StatisticsChart.h"

#include "framework/DisplayFormat.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <numeric>

TStatisticsChart::TStatisticsChart(QWidget *parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("tvStatisticsChart"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
}

void TStatisticsChart::SetData(const QStringList &names, const QList<double> &values, const QString &caption,
                               const QString &valueFormat)
{
    FNames = names;
    FValues = values;
    FCaption = caption;
    FValueFormat = valueFormat;
    FFirst = 0;
    Rebuild();
}

void TStatisticsChart::SetDiagram(Diagram diagram)
{
    FDiagram = diagram;
    Rebuild();
}

void TStatisticsChart::SetCategoriesPerPage(int count)
{
    FPerPage = qMax(0, count);
    FFirst = 0;
    Rebuild();
}

void TStatisticsChart::SetSortByValue(bool byValue)
{
    FByValue = byValue;
    Rebuild();
}

void TStatisticsChart::ScrollLines(int lines)
{
    const int last = FPerPage == 0 ? 0 : qMax(0, int(FNames.size()) - FPerPage);
    const int first = qBound(0, FFirst + lines, last);
    if (first == FFirst)
        return;
    FFirst = first;
    Rebuild();
}

QList<int> TStatisticsChart::shownRows() const
{
    const int end = FPerPage == 0 ? int(FOrder.size()) : qMin(int(FOrder.size()), FFirst + FPerPage);
    return FOrder.mid(FPerPage == 0 ? 0 : FFirst, end - (FPerPage == 0 ? 0 : FFirst));
}

QStringList TStatisticsChart::ShownCategories() const
{
    QStringList shown;
    for (int row : shownRows())
        shown << FNames.at(row);
    return shown;
}

namespace {

// A step of 1, 2 or 5 times a power of ten that cuts the range into at most
// about eight parts; a whole number when the values are counts.
double niceStep(double top, bool whole)
{
    const double rough = qMax(top, 1e-9) / 8;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power) {
            step = factor * power;
            break;
        }
    return whole ? qMax(1.0, std::ceil(step)) : step;
}

// Colours far apart for neighbouring slices: a fixed set, then hues a golden
// angle apart.
QColor sliceColour(int index)
{
    static const QList<QColor> colours{QColor(0x1f77b4), QColor(0xff7f0e), QColor(0x2ca02c), QColor(0xd62728),
                                       QColor(0x9467bd), QColor(0x8c564b), QColor(0xe377c2), QColor(0x7f7f7f),
                                       QColor(0xbcbd22), QColor(0x17becf), QColor(0x393b79), QColor(0xad494a)};
    if (index < colours.size())
        return colours.at(index);
    return QColor::fromHsv(int(std::fmod(index * 137.508, 360.0)), 160 + (index % 3) * 40, 200 - (index % 2) * 50);
}

// Qt Charts draws every label as rich text: a record's text must show as
// typed and never load what a tag names.
QString plainLabel(const QString &text)
{
    return text.toHtmlEscaped();
}

bool allWhole(const QList<double> &values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return value == std::floor(value); });
}

}

void TStatisticsChart::Rebuild()
{
    // The rows come in the table's order; "by Count" puts the largest first.
    FOrder.clear();
    for (int i = 0; i < FNames.size(); ++i)
        FOrder << i;
    if (FByValue)
        std::stable_sort(FOrder.begin(), FOrder.end(),
                         [this](int a, int b) { return FValues.value(a) > FValues.value(b); });
    QStringList shown;
    QList<double> values;
    for (int row : shownRows()) {
        shown << plainLabel(FNames.at(row));
        values << FValues.value(row);
    }

    QChart *chart = this->chart();
    chart->removeAllSeries();
    // A removed axis is the caller's; left alive it keeps drawing its labels.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->legend()->setVisible(FDiagram == Diagram::Pie);
    if (FDiagram == Diagram::Pie) {
        auto *pie = new QPieSeries;
        pie->setName(plainLabel(FCaption));
        const double total = std::accumulate(values.begin(), values.end(), 0.0);
        for (int i = 0; i < shown.size(); ++i) {
            const double share = total > 0 ? values.at(i) / total * 100 : 0;
            QPieSlice *slice = pie->append(shown.at(i) + QStringLiteral(" (")
                                               + QLocale().toString(share, 'f', 1) + QStringLiteral(" %)"),
                                           values.at(i));
            slice->setColor(sliceColour(i));
            slice->setBorderColor(Qt::white);
            // An empty slice has no room for a label; the legend names it.
            slice->setLabelVisible(values.at(i) > 0);
        }
        chart->addSeries(pie);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->setBorderColor(Qt::transparent);
        return;
    }
    // Horizontal bars are drawn from the bottom up: reversed, the first row
    // is on top, as in the table.
    const bool horizontal = FDiagram == Diagram::Bar;
    if (horizontal) {
        std::reverse(shown.begin(), shown.end());
        std::reverse(values.begin(), values.end());
    }
    auto *categories = new QBarCategoryAxis;
    categories->append(shown);
    const double top = values.isEmpty() ? 1 : qMax(0.0, *std::max_element(values.begin(), values.end()));
    const bool whole = FValueFormat.isEmpty() && allWhole(values);
    const double step = niceStep(top, whole);
    const double end = qMax(step, std::ceil(top / step) * step);
    QValueAxis *scale = nullptr;
    if (FValueFormat.isEmpty()) {
        scale = new QValueAxis;
        scale->setTickType(QValueAxis::TicksDynamic);
        scale->setTickAnchor(0);
        scale->setTickInterval(step);
        if (whole)
            scale->setLabelFormat(QStringLiteral("%d"));
    } else {
        // Money labels in the currency format with digit grouping, which a
        // printf format cannot give: one labelled mark per step.
        auto *money = new QCategoryAxis;
        money->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        money->setStartValue(0);
        for (int i = 0; i * step <= end + step / 2; ++i)
            money->append(plainLabel(FormatDisplayValue(i * step, FValueFormat, QLocale())), i * step);
        scale = money;
    }
    scale->setRange(0, end);
    scale->setMinorTickCount(0);
    QAbstractSeries *series = nullptr;
    if (FDiagram == Diagram::Line) {
        auto *line = new QLineSeries;
        for (int i = 0; i < values.size(); ++i)
            line->append(i, values.at(i));
        QPen pen = line->pen();
        pen.setWidth(3);
        line->setPen(pen);
        series = line;
    } else {
        auto *set = new QBarSet(plainLabel(FCaption));
        set->append(values);
        QAbstractBarSeries *bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                              : new QBarSeries;
        bars->append(set);
        series = bars;
    }
    series->setName(plainLabel(FCaption));
    chart->addSeries(series);
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(scale, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(scale);
}
