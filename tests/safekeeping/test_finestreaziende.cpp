// New company, company data and archive deletion, driven as a user would.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

#include "companies/apriaz.h"
#include "companies/archiviazienda.h"
#include "safekeeping/back1.h"
#include "companies/cancella.h"
#include "year_end/finanno.h"
#include "companies/lavoriarchivi.h"
#include "safekeeping/manutenzione.h"
#include "companies/regdati.h"
#include "safekeeping/ripristino.h"
#include "companies/altrapostazione.h"
#include "companies/cancellazioneprova.h"
#include "companies/installazioneprova.h"
#include "platform/isam/guasti.h"
#include "shell/mdiform1.h"
#include "support/risponditore.h"

namespace {

void digitacampo(QWidget& w, const char* campo, const QString& testo) {
    auto* t = w.findChild<QLineEdit*>(campo);
    t->clear();
    QTest::keyClicks(t, testo);
}

void ok(QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton); }

recazienda slot(const QString& codice) {
    recazienda r;
    QString t, k;
    EXPECT_EQ(VmxGet(hdataz, 0, 1, codice, t, k, r), 0);
    return r;
}

// The shared handles still serve the chosen company and year.
void correnteintatta() {
    EXPECT_EQ(codazienda, "AB");
    EXPECT_EQ(annolavoro, "2003");
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
    recprogressivo p;
    recesercizio e;
    QString t, k;
    EXPECT_EQ(VmxGet(hpr, 0, 1, "conto", t, k, p), 0);
    EXPECT_EQ(VmxGet(hct, 0, 1, "1", t, k, e), 0);
    EXPECT_EQ(VmxBOF(hpc, 0), 0);
}

}  // namespace

TEST_F(InstallazioneProva, NuovaAziendaRifiuti) {
    const struct { const char* anno; const char* nome; const char* messaggio; } casi[] = {
        {"", "Rossi", nullptr},
        {"0000", "Rossi", nullptr},
        {"1989", "Rossi", nullptr},
        {"2031", "Rossi", nullptr},
        {"2003", "", "La ragione sociale non è stata inserita"},
        {"2003", "Azienda di prova", "Archivi già creati"},
    };
    for (const auto& c : casi) {
        RisponditoreScriptato r;
        if (c.messaggio) r.atteso(ui::esclamazione, "Errore", QString::fromUtf8(c.messaggio));
        Apriaz w;
        digitacampo(w, "text5", c.anno);
        digitacampo(w, "text1", QString::fromUtf8(c.nome));
        ok(w);
        r.verifica();
        EXPECT_EQ(r.beeps, 1) << c.anno << c.nome;
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(slot("AD").ragionesociale.isEmpty());
    }
    EXPECT_EQ(VmxArchivi(dirdati, "*AD*.isd").size(), 0u);
}

TEST_F(InstallazioneProva, NuovaAziendaNelPrimoSlotLibero) {
    RisponditoreScriptato r;
    Apriaz w;
    EXPECT_EQ(w.windowTitle(), "Apertura archivi nuova azienda");
    EXPECT_EQ(w.findChild<QLineEdit*>("text5")->text(), "2003");
    // Only digits go into the year.
    digitacampo(w, "text5", "20x30");
    EXPECT_EQ(w.findChild<QLineEdit*>("text5")->text(), "2030");
    EXPECT_EQ(r.beeps, 1);
    digitacampo(w, "text1", "Rossi srl");
    digitacampo(w, "text2", "Via Roma 1");
    digitacampo(w, "text3", "Pisa");
    digitacampo(w, "text4", "01234567890");
    ok(w);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const recazienda s = slot("AD");
    EXPECT_EQ(s.ragionesociale, "Rossi srl");
    EXPECT_EQ(s.indirizzo, "Via Roma 1");
    EXPECT_EQ(s.citta, "Pisa");
    EXPECT_EQ(s.partitaiva, "01234567890");
    EXPECT_EQ(s.usata, 1);
    EXPECT_EQ(s.attiva, 1);
    EXPECT_EQ(tutti<recprogressivo>(dirdati + "2030ADpr").size(), 66u);
    EXPECT_TRUE(esistearchivio(dirdati + "ADssmod"));
    EXPECT_EQ(annidisponibili("AD"), QStringList({"2030"}));
    correnteintatta();
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "Rossi srl"}));
}

TEST_F(InstallazioneProva, NuovaAziendaAlCentesimoSlotRifiutata) {
    // The 99 slots before "EZ" named or once used: "EZ" is never given out,
    // and a slot freed below it is not reused.
    for (int i = 2; i < 99; ++i) scrivislot(codiciaziende()[i], "Azienda " + QString::number(i), 1, 1);
    scrivislot("AC", "", 1, 0);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko", "Non si possono aprire più aziende");
    Apriaz w;
    digitacampo(w, "text1", "Rossi");
    ok(w);
    r.verifica();
    EXPECT_EQ(r.beeps, 1);
    EXPECT_TRUE(slot("EZ").ragionesociale.isEmpty());
    EXPECT_TRUE(slot("AC").ragionesociale.isEmpty());
}

TEST_F(InstallazioneProva, DatiAziendali) {
    RisponditoreScriptato r;
    {
        Regdati w;
        EXPECT_EQ(w.windowTitle(), "Variazione dati aziendali");
        EXPECT_EQ(w.findChild<QLineEdit*>("text1")->text(), "Azienda di prova");
        digitacampo(w, "text1", "");
        r.atteso(ui::esclamazione, "Errore", "La ragione sociale non è stata inserita");
        ok(w);
        r.verifica();
        digitacampo(w, "text1", "Azienda AAAAAAAAA");
        r.atteso(ui::esclamazione, "Errore", "Ragione sociale già registrata");
        ok(w);
        r.verifica();
        EXPECT_EQ(r.beeps, 2);
        EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
        EXPECT_EQ(slot("AB").ragionesociale, "Azienda di prova");
    }
    // The name kept is the company's own; the other texts are rewritten.
    Regdati w;
    w.show();
    digitacampo(w, "text2", "Via Roma 1");
    digitacampo(w, "text4", "01234567890");
    ok(w);
    EXPECT_FALSE(w.isVisible());
    const recazienda s = slot("AB");
    EXPECT_EQ(s.ragionesociale, "Azienda di prova");
    EXPECT_EQ(s.indirizzo, "Via Roma 1");
    EXPECT_EQ(s.partitaiva, "01234567890");
    EXPECT_EQ(s.usata, 1);
    EXPECT_EQ(s.attiva, 1);
    EXPECT_EQ(bufdatazr.indirizzo, "Via Roma 1");
    // The name key holds 40 characters: so does the field.
    EXPECT_EQ(w.findChild<QLineEdit*>("text1")->maxLength(), 40);
    // A new name: register, current record and panel 8.
    Regdati w2;
    digitacampo(w2, "text1", "Prova spa");
    ok(w2);
    EXPECT_EQ(slot("AB").ragionesociale, "Prova spa");
    EXPECT_EQ(bufdatazr.ragionesociale, "Prova spa");
    EXPECT_EQ(testopannello(8), "Prova spa");
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Prova spa"}));
}

// A blank typed before or after a name makes no second company that looks
// the same; a name stored with blanks keeps them while it is not changed.
TEST_F(InstallazioneProva, RagioneSocialeSenzaSpaziAiLati) {
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "Archivi già creati");
        Apriaz w;
        digitacampo(w, "text1", "Azienda di prova ");
        ok(w);
        r.verifica();
        EXPECT_TRUE(slot("AD").ragionesociale.isEmpty());
    }
    {
        RisponditoreScriptato r;
        r.atteso(ui::esclamazione, "Errore", "La ragione sociale non è stata inserita");
        Apriaz w;
        digitacampo(w, "text1", "   ");
        ok(w);
        r.verifica();
    }
    {
        RisponditoreScriptato r;
        Apriaz w;
        digitacampo(w, "text1", "  Rossi srl ");
        ok(w);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(slot("AD").ragionesociale, "Rossi srl");
    }
    RisponditoreScriptato r;
    {
        Regdati w;
        digitacampo(w, "text1", "Rossi srl  ");
        r.atteso(ui::esclamazione, "Errore", "Ragione sociale già registrata");
        ok(w);
        r.verifica();
        digitacampo(w, "text1", "Prova spa ");
        ok(w);
    }
    EXPECT_EQ(slot("AB").ragionesociale, "Prova spa");
    EXPECT_EQ(bufdatazr.ragionesociale, "Prova spa");
    // Stored with a blank by an older version: left as it is.
    scrivislot("AB", "Vecchia ", 1, 1);
    ASSERT_TRUE(leggiazienda("AB"));
    {
        Regdati w;
        digitacampo(w, "text2", "Via Roma 1");
        ok(w);
    }
    EXPECT_EQ(slot("AB").ragionesociale, "Vecchia ");
    EXPECT_EQ(slot("AB").indirizzo, "Via Roma 1");
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Rossi srl", "Vecchia "}));
}

TEST_F(CancellazioneProva, ElencoSenzaAziendaCorrenteERifiuti) {
    RisponditoreScriptato r;
    Cancella w;
    auto* c1 = w.findChild<QComboBox*>("Combo1");
    ASSERT_EQ(c1->count(), 1);
    EXPECT_EQ(c1->itemText(0), "Azienda AAAAAAAAA");
    r.atteso(ui::esclamazione, "Errore", "Non è stata selezionata l'azienda");
    ok(w);
    r.verifica();
    scegli(w, "Azienda AAAAAAAAA", "");
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->count(), 2);
    r.atteso(ui::esclamazione, "Errore", "Non è stato selezionato l'anno");
    ok(w);
    r.verifica();
    EXPECT_EQ(r.beeps, 2);
}

TEST_F(CancellazioneProva, NoNonCancellaNulla) {
    RisponditoreScriptato r;
    risposta = "no";
    Cancella w;
    scegli(w, "Azienda AAAAAAAAA", "2002");
    ok(w);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2002", "2003"}));
}

TEST_F(CancellazioneProva, UnAnnoPoiLUltimo) {
    // No error box: the absent "mc" of an older layout is passed over.
    RisponditoreScriptato r;
    risposta = "si";
    {
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", "2002");
        ok(w);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(VmxArchivi(dirdati, "2002AC*.isd").size(), 0u);
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2003"}));
    EXPECT_TRUE(esistearchivio(dirdati + "ACssmod"));
    EXPECT_EQ(slot("AC").ragionesociale, "Azienda AAAAAAAAA");
    EXPECT_EQ(bufdatazr.ragionesociale, "Azienda di prova");
    {
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", "2003");
        ok(w);
    }
    EXPECT_EQ(VmxArchivi(dirdati, "*AC*.isd").size(), 0u);
    const recazienda s = slot("AC");
    EXPECT_TRUE(s.ragionesociale.isEmpty());
    EXPECT_EQ(s.usata, 1);
    EXPECT_EQ(s.attiva, 0);
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda di prova"}));
    correnteintatta();
}

namespace {

// The work folder a repair of `archivio` stopped half-way left: the copy it
// was building, its journal, and a link to `fuori` (a folder outside the
// data folder holding a file of its own).
void cartellariparazione(const QString& archivio, const QString& fuori) {
    const QString c = archivio + ".riparazione";
    ASSERT_TRUE(QDir().mkpath(c));
    for (const char* f : {"/copia.isd", "/copia.isd-journal"}) {
        QFile q(c + f);
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
        q.write("pagine");
    }
    ASSERT_TRUE(QFile::link(fuori, c + "/fuori"));
}

}  // namespace

// Deleting a year takes the work folders its archives' repairs left, with
// their files; deleting the company's last year takes those of the company's
// layout choice too. A link in them, or one in place of such a folder, is
// removed and never followed: what it leads to stays. The folders of another
// company's archives stay.
TEST_F(CancellazioneProva, LaCancellazioneToglieLeCartelleDiRiparazione) {
    QTemporaryDir esterno;
    const QString fuori = esterno.path() + "/fuori";
    ASSERT_TRUE(QDir().mkpath(fuori));
    {
        QFile f(fuori + "/mio.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("resta");
    }
    for (const char* a : {"2002ACsd", "2002ACct", "2003ACpc", "ACssmod", "2003ABsd"})
        ASSERT_NO_FATAL_FAILURE(cartellariparazione(dirdati + a, fuori));
    // A link in place of the work folder of 2003's "ct".
    ASSERT_TRUE(QFile::link(fuori, dirdati + "2003ACct.riparazione"));
    const auto riparazioni = [] {
        QStringList r = QDir(dirdati).entryList({"*.riparazione"}, QDir::AllEntries | QDir::System | QDir::Hidden);
        r.sort();
        return r;
    };
    RisponditoreScriptato r;
    risposta = "si";
    {
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", "2002");
        ok(w);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(riparazioni(), QStringList({"2003ABsd.riparazione", "2003ACct.riparazione", "2003ACpc.riparazione",
                                          "ACssmod.riparazione"}));
    {
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", "2003");
        ok(w);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(riparazioni(), QStringList({"2003ABsd.riparazione"}));
    EXPECT_EQ(QDir(dirdati + "2003ABsd.riparazione").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"copia.isd", "copia.isd-journal", "fuori"}));
    EXPECT_EQ(QDir(fuori).entryList(QDir::Files), QStringList({"mio.txt"}));
    EXPECT_EQ(annidisponibili("AC"), QStringList());
    correnteintatta();
}

// While another workstation makes a backup, a restore or a maintenance run
// of the folder, the deletion of a year, confirmed, is refused in words and
// removes nothing. Beside a restore or a maintenance run the choice of the
// company lists no year and says why, once (leaving the list tells nothing
// new). Once that work ended, OK on the list left unread lists the years and
// asks for one; a deletion then removes.
TEST_F(CancellazioneProva, DuranteUnBackupOUnRipristinoAltroveNonCancellaNulla) {
    const struct {
        Lavoro lavoro;
        const char* testo;
    } casi[] = {
        {Lavoro::backup, "Un backup degli archivi è in corso in un'altra postazione: riprovare quando è finito"},
        {Lavoro::ripristino,
         "Un ripristino degli archivi è in corso in un'altra postazione: riprovare quando è finito"},
        {Lavoro::manutenzione, "Una verifica, ricostruzione, riparazione o cancellazione di archivi è in corso in "
                               "un'altra postazione: riprovare quando è finita"},
    };
    const QStringList anni{"2002", "2003"};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        AltraPostazione altra(
            [&c] {
                static std::optional<LavoroArchivi> lavoro;
                lavoro.emplace(dirdati, c.lavoro);
                return lavoro->preso();
            },
            [] { return 0; });
        ASSERT_TRUE(altra.pronta());
        RisponditoreScriptato r;
        risposta = "si";
        Cancella w;
        auto* c1 = w.findChild<QComboBox*>("Combo1");
        auto* c2 = w.findChild<QComboBox*>("Combo2");
        const bool elenca = c.lavoro == Lavoro::backup;
        if (!elenca) r.atteso(ui::esclamazione, "Vesko", c.testo);
        c1->setCurrentIndex(c1->findText("Azienda AAAAAAAAA"));
        emit c1->activated(c1->currentIndex());
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c1, &uscita);
        r.verifica();
        EXPECT_EQ(c2->count(), elenca ? 2 : 0);
        c2->setCurrentIndex(c2->findText("2002"));
        r.atteso(ui::esclamazione, "Vesko", c.testo);
        ok(w);
        r.verifica();
        EXPECT_EQ(r.beeps, elenca ? 1 : 2);
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_EQ(annidisponibili("AC"), anni);
        EXPECT_EQ(altra.termina(), 0);
        if (elenca) continue;
        r.atteso(ui::esclamazione, "Errore", "Non è stato selezionato l'anno");
        ok(w);
        r.verifica();
        QStringList elencati;
        for (int i = 0; i < c2->count(); ++i) elencati << c2->itemText(i);
        EXPECT_EQ(elencati, anni);
        EXPECT_EQ(annidisponibili("AC"), anni);
    }
    RisponditoreScriptato r;
    Cancella w;
    scegli(w, "Azienda AAAAAAAAA", "2002");
    ok(w);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2003"}));
}

namespace {

// A restore of AC's backup of 2003 at work at the other workstation, stopped
// half-way through replacing AC's archives of 2003, each held against every
// workstation meanwhile.
std::unique_ptr<PostazioneSospesa> ripristinoacameta(const QString& zip) {
    EXPECT_EQ(salvaarchivi(zip, vocibackup(mascherebackup("2003", "AC", false)), {},
                           commentobackup("2003", "AC", false)),
              codicezip::fatto);
    return std::make_unique<PostazioneSospesa>([zip](const std::function<void()>& fermati) {
        EventiZip e;
        bool fermato = false;
        e.sostituzione = [&](int) {
            if (!fermato && QFile::exists(segnoripristino(dirdati))) fermato = true, fermati();
        };
        return ripristinaarchivi(zip, dirdati, e).codice == codicezip::fatto ? 0 : 1;
    });
}

const QString ripristinoaltrove =
    "Un ripristino degli archivi è in corso in un'altra postazione: riprovare quando è finito";

}  // namespace

// Beside that restore, the deletion of AC's 2002 and the backup of AC, each
// from the choice of the company to OK, are refused in words within the
// couple of seconds a work waits for another, before they look at any
// archive the restore holds (the archive layer would keep such a look
// waiting far longer); nothing is removed or written.
TEST_F(CancellazioneProva, AccantoAUnRipristinoSonoRifiutatiSenzaAttendereGliArchivi) {
    const auto ripristino = ripristinoacameta(dir.filePath("ac.zip"));
    ASSERT_TRUE(ripristino->ferma());
    {
        RisponditoreScriptato r;
        risposta = "si";
        QElapsedTimer tempo;
        tempo.start();
        Cancella w;
        r.atteso(ui::esclamazione, "Vesko", ripristinoaltrove);
        scegli(w, "Azienda AAAAAAAAA", "2002");
        r.atteso(ui::esclamazione, "Vesko", ripristinoaltrove);
        ok(w);
        r.verifica();
        EXPECT_LT(tempo.elapsed(), 4000);
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
    {
        RisponditoreScriptato r;
        QElapsedTimer tempo;
        tempo.start();
        Back1 w;
        auto* c1 = w.findChild<QComboBox*>("Combo1");
        c1->setCurrentIndex(c1->findText("Azienda AAAAAAAAA"));
        emit c1->activated(c1->currentIndex());
        w.findChild<QLineEdit*>("text1")->setText(dir.filePath("durante"));
        r.atteso(ui::esclamazione, "Vesko", ripristinoaltrove);
        r.atteso(ui::esclamazione, "Vesko", "Il backup non è stato effettuato");
        ok(w);
        r.verifica();
        EXPECT_LT(tempo.elapsed(), 4000);
        EXPECT_FALSE(QFile::exists(dir.filePath("durante.zip")));
    }
    EXPECT_EQ(ripristino->riprendi(), 0);
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2002", "2003"}));
    EXPECT_EQ(slot("AC").ragionesociale, "Azienda AAAAAAAAA");
}

TEST_F(CancellazioneProva, AziendaSparitaDopoLaSceltaNonCancellaNulla) {
    RisponditoreScriptato r;
    risposta = "si";
    appoggio = "prima";
    Cancella w;
    scegli(w, "Azienda AAAAAAAAA", "2002");
    // Another workstation renames the company meanwhile.
    scrivislot("AC", "Verdi", 1, 1);
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  1\rOperazione: lettura dati\rArchivio: azienda\rPosizione:  420");
    ok(w);
    r.verifica();
    EXPECT_EQ(appoggio, "prima") << "no confirmation asked";
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2002", "2003"}));
    EXPECT_TRUE(esistearchivio(dirdati + "ACssmod"));
    EXPECT_EQ(slot("AC").ragionesociale, "Verdi");
    EXPECT_EQ(slot("AB").ragionesociale, "Azienda di prova");
}

TEST_F(CancellazioneProva, UltimoAnnoConCtRimastoTieneLoSlot) {
    ASSERT_EQ(VmxKill(dirdati + "2002ACct"), 0);
    RisponditoreScriptato r;
    r.atteso(ui::critico, "Errore", "ERRORE DOS");
    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
             "Errore:  13\rOperazione: cancellazione archivi\rArchivio: ct\rPosizione:  422");
    // The year's "ct" cannot be removed: every other archive goes, the
    // company keeps its slot and its "ssmod", and the year stays listed.
    cancellaanno("Azienda AAAAAAAAA", "AC", "2003", true,
                 [](const QString& nome) { return nome.endsWith("ct") ? qint16(13) : VmxKill(nome); });
    r.verifica();
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2003"}));
    EXPECT_EQ(VmxArchivi(dirdati, "2003AC*.isd").size(), 1u);
    EXPECT_TRUE(esistearchivio(dirdati + "ACssmod"));
    const recazienda s = slot("AC");
    EXPECT_EQ(s.ragionesociale, "Azienda AAAAAAAAA");
    EXPECT_EQ(s.attiva, 1);
}

namespace {

// Workstation 2 with year 2003 of AC chosen (its "ct", "pc" and "pr" open),
// which saves account 00099 once this workstation has tried its deletion.
class Postazione2 : public AltraPostazione {
public:
    Postazione2()
        : AltraPostazione(
              [] {
                  return VmxOpen(dirdati + "2003ACct", 0, 3, ct, VmxPassword) == 0 &&
                         VmxOpen(dirdati + "2003ACpc", 0, 3, pc, VmxPassword) == 0 &&
                         VmxOpen(dirdati + "2003ACpr", 0, 3, pr, VmxPassword) == 0;
              },
              [] {
                  recconto c;
                  c.descrizione = "Salvato dalla postazione 2";
                  c.tipo = "cc";
                  return VmxPut(pc, "00099", c, 1) == 0 ? 0 : 1;
              }) {}

private:
    static inline qint32 ct = 0, pc = 0, pr = 0;
};

class CancellazioneInUso : public CancellazioneProva {
public:
    // Year 2003 of AC deleted while workstation 2 has it open, then again
    // once it has left.
    void annoinuso(const QStringList& anniprima) {
        RisponditoreScriptato r;
        risposta = "si";
        const std::vector<QString> archiviprima = VmxArchivi(dirdati, "*AC*.isd");
        Cancella w;
        scegli(w, "Azienda AAAAAAAAA", "2003");
        {
            Postazione2 due;
            ASSERT_TRUE(due.pronta());
            r.atteso(ui::esclamazione, "Errore",
                     "L'anno 2003 dell'azienda Azienda AAAAAAAAA è in uso in un'altra postazione: non è stato "
                     "cancellato nessun archivio");
            ok(w);
            r.verifica();
            EXPECT_EQ(r.beeps, 1);
            EXPECT_NE(w.result(), QDialog::Accepted);
            EXPECT_EQ(VmxArchivi(dirdati, "*AC*.isd"), archiviprima);
            EXPECT_EQ(annidisponibili("AC"), anniprima);
            EXPECT_EQ(slot("AC").ragionesociale, "Azienda AAAAAAAAA");
            EXPECT_EQ(due.termina(), 0);
        }
        QStringList conti;
        for (const auto& l : tutti<recconto>(dirdati + "2003ACpc")) conti << l.chiave + " " + l.record.descrizione;
        EXPECT_TRUE(conti.contains("00099 Salvato dalla postazione 2")) << conti.join('|').toStdString();

        // Workstation 2 has left: the same choice deletes the year.
        ok(w);
        r.verifica();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(VmxArchivi(dirdati, "2003AC*.isd").size(), 0u);
        correnteintatta();
    }
};

}  // namespace

TEST_F(CancellazioneInUso, AnnoApertoInUnAltraPostazioneNonSiCancella) {
    annoinuso({"2002", "2003"});
    EXPECT_EQ(annidisponibili("AC"), QStringList({"2002"}));
    EXPECT_EQ(slot("AC").ragionesociale, "Azienda AAAAAAAAA");
}

// The company's last year: the company stays in the register while
// workstation 2 works in it, and leaves it afterwards.
TEST_F(CancellazioneInUso, UltimoAnnoApertoInUnAltraPostazioneTieneLAzienda) {
    ASSERT_TRUE(cancellaanno("Azienda AAAAAAAAA", "AC", "2002", false));
    ASSERT_EQ(annidisponibili("AC"), QStringList({"2003"}));
    annoinuso({"2003"});
    EXPECT_TRUE(annidisponibili("AC").isEmpty());
    EXPECT_FALSE(esistearchivio(dirdati + "ACssmod"));
    EXPECT_TRUE(slot("AC").ragionesociale.isEmpty());
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda di prova"}));
}

// A free slot whose archives are on the disk (a company the register lost)
// is passed over and named; the new company gets archives of its own and
// the old ones stay as they are.
TEST_F(InstallazioneProva, UnoSlotLiberoConArchiviSulDiscoNonEDato) {
    ASSERT_EQ(creaarchiviazienda(dirdati, "2003", "AD"), 0);
    recconto cliente;
    cliente.descrizione = "Cliente Terza";
    cliente.tipo = "c";
    metti(dirdati + "2003ADpc", "00051", cliente);
    const QString archivi =
        "2003ADct, 2003ADia, 2003ADic, 2003ADiv, 2003ADma, 2003ADmm, 2003ADpc, 2003ADpr, 2003ADsd, 2003ADsf, "
        "2003ADsi, 2003ADtt, 2003ADxx, ADssmod";
    const QString trovati = "Gli archivi del codice AD (" + archivi +
                            ") sono nella directory dei dati ma nessuna azienda registrata ha quel codice: sono stati "
                            "lasciati come sono";
    {
        RisponditoreScriptato r;
        r.atteso(ui::informazione, "Vesko", trovati + ". La nuova azienda ha il codice AE");
        Apriaz w;
        digitacampo(w, "text1", "Quinta Srl");
        ok(w);
        r.verifica();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(slot("AD").ragionesociale.isEmpty());
    EXPECT_EQ(slot("AE").ragionesociale, "Quinta Srl");
    EXPECT_EQ(tutti<recconto>(dirdati + "2003ADpc").size(), 1u);
    EXPECT_TRUE(tutti<recconto>(dirdati + "2003AEpc").empty());
    correnteintatta();
    // With no other free slot the company is refused, and the archives named.
    for (const QString& c : codiciaziende().mid(codiciaziende().indexOf("AF"), 95)) scrivislot(c, "Piena " + c, 1, 1);
    RisponditoreScriptato r;
    r.atteso(ui::esclamazione, "Vesko", "Non si possono aprire più aziende\n" + trovati);
    Apriaz w;
    digitacampo(w, "text1", "Sesta Srl");
    ok(w);
    r.verifica();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(slot("AD").ragionesociale.isEmpty());
    EXPECT_EQ(tutti<recconto>(dirdati + "2003ADpc").size(), 1u);
}

TEST_F(InstallazioneProva, SlotPresoDaUnAltraPostazioneSiCercaDiNuovo) {
    int conteggio = 0;
    const QString trovato = cercaslot(leggislot(), conteggio);
    ASSERT_EQ(trovato, "AD");
    // Another workstation writes its company there before this one does.
    scrivislot("AD", "Verdi", 1, 1);
    recazienda nuova;
    nuova.ragionesociale = "Rossi";
    nuova.usata = nuova.attiva = 1;
    EXPECT_FALSE(occupaslot("AD", nuova));
    EXPECT_EQ(slot("AD").ragionesociale, "Verdi");
    // The search again gives the next free slot, which is written.
    ASSERT_EQ(cercaslot(leggislot(), conteggio), "AE");
    EXPECT_TRUE(occupaslot("AE", nuova));
    EXPECT_EQ(statoisam, 0);
    EXPECT_EQ(slot("AE").ragionesociale, "Rossi");
    EXPECT_EQ(slot("AE").usata, 1);
}

// A step of the new company's year that fails: its report as before, and no
// year is left, only the company in the register; "Nuova azienda" used again
// with the same name completes it in the same slot, with no box.
TEST_F(InstallazioneProva, NuovaAziendaConUnPassoFallitoSiRifaNelloStessoSlot) {
    const struct {
        const char* nome;
        const char* codice;
        const char* archivio;
        VmxChiamata chiamata;
        std::vector<const char*> rapporti;  // each after an "ERRORE DOS" when its status is 13
    } casi[] = {
        // The run goes on past a failure, as it always did: "ct" not made
        // cannot be opened, written or closed either.
        {"Rossi srl", "AD", "ct", VmxChiamata::crea,
         {"Errore:  13\rOperazione: creazione archivi\rArchivio: ct\rPosizione:  658",
          "Errore:  13\rOperazione: apertura file\rArchivio: ct\rPosizione:  659",
          "Errore:  4\rOperazione: registrazione dati\rArchivio: ct\rPosizione:  660",
          "Errore:  4\rOperazione: chiusura file\rArchivio: ct\rPosizione:  661"}},
        {"Bianchi spa", "AE", "si", VmxChiamata::put,
         {"Errore:  13\rOperazione: registrazione dati\rArchivio: saldi iva\rPosizione:  672"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString codice = QString::fromLatin1(c.codice);
        VmxArmaGuasto(cartellanuovoanno("2030", codice) + "2030" + codice + c.archivio, c.chiamata, 1, 13);
        for (int volta = 0; volta < 2; ++volta) {
            RisponditoreScriptato r;
            if (volta == 0)
                for (const char* t : c.rapporti) {
                    const QString testo = QString::fromUtf8(t);
                    if (testo.startsWith("Errore:  13")) r.atteso(ui::critico, "Errore", "ERRORE DOS");
                    r.atteso(ui::esclamazione, "Errore durante operazione sugli archivi", testo);
                }
            Apriaz w;
            digitacampo(w, "text5", "2030");
            digitacampo(w, "text1", QString::fromUtf8(c.nome));
            digitacampo(w, "text3", volta == 0 ? "Pisa" : "Lucca");
            ok(w);
            r.verifica();
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_EQ(slot(codice).ragionesociale, QString::fromUtf8(c.nome));
            // What the fields showed the second time.
            EXPECT_EQ(slot(codice).citta, volta == 0 ? "Pisa" : "Lucca");
            EXPECT_FALSE(QFileInfo::exists(cartellanuovoanno("2030", codice)));
            if (volta == 0) {
                EXPECT_EQ(VmxArchivi(dirdati, "2030" + codice + "*.isd"), std::vector<QString>());
                EXPECT_TRUE(annidisponibili(codice).isEmpty());
            } else {
                EXPECT_EQ(annidisponibili(codice), QStringList({"2030"}));
                EXPECT_EQ(tutti<recprogressivo>(dirdati + "2030" + codice + "pr").size(), 66u);
                EXPECT_EQ(tutti<recsaldiiva>(dirdati + "2030" + codice + "si").size(), 1u);
            }
            correnteintatta();
        }
        VmxDisarmaGuasti();
    }
    EXPECT_EQ(elencoaziende(), QStringList({"Azienda AAAAAAAAA", "Azienda di prova", "Bianchi spa", "Rossi srl"}));
}
