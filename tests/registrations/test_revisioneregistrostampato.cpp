// A revision that deletes a registration of a month its register was
// printed finally for, or moves one into or out of such a month, warns
// first as a purchase into a printed month does, with the chance to stop:
// stopped, nothing is written and the window stays as it was.
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcco.h"
#include "registrations/mcfv2.h"
#include "registrations/mcyy2.h"
#include "registrations/revisioni.h"
#include "registrazioniprova.h"
#include "support/comuni.h"

namespace revisioneregistrostampato {

// A sale (number `numero`) or a purchase (protocol `numero`) registered on
// `data`, 200,00 at "20" (VAT 40,00); its registration number.
QString registra(bool acquisto, const QString& data, const QString& numero) {
    registrazioni::Immissione r;
    r.datareg = data;
    r.numero = numero;
    r.protocollo = numero;
    r.datadocumento = data;
    r.intestatario = acquisto ? "FORNITURE GIALLI" : "CARTOLERIA NERI";
    r.totale = "240,00";
    r.valoretotale = 240;
    r.righe[0] = {acquisto ? "COSTI ACQUISTI" : "RICAVI VENDITE", "200,00", "20", "40,00", 200, 40};
    const auto esito = registrazioni::registra(
        registrazioni::tipo(acquisto ? registrazioni::Genere::fatturaacquisto : registrazioni::Genere::fatturavendita),
        r);
    EXPECT_TRUE(esito.registrata);
    return esito.numreg;
}

// The registration dates of the register rows of registrations numbered
// from `numreg` on.
template <class R>
QStringList date(const QString& archivio, const QString& numreg) {
    QStringList d;
    for (const auto& l : ::tutti<R>(nomearchivio(archivio)))
        if (l.record.numreg >= numreg) d << l.record.numreg + ' ' + l.record.datareg;
    return d;
}

}  // namespace revisioneregistrostampato

class RevisioneRegistroStampato : public RegistrazioniProva {};

// Both registers printed finally up to January. A January sale moved to
// February, a January purchase deleted, a February purchase moved to
// January, a February sale deleted from the sales revision: each warns,
// "Annulla" leaves everything as it was and the window open as it was, "OK"
// goes on. Moves within a month, or between months not printed, and a
// February deletion, warn of nothing.
TEST_F(RevisioneRegistroStampato, AvvisoPrimaDiEliminareOSpostare) {
    using namespace revisioneregistrostampato;
    mesi[1] = "Gennaio";  // as the main window names them when it loads
    scriviprogressivo("regiv1", 0, "01");
    const QString vendite = "Il registro iva vendite è stato stampato al mese di Gennaio";
    const QString acquisti = "Il registro iva acquisti è stato stampato al mese di Gennaio";
    struct Caso {
        const char* nome;
        bool acquisto;
        const char* data;
        const char* nuova;  // "": "&Elimina"
        const QString* avviso;
    };
    const Caso casi[] = {
        {"vendita spostata da gennaio", false, "20/01/2025", "03/02/2025", &vendite},
        {"acquisto di gennaio eliminato", true, "20/01/2025", "", &acquisti},
        {"acquisto spostato in gennaio", true, "10/02/2025", "20/01/2025", &acquisti},
        {"vendita spostata in gennaio", false, "10/02/2025", "21/01/2025", &vendite},
        {"vendita di gennaio eliminata", false, "21/01/2025", "", &vendite},
        {"vendita spostata entro gennaio", false, "22/01/2025", "23/01/2025", nullptr},
        {"acquisto spostato entro gennaio", true, "22/01/2025", "24/01/2025", nullptr},
        {"vendita spostata da febbraio a marzo", false, "11/02/2025", "05/03/2025", nullptr},
        {"acquisto di febbraio eliminato", true, "11/02/2025", "", nullptr},
    };
    int numero = 30;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString numreg = revisioneregistrostampato::registra(c.acquisto, c.data, QString::number(++numero));
        const auto righe = [&] {
            return c.acquisto ? date<recivaacquisti>("ia", numreg) : date<recivavendite>("iv", numreg);
        };
        ASSERT_EQ(righe(), QStringList({numreg + ' ' + c.data}));
        chiavericerca = numreg;
        std::unique_ptr<FinestraRevisione> w;
        if (c.acquisto)
            w = std::make_unique<MCFA2>();
        else
            w = std::make_unique<mcfv2>();
        attiva(*w);
        const bool elimina = QString(c.nuova).isEmpty();
        if (!elimina) {
            w->text1->setCursorPosition(0);
            QTest::keyClicks(w->text1, QString(c.nuova).remove(u'/'));
        }
        QPushButton* comando = elimina ? w->Command4 : w->Command1;
        if (c.avviso) {
            const auto prima = stato();
            const int beeps = risposte.beeps;
            risposte.atteso(ui::esclamazione, "ATTENZIONE", *c.avviso, ui::rannulla);
            QTest::mouseClick(comando, Qt::LeftButton);
            risposte.verifica();
            ASSERT_FALSE(risposte.ricevuti.empty());
            EXPECT_EQ(risposte.ricevuti.back().pulsanti, ui::okannulla);
            EXPECT_EQ(risposte.beeps, beeps + 1);
            EXPECT_EQ(stato(), prima);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->text1->testo(), elimina ? c.data : c.nuova);
            risposte.atteso(ui::esclamazione, "ATTENZIONE", *c.avviso, ui::rok);
        }
        QTest::mouseClick(comando, Qt::LeftButton);
        risposte.verifica();
        EXPECT_FALSE(w->isVisible());
        const QStringList dopo = righe();
        if (elimina) {
            EXPECT_EQ(dopo, QStringList());
        } else {
            ASSERT_EQ(dopo.size(), 1);
            EXPECT_NE(dopo[0].left(8), numreg);
            EXPECT_EQ(dopo[0].mid(9), c.nuova);
        }
    }
}

// The out-of-VAT amounts' revision, the purchases register printed finally
// up to January: an amount deleted from it, moved out of it into the sales
// register, or into it from the sales register, warns; the takings, never
// printed finally, do not.
TEST_F(RevisioneRegistroStampato, ImportiNonSoggetti) {
    mesi[1] = "Gennaio";  // as the main window names them when it loads
    using nonsoggetti::Registro;
    const QString acquisti = "Il registro iva acquisti è stato stampato al mese di Gennaio";
    struct Caso {
        const char* nome;
        Registro registro;
        const char* data;
        std::optional<Registro> nuovo;  // none: "&Elimina"
        const char* nuova;
        bool avvisa;
    };
    const Caso casi[] = {
        {"acquisti di gennaio eliminato", Registro::acquisti, "20/01/2025", std::nullopt, "", true},
        {"da acquisti di gennaio a vendite", Registro::acquisti, "20/01/2025", Registro::vendite, "20/01/2025", true},
        {"da vendite a acquisti di gennaio", Registro::vendite, "10/02/2025", Registro::acquisti, "21/01/2025", true},
        {"da vendite a acquisti di febbraio", Registro::vendite, "10/02/2025", Registro::acquisti, "11/02/2025", false},
        {"corrispettivi di gennaio eliminato", Registro::corrispettivi, "20/01/2025", std::nullopt, "", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        nonsoggetti::Immissione r;
        r.datareg = c.data;
        r.causale = "RIMBORSO SPESE";
        r.importo = "-250,00";
        r.valore = -250;
        r.conto = "COSTI ACQUISTI";
        r.registro = c.registro;
        const auto registrata = nonsoggetti::registra(r);
        ASSERT_TRUE(registrata.registrata);
        chiavericerca = registrata.numreg;
        appoggio2 = QString::number(int(c.registro) + 1);
        mcyy2 w;
        attiva(w);
        ASSERT_EQ(w.corpo->text1->testo(), c.data);
        if (c.nuovo) {
            w.corpo->Option[size_t(*c.nuovo)]->setChecked(true);
            w.corpo->text1->setFocus();
            w.corpo->text1->setCursorPosition(0);
            QTest::keyClicks(w.corpo->text1, QString(c.nuova).remove(u'/'));
        }
        QPushButton* comando = c.nuovo ? w.Command1 : w.Command2;
        if (c.avvisa) {
            const auto prima = stato();
            const auto ic = tutti<recivacorrispettivi>("ic").size();
            risposte.atteso(ui::esclamazione, "ATTENZIONE", acquisti, ui::rannulla);
            QTest::mouseClick(comando, Qt::LeftButton);
            risposte.verifica();
            EXPECT_EQ(stato(), prima);
            EXPECT_EQ(tutti<recivacorrispettivi>("ic").size(), ic);
            EXPECT_TRUE(w.isVisible());
            risposte.atteso(ui::esclamazione, "ATTENZIONE", acquisti, ui::rok);
        }
        QTest::mouseClick(comando, Qt::LeftButton);
        risposte.verifica();
        EXPECT_FALSE(w.isVisible());
        // The amount is where the revision put it, and only there.
        QStringList dove;
        for (const auto& l : tutti<recivaacquisti>("ia"))
            if (l.record.numreg >= registrata.numreg) dove << "acquisti " + l.record.datareg;
        for (const auto& l : tutti<recivavendite>("iv"))
            if (l.record.numreg >= registrata.numreg) dove << "vendite " + l.record.datareg;
        for (const auto& l : tutti<recivacorrispettivi>("ic"))
            if (l.record.numreg >= registrata.numreg) dove << "corrispettivi";
        const QString registro = !c.nuovo ? "" : *c.nuovo == Registro::acquisti ? "acquisti " : "vendite ";
        EXPECT_EQ(dove, c.nuovo ? QStringList({registro + c.nuova}) : QStringList());
    }
}

// March's settlement stored as definitive (a credit of 22 in its balance),
// the purchases register printed finally only up to January, the sales
// register never. A March purchase deleted, a March sale or a January
// purchase with an amount revised (January settled before March, and
// printed), a March takings registration annulled or revised: each warns
// first; "Annulla" at any warning leaves everything as it was, "OK" to all
// goes on. An April sale revised, or a March one registered again as it
// was, warns of nothing.
TEST_F(RevisioneRegistroStampato, MeseLiquidatoOImportoCambiato) {
    using namespace revisioneregistrostampato;
    mesi[1] = "Gennaio";
    mesi[3] = "Marzo";
    const QStringList nessuno;
    recsaldiiva saldi;
    saldi.saldo[3] = -22;
    scrivi("si", "1", saldi);
    const QStringList marzo{"La liquidazione iva del mese di Marzo è stata memorizzata come definitiva"};
    const QStringList gennaio{"Il registro iva acquisti è stato stampato al mese di Gennaio",
                              "La liquidazione iva del mese di Gennaio è stata memorizzata come definitiva"};
    enum class Genere { vendita, acquisto, corrispettivo };
    struct Caso {
        const char* nome;
        Genere genere;
        const char* data;
        bool elimina;
        bool cambia;  // the first row's taxable 200,00 -> 100,00, its VAT 20,00
        const QStringList& avvisi;
    };
    const Caso casi[] = {
        {"acquisto di marzo eliminato", Genere::acquisto, "10/03/2025", true, false, marzo},
        {"vendita di marzo cambiata", Genere::vendita, "12/03/2025", false, true, marzo},
        {"acquisto di gennaio cambiato", Genere::acquisto, "20/01/2025", false, true, gennaio},
        {"corrispettivo di marzo annullato", Genere::corrispettivo, "13/03/2025", true, false, marzo},
        {"corrispettivo di marzo cambiato", Genere::corrispettivo, "14/03/2025", false, true, marzo},
        {"vendita di aprile cambiata", Genere::vendita, "12/04/2025", false, true, nessuno},
        {"vendita di marzo registrata com'era", Genere::vendita, "15/03/2025", false, false, nessuno},
    };
    int numero = 60;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString numreg;
        if (c.genere == Genere::corrispettivo) {
            registrazioni::Immissione r;
            r.datareg = c.data;
            r.descrizione = "Corrispettivo";
            r.righe[0] = {"RICAVI VENDITE", "200,00", "20", "40,00", 200, 40};
            const auto esito = registrazioni::registra(registrazioni::tipo(registrazioni::Genere::corrispettivo), r);
            ASSERT_TRUE(esito.registrata);
            numreg = esito.numreg;
        } else {
            numreg = registra(c.genere == Genere::acquisto, c.data, QString::number(++numero));
        }
        chiavericerca = numreg;
        std::unique_ptr<QDialog> w;
        QPushButton *registra = nullptr, *elimina = nullptr;
        controlli::CampoNumerico *imponibile = nullptr, *iva = nullptr, *totale = nullptr;
        if (c.genere == Genere::corrispettivo) {
            auto f = std::make_unique<mcco2>();
            registra = f->Command1;
            elimina = f->Command4;
            imponibile = f->corpo->imponibile[0];
            iva = f->corpo->importoiva[0];
            w = std::move(f);
        } else {
            std::unique_ptr<FinestraRevisione> f;
            if (c.genere == Genere::acquisto)
                f = std::make_unique<MCFA2>();
            else
                f = std::make_unique<mcfv2>();
            registra = f->Command1;
            elimina = f->Command4;
            imponibile = f->corpo->imponibile[0];
            iva = f->corpo->importoiva[0];
            totale = f->text6;
            w = std::move(f);
        }
        attiva(*w);
        if (c.cambia) {
            imponibile->setText("100,00");
            iva->setText("20,00");
            if (totale) totale->setText("120,00");
        }
        QPushButton* comando = c.elimina ? elimina : registra;
        // Stopped at each warning in turn.
        for (int fermo = 0; fermo < c.avvisi.size(); ++fermo) {
            const auto prima = stato();
            for (int i = 0; i <= fermo; ++i)
                risposte.atteso(ui::esclamazione, "ATTENZIONE", c.avvisi[i], i == fermo ? ui::rannulla : ui::rok);
            QTest::mouseClick(comando, Qt::LeftButton);
            risposte.verifica();
            EXPECT_EQ(stato(), prima);
            EXPECT_TRUE(w->isVisible());
        }
        for (const QString& a : c.avvisi) risposte.atteso(ui::esclamazione, "ATTENZIONE", a, ui::rok);
        QTest::mouseClick(comando, Qt::LeftButton);
        risposte.verifica();
        EXPECT_FALSE(w->isVisible());
        int rimaste = 0;
        for (const auto& l : tutti<recivavendite>("iv")) rimaste += l.record.numreg == numreg;
        for (const auto& l : tutti<recivaacquisti>("ia")) rimaste += l.record.numreg == numreg;
        for (const auto& l : tutti<recivacorrispettivi>("ic")) rimaste += l.record.numreg == numreg;
        EXPECT_EQ(rimaste, 0);
    }
}
