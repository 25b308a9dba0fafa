// The transfer of open documents at a shop's real counts: hundreds and
// thousands of copies in the one transaction, more pages of "xx" than the
// transaction's cache holds, each copy carried once, all or nothing.
#include "documents/tipi.h"
#include "support/comuni.h"
#include "support/rigainlire.h"
#include "support/risponditore.h"
#include "warehouse/tradocsprova.h"

namespace tradocsmolti {

class TrasferimentoMolti : public TrasferimentoProva {
protected:
    // 2002, kept in lire, with `n` open documents: confirmations 1, 2 ... to
    // customer 00001 and supplier orders 1, 2 ... to supplier 00003, in turn,
    // each of five lines (A1 2, B2 2, C3 2, A1 2, B2 2 at 15.000 lire, VAT
    // 20 %), under the keys 100 on. Written in one transaction: the fixture
    // is not what is tested.
    void aperti(int n) {
        archiviprecedenti();
        originali.clear();
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("xx", "2002", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = 0; i < n; ++i) {
            const bool conferma = i % 2 == 0;
            const QString numero = numerocinque(i / 2 + 1);
            recdocumento d = documento({{conferma ? 2 : 10, numero, "20021201"}}, conferma ? "00001" : "00003");
            rigainlire(d, 2, 15000, "20", 1, 20);
            const char* codici[] = {"A1", "B2", "C3", "A1", "B2"};
            for (size_t r = 1; r <= 5; ++r) {
                d.codice[r] = codici[r - 1];
                d.descrizione[r] = QStringLiteral("Riga %1 del documento %2").arg(r).arg(numero);
                d.quantita[r] = 2;
                d.prezzo[r] = 15000;
                d.importo[r] = 30000;
                d.codiceiva[r] = "20";
            }
            d.totalemerce = 150000;
            d.ivaimponibile[1] = 150000;
            d.ivaimposta[1] = 30000;
            ASSERT_EQ(VmxPut(h, chiaveotto(100 + i), d, 1), 0);
            originali.push_back(d);
        }
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    // The key in the working year of the copy of the original under key
    // 100 + `i`, of `n`: the confirmations (even) in number order under 42
    // on, then the orders (odd).
    static QString chiavecopia(int i, int n) { return chiaveotto(42 + (i % 2 == 0 ? i / 2 : (n + 1) / 2 + i / 2)); }

    // The copies in the working year, after its own document 41: the
    // confirmations in number order, then the orders, under 42 on, each once
    // and whole but for where it came from (in euro, its prices, amounts and
    // totals converted: the five lines of 30.000 lire (15,49 each alone) a
    // split of the 150.000 lire of their slot, 77,47, so 15,50, 15,50, 15,49,
    // 15,49, 15,49; the goods 77,47; VAT on it 15,49, as the 30.000 lire of
    // VAT).
    void copieunavolta(int n, bool euro) {
        const auto xx = tutti<recdocumento>("xx");
        ASSERT_EQ(xx.size(), size_t(n) + 1);
        EXPECT_EQ(xx[0].chiave, "00000041");
        const QString corsa = ultimacorsa();
        std::vector<recdocumento> attesi;
        for (size_t i = 0; i < originali.size(); i += 2)
            attesi.push_back(copiadi(originali[i], chiaveotto(qint32(100 + i)), corsa));
        for (size_t i = 1; i < originali.size(); i += 2)
            attesi.push_back(copiadi(originali[i], chiaveotto(qint32(100 + i)), corsa));
        const QStringList convertiti = {"prezzo", "importo", "totalemerce", "ivaimponibile", "ivaimposta"};
        int diversi = 0;
        for (size_t i = 0; i < attesi.size(); ++i) {
            const recdocumento& c = xx[i + 1].record;
            const bool uguale = xx[i + 1].chiave == chiaveotto(qint32(42 + i)) &&
                                (euro ? campidiversi(c, suggellato(c, attesi[i])) == convertiti && c.prezzo[1] == 7.75 &&
                                            c.prezzo[5] == 7.75 && c.importo[1] == 15.50 && c.importo[2] == 15.50 &&
                                            c.importo[3] == 15.49 && c.importo[5] == 15.49 &&
                                            c.totalemerce == 77.47 && c.ivaimponibile[1] == 77.47 &&
                                            c.ivaimposta[1] == 15.49
                                      : codifica(c).dati == codifica(suggellato(c, attesi[i])).dati);
            if (!uguale && ++diversi <= 3) ADD_FAILURE() << "copy " << i << " under " << xx[i + 1].chiave.toStdString();
        }
        EXPECT_EQ(diversi, 0);
        EXPECT_EQ(progressivo("xx"), 41 + n);
        EXPECT_EQ(marcatore().documentitrasferiti, "n");
        // Committed by the confirmations' lines, ordered by the orders'.
        const int conferme = (n + 1) / 2, ordini = n / 2;
        EXPECT_EQ(quantita(), QStringList({QStringLiteral("A1 %1 %2 %3").arg(4 * conferme).arg(4 * ordini).arg(
                                               10 - 4 * conferme + 4 * ordini),
                                           QStringLiteral("B2 %1 %2 %3").arg(4 * conferme).arg(4 * ordini).arg(
                                               10 - 4 * conferme + 4 * ordini),
                                           QStringLiteral("C3 %1 %2 %3").arg(2 * conferme).arg(2 * ordini).arg(
                                               10 - 2 * conferme + 2 * ordini)}));
    }

    // Both years as the fixture made them: the working year's "xx" with its
    // own document alone (made anew, faster than thousands of deletions), its
    // counter and mark; no previous year.
    void daccapo() {
        const VoceCatalogo& v = *vocecatalogo("xx");
        ASSERT_EQ(VmxKill(nomearchivio("xx")), 0);
        ASSERT_EQ(VmxCreate(nomearchivio("xx"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0);
        recdocumento presente;
        presente.numero[4] = "00001";
        scrivi("xx", "00000041", presente);
        scriviprogressivo("xx", 41);
        scrivi("ct", "1", esercizio);
        for (const char* codice : {"ct", "xx"}) VmxKill(nomearchivio(codice, "2002", "AB"));
    }

    std::vector<recdocumento> originali;
};

}  // namespace tradocsmolti

using namespace tradocsmolti;

// 200 and 2.000 open documents, kept as they are or turned into euro: every
// one carried once, in one commit, the previous year left as it was.
TEST_F(TrasferimentoMolti, OgniDocumentoApertoPassaUnaVolta) {
    for (const int n : {200, 2000}) {
        for (const bool euro : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 documenti, in euro %2").arg(n).arg(euro).toStdString());
            daccapo();
            aperti(n);
            const auto precedente = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
            RisponditoreScriptato r;
            const auto commit = VmxCommitCount();
            EXPECT_EQ(trasferiscidocumenti("2002", true, true, nullptr, euro), EsitoTrasferimentoDocumenti::trasferito);
            r.verifica();
            EXPECT_EQ(VmxCommitCount(), commit + 1);
            copieunavolta(n, euro);
            const auto dopo = ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB"));
            ASSERT_EQ(dopo.size(), precedente.size());
            // But for the mark of each one carried, naming the run and its
            // copy.
            const QString corsa = ultimacorsa();
            size_t segnati = 0;
            for (size_t i = 0; i < dopo.size(); ++i) {
                const QStringList diversi = campidiversi(dopo[i].record, precedente[i].record);
                if (diversi.isEmpty()) continue;
                ASSERT_EQ(diversi, QStringList({"riservato43"}));
                ASSERT_EQ(dopo[i].record.riservato43, segnoriporto("2003", corsa, chiavecopia(int(i), n)));
                ++segnati;
            }
            EXPECT_EQ(segnati, size_t(n));
            EXPECT_TRUE(xxlibero());
        }
    }
}

// A failure at the last copy written, and at the commit, of 2.000: reported,
// the working year as before it (no copy, counter, mark or quantity), and
// the run made again carries each document once.
TEST_F(TrasferimentoMolti, UnGuastoAllUltimaScritturaNonLasciaNulla) {
    const int n = 2000;
    aperti(n);
    const struct {
        const char* archivio;
        VmxChiamata chiamata;
        int ennesima;
        QString rapporto;
    } guasti[] = {
        {"xx", VmxChiamata::put, n, rapporto(13, "registrazione dati", "documenti", 84)},
        {"ct", VmxChiamata::commit, 1, rapporto(13, "registrazione dati", "ct", 1085)},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.rapporto.toStdString());
        guastononlascianulla(nomearchivio(g.archivio), g.chiamata, g.ennesima, g.rapporto);
    }
    RisponditoreScriptato r;
    EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::trasferito);
    r.verifica();
    copieunavolta(n, false);
}
