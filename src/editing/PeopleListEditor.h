#pragma once

#include <QString>

class CachedDataSet;
class TDMVorelList;
class TDMVorelon;

// The work of the people editor on the shared list of the lookup module:
// every add, edit and delete is written at once in its own transaction; a
// person named by a purchase or a sale stays. When it goes the list is read
// again unfiltered, with the lists of people named by purchases and sales.
class PeopleListEditor {
public:
    struct TPerson {
        QString Name;
        QString Email;
        QString Phone;
        QString Address;
        QString Note;
    };

    PeopleListEditor(const QString &formName, TDMVorelon &vorelon, TDMVorelList &lists);
    ~PeopleListEditor();

    CachedDataSet &List();
    TPerson CurrentPerson() const;

    // Each returns whether the change reached the database; a failed apply
    // shows the error and leaves list and database as they were, so the
    // caller can offer the typed person again.
    bool Add(const TPerson &person);
    bool Edit(const TPerson &person); // needs a current row
    bool Delete();                    // refuses a person in use, asks first

    // Narrows the list to the people with the text in any field; a blank
    // text, or the placeholder itself, shows everyone.
    void Search(const QString &text, const QString &placeholder);
    const QString &FilterString() const { return FFilterString; }

private:
    void fill(const TPerson &person);
    bool apply();

    QString FFormName;
    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    QString FFilterString;
};
