#pragma once
// The company of DocumentiProva with articles fit for till receipts: "A1"
// at VAT "20" with a barcode, "B2" at VAT "10", "C3" without a VAT code;
// today is 05/03/2003.
#include <QDate>

#include "archives/denaro.h"
#include "documents/corrispettivo.h"
#include "documents/documentiprova.h"
#include "platform/ui/ui.h"

class CorrispettivoProva : public DocumentiProva {
public:
    void SetUp() override {
        DocumentiProva::SetUp();
        articolo("A1", "Vite", "20", "8001234", 10, 12.2);
        articolo("B2", "Bullone", "10", "", 1.5, 11);
        articolo("C3", "Rondella", "", "", 5, 999);
        ui::impostaoggi(QDate(2003, 3, 5));
        ::oggi = "05/03/2003";
        mascheradata = "__/__/2003";
        cambiolire = 1936.27;
    }
    void TearDown() override {
        euro = 1;
        DocumentiProva::TearDown();
    }

    void articolo(const QString& codice, const QString& descrizione, const QString& codiceiva,
                  const QString& barre, double listino1, double listino2) {
        recarticolo a;
        a.codice = codice;
        a.descrizione = descrizione;
        a.codiceiva = codiceiva;
        a.codicebarre = barre;
        a.categoria = "K" + codice.left(1);
        a.esistenzainiziale = 10;
        a.esistenza = 10;
        a.disponibilita = 10;
        a.listino[1] = listino1;
        a.listino[2] = listino2;
        scrivi("ma", codice, a);
    }
    using DocumentiProva::articolo;

    // A receipt dated 15/03/2003 with the VAT codes of the table.
    static Corrispettivo corrispettivo(const QString& numero) {
        Corrispettivo c;
        c.numero = numero;
        c.data = "15/03/2003";
        c.iva[1].codice = "20";
        c.iva[1].aliquota = Importo::dadouble(20);
        c.iva[2].codice = "10";
        c.iva[2].aliquota = Importo::dadouble(10);
        return c;
    }
};
