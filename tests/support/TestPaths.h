#pragma once

#include <QString>

namespace TestPaths {
// The source tree, for fixtures kept beside the tests.
QString sourceDir();
// A fresh folder of the running test's own, emptied on each call with the same name.
QString freshFolder(const QString &name);
}
