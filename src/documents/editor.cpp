#include "documents/editor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "archives/archivi.h"

namespace {

constexpr int righe = 100;
constexpr Importo unpercento{100};  // 0.01: a percentage is a product by it

Importo fisso(double valore) { return Importo::dadouble(valore); }

bool valorizzata(const RigaDocumento& r) {
    return r.quantita != 0 || r.prezzo != 0 || r.sconto1 != 0 || r.sconto2 != 0 || r.sconto3 != 0;
}

// The line's amount from quantity, price and the three percentages in
// cascade; with none of them an amount typed into the line stays.
void valutariga(RigaDocumento& r, bool ineuro) {
    // The product at full precision, then money: a price of five decimals
    // keeps its fifth.
    Importo e = prodottoesatto(r.quantita, r.prezzo);
    for (qint16 s : {r.sconto1, r.sconto2, r.sconto3}) e = e + (e * s) * unpercento;
    const bool dainput = valorizzata(r);
    if (e != Importo{} || dainput) r.importo = e.adouble();
    // In lire a typed amount stays as typed; in euro it too goes to the cent.
    if (ineuro || dainput) r.importo = arrotondamezzosu(fisso(r.importo), ineuro).adouble();
}

void totalemerce(EditorDocumento& d) {
    Importo totale;
    for (int i = 1; i <= righe; ++i) totale = totale + fisso(d.righe[i].importo);
    d.totalemerce = totale.adouble();
}

// The amounts of the lines of VAT code `codice`.
Importo mercedelcodice(const EditorDocumento& d, const QString& codice) {
    Importo merce;
    for (int i = 1; i <= righe; ++i)
        if (d.righe[i].codiceiva == codice) merce = merce + fisso(d.righe[i].importo);
    return merce;
}

// Each slot gathers the amounts of the lines of its VAT code, less the
// cash discount; in euro the taxable amount is cut to the cent. With
// `caricati`, a slot whose loaded taxable amount still stands on what it
// stood on keeps it.
void imponibiliiva(EditorDocumento& d, int scontocassa, bool ineuro, bool caricati) {
    for (size_t j = 0; j < d.iva.size(); ++j) {
        SlotIva& slot = d.iva[j];
        slot.imponibile = {};
        slot.imposta = {};
        if (slot.codice.isEmpty()) continue;
        const Importo merce = mercedelcodice(d, slot.codice);
        const ImponibileCaricato& c = d.caricati[j];
        if (caricati && c.codice == slot.codice && c.aliquota == slot.aliquota && c.merce == merce &&
            c.scontocassa == scontocassa)
            slot.imponibile = c.imponibile;
        else if (merce != Importo{})
            slot.imponibile = fisso(::scontocassa(merce.adouble(), scontocassa, ineuro).netto);
    }
}

void totalidocumento(EditorDocumento& d) {
    Importo imponibile, imposta;
    for (const SlotIva& slot : d.iva) {
        imponibile = imponibile + slot.imponibile;
        imposta = imposta + slot.imposta;
    }
    d.totaleimponibile = imponibile.adouble();
    d.totaleimposta = imposta.adouble();
    d.totalefattura = (imponibile + imposta).adouble();
}

void ivaperslot(EditorDocumento& d, int scontocassa, bool ineuro) {
    imponibiliiva(d, scontocassa, ineuro, true);
    for (SlotIva& slot : d.iva)
        if (slot.imponibile != Importo{})
            slot.imposta = fisso(ivasuimponibile(slot.imponibile.adouble(), slot.aliquota.adouble(), ineuro));
    totalidocumento(d);
}

}  // namespace

double valoremovimentoriga(const RigaDocumento& r, bool ineuro) {
    // The amount as the document shows it, so that the stock values and the
    // statistics add up to the invoices.
    return arrotondaadecimali(r.importo, decimaliimporti(ineuro));
}

bool rigaarticolo(const RigaDocumento& riga) { return !riga.codice.isEmpty() && !rigatesto(riga); }

bool rigatesto(const RigaDocumento& riga) { return riga.codice == u"*" || riga.codice == u"**"; }

bool calcolariga(EditorDocumento& d, int n, int scontocassa, bool corrispettivo, bool ineuro) {
    if (n < 1 || n > righe) return importiammessi(d);
    valutariga(d.righe[n], ineuro);
    return totalidallerighe(d, scontocassa, corrispettivo, ineuro);
}

bool calcolarigacorrispettivo(EditorDocumento& d, int n, int scontocassa, bool ineuro) {
    return calcolariga(d, n, scontocassa, true, ineuro);
}

bool totalidallerighe(EditorDocumento& d, int scontocassa, bool corrispettivo, bool ineuro) {
    totalemerce(d);
    if (!corrispettivo) {
        ivaperslot(d, scontocassa, ineuro);
        return importiammessi(d);
    }
    // The prices include VAT: each slot's gross amount splits into the net
    // and the VAT it holds.
    imponibiliiva(d, scontocassa, ineuro, false);
    for (SlotIva& slot : d.iva) {
        if (slot.imponibile == Importo{}) continue;
        const Scorporo s = scorporoiva(slot.imponibile.adouble(), slot.aliquota.adouble(), ineuro);
        slot.imponibile = fisso(s.imponibile);
        slot.imposta = fisso(s.iva);
    }
    totalidocumento(d);
    return importiammessi(d);
}

void ricordaimponibili(EditorDocumento& d, const std::array<SlotIva, 25>& documento, int scontocassa) {
    for (size_t j = 0; j < d.iva.size(); ++j) {
        d.caricati[j] = {};
        const SlotIva& slot = d.iva[j];
        if (slot.codice.isEmpty()) continue;
        const auto tenuto = std::find_if(documento.begin(), documento.end(),
                                         [&slot](const SlotIva& s) { return s.codice == slot.codice; });
        if (tenuto == documento.end()) continue;
        d.caricati[j] = {slot.codice, tenuto->aliquota, mercedelcodice(d, slot.codice), scontocassa,
                         tenuto->imponibile};
    }
}

bool calcola1(EditorDocumento& d, int scontocassa, bool ineuro) {
    ivaperslot(d, scontocassa, ineuro);
    return importiammessi(d);
}

bool importiammessi(const EditorDocumento& d) { return rigaimportofuori(d) == 0; }

int rigaimportofuori(const EditorDocumento& d) {
    int ultima = 0;
    for (int i = 1; i <= righe; ++i) {
        const double importo = d.righe[i].importo;
        if (importo == 0) continue;
        if (!importovalido(importo)) return i;
        ultima = i;
    }
    bool tenuti = importovalido(d.totalemerce) && importovalido(d.totaleimponibile) &&
                  importovalido(d.totaleimposta) && importovalido(d.totalefattura);
    for (const SlotIva& slot : d.iva) tenuti = tenuti && slot.imponibile.valido() && slot.imposta.valido();
    return tenuti ? 0 : std::max(ultima, 1);
}

void ordinacodice(EditorDocumento& d) {
    auto scambia = [&d](int a, int b) {
        RigaDocumento& x = d.righe[a];
        RigaDocumento& y = d.righe[b];
        std::swap(x.codice, y.codice);
        std::swap(x.descrizione, y.descrizione);
        std::swap(x.quantita, y.quantita);
        std::swap(x.prezzo, y.prezzo);
        std::swap(x.sconto1, y.sconto1);
        std::swap(x.sconto2, y.sconto2);
        std::swap(x.sconto3, y.sconto3);
        std::swap(x.importo, y.importo);
        std::swap(x.codiceiva, y.codiceiva);
    };
    // Bubble passes swap only strictly out-of-order neighbours, so equal
    // codes keep their order. The descending pass takes the empty lines to
    // the end; the ascending one then runs over the lines with a code.
    auto bolle = [&](int ultima, bool crescente) {
        for (int i = 1; i < ultima; ++i) {
            bool scambiate = false;
            for (int j = 1; j <= ultima - i; ++j) {
                const QString& a = d.righe[j].codice;
                const QString& b = d.righe[j + 1].codice;
                if (crescente ? b < a : a < b) {
                    scambia(j, j + 1);
                    scambiate = true;
                }
            }
            if (!scambiate) break;
        }
    };
    bolle(righe, false);
    int ultima = righe;
    while (ultima > 1 && d.righe[ultima].codice.isEmpty()) --ultima;
    bolle(ultima, true);
}

void azzeraeditor(EditorDocumento& d) {
    for (int i = 1; i <= righe; ++i) d.righe[i] = RigaDocumento{};
    d.caricati = {};
    for (SlotIva& slot : d.iva) {
        slot.imponibile = {};
        slot.imposta = {};
    }
}

std::array<SlotIva, 25> slotdellatabella(const TabellaIva& tabella) {
    std::array<SlotIva, 25> slot;
    for (size_t s = 0; s < slot.size(); ++s) {
        if (tabella[s].codice.isEmpty()) continue;
        slot[s].codice = tabella[s].codice;
        slot[s].aliquota = Importo::dadouble(tabella[s].aliquota);
    }
    return slot;
}

std::array<SlotIva, 25> slotrevisione(const std::array<SlotIva, 25>& documento, const TabellaIva& tabella) {
    std::array<SlotIva, 25> slot;
    for (size_t s = 0; s < slot.size(); ++s)
        if (!documento[s].codice.isEmpty()) slot[s] = {documento[s].codice, documento[s].aliquota, {}, {}};
    const auto tenuto = [&slot](const QString& codice) {
        return std::any_of(slot.begin(), slot.end(), [&codice](const SlotIva& x) { return x.codice == codice; });
    };
    for (size_t s = 0; s < slot.size(); ++s) {
        const reccodiceiva& t = tabella[s];
        if (t.codice.isEmpty() || tenuto(t.codice)) continue;
        size_t libero = s;
        if (!slot[libero].codice.isEmpty()) {
            libero = 0;
            while (libero < slot.size() && !slot[libero].codice.isEmpty()) ++libero;
            if (libero == slot.size()) break;
        }
        slot[libero] = {t.codice, Importo::dadouble(t.aliquota), {}, {}};
    }
    return slot;
}

QString etichettariga(int n) {
    // The blank holds the sign's place of a positive number.
    return n >= 0 ? u' ' + QString::number(n) : QString::number(n);
}

QString testopercentuale(qint16 percentuale) {
    if (percentuale == 0) return {};
    return percentuale > 0 ? u'+' + QString::number(percentuale) : QString::number(percentuale);
}

bool leggipercentualeriga(const QString& testo, qint16& percentuale) {
    qsizetype i = 0;
    const qsizetype fine = testo.size();
    while (i < fine && testo[i] == u' ') ++i;
    auto cifra = [&](qsizetype k) { return k < fine && testo[k] >= u'0' && testo[k] <= u'9'; };
    bool negativo = false;
    if (i < fine && (testo[i] == u'+' || testo[i] == u'-')) negativo = testo[i++] == u'-';
    // Beyond this the value is out of range whatever follows: no overflow.
    constexpr qint64 tetto = 1'000'000;
    qint64 intero = 0;
    while (cifra(i)) {
        intero = std::min(tetto, intero * 10 + (testo[i].unicode() - '0'));
        ++i;
    }
    // The first decimal decides, the rest only breaks a tie of a 5.
    int primadecimale = 0;
    bool oltre = false;
    if (i < fine && testo[i] == u'.') {
        ++i;
        if (cifra(i)) primadecimale = testo[i++].unicode() - '0';
        while (cifra(i)) oltre = oltre || testo[i++] != u'0';
    }
    if (primadecimale > 5 || (primadecimale == 5 && (oltre || intero % 2 == 1))) ++intero;
    const qint64 valore = negativo ? -intero : intero;
    if (valore < std::numeric_limits<qint16>::min() || valore > std::numeric_limits<qint16>::max()) return false;
    percentuale = qint16(valore);
    return true;
}

int paginadiriga(int n) { return (n - 1) / 10; }

int rigadipagina(int n) { return n - 10 * paginadiriga(n); }

void azzeraconto() {
    recconto& c = bufpcr;
    for (QString* campo : {&c.descrizione, &c.descrizione2, &c.indirizzo, &c.citta, &c.provincia, &c.cap,
                           &c.partitaiva, &c.codicefiscale, &c.note, &c.mastro, &c.tipo, &c.classe,
                           &c.ordinamento, &c.pagamento, &c.telefono, &c.fax})
        campo->clear();
    c.sconto1 = c.sconto2 = c.sconto3 = 0;
    c.automatico = 1;
    c.listino = 0;
    for (int i = 1; i <= 30; ++i) {
        c.destinazionenome[i].clear();
        c.destinazioneindirizzo[i].clear();
        c.destinazionecitta[i].clear();
    }
    c.riservato25.clear();
    c.riservato26.clear();
    c.riservato27.clear();
    c.riservato28 = 0;
    c.riservato29 = 0;
}
