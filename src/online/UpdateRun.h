#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the search and the update of one wizard run share with the wizard.
struct TUpdateRun {
    bool FForcedStop = false;  // a stop was requested; set again when the user stopped
    int FiRecUpdatedCount = 0; // records changed and saved in this run
    bool FSaveFailed = false;  // some batch could not be saved
};

// How the search and the update show progress: Advance moves the progress
// bar one step; ProcessEvents lets the Cancel button set the stop flag.
struct TUpdateProgress {
    std::function<void()> Advance;
    std::function<void()> ProcessEvents;
};

// A GET of a complete URL whose failure the user may retry; no value when
// the user cancelled.
using TUpdateHttpGet = std::function<std::optional<QString>(const QString &url)>;

// Asks before a requested stop ends the loop: true when the loop must end
// (the flag stays set); a No clears the flag.
bool ConfirmUpdateStop(TUpdateRun &run);
