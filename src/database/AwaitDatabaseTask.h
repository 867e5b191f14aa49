#pragma once

#include "database/AsyncDatabaseTask.h"

#include <functional>
#include <optional>

// Runs `work` on `task` and waits for its answer with the event loop turning:
// the window paints and its timers run meanwhile, input waits. Nothing when
// `superseded` turns true from those events, or when the program's quit comes
// meanwhile (the running statement is then cancelled); raises EError when the
// work failed.
std::optional<QVariant> AwaitDatabaseTask(AsyncDatabaseTask &task, const QString &databasePath,
                                          AsyncDatabaseTask::Work work,
                                          const std::function<bool()> &superseded = {});
