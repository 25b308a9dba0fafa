/*
 * Holds the fixed tables of document kinds and issue options, and answers whether a number is free
 * in a numbering series and who holds it. The series of a kind lists the keys of "xx" to search;
 * kinds 6 and 9 also search "iv", the sales VAT register. Each search exists in two forms: one on
 * handles the caller already holds open, and one that opens the archives for a single look-up. A
 * read that fails counts as a number taken, so doubt never frees a number.
 */
#include "documents/tipi.h"

#include <functional>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"

const std::array<TipoDocumento, 13>& tipidocumento() {
    // Each row must sit at the position of its own kind, because testonumeropreso indexes the
    // array by kind. Kinds that share a series name the same counter: 4, 7 and 8 use "bv", 6 and 9
    // use "fv1".
    static const std::array<TipoDocumento, 13> tipi = {{
        {},
        {1, "of", "Offerta", "of", "of"},
        {2, "co", "Conferma ordine", "co", "co"},
        {3, "bp", "", "bp", ""},
        {4, "bv", "Bolla vendita (DDT)", "bv", "bv"},
        {5, "fp", "", "fp", ""},
        {6, "fv", "Fattura accompagn.", "fv", "fv1"},
        {7, "br", "Bolla reso", "br", "bv"},
        {8, "bb", "", "bb", "bv"},
        {9, "nc", "Nota credito", "nc", "fv1"},
        {10, "or", "Ordine fornitore", "or", "or"},
        {11, "bc", "Bolla carico", "bc", "bc"},
        {12, "rr", "Corrispettivo/ric.fiscale", "rr", "co1"},
    }};
    return tipi;
}

// The values returned serve as key numbers of "xx". Their order decides which record
// titolarenumero names when several kinds hold the same number.
std::vector<qint16> seriedocumento(qint16 tipo) {
    switch (tipo) {
    case 4:
    case 7:
    case 8:
        return {4, 7, 8};
    case 6:
    case 9:
        return {6, 9};
    default:
        return {tipo};
    }
}

bool intestatarioaccettato(TipoIntestatario richiesto, const QString& tipo) {
    switch (richiesto) {
    case TipoIntestatario::cliente:
        return tipo == QLatin1String("c");
    case TipoIntestatario::fornitore:
        return tipo == QLatin1String("f") || tipo == QLatin1String("ag");
    case TipoIntestatario::qualsiasi:
        return true;
    }
    // Reached only by a value outside the enumeration, which accepts no account.
    return false;
}

const std::vector<OpzioneEmissione>& opzioniemissione() {
    using T = TipoIntestatario;
    // The first column is the option index, the third the kind: index 5 issues kind 7, index 9
    // issues kind 6.
    static const std::vector<OpzioneEmissione> opzioni = {
        {1, "Offerta", 1, "of", "of", T::cliente, false, true, true, ""},
        {2, "Conferma ordine", 2, "co", "co", T::cliente, false, true, true, ""},
        {4, "Bolla vendita (DDT)", 4, "bv", "bv", T::cliente, false, true, true, "sc"},
        {5, "Bolla reso", 7, "bv", "br", T::fornitore, true, true, true, "rf"},
        {9, "Fattura accompagn.", 6, "fv1", "fa", T::cliente, false, true, true, "sc"},
        {10, "Nota credito", 9, "fv1", "nc", T::cliente, false, false, true, "rc"},
        {11, "Ordine fornitore", 10, "or", "or", T::fornitore, true, true, true, ""},
        {12, "Bolla carico", 11, "bc", "bc", T::fornitore, true, false, true, "ca"},
        {13, "Corrispettivo/ric.fiscale", 12, "co1", "rr", T::qualsiasi, false, false, false, "sc"},
    };
    return opzioni;
}

// The pointer refers to the static table, so it stays valid while the program runs. An index in a
// gap, such as 3, gives nullptr.
const OpzioneEmissione* opzioneemissione(qint16 indice) {
    for (const auto& o : opzioniemissione())
        if (o.indice == indice) return &o;
    return nullptr;
}

// Five is a minimum width: 12 becomes "00012", but 100000 would come out with six digits and no
// longer fit the stored form.
QString numerocinque(qint32 numero) { return QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')); }

namespace {

// Whether key `k` of handle `h` holds `cercato` in a record that `proprio`
// does not claim; a failed read counts as held. Without a claim the seek
// alone decides and nothing is decoded.
template <class R>
bool tiene(qint32 h, qint16 k, const QString& cercato, const std::function<bool(const QString&, const R&)>& proprio) {
    // Operation 1 seeks the number and operation 2 steps to the next record in key order, needed
    // because several records can hold the same number. If the caller's own record holds "00012"
    // and the next key is "00013", the number is free; if the next is another "00012", it is held.
    // Status 1 means nothing found.
    QString trovata, chiave;
    R letto;
    qint16 stato = VmxGet(h, k, 1, cercato, trovata, chiave, letto);
    while (stato == 0 && proprio && proprio(chiave, letto)) {
        stato = VmxGet(h, k, 2, QString(), trovata, chiave, letto);
        if (stato == 0 && trovata != cercato) return false;
    }
    return stato != 1;
}

}  // namespace

bool numerooccupato(qint32 xx, qint32 iv, qint16 tipo, qint32 numero, const QString& id, const QString& numreg) {
    const QString cercato = numerocinque(numero);
    std::function<bool(const QString&, const VmxRecord&)> documento;
    if (!id.isEmpty()) documento = [&id](const QString& chiave, const VmxRecord&) { return chiave == id; };
    for (qint16 k : seriedocumento(tipo))
        if (tiene<VmxRecord>(xx, k, cercato, documento)) return true;
    // The sales VAT register holds numbers of every origin, also of
    // invoices registered by hand.
    if (tipo != 6 && tipo != 9) return false;
    // One registration can have several rows under the same number, so every row with this
    // `numreg` is passed over, not just the first.
    std::function<bool(const QString&, const recivavendite&)> righe;
    if (!numreg.isEmpty()) righe = [&numreg](const QString&, const recivavendite& r) { return r.numreg == numreg; };
    return tiene<recivavendite>(iv, 2, cercato, righe);
}

namespace {

// "xx" and, for kinds 6 and 9, "iv" opened for one look-up; 0 for an archive
// that did not open (statoisam as the open left it).
struct ArchiviSerie {
    qint32 xx = 0, iv = 0;
    bool aperti = false;
    explicit ArchiviSerie(qint16 tipo) {
        const auto apri = [](const char* codice, qint16 posizione) {
            const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
            qint32 h = 0;
            apriarchivio(nomearchivio(v.codice), h, v.numero, posizione);
            return statoisam == 0 ? h : 0;
        };
        // "iv" is tried only once "xx" is open, so `statoisam` keeps the failure of the first
        // archive that did not open.
        xx = apri("xx", 37);
        const bool registro = tipo == 6 || tipo == 9;
        iv = xx != 0 && registro ? apri("iv", 25) : 0;
        aperti = xx != 0 && (!registro || iv != 0);
    }
    ~ArchiviSerie() {
        // Saved and put back around the closes, so that the status left by the opens or reads is
        // still there for the caller.
        const qint16 stato = statoisam;
        for (qint32 h : {xx, iv})
            if (h != 0) VmxClose(h);
        statoisam = stato;
    }
    ArchiviSerie(const ArchiviSerie&) = delete;
    ArchiviSerie& operator=(const ArchiviSerie&) = delete;
};

}  // namespace

bool numerooccupato(qint16 tipo, qint32 numero) {
    const ArchiviSerie a(tipo);
    // An archive that does not open counts as holding the number.
    return !a.aperti || numerooccupato(a.xx, a.iv, tipo, numero);
}

TitolareNumero titolarenumero(qint32 xx, qint32 iv, qint16 tipo, qint32 numero) {
    TitolareNumero t;
    const QString cercato = numerocinque(numero);
    QString trovata, chiave;
    for (qint16 k : seriedocumento(tipo)) {
        recdocumento d;
        const qint16 stato = VmxGet(xx, k, 1, cercato, trovata, chiave, d);
        // Only status 1 moves on to the next kind. Any other failure returns at once with `preso`
        // set and `tipo` still 0.
        if (stato == 1) continue;
        t.preso = true;
        if (stato != 0) return t;
        t.tipo = k;
        t.fatturaaccomp = d.fatturaaccomp == 1;
        t.numero = d.numero[size_t(k)];
        t.data = d.data[size_t(k)];
        return t;
    }
    if (tipo != 6 && tipo != 9) return t;
    // Reached only when no record of "xx" holds the number under kind 6 or 9, so the row found
    // belongs to no document there.
    recivavendite r;
    const qint16 stato = VmxGet(iv, 2, 1, cercato, trovata, chiave, r);
    if (stato == 1) return t;
    t.preso = true;
    if (stato != 0) return t;
    // A credit note registered by hand carries negative amounts.
    t.tipo = r.imponibile < 0 ? 9 : 6;
    t.registro = true;
    t.numero = r.numerodocumento;
    t.data = dataachiave(r.datadocumento);
    return t;
}

TitolareNumero titolarenumero(qint16 tipo, qint32 numero) {
    const ArchiviSerie a(tipo);
    if (!a.aperti) {
        TitolareNumero t;
        t.preso = true;
        return t;
    }
    return titolarenumero(a.xx, a.iv, tipo, numero);
}

QString testonumeropreso(const TitolareNumero& t) {
    QString tipo;
    // The table's caption for kind 6 fits only an accompanying invoice; without that flag the
    // invoice is named as deferred. A register row then replaces either name.
    if (t.tipo == 6) tipo = t.fatturaaccomp ? tipidocumento()[6].didascalia : QStringLiteral("Fattura differita");
    else if (t.tipo > 0 && t.tipo <= 12) tipo = tipidocumento()[size_t(t.tipo)].didascalia;
    if (t.registro) tipo = t.tipo == 9 ? QStringLiteral("Nota credito registrata") : QStringLiteral("Fattura registrata");
    // Kinds no window issues have no caption.
    if (tipo.isEmpty()) tipo = QStringLiteral("Documento");
    // The conversion to a number drops the leading zeros: "00012" is shown as 12.
    QString testo = QStringLiteral("Numero già utilizzato: ") + tipo + QStringLiteral(" n. ") +
                    QString::number(t.numero.trimmed().toLongLong());
    if (!t.data.trimmed().isEmpty()) testo += QStringLiteral(" del ") + formattadata(chiaveadata(t.data));
    return testo;
}

qint32 numerodaproporre(qint16 tipo, qint32 contatore) {
    const ArchiviSerie a(tipo);
    if (!a.aperti) return 0;
    // With the counter at 41 and numbers 42 and 43 held, 44 is proposed. With the counter at 99999
    // the loop does not run and the result is 0. Reads that keep failing count as taken, so the
    // search runs past 99999 and also ends in 0.
    qint32 numero = contatore + 1;
    while (numero <= 99999 && numerooccupato(a.xx, a.iv, tipo, numero)) ++numero;
    return numero >= 1 && numero <= 99999 ? numero : 0;
}
