/*
 * Keeps the dealings with the company register open on `hdataz`: listing names, finding a company
 * by name or code, and giving a slot to a new one. Single look-ups leave their record in
 * `bufdatazr` and their status in `statoisam`, while the walks read into locals. A new company
 * goes through `leggislot`, which takes a snapshot of register and disk, then `cercaslot`, which
 * picks from it, then `occupaslot`, which checks the pick again under a lock because the snapshot
 * may have aged.
 */
#include "companies/registroaziende.h"
#include "shell/avvio.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>

#include "archives/archivi.h"
#include "archives/variabili.h"

const QStringList& codiciaziende() {
    // Built at the first call and kept, so the reference handed out stays valid. 19 first letters
    // times 20 second letters give the 380 codes.
    static const QStringList codici = [] {
        const QString prime = QStringLiteral("ABCDEFGHILMNPQRSTUZ");
        const QString seconde = QStringLiteral("BCDEFGHILMNOPQRSTUVZ");
        QStringList c;
        for (QChar p : prime)
            for (QChar s : seconde) c << QString(p) + s;
        return c;
    }();
    return codici;
}

QStringList elencoaziende() {
    QStringList nomi;
    QString nome, codice;
    recazienda letto;
    // Back to the start of key 1, because the loop steps on from the current position. Whatever
    // nonzero status comes first ends the list.
    VmxBOF(hdataz, 1);
    // Free slots sort first under key 1 (empty name): pass over them.
    while (VmxGet(hdataz, 1, 2, QString(), nome, codice, letto) == 0)
        if (!letto.ragionesociale.isEmpty()) nomi << letto.ragionesociale;
    return nomi;
}

bool cercaazienda(const QString& nome, QString& codice) {
    if (nome.isEmpty()) {
        // No read is made here, so the status is set by hand: a caller would otherwise see that of
        // an earlier operation.
        statoisam = 1;
        return false;
    }
    QString trovata, primaria;
    statoisam = VmxGet(hdataz, 1, 1, nome, trovata, primaria, bufdatazr);
    // On failure `codice` keeps what the caller had in it.
    if (statoisam == 0) codice = primaria;
    return statoisam == 0;
}

bool leggiazienda(const QString& codice) {
    QString trovata, primaria;
    statoisam = VmxGet(hdataz, 0, 1, codice, trovata, primaria, bufdatazr);
    return statoisam == 0;
}

QStringList annidisponibili(const QString& codice) {
    // No archive opened and no reading of the folder, whatever it holds: a
    // year is there by its "ct" under its very name, a file of its own (no
    // link), whether or not it opens (the choice of one that does not open
    // says so).
    QStringList anni;
    for (int anno = 1990; anno <= 2030; ++anno) {
        const QString a = QString::number(anno);
        struct stat st;
        const QByteArray ct = QFile::encodeName(nomearchivio(QStringLiteral("ct"), a, codice) + QStringLiteral(".isd"));
        if (::lstat(ct.constData(), &st) == 0 && S_ISREG(st.st_mode)) anni << a;
    }
    return anni;
}

QString cercaslot(const std::vector<SlotAzienda>& slot, int& conteggio) {
    conteggio = 0;
    for (const auto& s : slot) {
        ++conteggio;
        if (s.nome.isEmpty() && s.usata == 0 && !s.suldisco) return s.codice;
    }
    // The count is not reset: with 380 slots and none fit in the first pass, a hit on the fifth
    // slot here returns with `conteggio` at 385.
    for (const auto& s : slot) {
        ++conteggio;
        if (s.nome.isEmpty() && !s.suldisco) return s.codice;
    }
    return QString();
}

QString aziendadelfile(const QString& archivio) {
    const VoceCatalogo* v = vocedelfile(archivio);
    if (!v || v->ambito == Ambito::installazione) return {};
    QString base = QFileInfo(archivio).fileName();
    if (v->ambito == Ambito::annoazienda) {
        // A year's archive starts with four digits, then the code: "2024ab..." loses "2024" and
        // gives "AB".
        bool cifre = false;
        base.left(4).toInt(&cifre);
        if (!cifre) return {};
        base.remove(0, 4);
    }
    const QString codice = base.left(2).toUpper();
    // Two letters are not enough: "AA" is refused, since no code has A as its second letter.
    return codiciaziende().contains(codice) ? codice : QString();
}

QStringList archividellazienda(const QString& codice) {
    QStringList archivi;
    // The pattern also matches names that hold the two letters elsewhere, so each one is checked
    // by `aziendadelfile`.
    for (const QString& a : VmxArchivi(dirdati, QStringLiteral("*") + codice + QStringLiteral("*.isd")))
        if (aziendadelfile(a) == codice) archivi << QFileInfo(a).fileName();
    return archivi;
}

std::vector<SlotAzienda> leggislot(qint32 hregistro) {
    // One listing of the folder for every slot.
    QSet<QString> suldisco;
    for (const QString& a : VmxArchivi(dirdati)) suldisco.insert(aziendadelfile(a));
    std::vector<SlotAzienda> slot;
    QString trovata, codice;
    recazienda letto;
    VmxBOF(hregistro, 0);
    while (VmxGet(hregistro, 0, 2, QString(), trovata, codice, letto) == 0)
        slot.push_back({codice, letto.ragionesociale, letto.usata, suldisco.contains(codice)});
    return slot;
}

bool occupaslot(const QString& codice, const recazienda& nuova) {
    while (VmxLock(hdataz, codice) != 0) {
    }
    QString trovata, primaria;
    recazienda ora;
    // A name in the record is what marks the slot as taken.
    const bool preso = VmxGet(hdataz, 0, 1, codice, trovata, primaria, ora) == 0 && !ora.ragionesociale.isEmpty();
    if (!preso) statoisam = VmxPut(hdataz, codice, nuova, 2);
    // Released after the write, so that another workstation taking the lock finds the name already
    // there.
    VmxUnlock(hdataz, codice);
    // True says that the slot was still free, not that the write succeeded: for that the caller
    // looks at `statoisam`.
    return !preso;
}

bool leggiwww(QString& nome) {
    QFile f(dirdati + QStringLiteral("www"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray tutto = f.readAll();
    if (tutto.isEmpty()) return false;
    QString riga = QString::fromUtf8(tutto);
    // Cuts at the first CR or LF, so both kinds of line end work: "ROSSI\r\n" is cut to five
    // characters.
    const qsizetype fine = riga.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (fine >= 0) riga.truncate(fine);
    nome = primocampo(riga);
    return true;
}

QStringList annidellazienda(const QString& nome, qint16 posizione) {
    QString codice;
    if (!cercaazienda(nome, codice)) {
        erroriarchivi(5, 3, posizione);
        return {};
    }
    return annidisponibili(codice);
}

void preparaelenco(QComboBox* elenco, const QString& nome) {
    elenco->setObjectName(nome);
    elenco->setEditable(false);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    elenco->setFont(f);
    // A default for company names; a narrower list sets its own length after this call.
    elenco->setMinimumContentsLength(40);
}
