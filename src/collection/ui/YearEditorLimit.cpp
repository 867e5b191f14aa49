/*
 * Restricts a spin box editor to 0 through 9999 when the field is one of two year columns.
 */
#include "collection/ui/YearEditorLimit.h"

#include <QSpinBox>
#include <QString>

void LimitYearEditor(QWidget *editor, const QString &field)
{
    auto *number = qobject_cast<QSpinBox *>(editor);
    if (number && (field == QLatin1String("ISSUED_YEAR") || field == QLatin1String("EXPIRY_YEAR")))
        number->setRange(0, 9999);
}
