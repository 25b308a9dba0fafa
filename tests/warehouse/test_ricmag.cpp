// The rebuild of the article progressives: every kind of movement, the open
// orders, the missing articles, the bar, and a failed read that changes
// nothing.
#include "warehouse/ricmag.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "articles/articoliprova.h"
#include "platform/isam/guasti.h"
#include <QDir>

#include "support/osservatore.h"
#include "support/risponditore.h"
#include "warehouse/ricostruzione.h"

namespace {

const char* const mancante = "Non è stato trovato l'articolo ";

class RicostruzioneProva : public ArticoliProva {
public:
    void SetUp() override {
        ArticoliProva::SetUp();
        // Progressives left by earlier postings, all to be replaced.
        recarticolo a;
        a.codice = "A1";
        a.descrizione = "Vite";
        a.categoria = "VITI";
        a.esistenzainiziale = 10;
        a.carico = 99;
        a.valorecarico = 990;
        a.scarico = 7;
        a.esistenza = 102;
        a.impegnato = 8;
        a.ordinato = 9;
        a.disponibilita = 103;
        a.resoclienti = 1;
        a.valoreresoclienti = 11;
        a.scortaminima = 2;
        a.ultimoprezzoacquisto = 3.5;
        a.ultimadataacquisto = "20030101";
        a.ultimadatavendita = "20030202";
        a.statquantita = 4;
        a.statvalore = 40;
        a.listino[1] = 7.25;
        scriviarticolo(a);
        a = recarticolo{};
        a.codice = "B2";
        a.descrizione = "Dado";
        a.esistenzainiziale = 5;
        a.resofornitori = 3;
        a.valoreresofornitori = 30;
        scriviarticolo(a);
        a = recarticolo{};
        a.codice = "C3";
        a.descrizione = "Rondella";
        a.esistenzainiziale = 7;
        a.carico = 5;
        a.impegnato = 2;
        a.esistenza = 12;
        a.disponibilita = 10;
        scriviarticolo(a);
        prima = tutti<recarticolo>("ma");

        movimento("ca", "A1", 2, 20);
        movimento("cp", "A1", 3, 30);
        movimento("tc", "A1", 1, 10);
        movimento("ts", "A1", 0.5, 5);
        movimento("sc", "A1", 1, 15);
        movimento("sg", "B2", 2, 8);
        movimento("rc", "B2", 1, 4);
        movimento("rf", "A1", 1, 9);
        movimento("xy", "A1", 100, 100);
        movimento("ca", "Z9", 1, 1);
        movimento("ts", "B2", 4, 40);
        scriviprogressivo("mm", 11);

        // An open confirmation: empty and text lines, a missing article,
        // line 100.
        recdocumento d;
        d.numero[2] = "00001";
        riga(d, 1, "A1", 2);
        riga(d, 3, "*", 5);
        riga(d, 4, "**", 6);
        riga(d, 5, "B2", 1.5);
        riga(d, 50, "Y8", 1);
        riga(d, 100, "A1", 1);
        documento(d);
        // Confirmations followed by a delivery note and by an invoice.
        for (int k : {4, 6}) {
            d = recdocumento{};
            d.numero[2] = "00002";
            d.numero[size_t(k)] = "00001";
            riga(d, 1, "A1", 100);
            documento(d);
        }
        // An open supplier order and one followed by its goods-in note.
        d = recdocumento{};
        d.numero[10] = "00001";
        riga(d, 2, "B2", 3);
        riga(d, 100, "A1", 4);
        documento(d);
        d = recdocumento{};
        d.numero[10] = "00002";
        d.numero[11] = "00001";
        riga(d, 1, "B2", 100);
        documento(d);
        // An offer posts nothing.
        d = recdocumento{};
        d.numero[1] = "00001";
        riga(d, 1, "A1", 100);
        documento(d);
    }

    void movimento(const QString& tipo, const QString& codice, double quantita, double valore) {
        recmovimento m;
        m.tipomovimento = tipo;
        m.datamovimento = "20031231";
        m.codicearticolo = codice;
        m.quantita = quantita;
        m.valore = valore;
        scrivi("mm", chiaveotto(++movimenti), m);
    }
    static void riga(recdocumento& d, int i, const QString& codice, double quantita) {
        d.codice[size_t(i)] = codice;
        d.quantita[size_t(i)] = quantita;
    }
    void documento(const recdocumento& d) { scrivi("xx", chiaveotto(++documenti), d); }

    // The articles as the rebuild must leave them: the stored records with
    // only the progressives changed.
    std::vector<QByteArray> attesi() {
        std::map<QString, recarticolo> a;
        for (const auto& l : prima) a[l.chiave] = l.record;
        auto progressivi = [](recarticolo& r, std::array<double, 10> v) {
            r.carico = v[0];
            r.valorecarico = v[1];
            r.scarico = v[2];
            r.valorescarico = v[3];
            r.resoclienti = v[4];
            r.valoreresoclienti = v[5];
            r.resofornitori = v[6];
            r.valoreresofornitori = v[7];
            r.impegnato = v[8];
            r.ordinato = v[9];
        };
        progressivi(a["A1"], {2.0 + 3 + 1 - 0.5, 20.0 + 30 + 10 - 5, 1, 15, 0, 0, 1, 9, 2.0 + 1, 4});
        a["A1"].esistenza = 10 + 5.5 - 1 - 1;
        a["A1"].disponibilita = 13.5 - 3 + 4;
        progressivi(a["B2"], {-4, -40, 2, 8, 1, 4, 0, 0, 1.5, 3});
        a["B2"].esistenza = 5 - 4 + 1 - 2;
        a["B2"].disponibilita = 0 - 1.5 + 3;
        progressivi(a["C3"], {});
        a["C3"].esistenza = 7;
        a["C3"].disponibilita = 7;
        std::vector<QByteArray> v;
        for (const auto& [k, r] : a) v.push_back(k.toUtf8() + '|' + codifica(r).dati);
        return v;
    }
    std::vector<QByteArray> articoli() {
        std::vector<QByteArray> v;
        for (const auto& l : tutti<recarticolo>("ma")) v.push_back(l.chiave.toUtf8() + '|' + codifica(l.record).dati);
        return v;
    }
    static void avvisi(RisponditoreScriptato& r) {
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(mancante) + "Z9");
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(mancante) + "Y8");
    }

    std::vector<Letto<recarticolo>> prima;
    int movimenti = 0, documenti = 0;
};

}  // namespace

TEST_F(RicostruzioneProva, OkRicostruisceEChiudeLaFinestra) {
    RisponditoreScriptato r;
    // The bar shown at every step, not only every tenth of a second.
    const OgniPasso ognipasso;
    RICMAG w;
    EXPECT_EQ(w.windowTitle(), "Ricostruzione progressivi magazzino");
    attiva(w);
    QLabel* l = figlio<QLabel>(w, "Label1");
    EXPECT_EQ(l->text(), "Ricostruzione dei progressivi del magazzino");
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QProgressBar* b = figlio<QProgressBar>(w, "ProgressBar1");
    std::vector<int> valori;
    QObject::connect(b, &QProgressBar::valueChanged, [&](int v) { valori.push_back(v); });
    avvisi(r);
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
    EXPECT_EQ(articoli(), attesi());
    // Twice counter "mm"; one step per read of "mm" (11 and the end) and of
    // "xx" (6 and the end).
    EXPECT_EQ(b->maximum(), 22);
    ASSERT_EQ(valori.size(), 19u);
    EXPECT_EQ(valori.back(), 19);
    EXPECT_EQ(r.puntatori, (std::vector<ui::Puntatore>{ui::clessidra, ui::normale}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // Run again: the same articles, the same warnings.
    avvisi(r);
    EXPECT_TRUE(ricostruisciprogressivi());
    r.verifica();
    EXPECT_EQ(articoli(), attesi());
}

// Another workstation's load, written once the movements are summed, and
// its open confirmation (one line's article missing), once the documents
// are: both summed again before the rewrite, each missing article warned of
// once.
TEST_F(RicostruzioneProva, ScrittiNelFrattempoSommatiDiNuovo) {
    RisponditoreScriptato r;
    avvisi(r);
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(mancante) + "Y8");
    EXPECT_TRUE(ricostruisciprogressivi([&](qint64 n) {
        // 11 movements and the end, then 6 documents and the end.
        if (n == 12) movimento("ca", "A1", 1, 10);
        if (n == 19) {
            recdocumento d;
            d.numero[2] = "00003";
            riga(d, 1, "A1", 1);
            riga(d, 2, "Y8", 1);
            documento(d);
        }
    }));
    r.verifica();
    EXPECT_EQ(r.beeps, 3);
    recarticolo a1;
    for (const auto& l : tutti<recarticolo>("ma"))
        if (l.chiave == "A1") a1 = l.record;
    EXPECT_EQ(a1.carico, 6.5);
    EXPECT_EQ(a1.valorecarico, 65);
    EXPECT_EQ(a1.impegnato, 4);
    EXPECT_EQ(a1.esistenza, 14.5);
    EXPECT_EQ(a1.disponibilita, 14.5);
    // A rebuild alone changes nothing.
    const std::vector<QByteArray> dopo = articoli();
    avvisi(r);
    r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(mancante) + "Y8");
    EXPECT_TRUE(ricostruisciprogressivi());
    r.verifica();
    EXPECT_EQ(articoli(), dopo);
}

// A movement written at another workstation while the movements are being
// summed, and taken away again once they are, neither touching the article:
// met by the sum but gone from the archive, it is not counted.
TEST_F(RicostruzioneProva, UnMovimentoScrittoEToltoDuranteLaSommaNonConta) {
    RisponditoreScriptato r;
    avvisi(r);
    QString chiave;
    EXPECT_TRUE(ricostruisciprogressivi([&](qint64 n) {
        // 11 movements, the one added and the end, then 6 documents.
        if (n == 2) {
            movimento("ca", "A1", 100, 1000);
            chiave = chiaveotto(movimenti);
        }
        if (n == 13) {
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(nomearchivio("mm"), 0, 3, h, VmxPassword), 0);
            ASSERT_EQ(VmxDelete(h, chiave), 0);
            ASSERT_EQ(VmxClose(h), 0);
        }
    }));
    r.verifica();
    EXPECT_EQ(articoli(), attesi());
}

TEST_F(RicostruzioneProva, LaBarraNonSuperaIlMassimo) {
    for (int contatore : {0, 3}) {
        RisponditoreScriptato r;
        scriviprogressivo("mm", contatore);
        RICMAG w;
        QProgressBar* b = figlio<QProgressBar>(w, "ProgressBar1");
        int massimo = 0;
        QObject::connect(b, &QProgressBar::valueChanged, [&](int v) { massimo = std::max(massimo, v); });
        avvisi(r);
        QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
        r.verifica();
        // A counter at 0 leaves the bar's own maximum; 19 reads fit in it.
        EXPECT_EQ(b->maximum(), contatore ? 6 : 100);
        EXPECT_EQ(b->value(), contatore ? 6 : 19);
        EXPECT_EQ(massimo, b->value());
        EXPECT_EQ(articoli(), attesi());
    }
}

TEST_F(RicostruzioneProva, AnnullaEdEscNonCambianoNulla) {
    const std::vector<QByteArray> iniziali = articoli();
    for (bool esc : {false, true}) {
        RisponditoreScriptato r;
        RICMAG w;
        attiva(w);
        if (esc)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            QTest::mouseClick(figlio<QPushButton>(w, "Command2"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(figlio<QPushButton>(w, "Command2")->text(), "&Annulla");
        EXPECT_EQ(articoli(), iniziali);
    }
}

// A read that fails (status 13) ends its scan with one report and changes no
// article, in each of the scans and in the rewrite.
TEST_F(RicostruzioneProva, UnaLetturaFallitaNonCambiaNulla) {
    const std::vector<QByteArray> iniziali = articoli();
    const struct {
        const char* archivio;
        int ennesima;
        const char* operazione;
        const char* nome;
        int posizione;
        int avvisi;
    } casi[] = {
        // The codes, read in one walk (each record one read).
        {"ma", 1, "lettura dati", "magazzino", 1228, 0},
        {"mm", 4, "lettura dati", "movim. magazzino", 1929, 0},
        {"xx", 3, "lettura dati", "documenti", 1930, 2},
        // The articles read again, in one walk, for the rewrite: the first
        // read after the first walk's (0 stands for it).
        {"ma", 0, "lettura dati", "magazzino", 1228, 2},
    };
    for (const auto& c : casi) {
        RisponditoreScriptato r;
        if (c.avvisi) avvisi(r);
        const int ennesima = c.ennesima ? c.ennesima : int(iniziali.size()) + 1;
        VmxArmaGuasto(nomearchivio(c.archivio), VmxChiamata::get, ennesima, 13);
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                 rapporto(13, c.operazione, c.nome, c.posizione));
        EXPECT_FALSE(ricostruisciprogressivi());
        r.verifica();
        VmxDisarmaGuasti();
        EXPECT_EQ(articoli(), iniziali) << c.archivio << c.ennesima;
    }
}

TEST_F(RicostruzioneProva, UnaRiscritturaFallitaNonCambiaNulla) {
    const std::vector<QByteArray> iniziali = articoli();
    RisponditoreScriptato r;
    avvisi(r);
    VmxArmaGuasto(nomearchivio("ma"), VmxChiamata::put, 2, 13);
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             rapporto(13, "registrazione dati", "magazzino", 1228));
    EXPECT_FALSE(ricostruisciprogressivi());
    r.verifica();
    EXPECT_EQ(articoli(), iniziali);
}

// While the rebuild runs, the window is repainted with its bar moving, and
// a second OK, Escape or "&Annulla"'s close do nothing; the articles are
// those of a rebuild that shows nothing.
TEST_F(RicostruzioneProva, LaBarraSiMuoveELaFinestraNonRispondeDuranteLaRicostruzione) {
    const OgniPasso ognipasso;
    RisponditoreScriptato r;
    RICMAG w;
    attiva(w);
    Osservatore o(&w, "Command1", QDir::tempPath() + "/vesko-ricmag");
    avvisi(r);
    QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
    r.verifica();
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_EQ(o.chiusure, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Every read counted: 11 movements and the end, 6 documents and the end.
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(19), qint64(22)));
    EXPECT_EQ(figlio<QProgressBar>(w, "ProgressBar1")->value(), 19);
    EXPECT_EQ(articoli(), attesi());
}
