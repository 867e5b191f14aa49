#pragma once

#include <QString>

// Identity values of the installation, sent to the web API and written into the
// synchronisation files.

// The base board's serial number; empty when it cannot be read.
QString GetBaseBoardSerial();
// The same from a given file (the system's is /sys/class/dmi/id/board_serial).
QString ReadBaseBoardSerial(const QString &fileName);

// major.minor.build, then "x" and "64" or "32" by the processor architecture (nothing
// after the "x" on another architecture): 6.1.0x64.
QString GetOSVersionText();
QString FormatOSVersionText(const QString &kernelVersion, const QString &cpuArchitecture);

// The operating system's name as the system reports it.
QString GetOSName();

// The computer's host name.
QString GetComputerName();

// Whether a debugger is attached to the process.
bool IsRunningInDebugger();
