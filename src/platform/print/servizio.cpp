#include "platform/print/servizio.h"

#include <QFile>

#include <cups/cups.h>

#include <memory>

namespace stampa::servizio {
namespace {

struct Chiudi {
    void operator()(http_t* h) const { httpClose(h); }
};
using Connessione = std::unique_ptr<http_t, Chiudi>;

// A server that does not answer must be told at once, not after the long
// wait of a network timeout.
constexpr int attesa = 5000;

Connessione connetti() {
    // The server is looked up again each time: the environment may name
    // another one since the last print (a test's own server).
    cupsSetServer(nullptr);
    return Connessione(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, attesa, nullptr));
}

struct Destinazioni {
    cups_dest_t* d = nullptr;
    int n = 0;
    ~Destinazioni() { cupsFreeDests(n, d); }
};

QString opzione(const cups_dest_t& d, const char* nome) {
    return QString::fromUtf8(cupsGetOption(nome, d.num_options, d.options));
}

Stampante stampante(const cups_dest_t& d) {
    Stampante s;
    s.nome = QString::fromUtf8(d.name);
    s.accetta = opzione(d, "printer-is-accepting-jobs") != QLatin1String("false");
    s.ferma = opzione(d, "printer-state").toInt() == IPP_PSTATE_STOPPED;
    return s;
}

Elenco leggi(http_t* h) {
    Elenco e;
    e.risponde = true;
    Destinazioni ds;
    ds.n = cupsGetDests2(h, &ds.d);
    for (int i = 0; i < ds.n; ++i) {
        // An instance (printer/name) is a set of options of its printer.
        if (ds.d[i].instance) continue;
        e.stampanti.push_back(stampante(ds.d[i]));
        if (ds.d[i].is_default) e.predefinita = e.stampanti.back().nome;
    }
    return e;
}

const Stampante* trova(const Elenco& e, const QString& nome) {
    for (const Stampante& s : e.stampanti)
        if (s.nome == nome) return &s;
    return nullptr;
}

QString tra(const QString& nome) { return QStringLiteral("la stampante \"") + nome + QStringLiteral("\" "); }

}  // namespace

QString server() {
    cupsSetServer(nullptr);
    return QString::fromUtf8(cupsServer());
}

Elenco elenco() {
    const Connessione h = connetti();
    if (!h) return {};
    return leggi(h.get());
}

Invio invia(const QString& nome, const QString& file, const QString& titolo, int copie) {
    Invio r;
    const Connessione h = connetti();
    if (!h) {
        r.causa = QStringLiteral("il servizio di stampa non risponde");
        return r;
    }
    const Elenco e = leggi(h.get());
    const Stampante* s = trova(e, nome);
    if (!s) {
        r.causa = tra(nome) + QStringLiteral("non esiste più");
        return r;
    }
    if (!s->accetta) {
        r.causa = tra(nome) + QStringLiteral("non accetta stampe");
        return r;
    }
    cups_option_t* opzioni = nullptr;
    int n = 0;
    n = cupsAddOption("copies", QByteArray::number(std::max(1, copie)).constData(), n, &opzioni);
    // The pages are laid out on A4: a queue whose paper is another keeps them.
    n = cupsAddOption("media", "A4", n, &opzioni);
    const QByteArray nomeb = nome.toUtf8();
    r.lavoro = cupsPrintFile2(h.get(), nomeb.constData(), QFile::encodeName(file).constData(),
                              titolo.toUtf8().constData(), n, opzioni);
    cupsFreeOptions(n, opzioni);
    if (r.lavoro > 0) {
        // Stopped now, or stopped already: the job waits for it either way.
        const Stampante* dopo = trova(leggi(h.get()), nome);
        r.ferma = s->ferma || (dopo && dopo->ferma);
        return r;
    }
    r.lavoro = 0;
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        r.causa = tra(nome) + QStringLiteral("non esiste più");
        break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        r.causa = tra(nome) + QStringLiteral("non accetta stampe");
        break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        r.causa = QStringLiteral("il servizio di stampa non risponde");
        break;
    default:
        r.causa = tra(nome) + QStringLiteral("ha rifiutato la stampa (") + QString::fromUtf8(cupsLastErrorString()) +
                  QStringLiteral(")");
    }
    return r;
}

}  // namespace stampa::servizio
