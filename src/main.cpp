#include "framework/DataModuleTarnel.h"
#include "framework/ui/SkinStyle.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorelia"));
    TMessageBoxPrompt messageBoxPrompt;
    UserPrompt::install(&messageBoxPrompt);
    TDMTarnel dmTarnel;
    SwitchOffNativeStyle();
    QLabel placeholder(QStringLiteral("Vorelia"));
    placeholder.resize(480, 240);
    placeholder.show();
    return app.exec();
}
