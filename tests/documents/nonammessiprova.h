#pragma once
// Values a document's keys and fields cannot hold, as another caller than
// the windows might hand them to a posting: each with the box the posting
// shows and the field it names. The same table serves the issue, the next
// stage and the revision.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <vector>

#include "documents/documentiprova.h"
#include "documents/registrazione.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"

struct NonAmmesso {
    const char* nome;
    QString numero, data, datatrasporto, colli;
    QString messaggio;
    CampoEmissione campo;
};

// Every case changes one value of number "1" dated 20/03/2003 with a
// transport date of that day and 2 parcels.
inline std::vector<NonAmmesso> nonammessi() {
    const QString numero = QStringLiteral("Il numero inserito non è valido");
    const QString data = QStringLiteral("La data inserita non è valida");
    const QString n = "1", d = "20/03/2003", t = "20/03/2003", c = "2";
    using C = CampoEmissione;
    return {
        {"numero negativo", "-3", d, t, c, numero, C::numero},
        {"numero di sei cifre", "100000", d, t, c, numero, C::numero},
        {"numero di dodici cifre", "123456789012", d, t, c, numero, C::numero},
        {"numero con decimali", "1.5", d, t, c, numero, C::numero},
        {"numero con lettere", "12a", d, t, c, numero, C::numero},
        {"numero vuoto", "", d, t, c, numero, C::numero},
        {"data inesistente", n, "31/02/2003", t, c, data, C::data},
        {"data come chiave", n, "20030231", t, c, data, C::data},
        {"data senza zeri", n, "5/3/2003", t, c, data, C::data},
        {"data vuota", n, "", t, c, data, C::data},
        {"data di trasporto inesistente", n, d, "29/02/2003", c, data, C::nessuno},
        {"colli oltre i 16 bit", n, d, t, "40000", numero, C::colli},
    };
}

// The same values into what a posting takes.
template <class D>
void applica(const NonAmmesso& c, D& documento) {
    documento.numero = c.numero;
    documento.data = c.data;
    documento.spedizione.datatrasporto = c.datatrasporto;
    documento.spedizione.colli = c.colli;
}

// Every case through `posta`, which hands the case's values to a posting
// and says whether it refused them: one beep and the case's box, every
// archive as it was, "xx" free again.
inline void ognunorifiutato(DocumentiProva& prova, const std::function<bool(const NonAmmesso&)>& posta) {
    for (const NonAmmesso& c : nonammessi()) {
        SCOPED_TRACE(c.nome);
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", c.messaggio);
        const auto prima = prova.stato();
        EXPECT_TRUE(posta(c));
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_EQ(prova.stato(), prima);
        EXPECT_TRUE(prova.xxlibero());
    }
}
