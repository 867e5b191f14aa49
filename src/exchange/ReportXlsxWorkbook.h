#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An Excel workbook (XLSX) of one sheet, as the bytes of its file. Cells
// whose text reads as a number are numbers unless every cell is to stay the
// text shown. Written through our own ZIP writer, so the program can link
// any ZIP library beside it without their symbols meeting.
enum class TXlsxCells { NumbersAsNumbers, ShownTexts };
QByteArray ReportXlsxWorkbook(const QString &sheetName, const QList<QStringList> &rows,
                              TXlsxCells cells = TXlsxCells::NumbersAsNumbers);
