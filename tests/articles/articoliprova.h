#pragma once
// Company "AB", year 2003, with articles written straight into "ma", the
// search parameters at 30 entries a side and the article windows registered.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <optional>

#include "archives/aziendaprova.h"
#include "articles/registra.h"
#include "platform/isam/guasti.h"
#include "shell/mdiform1.h"
#include "support/comuni.h"

// A new article with every progressive 0.
inline recarticolo articolonuovo(const QString& codice, const QString& descrizione) {
    recarticolo a;
    a.codice = codice;
    a.descrizione = descrizione;
    return a;
}

class ArticoliProva : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        bufparamr = recparametri{};
        bufparamr.maxdescrizioni = 30;
        bufparamr.descrizioniprecedenti = 1;
        registraarticles();
    }
    void TearDown() override {
        VmxDisarmaGuasti();
        azzeraregistro();
        AziendaProva::TearDown();
    }

    recarticolo articolo(const QString& codice, const QString& descrizione) {
        const recarticolo a = articolonuovo(codice, descrizione);
        scrivi("ma", codice, a);
        return a;
    }
    void scriviarticolo(const recarticolo& a) { scrivi("ma", a.codice, a); }

    std::optional<recarticolo> leggiarticolo(const QString& codice) {
        for (const auto& l : tutti<recarticolo>("ma"))
            if (l.chiave == codice) return l.record;
        return std::nullopt;
    }
    int quanti() { return int(tutti<recarticolo>("ma").size()); }
};

inline bool stessoarticolo(const recarticolo& a, const recarticolo& b) { return codifica(a).dati == codifica(b).dati; }

// Runs `azione` on the modal window that opens next (once the event loop
// turns), as the user would answer it.
inline void almodale(std::function<void(QWidget*)> azione) {
    QTimer::singleShot(0, [azione] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        azione(w);
    });
}

inline void digita(QLineEdit* t, const QString& testo) {
    t->clear();
    QTest::keyClicks(t, testo);
}

// The article `codice` typed into the window's code field, which it leaves.
inline void scegli(QWidget& w, const QString& codice) {
    digita(figlio<QLineEdit>(w, "text1"), codice);
    esci(figlio<QLineEdit>(w, "text1"));
}

