#pragma once
// Company "AB", year 2003, with the VAT codes "22", "10" and "4" in "civa"
// (open in `hciva` as from start-up), the month names, price decimals 2 and
// a few helpers for articles and movements.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest/QTest>

#include <optional>

#include "archives/aziendaprova.h"
#include "articles/regmag.h"
#include "platform/isam/guasti.h"
#include "support/comuni.h"
#include "support/risponditore.h"

class SchedeProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        const VoceCatalogo* civa = vocecatalogo("civa");
        ASSERT_EQ(VmxCreate(nomearchivio("civa"), civa->lunghezzachiave, civa->opzioni, 0, 0, civa->specifica), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        const char* codici[] = {"22", "10", "4"};
        for (int i = 0; i < 3; ++i) {
            reccodiceiva c;
            c.codice = codici[i];
            ASSERT_EQ(VmxPut(hciva, QString::number(i), c, 0), 0);
        }
        const char* nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                              "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
        for (int m = 1; m <= 12; ++m) mesi[m] = nomi[m - 1];
        bufparamr = recparametri{};
        bufparamr.decimaliprezzo = 2;
        euro = 1;
    }
    void TearDown() override {
        VmxDisarmaGuasti();
        VmxClose(hciva);
        hciva = 0;
        AziendaProva::TearDown();
    }

    recarticolo articolo(const QString& codice, const QString& barre = {}, const QString& fornitore = {}) {
        recarticolo a;
        a.codice = codice;
        a.codicebarre = barre;
        a.codicefornitore = fornitore;
        a.descrizione = "Articolo " + codice;
        a.codiceiva = "22";
        scrivi("ma", codice, a);
        return a;
    }

    // `codice` chosen in the window's VAT list, then taken out of the table
    // as a save at another workstation would: the refusal the window's
    // command must give is expected in `r`.
    static void toltodallatabella(ModuloArticolo* m, const QString& codice, RisponditoreScriptato& r) {
        m->Combo1->setCurrentIndex(m->Combo1->findText(codice));
        QString trovata, slot;
        reccodiceiva c;
        ASSERT_EQ(VmxGet(hciva, 1, 1, codice, trovata, slot, c), 0);
        ASSERT_EQ(VmxPut(hciva, slot, reccodiceiva{}, 0), 0);
        r.atteso(ui::esclamazione, "Errore", "Il codice iva " + codice + " non è presente nella tabella iva");
    }

    std::optional<recarticolo> leggi(const QString& codice) {
        for (const auto& l : tutti<recarticolo>("ma"))
            if (l.chiave == codice) return l.record;
        return std::nullopt;
    }

    // A movement of the article in the "mm" of `anno`.
    void movimento(const QString& anno, const QString& chiave, const QString& tipo, const QString& data,
                   const QString& codice, double quantita, double valore) {
        recmovimento m;
        m.tipomovimento = tipo;
        m.datamovimento = data;
        m.codicearticolo = codice;
        m.quantita = quantita;
        m.valore = valore;
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("mm", anno, codazienda), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, chiave, m, 1), 0);
        VmxClose(h);
    }

    // The movement archive of the previous year, empty.
    void creaannoprecedente() {
        const VoceCatalogo* mm = vocecatalogo("mm");
        ASSERT_EQ(VmxCreate(nomearchivio("mm", "2002", codazienda), mm->lunghezzachiave, mm->opzioni, 0, 0,
                            mm->specifica),
                  0);
    }

    static void digita(QLineEdit* t, const QString& testo) {
        t->clear();
        QTest::keyClicks(t, testo);
    }
};
