#include "platform/controls/calendario.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QToolButton>

#include "platform/controls/didascalie.h"

namespace controlli {
namespace {
const QStringList mesi = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                          "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
}  // namespace

Calendario::Calendario(QWidget* parent) : QCalendarWidget(parent) {
    // The layout's row of initials runs from Sunday, whatever the locale.
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    connect(this, &QCalendarWidget::selectionChanged, this, [this] { emit cambiato(selectedDate()); });
    // The month names of the locale have no capitals: the header shows ours.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { nomimesi(); });
    nomimesi();
    // The grid of days takes the focus: a screen reader names it.
    if (auto* giorni = findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
        impostanome(giorni, QStringLiteral("Calendario"));
}

void Calendario::impostadata(const QDate& d) {
    setSelectedDate(d);
    setCurrentPage(d.year(), d.month());
    nomimesi();
}

void Calendario::nomimesi() {
    if (auto* b = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) {
        b->setText(mesi.value(monthShown() - 1));
        if (QMenu* m = b->menu()) {
            const auto voci = m->actions();
            for (int i = 0; i < voci.size() && i < 12; ++i) voci[i]->setText(mesi[i]);
        }
    }
}

}  // namespace controlli
