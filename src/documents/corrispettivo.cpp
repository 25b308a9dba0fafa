#include "documents/corrispettivo.h"

#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "documents/posta.h"
#include "documents/registrazione.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace {

constexpr qint16 tipocorrispettivo = 12;

// Right-aligned in `larghezza` columns; a wider value keeps its leftmost
// characters.
QString adestra(const QString& testo, int larghezza) {
    return testo.size() > larghezza ? testo.left(larghezza) : testo.rightJustified(larghezza);
}

QString modelloimporto(bool ineuro) { return ineuro ? QStringLiteral("#####0.00") : QStringLiteral("#########"); }

// What the list shows of a price or an amount, as a value.
double comemostrato(double valore, bool ineuro) { return arrotondaadecimali(valore, decimaliimporti(ineuro)); }

}  // namespace

RigaDocumento rigacorrispettivo(const QString& codice, const QString& descrizione, double quantita, double prezzo,
                                int sconto, bool ineuro) {
    RigaDocumento r;
    r.codice = codice;
    r.descrizione = descrizione;
    r.quantita = quantita;
    r.prezzo = comemostrato(prezzo, ineuro);
    r.sconto1 = qint16(-sconto);
    const double lordo = quantita * prezzo;
    r.importo = comemostrato(lordo - lordo * sconto / 100, ineuro);
    return r;
}

QString rigalistacorrispettivo(const RigaDocumento& r, bool ineuro) {
    const QString modello = modelloimporto(ineuro);
    const int sconto = -r.sconto1;
    return r.codice.leftJustified(14, u' ', true) + r.descrizione.leftJustified(30, u' ', true) +
           QString::number(qint64(r.quantita)).leftJustified(9, u' ', true) +
           adestra(formattanumero(r.prezzo, modello), 9) + QStringLiteral("  ") +
           adestra(sconto == 0 ? QString() : QString::number(sconto), 2) +
           adestra(formattanumero(r.importo, modello), 9);
}

double totalecorrispettivo(const std::array<RigaDocumento, 101>& righe) {
    Importo totale;
    for (size_t i = 1; i <= 100; ++i) totale = totale + Importo::dadouble(righe[i].importo);
    return totale.adouble();
}

QString testototalecorrispettivo(double totale, bool ineuro) {
    return formattanumero(totale, ineuro ? QStringLiteral("#,###,##0.00") : QStringLiteral("###,###,###"));
}

QString testoeurocorrispettivo(double totale, bool ineuro) {
    if (ineuro) return {};
    double valore = totale;
    return QStringLiteral("(Euro: ") + formattanumero(lireineuro(valore), QStringLiteral("###,##0.00")) +
           QStringLiteral(")");
}

double calcola3(const std::array<RigaDocumento, 101>& righe, std::array<SlotIva, 25>& iva, bool ineuro) {
    for (SlotIva& slot : iva) {
        slot.imponibile = {};
        slot.imposta = {};
        // A line without a VAT code belongs to no slot, also not to the
        // slots the table leaves without a code.
        if (slot.codice.isEmpty()) continue;
        Importo somma;
        for (size_t i = 1; i <= 100; ++i)
            if (righe[i].codiceiva == slot.codice) somma = somma + Importo::dadouble(righe[i].importo);
        if (somma == Importo{}) continue;
        double lordo = somma.adouble();
        if (ineuro) lordo = troncaacentesimi(lordo);
        // The same split as the issue window's receipt, so both give the
        // same slots for the same amounts.
        const Scorporo s = scorporoiva(lordo, slot.aliquota.adouble(), ineuro);
        slot.imponibile = Importo::dadouble(s.imponibile);
        slot.imposta = Importo::dadouble(lordo) - slot.imponibile;
    }
    return totalecorrispettivo(righe);
}

bool importicorrispettivo(const std::array<RigaDocumento, 101>& righe, const std::array<SlotIva, 25>& iva,
                          bool ineuro) {
    EditorDocumento d;
    d.righe = righe;
    d.iva = iva;
    d.totalemerce = d.totalefattura = calcola3(d.righe, d.iva, ineuro);
    return importiammessi(d);
}

recdocumento recordcorrispettivo(const Corrispettivo& c, qint32 numero, double totale) {
    // The issue window's record of a receipt, with the values this window
    // gives it.
    Emissione e;
    e.opzione = opzionecorrispettivo;
    e.numero = QString::number(numero);
    e.data = c.data;
    e.editor.righe = c.righe;
    e.editor.iva = c.iva;
    e.editor.totalemerce = totale;
    e.spedizione.porto = 1;
    e.spedizione.amezzo = 3;
    e.spedizione.causale = QStringLiteral("Vendita");
    return recorddocumento(e, QString(), QStringLiteral("0"));
}

namespace {

// Everything the receipt writes, inside the transaction.
struct PostaCorrispettivo {
    Corrispettivo& c;
    posta::Archivi& a;
    qint32 numero;
    bool ineuro;
    RegistrazioneCorrispettivo& esito;

    bool riga(int i) {
        RigaDocumento& r = c.righe[size_t(i)];
        // The article as its lock holds it: its VAT code values the line.
        QString trovata, chiave;
        statoisam = VmxGet(a.ma, 0, 1, r.codice, trovata, chiave, bufmar);
        if (statoisam != 0) {
            erroriarchivi(5, 14, 1215);
            if (statoisam == 1) esito.riga = i;
            return false;
        }
        r.codiceiva = bufmar.codiceiva;
        posta::EffettoRiga f;
        if (!posta::valorenettoriga(r, f.valore, 1215)) return false;
        f.tipomovimento = QStringLiteral("sc");
        f.data = dataachiave(c.data);
        f.numerodocumento = QString::number(numero);
        const qint16 stato = posta::postariga(a, r, f);
        if (stato == 1) esito.riga = i;
        return stato == 0;
    }

    bool scrivi() {
        for (int i = 1; i <= 100; ++i)
            if (rigaarticolo(c.righe[size_t(i)]) && !riga(i)) return false;
        // The codes as the articles give them now: a line whose code has no
        // slot would be left out of the receipt's VAT. The box waits for the
        // rollback.
        int mancante = 0;
        if (QString messaggio; !posta::codiciivapresenti(c.righe, c.iva, 1215, mancante, messaggio)) {
            if (!messaggio.isEmpty()) controlli::rifiuto(messaggio);
            return false;
        }
        const double totale = calcola3(c.righe, c.iva, ineuro);
        QString id;
        if (!posta::aggiungidocumento(a.xx, recordcorrispettivo(c, numero, totale), id)) return false;
        if (!posta::alzacontatore(QStringLiteral("co1"), numero, dataachiave(c.data), 1261, 1262)) return false;
        esito.iddocumento = id;
        return true;
    }
};

}  // namespace

RegistrazioneCorrispettivo registracorrispettivo(Corrispettivo& c, bool ineuro) {
    RegistrazioneCorrispettivo esito;
    const double richiesto = controlli::valoretesto(c.numero);
    if (!interoammesso(richiesto, 5)) {
        ui::beep();
        esito.numerorifiutato = true;
        return esito;
    }
    if (!dataammessa(c.data)) {
        controlli::rifiuto(testodatanonvalida());
        return esito;
    }
    // An amount money cannot hold is never stored, whoever calls.
    if (!importicorrispettivo(c.righe, c.iva, ineuro)) {
        controlli::rifiuto(QString::fromLatin1(importotroppogrande));
        return esito;
    }
    ui::impostapuntatore(ui::clessidra);
    struct Puntatore {
        ~Puntatore() { ui::impostapuntatore(ui::normale); }
    } puntatore;

    posta::Archivi a;
    posta::Blocchi blocchi;
    const auto abbandona = [&]() {
        blocchi.rilascia();
        a.chiudi();
        return esito;
    };
    if (!a.apri()) return abbandona();
    if (!posta::articolipresenti(a, c.righe, esito.riga)) {
        erroriarchivi(5, 14, 1215);
        return abbandona();
    }
    const auto blocca = [&] {
        if (!blocchi.prendi(hpr, QStringLiteral("xx"), 4, 1210)) return false;
        for (const QString& codice : posta::codiciordinati(c.righe))
            if (!blocchi.prendi(a.ma, codice, 14, 1216)) return false;
        // The VAT table's lock last: the codes are looked at under it, in
        // the transaction, so that a save of the table cannot remove one
        // meanwhile.
        return blocchi.prendi(hpr, QStringLiteral("mm"), 4, 58) && blocchi.prendi(hciva, bloccotabellaiva, 9, 1215);
    };
    // A number another workstation took meanwhile: the next free one,
    // without a question.
    qint32 numero = qint32(richiesto);
    bool rinunciato = false;
    if (!posta::numerolibero(a, blocchi, tipocorrispettivo, numero, blocca, {}, rinunciato)) {
        esito.numerorifiutato = numero > posta::numeromassimo;
        return abbandona();
    }
    const QString numeroprima = c.numero;
    c.numero = QString::number(numero);

    const std::array<RigaDocumento, 101> righe = c.righe;
    const std::array<SlotIva, 25> iva = c.iva;
    const QString idprima = iddocumento;
    PostaCorrispettivo p{c, a, numero, ineuro, esito};
    const bool fatto = posta::transazione(a, blocchi, [&] { return p.scrivi(); });
    a.chiudi();
    if (fatto) {
        esito.registrato = true;
        return esito;
    }
    c.numero = numeroprima;
    c.righe = righe;
    c.iva = iva;
    iddocumento = idprima;
    esito.iddocumento.clear();
    return esito;
}
