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
    EXPECT_TRUE(pagina.contains(QString("VITE").leftJustified(14) + QString("Viti da legno").leftJustified(31) + " 100,00" +
                                QString("0,05").rightJustified(13) + QString(8, ' ') +
                                QString("5,00").rightJustified(12) + QString(6, ' ')));
}

// The ready layouts print the amounts in the currency of the company when
// the document is printed: the same layouts, written once, serve both.
TEST_F(ModuliPronti, AnInvoicePrintsTheCompanysCurrency) {
    ASSERT_EQ(installa(), 0);
    reccodiceiva iva;
    iva.codice = "20";
    iva.aliquota = 20;
    iva.descrizione = "Iva 20%";
    ASSERT_EQ(VmxPut(hciva, "0", iva, 0), 0);
    recconto cliente;
    cliente.descrizione = "Rossi Mario";
    scrivi("pc", "00001", cliente);
    scrivi("ma", "VITE", recarticolo{});
    recdocumento d;
    d.intestatario = "00001";
    d.numero[6] = "2003/00007";
    d.data[6] = "20030305";
    for (int k = 1; k <= 3; ++k) {
        d.codice[k] = "VITE";
        d.descrizione[k] = "Viti da legno";
        d.quantita[k] = 1;
        d.prezzo[k] = d.importo[k] = 150000 + k;
        d.codiceiva[k] = "20";
    }
    d.totalemerce = 450006;
    d.ivacodice[0] = "20";
    d.ivaaliquota[0] = 20;
    d.ivaimponibile[0] = 450006;
    d.ivaimposta[0] = 90001;
    scrivi("xx", "00000001", d);
    struct Caso { qint16 euro; const char* decimali; const char* imponibile; const char* imposta; const char* totale;
                  const char* valuta; };
    const Caso casi[] = {
        {0, "", "450.006", "90.001", "540.007", "LIRE "},
        {1, ",00", "450.006,00", "90.001,00", "540.007,00", "EUR  "},
    };
    for (const Caso& c : casi) {
        euro = c.euro;
        iddocumento = "00000001";
        codicestampa = "fv";
        Raccolta r;
        stampamodulo();
        ASSERT_EQ(r.documenti.size(), 1u);
        ASSERT_EQ(r.documenti[0].pagine.size(), 1u);
        const QStringList pagina = r.documenti[0].pagine.at(0);
        for (int k = 1; k <= 3; ++k) {
            // The price with the price decimals in both currencies, as the
            // document window shows it; the amount in the company's currency.
            const QString prezzo = QString::number(150000 + k) + ",00";
            const QString importo = QString::number(150000 + k) + c.decimali;
            EXPECT_TRUE(pagina.contains(QString("VITE").leftJustified(14) + QString("Viti da legno").leftJustified(31) +
                                        "   1,00 " + prezzo.rightJustified(12) + QString(8, ' ') +
                                        importo.rightJustified(12) + " 20   "))
                << c.euro << " " << prezzo.toStdString();
        }
        EXPECT_TRUE(pagina.contains(QString("Cod.  Aliq. Descrizione").leftJustified(28) +
                                    QString("Imponibile").rightJustified(18) + QString("Imposta").rightJustified(19)));
        EXPECT_TRUE(pagina.contains("20       20 " + QString("Iva 20%").leftJustified(15) + ' ' +
                                    QString(c.imponibile).rightJustified(18) + ' ' +
                                    QString(c.imposta).rightJustified(18)));
        EXPECT_TRUE(pagina.contains("Totale merce      " + QString(c.imponibile).rightJustified(18) +
                                    "  Sconto cassa % " + QString(24, ' ')));
        EXPECT_TRUE(pagina.contains("Totale imponibile " + QString(c.imponibile).rightJustified(18) +
                                    "  Totale IVA       " + QString(c.imposta).rightJustified(18)));
        EXPECT_TRUE(pagina.contains(QString(42, ' ') + "TOTALE " + c.valuta + ' ' +
                                    QString(c.totale).rightJustified(18)));
        for (const QString& riga : pagina) {
            EXPECT_FALSE(riga.contains('*')) << riga.toStdString();
            if (c.euro == 0) {
                EXPECT_FALSE(riga.contains("EUR")) << riga.toStdString();
            }
        }
    }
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

// An installation of the first edition holds its ready layouts as that
// edition wrote them: those still so are brought up to date, every other
// layout is the user's and stays as it is, a deleted one stays deleted.
TEST_F(ModuliPronti, TheFirstEditionsLayoutsStillAsWrittenAreBroughtUpToDate) {
    const auto prima = modulipronti(EdizioneModuli::prima);
    const auto attuali = modulipronti();
    ASSERT_EQ(prima.size(), attuali.size());
    const auto pronto = [](const std::vector<ModuloPronto>& v, const QString& nome) {
        for (const ModuloPronto& m : v)
            if (m.nome == nome) return m.modulo;
        ADD_FAILURE() << nome.toStdString();
        return recmodulo{};
    };
    // The first edition's invoice line, as its installations hold it.
    EXPECT_EQ(pronto(prima, "Fattura").rigacentrale,
              riferimento("046", 7) + ' ' + riferimento("048", 30) + ' ' + riferimento("060", 7) + ' ' +
                  riferimento("196", 12) + ' ' + riferimento("068", 6) + ' ' + riferimento("197", 12) + ' ' +
                  riferimento("076", 5));
    EXPECT_EQ(pronto(prima, "Fattura").colonne, 85);
    EXPECT_EQ(pronto(attuali, "Fattura").rigacentrale,
              riferimento("045", 13) + ' ' + riferimento("048", 30) + ' ' + riferimento("060", 7) + ' ' +
                  riferimento("196", 12) + ' ' + riferimento("068", 6) + ' ' + riferimento("197", 12) + ' ' +
                  riferimento("076", 5));
    EXPECT_EQ(pronto(attuali, "Fattura").colonne, 91);

    for (const ModuloPronto& m : prima)
        if (m.nome != "Nota di credito") scrivi("modulo", m.nome, m.modulo);
    // The user's own changes to a ready layout, and a layout of their own.
    recmodulo offerta = pronto(prima, "Offerta");
    offerta.testa[1] = "[001] - la mia ditta";
    scrivi("modulo", "Offerta", offerta);
    recmodulo mio = pronto(prima, "Fattura");
    scrivi("modulo", "MIA FATTURA", mio);

    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("modulo"), 0, 3, h, VmxPassword), 0);
    QStringList aggiornati;
    EXPECT_EQ(aggiornamodulipronti(h, aggiornati), 0);
    EXPECT_EQ(aggiornati, (QStringList{"Conferma d'ordine", "Fattura", "Fattura accompagnatoria", "Ordine a fornitore",
                                       "Ricevuta fiscale"}));
    QStringList ancora;
    EXPECT_EQ(aggiornamodulipronti(h, ancora), 0);
    EXPECT_TRUE(ancora.isEmpty());
    VmxClose(h);

    for (const ModuloPronto& m : attuali) {
        SCOPED_TRACE(m.nome.toStdString());
        if (m.nome == "Nota di credito") {
            EXPECT_FALSE(leggimodulo(m.nome));
            continue;
        }
        ASSERT_TRUE(leggimodulo(m.nome));
        const recmodulo atteso = m.nome == "Offerta" ? offerta : m.modulo;
        EXPECT_EQ(codifica(bufmodulor).dati, codifica(atteso).dati);
    }
    ASSERT_TRUE(leggimodulo("MIA FATTURA"));
    EXPECT_EQ(codifica(bufmodulor).dati, codifica(mio).dati);
    EXPECT_EQ(elencomoduli().size(), 11);
}
