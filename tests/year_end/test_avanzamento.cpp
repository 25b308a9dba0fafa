// The long runs of the year's end on a company large enough for them to
// last: each shows how far it is while it goes, the windows are repainted,
// the window does nothing else meanwhile, and the result is the one of the
// run that reports to nobody.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "year_end/apanno.h"
#include "year_end/finanno.h"
#include "year_end/trapa.h"
#include "archives/riporti.h"
#include "companies/manutenzioneprova.h"
#include "support/osservatore.h"

namespace {

// Where the pictures taken in the middle of a run go: the build tree's
// temporary folder, to be looked at.
QString immagine(const char* nome) { return QDir::tempPath() + "/vesko-" + nome; }

recarticolo articolo(int i) {
    recarticolo a;
    a.codice = QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0'));
    a.descrizione = "Articolo " + a.codice;
    a.esistenza = i % 17;
    a.carico = 3;
    a.ultimoprezzoacquisto = 1000 + i;
    return a;
}

class Lunghe : public ManutenzioneProva {
public:
    // Articles enough for the opening of the year to last a while, written
    // in one transaction.
    static constexpr int articoli = 60;
    void SetUp() override {
        ManutenzioneProva::SetUp();
        progressivo("conto", 137);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h}), 0);
        for (int i = 0; i < articoli; ++i) {
            const recarticolo a = articolo(i);
            ASSERT_EQ(VmxPut(h, a.codice, a, 0), 0);
        }
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    // Every step served, however fast the run.
    const OgniPasso ognipasso;

    static qint64 conti() {
        qint64 n = 0;
        EXPECT_EQ(VmxQuanti(hpc, n), 0);
        return n;
    }

    // The deadlines of 2002, one in three paid.
    static void scadenze2002(int quante) {
        segno("");
        progressivo("scaclird", 0);
        progressivo("scafornrd", 0);
        ASSERT_EQ(creaarchiviazienda(dirdati, "2002", "AB"), 0);
        for (const char* a : {"sd", "sf"}) {
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(dirdati + "2002AB" + a, 0, 3, h, VmxPassword), 0);
            ASSERT_EQ(VmxBeginTrans({h}), 0);
            for (int i = 1; i <= quante; ++i) {
                const QString numero = QString::number(i);
                const QString pagata = i % 3 == 0 ? "20021201" : "";
                const QString chiave = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
                if (QByteArray(a) == "sd")
                    ASSERT_EQ(VmxPut(h, chiave,
                                     scadenzaprova<recscadenzacliente>(numero, "20021115", "00051", 1000 * i,
                                                                       "20021231", pagata, "rb"),
                                     0),
                              0);
                else
                    ASSERT_EQ(VmxPut(h, chiave,
                                     scadenzaprova<recscadenzafornitore>(numero, "20021115", "00052", 1000 * i,
                                                                         "20021231", pagata, "rb"),
                                     0),
                              0);
            }
            ASSERT_EQ(VmxCommitTrans(), 0);
            VmxClose(h);
        }
    }

    template <class R>
    static void svuota(const QString& archivio) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(archivio, 0, 3, h, VmxPassword), 0);
        for (const auto& l : tutti<R>(archivio)) ASSERT_EQ(VmxDelete(h, l.chiave), 0);
        VmxClose(h);
    }

    // The mark of the carry-over in "ct" record "1".
    static void segno(const QString& valore) {
        recesercizio e;
        QString t, k;
        const bool c = VmxGet(hct, 0, 1, "1", t, k, e) == 0;
        e.scadenzetrasferite = valore;
        ASSERT_EQ(VmxPut(hct, "1", e, c ? 2 : 0), 0);
    }

    template <class R>
    static std::vector<QByteArray> righe(const QString& archivio) {
        std::vector<QByteArray> r;
        for (const auto& l : tutti<R>(archivio)) r.push_back(l.chiave.toUtf8() + codifica(l.record).dati);
        return r;
    }

    // The carried deadlines of `archivio`, each as stored but for the run
    // its origin names, which must be the one run the year holds: two runs
    // from the same start differ in that alone.
    template <class R>
    static std::vector<QByteArray> riportate(const QString& archivio) {
        recesercizio e;
        QString t, k;
        EXPECT_EQ(VmxGet(hct, 0, 1, "1", t, k, e), 0);
        EXPECT_EQ(riportidellanno(e), QStringList({e.riservato6}));
        std::vector<QByteArray> r;
        for (auto l : tutti<R>(archivio)) {
            const QString origine = originedi(l.record.riservato10);
            EXPECT_EQ(origine.section(' ', 2, 2), e.riservato6) << l.chiave.toStdString();
            impostaorigine(l.record.riservato10, origine.section(' ', 0, 1) + ' ' + origine.section(' ', 3));
            r.push_back(l.chiave.toUtf8() + codifica(l.record).dati);
        }
        return r;
    }
};

}  // namespace

// The logic alone: the figures go up to the total, and the year opened while
// reporting is byte for byte the one opened without.
TEST_F(Lunghe, LAperturaContaContiEArticoliEScriveLoStesso) {
    RisponditoreScriptato r;
    Ascolto a;
    ASSERT_EQ(aprinuovoanno("2004", true, a.avanzamento()), EsitoNuovoAnno::aperto);
    a.verifica(conti() + articoli);
    const auto pc = righe<recconto>(dirdati + "2004ABpc");
    const auto ma = righe<recarticolo>(dirdati + "2004ABma");
    ASSERT_EQ(ma.size(), size_t(articoli));
    for (const QString& f : VmxArchivi(dirdati, "2004*")) ASSERT_EQ(VmxKill(f), 0);
    ASSERT_EQ(aprinuovoanno("2004", true), EsitoNuovoAnno::aperto);
    EXPECT_EQ(righe<recconto>(dirdati + "2004ABpc"), pc);
    EXPECT_EQ(righe<recarticolo>(dirdati + "2004ABma"), ma);
}

TEST_F(Lunghe, IlTrasferimentoContaOgniScadenzaEScriveLoStesso) {
    scadenze2002(30);
    RisponditoreScriptato r;
    Ascolto a;
    ASSERT_EQ(trasferiscescadenze("2002", true, nullptr, a.avanzamento()), EsitoTrasferimento::trasferito);
    a.verifica(60);
    const auto sd = riportate<recscadenzacliente>(nomearchivio("sd"));
    const auto sf = riportate<recscadenzafornitore>(nomearchivio("sf"));
    ASSERT_EQ(sd.size(), 20u);
    ASSERT_EQ(sf.size(), 20u);
    // Again without anyone listening, from the same start.
    svuota<recscadenzacliente>(nomearchivio("sd"));
    svuota<recscadenzafornitore>(nomearchivio("sf"));
    progressivo("scaclird", 0);
    progressivo("scafornrd", 0);
    // The year as opened anew: the marks the first run left in 2002 name
    // another instance of it.
    ASSERT_EQ(VmxPut(hct, "1", recesercizio{}, 0), 0);
    ASSERT_EQ(trasferiscescadenze("2002", true), EsitoTrasferimento::trasferito);
    EXPECT_EQ(riportate<recscadenzacliente>(nomearchivio("sd")), sd);
    EXPECT_EQ(riportate<recscadenzafornitore>(nomearchivio("sf")), sf);
}

// The windows: the events are served in the middle of the run, the count
// shows, a second click, Escape and a close do nothing, and the run ends
// as it does today.
TEST_F(Lunghe, AperturaNuovoAnnoMostraLAvanzamento) {
    RisponditoreScriptato r;
    r.atteso(ui::domanda, "Vesko", "Confermare l'operazione ?", ui::rsi);
    Apanno w;
    w.show();
    Osservatore o(&w, "Command1", immagine("apanno"));
    clic(w, "Command1");
    r.verifica();
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_TRUE(o.conteggio.endsWith(" di " + QLocale().toString(conti() + articoli)))
        << o.conteggio.toStdString();
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(conti() + articoli, conti() + articoli));
    // Closed once, by the end of the run.
    EXPECT_EQ(o.chiusure, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(tutti<recarticolo>(dirdati + "2004ABma").size(), size_t(articoli));
}

TEST_F(Lunghe, TrasferimentoScadenzarioMostraLAvanzamento) {
    scadenze2002(30);
    RisponditoreScriptato r;
    r.atteso(ui::informazione, "Trasferimento scadenzari", "Scadenze riportate: 40");
    Trapa w;
    w.show();
    Osservatore o(&w, "Command1", immagine("trapa"));
    clic(w, "Command1");
    r.verifica();
    EXPECT_GT(o.inmezzo, 0);
    EXPECT_TRUE(o.provato);
    EXPECT_TRUE(o.conteggio.endsWith(" di 60")) << o.conteggio.toStdString();
    EXPECT_EQ(ui::Progresso::ultimo(), std::make_pair(qint64(60), qint64(60)));
    EXPECT_EQ(o.chiusure, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(tutti<recscadenzacliente>(nomearchivio("sd")).size(), 20u);
    EXPECT_EQ(tutti<recscadenzafornitore>(nomearchivio("sf")).size(), 20u);
}
