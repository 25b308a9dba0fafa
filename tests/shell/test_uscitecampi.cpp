// Every registered window of the program, on a fresh installation, field by
// field: each edit field in turn gets a value no check accepts and is left
// with one Tab. A field that refuses it keeps the focus, and one Tab shows at
// most one box: the field the focus was going to runs no check of its own for
// that move. A date typed by keys fills its field however the focus came,
// and Escape reaches the window from every field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/spin.h"
#include "registratutto.h"
#include "shell/mdiform1.h"
#include "support/programmaavviato.h"
#include "support/programmainstallato.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// A user who reads every box and answers it without acting: every box is
// recorded, none fails the test.
class Osservatore : public RisponditoreScriptato {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ricevuti.push_back(m);
        switch (m.pulsanti) {
        case ui::ok: return ui::rok;
        case ui::sino: return ui::rno;
        case ui::interrompiriprovaignora: return ui::rignora;
        default: return ui::rannulla;
        }
    }
    std::optional<QString> inputbox(const ui::Inputbox& r) override {
        inputricevuti.push_back(r);
        return std::nullopt;
    }
    std::optional<QString> dialogofile(const ui::DialogoFile& d) override {
        filericevuti.push_back(d);
        return std::nullopt;
    }
    std::optional<QColor> dialogocolore(const QColor& c) override {
        coloriricevuti.push_back(c);
        return std::nullopt;
    }
    std::optional<ui::Carattere> dialogocarattere(const ui::Carattere& c) override {
        caratteriricevuti.push_back(c);
        return std::nullopt;
    }
    bool dialogostampante(QPrinter&) override {
        ++stampantiricevute;
        return false;
    }
    size_t boxes() const {
        return ricevuti.size() + inputricevuti.size() + filericevuti.size() + coloriricevuti.size() +
               caratteriricevuti.size() + size_t(stampantiricevute);
    }
};

class UscitaDaiCampi : public ProgrammaAvviato {};

// The edit fields a user can reach with Tab, in the window itself.
QList<QLineEdit*> campi(QWidget* w) {
    QList<QLineEdit*> c;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->window() == w && e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
            (e->focusPolicy() & Qt::TabFocus))
            c << e;
    return c;
}

TEST_F(UscitaDaiCampi, UnTabAlPiuUnBoxEIlCampoRifiutatoTieneIlFuoco) {
    Osservatore r;
    avvia();
    if (HasFatalFailure()) return;

    int provati = 0, rifiutati = 0;
    qsizetype finestre = 0;
    for (const QString& nome : finestreregistrate()) {
        if (nome == QLatin1String("SCELTA")) continue;  // its close box ends the program
        QPointer<QWidget> w = apri(nome);
        if (!w) continue;
        ++finestre;
        for (QPointer<QLineEdit> campo : campi(w)) {
            if (!w || w->isHidden() || !campo || !campo->isVisible() || !campo->isEnabled()) break;
            const QString dove = nome + "." + campo->objectName();
            SCOPED_TRACE(dove.toStdString());
            if (!dentro(w, campo)) continue;
            campo->selectAll();
            QTest::keyClicks(campo, "ZZ99999999");
            const size_t boxes = r.boxes(), messaggi = r.ricevuti.size();
            const int beeps = r.beeps;
            const int modaliprima = modali;
            ++provati;
            QTest::keyClick(campo, Qt::Key_Tab);
            const size_t mostrati = r.boxes() - boxes + size_t(modali - modaliprima);
            std::string testi;
            for (size_t i = messaggi; i < r.ricevuti.size(); ++i)
                testi += " [" + r.ricevuti[i].titolo.toStdString() + "] " + r.ricevuti[i].testo.toStdString();
            EXPECT_LE(mostrati, 1u) << testi;
            if (!campo || !w || w->isHidden()) break;
            // Refused: a beep alone or the refusal box. A warning or an
            // archive error report lets the focus go on.
            bool errore = false;
            for (size_t i = messaggi; i < r.ricevuti.size(); ++i) errore |= r.ricevuti[i].titolo == "Errore";
            if (errore || (mostrati == 0 && r.beeps > beeps)) {
                ++rifiutati;
                EXPECT_TRUE(campo->hasFocus()) << "fuoco in "
                                               << (QApplication::focusWidget()
                                                       ? QApplication::focusWidget()->objectName().toStdString()
                                                       : std::string("nessun controllo"))
                                               << testi;
            }
        }
        chiudi(w);
    }
    // Every window but the company choice was tried, and the walk found
    // checks among their fields.
    EXPECT_EQ(finestre, finestreregistrate().size() - 1);
    EXPECT_GT(provati, 400);
    EXPECT_GT(rifiutati, 100);
}

}  // namespace

namespace {

bool campodata(const QLineEdit* campo) {
    const auto* c = qobject_cast<const controlli::CampoTesto*>(campo);
    return c && c->maschera() == QLatin1String("%%/%%/%%%%");
}

// Every date field of every window, given the focus as its window gives it
// (its opening, the program putting it there as after a registration or a
// refusal, Tab, Shift+Tab, the window active again after a box) and typed
// into by keys alone, no click: the date typed fills it, slashes typed or
// not, and leaving it keeps it or shows the box that refuses it (a date out
// of the working year, where the window wants one in it).
TEST_F(UscitaDaiCampi, LaDataDigitataRiempieIlCampoComunqueVengaIlFuoco) {
    Osservatore r;
    avvia();
    if (HasFatalFailure()) return;
    struct Via {
        const char* nome;
        Qt::FocusReason motivo;
    };
    const Via vie[] = {{"dal programma", Qt::OtherFocusReason},
                       {"Tab", Qt::TabFocusReason},
                       {"Maiusc+Tab", Qt::BacktabFocusReason},
                       {"finestra di nuovo attiva", Qt::ActiveWindowFocusReason}};
    QSet<QString> finestre;
    QString nome;
    int provate = 0, rifiutate = 0;
    const auto prova = [&](const QPointer<QWidget>& w, const QPointer<QLineEdit>& campo, const QString& data,
                           const QString& digitato) {
        const size_t boxes = r.boxes();
        const int modaliprima = modali;
        QTest::keyClicks(campo, digitato);
        EXPECT_EQ(campo->displayText(), data);
        ++provate;
        finestre << nome;
        QTest::keyClick(campo, Qt::Key_Tab);
        if (r.boxes() > boxes || modali > modaliprima) {
            ++rifiutate;
        } else if (campo && w && !w->isHidden()) {
            EXPECT_EQ(campo->displayText(), data);
        }
    };
    for (const QString& registrata : finestreregistrate()) {
        nome = registrata;
        if (nome == QLatin1String("SCELTA")) continue;
        for (const QString& digitato : {"1203" + annolavoro, "12/03/" + annolavoro, QStringLiteral("12032003"),
                                        QStringLiteral("12/03/2003")}) {
            SCOPED_TRACE((nome + " " + digitato).toStdString());
            const QString cifre = QString(digitato).remove('/');
            const QString data = cifre.left(2) + '/' + cifre.mid(2, 2) + '/' + cifre.mid(4);
            QPointer<QWidget> w = apri(nome);
            if (!w) break;
            QPointer<QLineEdit> aperta = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (aperta && w->isAncestorOf(aperta) && campodata(aperta)) {
                SCOPED_TRACE(aperta->objectName().toStdString() + " all'apertura");
                prova(w, aperta, data, digitato);
            }
            for (QPointer<QLineEdit> campo : campi(w)) {
                for (const Via& v : vie) {
                    if (!w || w->isHidden() || !campo || !campo->isVisible() || !campo->isEnabled()) break;
                    SCOPED_TRACE(campo->objectName().toStdString() + " " + v.nome);
                    // The field as a record left it, the focus then on a
                    // control with no leave check of its own.
                    if (campodata(campo)) campo->clear();
                    if (v.motivo == Qt::ActiveWindowFocusReason) {
                        if (!dentro(w, campo)) continue;
                    } else {
                        auto pulsanti = w->findChildren<QAbstractButton*>();
                        pulsanti.removeIf([](QAbstractButton* b) { return !b->isVisible() || !b->isEnabled(); });
                        if (pulsanti.isEmpty() || !dentro(w, pulsanti.front())) break;
                        campo->setFocus(v.motivo);
                        if (!w || !campo || !campo->hasFocus()) continue;
                    }
                    if (!campodata(campo)) break;
                    prova(w, campo, data, digitato);
                }
            }
            chiudi(w);
        }
    }
    // The registrations' dates among them, and the checks behind them.
    for (const char* n : {"mcfv", "mccv", "MCFA", "MCCA", "mcco", "REGSCA"})
        EXPECT_TRUE(finestre.contains(n)) << n << ": " << QStringList(finestre.values()).join(' ').toStdString();
    EXPECT_GT(provate, 400);
    EXPECT_GT(rifiutate, 50);
}

// Every window with a field that takes digits alone: Escape there does what
// it does from the window's fields that take any text (closes the windows
// whose cancel button has Escape).
TEST_F(UscitaDaiCampi, EscapeDaUnCampoDiSoleCifreComeDaGliAltri) {
    Osservatore r;
    avvia();
    if (HasFatalFailure()) return;
    // Escape in field `n` of the window opened afresh: whether it closed it.
    const auto escape = [&](const QString& nome, qsizetype n) {
        QPointer<QWidget> w = apri(nome);
        if (!w) return false;
        const QList<QLineEdit*> c = campi(w);
        QPointer<QLineEdit> campo = n < c.size() ? c[n] : nullptr;
        EXPECT_TRUE(campo && dentro(w, campo)) << nome.toStdString() << " " << n;
        if (campo) QTest::keyClick(campo, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool chiusa = !w || finestranascosta(w);
        chiudi(w);
        return chiusa;
    };
    QStringList provate;
    for (const QString& nome : finestreregistrate()) {
        if (nome == QLatin1String("SCELTA")) continue;
        // Which fields take digits alone: a letter typed into them empty is
        // not taken.
        QPointer<QWidget> w = apri(nome);
        if (!w) continue;
        std::vector<qsizetype> cifre;
        qsizetype testo = -1;
        const QList<QLineEdit*> c = campi(w);
        for (qsizetype i = 0; i < c.size(); ++i) {
            QPointer<QLineEdit> campo = c[i];
            if (!w || w->isHidden()) break;
            if (!campo || !campo->isVisible() || !campo->isEnabled() || !dentro(w, campo)) continue;
            campo->clear();
            const QString vuoto = campo->displayText();
            QTest::keyClick(campo, Qt::Key_X);
            if (!campo) continue;
            if (campo->displayText() == vuoto) cifre.push_back(i);
            else if (testo < 0) testo = i;
        }
        chiudi(w);
        if (cifre.empty() || testo < 0) continue;
        const bool chiude = escape(nome, testo);
        for (qsizetype i : cifre) EXPECT_EQ(escape(nome, i), chiude) << nome.toStdString() << " campo " << i;
        if (chiude) provate << nome;
    }
    // The registrations of invoices and credit notes and of deadlines among them.
    for (const char* nome : {"mcfv", "mccv", "MCFA", "MCCA", "REGSCA"})
        EXPECT_TRUE(provate.contains(nome)) << nome << ": " << provate.join(' ').toStdString();
}

}  // namespace

namespace {

// A value a field cannot hold, typed into fields of several windows and left
// with Tab: the box names the field as its window labels it, with the row
// for one of a row's fields (the document line the row shows, on whatever
// page), and the limit passed: the decimals for too many decimals, the
// largest value for too many digits.
TEST_F(UscitaDaiCampi, IlRifiutoNominaCampoRigaELimitePassato) {
    Osservatore r;
    avvia();
    if (HasFatalFailure()) return;
    // A delivery note chosen and its number left: the lines' page opens.
    const auto bolla = [](QWidget* w) {
        QTest::mouseClick(w->findChild<QAbstractButton*>("Option1(4)"), Qt::LeftButton);
        w->findChild<QLineEdit*>("text1")->setFocus();
        w->findChild<QLineEdit*>("text2")->setFocus();
        w->findChild<QTabWidget*>()->setCurrentIndex(1);
    };
    const auto listini = [](QWidget* w) { w->findChild<QTabWidget*>()->setCurrentIndex(1); };
    const auto paginadue = [bolla](QWidget* w) {
        bolla(w);
        w->findChild<controlli::Spin*>("Spin")->impostavalore(1);
    };
    struct Caso {
        const char* finestra;
        const char* campo;
        std::function<void(QWidget*)> prepara;
        const char* digitato;
        const char* messaggio;
    } casi[] = {
        {"EMDOC", "prezzo(1)", bolla, "1,23456", "Prezzo, riga 1: valore non ammesso, al massimo 2 decimali"},
        {"EMDOC", "prezzo(1)", bolla, "123456789012",
         "Prezzo, riga 1: valore non ammesso, il massimo è 99.999.999.999,99"},
        {"EMDOC", "quantita(3)", bolla, "2,125", "Quantità, riga 3: valore non ammesso, al massimo 2 decimali"},
        {"EMDOC", "quantita(3)", bolla, "1234567890",
         "Quantità, riga 3: valore non ammesso, il massimo è 999.999.999,99"},
        // The rows of the second page show lines 11 to 20.
        {"EMDOC", "prezzo(2)", paginadue, "0,001", "Prezzo, riga 12: valore non ammesso, al massimo 2 decimali"},
        {"EMDOC", "quantita(10)", paginadue, "1234567890",
         "Quantità, riga 20: valore non ammesso, il massimo è 999.999.999,99"},
        {"REGMAG", "listino4", listini, "12,345", "Listino 4: valore non ammesso, al massimo 2 decimali"},
        {"REGMAG", "listino4", listini, "1234567890", "Listino 4: valore non ammesso, il massimo è 999.999.999,99"},
        {"MCFA", "imponibile(2)", {}, "100,001", "Imponibile, riga 3: valore non ammesso, al massimo 2 decimali"},
        {"MCFA", "importoiva(0)", {}, "1234567", "Importo iva, riga 1: valore non ammesso, il massimo è 999.999,99"},
        {"rtiva", "text2(4)", {}, "22,25", "Aliquota, riga 5: valore non ammesso, al massimo 1 decimale"},
        {"rtiva", "text2(4)", {}, "100", "Aliquota, riga 5: valore non ammesso, il massimo è 99,0"},
        {"REGMOVM", "text6", {}, "3,333", "Prezzo: valore non ammesso, al massimo 2 decimali"},
        {"REGMOVM", "text6", {}, "10000000", "Prezzo: valore non ammesso, il massimo è 9.999.999,99"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.finestra) + "." + c.campo + " " + c.digitato);
        QPointer<QWidget> w = apri(QString::fromLatin1(c.finestra));
        ASSERT_TRUE(w);
        if (c.prepara) c.prepara(w);
        QPointer<controlli::CampoNumerico> campo = w->findChild<controlli::CampoNumerico*>(QString::fromLatin1(c.campo));
        ASSERT_TRUE(campo);
        ASSERT_TRUE(campo->isVisible() && campo->isEnabled());
        ASSERT_TRUE(dentro(w, campo));
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromUtf8(c.digitato));
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.digitato));
        const size_t prima = r.ricevuti.size();
        QTest::keyClick(campo, Qt::Key_Tab);
        ASSERT_EQ(r.ricevuti.size(), prima + 1);
        EXPECT_EQ(r.ricevuti.back().titolo, "Errore");
        EXPECT_EQ(r.ricevuti.back().testo, QString::fromUtf8(c.messaggio));
        EXPECT_TRUE(campo->hasFocus());
        chiudi(w);
    }
}

}  // namespace
