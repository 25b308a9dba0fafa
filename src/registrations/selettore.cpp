#include "registrations/selettore.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"

namespace selettore {

namespace {

const QString testaacquisti = QStringLiteral(
    "Data reg.    Prot. Data fatt.   Descrizione                   Imponibile Cod.iva      Iva  altri importi");
const QString testavendite = QStringLiteral(
    "Data reg.   N.fatt.Data fatt.   Descrizione                   Imponibile Cod.iva      Iva  altri importi");
const QString testacorrispettivi = QStringLiteral(
    "Data reg.                       Descrizione                   Imponibile Cod.iva      Iva  altri importi");

// An amount as the list shows it; 0 blank.
QString importo(double v, bool altri) {
    if (v == 0) return {};
    if (euro == 1) return formattanumero(v, altri ? QStringLiteral("#####0.00") : QStringLiteral("######0.00"));
    return formattanumero(v, altri ? QStringLiteral("#########") : QStringLiteral("##########"));
}

// The name of a party code; blank, after the report, when it is not there.
QString nomeintestatario(const QString& codice) {
    QString trovata, chiave;
    recconto c;
    statoisam = VmxGet(hpc, 0, 1, codice, trovata, chiave, c, &recconto::descrizione);
    if (statoisam != 0) {
        erroriarchivi(5, 1, 802);
        return {};
    }
    return c.descrizione;
}

template <class R>
Voce voce(Registro reg, const R& r, const QString& numero, const QHash<QString, QString>& nomi) {
    Voce v;
    v.registro = reg;
    v.numreg = r.numreg;
    v.imponibile = r.imponibile;
    v.altriimporti = r.altriimporti;
    const auto letto = nomi.constFind(r.intestatario);
    const QString nome = r.intestatario.isEmpty() ? r.descrizione
                         : letto != nomi.cend() ? *letto
                                                : nomeintestatario(r.intestatario);
    const QString numerovisto = numero.trimmed().isEmpty() ? QString() : QString::number(qint64(valnumero(numero)));
    v.riga = riga(r.datareg, numerovisto, r.datadocumento, nome, r.imponibile, r.codiceiva, r.imposta,
                  r.altriimporti, r.numreg);
    return v;
}

Voce voce(const recivacorrispettivi& r) {
    Voce v;
    v.registro = Registro::corrispettivi;
    v.numreg = r.numreg;
    v.imponibile = r.imponibile;
    v.altriimporti = r.altriimporti;
    v.riga = riga(formattadata(chiaveadata(r.datareg)), {}, {}, r.descrizione, r.imponibile, r.codiceiva, r.imposta,
                  r.altriimporti, r.numreg);
    return v;
}

// One seek on the date index, then the next rows while they are of the day.
// A row left out is passed over by its origin alone, decoding nothing else.
template <class R, class Aggiungi>
void scorri(qint32 h, qint16 chiaveindice, const QString& chiave, qint16 lunghezzadata, bool soloorigine0,
            Aggiungi aggiungi) {
    QString trovata, primaria;
    QByteArrayView dati;
    R r;
    bool primo = true;  // the row the seek found
    // False when the row does not decode (status 7).
    const auto prendi = [&] {
        if constexpr (requires { r.origine; }) {
            if (soloorigine0) {
                if (!decodifica(dati, r, &R::origine)) return false;
                if (r.origine != 0) return true;
            }
        }
        if (!decodifica(dati, r)) return false;
        aggiungi(r, primo);
        return true;
    };
    statoisam = VmxGetVista(h, chiaveindice, 1, chiave, trovata, primaria, dati);
    if (statoisam == 0 && !prendi()) {
        statoisam = 7;
        return;
    }
    statoisam = 0;
    primo = false;
    while (statoisam == 0) {
        statoisam = VmxGetVista(h, chiaveindice, 2, QString(), trovata, primaria, dati);
        if (statoisam != 0) break;
        // The index holds the days in order: past the day, nothing more to list.
        if (QStringView(trovata).left(lunghezzadata) != chiave) break;
        if (!prendi()) statoisam = 7;
    }
}

// The day's rows of a register with parties, then their lines. The names of
// the parties are read together, in one short read of "pc"; a party not read
// so is looked for by its line as before, with its report, and (but on the
// line the seek found) ends the listing after that line, as when every line
// read its own party.
template <class R>
void elenca(Registro reg, qint32 h, qint16 chiaveindice, const QString& chiave, bool soloorigine0,
            QString R::*numero, std::vector<Voce>& voci) {
    std::vector<std::pair<R, bool>> righe;  // with whether the seek found it
    scorri<R>(h, chiaveindice, chiave, 8, soloorigine0, [&](const R& r, bool primo) { righe.emplace_back(r, primo); });
    std::vector<QString> codici;
    QSet<QString> visti;
    for (const auto& [r, primo] : righe)
        if (!r.intestatario.isEmpty() && !visti.contains(r.intestatario)) {
            visti.insert(r.intestatario);
            codici.push_back(r.intestatario);
        }
    QHash<QString, QString> nomi;
    if (!codici.empty()) {
        recconto c;
        VmxGetChiavi(hpc, codici, [&](const QString& codice, QByteArrayView dati) {
            if (decodifica(dati, c, &recconto::descrizione)) nomi.insert(codice, c.descrizione);
        });
    }
    for (const auto& [r, primo] : righe) {
        statoisam = 0;
        voci.push_back(voce(reg, r, r.*numero, nomi));
        if (statoisam != 0 && !primo) break;
    }
}

}  // namespace

QString intestazione(Registro r) {
    switch (r) {
    case Registro::acquisti: return testaacquisti;
    case Registro::vendite: return testavendite;
    case Registro::corrispettivi: return testacorrispettivi;
    }
    return {};
}

QString intestazioneiniziale() {
    QString t = testaacquisti;
    t.replace(QStringLiteral("altri importi"), QStringLiteral("Altri importi"));
    return t;
}

QString riga(const QString& datareg, const QString& numero, const QString& datadocumento, const QString& nome,
             double imponibile, const QString& codiceiva, double imposta, double altriimporti,
             const QString& numreg) {
    QString s;
    aggiungitesto(s, datareg, 10);
    aggiunginumero(s, numero, 8);
    s += QLatin1Char(' ');
    aggiungitesto(s, datadocumento, 10);
    s += QStringLiteral("   ");
    aggiungitesto(s, nome, 30);
    aggiunginumero(s, importo(imponibile, false), 10);
    s += QStringLiteral("    ");
    aggiungitesto(s, codiceiva, 3);
    aggiunginumero(s, importo(imposta, false), 11);
    aggiunginumero(s, importo(altriimporti, true), 11);
    s += QStringLiteral("      ");
    s += numreg;
    return s;
}

std::vector<Voce> scandisci(Registro reg, const QString& data) {
    std::vector<Voce> voci;
    const QString chiave = dataachiave(data);
    switch (reg) {
    case Registro::acquisti:
        apriia();
        elenca<recivaacquisti>(reg, hia, 14, chiave, false, &recivaacquisti::protocollo, voci);
        chiudiia();
        break;
    case Registro::vendite:
        apriiv();
        elenca<recivavendite>(reg, hiv, 13, chiave, true, &recivavendite::numerodocumento, voci);
        chiudiiv();
        break;
    case Registro::corrispettivi:
        apriic();
        scorri<recivacorrispettivi>(hic, 2, chiave, 8, false,
                                    [&](const recivacorrispettivi& r, bool) { voci.push_back(voce(r)); });
        chiudiic();
        break;
    }
    // All rows of one registration carry its date: the day holds them all.
    for (Voce& v : voci)
        for (const Voce& altra : voci)
            if (altra.numreg == v.numreg) {
                v.sommaimponibile += altra.imponibile;
                v.fuoriiva = v.fuoriiva || altra.altriimporti != 0;
            }
    return voci;
}

QString formarevisione(const Voce& v) {
    if (v.fuoriiva || v.altriimporti != 0) return QStringLiteral("mcyy2");
    if (v.registro == Registro::corrispettivi) return QStringLiteral("mcco2");
    const double segno = v.sommaimponibile != 0 ? v.sommaimponibile : v.imponibile;
    if (segno == 0) return {};
    const bool acquisti = v.registro == Registro::acquisti;
    if (segno > 0) return acquisti ? QStringLiteral("MCFA2") : QStringLiteral("mcfv2");
    return acquisti ? QStringLiteral("MCCA2") : QStringLiteral("mccv2");
}

QString codiceregistro(Registro r) {
    switch (r) {
    case Registro::acquisti: return QStringLiteral("1");
    case Registro::vendite: return QStringLiteral("2");
    case Registro::corrispettivi: return QStringLiteral("3");
    }
    return {};
}

namespace {
QMap<QString, AperturaRevisione>& forme() {
    static QMap<QString, AperturaRevisione> f;
    return f;
}
}  // namespace

void registraformarevisione(const QString& nome, AperturaRevisione apertura) { forme()[nome] = std::move(apertura); }

const AperturaRevisione* aperturarevisione(const QString& nome) {
    const auto i = forme().constFind(nome);
    return i == forme().cend() ? nullptr : &*i;
}

void azzeraformerevisione() { forme().clear(); }

}  // namespace selettore
