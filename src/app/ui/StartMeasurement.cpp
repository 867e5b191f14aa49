/*
 * Times the program's start: it prints the elapsed time at once, then polls with a timer until a
 * view in the collection form has rows, paints the window, prints again and asks the window to
 * close.
 */
#include "StartMeasurement.h"

#include "app/ui/FormVorelMain.h"

#include <QAbstractItemView>
#include <QTimer>

#include <cstdio>

namespace {

bool showsRows(QWidget *form)
{
    if (!form)
        return false;
    for (const QAbstractItemView *view : form->findChildren<QAbstractItemView *>())
        if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
            return true;
    return false;
}

}

void MeasureFirstPagePainted(TfrmVorelMain &window, const QElapsedTimer &sinceStart)
{
    std::printf("window shown          %6lld ms\n", sinceStart.elapsed());
    auto *poll = new QTimer(&window);
    poll->setInterval(2);
    // The clock is captured by value because the caller's reference may be gone when the timer
    // fires.
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, sinceStart] {
        if (!showsRows(window.FfrmVorelCollection))
            return;
        // Stopped first, so that the measurement is reported once.
        poll->stop();
        window.grab(); // every visible row painted
        std::printf("first page painted    %6lld ms\n", sinceStart.elapsed());
        std::fflush(stdout);
        window.CloseOnRequest();
    });
    poll->start();
}
