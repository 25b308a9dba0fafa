#pragma once
// The month calendar of the program's locale (in Italian: Monday first, the
// day initials "L M M G V S D") with the Italian month names in capitals.
// `cambiato` follows every change of the chosen date, by the user or by the
// program.
#include <QCalendarWidget>

namespace controlli {

class Calendario : public QCalendarWidget {
    Q_OBJECT
public:
    explicit Calendario(QWidget* parent = nullptr);

    QDate data() const { return selectedDate(); }
    void impostadata(const QDate& d);

signals:
    void cambiato(const QDate& data);

private:
    void nomimesi();
};

}  // namespace controlli
