/*
 * Checks, posts, loads and annuls amounts outside VAT in one of three registers, each described by
 * a row of a small table. A posting turns the account name into its code, opens the registers,
 * locks counter "iv", then deletes the replaced row and inserts the new one in a single
 * transaction. Annulment goes through the same lock and the same deletion routine. Outcomes travel
 * in the global `statoisam`, where 0 is success, so the order of reads, reports and closes
 * matters.
 */
#include "registrations/nonsoggetti.h"

#include <vector>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "documents/posta.h"
#include "platform/ui/ui.h"
#include "registrations/righe.h"

namespace nonsoggetti {

using registrazioni::Esito;
using registrazioni::Fuoco;

namespace {

// Per register: the catalogue code, the archive number of the reports, the
// number of the `numreg` key, the positions of the counter's read and
// write, of the account's read and of the insert.
struct Voce {
    const char* codice;
    qint16 archivio;
    qint16 chiavenumreg;
    qint16 contatorel, contatores, conto, inserimento;
};

const Voce& voce(Registro r) {
    // Indexed by the value of Registro, so the rows must keep the order of the enum: purchases,
    // sales, receipts.
    static const Voce voci[] = {{"ia", 6, 15, 244, 245, 260, 268},
                                {"iv", 5, 14, 244, 245, 236, 246},
                                {"ic", 7, 10, 295, 296, 286, 297}};
    return voci[int(r)];
}

Esito rifiuto(const QString& messaggio, Fuoco campo) {
    Esito e;
    e.superato = false;
    e.messaggio = messaggio;
    e.titolo = QStringLiteral("Errore");
    e.campo = campo;
    return e;
}

// The code of the account named `nome` (key 1 of "pc"), with the read's
// status.
qint16 codiceconto(const QString& nome, QString& codice) {
    QString trovata;
    recconto c;
    const qint16 stato = VmxGet(hpc, 1, 1, nome, trovata, codice, c);
    // A read that succeeds on a different name is turned into status 1, so a near match is never
    // taken as the account.
    return stato == 0 && c.descrizione != nome ? qint16(1) : stato;
}

// The row's fields every register shares, by name.
template <class R>
void comuni(R& riga, const Immissione& r, const QString& contropartita, const QString& numreg) {
    // The two month digits of dd/mm/yyyy: "05/03/2024" gives "03".
    riga.mese = r.datareg.mid(3, 2);
    riga.datareg = r.datareg;
    riga.descrizione = r.causale;
    riga.altriimporti = r.valore;
    riga.contropartita = contropartita;
    riga.numreg = numreg;
}

// Opened and closed around one posting: the register(s) it writes.
struct Registri {
    std::vector<std::pair<Registro, qint32>> aperti;
    qint32 apri(Registro r, qint16 posizione) {
        // A revision that stays in its register gets the same handle twice, and the register is
        // listed once for the transaction.
        for (const auto& a : aperti)
            if (a.first == r) return a.second;
        const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(voce(r).codice));
        qint32 h = 0;
        apriarchivio(nomearchivio(v.codice), h, v.numero, posizione);
        // 0 stands for a failed opening; the callers stop on it.
        if (statoisam != 0) return 0;
        aperti.emplace_back(r, h);
        return h;
    }
    std::vector<qint32> handles() const {
        std::vector<qint32> h;
        for (const auto& a : aperti) h.push_back(a.second);
        return h;
    }
    ~Registri() {
        // The status is put back after the closes, so the caller still finds the one the work
        // left.
        const qint16 stato = statoisam;
        for (const auto& a : aperti) VmxClose(a.second);
        statoisam = stato;
    }
};

// The primary key of the row of `numreg` in the open register, "" when it
// is not there; `stato` the read's status.
QString chiavedi(qint32 h, Registro r, const QString& numreg, qint16& stato) {
    QString trovata, chiave;
    const qint16 n = voce(r).chiavenumreg;
    switch (r) {
    case Registro::acquisti: {
        recivaacquisti a;
        stato = VmxGet(h, n, 1, numreg, trovata, chiave, a);
        break;
    }
    case Registro::vendite: {
        recivavendite v;
        stato = VmxGet(h, n, 1, numreg, trovata, chiave, v);
        break;
    }
    case Registro::corrispettivi: {
        recivacorrispettivi c;
        stato = VmxGet(h, n, 1, numreg, trovata, chiave, c);
        break;
    }
    }
    // Status 0 alone is not enough: the key found must be the number asked for, otherwise the row
    // counts as missing.
    return stato == 0 && trovata == numreg ? chiave : QString();
}

// The loaded row deleted; a row gone meanwhile is reported when it was
// found at loading.
bool eliminavecchia(qint32 h, const Caricata& c) {
    qint16 stato = 0;
    const QString chiave = chiavedi(h, c.registro, c.numreg, stato);
    // Status 1 is let through, because a missing row is judged below by whether it had been
    // loaded.
    if (stato != 0 && stato != 1) {
        statoisam = stato;
        erroriarchivi(5, voce(c.registro).archivio, posizionemancante);
        return false;
    }
    if (chiave.isEmpty()) {
        // annulla passes a copy with `trovata` off to reach this line, so a row already gone
        // counts as success.
        if (!c.trovata) return true;
        statoisam = 1;
        erroriarchivi(6, voce(c.registro).archivio, posizionemancante);
        return false;
    }
    statoisam = VmxDelete(h, chiave);
    if (statoisam != 0) {
        erroriarchivi(6, voce(c.registro).archivio, posizionemancante);
        return false;
    }
    return true;
}

// The new row under the next value n of "iv": key " n", `numreg`
// "0000000n". A key taken already (a counter behind its register) takes the
// next value. `esaurito` when "iv" is at the last value a key holds.
bool inserisci(qint32 h, const Immissione& r, const QString& contropartita, QString& numreg, bool& esaurito) {
    const Voce& v = voce(r.registro);
    // Only status 2, a key already taken, leads to another turn. With the counter at 40 and row 41
    // present, the first turn fails on 41 and the second tries 42. After 100 taken keys status 2
    // remains and is reported as a failed insert.
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        qint32 n = 0;
        if (!prendiprogressivo(QStringLiteral("iv"), v.contatorel, v.contatores, n, 0, ultimonumreg)) {
            // A refusal with status 0 means the numbers have run out, not that an archive failed;
            // registra shows that message itself.
            esaurito = statoisam == 0;
            return false;
        }
        // For 41 this is "00000041". The row key has a leading blank, so seven digits are the most
        // that fit in its eight characters.
        numreg = chiaveotto(n);
        const QString chiave = registrazioni::chiaveriga(n);
        const QString data = dataachiave(r.datareg);
        switch (r.registro) {
        case Registro::acquisti: {
            recivaacquisti a;
            comuni(a, r, contropartita, numreg);
            a.chiavedata = data;
            statoisam = VmxPut(h, chiave, a, 1);
            break;
        }
        case Registro::vendite: {
            recivavendite a;
            comuni(a, r, contropartita, numreg);
            a.chiavedata = data;
            a.origine = 0;
            statoisam = VmxPut(h, chiave, a, 1);
            break;
        }
        case Registro::corrispettivi: {
            recivacorrispettivi a;
            comuni(a, r, contropartita, numreg);
            // Must follow comuni, which has just put dd/mm/yyyy here: this register holds the date
            // in key form, and carica converts it back.
            a.datareg = data;
            statoisam = VmxPut(h, chiave, a, 1);
            break;
        }
        }
        if (statoisam != 2) break;
    }
    // Reached with the status of the last insert, whichever way the loop ended.
    if (statoisam != 0) {
        erroriarchivi(4, v.archivio, v.inserimento);
        return false;
    }
    return true;
}

}  // namespace

Registro registrodi(const QString& appoggio2) {
    if (appoggio2 == QLatin1String("2")) return Registro::vendite;
    if (appoggio2 == QLatin1String("3")) return Registro::corrispettivi;
    return Registro::acquisti;
}

Esito controlla(Immissione& r) {
    if (r.conto.isEmpty()) return rifiuto(QStringLiteral("NON E' STATO INSERITO IL CONTO"), Fuoco::conto);
    if (r.causale.isEmpty()) return rifiuto(QStringLiteral("NON E' STATA INSERITA LA CAUSALE"), Fuoco::causale);
    // The value is tested as well as the text, so a typed zero is refused while -50 passes.
    if (r.importo.trimmed().isEmpty() || r.valore == 0)
        return rifiuto(QStringLiteral("NON E' STATO INSERITO L'IMPORTO"), Fuoco::totale);
    // The fields again, in tab order: a date never left, an account renamed
    // or retyped since.
    if (!registrazioni::escedatareg(r.datareg)) {
        Esito e = rifiuto(QString(), Fuoco::datareg);
        e.titolo.clear();
        // No beep here, unlike the account's refusal below.
        e.segnale = false;
        return e;
    }
    if (!registrazioni::contoammesso(r.conto)) {
        Esito e = rifiuto(QString(), Fuoco::conto);
        e.titolo.clear();
        return e;
    }
    return {};
}

Caricata carica(Registro registro, const QString& numreg) {
    Caricata c;
    c.registro = registro;
    c.numreg = numreg;
    c.valori.registro = registro;
    Registri registri;
    const qint32 h = registri.apri(registro, 621);
    // A register that does not open gives the same result as a missing row: `trovata` stays false.
    if (h == 0) return c;
    QString trovata, chiave, contropartita;
    const qint16 n = voce(registro).chiavenumreg;
    qint16 stato = 0;
    // Works on `stato` by reference, so it must run after the read. The date is left out because
    // the registers store it differently.
    const auto prendi = [&](const auto& riga) {
        if (stato != 0 || riga.numreg != numreg) return;
        c.trovata = true;
        c.valori.causale = riga.descrizione;
        c.valori.valore = riga.altriimporti;
        contropartita = riga.contropartita;
    };
    switch (registro) {
    case Registro::acquisti: {
        recivaacquisti a;
        stato = VmxGet(h, n, 1, numreg, trovata, chiave, a);
        prendi(a);
        if (c.trovata) c.valori.datareg = a.datareg;
        break;
    }
    case Registro::vendite: {
        recivavendite a;
        stato = VmxGet(h, n, 1, numreg, trovata, chiave, a);
        prendi(a);
        if (c.trovata) c.valori.datareg = a.datareg;
        break;
    }
    case Registro::corrispettivi: {
        recivacorrispettivi a;
        stato = VmxGet(h, n, 1, numreg, trovata, chiave, a);
        prendi(a);
        if (c.trovata) c.valori.datareg = formattadata(chiaveadata(a.datareg));
        break;
    }
    }
    if (c.trovata) {
        recconto conto;
        QString k;
        // The row holds the account's code, the screen shows its name. If the name stays empty,
        // controlla refuses the entry until an account is given.
        if (VmxGet(hpc, 0, 1, contropartita, trovata, k, conto) == 0 && k == contropartita)
            c.valori.conto = conto.descrizione;
    }
    // A failed look-up is told by `trovata` or an empty name, so no status is left behind.
    statoisam = 0;
    return c;
}

registrazioni::Registrazione registra(const Immissione& r, const Caricata* sostituita) {
    registrazioni::Registrazione esito;
    const Voce& v = voce(r.registro);
    QString contropartita;
    // Resolved before anything is opened or locked, so an unknown account ends the posting at
    // once.
    statoisam = codiceconto(r.conto, contropartita);
    if (statoisam != 0) {
        erroriarchivi(5, 1, v.conto);
        return esito;
    }
    Registri registri;
    const qint32 vecchio = sostituita ? registri.apri(sostituita->registro, v.inserimento) : 0;
    // 0 also stands for "no row to replace", hence the test on `sostituita` too.
    if (sostituita && vecchio == 0) return esito;
    const qint32 nuovo = registri.apri(r.registro, v.inserimento);
    if (nuovo == 0) return esito;

    posta::Blocchi blocchi;
    // The lock comes before the transaction; on failure whatever was taken is released and nothing
    // has been written.
    if (!blocchi.prendi(hpr, QStringLiteral("iv"), 4, v.contatorel)) {
        blocchi.rilascia();
        return esito;
    }
    bool esaurito = false;
    QString numreg;
    esito.registrata = posta::transazione(
        registri.handles(), blocchi,
        [&] {
            // Deletion first: if it fails, no number is drawn and no row inserted. Returning false
            // makes the transaction fail.
            if (sostituita && !eliminavecchia(vecchio, *sostituita)) return false;
            return inserisci(nuovo, r, contropartita, numreg, esaurito);
        },
        v.archivio, v.inserimento);
    // Shown once the transaction has ended, not while it is open.
    if (esaurito) ui::messaggio(numerazioneesaurita, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
    // A failed attempt may also have filled `numreg`, so it is handed out only after success.
    if (esito.registrata) esito.numreg = numreg;
    return esito;
}

bool annulla(const Caricata& c) {
    if (!c.trovata) return true;
    Registri registri;
    const qint32 h = registri.apri(c.registro, posizionemancante);
    if (h == 0) return false;
    posta::Blocchi blocchi;
    // No number is drawn here, but sharing the lock of registra keeps annulments and postings
    // apart.
    if (!blocchi.prendi(hpr, QStringLiteral("iv"), 4, voce(c.registro).contatorel)) {
        blocchi.rilascia();
        return false;
    }
    // Gone meanwhile: nothing left to annul.
    Caricata senza = c;
    senza.trovata = false;
    return posta::transazione({h}, blocchi, [&] { return eliminavecchia(h, senza); }, voce(c.registro).archivio,
                              posizionemancante);
}

}  // namespace nonsoggetti
