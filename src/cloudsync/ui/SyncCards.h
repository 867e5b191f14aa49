#pragma once

#include <QDateTime>
#include <QListWidget>

// A read-only card view: one card per database, its lines as given, the
// selected card light blue, a flagged card light red (over the selection),
// the others white.
class SyncCards : public QListWidget {
    Q_OBJECT
public:
    explicit SyncCards(QWidget *parent = nullptr);
    void AddCard(const QStringList &lines, bool flagged = false);
    // The colours of the cards, as the selection has them now.
    void UpdateColours();
};

// A moment as the cards show it; empty for none.
QString CardMomentText(const QDateTime &moment);
