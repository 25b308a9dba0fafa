// Every ready layout prints the whole article code, the same in the preview,
// on the printer's pages and in the PDF; two codes that differ after the
// seventh character print apart.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "archivistampa.h"
#include "platform/print/raccolta.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/moduli.h"
#include "printing/modulipronti.h"
#include "support/risponditore.h"

namespace codiceinterostampato {

const QString codice1 = "TRAP-1200-XL9";
const QString codice2 = "TRAP-1200-XL8";
const QString descrizione = "TRAPANO A PERCUSSIONE 1200W XL";

class CodiceIntero : public ModuliStampa {
protected:
    void SetUp() override {
        ModuliStampa::SetUp();
        installamodulipronti();
        recconto cliente;
        cliente.descrizione = "Rossi Mario";
        scrivi("pc", "00001", cliente);
        for (const QString& c : {codice1, codice2}) {
            recarticolo a;
            a.codice = c;
            scrivi("ma", c, a);
        }
        recdocumento d;
        d.intestatario = "00001";
        for (int k = 1; k <= 12; ++k) {
            d.numero[size_t(k)] = "00007";
            d.data[size_t(k)] = "20030305";
        }
        for (int k = 1; k <= 2; ++k) {
            d.codice[size_t(k)] = k == 1 ? codice1 : codice2;
            d.descrizione[size_t(k)] = descrizione;
            d.quantita[size_t(k)] = 1;
            d.prezzo[size_t(k)] = d.importo[size_t(k)] = 9999999.99;
            d.codiceiva[size_t(k)] = "20";
        }
        d.totalemerce = 19999999.98;
        scrivi("xx", "00000001", d);
    }
    void TearDown() override {
        anteprima = 0;
        ModuliStampa::TearDown();
    }

    // The pages of the document printed under `codicestampa`, through the
    // preview (read from the preview window, which is then closed) or
    // straight to the printer.
    std::vector<QStringList> stampapagine(const QString& codice, bool conanteprima) {
        std::vector<QStringList> mostrate;
        if (conanteprima)
            QTimer::singleShot(0, [&mostrate] {
                auto* a = qobject_cast<ANTEP*>(finestracaricata("ANTEP"));
                if (!a) return;
                mostrate = a->vsPrinter->documento().pagine;
                a->close();
            });
        Raccolta r;
        stampamodulo("00000001", codice, 0, conanteprima ? 1 : 0);
        if (conanteprima) {
            EXPECT_TRUE(r.documenti.empty()) << codice.toStdString();
            return mostrate;
        }
        EXPECT_EQ(r.documenti.size(), 1u) << codice.toStdString();
        if (r.documenti.empty()) return {};
        documento = r.documenti[0];
        return documento.pagine;
    }

    stampa::Documento documento;
};

// The text of a PDF file as pdftotext reads it, one page after another.
QString testopdf(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace codiceinterostampato

using namespace codiceinterostampato;

TEST_F(CodiceIntero, OgniModuloProntoStampaIlCodiceInteroInAnteprimaStampaEPdf) {
    RisponditoreScriptato risposte;
    const recsceltamodulo scelta = sceltapronta();
    // Every print code whose slot names a ready layout.
    const char* codici[] = {"of", "co", "bv", "br", "fp", "fv", "fa", "nc", "or", "bc", "rr"};
    QStringList moduli;
    QTemporaryDir cartella;
    for (const char* c : codici) {
        const QString codice = QString::fromLatin1(c);
        SCOPED_TRACE(c);
        moduli << scelta.nomemodulo[slotmodulo(codice, 0)];
        const auto mostrate = stampapagine(codice, true);
        const auto stampate = stampapagine(codice, false);
        ASSERT_EQ(stampate.size(), 1u);
        EXPECT_EQ(mostrate, stampate);
        QStringList righe;
        for (const QString& r : stampate[0])
            if (r.startsWith("TRAP")) righe << r;
        ASSERT_EQ(righe.size(), 2);
        EXPECT_TRUE(righe[0].startsWith(codice1 + ' ' + descrizione)) << righe[0].toStdString();
        EXPECT_TRUE(righe[1].startsWith(codice2 + ' ' + descrizione)) << righe[1].toStdString();
        // No number marked for want of room.
        for (const QString& r : stampate[0]) EXPECT_FALSE(r.contains('*')) << r.toStdString();

        const QString pdf = cartella.filePath(codice + ".pdf");
        ASSERT_TRUE(stampa::scrivipdf(documento, pdf));
        const QString testo = testopdf(pdf);
        EXPECT_TRUE(testo.contains(codice1 + ' ' + descrizione)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(codice2 + ' ' + descrizione)) << testo.toStdString();
    }
    // Every ready layout was printed.
    moduli.removeDuplicates();
    EXPECT_EQ(moduli.size(), int(modulipronti().size()));
    EXPECT_EQ(risposte.beeps, 0);
}
