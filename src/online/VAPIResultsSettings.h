#pragma once

#include <QString>
#include <QStringList>

// The results form's choices kept in General.ini, section "ImportDataFromWeb".
struct TVAPIResultsSettings {
    QStringList SortFields{QStringLiteral("ISSUED_YEAR")};
    QStringList SortAscFields;
    QStringList SortDescFields{QStringLiteral("ISSUED_YEAR")};
    int View = 0;              // 0 details and picture, 1 detail cards, 2 picture cards
    int PictureSizes[3] = {};  // per view: 0 small, 1 medium, 2 large

    static TVAPIResultsSettings Read(const QString &iniFile);
    bool Write(const QString &iniFile) const;
};
