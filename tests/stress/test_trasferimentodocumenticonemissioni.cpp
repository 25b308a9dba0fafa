// "Trasferimento documenti" into 2004 run again and again while one
// workstation issues order confirmations in 2003 (taking 2003's counter
// "xx") and another issues invoices in 2004 (taking 2004's): each run
// carries every confirmation open when it began, once, or says in words why
// it carried nothing; every document of the other workstations is stored,
// or refused in words, never with a bare archive status.
#include <poll.h>
#include <unistd.h>

#include <QFile>
#include <QTextStream>

#include <set>

#include "year_end/finanno.h"
#include "archives/riporti.h"
#include "documents/tipi.h"
#include "stress/esitipostazioni.h"
#include "stress/figliprova.h"
#include "support/risponditore.h"
#include "warehouse/tradocs.h"

namespace trasferimentoconemissioni {

constexpr int trasferimenti = 12;

const QStringList documentiinuso = {
    QStringLiteral("I documenti dell'anno 2003 sono in uso in un'altra postazione: riprovare tra poco"),
    QStringLiteral("I documenti dell'anno 2004 sono in uso in un'altra postazione: riprovare tra poco"),
};

bool richiesto(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}


class TrasferimentoConEmissioni : public FigliProva {
protected:
    void SetUp() override {
        FigliProva::SetUp();
        scrivi("ct", "1", recesercizio{});
        scriviprogressivo("conto", 99);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        // Open confirmations to carry.
        for (int n = 1; n <= 10; ++n) ASSERT_TRUE(emetti(2, n, "10/11/2003"));
        ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        VmxClose(hct);
        hct = 0;
    }
    void TearDown() override {
        VmxClose(hct);
        hct = 0;
        FigliProva::TearDown();
    }

    // Document `n` of option `opzione` dated `data` to Rossi Mario, A1 1 x
    // 10,00 + VAT 20 %.
    static bool emetti(qint16 opzione, int n, const QString& data) {
        Emissione f = emissione(opzione, QString::number(n), "Rossi Mario");
        f.data = data;
        riga(f, 1, "A1", 1, 10);
        slot(f, 1, 10, 2);
        f.editor.totalemerce = 10;
        f.editor.totalefattura = 12;
        return registradocumento(f, [] { return false; }).esito == EsitoRegistrazione::registrato;
    }

    // A workstation of the working year issuing documents of option
    // `opzione` dated `data` until `ferma` says stop, telling `avviata`
    // after its third; `esiti` gets one line each: number, outcome (s
    // stored, n not), the last box's title and text.
    pid_t postazione(qint16 opzione, const QString& data, int avviata, int ferma, const QString& esiti) {
        return avvia(0, [=] {
            static Persona persona;
            ui::installarisponditore(&persona);
            QFile f(esiti);
            if (!f.open(QIODevice::WriteOnly)) return 2;
            QTextStream out(&f);
            char c = 'a';
            for (int n = 100; !richiesto(ferma); ++n) {
                persona.visti.clear();
                const bool registrato = emetti(opzione, n, data);
                const ui::Messaggio m = persona.visti.empty() ? ui::Messaggio{} : persona.visti.back();
                out << n << '\t' << (registrato ? 's' : 'n') << '\t' << m.titolo << '\t'
                    << QString(m.testo).replace('\n', ' ').replace('\r', ' ') << '\n';
                out.flush();
                if (n == 102 && write(avviata, &c, 1) != 1) return 3;
            }
            return 0;
        });
    }



    // 2004 as before any transfer: none of 2003's confirmations, its mark
    // unset, no identity, so the marks the last run left in 2003 name
    // another instance of 2004.
    static void azzera2004() {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("xx", "2004", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxBeginTrans({h, hct}), 0);
        for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2004", "AB")))
            if (l.record.data[2].startsWith("2003")) {
                EXPECT_EQ(VmxDelete(h, l.chiave), 0);
            }
        recesercizio e = marca();
        e.documentitrasferiti.clear();
        e.scadenzetrasferite.clear();
        e.riservato6.clear();
        EXPECT_EQ(VmxPut(hct, "1", e, 2), 0);
        ASSERT_EQ(VmxCommitTrans(), 0);
        VmxClose(h);
    }

    static recesercizio marca() {
        recesercizio e;
        QString trovata, chiave;
        EXPECT_EQ(VmxGet(hct, 0, 1, "1", trovata, chiave, e), 0);
        return e;
    }

    // The confirmations of 2003 that 2004 holds, by number.
    static std::vector<QString> portate() {
        std::vector<QString> p;
        for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2004", "AB")))
            if (l.record.data[2].startsWith("2003")) p.push_back(l.record.numero[2]);
        return p;
    }

    // The open confirmations of 2003, by number.
    static std::set<QString> aperte2003() {
        std::set<QString> a;
        for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2003", "AB")))
            if (!l.record.numero[2].isEmpty()) a.insert(l.record.numero[2]);
        return a;
    }
};

}  // namespace trasferimentoconemissioni

using namespace trasferimentoconemissioni;

TEST_F(TrasferimentoConEmissioni, OgniTrasferimentoPortaTuttoOLoDiceEOgniDocumentoERegistrato) {
    const QString esiti2003 = dirdati + "conferme2003.txt", esiti2004 = dirdati + "fatture2004.txt";
    int avviata[2], ferma[2];
    ASSERT_EQ(pipe(avviata), 0);
    ASSERT_EQ(pipe(ferma), 0);
    chiudi();
    VmxClose(hct);
    hct = 0;
    const pid_t conferme2003 = postazione(2, "10/11/2003", avviata[1], ferma[0], esiti2003);
    annolavoro = "2004";
    const pid_t fatture2004 = postazione(opzionefattura, "10/01/2004", avviata[1], ferma[0], esiti2004);
    char c = 0;
    ASSERT_EQ(read(avviata[0], &c, 1), 1);
    ASSERT_EQ(read(avviata[0], &c, 1), 1);

    ASSERT_NO_FATAL_FAILURE(sceglianno("2004"));
    int trasferiti = 0, rifiutati = 0;
    for (int giro = 0; giro < trasferimenti && !HasFatalFailure(); ++giro) {
        SCOPED_TRACE(giro);
        ASSERT_NO_FATAL_FAILURE(azzera2004());
        const std::set<QString> aperteprima = aperte2003();
        Persona persona;
        ui::installarisponditore(&persona);
        QString rifiuto;
        const EsitoTrasferimentoDocumenti esito =
            trasferiscidocumenti("2003", true, true, nullptr, false, &rifiuto);
        ui::installarisponditore(nullptr);
        for (const ui::Messaggio& m : persona.visti) ADD_FAILURE() << m.testo.toStdString();
        const auto copie = portate();
        if (esito == EsitoTrasferimentoDocumenti::trasferito) {
            ++trasferiti;
            const std::set<QString> aperte = aperte2003();
            std::set<QString> viste;
            for (const QString& n : copie) {
                EXPECT_TRUE(viste.insert(n).second) << "trasferita due volte: " << n.toStdString();
                EXPECT_TRUE(aperte.count(n)) << n.toStdString();
            }
            for (const QString& n : aperteprima) EXPECT_TRUE(viste.count(n)) << "non trasferita: " << n.toStdString();
            EXPECT_EQ(marca().documentitrasferiti, "n");
        } else {
            ++rifiutati;
            EXPECT_EQ(esito, EsitoTrasferimentoDocumenti::inuso);
            EXPECT_TRUE(documentiinuso.contains(rifiuto)) << rifiuto.toStdString();
            EXPECT_TRUE(copie.empty());
            EXPECT_EQ(marca().documentitrasferiti, "");
        }
    }
    ASSERT_EQ(write(ferma[1], &c, 1), 1);
    const int stato2003 = attendi(conferme2003), stato2004 = attendi(fatture2004);
    ASSERT_TRUE(WIFEXITED(stato2003));
    EXPECT_EQ(WEXITSTATUS(stato2003), 0);
    ASSERT_TRUE(WIFEXITED(stato2004));
    EXPECT_EQ(WEXITSTATUS(stato2004), 0);
    RecordProperty("trasferiti", trasferiti);
    RecordProperty("rifiutati", rifiutati);
    EXPECT_GT(trasferiti, 0);

    EXPECT_GT(verificaesiti("2003", 2, esiti2003), 0);
    EXPECT_GT(verificaesiti("2004", 6, esiti2004), 0);
    ASSERT_NO_FATAL_FAILURE(sceglianno("2003"));
    riapri();
}
