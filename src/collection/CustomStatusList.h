#pragma once

#include <QString>
#include <QVector>

class TFDConnection;

// The statuses with a colour mark, in the order every record's custom cell
// shows their marks (by group, position, ID); custom status i (from 1) is
// entry i - 1.
struct CustomStatus {
    qint64 id = 0;
    QString name;
    int colorIndex = -1;
};

QVector<CustomStatus> LoadCustomStatuses(TFDConnection &connection);
