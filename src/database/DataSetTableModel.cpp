/*
 * Shows a dataset as a flat table: model row 0 is record 1, and each cell is read from the dataset
 * when a view asks. The dataset's signals are turned into the begin and end calls Qt's models
 * need, and an edit travels back by moving the dataset to the row and posting there. Decoded
 * pictures are shared through FPictures, which the same signals keep current. The dataset is held
 * by plain pointer, so it must live as long as the model is used.
 */
#include "DataSetTableModel.h"

#include "CachedDataSet.h"
#include "framework/TarnTypes.h"
#include "framework/TextOrigins.h"

#include <QDate>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>

DataSetTableModel::DataSetTableModel(CachedDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), FDataSet(dataSet)
{
    // Qt sends LanguageChange to the application object, so eventFilter has to watch that object
    // to refresh the headers.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    connect(dataSet, &CachedDataSet::DataReset, this, [this] {
        beginResetModel();
        FPictures.clear();
        endResetModel();
    });
    // Qt needs the begin call before the row count changes and the end call after it, hence two
    // signals for each change. Cached pictures survive an insert because their keys hold
    // bookmarks, not row numbers.
    connect(dataSet, &CachedDataSet::RowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(dataSet, &CachedDataSet::RowInserted, this, [this](int) { endInsertRows(); });
    connect(dataSet, &CachedDataSet::RowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataSet, &CachedDataSet::RowRemoved, this, [this](int) {
        FPictures.clear();
        endRemoveRows();
    });
    connect(dataSet, &CachedDataSet::RowChanged, this, [this](int row) {
        // Without this, a row out of range or a dataset with no columns would give dataChanged
        // invalid indexes.
        if (row < 0 || row >= rowCount() || columnCount() == 0)
            return;
        // Must build the same key as picture(): bookmark 7 and column 3 give "7:3".
        const QString prefix = QString::number(FDataSet->BookmarkAt(row)) + QLatin1Char(':');
        for (int column = 0; column < columnCount(); ++column)
            FPictures.remove(prefix + QString::number(column));
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DataSetTableModel::SetPictureFields(const QStringList &fields)
{
    // A full reset, since a field that becomes a picture changes from text to decoration in all
    // its rows.
    beginResetModel();
    FPictureFields.clear();
    for (const QString &field : fields)
        FPictureFields.insert(field.toUpper());
    // Emptied inside the reset, so no view can be served a picture from the former setting.
    FPictures.clear();
    endResetModel();
}

void DataSetTableModel::SetCaption(const QString &field, const QString &caption)
{
    // Stored in upper case while headerData looks up the field definition's name unchanged, so the
    // two meet only when that name is upper case. A caption for a field the dataset lacks is kept,
    // but no view is told.
    FCaptions.insert(field.toUpper(), caption);
    const int column = FDataSet->FieldIndex(field);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent gives 0. A closed dataset also gives 0, which
    // makes validIndex refuse every index.
    return parent.isValid() || !FDataSet->Active() ? 0 : FDataSet->RecordCount();
}

int DataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !FDataSet->Active() ? 0 : FDataSet->FieldCount();
}

QVariant DataSetTableModel::displayValue(const QVariant &value, int column) const
{
    if (value.isNull())
        return QString();
    const TFieldDef &field = FDataSet->FieldDef(column);
    // Binary blobs show as empty text; text blobs go on to the switch.
    if (field.IsBlob && !field.IsTextBlob)
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value;
    }
}

QImage DataSetTableModel::picture(int row, int column) const
{
    const QString key = QString::number(FDataSet->BookmarkAt(row)) + QLatin1Char(':') + QString::number(column);
    if (QImage *cached = FPictures.object(key))
        return *cached;
    const QByteArray bytes = FDataSet->ValueAt(row, column).toByteArray();
    QImage image;
    if (!bytes.isEmpty())
        image = QImage::fromData(bytes);
    // The cache owns the copy, and at the default cost of 1 it holds up to 200. An image that is
    // null because the bytes were empty or unreadable is stored too, so it is not decoded again at
    // each repaint.
    FPictures.insert(key, new QImage(image));
    return image;
}

bool DataSetTableModel::validIndex(const QModelIndex &index) const
{
    // Turns away indexes of another model, such as a proxy, and old ones whose row or column has
    // since gone.
    return index.isValid() && index.model() == this && !index.parent().isValid()
           && index.row() < rowCount() && index.column() < columnCount();
}

QVariant DataSetTableModel::data(const QModelIndex &index, int role) const
{
    if (!validIndex(index))
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool isPicture = FPictureFields.contains(FDataSet->FieldDef(column).Name);
    switch (role) {
    case Qt::DisplayRole:
        return isPicture ? QVariant() : displayValue(FDataSet->ValueAt(row, column), column);
    case Qt::EditRole:
        return FDataSet->ValueAt(row, column);
    case Qt::DecorationRole:
        if (isPicture) {
            const QImage image = picture(row, column);
            return image.isNull() ? QVariant() : QVariant(image);
        }
        return {};
    default:
        return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    const QString name = FDataSet->FieldDef(section).Name;
    const auto caption = FCaptions.constFind(name);
    // The language is chosen at each call, so the stored caption never needs rewriting after a
    // switch.
    return caption == FCaptions.cend() ? name : InActiveLanguage(*caption);
}

bool DataSetTableModel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance() && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // The event is only observed; the base class lets it go on to its target.
    return QAbstractTableModel::eventFilter(watched, event);
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex &index) const
{
    if (!validIndex(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const TFieldDef &field = FDataSet->FieldDef(index.column());
    if (field.InUpdates && !(field.IsBlob && !field.IsTextBlob))
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() gives no flags for an invalid index, so this test covers the index as well.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // Records count from 1, so row 0 is record 1. The dataset's current record moves to the
        // edited row and stays there.
        FDataSet->SetRecNo(index.row() + 1);
        FDataSet->Edit();
        FDataSet->SetValue(index.column(), value);
        // No dataChanged is emitted here; views hear of the change through the RowChanged
        // connection.
        FDataSet->Post();
        return true;
    } catch (const EError &) {
        // Drops the unfinished edit, and false tells the view that the value was not taken.
        FDataSet->Cancel();
        return false;
    }
}
