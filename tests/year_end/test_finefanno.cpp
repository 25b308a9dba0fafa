// New-year opening, deadline carry-over and archive copy, driven as a user would.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <unistd.h>

#include "year_end/apanno.h"
#include "companies/archiviazienda.h"
#include "year_end/copiapc.h"
#include "companies/installazione.h"
#include "year_end/trapa.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/riporti.h"
#include "companies/manutenzioneprova.h"

namespace {

// Builds the exact text of the archive error box, with its fields parted by carriage returns:
// status, operation, archive, position. The multi-argument arg() fills the places in one pass, so
// a "%" inside an archive name would not be expanded again. The position identifies the call that
// failed, so each expectation also pins down where the error arose.
QString rapportoarchivi(int stato, const char* operazione, const char* archivio, int posizione) {
    return QStringLiteral("Errore: %1\rOperazione: %2\rArchivio: %3\rPosizione: %4")
        .arg(strnumero(stato), QString::fromUtf8(operazione), QString::fromUtf8(archivio), strnumero(posizione));
}

// The window closed itself (it deletes itself on close).
bool chiusa(const QPointer<Copiapc>& w) {
    // A deferred delete is an event and does not run by itself while a test is not inside the
    // event loop. It has to be delivered here, or the guarded pointer would still look alive after
    // a close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull();
}

// Sample account. Besides the plain fields it fills one low and one high slot of the destination
// arrays, so a copy that dropped part of the arrays would show up when the records are compared.
recconto contochiusura(const QString& nome, const QString& tipo) {
    recconto c;
    c.descrizione = nome;
    c.tipo = tipo;
    c.pagamento = "30 gg";
    c.destinazionenome[1] = "Magazzino " + nome;
    c.destinazionecitta[30] = "Bari";
    return c;
}

// Sample article with a non-zero value in every movement field, so a field that should be reset
// cannot pass by having been zero already. The initial stock of 3 differs from the current stock
// the callers pass, which tells "carried from the closing stock" apart from "left as it was".
recarticolo articolochiusura(const QString& codice, double esistenza, double prezzo) {
    recarticolo a;
    a.codice = codice;
    a.descrizione = "Articolo " + codice;
    a.esistenzainiziale = 3;
    a.carico = 20;
    a.valorecarico = 200000;
    a.scarico = 8;
    a.valorescarico = 120000;
    a.resoclienti = 1;
    a.valoreresoclienti = 10;
    a.resofornitori = 2;
    a.valoreresofornitori = 20;
    a.esistenza = esistenza;
    a.impegnato = 4;
    a.ordinato = 6;
    // Stock less committed plus ordered: a stock of 12 gives 12 - 4 + 6 = 14, the figure expected
    // after the opening.
    a.disponibilita = esistenza - 4 + 6;
    a.scortaminima = 5;
    a.ultimoprezzoacquisto = prezzo;
    a.ultimadataacquisto = "20030301";
    a.ultimadatavendita = "20030402";
    a.riservato39 = "x";
    a.riservato41 = 9;
    // The price list is used from index 1 to 50, and each slot has its own value: listino[50] is
    // 50000. A shifted or shortened copy would therefore be noticed.
    for (int i = 1; i <= 50; ++i) a.listino[i] = 1000 * i;
    return a;
}

}  // namespace

// ---- new year ----------------------------------------------------------------

class NuovoAnno : public InstallazioneProva {
public:
    // The counters are chosen to differ: "conto" must survive the opening with its 137, while the
    // 12 of "scaclird" must fall back to 0. The three accounts cover the types "c", "f" and "ag",
    // and A2 has a negative stock.
    void SetUp() override {
        InstallazioneProva::SetUp();
        progressivo("conto", 137);
        progressivo("scaclird", 12);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // half-filled chart.
        ASSERT_EQ(VmxPut(hpc, "00051", contochiusura("Rossi", "c"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00052", contochiusura("Verdi", "f"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00053", contochiusura("Agente", "ag"), 0), 0);
        metti(nomearchivio("ma"), "A1", articolochiusura("A1", 12, 10000));
        metti(nomearchivio("ma"), "A2", articolochiusura("A2", -5, 1000));
    }
};

TEST_F(NuovoAnno, ApreLAnnoSeguenteConContiEArticoli) {
    RisponditoreScriptato r;
    Apanno w;
    // Label and appoggio2 are read before any click: the year to open is worked out when the
    // window is built, as the working year 2003 plus one.
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Nuovo anno contabile 2004");
    EXPECT_EQ(appoggio2, "2004");
    // No keeps the window open and creates nothing.
    r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rno);
    clic(w, "Command1");
    EXPECT_EQ(r.ricevuti.back().predefinito, 2);
    EXPECT_TRUE(VmxArchivi(dirdati, "2004*").empty());
    EXPECT_NE(w.result(), QDialog::Accepted);

    // The same window is used again after the "No", so a declined question must leave it ready for
    // another attempt. Check1 asks for the purchase prices to be converted to euro.
    r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
    w.findChild<QCheckBox*>("Check1")->setChecked(true);
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(VmxArchivi(dirdati, "2004AB*").size(), 13u);

    // 68 counters and the year's money: "conto" carried, "moneta" 1 (converted
    // to euro), every other 0 with an empty text.
    const auto contatori = tutti<recprogressivo>(dirdati + "2004ABpr");
    EXPECT_EQ(contatori.size(), 69u);
    for (const auto& c : contatori) {
        // The 12 that SetUp gave to "scaclird" is what makes the expected 0 meaningful here: a
        // counter copied by mistake would arrive as 12.
        EXPECT_EQ(c.record.valore, c.chiave == "conto" ? 137 : c.chiave == "moneta" ? 1 : 0) << c.chiave.toStdString();
        EXPECT_TRUE(c.record.testo.isEmpty());
    }
    // The chart arrives unchanged, agents and destinations included.
    const auto vecchi = tutti<recconto>(nomearchivio("pc"));
    // Both archives are walked in key order, so equal positions must hold equal accounts. The size
    // is asserted first because the loop indexes the old list with the new list's positions.
    const auto nuovi = tutti<recconto>(dirdati + "2004ABpc");
    ASSERT_EQ(nuovi.size(), vecchi.size());
    for (size_t i = 0; i < nuovi.size(); ++i) {
        EXPECT_EQ(nuovi[i].chiave, vecchi[i].chiave);
        // Comparing the encoded records covers whatever the encoding holds, without naming the
        // fields one by one.
        EXPECT_EQ(codifica(nuovi[i].record).dati, codifica(vecchi[i].record).dati);
    }
    // A literal check beside the comparison above: two records that were both blank would also be
    // equal.
    EXPECT_EQ(nuovi[0].record.destinazionenome[1], "Magazzino Rossi");

    const auto articoli = tutti<recarticolo>(dirdati + "2004ABma");
    ASSERT_EQ(articoli.size(), 2u);
    const recarticolo& a = articoli[0].record;
    // The opening stock takes the closing stock, 12, and not the old opening stock of 3.
    EXPECT_EQ(a.esistenzainiziale, 12);
    EXPECT_EQ(a.esistenza, 12);
    for (double v : {a.carico, a.valorecarico, a.scarico, a.valorescarico, a.resoclienti, a.valoreresoclienti,
                     a.resofornitori, a.valoreresofornitori})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(a.impegnato, 4);
    EXPECT_EQ(a.ordinato, 6);
    // Commitments and orders are still open in the new year, so the availability stays at 12 - 4 +
    // 6 = 14 while the movements restart from zero.
    EXPECT_EQ(a.disponibilita, 14);
    EXPECT_EQ(a.scortaminima, 5);
    // 10000 / 1936.27 = 5.1646, rounded to 5.16; for A2, 1000 / 1936.27 = 0.5165 becomes 0.52.
    EXPECT_DOUBLE_EQ(a.ultimoprezzoacquisto, 5.16);
    EXPECT_DOUBLE_EQ(articoli[1].record.ultimoprezzoacquisto, 0.52);
    // A negative closing stock is carried with its sign, not raised to zero.
    EXPECT_EQ(articoli[1].record.esistenzainiziale, -5);
    EXPECT_EQ(a.ultimadataacquisto, "20030301");
    // Only the last purchase price is converted: the list prices keep their figures even with
    // Check1 ticked.
    EXPECT_EQ(a.listino[1], 1000);
    EXPECT_EQ(a.listino[50], 50000);
    EXPECT_TRUE(a.riservato39.isEmpty());
    EXPECT_EQ(a.riservato41, 0);
    // The new "ct" carries no mark; the working year stays.
    const auto ct = tutti<recesercizio>(dirdati + "2004ABct");
    ASSERT_EQ(ct.size(), 1u);
    EXPECT_TRUE(ct[0].record.scadenzetrasferite.isEmpty());
    EXPECT_EQ(annolavoro, "2003");

    // A second run is refused before the question.
    r.atteso(ui::esclamazione, "Errore", "Archivi già aperti");
    Apanno w2;
    clic(w2, "Command1");
    r.verifica();
    EXPECT_EQ(w2.result(), QDialog::Rejected);
    // The refused run must not have added to the chart of the year already open.
    EXPECT_EQ(tutti<recconto>(dirdati + "2004ABpc").size(), vecchi.size());
}

// Counterpart of the run with Check1 ticked: left alone, the box is off and the 10000 lire arrive
// as they are.
TEST_F(NuovoAnno, SenzaConvertireIPrezziRestanoInLire) {
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
    Apanno w;
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(tutti<recarticolo>(dirdati + "2004ABma")[0].record.ultimoprezzoacquisto, 10000);
}

// The last purchase price keeps the decimals prices have: 1.235 lire are
// 0,63782 at five decimals (109 pieces of it 69,52, not 69,76 at 0,64),
// and 0,64 at two, where the cent is all a price can hold.
TEST_F(NuovoAnno, ConvertitoIlPrezzoDAcquistoTieneIDecimaliDelPrezzo) {
    // Replaces the A1 of SetUp under the same key, which is why two articles are still expected
    // below.
    metti(nomearchivio("ma"), "A1", articolochiusura("A1", 109, 1235));
    // bufparamr is shared by the whole program, so the number of decimals is kept and put back
    // once both rounds are done.
    const qint16 decimaliprima = bufparamr.decimaliprezzo;
    for (auto [decimali, prezzo] : {std::pair{qint16(5), 0.63782}, std::pair{qint16(2), 0.64}}) {
        SCOPED_TRACE(decimali);
        // Clears the year opened by the round before. Otherwise the second round would be refused
        // with "Archivi già aperti" and never convert anything.
        for (const QString& a : VmxArchivi(dirdati, "2004*")) VmxKill(a);
        bufparamr.decimaliprezzo = decimali;
        RisponditoreScriptato r;
        r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
        Apanno w;
        w.findChild<QCheckBox*>("Check1")->setChecked(true);
        clic(w, "Command1");
        r.verifica();
        const auto articoli = tutti<recarticolo>(dirdati + "2004ABma");
        ASSERT_EQ(articoli.size(), 2u);
        // An exact comparison of doubles: the rounding must give the very value that the literal
        // 0.63782 or 0.64 stands for, not merely one close to it.
        EXPECT_EQ(articoli[0].record.ultimoprezzoacquisto, prezzo);
        EXPECT_EQ(articoli[0].record.esistenzainiziale, 109);
        // The other article's 1.000 lire: 0,51646 at five decimals.
        EXPECT_EQ(articoli[1].record.ultimoprezzoacquisto, decimali == 5 ? 0.51646 : 0.52);
    }
    bufparamr.decimaliprezzo = decimaliprima;
}

TEST_F(NuovoAnno, UnContoIlleggibileNonCreaNulla) {
    // Without its "conto" record the counter that must be carried cannot be read. The failure
    // comes after the confirmation, so the script expects the question first and then the report
    // with status 1.
    ASSERT_EQ(VmxDelete(hpr, "conto"), 0);
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoarchivi(1, "lettura dati", "progressivi", 900));
    Apanno w;
    clic(w, "Command1");
    r.verifica();
    // The pattern covers the archives of the year whatever their company: a failed opening must
    // not leave some of them behind, since their presence could make the next attempt look like a
    // repeated one.
    EXPECT_TRUE(VmxArchivi(dirdati, "2004*").empty());
}

TEST_F(NuovoAnno, UnAnnoCreatoNelFrattempoFermaLaCreazione) {
    // Another workstation creates the year between the test and the creation:
    // here the question is the moment in between.
    struct Risponditore : RisponditoreScriptato {
        // Creates the archive before handing over to the scripted answer, so it is already there
        // when the "yes" reaches the window. The check on the text limits this to the question:
        // the refusal that follows passes through here too and must not create it again.
        ui::Risposta messaggio(const ui::Messaggio& m) override {
            if (m.testo == "Confermare l'operazione ?") {
                // Key length, options and layout come from the catalogue, so the archive made here
                // has the same structure the program gives a "ct".
                const VoceCatalogo* v = vocecatalogo("ct");
                VmxCreate(nomearchivio("ct", "2004", "AB"), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica);
            }
            return RisponditoreScriptato::messaggio(m);
        }
    } r;
    r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
    r.atteso(ui::esclamazione, "Errore", "Archivi già aperti");
    Apanno w;
    clic(w, "Command1");
    r.verifica();
    // Only the "ct" made by the other workstation is left. The losing attempt must have put none
    // of its own archives beside it, nor written a record into it.
    EXPECT_EQ(VmxArchivi(dirdati, "2004*").size(), 1u);
    EXPECT_TRUE(tutti<recesercizio>(dirdati + "2004ABct").empty());
}

// An opening killed after its "ct" took its place left its folder, with or
// without a second name of that "ct": the next attempt is refused because
// the year exists and takes the folder away, the year's archives as they
// were. The same when the refusal comes from the opening itself; while
// another workstation is opening, the folder is its own and stays.
TEST_F(NuovoAnno, LaCartellaDiUnAperturaUccisaAllaFineVaAlTentativoDopo) {
    // The three ways to try again: through the window, by calling the opening directly, and
    // through the window while a lock marks another opening in progress.
    enum class Tentativo { finestra, apertura, altraapertura };
    struct Caso {
        bool secondonome;
        Tentativo tentativo;
    };
    // The case that leaves the folder in place comes last. After it a further case with a second
    // name would fail in link(), because that name would still exist.
    const Caso casi[] = {
        {false, Tentativo::finestra},  {true, Tentativo::finestra},      {false, Tentativo::apertura},
        {true, Tentativo::apertura},   {true, Tentativo::altraapertura},
    };
    const QString ct = dirdati + "2004ABct";
    const QString cartella = cartellanuovoanno("2004", "AB");
    {
        // A regular opening first, so that the leftovers are built next to a complete year and not
        // next to a lone "ct".
        RisponditoreScriptato r;
        r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
        Apanno w;
        clic(w, "Command1");
        r.verifica();
    }
    recesercizio segnato;
    // This value serves as a fingerprint: if some attempt rebuilt or replaced the "ct", the "n"
    // read back at the end of each case would be gone.
    segnato.scadenzetrasferite = "n";
    metti(ct, "1", segnato);
    for (const Caso& c : casi) {
        // Packs the case into one number for the failure message: the tens are the attempt and the
        // units the second name, so 21 is another opening with a second name.
        SCOPED_TRACE(int(c.tentativo) * 10 + c.secondonome);
        // The folder path already ends with a separator, since file names are appended to it
        // directly.
        ASSERT_TRUE(QDir().mkpath(cartella));
        QFile lck(cartella + "2004ABct.lck");
        ASSERT_TRUE(lck.open(QIODevice::WriteOnly));
        lck.close();
        if (c.secondonome) {
            // A hard link gives the same file a second name. Taking the folder away must remove
            // this name only, and the data must remain reachable through the archive's own name.
            ASSERT_EQ(::link(qPrintable(ct + ".isd"), qPrintable(cartella + "2004ABct.isd")), 0);
        }
        // Stays 0 in the cases that take no lock.
        qint32 altra = 0;
        if (c.tentativo == Tentativo::altraapertura) {
            ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, altra, VmxPassword), 0);
            // The lock on key "a" of the working year's "ct" is how an opening in progress shows
            // itself to other workstations. It is held through a handle separate from the one the
            // window uses.
            ASSERT_EQ(VmxLock(altra, "a"), 0);
        }
        {
            RisponditoreScriptato r;
            if (c.tentativo == Tentativo::apertura) {
                // Called without the window, so there is no message to expect: the refusal comes
                // back only as the returned value.
                EXPECT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::esistente);
            } else {
                r.atteso(ui::esclamazione, "Errore", "Archivi già aperti");
                Apanno w;
                clic(w, "Command1");
                EXPECT_EQ(w.result(), QDialog::Rejected);
            }
            r.verifica();
        }
        // Closed only after the attempt is over, because the lock has to be in force while the
        // window decides whether the folder belongs to someone else.
        VmxClose(altra);
        const bool resta = c.tentativo == Tentativo::altraapertura;
        EXPECT_EQ(QFileInfo::exists(cartella), resta);
        // One expectation fits every case because the only one in which the folder stays also has
        // the second name. In the others the name was either never made or must have gone with the
        // folder.
        EXPECT_EQ(QFileInfo::exists(cartella + "2004ABct.isd"), resta);
        EXPECT_EQ(VmxArchivi(dirdati, "2004AB*").size(), 13u);
        EXPECT_EQ(QFileInfo(ct + ".isd").isFile(), true);
        const auto esercizio = tutti<recesercizio>(ct);
        ASSERT_EQ(esercizio.size(), 1u);
        EXPECT_EQ(esercizio[0].chiave, "1");
        EXPECT_EQ(esercizio[0].record.scadenzetrasferite, "n");
    }
}

// ---- deadline carry-over -------------------------------------------------------

class Trasferimento : public InstallazioneProva {
public:
    // Runs once for the suite, ahead of its tests, and gives company "AB" a previous year 2002,
    // from which the deadlines are carried into 2003.
    static void SetUpTestSuite() {
        preparamodello([] { EXPECT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0); });
    }

    // Leaves three deadlines to carry: customers 1 and 3 and supplier 1. Customer 2 has a payment
    // date and must stay behind.
    void SetUp() override {
        InstallazioneProva::SetUp();
        progressivo("scaclird", 40);
        progressivo("scafornrd", 0);
        recesercizio e;
        // These two fields are set so that a test can see them survive: marking the carry-over
        // must change its own field and leave the rest of record "1" alone.
        e.riservato1 = "a";
        e.documentitrasferiti = "n";
        ASSERT_EQ(VmxPut(hct, "1", e, 0), 0);
        // The counter is behind its archive: 41 is taken already.
        metti(nomearchivio("sd"), "00000041", scadenza<recscadenzacliente>("900", 1, ""));
        metti(dirdati + "2002ABsd", "00000001", scadenza<recscadenzacliente>("1", 1000000, ""));
        metti(dirdati + "2002ABsd", "00000002", scadenza<recscadenzacliente>("2", 500, "20020301"));
        metti(dirdati + "2002ABsd", "00000003", scadenza<recscadenzacliente>("3", 10000, ""));
        metti(dirdati + "2002ABsf", "00000001", scadenza<recscadenzafornitore>("F1", 2000, ""));
    }

    // One builder for customer and supplier deadlines, with the same invoice date, account, due
    // date and type. An empty "pagata" means unpaid. The fixed riservato9 lets a test check that
    // the carry-over leaves it untouched.
    template <class R>
    static R scadenza(const QString& numero, double importo, const QString& pagata) {
        R s = scadenzaprova<R>(numero, "20021115", "00051", importo, "20021231", pagata, "rb");
        s.riservato9 = "vecchio";
        return s;
    }

    // Reads record "1" of the working year's "ct", where the carry-over leaves its mark. The check
    // is non-fatal because fatal assertions cannot be used in a function that returns a value; a
    // failed read still fails the test.
    static recesercizio marcatore() {
        recesercizio e;
        QString t, k;
        EXPECT_EQ(VmxGet(hct, 0, 1, "1", t, k, e), 0);
        return e;
    }

    // Reads the counter from the archive each time, so a test sees what the run really wrote and
    // not a value left in a shared buffer.
    qint32 contatore(const QString& nome) {
        recprogressivo p;
        QString t, k;
        EXPECT_EQ(VmxGet(hpr, 0, 1, nome, t, k, p), 0);
        return p.valore;
    }
};

TEST_F(Trasferimento, PortaLeScadenzeNonPagateUnaVoltaSola) {
    RisponditoreScriptato r;
    Trapa w;
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "2002");
    EXPECT_EQ(w.findChild<QLabel*>("Label6")->text(), "2003");
    w.findChild<QCheckBox*>("Check1")->setChecked(true);
    // Two customer deadlines plus one supplier deadline: the paid one is not counted.
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Scadenze riportate: 3");
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(w.result(), QDialog::Accepted);

    const auto clienti = tutti<recscadenzacliente>(nomearchivio("sd"));
    // The record 00000041 already there plus the two carried ones, which therefore sit at
    // positions 1 and 2.
    ASSERT_EQ(clienti.size(), 3u);
    // The counter says 40, so the next number would be 41. That key is taken, and the run has to
    // move on to 42 without overwriting it.
    EXPECT_EQ(clienti[1].chiave, "00000042");
    EXPECT_EQ(clienti[1].record.numerofattura, "1");
    // 1000000 / 1936.27 = 516.457, rounded to 516.46.
    EXPECT_DOUBLE_EQ(clienti[1].record.importo, 516.46);
    EXPECT_EQ(clienti[1].record.datascadenza, "20021231");
    EXPECT_EQ(clienti[1].record.datafattura, "20021115");
    // The key by account is the account code followed by the due date: "00051" and "20021231".
    EXPECT_EQ(clienti[1].record.chiaveconto, "0005120021231");
    EXPECT_EQ(clienti[1].record.tipo, "rb");
    EXPECT_TRUE(clienti[1].record.datapagamento.isEmpty());
    // The mark of the registration that wrote it, as it was: it names the old
    // year's registration and never passes for one of the new year.
    EXPECT_EQ(clienti[1].record.riservato9, "vecchio");
    EXPECT_EQ(clienti[2].chiave, "00000043");
    EXPECT_DOUBLE_EQ(clienti[2].record.importo, 5.16);
    // The counter ends on the last key used, 43, so the next deadline issued will get 44.
    EXPECT_EQ(contatore("scaclird"), 43);
    const auto fornitori = tutti<recscadenzafornitore>(nomearchivio("sf"));
    ASSERT_EQ(fornitori.size(), 1u);
    // The supplier side has its own counter and archive: from 0 and empty, the first key is 1.
    EXPECT_EQ(fornitori[0].chiave, "00000001");
    EXPECT_EQ(contatore("scafornrd"), 1);
    // The old year keeps its deadlines, unpaid.
    EXPECT_EQ(tutti<recscadenzacliente>(dirdati + "2002ABsd").size(), 3u);

    const recesercizio e = marcatore();
    EXPECT_EQ(e.scadenzetrasferite, "n");
    EXPECT_EQ(e.riservato1, "a");
    EXPECT_EQ(e.documentitrasferiti, "n");

    // A second run: nothing left to carry, and it says so.
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Nessuna nuova scadenza da riportare");
    Trapa w2;
    clic(w2, "Command1");
    r.verifica();
    // Having nothing to carry is a normal outcome, so it must not sound like an error.
    EXPECT_EQ(r.beeps, 0);
    EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), 3u);
}

// An invoice of 100.000 lire in three deadlines, 33.334 + 33.333 + 33.333:
// converted one by one they would owe 17,22 x 3 = 51,66, a cent more than
// the invoice's 100.000 / 1936,27 = 51,65; the cent goes on the first
// instalment. Of a second such invoice whose first instalment was paid only
// the other two are carried, and they add up to 66.666 lire converted, 34,43.
TEST_F(Trasferimento, LeRateConvertiteSommanoIlDebitoConvertito) {
    const char* scadenze[] = {"20030114", "20030213", "20030315"};
    const double rate[] = {33334, 33333, 33333};
    // Keys 1 to 3 are taken by the deadlines of SetUp.
    int chiave = 4;
    for (const char* numero : {"7", "8"})
        for (int i = 0; i < 3; ++i) {
            // Only the first instalment of invoice "8" gets a payment date, so that invoice
            // arrives with two instalments out of three.
            auto s = scadenzaprova<recscadenzacliente>(numero, "20021215", "00051", rate[i], scadenze[i],
                                                       QString(numero) == "8" && i == 0 ? "20030110" : "", "rd");
            // Both invoices share this value, so it cannot tell them apart by itself: the rounding
            // must still be settled separately for "7" and "8".
            s.riservato9 = "200200000020";
            metti(dirdati + "2002ABsd", QStringLiteral("%1").arg(chiave++, 8, 10, QLatin1Char('0')), s);
        }
    RisponditoreScriptato r;
    Trapa w;
    w.findChild<QCheckBox*>("Check1")->setChecked(true);
    // The three deadlines of SetUp, three of invoice "7" and two of invoice "8".
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Scadenze riportate: 8");
    clic(w, "Command1");
    r.verifica();
    QStringList portate;
    for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd")))
        if (l.record.numerofattura == "7" || l.record.numerofattura == "8")
            portate << l.chiave + " " + l.record.numerofattura + " " + l.record.datascadenza + " " +
                           formattanumero(l.record.importo, "##0.00");
    // Numbering starts at 44 because 42 and 43 go to the customer deadlines of SetUp. Each
    // instalment alone would round to 17,22; the first one carried takes 17,21 instead, so "7"
    // adds up to 51,65 and "8" to 34,43.
    EXPECT_EQ(portate, QStringList({"00000044 7 20030114 17,21", "00000045 7 20030213 17,22",
                                    "00000046 7 20030315 17,22", "00000047 8 20030213 17,21",
                                    "00000048 8 20030315 17,22"}));
}

// The run keeps the keys of what it carries and reads the deadlines again a
// thousand at a time: an invoice whose instalments fall in two of those
// passes still has its cent on the one due first (here the last one read),
// and every deadline of every pass is carried once and marked.
TEST_F(Trasferimento, LeRateDiUnaFatturaSommanoIlDebitoAncheFraDuePassate) {
    // Adds 1020 unpaid deadlines, each with an invoice number of its own, so none of them shares a
    // rounding with another.
    for (int chiave = 4; chiave <= 1023; ++chiave)
        metti(dirdati + "2002ABsd", QStringLiteral("%1").arg(chiave, 8, 10, QLatin1Char('0')),
              scadenza<recscadenzacliente>(QStringLiteral("R%1").arg(chiave), 1000, ""));
    // Stored with the latest due date first: the instalment due first gets the highest key and is
    // the last one met when reading in key order.
    const std::pair<const char*, double> rate[] = {{"20030315", 33333}, {"20030213", 33333}, {"20030114", 33334}};
    int chiave = 1024;
    for (const auto& [scade, importo] : rate) {
        auto s = scadenzaprova<recscadenzacliente>("7", "20021215", "00051", importo, scade, "", "rd");
        s.riservato9 = "200200000020";
        metti(dirdati + "2002ABsd", QStringLiteral("%1").arg(chiave++, 8, 10, QLatin1Char('0')), s);
    }
    RisponditoreScriptato r;
    Trapa w;
    w.findChild<QCheckBox*>("Check1")->setChecked(true);
    // 1020 filler deadlines, two customer deadlines of SetUp, three instalments and one supplier
    // deadline.
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Scadenze riportate: 1026");
    clic(w, "Command1");
    r.verifica();
    QStringList fattura;
    int riportate = 0;
    for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd"))) {
        if (l.record.numerofattura == "7")
            fattura << l.record.datascadenza + " " + formattanumero(l.record.importo, "##0.00");
        if (l.record.numerofattura.startsWith("R")) {
            ++riportate;
            EXPECT_EQ(formattanumero(l.record.importo, "##0.00"), "0,52") << qPrintable(l.record.numerofattura);
        }
    }
    // The list arrives in key order, which here runs against the due dates. Each text begins with
    // the date, so sorting puts it in due order.
    fattura.sort();
    EXPECT_EQ(fattura, QStringList({"20030114 17,21", "20030213 17,22", "20030315 17,22"}));
    EXPECT_EQ(riportate, 1020);
    int segnate = 0;
    // Looks at the old year: each carried deadline must bear a mark there, which is what keeps a
    // later run from carrying it again.
    for (const auto& l : tutti<recscadenzacliente>(dirdati + "2002ABsd"))
        if (!segnodi(l.record.riservato10).isEmpty()) ++segnate;
    // All but the one paid before the run.
    EXPECT_EQ(segnate, 1025);
    // Key 41 was taken, so the 1025 customer deadlines use 42 to 1066 without gaps and the counter
    // stops on the last.
    EXPECT_EQ(contatore("scaclird"), 41 + 1025);
}

TEST_F(Trasferimento, ImportiNonConvertitiSeNonRichiesto) {
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Scadenze riportate: 3");
    Trapa w;
    clic(w, "Command1");
    r.verifica();
    const auto clienti = tutti<recscadenzacliente>(nomearchivio("sd"));
    ASSERT_EQ(clienti.size(), 3u);
    EXPECT_EQ(clienti[1].record.importo, 1000000);
}

TEST_F(Trasferimento, UnArchivioPrecedenteMancanteNonScriveNulla) {
    // Only the supplier archive is missing, while the customer one could be read. The run must
    // still stop before its first write.
    ASSERT_EQ(VmxKill(dirdati + "2002ABsf"), 0);
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoarchivi(13, "apertura file", "scad. fornitori", 2226));
    Trapa w;
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), 1u);
    // The counter is checked along with the archive, because a raised counter with no deadline
    // behind it would leave a hole in the numbering.
    EXPECT_EQ(contatore("scaclird"), 40);
    EXPECT_TRUE(marcatore().scadenzetrasferite.isEmpty());
}

TEST_F(Trasferimento, UnInserimentoFallitoAnnullaTuttoELasciaIlSegno) {
    // A counter that cannot be read stops the run after the first half wrote.
    ASSERT_EQ(VmxDelete(hpr, "scafornrd"), 0);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoarchivi(1, "lettura dati", "progressivi", 2227));
    Trapa w;
    clic(w, "Command1");
    r.verifica();
    // The two customer deadlines written before the failure must be gone, leaving only 00000041.
    // The mark stays empty too, so the carry-over can be run again.
    EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), 1u);
    EXPECT_TRUE(tutti<recscadenzafornitore>(nomearchivio("sf")).empty());
    EXPECT_TRUE(marcatore().scadenzetrasferite.isEmpty());
}

// A lock the carry-over needs, held at another workstation past the wait: a
// deadline of the previous year (a payment there), the working year's
// counter of customer deadlines (an invoice issued here) or its record "1"
// (another carry-over). Said in words, naming the year; nothing carried, no
// counter raised, the mark unset. Released, the next run carries it all.
TEST_F(Trasferimento, UnBloccoTenutoOltreLAttesaLoDiceENonPortaNulla) {
    struct Caso {
        QString archivio, chiave, testo;
    };
    // The locks fall at different points of the run. The customer one is on key 00000003 and not
    // on the first, so a deadline that can be carried precedes the blocked one. The message names
    // 2002 when the old year is held and 2003 when the working year is.
    const Caso casi[] = {
        {dirdati + "2002ABsd", "00000003",
         "Lo scadenzario dell'anno 2002 è in uso in un'altra postazione: riprovare tra poco"},
        {dirdati + "2002ABsf", "00000001",
         "Lo scadenzario dell'anno 2002 è in uso in un'altra postazione: riprovare tra poco"},
        {nomearchivio("pr"), "scaclird",
         "Lo scadenzario dell'anno 2003 è in uso in un'altra postazione: riprovare tra poco"},
        {nomearchivio("ct"), "1", "Lo scadenzario dell'anno 2003 è in uso in un'altra postazione: riprovare tra poco"},
    };
    // The wait is a global setting, shortened so that the four blocked runs end quickly and
    // restored after the loop.
    const int attesa = attesablocco;
    attesablocco = 200;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave.toStdString());
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(c.archivio, 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxLock(h, c.chiave), 0);
        {
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, "Errore", c.testo);
            Trapa w;
            clic(w, "Command1");
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
        }
        // Checked while the lock is still held. Whatever the run had reached, both archives, both
        // counters and the mark must read as before it.
        EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), 1u);
        EXPECT_TRUE(tutti<recscadenzafornitore>(nomearchivio("sf")).empty());
        EXPECT_EQ(contatore("scaclird"), 40);
        EXPECT_EQ(contatore("scafornrd"), 0);
        EXPECT_TRUE(marcatore().scadenzetrasferite.isEmpty());
        VmxClose(h);
    }
    attesablocco = attesa;
    // All three deadlines are still there to carry: the blocked runs must not have marked any of
    // them as already carried.
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Scadenze riportate: 3");
    Trapa w;
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), 3u);
    EXPECT_EQ(tutti<recscadenzafornitore>(nomearchivio("sf")).size(), 1u);
    EXPECT_EQ(marcatore().scadenzetrasferite, "n");
}

TEST_F(Trasferimento, SenzaAnnoPrecedente) {
    // The missing "ct" alone is enough for the previous year to count as absent, even though its
    // other archives are still in place.
    ASSERT_EQ(VmxKill(dirdati + "2002ABct"), 0);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", "Archivi anno precedente non presenti");
    Trapa w;
    clic(w, "Command1");
    r.verifica();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(marcatore().scadenzetrasferite.isEmpty());
}

// ---- archive copy -----------------------------------------------------------------

class Copia : public InstallazioneProva {
public:
    // Target: company "AC" with its year 2003 and 2001.
    static void SetUpTestSuite() {
        preparamodello([] {
            EXPECT_EQ(creaarchiviazienda(dirdati, "2003", "AC"), 0);
            EXPECT_EQ(creaarchiviazienda(dirdati, "2001", "AC"), 0);
        });
    }

    // The source chart has one account for each of the types "m", "cc", "c", "f" and "ag", so
    // every selection of the copy leaves a different list of codes.
    void SetUp() override {
        InstallazioneProva::SetUp();
        progressivo("conto", 60);
        ASSERT_EQ(VmxPut(hpc, "00001", contochiusura("Attività", "m"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00051", contochiusura("Cassa", "cc"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00052", contochiusura("Rossi", "c"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00053", contochiusura("Verdi", "f"), 0), 0);
        ASSERT_EQ(VmxPut(hpc, "00054", contochiusura("Agente", "ag"), 0), 0);
        metti(nomearchivio("ma"), "A1", articolochiusura("A1", 12, 10000));
        // The target has an account of its own under a copied code.
        metti(dirdati + "2003ACpc", "00051", contochiusura("Banca", "cc"));
    }

    // Code and name together: the codes alone would not show whose account is under 00051.
    static QStringList codici(const QString& nome) {
        QStringList c;
        for (const auto& l : tutti<recconto>(nome)) c << l.chiave + " " + l.record.descrizione;
        return c;
    }

    static void scegli(Copiapc& w, const QString& azienda) {
        auto* c = w.findChild<QComboBox*>("Combo1");
        c->setCurrentIndex(c->findText(azienda));
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by
        // the user. It is emitted by hand so that the window reacts as to a real choice.
        emit c->activated(c->currentIndex());
    }

    // Returns -1 when there is no "conto" record, a value that cannot be confused with the
    // counters used here.
    static qint32 contodi(const QString& nome) {
        for (const auto& l : tutti<recprogressivo>(nome))
            if (l.chiave == "conto") return l.record.valore;
        return -1;
    }
};

TEST_F(Copia, CopiaPianoConClientiSenzaFornitoriEArticoli) {
    RisponditoreScriptato r;
    const qint32 condiviso = hma;
    // On the heap because the window deletes itself when it closes; a local object would be
    // destroyed twice. The guarded pointer is what can still be asked about it afterwards.
    auto* w = new Copiapc;
    QPointer<Copiapc> guardia = w;
    auto* c1 = w->findChild<QComboBox*>("Combo1");
    // The company in use is not offered as a target, so it cannot be copied onto itself.
    EXPECT_EQ(c1->findText("Azienda di prova"), -1);
    ASSERT_NE(c1->findText("Azienda AAAAAAAAA"), -1);
    scegli(*w, "Azienda AAAAAAAAA");
    auto* anni = w->findChild<QComboBox*>("Combo2");
    ASSERT_EQ(anni->count(), 2);
    EXPECT_EQ(anni->currentText(), "2003");  // the calendar year
    // Check2 governs the suppliers: with it off, 00053 is left out while the customer 00052 is
    // still copied.
    w->findChild<QCheckBox*>("Check2")->setChecked(false);
    clic(*w, "Command1");
    r.verifica();
    EXPECT_TRUE(chiusa(guardia));  // closed at the end

    // 00051 keeps the target's "Banca". The agent 00054 is absent as well, and not because of
    // Check2: a copy with the box left on does not bring it either.
    EXPECT_EQ(codici(dirdati + "2003ACpc"), QStringList({"00001 Attività", "00051 Banca", "00052 Rossi"}));
    EXPECT_EQ(contodi(dirdati + "2003ACpr"), 60);
    const auto articoli = tutti<recarticolo>(dirdati + "2003ACma");
    ASSERT_EQ(articoli.size(), 1u);
    const recarticolo& a = articoli[0].record;
    EXPECT_EQ(a.descrizione, "Articolo A1");
    // The target company has no stock history of its own, so quantities, values, minimum stock and
    // last purchase price restart from zero. Description and price list are what the copy is for.
    for (double v : {a.esistenzainiziale, a.carico, a.valorecarico, a.scarico, a.valorescarico, a.esistenza,
                     a.impegnato, a.ordinato, a.disponibilita, a.resoclienti, a.valoreresoclienti, a.resofornitori,
                     a.valoreresofornitori, a.scortaminima, a.ultimoprezzoacquisto})
        EXPECT_EQ(v, 0);
    // The dates are reset to the text "0", not to an empty one.
    EXPECT_EQ(a.ultimadataacquisto, "0");
    EXPECT_EQ(a.ultimadatavendita, "0");
    EXPECT_EQ(a.listino[50], 50000);
    EXPECT_TRUE(a.riservato39.isEmpty());
    // The current company record is back in the shared buffer, and "ma"
    // was never taken from the shared handle.
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
    EXPECT_EQ(hma, condiviso);
}

TEST_F(Copia, IlLimiteDiContoACinquanta) {
    // The two sides of the limit on the target's counter: 51 is refused and 50 is accepted. The
    // refused value goes first, so that the target still holds only its own account when the
    // accepted copy starts.
    for (const qint32 valore : {51, 50}) {
        recprogressivo p;
        p.valore = valore;
        metti(dirdati + "2003ACpr", "conto", p);
        RisponditoreScriptato r;
        if (valore == 51) r.atteso(ui::esclamazione, "Errore", "Operazione non effettuabile");
        auto* w = new Copiapc;
        QPointer<Copiapc> guardia = w;
        scegli(*w, "Azienda AAAAAAAAA");
        clic(*w, "Command1");
        r.verifica();
        EXPECT_TRUE(chiusa(guardia));
        // Four accounts are the target's 00051 plus 00001, 00052 and 00053; one is the target's
        // own alone.
        EXPECT_EQ(codici(dirdati + "2003ACpc").size(), valore == 50 ? 4 : 1) << valore;
        EXPECT_EQ(tutti<recarticolo>(dirdati + "2003ACma").size(), valore == 50 ? 1u : 0u);
        // An accepted copy brings the source's 60 along with the accounts. A refused one leaves
        // the 51 it found.
        EXPECT_EQ(contodi(dirdati + "2003ACpr"), valore == 50 ? 60 : 51);
        EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
    }
}

TEST_F(Copia, SoloMagazzinoSenzaPianoEAziendaScomparsa) {
    recprogressivo p;
    // 80 is past the limit of 50, but the limit concerns the chart: with the chart left out, the
    // articles must still be copied and the counter must stay as it is.
    p.valore = 80;
    metti(dirdati + "2003ACpr", "conto", p);
    {
        RisponditoreScriptato r;
        auto* w = new Copiapc;
        scegli(*w, "Azienda AAAAAAAAA");
        clic(*w, "Check4");
        EXPECT_FALSE(w->findChild<QCheckBox*>("Check1")->isEnabled());
        clic(*w, "Command1");
        r.verifica();
        EXPECT_EQ(codici(dirdati + "2003ACpc").size(), 1);
        EXPECT_EQ(tutti<recarticolo>(dirdati + "2003ACma").size(), 1u);
        EXPECT_EQ(contodi(dirdati + "2003ACpr"), 80);
    }
    // The chosen company is renamed elsewhere: the look-up fails, nothing is
    // copied into the company found before, and the window stays.
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore", "Archivi non presenti");
    auto* w = new Copiapc;
    QPointer<Copiapc> guardia = w;
    scegli(*w, "Azienda AAAAAAAAA");
    // Renamed after the choice, so the window still holds the old name while the look-up made at
    // the click can no longer find it.
    scrivislot("AC", "Altro nome", 1, 1);
    clic(*w, "Command1");
    r.verifica();
    // Fatal on purpose: if the window had already gone, the close() below would act on a deleted
    // object.
    ASSERT_FALSE(chiusa(guardia));
    w->close();
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
}

TEST_F(Copia, UnContoDestinazioneIlleggibileFermaLaCopia) {
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(dirdati + "2003ACpr", 0, 3, h, VmxPassword), 0);
    ASSERT_EQ(VmxDelete(h, "conto"), 0);
    // Closed before the window starts, so the copy works on the target without this handle still
    // being open.
    VmxClose(h);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoarchivi(1, "lettura dati", "progressivi", 960));
    // The unreadable counter is reported first and then handled like one over the limit: the copy
    // is refused as a whole, articles included.
    r.atteso(ui::esclamazione, "Errore", "Operazione non effettuabile");
    auto* w = new Copiapc;
    QPointer<Copiapc> guardia = w;
    scegli(*w, "Azienda AAAAAAAAA");
    clic(*w, "Command1");
    r.verifica();
    EXPECT_TRUE(chiusa(guardia));
    EXPECT_EQ(codici(dirdati + "2003ACpc").size(), 1);
    EXPECT_TRUE(tutti<recarticolo>(dirdati + "2003ACma").empty());
}

TEST_F(NuovoAnno, UnaLetturaCheFallisceSempreFinisceDopoTreTentativi) {
    RisponditoreScriptato r;
    // A handle that is not open answers 4 to every read.
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapportoarchivi(4, "lettura dati", "piano conti", 951));
    QString chiave;
    // The number was never given out as a handle. The last argument is the position that appears
    // in the report, 951.
    EXPECT_FALSE(prossimorecord(qint32(987654), bufpcr, chiave, 1, 951));
    r.verifica();
    // However many times the read is repeated, the user gets a single report and a single beep.
    EXPECT_EQ(r.beeps, 1);
    // The end of the key order ends a walk silently.
    VmxBOF(hpc, 0);
    int letti = 0;
    while (prossimorecord(hpc, bufpcr, chiave, 1, 951)) ++letti;
    // The three accounts of SetUp. The final status 1 marks the end of the keys, which ends the
    // loop without a message, unlike the 4 above.
    EXPECT_EQ(letti, 3);
    EXPECT_EQ(statoisam, 1);
}

// A separate window rather than a dialog: Enter still presses "OK" (the
// default button) and Escape "&Annulla", but not inside an open list.
TEST_F(Copia, InvioPremeOKEdEscAnnulla) {
    // Escape goes first because it must leave the target unchanged; the Enter round then performs
    // the copy and finds the target as SetUp left it.
    for (const bool invio : {false, true}) {
        RisponditoreScriptato r;
        auto* w = new Copiapc;
        QPointer<Copiapc> guardia = w;
        w->show();
        w->activateWindow();
        // Focus and key handling depend on the window being active, which the window system grants
        // some time after show().
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        scegli(*w, "Azienda AAAAAAAAA");
        // Inside the open year list the key only picks or closes the list.
        auto* anni = w->findChild<QComboBox*>("Combo2");
        anni->setFocus();
        anni->showPopup();
        // The key goes to the list's own view, where an open popup receives its keys. It must be
        // used up there and not reach the default button or the cancel action.
        QTest::keyClick(anni->view(), invio ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(chiusa(guardia)) << invio;
        EXPECT_EQ(codici(dirdati + "2003ACpc").size(), 1) << invio;
        // Now the key goes to a box whose list is closed, which leaves it to the window: Enter
        // copies and closes, Escape just closes.
        QTest::keyClick(w->findChild<QComboBox*>("Combo1"), invio ? Qt::Key_Return : Qt::Key_Escape);
        r.verifica();
        EXPECT_TRUE(chiusa(guardia)) << invio;
        EXPECT_EQ(codici(dirdati + "2003ACpc").size(), invio ? 4 : 1) << invio;
    }
}
