#pragma once

#include <QObject>
#include <QWidget>

// How the main window talks to a module form docked in one of its tabs.
class TarnTDIChildForm {
public:
    virtual ~TarnTDIChildForm() = default;
    // The form's close query: False keeps it open.
    virtual bool AllowClose() = 0;
    virtual void ActivateEx() = 0;
    virtual QWidget *GetTabParent() const = 0;
    virtual void SetTabParent(QWidget *value) = 0;
    virtual QObject *GetMinimizedParent() const = 0;
    virtual void SetMinimizedParent(QObject *value) = 0;
};
Q_DECLARE_INTERFACE(TarnTDIChildForm, "{65D20038-0473-4597-9D22-3BFDE1740CCB}")

// The base of module forms that live in a tab of the main window. The form
// stays owned by its Qt parent; the interface never frees it.
class TTarnTDIChildForm : public QWidget, public TarnTDIChildForm {
    Q_OBJECT
    Q_INTERFACES(TarnTDIChildForm)
public:
    explicit TTarnTDIChildForm(QWidget *parent = nullptr);

    bool AllowClose() override;
    // A docked form is left alone (its host activates the tab); otherwise
    // a visible form comes to the front, a hidden one is shown normal.
    void ActivateEx() override;
    QWidget *GetTabParent() const override { return FTabParent; }
    void SetTabParent(QWidget *value) override { FTabParent = value; }
    QObject *GetMinimizedParent() const override { return FMinimizedParent; }
    void SetMinimizedParent(QObject *value) override { FMinimizedParent = value; }

protected:
    // The form's start-up work: runs at its first show only, so hiding and
    // showing a docked form again does not repeat it.
    virtual void FormShow() {}
    // Answers whether the form may close now.
    virtual bool CloseQuery() { return true; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    bool FIsDoneShowing = false;
    QObject *FMinimizedParent = nullptr;
    QWidget *FTabParent = nullptr;
};
