// Two workstations change one deadline in "Variazione scadenzario": a
// deadline changed on the other since this list was read is not written
// over; the list is read again and shows it as it stands.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "scadenzeprova.h"
#include "stress/figli.h"
#include "vat_deadlines/scadenzari.h"
#include "vat_deadlines/varsca.h"

namespace variazionescadenzaconcorrente {

// The first deadline of each kind at 21,00, due 01/06/2003; "civa" there for
// a second workstation to open.
class Scadenze : public ScadenzeProva {
public:
    void SetUp() override {
        ScadenzeProva::SetUp();
        scrivitutte<recscadenzacliente>("sd", 1,
                                        {scadenza("00001", "00051", 21, "20030601"),
                                         scadenza("00002", "00051", 200, "20030610", "rb")});
        scrivitutte<recscadenzafornitore>(
            "sf", 1, {scadenza<recscadenzafornitore>("00007", "00052", 21, "20030601", "rb")});
        creaciva();
    }
};
using VariazioneScadenzaDuePostazioni = Figli<Scadenze>;

template <class T = QWidget>
T* controllo(QWidget& w, const char* nome) {
    T* t = w.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(t, nullptr) << nome;
    return t;
}

QStringList righe(VARSCA& w) {
    QStringList l;
    auto* lista = controllo<QListWidget>(w, "List1");
    for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
    return l;
}

// The list read from 01/06/2003, for customers or suppliers.
void elenca(VARSCA& w, bool fornitori) {
    controllo<QRadioButton>(w, fornitori ? "Option3" : "Option1")->click();
    auto* dalla = controllo<controlli::CampoTesto>(w, "text1");
    dalla->impostatesto("01/06/2003");
    esci(dalla);
}

// A click on the list's first line: the amount and the due date it shows
// fill the fields.
void scegliprima(VARSCA& w) {
    auto* lista = controllo<QListWidget>(w, "List1");
    lista->setCurrentRow(0);
    emit lista->itemClicked(lista->item(0));
}

struct Stato {
    double importo;
    QString scadenza;
};
Stato prima(bool fornitori) {
    if (fornitori) {
        const auto r = tutti<recscadenzafornitore>(nomearchivio("sf"))[0].record;
        return {r.importo, r.datascadenza};
    }
    const auto r = tutti<recscadenzacliente>(nomearchivio("sd"))[0].record;
    return {r.importo, r.datascadenza};
}

}  // namespace variazionescadenzaconcorrente

using namespace variazionescadenzaconcorrente;

// The other workstation changes the amount from 21,00 to 25,00; this one,
// whose list still shows 21,00, types only a new due date: refused, the
// 25,00 stands, the list is read again. Chosen again, the line stores both.
TEST_F(VariazioneScadenzaDuePostazioni, ImportoCambiatoAltroveNonSiRiscrive) {
    for (const bool fornitori : {false, true}) {
        SCOPED_TRACE(fornitori);
        VARSCA w;
        elenca(w, fornitori);
        const QStringList lette = righe(w);
        ASSERT_FALSE(lette.isEmpty());
        ASSERT_TRUE(lette[0].contains("         21,00 01/06/2003")) << lette[0].toStdString();
        scegliprima(w);
        EXPECT_EQ(controllo<controlli::CampoNumerico>(w, "text2")->text(), "21,00");

        const int stato = figlio(0, [&] {
            const QStringList l = scansionescadenze("01/06/2003", {fornitori, Filtro::nessuno, 1000, Coda::variazione});
            return !l.isEmpty() && variascadenza(fornitori, l[0], 25, "20030601") == EsitoVariazione::variata ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);

        controllo<controlli::CampoTesto>(w, "text3")->impostatesto("15/06/2003");
        risposte.atteso(ui::esclamazione, "Errore",
                        "La scadenza è stata modificata da un'altra postazione: l'elenco viene letto di nuovo");
        controllo<QPushButton>(w, "Command1")->click();
        risposte.verifica();
        Stato s = prima(fornitori);
        EXPECT_EQ(s.importo, 25);
        EXPECT_EQ(s.scadenza, "20030601");
        const QStringList rilette = righe(w);
        ASSERT_EQ(rilette.size(), lette.size());
        EXPECT_TRUE(rilette[0].contains("         25,00 01/06/2003")) << rilette[0].toStdString();
        EXPECT_EQ(rilette.mid(1), lette.mid(1));
        // The fields keep what was typed.
        EXPECT_EQ(controllo<controlli::CampoTesto>(w, "text3")->testo(), "15/06/2003");

        scegliprima(w);
        EXPECT_EQ(controllo<controlli::CampoNumerico>(w, "text2")->text(), "25,00");
        controllo<controlli::CampoTesto>(w, "text3")->impostatesto("15/06/2003");
        controllo<QPushButton>(w, "Command1")->click();
        risposte.verifica();
        s = prima(fornitori);
        EXPECT_EQ(s.importo, 25);
        EXPECT_EQ(s.scadenza, "20030615");
    }
}

// A party renamed on the other workstation changes no deadline: the change
// is stored. A deadline paid there is refused like any other change.
TEST_F(VariazioneScadenzaDuePostazioni, NomeCambiatoAltroveNonERifiuto) {
    struct Caso {
        const char* nome;
        std::function<int(const QString& chiave)> altrove;  // on the deadline of the first line
        bool rifiutata;
    };
    const Caso casi[] = {
        {"rinomina",
         [](const QString&) {
             QString t, k;
             recconto c;
             if (VmxGet(hpc, 0, 1, "00051", t, k, c) != 0) return 1;
             c.descrizione = "Rossi Mario Spa";
             return VmxPut(hpc, "00051", c, 2) == 0 && VmxFlush(hpc) == 0 ? 0 : 1;
         },
         false},
        {"pagamento",
         [](const QString& chiave) {
             return pagascadenza(false, chiave, "20030520") == EsitoPagamento::pagata ? 0 : 1;
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        VARSCA w;
        elenca(w, false);
        scegliprima(w);
        const QString chiave = chiaveriga(righe(w)[0]);
        const int stato = figlio(0, [&] { return c.altrove(chiave); });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        controllo<controlli::CampoTesto>(w, "text3")->impostatesto("16/06/2003");
        if (c.rifiutata)
            risposte.atteso(ui::esclamazione, "Errore",
                            "La scadenza è stata modificata da un'altra postazione: l'elenco viene letto di nuovo");
        controllo<QPushButton>(w, "Command1")->click();
        risposte.verifica();
        const auto r = tutti<recscadenzacliente>("sd");
        const auto scadenza = std::find_if(r.begin(), r.end(), [&](const auto& l) { return l.chiave == chiave; });
        ASSERT_NE(scadenza, r.end());
        EXPECT_EQ(scadenza->record.datascadenza, c.rifiutata ? "20030610" : "20030616");
        EXPECT_TRUE(righe(w)[0].contains("Rossi Mario Spa"));
    }
}

// The other workstation deletes the deadline of the first line; this one
// then changes it: told so, nothing written, the line leaves the list read
// again.
TEST_F(VariazioneScadenzaDuePostazioni, ScadenzaEliminataAltroveLasciaLElenco) {
    for (const bool fornitori : {false, true}) {
        SCOPED_TRACE(fornitori);
        VARSCA w;
        elenca(w, fornitori);
        const QStringList lette = righe(w);
        ASSERT_FALSE(lette.isEmpty());
        scegliprima(w);
        const QString chiave = chiaveriga(lette[0]);
        QStringList archivio;
        ASSERT_NO_FATAL_FAILURE(eliminataaltrove(*this, fornitori, chiave, archivio));
        controllo<controlli::CampoTesto>(w, "text3")->impostatesto("15/06/2003");
        risposte.atteso(ui::esclamazione, "Errore",
                        "La scadenza è stata eliminata da un'altra postazione: l'elenco viene letto di nuovo");
        controllo<QPushButton>(w, "Command1")->click();
        risposte.verifica();
        EXPECT_EQ(risposte.beeps, 1);
        EXPECT_EQ(scadenzearchivio(fornitori), archivio);
        EXPECT_EQ(righe(w), lette.mid(1));
        risposte.beeps = 0;
    }
}
