/*
 * Fixes everything a printed page depends on before each test: the date, the company name, sixty
 * lines a page, euro, and a print destination that stores pages instead of printing them. A test
 * fills the archives with the writers below, runs a print from its window and reads the result
 * from `documenti`, or through `stampato` when one document is expected. The settings are globals
 * shared with other tests, so TearDown puts them back.
 */
#pragma once
// Company "AB", year 2003, with articles, movements and accounts written
// straight into their archives, the date of the print fixed at 14/05/2003
// and every printed document caught as its pages.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "articles/articoliprova.h"
#include "platform/print/superficie.h"
#include "support/risponditore.h"
#include "support/stampaqstring.h"
#include "warehouse/registra.h"

class ProvaStampeMagazzino : public ArticoliProva {
public:
    void SetUp() override {
        ArticoliProva::SetUp();
        registrawarehouse();
        ui::impostaoggi(QDate(2003, 5, 14));
        mascheradata = "__/__/2003";
        bufdatazr.ragionesociale = "Azienda di prova";
        righepagina = 60;
        euro = 1;
        stampa::installadestinazione(
            [this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
    }
    void TearDown() override {
        // The destination installed in SetUp captures `this`: left in place, a later print would
        // write into a destroyed fixture.
        stampa::installadestinazione({});
        ui::impostaoggi(QDate());
        righepagina = 60;
        euro = 1;
        codiceconto.clear();
        ArticoliProva::TearDown();
    }

    recarticolo articolo(const QString& codice, const QString& descrizione, const QString& categoria = {}) {
        recarticolo a;
        a.codice = codice;
        a.descrizione = descrizione;
        a.categoria = categoria;
        scriviarticolo(a);
        return a;
    }
    void movimento(int numero, const QString& tipo, const QString& data, const QString& documento,
                   const QString& codice, double quantita, double valore, const QString& intestatario = {}) {
        recmovimento m;
        m.tipomovimento = tipo;
        m.datamovimento = data;
        m.numerodocumento = documento;
        m.codicearticolo = codice;
        m.quantita = quantita;
        m.valore = valore;
        m.intestatario = intestatario;
        // Zero padding makes the text order of the keys follow the numbers: 9 gives "00000009",
        // which sorts before "00000010".
        scrivi("mm", QString::number(numero).rightJustified(8, '0'), m);
    }
    void conto(const QString& codice, const QString& nome, const QString& tipo) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        scrivi("pc", codice, c);
    }

    std::vector<std::vector<QStringList>> documenti;
};

inline QString regolastampa() { return QString(95, QChar(0xAF)); }

// The pages of the only document printed.
inline std::vector<QStringList> stampato(const std::vector<std::vector<QStringList>>& documenti) {
    // A wrong count is reported but does not stop the test, so the empty case is handled before
    // `front()`.
    EXPECT_EQ(documenti.size(), 1u);
    return documenti.empty() ? std::vector<QStringList>{} : documenti.front();
}
