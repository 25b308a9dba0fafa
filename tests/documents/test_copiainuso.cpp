// A data folder copied file by file while another computer's workstation
// issued an invoice, opened on a new computer: the documents archive copied
// before the invoice and the rest after, or the documents and the counters
// before it. The copied record of the workstation at work is told, the
// archives that do not agree are listed in words, and no posting writes
// over a row of the missing invoice or ends in a bare status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "archives/concordanza.h"
#include "documents/documentiprova.h"
#include "platform/isam/postazioni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

namespace {

// The record of a workstation of computer "cassa-negozio" at work, as a
// copy of the folder carries it: its counter still, its lock gone.
QByteArray recordcopiato() {
    QByteArray d(1024, ' ');
    const QByteArray c = QByteArray("00000000000000000318\n");
    d.replace(0, c.size(), c);
    const QByteArray id = "cassa-negozio\n4321\n";
    d.replace(64, id.size(), id);
    return d;
}

QByteArray contenuto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class CopiaInUso : public DocumentiProva {
public:
    void TearDown() override {
        VmxFinePresenza();
        DocumentiProva::TearDown();
    }

    // Invoice `numero` of Rossi Mario (two instalments), one line of 10,00
    // at 20%.
    Registrazione fattura(const QString& numero, const std::function<bool()>& domanda = {}) {
        Emissione e = emissione(9, numero, "Rossi Mario");
        riga(e, 1, "A1", 1, 10, "20");
        slot(e, 1, 10, 2);
        e.editor.totalemerce = 10;
        e.editor.totalefattura = 12;
        return registradocumento(e, domanda ? domanda : [] { return false; });
    }

    // The folder as a copy taken while invoice 14 was issued leaves it: the
    // archives `prima` (codes) as they were before the invoice, the others
    // after it, and the record of the workstation that issued it. The
    // program then works on the copy, as on the new computer.
    void copiastrappata(const QStringList& prima) {
        ASSERT_EQ(fattura("13").esito, EsitoRegistrazione::registrato);
        std::map<QString, QByteArray> vecchi;
        for (const QString& c : prima) vecchi[c] = contenuto(nomearchivio(c) + ".isd");
        ASSERT_EQ(fattura("14").esito, EsitoRegistrazione::registrato);
        copia = dir.path() + "/copia";
        ASSERT_TRUE(QDir().mkpath(copia));
        for (const QString& f : QDir(dirdati).entryList(QDir::Files)) {
            if (!f.endsWith(".isd")) continue;
            ASSERT_TRUE(QFile::copy(dirdati + f, copia + '/' + f)) << f.toStdString();
        }
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hciva);
        dirdati = copia + '/';
        for (const auto& [c, b] : vecchi) {
            QFile f(nomearchivio(c) + ".isd");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(b), b.size());
        }
        QFile r(copia + "/postazione-cassa-negozio-4321-5eed0001.pst");
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write(recordcopiato());
        r.close();
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        VmxPresenza(copia);
    }

    // What start-up tells, checked against `disaccordi`.
    void avvio(const QStringList& disaccordi) {
        const std::vector<VmxPostazioneInterrotta> trovate = VmxPostazioniInterrotte();
        ASSERT_EQ(trovate.size(), 1u);
        EXPECT_EQ(trovate[0].computer, "cassa-negozio");
        EXPECT_EQ(trovate[0].processo, "4321");
        EXPECT_EQ(disaccordiarchivi("2003", "AB"), disaccordi);
        RisponditoreScriptato r;
        r.atteso(disaccordi.isEmpty() ? ui::esclamazione : ui::critico, "Vesko",
                 testocopiainuso(trovate, dirdati, "2003", "AB", disaccordi));
        avvisocopiainuso();
        r.verifica();
        // The record, cleared, is told once.
        EXPECT_EQ(QDir(copia).entryList({"postazione-cassa-*"}, QDir::Files), QStringList());
    }

    QString copia;
};

const QString fattura14 =
    "Fattura 14 del 15/03/2003: il documento non c'è, ma nel registro IVA vendite c'è la sua registrazione (1 riga, "
    "imponibile 10,00, IVA 2,00) e nello scadenzario ci sono le sue 2 scadenze";

// The documents copied first: the invoice's VAT row and instalments are
// there without it. Told at start-up; the next invoice takes 15 and leaves
// them as they are.
TEST_F(CopiaInUso, DocumentiCopiatiPrima) {
    copiastrappata({"xx"});
    avvio({fattura14});
    EXPECT_EQ(testocopiainuso(VmxPostazioniInterrotte(), dirdati, "2003", "AB", {fattura14}),
              "Nella cartella dei dati " + copia +
                  " è rimasto il segno di una postazione del computer cassa-negozio (processo 4321) come se stesse "
                  "ancora lavorando: la cartella è stata copiata mentre quella postazione lavorava, oppure quel "
                  "computer si è spento con il programma aperto. Una cartella copiata così può avere registrazioni a "
                  "metà (un archivio copiato prima di una registrazione, un altro dopo).\n\n"
                  "Gli archivi dell'anno 2003 dell'azienda AB non sono concordi:\n- " +
                  fattura14 +
                  ".\n\nNulla viene scritto sopra ciò che non è concorde: una registrazione che lo incontrerebbe è "
                  "rifiutata, con parole che lo dicono. Per rimettere in ordine gli archivi ripristinare l'ultimo "
                  "backup fatto con tutte le postazioni chiuse (Varie → Ripristino archivi), oppure copiare di nuovo "
                  "la cartella dei dati dal computer di prima con il programma chiuso in tutte le postazioni. "
                  "\"Verifica archivi\" (Varie) controlla di nuovo gli archivi ed elenca ciò che non è concorde.");

    const auto righe = tutti<recivavendite>("iv");
    const auto scadenze = tutti<recscadenzacliente>("sd");
    RisponditoreScriptato r;
    ASSERT_EQ(fattura("15").esito, EsitoRegistrazione::registrato);
    r.verifica();
    // The rows of 14 untouched, those of 15 after them.
    const auto dopo = tutti<recivavendite>("iv");
    ASSERT_EQ(dopo.size(), righe.size() + 1);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(dopo[i].chiave, righe[i].chiave);
        EXPECT_EQ(codifica(dopo[i].record).dati, codifica(righe[i].record).dati);
    }
    EXPECT_EQ(dopo.back().record.numerodocumento, "00015");
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), scadenze.size() + 2);
    // Still listed as it was: nothing mended it, nothing hid it.
    EXPECT_EQ(disaccordiarchivi("2003", "AB"), QStringList{fattura14});
}

// The documents and the counters copied first: the counters stand behind
// the numbers the rows already use. The next invoice, 14 again (the number
// is taken in the register: 15), meets the row of the missing invoice 14 and
// is refused in words naming it, every time, with nothing written.
TEST_F(CopiaInUso, DocumentiENumeratoriCopiatiPrima) {
    copiastrappata({"xx", "pr"});
    const QStringList disaccordi{
        fattura14,
        "Il numeratore delle fatture e note di credito è fermo a 13, ma il numero 14 è già usato",
        "Il numeratore del registro IVA vendite è fermo a 2, ma il numero 4 è già usato",
    };
    avvio(disaccordi);

    const QString rifiuto =
        "La registrazione non è stata fatta: la riga 4 del registro IVA vendite, che il suo numeratore dà ora a "
        "questo documento, c'è già e appartiene a: Fattura 14 del 15/03/2003 (imponibile 10,00, IVA 2,00), un "
        "documento che negli archivi dei documenti non c'è. Gli archivi non sono concordi: succede quando la cartella "
        "dei dati è stata copiata mentre un'altra postazione registrava. Nulla è stato scritto e quella riga non è "
        "stata toccata. Per rimettere in ordine gli archivi ripristinare l'ultimo backup fatto con tutte le "
        "postazioni chiuse (Varie → Ripristino archivi), oppure copiare di nuovo la cartella dei dati dal computer di "
        "prima con il programma chiuso in tutte le postazioni. \"Verifica archivi\" (Varie) controlla di nuovo gli "
        "archivi ed elenca ciò che non è concorde.";
    EXPECT_EQ(testorigaoccupata(" 4", "00014", "15/03/2003", 10, 2, true), rifiuto);
    const auto prima = stato();
    for (int volta = 0; volta < 2; ++volta) {
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Archivi non concordi", rifiuto);
        int domande = 0;
        const Registrazione esito = fattura("14", [&] {
            ++domande;
            return true;
        });
        r.verifica();
        EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
        EXPECT_EQ(domande, 1);
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(stato(), prima);
    }
}

// A folder whose archives agree, copied while a workstation was at work
// between postings: told, and said to agree.
TEST_F(CopiaInUso, ArchiviConcordiDettiConcordi) {
    copiastrappata({});
    avvio({});
    RisponditoreScriptato r;
    EXPECT_EQ(fattura("15").esito, EsitoRegistrazione::registrato);
    r.verifica();
}
