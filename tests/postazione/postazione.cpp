// A workstation in a process of its own ("postazioneprova <folder>"; with
// "crea" after the folder it only makes the archive), for the tests of the presence of
// workstations in a data folder: started by them (under faketime too) on a
// folder that holds the archive "prova", it says on its standard output
// what it is told and what its writes give, one line each, and takes one
// command a line from its standard input:
//   scrivi <key>       a record written by itself ("scritto <status>")
//   transazione <key>  a record written in a transaction ("transazione <status>")
//   numero             the next number of the series taken in a transaction,
//                      its counter (key "n") locked first and a document
//                      "d<number>" written beside it ("numero <status> <number>")
//   controlla          the look before whole-archive work ("controllo <words>")
//   lavoro <name>      the long work it runs from now, named in its record
//                      ("lavoro <name>")
//   tieni <archive>    the archive (a path without extension) held by a
//                      transaction of its own until "lascia" ("tenuto
//                      <status>"): another workstation's write waits for it
//   lascia             that transaction rolled back ("lasciato <status>")
//   esci               the end of the workstation
// A refused write is followed by "testo <words>"; the words the workstation
// comes to know by itself are told as "avviso <words>". It says first
// "presente <µs>" (the start of its presence) and "pronta <µs>" (from then
// until its first write may go, with one more look at the records).
#include <QString>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/isam/isam.h"
#include "platform/isam/postazioni.h"

namespace {

// Told from the thread that finds it too: one line at a time.
void di(const QString& riga) {
    static std::mutex m;
    std::lock_guard<std::mutex> g(m);
    std::cout << riga.toStdString() << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    // The archive made, for a run by hand.
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("crea"))
        return VmxCreate(cartella + QStringLiteral("/prova"), 10, 0, 0, 0, QStringLiteral("x10$,$"));
    VmxAvvisoPostazioni([](const QString& testo) { di(QStringLiteral("avviso ") + testo); });
    const auto inizio = std::chrono::steady_clock::now();
    VmxPresenza(cartella);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio);
    di(QStringLiteral("presente %1").arg(us.count()));
    // Until the first write may go, and a look again at the records: what
    // the look at start-up costs, at most.
    VmxControllaPostazioni(cartella);
    const auto pronta = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio);
    di(QStringLiteral("pronta %1").arg(pronta.count()));
    qint32 h = 0;
    if (VmxOpen(cartella + QStringLiteral("/prova"), 0, 3, h, VmxPassword) != 0) return 3;  // made by the test
    qint32 tenuto = 0;
    const auto rifiuto = [](qint16 s) {
        if (s == 20) di(QStringLiteral("testo ") + VmxPostazioniSeparate());
    };
    for (std::string riga; std::getline(std::cin, riga);) {
        const QString r = QString::fromStdString(riga);
        const QString chiave = r.section(u' ', 1);
        VmxScrittura w;
        w.testo(chiave);
        w.testo(QStringLiteral("valore"));
        if (r.startsWith(QLatin1String("scrivi "))) {
            const qint16 s = VmxPut(h, chiave, w.record(), 0);
            di(QStringLiteral("scritto %1").arg(s));
            rifiuto(s);
        } else if (r.startsWith(QLatin1String("transazione "))) {
            qint16 s = VmxBeginTrans({h});
            if (s == 0) {
                s = VmxPut(h, chiave, w.record(), 0);
                s = s == 0 ? VmxCommitTrans() : (VmxRollbackTrans(), s);
            }
            di(QStringLiteral("transazione %1").arg(s));
            rifiuto(s);
        } else if (r == QLatin1String("numero")) {
            qint16 s = VmxBeginTrans({h});
            qint32 numero = 0;
            if (s == 0) {
                // The counter's lock waited for as a posting waits for it.
                for (int volta = 0; (s = VmxLock(h, QStringLiteral("n"))) == 3 && volta < 3000; ++volta)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                QString trovata, primaria;
                VmxRecord letto;
                if (s == 0 && VmxGet(h, 0, 1, QStringLiteral("n"), trovata, primaria, letto) == 0 &&
                    primaria == QLatin1String("n")) {
                    // Two texts, as the archive's fields are: the key and the number.
                    VmxLettura l(letto);
                    QString t, n;
                    l.testo(t);
                    l.testo(n);
                    numero = n.toInt();
                }
                ++numero;
                VmxScrittura c;
                c.testo(QStringLiteral("n"));
                c.testo(QString::number(numero));
                if (s == 0) s = VmxPut(h, QStringLiteral("n"), c.record(), 0);
                const QString documento = QStringLiteral("d%1").arg(numero, 3, 10, QLatin1Char('0'));
                VmxScrittura d;
                d.testo(documento);
                d.testo(QStringLiteral("valore"));
                if (s == 0) s = VmxPut(h, documento, d.record(), 1);
                s = s == 0 ? VmxCommitTrans() : (VmxRollbackTrans(), s);
            }
            di(QStringLiteral("numero %1 %2").arg(s).arg(numero));
            rifiuto(s);
        } else if (r == QLatin1String("controlla")) {
            const QString t = VmxControllaPostazioni(cartella);
            di(QStringLiteral("controllo ") + (t.isEmpty() ? QStringLiteral("-") : t));
        } else if (r.startsWith(QLatin1String("lavoro "))) {
            VmxLavoroPostazione(r.mid(7));
            di(QStringLiteral("lavoro ") + VmxLavoroPostazione());
        } else if (r.startsWith(QLatin1String("tieni "))) {
            qint16 s = VmxOpen(r.mid(6), 0, 3, tenuto, VmxPassword);
            if (s == 0) s = VmxBeginTrans({tenuto});
            di(QStringLiteral("tenuto %1").arg(s));
        } else if (r == QLatin1String("lascia")) {
            const qint16 s = VmxRollbackTrans();
            VmxClose(tenuto);
            di(QStringLiteral("lasciato %1").arg(s));
        } else if (r == QLatin1String("esci")) {
            break;
        }
    }
    VmxClose(h);
    return 0;
}
