// Amounts at the edge of what money holds (+-99,999,999,999.9999), in euro
// and in lire, through the checks and the posting of a sales invoice
// registration: refused with "Importo troppo grande" on the field that holds
// it (never a balance computed on a cut total) and nothing written, or
// registered with register rows and deadlines that add up to the total.
#include "archives/denaro.h"
#include "registrations/registrazioniprova.h"
#include "support/stampaqstring.h"

using namespace registrazioni;

namespace {

struct Caso {
    const char* nome;
    bool ineuro;
    double totale;
    double imponibile0, iva0;   // row 0, code "N8" (rate 0) or "22"
    double imponibile1, iva1;   // row 1, code "N8"; 0 none
    bool registrata;
    QString messaggio, titolo;  // the refusal
    Fuoco campo;
    int riga;
};

const QString troppo = QStringLiteral("Importo troppo grande");

const Caso casi[] = {
    {"euro al centesimo massimo", true, 99999999999.99, 99999999999.99, 0, 0, 0, true, "", "", Fuoco::nessuno, -1},
    {"euro al decimillesimo massimo", true, 99999999999.9999, 99999999999.9999, 0, 0, 0, true, "", "", Fuoco::nessuno,
     -1},
    {"euro al massimo, negativo", true, -99999999999.99, -99999999999.99, 0, 0, 0, true, "", "", Fuoco::nessuno, -1},
    {"euro in due righe", true, 99999999999.99, 60000000000, 0, 39999999999.99, 0, true, "", "", Fuoco::nessuno, -1},
    {"euro totale appena oltre", true, 100000000000, 100000000000, 0, 0, 0, false, troppo, "Errore", Fuoco::totale, -1},
    {"euro totale oltre, negativo", true, -100000000000, -100000000000, 0, 0, 0, false, troppo, "Errore",
     Fuoco::totale, -1},
    {"euro 2 x 60 miliardi", true, 120000000000, 60000000000, 0, 60000000000, 0, false, troppo, "Errore",
     Fuoco::totale, -1},
    {"euro imponibile oltre", true, 99999999999.99, 120000000000, 0, -20000000000.01, 0, false, troppo, "Errore",
     Fuoco::imponibile, 0},
    {"euro iva oltre", true, 99999999999.99, 1, 100000000000, 0, 0, false, troppo, "Errore", Fuoco::importoiva, 0},
    // Every amount held: the imbalance is told as it is.
    {"euro sbilanciata", true, 99999999999.99, 90000000000, 19800000000, 0, 0, false, "9.800.000.000,01", "SBILANCIO",
     Fuoco::nessuno, -1},
    {"lire alla lira massima", false, 99999999999, 99999999999, 0, 0, 0, true, "", "", Fuoco::nessuno, -1},
    {"lire alla lira massima, negativo", false, -99999999999, -99999999999, 0, 0, 0, true, "", "", Fuoco::nessuno, -1},
    {"lire totale appena oltre", false, 100000000000, 100000000000, 0, 0, 0, false, troppo, "Errore", Fuoco::totale,
     -1},
    {"lire imponibile oltre", false, 99999999999, 100000000000, 0, -1, 0, false, troppo, "Errore", Fuoco::imponibile,
     0},
};

class RegistrazioneAlLimite : public RegistrazioniProva, public testing::WithParamInterface<Caso> {};

TEST_P(RegistrazioneAlLimite, RifiutataORegistrataCheQuadra) {
    const Caso& c = GetParam();
    SCOPED_TRACE(c.nome);
    euro = c.ineuro ? 1 : 0;
    Immissione r = fattura();
    r.totale = QString::number(c.totale, 'f', 4);
    r.valoretotale = c.totale;
    r.righe[0] = {"RICAVI VENDITE", "", "N8", "", c.imponibile0, c.iva0};
    if (c.iva0 != 0) r.righe[0].codiceiva = "22";
    r.righe[1] = c.imponibile1 != 0 ? RigaImmessa{"RICAVI VENDITE", "", "N8", "", c.imponibile1, c.iva1} : RigaImmessa{};
    const Esito e = controlla(tipovendita, r);
    const auto prima = stato();
    if (!c.registrata) {
        EXPECT_FALSE(e.superato);
        EXPECT_EQ(e.messaggio, c.messaggio);
        EXPECT_EQ(e.titolo, c.titolo);
        EXPECT_EQ(e.campo, c.campo);
        EXPECT_EQ(e.riga, c.riga);
        if (c.titolo == "SBILANCIO") return;
        // The posting refuses it too, whoever calls it, and writes nothing.
        const Registrazione esito = registra(tipovendita, r);
        EXPECT_FALSE(esito.registrata);
        EXPECT_EQ(esito.rifiuto.messaggio, c.messaggio);
        EXPECT_EQ(esito.rifiuto.campo, c.campo);
        EXPECT_EQ(stato(), prima);
        return;
    }
    ASSERT_TRUE(e.superato) << e.messaggio.toStdString();
    const Registrazione esito = registra(tipovendita, r);
    ASSERT_TRUE(esito.registrata);
    const Importo totale = Importo::dadouble(c.totale);
    Importo registro;
    for (const auto& l : tutti<recivavendite>("iv")) {
        EXPECT_EQ(l.record.numreg, esito.numreg);
        EXPECT_TRUE(importovalido(l.record.imponibile));
        registro = registro + Importo::dadouble(l.record.imponibile) + Importo::dadouble(l.record.imposta);
    }
    EXPECT_EQ(registro, totale);
    Importo rate;
    const auto sd = tutti<recscadenzacliente>("sd");
    EXPECT_EQ(sd.size(), c.totale < 0 ? 1u : 2u);
    for (const auto& l : sd) {
        EXPECT_TRUE(importovalido(l.record.importo));
        rate = rate + Importo::dadouble(l.record.importo);
    }
    EXPECT_EQ(rate, totale);
}

INSTANTIATE_TEST_SUITE_P(Importi, RegistrazioneAlLimite, testing::ValuesIn(casi));

// The takings: the same refusal on the row, before the rows' own checks.
TEST_F(RegistrazioniProva, CorrispettiviOltreIlLimite) {
    Immissione r;
    r.datareg = "03/02/2025";
    r.descrizione = "Incassi";
    r.righe[2] = {"RICAVI VENDITE", "", "22", "", 1, 100000000000};
    const Esito e = controlla(tipo(Genere::corrispettivo), r);
    EXPECT_EQ(e.messaggio, troppo);
    EXPECT_EQ(e.campo, Fuoco::importoiva);
    EXPECT_EQ(e.riga, 2);
}

}  // namespace
