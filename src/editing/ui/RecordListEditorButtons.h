#pragma once

class QWidget;
class TDMVorelList;
class TDMVorelon;

// Switches on the list-editor buttons of the record editor: the country
// list beside the country box, "Edit Keywords" and the holdings grid's
// "Customize Quantities". Each shows its editor modally over the form.
void ConnectRecordListEditors(QWidget *form, TDMVorelon &vorelon, TDMVorelList &lists);
