#pragma once

// Gives every label, button, group title, tab, column header, action, window
// title, line-edit placeholder and combo item that still shows a translated
// text the same text in the newly active language, so that a form without
// its own re-texting follows a language switch too. Installed once on the
// application. A form re-texts its own controls before they get the change
// themselves; a text it gave is then already in the new language and stays.
// Combos that list the user's own values keep them (UserValueCombos.h).
void InstallLiveTexts();
