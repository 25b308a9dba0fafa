#pragma once
// What the print windows of the chart share: the pages of a report sent to
// the print surface, and the OK and cancel keys.
#include <QString>
#include <QStringList>

#include <vector>

class QPushButton;
class QWidget;

// The pages on `ANTEP`, previewed or printed; the pointer back to normal
// before the preview shows.
void stampapagine(const std::vector<QStringList>& pagine, bool anteprima);

// Enter presses `ok`, Escape `annulla`, wherever the focus is in `finestra`.
void tastiokannulla(QWidget* finestra, QPushButton* ok, QPushButton* annulla);
