#pragma once

// Gives every label, button, group title, tab, column header, action and
// window title that still shows a translated text the same text in the
// newly active language, so that a form without its own re-texting follows
// a language switch too. Installed once on the application; a form's own
// re-texting runs after it and wins.
void InstallLiveTexts();
