// A copy carried into the next year made from its original as stored, never
// decoded: the same bytes as the copy made from the original decoded, and
// made so only where copiadocumento would copy the original whole.
#include <gtest/gtest.h>

#include <functional>

#include "archives/archivi.h"
#include "archives/riporti.h"

namespace {

recdocumento documento() {
    recdocumento d;
    d.intestatario = "00001";
    d.numero[2] = "00004";
    d.data[2] = "20031201";
    d.codice[1] = "A18";
    d.descrizione[1] = QString::fromUtf8("Però €");
    d.quantita[1] = 7;
    d.prezzo[1] = 0.1;
    d.codice[100] = "Z9";
    d.ivacodice[0] = "20";
    d.riservato79 = 3;
    d.riganote = "dopo";
    impostasegno(d.riservato43, segnoriporto("2004", "c0", "00000002"));
    return d;
}

}  // namespace

// A table of originals: one copiadocumento copies whole, then one with
// something in each place it leaves out (element 0 of the lines' fields,
// fields 78 and 80), and one whose bytes are not those codifica writes. A
// copy is made from the bytes exactly where copiadocumento copies the
// original whole, and then it is the copy made from the original decoded,
// byte for byte.
TEST(CopiaDaiByte, ÈLaCopiaDelDocumentoDecodificato) {
    struct Caso {
        const char* nome;
        std::function<void(recdocumento&)> cambia;
        bool intera;
    };
    const Caso casi[] = {
        {"tutto copiato", [](recdocumento&) {}, true},
        {"codice della riga 0", [](recdocumento& d) { d.codice[0] = "X"; }, false},
        {"descrizione della riga 0", [](recdocumento& d) { d.descrizione[0] = "X"; }, false},
        {"quantità della riga 0", [](recdocumento& d) { d.quantita[0] = 1; }, false},
        {"prezzo della riga 0 negativo zero", [](recdocumento& d) { d.prezzo[0] = -0.0; }, false},
        {"sconto della riga 0", [](recdocumento& d) { d.sconto3[0] = 5; }, false},
        {"importo della riga 0", [](recdocumento& d) { d.importo[0] = 2; }, false},
        {"movimento della riga 0", [](recdocumento& d) { d.idmovimento[0] = "00000001"; }, false},
        {"campo 78", [](recdocumento& d) { d.riservato78 = 1.5; }, false},
        {"campo 80", [](recdocumento& d) { d.riservato80 = 1; }, false},
    };
    const QString origine = origineriporto("00000002", "i", "c1", "v");
    for (const Caso& c : casi) {
        recdocumento d = documento();
        c.cambia(d);
        const VmxRecord scritto = codifica(d);
        RecordScritto<recdocumento> r;
        ASSERT_TRUE(r.leggi(QByteArrayView(scritto.dati))) << c.nome;
        recdocumento copia;
        copiadocumento(d, copia);
        copia.riservato43 = d.riservato43;
        EXPECT_EQ(stessorecord(copia, d), c.intera) << c.nome;
        EXPECT_EQ(copiadocumentointera(r), c.intera) << c.nome;
        copia.riservato43.clear();
        impostaorigine(copia.riservato43, origine);
        const VmxRecord attesa = copiasuggellata(copia);
        if (c.intera) {
            EXPECT_EQ(copiasuggellata(r, origine).dati, attesa.dati) << c.nome;
        }
    }
    // A text whose bytes are no UTF-8 reads back otherwise: never copied as
    // it is stored.
    const VmxRecord buono = codifica(documento());
    QByteArray guasto = buono.dati;
    const qsizetype dove = guasto.indexOf("dopo");
    ASSERT_GT(dove, 0);
    guasto[dove] = char(0xff);
    RecordScritto<recdocumento> r;
    ASSERT_TRUE(r.leggi(QByteArrayView(guasto)));
    EXPECT_FALSE(copiadocumentointera(r));
}
