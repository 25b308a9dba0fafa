#pragma once
// What the print windows of the chart share: the OK and cancel keys. Their
// pages go to the print surface through `stampapagine` (printing/anteprima.h).
class QPushButton;
class QWidget;

// Enter presses `ok`, Escape `annulla`, wherever the focus is in `finestra`.
void tastiokannulla(QWidget* finestra, QPushButton* ok, QPushButton* annulla);
