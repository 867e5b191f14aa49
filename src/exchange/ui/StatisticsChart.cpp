#include "exchange/ui/StatisticsChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>

TStatisticsChart::TStatisticsChart(QWidget *parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("tvStatisticsChart"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
}

void TStatisticsChart::SetData(const QStringList &names, const QList<double> &values, const QString &caption)
{
    FNames = names;
    FValues = values;
    FCaption = caption;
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

QStringList TStatisticsChart::ShownCategories() const
{
    QStringList shown;
    const int end = FPerPage == 0 ? int(FOrder.size()) : qMin(int(FOrder.size()), FFirst + FPerPage);
    for (int i = FPerPage == 0 ? 0 : FFirst; i < end; ++i)
        shown << FNames.at(FOrder.at(i));
    return shown;
}

void TStatisticsChart::Rebuild()
{
    FOrder.clear();
    for (int i = 0; i < FNames.size(); ++i)
        FOrder << i;
    std::stable_sort(FOrder.begin(), FOrder.end(), [this](int a, int b) {
        if (FByValue && FValues.value(a) != FValues.value(b))
            return FValues.value(a) > FValues.value(b);
        return FNames.at(a) > FNames.at(b);
    });
    const QStringList shown = ShownCategories();
    QList<double> values;
    for (const QString &name : shown)
        values << FValues.value(FNames.indexOf(name));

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
        pie->setName(FCaption);
        for (int i = 0; i < shown.size(); ++i)
            pie->append(shown.at(i), values.at(i));
        chart->addSeries(pie);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->setBorderColor(Qt::transparent);
        return;
    }
    auto *categories = new QBarCategoryAxis;
    categories->append(shown);
    auto *scale = new QValueAxis;
    const double top = values.isEmpty() ? 1 : *std::max_element(values.begin(), values.end());
    scale->setRange(0, qMax(1.0, top * 1.05));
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
        auto *set = new QBarSet(FCaption);
        set->append(values);
        QAbstractBarSeries *bars = FDiagram == Diagram::Bar ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                                            : new QBarSeries;
        bars->append(set);
        series = bars;
    }
    series->setName(FCaption);
    chart->addSeries(series);
    const bool horizontal = FDiagram == Diagram::Bar;
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(scale, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(scale);
}
