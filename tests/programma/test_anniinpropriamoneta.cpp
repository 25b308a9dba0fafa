// One shop's years in a folder whose installation is in euro: 1999 kept in
// lire (a year of before the money was recorded), 2000 opened from it as it
// was, 2001 opened from 2000 with "Converti in Euro", 2010 kept in euro. Each
// year chosen in "Scelta azienda" prints its statistics and annual lists in
// its own money: 1999 in lire without decimals, 2010 in euro with the cents.
#include <QComboBox>
#include <QRegularExpression>

#include "companies/archiviazienda.h"
#include "year_end/finanno.h"
#include "annual_lists/elc.h"
#include "archives/aziendaprova.h"
#include "archives/moneta.h"
#include "finestreprova.h"
#include "platform/controls/campotesto.h"
#include "platform/print/superficie.h"
#include "statistics/finestrastatistica.h"

namespace anniinpropriamoneta {

class AnniInPropriaMoneta : public FinestreProva {
public:
    // A year as an older program left it: its archives, no money recorded;
    // a customer, an article, a sale of two pieces for `valore` on 15 March
    // and its row of the sales VAT register at 20 %.
    static void anno(const QString& a, double valore, double imposta) {
        std::vector<PassoCreazione> falliti;
        creaannoazienda(pianonuovoanno(50), a, "AB", [&](const PassoCreazione& p) { falliti.push_back(p); });
        ASSERT_TRUE(falliti.empty()) << a.toStdString();
        // The sample company's chart, its revenue account included.
        for (const auto& l : tutti<recconto>(nomearchivio("pc", ProgrammaProva::anno(), "AB")))
            metti(nomearchivio("pc", a, "AB"), l.chiave, l.record);
        recconto cliente;
        cliente.descrizione = "Rossi Mario";
        cliente.tipo = "c";
        cliente.citta = "Bergamo";
        cliente.partitaiva = "01234567890";
        metti(nomearchivio("pc", a, "AB"), "00100", cliente);
        recarticolo vite;
        vite.codice = "A1";
        vite.descrizione = "Vite";
        vite.codiceiva = "20";
        metti(nomearchivio("ma", a, "AB"), "A1", vite);
        recmovimento m;
        m.tipomovimento = "sc";
        m.datamovimento = a + "0315";
        m.numerodocumento = "1";
        m.codicearticolo = "A1";
        m.quantita = 2;
        m.valore = valore;
        m.intestatario = "00100";
        metti(nomearchivio("mm", a, "AB"), "00000001", m);
        recivavendite r;
        r.intestatario = "00100";
        r.numerodocumento = "00001";
        r.datadocumento = "15/03/" + a;
        r.imponibile = valore;
        r.codiceiva = "20";
        r.aliquota = " 20";
        r.imposta = imposta;
        metti(nomearchivio("iv", a, "AB"), "00000001", r);
    }

    // "Apertura archivi nuovo anno" run in year `da`, converted or not.
    static void apri(const QString& da, bool converti) {
        annolavoro = da;
        for (auto [codice, h] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
            ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, *h, VmxPassword), 0) << codice;
        impostamonetaannolavoro();
        const EsitoNuovoAnno esito = aprinuovoanno(QString::number(da.toInt() + 1), converti);
        for (qint32* h : {&hct, &hpc, &hpr}) {
            VmxClose(*h);
            *h = 0;
        }
        ASSERT_EQ(esito, EsitoNuovoAnno::aperto);
    }

    void primadellavvio() override {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "param", 0, 3, h, VmxPassword), 0);
        QString trovata, primaria;
        ASSERT_EQ(VmxGet(h, 0, 1, "1", trovata, primaria, bufparamr), 0);
        VmxClose(h);
        ASSERT_EQ(bufparamr.euro, 1);
        anno("1999", 30000, 6000);
        anno("2010", 15.49, 3.10);
        codazienda = "AB";
        RisponditoreScriptato r;
        apri("1999", false);
        apri("2000", true);
        r.verifica();
    }

    // "&Scelta azienda", the company kept, the year `scelto`.
    void scegli(const QString& scelto) {
        QTimer::singleShot(0, [scelto] {
            QWidget* scelta = QApplication::activeModalWidget();
            ASSERT_NE(scelta, nullptr);
            ASSERT_EQ(scelta->objectName(), "SCELTA");
            auto* anni = trova<QComboBox>(scelta, "Combo2");
            anni->setCurrentIndex(anni->findText(scelto));
            ASSERT_EQ(anni->currentText(), scelto);
            QTest::mouseClick(trova<QPushButton>(scelta, "Command1"), Qt::LeftButton);
        });
        ProgrammaProva::scegli("ma1");
        ASSERT_EQ(annolavoro, scelto);
    }

    static const VoceMenu& voce(const char* nome) {
        for (const VoceMenu& v : vocimenu())
            if (QLatin1String(v.nome) == QLatin1String(nome)) return v;
        ADD_FAILURE() << nome;
        return vocimenu().front();
    }

    // The pages of "Venduto per articolo" of A1 over March and of "Stampa
    // allegato clienti" with no codes in the columns.
    std::vector<std::vector<QStringList>> stampe(const QString& a) {
        std::vector<std::vector<QStringList>> documenti;
        stampa::installadestinazione([&](const stampa::Documento& d, stampa::Modo) { documenti.push_back(d.pagine); });
        EXPECT_TRUE(usa(voce("ma16a"), [&](QWidget* w) {
            auto* f = qobject_cast<FinestraStatistica*>(w);
            ASSERT_NE(f, nullptr);
            f->text1->setText("A1");
            f->text2->impostatesto("01/03/" + a);
            f->text3->impostatesto("31/03/" + a);
            QTest::mouseClick(f->Command1, Qt::LeftButton);
        }));
        EXPECT_TRUE(usa(voce("me9"), [&](QWidget* w) {
            QTest::mouseClick(trova<QPushButton>(w, "Command1"), Qt::LeftButton);
        }));
        stampa::installadestinazione({});
        return documenti;
    }

};

}  // namespace anniinpropriamoneta

using namespace anniinpropriamoneta;

TEST_F(AnniInPropriaMoneta, OgniAnnoStampaNellaSuaMoneta) {
    RisponditoreScriptato r;
    // What each opening recorded: 2000 as 1999 was, 2001 converted.
    for (const auto& [a, moneta] : {std::pair{"2000", 0}, {"2001", 1}}) {
        qint32 valore = -1;
        for (const auto& l : tutti<recprogressivo>(nomearchivio("pr", a, "AB")))
            if (l.chiave == contatoremoneta) valore = l.record.valore;
        EXPECT_EQ(valore, moneta) << a;
    }
    const struct {
        const char* anno;
        qint16 euro;
    } scelte[] = {{"1999", 0}, {"2000", 0}, {"2001", 1}, {"2010", 1}};
    for (const auto& s : scelte) {
        scegli(s.anno);
        EXPECT_EQ(euro, s.euro) << s.anno;
    }

    // Each year's sale and row as its prints show them: 1999 in lire,
    // whole, as in its own time; 2010 in euro with the cents.
    const struct {
        const char* anno;
        const char* valore;  // the sale, the statistic's total, the list's (A)
        const char* imposta;
        const char* zero;
        const char* totale;
    } anni[] = {{"1999", "30.000", "6.000", "0", "36.000"}, {"2010", "15,49", "3,10", "0,00", "18,59"}};
    const QString regola(95, QChar(0xAF));
    for (const auto& a : anni) {
        SCOPED_TRACE(a.anno);
        scegli(a.anno);
        const auto documenti = stampe(a.anno);
        ASSERT_EQ(documenti.size(), 2u);
        ASSERT_EQ(documenti[0].size(), 1u);
        ASSERT_EQ(documenti[1].size(), 1u);

        // "Venduto per articolo": from its column heading on.
        const QStringList statistica = documenti[0][0];
        ASSERT_GE(statistica.size(), 4);
        EXPECT_EQ(statistica.mid(4),
                  QStringList({"Data       Cliente                         Città                         Quantità       Valore",
                               QString("15/03/") + a.anno + " Rossi Mario                     Bergamo                  " +
                                   QString("2,00").rightJustified(13) + QString(a.valore).rightJustified(13),
                               regola, "Totale quantità:" + QString("2,00").rightJustified(15),
                               "Totale valore:  " + QString(a.valore).rightJustified(15), regola}));

        // "Stampa allegato clienti": from the customer's figures on.
        const QStringList allegato = documenti[1][0];
        const qsizetype cliente = allegato.indexOf(QRegularExpression("     Rossi Mario .*"));
        ASSERT_GE(cliente, 0);
        auto importi = [](const char* testa, const char* a, const char* b, const char* c, const char* d) {
            return QString(testa).leftJustified(16) + QString(a).rightJustified(19) + QString(b).rightJustified(20) +
                   QString(c).rightJustified(20) + QString(d).rightJustified(20);
        };
        EXPECT_EQ(allegato.mid(cliente + 1),
                  QStringList({importi("   1 01234567890", a.valore, a.imposta, a.zero, a.totale),
                               importi("     PF", a.zero, a.zero, a.zero, a.zero), regola,
                               importi("Riporti prec.", a.zero, a.zero, a.zero, a.zero),
                               importi("Totali", a.valore, a.imposta, a.zero, a.totale), regola}));
    }
    r.verifica();
}
