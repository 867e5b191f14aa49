#pragma once

#include <QImage>
#include <QString>

// The catalogue's high-quality picture of a record for the picture window.

// The script path and query for the number: the philatelic-product script
// for import type 1, the stamp script for any other; "&p2=A" asks for the
// record's additional picture. Empty when the trimmed number is empty.
QString HighQualityPicturePath(const QString &uniqueNumber, bool additional, int importType);

// The picture from the web service, or a null picture when there is no
// number, the service does not answer, or the reply is no picture. Never
// raises; sends no credentials of any kind.
QImage FetchHighQualityPicture(const QString &uniqueNumber, bool additional, int importType);
