// Warnings for registrations in a period already printed finally, and the
// VAT registers' total of an account.
#include "archives/avvisi.h"

#include "aziendaprova.h"
#include "support/risponditore.h"

namespace {

class Avvisi : public AziendaProva {
public:
    void SetUp() override {
        AziendaProva::SetUp();
        const char* nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                              "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
        for (int m = 1; m <= 12; ++m) mesi[m] = nomi[m - 1];
    }
};

const QString attenzione = "ATTENZIONE";

// A register row posted to `conto`; its VAT never counts.
template <class R>
R riga(const char* conto, double imponibile, double altri) {
    R r;
    r.contropartita = conto;
    r.imponibile = imponibile;
    r.imposta = 99;
    r.altriimporti = altri;
    return r;
}

}  // namespace

TEST_F(Avvisi, RegistroAcquistiStampato) {
    struct Caso {
        const char* contatore;
        const char* segno;  // text of the mark the counter names
        const char* data;
        const char* mese;  // nullptr: no warning
    };
    const Caso casi[] = {
        {"prot1", "", "15/05/2003", nullptr},       {"prot1", "05", "15/05/2003", "Maggio"},
        {"prot1", "05", "03/04/2003", "Maggio"},    {"prot1", "05", "02/06/2003", nullptr},
        {"prot2", "12", "10/12/2003", "Dicembre"},  {"prot1", "13", "10/12/2003", nullptr},
        {"prot1", "00", "10/12/2003", nullptr},     {"prot1", "5", "03/04/2003", nullptr},
        {"prot1", "ab", "03/04/2003", nullptr},     {"prot1", "05", "3/4", nullptr},
        {"prot1", "05", "", nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.segno) + " " + c.data);
        const QString regia = QString("regia") + QString(c.contatore).back();
        scriviprogressivo(regia, 0, c.segno);
        RisponditoreScriptato r;
        if (c.mese)
            r.atteso(ui::esclamazione, attenzione,
                     QString("Il registro iva acquisti è stato stampato al mese di ") + c.mese);
        contatoreprotocollo = c.contatore;
        QString data = c.data;
        avvisoregistroacquisti(data);
        EXPECT_EQ(r.beeps, c.mese ? 1 : 0);
        EXPECT_EQ(data, c.data);
    }
}

// A month is settled definitively when its balance in "si", or a later
// month's, is not 0; the previous year's credit (13) settles no month.
// The one rule of a change to a VAT row tells the final print first, then
// the settlement; the takings (no mark) only the settlement.
TEST_F(Avvisi, MeseChiuso) {
    const QString marzo = "La liquidazione iva del mese di Marzo è stata memorizzata come definitiva";
    // No record "1" yet: nothing settled.
    EXPECT_EQ(meseliquidato("10/03/2003"), 0);
    recsaldiiva saldi;
    saldi.saldo[13] = 50;
    scrivi("si", "1", saldi);
    EXPECT_EQ(meseliquidato("10/01/2003"), 0);
    saldi.saldo[3] = -22;
    scrivi("si", "1", saldi);
    const struct {
        const char* data;
        int mese;
    } casi[] = {{"10/03/2003", 3}, {"31/01/2003", 1}, {"01/04/2003", 0}, {"10/13/2003", 0}, {"", 0}, {"3/3", 0}};
    for (const auto& c : casi) EXPECT_EQ(meseliquidato(c.data), c.mese) << c.data;
    EXPECT_EQ(testomeseliquidato(3), marzo);

    scriviprogressivo("regiv1", 0, "03");
    EXPECT_EQ(avvisimesechiuso("regiv1", true, "15/03/2003"),
              QStringList({"Il registro iva vendite è stato stampato al mese di Marzo", marzo}));
    EXPECT_EQ(avvisimesechiuso("", false, "15/03/2003"), QStringList({marzo}));
    EXPECT_EQ(avvisimesechiuso("regiv1", true, "15/04/2003"), QStringList());
}

// A mark that is missing is reported, and the text the counter buffer held
// from before is not taken for it.
TEST_F(Avvisi, SegnoMancanteNonAvvisa) {
    bufprr = {0, "12"};
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(1, "lettura dati", "progressivi", 56));
    contatoreprotocollo = "prot3";
    QString data = "10/05/2003";
    avvisoregistroacquisti(data);
    EXPECT_EQ(r.beeps, 1);
}

TEST_F(Avvisi, Giornale) {
    struct Caso {
        const char* segno;
        const char* data;
        bool avvisa;
    };
    const Caso casi[] = {
        {"", "15/05/2003", false}, {"", "", false}, {"20030331", "31/03/2003", true},
        {"20030331", "02/01/2003", true}, {"20030331", "01/04/2003", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.segno) + " " + c.data);
        scriviprogressivo("giornale", 0, c.segno);
        RisponditoreScriptato r;
        if (c.avvisa)
            r.atteso(ui::esclamazione, attenzione, "Il giornale di contabilità è stato stampato al 31/03/2003");
        QString data = c.data;
        avvisogiornale(data);
        EXPECT_EQ(r.beeps, c.avvisa ? 1 : 0);
    }
}

TEST_F(Avvisi, TotaleIvaConto) {
    scrivi("ia", " 1", riga<recivaacquisti>("00060", 0.1, 0.2));
    scrivi("ia", " 2", riga<recivaacquisti>("00061", 500, 0));
    scrivi("ia", " 3", riga<recivaacquisti>("00060", 100, 0));
    scrivi("iv", " 4", riga<recivavendite>("00059", 700, 0));
    scrivi("iv", " 5", riga<recivavendite>("00060", -40.5, 0));  // a credit note
    scrivi("ic", " 6", riga<recivacorrispettivi>("00060", 10, 1.15));
    scrivi("ic", " 7", riga<recivacorrispettivi>("00070", 12.5, 0));
    scrivi("ic", " 8", riga<recivacorrispettivi>("00070", 7.5, 0.25));
    scrivi("ia", " 9", riga<recivaacquisti>("00080", 0.1, 0));
    scrivi("iv", " 10", riga<recivavendite>("00080", 0.2, 0));
    struct Caso {
        const char* conto;
        double totale;
    };
    const Caso casi[] = {{"00060", 70.95}, {"00070", 20.25}, {"00061", 500}, {"00062", 0}, {"00080", 0.3}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.conto);
        RisponditoreScriptato r;
        totaleconto = 0;
        appoggio2 = c.conto;
        totaleivaconto();
        EXPECT_EQ(totaleconto, c.totale);
    }
}
