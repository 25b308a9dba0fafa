#include "safekeeping/usoarchivicomuni.h"

#include <QFileInfo>
#include <QMap>

#include "companies/archiviazienda.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"

namespace {

// The year `anno` of company `azienda` a walk looks at; an archive whose
// file is not there is passed over when `assentevale`.
struct AnnoAzienda {
    const QString& anno;
    const QString& azienda;
    bool assentevale;
};

// Every record of the archive `codice` of year `a`, on a handle of its own,
// in one read of it, decoding only `campi`; `usa` gives the code it finds,
// "" none. False when the archive cannot be opened (reported).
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
    R r;
    VmxScorri(h, [&](QByteArrayView, QByteArrayView dati) {
        if (!decodifica(dati, r, campi...)) return false;
        trovato = usa(r);
        return trovato.isEmpty();
    });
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

// The walks over `aziende`, each year of each in turn until `trovato` says
// one found what it looks for or `letto` says an archive failed; `segna`
// names the company and year of the find. The working year is passed over
// when `saltalavoro`: the caller walked it first.
template <class F, class T, class S>
void pertuttiglianni(const std::vector<SlotAzienda>& aziende, bool saltalavoro, F&& walk, T&& fine, S&& segna) {
    for (const SlotAzienda& s : aziende) {
        if (fine()) break;
        for (const QString& anno : annidisponibili(s.codice)) {
            if (saltalavoro && s.codice == codazienda && anno == annolavoro) continue;
            walk(AnnoAzienda{anno, s.codice, true});
            if (fine()) {
                segna(s.nome.isEmpty() ? s.codice : s.nome, anno);
                break;
            }
        }
    }
}

// The first year of `aziende` (the working one left out when
// `saltalavoro`) naming a code of `codici`, in `uso` with its company and
// year; a failed read ends the walk.
void usoinanni(const QStringList& codici, const std::vector<SlotAzienda>& aziende, bool saltalavoro,
               UsoCodiceIva& uso) {
    pertuttiglianni(
        aziende, saltalavoro, [&](const AnnoAzienda& a) { usoinanno(codici, a, uso); },
        [&] { return !uso.letto || !uso.codice.isEmpty(); },
        [&](const QString& azienda, const QString& anno) {
            if (uso.codice.isEmpty()) return;
            uso.azienda = azienda;
            uso.anno = anno;
        });
}

}  // namespace

UsoCodiceIva codiceivausato(const QStringList& codici) {
    UsoCodiceIva uso;
    if (codici.isEmpty()) return uso;
    const bool lavoro = !codazienda.isEmpty() && !annolavoro.isEmpty();
    if (lavoro) usoinanno(codici, {annolavoro, codazienda, false}, uso);
    if (!uso.letto || !uso.codice.isEmpty()) return uso;
    // The table serves every company and year of the register: their
    // documents lose a code as much as the working year's do.
    std::vector<SlotAzienda> registro;
    for (const SlotAzienda& s : leggislot())
        if (!s.nome.isEmpty()) registro.push_back(s);
    usoinanni(codici, registro, lavoro, uso);
    return uso;
}

UsoCodiceIva codiceivausato(const QStringList& codici, const std::vector<SlotAzienda>& aziende) {
    UsoCodiceIva uso;
    if (codici.isEmpty()) return uso;
    usoinanni(codici, aziende, false, uso);
    return uso;
}

std::vector<SlotAzienda> aziendesuldisco(qint32 hregistro) {
    QMap<QString, SlotAzienda> aziende;
    for (const QString& a : VmxArchivi(dirdati)) {
        const QString codice = aziendadelfile(a);
        if (!codice.isEmpty()) aziende[codice] = {codice, {}, 0, true};
    }
    if (hregistro != 0)
        for (const SlotAzienda& s : leggislot(hregistro))
            if (aziende.contains(s.codice)) aziende[s.codice] = s;
    return {aziende.begin(), aziende.end()};
}

UsoCondizione condizioneusata(const QStringList& descrizioni, const std::vector<SlotAzienda>& aziende) {
    UsoCondizione uso;
    if (descrizioni.isEmpty()) return uso;
    QString tipo;
    const auto nomina = [&](const recconto& c) {
        if (c.pagamento.isEmpty() || !descrizioni.contains(c.pagamento)) return QString();
        tipo = c.tipo;
        return c.pagamento;
    };
    pertuttiglianni(
        aziende, false,
        [&](const AnnoAzienda& a) {
            if (!cercacodice<recconto>(a, "pc", uso.descrizione, nomina, &recconto::pagamento, &recconto::tipo))
                uso.letto = false;
        },
        [&] { return !uso.letto || !uso.descrizione.isEmpty(); },
        [&](const QString& azienda, const QString& anno) {
            if (uso.descrizione.isEmpty()) return;
            uso.azienda = azienda;
            uso.anno = anno;
        });
    if (!uso.descrizione.isEmpty())
        uso.conti = tipo == QLatin1String("c")   ? QStringLiteral("clienti")
                    : tipo == QLatin1String("f") ? QStringLiteral("fornitori")
                                                 : QStringLiteral("conti");
    return uso;
}

QString testocondizioneusata(const UsoCondizione& uso) {
    return QStringLiteral("La condizione di pagamento ") + uso.descrizione + QStringLiteral(" è usata dai ") +
           uso.conti + QStringLiteral(" dell'azienda ") + uso.azienda + QStringLiteral(", anno ") + uso.anno +
           QStringLiteral(": non è possibile eliminarla");
}

CondizioneTenuta::CondizioneTenuta(const QString& descrizione) : descrizione_(descrizione) {
    if (descrizione.isEmpty()) return;
    valida_ = false;
    const qint16 prima = statoisam;
    struct Ripristina {
        qint16 stato;
        ~Ripristina() { statoisam = stato; }
    } ripristina{prima};
    stato_ = VmxOpen(nomearchivio(QStringLiteral("cpag")), 0, 3, h_, QString::fromLatin1(VmxPassword));
    if (stato_ != 0) {
        h_ = 0;
        operazione_ = 2;
        posizione_ = 3726;
        return;
    }
    QString trovata, codice;
    reccondizionepagamento letto;
    if (VmxGet(h_, 1, 1, descrizione, trovata, codice, letto) != 0 || letto.descrizione != descrizione) return;
    stato_ = bloccarecord(h_, codice);
    if (stato_ != 0) {
        operazione_ = 5;
        posizione_ = 3727;
        return;
    }
    // Read again under the lock: a deletion may have ended meanwhile.
    QString primaria;
    valida_ = VmxGet(h_, 0, 1, codice, trovata, primaria, letto) == 0 && letto.descrizione == descrizione;
    if (valida_)
        codice_ = codice;
    else
        VmxUnlock(h_, codice);
}

CondizioneTenuta::~CondizioneTenuta() {
    if (!codice_.isEmpty()) VmxUnlock(h_, codice_);
    if (h_ != 0) VmxClose(h_);
}

void CondizioneTenuta::avvisa() const {
    if (valida_) return;
    if (stato_ != 0) {
        statoisam = stato_;
        erroriarchivi(operazione_, 20, posizione_);
        return;
    }
    ui::beep();
    ui::messaggio(QStringLiteral("La condizione di pagamento ") + descrizione_ +
                      QStringLiteral(" non risulta più registrata"),
                  ui::ok, ui::esclamazione, QStringLiteral("Errore"));
}
