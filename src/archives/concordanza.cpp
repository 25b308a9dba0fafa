/*
 * Cross-checks the numbers that the documents, the sales VAT rows, the customer deadlines and the
 * counters of one year share, and turns each mismatch into an Italian sentence. The order of the
 * scans matters: document numbers are gathered first, VAT rows are measured against them,
 * deadlines against what the rows gave, and counters against the highest numbers met. A failed
 * open or scan becomes a sentence in the same list instead of stopping the check. The start-up
 * warning runs the check and wraps its result in advice, while a separate pair of functions words
 * the refusal of a posting whose VAT key is taken.
 */
#include "archives/concordanza.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <unordered_set>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/tracciati.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

namespace {

// The keys of "xx" that hold the numbers of the sales invoices (kind 6) and
// credit notes (kind 9), one series; of "iv" the one of the document number.
constexpr qint16 chiavefatture = 6, chiavenotecredito = 9, chiavenumeroiva = 2;

// An archive of the year opened on a handle of its own, closed at the end.
struct Aperto {
    // 0 means not open: the destructor and the tests on `xx.h` and `iv.h` further down rely on it.
    qint32 h = 0;
    Aperto() = default;
    // Not copyable, since two copies would close the same handle twice.
    Aperto(const Aperto&) = delete;
    Aperto& operator=(const Aperto&) = delete;
    ~Aperto() {
        if (h != 0) VmxClose(h);
    }
};

// Takes the last component of the archive's path, so the message names a file and not a whole
// folder path.
QString nomefile(const QString& codice, const QString& anno, const QString& azienda) {
    return QDir(nomearchivio(codice, anno, azienda)).dirName() + QStringLiteral(".isd");
}

// Serves a failed open and a failed scan alike, with the status number of either.
QString testoillegibile(const QString& codice, const QString& anno, const QString& azienda, qint16 stato) {
    return QStringLiteral("L'archivio %1 non si può leggere (Errore: %2): \"Verifica archivi\" dice se è danneggiato")
        .arg(nomefile(codice, anno, azienda))
        .arg(stato);
}

// On failure it adds the sentence to `d` itself, so callers only decide whether to go on.
bool apri(const QString& codice, const QString& anno, const QString& azienda, Aperto& a, QStringList& d) {
    const qint16 stato = VmxOpen(nomearchivio(codice, anno, azienda), 0, 3, a.h, VmxPassword);
    if (stato == 0) return true;
    // Whatever the failed open left in the handle, the destructor must not close it.
    a.h = 0;
    d << testoillegibile(codice, anno, azienda, stato);
    return false;
}

// A number as the user reads it: "00014" -> "14".
QString numeroletto(const QString& n) {
    // Text that is not a whole number comes back merely trimmed: "12/A" stays "12/A".
    bool ok = false;
    const qint64 v = n.trimmed().toLongLong(&ok);
    return ok ? QString::number(v) : n.trimmed();
}

// Gives -1 for blank or non-numeric text, which can never raise a maximum that starts from 0.
qint64 numerodi(QByteArrayView testo) {
    bool ok = false;
    const qint64 v = QString::fromUtf8(testo).trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// The sign of the taxable amount picks the word: "00014" with -10 reads "Nota di credito 14 del
// ...", while zero or more reads "Fattura 14 del ...".
QString documentodi(const QString& numero, const QString& data, double imponibile) {
    return (imponibile < 0 ? QStringLiteral("Nota di credito ") : QStringLiteral("Fattura ")) + numeroletto(numero) +
           QStringLiteral(" del ") + data.trimmed();
}

QString importo(double v) { return importomostrato(v, euro == 1); }

// Built at first use, so registering does not depend on the initialization order of other source
// files. It starts empty, meaning no check.
DisaccordiAnni& controlloanni() {
    static DisaccordiAnni f;
    return f;
}

// The VAT rows of a document the documents do not hold, with its deadlines.
struct Orfano {
    // The date of the last row read for the document.
    QString data;
    // `righe` is counted while the VAT rows are scanned, `scadenze` only later, from the
    // deadlines.
    qint64 righe = 0, scadenze = 0;
    // Sums over the document's rows; the sign of `imponibile` later tells an invoice from a credit
    // note.
    double imponibile = 0, imposta = 0;
};

// Whether "xx" (`xx`) holds a sales invoice or credit note numbered `numero`.
bool fatturapresente(qint32 xx, const QString& numero) {
    // The number may sit under either key, so both are tried. Status 0 alone is not enough: the
    // key found must also equal the one asked for, blanks aside.
    for (qint16 k : {chiavefatture, chiavenotecredito}) {
        QString trovata, primaria;
        VmxRecord letto;
        if (VmxGet(xx, k, 1, numero, trovata, primaria, letto) == 0 && trovata.trimmed() == numero.trimmed())
            return true;
    }
    return false;
}

// Ends without a full stop, which the callers add.
QString rimedio() {
    return QStringLiteral(
        "Per rimettere in ordine gli archivi ripristinare l'ultimo backup fatto con tutte le postazioni chiuse "
        "(Varie → Ripristino archivi), oppure copiare di nuovo la cartella dei dati dal computer di prima con il "
        "programma chiuso in tutte le postazioni. \"Verifica archivi\" (Varie) controlla di nuovo gli archivi ed "
        "elenca ciò che non è concorde");
}

}  // namespace

// A later call replaces the earlier function.
void registradisaccordianni(DisaccordiAnni f) { controlloanni() = std::move(f); }

namespace {

// The archives of the year alone.
QStringList disaccordianno(const QString& anno, const QString& azienda) {
    QStringList d;
    // Closed on every way out, the early return at "pr" included; disaccordiarchivi counts on this
    // before it runs the check of the other years.
    Aperto xx, iv, sd, pr;
    // The invoices and credit notes the documents hold, by number.
    std::unordered_set<QString> fatture;
    qint64 ultimafattura = 0;
    if (apri(QStringLiteral("xx"), anno, azienda, xx, d)) {
        for (qint16 k : {chiavefatture, chiavenotecredito}) {
            const qint16 stato =
                VmxScorri(xx.h, k, [&](QByteArrayView, QByteArrayView valore, QByteArrayView) {
                    // Trimmed here and at the lookup in the VAT scan, so that padding does not
                    // make a present document look absent.
                    const QString n = QString::fromUtf8(valore).trimmed();
                    if (n.isEmpty()) return true;
                    ultimafattura = std::max(ultimafattura, numerodi(valore));
                    fatture.insert(n);
                    return true;
                });
            if (stato != 0) {
                d << testoillegibile(QStringLiteral("xx"), anno, azienda, stato);
                // Stops at the first failing key, so the same archive is not reported twice.
                break;
            }
        }
    }
    // The rows of the sales VAT register: every registration they hold, and
    // those of documents the documents do not hold.
    std::unordered_set<QString> registrazioni;
    // The numeric key merges a document's rows into one entry and lists 9 before 14, which text
    // order would reverse.
    std::map<qint64, Orfano> orfani;        // by document number
    // A deadline knows only its registration, so this leads from there to the document's entry in
    // `orfani`.
    std::map<QString, qint64> numeroorfano;  // registration -> document number
    qint64 ultimariga = 0;
    const bool conrighe = apri(QStringLiteral("iv"), anno, azienda, iv, d);
    if (conrighe) {
        recivavendite r;
        const qint16 stato = VmxScorri(iv.h, [&](QByteArrayView primaria, QByteArrayView dati) {
            // Taken before the row is decoded: a key is in use even when its row cannot be
            // decoded.
            ultimariga = std::max(ultimariga, numerodi(primaria));
            // Names the fields used below; a field newly used there must be named here too.
            if (!decodifica(dati, r, &recivavendite::numerodocumento, &recivavendite::datadocumento,
                            &recivavendite::imponibile, &recivavendite::imposta, &recivavendite::numreg,
                            &recivavendite::origine))
                return true;
            // Gathered before the test on `origine`, because deadlines of invoices registered by
            // hand must find their registration as well.
            if (!r.numreg.trimmed().isEmpty()) registrazioni.insert(r.numreg.trimmed());
            // Only the rows a document issue wrote have a document, and a
            // number its counter gave (an invoice registered by hand takes
            // the number it was issued with elsewhere).
            if (r.origine != 2) return true;
            const qint64 numero = numerodi(QByteArrayView(r.numerodocumento.toUtf8()));
            // The VAT rows count too: with documents up to 13 and a row for 14, the highest number
            // used is 14, and a counter at 13 is reported.
            ultimafattura = std::max(ultimafattura, numero);
            // Without the documents' archive nothing can be called missing, so no row is taken as
            // an orphan then.
            if (!xx.h || fatture.count(r.numerodocumento.trimmed())) return true;
            // The first row creates the entry and the next ones add to it: rows of 100 and 50 give
            // `righe` 2 and `imponibile` 150.
            Orfano& o = orfani[numero];
            o.data = r.datadocumento;
            ++o.righe;
            o.imponibile += r.imponibile;
            o.imposta += r.imposta;
            if (!r.numreg.trimmed().isEmpty()) numeroorfano[r.numreg.trimmed()] = numero;
            return true;
        });
        if (stato != 0) d << testoillegibile(QStringLiteral("iv"), anno, azienda, stato);
    }
    // The customer deadlines: those of the documents above, and those whose
    // registration is nowhere.
    std::map<QString, qint64> scadenzesenza;  // "Fattura 14 del ..." -> deadlines
    if (apri(QStringLiteral("sd"), anno, azienda, sd, d)) {
        recscadenzacliente s;
        const qint16 stato = VmxScorri(sd.h, [&](QByteArrayView, QByteArrayView dati) {
            if (!decodifica(dati, s, &recscadenzacliente::numerofattura, &recscadenzacliente::datafattura,
                            &recscadenzacliente::riservato9))
                return true;
            // The mark of a registration of this year: the year, then its number.
            const QString segno = s.riservato9.trimmed();
            // With year "2003", the mark "200357" gives registration "57"; "2003" alone, or a mark
            // of another year, is passed over.
            if (segno.size() <= anno.size() || !segno.startsWith(anno)) return true;
            const QString numreg = segno.mid(anno.size());
            // Counted with its document, so that one sentence tells both the rows and the
            // deadlines.
            if (const auto o = numeroorfano.find(numreg); o != numeroorfano.end()) {
                ++orfani[o->second].scadenze;
                return true;
            }
            // When the VAT archive did not open, `registrazioni` is empty and every marked
            // deadline would look stray, hence `conrighe`.
            if (conrighe && !registrazioni.count(numreg)) {
                QString data = s.datafattura.trimmed();
                // An eight-character date is taken as yyyymmdd: "20030315" becomes "15/03/2003".
                // Other lengths are shown as they are.
                if (data.size() == 8) data = data.mid(6, 2) + u'/' + data.mid(4, 2) + u'/' + data.left(4);
                // The text itself is the key, so deadlines of the same invoice number and date are
                // counted together.
                ++scadenzesenza[QStringLiteral("Fattura ") + numeroletto(s.numerofattura) + QStringLiteral(" del ") +
                                data];
            }
            return true;
        });
        if (stato != 0) d << testoillegibile(QStringLiteral("sd"), anno, azienda, stato);
    }
    // Runs after the deadlines' scan, which is what fills `scadenze`.
    for (const auto& [numero, o] : orfani) {
        QString t = documentodi(QString::number(numero), o.data, o.imponibile) +
                    QStringLiteral(": il documento non c'è, ma nel registro IVA vendite c'è la sua registrazione (") +
                    (o.righe == 1 ? QStringLiteral("1 riga") : QStringLiteral("%1 righe").arg(o.righe)) +
                    QStringLiteral(", imponibile ") + importo(o.imponibile) + QStringLiteral(", IVA ") +
                    importo(o.imposta) + u')';
        if (o.scadenze > 0)
            t += QStringLiteral(" e nello scadenzario ") +
                 (o.scadenze == 1 ? QStringLiteral("c'è la sua scadenza")
                                  : QStringLiteral("ci sono le sue %1 scadenze").arg(o.scadenze));
        d << t;
    }
    for (const auto& [documento, quante] : scadenzesenza)
        d << documento +
                 (quante == 1 ? QStringLiteral(": la sua scadenza porta il segno di una registrazione")
                              : QStringLiteral(": le sue %1 scadenze portano il segno di una registrazione").arg(quante)) +
                 QStringLiteral(" che né i documenti né il registro IVA vendite contengono");

    // Each counter past the numbers its archive uses. Those of the
    // documents' records, the movements and the deadlines are passed over
    // by their writers where a number is taken (inseriscinumerato,
    // scrivixx): behind, they cost nothing. These two are not: an invoice
    // would be offered a number taken, and its VAT rows would meet rows
    // already there.
    if (!apri(QStringLiteral("pr"), anno, azienda, pr, d)) return d;
    struct Numeratore {
        const char* nome;
        const char* didascalia;
        qint64 usato;  // -1: not known
    };
    // `didascalia` completes "Il numeratore ...". One of the two archives is enough for the
    // invoices' highest number; with neither open it is -1.
    const Numeratore numeratori[] = {
        {"fv1", "delle fatture e note di credito", xx.h || iv.h ? ultimafattura : -1},
        {"iv", "del registro IVA vendite", iv.h ? ultimariga : -1},
    };
    for (const Numeratore& n : numeratori) {
        // Skips both the unknown (-1) and the year with no number used yet (0).
        if (n.usato <= 0) continue;
        QString trovata, primaria;
        recprogressivo p;
        const QString nome = QString::fromLatin1(n.nome);
        const qint16 stato = VmxGet(pr.h, 0, 1, nome, trovata, primaria, p);
        // Status 1 is the counter not found, handled below; any other failure is reported once and
        // ends the loop.
        if (stato != 0 && stato != 1) {
            d << testoillegibile(QStringLiteral("pr"), anno, azienda, stato);
            break;
        }
        // A counter that is not there is not behind anything: the first
        // posting that takes it says so by itself.
        if (stato != 0 || primaria != nome) continue;
        const qint64 valore = p.valore;
        // The counter holds the last number given, so equality agrees: 14 against 14 is silent, 13
        // against 14 is told.
        if (valore < n.usato)
            d << QStringLiteral("Il numeratore %1 è fermo a %2, ma il numero %3 è già usato")
                     .arg(QString::fromLatin1(n.didascalia))
                     .arg(valore)
                     .arg(n.usato);
    }
    return d;
}

}  // namespace

QStringList disaccordiarchivi(const QString& anno, const QString& azienda) {
    QStringList d = disaccordianno(anno, azienda);
    // The years' agreement once the archives of this one are closed.
    if (controlloanni()) d << controlloanni()(dirdati, anno, azienda);
    return d;
}

QString testodisaccordi(const QStringList& disaccordi) {
    QString t;
    for (const QString& r : disaccordi) t += QStringLiteral("- ") + r + QStringLiteral(";\n");
    // Drops the last ";\n" so that the list closes with the full stop added next. An empty list
    // would leave that stop alone at the start, so callers pass at least one item.
    if (!t.isEmpty()) t.chop(2);
    return t + QStringLiteral(".\n\nNulla viene scritto sopra ciò che non è concorde: una registrazione che lo "
                              "incontrerebbe è rifiutata, con parole che lo dicono. ") +
           rimedio() + u'.';
}

QString testocopiainuso(const std::vector<VmxPostazioneInterrotta>& interrotte, const QString& cartella,
                        const QString& anno, const QString& azienda, const QStringList& disaccordi) {
    QStringList chi;
    // `interrotte` must not be empty, or the sentence would name nobody; avvisocopiainuso returns
    // earlier in that case.
    for (const VmxPostazioneInterrotta& i : interrotte)
        chi << QStringLiteral("del computer ") + i.computer + QStringLiteral(" (processo ") + i.processo + u')';
    QString t = QStringLiteral("Nella cartella dei dati ") + QDir::cleanPath(cartella) +
                (chi.size() == 1 ? QStringLiteral(" è rimasto il segno di una postazione ")
                                 : QStringLiteral(" è rimasto il segno delle postazioni ")) +
                chi.join(QStringLiteral(", ")) +
                QStringLiteral(" come se stesse ancora lavorando: la cartella è stata copiata mentre quella postazione "
                               "lavorava, oppure quel computer si è spento con il programma aperto. Una cartella copiata "
                               "così può avere registrazioni a metà (un archivio copiato prima di una registrazione, "
                               "un altro dopo).\n\n");
    const QString guida = QStringLiteral(
        "Per spostare il negozio su un altro computer usare il backup di tutti gli archivi e il ripristino, oppure "
        "copiare la cartella con il programma chiuso in tutte le postazioni (Guida, \"Portare i dati su un computer "
        "nuovo\").");
    // Must come before the test on `disaccordi`: with no company nothing was checked, and the
    // empty list would otherwise be told as archives that agree.
    if (azienda.isEmpty())
        return t + guida;
    const QString quali = QStringLiteral("Gli archivi dell'anno ") + anno + QStringLiteral(" dell'azienda ") + azienda;
    if (disaccordi.isEmpty())
        return t + quali + QStringLiteral(" sono stati controllati e sono concordi. ") + guida;
    // The advice here is testodisaccordi's own, on mending the archives, in place of `guida`, on
    // moving them.
    return t + quali + QStringLiteral(" non sono concordi:\n") + testodisaccordi(disaccordi);
}

// Only builds the words: "Nulla è stato scritto" holds if the caller gives up the posting's
// transaction.
QString testorigaoccupata(const QString& chiave, const QString& numerodocumento, const QString& datadocumento,
                          double imponibile, double imposta, bool documentoassente) {
    const QString documento = documentodi(numerodocumento, datadocumento, imponibile);
    QString t = QStringLiteral("La registrazione non è stata fatta: la riga ") + chiave.trimmed() +
                QStringLiteral(" del registro IVA vendite, che il suo numeratore dà ora a questo documento, c'è già e "
                               "appartiene a: ") +
                documento + QStringLiteral(" (imponibile ") + importo(imponibile) + QStringLiteral(", IVA ") +
                importo(imposta) + QStringLiteral(")");
    // Both endings close with a blank, since another sentence follows.
    t += documentoassente
             ? QStringLiteral(", un documento che negli archivi dei documenti non c'è. Gli archivi non sono concordi: "
                              "succede quando la cartella dei dati è stata copiata mentre un'altra postazione "
                              "registrava. ")
             : QStringLiteral(", mentre il numeratore del registro IVA vendite è rimasto indietro. Gli archivi non "
                              "sono concordi: succede quando la cartella dei dati è stata copiata mentre un'altra "
                              "postazione registrava. ");
    return t + QStringLiteral("Nulla è stato scritto e quella riga non è stata toccata. ") + rimedio() + u'.';
}

QString rigaivaoccupata(qint32 iv, qint32 xx, const QString& chiave) {
    QString trovata, primaria;
    recivavendite r;
    // An empty answer covers both a failed read and a different key found; the caller then has no
    // row to describe.
    if (VmxGet(iv, 0, 1, chiave, trovata, primaria, r) != 0 || primaria.trimmed() != chiave.trimmed()) return {};
    // Only a row written by a document issue (`origine` 2) is looked up in "xx"; for other rows
    // the counter is told as behind. Both handles stay open, as they belong to the caller.
    return testorigaoccupata(chiave, r.numerodocumento, r.datadocumento, r.imponibile, r.imposta,
                             r.origine == 2 && !fatturapresente(xx, r.numerodocumento));
}

void avvisocopiainuso() {
    const std::vector<VmxPostazioneInterrotta> interrotte = VmxPostazioniInterrotte();
    if (interrotte.empty()) return;
    QStringList d;
    // With no company in use the check is skipped and `d` stays empty; testocopiainuso recognizes
    // the case from the empty `codazienda`.
    if (!codazienda.isEmpty()) {
        // The check scans whole archives, so the hourglass shows meanwhile; the normal pointer is
        // back before the message waits for an answer.
        ui::impostapuntatore(ui::clessidra);
        d = disaccordiarchivi(annolavoro, codazienda);
        ui::impostapuntatore(ui::normale);
    }
    ui::beep();
    ui::messaggio(testocopiainuso(interrotte, dirdati, annolavoro, codazienda, d), ui::ok,
                  d.isEmpty() ? ui::esclamazione : ui::critico, QStringLiteral("Vesko"));
}
