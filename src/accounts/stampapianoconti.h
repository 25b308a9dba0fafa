#pragma once
// The lines of the chart print.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class OrdineStampa { alfabetico, permastro };

struct ParametriStampa {
    OrdineStampa ordine = OrdineStampa::permastro;
    int righepagina = 60;
    bool ineuro = true;
    QString data;     // dd/mm/yyyy
    QString azienda;  // the company line
};

// The pages of the chart print, each a list of lines. `totale` gives the
// amount registered on an account code.
std::vector<QStringList> pagine_pianoconti(const ParametriStampa& p, const std::function<double(const QString&)>& totale);
