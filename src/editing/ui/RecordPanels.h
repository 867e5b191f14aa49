#pragma once

#include <QWidget>

class FieldBinder;
class TDMVorelList;

// The editor's record controls, each bound to the browser's row through the
// form's binder: the panel above the pages, the "Additional" page and the
// "Notes / Links" page.
class RecordTopPanel : public QWidget {
    Q_OBJECT
public:
    RecordTopPanel(FieldBinder &binder, TDMVorelList &lists, QWidget *parent = nullptr);
    // The text the country box shows.
    QString CountryText() const;

private:
    class QComboBox *FCountry;
};

class RecordAdditionalPage : public QWidget {
    Q_OBJECT
public:
    RecordAdditionalPage(FieldBinder &binder, TDMVorelList &lists, QWidget *parent = nullptr);
    // The captions of Catalog, Catalog 2 and Custom 1 to 3 from the settings.
    void SetCustomFieldCaptions();
    // Colnect No. read-only again (each showing) or toggled by its button.
    void LockColnectNumber();
    void ToggleColnectNumberLock();

private:
    class QLineEdit *FColnectNumber;
    QList<class QLabel *> FCustomLabels;
};

class RecordNotesPage : public QWidget {
    Q_OBJECT
public:
    RecordNotesPage(FieldBinder &binder, QWidget *parent = nullptr);
};
