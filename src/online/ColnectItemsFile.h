#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The "New Items Form" text files of a submission: one per country and
// currency, a fixed header and one line of 19 quoted fields per record.

struct TColnectFileHeader {
    QString SubmitterName;
    QString SubmitterEMail;
    QString Country;
    QString CountryNumber;
    QString Currency;
    QString GuidelinesAddress;
    QString EMailAddress;
    QString FormAddress;
    QString VersionShown; // the program's shown version
};

// The 24 header lines, each ended by CR LF.
QString ColnectFileHeader(const TColnectFileHeader &header);

// One record as the export reads it.
struct TColnectItem {
    QString Series, MichelNumber, Name, IssuedYear, PrintRun, Format, Emission, Perforation, PrintingType;
    QVariant IssuedDate;
    QString Denomination, Size, PictureFile, Description, Keywords, Color, StanleyNumber, UniqueNumber;
};

// The record's line of 19 fields, ended by CR LF.
QString ColnectItemLine(const TColnectItem &item);

// The face value: the denomination before its first "-", blanks left out.
QString ColnectFaceValue(const QString &denomination);
// The currency: the denomination after its first "-", all of it without one.
QString ColnectCurrency(const QString &denomination);
// Width and height in mm: the number characters before and after the first
// "x" or "X"; without one, all of them are the width.
QStringList ColnectSizeParts(const QString &size);

// A country name made safe as part of a file name: "/", "\" and control
// characters become "_" and leading dots are dropped.
QString ColnectFileCountry(const QString &country);
// "<yyyymmdd>-ST-<country>.csv", with "_<counter>" before ".csv" from 2 on.
QString ColnectFileName(const QDate &date, const QString &country, int counter);
