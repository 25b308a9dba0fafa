#pragma once
// A company "AB" and year 2003 in a temporary data directory: every archive
// of the year and the installation's "cpag" created empty, "pc" and "pr" open
// in their shared handles as after the company choice, and the counters the
// shared procedures rely on at 0.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "support/modello.h"

template <Tracciato R>
struct Letto {
    QString chiave;
    R record;
};

// Every record of the archive `nome` (its whole path), in primary-key order.
template <Tracciato R>
std::vector<Letto<R>> tutti(const QString& nome) {
    std::vector<Letto<R>> letti;
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nome, 0, 3, h, VmxPassword), 0) << nome.toStdString();
    VmxBOF(h, 0);
    Letto<R> l;
    QString trovata;
    while (VmxGet(h, 0, 2, QString(), trovata, l.chiave, l.record) == 0) letti.push_back(l);
    VmxClose(h);
    return letti;
}

// A customer's or a supplier's deadline (`R`) with its fields 1 to 8: the
// account key is the party followed by the due date.
template <class R>
R scadenzaprova(const QString& numero, const QString& datafattura, const QString& intestatario, double importo,
                const QString& datascadenza, const QString& datapagamento, const QString& tipo) {
    R s;
    s.numerofattura = numero;
    s.datafattura = datafattura;
    s.intestatario = intestatario;
    s.importo = importo;
    s.datascadenza = datascadenza;
    s.datapagamento = datapagamento;
    s.chiaveconto = intestatario + datascadenza;
    s.tipo = tipo;
    return s;
}

// A payment condition of kind "rd" in `numerorate` monthly instalments, the
// first `primarata` months after the invoice.
inline reccondizionepagamento condizioneprova(const QString& descrizione, qint16 numerorate, qint16 primarata) {
    reccondizionepagamento c;
    c.descrizione = descrizione;
    c.tipo = "rd";
    c.numerorate = numerorate;
    c.primarata = primarata;
    return c;
}

// The deadlines (`R`) of archive `nome` (its whole path) in key order, one
// text each: key, number, invoice date, party, amount, due date, payment
// date, kind; "!" at the end when the account key is not the party followed
// by the due date.
template <class R>
QStringList righescadenze(const QString& nome) {
    QStringList righe;
    for (const auto& l : tutti<R>(nome)) {
        const R& s = l.record;
        righe << QStringList{l.chiave, s.numerofattura, s.datafattura, s.intestatario, QString::number(s.importo),
                             s.datascadenza, s.datapagamento, s.tipo}
                         .join(' ') +
                     (s.chiaveconto == s.intestatario + s.datascadenza ? "" : "!");
    }
    return righe;
}

class AziendaProva : public ::testing::Test {
public:
    // The archives are created once per suite and copied for each test.
    static void SetUpTestSuite() {
        modello.prepara([](const QString& cartella) {
            dirdati = cartella;
            annolavoro = "2003";
            codazienda = "AB";
            for (const auto& v : catalogo()) {
                if (v.ambito != Ambito::annoazienda && v.codice != "cpag") continue;
                EXPECT_EQ(VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0)
                    << v.codice.toStdString();
            }
            for (const char* nome :
                 {"mm", "scaclird", "scafornrd", "xx", "giornale", "regiv1", "regia1", "regia2"})
                scriviprogressivo(nome, 0);
        });
    }
    static void TearDownTestSuite() { modello.scarta(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(modello.pronto());
        ASSERT_TRUE(modello.copia(dir.path()));
        dirdati = dir.path() + '/';
        annolavoro = "2003";
        codazienda = "AB";
        euro = 1;
        statoisam = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        bufprw = recprogressivo{};
    }

    void TearDown() override {
        VmxClose(hpc);
        VmxClose(hpr);
        attesablocco = 10000;
    }

    // Writes a record straight into an archive of this company and year (or
    // "cpag"), under a handle of its own.
    template <Tracciato R>
    static void scrivi(const QString& codice, const QString& chiave, const R& record) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio(codice), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, chiave, record, 0), 0);
        VmxClose(h);
    }

    static void scriviprogressivo(const QString& nome, qint32 valore, const QString& testo = QString()) {
        recprogressivo p;
        p.valore = valore;
        p.testo = testo;
        scrivi("pr", nome, p);
    }

    // Every record of an archive in primary-key order.
    template <Tracciato R>
    std::vector<Letto<R>> tutti(const QString& codice) {
        return ::tutti<R>(nomearchivio(codice));
    }

    // The counter as stored; -1 when it does not exist.
    qint32 progressivo(const QString& nome) {
        for (const auto& l : tutti<recprogressivo>("pr"))
            if (l.chiave == nome) return l.record.valore;
        return -1;
    }

    QTemporaryDir dir;

protected:
    inline static Modello modello;
};

// The archive error report's warning for a status, operation, archive and
// position, as erroriarchivi words it.
inline QString rapporto(int stato, const char* operazione, const char* archivio, int posizione) {
    return QStringLiteral("Errore: %1\rOperazione: %2\rArchivio: %3\rPosizione: %4")
        .arg(strnumero(stato), QString::fromUtf8(operazione), QString::fromUtf8(archivio), strnumero(posizione));
}
// Its words for an archive (15) or a record of it (3) that stayed in use
// beyond the wait, where nothing tells who held it.
inline QString rapportoattesa(int stato, const char* operazione, const char* archivio) {
    return (stato == 3 ? QStringLiteral("Un record dell'archivio %1 è rimasto in uso in un'altra finestra o postazione")
                       : QStringLiteral("L'archivio %1 è rimasto in uso in un'altra postazione"))
               .arg(QString::fromUtf8(archivio)) +
           QStringLiteral(": operazione non eseguita (%1), riprovare tra poco").arg(QString::fromUtf8(operazione));
}
