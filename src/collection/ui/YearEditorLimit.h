#pragma once

class QString;
class QWidget;

// A year typed in place in the grid takes at most four digits, as in the
// details pane and the record editor.
void LimitYearEditor(QWidget *editor, const QString &field);
