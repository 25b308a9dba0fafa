/*
 * Lists the printers of a CUPS server, sends a PDF to one of them, follows or cancels the
 * resulting job, and tries whether a network printer takes a connection. The outward functions
 * hand their blocking work as a lambda to limitata, which runs it on a second thread while the
 * calling thread keeps the window alive. The two threads share a Limite: the worker renews it as
 * it progresses, and both read it to decide when to stop. Work that speaks to the server opens its
 * own connection through connetti and closes it at the end, so nothing is kept between calls. The
 * job number that invia returns is what lavoro and annulla expect, together with the printer's
 * name.
 */
#include "platform/print/servizio.h"

#include <QElapsedTimer>
#include <QFile>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/ui/ui.h"

namespace stampa::servizio {
namespace {

// Milliseconds of the steady clock, so that a change of the system time neither shortens nor
// stretches a wait. Only differences between two readings mean anything.
qint64 adesso() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The bound of one conversation with the server: it is given up once the
// server has kept silent for silenziomassimo, or once the window gave it up.
struct Limite {
    // Once set it is not cleared: a late tocca from a worker already left behind cannot bring the
    // conversation back to life. Both fields are atomic because the worker and the waiting thread
    // use them at the same time.
    std::atomic<bool> abbandonata{false};
    // Counting starts when the object is built, so the time spent connecting is already under the
    // bound.
    std::atomic<qint64> ultimo{adesso()};
    void tocca() { ultimo = adesso(); }
    bool scaduto() const { return abbandonata || adesso() - ultimo > silenziomassimo; }
};

// libcups asks at every tenth of a second that passes without an answer.
int continua(http_t*, void* dati) { return static_cast<const Limite*>(dati)->scaduto() ? 0 : 1; }

// Lets unique_ptr close the connection on every way out of a worker's lambda; it is not called for
// a null pointer.
struct Chiudi {
    void operator()(http_t* h) const { httpClose(h); }
};
using Connessione = std::unique_ptr<http_t, Chiudi>;

// Null when no connection could be made. The Limite must outlive the connection, which keeps its
// address for the timeout callback.
Connessione connetti(Limite& l) {
    // The server is looked up again each time: the environment may name
    // another one since the last print (a test's own server).
    cupsSetServer(nullptr);
    // The callback can be installed only on a connection that exists, so the connecting itself is
    // bounded by the timeout passed here, in milliseconds.
    Connessione h(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, silenziomassimo,
                               nullptr));
    if (!h) return h;
    // The wait is in seconds: 0.1 makes libcups call continua about ten times a second while
    // nothing arrives, and a 0 from it ends the wait.
    httpSetTimeout(h.get(), 0.1, continua, &l);
    // The first request gets the whole bound, whatever the connecting took.
    l.tocca();
    return h;
}

// Runs `f` (a conversation of its own with the server) on a thread of its
// own: the window's events are served meanwhile, after a second the window
// says `parole`, and once the server has kept silent past the bound the call
// is given up (the thread ends by itself: every wait of its connection asks
// the bound). Nothing when given up.
template <typename F>
auto limitata(const QString& parole, F f) -> std::optional<decltype(f(std::declval<Limite&>()))> {
    using R = decltype(f(std::declval<Limite&>()));
    // Owned jointly by the caller and the worker, so it stays valid for whichever ends last. For
    // the same reason `f` must hold its data by value: a worker left behind may still run after
    // the caller's variables are gone.
    struct Condiviso {
        Limite limite;
        std::mutex m;
        std::optional<R> esito;
        std::atomic<bool> finito{false};
    };
    auto c = std::make_shared<Condiviso>();
    std::thread t([c, f]() mutable {
        R r = f(c->limite);
        std::lock_guard<std::mutex> g(c->m);
        c->esito = std::move(r);
        // Set after the result is stored, so a caller that sees it true finds the result in place.
        c->finito = true;
    });
    QElapsedTimer tempo;
    tempo.start();
    bool dette = false;
    while (!c->finito) {
        ui::serviattesa();
        if (!dette && tempo.elapsed() >= 1000) {
            ui::mostraattesa(parole);
            dette = true;
        }
        // The extra 300 ms let a worker waiting inside libcups notice the bound by itself, since
        // it is asked every 100 ms, and hand back its own result through the normal way out. Only
        // a call that never asks the bound gets past this point.
        if (c->limite.scaduto() && adesso() - c->limite.ultimo > silenziomassimo + 300) {
            // A call that does not come back even so (a name that does not
            // resolve) is left to end on its own.
            c->limite.abbandonata = true;
            // Destroying a thread that is neither joined nor detached would terminate the program.
            // The worker holds its own share of the state, so it can still write its result there,
            // where nobody will read it.
            t.detach();
            if (dette) ui::mostraattesa(QString());
            return std::nullopt;
        }
        // Keeps the loop from taking a whole processor; a finished call is noticed some 10 ms
        // later, plus the time spent serving events.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Does not hold up the window: the worker has nothing left to do but release the lock.
    t.join();
    if (dette) ui::mostraattesa(QString());
    std::lock_guard<std::mutex> g(c->m);
    return std::move(c->esito);
}

// Owns the array that libcups allocates and frees it at the end of the scope. It must not be
// copied, or the array would be freed twice.
struct Destinazioni {
    cups_dest_t* d = nullptr;
    int n = 0;
    ~Destinazioni() { cupsFreeDests(n, d); }
};

// An option the server did not give comes back as a null string, which compares unequal to any
// word and converts to the number 0.
QString opzione(const cups_dest_t& d, const char* nome) {
    return QString::fromUtf8(cupsGetOption(nome, d.num_options, d.options));
}

// Missing options lean towards a usable printer: without "printer-is-accepting-jobs" it counts as
// accepting, and without "printer-state" the 0 differs from the stopped state, so it does not
// count as stopped.
Stampante stampante(const cups_dest_t& d) {
    Stampante s;
    s.nome = QString::fromUtf8(d.name);
    s.accetta = opzione(d, "printer-is-accepting-jobs") != QLatin1String("false");
    s.ferma = opzione(d, "printer-state").toInt() == IPP_PSTATE_STOPPED;
    return s;
}

Elenco leggi(http_t* h) {
    Elenco e;
    Destinazioni ds;
    ds.n = cupsGetDests2(h, &ds.d);
    // A server that stopped answering half-way lists nothing.
    const ipp_status_t stato = cupsLastError();
    // No printers together with OK or NOT_FOUND is a true answer, an empty list; with another
    // status it is a failure, and the list goes back without risponde being set.
    if (ds.n == 0 && stato != IPP_STATUS_OK && stato != IPP_STATUS_ERROR_NOT_FOUND) return e;
    e.risponde = true;
    for (int i = 0; i < ds.n; ++i) {
        // An instance (printer/name) is a set of options of its printer.
        if (ds.d[i].instance) continue;
        e.stampanti.push_back(stampante(ds.d[i]));
        if (ds.d[i].is_default) e.predefinita = e.stampanti.back().nome;
    }
    return e;
}

// The pointer looks into `e` and holds only while that list lives unchanged; null when no name
// matches exactly, case included.
const Stampante* trova(const Elenco& e, const QString& nome) {
    for (const Stampante& s : e.stampanti)
        if (s.nome == nome) return &s;
    return nullptr;
}

// Ends with a space, so that callers append the rest of the sentence directly: for Ufficio and
// "non esiste più" it reads la stampante "Ufficio" non esiste più.
QString tra(const QString& nome) { return QStringLiteral("la stampante \"") + nome + QStringLiteral("\" "); }

const QString nonrisponde = QStringLiteral("il servizio di stampa non risponde");

// The coding flag escapes what a URI cannot carry, so a space in the printer's name becomes %20.
QByteArray uristampante(const QString& nome) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     nome.toUtf8().constData());
    return uri;
}

// Accepts the null that ippFindAttribute gives for a missing attribute and returns an empty list
// for it.
QStringList parole(ipp_attribute_t* a) {
    QStringList l;
    for (int i = 0; a && i < ippGetCount(a); ++i) l << QString::fromUtf8(ippGetString(a, i, nullptr));
    return l;
}

// IPP_TAG_ZERO matches an attribute of any type. Only the first value is taken, and a missing
// attribute gives a null string.
QString testo(ipp_t* r, const char* nome) {
    ipp_attribute_t* a = ippFindAttribute(r, nome, IPP_TAG_ZERO);
    return a ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
}

// The request and the file sent as one Print-Job, the file in pieces, each
// piece a sign of life of the server.
Invio stampasu(http_t* h, Limite& l, const QString& nome, const QString& file, const QString& titolo, int copie) {
    Invio r;
    QFile f(file);
    // Opened before anything is sent, so an unreadable file never leaves a half-made request at
    // the server.
    if (!f.open(QIODevice::ReadOnly)) {
        r.causa = QStringLiteral("la stampa non si è potuta preparare");
        return r;
    }
    cups_option_t* opzioni = nullptr;
    int n = 0;
    // At least one copy is asked for: 0 or -3 becomes 1.
    n = cupsAddOption("copies", QByteArray::number(std::max(1, copie)).constData(), n, &opzioni);
    // The pages are laid out on A4: a queue whose paper is another keeps them.
    n = cupsAddOption("media", "A4", n, &opzioni);
    ipp_t* richiesta = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uristampante(nome).constData());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titolo.toUtf8().constData());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    // Each call adds only the options that belong to its group, and the operation group has to
    // come before the job group in an IPP request.
    cupsEncodeOptions2(richiesta, n, opzioni, IPP_TAG_OPERATION);
    cupsEncodeOptions2(richiesta, n, opzioni, IPP_TAG_JOB);
    cupsFreeOptions(n, opzioni);
    const QByteArray risorsa = "/printers/" + nome.toUtf8();
    // A variable length sends the body in chunks, so the file's size need not be declared
    // beforehand.
    http_status_t stato = cupsSendRequest(h, richiesta, risorsa.constData(), CUPS_LENGTH_VARIABLE);
    // Goes on only while the server asks for more: a refusal sent early ends the loop without
    // pushing the rest of the file. A file of 150 KiB goes out as 64, 64 and 22.
    while (stato == HTTP_STATUS_CONTINUE && !f.atEnd()) {
        const QByteArray pezzo = f.read(64 * 1024);
        if (pezzo.isEmpty()) break;
        stato = cupsWriteRequestData(h, pezzo.constData(), size_t(pezzo.size()));
        l.tocca();
    }
    // The server may answer as soon as the last piece is in.
    ipp_t* risposta = stato != HTTP_STATUS_ERROR ? cupsGetResponse(h, risorsa.constData()) : nullptr;
    // cupsSendRequest leaves the request to its caller, unlike cupsDoRequest, which frees it.
    ippDelete(richiesta);
    const ipp_status_t esito = risposta ? ippGetStatusCode(risposta) : cupsLastError();
    // The success codes run from 0 to IPP_STATUS_OK_CONFLICTING, so a job accepted with some
    // option replaced or ignored still counts as accepted.
    if (risposta && esito <= IPP_STATUS_OK_CONFLICTING) {
        ipp_attribute_t* id = ippFindAttribute(risposta, "job-id", IPP_TAG_INTEGER);
        r.lavoro = id ? ippGetInteger(id, 0) : 0;
    }
    // Copied at once, because the text belongs to libcups and a later call may replace it.
    const QString spiegazione = QString::fromUtf8(cupsLastErrorString());
    ippDelete(risposta);
    // A job number settles the matter even if the bound ran out meanwhile: the job is in the
    // queue, and calling it a failure would invite a second print.
    if (r.lavoro > 0) return r;
    // Silence is looked at before the status, which without an answer is only libcups's own last
    // error and says nothing of the printer.
    if (l.scaduto() || !risposta) {
        r.risponde = false;
        r.causa = nonrisponde;
        return r;
    }
    switch (esito) {
    case IPP_STATUS_ERROR_NOT_FOUND: r.causa = tra(nome) + QStringLiteral("non esiste più"); break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: r.causa = tra(nome) + QStringLiteral("non accetta stampe"); break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: r.causa = nonrisponde; break;
    default: r.causa = tra(nome) + QStringLiteral("ha rifiutato la stampa (") + spiegazione + QStringLiteral(")");
    }
    return r;
}

Fase fase(int stato) {
    switch (stato) {
    case IPP_JSTATE_PENDING: return Fase::inattesa;
    case IPP_JSTATE_HELD: return Fase::trattenuta;
    case IPP_JSTATE_PROCESSING: return Fase::incorso;
    case IPP_JSTATE_STOPPED: return Fase::sospesa;
    case IPP_JSTATE_CANCELED: return Fase::annullata;
    case IPP_JSTATE_ABORTED: return Fase::interrotta;
    case IPP_JSTATE_COMPLETED: return Fase::completata;
    default: return Fase::ignota;
    }
}

// Asks two things over one connection, first the job and then its printer. Nothing here renews the
// bound, so both answers have to arrive within the one started by connetti.
Lavoro leggilavoro(http_t* h, int numero, const QString& nome) {
    Lavoro r;
    static const char* const dellavoro[] = {"job-state", "job-state-reasons", "job-printer-state-message",
                                            "job-printer-state-reasons", "job-impressions-completed"};
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uristampante(nome).constData());
    ippAddInteger(richiesta, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", numero);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(dellavoro)),
                  nullptr, dellavoro);
    // cupsDoRequest frees the request whatever the outcome, so the pointer can be used again for
    // the second one.
    ipp_t* risposta = cupsDoRequest(h, richiesta, "/jobs/");
    if (!risposta) return r;
    // A refusal, as for a job the server no longer knows, leaves the job's fields at their
    // defaults, and the printer is still asked.
    if (ippGetStatusCode(risposta) <= IPP_STATUS_OK_CONFLICTING) {
        ipp_attribute_t* s = ippFindAttribute(risposta, "job-state", IPP_TAG_ENUM);
        r.fase = s ? fase(ippGetInteger(s, 0)) : Fase::ignota;
        r.motivi = parole(ippFindAttribute(risposta, "job-state-reasons", IPP_TAG_KEYWORD));
        r.messaggio = testo(risposta, "job-printer-state-message");
        r.motivistampante = parole(ippFindAttribute(risposta, "job-printer-state-reasons", IPP_TAG_KEYWORD));
        ipp_attribute_t* i = ippFindAttribute(risposta, "job-impressions-completed", IPP_TAG_INTEGER);
        r.impressioni = i ? ippGetInteger(i, 0) : 0;
    }
    // The strings above were copied into Qt types, so nothing still points into the answer.
    ippDelete(risposta);
    static const char* const dellastampante[] = {"printer-state", "printer-state-reasons", "printer-state-message",
                                                 "device-uri"};
    richiesta = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uristampante(nome).constData());
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(dellastampante)), nullptr, dellastampante);
    risposta = cupsDoRequest(h, richiesta, "/");
    if (!risposta) return r;
    // Set only after both requests were answered, even if with a refusal. If the second got no
    // answer the job's fields may be filled while risponde is left as it was, so risponde is to be
    // read first.
    r.risponde = true;
    if (ippGetStatusCode(risposta) <= IPP_STATUS_OK_CONFLICTING) {
        ipp_attribute_t* s = ippFindAttribute(risposta, "printer-state", IPP_TAG_ENUM);
        r.fermastampante = s && ippGetInteger(s, 0) == IPP_PSTATE_STOPPED;
        r.motividellastampante = parole(ippFindAttribute(risposta, "printer-state-reasons", IPP_TAG_KEYWORD));
        r.messaggiostampante = testo(risposta, "printer-state-message");
        r.dispositivo = testo(risposta, "device-uri");
    }
    ippDelete(risposta);
    return r;
}

}  // namespace

Elenco elenco() {
    // The printer dialog reads the server through libcups on this thread,
    // which keeps its own idea of the server: it names the same one.
    cupsSetServer(nullptr);
    const auto e = limitata(QStringLiteral("Attesa del servizio di stampa: elenco delle stampanti"), [](Limite& l) {
        const Connessione h = connetti(l);
        return h ? leggi(h.get()) : Elenco{};
    });
    return e.value_or(Elenco{});
}

Invio invia(const QString& nome, const QString& file, const QString& titolo, int copie) {
    // The lambda copies its arguments, as limitata requires. The list is read afresh before
    // sending, so that a printer removed or closed since it was chosen is reported in its own
    // words without the file being sent.
    const auto r = limitata(QStringLiteral("Attesa del servizio di stampa: invio della stampa alla stampante ") + nome,
                            [=](Limite& l) {
                                Invio i;
                                const Connessione h = connetti(l);
                                if (!h) {
                                    i.risponde = false;
                                    i.causa = nonrisponde;
                                    return i;
                                }
                                const Elenco e = leggi(h.get());
                                const Stampante* s = trova(e, nome);
                                // Tested before the missing printer: a server that does not answer
                                // yields an empty list too, and would otherwise look as if the
                                // printer had been removed.
                                if (!e.risponde) {
                                    i.risponde = false;
                                    i.causa = nonrisponde;
                                } else if (!s) {
                                    i.causa = tra(nome) + QStringLiteral("non esiste più");
                                } else if (!s->accetta) {
                                    i.causa = tra(nome) + QStringLiteral("non accetta stampe");
                                } else {
                                    // The listing used up part of the bound; the sending starts
                                    // with a whole one.
                                    l.tocca();
                                    i = stampasu(h.get(), l, nome, file, titolo, copie);
                                }
                                return i;
                            });
    // An empty result means limitata gave the call up, and is reported just like a failed
    // connection.
    if (r) return *r;
    Invio i;
    i.risponde = false;
    i.causa = nonrisponde;
    return i;
}

// No connection, or a call given up, gives a default Lavoro.
Lavoro lavoro(int numero, const QString& nome) {
    const auto r = limitata(QStringLiteral("Attesa del servizio di stampa: stato della stampa sulla stampante ") + nome,
                            [=](Limite& l) {
                                const Connessione h = connetti(l);
                                return h ? leggilavoro(h.get(), numero, nome) : Lavoro{};
                            });
    return r.value_or(Lavoro{});
}

bool annulla(int numero, const QString& nome) {
    const auto r = limitata(QStringLiteral("Attesa del servizio di stampa: annullamento della stampa"), [=](Limite& l) {
        const Connessione h = connetti(l);
        if (!h) return false;
        // The last argument, 0, cancels the job without purging it.
        const ipp_status_t s = cupsCancelJob2(h.get(), nome.toUtf8().constData(), numero, 0);
        // A job that ended meanwhile needs no cancelling.
        return s <= IPP_STATUS_OK_CONFLICTING || s == IPP_STATUS_ERROR_NOT_POSSIBLE;
    });
    // False covers a missing connection, a call given up and any other refusal, without telling
    // them apart.
    return r.value_or(false);
}

// True also means that it cannot be told from here: false is returned only when a network host
// does not resolve, does not accept a connection, or takes longer than the bound. A USB device,
// for example, gives true without any attempt.
bool raggiungibile(const QString& dispositivo) {
    char schema[32], utente[256], host[256], risorsa[1024];
    int porta = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, dispositivo.toUtf8().constData(), schema, sizeof(schema), utente,
                        sizeof(utente), host, sizeof(host), &porta, risorsa, sizeof(risorsa)) < HTTP_URI_STATUS_OK)
        return true;
    const QByteArray s(schema);
    // A printer found by its service name, or one not on the network, is
    // reached by the server alone.
    if (s != "ipp" && s != "ipps" && s != "http" && s != "https" && s != "socket" && s != "lpd") return true;
    if (!*host || porta <= 0) return true;
    const QByteArray nome(host);
    const auto r = limitata(QStringLiteral("Attesa della stampante all'indirizzo ") + QString::fromUtf8(nome),
                            [nome, porta](Limite& l) {
                                // Resolving a name does not ask the bound, so this is a call that
                                // limitata may have to leave running.
                                http_addrlist_t* indirizzi =
                                    httpAddrGetList(nome.constData(), AF_UNSPEC, QByteArray::number(porta).constData());
                                // A slow lookup does not eat into the time for connecting.
                                l.tocca();
                                if (!indirizzi) return false;
                                int presa = -1;
                                // Waits at most 1000 ms. The socket serves only to learn whether
                                // the printer accepts a connection: nothing is sent on it, and it
                                // is closed at once.
                                http_addrlist_t* a = httpAddrConnect2(indirizzi, &presa, 1000, nullptr);
                                if (a) httpAddrClose(nullptr, presa);
                                httpAddrFreeList(indirizzi);
                                return a != nullptr;
                            });
    return r.value_or(false);
}

}  // namespace stampa::servizio
