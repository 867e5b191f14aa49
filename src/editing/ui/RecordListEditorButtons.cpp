/*
 * Finds the triggers of the list editors among a form's children by object name, enables those
 * present and has each open a newly built dialog. A trigger the form lacks is skipped without a
 * message, so the names here must match those set where the widgets are created. The data modules
 * are captured as pointers and must outlive the form's connections.
 */
#include "editing/ui/RecordListEditorButtons.h"

#include "editing/ui/FormVorelListLookup.h"
#include "editing/ui/FormVorelListQuantity.h"

#include <QAbstractButton>
#include <QAction>

void ConnectRecordListEditors(QWidget *form, TDMVorelon &vorelon, TDMVorelList &lists)
{
    TDMVorelon *database = &vorelon;
    TDMVorelList *lookup = &lists;
    if (auto *country = form->findChild<QAbstractButton *>(QStringLiteral("btnCountryList"))) {
        country->setEnabled(true);
        QObject::connect(country, &QAbstractButton::clicked, form, [form, database, lookup] {
            TfrmVorelListCountry(*database, *lookup, form).exec();
        });
    }
    if (auto *keywords = form->findChild<QAbstractButton *>(QStringLiteral("btnKeywordsEdit"))) {
        keywords->setEnabled(true);
        QObject::connect(keywords, &QAbstractButton::clicked, form, [form, database, lookup] {
            TfrmVorelListKeywords(*database, *lookup, form).exec();
        });
    }
    if (auto *kinds = form->findChild<QAction *>(QStringLiteral("acnQuantitesCutomize"))) {
        kinds->setEnabled(true);
        QObject::connect(kinds, &QAction::triggered, form, [form, database, lookup] {
            TfrmVorelListQuantity(*database, *lookup, form).exec();
        });
    }
}
