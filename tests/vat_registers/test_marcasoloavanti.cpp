// A final print moves its register's mark forward, never back: a final
// reprint of an earlier month leaves the latest month printed, its number,
// and the purchase warning that goes by it.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "archives/avvisi.h"
#include "platform/controls/camponumerico.h"
#include "registriprova.h"
#include "support/trova.h"
#include "vat_registers/stria.h"
#include "vat_registers/striv.h"

namespace marcasoloavanti {

class Marca : public RegistriProva {
public:
    // A final print of `mese` from the number the window proposes, or from
    // `primo` when given.
    template <class W>
    static void stampadefinitiva(int mese, double primo = 0) {
        W w;
        w.show();
        if (primo > 0) trova<controlli::CampoNumerico>(&w, "text2")->impostavalore(primo);
        trova<QRadioButton>(&w, QString("mese%1").arg(mese))->click();
        trova<QCheckBox>(&w, "Check1")->click();
        trova<QPushButton>(&w, "Command1")->click();
    }

    // What the window shows of its mark: month and number proposed.
    template <class W>
    static std::pair<QString, double> marca() {
        W w;
        return {trova<QLabel>(&w, "Label2")->text(), trova<controlli::CampoNumerico>(&w, "text2")->valore()};
    }

    // Two entries in January, one in February.
    template <class R>
    void righemesi(const QString& archivio) {
        righe<R>(archivio, {riga<R>("00001", "10/01/2003"), riga<R>("00002", "20/01/2003"),
                            riga<R>("00003", "10/02/2003")});
    }
    // `dopo` runs right after January's reprint.
    template <class W>
    void ristampagennaio(const QString& contatore, const std::function<void()>& dopo = {}) {
        using M = std::pair<QString, double>;
        stampadefinitiva<W>(1);
        EXPECT_EQ(marca<W>(), M("Gennaio", 3));
        stampadefinitiva<W>(2);
        EXPECT_EQ(marca<W>(), M("Febbraio", 4));
        // January again, from its first number: February's mark stays.
        stampadefinitiva<W>(1, 1);
        EXPECT_EQ(marca<W>(), M("Febbraio", 4));
        EXPECT_EQ(progressivo(contatore), 3);
        EXPECT_EQ(documenti.size(), 3u);
        if (dopo) dopo();
        // February printed again moves nothing back either; March goes on.
        stampadefinitiva<W>(2, 3);
        EXPECT_EQ(marca<W>(), M("Febbraio", 4));
        stampadefinitiva<W>(3);
        EXPECT_EQ(marca<W>(), M("Marzo", 4));
    }
};

}  // namespace marcasoloavanti

using MarcaSoloAvanti = marcasoloavanti::Marca;

TEST_F(MarcaSoloAvanti, RegistroVendite) {
    righemesi<recivavendite>("iv");
    ristampagennaio<STRIV>("regiv1");
    EXPECT_EQ(progressivo("regia1"), 0);
}

// And a purchase dated in February still brings the warning of the printed
// month.
TEST_F(MarcaSoloAvanti, RegistroAcquisti) {
    righemesi<recivaacquisti>("ia");
    ristampagennaio<STRIA>("regia1", [this] {
        risposte.atteso(ui::esclamazione, "ATTENZIONE",
                        "Il registro iva acquisti è stato stampato al mese di Febbraio");
        contatoreprotocollo = "prot1";
        QString data = "15/02/2003";
        avvisoregistroacquisti(data);
        risposte.verifica();
    });
    EXPECT_EQ(progressivo("regiv1"), 0);
}
