#pragma once

#include "exchange/ExportFormState.h"

#include <QString>

#include <functional>

class TFDConnection;

enum class TExistingFileChoice { Overwrite = 1, Skip = 2, Ask = 3 };
enum class TOverwriteAnswer { Yes, No, NoToAll, YesToAll };

// The question for a picture file that exists: "File "'path'" already
// exists, do you want to overwrite it?".
QString ExportOverwriteQuestion(const QString &path);

// Writes the primary picture of each chosen record into the folder (ending
// in "/") as its seven-digit number and ".jpg", the stored bytes as they
// are; a record without a picture gives no file but counts. "Yes to All"
// and "No to All" change the choice for the rest of the run (and for the
// form). Returns the number of files written; the progress counts every
// record read. Raises EError when a file cannot be written.
class TExportImagesRun {
public:
    explicit TExportImagesRun(TFDConnection &connection);

    int Run(const QString &where, int expectedTotal, const QString &folder, TExistingFileChoice &existing,
            const std::function<TOverwriteAnswer(const QString &)> &ask, const std::function<void(int)> &progress = {});

private:
    TFDConnection &FConnection;
};
