#pragma once

#include <QElapsedTimer>

class TfrmVorelMain;

// For the start benchmark (--measure-start): waits until the Collections
// tab shows its first page, paints the window, prints the time since the
// clock started on standard output and ends the run.
void MeasureFirstPagePainted(TfrmVorelMain &window, const QElapsedTimer &sinceStart);
