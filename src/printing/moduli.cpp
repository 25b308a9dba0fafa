#include "printing/moduli.h"

#include "archives/archivi.h"

bool leggimodulo(const QString& nome) {
    aprimodulo();
    QString trovata, primaria;
    statoisam = VmxGet(hmodulo, 0, 1, nome, trovata, primaria, bufmodulor);
    const bool trovato = statoisam == 0;
    chiudimodulo();
    return trovato;
}

void scrivimodulo(const QString& nome) {
    aprimodulo();
    statoisam = VmxPut(hmodulo, nome.left(40), bufmodulow, 0);
    erroriarchivi(4, 23, 1480);
    chiudimodulo();
}

void eliminamodulo(const QString& nome) {
    aprimodulo();
    statoisam = VmxDelete(hmodulo, nome);
    chiudimodulo();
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
