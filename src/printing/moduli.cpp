#include "printing/moduli.h"

#include <algorithm>

#include "archives/archivi.h"
#include "archives/riscrittura.h"

QString nomemodulo(const QString& nome) { return nome.left(40); }

LetturaModulo cercamodulo(const QString& nome) {
    aprimodulo();
    QString trovata, primaria;
    statoisam = VmxGet(hmodulo, 0, 1, nomemodulo(nome), trovata, primaria, bufmodulor);
    const qint16 stato = statoisam;
    chiudimodulo();
    if (stato == 0) return LetturaModulo::letto;
    // 7: the record does not decode as a layout; 14: the archive fails its
    // checks. Any other status finds nothing to read.
    return stato == 7 || stato == 14 ? LetturaModulo::danneggiato : LetturaModulo::assente;
}

bool leggimodulo(const QString& nome) { return cercamodulo(nome) == LetturaModulo::letto; }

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

namespace {

// What the engine reads of a row: its columns, and the three characters
// after a "[" in the last of them, the code of a field that begins there.
QString partestampata(const QString& riga, int colonne) { return riga.left(std::max(colonne, 0) + 3); }

bool codiceacavallo(const QString& riga, qsizetype inizio, int colonne) {
    if (inizio + 5 <= colonne || riga.size() < inizio + 4 || riga[inizio] != u'[') return false;
    for (qsizetype k = inizio + 1; k <= inizio + 3; ++k)
        if (!riga[k].isDigit()) return false;
    return true;
}

}  // namespace

bool stessastampa(const recmodulo& a, const recmodulo& b) {
    if (a.colonne != b.colonne || a.righetesta != b.righetesta || a.righecentrali != b.righecentrali ||
        a.righecoda != b.righecoda)
        return false;
    const int c = a.colonne;
    if (partestampata(a.rigacentrale, c) != partestampata(b.rigacentrale, c)) return false;
    for (int k = 1; k <= std::min<int>(a.righetesta, 50); ++k)
        if (partestampata(a.testa[k], c) != partestampata(b.testa[k], c)) return false;
    for (int k = 1; k <= std::min<int>(a.righecoda, 50); ++k)
        if (partestampata(a.coda[k], c) != partestampata(b.coda[k], c)) return false;
    return true;
}

QString tagliariga(const QString& riga, int colonne) {
    if (colonne < 0 || riga.size() <= colonne) return riga;
    // A code is "[" and three digits, then "]": one beginning in the last
    // four columns would be cut.
    for (qsizetype inizio = std::max<qsizetype>(0, colonne - 4); inizio < colonne; ++inizio)
        if (codiceacavallo(riga, inizio, colonne)) return riga.left(inizio);
    return riga.left(colonne);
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
