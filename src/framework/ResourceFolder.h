#pragma once

#include <QString>

// The program's Resource folder (data files, templates), ending in "/": beside
// the executable, else in the install prefix's share folder. When neither
// exists, the one beside the executable, so that messages name a useful path.
QString ResourceFolder();

// A file of the Resource folder.
QString ResourceFilePath(const QString &fileName);
