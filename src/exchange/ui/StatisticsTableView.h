#pragma once

#include "exchange/StatisticsTable.h"

#include <QTableWidget>

// The "Cumulative Overview" table: a band row over the captions, the rows
// and the footer sums, read-only.
class TStatisticsTableView : public QTableWidget {
    Q_OBJECT
public:
    explicit TStatisticsTableView(QWidget *parent = nullptr);

    void SetTexts(const TStatisticsTableTexts &texts);
    void SetBandsVisible(bool visible);
    bool BandsVisible() const { return FBandsVisible; }

private:
    bool FBandsVisible = true;
};
