#pragma once
// The annual lists: company "AB" of 2003 with its accounts and register rows
// written straight, and every finished document caught as its pages with the
// way it was sent.
#include <QApplication>
#include <QtTest/QTest>

#include <map>
#include <vector>

#include "annual_lists/registra.h"
#include "archives/aziendaprova.h"
#include "platform/isam/guasti.h"
#include "platform/print/superficie.h"
#include "shell/mdiform1.h"

class ElenchiProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        registraannual_lists();
        bufdatazr = recazienda{};
        bufdatazr.ragionesociale = "Azienda di prova";
        bufdatazr.partitaiva = "09876543210";
        fontstampa = "Courier New";
        dimensionefont = 10;
        righepagina = 20;  // not used by the lists
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo m) {
            documenti.push_back(d.pagine);
            modi.push_back(m);
        });
    }
    void TearDown() override {
        stampa::installadestinazione({});
        VmxDisarmaGuasti();
        azzeraregistro();
        AziendaProva::TearDown();
    }

    void conto(const QString& codice, const QString& nome, const QString& partitaiva,
               const QString& indirizzo = "Via Roma 1", const QString& citta = "Milano") {
        recconto c;
        c.descrizione = nome;
        c.indirizzo = indirizzo;
        c.citta = citta;
        c.partitaiva = partitaiva;
        scrivi("pc", codice, c);
    }

    // A purchase row (supplier list) and a sales row (customer list), kept
    // until `registra` writes them all. A purchase row belongs to
    // registration `numreg`; without one, the rows of one supplier, number
    // and date share one, as a registration of several rows writes them.
    void acquisto(const QString& fornitore, const QString& numero, const QString& data, double imponibile,
                  const QString& codice, const QString& aliquota, double imposta, QString numreg = {}) {
        if (numreg.isEmpty()) {
            QString& dato = numeriregistrazione[fornitore + '|' + numero + '|' + data];
            if (dato.isEmpty()) dato = QString::number(numeriregistrazione.size()).rightJustified(8, '0');
            numreg = dato;
        }
        recivaacquisti r;
        r.intestatario = fornitore;
        r.numerodocumento = numero;
        r.numreg = numreg;
        r.datadocumento = data;
        r.imponibile = imponibile;
        r.codiceiva = codice;
        r.aliquota = aliquota;
        r.imposta = imposta;
        acquisti.push_back(r);
    }
    void vendita(const QString& cliente, const QString& data, double imponibile, const QString& codice,
                 const QString& aliquota, double imposta) {
        recivavendite r;
        r.intestatario = cliente;
        r.numerodocumento = "00001";
        r.datadocumento = data;
        r.imponibile = imponibile;
        r.codiceiva = codice;
        r.aliquota = aliquota;
        r.imposta = imposta;
        vendite.push_back(r);
    }
    void registra() {
        scrivitutti("ia", acquisti);
        scrivitutti("iv", vendite);
        acquisti.clear();
        vendite.clear();
    }

    std::vector<std::vector<QStringList>> documenti;
    std::vector<stampa::Modo> modi;
    std::vector<recivaacquisti> acquisti;
    std::vector<recivavendite> vendite;
    std::map<QString, QString> numeriregistrazione;

private:
    template <Tracciato R>
    static void scrivitutti(const QString& codice, const std::vector<R>& righe) {
        if (righe.empty()) return;
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword), 0);
        // One transaction: hundreds of rows in a blink.
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        int n = 0;
        for (const R& r : righe) ASSERT_EQ(VmxPut(h, QString::number(++n).rightJustified(8, '0'), r, 0), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }
};

inline const QString doppia(95, QChar(0x00AF));
inline const QString singola = QString(5, ' ') + QString(90, '-');

// The twelve heading lines of page `pagina`.
inline QStringList testatafornitori(int pagina) {
    return {QString(40, ' ') + "ELENCO FORNITORI" + QString(32, ' ') + "Pag. " + QString::number(pagina),
            "Dichiarante: Azienda di prova" + QString(24 + 15, ' ') + "Partita iva: 09876543210",
            doppia,
            "     Denominazione o Rag.Sociale o Cognome e Nome   Sede, Domicilio, Via e n.civico,  Comune",
            singola,
            "                  N.  (A)Operazioni  (B)Imposte     (C)Acq.senza   (D)Acquisti non       Totale",
            "                Fatt.    imponibili     addebitate     imposta        imp.art.8/2c    (A+B+C+D)",
            "N.   " + QString(90, '-'),
            "Prog.  Partita iva                         Da fatture emesse nell'anno",
            singola,
            "     PF - da barrare se persona fisica     Da fatture emesse nell'anno precedente ",
            doppia};
}

inline QStringList testataclienti(int pagina) {
    QStringList t = testatafornitori(pagina);
    t[0] = QString(40, ' ') + "ELENCO CLIENTI  " + QString(32, ' ') + "Pag. " + QString::number(pagina);
    t[5] = "                      (A)Operazioni       (B)Imposte          (C)Non imponibili          Totale";
    t[6] = "                         imponibili          addebitate          ed esenti              (A+B+C)";
    return t;
}

// A right-aligned cell of `w` columns.
inline QString d(const char* testo, int w = 15) { return QString(testo).rightJustified(w); }

// The name line of a party.
inline QString rigaNome(const QString& nome, const QString& indirizzo = "Via Roma 1", const QString& citta = "Milano") {
    return "     " + nome.leftJustified(30) + ' ' + indirizzo.leftJustified(30) + ' ' + citta.leftJustified(30);
}
