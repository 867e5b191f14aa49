#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TMemTable;

// One exportable field: the column name the export queries deliver and the
// caption written as its heading.
struct TExportCatalogueEntry {
    QString FieldName;
    QString Caption;
};

using TExportCatalogue = QList<TExportCatalogueEntry>;

// The rows of one of the scratch module's export catalogues, in its order.
TExportCatalogue ReadExportCatalogue(const TMemTable &table);

// The caption of a field; empty when the catalogue lacks it.
QString ExportCaption(const TExportCatalogue &catalogue, const QString &fieldName);
bool ExportCatalogueHas(const TExportCatalogue &catalogue, const QString &fieldName);
QStringList ExportCatalogueFieldNames(const TExportCatalogue &catalogue);

// The four catalogues an export form works with.
struct TExportCatalogues {
    TExportCatalogue Main;
    TExportCatalogue Quantities;
    TExportCatalogue Purchases;
    TExportCatalogue Sales;
};

// The four from the scratch module (empty when it does not exist).
TExportCatalogues ScratchExportCatalogues();
