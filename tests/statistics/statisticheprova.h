#pragma once
// Company "AB", year 2003, printing on 14/05/2003: articles, accounts and
// movements written straight into their archives, the statistics windows
// registered and every printed document caught as its pages.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/controls/campotesto.h"
#include "statistics/finestrastatistica.h"
#include "statistics/registra.h"
#include "statistics/statistiche.h"
#include "warehouse/provastampemovimenti.h"

class StatisticheProva : public ProvaStampeMagazzino {
public:
    void SetUp() override {
        ProvaStampeMagazzino::SetUp();
        registrastatistics();
        articolo("A1", "Vite");
        articolo("B2", "Bullone");
        parte("00001", "Rossi Mario", "c", "Bergamo");
        parte("00002", "Bianchi Forniture", "f", "Milano");
    }

    void parte(const QString& codice, const QString& nome, const QString& tipo, const QString& citta = {}) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        c.citta = citta;
        scrivi("pc", codice, c);
    }
    // The window of `nome`, its period typed, "OK" clicked.
    void esegui(FinestraStatistica& w, const QString& soggetto, const QString& dalla, const QString& alla) {
        if (w.text1) w.text1->setText(soggetto);
        w.text2->impostatesto(dalla);
        w.text3->impostatesto(alla);
        w.Command1->click();
    }
};

inline QString regola(int n) { return QString(n, QChar(0xAF)); }

inline QStringList fine(int lunghezza, const char* quantita, const char* valore) {
    return {regola(lunghezza), "Totale quantità:" + QString(quantita).rightJustified(15),
            "Totale valore:  " + QString(valore).rightJustified(15), regola(lunghezza)};
}
