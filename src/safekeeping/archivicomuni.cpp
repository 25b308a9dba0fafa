#include "safekeeping/archivicomuni.h"

#include <algorithm>
#include <map>

#include "companies/archiviazienda.h"
#include "safekeeping/usoarchivicomuni.h"
#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"

namespace {

template <class R>
std::map<QString, R> tuttiirecord(qint32 h) {
    std::map<QString, R> m;
    QString trovata, chiave;
    R r;
    VmxBOF(h, 0);
    while (VmxGet(h, 0, 2, QString(), trovata, chiave, r) == 0) m[chiave] = r;
    return m;
}

// Inside the transaction: `h` made to hold `dopo` in place of `prima`. The
// failing call's numbers go to `fallito`, reported once the transaction is
// over.
template <class R>
bool riscrivi(qint32 h, const std::map<QString, R>& prima, const std::map<QString, R>& dopo, qint16 archivio,
              PassoCreazione& fallito) {
    for (const auto& [chiave, r] : prima) {
        if (dopo.count(chiave)) continue;
        statoisam = VmxDelete(h, chiave);
        if (statoisam != 0) {
            fallito = {6, archivio, 3721};
            return false;
        }
    }
    for (const auto& [chiave, r] : dopo) {
        statoisam = VmxPut(h, chiave, r, 0);
        if (statoisam != 0) {
            fallito = {4, archivio, 3722};
            return false;
        }
    }
    return true;
}

// An archive of the folder and its copy from the backup, each on a handle of
// its own for the length of the merge.
struct Coppia {
    qint32 vivo = 0;
    qint32 copia = 0;
    ~Coppia() {
        if (vivo) VmxClose(vivo);
        if (copia) VmxClose(copia);
    }
};

// The records of `prima` that the backup's `dopo` lacks, by their name
// (`campo`), and that `cerca` (names, letto -> the first used, "" none)
// finds in use, put into `dopo` under the key `dove` gives them ("" none
// free). What was kept goes to `mantenuti`: `tenuti` followed by the names;
// with no room for one, `dopo` becomes `prima` whole and `senzaposto`
// followed by the names says so. One walk for each name found and one more;
// false when an archive could not be read.
template <class R, class C, class D>
bool tieniinuso(const std::map<QString, R>& prima, std::map<QString, R>& dopo, QString R::*campo, C cerca, D dove,
                const QString& tenuti, const QString& senzaposto, QStringList& mantenuti) {
    QStringList tolti;
    for (const auto& [chiave, r] : prima) {
        const QString& nome = r.*campo;
        const bool resta =
            std::any_of(dopo.begin(), dopo.end(), [&](const auto& d) { return d.second.*campo == nome; });
        if (!nome.isEmpty() && !resta && !tolti.contains(nome)) tolti << nome;
    }
    QStringList usati;
    while (!tolti.isEmpty()) {
        bool letto = true;
        const QString trovato = cerca(tolti, letto);
        if (!letto) return false;
        if (trovato.isEmpty()) break;
        usati << trovato;
        tolti.removeAll(trovato);
    }
    if (usati.isEmpty()) return true;
    for (const auto& [chiave, r] : prima) {
        if (!usati.contains(r.*campo)) continue;
        const QString d = dove(chiave);
        if (d.isEmpty()) {
            dopo = prima;
            mantenuti << senzaposto + usati.join(QStringLiteral(", "));
            return true;
        }
        dopo[d] = r;
    }
    mantenuti << tenuti + usati.join(QStringLiteral(", "));
    return true;
}

// The lowest free key of the form "0001" ... "2000" in `m`; "" none.
template <class R>
QString primacondizionelibera(const std::map<QString, R>& m) {
    for (int n = 1; n <= 2000; ++n)
        if (const QString c = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); !m.count(c)) return c;
    return {};
}

// Each shared archive of the folder and its copy from the backup, opened.
// False after a report.
bool apricoppie(const QString& cartella, const QString& aparte, const QStringList& codici,
                std::map<QString, Coppia>& coppie) {
    for (const QString& c : codici) {
        Coppia& k = coppie[c];
        const VoceCatalogo* v = vocecatalogo(c);
        statoisam = VmxOpen(cartella + c, 0, 3, k.vivo, QString::fromLatin1(VmxPassword));
        erroriarchivi(2, v->numero, 3720);
        if (statoisam != 0) return false;
        statoisam = VmxOpen(aparte + c, 0, 3, k.copia, QString::fromLatin1(VmxPassword));
        erroriarchivi(2, v->numero, 3720);
        if (statoisam != 0) return false;
    }
    return true;
}

// The names of the companies on the disk as the folder's register has them,
// read through the merge's own handle or, when the register is not merged,
// one of `proprio`.
std::vector<SlotAzienda> aziendeinuso(const QString& cartella, std::map<QString, Coppia>& coppie, Coppia& proprio) {
    qint32 registro = coppie.count(QStringLiteral("dataz")) ? coppie[QStringLiteral("dataz")].vivo : 0;
    if (registro == 0 && VmxOpen(cartella + QStringLiteral("dataz"), 0, 3, proprio.vivo,
                                 QString::fromLatin1(VmxPassword)) == 0)
        registro = proprio.vivo;
    return aziendesuldisco(registro);
}

// Postings look their VAT codes up under the table's lock: none of them may
// find a code the merge is about to drop.
struct BloccoTabellaIva {
    qint32 h = 0;
    void lascia() {
        if (h) VmxUnlock(h, bloccotabellaiva);
        h = 0;
    }
    ~BloccoTabellaIva() { lascia(); }
};

// Each archive's records before the merge and as it leaves them.
struct Unione {
    std::map<QString, recazienda> registroprima, registrodopo;
    std::map<QString, reccodiceiva> ivaprima, ivadopo;
    std::map<QString, reccondizionepagamento> cpagprima, cpagdopo;
};

// The register: the backup's, but each company on the disk that the backup
// does not bring keeps its name.
void unisciregistro(const Coppia& k, const std::vector<SlotAzienda>& aziende, const QStringList& delbackup,
                    Unione& u, QStringList& mantenuti) {
    u.registroprima = tuttiirecord<recazienda>(k.vivo);
    u.registrodopo = tuttiirecord<recazienda>(k.copia);
    QStringList tenute;
    for (const SlotAzienda& a : aziende) {
        const auto vivo = u.registroprima.find(a.codice);
        if (delbackup.contains(a.codice) || vivo == u.registroprima.end() || vivo->second.ragionesociale.isEmpty())
            continue;
        if (u.registrodopo[a.codice].ragionesociale == vivo->second.ragionesociale) continue;
        u.registrodopo[a.codice] = vivo->second;
        tenute << vivo->second.ragionesociale;
    }
    if (!tenute.isEmpty())
        mantenuti << QStringLiteral("Aziende mantenute nel registro: ") + tenute.join(QStringLiteral(", "));
}

// The VAT table: the backup's, with the codes still in use kept. A code kept
// goes back to its slot when the backup's is free there, else to the
// backup's first free slot. False when an archive could not be read.
bool unisciiva(const Coppia& k, const std::vector<SlotAzienda>& aziende, Unione& u, QStringList& mantenuti) {
    u.ivaprima = tuttiirecord<reccodiceiva>(k.vivo);
    u.ivadopo = tuttiirecord<reccodiceiva>(k.copia);
    auto& ivadopo = u.ivadopo;
    const auto libero = [&ivadopo](const QString& chiave) {
        const auto d = ivadopo.find(chiave);
        return d == ivadopo.end() || d->second.codice.isEmpty();
    };
    return tieniinuso(
        u.ivaprima, ivadopo, &reccodiceiva::codice,
        [&aziende](const QStringList& t, bool& letto) {
            const UsoCodiceIva uso = codiceivausato(t, aziende);
            letto = uso.letto;
            return uso.codice;
        },
        [&libero](const QString& chiave) {
            if (libero(chiave)) return chiave;
            for (int n = 0; n < slotiva; ++n)
                if (libero(chiaveslotiva(n))) return chiaveslotiva(n);
            return QString();
        },
        QStringLiteral("Codici iva mantenuti nella tabella: "),
        QStringLiteral("Tabella iva mantenuta com'era: nella tabella del backup non c'è posto per i codici in "
                       "uso "),
        mantenuti);
}

// The payment conditions: the backup's, with those still in use kept. A
// condition kept keeps its code when the backup has none under it. False
// when an archive could not be read.
bool uniscicondizioni(const Coppia& k, const std::vector<SlotAzienda>& aziende, Unione& u,
                      QStringList& mantenuti) {
    u.cpagprima = tuttiirecord<reccondizionepagamento>(k.vivo);
    u.cpagdopo = tuttiirecord<reccondizionepagamento>(k.copia);
    auto& cpagdopo = u.cpagdopo;
    return tieniinuso(
        u.cpagprima, cpagdopo, &reccondizionepagamento::descrizione,
        [&aziende](const QStringList& t, bool& letto) {
            const UsoCondizione uso = condizioneusata(t, aziende);
            letto = uso.letto;
            return uso.descrizione;
        },
        [&cpagdopo](const QString& chiave) {
            return cpagdopo.count(chiave) ? primacondizionelibera(cpagdopo) : chiave;
        },
        QStringLiteral("Condizioni di pagamento mantenute: "),
        QStringLiteral("Condizioni di pagamento mantenute com'erano: nel backup non c'è posto per quelle in uso "),
        mantenuti);
}

// The merged records written over the folder's archives in one transaction;
// the table's lock is released once the transaction holds it. False after a
// report.
bool scriviunione(const std::map<QString, Coppia>& coppie, BloccoTabellaIva& blocco, const Unione& u) {
    std::vector<qint32> handles;
    for (const auto& [c, k] : coppie) handles.push_back(k.vivo);
    statoisam = VmxBeginTrans(handles);
    blocco.lascia();
    erroriarchivi(4, 3, 3724);
    if (statoisam != 0) return false;
    PassoCreazione fallito;
    bool fatto = true;
    for (const auto& [c, k] : coppie) {
        if (!fatto) break;
        if (c == QLatin1String("dataz"))
            fatto = riscrivi(k.vivo, u.registroprima, u.registrodopo, 3, fallito);
        else if (c == QLatin1String("civa"))
            fatto = riscrivi(k.vivo, u.ivaprima, u.ivadopo, 9, fallito);
        else
            fatto = riscrivi(k.vivo, u.cpagprima, u.cpagdopo, 20, fallito);
    }
    if (!chiuditransazione(fatto, 3, 3725)) {
        if (!fatto) erroriarchivi(fallito.operazione, fallito.archivio, fallito.posizione);
        return false;
    }
    return true;
}

}  // namespace

bool unisciarchivicomuni(const QString& cartella, const QString& aparte, const QStringList& codici,
                         const QStringList& delbackup, QStringList& mantenuti) {
    const CartellaDati cd(cartella);
    std::map<QString, Coppia> coppie;
    if (!apricoppie(cartella, aparte, codici, coppie)) return false;
    Coppia proprio;
    const std::vector<SlotAzienda> aziende = aziendeinuso(cartella, coppie, proprio);
    BloccoTabellaIva blocco;
    const auto civa = coppie.find(QStringLiteral("civa"));
    if (civa != coppie.end()) {
        statoisam = bloccarecord(civa->second.vivo, bloccotabellaiva);
        erroriarchivi(4, 9, 3723);
        if (statoisam != 0) return false;
        blocco.h = civa->second.vivo;
    }
    Unione u;
    if (const auto k = coppie.find(QStringLiteral("dataz")); k != coppie.end())
        unisciregistro(k->second, aziende, delbackup, u, mantenuti);
    if (civa != coppie.end() && !unisciiva(civa->second, aziende, u, mantenuti)) return false;
    if (const auto k = coppie.find(QStringLiteral("cpag")); k != coppie.end() &&
        !uniscicondizioni(k->second, aziende, u, mantenuti))
        return false;
    return scriviunione(coppie, blocco, u);
}

SlotDaRiportare slotdariportare(const QString& cartella, const QString& aparte, const QString& azienda) {
    SlotDaRiportare r;
    Coppia k;
    statoisam = VmxOpen(cartella + QStringLiteral("dataz"), 0, 3, k.vivo, QString::fromLatin1(VmxPassword));
    erroriarchivi(2, 3, 3728);
    if (statoisam == 0) {
        statoisam = VmxOpen(aparte + QStringLiteral("dataz"), 0, 3, k.copia, QString::fromLatin1(VmxPassword));
        erroriarchivi(2, 3, 3728);
    }
    if (statoisam != 0) {
        r.letto = false;
        return r;
    }
    QString trovata, chiave;
    if (VmxGet(k.copia, 0, 1, azienda, trovata, chiave, r.slot) != 0 || r.slot.ragionesociale.isEmpty()) return r;
    const std::map<QString, recazienda> registro = tuttiirecord<recazienda>(k.vivo);
    const QString nome = r.slot.ragionesociale;
    if (const auto s = registro.find(azienda); s != registro.end() && !s->second.ragionesociale.isEmpty()) {
        if (s->second.ragionesociale != nome)
            r.rifiuto = QStringLiteral("Il posto %1 del registro delle aziende è ora dell'azienda %2: nessun archivio "
                                       "è stato ripristinato")
                            .arg(azienda, s->second.ragionesociale);
        return r;
    }
    for (const auto& [codice, s] : registro)
        if (s.ragionesociale == nome) {
            r.rifiuto = QStringLiteral("L'azienda %1 è ora nel registro delle aziende con il codice %2: nessun "
                                       "archivio è stato ripristinato")
                            .arg(nome, codice);
            return r;
        }
    r.riportare = true;
    return r;
}

bool riportaslot(const QString& cartella, const QString& azienda, const SlotDaRiportare& r, QStringList& mantenuti) {
    Coppia k;
    statoisam = VmxOpen(cartella + QStringLiteral("dataz"), 0, 3, k.vivo, QString::fromLatin1(VmxPassword));
    erroriarchivi(2, 3, 3729);
    if (statoisam != 0) return false;
    // A new company made meanwhile at another workstation may have taken
    // the slot: it keeps it.
    statoisam = bloccarecord(k.vivo, azienda);
    erroriarchivi(4, 3, 3729);
    if (statoisam != 0) return false;
    QString trovata, chiave;
    recazienda ora;
    const bool preso = VmxGet(k.vivo, 0, 1, azienda, trovata, chiave, ora) == 0 && !ora.ragionesociale.isEmpty();
    if (!preso) statoisam = VmxPut(k.vivo, azienda, r.slot, 0);
    VmxUnlock(k.vivo, azienda);
    if (preso) return true;
    erroriarchivi(4, 3, 3730);
    if (statoisam != 0) return false;
    mantenuti << QStringLiteral("Azienda riportata nel registro: ") + r.slot.ragionesociale;
    return true;
}
