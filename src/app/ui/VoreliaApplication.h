#pragma once

#include <QApplication>

// The program's application object. An EError that a handler lets through
// reaches the user as an error box with its message, and the program goes
// on: the event loop never sees it.
class TVoreliaApplication : public QApplication {
public:
    TVoreliaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
