// A date typed into a deadline window stays as typed when the focus leaves
// the field for its edit menu or for another window and comes back: that is
// no entry into the field. The command then works on the date as typed.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "platform/controls/campotesto.h"
#include "platform/print/superficie.h"
#include "scadenzeprova.h"
#include "support/gesti.h"
#include "vat_deadlines/regpf.h"
#include "vat_deadlines/regsca.h"
#include "vat_deadlines/stscad.h"
#include "vat_deadlines/varsca.h"
#include "vat_deadlines/vissca.h"

namespace datenonentratescadenze {

class DateNonEntrate : public ScadenzeProva {
public:
    void SetUp() override {
        ScadenzeProva::SetUp();
        // From 01/03/2003 both; from today (14/05/2003) the second only.
        scrivitutte<recscadenzacliente>("sd", 1,
                                        {scadenza("00001", "00051", 122, "20030305", "rd"),
                                         scadenza("00002", "00051", 61, "20030601", "rd")});
    }

    // The window in the main window's area, shown and active; `area` keeps
    // it.
    template <class W>
    W* mostra() {
        area.reset();
        area = std::make_unique<AreaAperta>();
        EXPECT_TRUE(area->attiva());
        W* f = area->apri(new W);
        w = f;
        return f;
    }

    controlli::CampoTesto* campo(const char* nome) {
        auto* c = w->findChild<controlli::CampoTesto*>(nome);
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The date field `nome` entered by a click, `data` typed by keys, then
    // the focus away and back by `r`: the field still shows what was typed.
    void digita(const char* nome, const QString& data, Ritorno r) {
        controlli::CampoTesto* c = campo(nome);
        QTest::mouseClick(c, Qt::LeftButton);
        ASSERT_TRUE(c->hasFocus()) << nome;
        EXPECT_EQ(c->displayText(), "__/__/2003") << nome;
        QTest::keyClicks(c, QString(data).remove('/'));
        EXPECT_EQ(c->displayText(), data) << nome;
        ritornanelcampo(c, r);
        EXPECT_EQ(c->displayText(), data) << nome << " " << nomeritorno(r);
    }

    void TearDown() override {
        area.reset();
        ScadenzeProva::TearDown();
    }

    QWidget* w = nullptr;
    std::unique_ptr<AreaAperta> area;
};

const Ritorno ritorni[] = {Ritorno::menu, Ritorno::finestra, Ritorno::figlia};

}  // namespace datenonentratescadenze

using namespace datenonentratescadenze;

// "Registrazione scadenze": both dates typed, each left for the menu or
// another window and back; "&Registra" stores them as typed, no box.
TEST_F(DateNonEntrate, RegistrazioneScadenzeRegistraLeDateDigitate) {
    for (Ritorno r : ritorni) {
        SCOPED_TRACE(nomeritorno(r));
        auto* f = mostra<REGSCA>();
        campo("text1")->impostatesto("Rossi Mario");
        f->findChild<QLineEdit*>("text2")->setText("12");
        digita("text3", "20/03/2003", r);
        f->findChild<QLineEdit*>("text4")->setText("150,50");
        digita("text5", "30/04/2003", r);
        QTest::mouseClick(f->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        risposte.verifica();
        const auto sd = tutti<recscadenzacliente>("sd");
        ASSERT_EQ(sd.size(), 3u);
        EXPECT_EQ(sd[2].record.datafattura, "20030320");
        EXPECT_EQ(sd[2].record.datascadenza, "20030430");
        EXPECT_EQ(sd[2].record.importo, 150.5);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(VmxDelete(h, sd[2].chiave), 0);
        VmxClose(h);
    }
}

// "Stampa scadenzario" from 01/03/2003: the deadline of 05/03 is printed
// with the other one, 183,00 in all.
TEST_F(DateNonEntrate, StampaScadenzarioDallaDataDigitata) {
    fontstampa = "Courier New";
    dimensionefont = 10;
    righepagina = 60;
    std::vector<stampa::Documento> documenti;
    stampa::installadestinazione([&documenti](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d); });
    for (Ritorno r : ritorni) {
        SCOPED_TRACE(nomeritorno(r));
        documenti.clear();
        auto* f = mostra<STSCAD>();
        digita("text1", "01/03/2003", r);
        digita("text2", "31/12/2003", r);
        QTest::mouseClick(f->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        risposte.verifica();
        ASSERT_EQ(documenti.size(), 1u);
        ASSERT_FALSE(documenti[0].pagine.empty());
        EXPECT_EQ(documenti[0].pagine.back().back(), "Totale importo: 183,00");
    }
    stampa::installadestinazione({});
}

// The deadline view, change and payment windows: "Dalla scadenza:" typed,
// left for the menu or another window and back, then left by Tab: the list
// holds the deadlines from the date typed.
TEST_F(DateNonEntrate, ElenchiDallaDataDigitata) {
    const std::pair<const char*, std::function<QWidget*(DateNonEntrate&)>> finestre[] = {
        {"VISSCA", [](DateNonEntrate& t) { return t.mostra<VISSCA>(); }},
        {"VARSCA", [](DateNonEntrate& t) { return t.mostra<VARSCA>(); }},
        {"REGPF", [](DateNonEntrate& t) { return t.mostra<REGPF>(); }},
    };
    for (const auto& [nome, crea] : finestre) {
        for (Ritorno r : ritorni) {
            SCOPED_TRACE(std::string(nome) + " " + nomeritorno(r));
            QWidget* f = crea(*this);
            digita("text1", "01/03/2003", r);
            QTest::keyClick(campo("text1"), Qt::Key_Tab);
            EXPECT_EQ(campo("text1")->displayText(), "01/03/2003");
            auto* elenco = f->findChild<QListWidget*>("List1");
            ASSERT_NE(elenco, nullptr);
            ASSERT_EQ(elenco->count(), 2);
            EXPECT_TRUE(elenco->item(0)->text().contains("05/03/2003")) << elenco->item(0)->text().toStdString();
            risposte.verifica();
        }
    }
}
