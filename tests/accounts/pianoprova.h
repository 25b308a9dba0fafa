#pragma once
// Company "AB", year 2003, with a chart of accounts written straight into
// "pc" and the counter "conto" at 50.
#include "accounts/pianoconti.h"
#include "accounts/registra.h"
#include "archives/aziendaprova.h"
#include "shell/mdiform1.h"
#include "support/comuni.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <optional>

class PianoProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        scriviprogressivo("conto", 50);
        bufparamr = recparametri{};
        bufparamr.maxdescrizioni = 30;
    }

    // An entry written straight into "pc" with its placing by kind.
    recconto voce(const QString& codice, const QString& nome, const QString& tipo, const QString& mastro = {},
                  const QString& classe = {}) {
        recconto r;
        r.descrizione = nome;
        r.tipo = tipo;
        r.mastro = tipo == "m" ? codice : tipo == "c" ? "00001" : tipo == "f" ? "00002" : mastro;
        r.classe = classe;
        r.ordinamento = r.mastro + (tipo == "m" ? QString("00000") : codice);
        EXPECT_EQ(VmxPut(hpc, codice, r, 1), 0);
        return r;
    }

    // The entry under `codice`, nullopt when there is none.
    std::optional<recconto> leggi(const QString& codice) {
        recconto r;
        QString t, k;
        if (VmxGet(hpc, 0, 1, codice, t, k, r) != 0) return std::nullopt;
        return r;
    }

    int quante() { return int(tutti<recconto>("pc").size()); }

    // The chart as `prima` held it: the same entries, field by field.
    void pianoinvariato(const std::vector<Letto<recconto>>& prima) {
        const auto dopo = tutti<recconto>("pc");
        ASSERT_EQ(dopo.size(), prima.size());
        for (size_t i = 0; i < dopo.size(); ++i) {
            EXPECT_EQ(dopo[i].chiave, prima[i].chiave);
            EXPECT_TRUE(codifica(dopo[i].record).dati == codifica(prima[i].record).dati)
                << dopo[i].chiave.toStdString();
        }
    }

    // The payment conditions "Rimessa diretta a vista" (1) and "Bonifico 30
    // gg" (2).
    void condizioniprova() {
        reccondizionepagamento p;
        p.descrizione = "Rimessa diretta a vista";
        scrivi("cpag", "1", p);
        p.descrizione = "Bonifico 30 gg";
        scrivi("cpag", "2", p);
    }
};

// A chart with a predefined account, a revenue mastro with one account, an
// empty cost mastro and two customers; the counter "conto" at 55. The
// windows of the chart are registered with the shell.
class ContiProva : public PianoProva {
public:
    void SetUp() override {
        PianoProva::SetUp();
        voce("00010", "Predefinito", "cc", "00051", "r");
        voce("00051", "Ricavi vendite", "m", {}, "r");
        voce("00052", "Vendite merci", "cc", "00051", "r");
        voce("00053", "Spese generali", "m", {}, "c");
        voce("00054", "Rossi", "c");
        voce("00055", "ROSSI", "c");
        scriviprogressivo("conto", 55);
        registraaccounts();
    }
    void TearDown() override {
        azzeraregistro();
        PianoProva::TearDown();
    }
};

// Runs `azione` on the modal window that opens next (once the event loop
// turns), as the user would answer it.
inline void almodale(std::function<void(QWidget*)> azione) {
    QTimer::singleShot(0, [azione] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        azione(w);
    });
}

// Empties the field and types `testo` into it.
inline void digita(QLineEdit* t, const QString& testo) {
    t->clear();
    QTest::keyClicks(t, testo);
}

// The lines of a list as it shows them.
inline QStringList righe(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}
