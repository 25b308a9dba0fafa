#pragma once
// Company "AB", year 2003, ready for documents: VAT codes "20" (slot 1) and
// "10" (slot 2) in "civa", a customer with a payment condition of two
// monthly instalments, a customer without one, a supplier, three articles
// and every counter a document takes at 0.
#include <QDate>
#include <QStringList>

#include <functional>

#include "archives/aziendaprova.h"
#include "documents/registrazione.h"
#include "platform/isam/guasti.h"
#include "printing/moduli.h"
#include "support/risponditore.h"

class DocumentiProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        const VoceCatalogo& civa = *vocecatalogo("civa");
        ASSERT_EQ(VmxCreate(nomearchivio("civa"), civa.lunghezzachiave, civa.opzioni, 0, 0, civa.specifica), 0);
        for (int j = 0; j < 25; ++j) {
            reccodiceiva c;
            if (j == 1) c = {"20", 20, 0, "Aliquota 20"};
            if (j == 2) c = {"10", 10, 0, "Aliquota 10"};
            scrivi("civa", j == 0 ? QString("0") : QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0')), c);
        }
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        reccondizionepagamento c;
        c.descrizione = "30-60 gg";
        c.tipo = "rd";
        c.numerorate = 2;
        c.primarata = 1;
        scrivi("cpag", "01", c);
        conto("00001", "Rossi Mario", "c", "MI", "30-60 gg");
        conto("00002", "Bianchi Luca", "c", "TO", "");
        conto("00003", "Fornitore Uno", "f", "RM", "");
        for (const char* a : {"A1", "B2", "C3"}) {
            recarticolo r;
            r.codice = a;
            r.descrizione = QStringLiteral("Articolo ") + a;
            r.categoria = "K" + QString(a).left(1);
            r.esistenzainiziale = 10;
            r.esistenza = 10;
            r.disponibilita = 10;
            scrivi("ma", a, r);
        }
        for (const char* n : {"iv", "of", "co", "bv", "fv1", "or", "bc", "co1"}) scriviprogressivo(n, 0);
        // The revenue account of the parameters: without it no invoice posts.
        conto("00099", "Ricavi vendite", "cc", "", "");
        contoricavi = "00099";
        iddocumento.clear();
    }
    void TearDown() override {
        VmxDisarmaGuasti();
        VmxClose(hciva);
        AziendaProva::TearDown();
    }

    // The layouts and the company's choice of them, empty.
    static void archivimoduli() {
        for (const char* codice : {"modulo", "ssmod"}) {
            const VoceCatalogo* v = vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        }
    }

    // What the windows that issue and print documents find at start-up: the
    // layout archives, today 20/03/2003 in the working year, the print's
    // font and page.
    static void finestreestampe() {
        archivimoduli();
        ui::impostaoggi(QDate(2003, 3, 20));
        ::oggi = "20/03/2003";
        mascheradata = "__/__/2003";
        fontstampa = "Courier New";
        dimensionefont = 10;
        righepagina = 60;
    }

    // A one-line layout "DOC" for the print codes given, so that a document
    // prints without preview into the collector of the test.
    void modulodocumenti(std::initializer_list<const char*> codici) {
        archivimoduli();
        recmodulo m;
        m.colonne = 20;
        m.righetesta = 1;
        m.righecentrali = 1;
        m.righecoda = 1;
        m.testa.fill(" ");
        m.coda.fill(" ");
        m.rigacentrale = " ";
        scrivi("modulo", "DOC", m);
        recsceltamodulo scelta;
        for (const char* c : codici) scelta.nomemodulo[size_t(slotmodulo(c, 0))] = "DOC";
        scrivi("ssmod", "1", scelta);
        fontstampa = "Courier New";
        dimensionefont = 10;
        bufparamr.impostastampante = 0;
    }

    void conto(const QString& codice, const QString& nome, const QString& tipo, const QString& provincia,
               const QString& pagamento) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        c.provincia = provincia;
        c.pagamento = pagamento;
        scrivi("pc", codice, c);
    }

    // A document of option `opzione` dated 15/03/2003, with the VAT codes of
    // the table in its slots.
    static Emissione emissione(qint16 opzione, const QString& numero, const QString& intestatario) {
        Emissione e;
        e.opzione = opzione;
        e.numero = numero;
        e.data = "15/03/2003";
        e.intestatario = intestatario;
        e.editor.iva[1].codice = "20";
        e.editor.iva[1].aliquota = Importo::dadouble(20);
        e.editor.iva[2].codice = "10";
        e.editor.iva[2].aliquota = Importo::dadouble(10);
        return e;
    }
    static void riga(Emissione& e, int i, const QString& codice, double quantita, double prezzo,
                     const QString& codiceiva = "20") {
        RigaDocumento& r = e.editor.righe[size_t(i)];
        r.codice = codice;
        r.descrizione = "Riga " + codice;
        r.quantita = quantita;
        r.prezzo = prezzo;
        r.importo = quantita * prezzo;
        r.codiceiva = codiceiva;
    }
    static void slot(Emissione& e, int j, double imponibile, double imposta) {
        e.editor.iva[size_t(j)].imponibile = Importo::dadouble(imponibile);
        e.editor.iva[size_t(j)].imposta = Importo::dadouble(imposta);
    }

    recarticolo articolo(const QString& codice) {
        for (const auto& l : tutti<recarticolo>("ma"))
            if (l.chiave == codice) return l.record;
        ADD_FAILURE() << codice.toStdString();
        return {};
    }

    // Every archive the posting writes, as stored: what a failed posting
    // must leave as it found.
    std::vector<QByteArray> stato() {
        std::vector<QByteArray> s;
        auto aggiungi = [&](const auto& letti) {
            QByteArray b;
            for (const auto& l : letti) b += l.chiave.toUtf8() + '|' + codifica(l.record).dati + '\n';
            s.push_back(b);
        };
        aggiungi(tutti<recprogressivo>("pr"));
        aggiungi(tutti<recdocumento>("xx"));
        aggiungi(tutti<recmovimento>("mm"));
        aggiungi(tutti<recarticolo>("ma"));
        aggiungi(tutti<recivavendite>("iv"));
        aggiungi(tutti<recscadenzacliente>("sd"));
        return s;
    }

    // `posta` run while the parameters name no revenue account (`conto`: ""
    // or a code the chart of accounts does not hold) and another workstation
    // holds counter "xx", which every posting locks first: refused with the
    // warning of start-up alone, nothing locked, every archive as it was.
    void senzaricavi(const QString& conto, const std::function<void()>& posta) {
        const QString ricavi = contoricavi;
        const int attesa = attesablocco;
        contoricavi = conto;
        attesablocco = 30;
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxLock(h, "xx"), 0);
        const auto prima = stato();
        const auto commit = VmxCommitCount();
        {
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, "Attenzione",
                     "Non risulta registrato il conto al quale imputare i ricavi dall'emissione fatture. Vedi "
                     "Parametri di gestione. Questo dato è molto importante per l'emissione di documenti.");
            posta();
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
        }
        VmxClose(h);
        EXPECT_EQ(stato(), prima);
        EXPECT_EQ(VmxCommitCount(), commit);
        contoricavi = ricavi;
        attesablocco = attesa;
    }

    // A document of another workstation holding `numero` of kind `tipo`,
    // written under id `id`, which counter "xx" reached.
    void preso(int tipo, const QString& numero, qint32 id) {
        recdocumento d;
        d.numero[size_t(tipo)] = numero;
        scrivi("xx", chiaveotto(id), d);
        scriviprogressivo("xx", id);
    }

    // True when another workstation could take the lock of `chiave` in
    // archive `codice` now.
    static bool libero(const char* codice, const QString& chiave) {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword), 0);
        const bool preso = VmxLock(h, chiave) == 0;
        VmxClose(h);
        return preso;
    }
    static bool xxlibero() { return libero("pr", "xx"); }
    // True when no lock a document posting takes is held: the counters and
    // the articles of the fixture.
    static bool nessunblocco() {
        for (const char* k : {"xx", "mm", "iv", "scaclird"})
            if (!libero("pr", k)) return false;
        for (const char* k : {"A1", "B2", "C3"})
            if (!libero("ma", k)) return false;
        return true;
    }
};

// The names of the fields in which two records differ.
template <Tracciato R>
QStringList campidiversi(const R& a, const R& b) {
    QStringList diversi;
    R::campi(
        [&](const Campo& c, const auto& x, const auto& y) {
            if (!(x == y))
                diversi << (c.elemento >= 0 ? QStringLiteral("%1(%2)").arg(c.nome).arg(c.elemento)
                                            : QString::fromUtf8(c.nome));
        },
        a, b);
    return diversi;
}
