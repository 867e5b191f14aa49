#pragma once

#include "app/ui/FormVorelMain.h"

class TDMVorelList;
class TDMVorelon;

// The main window's calls into the rest of the program, wired to the run's
// data modules. The program and the tests build the window with these, so
// both take the same ways. Hooks of parts not built yet stay unset.
TfrmVorelMain::THooks ProgramMainWindowHooks(TDMVorelon &vorelon, TDMVorelList &lists);

// The same with what the program offers after its start: the update check
// (it reaches the web service) and the starting tips (a modal dialog).
TfrmVorelMain::THooks WithStartupOffers(TfrmVorelMain::THooks hooks, TDMVorelon &vorelon);
