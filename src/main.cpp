#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorelia"));
    QLabel placeholder(QStringLiteral("Vorelia"));
    placeholder.resize(480, 240);
    placeholder.show();
    return app.exec();
}
