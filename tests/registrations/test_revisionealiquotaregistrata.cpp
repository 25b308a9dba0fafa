// A registration revised after its code's rate changed: each loaded row
// stands at the rate it was registered at, so "&Registra" refuses the VAT of
// the old rate beside the new one, writing nothing, until the code is
// entered again.
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "archives/aliquote.h"
#include "archives/variabili.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "registrations/mcfv2.h"
#include "registrations/revisioni.h"
#include "registrazioniprova.h"
#include "support/comuni.h"

namespace revisionealiquotaregistrata {

// The rate of code "22" (slot "01") set to `aliquota`, as the VAT table
// window writes it.
void impostaaliquota22(double aliquota) {
    QString t, k;
    reccodiceiva c;
    ASSERT_EQ(VmxGet(hciva, 0, 1, "01", t, k, c), 0);
    ASSERT_EQ(c.codice, "22");
    c.aliquota = aliquota;
    ASSERT_EQ(VmxPut(hciva, "01", c, 2), 0);
    ASSERT_EQ(VmxFlush(hciva), 0);
}

// The register rows of registration `numreg` (`dopo`: of those registered
// after it) as code, rate and VAT.
template <class R>
QStringList righe(const QString& archivio, const QString& numreg, bool dopo = false) {
    QStringList r;
    for (const auto& l : ::tutti<R>(nomearchivio(archivio)))
        if (dopo ? l.record.numreg > numreg : l.record.numreg == numreg)
            r << l.record.codiceiva + ' ' + l.record.aliquota + ' ' + QString::number(l.record.imposta);
    return r;
}

}  // namespace revisionealiquotaregistrata

class RevisioneAliquotaRegistrata : public RegistrazioniProva {};

// Invoice 7 (or credit note 8, or purchase 315) registered with 1.000,00 at
// "22" (220,00) and 10,00 at "45" (0,45); "22" then becomes 21 %. Revised
// with nothing changed, "&Registra" refuses; the code entered again takes
// 210,00 at 21, and the registration goes through.
TEST_F(RevisioneAliquotaRegistrata, RegistraRifiutaLaVecchiaAliquota) {
    using namespace revisionealiquotaregistrata;
    struct Caso {
        const char* nome;
        registrazioni::Genere genere;
        std::function<FinestraRevisione*()> finestra;
        const char* registro;
        double segno;
    };
    const Caso casi[] = {
        {"fattura vendita", registrazioni::Genere::fatturavendita, [] { return new mcfv2; }, "iv", 1},
        {"nota credito cliente", registrazioni::Genere::notacreditocliente, [] { return new mccv2; }, "iv", -1},
        {"fattura acquisto", registrazioni::Genere::fatturaacquisto, [] { return new MCFA2; }, "ia", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const bool acquisto = QString(c.registro) == "ia";
        registrazioni::Immissione r = acquisto ? fatturaacquisto() : fattura();
        if (acquisto) {
            r.totale = "1.230,45";
            r.valoretotale = 1230.45;
            r.righe[0] = {"COSTI ACQUISTI", "1.000,00", "22", "220,00", 1000, 220};
            r.righe[1] = {"COSTI ACQUISTI", "10,00", "45", "0,45", 10, 0.45};
        }
        if (c.genere == registrazioni::Genere::notacreditocliente) r.numero = "8";
        const registrazioni::Registrazione registrata = registrazioni::registra(registrazioni::tipo(c.genere), r);
        ASSERT_TRUE(registrata.registrata);
        const auto registro = [&](const QString& numreg, bool dopo = false) {
            return acquisto ? righe<recivaacquisti>("ia", numreg, dopo) : righe<recivavendite>("iv", numreg, dopo);
        };
        const QString s = c.segno < 0 ? "-" : "";
        ASSERT_EQ(registro(registrata.numreg), QStringList({"22  22 " + s + "220", "45  4.5 " + s + "0.45"}));
        impostaaliquota22(21);

        chiavericerca = registrata.numreg;
        std::unique_ptr<FinestraRevisione> w(c.finestra());
        attiva(*w);
        const auto prima = stato();
        risposte.atteso(ui::esclamazione, errore,
                        "L'aliquota del codice iva 22 è stata modificata: inserire di nuovo il codice");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        risposte.verifica();
        EXPECT_EQ(stato(), prima);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->corpo->codiva[0]->hasFocus());
        EXPECT_EQ(w->corpo->importoiva[0]->text(), "220,00");

        // The code entered again: 210,00 at 21.
        QTest::keyClick(w->corpo->codiva[0], Qt::Key_Tab);
        EXPECT_EQ(w->corpo->importoiva[0]->text(), "210,00");
        w->text6->setText("1.220,45");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        risposte.verifica();
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(registro(registrata.numreg), QStringList());
        EXPECT_EQ(registro(registrata.numreg, true), QStringList({"22  21 " + s + "210", "45  4.5 " + s + "0.45"}));
        impostaaliquota22(22);
    }
}
