#include "vat_deadlines/tabellaiva.h"

#include <algorithm>

#include "companies/archiviazienda.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"

QString codiceripetuto(const std::array<QString, slotiva>& codici) {
    for (int i = 0; i < slotiva; ++i) {
        if (codici[i].isEmpty()) continue;
        const QString maiuscolo = codici[i].toUpper();
        qint64 conteggio = 0;
        for (const QString& c : codici)
            if (c.toUpper() == maiuscolo) ++conteggio;
        if (conteggio > 1)
            return QStringLiteral("Il codice ") + codici[i] + QStringLiteral(" è stato inserito ") +
                   strnumero(conteggio) + QStringLiteral(" volte");
    }
    return {};
}

TabellaIva leggitabellaiva(qint16 posizionebase) {
    return leggitabellaiva([posizionebase](int n) { return static_cast<qint16>(posizionebase + n); });
}

TabellaIva leggitabellaiva(const std::function<qint16(int)>& posizione) {
    TabellaIva tabella;
    for (int n = 0; n < slotiva; ++n) {
        QString trovata, primaria;
        statoisam = VmxGet(hciva, 0, 1, chiaveslotiva(n), trovata, primaria, bufcivar);
        erroriarchivi(5, 9, posizione(n));
        // A slot that could not be read is shown free: filling it from the
        // buffer would repeat the previous slot's code on the next save.
        if (statoisam == 0) tabella[n] = bufcivar;
    }
    return tabella;
}

namespace {

// Inside the transaction of "civa": every slot, then the commit; the first
// failure rolls all back (its report waits for the end of the transaction).
bool scrivislot(const TabellaIva& tabella) {
    bool tutti = true;
    for (int n = 0; n < slotiva && tutti; ++n) {
        bufcivaw = tabella[n];
        statoisam = VmxPut(hciva, chiaveslotiva(n), bufcivaw, 0);
        tutti = statoisam == 0;
        erroriarchivi(4, 9, static_cast<qint16>(139 + n));
    }
    return chiuditransazione(tutti, 9, 163);
}

}  // namespace

bool registratabellaiva(const TabellaIva& tabella, const QStringList& caricati, UsoCodiceIva& uso) {
    uso = {};
    statoisam = bloccarecord(hciva, bloccotabellaiva);
    if (statoisam != 0) {
        erroriarchivi(4, 9, 139);
        return false;
    }
    // The codes the table holds now, read under the lock: a code another
    // workstation added since the window loaded counts too.
    uso = codiceivausato(codicitolti(caricati + codicitabellaiva(), tabella));
    if (!uso.letto || !uso.codice.isEmpty()) {
        VmxUnlock(hciva, bloccotabellaiva);
        statoisam = 0;
        return false;
    }
    statoisam = VmxBeginTrans({hciva});
    if (statoisam != 0) {
        VmxUnlock(hciva, bloccotabellaiva);
        erroriarchivi(4, 9, 139);
        return false;
    }
    // Released with the end of the transaction, before any report held in
    // it is shown.
    VmxUnlock(hciva, bloccotabellaiva);
    return scrivislot(tabella);
}

QString testoaliquota(double aliquota) {
    QString t = QString::number(aliquota, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QStringList codicitabellaiva() {
    QStringList codici;
    for (int n = 0; n < slotiva; ++n) {
        QString trovata, primaria;
        reccodiceiva r;
        if (VmxGet(hciva, 0, 1, chiaveslotiva(n), trovata, primaria, r, &reccodiceiva::codice) == 0 &&
            !r.codice.isEmpty())
            codici << r.codice;
    }
    return codici;
}

QStringList codicitolti(const QStringList& prima, const TabellaIva& dopo) {
    QStringList tolti;
    for (const QString& p : prima) {
        if (p.isEmpty() || tolti.contains(p)) continue;
        const bool resta = std::any_of(dopo.begin(), dopo.end(), [&p](const reccodiceiva& d) { return d.codice == p; });
        if (!resta) tolti << p;
    }
    return tolti;
}

QString testocodiceivausato(const UsoCodiceIva& uso) {
    QString dove = uso.dove;
    if (!uso.azienda.isEmpty())
        dove += QStringLiteral(" dell'azienda ") + uso.azienda + QStringLiteral(", anno ") + uso.anno;
    return QStringLiteral("Il codice iva ") + uso.codice + QStringLiteral(" è usato ") + dove +
           QStringLiteral(": non è possibile toglierlo dalla tabella o cambiarlo");
}
