#include "archives/nomiconti.h"

#include "archives/archivi.h"

#include <QSet>

namespace {

// An account code of up to seven Latin-1 characters (every code in practice)
// as one number, hashed and compared at once; 0 for any other.
quint64 codicebreve(const QString& codice) {
    if (codice.size() > 7) return 0;
    quint64 k = quint64(codice.size() + 1) << 56;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const char16_t c = codice[i].unicode();
        if (c > 0xFF) return 0;
        k |= quint64(c) << (8 * i);
    }
    return k;
}

}  // namespace

const QString* NomiConti::trova(const QString& codice, quint64 breve) const {
    if (breve) {
        auto it = brevi_.constFind(breve);
        return it != brevi_.cend() ? &*it : nullptr;
    }
    auto it = nomi_.constFind(codice);
    return it != nomi_.cend() ? &*it : nullptr;
}

const QString& NomiConti::metti(const QString& codice, quint64 breve, const QString& nome) {
    return breve ? *brevi_.insert(breve, nome) : *nomi_.insert(codice, nome);
}

const QString& NomiConti::nome(const QString& codice) {
    const quint64 breve = codicebreve(codice);
    if (const QString* n = trova(codice, breve)) return *n;
    recconto conto;
    QString trovata, primaria;
    VmxGet(hpc, 0, 1, codice, trovata, primaria, conto, &recconto::descrizione);
    return metti(codice, breve, conto.descrizione);
}

void NomiConti::leggi(const std::vector<QString>& codici) {
    std::vector<QString> mancanti;
    QSet<QString> visti;
    for (const QString& c : codici)
        if (!trova(c, codicebreve(c)) && !visti.contains(c)) {
            visti.insert(c);
            mancanti.push_back(c);
        }
    if (mancanti.empty()) return;
    recconto conto;
    const qint16 stato = VmxGetChiavi(hpc, mancanti, [&](const QString& codice, QByteArrayView dati) {
        conto.descrizione.clear();
        decodifica(dati, conto, &recconto::descrizione);
        metti(codice, codicebreve(codice), conto.descrizione);
    });
    // A code with no account is read once too, as by `nome`; after a failed
    // read the codes left are looked for one at a time by `nome`.
    if (stato != 0) return;
    for (const QString& c : mancanti)
        if (!trova(c, codicebreve(c))) metti(c, codicebreve(c), QString());
}
