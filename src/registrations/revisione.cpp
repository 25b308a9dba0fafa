#include "registrations/revisione.h"

#include <algorithm>
#include <map>
#include <vector>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/riporti.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "vat_deadlines/scadenzari.h"

namespace {

// Where the loading's failed reads are reported.
constexpr qint16 posizionelettura = 600;

// A failed read is reported; "not found" and the end are ordinary answers.
bool lettafallita(qint16 stato, qint16 archivio) {
    if (stato == 0 || stato == 1) return false;
    statoisam = stato;
    erroriarchivi(5, archivio, posizionelettura);
    return true;
}

// A stored number as its field shows it: "00012" is "12"; empty stays empty.
QString comenumero(const QString& memorizzato) {
    return memorizzato.isEmpty() ? QString() : QString::number(memorizzato.toLongLong());
}

// The rate each VAT code of the registration was registered at.
using AliquoteRegistrate = std::map<QString, double>;

// From the first row `r` of the registration (status `stato`) on to its
// last, by key `chiaveregistrazione` of `h`: every code's rate as stored.
// One registration's rows of one code share the rate the posting read.
template <class R>
void leggialiquote(qint32 h, qint16 chiaveregistrazione, qint16 stato, R r, const QString& numreg,
                   AliquoteRegistrate& aliquote) {
    QString trovata, chiave;
    while (stato == 0 && r.numreg == numreg) {
        aliquote.emplace(r.codiceiva, valnumero(r.aliquota));
        stato = VmxGet(h, chiaveregistrazione, 2, QString(), trovata, chiave, r);
    }
}

template <class R>
void caricatestata(FatturaRevisione& f, AliquoteRegistrate& aliquote, void (*apri)(), void (*chiudi)(),
                   const qint32& h, qint16 chiaveregistrazione, qint16 archivio) {
    apri();
    if (statoisam != 0) return;
    QString trovata, chiave;
    R r;
    const qint16 stato = VmxGet(h, chiaveregistrazione, 1, f.numreg, trovata, chiave, r);
    leggialiquote(h, chiaveregistrazione, stato, r, f.numreg, aliquote);
    chiudi();
    if (lettafallita(stato, archivio) || stato != 0 || r.numreg != f.numreg) return;
    f.trovata = true;
    f.datareg = r.datareg;
    f.datadocumento = r.datadocumento;
    f.numerodocumento = r.numerodocumento;
    f.numero = comenumero(r.numerodocumento);
    if constexpr (requires { r.protocollo; }) f.protocollo = comenumero(r.protocollo);
    f.intestatario = r.intestatario;
    recconto c;
    const qint16 letto = VmxGet(hpc, 0, 1, r.intestatario, trovata, chiave, c);
    if (!lettafallita(letto, numeroarchivio::pianoconti) && letto == 0 && chiave == r.intestatario)
        f.cliente = c.descrizione;
}

void caricatestatacorrispettivo(FatturaRevisione& f, AliquoteRegistrate& aliquote) {
    apriic();
    if (statoisam != 0) return;
    QString trovata, chiave;
    recivacorrispettivi r;
    const qint16 stato = VmxGet(hic, 10, 1, f.numreg, trovata, chiave, r);
    leggialiquote(hic, 10, stato, r, f.numreg, aliquote);
    chiudiic();
    if (lettafallita(stato, numeroarchivio::corrispettivi) || stato != 0 || r.numreg != f.numreg) return;
    f.trovata = true;
    f.datareg = formattadata(chiaveadata(r.datareg));
    f.descrizione = r.descrizione;
}

void caricarighe(FatturaRevisione& f, const AliquoteRegistrate& aliquote) {
    apritt();
    if (statoisam != 0) return;
    // Equal index values come in key-text order, where " 10" precedes " 9":
    // the rows are put back in the order their numbers were taken.
    std::vector<std::pair<qint64, recrigaregistrazione>> righe;
    QString trovata, chiave;
    recrigaregistrazione r;
    qint16 stato = VmxGet(htt, 1, 1, f.numreg, trovata, chiave, r);
    while (stato == 0 && r.numreg == f.numreg) {
        righe.emplace_back(chiave.trimmed().toLongLong(), r);
        stato = VmxGet(htt, 1, 2, QString(), trovata, chiave, r);
    }
    chiuditt();
    if (lettafallita(stato, numeroarchivio::righe)) return;
    std::stable_sort(righe.begin(), righe.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < righe.size() && i < f.righe.size(); ++i) {
        const recrigaregistrazione& t = righe[i].second;
        const auto a = aliquote.find(t.codiceiva);
        f.righe[i] = {t.nomeconto, t.imponibile, t.codiceiva, t.importoiva,
                      a == aliquote.end() ? std::nullopt : std::optional<double>(a->second)};
        f.totale += importoditesto(t.imponibile) + importoditesto(t.importoiva);
    }
}

}  // namespace

FatturaRevisione caricarevisione(registrazioni::Genere genere, const QString& numreg) {
    FatturaRevisione f;
    f.numreg = numreg;
    // Read first: a change after it and before the rest is read is refused
    // when registering, never passed over.
    f.impronta = registrazioni::impronta(registrazioni::tipo(genere), numreg);
    AliquoteRegistrate aliquote;
    if (registrazioni::tipo(genere).acquisti)
        caricatestata<recivaacquisti>(f, aliquote, apriia, chiudiia, hia, 15, numeroarchivio::ivaacquisti);
    else
        caricatestata<recivavendite>(f, aliquote, apriiv, chiudiiv, hiv, 14, numeroarchivio::ivavendite);
    caricarighe(f, aliquote);
    statoisam = 0;
    return f;
}

FatturaRevisione caricarevisionecorrispettivo(const QString& numreg) {
    FatturaRevisione f;
    f.numreg = numreg;
    f.impronta = registrazioni::impronta(registrazioni::tipo(registrazioni::Genere::corrispettivo), numreg);
    AliquoteRegistrate aliquote;
    caricatestatacorrispettivo(f, aliquote);
    caricarighe(f, aliquote);
    statoisam = 0;
    return f;
}

registrazioni::Sostituita sostituita(const FatturaRevisione& f) {
    return {f.numreg, f.intestatario, f.numerodocumento, f.datadocumento, f.trovata, posizionerevisionemancante,
            f.impronta};
}

bool confermarevisione(const registrazioni::Tipo& t, const FatturaRevisione& f, const registrazioni::Immissione& r) {
    if (!f.trovata) return true;
    return registrazioni::confermaavvisi(registrazioni::avvisispostamento(
        postonelregistro(t, f.datareg), postonelregistro(t, r.datareg), importicambiati(f, r)));
}

bool annullarevisione(const registrazioni::Tipo& t, const FatturaRevisione& f) {
    if (!f.trovata) return true;
    const registrazioni::Sostituita s = sostituita(f);
    // An invoice whose open instalment was carried is corrected in the next
    // year.
    if (const QString riportata = registrazioni::rifiutoriportata(t, &s); !riportata.isEmpty()) {
        controlli::rifiuto(riportata);
        return false;
    }
    const std::vector<ScadenzaPagata> pagate = registrazioni::scadenzepagate(t, s);
    QStringList avvisi = registrazioni::avvisispostamento(postonelregistro(t, f.datareg), std::nullopt);
    if (!pagate.empty()) avvisi << testoscadenzepagate(pagate);
    avvisi << avvisoannoaperto();
    if (!registrazioni::confermaavvisi(avvisi)) return false;
    registrazioni::annulla(t, s, &pagate);
    return true;
}

bool importicambiati(const FatturaRevisione& f, const registrazioni::Immissione& r) {
    for (size_t i = 0; i < 9; ++i) {
        const RigaRevisione& prima = f.righe[i];
        const registrazioni::RigaImmessa& dopo = r.righe[i];
        if (prima.codiceiva != dopo.codiceiva || controlli::valoretesto(prima.imponibile) != dopo.valoreimponibile ||
            controlli::valoretesto(prima.importoiva) != dopo.valoreiva)
            return true;
    }
    return false;
}
