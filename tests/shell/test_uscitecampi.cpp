// Every registered window of the program, on a fresh installation: each edit
// field in turn gets a value no check accepts and is left with one Tab. A
// field that refuses it keeps the focus, and one Tab shows at most one box:
// the field the focus was going to runs no check of its own for that move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "archives/variabili.h"
#include "registratutto.h"
#include "shell/mdiform1.h"
#include "support/programmainstallato.h"
#include "support/risponditore.h"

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

class UscitaDaiCampi : public ProgrammaInstallato {
public:
    void SetUp() override {
        ProgrammaInstallato::SetUp();
        registratutto();
    }
};

bool attiva(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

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
    QTimer::singleShot(0, [] {
        QWidget* scelta = finestracaricata("SCELTA");
        ASSERT_NE(scelta, nullptr);
        QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    MDIForm1 f;
    ASSERT_TRUE(f.avvio());
    ASSERT_FALSE(codazienda.isEmpty());
    f.show();
    ASSERT_TRUE(attiva(&f));

    // A pick list or another modal window opened by a check is a box too:
    // closed at once, as the user who leaves it with Escape.
    QWidget* provata = nullptr;
    int modali = 0;
    QTimer chiusura;
    chiusura.setInterval(0);
    QObject::connect(&chiusura, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != provata) {
            ++modali;
            sceltaricerca.clear();
            m->close();
        }
    });
    chiusura.start();

    int provati = 0, rifiutati = 0;
    qsizetype finestre = 0;
    for (const QString& nome : finestreregistrate()) {
        if (nome == QLatin1String("SCELTA")) continue;  // its close box ends the program
        QPointer<QWidget> w = caricafinestra(nome);
        if (!w) {
            ADD_FAILURE() << nome.toStdString() << " non si carica";
            continue;
        }
        provata = w;
        w->show();
        if (!w || w->isHidden() || !attiva(w)) {
            ADD_FAILURE() << nome.toStdString() << " non si mostra";
            if (w) w->close();
            continue;
        }
        ++finestre;
        for (QPointer<QLineEdit> campo : campi(w)) {
            if (!w || w->isHidden() || !campo || !campo->isVisible() || !campo->isEnabled()) break;
            const QString dove = nome + "." + campo->objectName();
            SCOPED_TRACE(dove.toStdString());
            // Into the field with no leave of the one before: through another
            // window.
            if (!attiva(&f)) break;
            campo->setFocus();
            if (!w || !attiva(w) || !campo || !campo->hasFocus()) continue;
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
        provata = nullptr;
        if (w) w->close();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != &f && t->isVisible()) t->close();
    }
    chiusura.stop();
    // Every window but the company choice was tried, and the walk found
    // checks among their fields.
    EXPECT_EQ(finestre, finestreregistrate().size() - 1);
    EXPECT_GT(provati, 400);
    EXPECT_GT(rifiutati, 100);
}

}  // namespace
