// A year whose next year was opened, its open deadlines carried and its
// open documents transferred: what was carried is refused in the old year,
// from every window that acts on it, with the year where it now lives; any
// other posting there is first told that the next year will not follow it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>
#include <optional>

#include "accounts/anagrafica.h"
#include "accounts/anpc.h"
#include "accounts/rcliente.h"
#include "accounts/regforn.h"
#include "accounts/registra.h"
#include "accounts/rpc.h"
#include "accounts/varcli.h"
#include "accounts/varforn.h"
#include "accounts/varpc.h"
#include "safekeeping/back1.h"
#include "printing/antep.h"
#include "printing/documento.h"
#include "printing/pagine.h"
#include "platform/print/superficie.h"
#include "year_end/finanno.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "safekeeping/ripristino.h"
#include "year_end/trapa.h"
#include "archives/riporti.h"
#include "articles/agglist.h"
#include "articles/annmag.h"
#include "articles/copialis.h"
#include "articles/reges.h"
#include "articles/regmag.h"
#include "articles/regsm.h"
#include "articles/varlist.h"
#include "articles/varmag.h"
#include "document_maint/annullamento.h"
#include "document_maint/anndoc.h"
#include "document_maint/revdoc.h"
#include "document_maint/revisione.h"
#include "articles/articoliprova.h"
#include "document_maint/revisioneprova.h"
#include "documents/emdoc.h"
#include "documents/predoc.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/isam/guasti.h"
#include "platform/controls/campotesto.h"
#include "shell/mdiform1.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "vat_deadlines/regpf.h"
#include "vat_deadlines/scadenzari.h"
#include "warehouse/regmovm.h"
#include "warehouse/ricmag.h"
#include "warehouse/tradocs.h"

namespace {

const QString avvisoanno =
    QString::fromUtf8("L'anno 2004 è già stato aperto: le giacenze iniziali e i riporti del 2004 non seguiranno "
                      "questa modifica");
const QString avvisoscadenze = avvisoanno + QString::fromUtf8(
    "; le scadenze di questa registrazione passeranno al 2004 eseguendo di nuovo Trasferimento scadenzario nel "
    "2004");
const QString avvisodocumenti = avvisoanno + QString::fromUtf8(
    "; i documenti aperti di questa registrazione passeranno al 2004 eseguendo di nuovo Trasferimento documenti nel "
    "2004");
const QString fatturariportata2004 = QString::fromUtf8(
    "La scadenza della fattura è stata riportata nell'anno 2004: correggere la fattura nel 2004 con una nota di "
    "credito");

// Every record of the archives a posting may write, of one year.
template <Tracciato R>
void aggiungi(QStringList& s, const QString& codice, const QString& anno) {
    for (const auto& l : ::tutti<R>(nomearchivio(codice, anno, "AB")))
        s << codice + " " + l.chiave + "|" + QString::fromLatin1(codifica(l.record).dati.toHex());
}

QStringList anno(const QString& a) {
    QStringList s;
    aggiungi<recesercizio>(s, "ct", a);
    aggiungi<recprogressivo>(s, "pr", a);
    aggiungi<recconto>(s, "pc", a);
    aggiungi<recdocumento>(s, "xx", a);
    aggiungi<recmovimento>(s, "mm", a);
    aggiungi<recarticolo>(s, "ma", a);
    aggiungi<recivavendite>(s, "iv", a);
    aggiungi<recscadenzacliente>(s, "sd", a);
    aggiungi<recscadenzafornitore>(s, "sf", a);
    return s;
}

// A window that changes what the next year was built from.
struct Avvisato {
    const char* finestra;
    // The window driven to its command, the warning answered `risposta`.
    std::function<void(RisponditoreScriptato&, ui::Risposta)> aziona;
    // What "OK" stored in 2003.
    std::function<void()> memorizzato;
};

class AnnoSuccessivo : public RevisioneProva {
protected:
    void SetUp() override {
        RevisioneProva::SetUp();
        finestreestampe();
        ui::impostaoggi(QDate(2003, 11, 20));
        ::oggi = "20/11/2003";
        scrivi("ct", "1", recesercizio{});
        scriviprogressivo("conto", 99);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        RisponditoreScriptato r;
        // Invoice 12 of 10/11/2003: A1 3 x 10,00 + VAT 20 % = 36,00 in two
        // instalments of 18,00, the first paid.
        ASSERT_NO_FATAL_FAILURE(registra(opzionefattura, "12", "10/11/2003", "A1", 3, 10, 30, 6, 36));
        const auto rate = tutti<recscadenzacliente>("sd");
        ASSERT_EQ(rate.size(), 2u);
        ASSERT_EQ(pagascadenza(false, rate[0].chiave, "20031115"), EsitoPagamento::pagata);
        // Order confirmation 5: B2 2 x 15,25, left open.
        ASSERT_NO_FATAL_FAILURE(registra(2, "5", "10/11/2003", "B2", 2, 15.25, 30.5, 6.1, 36.6));

        // 2004 opened from it, the deadlines carried and the open documents
        // transferred there; then 2003 chosen again.
        ASSERT_EQ(annosuccessivo(), "");
        ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
        ASSERT_NO_FATAL_FAILURE(scegli("2004"));
        ASSERT_EQ(trasferiscescadenze("2003", false), EsitoTrasferimento::trasferito);
        ASSERT_EQ(trasferiscidocumenti("2003", true, true), EsitoTrasferimentoDocumenti::trasferito);
        ASSERT_NO_FATAL_FAILURE(scegli("2003"));
        r.verifica();
        ASSERT_EQ(annosuccessivo(), "2004");
        prima2003 = anno("2003");
        prima2004 = anno("2004");
    }
    void TearDown() override {
        VmxClose(hct);
        hct = 0;
        RevisioneProva::TearDown();
    }

    // Nothing stored in either year since the set-up.
    void nulladinuovo() {
        EXPECT_EQ(anno("2003"), prima2003);
        EXPECT_EQ(anno("2004"), prima2004);
    }

    // Each window warned: "Annulla" stores nothing in either year, "OK"
    // stores in 2003 only.
    template <std::size_t N>
    void avvisati(const Avvisato (&casi)[N]) {
        for (const Avvisato& c : casi) {
            SCOPED_TRACE(c.finestra);
            const QStringList prima = anno("2003");
            {
                RisponditoreScriptato r;
                c.aziona(r, ui::rannulla);
                r.verifica();
            }
            EXPECT_EQ(anno("2003"), prima);
            EXPECT_EQ(anno("2004"), prima2004);
            {
                RisponditoreScriptato r;
                c.aziona(r, ui::rok);
                r.verifica();
            }
            EXPECT_NE(anno("2003"), prima);
            c.memorizzato();
            EXPECT_EQ(anno("2004"), prima2004);
        }
    }

    // The windows that change an item of the old year, each refused with the
    // year where the item now lives; nothing stored in either year.
    void rifiutatidallefinestre() {
    {
        SCOPED_TRACE("revisione della fattura 12");
        RisponditoreScriptato r;
        REVDOC w;
        attiva(w);
        w.Option1[opzionefattura]->click();
        w.text1->setFocus();
        digita(w.text1, "12");
        w.text2->setFocus();
        ASSERT_EQ(w.codice[1]->text(), "A1");
        w.SSTab1->setCurrentIndex(1);
        w.quantita[1]->setFocus();
        digita(w.quantita[1], "5");
        w.prezzo[1]->setFocus();
        r.atteso(ui::esclamazione, "Errore", fatturariportata2004);
        w.Command1->click();
        r.verifica();
        nulladinuovo();
    }
    {
        SCOPED_TRACE("annullamento della fattura 12");
        RisponditoreScriptato r;
        ANNDOC w;
        QTest::mouseClick(w.Option1[8], Qt::LeftButton);
        digita(w.text3, "12");
        esci(w.text3);
        r.atteso(ui::esclamazione, "Errore", fatturariportata2004);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        nulladinuovo();
    }
    {
        SCOPED_TRACE("pagamento della seconda rata");
        RisponditoreScriptato r;
        REGPF w;
        QWidget* dalla = figlio<QWidget>(w, "text1");
        entra(dalla);
        figlio<controlli::CampoTesto>(w, "text1")->impostatesto("01/01/2003");
        esci(dalla);
        auto* lista = figlio<QListWidget>(w, "List1");
        ASSERT_EQ(lista->count(), 1);
        lista->setCurrentRow(0);
        emit lista->itemClicked(lista->item(0));
        figlio<controlli::CampoTesto>(w, "text2")->impostatesto("20/11/2003");
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: registrare il pagamento nel 2004"));
        figlio<QPushButton>(w, "Command1")->click();
        r.verifica();
        EXPECT_EQ(lista->count(), 1);
        nulladinuovo();
    }
    {
        SCOPED_TRACE("conferma 5 proseguita nella fattura 13");
        RisponditoreScriptato r;
        PREDOC w;
        attiva(w);
        w.Option1[2]->click();
        w.text1->setFocus();
        digita(w.text1, "5");
        QTest::mouseClick(w.Option2[6], Qt::LeftButton);
        w.text2->setFocus();
        EXPECT_EQ(w.text2->text(), "13");
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: proseguirlo nel 2004"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        nulladinuovo();
    }
}

    // The postings themselves, which read the item again under their lock.
    void rifiutatisottoilblocco() {
    RisponditoreScriptato r;
    const auto rate = tutti<recscadenzacliente>("sd");
    const QString pagamento =
        QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: registrare il pagamento nel 2004");
    r.atteso(ui::esclamazione, "Errore", pagamento);
    EXPECT_EQ(pagascadenza(false, rate[1].chiave, "20031120"), EsitoPagamento::riportata);
    const QString riga = scansionescadenze("01/01/2003", {false, Filtro::nessuno, 10, Coda::variazione}).at(1);
    r.atteso(ui::esclamazione, "Errore",
             QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: modificarla nel 2004"));
    EXPECT_EQ(variascadenza(false, riga, 20, "20040110"), EsitoVariazione::riportata);
    r.atteso(ui::esclamazione, "Errore",
             QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: eliminarla nel 2004"));
    EXPECT_EQ(eliminascadenza(false, rate[1].chiave), EsitoEliminazione::riportata);
    r.atteso(ui::esclamazione, "Errore", fatturariportata2004);
    EXPECT_EQ(annulladocumento(8, 12), EsitoAnnullamento::riportato);
    r.atteso(ui::esclamazione, "Errore",
             QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: annullarlo nel 2004"));
    EXPECT_EQ(annulladocumento(2, 5), EsitoAnnullamento::riportato);
    QString chiave;
    Emissione e = caricata(2, 2, 5, &chiave);
    e.editor.righe[1].quantita = 3;
    r.atteso(ui::esclamazione, "Errore",
             QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: modificarlo nel 2004"));
    EXPECT_EQ(registrarevisione(e, chiave, caricati[chiave], [] { return false; }).esito, EsitoRevisione::rifiutato);
    Seguito s = bolladellaconferma5("20/11/2003");
    r.atteso(ui::esclamazione, "Errore",
             QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: proseguirlo nel 2004"));
    EXPECT_NE(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
    r.verifica();
    nulladinuovo();
}

    // Invoice 13 of 20/11/2003, issued after the carry-overs ran: A1 1 x
    // 100,00 + VAT 20 % = 120,00 in two instalments.
    void fattura13() { registra(opzionefattura, "13", "20/11/2003", "A1", 1, 100, 100, 20, 120); }

    // Document `numero` of kind `tipo` to Rossi Mario, dated `data`: one
    // line of `codice`, `quantita` x `prezzo`, its goods, VAT and total.
    void registra(int tipo, const char* numero, const QString& data, const char* codice, double quantita,
                  double prezzo, double merce, double iva, double totale) {
        Emissione e = emissione(tipo, numero, "Rossi Mario");
        e.data = data;
        riga(e, 1, codice, quantita, prezzo);
        slot(e, 1, merce, iva);
        e.editor.totalemerce = merce;
        e.editor.totalefattura = totale;
        ASSERT_EQ(registradocumento(e, [] { return false; }).esito, EsitoRegistrazione::registrato);
    }

    // The cancellation of confirmation `numero` refused: it lives in `anno`.
    static void annullamentorifiutato(int numero, const QString& anno) {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("Il documento è stato trasferito nell'anno %1: annullarlo nel %1").arg(anno));
        EXPECT_EQ(annulladocumento(2, numero), EsitoAnnullamento::riportato);
        r.verifica();
    }

    // Delivery note 1 of confirmation 5, dated `data`.
    static Seguito bolladellaconferma5(const QString& data) {
        Seguito s;
        s.precedente = 2;
        s.numeroprecedente = "5";
        s.emissione = 4;
        s.numero = "1";
        s.data = data;
        s.spedizioneattiva = false;
        return s;
    }

    enum class Modo { intestatariocambiato, copiaannullata, scadenzaeliminata };
    // The carried copies changed in 2004 as `modo` says; then in 2003 every
    // window and posting refused as before, nothing stored in either year.
    void cambiatonel2004(Modo modo) {
        scegli("2004");
        {
            RisponditoreScriptato r;
            if (modo == Modo::scadenzaeliminata) {
                const auto rate = tutti<recscadenzacliente>("sd");
                ASSERT_EQ(rate.size(), 1u);
                ASSERT_EQ(eliminascadenza(false, rate[0].chiave), EsitoEliminazione::eliminata);
            } else if (modo == Modo::copiaannullata) {
                ASSERT_EQ(annulladocumento(2, 5), EsitoAnnullamento::annullato);
            } else {
                qint32 h = 0;
                ASSERT_EQ(VmxOpen(nomearchivio("xx"), 0, 3, h, VmxPassword), 0);
                for (const auto& l : tutti<recdocumento>("xx")) {
                    if (l.record.numero[2] != "00005") continue;
                    recdocumento copia = l.record;
                    copia.intestatario = "00002";
                    copia.numero[2] = "00009";
                    ASSERT_EQ(VmxPut(h, l.chiave, copia, 2), 0);
                }
                VmxClose(h);
            }
            r.verifica();
        }
        scegli("2003");
        prima2004 = anno("2004");
        ASSERT_EQ(anno("2003"), prima2003);
        rifiutatidallefinestre();
        rifiutatisottoilblocco();
    }

    // 2003 as an earlier version of the program left it after carrying it
    // into 2004: 2004's record "1" holds both run marks and no run, no item
    // of 2003 holds a mark, and the copies in 2004 do not say where they
    // came from.
    void portatodallaversioneprecedente() {
        for (const char* a : {"2003", "2004"}) {
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(nomearchivio("sd", a, "AB"), 0, 3, h, VmxPassword), 0);
            for (auto l : ::tutti<recscadenzacliente>(nomearchivio("sd", a, "AB"))) {
                l.record.riservato10.clear();
                ASSERT_EQ(VmxPut(h, l.chiave, l.record, 2), 0);
            }
            VmxClose(h);
            ASSERT_EQ(VmxOpen(nomearchivio("xx", a, "AB"), 0, 3, h, VmxPassword), 0);
            for (auto l : ::tutti<recdocumento>(nomearchivio("xx", a, "AB"))) {
                l.record.riservato43.clear();
                ASSERT_EQ(VmxPut(h, l.chiave, l.record, 2), 0);
            }
            VmxClose(h);
        }
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ct", "2004", "AB"), 0, 3, h, VmxPassword), 0);
        QString trovata, chiave;
        recesercizio e;
        ASSERT_EQ(VmxGet(h, 0, 1, "1", trovata, chiave, e), 0);
        ASSERT_EQ(e.scadenzetrasferite, "n");
        ASSERT_EQ(e.documentitrasferiti, "n");
        e.riservato6.clear();
        e.riservato3.clear();
        ASSERT_EQ(VmxPut(h, "1", e, 2), 0);
        VmxClose(h);
        prima2003 = anno("2003");
        prima2004 = anno("2004");
    }

    // "OK" of window `F` in the working year, closing with `testo` in a box
    // titled `titolo`.
    template <class F>
    static void esegui(const char* titolo, const QString& testo) {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, titolo, testo);
        F w;
        w.show();
        QTest::mouseClick(w.template findChild<QPushButton*>("Command1"), Qt::LeftButton);
        r.verifica();
        EXPECT_EQ(r.beeps, 0);
    }

    QStringList prima2003, prima2004;
};

}  // namespace

// The look-ups: the next year, the carried instalment and confirmation; the
// paid instalment and the invoice itself were not carried. Each is read from
// the item's own mark, whatever its copy became in 2004.
TEST_F(AnnoSuccessivo, CosaERiportato) {
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(rate.size(), 2u);
    const auto& pagata = rate[0].record;
    const auto& aperta = rate[1].record;
    EXPECT_EQ(scadenzariportata(pagata), "");
    EXPECT_EQ(scadenzariportata(aperta), "2004");
    EXPECT_EQ(fatturariportata(false, "00001", "00012", "20031110"), "2004");
    EXPECT_EQ(fatturariportata(false, "00002", "00012", "20031110"), "");
    const auto [k5, conferma5] = documento(2, 5);
    EXPECT_EQ(documentotrasferito(conferma5), "2004");
    const auto [k12, fattura12] = documento(6, 12);
    EXPECT_EQ(documentotrasferito(fattura12), "");
    EXPECT_EQ(rifiutodocumentoriportato(fattura12, AzioneRiportata::revisione), fatturariportata2004);
    EXPECT_EQ(rifiutodocumentoriportato(conferma5, AzioneRiportata::prosecuzione),
              QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: proseguirlo nel 2004"));
    EXPECT_EQ(avvisoannoaperto(), QStringList{avvisoanno});
    EXPECT_EQ(avvisoannoaperto(Generati::scadenze), QStringList{avvisoscadenze});
    EXPECT_EQ(avvisoannoaperto(Generati::documenti), QStringList{avvisodocumenti});
    // The copy renumbered and given to another party in 2004: the original
    // stays carried; a confirmation of 2003 no run marked was not.
    for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2004", "AB"))) {
        if (l.record.numero[2] != "00005") continue;
        recdocumento copia = l.record;
        copia.numero[2] = "00007";
        copia.intestatario = "00002";
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("xx", "2004", "AB"), 0, 3, h, VmxPassword), 0);
        EXPECT_EQ(VmxPut(h, l.chiave, copia, 2), 0);
        VmxClose(h);
    }
    EXPECT_EQ(documentotrasferito(conferma5), "2004");
    recdocumento altra = conferma5;
    altra.numero[2] = "00006";
    altra.riservato43.clear();
    EXPECT_EQ(documentotrasferito(altra), "");
    // A mark naming 2004 under another identity: left by a 2004 since
    // deleted and opened again.
    recdocumento vecchia = conferma5;
    vecchia.riservato43 = segnoriporto("2004", nuovaidentita());
    EXPECT_EQ(documentotrasferito(vecchia), "");
    // From 2004 no next year exists, and nothing of 2004 counts as carried.
    scegli("2004");
    EXPECT_EQ(annosuccessivo(), "");
    EXPECT_EQ(avvisoannoaperto(), QStringList());
    EXPECT_EQ(fatturariportata(false, "00001", "00012", "20031110"), "");
    scegli("2003");
}

// The four changes of the old year through their windows, each refused with
// the year where the item now lives; nothing stored in either year.
TEST_F(AnnoSuccessivo, RiportatiRifiutatiDaOgniFinestra) { rifiutatidallefinestre(); }

// The same refusals from the postings themselves, which read the item again
// under their lock: a window that checked before the carry-over cannot store.
TEST_F(AnnoSuccessivo, RiportatiRifiutatiSottoIlBlocco) { rifiutatisottoilblocco(); }

// Whatever the copies became in 2004 (the confirmation given to another
// party and renumbered, the confirmation cancelled, the instalment deleted
// there), 2003 knows from its own records what it carried: every window and
// every posting refuses, naming 2004, and nothing is stored in either year.
TEST_F(AnnoSuccessivo, UnaCopiaConAltroIntestatarioNonLiberaLOriginale) { cambiatonel2004(Modo::intestatariocambiato); }
TEST_F(AnnoSuccessivo, UnaCopiaAnnullataNonLiberaLOriginale) { cambiatonel2004(Modo::copiaannullata); }
TEST_F(AnnoSuccessivo, UnaScadenzaEliminataNonLiberaLOriginale) { cambiatonel2004(Modo::scadenzaeliminata); }

// 2004 deleted: 2003 acts on what it had carried again, without a word; a
// 2004 opened anew is another year, where the marks of the first count for
// nothing until its own carry-over carries the items again.
TEST_F(AnnoSuccessivo, LAnnoSuccessivoEliminatoLiberaTutto) {
    for (const QString& f : VmxArchivi(dirdati, "2004AB*")) ASSERT_EQ(VmxKill(f), 0);
    ASSERT_EQ(annosuccessivo(), "");
    const auto rate = tutti<recscadenzacliente>("sd");
    const auto [k5, conferma5] = documento(2, 5);
    EXPECT_EQ(scadenzariportata(rate[1].record), "");
    EXPECT_EQ(documentotrasferito(conferma5), "");

    RisponditoreScriptato r;
    ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
    EXPECT_EQ(scadenzariportata(rate[1].record), "");
    EXPECT_EQ(documentotrasferito(conferma5), "");
    EXPECT_EQ(rifiutodocumentoriportato(conferma5, AzioneRiportata::prosecuzione), "");
    scegli("2004");
    qint64 riportate = 0, trasferiti = 0;
    ASSERT_EQ(trasferiscescadenze("2003", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    ASSERT_EQ(trasferiscidocumenti("2003", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(riportate, 1);
    EXPECT_EQ(trasferiti, 1);
    scegli("2003");
    EXPECT_EQ(scadenzariportata(tutti<recscadenzacliente>("sd")[1].record), "2004");
    EXPECT_EQ(documentotrasferito(documento(2, 5).second), "2004");

    // Deleted again: paid and continued in 2003 with no box.
    for (const QString& f : VmxArchivi(dirdati, "2004AB*")) ASSERT_EQ(VmxKill(f), 0);
    EXPECT_EQ(pagascadenza(false, rate[1].chiave, "20031120"), EsitoPagamento::pagata);
    Seguito s = bolladellaconferma5("20/11/2003");
    EXPECT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
    r.verifica();
    EXPECT_EQ(r.beeps, 0);
}

// An invoice and a confirmation issued in 2003 after both carry-overs ran:
// the warning says how they reach 2004; the second runs there carry them,
// once, and 2003 then refuses them naming 2004; a third run carries
// nothing.
TEST_F(AnnoSuccessivo, UnaRegistrazioneTardivaPassaColRiportoSuccessivo) {
    RisponditoreScriptato r;
    ASSERT_NO_FATAL_FAILURE(fattura13());
    Emissione conferma = emissione(2, "6", "Rossi Mario");
    conferma.data = "20/11/2003";
    riga(conferma, 1, "B2", 1, 10);
    slot(conferma, 1, 10, 2);
    conferma.editor.totalemerce = 10;
    conferma.editor.totalefattura = 12;
    ASSERT_EQ(registradocumento(conferma, [] { return false; }).esito, EsitoRegistrazione::registrato);
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(rate.size(), 4u);

    scegli("2004");
    qint64 riportate = 0, trasferiti = 0;
    ASSERT_EQ(trasferiscescadenze("2003", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    ASSERT_EQ(trasferiscidocumenti("2003", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(riportate, 2);
    EXPECT_EQ(trasferiti, 1);
    QStringList in2004;
    for (const auto& l : tutti<recscadenzacliente>("sd"))
        in2004 << l.record.numerofattura + " " + l.record.datascadenza + " " + QString::number(l.record.importo);
    EXPECT_EQ(in2004.size(), 3);
    EXPECT_EQ(in2004.filter(QRegularExpression("^00013 ")).size(), 2);
    QStringList conferme;
    for (const auto& l : tutti<recdocumento>("xx")) conferme << l.record.numero[2];
    EXPECT_EQ(conferme, QStringList({"00005", "00006"}));
    // A third run: nothing.
    ASSERT_EQ(trasferiscescadenze("2003", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    ASSERT_EQ(trasferiscidocumenti("2003", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(riportate, 0);
    EXPECT_EQ(trasferiti, 0);
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 3u);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 2u);

    scegli("2003");
    for (const auto& l : tutti<recscadenzacliente>("sd")) {
        if (l.record.numerofattura != "00013") continue;
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: registrare il pagamento nel 2004"));
        EXPECT_EQ(pagascadenza(false, l.chiave, "20031125"), EsitoPagamento::riportata);
    }
    r.atteso(ui::esclamazione, "Errore",
             QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: annullarlo nel 2004"));
    EXPECT_EQ(annulladocumento(2, 6), EsitoAnnullamento::riportato);
    r.verifica();
}

// A year carried by the earlier version, which marked nothing on the items:
// before any further run 2003 still refuses what 2004 holds, naming 2004,
// from every window; the next run of each carry-over recognises what was
// carried, marks it and carries only what came since (an invoice's two
// instalments, a confirmation), once each; the third run carries nothing.
TEST_F(AnnoSuccessivo, UnAnnoRiportatoDallaVersionePrecedente) {
    ASSERT_NO_FATAL_FAILURE(portatodallaversioneprecedente());
    {
        SCOPED_TRACE("prima di un nuovo riporto");
        rifiutatidallefinestre();
    }
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(rate.size(), 2u);
    EXPECT_EQ(scadenzariportata(rate[0].record), "");
    EXPECT_EQ(scadenzariportata(rate[1].record), "2004");
    EXPECT_EQ(fatturariportata(false, "00001", "00012", "20031110"), "2004");
    EXPECT_EQ(documentotrasferito(documento(2, 5).second), "2004");
    EXPECT_EQ(documentotrasferito(documento(6, 12).second), "");

    // Posted in 2003 after the earlier version's runs.
    std::optional<RisponditoreScriptato> r(std::in_place);
    Emissione fattura = emissione(opzionefattura, "13", "Rossi Mario");
    fattura.data = "20/11/2003";
    riga(fattura, 1, "A1", 1, 100);
    slot(fattura, 1, 100, 20);
    fattura.editor.totalemerce = 100;
    fattura.editor.totalefattura = 120;
    ASSERT_EQ(registradocumento(fattura, [] { return false; }).esito, EsitoRegistrazione::registrato);
    Emissione conferma = emissione(2, "6", "Rossi Mario");
    conferma.data = "20/11/2003";
    riga(conferma, 1, "B2", 1, 10);
    slot(conferma, 1, 10, 2);
    conferma.editor.totalemerce = 10;
    conferma.editor.totalefattura = 12;
    ASSERT_EQ(registradocumento(conferma, [] { return false; }).esito, EsitoRegistrazione::registrato);
    ASSERT_EQ(tutti<recscadenzacliente>("sd").size(), 4u);
    r->verifica();
    r.reset();

    // The deadlines first: the documents stay known by the earlier rule
    // until their own run.
    scegli("2004");
    esegui<Trapa>("Trasferimento scadenzari", "Scadenze riportate: 2");
    scegli("2003");
    EXPECT_EQ(documentotrasferito(documento(2, 5).second), "2004");
    EXPECT_EQ(documentotrasferito(documento(2, 6).second), "");
    scegli("2004");
    esegui<TRADOCS>("Trasferimento documenti sospesi", "Documenti trasferiti: 1");

    QStringList in2004;
    for (const auto& l : tutti<recscadenzacliente>("sd"))
        in2004 << l.record.numerofattura + " " + l.record.datascadenza + " " + QString::number(l.record.importo);
    EXPECT_EQ(in2004.size(), 3);
    EXPECT_EQ(in2004.filter(QRegularExpression("^00012 ")).size(), 1);
    EXPECT_EQ(in2004.filter(QRegularExpression("^00013 ")).size(), 2);
    QStringList conferme;
    for (const auto& l : tutti<recdocumento>("xx")) conferme << l.record.numero[2];
    EXPECT_EQ(conferme, QStringList({"00005", "00006"}));
    const auto esercizio = tutti<recesercizio>("ct");
    ASSERT_EQ(esercizio.size(), 1u);
    // An identity given, nothing left to recognise.
    EXPECT_EQ(esercizio[0].record.riservato6.size(), 36);
    EXPECT_EQ(identitaanno(esercizio[0].record), esercizio[0].record.riservato6);

    // Every open item of 2003 lives in exactly one year: each one is marked
    // as carried, by its own mark, naming 2004 and a run 2004 holds.
    scegli("2003");
    for (const auto& l : tutti<recscadenzacliente>("sd")) {
        SCOPED_TRACE((l.record.numerofattura + " " + l.record.datascadenza).toStdString());
        EXPECT_EQ(scadenzariportata(l.record), l.record.datapagamento.isEmpty() ? "2004" : "");
        EXPECT_EQ(segnodi(l.record.riservato10).isEmpty(), !l.record.datapagamento.isEmpty());
        if (l.record.datapagamento.isEmpty()) {
            EXPECT_TRUE(segnovalido(segnodi(l.record.riservato10), "2004", esercizio[0].record));
        }
    }
    for (const int n : {5, 6}) {
        const recdocumento d = documento(2, n).second;
        EXPECT_EQ(documentotrasferito(d), "2004");
        EXPECT_TRUE(segnovalido(segnodi(d.riservato43), "2004", esercizio[0].record));
    }
    annullamentorifiutato(6, "2004");

    // A third run: nothing.
    scegli("2004");
    esegui<Trapa>("Trasferimento scadenzari", "Nessuna nuova scadenza da riportare");
    esegui<TRADOCS>("Trasferimento documenti sospesi", "Nessun nuovo documento da trasferire");
    EXPECT_EQ(tutti<recscadenzacliente>("sd").size(), 3u);
    EXPECT_EQ(tutti<recdocumento>("xx").size(), 2u);
    scegli("2003");
    prima2003 = anno("2003");
    prima2004 = anno("2004");
    // Paying any of them in 2003 is refused.
    RisponditoreScriptato rifiuti;
    for (const auto& l : tutti<recscadenzacliente>("sd")) {
        if (!l.record.datapagamento.isEmpty()) continue;
        rifiuti.atteso(ui::esclamazione, "Errore",
                       QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: registrare il pagamento nel 2004"));
        EXPECT_EQ(pagascadenza(false, l.chiave, "20031125"), EsitoPagamento::riportata);
    }
    rifiuti.verifica();
    nulladinuovo();
}

// A movement typed in 2003 and a delivery note issued in 2003: the warning
// first; "Annulla" stores nothing, "OK" stores in 2003 only.
TEST_F(AnnoSuccessivo, AltrePostazioniAvvisate) {
    const auto movimento = [&](ui::Risposta risposta) {
        RisponditoreScriptato r;
        REGMOVM w;
        attiva(w);
        w.Option[2]->click();
        digita(w.text1, "Rossi Mario");
        esci(w.text1);
        w.text2->impostamaschera("%%/%%/%%%%");
        w.text2->impostatesto("20/11/2003");
        esci(w.text2);
        digita(w.text4, "C3");
        esci(w.text4);
        digita(w.text5, "1");
        esci(w.text5);
        digita(w.text6, "4");
        esci(w.text6);
        r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
        w.Command1->click();
        r.verifica();
    };
    movimento(ui::rannulla);
    nulladinuovo();
    movimento(ui::rok);
    EXPECT_EQ(anno("2004"), prima2004);
    EXPECT_EQ(tutti<recmovimento>("mm").size(), 2u);
    EXPECT_EQ(articolo("C3").esistenza, 9);
    const QStringList dopomovimento = anno("2003");

    const auto bolla = [&](ui::Risposta risposta) {
        RisponditoreScriptato r;
        EMDOC w;
        attiva(w);
        w.Option1[4]->click();
        w.text1->setFocus();
        w.text2->setFocus();
        w.Text7->setFocus();
        QTest::keyClicks(w.Text7, "Rossi Mario");
        w.text2->setFocus();
        w.SSTab1->setCurrentIndex(1);
        w.codice[1]->setFocus();
        QTest::keyClicks(w.codice[1], "C3");
        w.quantita[1]->setFocus();
        digita(w.quantita[1], "2");
        w.prezzo[1]->setFocus();
        digita(w.prezzo[1], "4");
        w.codice[2]->setFocus();
        r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
    };
    bolla(ui::rannulla);
    EXPECT_EQ(anno("2003"), dopomovimento);
    EXPECT_EQ(anno("2004"), prima2004);
    bolla(ui::rok);
    EXPECT_EQ(anno("2004"), prima2004);
    bool emessa = false;
    for (const auto& l : tutti<recdocumento>("xx")) emessa = emessa || l.record.numero[4] == "00001";
    EXPECT_TRUE(emessa);
    EXPECT_EQ(articolo("C3").esistenza, 7);
}

// What an issue leaves open is told with the warning, with how it reaches
// 2004: a confirmation by a further transfer. "Annulla" stores nothing;
// "OK" stores the confirmation in 2003, and the next transfer in 2004 takes
// it.
TEST_F(AnnoSuccessivo, LAvvisoDiceComePassaAlNuovoAnno) {
    const auto emetti = [&](int opzione, const QString& avviso, ui::Risposta risposta) {
        RisponditoreScriptato r;
        EMDOC w;
        attiva(w);
        w.Option1[opzione]->click();
        w.text1->setFocus();
        w.text2->setFocus();
        w.Text7->setFocus();
        QTest::keyClicks(w.Text7, "Rossi Mario");
        w.text2->setFocus();
        w.SSTab1->setCurrentIndex(1);
        w.codice[1]->setFocus();
        QTest::keyClicks(w.codice[1], "C3");
        w.quantita[1]->setFocus();
        digita(w.quantita[1], "2");
        w.prezzo[1]->setFocus();
        digita(w.prezzo[1], "4");
        w.codice[2]->setFocus();
        r.atteso(ui::esclamazione, "ATTENZIONE", avviso, risposta);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
    };
    // An invoice to a customer with a payment condition leaves deadlines.
    // Its article has a VAT code: a line without one adds nothing to the
    // invoice's total, and an invoice of total zero is refused with a beep
    // before any warning.
    recarticolo c3 = articolo("C3");
    c3.codiceiva = "20";
    scrivi("ma", "C3", c3);
    prima2003 = anno("2003");
    emetti(opzionefattura, avvisoscadenze, ui::rannulla);
    nulladinuovo();
    emetti(opzionefattura, avvisoscadenze, ui::rok);
    EXPECT_EQ(anno("2004"), prima2004);
    QStringList rate;
    for (const auto& l : tutti<recscadenzacliente>("sd"))
        if (l.record.numerofattura != "00012") rate << l.record.numerofattura + " " + l.record.datafattura;
    EXPECT_EQ(rate, QStringList({"00013 20031120", "00013 20031120"}));
    const QStringList dopofattura = anno("2003");
    emetti(2, avvisodocumenti, ui::rannulla);
    EXPECT_EQ(anno("2003"), dopofattura);
    EXPECT_EQ(anno("2004"), prima2004);
    emetti(2, avvisodocumenti, ui::rok);
    EXPECT_EQ(anno("2004"), prima2004);
    scegli("2004");
    RisponditoreScriptato r;
    qint64 trasferiti = 0;
    ASSERT_EQ(trasferiscidocumenti("2003", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    EXPECT_EQ(trasferiti, 1);
    scegli("2003");
}

// A posting made in 2004 never changes 2003: the carried instalment paid
// and the carried confirmation delivered there.
TEST_F(AnnoSuccessivo, LAnnoNuovoNonToccaIlVecchio) {
    scegli("2004");
    RisponditoreScriptato r;
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(rate.size(), 1u);
    EXPECT_EQ(pagascadenza(false, rate[0].chiave, "20040110"), EsitoPagamento::pagata);
    Seguito s = bolladellaconferma5("10/01/2004");
    EXPECT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
    r.verifica();
    EXPECT_NE(anno("2004"), prima2004);
    EXPECT_EQ(anno("2003"), prima2003);
    scegli("2003");
}

// A deadline of 2003 not carried (written after the carry-over) is paid in
// 2003, after the warning; the carried one beside it stays refused.
TEST_F(AnnoSuccessivo, ScadenzaNonRiportataPagataDopoLAvviso) {
    bufsdw = recscadenzacliente{};
    bufsdw.numerofattura = "00020";
    bufsdw.datafattura = "20031115";
    bufsdw.intestatario = "00001";
    bufsdw.importo = 50;
    bufsdw.datascadenza = "20031215";
    bufsdw.chiaveconto = "0000120031215";
    bufsdw.tipo = "rd";
    const QString chiave = inserisciscadenza(false);
    ASSERT_FALSE(chiave.isEmpty());
    const QStringList conlanuova = anno("2003");
    const auto paga = [&](ui::Risposta risposta) {
        RisponditoreScriptato r;
        REGPF w;
        QWidget* dalla = figlio<QWidget>(w, "text1");
        entra(dalla);
        figlio<controlli::CampoTesto>(w, "text1")->impostatesto("01/12/2003");
        esci(dalla);
        auto* lista = figlio<QListWidget>(w, "List1");
        ASSERT_EQ(lista->count(), 2);
        ASSERT_TRUE(lista->item(0)->text().endsWith(chiave));
        lista->setCurrentRow(0);
        emit lista->itemClicked(lista->item(0));
        figlio<controlli::CampoTesto>(w, "text2")->impostatesto("20/12/2003");
        r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
        figlio<QPushButton>(w, "Command1")->click();
        r.verifica();
        EXPECT_EQ(lista->count(), risposta == ui::rok ? 1 : 2);
    };
    paga(ui::rannulla);
    EXPECT_EQ(anno("2003"), conlanuova);
    paga(ui::rok);
    EXPECT_EQ(anno("2004"), prima2004);
    QString pagata;
    for (const auto& l : tutti<recscadenzacliente>("sd"))
        if (l.chiave == chiave) pagata = l.record.datapagamento;
    EXPECT_EQ(pagata, "20031220");
}

namespace {

std::optional<recarticolo> articolodi(const QString& a, const QString& codice);

// An article rewritten in the archive of year `a` (written anew when it is
// not there), as a carry-over or a posting there left it.
void cambiaarticolo(const QString& a, const QString& codice, const std::function<void(recarticolo&)>& cambia) {
    const std::optional<recarticolo> letto = articolodi(a, codice);
    recarticolo r = letto.value_or(recarticolo{});
    r.codice = codice;
    cambia(r);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("ma", a, "AB"), 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h, codice, r, letto ? 2 : 1), 0);
    VmxClose(h);
}

std::optional<recarticolo> articolodi(const QString& a, const QString& codice) {
    for (const auto& l : ::tutti<recarticolo>(nomearchivio("ma", a, "AB")))
        if (l.chiave == codice) return l.record;
    return std::nullopt;
}

}  // namespace

// Every window that changes an article or its prices in 2003, which 2004
// took them from when it opened: the warning first; "Annulla" stores
// nothing in either year, "OK" stores in 2003 only.
TEST_F(AnnoSuccessivo, ArticoliEListiniAvvisati) {
    // Prices in both years, as the opening carried them; D4, with no stock
    // ever, may be deleted; C3's progressives in 2003 disagree with its
    // movements, which the rebuild mends.
    for (const QString a : {"2003", "2004"}) {
        cambiaarticolo(a, "A1", [](recarticolo& r) {
            r.listino[1] = 10;
            r.listino[3] = 5;
        });
        cambiaarticolo(a, "D4", [](recarticolo& r) { r.descrizione = "Articolo D4"; });
    }
    cambiaarticolo("2003", "C3", [](recarticolo& r) {
        r.carico = 99;
        r.esistenza = 109;
    });
    prima2003 = anno("2003");
    prima2004 = anno("2004");

    const Avvisato casi[] = {
        {"Variazione listini",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             VARLIST w;
             attiva(w);
             digita(w.text3, "3");
             esci(w.text3);
             ::scegli(w, "A1");
             digita(w.text2, "9,99");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "A1")->listino[3], 9.99); }},
        {"Aggiornamento listini",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             AGGLIST w;
             attiva(w);
             digita(w.text1, "1");
             digita(w.Sconto1, "10");
             r.atteso(ui::domanda, "Vesko", "Sostituire i prezzi con i nuovi calcolati ?", ui::rsi);
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "A1")->listino[1], 11); }},
        {"Copia listini",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             COPIALIS w;
             attiva(w);
             digita(w.text1, "1");
             digita(w.text2, "4");
             r.atteso(ui::domanda, "Vesko", "Copiare il listino prezzi indicato ?", ui::rsi);
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "A1")->listino[4], 11); }},
        {"Variazione articoli",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             VARMAG w;
             attiva(w);
             digita(w.text11, "B2");
             esci(w.text11);
             ModuloArticolo* m = w.SSTab1;
             ASSERT_TRUE(m->isEnabled());
             digita(m->text4, "Bullone");
             m->Combo1->setCurrentIndex(m->Combo1->findText("20"));
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "B2")->descrizione, "Bullone"); }},
        {"Registrazione articoli",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             REGMAG w;
             attiva(w);
             ModuloArticolo* m = w.SSTab1;
             digita(m->text1, "E5");
             digita(m->text4, "Rondella");
             m->Combo1->setCurrentIndex(m->Combo1->findText("20"));
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "E5")->descrizione, "Rondella"); }},
        {"Annullamento articoli",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             ANNMAG w;
             ::scegli(w, "D4");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_FALSE(articolodi("2003", "D4")); }},
        {"Variazione esistenza iniziale",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             REGES w;
             attiva(w);
             ::scegli(w, "B2");
             digita(figlio<QLineEdit>(w, "text2"), "12");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "B2")->esistenzainiziale, 12); }},
        {"Variazione scorta minima",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             REGSM w;
             attiva(w);
             ::scegli(w, "B2");
             digita(figlio<QLineEdit>(w, "text2"), "3");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(figlio<QPushButton>(w, "Command1"), Qt::LeftButton);
         },
         [] { EXPECT_EQ(articolodi("2003", "B2")->scortaminima, 3); }},
        {"Ricostruzione progressivi magazzino",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             RICMAG w;
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] {
             EXPECT_EQ(articolodi("2003", "C3")->carico, 0);
             EXPECT_EQ(articolodi("2003", "C3")->esistenza, 10);
         }},
    };
    avvisati(casi);
}

namespace {

// The chart of year `a` by code.
std::optional<recconto> contodi(const QString& a, const QString& codice) {
    for (const auto& l : ::tutti<recconto>(nomearchivio("pc", a, "AB")))
        if (l.chiave == codice) return l.record;
    return std::nullopt;
}

// The code of the entry named `nome` in year `a`, "" when none is.
QString codicedi(const QString& a, const QString& nome) {
    for (const auto& l : ::tutti<recconto>(nomearchivio("pc", a, "AB")))
        if (l.record.descrizione == nome) return l.chiave;
    return {};
}

// An entry written into the chart of year `a`, as the opening carried it.
void scriviconto(const QString& a, const QString& codice, const QString& nome, const QString& tipo) {
    recconto r;
    r.descrizione = nome;
    r.tipo = tipo;
    r.mastro = "00051";
    r.ordinamento = "00051" + codice;
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomearchivio("pc", a, "AB"), 0, 3, h, VmxPassword), 0);
    EXPECT_EQ(VmxPut(h, codice, r, 1), 0);
    VmxClose(h);
}

// On the button's own mark: a radio button wider than its text takes clicks
// only there.
void clicca(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

// A party found by its name in a change window, its fields then enabled.
void carica(VariazioneParte& w, const QString& nome) {
    w.text17->setFocus();
    digita(w.text17, nome);
    esci(w.text17);
    ASSERT_TRUE(w.SSTab1->isEnabled());
}

}  // namespace

// Every window that changes the chart of accounts in 2003, which 2004 took
// it from when it opened: the warning first; "Annulla" stores nothing in
// either year, "OK" stores in 2003 only.
TEST_F(AnnoSuccessivo, PianoDeiContiAvvisato) {
    registraaccounts();
    // Two entries in both years, as the opening carried them: one to rename,
    // one that nothing names, which may be deleted.
    for (const QString a : {"2003", "2004"}) {
        scriviconto(a, "00097", "Spese varie", "cc");
        scriviconto(a, "00098", "Cancelleria", "cc");
    }
    prima2003 = anno("2003");
    prima2004 = anno("2004");

    const Avvisato casi[] = {
        {"Registrazione piano dei conti",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             RPC w;
             attiva(w);
             clicca(w.Option1);
             digita(w.text1, "Costi auto");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
             // "Annulla" keeps what was typed, to be stored again.
             EXPECT_EQ(w.text1->text(), risposta == ui::rok ? "" : "Costi auto");
         },
         [] {
             ASSERT_EQ(codicedi("2003", "Costi auto"), "00100");
             EXPECT_EQ(contodi("2003", "00100")->tipo, "m");
         }},
        {"Variazione conti",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             VARPC w;
             attiva(w);
             w.text7->setFocus();
             digita(w.text7, "Spese varie");
             w.text1->setFocus();
             digita(w.text1, "Spese diverse");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(contodi("2003", "00097")->descrizione, "Spese diverse"); }},
        {"Annullamento voce del piano dei conti",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             auto* w = qobject_cast<anpc*>(caricafinestra("anpc"));
             ASSERT_NE(w, nullptr);
             attiva(*w);
             digita(w->text1, "Cancelleria");
             // The warning comes once the deletion is confirmed.
             almodale([&r, risposta](QWidget* p) {
                 EXPECT_EQ(p->objectName(), "anpc1");
                 r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
                 QTest::mouseClick(p->findChild<QPushButton*>("Command1"), Qt::LeftButton);
             });
             QTest::mouseClick(w->Command1, Qt::LeftButton);
             EXPECT_FALSE(w->isVisible());
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         [] { EXPECT_FALSE(contodi("2003", "00098")); }},
        {"Registrazione cliente",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             RCLIENTE w;
             attiva(w);
             w.SSTab1->text1->setFocus();
             digita(w.SSTab1->text1, "Verdi Anna");
             digita(w.SSTab1->text3, "Via Po 3");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
             EXPECT_EQ(w.SSTab1->text1->text(), risposta == ui::rok ? "" : "Verdi Anna");
         },
         [] {
             const QString c = codicedi("2003", "Verdi Anna");
             ASSERT_FALSE(c.isEmpty());
             EXPECT_EQ(contodi("2003", c)->tipo, "c");
             EXPECT_EQ(contodi("2003", c)->indirizzo, "Via Po 3");
         }},
        {"Registrazione fornitore",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             regforn w;
             attiva(w);
             w.SSTab1->text1->setFocus();
             digita(w.SSTab1->text1, "Fornitore Due");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] {
             const QString c = codicedi("2003", "Fornitore Due");
             ASSERT_FALSE(c.isEmpty());
             EXPECT_EQ(contodi("2003", c)->tipo, "f");
         }},
        {"Variazione cliente",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             VARCLI w;
             attiva(w);
             ASSERT_NO_FATAL_FAILURE(carica(w, "Bianchi Luca"));
             digita(w.SSTab1->text3, "Corso Francia 10");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
             // "Annulla" keeps the party loaded with what was typed over it.
             EXPECT_EQ(w.SSTab1->isEnabled(), risposta != ui::rok);
         },
         [] { EXPECT_EQ(contodi("2003", "00002")->indirizzo, "Corso Francia 10"); }},
        {"Variazione scheda fornitore",
         [](RisponditoreScriptato& r, ui::Risposta risposta) {
             varforn w;
             attiva(w);
             ASSERT_NO_FATAL_FAILURE(carica(w, "Fornitore Uno"));
             digita(w.SSTab1->text3, "Via Roma 2");
             r.atteso(ui::esclamazione, "ATTENZIONE", avvisoanno, risposta);
             QTest::mouseClick(w.Command1, Qt::LeftButton);
         },
         [] { EXPECT_EQ(contodi("2003", "00003")->indirizzo, "Via Roma 2"); }},
    };
    avvisati(casi);
    const QStringList dopo = anno("2003");

    // A change refused for what was typed asks nothing first.
    {
        SCOPED_TRACE("voce che non può essere annullata");
        RisponditoreScriptato r;
        anpc w;
        attiva(w);
        digita(w.text1, "Ricavi vendite");
        r.atteso(ui::esclamazione, "Attenzione",
                 QString::fromUtf8("Non può essere annullato - Risultano effettuate delle registrazioni"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
    }
    {
        SCOPED_TRACE("cliente col nome di un altro");
        RisponditoreScriptato r;
        VARCLI w;
        attiva(w);
        ASSERT_NO_FATAL_FAILURE(carica(w, "Bianchi Luca"));
        digita(w.SSTab1->text1, "Rossi Mario");
        r.atteso(ui::esclamazione, "Errore", QString::fromUtf8("Descrizione già registrata"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        r.verifica();
        EXPECT_TRUE(w.SSTab1->text1->hasFocus());
    }
    EXPECT_EQ(anno("2003"), dopo);
    EXPECT_EQ(anno("2004"), prima2004);
    azzeraregistro();
}

// ---- a restore of one year, the other left as it is --------------------------

namespace {

class RipristinoAnni : public AnnoSuccessivo {
protected:
    // A backup of year `a` of the company, as "Backup archivi" writes it.
    QString salva(const QString& nome, const QString& a) {
        const QString zip = zips.filePath(nome + ".zip");
        EXPECT_EQ(salvaarchivi(zip, vocibackup(mascherebackup(a, "AB", false)), {}, commentobackup(a, "AB", false)),
                  codicezip::fatto);
        return zip;
    }
    // The shared handles on the working year closed, as the restore window
    // closes them.
    static void chiudi() {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hct);
        hpc = hpr = hct = 0;
    }
    // "Ripristino archivi" of `zip` in the original position: the lines of
    // its closing message after "Ripristino effettuato" and the line of the
    // installation archives left as they are.
    QStringList ripristina(const QString& zip) {
        chiudi();
        const EsitoRipristino esito = ripristinaarchivi(zip, dirdati);
        EXPECT_EQ(esito.codice, codicezip::fatto) << esito.rifiuto.toStdString();
        EXPECT_EQ(esito.inuso, QStringList());
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        QStringList righe = esito.mantenuti;
        righe.removeIf([](const QString& r) { return r.startsWith("Archivi comuni"); });
        scegli("2003");
        return righe;
    }
    // 2003 as it was before the carry-overs ran: no item marked.
    void comeprimadeiriporti() {
        for (auto l : tutti<recscadenzacliente>("sd")) {
            impostasegno(l.record.riservato10, QString());
            scrivi("sd", l.chiave, l.record);
        }
        for (auto l : tutti<recdocumento>("xx")) {
            impostasegno(l.record.riservato43, QString());
            scrivi("xx", l.chiave, l.record);
        }
    }
    // Runs of both carry-overs in 2004: how many each carried.
    std::pair<qint64, qint64> riporta() {
        scegli("2004");
        qint64 riportate = -1, trasferiti = -1;
        EXPECT_EQ(trasferiscescadenze("2003", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
        EXPECT_EQ(trasferiscidocumenti("2003", true, true, nullptr, false, nullptr, {}, &trasferiti),
                  EsitoTrasferimentoDocumenti::trasferito);
        scegli("2003");
        return {riportate, trasferiti};
    }
    // The unpaid deadlines of year `a` (amount and due date) and its
    // confirmations, each as it lives there; and the quantity of B2 that
    // 2004 holds committed.
    static QStringList aperte(const QString& a) {
        QStringList voci;
        for (const auto& l : ::tutti<recscadenzacliente>(dirdati + a + "ABsd"))
            if (l.record.datapagamento.isEmpty()) voci << "rata " + QString::number(l.record.importo, 'f', 2);
        for (const auto& l : ::tutti<recdocumento>(dirdati + a + "ABxx"))
            if (!l.record.numero[2].isEmpty()) voci << "conferma " + l.record.numero[2];
        return voci;
    }
    static double impegnatob2() {
        for (const auto& l : ::tutti<recarticolo>(dirdati + QStringLiteral("2004ABma")))
            if (l.record.codice.trimmed() == "B2") return l.record.impegnato;
        return -1;
    }
    // In 2003 each carried item refused naming 2004, or acted on when
    // `liberi`.
    void in2003(bool liberi) {
        const auto rate = tutti<recscadenzacliente>("sd");
        const auto [k5, conferma5] = documento(2, 5);
        EXPECT_EQ(scadenzariportata(rate[1].record), liberi ? "" : "2004");
        EXPECT_EQ(documentotrasferito(conferma5), liberi ? "" : "2004");
        if (liberi) return;
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("La scadenza è stata riportata nell'anno 2004: registrare il pagamento nel 2004"));
        EXPECT_EQ(pagascadenza(false, rate[1].chiave, "20031230"), EsitoPagamento::riportata);
        r.atteso(ui::esclamazione, "Errore",
                 QString::fromUtf8("Il documento è stato trasferito nell'anno 2004: proseguirlo nel 2004"));
        Seguito s = bolladellaconferma5("20/11/2003");
        EXPECT_NE(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }
    // The company's files `maschere` of the folder kept aside, to be put
    // back (rimettifile) before each try of a restore.
    void conservafile(const QStringList& maschere) {
        conservate = maschere;
        const QString copia = zips.filePath("prima/");
        ASSERT_TRUE(QDir().mkpath(copia));
        for (const QString& f : QDir(dirdati).entryList(maschere, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(dirdati + f, copia + f));
    }
    void rimettifile() {
        const QString copia = zips.filePath("prima/");
        for (const QString& f : QDir(dirdati).entryList(conservate, QDir::Files | QDir::Hidden))
            QFile::remove(dirdati + f);
        for (const QString& f : QDir(copia).entryList(conservate, QDir::Files | QDir::Hidden))
            QFile::copy(copia + f, dirdati + f);
        QFile::remove(segnoripristino(dirdati));
    }
    // "Ripristino archivi" of `zip` killed at its first write, then at its
    // second, and so on until one runs whole, the kept files put back before
    // each: `dopo(true)` judges the folder a stopped one left, `dopo(false)`
    // the folder after one that ran whole, or after a stopped one run again.
    // How many were stopped.
    int uccisoaogniscrittura(const QString& zip, const std::function<void(bool fermato)>& dopo) {
        static int limite = 0, scritture = 0;
        bool finito = false;
        int interrotti = 0;
        for (int k = 1; !finito && k < 60; ++k) {
            SCOPED_TRACE(k);
            rimettifile();
            const pid_t pid = fork();
            if (pid == 0) {
                limite = k;
                scritture = 0;
                VmxDopoScrittura([] {
                    if (++scritture == limite) kill(getpid(), SIGKILL);
                });
                _exit(ripristinaarchivi(zip, dirdati).codice == codicezip::fatto ? 0 : 1);
            }
            int stato = 0;
            EXPECT_EQ(waitpid(pid, &stato, 0), pid);
            finito = WIFEXITED(stato);
            if (finito) {
                EXPECT_EQ(WEXITSTATUS(stato), 0);
            }
            if (!ripristinointerrotto(dirdati)) {
                EXPECT_TRUE(finito);
                dopo(false);
                continue;
            }
            EXPECT_FALSE(finito);
            ++interrotti;
            dopo(true);
            // Run again: the years agreed as by a restore never stopped.
            EXPECT_EQ(ripristinaarchivi(zip, dirdati).codice, codicezip::fatto);
            EXPECT_FALSE(ripristinointerrotto(dirdati));
            dopo(false);
        }
        EXPECT_TRUE(finito);
        return interrotti;
    }
    QTemporaryDir zips;
    QStringList conservate;
};

const QString riconosciute2004[] = {
    QString::fromUtf8("Scadenze del 2003 riconosciute come già riportate nel 2004: 1"),
    QString::fromUtf8("Documenti del 2003 riconosciuti come già trasferiti nel 2004: 1")};

}  // namespace

// 2003 restored from a backup made before the carry-overs, after the
// instalment was paid in 2004: the restore recognises both items as living
// in 2004; carried before the restore and after it, nothing changed for the
// user and the box says nothing. 2003 refuses them, and the runs repeated
// carry nothing. The instalment stays paid once, the confirmation and B2's
// commitment once.
TEST_F(RipristinoAnni, IlVecchioAnnoDaPrimaDeiRiportiRiconosceLeCopie) {
    const auto sd = tutti<recscadenzacliente>("sd");
    const auto xx = tutti<recdocumento>("xx");
    comeprimadeiriporti();
    const QString zip = salva("2003-prima", "2003");
    // 2003 back as the runs left it, then the backup of before them restored.
    for (const auto& l : sd) scrivi("sd", l.chiave, l.record);
    for (const auto& l : xx) scrivi("xx", l.chiave, l.record);
    in2003(false);
    scegli("2004");
    {
        RisponditoreScriptato r;
        const auto copie = tutti<recscadenzacliente>("sd");
        ASSERT_EQ(copie.size(), 1u);
        EXPECT_EQ(pagascadenza(false, copie[0].chiave, "20040210"), EsitoPagamento::pagata);
        r.verifica();
    }
    scegli("2003");
    const auto segnato = anno("2003");
    EXPECT_EQ(ripristina(zip), QStringList());
    EXPECT_EQ(anno("2003"), segnato);
    in2003(false);
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"conferma 00005"}));
    EXPECT_EQ(impegnatob2(), 2);
    // Restored again: the same agreement, nothing more to say.
    EXPECT_EQ(ripristina(zip), QStringList());
    EXPECT_EQ(anno("2003"), segnato);
}

// The restore reads the years it leaves in place while it extracts the
// backup; the agreement takes that read only while nobody has written
// there since. Taken, it judges as a read of its own would: nothing to
// change. An instalment paid in 2003 meanwhile (another workstation) is
// seen: its untouched copy leaves 2004.
TEST_F(RipristinoAnni, LaLetturaDiPrimaValeSoloPerUnAnnoNonScrittoDopo) {
    const std::vector<EsercizioAzienda> anni{{"AB", "2004"}};
    chiudi();
    std::vector<AccordoAnni> esiti;
    QString rifiuto;
    ASSERT_TRUE(accordaanni(dirdati, anni, statoriporti(dirdati, anni), esiti, rifiuto)) << rifiuto.toStdString();
    EXPECT_EQ(righeaccordo(esiti), QStringList());
    const StatoRiporti prima = statoriporti(dirdati, anni);
    scegli("2003");
    int pagate = 0;
    for (auto l : tutti<recscadenzacliente>("sd"))
        if (!segnodi(l.record.riservato10).isEmpty()) {
            l.record.datapagamento = "20031220";
            scrivi("sd", l.chiave, l.record);
            ++pagate;
        }
    ASSERT_EQ(pagate, 1);
    chiudi();
    ASSERT_TRUE(accordaanni(dirdati, anni, prima, esiti, rifiuto)) << rifiuto.toStdString();
    EXPECT_EQ(righeaccordo(esiti),
              QStringList({QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché pagate nel 2003: 1")}));
    scegli("2003");
    EXPECT_EQ(aperte("2004"), QStringList({"conferma 00005"}));
}

// The restore of 2003 reads, while it extracts the backup, 2003's archives
// as each comes out and 2004's copies at once; the agreement takes a read
// only while nobody has written there since. Taken, it judges as a read of
// its own would: nothing to change. An instalment paid in 2003 after the
// read is seen (its untouched copy leaves 2004), and so is its copy paid in
// 2004 after the read (the two are named as a contradiction, the copy
// stays).
TEST_F(RipristinoAnni, LeLettureDurantelEstrazioneValgonoSoloPerUnArchivioNonScrittoDopo) {
    const std::vector<EsercizioAzienda> anni{{"AB", "2003"}};
    const auto letture = [&] {
        chiudi();
        LettureAvanti avanti(dirdati, anni);
        for (const QString c : {"sd", "sf", "xx"}) avanti.estratto(dirdati + "2003AB" + c + ".isd", "2003AB" + c + ".isd");
        StatoRiporti prima = statoriporti(dirdati, anni);
        avanti.consegna(prima);
        return prima;
    };
    std::vector<AccordoAnni> esiti;
    QString rifiuto;
    ASSERT_TRUE(accordaanni(dirdati, anni, letture(), esiti, rifiuto)) << rifiuto.toStdString();
    EXPECT_EQ(righeaccordo(esiti), QStringList());
    const auto paga = [this](const QString& anno, bool copia) {
        scegli(anno);
        int pagate = 0;
        for (auto l : tutti<recscadenzacliente>("sd"))
            if (!(copia ? originedi(l.record.riservato10) : segnodi(l.record.riservato10)).isEmpty()) {
                l.record.datapagamento = anno + "1220";
                scrivi("sd", l.chiave, l.record);
                ++pagate;
            }
        chiudi();
        return pagate;
    };
    const auto copie2004 = [] { return ::tutti<recscadenzacliente>(dirdati + "2004ABsd").size(); };
    const size_t copie = copie2004();
    ASSERT_NO_FATAL_FAILURE(conservafile({"2003AB*", "2004AB*"}));

    StatoRiporti prima = letture();
    ASSERT_EQ(paga("2003", false), 1);
    ASSERT_TRUE(accordaanni(dirdati, anni, prima, esiti, rifiuto)) << rifiuto.toStdString();
    EXPECT_EQ(righeaccordo(esiti),
              QStringList({QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché pagate nel 2003: 1")}));
    EXPECT_EQ(copie2004(), copie - 1);

    // The instalment paid in 2003 before the read, its copy in 2004 after.
    rimettifile();
    ASSERT_EQ(paga("2003", false), 1);
    prima = letture();
    ASSERT_EQ(paga("2004", true), 1);
    ASSERT_TRUE(accordaanni(dirdati, anni, prima, esiti, rifiuto)) << rifiuto.toStdString();
    const QStringList righe = righeaccordo(esiti);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].startsWith("Voci in contraddizione tra il 2003 e il 2004: 1")) << righe[0].toStdString();
    EXPECT_EQ(copie2004(), copie);
}

// The runs alone, without a restore: 2003's marks lost, the copies 2004
// holds are recognised, marked, and never carried twice.
TEST_F(RipristinoAnni, UnRiportoRipetutoNonPortaDueVolteCiòCheLAnnoHaGià) {
    comeprimadeiriporti();
    in2003(true);
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
    in2003(false);
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(impegnatob2(), 2);
}

// 2004 restored from a backup taken between its two runs: the confirmation
// the later run carried is open again in 2003, the restore says to run the
// transfer again, which carries it once; the deadline stays carried.
TEST_F(RipristinoAnni, IlNuovoAnnoDaTraDueRiportiRiapreCiòCheNonHaPiù) {
    for (const QString& f : VmxArchivi(dirdati, "2004AB*")) ASSERT_EQ(VmxKill(f), 0);
    ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
    scegli("2004");
    qint64 riportate = 0, trasferiti = 0;
    ASSERT_EQ(trasferiscescadenze("2003", false, nullptr, {}, &riportate), EsitoTrasferimento::trasferito);
    const QString zip = salva("2004-tra", "2004");
    ASSERT_EQ(trasferiscidocumenti("2003", true, true, nullptr, false, nullptr, {}, &trasferiti),
              EsitoTrasferimentoDocumenti::trasferito);
    scegli("2003");
    in2003(false);
    EXPECT_EQ(ripristina(zip),
              QStringList({QString::fromUtf8("Documenti del 2003 di nuovo aperti nel 2003: 1; trasferirli eseguendo di "
                                             "nuovo Trasferimento documenti nel 2004")}));
    const auto rate = tutti<recscadenzacliente>("sd");
    EXPECT_EQ(scadenzariportata(rate[1].record), "2004");
    EXPECT_EQ(documentotrasferito(documento(2, 5).second), "");
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00"}));
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(1)));
    in2003(false);
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(impegnatob2(), 2);
}

// 2004 deleted, opened and carried into again, then its backup from before
// the deletion restored: 2003's marks name runs of the new instance, the
// restored 2004 holds the copies of the old one; the restore recognises them.
// Carried before the restore and after it: the box says nothing of them.
TEST_F(RipristinoAnni, UnAnnoSuccessivoDiUnAltraIstanzaRiconosceLeSueCopie) {
    const QString zip = salva("2004-vecchio", "2004");
    for (const QString& f : VmxArchivi(dirdati, "2004AB*")) ASSERT_EQ(VmxKill(f), 0);
    ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
    EXPECT_EQ(riporta(), std::make_pair(qint64(1), qint64(1)));
    {
        // Through the window: its closing box says what it brought to agree.
        chiudi();
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko",
                 QString::fromUtf8("Ripristino effettuato\nArchivi comuni a tutte le aziende lasciati come sono: "
                                   "codici iva, condizioni di pagamento"));
        Back2 w;
        w.findChild<QLineEdit*>("text1")->setText(zip);
        QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        r.verifica();
        scegli("2003");
    }
    in2003(false);
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(impegnatob2(), 2);
}

// A neighbouring year that cannot be read, or whose carry-over lock another
// workstation holds: the restore refuses in words and replaces nothing.
TEST_F(RipristinoAnni, UnAnnoVicinoIlleggibileOInUsoFermaIlRipristino) {
    const QString zip = salva("2003", "2003");
    const auto prima = anno("2003");
    const auto rifiutato = [&](const char* rifiuto) {
        const EsitoRipristino esito = ripristinaarchivi(zip, dirdati);
        EXPECT_NE(esito.codice, codicezip::fatto);
        EXPECT_EQ(esito.rifiuto, QString::fromUtf8(rifiuto));
        EXPECT_FALSE(ripristinointerrotto(dirdati));
        scegli("2003");
        EXPECT_EQ(anno("2003"), prima);
        chiudi();
    };
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("ct", "2004", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxLock(h, "1"), 0);
        chiudi();
        rifiutato("Gli archivi dell'anno 2004 sono in uso in un'altra postazione: il ripristino non è stato "
                  "effettuato");
        VmxUnlock(h, "1");
        VmxClose(h);
    }
    // Damaged at its head (it does not open) or in a page of its records
    // (it opens, and only a reading through finds it).
    QFile f(nomearchivio("sd", "2004", "AB") + ".isd");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray sano = f.readAll();
    ASSERT_GE(sano.size(), 3 * 4096);
    for (const qint64 dove : {qint64(0), qint64(sano.size() - 4096)}) {
        SCOPED_TRACE(dove);
        f.seek(0);
        f.write(sano);
        f.seek(dove);
        f.write(QByteArray(dove ? 4096 : 100, '\x5a'));
        f.flush();
        rifiutato("L'archivio 2004ABsd dell'anno 2004 non si legge: gli anni non si possono accordare e il "
                  "ripristino non è stato effettuato");
    }
}

// Carried on from 2004 into 2005: 2003 refuses each item naming 2005, where
// it lives; with 2005's copy deleted there (a deadline), still 2005; with
// 2005 gone, 2004 again.
TEST_F(AnnoSuccessivo, UnaVoceRiportataOltreNominaLAnnoDoveVive) {
    for (const bool pagatanel2004 : {false, true}) {
        SCOPED_TRACE(pagatanel2004 ? "rata pagata nel 2004" : "tutto riportato");
        for (const QString& f : VmxArchivi(dirdati, "2005AB*")) ASSERT_EQ(VmxKill(f), 0);
        scegli("2004");
        // With 2005 gone, 2004's copy of the instalment is its own again: paid
        // there, the next carry-over leaves it in 2004.
        if (pagatanel2004) {
            RisponditoreScriptato r;
            const auto copie = tutti<recscadenzacliente>("sd");
            ASSERT_EQ(copie.size(), 1u);
            ASSERT_EQ(pagascadenza(false, copie[0].chiave, "20040210"), EsitoPagamento::pagata);
            r.verifica();
        }
        ASSERT_EQ(aprinuovoanno("2005", false), EsitoNuovoAnno::aperto);
        scegli("2005");
        {
            RisponditoreScriptato r;
            ASSERT_EQ(trasferiscescadenze("2004", false), EsitoTrasferimento::trasferito);
            ASSERT_EQ(trasferiscidocumenti("2004", true, true), EsitoTrasferimentoDocumenti::trasferito);
            r.verifica();
        }
        scegli("2003");
        const auto rate = tutti<recscadenzacliente>("sd");
        // The instalment paid in 2004 stayed there; the rest lives in 2005.
        const auto rifiuti = [&](const QString& scadenza, const QString& documenti) {
            RisponditoreScriptato r;
            r.atteso(ui::esclamazione, "Errore",
                     QString::fromUtf8("La scadenza è stata riportata nell'anno %1: registrare il pagamento nel %1")
                         .arg(scadenza));
            EXPECT_EQ(pagascadenza(false, rate[1].chiave, "20031230"), EsitoPagamento::riportata);
            r.atteso(ui::esclamazione, "Errore",
                     QString::fromUtf8("Il documento è stato trasferito nell'anno %1: proseguirlo nel %1").arg(documenti));
            Seguito s = bolladellaconferma5("20/11/2003");
            EXPECT_NE(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
            r.atteso(ui::esclamazione, "Errore",
                     QString::fromUtf8("La scadenza della fattura è stata riportata nell'anno %1: correggere la "
                                       "fattura nel %1 con una nota di credito")
                         .arg(scadenza));
            EXPECT_EQ(annulladocumento(8, 12), EsitoAnnullamento::riportato);
            r.verifica();
        };
        rifiuti(pagatanel2004 ? "2004" : "2005", "2005");
        // From 2004, too.
        scegli("2004");
        annullamentorifiutato(5, "2005");
        scegli("2003");
        for (const QString& f : VmxArchivi(dirdati, "2005AB*")) ASSERT_EQ(VmxKill(f), 0);
        rifiuti("2004", "2004");
        EXPECT_EQ(anno("2003"), prima2003);
    }
}

// The restore killed at each of its writes, then at the commit of the
// agreement: the years are as before it, or agreed; a restore stopped before
// it ended is known, and run again agrees them. A failed commit is told in
// words and leaves the restore to be run again.
TEST_F(RipristinoAnni, UnRipristinoInterrottoLasciaGliAnniPrimaODopoOppureDaRipetere) {
    const auto sd = tutti<recscadenzacliente>("sd");
    const auto xx = tutti<recdocumento>("xx");
    comeprimadeiriporti();
    const QString zip = salva("2003-prima", "2003");
    const auto senzasegni = anno("2003");
    for (const auto& l : sd) scrivi("sd", l.chiave, l.record);
    for (const auto& l : xx) scrivi("xx", l.chiave, l.record);
    chiudi();
    // The company's 2003 files as before the restore, put back before each try.
    ASSERT_NO_FATAL_FAILURE(conservafile({"2003AB*"}));
    const auto prima = anno("2003");
    ASSERT_EQ(ripristinaarchivi(zip, dirdati).codice, codicezip::fatto);
    // Agreed, 2003 holds again exactly the marks the runs had written.
    const auto accordato = anno("2003");
    ASSERT_EQ(accordato, prima);

    const int interrotti = uccisoaogniscrittura(zip, [&](bool fermato) {
        const auto dopo = anno("2003");
        // Never part of the agreement: 2003 as before, or as the backup.
        if (fermato) {
            EXPECT_TRUE(dopo == prima || dopo == senzasegni);
        } else {
            EXPECT_EQ(dopo, accordato);
        }
    });
    // The agreement writes 2003's deadline and confirmation: killed after each.
    EXPECT_GE(interrotti, 2);

    // The agreement's commit fails: said, the restore left to be run again.
    rimettifile();
    VmxArmaGuasto(nomearchivio("sd", "2003", "AB"), VmxChiamata::commit, 1, 14);
    const EsitoRipristino esito = ripristinaarchivi(zip, dirdati);
    VmxDisarmaGuasti();
    EXPECT_EQ(esito.rifiuto, "Gli anni non si sono potuti accordare: eseguire di nuovo il ripristino");
    EXPECT_TRUE(ripristinointerrotto(dirdati));
    ASSERT_EQ(ripristinaarchivi(zip, dirdati).codice, codicezip::fatto);
    EXPECT_EQ(anno("2003"), accordato);
    scegli("2003");
    in2003(false);
}

// 2004 restored from its backup taken before a late invoice of 2003 was
// carried by a further run: the invoice's two instalments are open again in
// 2003, the restore says to run the carry-over again, which carries them
// once; the customer then owes in 2004 what is unpaid of both invoices.
TEST_F(RipristinoAnni, UnaFatturaTardivaTornaApertaSeIlNuovoAnnoNonLaHaPiù) {
    const QString zip = salva("2004-prima-della-13", "2004");
    {
        RisponditoreScriptato r;
        ASSERT_NO_FATAL_FAILURE(fattura13());
        r.verifica();
    }
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    const auto tredici = [this](const QString& atteso) {
        for (const auto& l : tutti<recscadenzacliente>("sd"))
            if (l.record.numerofattura == "00013") {
                EXPECT_EQ(scadenzariportata(l.record), atteso);
            }
    };
    tredici("2004");
    EXPECT_EQ(ripristina(zip),
              QStringList({QString::fromUtf8("Scadenze del 2003 di nuovo aperte nel 2003: 2; riportarle eseguendo di "
                                             "nuovo Trasferimento scadenzario nel 2004")}));
    tredici("");
    in2003(false);
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    tredici("2004");
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "rata 60.00", "rata 60.00", "conferma 00005"}));
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
}

// The whole folder's backup restored into a new folder, and the company's
// two years restored one after the other into another: the same years, in
// agreement as they were. Only 2004 restored beside 2003 changes something
// for the user: 2003's items, open there while it stood alone, are carried
// again, and the box says so.
TEST_F(RipristinoAnni, TuttaLaCartellaOGliAnniUnoDopoLAltroDannoLoStessoAccordo) {
    const QString tutto = zips.filePath("tutto.zip");
    ASSERT_EQ(salvaarchivi(tutto, vocibackup(mascherebackup("2003", "AB", true)), {},
                           commentobackup("2003", "AB", true)),
              codicezip::fatto);
    const QString z2003 = salva("2003", "2003"), z2004 = salva("2004", "2004");
    const auto in = [](const QString& cartella, const QString& a) {
        const QString salvata = dirdati;
        dirdati = cartella;
        const QStringList s = anno(a);
        dirdati = salvata;
        return s;
    };
    const QString a = zips.filePath("a/"), b = zips.filePath("b/");
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    const auto ripristinain = [](const QString& zip, const QString& cartella) {
        const EsitoRipristino e = ripristinaarchivi(zip, cartella);
        EXPECT_EQ(e.codice, codicezip::fatto) << e.rifiuto.toStdString();
        QStringList righe = e.mantenuti;
        righe.removeIf([](const QString& r) { return r.startsWith("Archivi comuni"); });
        return righe;
    };
    EXPECT_EQ(ripristinain(tutto, a), QStringList());
    EXPECT_EQ(ripristinain(z2003, b), QStringList());
    EXPECT_EQ(ripristinain(z2004, b), QStringList(std::begin(riconosciute2004), std::end(riconosciute2004)));
    for (const char* anno : {"2003", "2004"}) {
        EXPECT_EQ(in(a, anno), in(dirdati, anno)) << anno;
        EXPECT_EQ(in(b, anno), in(dirdati, anno)) << anno;
    }
}

// ---- after a restore the years agree from both sides ----------------------

namespace {

// The next year 2004 deleted, as "Elimina anno" leaves the folder.
void elimina2004() {
    for (const QString& f : VmxArchivi(dirdati, "2004AB*")) ASSERT_EQ(VmxKill(f), 0);
}

// Instalment `chiave` of the working year paid on `data` (yyyymmdd).
void paga(const QString& chiave, const QString& data) {
    RisponditoreScriptato r;
    ASSERT_EQ(pagascadenza(false, chiave, data), EsitoPagamento::pagata);
    r.verifica();
}

const QString eseguirescadenzario =
    QString::fromUtf8("Da eseguire, in quest'ordine: Trasferimento scadenzario nel 2004");

}  // namespace

// 2004 saved after the carry-overs, then deleted; in 2003, with no next
// year, the carried instalment of 18,00 is paid on 21/12/2003. 2004
// restored: its untouched copy is taken out, the customer no longer owes it
// there; the instalment is paid in 2003 only, its mark gone, nothing to
// carry.
TEST_F(RipristinoAnni, UnaRataPagataNelVecchioAnnoEsceDalNuovo) {
    const QString zip = salva("2004", "2004");
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_NO_FATAL_FAILURE(paga(rate[1].chiave, "20031221"));
    // The confirmation, open while 2003 stood alone, is carried again.
    EXPECT_EQ(ripristina(zip),
              QStringList({riconosciute2004[1],
                           QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché pagate nel 2003: 1")}));
    EXPECT_EQ(aperte("2004"), QStringList({"conferma 00005"}));
    EXPECT_EQ(aperte("2003"), QStringList({"conferma 00005"}));
    const auto dopo = tutti<recscadenzacliente>("sd");
    EXPECT_EQ(dopo[1].record.datapagamento, "20031221");
    EXPECT_EQ(segnodi(dopo[1].record.riservato10), "");
    EXPECT_EQ(documentotrasferito(documento(2, 5).second), "2004");
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"conferma 00005"}));
    EXPECT_EQ(impegnatob2(), 2);
}

// The copy paid in 2004 on 10/02/2004, 2004 saved and deleted, the
// instalment paid in 2003 too: restored, the copy acted on stays, and the
// two payments are named, in the box and in the print that follows it.
TEST_F(RipristinoAnni, UnaRataPagataInEntrambiGliAnniVieneNominata) {
    scegli("2004");
    const auto copie = tutti<recscadenzacliente>("sd");
    ASSERT_EQ(copie.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(paga(copie[0].chiave, "20040210"));
    scegli("2003");
    const QString zip = salva("2004-pagata", "2004");
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    const auto rate = tutti<recscadenzacliente>("sd");
    ASSERT_NO_FATAL_FAILURE(paga(rate[1].chiave, "20031221"));
    const QString scadenza = formattadata(chiaveadata(rate[1].record.datascadenza));
    chiudi();
    QStringList stampa;
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko",
                 QString::fromUtf8("Ripristino effettuato\nArchivi comuni a tutte le aziende lasciati come sono: "
                                   "codici iva, condizioni di pagamento\n") +
                     riconosciute2004[1] +
                     QString::fromUtf8("\nVoci in contraddizione tra il 2003 e il 2004: 1; sono elencate nella stampa "
                                       "che segue"));
        // The restore serves no event before the preview: the check below
        // is for the preview, however long the restore takes.
        struct SenzaEventi {
            SenzaEventi() { ui::Progresso::impostaintervallo(1 << 30); }
            ~SenzaEventi() { ui::Progresso::impostaintervallo(100); }
        } senzaeventi;
        almodale([&stampa](QWidget* m) {
            auto* a = qobject_cast<ANTEP*>(m);
            ASSERT_NE(a, nullptr);
            stampa = a->vsPrinter->documento().pagine.at(0);
            m->close();
        });
        Back2 w;
        w.findChild<QLineEdit*>("text1")->setText(zip);
        QTest::mouseClick(w.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        r.verifica();
    }
    scegli("2003");
    // The line parted to the page's width at the print font.
    EXPECT_EQ(stampa, QStringList({"Ripristino archivi: voci in contraddizione tra gli anni - pagina 1", ""}) +
                          stampa::acapo(QString::fromUtf8("Scadenza del cliente Rossi Mario, fattura n. 12 del "
                                                          "10/11/2003, 18,00 al ") +
                                            scadenza +
                                            QString::fromUtf8(": nel 2003 pagata il 21/12/2003, nel 2004 pagata il "
                                                              "10/02/2004; da correggere con Variazione scadenzario "
                                                              "nel 2004"),
                                        colonnepagina(), 2));
    EXPECT_GT(stampa.size(), 3);
    const auto nel2004 = ::tutti<recscadenzacliente>(dirdati + "2004ABsd");
    ASSERT_EQ(nel2004.size(), 1u);
    EXPECT_EQ(nel2004[0].record.datapagamento, "20040210");
}

// 2004 deleted; confirmation 5 delivered by delivery note 1 and 2003 saved;
// the note cancelled (the confirmation open again), 2004 opened and both
// carry-overs run: B2 committed 2 in 2004. The 2003 backup restored: the
// confirmation is delivered there, so its untouched copy leaves 2004 with
// B2's commitment; the instalment, carried before and after, is not named.
TEST_F(RipristinoAnni, UnaConfermaConsegnataNelVecchioAnnoEsceDalNuovoColSuoImpegno) {
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    {
        RisponditoreScriptato r;
        Seguito s = bolladellaconferma5("20/11/2003");
        ASSERT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }
    const QString zip = salva("2003-consegnata", "2003");
    {
        RisponditoreScriptato r;
        ASSERT_EQ(annulladocumento(4, 1), EsitoAnnullamento::annullato);
        r.verifica();
    }
    ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
    EXPECT_EQ(riporta(), std::make_pair(qint64(1), qint64(1)));
    EXPECT_EQ(impegnatob2(), 2);
    EXPECT_EQ(ripristina(zip), QStringList({QString::fromUtf8(
                                   "Documenti trasferiti dal 2003 tolti dal 2004 perché proseguiti nel 2003: 1")}));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00"}));
    EXPECT_EQ(impegnatob2(), 0);
    const auto rate = tutti<recscadenzacliente>("sd");
    EXPECT_EQ(scadenzariportata(rate[1].record), "2004");
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00"}));
}

// 2003 saved before invoice 13 (120,00 in two instalments of 60,00), which
// is then carried into 2004; the backup restored: the invoice is in no year,
// so its two untouched copies leave 2004 and the customer owes only the
// 18,00 of invoice 12 there.
TEST_F(RipristinoAnni, LeCopieDiUnaFatturaCheIlVecchioAnnoNonHaEsconoDalNuovo) {
    const QString zip = salva("2003-prima-della-13", "2003");
    {
        RisponditoreScriptato r;
        ASSERT_NO_FATAL_FAILURE(fattura13());
        r.verifica();
    }
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "rata 60.00", "rata 60.00", "conferma 00005"}));
    EXPECT_EQ(ripristina(zip), QStringList({QString::fromUtf8(
                                   "Scadenze riportate dal 2003 tolte dal 2004 perché non presenti nel 2003: 2")}));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
}

// Invoice 13 registered (two instalments of 60,00) and 2003 saved; revised
// to 240,00 (two of 120,00) and carried into 2004; the backup restored: the
// copies of the revision leave 2004 (the revision wrote its instalments
// anew, which the backup does not hold), 2003's instalments of 60,00 are still
// to carry, and the box says which run carries them. Run, 2004 holds the
// invoice once, as 2003 now holds it.
TEST_F(RipristinoAnni, UnaFatturaRivistaDopoIlBackupNonRestaDueVolteNelNuovoAnno) {
    {
        RisponditoreScriptato r;
        ASSERT_NO_FATAL_FAILURE(fattura13());
        r.verifica();
    }
    const QString zip = salva("2003-con-la-13", "2003");
    {
        RisponditoreScriptato r;
        QString chiave;
        Emissione e = caricata(opzionefattura, 6, 13, &chiave);
        riga(e, 1, "A1", 2, 100);
        slot(e, 1, 200, 40);
        e.editor.totalemerce = 200;
        e.editor.totalefattura = 240;
        ASSERT_EQ(registrarevisione(e, chiave, caricato(chiave), [] { return false; }).esito,
                  EsitoRevisione::registrato);
        r.verifica();
    }
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "rata 120.00", "rata 120.00", "conferma 00005"}));
    EXPECT_EQ(ripristina(zip),
              QStringList({QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché non presenti nel 2003: 2"),
                           eseguirescadenzario}));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "rata 60.00", "rata 60.00", "conferma 00005"}));
}

// 2003 restored from a moment where invoice 12's instalments stood under
// each other's keys, unmarked: the key of the carried instalment holds the
// paid one. The copy is not taken for that instalment's: it has no original
// there and leaves 2004; the open instalment, under the other key, is
// carried once by the run the box names.
TEST_F(RipristinoAnni, UnaChiaveRiusataNonAccoppiaLaCopiaDiUnAltraRata) {
    const auto rate = tutti<recscadenzacliente>("sd");
    recscadenzacliente aperta = rate[1].record;
    impostasegno(aperta.riservato10, QString());
    scrivi("sd", rate[1].chiave, rate[0].record);
    scrivi("sd", rate[0].chiave, aperta);
    const QString zip = salva("2003-scambiate", "2003");
    EXPECT_EQ(ripristina(zip),
              QStringList({QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché non presenti nel 2003: 1"),
                           eseguirescadenzario}));
    EXPECT_EQ(aperte("2004"), QStringList({"conferma 00005"}));
    EXPECT_EQ(riporta(), std::make_pair(qint64(1), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
}

// 2004 deleted (both items open in 2003 again), 2003 saved, a new empty
// 2004 opened, the backup restored: the items were open before and are
// open after, never carried into this 2004; the box says nothing, and the
// runs carry them.
TEST_F(RipristinoAnni, VociAperteEMaiRiportateNonSonoDiNuovoAperte) {
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    const QString zip = salva("2003-senza-2004", "2003");
    ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
    EXPECT_EQ(ripristina(zip), QStringList());
    in2003(true);
    EXPECT_EQ(riporta(), std::make_pair(qint64(1), qint64(1)));
    in2003(false);
}

// 2004 saved, then deleted (2003's items open again); the 2004 backup
// restored alone makes them carried again: the box says so.
TEST_F(RipristinoAnni, IlNuovoAnnoRipristinatoDaSoloDiceCiòCheTornaRiportato) {
    const QString zip = salva("2004", "2004");
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    in2003(true);
    EXPECT_EQ(ripristina(zip), QStringList(std::begin(riconosciute2004), std::end(riconosciute2004)));
    in2003(false);
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
}

// Invoice 13 carried into 2004 and on into 2005, then the 2003 backup from
// before it restored: its copies leave 2004, and the copies of those leave
// 2005, where they had no ground left either.
TEST_F(RipristinoAnni, LeCopieRiportateOltreEsconoConLaLoroOrigine) {
    const QString zip = salva("2003-prima-della-13", "2003");
    {
        RisponditoreScriptato r;
        ASSERT_NO_FATAL_FAILURE(fattura13());
        r.verifica();
    }
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    scegli("2004");
    ASSERT_EQ(aprinuovoanno("2005", false), EsitoNuovoAnno::aperto);
    scegli("2005");
    {
        RisponditoreScriptato r;
        ASSERT_EQ(trasferiscescadenze("2004", false), EsitoTrasferimento::trasferito);
        ASSERT_EQ(trasferiscidocumenti("2004", true, true), EsitoTrasferimentoDocumenti::trasferito);
        r.verifica();
    }
    scegli("2003");
    EXPECT_EQ(aperte("2005"), QStringList({"rata 18.00", "rata 60.00", "rata 60.00", "conferma 00005"}));
    EXPECT_EQ(ripristina(zip),
              QStringList({QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché non presenti nel 2003: 2"),
                           QString::fromUtf8("Scadenze riportate dal 2004 tolte dal 2005 perché non presenti nel 2004: 2")}));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(aperte("2005"), QStringList({"rata 18.00", "conferma 00005"}));
}

// Confirmation 5's copy delivered in 2004 (delivery note 1 of 2004), 2004
// saved and deleted, the confirmation delivered in 2003 too: restored, the
// copy acted on stays, and the two deliveries are named in words.
TEST_F(RipristinoAnni, UnaConfermaProseguitaInEntrambiGliAnniVieneNominata) {
    scegli("2004");
    {
        RisponditoreScriptato r;
        Seguito s = bolladellaconferma5("20/01/2004");
        ASSERT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }
    scegli("2003");
    const QString zip = salva("2004-consegnata", "2004");
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    {
        RisponditoreScriptato r;
        Seguito s = bolladellaconferma5("20/11/2003");
        ASSERT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }
    chiudi();
    const EsitoRipristino esito = ripristinaarchivi(zip, dirdati);
    scegli("2003");
    ASSERT_EQ(esito.codice, codicezip::fatto);
    EXPECT_EQ(esito.mantenuti.mid(1),
              QStringList({riconosciute2004[0],
                           QString::fromUtf8("Voci in contraddizione tra il 2003 e il 2004: 1; sono elencate nella "
                                             "stampa che segue")}));
    EXPECT_EQ(esito.contraddizioni,
              QStringList({QString::fromUtf8("Conferma ordine n. 5 del 10/11/2003 di Rossi Mario, 36,60: nel 2003 "
                                             "proseguito, nel 2004 proseguito; da correggere con Annullamento "
                                             "documento nel 2004")}));
    const auto nel2004 = ::tutti<recdocumento>(dirdati + "2004ABxx");
    ASSERT_EQ(nel2004.size(), 1u);
    EXPECT_EQ(nel2004[0].record.numero[4], "00001");
}

// Invoice 13 carried into 2004, the 2003 backup from before it restored,
// and the agreement's commit fails on 2004's deadlines: said, nothing of it
// written (both copies still in 2004), the restore left to be run again;
// run again, it takes them out.
TEST_F(RipristinoAnni, UnAccordoNonRiuscitoNonTogliNullaEDaRipetere) {
    const QString zip = salva("2003-prima-della-13", "2003");
    {
        RisponditoreScriptato r;
        ASSERT_NO_FATAL_FAILURE(fattura13());
        r.verifica();
    }
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(0)));
    const auto prima2004 = anno("2004");
    chiudi();
    VmxArmaGuasto(nomearchivio("sd", "2004", "AB"), VmxChiamata::commit, 1, 14);
    const EsitoRipristino esito = ripristinaarchivi(zip, dirdati);
    VmxDisarmaGuasti();
    EXPECT_EQ(esito.rifiuto, "Gli anni non si sono potuti accordare: eseguire di nuovo il ripristino");
    EXPECT_TRUE(ripristinointerrotto(dirdati));
    EXPECT_EQ(anno("2004"), prima2004);
    EXPECT_EQ(ripristina(zip), QStringList({QString::fromUtf8(
                                   "Scadenze riportate dal 2003 tolte dal 2004 perché non presenti nel 2003: 2")}));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
}

// The restore that takes confirmation 5's copy out of 2004 (its original
// delivered in the restored 2003) killed at each of its writes: 2004 holds
// the copy with B2's commitment, or neither with the copy on record as taken
// out, never one without the others; a restore stopped is run again and ends as one never stopped.
TEST_F(RipristinoAnni, UnRipristinoInterrottoToglieLaCopiaColSuoImpegnoONulla) {
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    {
        RisponditoreScriptato r;
        Seguito s = bolladellaconferma5("20/11/2003");
        ASSERT_EQ(registraseguito(s, [] { return false; }).esito, EsitoRegistrazione::registrato);
        r.verifica();
    }
    const QString zip = salva("2003-consegnata", "2003");
    {
        RisponditoreScriptato r;
        ASSERT_EQ(annulladocumento(4, 1), EsitoAnnullamento::annullato);
        r.verifica();
    }
    ASSERT_EQ(aprinuovoanno("2004", false), EsitoNuovoAnno::aperto);
    EXPECT_EQ(riporta(), std::make_pair(qint64(1), qint64(1)));
    chiudi();
    ASSERT_NO_FATAL_FAILURE(conservafile({"2003AB*", "2004AB*"}));
    // The copy taken out is kept on record with it, or neither.
    const auto tolte = [] {
        for (const auto& l : ::tutti<recesercizio>(dirdati + QStringLiteral("2004ABct")))
            if (l.chiave == chiavetolte) return copietolte(l.record).size();
        return qsizetype(0);
    };
    const auto stato2004 = [&] {
        return aperte("2004").join(' ') + " B2 " + QString::number(impegnatob2()) + " tolte " +
               QString::number(tolte());
    };
    // On record twice: under the run that wrote the copy, and under the run
    // of the deleted 2004 that the restored 2003's mark names, kept until the
    // record is next written, so that the restore run again frees the mark
    // as the whole one did.
    const QString prima = stato2004(), accordato = "rata 18.00 B2 0 tolte 2";
    ASSERT_EQ(prima, "rata 18.00 conferma 00005 B2 2 tolte 0");
    const int interrotti = uccisoaogniscrittura(zip, [&](bool fermato) {
        const QString dopo = stato2004();
        if (fermato) {
            EXPECT_TRUE(dopo == prima || dopo == accordato) << dopo.toStdString();
        } else {
            EXPECT_EQ(dopo, accordato);
        }
    });
    EXPECT_GE(interrotti, 2);
}

// The instalment's copy as an earlier version wrote it (its origin without
// fingerprints): still found as the instalment's copy, but never taken out,
// since whether it was acted on is not known. Paid in 2003 while 2004 was
// gone, it is named.
TEST_F(RipristinoAnni, UnaCopiaDellaVersionePrecedenteNonSiToglieMaSiNomina) {
    const auto rate = tutti<recscadenzacliente>("sd");
    {
        const QString nome = nomearchivio("sd", "2004", "AB");
        auto copie = ::tutti<recscadenzacliente>(nome);
        ASSERT_EQ(copie.size(), 1u);
        recscadenzacliente copia = copie[0].record;
        const QString origine = originedi(copia.riservato10);
        impostaorigine(copia.riservato10, origineriporto(origine.section(' ', 0, 0), improntaanteriore(rate[1].record),
                                                         origine.section(' ', 2, 2)));
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, copie[0].chiave, copia, 2), 0);
        VmxClose(h);
    }
    const QString zip = salva("2004-anteriore", "2004");
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    ASSERT_NO_FATAL_FAILURE(paga(rate[1].chiave, "20031221"));
    chiudi();
    const EsitoRipristino esito = ripristinaarchivi(zip, dirdati);
    scegli("2003");
    ASSERT_EQ(esito.codice, codicezip::fatto);
    EXPECT_EQ(esito.contraddizioni,
              QStringList({QString::fromUtf8("Scadenza del cliente Rossi Mario, fattura n. 12 del 10/11/2003, 18,00 al ") +
                           formattadata(chiaveadata(rate[1].record.datascadenza)) +
                           QString::fromUtf8(": nel 2003 pagata il 21/12/2003, nel 2004 aperta; da correggere con "
                                             "Variazione scadenzario nel 2004")}));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
}

// 2004 saved and deleted; in 2003 the carried instalment of 18,00 changed to
// 20,00 with its due date kept. 2004 restored: its untouched copy of 18,00
// no longer stands for the instalment and leaves 2004; the instalment, open
// again, is carried as it now is by the run the box names.
TEST_F(RipristinoAnni, UnaRataCambiataNelVecchioAnnoRipassaComeOra) {
    const QString zip = salva("2004", "2004");
    ASSERT_NO_FATAL_FAILURE(elimina2004());
    const auto rate = tutti<recscadenzacliente>("sd");
    {
        RisponditoreScriptato r;
        const QString riga = scansionescadenze("01/01/2003", {false, Filtro::nessuno, 10, Coda::variazione}).at(1);
        ASSERT_EQ(variascadenza(false, riga, 20, rate[1].record.datascadenza), EsitoVariazione::variata);
        r.verifica();
    }
    EXPECT_EQ(ripristina(zip),
              QStringList({riconosciute2004[1],
                           QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché modificate nel 2003: 1"),
                           eseguirescadenzario}));
    EXPECT_EQ(aperte("2004"), QStringList({"conferma 00005"}));
    EXPECT_EQ(riporta(), std::make_pair(qint64(1), qint64(0)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 20.00", "conferma 00005"}));
}

// ---- copies taken out, then their originals restored as carried --------------

namespace {

const QString tolte13e6[] = {
    QString::fromUtf8("Scadenze riportate dal 2003 tolte dal 2004 perché non presenti nel 2003: 2"),
    QString::fromUtf8("Documenti trasferiti dal 2003 tolti dal 2004 perché non presenti nel 2003: 1")};
const QString eseguireentrambi = QString::fromUtf8(
    "Da eseguire, in quest'ordine: Trasferimento scadenzario nel 2004, Trasferimento documenti nel 2004");

class CopieTolte : public RipristinoAnni {
protected:
    // Invoice 13 (two instalments of 60,00) and confirmation 6 (B2 1 x
    // 10,00) issued in 2003 and carried into 2004; `senza` the 2003 backup
    // from before them, `con` the one after the runs, both items marked.
    void SetUp() override {
        RipristinoAnni::SetUp();
        senza = salva("2003-senza-13-e-6", "2003");
        {
            RisponditoreScriptato r;
            ASSERT_NO_FATAL_FAILURE(fattura13());
            ASSERT_NO_FATAL_FAILURE(registra(2, "6", "20/11/2003", "B2", 1, 10, 10, 2, 12));
            r.verifica();
        }
        ASSERT_EQ(riporta(), std::make_pair(qint64(2), qint64(1)));
        con = salva("2003-con-13-e-6", "2003");
    }
    // Where 2003's instalments of invoice 13 and its confirmation 6 live.
    void tredicie6(const QString& anno) {
        for (const auto& l : tutti<recscadenzacliente>("sd"))
            if (l.record.numerofattura == "00013") {
                EXPECT_EQ(scadenzariportata(l.record), anno);
            }
        EXPECT_EQ(documentotrasferito(documento(2, 6).second), anno);
    }
    QString senza, con;
};

}  // namespace

// The 2003 backup from before invoice 13 and confirmation 6 restored: their
// copies leave 2004. Then the 2003 backup that holds them marked as carried
// restored: the copies are gone for good, so both are open in 2003 again
// (they were not in 2003 before this restore: to carry, not "di nuovo
// aperti"), the box says which runs to make, and 2003 no longer refuses
// them. The runs carry them once, B2 committed once for each confirmation.
TEST_F(CopieTolte, LOriginaleRipristinatoSegnatoTornaAperto) {
    EXPECT_EQ(ripristina(senza), QStringList(std::begin(tolte13e6), std::end(tolte13e6)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "conferma 00005"}));
    EXPECT_EQ(impegnatob2(), 2);
    EXPECT_EQ(ripristina(con), QStringList({eseguireentrambi}));
    tredicie6("");
    in2003(false);
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(1)));
    tredicie6("2004");
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "rata 60.00", "rata 60.00", "conferma 00005", "conferma 00006"}));
    EXPECT_EQ(impegnatob2(), 3);
    EXPECT_EQ(riporta(), std::make_pair(qint64(0), qint64(0)));
    // Restored once more: the same agreement, nothing more to say.
    EXPECT_EQ(ripristina(con), QStringList());
    tredicie6("2004");
}

// The record of the copies taken out follows 2004's backups: 2003 restored
// with the items marked, 2004 restored from before the copies left (they
// are recognised as carried), then 2004 from after they left: the items
// carried before this restore are open again, and the box says so.
TEST_F(CopieTolte, IlNuovoAnnoRipristinatoDopoLeCopieTolteRiapreGliOriginali) {
    const QString copie = salva("2004-con-le-copie", "2004");
    EXPECT_EQ(ripristina(senza), QStringList(std::begin(tolte13e6), std::end(tolte13e6)));
    const QString tolte = salva("2004-senza-le-copie", "2004");
    EXPECT_EQ(ripristina(con), QStringList({eseguireentrambi}));
    EXPECT_EQ(ripristina(copie),
              QStringList({QString::fromUtf8("Scadenze del 2003 riconosciute come già riportate nel 2004: 2"),
                           QString::fromUtf8("Documenti del 2003 riconosciuti come già trasferiti nel 2004: 1")}));
    tredicie6("2004");
    EXPECT_EQ(impegnatob2(), 3);
    EXPECT_EQ(ripristina(tolte),
              QStringList({QString::fromUtf8("Scadenze del 2003 di nuovo aperte nel 2003: 2; riportarle eseguendo di "
                                             "nuovo Trasferimento scadenzario nel 2004"),
                           QString::fromUtf8("Documenti del 2003 di nuovo aperti nel 2003: 1; trasferirli eseguendo di "
                                             "nuovo Trasferimento documenti nel 2004"),
                           eseguireentrambi}));
    tredicie6("");
    EXPECT_EQ(impegnatob2(), 2);
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(1)));
    EXPECT_EQ(aperte("2004"), QStringList({"rata 18.00", "rata 60.00", "rata 60.00", "conferma 00005", "conferma 00006"}));
    EXPECT_EQ(impegnatob2(), 3);
}

// Copies the user took away in 2004 are facts of its books, not taken out
// by an agreement: the instalment's copy deleted and confirmation 5's copy
// cancelled there, the 2003 backups restored as above: invoice 13 and
// confirmation 6 are open again, the items whose copies the user took away
// stay carried into 2004, refused in 2003, and no run carries them again.
TEST_F(CopieTolte, UnaCopiaEliminataOAnnullataDallUtenteTieneLOriginaleRiportato) {
    scegli("2004");
    {
        RisponditoreScriptato r;
        for (const auto& l : tutti<recscadenzacliente>("sd"))
            if (l.record.numerofattura == "00012") {
                ASSERT_EQ(eliminascadenza(false, l.chiave), EsitoEliminazione::eliminata);
            }
        ASSERT_EQ(annulladocumento(2, 5), EsitoAnnullamento::annullato);
        r.verifica();
    }
    scegli("2003");
    EXPECT_EQ(ripristina(senza), QStringList(std::begin(tolte13e6), std::end(tolte13e6)));
    EXPECT_EQ(ripristina(con), QStringList({eseguireentrambi}));
    in2003(false);
    tredicie6("");
    EXPECT_EQ(riporta(), std::make_pair(qint64(2), qint64(1)));
    tredicie6("2004");
    in2003(false);
    EXPECT_EQ(aperte("2004"), QStringList({"rata 60.00", "rata 60.00", "conferma 00006"}));
    EXPECT_EQ(impegnatob2(), 1);
}

// A folder copied in use may hold the years from two moments: here 2003 as
// before its carry-overs ran (its items open, no mark) beside 2004 after
// them (their copies). The check of such a copy judges the years as the
// agreement after a restore does, names what does not agree with how to
// mend it, and writes nothing.
TEST_F(RipristinoAnni, IlControlloDiUnaCopiaGiudicaGliAnniSenzaScrivere) {
    chiudi();
    EXPECT_EQ(disaccordianni(dirdati, "2004", "AB"), QStringList());
    EXPECT_EQ(disaccordianni(dirdati, "2003", "AB"), QStringList());
    scegli("2003");
    comeprimadeiriporti();
    chiudi();
    const auto archivi = [&] {
        QMap<QString, QByteArray> m;
        for (const QString& f : QDir(dirdati).entryList({"200*AB*.isd"}, QDir::Files)) {
            QFile file(dirdati + f);
            m[f] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        return m;
    };
    const auto prima = archivi();
    const QStringList attesi{QString::fromUtf8(
        "Gli anni 2003 e 2004 non sono d'accordo su ciò che è stato riportato dall'uno all'altro (scadenze: 1, "
        "documenti: 1): li rimette d'accordo il ripristino di un backup")};
    EXPECT_EQ(disaccordianni(dirdati, "2004", "AB"), attesi);
    EXPECT_EQ(disaccordianni(dirdati, "2003", "AB"), attesi);
    EXPECT_EQ(archivi(), prima);
    scegli("2003");
}
