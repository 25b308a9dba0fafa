// A sales invoice registered in 2025, its open instalments carried into
// 2026: its revision and annulment are refused in 2025, the correction
// belonging to 2026; a new registration in 2025 is first told that 2026 will
// not follow it.
#include <QLineEdit>
#include <QPushButton>

#include "year_end/finanno.h"
#include "archives/riporti.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcfv.h"
#include "vat_deadlines/scadenzari.h"
#include "fatturadigitata.h"
#include "registrazioniprova.h"
#include "support/comuni.h"

using namespace registrazioni;

namespace {

const QString riportata = QString::fromUtf8(
    "La scadenza della fattura è stata riportata nell'anno 2026: correggere la fattura nel 2026 con una nota di "
    "credito");
// A registration with deadlines: they reach 2026 by a further carry-over.
const QString avvisoanno =
    QString::fromUtf8("L'anno 2026 è già stato aperto: le giacenze iniziali e i riporti del 2026 non seguiranno "
                      "questa modifica; le scadenze di questa registrazione passeranno al 2026 eseguendo di nuovo "
                      "Trasferimento scadenzario nel 2026");

class RegistrazioniAnnoSuccessivo : public RegistrazioniProva {
protected:
    // 2026 opened, with the customer deadlines carried as the carry-over
    // writes them: the open ones of 2025, fields unchanged, new keys, each
    // marked in 2025 with 2026 and its identity.
    void apri2026(bool riporta) {
        for (const char* codice : {"ct", "sd", "sf", "xx"}) {
            const VoceCatalogo& v = *vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice, "2026", "AB"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica),
                      0);
        }
        if (!riporta) return;
        recesercizio e;
        e.scadenzetrasferite = "n";
        e.riservato6 = "prova";
        qint32 h = 0, vecchio = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ct", "2026", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, "1", e, 0), 0);
        VmxClose(h);
        ASSERT_EQ(VmxOpen(nomearchivio("sd", "2026", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("sd"), 0, 3, vecchio, VmxPassword), 0);
        int chiave = 0;
        for (const auto& l : tutti<recscadenzacliente>("sd")) {
            if (!l.record.datapagamento.isEmpty()) continue;
            EXPECT_EQ(VmxPut(h, QStringLiteral("%1").arg(++chiave, 8, 10, QLatin1Char('0')), l.record, 1), 0);
            recscadenzacliente segnata = l.record;
            segnata.riservato10 = segnoriporto("2026", "prova");
            EXPECT_EQ(VmxPut(vecchio, l.chiave, segnata, 2), 0);
        }
        VmxClose(h);
        VmxClose(vecchio);
    }
    QStringList archivi() {
        QStringList s;
        for (const QString& anno : {QStringLiteral("2025"), QStringLiteral("2026")})
            for (const auto& l : ::tutti<recscadenzacliente>(nomearchivio("sd", anno, "AB")))
                s << anno + l.chiave + QString::fromLatin1(codifica(l.record).dati.toHex());
        for (const auto& l : tutti<recivavendite>("iv")) s << l.chiave + QString::fromLatin1(codifica(l.record).dati.toHex());
        for (const auto& l : tutti<recrigaregistrazione>("tt"))
            s << l.chiave + QString::fromLatin1(codifica(l.record).dati.toHex());
        return s;
    }
};

}  // namespace

TEST_F(RegistrazioniAnnoSuccessivo, FatturaConRataRiportataRifiutata) {
    RisponditoreScriptato r;
    const Registrazione prima = registra(tipovendita, fattura());
    ASSERT_TRUE(prima.registrata);
    apri2026(true);
    const Sostituita s{prima.numreg, "00061", "00007", "31/01/2025", true, 1290, impronta(tipovendita, prima.numreg)};
    const QStringList archiviprima = archivi();
    EXPECT_EQ(rifiutoriportata(tipovendita, &s), riportata);
    // The revision: refused before and under the lock, nothing written.
    const Esito e = caricatacambiata(tipovendita, &s);
    EXPECT_FALSE(e.superato);
    EXPECT_EQ(e.messaggio, riportata);
    Immissione nuova = fattura();
    nuova.righe[1] = {};
    nuova.totale = "1.220,00";
    nuova.valoretotale = 1220;
    const Registrazione revisione = registra(tipovendita, nuova, &s);
    EXPECT_FALSE(revisione.registrata);
    EXPECT_EQ(revisione.rifiuto.messaggio, riportata);
    // The annulment, under its lock.
    r.atteso(ui::esclamazione, "Errore", riportata);
    EXPECT_FALSE(annulla(tipovendita, s));
    r.verifica();
    EXPECT_EQ(archivi(), archiviprima);
}

// 2026 opened: a registration typed in the window is told of it first,
// "Annulla" writing nothing, "OK" writing into 2025 only.
TEST_F(RegistrazioniAnnoSuccessivo, NuovaRegistrazioneAvvisata) {
    apri2026(false);
    RisponditoreScriptato r;
    mcfv w;
    attiva(w);
    compila(w);
    r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, ui::rannulla);
    w.Command1->click();
    r.verifica();
    EXPECT_TRUE(tutti<recivavendite>("iv").empty());
    EXPECT_TRUE(tutti<recscadenzacliente>("sd").empty());
    r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno);
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(tutti<recivavendite>("iv").size(), 2u);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 2u);
    EXPECT_TRUE(::tutti<recscadenzacliente>(nomearchivio("sd", "2026", "AB")).empty());
}

// Purchase invoice 400 of 20/12/2025 from "FORNITURE GIALLI", 122,00 in two
// instalments, registered on 31/12/2025 after 2026 ran its carry-over: the
// warning says how its deadlines reach 2026; the second carry-over there
// takes the two, once, and 2025 then refuses paying them, naming 2026; a
// third run carries nothing.
TEST_F(RegistrazioniAnnoSuccessivo, AcquistoTardivoPassaColSecondoRiporto) {
    RisponditoreScriptato r;
    const auto scegli = [](const QString& anno) {
        for (qint32* h : {&hpc, &hpr, &hct}) {
            if (*h) VmxClose(*h);
            *h = 0;
        }
        annolavoro = anno;
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
    };
    // The counter the opening carries on.
    scriviprogressivo("conto", 100);
    scegli("2025");
    ASSERT_EQ(aprinuovoanno("2026", false), EsitoNuovoAnno::aperto);
    qint64 riportate = -1;
    scegli("2026");
    ASSERT_EQ(trasferiscescadenze("2025", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    EXPECT_EQ(riportate, 0);

    scegli("2025");
    EXPECT_EQ(avvisoannoaperto(Generati::scadenze), QStringList{avvisoanno});
    Immissione tardiva = fatturaacquisto();
    tardiva.datareg = "31/12/2025";
    tardiva.numero = "400";
    tardiva.datadocumento = "20/12/2025";
    tardiva.totale = "122,00";
    tardiva.valoretotale = 122;
    tardiva.righe[0] = {"COSTI ACQUISTI", "100,00", "22", "22,00", 100, 22};
    ASSERT_TRUE(registra(tipoacquisto, tardiva).registrata);
    const auto rate = tutti<recscadenzafornitore>("sf");
    ASSERT_EQ(rate.size(), 2u);

    scegli("2026");
    ASSERT_EQ(trasferiscescadenze("2025", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    EXPECT_EQ(riportate, 2);
    QStringList in2026;
    for (const auto& l : tutti<recscadenzafornitore>("sf"))
        in2026 << l.record.numerofattura + " " + l.record.datascadenza + " " + QString::number(l.record.importo) +
                      " " + l.record.datapagamento;
    EXPECT_EQ(in2026.size(), 2);
    double totale = 0;
    for (const auto& l : tutti<recscadenzafornitore>("sf")) totale += l.record.importo;
    EXPECT_DOUBLE_EQ(totale, 122);
    // A third run: nothing new.
    ASSERT_EQ(trasferiscescadenze("2025", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    EXPECT_EQ(riportate, 0);
    EXPECT_EQ(tutti<recscadenzafornitore>("sf").size(), 2u);

    scegli("2025");
    for (const auto& l : rate) {
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("La scadenza è stata riportata nell'anno 2026: registrare il pagamento nel 2026"));
        EXPECT_EQ(pagascadenza(true, l.chiave, "20251231"), EsitoPagamento::riportata);
    }
    r.verifica();
    for (const auto& l : tutti<recscadenzafornitore>("sf")) EXPECT_EQ(l.record.datapagamento, "");
    VmxClose(hct);
    hct = 0;
}
