#pragma once
// Company "AB", year 2003, with one customer and one supplier, today fixed at
// 14/05/2003, and deadlines written straight into "sd" and "sf".
#include <QFocusEvent>
#include <QApplication>
#include <QWidget>

#include <sys/wait.h>

#include "archives/aziendaprova.h"
#include "support/comuni.h"
#include "support/stampaqstring.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "support/risponditore.h"
#include "vat_deadlines/scadenzari.h"

class ScadenzeProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        mascheradata = "__/__/2003";
        oggi = "14/05/2003";
        ui::impostaoggi(QDate(2003, 5, 14));
        conto("00051", "Rossi Mario", "c");
        conto("00052", "Bianchi Srl", "f");
    }
    void TearDown() override {
        if (civa_) {
            VmxClose(hciva);
            hciva = 0;
        }
        ui::impostaoggi(QDate());
        euro = 1;
        AziendaProva::TearDown();
    }

    // "civa" created and open in `hciva`, as a second workstation (Figli)
    // opens it.
    void creaciva() {
        const VoceCatalogo* civa = vocecatalogo("civa");
        ASSERT_EQ(VmxCreate(nomearchivio("civa"), civa->lunghezzachiave, civa->opzioni, 0, 0, civa->specifica), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        civa_ = true;
    }

    void conto(const QString& codice, const QString& nome, const char* tipo) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        scrivi("pc", codice, c);
    }

    template <class R = recscadenzacliente>
    static R scadenza(const QString& numero, const QString& intestatario, double importo, const QString& scadenza,
                      const char* tipo = "rd", const QString& pagamento = QString()) {
        return scadenzaprova<R>(numero, "20030320", intestatario, importo, scadenza, pagamento, tipo);
    }

    // Many records in one transaction.
    template <class R>
    void scrivitutte(const QString& archivio, qint32 primo, const std::vector<R>& record) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(archivio), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (std::size_t i = 0; i < record.size(); ++i)
            ASSERT_EQ(VmxPut(h, chiaveotto(primo + qint32(i)), record[i], 1), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    // The deadlines of "sf" (`fornitori`) or "sd", one line each
    // (righescadenze).
    static QStringList scadenzearchivio(bool fornitori) {
        return fornitori ? righescadenze<recscadenzafornitore>(nomearchivio("sf"))
                         : righescadenze<recscadenzacliente>(nomearchivio("sd"));
    }

    RisponditoreScriptato risposte;

private:
    bool civa_ = false;
};

// Another workstation, a child of the Figli fixture `f`, deletes the
// deadline `chiave` and must have deleted it; `rimaste`: the deadlines then
// stored (scadenzearchivio).
template <class F>
void eliminataaltrove(F& f, bool fornitori, const QString& chiave, QStringList& rimaste) {
    const int stato =
        f.figlio(0, [&] { return eliminascadenza(fornitori, chiave) == EsitoEliminazione::eliminata ? 0 : 1; });
    ASSERT_TRUE(WIFEXITED(stato));
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    rimaste = F::scadenzearchivio(fornitori);
}
