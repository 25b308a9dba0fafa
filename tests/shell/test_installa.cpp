// The installation tool, run as a user runs it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "year_end/finanno.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "printing/modulipronti.h"
#include "support/risponditore.h"

namespace {

// Runs the tool built beside the test program on one folder and gives back what it wrote to
// standard output; the exit code goes through codice. Standard error is not read here.
QString esegui(const QString& cartella, int* codice) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/installa", {cartella});
    // -1 waits without a time limit, where the default would give up after 30 seconds. The call
    // also returns false when the tool could not be started.
    EXPECT_TRUE(p.waitForFinished(-1));
    *codice = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads an archive into a map by key: to the start of index 0, then record after record until
// VmxGet() returns non-zero. The map keeps its keys in text order, so tests can compare keys()
// directly; records sharing a key would collapse into the last one read.
template <Tracciato R>
QMap<QString, R> tutti(const QString& nome) {
    QMap<QString, R> m;
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0) << nome.toStdString();
    VmxBOF(h, 0);
    R r;
    QString t, k;
    while (VmxGet(h, 0, 2, QString(), t, k, r) == 0) m.insert(k, r);
    VmxClose(h);
    return m;
}

// Raw bytes of the .isd files, to compare a folder before and after a run. Other files, such as
// "www", are not covered, and the path is joined as it stands, so it needs its final slash.
QMap<QString, QByteArray> contenuti(const QString& cartella) {
    QMap<QString, QByteArray> m;
    for (const QString& n : QDir(cartella).entryList({"*.isd"}, QDir::Files)) {
        QFile f(cartella + n);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        m.insert(n, f.readAll());
    }
    return m;
}

// What a run says on a complete installation in use.
QString nessunamodifica(const QString& cartella) {
    // The tests compare this text as a whole, so the order of the messages counts as well, with
    // the register "dataz" after the other archives.
    return "L'archivio civa esiste già: non modificato\nL'archivio param esiste già: non modificato\n"
           "L'archivio cpag esiste già: non modificato\nL'archivio modulo esiste già: non modificato\n"
           "L'archivio gg esiste già: non modificato\n"
           "L'archivio dataz esiste già: non modificato\n"
           "La cartella contiene già il registro delle aziende: nessuna azienda e nessun anno creati\n"
           "Nessuna modifica: l'installazione in " + cartella + " è già completa\n";
}

TEST(Installa, CreaGliArchiviPoiNonCambiaNulla) {
    QTemporaryDir d;
    // "dati" does not exist yet under the temporary folder: the tool has to create it.
    const QString cartella = d.path() + "/dati/";
    int codice = -1;
    const QString anno = QString::number(QDate::currentDate().year());
    EXPECT_EQ(esegui(cartella, &codice).toStdString(),
              QString("Creato l'archivio civa\nCreato l'archivio param\nCreato l'archivio cpag\n"
                      "Creato l'archivio modulo\nCreato l'archivio gg\n"
                      "Creati gli archivi dell'azienda AB per l'anno " + anno + "\n"
                      "Creato l'archivio dataz\n"
                      "Installazione pronta in " + cartella + "\n").toStdString());
    EXPECT_EQ(codice, 0);

    const auto iva = tutti<reccodiceiva>(cartella + "civa");
    // Text order puts "0" before "01", which begins with it, so position 0 is "0" and position n
    // from 1 to 24 is n in two digits.
    QStringList chiavi = iva.keys();
    EXPECT_EQ(chiavi.size(), 25);
    EXPECT_EQ(chiavi.value(0), "0");
    EXPECT_EQ(chiavi.value(1), "01");
    EXPECT_EQ(chiavi.value(24), "24");
    EXPECT_EQ(iva["0"].codice, "22");
    EXPECT_EQ(iva["0"].aliquota, 22);
    EXPECT_EQ(iva["0"].descrizione, "Iva 22%");
    EXPECT_EQ(iva["01"].codice, "10");
    EXPECT_EQ(iva["01"].aliquota, 10);
    EXPECT_EQ(iva["02"].codice, "4");
    EXPECT_EQ(iva["02"].aliquota, 4);
    // Keys "03" to "24" are present as records with an empty code: 22 slots after the three rates.
    for (int n = 3; n < 25; ++n) EXPECT_TRUE(iva[chiavi.value(n)].codice.isEmpty()) << n;

    const auto par = tutti<recparametri>(cartella + "param");
    ASSERT_EQ(par.keys(), QStringList{"1"});
    // operator[] on a const QMap returns a copy, which this reference keeps alive. For an absent
    // key it would be a default record, so the key list is asserted first.
    const recparametri& p = par["1"];
    EXPECT_EQ(p.fontstampa, "Liberation Mono");
    EXPECT_EQ(p.dimensionefont, 10);
    EXPECT_EQ(p.righepagina, 60);
    EXPECT_EQ(p.euro, 1);
    EXPECT_EQ(p.maxdescrizioni, 30);
    EXPECT_EQ(p.toolbar, 1);
    EXPECT_EQ(p.barrastato, 1);
    EXPECT_EQ(p.zoom, "100");
    EXPECT_EQ(p.descrizionecontoricavi, "Ricavi vendite");

    const auto pag = tutti<reccondizionepagamento>(cartella + "cpag");
    ASSERT_EQ(pag.keys(), QStringList{"0001"});
    EXPECT_EQ(pag["0001"].descrizione, "Rimessa diretta a vista");
    EXPECT_EQ(pag["0001"].tipo, "rd");
    EXPECT_EQ(pag["0001"].numerorate, 0);

    // The company register with its slots, the sample company in use, and
    // its archives for this year.
    const auto aziende = tutti<recazienda>(cartella + "dataz");
    EXPECT_EQ(aziende.size(), 380);
    EXPECT_EQ(aziende.value("AB").ragionesociale, "Azienda di prova");
    EXPECT_EQ(aziende.value("AB").usata, 1);
    for (const char* c : {"ct", "pc", "pr"}) EXPECT_TRUE(QFile::exists(cartella + anno + "AB" + c + ".isd")) << c;
    // The revenue account the parameters name and a cost account, each
    // under its mastro, in the chart's order.
    const auto conti = tutti<recconto>(cartella + anno + "ABpc");
    ASSERT_EQ(conti.keys(), (QStringList{"00010", "00011", "00020", "00021"}));
    const struct {
        const char* codice;
        const char* descrizione;
        const char* tipo;
        const char* mastro;
        const char* classe;
        const char* ordinamento;
    } piano[] = {
        {"00010", "Ricavi", "m", "00010", "r", "0001000000"},
        {"00011", "Ricavi vendite", "cc", "00010", "r", "0001000011"},
        {"00020", "Costi", "m", "00020", "c", "0002000000"},
        {"00021", "Acquisti merci", "cc", "00020", "c", "0002000021"},
    };
    // The ordering key is the mastro's code followed by the account's own, or by 00000 for the
    // mastro itself: 00011 under 00010 gives 0001000011, and 00010 gives 0001000000. Sorted as
    // text, a mastro thus comes just before its accounts.
    for (const auto& v : piano) {
        const recconto& c = conti[v.codice];
        EXPECT_EQ(c.descrizione, v.descrizione) << v.codice;
        EXPECT_EQ(c.tipo, v.tipo) << v.codice;
        EXPECT_EQ(c.mastro, v.mastro) << v.codice;
        EXPECT_EQ(c.classe, v.classe) << v.codice;
        EXPECT_EQ(c.ordinamento, v.ordinamento) << v.codice;
    }

    // A ready layout for every print code, chosen for the sample company.
    const auto moduli = tutti<recmodulo>(cartella + "modulo");
    EXPECT_EQ(moduli.size(), 11);
    EXPECT_EQ(moduli["Fattura"].colonne, 97);
    // No year in this name, unlike the chart of accounts above: the company's choice of layouts is
    // not kept per year.
    const auto scelta = tutti<recsceltamodulo>(cartella + "ABssmod");
    ASSERT_EQ(scelta.keys(), QStringList{"1"});
    EXPECT_EQ(scelta["1"].nomemodulo[7], "Fattura");
    EXPECT_EQ(scelta["1"].nomemodulo[8], "Fattura accompagnatoria");
    EXPECT_TRUE(tutti<recagenda>(cartella + "gg").isEmpty());

    // The company choice offers the sample company first.
    QFile www(cartella + "www");
    ASSERT_TRUE(www.open(QIODevice::ReadOnly));
    EXPECT_EQ(www.readAll(), "Azienda di prova\r\n");

    // Taken before the second run, since equal messages alone would not show a record rewritten
    // with other content.
    const auto prima = contenuti(cartella);
    EXPECT_EQ(esegui(cartella, &codice).toStdString(), nessunamodifica(cartella).toStdString());
    EXPECT_EQ(codice, 0);
    EXPECT_EQ(contenuti(cartella), prima);
}

// A shop that keeps its books in the sample company for last year runs the
// tool on its folder in the first days of the new year, before opening the
// year: the tool makes no company and no year, and the opening then carries
// the chart, the parties and the articles into the new year.
TEST(Installa, InUnaCartellaInUsoNonCreaNessunAnno) {
    QTemporaryDir d;
    const QString cartella = d.path() + '/';
    int codice = -1;
    esegui(cartella, &codice);
    ASSERT_EQ(codice, 0);
    // The folder as the previous release left it, its year one year back.
    const QString anno = QString::number(QDate::currentDate().year());
    const QString precedente = QString::number(QDate::currentDate().year() - 1);
    const QStringList archivi = QDir(cartella).entryList({anno + "*"}, QDir::Files);
    ASSERT_FALSE(archivi.isEmpty());
    // mid(4) drops the four digits of the year: 2003ABpc.isd becomes 2002ABpc.isd. Files without a
    // year in front, such as "dataz" and "ABssmod", do not match the filter and stay.
    for (const QString& f : archivi) ASSERT_TRUE(QFile::rename(cartella + f, cartella + precedente + f.mid(4)));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(cartella + precedente + "ABpc", 0, 3, h, VmxPassword), 0);
    recconto cliente;
    cliente.descrizione = "Rossi Mario";
    cliente.tipo = "c";
    ASSERT_EQ(VmxPut(h, "00100", cliente, 0), 0);
    VmxClose(h);
    ASSERT_EQ(VmxOpen(cartella + precedente + "ABma", 0, 3, h, VmxPassword), 0);
    recarticolo articolo;
    articolo.codice = "A1";
    // The stock at the end of last year; the final check expects the same 12 as esistenzainiziale
    // of the new year.
    articolo.esistenza = 12;
    ASSERT_EQ(VmxPut(h, "A1", articolo, 0), 0);
    VmxClose(h);
    const auto prima = contenuti(cartella);

    EXPECT_EQ(esegui(cartella, &codice).toStdString(), nessunamodifica(cartella).toStdString());
    EXPECT_EQ(codice, 0);
    EXPECT_EQ(contenuti(cartella), prima);
    EXPECT_TRUE(QDir(cartella).entryList({anno + "*"}, QDir::Files).isEmpty());

    // "Apertura archivi nuovo anno" from last year.
    dirdati = cartella;
    // aprinuovoanno() is given the new year but not the old one or the company, so these globals
    // have to be set first and the ct, pc and pr archives opened.
    codazienda = "AB";
    annolavoro = precedente;
    // codice here is the archive code and hides the exit code declared above. The pointers let
    // VmxOpen() store each handle in its global.
    for (auto [codice, handle] : {std::pair{"ct", &hct}, {"pc", &hpc}, {"pr", &hpr}})
        ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, *handle, VmxPassword), 0) << codice;
    {
        RisponditoreScriptato r;
        EXPECT_EQ(aprinuovoanno(anno, false), EsitoNuovoAnno::aperto);
    }
    // The handles are globals that outlive this test, so they are closed and put back to 0 for the
    // tests that follow.
    for (qint32* handle : {&hct, &hpc, &hpr}) {
        VmxClose(*handle);
        *handle = 0;
    }
    EXPECT_EQ(tutti<recconto>(cartella + anno + "ABpc").keys(),
              (QStringList{"00010", "00011", "00020", "00021", "00100"}));
    EXPECT_EQ(tutti<recconto>(cartella + anno + "ABpc").value("00100").descrizione, "Rossi Mario");
    const auto articoli = tutti<recarticolo>(cartella + anno + "ABma");
    ASSERT_EQ(articoli.keys(), QStringList{"A1"});
    EXPECT_EQ(articoli["A1"].esistenzainiziale, 12);
}

TEST(Installa, NonSostituisceUnArchivioEsistente) {
    QTemporaryDir d;
    const QString cartella = d.path() + '/';
    // The archive is created from the catalogue entry for "param", so the tool meets a regular
    // archive and not a foreign file.
    const VoceCatalogo* v = vocecatalogo("param");
    ASSERT_EQ(VmxCreate(cartella + "param", v->lunghezzachiave, v->opzioni, 0, 0, v->specifica), 0);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(cartella + "param", 0, 3, h, VmxPassword), 0);
    recparametri mio;
    // Values unlike the ones the tool writes, Liberation Mono and 60, so that an overwritten
    // record would be noticed.
    mio.fontstampa = "DejaVu Sans Mono";
    mio.righepagina = 72;
    ASSERT_EQ(VmxPut(h, "1", mio, 0), 0);
    VmxClose(h);

    int codice = -1;
    const QString uscita = esegui(cartella, &codice);
    EXPECT_TRUE(uscita.contains("L'archivio param esiste già: non modificato\n"));
    EXPECT_TRUE(uscita.contains("Creato l'archivio civa\n"));
    const auto par = tutti<recparametri>(cartella + "param");
    EXPECT_EQ(par["1"].fontstampa, "DejaVu Sans Mono");
    EXPECT_EQ(par["1"].righepagina, 72);
}

// An installation of an earlier edition: its ready layouts still as that
// edition wrote them are brought up to date, the user's are left alone.
TEST(Installa, AggiornaIModuliProntiDelleEdizioniPrecedentiELasciaQuelliDellUtente) {
    for (EdizioneModuli e : {EdizioneModuli::prima, EdizioneModuli::seconda}) {
        SCOPED_TRACE(int(e));
        QTemporaryDir d;
        const QString cartella = d.path() + '/';
        int codice = -1;
        // A first run lays down a complete installation; the loop below then puts the earlier
        // edition's layouts over the current ones.
        esegui(cartella, &codice);
        ASSERT_EQ(codice, 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(cartella + "modulo", 0, 3, h, VmxPassword), 0);
        for (const ModuloPronto& m : modulipronti(e)) {
            recmodulo r = m.modulo;
            // This layout becomes the user's own: one changed entry in coda has to be enough to
            // keep it from being updated.
            if (m.nome == "Fattura accompagnatoria") r.coda[1] = "modificato dall'utente";
            ASSERT_EQ(VmxPut(h, m.nome, r, 0), 0);
        }
        VmxClose(h);
        const auto prima = tutti<recmodulo>(cartella + "modulo");

        const QString uscita = esegui(cartella, &codice);
        EXPECT_EQ(codice, 0);
        // Ten updates for eleven layouts: "Fattura accompagnatoria" is absent. A single contains()
        // over the whole block also pins the order and shows that nothing else is printed between
        // "cpag" and "gg".
        EXPECT_TRUE(uscita.contains("L'archivio cpag esiste già: non modificato\n"
                                    "Aggiornato il modulo Offerta\nAggiornato il modulo Conferma d'ordine\n"
                                    "Aggiornato il modulo Bolla di vendita\nAggiornato il modulo Bolla di reso\n"
                                    "Aggiornato il modulo Scarico interno\n"
                                    "Aggiornato il modulo Fattura\nAggiornato il modulo Nota di credito\n"
                                    "Aggiornato il modulo Ordine a fornitore\nAggiornato il modulo Bolla di carico\n"
                                    "Aggiornato il modulo Ricevuta fiscale\n"
                                    "L'archivio gg esiste già: non modificato\n"))
            << uscita.toStdString();
        EXPECT_TRUE(uscita.endsWith("Installazione pronta in " + cartella + "\n")) << uscita.toStdString();
        const auto dopo = tutti<recmodulo>(cartella + "modulo");
        EXPECT_EQ(dopo.size(), 11);
        for (const ModuloPronto& m : modulipronti()) {
            SCOPED_TRACE(m.nome.toStdString());
            // The changed layout is measured against its state before the run, the others against
            // the current edition.
            const recmodulo& atteso = m.nome == "Fattura accompagnatoria" ? prima[m.nome] : m.modulo;
            // Comparing the encoded bytes covers the stored record without naming its fields one
            // by one.
            EXPECT_EQ(codifica(dopo[m.nome]).dati, codifica(atteso).dati);
        }

        const auto contenuto = contenuti(cartella);
        // A further run has nothing to update: the layouts just written count as current, and the
        // user's one is passed over again without a message.
        EXPECT_TRUE(esegui(cartella, &codice).contains("L'archivio modulo esiste già: non modificato\n"));
        EXPECT_EQ(contenuti(cartella), contenuto);
    }
}

TEST(Installa, SenzaCartellaSpiegaLUso) {
    QProcess p;
    // Started directly because esegui() passes a folder and returns standard output, while the
    // usage text goes to standard error with exit code 2.
    p.start(QCoreApplication::applicationDirPath() + "/installa", {});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Uso: installa <cartella dati>\n"));
}

}  // namespace
