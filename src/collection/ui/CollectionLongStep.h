#pragma once

#include <QPointer>

class QWidget;
class TfrmVorelDlgLoading;

// Shows the loading dialog with the form's controls disabled for one long
// step, and undoes both in every case.
class CollectionLongStep {
public:
    explicit CollectionLongStep(QWidget *form);
    ~CollectionLongStep();
    CollectionLongStep(const CollectionLongStep &) = delete;
    CollectionLongStep &operator=(const CollectionLongStep &) = delete;

    // Between the parts of a step: the window repaints and a close of the
    // program is taken; input stays with the controls disabled meanwhile.
    static void KeepAlive();
    // True while some step runs: work that arrives from the event loop
    // meanwhile waits until it ends.
    static bool Running();

private:
    QWidget *FForm;
    QPointer<TfrmVorelDlgLoading> FDialog;
    static int FRunning;
};
