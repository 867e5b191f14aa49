#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>

class CachedDataSet;

// A table model over a dataset's visible rows for views. Display data is
// made when a view asks for it; pictures of the picture fields are decoded
// only then (and kept in a small cache). Edits post through the dataset.
// A caption given in one language is shown in the language active when a
// view asks, and views are told of a language switch.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(CachedDataSet *dataSet, QObject *parent = nullptr);

    CachedDataSet *DataSet() const { return FDataSet; }
    // Blob fields that hold pictures: shown as decoration.
    void SetPictureFields(const QStringList &fields);
    void SetCaption(const QString &field, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool validIndex(const QModelIndex &index) const;
    QVariant displayValue(const QVariant &value, int column) const;
    QImage picture(int row, int column) const;

    CachedDataSet *FDataSet;
    QSet<QString> FPictureFields;
    QHash<QString, QString> FCaptions;
    mutable QCache<QString, QImage> FPictures{200};
};
