#pragma once

class TfrmVorelMain;

// Ends the run on a termination request as closing the main window does:
// open dialogs are cancelled first, so that their callers go on to the end,
// then the main window (when there is one) closes without questions.
void EndOnRequest(TfrmVorelMain *mainWindow);
