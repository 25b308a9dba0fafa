// A VAT code's rate changed by another workstation while a registration is
// typed: "&Registra" refuses the row's VAT computed at the old rate, writes
// nothing and keeps what was typed; the code entered again takes the new
// rate and the registration goes through.
#include <QPushButton>

#include <functional>
#include <memory>

#include "archives/aliquote.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcfa.h"
#include "registrations/mccv.h"
#include "registrations/mcfv.h"
#include "fatturadigitata.h"
#include "registrazioniprova.h"
#include "stress/figli.h"
#include "support/comuni.h"

namespace {

using AliquoteCambiate = Figli<RegistrazioniProva>;

// The rate of code "22" (slot "01") set to `aliquota`. 0 when written.
int aliquota22(double aliquota) {
    QString t, k;
    reccodiceiva c;
    if (VmxGet(hciva, 0, 1, "01", t, k, c) != 0 || c.codice != "22") return 3;
    c.aliquota = aliquota;
    return VmxPut(hciva, "01", c, 2) == 0 && VmxFlush(hciva) == 0 ? 0 : 4;
}

}  // namespace

TEST_F(AliquoteCambiate, RegistrazioneRifiutataFinoAlCodiceRiconfermato) {
    struct Caso {
        const char* nome;
        std::function<FinestraRegistrazione*()> finestra;
        const char* numero;
        const char* parte;
        const char* conto;
        const char* registro;
        double segno;
    };
    const Caso casi[] = {
        {"fattura vendita", [] { return new mcfv; }, "7", "CARTOLERIA NERI", "RICAVI VENDITE", "iv", 1},
        {"nota credito cliente", [] { return new mccv; }, "8", "CARTOLERIA NERI", "RICAVI VENDITE", "iv", -1},
        {"fattura acquisto", [] { return new MCFA; }, "315", "FORNITURE GIALLI", "COSTI ACQUISTI", "ia", 1},
    };
    const auto righe = [](const char* registro) {
        return QString(registro) == "iv" ? ::tutti<recivavendite>(nomearchivio("iv")).size()
                                         : ::tutti<recivaacquisti>(nomearchivio("ia")).size();
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        std::unique_ptr<FinestraRegistrazione> w(c.finestra());
        compilaunariga(*w, c.numero, c.parte, c.conto);
        ASSERT_EQ(w->importoiva[0]->text(), "220,00");

        // Meanwhile code "22" becomes 21 % on another workstation.
        const int stato = figlio(0, [] { return aliquota22(21); });
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 0);
        const size_t prima = righe(c.registro);
        const qint32 contatore = progressivo("iv");
        r.atteso(ui::esclamazione, "Errore",
                 "L'aliquota del codice iva 22 è stata modificata: inserire di nuovo il codice");
        w->Command1->click();
        r.verifica();
        EXPECT_EQ(righe(c.registro), prima);
        EXPECT_EQ(progressivo("iv"), contatore);
        EXPECT_EQ(w->codiva[0]->text(), "22");
        EXPECT_EQ(w->importoiva[0]->text(), "220,00");
        EXPECT_EQ(w->text5->text(), c.parte);

        // The code entered again takes the new rate.
        entra(w->codiva[0]);
        esci(w->codiva[0]);
        EXPECT_EQ(w->importoiva[0]->text(), "210,00");
        w->text6->setText("1.210,00");
        w->Command1->click();
        r.verifica();
        ASSERT_EQ(righe(c.registro), prima + 1);
        if (QString(c.registro) == "iv") {
            const recivavendite v = tutti<recivavendite>("iv").back().record;
            EXPECT_EQ(v.aliquota, aliquotaregistro(21));
            EXPECT_EQ(v.imposta, 210 * c.segno);
        } else {
            const recivaacquisti a = tutti<recivaacquisti>("ia").back().record;
            EXPECT_EQ(a.aliquota, aliquotaregistro(21));
            EXPECT_EQ(a.imposta, 210 * c.segno);
        }
        ASSERT_EQ(aliquota22(22), 0);
    }
}
