/*
 * Grows header sections to fit their captions, once at the call and again on signals from the
 * header and its model. The model is read at the call, so one set later is not listened to.
 */
#include "HeaderTextsWhole.h"

#include <QAbstractItemModel>
#include <QHeaderView>

namespace {

void Widen(QHeaderView *header)
{
    for (int section = 0; section < header->count(); ++section) {
        // Sections in other resize modes are not sized by the user, so they are left alone.
        if (header->isSectionHidden(section) || header->sectionResizeMode(section) != QHeaderView::Interactive)
            continue;
        // A section without a caption (a tick box, a picture) keeps the width it was given.
        if (header->model()->headerData(section, header->orientation()).toString().isEmpty())
            continue;
        const int needed = header->sectionSizeHint(section);
        // Sections only grow; a wider one keeps its width.
        if (header->sectionSize(section) < needed)
            header->resizeSection(section, needed);
    }
}

}

void KeepHeaderTextsWhole(QHeaderView *header)
{
    const auto widen = [header] { Widen(header); };
    QObject::connect(header, &QHeaderView::sectionCountChanged, header, widen);
    if (QAbstractItemModel *model = header->model()) {
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, header, widen);
        QObject::connect(model, &QAbstractItemModel::modelReset, header, widen);
    }
    widen();
}
