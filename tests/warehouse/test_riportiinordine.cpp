// The carry-overs of three years of one company run in their order: the
// deadline carry-over and the transfer of open documents into a year wait
// for the year before to have received its own; once the year after has run
// its own, they carry all the same and tell to run that year's again, which
// then takes only what is new. Driven through their windows.
#include <QPushButton>
#include <QTest>

#include <map>

#include "year_end/finanno.h"
#include "companies/installazioneprova.h"
#include "year_end/ordineriporti.h"
#include "year_end/trapa.h"
#include "archives/riporti.h"
#include "platform/isam/guasti.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "warehouse/tradocs.h"

namespace riportiinordine {

const char* const scadenzemancanti =
    "Le scadenze dell'anno 2003 non sono state riportate nell'anno 2004: eseguire prima il riporto nel 2004";
const char* const documentimancanti =
    "I documenti dell'anno 2003 non sono stati trasferiti nell'anno 2004: eseguire prima il trasferimento nel 2004";

class RiportiInOrdine : public InstallazioneProva {
protected:
    // 2003: the 18,30 receivable still open beside a paid one, a 610,00
    // payable, order confirmation 5 (A2 2) and supplier order 1 (A3 4), both
    // open; then 2004 opened from 2003 and 2005 from 2004, nothing carried.
    void SetUp() override {
        InstallazioneProva::SetUp();
        for (const char* codice : {"A2", "A3"}) {
            recarticolo a;
            a.codice = codice;
            metti(nomearchivio("ma"), codice, a);
        }
        metti(nomearchivio("sd"), "00000001",
              scadenzaprova<recscadenzacliente>("00012", "20031110", "00051", 18.30, "20031210", "20031210", "rd"));
        metti(nomearchivio("sd"), "00000002",
              scadenzaprova<recscadenzacliente>("00012", "20031110", "00051", 18.30, "20040110", "", "rd"));
        metti(nomearchivio("sf"), "00000001",
              scadenzaprova<recscadenzafornitore>("00007", "20031105", "00052", 610, "20031205", "", "rd"));
        metti(nomearchivio("xx"), "00000001", aperto(2, "00005", "20031110", "00051", "A2", 2));
        metti(nomearchivio("xx"), "00000002", aperto(10, "00001", "20031112", "00052", "A3", 4));
        RisponditoreScriptato r;
        ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        scegli("2004");
        ASSERT_EQ(aprinuovoanno("2005", false), EsitoNuovoAnno::aperto);
        r.verifica();
    }

    // An open document of kind `tipo` with one line.
    static recdocumento aperto(size_t tipo, const QString& numero, const QString& data, const QString& intestatario,
                               const QString& codice, double quantita) {
        recdocumento d;
        d.numero[tipo] = numero;
        d.data[tipo] = data;
        d.intestatario = intestatario;
        d.codice[1] = codice;
        d.quantita[1] = quantita;
        return d;
    }

    // The company and year choice: the working year and its shared handles.
    static void scegli(const QString& anno) {
        for (qint32* h : {&hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        annolavoro = anno;
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
    }

    // "OK" of "Trasferimento scadenzario" and of "Trasferimento documenti"
    // in the working year, each refused with `rifiuto` when it is given.
    static void riporta(const char* rifiutoscadenze, const char* rifiutodocumenti) {
        RisponditoreScriptato r;
        if (rifiutoscadenze) r.atteso(ui::esclamazione, "Errore", rifiutoscadenze);
        ok<Trapa>();
        r.verifica();
        if (rifiutodocumenti) r.atteso(ui::esclamazione, "Errore", rifiutodocumenti);
        ok<TRADOCS>();
        r.verifica();
        EXPECT_EQ(r.beeps, (rifiutoscadenze ? 1 : 0) + (rifiutodocumenti ? 1 : 0));
    }

    // The same two runs carrying, each closing with its box `scadenze` and
    // `documenti`.
    static void porta(const QString& scadenze, const QString& documenti) {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Trasferimento scadenzari", scadenze);
        ok<Trapa>();
        r.verifica();
        r.atteso(ui::informazione, "Trasferimento documenti sospesi", documenti);
        ok<TRADOCS>();
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
    }
    // "OK" of window `F`, which then closes.
    template <class F>
    static void ok() {
        F w;
        w.show();
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }

    // The items a year holds still open there, not carried on: unpaid
    // deadlines and open documents no run marked.
    static QStringList soloqui(const QString& a) {
        QStringList voci;
        for (const auto& l : tutti<recscadenzacliente>(dirdati + a + "ABsd"))
            if (l.record.datapagamento.isEmpty() && segnodi(l.record.riservato10).isEmpty())
                voci << "cliente " + l.record.numerofattura + " " + l.record.datascadenza;
        for (const auto& l : tutti<recscadenzafornitore>(dirdati + a + "ABsf"))
            if (l.record.datapagamento.isEmpty() && segnodi(l.record.riservato10).isEmpty())
                voci << "fornitore " + l.record.numerofattura + " " + l.record.datascadenza;
        for (const auto& l : tutti<recdocumento>(dirdati + a + "ABxx"))
            if (segnodi(l.record.riservato43).isEmpty())
                voci << (l.record.numero[2].isEmpty() ? "ordine " + l.record.numero[10]
                                                      : "conferma " + l.record.numero[2]);
        voci.sort();
        return voci;
    }

    // Every record of every archive of a year, as stored.
    static std::map<QString, QByteArray> anno(const QString& a) {
        std::map<QString, QByteArray> archivi;
        for (const QString& nome : VmxArchivi(dirdati, a + "AB*")) {
            qint32 h = 0;
            EXPECT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
            VmxBOF(h, 0);
            QString trovata, chiave;
            VmxRecord letto;
            QByteArray& b = archivi[nome];
            while (VmxGet(h, 0, 2, QString(), trovata, chiave, letto) == 0) b += chiave.toUtf8() + '|' + letto.dati + '\n';
            VmxClose(h);
        }
        return archivi;
    }

    // The open items a year holds: deadlines, then the documents' kind and number.
    static QStringList aperti(const QString& a) {
        QStringList voci = righescadenze<recscadenzacliente>(dirdati + a + "ABsd") +
                           righescadenze<recscadenzafornitore>(dirdati + a + "ABsf");
        for (const auto& l : tutti<recdocumento>(dirdati + a + "ABxx"))
            voci << (l.record.numero[2].isEmpty() ? "ordine " + l.record.numero[10] : "conferma " + l.record.numero[2]);
        return voci;
    }

    static QStringList marchi(const QString& a) {
        const recesercizio e = tutti<recesercizio>(dirdati + a + "ABct").at(0).record;
        return {e.scadenzetrasferite, e.documentitrasferiti};
    }

    const QStringList quattro = {"00000001 00012 20031110 00051 18.3 20040110  rd",
                                 "00000001 00007 20031105 00052 610 20031205  rd", "conferma 00005", "ordine 00001"};
};

}  // namespace riportiinordine

using namespace riportiinordine;

// 2005 opened from a 2004 that never received the items of 2003: both runs
// in 2005 refused, naming the years, with nothing stored in any year; once
// 2004 has run them, 2005 carries the four items once.
TEST_F(RiportiInOrdine, UnAnnoCheNonHaRicevutoIlPrecedenteFermaIlSuccessivo) {
    scegli("2005");
    const auto prima2004 = anno("2004"), prima2005 = anno("2005");
    riporta(scadenzemancanti, documentimancanti);
    EXPECT_EQ(anno("2004"), prima2004);
    EXPECT_EQ(anno("2005"), prima2005);

    scegli("2004");
    porta("Scadenze riportate: 2", "Documenti trasferiti: 2");
    EXPECT_EQ(aperti("2004"), quattro);
    EXPECT_EQ(marchi("2004"), QStringList({"n", "n"}));
    EXPECT_EQ(aperti("2005"), QStringList());

    scegli("2005");
    porta("Scadenze riportate: 2", "Documenti trasferiti: 2");
    EXPECT_EQ(aperti("2005"), quattro);
    EXPECT_EQ(marchi("2005"), QStringList({"n", "n"}));
    // A second run: nothing new, and it says so.
    porta("Nessuna nuova scadenza da riportare", "Nessun nuovo documento da trasferire");
    EXPECT_EQ(aperti("2005"), quattro);
    EXPECT_EQ(soloqui("2003"), QStringList());
    EXPECT_EQ(soloqui("2004"), QStringList());
    EXPECT_EQ(soloqui("2005").size(), 4);
}

const char* const ripetereriporto =
    "L'anno 2005 ha già ricevuto le scadenze del 2004: per riportarvi anche queste eseguire poi di nuovo il riporto "
    "nel 2005";
const char* const ripeteretrasferimento =
    "L'anno 2005 ha già ricevuto i documenti del 2004: per trasferirvi anche questi eseguire poi di nuovo il "
    "trasferimento nel 2005";

// 2005 marked as having run its carry-overs while 2004 had not (run before
// the years were checked): 2004's runs carry, and tell to run 2005's again,
// which then takes what they brought.
TEST_F(RiportiInOrdine, UnAnnoSuccessivoGiaRiportatoChiedeDiRipetereIlRiporto) {
    recesercizio fatto;
    fatto.scadenzetrasferite = "n";
    fatto.documentitrasferiti = "n";
    metti(dirdati + "2005ABct", "1", fatto);
    scegli("2004");
    porta(QStringLiteral("Scadenze riportate: 2\n") + QString::fromUtf8(ripetereriporto),
          QStringLiteral("Documenti trasferiti: 2\n") + QString::fromUtf8(ripeteretrasferimento));
    EXPECT_EQ(aperti("2004"), quattro);
    scegli("2005");
    porta("Scadenze riportate: 2", "Documenti trasferiti: 2");
    EXPECT_EQ(aperti("2005"), quattro);
    EXPECT_EQ(soloqui("2004"), QStringList());
}

// Three years: 2004 and 2005 carried; then 2003 gets a late invoice and a
// late confirmation, and 2004 is chosen again. 2004's runs take the two new
// items (and tell to run 2005's again), 2005's take them on: each item is
// open in exactly one year, 2005.
TEST_F(RiportiInOrdine, TreAnniOgniVoceApertaInUnAnnoSolo) {
    scegli("2004");
    porta("Scadenze riportate: 2", "Documenti trasferiti: 2");
    scegli("2005");
    porta("Scadenze riportate: 2", "Documenti trasferiti: 2");
    metti(dirdati + "2003ABsf", "00000002",
          scadenzaprova<recscadenzafornitore>("00400", "20031220", "00060", 61, "20040120", "", "rd"));
    metti(dirdati + "2003ABxx", "00000003", aperto(2, "00006", "20031220", "00051", "A2", 1));
    scegli("2004");
    porta(QStringLiteral("Scadenze riportate: 1\n") + QString::fromUtf8(ripetereriporto),
          QStringLiteral("Documenti trasferiti: 1\n") + QString::fromUtf8(ripeteretrasferimento));
    scegli("2005");
    porta("Scadenze riportate: 1", "Documenti trasferiti: 1");
    EXPECT_EQ(soloqui("2003"), QStringList());
    EXPECT_EQ(soloqui("2004"), QStringList());
    EXPECT_EQ(soloqui("2005"), QStringList({"cliente 00012 20040110", "conferma 00005", "conferma 00006",
                                            "fornitore 00007 20031205", "fornitore 00400 20040120",
                                            "ordine 00001"}));
    porta("Nessuna nuova scadenza da riportare", "Nessun nuovo documento da trasferire");
    EXPECT_EQ(soloqui("2005").size(), 6);
    // 2004 again with nothing new: nothing for 2005 to run for.
    scegli("2004");
    porta("Nessuna nuova scadenza da riportare", "Nessun nuovo documento da trasferire");
    EXPECT_EQ(soloqui("2004"), QStringList());
}

// Each kind of carry-over looks at its own mark: 2004's deadlines carried
// let 2005 carry deadlines, while its documents still wait.
TEST_F(RiportiInOrdine, OgniRiportoGuardaIlProprioSegno) {
    scegli("2004");
    RisponditoreScriptato r;
    ASSERT_EQ(trasferiscescadenze("2003", false), EsitoTrasferimento::trasferito);
    scegli("2005");
    QString rifiuto;
    EXPECT_EQ(ordineriporti(Riporto::scadenze, "2004", rifiuto), OrdineRiporti::inordine);
    EXPECT_EQ(rifiuto, "");
    EXPECT_EQ(trasferiscidocumenti("2004", true, true, nullptr, false, &rifiuto),
              EsitoTrasferimentoDocumenti::fuoriordine);
    EXPECT_EQ(rifiuto, documentimancanti);
    EXPECT_EQ(trasferiscescadenze("2004", false, &rifiuto), EsitoTrasferimento::trasferito);
    r.verifica();
    EXPECT_EQ(aperti("2005"), quattro.mid(0, 2));
}

// The year after's mark that cannot be read: reported as a read of "ct",
// and neither run stores anything.
TEST_F(RiportiInOrdine, UnSegnoIlleggibileFermaIlRiporto) {
    scegli("2004");
    const auto prima2004 = anno("2004");
    for (const bool documenti : {false, true}) {
        SCOPED_TRACE(documenti);
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, rapporto(13, "lettura dati", "ct", 1077));
        VmxArmaGuasto(dirdati + "2005ABct", VmxChiamata::get, 1, 13);
        if (documenti)
            EXPECT_EQ(trasferiscidocumenti("2003", true, true), EsitoTrasferimentoDocumenti::fallito);
        else
            EXPECT_EQ(trasferiscescadenze("2003", false), EsitoTrasferimento::fallito);
        VmxDisarmaGuasti();
        r.verifica();
        EXPECT_EQ(anno("2004"), prima2004);
    }
}
