/*
 * Supplies the steps a document posting is assembled from: private handles opened, record locks
 * taken in a fixed order, checks made under them, then articles, movements, documents and VAT rows
 * written inside one transaction. The functions pass their outcome through the shared status
 * `statoisam` and work on shared record buffers, so a later call can overwrite what an earlier one
 * left there. Callers take their locks through `Blocchi` before `transazione` begins, and the
 * writing functions run inside its `scrivi`. Cleanup puts the status back, so a failure can still
 * be reported once locks or handles are gone.
 */
#include "documents/posta.h"

#include <algorithm>

#include "archives/aliquote.h"
#include "archives/archivi.h"
#include "archives/concordanza.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "documents/tipi.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"

namespace posta {

bool Blocchi::prendi(qint32 handle, const QString& chiave, qint16 archivio, qint16 posizione) {
    statoisam = bloccarecord(handle, chiave);
    if (statoisam != 0) {
        // A lock of another workstation that outlived the wait: given up
        // before anything is written, with every lock of the posting before
        // the report, so that nobody waits on a person reading it.
        rilascia();
        // The release above leaves `statoisam` as the refused lock set it, so the report and the
        // caller still see that status.
        erroriarchivi(5, archivio, posizione);
        return false;
    }
    // Recorded once granted, so the refused lock is not among those `rilascia` gives back.
    presi.emplace_back(handle, chiave);
    return true;
}

void Blocchi::rilascia() {
    // Kept across the unlocks, because callers release first and report the earlier failure
    // afterwards. The list is emptied too, so a second release unlocks nothing.
    const qint16 stato = statoisam;
    for (const auto& [h, k] : presi) VmxUnlock(h, k);
    presi.clear();
    statoisam = stato;
}

// Archives open in the order of the table below, whatever the order of `codici`; a name the table
// lacks is passed over. The first failure stops the loop with its status in `statoisam`, and the
// handles opened before it stay in their fields for `chiudi`.
bool Archivi::apri(std::initializer_list<const char*> codici) {
    // At the positions of the shared open procedures of each archive.
    struct Voce {
        const char* codice;
        qint32* handle;
        qint16 posizione;
    };
    const Voce voci[] = {{"ma", &ma, 26}, {"xx", &xx, 37}, {"mm", &mm, 28}, {"iv", &iv, 25}, {"sd", &sd, 32}};
    for (const Voce& v : voci) {
        // Compared as text, since equal literals may sit at different addresses.
        if (std::none_of(codici.begin(), codici.end(), [&](const char* c) { return qstrcmp(c, v.codice) == 0; }))
            continue;
        const VoceCatalogo& c = *vocecatalogo(QString::fromLatin1(v.codice));
        apriarchivio(nomearchivio(c.codice), *v.handle, c.numero, v.posizione);
        if (statoisam != 0) return false;
    }
    return true;
}

void Archivi::chiudi() {
    const qint16 stato = statoisam;
    for (qint32* h : {&ma, &xx, &mm, &iv, &sd})
        if (*h != 0) VmxClose(*h);
    // Zero marks an archive as not open: a second `chiudi` skips it and `transazione` leaves it
    // out.
    ma = xx = mm = iv = sd = 0;
    statoisam = stato;
}

std::vector<QString> codiciordinati(const std::array<RigaDocumento, 101>& righe) {
    std::vector<QString> codici;
    // Lines count from 1 to 100; element 0 of the array is not a line.
    for (size_t i = 1; i <= 100; ++i)
        if (rigaarticolo(righe[i])) codici.push_back(righe[i].codice);
    return codiciordinati(codici);
}

// Sorted as UTF-8 bytes rather than as QString, which compares UTF-16 units: U+1F600 comes before
// U+FF5E in UTF-16 but after it in UTF-8. Two postings sorting differently could wait on each
// other's locks. Duplicates go after the sort, since `unique` drops neighbours only: B2, A1, B2
// gives A1, B2.
std::vector<QString> codiciordinati(const std::vector<QString>& elenco) {
    std::vector<QByteArray> codici;
    for (const QString& c : elenco) codici.push_back(c.toUtf8());
    std::sort(codici.begin(), codici.end());
    codici.erase(std::unique(codici.begin(), codici.end()), codici.end());
    std::vector<QString> risultato;
    for (const QByteArray& c : codici) risultato.push_back(QString::fromUtf8(c));
    return risultato;
}

std::array<RigaDocumento, 101> righedocumento(const recdocumento& d) {
    std::array<RigaDocumento, 101> righe;
    for (size_t i = 1; i <= 100; ++i) {
        RigaDocumento& r = righe[i];
        r.codice = d.codice[i];
        r.descrizione = d.descrizione[i];
        r.quantita = d.quantita[i];
        r.prezzo = d.prezzo[i];
        r.sconto1 = d.sconto1[i];
        r.sconto2 = d.sconto2[i];
        r.sconto3 = d.sconto3[i];
        r.importo = d.importo[i];
        r.codiceiva = d.codiceiva[i];
        r.idmovimento = d.idmovimento[i];
    }
    return righe;
}

std::array<SlotIva, 25> slotdocumento(const recdocumento& d) {
    std::array<SlotIva, 25> slot;
    // Slots count from 0, unlike the lines, so all 25 elements are filled.
    for (size_t j = 0; j < 25; ++j)
        slot[j] = {d.ivacodice[j], Importo::dadouble(d.ivaaliquota[j]), Importo::dadouble(d.ivaimponibile[j]),
                   Importo::dadouble(d.ivaimposta[j])};
    return slot;
}

bool articolipresenti(const Archivi& a, const std::array<RigaDocumento, 101>& righe, int& riga) {
    // One look at the archive for all the lines, not one for each.
    statoisam = VmxBeginTrans({a.ma});
    // A failed begin skips the loop and leaves `riga` as the caller set it; a failed read ends the
    // loop with `riga` on its line.
    for (int i = 1; i <= 100 && statoisam == 0; ++i) {
        const RigaDocumento& r = righe[size_t(i)];
        if (!rigaarticolo(r)) continue;
        QString trovata, chiave;
        statoisam = VmxGet(a.ma, 0, 1, r.codice, trovata, chiave, bufmar);
        if (statoisam != 0) riga = i;
    }
    // The read's status decides the result, so it is saved before the rollback, which runs only if
    // a transaction is open.
    const qint16 stato = statoisam;
    if (VmxInTrans()) VmxRollbackTrans();
    statoisam = stato;
    return statoisam == 0;
}

namespace {

// codiciivapresenti without its report: a failed read leaves its status in
// `statoisam` and no message.
bool cercacodiciiva(const std::array<RigaDocumento, 101>& righe, const std::array<SlotIva, 25>& iva, int& riga,
                    QString& messaggio) {
    // Three outcomes: true; false with a text in `messaggio` and `statoisam` 0, a refusal; false
    // with no text added and the status kept, a failed read. Lines that are not articles or have
    // no VAT code are not checked.
    for (int i = 1; i <= 100; ++i) {
        const RigaDocumento& r = righe[size_t(i)];
        if (!rigaarticolo(r) || r.codiceiva.isEmpty()) continue;
        QString trovata, chiave;
        reccodiceiva letto;
        statoisam = VmxGet(hciva, 1, 1, r.codiceiva, trovata, chiave, letto);
        // Status 1 means the code was not found, which is a refusal to put in words and not a
        // failed read.
        if (statoisam != 0 && statoisam != 1) {
            riga = i;
            return false;
        }
        // The record read must carry the very code sought; any other counts as absent from the
        // table.
        const bool intabella = statoisam == 0 && letto.codice == r.codiceiva;
        const bool inslot =
            std::any_of(iva.begin(), iva.end(), [&r](const SlotIva& s) { return s.codice == r.codiceiva; });
        if (intabella && inslot) continue;
        riga = i;
        // A code lacking in both places is reported as missing from the table.
        messaggio = QStringLiteral("Il codice iva ") + r.codiceiva + QStringLiteral(" della riga ") +
                    QString::number(i) +
                    (intabella ? QStringLiteral(" non è presente nel riepilogo iva del documento")
                               : QStringLiteral(" non è presente nella tabella iva"));
        // Cleared because a code not found leaves 1 here, which the callers would otherwise hand
        // on as a read error.
        statoisam = 0;
        return false;
    }
    statoisam = 0;
    return true;
}

}  // namespace

bool codiciivapresenti(const std::array<RigaDocumento, 101>& righe, const std::array<SlotIva, 25>& iva,
                       qint16 posizione, int& riga, QString& messaggio) {
    if (cercacodiciiva(righe, iva, riga, messaggio)) return true;
    // A refusal passes here too, but with `statoisam` 0; only a failed read brings its status to
    // the report.
    erroriarchivi(5, 9, posizione);
    return false;
}

bool codiciivabloccati(Blocchi& blocchi, const std::array<RigaDocumento, 101>& righe,
                       const std::array<SlotIva, 25>& iva, qint16 posizione, int& riga) {
    if (!blocchi.prendi(hciva, bloccotabellaiva, 9, posizione)) return false;
    QString messaggio;
    if (cercacodiciiva(righe, iva, riga, messaggio)) return true;
    blocchi.rilascia();
    erroriarchivi(5, 9, posizione);
    // Empty after a failed read, which has no refusal to show.
    if (!messaggio.isEmpty()) controlli::rifiuto(messaggio);
    return false;
}

// The rate is set to 0 first, so an empty or unknown code succeeds with 0. An unknown one leaves
// `statoisam` at 1: go by the returned value, not by the status.
bool aliquotariga(const QString& codiceiva, double& aliquota, qint16 posizione) {
    aliquota = 0;
    if (codiceiva.isEmpty()) return true;
    QString trovata, chiave;
    statoisam = VmxGet(hciva, 1, 1, codiceiva, trovata, chiave, bufcivar);
    if (statoisam == 1) return true;
    if (statoisam != 0) {
        erroriarchivi(5, 9, posizione);
        return false;
    }
    aliquota = bufcivar.aliquota;
    return true;
}

// `valore` is written only on success; after a failed rate read it keeps what the caller had.
bool valorenettoriga(const RigaDocumento& riga, double& valore, qint16 posizione) {
    double aliquota = 0;
    if (!aliquotariga(riga.codiceiva, aliquota, posizione)) return false;
    valore = nettodaivato(valoremovimentoriga(riga, euro == 1), aliquota).adouble();
    return true;
}

qint16 postariga(const Archivi& a, RigaDocumento& riga, const EffettoRiga& f) {
    // The article first: read under its lock, it is the check that counts,
    // and the movement takes its category from that read.
    const double quantita = riga.quantita;
    const qint16 stato = cambiaarticolo(
        a.ma, riga.codice,
        [&](recarticolo& art) {
            if (!f.tipomovimento.isEmpty()) postamovimento(art, f.tipomovimento, quantita, f.valore, f.data);
            if (f.impegnato != 0) variaimpegnato(art, f.impegnato);
            if (f.ordinato != 0) variaordinato(art, f.ordinato);
            // Last, so that it works on the article with the movement and both quantity changes
            // already applied.
            ricalcolaquantita(art);
        },
        f.lettura, f.scrittura);
    // The status is set again to 1 for the report. With `mancante` 0 nothing is reported here, but
    // the caller still gets 1.
    if (stato == 1 && f.mancante != 0) {
        statoisam = 1;
        erroriarchivi(5, 14, f.mancante);
    }
    if (stato != 0) return stato;
    // Without a movement kind the work ends at the article, and the line's `idmovimento` is
    // untouched.
    if (f.tipomovimento.isEmpty()) return 0;
    // Emptied first, so that no field of the previous movement survives in the shared buffer.
    bufmmw = recmovimento{};
    bufmmw.tipomovimento = f.tipomovimento;
    bufmmw.datamovimento = f.data;
    bufmmw.numerodocumento = f.numerodocumento;
    bufmmw.codicearticolo = riga.codice;
    bufmmw.quantita = riga.quantita;
    bufmmw.valore = f.valore;
    bufmmw.intestatario = f.intestatario;
    bufmmw.provincia = f.provincia;
    bufmmw.categoria = bufmar.categoria;
    // A failure that left no status becomes -1, since 0 would tell the caller that the line was
    // posted.
    if (!registramovimento(a.mm)) return statoisam != 0 ? statoisam : qint16(-1);
    riga.idmovimento = appoggio;
    return 0;
}

bool aggiungidocumento(qint32 xx, const recdocumento& d, QString& id) {
    const QString contatore = QStringLiteral("xx");
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, contatore, trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, 1210);
        return false;
    }
    // `scrivixx` receives just the handle; the id and the record reach it through `iddocumento`
    // and `bufxxw`, so both must be set before the call.
    iddocumento = chiaveotto(bufprr.valore + 1);
    bufxxw = d;
    if (!scrivixx(xx)) return false;
    // The id written, also when scrivixx had to pass a taken one.
    bufprw = bufprr;
    // The counter holds the last id used: at 41, id 42 is tried; if that is taken and 43 is
    // written, the counter becomes 43.
    bufprw.valore = iddocumento.toInt();
    statoisam = VmxPut(hpr, contatore, bufprw, 0);
    if (statoisam != 0) {
        erroriarchivi(4, 4, 1211);
        return false;
    }
    id = iddocumento;
    return true;
}

// The first value drawn is the registration number shared by the rows, the following ones are the
// rows' keys. If the counter gives 101, 102 and 103 for two taxable slots, both rows carry
// registration 101 under keys 102 and 103.
bool righeiva(const Archivi& a, const std::array<SlotIva, 25>& slot, const QString& data, qint32 numero,
              const QString& intestatario, bool negativi, QString& numreg, const PosizioniRigaIva& posizioni) {
    numreg.clear();
    qint32 valore = 0;
    if (!prendiprogressivo(QStringLiteral("iv"), 244, 245, valore)) return false;
    const QString registrazione = chiaveotto(valore);
    for (const SlotIva& s : slot) {
        // Tested before a value is drawn, so an empty slot uses up no number.
        if (s.imponibile.decimillesimi == 0) continue;
        if (!prendiprogressivo(QStringLiteral("iv"), posizioni.lettura, posizioni.scrittura, valore)) return false;
        recivavendite r;
        // The month sits at the fourth and fifth characters, so `data` comes day first here:
        // 15/03/2024 gives 03. `dataachiave` turns it into the key's form below.
        r.mese = data.mid(3, 2);
        r.numerodocumento = numerocinque(numero);
        r.datadocumento = data;
        r.intestatario = intestatario;
        r.imponibile = negativi ? 0.0 - s.imponibile.adouble() : s.imponibile.adouble();
        r.codiceiva = s.codice;
        r.aliquota = aliquotaregistro(s.aliquota.adouble());
        // Subtracting from 0.0 keeps a zero tax at plain 0, where a unary minus would make it
        // -0.0.
        r.imposta = negativi ? 0.0 - s.imposta.adouble() : s.imposta.adouble();
        r.datareg = data;
        r.contropartita = contoricavi;
        r.chiavedata = dataachiave(data) + numerocinque(numero);
        r.numreg = registrazione;
        r.origine = 2;
        bufivw = r;
        statoisam = VmxPut(a.iv, strnumero(valore), bufivw, 1);
        if (statoisam == 2) {
            // A row already under the number the counter gives: never
            // written over, and said in words (its document, the row).
            if (const QString t = rigaivaoccupata(a.iv, a.xx, strnumero(valore)); !t.isEmpty()) {
                ui::beep();
                ui::messaggio(t, ui::ok, ui::critico, QStringLiteral("Archivi non concordi"));
                return false;
            }
        }
        if (statoisam != 0) {
            erroriarchivi(4, 5, posizioni.riga);
            return false;
        }
        // Set only after a row is written, so a document with no taxable slot leaves `numreg`
        // empty although a registration value was drawn.
        numreg = registrazione;
    }
    return true;
}

bool alzacontatore(const QString& contatore, qint32 numero, const QString& data, qint16 lettura, qint16 scrittura) {
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, contatore, trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, lettura);
        return false;
    }
    // With the counter at 120, number 118 or 120 changes neither value nor date, while 125
    // replaces both.
    if (numero <= bufprr.valore) return true;
    bufprw = bufprr;
    bufprw.valore = numero;
    bufprw.testo = data;
    statoisam = VmxPut(hpr, contatore, bufprw, 2);
    if (statoisam != 0) {
        erroriarchivi(4, 4, scrittura);
        return false;
    }
    return true;
}

bool numerolibero(const Archivi& a, Blocchi& blocchi, qint16 tipo, qint32& numero,
                  const std::function<bool()>& blocca, const std::function<bool()>& domanda, bool& rinunciato,
                  const Proprio& proprio) {
    rinunciato = false;
    // Captures by reference, so each call tests the current `numero` and whatever `blocca` has put
    // in `proprio`.
    const auto occupato = [&] { return numerooccupato(a.xx, a.iv, tipo, numero, proprio.id, proprio.numreg); };
    // `rinunciato` stays false here, which lets the caller tell a lock or check that failed from a
    // person's No.
    if (!blocca()) return false;
    if (!occupato()) return true;
    if (domanda) {
        blocchi.rilascia();
        if (!domanda()) {
            rinunciato = true;
            return false;
        }
        // `blocca` runs a second time, so it must be able to start over with no lock held.
        if (!blocca()) return false;
    }
    // Searched under the locks: the number found is the one written.
    do {
        // The search starts after the number asked for, even if that one was freed during the
        // question: with 120 and 121 taken it stops at 122. The limit is tested first, so 100000
        // is never looked up.
        ++numero;
    } while (numero <= numeromassimo && occupato());
    if (numero > numeromassimo) {
        ui::beep();
        return false;
    }
    return true;
}

bool transazione(Archivi& a, Blocchi& blocchi, const std::function<bool()>& scrivi, qint16 archivio,
                 qint16 posizione) {
    std::vector<qint32> handles;
    for (qint32 h : {a.xx, a.mm, a.ma, a.iv, a.sd})
        if (h != 0) handles.push_back(h);
    return transazione(handles, blocchi, scrivi, archivio, posizione);
}

bool transazione(const std::vector<qint32>& archivi, Blocchi& blocchi, const std::function<bool()>& scrivi,
                 qint16 archivio, qint16 posizione) {
    std::vector<qint32> handles{hpr};
    handles.insert(handles.end(), archivi.begin(), archivi.end());
    return transazionesu(handles, blocchi, scrivi, archivio, posizione);
}

bool transazionesu(const std::vector<qint32>& archivi, Blocchi& blocchi, const std::function<bool()>& scrivi,
                   qint16 archivio, qint16 posizione) {
    std::vector<qint32> handles;
    for (qint32 h : archivi)
        if (h != 0) handles.push_back(h);
    statoisam = VmxBeginTrans(handles);
    if (statoisam != 0) {
        erroriarchivi(4, archivio, posizione);
        return false;
    }
    // A false result is not returned at once: the locks must still be released and the transaction
    // closed by `chiuditransazione`, which receives it.
    bool fatto = scrivi();
    // Released with the end of the transaction, before any report held
    // inside it is shown.
    blocchi.rilascia();
    return chiuditransazione(fatto, archivio, posizione);
}

}  // namespace posta
