#include "statistics/statistiche.h"

#include <QByteArrayView>
#include <QHash>

#include <cmath>
#include <cstring>
#include <utility>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "documents/posta.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "vat_deadlines/campidata.h"
#include "warehouse/stampamovimenti.h"

namespace {

constexpr qint16 archiviomagazzino = 14;
constexpr qint16 archiviomovimenti = 15;

const char* const venditeperarticolo =
    "Data       Cliente                         Città                         Quantità       Valore";
const char* const acquistiperarticolo =
    "Data       Fornitore                       Città                         Quantità       Valore";
const char* const movimentiperconto =
    "Data       Codice        Descrizione                         Quantità        Valore";
const char* const totaliperarticolo = "Codice        Descrizione                         Quantità        Valore";

QString modelloimporto13() { return euro == 1 ? QStringLiteral("##,###,##0.00") : QStringLiteral("#,###,###,###"); }

QString datamovimento(const recmovimento& m) { return formattadata(chiaveadata(m.datamovimento)); }

// The name and city of the parties a run prints, each account read once.
class Parti {
public:
    const std::pair<QString, QString>& parte(const QString& codice) {
        auto i = parti_.constFind(codice);
        if (i != parti_.cend()) return *i;
        recconto c;
        QString trovata, primaria;
        if (VmxGet(hpc, 0, 1, codice, trovata, primaria, c, &recconto::descrizione, &recconto::citta) != 0) c = {};
        return *parti_.insert(codice, {c.descrizione, c.citta});
    }

private:
    QHash<QString, std::pair<QString, QString>> parti_;
};

// The code and description of the articles a run prints, each read once; a
// movement whose article is gone shows its own code and no description.
class Articoli {
public:
    const std::pair<QString, QString>& articolo(const QString& codice) {
        auto i = articoli_.constFind(codice);
        if (i != articoli_.cend()) return *i;
        recarticolo a;
        QString trovata, primaria;
        std::pair<QString, QString> letto{codice, QString()};
        if (VmxGet(hma, 0, 1, codice, trovata, primaria, a, &recarticolo::codice, &recarticolo::descrizione) == 0)
            letto = {a.codice, a.descrizione};
        return *articoli_.insert(codice, letto);
    }

private:
    QHash<QString, std::pair<QString, QString>> articoli_;
};

// A movement of "mm" (`hmm`) in date order, with the fields the statistics use.
qint16 leggimovimento(qint16 operazione, const QString& chiave, recmovimento& m) {
    QString trovata, primaria;
    return VmxGet(hmm, 2, operazione, chiave, trovata, primaria, m, &recmovimento::tipomovimento,
                  &recmovimento::datamovimento, &recmovimento::codicearticolo, &recmovimento::quantita,
                  &recmovimento::valore, &recmovimento::intestatario);
}

}  // namespace

const std::vector<Statistica>& statistiche() {
    using C = CorpoStatistica;
    static const std::vector<Statistica> t{
        {"STVXART", "Venduto per articolo", "sc", "rc", C::perarticolo, true, "Codice:", "", "", 95, 18,
         "VENDUTO: ", venditeperarticolo},
        {"STAQXART", "Acquistato per articolo", "ca", "rf", C::perarticolo, true, "Codice:", "", "", 95, 20,
         "ACQUISTATO: ", acquistiperarticolo},
        {"STVXclix", "Venduto per cliente", "sc", "rc", C::perconto, true, "Cliente:", "ricerca2", "c", 83, 13,
         "VENDUTO CLIENTE: ", movimentiperconto},
        {"STAQXFOR", "Acquistato per fornitore", "ca", "rf", C::perconto, true, "Fornitore:", "ricerca3", "f", 83, 10,
         "ACQUISTATO FORNITORE: ", movimentiperconto},
        {"STAXCLI", "Venduto articoli per cliente", "sc", "rc", C::totali, true, "Cliente:", "ricerca2", "c", 90, 3,
         "VENDUTO CLIENTE: ", totaliperarticolo},
        {"STAXper", "Venduto articoli per periodo", "sc", "rc", C::totali, false, "", "", "", 90, 3,
         "VENDUTO ARTICOLI MAGAZZINO ", totaliperarticolo},
    };
    return t;
}

const Statistica& statistica(const QString& nome) {
    for (const Statistica& s : statistiche())
        if (nome == QLatin1String(s.nome)) return s;
    return statistiche().front();
}

int controllaperiodo(QString& dalla, QString& alla) {
    if (datavuota(dalla)) dalla = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    if (!controlladataanno(dalla)) return 2;
    if (datavuota(alla)) alla = dalla;
    if (!controlladataanno(alla)) return 3;
    return 0;
}

CorniceMagazzino cornicestatistica(const Statistica& s, const SceltaStatistica& scelta) {
    const QString parola = QString::fromUtf8(s.parola);
    const QString colonne = QString::fromUtf8(s.colonne);
    if (s.corpo != CorpoStatistica::totali) return cornicemagazzino(s.regola, s.spazi, parola + scelta.titolo, colonne);
    CorniceMagazzino c = cornicemagazzino(s.regola, s.spazi, parola, colonne);
    // The period stands in fixed columns: the name and the company are cut
    // to theirs.
    if (s.soggetto)
        aggiungitesto(c.intestazione, scelta.titolo, 30);
    else
        c.intestazione += QString(20, QLatin1Char(' '));
    c.intestazione += QStringLiteral("  Dalla data: ") + scelta.dalla;
    QString azienda;
    aggiungitesto(azienda, bufdatazr.ragionesociale, 40);
    azienda += QString(28, QLatin1Char(' ')) + QStringLiteral(" Alla data: ") + scelta.alla;
    c.azienda = azienda;
    return c;
}

QString rigaperarticolo(const recmovimento& m, const QString& nome, const QString& citta) {
    QString s = datamovimento(m);
    s += u' ';
    aggiungitesto(s, nome, 31);
    s += u' ';
    aggiungitesto(s, citta, 25);
    aggiunginumero(s, formattanumero(m.quantita, QStringLiteral("##,###,##0.00")), 13);
    aggiunginumero(s, formattanumero(m.valore, modelloimporto13()), 13);
    return s;
}

QString rigaperconto(const recmovimento& m, const QString& codice, const QString& descrizione) {
    QString s = datamovimento(m);
    s += u' ';
    aggiungitesto(s, codice, 14);
    aggiungitesto(s, descrizione, 30);
    aggiunginumero(s, formattanumero(m.quantita, QStringLiteral("###,###,##0.00")), 14);
    aggiunginumero(s, formattanumero(m.valore, modelloimporto13()), 14);
    return s;
}

QString rigatotali(const QString& codice, const QString& descrizione, double quantita, double valore) {
    QString s;
    aggiungitesto(s, codice, 14);
    aggiungitesto(s, descrizione, 30);
    aggiunginumero(s, formattanumero(quantita, QStringLiteral("###,###,##0.00")), 14);
    aggiunginumero(
        s, formattanumero(valore, euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###")),
        14);
    return s;
}

std::vector<QStringList> pagine_elenco(const Statistica& s, const SceltaStatistica& scelta, bool finoallafine) {
    const CorniceMagazzino cornice = cornicestatistica(s, scelta);
    stampa::Pagine pagine = paginemagazzino(cornice);
    const QLatin1String piu(s.piu), meno(s.meno);
    const bool perarticolo = s.corpo == CorpoStatistica::perarticolo;
    double totalequantita = 0, totalevalore = 0;
    Parti parti;
    Articoli articoli;
    recmovimento m;
    auto leggi = [&m](qint16 operazione, const QString& chiave) { return leggimovimento(operazione, chiave, m); };
    auto scelto = [&] {
        return (m.tipomovimento == piu || m.tipomovimento == meno) && m.datamovimento >= scelta.inizio &&
               m.datamovimento <= scelta.fine &&
               (perarticolo ? m.codicearticolo == scelta.soggetto : m.intestatario == scelta.soggetto);
    };
    auto riga = [&] {
        if (m.tipomovimento == meno) {
            m.quantita *= -1;
            m.valore *= -1;
        }
        totalequantita += m.quantita;
        totalevalore += m.valore;
        if (perarticolo) {
            const auto& [nome, citta] = parti.parte(m.intestatario);
            return rigaperarticolo(m, nome, citta);
        }
        const auto& [codice, descrizione] = articoli.articolo(m.codicearticolo);
        return rigaperconto(m, codice, descrizione);
    };
    // The movement the seek lands on is never followed by a page check.
    qint16 stato = leggi(1, scelta.inizio);
    if (stato == 0 && scelto()) pagine.aggiungi(riga());
    if (stato == 0 || stato == 1) {
        for (;;) {
            stato = leggi(2, QString());
            if (stato != 0) break;
            // Key order is date order: nothing after the end date is chosen.
            if (m.datamovimento > scelta.fine && !finoallafine) {
                stato = 1;
                break;
            }
            if (scelto()) pagine.riga(riga());
        }
    }
    if (stato != 1) {
        statoisam = stato;
        erroriarchivi(5, archiviomovimenti, posizioneletturastatistiche);
    }
    return pagine.chiudi(chiusuramovimenti(cornice.regola, totalequantita, totalevalore));
}

bool cifranulla(double x) { return std::fabs(x) < 0.000001; }

bool contacifre(const QString& inizio, const QString& fine, const QString& cliente, CifreStatistica& cifre) {
    recmovimento m;
    auto leggi = [&m](qint16 operazione, const QString& chiave) { return leggimovimento(operazione, chiave, m); };
    auto conta = [&] {
        const bool vendita = m.tipomovimento == u"sc";
        if ((!vendita && m.tipomovimento != u"rc") || m.datamovimento < inizio || m.datamovimento > fine ||
            (!cliente.isEmpty() && m.intestatario != cliente))
            return;
        Cifre& c = cifre[m.codicearticolo];
        if (vendita) {
            c.quantita += m.quantita;
            c.valore += m.valore;
        } else {
            c.quantita -= m.quantita;
            c.valore -= m.valore;
        }
    };
    qint16 stato = leggi(1, inizio);
    if (stato == 0) conta();
    if (stato == 0 || stato == 1) {
        for (;;) {
            stato = leggi(2, QString());
            if (stato != 0) break;
            if (m.datamovimento > fine) {
                stato = 1;
                break;
            }
            conta();
        }
    }
    if (stato == 1) return true;
    statoisam = stato;
    erroriarchivi(5, archiviomovimenti, posizioneletturastatistiche);
    return false;
}

namespace {

// The next at most `lotto` article codes of "ma" after `dopo` ("" from the
// first). False after a failed read (reported).
bool prossimicodici(qint32 handle, const QString& dopo, int lotto, std::vector<QString>& codici, bool& finito) {
    codici.clear();
    QString trovata, primaria;
    QByteArrayView dati;
    qint16 stato = 0;
    if (dopo.isEmpty())
        VmxBOF(handle, 0);
    else
        stato = VmxGetVista(handle, 0, 1, dopo, trovata, primaria, dati);
    // A seek that misses (the article went meanwhile) stands before the next.
    if (stato == 0 || stato == 1) {
        while (int(codici.size()) < lotto) {
            stato = VmxGetVista(handle, 0, 2, QString(), trovata, primaria, dati);
            if (stato != 0) break;
            codici.push_back(primaria);
        }
    }
    finito = stato == 1;
    if (stato == 0 || stato == 1) return true;
    statoisam = stato;
    erroriarchivi(5, archiviomagazzino, posizionescritturastatistiche);
    return false;
}

}  // namespace

bool memorizzacifre(const CifreStatistica& cifre, int lotto) {
    posta::Archivi a;
    if (!a.apri({"ma"})) {
        a.chiudi();
        return false;
    }
    bool fatto = true, finito = false;
    std::vector<QString> codici;
    QString ultimo;
    while (fatto && !finito) {
        fatto = prossimicodici(a.ma, ultimo, lotto, codici, finito);
        if (!fatto || codici.empty()) break;
        ultimo = codici.back();
        posta::Blocchi blocchi;
        for (const QString& codice : codici) {
            statoisam = bloccarecord(a.ma, codice);
            if (statoisam != 0) {
                // Not granted within the wait: this batch is given up before
                // anything of it is written, and the storing ends.
                const qint16 stato = statoisam;
                blocchi.rilascia();
                statoisam = stato;
                erroriarchivi(4, archiviomagazzino, posizionebloccostatistiche);
                fatto = false;
                break;
            }
            blocchi.presi.emplace_back(a.ma, codice);
        }
        if (!fatto) break;
        fatto = posta::transazione(
            a, blocchi,
            [&] {
                QString trovata, primaria;
                for (const QString& codice : codici) {
                    // Read under the lock, so that every other field stays as
                    // the last writer left it.
                    qint16 stato = VmxGet(a.ma, 0, 1, codice, trovata, primaria, bufmar);
                    if (stato == 1) continue;
                    if (stato != 0) {
                        statoisam = stato;
                        erroriarchivi(5, archiviomagazzino, posizionescritturastatistiche);
                        return false;
                    }
                    const Cifre c = cifre.value(codice);
                    if (std::memcmp(&bufmar.statquantita, &c.quantita, sizeof(double)) == 0 &&
                        std::memcmp(&bufmar.statvalore, &c.valore, sizeof(double)) == 0)
                        continue;
                    bufmar.statquantita = c.quantita;
                    bufmar.statvalore = c.valore;
                    bufmaw = bufmar;
                    stato = VmxPut(a.ma, codice, bufmaw, 2);
                    if (stato != 0) {
                        statoisam = stato;
                        erroriarchivi(4, archiviomagazzino, posizionescritturastatistiche);
                        return false;
                    }
                }
                return true;
            },
            archiviomagazzino, posizionescritturastatistiche);
    }
    const qint16 stato = statoisam;
    a.chiudi();
    statoisam = stato;
    return fatto;
}

std::vector<QStringList> pagine_totali(const Statistica& s, const SceltaStatistica& scelta,
                                       const CifreStatistica& cifre) {
    const CorniceMagazzino cornice = cornicestatistica(s, scelta);
    stampa::Pagine pagine = paginemagazzino(cornice);
    double totalequantita = 0, totalevalore = 0;
    QString trovata, primaria;
    recarticolo a;
    VmxBOF(hma, 0);
    qint16 stato = 0;
    for (;;) {
        stato = VmxGet(hma, 0, 2, QString(), trovata, primaria, a, &recarticolo::codice, &recarticolo::descrizione,
                       &recarticolo::categoria);
        if (stato != 0) break;
        if (categoriafuoristampa(a.categoria)) continue;
        auto i = cifre.constFind(primaria);
        if (i == cifre.cend()) continue;
        const double quantita = cifranulla(i->quantita) ? 0 : i->quantita;
        const double valore = cifranulla(i->valore) ? 0 : i->valore;
        if (quantita == 0 && valore == 0) continue;
        pagine.riga(rigatotali(a.codice, a.descrizione, quantita, valore));
        totalequantita += quantita;
        totalevalore += valore;
    }
    if (stato != 1) {
        statoisam = stato;
        erroriarchivi(5, archiviomagazzino, posizioneelencostatistiche);
    }
    return pagine.chiudi(chiusuramovimenti(cornice.regola, totalequantita, totalevalore));
}

void stampastatistica(const Statistica& s, const SceltaStatistica& scelta, bool anteprima) {
    ui::impostapuntatore(ui::clessidra);
    aprimm();
    const bool ma = s.corpo != CorpoStatistica::perarticolo;
    if (ma) aprima();
    std::vector<QStringList> pagine;
    if (s.corpo == CorpoStatistica::totali) {
        CifreStatistica cifre;
        // A count cut short by a failed read is printed, never stored.
        if (contacifre(scelta.inizio, scelta.fine, scelta.soggetto, cifre)) memorizzacifre(cifre);
        pagine = pagine_totali(s, scelta, cifre);
    } else {
        pagine = pagine_elenco(s, scelta);
    }
    stampapagine(pagine, anteprima);
    chiudimm();
    if (ma) chiudima();
    ui::impostapuntatore(ui::normale);
}
