#pragma once

class QObject;
class QWidget;

// What the main window asks of a module form docked in one of its tabs.
// Module forms share no base class; a form offers, as Qt meta members:
// - property FNavBarControl (QWidget*): its panel for the navigation bar,
//   set by the form itself (a non-zero "Tag" property marks it);
// - property FNavBar (QObject*), and FRibbon for the browser: set by the
//   main window on each activation;
// - Q_INVOKABLE void FormActivate(bool AForceRefresh);
// - Q_INVOKABLE void SetScrollbarMode();
// - the browser also Q_INVOKABLE void MngGridEvents(bool) and
//   Q_INVOKABLE void AttachStatusViews(bool), used around the close.
// Members a form does not offer are skipped.
namespace ModuleForm {

QWidget *NavBarControl(QWidget *form);
void SetNavBar(QWidget *form, QObject *navBar);
void SetRibbon(QWidget *form, QObject *ribbon);
void FormActivate(QWidget *form, bool forceRefresh);
void SetScrollbarMode(QWidget *form);
// Calls a method of one bool argument when the form offers it.
void CallWithBool(QWidget *form, const char *method, bool value);
// Calls a method without arguments when the form offers it.
void Call(QWidget *form, const char *method);

}
