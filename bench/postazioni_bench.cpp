// Benchmark of a workstation's start-up in a data folder, on the local disk
// and through an SMB share (a Samba server of its own on 127.0.0.1, mounted
// with smbnetfs), beside 0, 1 and 5 other workstations at work there (their
// locks reach the new one: no watch is due). Prints one figure a line, each
// the median of 5 starts:
//   presenza_<disco|condivisione>_<altre> <ms>  from the start of the
//       presence until its first write may go ("pronta" of tests/postazione);
//       it holds the quarter of a second the first write waits after the
//       record is made, for a workstation started at the same moment
//   sguardo_<disco|condivisione>_<altre> <ms>   one look at the records
//       later on, as before a backup (no pause in it)
//   presenza_rapporto_<altre> <x>, sguardo_rapporto_<altre> <x>   the share
//       against the local disk
// Usage: postazioni_bench (from the build's bin folder, beside postazioneprova;
// needs smbd and smbnetfs, as the tests do)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "support/condivisionesmb.h"
#include "support/duemontaggi.h"

namespace {

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Costo {
    double pronta = 0, sguardo = 0;
};

// Milliseconds until the first write of a new workstation in `cartella`,
// beside `altre` at work there, and of a look at the records after it.
Costo avvio(const QString& cartella, int altre) {
    std::vector<std::unique_ptr<Postazione>> presenti;
    for (int i = 0; i < altre; ++i) {
        presenti.push_back(std::make_unique<Postazione>(cartella));
        presenti.back()->riga("pronta ");
    }
    std::vector<double> volte, sguardi;
    for (int i = 0; i < 5; ++i) {
        Postazione p(cartella);
        volte.push_back(p.riga("pronta ").toDouble() / 1000.0);
        QElapsedTimer t;
        t.start();
        p.fa("controlla", "controllo ");
        sguardi.push_back(double(t.nsecsElapsed()) / 1e6);
        p.esci();
    }
    for (auto& p : presenti) p->esci();
    return {mediana(volte), mediana(sguardi)};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir base;
    const QString disco = base.filePath("disco");
    QDir().mkpath(disco);
    if (VmxCreate(disco + "/prova", 10, 0, 0, 0, "x10$,$") != 0) return 1;
    CondivisioneSmb server(disco);
    if (!server.avviato()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errore()));
        return 1;
    }
    const QString condivisione = server.monta();
    if (condivisione.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errore()));
        return 1;
    }
    for (int altre : {0, 1, 5}) {
        const Costo d = avvio(disco, altre);
        const Costo c = avvio(condivisione, altre);
        std::printf("presenza_disco_%d %.1f\n", altre, d.pronta);
        std::printf("presenza_condivisione_%d %.1f\n", altre, c.pronta);
        std::printf("presenza_rapporto_%d %.1f\n", altre, c.pronta / d.pronta);
        std::printf("sguardo_disco_%d %.1f\n", altre, d.sguardo);
        std::printf("sguardo_condivisione_%d %.1f\n", altre, c.sguardo);
        std::printf("sguardo_rapporto_%d %.1f\n", altre, c.sguardo / d.sguardo);
        std::fflush(stdout);
    }
    return 0;
}
