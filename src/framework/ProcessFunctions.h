#pragma once

#include <QString>

// Starting other programs.

enum TRunProcessOption {
    rpHidden = 1,   // no window of its own (programs here start without a console anyway)
    rpWait = 2,     // wait for its end and return its exit code
    rpElevated = 4, // asks for administrator rights: not available, the program runs as the user
};

// The exit code given back when the program itself is closing while it waits.
inline constexpr int RunProcessStillActive = 259;

// Starts file with parameters (split like a command line, no shell involved); options
// combine by adding. Returns -1 when the start fails; 0 when started and rpWait is not
// set; with rpWait the exit code (-1 when it crashed), or RunProcessStillActive when the
// application quits while waiting.
int RunProcess(const QString &file, const QString &parameters, int options);
