#include "vat_deadlines/tabellaiva.h"

#include <algorithm>

#include "archives/archivi.h"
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

bool scrivitabellaiva(const TabellaIva& tabella) {
    bool tutti = true;
    for (int n = 0; n < slotiva; ++n) {
        bufcivaw = tabella[n];
        statoisam = VmxPut(hciva, chiaveslotiva(n), bufcivaw, 0);
        if (statoisam != 0) tutti = false;
        erroriarchivi(4, 9, static_cast<qint16>(139 + n));
    }
    statoisam = VmxFlush(hciva);
    return tutti;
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

// Every record of the archive `codice` of the working year, on a handle of
// its own, decoding only `campi`; `usa` gives the code it finds, "" none.
// False when the archive cannot be opened (reported).
template <Tracciato R, class F, class... M>
bool cercacodice(const char* codice, QString& trovato, F&& usa, M R::*... campi) {
    const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
    qint32 h = 0;
    statoisam = VmxOpen(nomearchivio(v.codice), 0, 3, h, QString::fromLatin1(VmxPassword));
    if (statoisam != 0) {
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

}  // namespace

UsoCodiceIva codiceivausato(const QStringList& codici) {
    UsoCodiceIva uso;
    if (codici.isEmpty() || codazienda.isEmpty() || annolavoro.isEmpty()) return uso;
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
    passo(cercacodice<recarticolo>("ma", uso.codice, inriga, &recarticolo::codiceiva), "negli articoli") &&
        passo(cercacodice<recdocumento>("xx", uso.codice, indocumento, &recdocumento::codiceiva,
                                        &recdocumento::ivacodice, &recdocumento::ivaimponibile),
              "nei documenti") &&
        passo(cercacodice<recivavendite>("iv", uso.codice, inriga, &recivavendite::codiceiva), "nei registri iva") &&
        passo(cercacodice<recivaacquisti>("ia", uso.codice, inriga, &recivaacquisti::codiceiva), "nei registri iva") &&
        passo(cercacodice<recivacorrispettivi>("ic", uso.codice, inriga, &recivacorrispettivi::codiceiva),
              "nei registri iva") &&
        passo(cercacodice<recrigaregistrazione>("tt", uso.codice, inriga, &recrigaregistrazione::codiceiva),
              "nei registri iva");
    return uso;
}

QString testocodiceivausato(const UsoCodiceIva& uso) {
    return QStringLiteral("Il codice iva ") + uso.codice + QStringLiteral(" è usato ") + uso.dove +
           QStringLiteral(": non è possibile toglierlo dalla tabella o cambiarlo");
}
