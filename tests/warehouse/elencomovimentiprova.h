#pragma once
// Company "AB", year 2003, with movements, articles and accounts written
// straight into "mm", "ma" and "pc", today 15/03/2003, lire or euro as the
// test chooses, and the list windows registered.
#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QtTest/QTest>

#include "archives/aziendaprova.h"
#include "platform/controls/campotesto.h"
#include "platform/isam/guasti.h"
#include "shell/mdiform1.h"
#include "support/comuni.h"
#include "warehouse/registra.h"

class ElencoMovimentiProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        oggi = "15/03/2003";
        mascheradata = "__/__/2003";
        registraelencomovimenti();
    }
    void TearDown() override {
        VmxDisarmaGuasti();
        azzeraregistro();
        AziendaProva::TearDown();
    }

    static recmovimento movimento(const QString& tipo, const QString& data, const QString& articolo, double quantita,
                                  double valore, const QString& intestatario = {}, const QString& numero = {}) {
        recmovimento m;
        m.tipomovimento = tipo;
        m.datamovimento = data;
        m.codicearticolo = articolo;
        m.quantita = quantita;
        m.valore = valore;
        m.intestatario = intestatario;
        m.numerodocumento = numero;
        return m;
    }
    // `n` movements of kind `tipo` on `data`, keys from `primo` on, through
    // one handle.
    void movimenti(int primo, int n, const QString& tipo, const QString& data) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("mm"), 0, 3, h, VmxPassword), 0);
        // One commit for them all.
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(VmxPut(h, chiaveotto(primo + i), movimento(tipo, data, "A1", 1, 10), 0), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }
    void conto(const QString& codice, const QString& nome) {
        recconto c;
        c.descrizione = nome;
        scrivi("pc", codice, c);
    }
    bool esistemovimento(const QString& chiave) {
        for (const auto& l : tutti<recmovimento>("mm"))
            if (l.chiave == chiave) return true;
        return false;
    }
    recarticolo leggiarticolo(const QString& codice) {
        for (const auto& l : tutti<recarticolo>("ma"))
            if (l.chiave == codice) return l.record;
        ADD_FAILURE() << "manca l'articolo " << codice.toStdString();
        return {};
    }
};

// Types a date into the field and leaves it.
inline void dalladata(controlli::CampoTesto* campo, const QString& data) {
    entra(campo);
    campo->impostatesto(data);
    esci(campo);
}

inline QStringList righe(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

