#pragma once
// The month calendar: Sunday first, the day initials "D L M M G V S" and the
// Italian month names with capitals. `cambiato` follows every change of the
// chosen date, by the user or by the program.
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
