// Exit: the question, the closing of the other windows, the archives and "www".
#include <QAction>
#include <QCloseEvent>
#include <QDir>

#include <utility>
#include <vector>

#include "platform/file/filecartella.h"
#include "principale.h"

namespace {

const char* const domanda = "Le finestre non risultano tutte chiuse. Terminare Vesko";

// A window that counts its closing steps and may refuse to close.
class Finestra : public QWidget {
public:
    Finestra(int* chiusure, bool rifiuta) : chiusure_(chiusure), rifiuta_(rifiuta) {}
    void closeEvent(QCloseEvent* e) override {
        ++*chiusure_;
        if (rifiuta_) e->ignore();
    }

private:
    int* chiusure_;
    bool rifiuta_;
};

class Uscita : public Principale {
public:
    void SetUp() override {
        Principale::SetUp();
        crea("dataz");
        crea("civa");
        ASSERT_EQ(VmxOpen(dirdati + "dataz", 0, 3, hdataz, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(dirdati + "civa", 0, 3, hciva, VmxPassword), 0);
        aziendaaperta();
        bufdatazr.ragionesociale = QString::fromUtf8("Ferramenta Rossi & C. Snc – Città");
    }
    void archivichiusi() {
        for (qint32 h : {hdataz, hciva, hct, hpc, hpr}) EXPECT_EQ(VmxFlush(h), 4);
    }
    void archiviaperti() {
        for (qint32 h : {hdataz, hciva, hct, hpc, hpr}) EXPECT_EQ(VmxFlush(h), 0);
    }
};

TEST_F(Uscita, SoloLaFinestraPrincipaleNessunaDomanda) {
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    f.findChild<QAction*>("ma2")->trigger();
    EXPECT_TRUE(terminato());
    archivichiusi();
    EXPECT_EQ(www(), QString::fromUtf8("Ferramenta Rossi & C. Snc – Città\r\n").toUtf8());
    EXPECT_TRUE(f.isHidden());
}

TEST_F(Uscita, ConAltreFinestreRispostaNo) {
    int chiusure = 0;
    registrafinestra("AGENDA", [&] { return new Finestra(&chiusure, false); });
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("magend")->trigger();
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", domanda, ui::rno);
    r.atteso(ui::domanda, "Vesko", domanda, ui::rno);
    f.findChild<QAction*>("p4")->trigger();
    EXPECT_FALSE(f.close());  // the close box asks too, and stays open
    EXPECT_EQ(r.beeps, 2);
    ASSERT_EQ(r.ricevuti.size(), 2u);
    EXPECT_EQ(r.ricevuti[0].pulsanti, ui::sino);
    EXPECT_EQ(r.ricevuti[0].predefinito, 2);
    EXPECT_FALSE(terminato());
    EXPECT_FALSE(f.isHidden());
    EXPECT_EQ(chiusure, 0);
    archiviaperti();
    EXPECT_FALSE(QFile::exists(dirdati + "www"));
}

TEST_F(Uscita, RispostaSiChiudePrimaLeFinestre) {
    int chiusure = 0;
    registrafinestra("AGENDA", [&] { return new Finestra(&chiusure, false); });
    registrafinestra("EMDOC", [&] { return new Finestra(&chiusure, false); });
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("magend")->trigger();
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(chiusure, 1);  // its own closing steps ran
    EXPECT_TRUE(terminato());
    archivichiusi();
    EXPECT_EQ(www(), QString::fromUtf8("Ferramenta Rossi & C. Snc – Città\r\n").toUtf8());
}

TEST_F(Uscita, FinestraCheRifiutaAnnullaLUscita) {
    int chiusure = 0;
    registrafinestra("AGENDA", [&] { return new Finestra(&chiusure, true); });
    MDIForm1 f;
    f.show();
    f.findChild<QAction*>("magend")->trigger();
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", domanda, ui::rsi);
    f.findChild<QAction*>("ma2")->trigger();
    EXPECT_EQ(chiusure, 1);
    EXPECT_FALSE(terminato());
    EXPECT_FALSE(f.isHidden());
    archiviaperti();
    EXPECT_FALSE(QFile::exists(dirdati + "www"));
}

TEST_F(Uscita, WwwNonScrivibile) {
    ASSERT_TRUE(QDir().mkdir(dirdati + "www"));  // a folder where the file should go
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko",
             QString::fromUtf8("Non è stato possibile scrivere il file ") + dirdati +
                 QString::fromUtf8("www: al prossimo avvio non sarà proposta l'azienda in uso."));
    f.findChild<QAction*>("ma2")->trigger();
    EXPECT_TRUE(terminato());
    archivichiusi();
}

}  // namespace

namespace {

std::vector<std::pair<PassoScrittura, QString>> passiwww;
void annotawww(PassoScrittura passo, const QString& percorso) { passiwww.emplace_back(passo, percorso); }

}  // namespace

// "www" is replaced whole at the exit, as every file the program replaces:
// written aside and synced, renamed over the old one, its folder synced; a
// power cut leaves the company of the last run or of this one, never none.
TEST_F(Uscita, WwwSostituitoInteroESincronizzatoConLaCartella) {
    {
        QFile vecchio(dirdati + "www");
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("Azienda di ieri\r\n");
    }
    MDIForm1 f;
    f.show();
    RisponditoreScriptato r;
    passiwww.clear();
    osservascritture(annotawww);
    f.findChild<QAction*>("ma2")->trigger();
    osservascritture(nullptr);
    EXPECT_TRUE(terminato());
    EXPECT_EQ(www(), QString::fromUtf8("Ferramenta Rossi & C. Snc – Città\r\n").toUtf8());
    const QString www = QDir::cleanPath(dirdati + "www");
    ASSERT_EQ(passiwww.size(), 3u);
    EXPECT_EQ(passiwww[0].first, PassoScrittura::filesincronizzato);
    EXPECT_TRUE(QDir::cleanPath(passiwww[0].second).startsWith(www + ".nuovo-"));
    EXPECT_EQ(passiwww[1].first, PassoScrittura::rinominato);
    EXPECT_EQ(QDir::cleanPath(passiwww[1].second), www);
    EXPECT_EQ(passiwww[2].first, PassoScrittura::cartellasincronizzata);
    EXPECT_EQ(QDir(dirdati).entryList({"www*"}, QDir::AllEntries | QDir::Hidden), QStringList({"www"}));
}
