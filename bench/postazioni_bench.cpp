// Benchmark of a workstation's start-up in a data folder: from the start of
// its presence until its first write may go ("pronta" of tests/postazione),
// on the local disk and through an SMB share (a Samba server of its own on
// 127.0.0.1, mounted with smbnetfs), beside 0, 1 and 5 other workstations at
// work there (their locks reach the new one: no watch is due). Prints one
// figure a line, the median of 5 starts:
//   presenza_<disco|condivisione>_<altre> <ms>
//   presenza_rapporto_<altre> <x>   the share against the local disk
// Usage: postazioni_bench (from the build's bin folder, beside postazioneprova;
// needs smbd and smbnetfs, as the tests do)
#include <QCoreApplication>
#include <QDir>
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

// Milliseconds until the first write of a new workstation in `cartella`,
// beside `altre` at work there.
double avvio(const QString& cartella, int altre) {
    std::vector<std::unique_ptr<Postazione>> presenti;
    for (int i = 0; i < altre; ++i) {
        presenti.push_back(std::make_unique<Postazione>(cartella));
        presenti.back()->riga("pronta ");
    }
    std::vector<double> volte;
    for (int i = 0; i < 5; ++i) {
        Postazione p(cartella);
        volte.push_back(p.riga("pronta ").toDouble() / 1000.0);
        p.esci();
    }
    for (auto& p : presenti) p->esci();
    return mediana(volte);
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
        const double d = avvio(disco, altre);
        const double c = avvio(condivisione, altre);
        std::printf("presenza_disco_%d %.1f\n", altre, d);
        std::printf("presenza_condivisione_%d %.1f\n", altre, c);
        std::printf("presenza_rapporto_%d %.1f\n", altre, c / d);
        std::fflush(stdout);
    }
    return 0;
}
