/*
 * Prepares the globals, archives and VAT slots that tests of the registers start from, and
 * collects what they print. A test builds rows with riga(), stores them with righe(), runs the
 * code under test and reads the pages from documenti. The handle hciva is a global opened in SetUp
 * and closed in TearDown, so slot() works only between the two. The ASSERT checks in the helpers
 * end the helper alone, not the test that called it.
 */
#pragma once
// Company "AB", year 2003, today 14/05/2003, with a VAT code table, two
// customers and a supplier; register rows are written straight.
#include <QTemporaryDir>

#include <type_traits>

#include "archives/aziendaprova.h"
#include "archives/variabili.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "vat_deadlines/tabellaiva.h"

class RegistriProva : public AziendaProva {
public:
    void SetUp() override {
        // The base comes first: the steps below write into its data folder and archives.
        AziendaProva::SetUp();
        mascheradata = "__/__/2003";
        oggi = "14/05/2003";
        // The day is held twice, as text in oggi and as a date in ui; the two must agree.
        ui::impostaoggi(QDate(2003, 5, 14));
        const char* nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                              "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
        // mesi is indexed by month number from 1, nomi from 0: "Gennaio" goes to mesi[1].
        for (int m = 1; m <= 12; ++m) mesi[std::size_t(m)] = nomi[m - 1];
        fontstampa = "Courier New";
        dimensionefont = 10;
        righepagina = 60;
        euro = 0;
        bufdatazr = recazienda{};
        bufdatazr.ragionesociale = "Ditta Prova Srl";
        bufdatazr.indirizzo = "Via Roma 1";
        bufdatazr.citta = "Milano";
        bufdatazr.partitaiva = "01234567890";
        const VoceCatalogo* v = vocecatalogo("civa");
        ASSERT_EQ(VmxCreate(dirdati + "civa", v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
        ASSERT_EQ(VmxOpen(dirdati + "civa", 0, 3, hciva, VmxPassword), 0);
        // Every slot gets an empty record before some are filled, since a slot without a record
        // gives a read error instead of a free slot.
        for (int n = 0; n < slotiva; ++n) ASSERT_EQ(VmxPut(hciva, chiaveslotiva(n), reccodiceiva{}, 0), 0);
        slot(0, "E", 0, 0, "Art. 10");
        slot(1, "A1", 20, 0, "Iva 20%");
        slot(2, "B", 10, 0, "Iva 10%");
        slot(3, "N", 20, 100, "Indetraibile");
        slot(4, "Q", 4.5, 0, "Iva 4,5%");
        conto("00051", "Rossi Mario");
        conto("00052", "Bianchi Srl");
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d); });
        statoisam = 0;
    }
    void TearDown() override {
        // The destination holds a pointer to this fixture, so it is removed first.
        stampa::installadestinazione({});
        VmxClose(hciva);
        hciva = 0;
        ui::impostaoggi(QDate());
        euro = 1;
        AziendaProva::TearDown();
    }

    static void slot(int n, const QString& codice, double aliquota, qint16 indetraibile, const QString& descrizione) {
        reccodiceiva r;
        r.codice = codice;
        r.aliquota = aliquota;
        r.indetraibile = indetraibile;
        r.descrizione = descrizione;
        ASSERT_EQ(VmxPut(hciva, chiaveslotiva(n), r, 0), 0);
    }
    static void conto(const QString& codice, const QString& nome) {
        recconto c;
        c.descrizione = nome;
        scrivi("pc", codice, c);
    }

    // A sale (or a purchase) of 100 at "A1" 20 % for customer (supplier)
    // "00051", numbered (protocol) `numero`, of `data` (dd/mm/yyyy).
    template <class R>
    static R riga(const char* numero, const char* data) {
        R r;
        // The parts of the date are cut by position, so it needs two-digit day and month.
        // "14/05/2003" with number "7" gives month "05" and chiavedata "200305147", which sorts by
        // year, month and day.
        r.mese = QString(data).mid(3, 2);
        r.datadocumento = r.datareg = data;
        r.intestatario = "00051";
        r.imponibile = 100;
        r.codiceiva = "A1";
        r.aliquota = " 20";
        r.imposta = 20;
        r.chiavedata = QString(data).mid(6, 4) + QString(data).mid(3, 2) + QString(data).left(2) + numero;
        // The branch not taken is not compiled for that type, so only purchase rows need a
        // protocollo.
        if constexpr (std::is_same_v<R, recivaacquisti>) {
            r.protocollo = numero;
            r.numerodocumento = "1";
        } else {
            r.numerodocumento = numero;
        }
        return r;
    }

    // An archive of the company emptied: dropped and created again.
    static void svuota(const QString& codice) {
        ASSERT_EQ(VmxKill(nomearchivio(codice)), 0);
        // The new archive takes its key length and layout from the catalogue, as the dropped one
        // may no longer be asked.
        const VoceCatalogo* v = vocecatalogo(codice);
        ASSERT_EQ(VmxCreate(nomearchivio(codice), v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    }

    // Rows under the keys " 1", " 2", ... in one transaction.
    template <class R>
    void righe(const QString& archivio, const std::vector<R>& record) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(archivio), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        // The counter runs on across calls and archives, so a second call never reuses a key:
        // after three rows the next is " 4".
        for (std::size_t i = 0; i < record.size(); ++i)
            ASSERT_EQ(VmxPut(h, strnumero(qint64(prossima++)), record[i], 1), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    std::vector<stampa::Documento> documenti;
    RisponditoreScriptato risposte;
    int prossima = 1;
};
