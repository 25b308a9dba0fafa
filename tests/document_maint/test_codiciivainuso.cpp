// A VAT code that articles, documents or register rows use stays in the
// table, and a line whose code the table or the document's slots lack is
// refused at every posting instead of falling out of the totals.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "companies/installazione.h"
#include "document_maint/revdoc.h"
#include "document_maint/revisioneprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "support/trova.h"
#include "vat_deadlines/vistiva.h"

namespace {

QString nomeriga(const char* nome, int n) { return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(n); }

class CodiciIva : public RevisioneProva {
protected:
    // A record taken out of an archive of the year.
    static void togli(const QString& codice, const QString& chiave) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxDelete(h, chiave), 0);
        VmxClose(h);
    }
    // Slot `n` of the table as an older folder may hold it.
    static void slottabella(int n, const QString& codice, double aliquota) {
        reccodiceiva c;
        c.codice = codice;
        c.aliquota = aliquota;
        ASSERT_EQ(VmxPut(hciva, chiaveslotiva(n), c, 0), 0);
    }
    static QString codicetabella(int n) {
        reccodiceiva r;
        QString trovata, primaria;
        EXPECT_EQ(VmxGet(hciva, 0, 1, chiaveslotiva(n), trovata, primaria, r), 0);
        return r.codice;
    }

    // Code "10" of slot 2 typed as `nuovo` in "Registrazione tabella Iva" and
    // "&Registra" clicked: true when the window saved and closed.
    static bool cambia10(const QString& nuovo) {
        rtiva w;
        w.show();
        auto* codice = trova<QLineEdit>(&w, nomeriga("Text1", 2));
        codice->setFocus();
        codice->selectAll();
        if (nuovo.isEmpty())
            QTest::keyClick(codice, Qt::Key_Delete);
        else
            QTest::keyClicks(codice, nuovo);
        QTest::mouseClick(trova<QPushButton>(&w, "Command1"), Qt::LeftButton);
        const bool salvata = w.result() == QDialog::Accepted && !w.isVisible();
        if (!salvata) {
            EXPECT_EQ(codice->text(), nuovo);
        }
        return salvata;
    }

    // Code "10" emptied, then renamed "11": each refused as used `dove`, the
    // table left as it was.
    static void rifiutato10(const QString& dove) {
        for (const QString& nuovo : {QString(), QString("11")}) {
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, "Errore",
                     QStringLiteral("Il codice iva 10 è usato ") + dove +
                         ": non è possibile toglierlo dalla tabella o cambiarlo");
            EXPECT_FALSE(cambia10(nuovo));
            r.verifica();
            EXPECT_EQ(codicetabella(2), "10");
            EXPECT_EQ(codicetabella(1), "20");
        }
    }

    // Invoice `numero` to "Rossi Mario", as the issue window computes it:
    // A1 `a` x 10 at "20", B2 `b` x 5 at "10".
    static Emissione fattura(const QString& numero, double a, double b) {
        Emissione e = emissione(opzionefattura, numero, "Rossi Mario");
        e.spedizione.causale = "Vendita";
        riga(e, 1, "A1", a, 10, "20");
        riga(e, 2, "B2", b, 5, "10");
        for (int n : {1, 2}) calcolariga(e.editor, n, 0, false, true);
        return e;
    }

    static bool uguali(const Archivi& a, const Archivi& b) {
        return differenze(a.xx, b.xx).isEmpty() && differenze(a.ma, b.ma).isEmpty() &&
               differenze(a.mm, b.mm).isEmpty() && differenze(a.iv, b.iv).isEmpty() &&
               differenze(a.sd, b.sd).isEmpty();
    }

    static double totaledeadline(const Archivi& a) {
        double t = 0;
        for (const auto& [k, s] : a.sd) t += s.importo;
        return t;
    }
};

}  // namespace

// Emptied or renamed, a code in use is refused where it is used, and the
// table stays as it was; once nothing uses it, it goes. A document's slot
// that holds the code with no amount (every document keeps the whole
// table) is no use.
TEST_F(CodiciIva, CodiceInUsoRestaNellaTabella) {
    emetti(4, "1");  // lines at "20" only: slot 2 holds "10" with no amount
    struct Caso {
        const char* dove;
        std::function<void()> usa;
        std::function<void()> smetti;
    };
    const std::vector<Caso> casi = {
        {"negli articoli", [] {}, [this] { articolo("B2", "Bullone", "20", "", 1.5, 11); }},
        {"nei documenti",
         [] {
             recdocumento d;
             d.numero[4] = "00009";
             d.codice[1] = "B2";
             d.codiceiva[1] = "10";
             scrivi("xx", "00000099", d);
         },
         [] { togli("xx", "00000099"); }},
        {"nei registri iva",
         [] {
             recivavendite r;
             r.codiceiva = "10";
             scrivi("iv", "00000099", r);
         },
         [] { togli("iv", "00000099"); }},
        {"nei registri iva",
         [] {
             recivaacquisti r;
             r.codiceiva = "10";
             scrivi("ia", "00000099", r);
         },
         [] { togli("ia", "00000099"); }},
        {"nei registri iva",
         [] {
             recivacorrispettivi r;
             r.codiceiva = "10";
             scrivi("ic", "00000099", r);
         },
         [] { togli("ic", "00000099"); }},
        {"nei registri iva",
         [] {
             recrigaregistrazione r;
             r.numreg = "00000001";
             r.codiceiva = "10";
             scrivi("tt", "00000099", r);
         },
         [] { togli("tt", "00000099"); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dove);
        c.usa();
        rifiutato10(c.dove);
        c.smetti();
    }
    RisponditoreScriptato r;
    EXPECT_TRUE(cambia10("11"));
    r.verifica();
    EXPECT_EQ(codicetabella(2), "11");
}

// The table serves every company and year of the register: a code that
// only another company's year, or an earlier year of the working company,
// uses is refused with the company and year named, the table left as it
// was; a year that lacks an archive is passed over; a code no year uses
// goes.
TEST_F(CodiciIva, CodiceInUsoInAltriAnniEAziende) {
    ASSERT_EQ(crearegistroaziende(dirdati), 0);
    ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
    struct Chiudi {
        ~Chiudi() {
            VmxClose(hdataz);
            hdataz = 0;
        }
    } chiudi;
    for (const auto& [codice, nome] : {std::pair{"AB", "Cartoleria Rossi"}, std::pair{"AC", "Libreria Bianchi"}}) {
        recazienda a;
        a.ragionesociale = nome;
        a.usata = 1;
        a.attiva = 1;
        ASSERT_EQ(VmxPut(hdataz, codice, a, 2), 0);
    }
    ASSERT_TRUE(codazienda == "AB" && annolavoro == "2003");
    // The earlier year holds "ct" and "ma" alone, the other company's year
    // "ct" and "xx" alone.
    const auto crea = [](const char* codice, const char* anno, const char* azienda) {
        const VoceCatalogo& v = *vocecatalogo(codice);
        ASSERT_EQ(VmxCreate(nomearchivio(codice, anno, azienda), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0);
    };
    crea("ct", "2002", "AB");
    crea("ma", "2002", "AB");
    crea("ct", "2003", "AC");
    crea("xx", "2003", "AC");
    articolo("B2", "Bullone", "20", "", 1.5, 11);  // the working year no longer uses "10"
    const auto metti = [](const QString& nome, const auto& r) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(VmxPut(h, "X1", r, 0), 0);
        VmxClose(h);
    };
    recarticolo a;
    a.codice = "X1";
    a.codiceiva = "10";
    recdocumento d;
    d.codice[1] = "X1";
    d.codiceiva[1] = "10";
    struct Caso {
        QString archivio;
        std::function<void()> usa;
        const char* dove;
    };
    const QString ma2002 = nomearchivio("ma", "2002", "AB"), xx2003 = nomearchivio("xx", "2003", "AC");
    const std::vector<Caso> casi = {
        {ma2002, [&] { metti(ma2002, a); }, "negli articoli dell'azienda Cartoleria Rossi, anno 2002"},
        {xx2003, [&] { metti(xx2003, d); }, "nei documenti dell'azienda Libreria Bianchi, anno 2003"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dove);
        c.usa();
        rifiutato10(c.dove);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(c.archivio, 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(VmxDelete(h, "X1"), 0);
        VmxClose(h);
    }
    {
        RisponditoreScriptato r;
        EXPECT_TRUE(cambia10(""));
        r.verifica();
        EXPECT_EQ(codicetabella(2), "");
        EXPECT_EQ(codicetabella(1), "20");
    }
}

// The removal refused, a new invoice comes to 12 + 11
// and the one issued before stays 40,50 through "Revisione documenti".
TEST_F(CodiciIva, RimozioneRifiutataFattureIntere) {
    Emissione prima = fattura("1", 2, 3);
    ASSERT_EQ(registradocumento(prima, maichiesto()).esito, EsitoRegistrazione::registrato);
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore",
                 "Il codice iva 10 è usato negli articoli: non è possibile toglierlo dalla tabella o cambiarlo");
        EXPECT_FALSE(cambia10(""));
        r.verifica();
    }
    Emissione e = fattura("2", 1, 2);
    {
        RisponditoreScriptato r;
        ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }
    const auto [k2, d2] = documento(6, 2);
    EXPECT_EQ(d2.ivaimponibile[1] + d2.ivaimposta[1], 12);
    EXPECT_EQ(d2.ivaimponibile[2] + d2.ivaimposta[2], 11);
    double registro = 0;
    for (const auto& [k, v] : archivi().iv)
        if (v.numerodocumento == "00002") registro += v.imponibile + v.imposta;
    EXPECT_DOUBLE_EQ(registro, 23);
    EXPECT_DOUBLE_EQ(totaledeadline(archivi()), 40.5 + 23);

    // The rate of "10" raised in the table since: invoice 1 keeps the rate
    // it was issued with, shown and registered.
    slottabella(2, "10", 12);
    const Archivi registrati = archivi();
    RisponditoreScriptato r;
    REVDOC w;
    attiva(w);
    w.Option1[9]->click();
    w.text1->setFocus();
    digita(w.text1, "1");
    w.text2->setFocus();
    EXPECT_EQ(w.Label12->text(), "40,50");
    w.Command1->click();
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
    const auto [k1, d1] = documento(6, 1);
    EXPECT_EQ(d1.ivacodice[2], "10");
    EXPECT_EQ(d1.ivaaliquota[2], 10);
    EXPECT_EQ(d1.ivaimponibile[2], 15);
    EXPECT_EQ(d1.ivaimposta[2], 1.5);
    EXPECT_EQ(cambiamenti(registrati, archivi()), QStringList());
}

// A code the table no longer holds (an older folder): the issue, the
// revision, the deferred invoice and the receipt are refused with the line
// named, and nothing is written.
TEST_F(CodiciIva, CodiceMancanteRifiutatoAdOgniPorta) {
    {
        Emissione f = fattura("1", 2, 3);
        ASSERT_EQ(registradocumento(f, maichiesto()).esito, EsitoRegistrazione::registrato);
        Emissione b = emissione(4, "2", "Bianchi Luca");
        riga(b, 1, "A1", 1, 10, "20");
        riga(b, 2, "*", 0, 0);
        riga(b, 3, "B2", 1, 5, "10");
        for (int n : {1, 3}) calcolariga(b.editor, n, 0, false, true);
        ASSERT_EQ(registradocumento(b, maichiesto()).esito, EsitoRegistrazione::registrato);
    }
    slottabella(2, "", 0);
    const Archivi prima = archivi();
    const auto rifiuto = [&](const QString& testo, const std::function<void()>& posta) {
        SCOPED_TRACE(testo.toStdString());
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", testo);
        posta();
        r.verifica();
        EXPECT_EQ(r.beeps, 1);
        EXPECT_TRUE(uguali(prima, archivi()));
    };

    rifiuto("Il codice iva 10 della riga 2 non è presente nella tabella iva", [] {
        Emissione e = emissione(opzionefattura, "3", "Rossi Mario");
        e.editor.iva = slotdellatabella(leggitabellaiva(1263));
        riga(e, 1, "A1", 1, 10, "20");
        riga(e, 2, "B2", 2, 5, "10");
        for (int n : {1, 2}) calcolariga(e.editor, n, 0, false, true);
        const Registrazione esito = registradocumento(e, maichiesto());
        EXPECT_EQ(esito.esito, EsitoRegistrazione::fallito);
        EXPECT_EQ(esito.riga, 2);
    });
    rifiuto("Il codice iva 10 della riga 2 non è presente nella tabella iva", [this] {
        QString chiave;
        Emissione e = caricata(opzionefattura, 6, 1, &chiave);
        const RegistrazioneRevisione esito = registrarevisione(e, chiave, caricato(chiave), maichiesto());
        EXPECT_EQ(esito.esito, EsitoRevisione::rifiutato);
        EXPECT_EQ(esito.campo, CampoEmissione::codice);
        EXPECT_EQ(esito.riga, 2);
    });
    rifiuto("Il codice iva 10 della riga 3 non è presente nella tabella iva", [] {
        Seguito s;
        s.precedente = 5;
        s.numeroprecedente = "2";
        s.emissione = 5;
        s.numero = "3";
        s.data = "20/03/2003";
        EXPECT_EQ(registraseguito(s, maichiesto()).esito, EsitoRegistrazione::fallito);
    });
    rifiuto("Il codice iva 10 della riga 2 non è presente nella tabella iva", [] {
        Corrispettivo c = corrispettivo("1");
        for (int i : {1, 2}) {
            RigaDocumento& r = c.righe[size_t(i)];
            r.codice = i == 1 ? "A1" : "B2";
            r.quantita = 1;
            r.prezzo = 12;
            r.importo = 12;
        }
        EXPECT_FALSE(registracorrispettivo(c, true).registrato);
    });
}
