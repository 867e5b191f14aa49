#pragma once

class QWidget;

// The control passes forms run on themselves when they are shown, and the enabling of a
// form's controls around long work.

// Every label (exactly QLabel) in and below control: a caption shorter than 50
// characters becomes its tooltip, a longer one shows none.
void SetLabelHints(QWidget *control);

// Every push button, tool button, radio button and check box (exact classes) in and below
// control: a caption that is not blank becomes its tooltip, a blank one shows none.
// Buttons also leave the tab order and take no focus, except a tool button whose menu
// opens from its arrow (the split button).
void SetControlHints(QWidget *control);

// Disable (enable) the direct child widgets of each form given; either may be null.
// Widgets further down keep their own state.
void DisableFormControls(QWidget *form, QWidget *secondForm);
void EnableFormControls(QWidget *form, QWidget *secondForm);
