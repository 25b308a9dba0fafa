#pragma once
// The whole program as a shop starts it: an installation made by the
// installation tool, every subsystem's windows registered, start-up with the
// sample company chosen in the company choice. The template adds one
// customer to what the installation gives the sample company.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "registratutto.h"
#include "shell/mdiform1.h"
#include "shell/voci.h"
#include "support/modello.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "support/trova.h"

inline void digita(QLineEdit* t, const QString& testo) {
    t->clear();
    QTest::keyClicks(t, testo);
}

// A person who reads every box and answers it without committing to
// anything: OK, or "No" and "Annulla" where the box offers them. The boxes
// are recorded; windows swept by the dozen are not what those tests check.
class RisponditorePaziente : public ui::Risponditore {
public:
    RisponditorePaziente() : prima_(ui::risponditoreinstallato()) { ui::installarisponditore(this); }
    ~RisponditorePaziente() override { ui::installarisponditore(prima_); }
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        ricevuti.push_back(m);
        switch (m.pulsanti) {
        case ui::ok: return ui::rok;
        case ui::sino: return ui::rno;
        case ui::interrompiriprovaignora: return ui::rinterrompi;
        default: return ui::rannulla;
        }
    }
    void beep() override {}
    std::vector<ui::Messaggio> ricevuti;

private:
    ui::Risponditore* prima_;
};

class ProgrammaProva : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        modello.prepara([](const QString& cartella) {
            QProcess p;
            p.start(QCoreApplication::applicationDirPath() + "/installa", {cartella});
            ASSERT_TRUE(p.waitForFinished(-1));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
            dirdati = cartella;
            const QString pc = nomearchivio("pc", anno(), "AB");
            recconto cliente;
            cliente.descrizione = "Rossi Mario";
            cliente.tipo = "c";
            cliente.pagamento = "Rimessa diretta a vista";
            cliente.listino = 1;
            metti(pc, "00100", cliente);
        });
    }
    static void TearDownTestSuite() { modello.scarta(); }

    void SetUp() override {
        ASSERT_TRUE(programma.isValid());
        ASSERT_TRUE(dati.isValid());
        ASSERT_TRUE(modello.pronto());
        ASSERT_TRUE(modello.copia(dati.path()));
        dirdati = dati.path() + '/';
        primadellavvio();
        if (HasFatalFailure()) return;
        QFile rr(programma.path() + "/rr");
        ASSERT_TRUE(rr.open(QIODevice::WriteOnly));
        rr.write(dati.path().toUtf8() + "/\r\n");
        rr.close();
        azzeraregistro();
        registratutto();
        ui::impostacartellaprogramma(programma.path());
        impostaterminazione([this](int c) { codicefine = c; });
        codazienda.clear();
        annolavoro.clear();
        // The company choice proposes the sample company and this year.
        QTimer::singleShot(0, [] {
            QWidget* scelta = finestracaricata("SCELTA");
            ASSERT_NE(scelta, nullptr);
            QTest::mouseClick(scelta->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        RisponditoreScriptato r;
        principale = std::make_unique<MDIForm1>();
        ASSERT_TRUE(principale->avvio());
        ASSERT_EQ(codazienda, "AB");
        ASSERT_EQ(contoricavi, "00011");
    }

    void TearDown() override {
        {
            RisponditorePaziente r;
            for (QWidget* w : finestrecaricate()) {
                auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
                cornice ? cornice->close() : w->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            principale.reset();
        }
        for (qint32* h : {&hdataz, &hciva, &hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        impostaterminazione(nullptr);
        ui::impostacartellaprogramma(QString());
        azzeraregistro();
    }

    // What a test adds to the data directory before the program starts.
    virtual void primadellavvio() {}

    static QString anno() { return QString::number(QDate::currentDate().year()); }

    // Writes a record straight into the archive `nome` under a handle of its own.
    template <class R>
    static void metti(const QString& nome, const QString& chiave, const R& r) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0) << nome.toStdString();
        ASSERT_EQ(VmxPut(h, chiave, r, 0), 0);
        VmxClose(h);
    }

    // The menu entry `nome` chosen as the user chooses it.
    void scegli(const QString& nome) {
        QAction* voce = principale->findChild<QAction*>(nome);
        ASSERT_NE(voce, nullptr) << nome.toStdString();
        ASSERT_TRUE(voce->isEnabled()) << nome.toStdString();
        voce->trigger();
    }

    // The windows the closing of others left for deletion are gone.
    static void eliminate() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir programma, dati;
    std::unique_ptr<MDIForm1> principale;
    int codicefine = -1;
    inline static Modello modello;
};
