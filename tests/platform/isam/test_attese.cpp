// A write that waits for an archive another workstation (a process of its
// own, tests/postazione) holds: the hook of the waits is called all along
// with the archive, the wait ends at its length with nothing written, and
// the workstation that holds the archive is named with the long work its
// record carries.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSysInfo>

#include <algorithm>
#include <vector>

#include "platform/isam/isam.h"
#include "platform/isam/postazioni.h"
#include "support/duemontaggi.h"

// Named: the tests of a folder are compiled as one unit.
namespace provaattese {

std::vector<VmxAttesa> chiamate;
// The other workstation, let go by the hook once the wait has lasted
// `lasciadopo` milliseconds (never when negative).
Postazione* altra = nullptr;
qint64 lasciadopo = -1;

void registra(const VmxAttesa& a) {
    chiamate.push_back(a);
    if (altra && lasciadopo >= 0 && a.millisecondi >= lasciadopo) {
        lasciadopo = -1;
        altra->fa("lascia", "lasciato ");
    }
}

VmxRecord recordattesa(const QString& chiave) {
    VmxScrittura w;
    w.testo(chiave);
    w.testo("valore");
    return w.record();
}

// A workstation's record as the program writes it: the counter, its host
// name and process id, and (`lavoro`) the long work it runs; a program
// before the work was carried left those bytes blank.
void recordpostazione(const QString& cartella, const QString& host, int pid, const QByteArray& lavoro) {
    QByteArray dati(1024, ' ');
    dati.replace(0, 21, QByteArray(20, '0') + '\n');
    const QByteArray id = host.toUtf8() + '\n' + QByteArray::number(pid) + '\n';
    dati.replace(64, id.size(), id);
    dati.replace(256, lavoro.size(), lavoro);
    QFile f(cartella + "/postazione-" + host + "-" + QString::number(pid) + "-00000000.pst");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
}

}  // namespace provaattese

using namespace provaattese;

class Attese : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cartella = dir.path();
        ASSERT_EQ(VmxCreate(cartella + "/prova", 10, 0, 0, 0, "x10$,$"), 0);
        nome = cartella + "/2002ABmm";
        ASSERT_EQ(VmxCreate(nome, 10, 0, 0, 0, "x10$,$"), 0);
        ASSERT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0);
        chiamate.clear();
        VmxDuranteAttesa(registra);
    }
    void TearDown() override {
        VmxDuranteAttesa(nullptr);
        VmxDurataAttesa(10000);
        altra = nullptr;
        lasciadopo = -1;
        VmxClose(h);
    }
    // The other workstation holding the archive, its record naming `lavoro`.
    void tiene(Postazione& p, const QString& lavoro) {
        ASSERT_NE(p.riga("pronta "), "<nessuna>");
        ASSERT_EQ(p.fa("lavoro " + lavoro, "lavoro "), lavoro);
        ASSERT_EQ(p.fa("tieni " + nome, "tenuto "), "0");
    }
    qint16 letto(const QString& chiave) {
        QString trovata, primaria;
        VmxRecord r;
        return VmxGet(h, 0, 1, chiave, trovata, primaria, r);
    }

    QTemporaryDir dir;
    QString cartella, nome;
    qint32 h = 0;
};

TEST_F(Attese, UnaScritturaCheNonPuoAttendereOltreFinisceSenzaScrivereENominaChiTiene) {
    Postazione p(cartella);
    tiene(p, "Ricostruzione magazzino");
    VmxDurataAttesa(800);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(VmxPut(h, "k1", recordattesa("k1"), 1), 15);
    EXPECT_GE(t.elapsed(), 800);
    ASSERT_FALSE(chiamate.empty());
    // Served from the first step to the last, every call naming the archive;
    // the last one alone tells the wait given up.
    qint64 intervallo = chiamate.front().millisecondi, prima = chiamate.front().millisecondi;
    for (std::size_t i = 0; i < chiamate.size(); ++i) {
        EXPECT_EQ(chiamate[i].archivio, nome);
        EXPECT_FALSE(chiamate[i].record);
        EXPECT_EQ(chiamate[i].abbandonata, i + 1 == chiamate.size());
        intervallo = std::max(intervallo, chiamate[i].millisecondi - prima);
        prima = chiamate[i].millisecondi;
    }
    EXPECT_GE(chiamate.back().millisecondi, 800);
    EXPECT_GE(chiamate.size(), 5u);
    // At most every twentieth of a second; a loaded machine may stretch it.
    EXPECT_LT(intervallo, 500);

    const VmxDetentore chi = VmxChiTiene(nome);
    EXPECT_EQ(chi.postazione, QSysInfo::machineHostName() + " (processo " + QString::number(p.pid()) + ")");
    EXPECT_EQ(chi.lavoro, "Ricostruzione magazzino");

    ASSERT_EQ(p.fa("lascia", "lasciato "), "0");
    EXPECT_EQ(letto("k1"), 1);
    EXPECT_EQ(VmxPut(h, "k1", recordattesa("k1"), 1), 0);
    EXPECT_EQ(letto("k1"), 0);
    p.esci();
}

TEST_F(Attese, UnaScritturaCheAttendeVaATermineQuandoLAltraLascia) {
    Postazione p(cartella);
    tiene(p, "Backup archivi");
    altra = &p;
    lasciadopo = 300;
    EXPECT_EQ(VmxPut(h, "k1", recordattesa("k1"), 1), 0);
    ASSERT_FALSE(chiamate.empty());
    EXPECT_GE(chiamate.back().millisecondi, 300);
    EXPECT_TRUE(std::none_of(chiamate.begin(), chiamate.end(), [](const VmxAttesa& a) { return a.abbandonata; }));
    EXPECT_EQ(letto("k1"), 0);
    // Once.
    EXPECT_EQ(VmxPut(h, "k1", recordattesa("k1"), 1), 2);
    p.esci();
}

TEST_F(Attese, IlPassoDiUnaAttesaDelProgrammaFinisceAllaSuaDurata) {
    QElapsedTimer t;
    t.start();
    int volte = 0;
    while (VmxPassoAttesa(volte, nome, 10, 200)) ++volte;
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_GE(volte, 2);
    ASSERT_FALSE(chiamate.empty());
    EXPECT_TRUE(chiamate.back().abbandonata);
    EXPECT_TRUE(chiamate.back().record);
    EXPECT_EQ(chiamate.back().archivio, nome);
    EXPECT_EQ(VmxNome(h), nome);
    EXPECT_EQ(VmxNome(0), "");
}

// Where no process of this computer holds the archive, the one workstation
// at a long work is named; a record of an older program carries no work,
// and two at work tell nothing.
TEST_F(Attese, SenzaProcessoCheTieneENominataLaSolaPostazioneAlLavoro) {
    recordpostazione(cartella, "vecchia", 11, "");
    EXPECT_EQ(VmxChiTiene(nome).postazione, "");
    EXPECT_EQ(VmxChiTiene(nome).lavoro, "");
    recordpostazione(cartella, "ufficio", 12, "Ripara archivi");
    EXPECT_EQ(VmxChiTiene(nome).postazione, "ufficio (processo 12)");
    EXPECT_EQ(VmxChiTiene(nome).lavoro, "Ripara archivi");
    EXPECT_EQ(VmxChiTiene(nome, true).lavoro, "Ripara archivi");
    recordpostazione(cartella, "magazzino", 13, "Backup archivi");
    EXPECT_EQ(VmxChiTiene(nome).postazione, "");
    EXPECT_EQ(VmxChiTiene(nome).lavoro, "");
}

// This workstation's record carries the work it names, and none again
// after it.
TEST_F(Attese, IlRecordDellaPostazionePortaIlLavoro) {
    VmxPresenza(cartella);
    {
        VmxLavoroInCorso l("Ricostruzione magazzino");
        EXPECT_EQ(VmxLavoroPostazione(), "Ricostruzione magazzino");
        // Seen from another workstation: a process of its own looks.
        Postazione p(cartella);
        ASSERT_NE(p.riga("pronta "), "<nessuna>");
        const QStringList record = QDir(cartella).entryList({"postazione-*.pst"}, QDir::Files);
        QStringList lavori;
        for (const QString& r : record) {
            QFile f(cartella + "/" + r);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            lavori << QString::fromUtf8(f.readAll().mid(256, 256).trimmed());
        }
        lavori.sort();
        EXPECT_EQ(lavori, QStringList({"", "Ricostruzione magazzino"}));
        p.esci();
    }
    EXPECT_EQ(VmxLavoroPostazione(), "");
    VmxFinePresenza();
}
