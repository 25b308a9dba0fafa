#include "platform/ui/ui.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtDebug>

#include <deque>

#include "platform/isam/isam.h"

namespace ui {
namespace {
Risponditore* risponditore = nullptr;
QDate oggifisso;

QMessageBox::Icon iconaqt(Icona i) {
    switch (i) {
    case critico: return QMessageBox::Critical;
    case domanda: return QMessageBox::Question;
    case esclamazione: return QMessageBox::Warning;
    case informazione: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct Bottone { QString testo; Risposta r; };

// What came inside a transaction, or while a Trattieni lived, to be shown
// after: a box, or a beep (no box).
std::deque<std::optional<Messaggio>> trattenuti;
// The Trattieni alive.
int trattenimenti = 0;

// Whether a box with OK alone is held back now: a lock is held.
bool datrattenere() { return VmxInTrans() || trattenimenti > 0; }

std::vector<Bottone> bottoni(Pulsanti p) {
    switch (p) {
    case okannulla: return {{"OK", rok}, {"Annulla", rannulla}};
    case interrompiriprovaignora: return {{"Interrompi", rinterrompi}, {"Riprova", rriprova}, {"Ignora", rignora}};
    // Sì and No answer to Alt+S and Alt+N, and to S and N alone, as a
    // question box does on Windows.
    case sinoannulla: return {{"&Sì", rsi}, {"&No", rno}, {"Annulla", rannulla}};
    case sino: return {{"&Sì", rsi}, {"&No", rno}};
    case riprovaannulla: return {{"Riprova", rriprova}, {"Annulla", rannulla}};
    default: return {{"OK", rok}};
    }
}
}  // namespace

QString titoloapplicazione() { return QStringLiteral("Vesko"); }

int larghezzatitolo(const QString& titolo) {
    // Title bars write in bold; their icon and three buttons, with some room
    // to spare for the frame's own font, take about eight times the height
    // of a line.
    QFont grassetto = QApplication::font();
    grassetto.setBold(true);
    const QFontMetrics fm(grassetto);
    return fm.horizontalAdvance(titolo) + 8 * fm.height();
}

int eseguidialogo(QDialog& d) {
    const QPointer<QWidget> sotto = QApplication::activeWindow();
    const int esito = d.exec();
    // The keyboard goes back to the window under the dialog, also where no
    // window manager gives it back: without it the window's focus moves
    // would run no focus-in or focus-out of its fields.
    if (sotto && !QApplication::activeWindow() && sotto->isVisible()) sotto->activateWindow();
    return esito;
}

namespace {
Risposta mostra(const Messaggio& m);
void suonabeep();

// Run by the archive layer after each transaction, and as the last
// Trattieni ends: what was held back, in order. One at a time from the
// front, as a box may start a transaction.
void mostratrattenuti() {
    while (!trattenuti.empty() && !datrattenere()) {
        std::optional<Messaggio> m = std::move(trattenuti.front());
        trattenuti.pop_front();
        if (m) mostra(*m);
        else suonabeep();
    }
}

void trattieni(std::optional<Messaggio> m) {
    VmxDopoTransazione(mostratrattenuti);
    trattenuti.push_back(std::move(m));
}

// A box as wide as its title needs in the title bar, beside the frame's
// icon and buttons: a short text ("Fine ricerca") made a box too narrow for
// it, and the frame cut the title. The box sizes itself from its layout, so
// the width goes in as a row of the layout's own.
void largoquantoiltitolo(QMessageBox& box) {
    auto* griglia = qobject_cast<QGridLayout*>(box.layout());
    if (!griglia) return;
    griglia->addItem(new QSpacerItem(larghezzatitolo(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                     griglia->rowCount(), 0, 1, griglia->columnCount());
}

Risposta mostra(const Messaggio& m) {
    const auto& [icona, titolo, testo, pulsanti, predefinito] = m;
    if (risponditore) return risponditore->messaggio(m);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return bottoni(pulsanti).front().r;
    QMessageBox box(iconaqt(icona), titolo, QString(testo).replace('\r', '\n'), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const auto bs = bottoni(pulsanti);
    std::vector<std::pair<QPushButton*, Risposta>> mappa;
    for (const auto& b : bs) {
        auto ruolo = (b.r == rannulla || b.r == rno) ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        mappa.emplace_back(box.addButton(b.testo, ruolo), b.r);
    }
    if (predefinito >= 1 && predefinito <= int(mappa.size())) box.setDefaultButton(mappa[predefinito - 1].first);
    largoquantoiltitolo(box);
    eseguidialogo(box);
    for (const auto& [bottone, r] : mappa)
        if (box.clickedButton() == bottone) return r;
    // Closed with Escape or the close box: the cancelling answer.
    for (const auto& b : bs)
        if (b.r == rannulla || b.r == rno) return b.r;
    return bs.front().r;
}

void suonabeep() {
    if (risponditore) return risponditore->beep();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}
}  // namespace

Risposta messaggio(const QString& testo, Pulsanti pulsanti, Icona icona, const QString& titolo,
                   int predefinito) {
    Messaggio m{icona, titolo, testo, pulsanti, predefinito};
    if (datrattenere() && pulsanti == ok) {
        trattieni(std::move(m));
        return rok;
    }
    if (pulsanti != ok) domandaintransazione(QStringLiteral("messaggio [%1] %2").arg(titolo, testo));
    return mostra(m);
}

void beep() {
    if (datrattenere()) return trattieni(std::nullopt);
    suonabeep();
}

Trattieni::Trattieni() { ++trattenimenti; }

Trattieni::~Trattieni() {
    if (--trattenimenti == 0) mostratrattenuti();
}

void domandaintransazione(const QString& cosa) {
    if (!datrattenere()) return;
    qWarning("Domanda durante una transazione degli archivi: %s", qUtf8Printable(cosa));
    if (risponditore) risponditore->domandaintransazione(cosa);
}

void installarisponditore(Risponditore* r) { risponditore = r; }
Risponditore* risponditoreinstallato() { return risponditore; }

QDate oggi() { return oggifisso.isValid() ? oggifisso : QDate::currentDate(); }
void impostaoggi(const QDate& d) { oggifisso = d; }

}  // namespace ui
