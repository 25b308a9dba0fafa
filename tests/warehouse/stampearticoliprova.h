#pragma once
// The article prints of the warehouse: company "AB" of 2003 with articles
// written straight into "ma", dated 14/05/2003, 60 lines a page, and every
// finished document caught as its pages.
#include <QCheckBox>
#include <QPushButton>

#include <vector>

#include "articles/articoliprova.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "platform/ui/ui.h"
#include "support/stampaqstring.h"
#include "warehouse/registra.h"

class StampeArticoli : public ArticoliProva {
public:
    void SetUp() override {
        ArticoliProva::SetUp();
        registrastampearticoli();
        ui::impostaoggi(QDate(2003, 5, 14));
        bufdatazr.ragionesociale = "Azienda di prova";
        righepagina = 60;
        euro = 1;
        bufparamr.decimaliprezzo = 2;
        stampa::installadestinazione([this](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
    }
    void TearDown() override {
        stampa::installadestinazione({});
        ui::impostaoggi(QDate());
        ArticoliProva::TearDown();
    }

    std::vector<std::vector<QStringList>> documenti;
};

inline const QChar macron(0x00AF);

inline void premiok(QWidget& w) { QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton); }

// The first page that the preview shows when `w` prints with "Anteprima"
// ticked; the preview is then closed as the user would close it.
inline QStringList paginaanteprima(QWidget& w) {
    fontstampa = "Courier New";
    dimensionefont = 10;
    figlio<QCheckBox>(w, "Check1")->setChecked(true);
    QStringList pagina;
    almodale([&pagina](QWidget* m) {
        auto* a = qobject_cast<ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        pagina = a->vsPrinter->documento().pagine.at(0);
        m->close();
    });
    premiok(w);
    return pagina;
}
