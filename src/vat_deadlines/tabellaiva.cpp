#include "vat_deadlines/tabellaiva.h"

#include <algorithm>

#include "admin/archiviazienda.h"
#include "admin/registroaziende.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"

QString chiaveslotiva(int n) {
    return n == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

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

namespace {

// The year `anno` of company `azienda` a walk looks at; an archive whose
// file is not there is passed over when `assentevale`.
struct AnnoAzienda {
    const QString& anno;
    const QString& azienda;
    bool assentevale;
};

// Every record of the archive `codice` of year `a`, on a handle of its own,
// decoding only `campi`; `usa` gives the code it finds, "" none. False when
// the archive cannot be opened (reported).
template <Tracciato R, class F, class... M>
bool cercacodice(const AnnoAzienda& a, const char* codice, QString& trovato, F&& usa, M R::*... campi) {
    const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
    const QString nome = nomearchivio(v.codice, a.anno, a.azienda);
    qint32 h = 0;
    statoisam = VmxOpen(nome, 0, 3, h, QString::fromLatin1(VmxPassword));
    if (statoisam != 0) {
        if (a.assentevale && !archiviopresente(nome)) {
            statoisam = 0;
            return true;
        }
        erroriarchivi(2, v.numero, 2420);
        return false;
    }
    VmxBOF(h, 0);
    R r;
    QString chiave, primaria;
    while (trovato.isEmpty() && VmxGet(h, 0, 2, QString(), chiave, primaria, r, campi...) == 0) trovato = usa(r);
    VmxClose(h);
    return true;
}

// The walk of codiceivausato over one year of one company.
void usoinanno(const QStringList& codici, const AnnoAzienda& a, UsoCodiceIva& uso) {
    const auto tra = [&codici](const QString& c) { return !c.isEmpty() && codici.contains(c) ? c : QString(); };
    const auto inriga = [&](const auto& r) { return tra(r.codiceiva); };
    const auto indocumento = [&](const recdocumento& d) {
        for (size_t i = 1; i < d.codiceiva.size(); ++i)
            if (const QString c = tra(d.codiceiva[i]); !c.isEmpty()) return c;
        // Every document keeps the whole table in its slots: only a slot
        // with an amount uses its code.
        for (size_t j = 0; j < d.ivacodice.size(); ++j)
            if (d.ivaimponibile[j] != 0 && !tra(d.ivacodice[j]).isEmpty()) return d.ivacodice[j];
        return QString();
    };
    const auto passo = [&](bool letto, const char* dove) {
        if (!letto) uso.letto = false;
        if (!uso.codice.isEmpty() && uso.dove.isEmpty()) uso.dove = QString::fromUtf8(dove);
        return letto && uso.codice.isEmpty();
    };
    QString& c = uso.codice;
    passo(cercacodice<recarticolo>(a, "ma", c, inriga, &recarticolo::codiceiva), "negli articoli") &&
        passo(cercacodice<recdocumento>(a, "xx", c, indocumento, &recdocumento::codiceiva, &recdocumento::ivacodice,
                                        &recdocumento::ivaimponibile),
              "nei documenti") &&
        passo(cercacodice<recivavendite>(a, "iv", c, inriga, &recivavendite::codiceiva), "nei registri iva") &&
        passo(cercacodice<recivaacquisti>(a, "ia", c, inriga, &recivaacquisti::codiceiva), "nei registri iva") &&
        passo(cercacodice<recivacorrispettivi>(a, "ic", c, inriga, &recivacorrispettivi::codiceiva),
              "nei registri iva") &&
        passo(cercacodice<recrigaregistrazione>(a, "tt", c, inriga, &recrigaregistrazione::codiceiva),
              "nei registri iva");
}

}  // namespace

UsoCodiceIva codiceivausato(const QStringList& codici) {
    UsoCodiceIva uso;
    if (codici.isEmpty()) return uso;
    const bool lavoro = !codazienda.isEmpty() && !annolavoro.isEmpty();
    if (lavoro) usoinanno(codici, {annolavoro, codazienda, false}, uso);
    // The table serves every company and year of the register: their
    // documents lose a code as much as the working year's do.
    for (const SlotAzienda& s : leggislot()) {
        if (!uso.letto || !uso.codice.isEmpty()) break;
        if (s.nome.isEmpty()) continue;
        for (const QString& anno : annidisponibili(s.codice)) {
            if (lavoro && s.codice == codazienda && anno == annolavoro) continue;
            usoinanno(codici, {anno, s.codice, true}, uso);
            if (!uso.letto) break;
            if (!uso.codice.isEmpty()) {
                uso.azienda = s.nome;
                uso.anno = anno;
                break;
            }
        }
    }
    return uso;
}

QString testocodiceivausato(const UsoCodiceIva& uso) {
    QString dove = uso.dove;
    if (!uso.azienda.isEmpty())
        dove += QStringLiteral(" dell'azienda ") + uso.azienda + QStringLiteral(", anno ") + uso.anno;
    return QStringLiteral("Il codice iva ") + uso.codice + QStringLiteral(" è usato ") + dove +
           QStringLiteral(": non è possibile toglierlo dalla tabella o cambiarlo");
}
