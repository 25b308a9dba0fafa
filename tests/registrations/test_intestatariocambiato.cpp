// An invoice registration waiting on the warning of the next year while
// another workstation renames or deletes its party: the answer OK writes
// nothing, and the refusal says in words what happened and what to do, never
// as a damaged archive. What was typed stays.
#include <QPushButton>

#include <functional>
#include <memory>

#include "accounts/pianoconti.h"
#include "accounts/varpc.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcfa.h"
#include "registrations/mcfv.h"
#include "fatturadigitata.h"
#include "registrazioniprova.h"
#include "stress/figli.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

using IntestatarioCambiato = Figli<RegistrazioniProva>;

// Full text of the warning expected first in each case; it has to match to the letter, so a change
// of wording in the program must be made here too.
const QString avviso2026 = QString::fromUtf8(
    "L'anno 2026 è già stato aperto: le giacenze iniziali e i riporti del 2026 non seguiranno questa modifica; le "
    "scadenze di questa registrazione passeranno al 2026 eseguendo di nuovo Trasferimento scadenzario nel 2026");

}  // namespace

TEST_F(IntestatarioCambiato, DuranteLAvvisoDellAnnoNuovo) {
    {
        // The year 2026 is made to exist by its "ct" archive alone, created empty with the
        // catalogue's key length, options and specification. The registrations below are dated in
        // the year before, which is what raises the warning.
        const VoceCatalogo& v = *vocecatalogo("ct");
        ASSERT_EQ(VmxCreate(nomearchivio("ct", "2026", "AB"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0);
    }
    struct Caso {
        const char* nome;
        std::function<FinestraRegistrazione*()> finestra;
        const char* codice;
        const char* parte;
        const char* conto;
        bool elimina;
        const char* testo;
    };
    const Caso casi[] = {
        {"cliente rinominato", [] { return new mcfv; }, "00061", "CARTOLERIA NERI", "RICAVI VENDITE", false,
         "Il cliente è stato modificato da un'altra postazione: sceglierlo di nuovo"},
        {"cliente eliminato", [] { return new mcfv; }, "00061", "CARTOLERIA NERI", "RICAVI VENDITE", true,
         "Il cliente è stato eliminato da un'altra postazione"},
        {"fornitore rinominato", [] { return new MCFA; }, "00062", "FORNITURE GIALLI", "COSTI ACQUISTI", false,
         "Il fornitore è stato modificato da un'altra postazione: sceglierlo di nuovo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = stato();
        recconto parte;
        {
            // The party's whole record is kept before the child process touches it, because it is
            // put back at the end of the case for the next one.
            QString t, k;
            ASSERT_EQ(VmxGet(hpc, 0, 1, c.codice, t, k, parte), 0);
        }
        RisponditoreInAttesa r(QStringLiteral("L'anno 2026"));
        std::unique_ptr<FinestraRegistrazione> w(c.finestra());
        attiva(*w);
        // Number 7 can be typed in each case because none of them ends up registered.
        compilaunariga(*w, "7", c.parte, c.conto);

        const QString codice = c.codice, vecchio = c.parte;
        const bool elimina = c.elimina;
        r.intanto = [&] {
            // The change is made in a child process while the warning is still open, so the window
            // has already read the old name. Only the exit status comes back: 0 if the change
            // took, 1 if not. For a rename, the new name must be found under the same code, which
            // shows that the account was renamed and not added.
            const int s = figlio(0, [codice, vecchio, elimina] {
                if (elimina) return VmxDelete(hpc, codice) == 0 ? 0 : 1;
                VARPC v;
                v.text7->setText(vecchio);
                esci(v.text7);
                v.text1->setText("NUOVO NOME");
                v.Command1->click();
                QString trovato;
                return cercanome("NUOVO NOME", &trovato) && trovato == codice ? 0 : 1;
            });
            // The exit status means something only if the child ended normally, so that is checked
            // first.
            EXPECT_TRUE(WIFEXITED(s));
            EXPECT_EQ(WEXITSTATUS(s), 0);
        };
        r.atteso(ui::esclamazione, "ATTENZIONE", avviso2026);
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.testo));
        w->Command1->click();
        r.verifica();
        EXPECT_EQ(r.beeps, 2);  // the warning's and the refusal's
        // The snapshot was taken before the child ran.
        EXPECT_EQ(stato(), prima);
        // The old name stays in the field even though no account bears it now, and the focus goes
        // there for a new choice.
        EXPECT_EQ(w->text5->text(), c.parte);
        EXPECT_TRUE(w->text5->hasFocus());

        // The next case starts from the same chart.
        ASSERT_EQ(VmxPut(hpc, c.codice, parte, 0), 0);
    }
}
