// Runs the program's creation of a new database with sample records, so that
// a test can kill a real process in the middle of it:
//   createcrash_helper <target.fdb> <DatabaseInfo.dat> <SampleData.dat>
// Prints what the user would have been shown; exits 0 when the file was made.
#include "database/FDConnection.h"
#include "database/FirebirdLock.h"
#include "database/VorelDataBaseManagment.h"
#include "support/RecordingPrompt.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: createcrash_helper <target.fdb> <DatabaseInfo.dat> <SampleData.dat>\n");
        return 2;
    }
    SetupFirebirdLock();
    RecordingPrompt prompt;
    prompt.yesNoAnswer = true;
    TFDConnection creating(QStringLiteral("FDConnection2"));
    const bool created = CreateDatabaseFile(args.at(1), true, creating, nullptr, TSeedFiles{args.at(2), args.at(3)});
    for (const QString &text : std::as_const(prompt.shown))
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return created ? 0 : 1;
}
