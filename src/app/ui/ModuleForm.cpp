/*
 * Reaches module forms by member name through Qt's meta-object system. Method calls pass through
 * offers() first, with FormActivate being CallWithBool under a fixed name, while the property
 * helpers only need a form that is not null.
 */
#include "ModuleForm.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace {

// Normalizing brings the signature to the spelling Qt stores; a negative index means the form
// lacks it.
bool offers(QWidget *form, const char *signature)
{
    return form && form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

}

namespace ModuleForm {

QWidget *NavBarControl(QWidget *form)
{
    // An unset property yields an invalid QVariant, whose value here is null.
    return form ? form->property("FNavBarControl").value<QWidget *>() : nullptr;
}

void SetNavBar(QWidget *form, QObject *navBar)
{
    if (form)
        form->setProperty("FNavBar", QVariant::fromValue(navBar));
}

void SetRibbon(QWidget *form, QObject *ribbon)
{
    if (form)
        form->setProperty("FRibbon", QVariant::fromValue(ribbon));
}

void FormActivate(QWidget *form, bool forceRefresh)
{
    CallWithBool(form, "FormActivate", forceRefresh);
}

void SetScrollbarMode(QWidget *form)
{
    if (offers(form, "SetScrollbarMode()"))
        QMetaObject::invokeMethod(form, "SetScrollbarMode", Qt::DirectConnection);
}

void Call(QWidget *form, const char *method)
{
    // For "Refresh" the lookup is "Refresh()", but invokeMethod takes the bare name.
    if (offers(form, (QByteArray(method) + "()").constData()))
        QMetaObject::invokeMethod(form, method, Qt::DirectConnection);
}

void CallWithBool(QWidget *form, const char *method, bool value)
{
    if (offers(form, (QByteArray(method) + "(bool)").constData()))
        QMetaObject::invokeMethod(form, method, Qt::DirectConnection, Q_ARG(bool, value));
}

}
