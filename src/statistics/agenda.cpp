#include "statistics/agenda.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "archives/archivi.h"
#include "archives/permessi.h"
#include "archives/variabili.h"
#include "platform/controls/calendario.h"
#include "platform/controls/camporicco.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/pulsantecomando.h"
#include "statistics/notegiornaliere.h"

using controlli::twip;

namespace {

// Why this account may not store a note: "gg" or the folder, where its
// journal is made, not writable by it; "" when it may.
QString rifiutoagenda() { return rifiutoscrittura(filedegliarchivi({dirdati + QStringLiteral("gg")}), dirdati); }

}  // namespace

AGENDA::AGENDA(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("AGENDA"));
    setWindowTitle(QStringLiteral("Agenda"));
    controlli::bordofisso(this, Qt::Window);
    setFixedSize(twip(0, 0, 9120, 4665).size());

    CSCalendar1 = new controlli::Calendario(this);
    CSCalendar1->setObjectName(QStringLiteral("CSCalendar1"));
    CSCalendar1->setGeometry(twip(120, 240, 3135, 4215));

    auto bottone = [this](const char* nome, const QString& suggerimento, const QIcon& icona, const QString& testo,
                          QWidget* padre, const QRect& posto) {
        auto* b = new controlli::PulsanteComando(padre, suggerimento, icona, testo);
        b->setObjectName(QString::fromLatin1(nome));
        b->setGeometry(posto);
        return b;
    };
    CSCmdBtn1 = bottone("CSCmdBtn1", QStringLiteral("Caratteri e colori"), {}, QStringLiteral("ABC"), this,
                        twip(3480, 240, 375, 375));
    CSCmdBtn3 = bottone("CSCmdBtn3", QStringLiteral("Allinea a sinistra"), {}, QStringLiteral("\u2261<"), this,
                        twip(3960, 240, 375, 375));
    CSCmdBtn4 = bottone("CSCmdBtn4", QStringLiteral("Centra"), {}, QStringLiteral("\u2261"), this,
                        twip(4320, 240, 375, 375));
    CSCmdBtn5 = bottone("CSCmdBtn5", QStringLiteral("Allinea a destra"), {}, QStringLiteral(">\u2261"), this,
                        twip(4680, 240, 375, 375));
    CSCmdBtn6 = bottone("CSCmdBtn6", QStringLiteral("Data odierna"), style()->standardIcon(QStyle::SP_ArrowDown), {},
                        this, twip(5160, 240, 375, 375));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(twip(5760, 60, 3255, 615));
    CSCmdBtn2 = bottone("CSCmdBtn2", QStringLiteral("Cerca"), {}, QStringLiteral("?"), Frame1,
                        twip(90, 180, 375, 375));
    text1 = controlli::campo(Frame1, QStringLiteral("text1"));
    text1->setToolTip(QStringLiteral("Testo da ricercare"));
    text1->setGeometry(twip(600, 240, 1695, 255));
    // Each direction: its option followed by its arrow.
    auto direzione = [this](const char* opzione, int x, const char* immagine, QStyle::StandardPixmap freccia,
                            int xi, QRadioButton*& o, QLabel*& i) {
        o = controlli::opzione(Frame1, QString::fromLatin1(opzione), QString());
        o->move(twip(x, 240, 0, 0).topLeft());
        i = new QLabel(Frame1);
        i->setObjectName(QString::fromLatin1(immagine));
        i->setPixmap(style()->standardIcon(freccia).pixmap(12, 12));
        i->move(twip(xi, 240, 0, 0).topLeft());
    };
    direzione("Option1", 2400, "Image2", QStyle::SP_ArrowUp, 2565, Option1, Image2);
    direzione("Option2", 2790, "Image1", QStyle::SP_ArrowDown, 2970, Option2, Image1);
    Option1->setChecked(true);
    // Options with an arrow beside them for a text: named by what they do.
    controlli::impostanome(Option1, QStringLiteral("Cerca all'indietro"));
    controlli::impostanome(Option2, QStringLiteral("Cerca in avanti"));

    RichTextBox1 = new controlli::CampoRicco(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    RichTextBox1->setGeometry(twip(3480, 720, 5535, 3735));
    RichTextBox1->installEventFilter(this);
    controlli::impostanome(RichTextBox1, QStringLiteral("Nota del giorno"));
    affianca();

    // Escape closes the window whichever control has the focus.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    controlli::installamenumodifica(this);

    // Opening: today on the calendar, "gg" open, today's note.
    impostacalendario(ui::oggi());
    apriarchivio(dirdati + QStringLiteral("gg"), hgg, 21, 1291);
    caricagiorno(numerogiorno(ui::oggi()));

    connect(CSCalendar1, &controlli::Calendario::cambiato, this, &AGENDA::CSCalendar1_Cambiato);
    connect(RichTextBox1, &controlli::CampoRicco::cambiato, this, &AGENDA::RichTextBox1_Change);
    connect(CSCmdBtn1, &QToolButton::clicked, this, &AGENDA::CSCmdBtn1_Click);
    connect(CSCmdBtn3, &QToolButton::clicked, this, [this] { allinea(controlli::CampoRicco::sinistra); });
    connect(CSCmdBtn4, &QToolButton::clicked, this, [this] { allinea(controlli::CampoRicco::centro); });
    connect(CSCmdBtn5, &QToolButton::clicked, this, [this] { allinea(controlli::CampoRicco::destra); });
    connect(CSCmdBtn6, &QToolButton::clicked, this, &AGENDA::CSCmdBtn6_Click);
    connect(CSCmdBtn2, &QToolButton::clicked, this, &AGENDA::CSCmdBtn2_Click);
    controlli::centra(this, 8);
}

// The drawn places hold neither the captions nor the options of this font:
// each control goes after the one before it, as wide as it needs, and the
// search frame and the window widen to hold them.
void AGENDA::affianca() {
    // After each button, the gap drawn before the next.
    const std::pair<QWidget*, int> pulsanti[] = {
        {CSCmdBtn1, 7}, {CSCmdBtn3, 2}, {CSCmdBtn4, 2}, {CSCmdBtn5, 7}, {CSCmdBtn6, 15}};
    int x = CSCmdBtn1->x();
    for (const auto& [b, dopo] : pulsanti) {
        b->move(x, b->y());
        x += b->width() + dopo;
    }
    Frame1->move(std::max(Frame1->x(), x), Frame1->y());
    // Each option followed by its arrow, 3 pixels before the next option.
    int xf = Option1->x();
    for (const auto& [o, i] : {std::pair<QRadioButton*, QLabel*>{Option1, Image2}, {Option2, Image1}}) {
        o->resize(o->sizeHint());
        o->move(xf, o->y());
        i->resize(i->sizeHint());
        i->move(o->geometry().right() + 2, i->y());
        xf = i->geometry().right() + 4;
    }
    Frame1->resize(std::max(Frame1->width(), xf + 3), Frame1->height());
    RichTextBox1->resize(Frame1->geometry().right() + 1 - RichTextBox1->x(), RichTextBox1->height());
    setFixedSize(std::max(width(), Frame1->geometry().right() + 8), height());
}

// A date the window sets itself: the load that follows is the window's own.
void AGENDA::impostacalendario(const QDate& data) {
    const QSignalBlocker blocco(CSCalendar1);
    CSCalendar1->impostadata(data);
}

// A note whose two stored texts disagree (left by an older release or a
// damaged file) is shown with all that either holds: the first change then
// stores that one text as both.
void AGENDA::mostranota(const recagenda* nota) {
    caricamento_ = true;
    if (nota) RichTextBox1->impostanota(nota->testortf, nota->testo);
    else RichTextBox1->clear();
    caricamento_ = false;
    modificato_ = false;
}

void AGENDA::caricagiorno(qint32 giorno) {
    giornocorrente = giorno;
    letta_ = leggigiorno(giorno);
    mostranota(letta_.record ? &*letta_.record : nullptr);
}

bool AGENDA::registragg() {
    if (!modificato_) return true;
    // A note this account may not store stays in the field, unstored: the
    // user is told once, not at every key, and the window does not close
    // on it unasked.
    if (const QString rifiuto = rifiutoagenda(); !rifiuto.isEmpty()) {
        if (!rifiutata_) {
            ui::beep();
            ui::messaggio(rifiuto, ui::ok, ui::esclamazione, QStringLiteral("Agenda"));
        }
        rifiutata_ = true;
        return false;
    }
    rifiutata_ = false;
    const QString testo = RichTextBox1->testo();
    switch (registranota(giornocorrente, testo, testo.isEmpty() ? QString() : RichTextBox1->testortf(), letta_)) {
    case EsitoNota::registrata: modificato_ = unione_ = false; return true;
    case EsitoNota::errore: return true;
    case EsitoNota::cambiata: mostracambiata(); return false;
    }
    return true;
}

// The note stored now comes first; what the user typed follows it, as typed
// and not stored yet, so that neither workstation's text is lost and the user
// joins the two.
void AGENDA::mostracambiata() {
    const QTextDocumentFragment propria(RichTextBox1->document());
    const bool vuota = RichTextBox1->testo().isEmpty();
    caricamento_ = true;
    if (letta_.record) RichTextBox1->impostanota(letta_.record->testortf, letta_.record->testo);
    else RichTextBox1->clear();
    if (!vuota) {
        QTextCursor c(RichTextBox1->document());
        c.movePosition(QTextCursor::End);
        if (letta_.record) c.insertBlock();
        c.insertFragment(propria);
        RichTextBox1->setTextCursor(c);
    }
    caricamento_ = false;
    modificato_ = unione_ = !vuota;
    controlli::rifiuto(QStringLiteral("La nota è stata modificata da un'altra postazione: sopra è mostrata la nota "
                                      "registrata, sotto il testo digitato qui, che viene registrato alla prossima "
                                      "modifica o alla chiusura"));
}

bool AGENDA::lascianota() {
    if (rifiutata_) {
        // Told again: the day stays until the note can be stored.
        rifiutata_ = false;
        return registragg();
    }
    return !unione_ || registragg();
}

void AGENDA::CSCalendar1_Cambiato(const QDate& data) {
    // A note refused stays with its day until the user has joined the texts.
    if (!lascianota()) {
        impostacalendario(datadelgiorno(giornocorrente));
        return;
    }
    caricagiorno(numerogiorno(data));
}

void AGENDA::RichTextBox1_Change() {
    if (caricamento_) return;
    modificato_ = true;
    registragg();
}

void AGENDA::CSCmdBtn1_Click() {
    carattere_ = RichTextBox1->caratteresel(carattere_);
    ui::Carattere scelto = carattere_;
    // Cancelled: nothing changes.
    if (ui::dialogocarattere(scelto)) {
        carattere_ = scelto;
        RichTextBox1->impostacaratteresel(scelto);
        modificato_ = true;
    }
    registragg();
}

void AGENDA::allinea(int allineamento) {
    RichTextBox1->impostaallineamento(static_cast<controlli::CampoRicco::Allineamento>(allineamento));
    modificato_ = true;
    registragg();
}

void AGENDA::CSCmdBtn6_Click() {
    if (!lascianota()) return;
    impostacalendario(ui::oggi());
    caricagiorno(numerogiorno(ui::oggi()));
}

void AGENDA::CSCmdBtn2_Click() {
    const QString cercato = text1->text();
    if (cercato.isEmpty() || !lascianota()) return;
    const auto trovata = cercanota(numerogiorno(CSCalendar1->data()), cercato, Option1->isChecked());
    if (!trovata) {
        ui::beep();
        ui::messaggio(QStringLiteral("Fine ricerca"), ui::ok, ui::informazione, QStringLiteral("Agenda"));
        return;
    }
    impostacalendario(datadelgiorno(trovata->giorno));
    giornocorrente = trovata->giorno;
    letta_ = trovata->nota;
    mostranota(&*letta_.record);
    // Where the plain text has it. A note stored before every text was
    // cleaned may hold in its plain text characters its RTF dropped: the
    // word is then selected where the note shows it.
    qsizetype inizio = trovata->posizione;
    const QString mostrato = RichTextBox1->testo();
    if (QStringView(mostrato).mid(inizio, cercato.size()).compare(cercato, Qt::CaseInsensitive) != 0)
        inizio = mostrato.indexOf(cercato, 0, Qt::CaseInsensitive);
    if (inizio < 0) return;
    QTextCursor c(RichTextBox1->document());
    c.setPosition(int(inizio));
    c.setPosition(int(inizio + cercato.size()), QTextCursor::KeepAnchor);
    RichTextBox1->setTextCursor(c);
}

bool AGENDA::eventFilter(QObject* o, QEvent* e) {
    if (o == RichTextBox1) {
        if (e->type() == QEvent::FocusIn) giornocorrente = numerogiorno(CSCalendar1->data());
        else if (controlli::uscitadalcampo(e, o)) registragg();
    }
    return FinestraFissa::eventFilter(o, e);
}

void AGENDA::closeEvent(QCloseEvent* e) {
    if (!chiusa_) {
        // A note refused keeps the window open, the user's text in it; one
        // this account may not store is left only when the user says so.
        if (!registragg() &&
            (!rifiutata_ ||
             ui::messaggio(rifiutoagenda() + QStringLiteral("\n\nChiudere l'agenda senza registrare la nota?"), ui::sino,
                           ui::domanda, QStringLiteral("Agenda"), 2) != ui::rsi)) {
            e->ignore();
            return;
        }
        chiusa_ = true;
        chiudiarchivio(hgg, 21, 1293);
    }
    FinestraFissa::closeEvent(e);
}
