#include "vat_deadlines/scadenzari.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/nomiconti.h"
#include "archives/progressivi.h"
#include "archives/scadenze.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

namespace {

struct Archivio {
    qint32& handle;
    void (*apri)();
    void (*chiudi)();
    qint16 numero;       // in erroriarchivi
    qint16 lettura;      // position of the read by key before a rewrite
    qint16 riscrittura;  // position of the rewrite
};

Archivio archivio(bool fornitori) {
    if (fornitori) return {hsf, aprisf, chiudisf, 19, 1805, 1806};
    return {hsd, aprisd, chiudisd, 17, 1801, 1802};
}

bool passa(const QString& datapagamento, const QString& tipo, Filtro f) {
    switch (f) {
    case Filtro::nessuno: return true;
    case Filtro::aperte: return datapagamento.isEmpty();
    case Filtro::aperterd: return datapagamento.isEmpty() && tipo == QLatin1String("rd");
    case Filtro::aperterb: return datapagamento.isEmpty() && tipo == QLatin1String("rb");
    }
    return false;
}

template <class R>
QString riga(const R& r, const QString& chiave, Coda coda, NomiConti& nomi) {
    QString s = rigascadenza(r.numerofattura, r.datafattura, nomi.nome(r.intestatario), r.importo, r.datascadenza);
    switch (coda) {
    case Coda::nessuna: break;
    case Coda::tipo: s += QLatin1Char(' ') + r.tipo; break;
    case Coda::variazione: {
        QString pagata = formattadata(chiaveadata(r.datapagamento));
        // An empty payment date converts to "//", whose number is zero.
        if (pagata.left(2).toInt() == 0) pagata = QString(10, QLatin1Char(' '));
        s += QLatin1Char(' ') + pagata + QString(9, QLatin1Char(' ')) + chiave;
        break;
    }
    case Coda::pagamento: s += QString(9, QLatin1Char(' ')) + chiave; break;
    }
    return s;
}

template <class R>
QStringList scansione(R& buffer, const QString& seek, const Scansione& s) {
    QStringList righe;
    NomiConti nomi;
    const Archivio a = archivio(s.fornitori);
    ui::impostapuntatore(ui::clessidra);
    a.apri();
    QString trovata, chiave;
    statoisam = VmxGet(a.handle, 5, 1, seek, trovata, chiave, buffer);
    if (statoisam == 0 && passa(buffer.datapagamento, buffer.tipo, s.filtro)) righe << riga(buffer, chiave, s.coda, nomi);
    for (indice = 0; indice < s.limite;) {
        statoisam = VmxGet(a.handle, 5, 2, QString(), trovata, chiave, buffer);
        if (statoisam != 0) break;
        if (!passa(buffer.datapagamento, buffer.tipo, s.filtro)) continue;
        righe << riga(buffer, chiave, s.coda, nomi);
        ++indice;
    }
    a.chiudi();
    ui::impostapuntatore(ui::normale);
    return righe;
}

// Reads the deadline `chiave` and rewrites it after `cambia` has set the
// write buffer. A failed read writes nothing.
template <class R, class F>
bool riscrivi(bool fornitori, R& letto, R& scritto, const QString& chiave, F cambia) {
    const Archivio a = archivio(fornitori);
    a.apri();
    QString trovata, primaria;
    statoisam = VmxGet(a.handle, 0, 1, chiave, trovata, primaria, letto);
    erroriarchivi(5, a.numero, a.lettura);
    bool fatto = false;
    if (statoisam == 0) {
        copiascadenza(letto, scritto);
        cambia(scritto);
        statoisam = VmxPut(a.handle, chiave, scritto, 2);
        erroriarchivi(4, a.numero, a.riscrittura);
        fatto = statoisam == 0;
    }
    a.chiudi();
    return fatto;
}

}  // namespace

QString inserisciscadenza(bool fornitori) {
    const Archivio a = archivio(fornitori);
    a.apri();
    if (statoisam != 0) return {};
    QString chiave;
    if (fornitori)
        chiave = inseriscinumerato(hsf, QStringLiteral("scafornrd"), codifica(bufsfw), {1143, 1144, 19, 1145});
    else
        chiave = inseriscinumerato(hsd, QStringLiteral("scaclird"), codifica(bufsdw), {1137, 1138, 17, 1139});
    a.chiudi();
    return chiave;
}

QString rigascadenza(const QString& numerofattura, const QString& datafattura, const QString& nome, double importo,
                     const QString& datascadenza) {
    const QString modello = euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###");
    // A number that fills its 14 columns or more still stands apart from the
    // name, so that the change window reads it back whole.
    QString cifre = formattanumero(importo, modello);
    cifre = cifre.size() < 14 ? cifre.rightJustified(14) : QLatin1Char(' ') + cifre;
    return numerofatturasei(numerofattura) + QLatin1Char(' ') +
           formattadata(chiaveadata(datafattura)) + QLatin1Char(' ') + nome.leftJustified(30, QLatin1Char(' '), true) +
           cifre + QLatin1Char(' ') +
           formattadata(chiaveadata(datascadenza));
}

QString numerofatturasei(const QString& numerofattura) {
    // Digits alone, the usual number: its value is the digits without their
    // leading zeros (no need to go through a double).
    QStringView cifre = QStringView(numerofattura).trimmed();
    if (!cifre.isEmpty() && cifre.size() <= 15 &&
        std::all_of(cifre.begin(), cifre.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        while (!cifre.isEmpty() && cifre.front() == u'0') cifre = cifre.mid(1);
        QString s;
        s.reserve(std::max<qsizetype>(6, cifre.size()));
        s += cifre;
        while (s.size() < 6) s += u' ';
        return s;
    }
    bool numerico = false;
    const double numero = numerofattura.trimmed().toDouble(&numerico);
    // A number is never cut: a wider one widens the line. A text keeps to its six columns.
    if (numerico) return formattanumero(numero, QStringLiteral("######")).leftJustified(6);
    return numerofattura.leftJustified(6, QLatin1Char(' '), true);
}

QStringList scansionescadenze(const QString& data, const Scansione& s) {
    const QString seek = dataa8cifre(data);
    return s.fornitori ? scansione(bufsfr, seek, s) : scansione(bufsdr, seek, s);
}

QString chiaveriga(const QString& riga) { return riga.right(8); }

ValoriVariazione valorivariazione(const QString& riga) {
    // From the end: key 8, 9 blanks, payment date 10, a blank, due date 10,
    // a blank; before them the amount, right-aligned after the name's 30
    // columns, with a blank before it (see rigascadenza).
    const int data = int(riga.size()) - 38;
    if (data < 1) return {};
    const QString importo = riga.left(data - 1).section(QLatin1Char(' '), -1);
    return {importoditesto(importo), importo, riga.mid(data, 10)};
}

bool controlladalla(QString& data) {
    if (data == mascheradata || data == QLatin1String("__/__/____")) data = oggi;
    QString controllo = data;
    return controlladata(controllo);
}

double importoditesto(const QString& testo) {
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

bool variascadenza(bool fornitori, const QString& chiave, double importo, const QString& datascadenza) {
    auto cambia = [&](auto& w) {
        w.importo = importo;
        w.datascadenza = datascadenza;
        w.chiaveconto = w.intestatario + datascadenza;
    };
    return fornitori ? riscrivi(true, bufsfr, bufsfw, chiave, cambia) : riscrivi(false, bufsdr, bufsdw, chiave, cambia);
}

bool eliminascadenza(bool fornitori, const QString& chiave) {
    const Archivio a = archivio(fornitori);
    a.apri();
    statoisam = VmxDelete(a.handle, chiave);
    const bool fatto = statoisam == 0;
    a.chiudi();
    return fatto;
}

namespace {

// The deadlines of one invoice through key 3, in key order, all read before
// anything is written: a walk never reads past a record it has changed.
template <class R>
bool scadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                     const QString& datafattura, qint16 archivio, qint16 posizione,
                     std::vector<std::pair<QString, R>>& trovate) {
    QString trovata, chiave;
    R r;
    qint16 stato = VmxGet(handle, 3, 1, intestatario, trovata, chiave, r);
    while (stato == 0 && r.intestatario == intestatario) {
        if (r.numerofattura == numerofattura && r.datafattura == datafattura) trovate.emplace_back(chiave, r);
        stato = VmxGet(handle, 3, 2, QString(), trovata, chiave, r);
    }
    if (stato != 0 && stato != 1) {
        statoisam = stato;
        erroriarchivi(5, archivio, posizione);
        return false;
    }
    return true;
}

bool elimina(qint32 handle, const QString& chiave, qint16 archivio, qint16 posizione) {
    statoisam = VmxDelete(handle, chiave);
    if (statoisam == 0) return true;
    erroriarchivi(6, archivio, posizione);
    return false;
}

template <class R>
bool eliminascadenzedi(qint32 handle, const QString& intestatario, const QString& numerofattura,
                       const QString& datafattura, qint16 archivio, qint16 posizione,
                       std::vector<ScadenzaPagata>* pagate, const ScadenzeProprie* proprie) {
    std::vector<std::pair<QString, R>> trovate;
    if (!scadenzefattura(handle, intestatario, numerofattura, datafattura, archivio, posizione, trovate))
        return false;
    std::vector<bool> proprio(trovate.size(), true);
    if (proprie) {
        std::vector<RataFattura> rate;
        for (const auto& [k, r] : trovate) rate.push_back({r.datascadenza, r.importo});
        proprio = scadenzeproprie(rate, *proprie);
    }
    for (std::size_t i = 0; i < trovate.size(); ++i) {
        if (!proprio[i]) continue;
        const auto& [k, r] = trovate[i];
        if (pagate && !r.datapagamento.isEmpty()) {
            pagate->push_back({k, r.datascadenza, r.datapagamento, r.importo});
        } else if (!elimina(handle, k, archivio, posizione)) {
            return false;
        }
    }
    statoisam = 0;
    return true;
}

template <class R>
bool riportapagamentidi(qint32 handle, const QString& intestatario, const QString& numerofattura,
                        const QString& datafattura, const std::vector<ScadenzaPagata>& pagate, qint16 archivio,
                        qint16 posizione) {
    for (const ScadenzaPagata& p : pagate) {
        QString trovata, chiave;
        R r;
        statoisam = VmxGet(handle, 0, 1, p.chiave, trovata, chiave, r);
        if (statoisam != 0) {
            erroriarchivi(5, archivio, posizione);
            return false;
        }
        if (r.intestatario == intestatario && r.numerofattura == numerofattura && r.datafattura == datafattura)
            continue;
        r.intestatario = intestatario;
        r.numerofattura = numerofattura;
        r.datafattura = datafattura;
        r.chiaveconto = intestatario + r.datascadenza;
        statoisam = VmxPut(handle, p.chiave, r, 2);
        if (statoisam != 0) {
            erroriarchivi(4, archivio, posizione);
            return false;
        }
    }
    statoisam = 0;
    return true;
}

// The register rows of party, number and date of a registration other than
// `numreg`, walked by key `chiave` from `inizio` while `dentro` holds.
template <class R, class D>
bool altrarighe(qint32 handle, qint16 chiave, const QString& inizio, D dentro, const QString& intestatario,
                const QString& numerofattura, const QString& datafattura, const QString& numreg) {
    QString trovata, primaria;
    R r;
    qint16 stato = VmxGet(handle, chiave, 1, inizio, trovata, primaria, r);
    while (stato == 0 && dentro(r)) {
        if (r.intestatario == intestatario && r.numerodocumento == numerofattura &&
            dataachiave(r.datadocumento) == datafattura && r.numreg != numreg)
            return true;
        stato = VmxGet(handle, chiave, 2, QString(), trovata, primaria, r);
    }
    return stato != 0 && stato != 1;
}

}  // namespace

std::vector<bool> scadenzeproprie(const std::vector<RataFattura>& trovate, const ScadenzeProprie& proprie) {
    const std::size_t n = trovate.size();
    // Which of the chosen ones are expected ones, one each, in key order.
    const auto attese = [&](const std::vector<bool>& scelte) {
        std::vector<bool> presa(proprie.attese.size(), false), abbinate(n, false);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < presa.size() && scelte[i]; ++j)
                if (!presa[j] && proprie.attese[j].datascadenza == trovate[i].datascadenza &&
                    Importo::dadouble(proprie.attese[j].importo) == Importo::dadouble(trovate[i].importo)) {
                    presa[j] = abbinate[i] = true;
                    break;
                }
        return abbinate;
    };
    const Importo totale = Importo::dadouble(proprie.totale);
    std::vector<bool> migliori;
    std::ptrdiff_t punti = -1;
    // A handful of deadlines share a key: every set of them is tried.
    if (n <= 16)
        for (quint32 insieme = 1; insieme < (quint32(1) << n); ++insieme) {
            Importo somma;
            std::vector<bool> scelte(n, false);
            for (std::size_t i = 0; i < n; ++i)
                if (insieme & (quint32(1) << i)) {
                    scelte[i] = true;
                    somma = somma + Importo::dadouble(trovate[i].importo);
                }
            if (somma != totale) continue;
            const std::vector<bool> abbinate = attese(scelte);
            if (const auto p = std::count(abbinate.begin(), abbinate.end(), true); p > punti) {
                punti = p;
                migliori = scelte;
            }
        }
    if (punti >= 0) return migliori;
    // None adds up: the expected ones alone.
    return attese(std::vector<bool>(n, true));
}

bool fatturacondivisa(qint32 registro, qint32 documenti, bool fornitori, const QString& intestatario,
                      const QString& numerofattura, const QString& datafattura, const QString& numreg) {
    const bool righe =
        fornitori ? altrarighe<recivaacquisti>(
                        registro, 5, intestatario, [&](const recivaacquisti& r) { return r.intestatario == intestatario; },
                        intestatario, numerofattura, datafattura, numreg)
                  : altrarighe<recivavendite>(
                        registro, 2, numerofattura,
                        [&](const recivavendite& r) { return r.numerodocumento == numerofattura; }, intestatario,
                        numerofattura, datafattura, numreg);
    if (righe || fornitori || documenti == 0) return righe;
    QString trovata, chiave;
    recdocumento d;
    qint16 stato = VmxGet(documenti, 6, 1, numerofattura, trovata, chiave, d);
    while (stato == 0 && d.numero[6] == numerofattura) {
        if (d.intestatario == intestatario && d.data[6] == datafattura && d.numreg != numreg) return true;
        stato = VmxGet(documenti, 6, 2, QString(), trovata, chiave, d);
    }
    return stato != 0 && stato != 1;
}

namespace {

bool eliminascadenzeinsieme(qint32 handle, const QString& intestatario, const QString& numerofattura,
                            const QString& datafattura, qint16 posizione, bool fornitori,
                            std::vector<ScadenzaPagata>* pagate, const ScadenzeProprie* proprie) {
    return fornitori ? eliminascadenzedi<recscadenzafornitore>(handle, intestatario, numerofattura, datafattura, 19,
                                                               posizione, pagate, proprie)
                     : eliminascadenzedi<recscadenzacliente>(handle, intestatario, numerofattura, datafattura, 17,
                                                             posizione, pagate, proprie);
}

}  // namespace

bool eliminascadenzefattura(qint32 handle, const QString& intestatario, const QString& numerofattura,
                            const QString& datafattura, qint16 posizione, bool fornitori,
                            std::vector<ScadenzaPagata>* pagate) {
    return eliminascadenzeinsieme(handle, intestatario, numerofattura, datafattura, posizione, fornitori, pagate,
                                  nullptr);
}

bool eliminascadenzeproprie(qint32 handle, qint32 registro, qint32 documenti, const QString& intestatario,
                            const QString& numerofattura, const QString& datafattura, const QString& numreg,
                            double totale, qint16 posizione, bool fornitori, std::vector<ScadenzaPagata>* pagate) {
    if (!fatturacondivisa(registro, documenti, fornitori, intestatario, numerofattura, datafattura, numreg))
        return eliminascadenzefattura(handle, intestatario, numerofattura, datafattura, posizione, fornitori, pagate);
    const ScadenzeProprie proprie{totale, scadenzeattese(intestatario, totale, datafattura)};
    return eliminascadenzeinsieme(handle, intestatario, numerofattura, datafattura, posizione, fornitori, pagate,
                                  &proprie);
}

bool riportapagamenti(qint32 handle, const QString& intestatario, const QString& numerofattura,
                      const QString& datafattura, const std::vector<ScadenzaPagata>& pagate, qint16 posizione,
                      bool fornitori) {
    return fornitori ? riportapagamentidi<recscadenzafornitore>(handle, intestatario, numerofattura, datafattura,
                                                                pagate, 19, posizione)
                     : riportapagamentidi<recscadenzacliente>(handle, intestatario, numerofattura, datafattura,
                                                              pagate, 17, posizione);
}

bool pagascadenza(bool fornitori, const QString& chiave, const QString& datapagamento) {
    auto cambia = [&](auto& w) { w.datapagamento = datapagamento; };
    return fornitori ? riscrivi(true, bufsfr, bufsfw, chiave, cambia) : riscrivi(false, bufsdr, bufsdw, chiave, cambia);
}
