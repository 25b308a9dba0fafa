#include "printing/moduli.h"

#include "archives/archivi.h"
#include "archives/riscrittura.h"

QString nomemodulo(const QString& nome) { return nome.left(40); }

bool leggimodulo(const QString& nome) {
    aprimodulo();
    QString trovata, primaria;
    statoisam = VmxGet(hmodulo, 0, 1, nomemodulo(nome), trovata, primaria, bufmodulor);
    const bool trovato = statoisam == 0;
    chiudimodulo();
    return trovato;
}

qint16 scrivimodulo(const QString& nome, const std::optional<recmodulo>& atteso, std::optional<recmodulo>* trovato) {
    aprimodulo();
    std::optional<recmodulo> record;
    const qint16 stato = riscrivisottoblocco<recmodulo>(
        hmodulo, nomemodulo(nome), record,
        [&atteso](std::optional<recmodulo>& attuale) {
            if (!stessorecord(attuale, atteso)) return false;
            attuale = bufmodulow;
            return true;
        },
        PosizioniRiscrittura{23, 1480, 1480, 0});
    if (stato == recordcambiato && trovato) *trovato = record;
    chiudimodulo();
    statoisam = stato;
    return stato;
}

bool eliminamodulo(const QString& nome) {
    aprimodulo();
    statoisam = VmxDelete(hmodulo, nomemodulo(nome));
    // A layout that stays must not look deleted; a name that is not there
    // leaves nothing to delete.
    const bool eliminato = statoisam == 0;
    if (statoisam != 1) erroriarchivi(6, 23, 1481);
    chiudimodulo();
    return eliminato;
}

bool modulovalido(const recmodulo& m) {
    return m.colonne >= 1 && m.colonne <= maxcolonne && m.righetesta >= 1 && m.righetesta <= maxrighetesta &&
           m.righecentrali >= 1 && m.righecentrali <= maxrighecentrali && m.righecoda >= 1 &&
           m.righecoda <= maxrighecoda;
}

QStringList elencomoduli() {
    QStringList nomi;
    aprimodulo();
    VmxBOF(hmodulo, 0);
    QString trovata, primaria;
    VmxRecord letto;
    // Any status but 0 ends the listing: a read that fails must not loop.
    while ((statoisam = VmxGet(hmodulo, 0, 2, QString(), trovata, primaria, letto)) == 0) nomi << primaria;
    chiudimodulo();
    return nomi;
}

int slotmodulo(const QString& codicestampa, int alternativi) {
    static const char* normali[] = {"of", "co", "bp", "bv", "bb", "br", "fp", "fv", "fa", "nc", "or", "bc", "rr"};
    int slot = -1;
    for (int k = 0; k < 13; ++k)
        if (codicestampa == QLatin1String(normali[k])) slot = k;
    if (slot < 0 || alternativi < 0 || alternativi > 1) return -1;
    if (alternativi == 0) return slot;
    // Delivery, goods-in and return notes, accompanying invoices and receipts
    // share their slot between the two sets.
    static const QStringList propri = {"bv", "bb", "br", "fa", "rr"};
    return propri.contains(codicestampa) ? slot : slot + 13;
}
