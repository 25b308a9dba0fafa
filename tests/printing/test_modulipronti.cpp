#include <gtest/gtest.h>

#include "archivistampa.h"
#include "platform/print/raccolta.h"
#include "printing/modulipronti.h"
#include "printing/moduli.h"
#include "printing/stampamodulo.h"
#include "printing/valoristampa.h"
#include "support/risponditore.h"

namespace {

class ModuliPronti : public ModuliStampa {
protected:
    qint16 installa() {
        qint32 m = 0, s = 0;
        EXPECT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, m, VmxPassword), 0);
        EXPECT_EQ(VmxOpen(nomearchivio("ssmod"), 0, 3, s, VmxPassword), 0);
        const qint16 stato = scrivimodulipronti(m) | scrivisceltapronta(s);
        VmxClose(m);
        VmxClose(s);
        return stato;
    }
};

}  // namespace

TEST_F(ModuliPronti, EveryLayoutIsWithinBoundsAndItsFieldsKeepTheirColumns) {
    const auto moduli = modulipronti();
    ASSERT_EQ(moduli.size(), 11u);
    bufxxr = recdocumento{};
    for (const ModuloPronto& p : moduli) {
        const recmodulo& m = p.modulo;
        EXPECT_TRUE(modulovalido(m)) << p.nome.toStdString();
        EXPECT_LE(p.nome.size(), 40);
        // Header, body and footer fit the 60 lines of a page.
        EXPECT_EQ(m.righetesta + m.righecentrali + m.righecoda, 60) << p.nome.toStdString();
        bufmodulor = m;
        QStringList righe{m.rigacentrale};
        for (int k = 1; k <= m.righetesta; ++k) righe << m.testa[k];
        for (int k = 1; k <= m.righecoda; ++k) righe << m.coda[k];
        for (const QString& t : righe) {
            EXPECT_LE(t.size(), m.colonne) << p.nome.toStdString() << ": " << t.toStdString();
            EXPECT_FALSE(t.isEmpty());
            // Every field is a known code followed by blanks to its width.
            componiriga(t);
            EXPECT_EQ(rigastampa.size(), t.size()) << p.nome.toStdString() << ": " << t.toStdString();
        }
    }
}

TEST_F(ModuliPronti, TheChoiceNamesAReadyLayoutInEveryListedSlot) {
    const recsceltamodulo s = sceltapronta();
    QStringList nomi;
    for (const ModuloPronto& p : modulipronti()) nomi << p.nome;
    for (int slot = 0; slot < 26; ++slot) {
        const bool elencato = slot <= 12 && slot != 2 && slot != 4;
        if (elencato)
            EXPECT_TRUE(nomi.contains(s.nomemodulo[slot])) << slot;
        else
            EXPECT_EQ(s.nomemodulo[slot], "") << slot;
    }
    EXPECT_EQ(s.nomemodulo[slotmodulo("fa", 0)], "Fattura accompagnatoria");
    EXPECT_EQ(s.nomemodulo[slotmodulo("fv", 0)], "Fattura");
}

TEST_F(ModuliPronti, ANewInstallationPrintsAnInvoiceAtOnce) {
    ASSERT_EQ(installa(), 0);
    recconto cliente;
    cliente.descrizione = "Rossi Mario";
    scrivi("pc", "00001", cliente);
    recarticolo a;
    scrivi("ma", "VITE", a);
    recdocumento d;
    d.intestatario = "00001";
    d.numero[6] = "2003/00007";
    d.data[6] = "20030305";
    d.codice[1] = "VITE";
    d.descrizione[1] = "Viti da legno";
    d.quantita[1] = 100;
    d.prezzo[1] = 0.05;
    d.importo[1] = 5;
    d.totalemerce = 5;
    scrivi("xx", "00000001", d);
    iddocumento = "00000001";
    codicestampa = "fv";
    Raccolta r;
    stampamodulo();
    ASSERT_EQ(r.documenti.size(), 1u);
    const QStringList pagina = r.documenti[0].pagine.at(0);
    EXPECT_EQ(pagina.size(), 60);
    EXPECT_TRUE(pagina.contains(QString(40, ' ') + QString("Rossi Mario").leftJustified(30)));
    EXPECT_TRUE(pagina.contains(QString("FATTURA N. 7     del 05/03/2003").leftJustified(66) + "Pag.  1   "));
    EXPECT_TRUE(pagina.contains("VITE    " + QString("Viti da legno").leftJustified(31) + " 100,00     0,05        " +
                                "      5,00      "));
}

TEST_F(ModuliPronti, LayoutsAndChoiceAlreadyThereAreLeftAsTheyAre) {
    recmodulo mio;
    mio.colonne = 10;
    scrivi("modulo", "Fattura", mio);
    recsceltamodulo scelta;
    scelta.nomemodulo[7] = "MIO";
    scriviscelta(scelta);
    ASSERT_EQ(installa(), 0);
    EXPECT_TRUE(leggimodulo("Fattura"));
    EXPECT_EQ(bufmodulor.colonne, 10);
    EXPECT_EQ(elencomoduli().size(), 11);
    const auto letti = tutti<recsceltamodulo>("ssmod");
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_EQ(letti[0].record.nomemodulo, scelta.nomemodulo);
}
