// One data folder, two user accounts of the shop's group (the folder in the
// group, setgid, umask 002 for both), each a process of its own: every
// command of one after every command of the other, and after each, every
// file of the folder readable and writable by the other account and none by
// everybody; a workstation killed while it posts leaves what the other rolls
// back; a symbolic link in the folder is refused in words and never
// followed.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

#include "companies/altrapostazione.h"
#include "companies/archiviazienda.h"
#include "companies/cancella.h"
#include "year_end/finanno.h"
#include "safekeeping/manutenzione.h"
#include "companies/registroaziende.h"
#include "safekeeping/ripristino.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "document_maint/revisioneprova.h"
#include "installa/installa.h"
#include "platform/file/filecartella.h"
#include "platform/isam/guasti.h"
#include "platform/ui/ui.h"
#include "registrations/registrazioniprova.h"
#include "stress/figli.h"
#include "vat_deadlines/condizioni.h"
#include "vat_deadlines/scadenzari.h"
#include "warehouse/movimentimanuali.h"

namespace piuaccount {

// Accounts no system has: their own group each, the shop's group beside it.
constexpr gid_t kNegozio = 64200;
constexpr uid_t kA = 64201, kB = 64202;

// Runs `lavoro` as `utente` of the shop's group, under umask 002, at
// another workstation (inaltrapostazione). `uccidi`: the child kills itself
// at its archive write of that number.
inline int scritture = 0, limite = 0;
QString come(uid_t utente, const std::function<QString()>& lavoro, int uccidi = 0) {
    return inaltrapostazione(
        [utente, uccidi] {
            const gid_t gruppi[] = {kNegozio};
            if (setgroups(1, gruppi) != 0 || setresgid(utente, utente, utente) != 0 ||
                setresuid(utente, utente, utente) != 0)
                return false;
            umask(002);
            if (uccidi) {
                limite = uccidi;
                VmxDopoScrittura([] {
                    if (++scritture == limite) kill(getpid(), SIGKILL);
                });
            }
            return true;
        },
        lavoro);
}

// The installation, made by `utente`: "" or what it said.
QString installada(uid_t utente, const QString& cartella) {
    return come(utente, [cartella] {
        QString testo;
        QTextStream t(&testo);
        return installa(cartella, t) == 0 ? QString() : testo;
    });
}

QString anno() { return QString::number(QDate::currentDate().year()); }
QString annodopo() { return QString::number(QDate::currentDate().year() + 1); }

// The company AB and year `a` in use, as after its choice: the register, the
// VAT table and the year's "ct", "pc", "pr" open. "" or what failed.
QString scegli(const QString& cartella, const QString& a) {
    dirdati = cartella;
    codazienda = "AB";
    annolavoro = a;
    for (const auto& [nome, h] : {std::pair{dirdati + "dataz", &hdataz}, {nomearchivio("civa"), &hciva},
                                  {nomearchivio("ct"), &hct}, {nomearchivio("pc"), &hpc}, {nomearchivio("pr"), &hpr}})
        if (const qint16 s = VmxOpen(nome, 0, 3, *h, VmxPassword)) return "apertura " + nome + ": " + QString::number(s);
    return leggiazienda("AB") ? QString() : "azienda AB";
}

// A posting of `chi` through the archive layer: an article, its movement,
// a layout, a parameter and an agenda day written in one transaction, with
// their journals and record locks. "" or what failed.
QString registra(const QString& cartella, const QString& chi) {
    if (QString e = scegli(cartella, anno()); !e.isEmpty()) return e;
    std::vector<qint32> h;
    for (const char* codice : {"ma", "mm", "modulo", "param", "gg"}) {
        qint32 n = 0;
        if (const qint16 s = VmxOpen(nomearchivio(codice), 0, 3, n, VmxPassword))
            return QString("apertura %1: %2").arg(codice).arg(s);
        h.push_back(n);
    }
    recarticolo articolo;
    articolo.codice = chi;
    articolo.descrizione = "Di " + chi;
    recmovimento movimento;
    movimento.codicearticolo = chi;
    recmodulo modulo;
    modulo.rigacentrale = chi;
    recparametri parametri;
    recagenda agenda;
    agenda.testo = "Nota di " + chi;
    qint16 s = VmxLock(h[0], chi);
    if (s == 0) s = VmxBeginTrans(h);
    if (s == 0) s = VmxPut(h[0], chi, articolo, 0);
    if (s == 0) s = VmxPut(h[1], chi + "0001", movimento, 0);
    if (s == 0) s = VmxPut(h[2], chi, modulo, 0);
    if (s == 0) s = VmxPut(h[3], "9", parametri, 0);
    if (s == 0) s = VmxPut(h[4], "2026" + chi, agenda, 0);
    if (s == 0) s = VmxCommitTrans();
    else if (VmxInTrans()) VmxRollbackTrans();
    for (qint32 n : h) VmxClose(n);
    return s == 0 ? QString() : "registrazione: " + QString::number(s);
}

// A load of 4 "V1" from "Fornitore Uno" registered by `chi` as
// "Registrazione movimenti di magazzino" registers it, the supplier and the
// article written first where missing. "" or what failed.
QString movimento(const QString& cartella, const QString& chi) {
    if (QString e = scegli(cartella, anno()); !e.isEmpty()) return e;
    recconto fornitore;
    fornitore.descrizione = "Fornitore Uno";
    fornitore.tipo = "f";
    if (const qint16 s = VmxPut(hpc, "00901", fornitore, 1); s != 0 && s != 2) return "fornitore";
    qint32 h = 0;
    if (VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword)) return "apertura ma";
    recarticolo articolo;
    articolo.codice = "V1";
    articolo.descrizione = "Vite";
    const qint16 s = VmxPut(h, "V1", articolo, 1);
    VmxClose(h);
    if (s != 0 && s != 2) return "articolo";
    const SchedaMovimento m{"ca", "Fornitore Uno", "15/03/" + anno(), "12", "V1", 0, "4", 4, 50};
    return registramovimentomanuale(m).registrato ? QString() : "movimento di " + chi;
}

// The sample company readied for documents by `chi`: the condition "30-60
// gg" of two monthly instalments through its window's posting, the customer
// "Rossi Mario" paying by it, the supplier "Fornitore Uno" and the articles
// "A1", "B2". "" or what failed.
QString perdocumenti(const QString& cartella, const QString& chi) {
    if (QString e = scegli(cartella, anno()); !e.isEmpty()) return e;
    reccondizionepagamento condizione;
    condizione.descrizione = "30-60 gg";
    condizione.tipo = "rd";
    condizione.numerorate = 2;
    condizione.primarata = 1;
    if (aggiungicondizione(condizione) != EsitoCondizione::registrata) return "condizione di " + chi;
    for (const auto& [codice, nome, tipo, pagamento] : {std::tuple{"00901", "Fornitore Uno", "f", ""},
                                                        {"00902", "Rossi Mario", "c", "30-60 gg"}}) {
        recconto conto;
        conto.descrizione = nome;
        conto.tipo = tipo;
        conto.pagamento = pagamento;
        if (const qint16 s = VmxPut(hpc, codice, conto, 1); s != 0 && s != 2) return QString("conto ") + codice;
    }
    qint32 h = 0;
    if (VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword)) return "apertura ma";
    qint16 s = 0;
    for (const char* codice : {"A1", "B2"}) {
        recarticolo articolo;
        articolo.codice = codice;
        articolo.descrizione = QStringLiteral("Articolo ") + codice;
        if (s == 0 || s == 2) s = VmxPut(h, codice, articolo, 1);
    }
    VmxClose(h);
    return s == 0 || s == 2 ? QString() : "articoli di " + chi;
}

// The company chosen as the issue windows find it: the revenue account the
// installation names in the parameters, the person at the screen counting
// the boxes shown.
QString perfinestre(const QString& cartella, MutoContato& muto) {
    ui::installarisponditore(&muto);
    contoricavi = "00011";
    euro = 1;
    return scegli(cartella, anno());
}
QString senzamessaggi(const MutoContato& muto, const QString& esito) {
    return muto.messaggi ? esito + " " + muto.ultimo.titolo + ": " + muto.ultimo.testo : esito;
}

// An accompanying invoice of `chi` to "Rossi Mario" posted as the issue
// window posts it, at its series' counter + 1: "A1" at 10% and 2 "B2" at
// 4%, due in two instalments. "" or what failed.
QString emetti(const QString& cartella, const QString& chi) {
    MutoContato muto;
    if (QString e = perfinestre(cartella, muto); !e.isEmpty()) return e;
    const OpzioneEmissione& o = *opzioneemissione(9);
    QString trovata, chiave;
    if (VmxGet(hpr, 0, 1, o.contatore, trovata, chiave, bufprr) != 0 || chiave != o.contatore) bufprr.valore = 0;
    Emissione e = DocumentiProva::emissione(9, QString::number(bufprr.valore + 1), "Rossi Mario");
    e.data = "15/03/" + anno();
    for (const auto& [j, codice, aliquota] : {std::tuple{1, "10", 10.0}, {2, "4", 4.0}}) {
        e.editor.iva[size_t(j)].codice = codice;
        e.editor.iva[size_t(j)].aliquota = Importo::dadouble(aliquota);
    }
    DocumentiProva::riga(e, 1, "A1", 1, 100, "10");
    DocumentiProva::riga(e, 2, "B2", 2, 10, "4");
    DocumentiProva::slot(e, 1, 100, 10);
    DocumentiProva::slot(e, 2, 20, 0.8);
    e.editor.totalefattura = 130.8;
    const bool registrato = registradocumento(e, [] { return true; }).esito == EsitoRegistrazione::registrato;
    return senzamessaggi(muto, registrato ? QString() : "emissione di " + chi);
}

// The revision window over invoice `numero`: loaded as it loads it, its
// first line's quantity raised to 2 and registered. "" or what failed.
QString rivedi(const QString& cartella, const QString& chi, qint32 numero) {
    MutoContato muto;
    if (QString e = perfinestre(cartella, muto); !e.isEmpty()) return e;
    struct Finestra : RevisioneProva {
        void TestBody() override {}
    } finestra;
    QString chiave;
    Emissione e = finestra.caricata(9, 6, numero, &chiave);
    e.editor.righe[1].quantita = 2;
    e.editor.righe[1].importo = 200;
    e.editor.iva[1].imponibile = Importo::dadouble(200);
    e.editor.iva[1].imposta = Importo::dadouble(20);
    e.editor.totalefattura = 240.8;
    const bool registrato = registrarevisione(e, chiave, finestra.caricato(chiave), [] { return false; }).esito ==
                            EsitoRevisione::registrato;
    return senzamessaggi(muto, registrato ? QString() : "revisione di " + chi);
}

// Purchase invoice `numero` of "Fornitore Uno" registered by `chi` at the
// next protocol, 110,00 on one row at 10%. "" or what failed.
QString acquisto(const QString& cartella, const QString& chi, const QString& numero) {
    MutoContato muto;
    if (QString e = perfinestre(cartella, muto); !e.isEmpty()) return e;
    registrazioni::Immissione r = RegistrazioniProva::fatturaacquisto();
    QString trovata, chiave;
    if (VmxGet(hpr, 0, 1, "prot1", trovata, chiave, bufprr) != 0 || chiave != "prot1") bufprr.valore = 0;
    r.protocollo = QString::number(bufprr.valore + 1);
    r.numero = numero;
    r.datareg = "20/03/" + anno();
    r.datadocumento = "16/03/" + anno();
    r.intestatario = "Fornitore Uno";
    r.righe[0] = {"Acquisti merci", "100,00", "10", "10,00", 100, 10};
    const registrazioni::Registrazione esito = registrazioni::registra(tipoacquisto, r);
    return senzamessaggi(muto, esito.registrata ? QString() : "acquisto di " + chi + ": " + esito.rifiuto.messaggio);
}

// The first open deadline of the customers paid by `chi` as the deadlines
// window pays it. "" or what failed.
QString paga(const QString& cartella, const QString& chi) {
    MutoContato muto;
    if (QString e = perfinestre(cartella, muto); !e.isEmpty()) return e;
    for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd")))
        if (l.record.datapagamento.isEmpty())
            return senzamessaggi(muto, pagascadenza(false, l.chiave, anno() + "0415") == EsitoPagamento::pagata
                                           ? QString()
                                           : "pagamento di " + chi);
    return "nessuna scadenza aperta per " + chi;
}

// Every file and folder under `cartella` that the account `utente` cannot
// read and write (and enter), as a list of names.
QStringList chiusia(uid_t utente, const QString& cartella) {
    const QString esito = come(utente, [&cartella] {
        QStringList chiusi;
        QDirIterator i(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString f = i.next();
            const int modo = i.fileInfo().isDir() ? R_OK | W_OK | X_OK : R_OK | W_OK;
            if (access(QFile::encodeName(f).constData(), modo) != 0) chiusi << f.mid(cartella.size());
        }
        return chiusi.join(' ');
    });
    return esito.isEmpty() ? QStringList() : esito.split(' ');
}

// Every file or folder of `cartella` that anyone may write.
QStringList dituttiin(const QString& cartella) {
    QStringList tutti;
    QDirIterator i(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString f = i.next();
        struct stat st;
        if (lstat(QFile::encodeName(f).constData(), &st) == 0 && (st.st_mode & S_IWOTH)) tutti << f.mid(cartella.size());
    }
    return tutti;
}

mode_t modi(const QString& f) {
    struct stat st;
    return lstat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PiuAccount : public ::testing::Test {
public:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "lavorare come altri utenti richiede l'amministratore";
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // The shop's folder and a folder of the backups, set up the usual way.
        for (const QString& c : {cartella, copie}) {
            ASSERT_TRUE(QDir().mkpath(c));
            ASSERT_EQ(chown(QFile::encodeName(c).constData(), 0, kNegozio), 0);
            ASSERT_EQ(chmod(QFile::encodeName(c).constData(), 02775), 0);
        }
    }

    // After the command of `chi`, the other account reads and writes every
    // file of the folder, and nobody else writes any.
    void apertoa(uid_t altro, const char* dopo) {
        SCOPED_TRACE(dopo);
        EXPECT_EQ(chiusia(altro, cartella), QStringList());
        EXPECT_EQ(dituttiin(cartella), QStringList());
    }

    QTemporaryDir dir;
    QString cartella = dir.filePath("negozio") + "/";
    QString copie = dir.filePath("copie") + "/";
};

}  // namespace piuaccount

using piuaccount::PiuAccount;

// A installs and works, then B, then A again: the installation, postings
// with their journals and locks, warehouse loads, a new company, a new year
// and the carry of the deadlines into it, backups and their restores (a
// company's, the whole folder's), a rebuild and a repair, a year's and so a
// company's deletion; after each, the other account writes every file of
// the folder.
TEST_F(PiuAccount, OgniComandoDiUnAccountLasciaLaCartellaAllAltro) {
    using namespace piuaccount;
    const QString c = cartella;
    EXPECT_EQ(installada(kA, cartella), "");
    apertoa(kB, "installazione di A");
    EXPECT_EQ(come(kB, [c] { return registra(c, "B"); }), "");
    apertoa(kA, "registrazione di B");
    EXPECT_EQ(come(kA, [c] { return registra(c, "A"); }), "");
    apertoa(kB, "registrazione di A");
    EXPECT_EQ(come(kB, [c] { return movimento(c, "B"); }), "");
    apertoa(kA, "movimento di magazzino di B");
    EXPECT_EQ(come(kA, [c] { return movimento(c, "A"); }), "");
    apertoa(kB, "movimento di magazzino di A");

    EXPECT_EQ(come(kB, [c] {
                  const qint16 s = creaarchiviazienda(c, anno(), "ZZ");
                  if (s) return "nuova azienda: " + QString::number(s);
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  recazienda r;
                  r.ragionesociale = "ZETA";
                  r.usata = 1;
                  r.attiva = 1;
                  return VmxPut(hdataz, "ZZ", r, 0) == 0 ? QString() : QString("registro");
              }),
              "");
    apertoa(kA, "nuova azienda di B");

    EXPECT_EQ(come(kA, [c] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  return aprinuovoanno(annodopo(), false) == EsitoNuovoAnno::aperto ? QString() : "nuovo anno";
              }),
              "");
    apertoa(kB, "nuovo anno di A");
    EXPECT_EQ(come(kB, [c] {
                  if (QString e = scegli(c, annodopo()); !e.isEmpty()) return e;
                  return trasferiscescadenze(anno(), false) == EsitoTrasferimento::trasferito ? QString()
                                                                                              : "trasferimento";
              }),
              "");
    apertoa(kA, "trasferimento scadenzario di B");

    const QString zip = copie + "ab.zip";
    EXPECT_EQ(come(kB, [c, zip] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  const qint16 s = salvaarchivi(zip, vocibackup(mascherebackup(anno(), "AB", false)), {},
                                                commentobackup(anno(), "AB", false));
                  return s == codicezip::fatto ? QString() : "backup: " + QString::number(s);
              }),
              "");
    apertoa(kA, "backup di B");
    EXPECT_EQ(come(kA, [c, zip] {
                  // As its window does it: with no archive of the folder open.
                  dirdati = c;
                  codazienda = "AB";
                  annolavoro = anno();
                  const EsitoRipristino r = ripristinaarchivi(zip, c);
                  return r.codice == codicezip::fatto ? QString()
                                                      : QString("ripristino: %1 %2 %3 %4")
                                                            .arg(r.codice)
                                                            .arg(r.sottocodice)
                                                            .arg(r.inuso.join(','), r.rifiuto);
              }),
              "");
    apertoa(kB, "ripristino di A");
    const QString tutta = copie + "tutta.zip";
    EXPECT_EQ(come(kA, [c, tutta] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  const qint16 s = salvaarchivi(tutta, vocibackup(mascherebackup({}, {}, true)), {},
                                                commentobackup({}, {}, true));
                  return s == codicezip::fatto ? QString() : "backup di tutto: " + QString::number(s);
              }),
              "");
    EXPECT_EQ(come(kB, [c, tutta] {
                  dirdati = c;
                  const EsitoRipristino r = ripristinaarchivi(tutta, c);
                  return r.codice == codicezip::fatto ? QString() : "ripristino di tutto: " + QString::number(r.codice);
              }),
              "");
    apertoa(kA, "ripristino di tutta la cartella di B");

    EXPECT_EQ(come(kB, [c] {
                  QString messaggio;
                  qint32 r1 = 0, r2 = 0;
                  const QString mm = c + anno() + "ABmm";
                  if (const qint16 s = VTRebuild(mm, messaggio, 0, r1, r2)) return "ricostruzione: " + QString::number(s);
                  if (const qint16 s = VTRepair(mm, messaggio, 0, 2)) return "riparazione: " + QString::number(s);
                  return QString();
              }),
              "");
    apertoa(kA, "ricostruzione e riparazione di B");
    EXPECT_EQ(come(kA, [c] { return registra(c, "A2"); }), "");
    apertoa(kB, "registrazione di A dopo la riparazione");

    EXPECT_EQ(come(kA, [c] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  return cancellaanno("ZETA", "ZZ", anno(), true) ? QString() : QString("cancellazione");
              }),
              "");
    EXPECT_TRUE(QDir(cartella).entryList({"*ZZ*"}).isEmpty());
    apertoa(kB, "cancellazione di A");
}

// The shop's own postings, each of B after A's and of A after B's: a
// payment condition, an accompanying invoice issued and revised, a purchase
// invoice registered, a deadline paid; then A killed while it issues, and B
// issuing after it. After each, the other account writes every file of the
// folder.
TEST_F(PiuAccount, OgniRegistrazioneDiUnAccountLasciaLaCartellaAllAltro) {
    using namespace piuaccount;
    const QString c = cartella;
    ASSERT_EQ(installada(kA, cartella), "");
    EXPECT_EQ(come(kA, [c] { return perdocumenti(c, "A"); }), "");
    apertoa(kB, "condizione di pagamento, conti e articoli di A");
    const struct {
        uid_t chi, altro;
        const char* dopo;
        std::function<QString(const QString&)> comando;
    } comandi[] = {
        {kB, kA, "emissione di B", [](const QString& c) { return emetti(c, "B"); }},
        {kA, kB, "emissione di A", [](const QString& c) { return emetti(c, "A"); }},
        {kA, kB, "revisione di A", [](const QString& c) { return rivedi(c, "A", 2); }},
        {kB, kA, "revisione di B", [](const QString& c) { return rivedi(c, "B", 1); }},
        {kB, kA, "acquisto di B", [](const QString& c) { return acquisto(c, "B", "315"); }},
        {kA, kB, "acquisto di A", [](const QString& c) { return acquisto(c, "A", "316"); }},
        {kA, kB, "pagamento di A", [](const QString& c) { return paga(c, "A"); }},
        {kB, kA, "pagamento di B", [](const QString& c) { return paga(c, "B"); }},
    };
    for (const auto& k : comandi) {
        EXPECT_EQ(come(k.chi, [&k, c] { return k.comando(c); }), "") << k.dopo;
        apertoa(k.altro, k.dopo);
    }
    EXPECT_EQ(come(kA, [c] { return emetti(c, "A"); }, 4), "<ucciso>");
    EXPECT_FALSE(QDir(cartella).entryList({"*.isd-journal"}).isEmpty());
    apertoa(kB, "emissione di A uccisa");
    EXPECT_EQ(come(kB, [c] { return emetti(c, "B"); }), "");
    EXPECT_TRUE(QDir(cartella).entryList({"*.isd-journal"}).isEmpty());
    apertoa(kA, "emissione di B dopo A ucciso");
    // What stands: three invoices, numbers 1 to 3, the first two revised
    // (each by the account that did not issue it), A's killed one nowhere;
    // two purchases; two deadlines paid.
    EXPECT_EQ(come(kA, [c] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  QStringList visti;
                  for (const auto& l : tutti<recdocumento>(nomearchivio("xx")))
                      visti << l.record.numero[6] + "x" + QString::number(l.record.quantita[1]);
                  qint32 pagate = 0;
                  for (const auto& l : tutti<recscadenzacliente>(nomearchivio("sd")))
                      pagate += !l.record.datapagamento.isEmpty();
                  visti << QString::number(tutti<recrigaregistrazione>(nomearchivio("tt")).size())
                        << QString::number(pagate);
                  return visti.join(' ');
              }),
              "00001x2 00002x2 00003x1 2 2");
}

// A killed while it posts leaves its journals: B's posting rolls them back
// and writes, and A's half-written posting is nowhere.
TEST_F(PiuAccount, IGiornaliDiUnAccountUccisoServonoAllAltro) {
    using namespace piuaccount;
    const QString c = cartella;
    ASSERT_EQ(installada(kA, cartella), "");
    EXPECT_EQ(come(kA, [c] { return registra(c, "A"); }, 3), "<ucciso>");
    EXPECT_FALSE(QDir(cartella).entryList({"*.isd-journal"}).isEmpty());
    apertoa(kB, "A ucciso");
    EXPECT_EQ(come(kB, [c] { return registra(c, "B"); }), "");
    EXPECT_TRUE(QDir(cartella).entryList({"*.isd-journal"}).isEmpty());
    EXPECT_EQ(come(kB, [c] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  QStringList chiavi;
                  qint32 h = 0;
                  if (VmxOpen(nomearchivio("ma"), 0, 3, h, VmxPassword)) return QString("apertura");
                  for (const QString& k : {"A", "B"}) {
                      recarticolo a;
                      QString trovata, primaria;
                      if (VmxGet(h, 0, 1, k, trovata, primaria, a) == 0 && primaria == k) chiavi << k;
                  }
                  VmxClose(h);
                  return chiavi.join(',');
              }),
              "B");
    apertoa(kA, "registrazione di B");
}

// Links B (who may write the folder) puts in place of files of the folder:
// the exclusion's lock file leading to a private file of A's, an archive's
// lock file leading out of the folder, its journal leading nowhere. A's work
// is refused in words naming the link; the private file keeps its modes and
// bytes, and nothing is made where the links lead.
TEST_F(PiuAccount, ICollegamentiMessiDaUnAccountNonSonoSeguiti) {
    using namespace piuaccount;
    const QString c = cartella;
    ASSERT_EQ(installada(kA, cartella), "");
    // A's private folder and file.
    const QString privata = dir.filePath("privata");
    const QString segreto = privata + "/segreto";
    ASSERT_TRUE(QDir().mkdir(privata));
    {
        QFile f(segreto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("di A");
    }
    ASSERT_EQ(chown(QFile::encodeName(privata).constData(), kA, kA), 0);
    ASSERT_EQ(chown(QFile::encodeName(segreto).constData(), kA, kA), 0);
    ASSERT_EQ(chmod(QFile::encodeName(privata).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(segreto).constData(), 0600), 0);
    const QString lck = cartella + "lavoriarchivi.lck";
    const QString gglck = cartella + "gg.lck", giornale = cartella + "gg.isd-journal";
    const QString fuori = copie + "fuori";
    EXPECT_EQ(come(kB, [=] {
                  QFile::remove(lck);
                  QFile::remove(gglck);
                  const bool fatti = QFile::link(segreto, lck) && QFile::link(fuori, gglck);
                  return fatti ? QString() : QString("collegamenti");
              }),
              "");
    EXPECT_EQ(come(kA, [c, lck] {
                  if (QString e = scegli(c, anno()); !e.isEmpty()) return e;
                  QString rifiuto;
                  const qint16 s = salvaarchivi(c + "../copie/a.zip",
                                                vocibackup(mascherebackup(anno(), "AB", false)), {}, {}, &rifiuto);
                  return QString::number(s) + " " + rifiuto;
              }),
              QString::number(codicezip::altro) + " " + testocollegamento(lck));
    EXPECT_EQ(modi(segreto), 0600u);
    QFile f(segreto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "di A");
    const auto agenda = [c] {
        dirdati = c;
        apriarchivio(dirdati + "gg", hgg, 21, 31);
        if (statoisam) return QString();
        recagenda g;
        g.testo = "Nota";
        statoisam = VmxPut(hgg, "20260101", g, 0);
        erroriarchivi(4, 21, 32);
        VmxClose(hgg);
        return QString();
    };
    EXPECT_EQ(come(kA, agenda), testocollegamento(gglck) + "\nErrore:  19\rOperazione: apertura file\rArchivio: "
                                                           "agenda\rPosizione:  31");
    EXPECT_FALSE(QFile::exists(fuori));
    // The journal in place of the lock file's link.
    ASSERT_TRUE(QFile::remove(gglck));
    ASSERT_TRUE(QFile::link(fuori, giornale));
    EXPECT_EQ(come(kA, agenda), testocollegamento(giornale) + "\nErrore:  19\rOperazione: registrazione dati\r"
                                                              "Archivio: agenda\rPosizione:  32");
    EXPECT_FALSE(QFile::exists(fuori));
}
