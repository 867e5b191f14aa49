#pragma once

#include <QChartView>
#include <QList>
#include <QStringList>

// The statistics page's chart: one series of values by category, shown as
// horizontal bars, columns, a line or a pie. Categories follow the order of
// the rows given (the table's), or the value descending when asked, read top
// down, left to right or clockwise; a window of N categories (all for 0)
// shows at a time and the wheel moves it by one. Whole-number values get
// whole-number ticks, money its currency format; pie slices their own
// colours, name and share. Names show as plain text.
class TStatisticsChart : public QChartView {
    Q_OBJECT
public:
    enum class Diagram { Bar = 0, Column = 1, Line = 2, Pie = 3 };

    explicit TStatisticsChart(QWidget *parent = nullptr);

    // valueFormat: the display format of money values; empty for counts.
    void SetData(const QStringList &names, const QList<double> &values, const QString &caption,
                 const QString &valueFormat = {});
    void SetDiagram(Diagram diagram);
    Diagram ActiveDiagram() const { return FDiagram; }
    void SetCategoriesPerPage(int count);
    void SetSortByValue(bool byValue);
    // Moves the window by lines categories (back for a negative count).
    void ScrollLines(int lines);

    // The categories shown, in reading order.
    QStringList ShownCategories() const;
    QString SeriesCaption() const { return FCaption; }

private:
    void Rebuild();
    QList<int> shownRows() const;

    QStringList FNames;
    QList<double> FValues;
    QList<int> FOrder;
    QString FCaption;
    QString FValueFormat;
    Diagram FDiagram = Diagram::Bar;
    int FPerPage = 20;
    int FFirst = 0;
    bool FByValue = false;
};
