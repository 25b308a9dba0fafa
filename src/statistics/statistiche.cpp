#include "statistics/statistiche.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/progressivi.h"
#include "archives/tracciati.h"
#include "archives/variabili.h"
#include "documents/posta.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "vat_deadlines/campidata.h"
#include "warehouse/stampamovimenti.h"

namespace {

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

// A movement of "mm" (`hmm`) in the order of key `numerochiave` (2: date),
// with the fields the statistics use.
qint16 leggimovimento(qint16 operazione, const QString& chiave, recmovimento& m, QString& primaria,
                      qint16 numerochiave = 2) {
    QString trovata;
    return VmxGet(hmm, numerochiave, operazione, chiave, trovata, primaria, m, &recmovimento::tipomovimento,
                  &recmovimento::datamovimento, &recmovimento::codicearticolo, &recmovimento::quantita,
                  &recmovimento::valore, &recmovimento::intestatario);
}
qint16 leggimovimento(qint16 operazione, const QString& chiave, recmovimento& m) {
    QString primaria;
    return leggimovimento(operazione, chiave, m, primaria);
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
        sommacomestampate(totalequantita, totalevalore, m.quantita, m.valore);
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
        erroriarchivi(5, numeroarchivio::movimenti, posizioneletturastatistiche);
    }
    return pagine.chiudi(chiusuramovimenti(cornice.regola, totalequantita, totalevalore));
}

bool cifranulla(double x) { return std::fabs(x) < 0.000001; }

namespace {

// Added exactly, as the article's own values are: a run's figures are the
// movements' sums, in whatever order they are read.
void aggiungicifre(Cifre& c, int segno, double quantita, double valore) {
    c.quantita = sommaadecimali({c.quantita, segno > 0 ? quantita : -quantita}, decimaliquantita);
    c.valore = sommaadecimali({c.valore, segno > 0 ? valore : -valore}, decimalivalori(euro == 1));
}

// Up to 15 bytes and their number.
struct Corto {
    quint64 parti[2];
    bool operator==(const Corto&) const = default;
};
size_t qHash(const Corto& c, size_t seme) { return qHashMulti(seme, c.parti[0], c.parti[1]); }

// The movements of a count read from their stored bytes: only the fields a
// count looks at, the dates and article codes decoded once each (found again
// by their bytes), never per movement; the same choice and sign as the
// decoded texts would give.
class Conteggio {
public:
    struct Giorno {
        QString data;
        bool fuori;   // after the end date
        bool dentro;  // within the period
    };
    struct Movimento {
        qint32 giorno;
        int segno;  // 0 not counted, 1 a sale, -1 a return
        double quantita, valore;
        QByteArrayView articolo;
    };

    Conteggio(const QString& inizio, const QString& fine, const QString& cliente)
        : inizio_(inizio), fine_(fine), cliente_(cliente) {
        recmovimento m;
        tracciati_dettaglio::numericampi(m, numeri_.data(), &recmovimento::tipomovimento,
                                         &recmovimento::datamovimento, &recmovimento::codicearticolo,
                                         &recmovimento::quantita, &recmovimento::valore, &recmovimento::intestatario);
        inizi_.resize(campi_.size());
    }

    // False when `dati` does not match the layout of "mm".
    bool leggi(QByteArrayView dati, Movimento& m) {
        VmxLettura l(dati);
        if (!l.scorri(campi_, inizi_.data())) return false;
        QByteArrayView tipo, data;
        posa(l, 0);
        l.vista(tipo);
        posa(l, 1);
        l.vista(data);
        m.giorno = giorno(data);
        const bool vendita = tipo == QByteArrayView("sc");
        m.segno = 0;
        if ((!vendita && tipo != QByteArrayView("rc")) || !giorni[size_t(m.giorno)].dentro) return true;
        if (!cliente_.isEmpty()) {
            QByteArrayView intestatario;
            posa(l, 5);
            l.vista(intestatario);
            if (intestatario != cliente8_ && QString::fromUtf8(intestatario) != cliente_) return true;
        }
        m.segno = vendita ? 1 : -1;
        posa(l, 2);
        l.vista(m.articolo);
        posa(l, 3);
        l.doppio(m.quantita);
        posa(l, 4);
        l.doppio(m.valore);
        return true;
    }

    // The number of a counted movement's article.
    qint32 articolo(const Movimento& m) {
        return numero(m.articolo, ultimoarticolo_, percortoarticolo_, perbytearticolo_, pertestoarticolo_, codici);
    }

    // Each article's sums, from what `cifre` held at its first movement.
    void aggiungi(qint32 articolo, int segno, double quantita, double valore, const CifreStatistica& cifre) {
        const size_t a = size_t(articolo);
        if (somme_.size() <= a) {
            somme_.resize(codici.size());
            toccate_.resize(codici.size(), 0);
        }
        if (!toccate_[a]) {
            somme_[a] = cifre.value(codici[a]);
            toccate_[a] = 1;
        }
        aggiungicifre(somme_[a], segno, quantita, valore);
    }
    void riporta(CifreStatistica& cifre) const {
        for (size_t a = 0; a < toccate_.size(); ++a)
            if (toccate_[a]) cifre[codici[a]] = somme_[a];
    }

    std::vector<Giorno> giorni;
    std::vector<QString> codici;

private:
    void posa(VmxLettura& l, int i) const { l.riposiziona(inizi_[size_t(numeri_[size_t(i)])]); }

    // The number of a text by its bytes; a new one is decoded and, should
    // other bytes give the same text, takes that text's number.
    qint32 numero(QByteArrayView b, std::pair<QByteArray, qint32>& ultimo, QHash<Corto, qint32>& percorto,
                  QHash<QByteArray, qint32>& perbyte, QHash<QString, qint32>& pertesto, std::vector<QString>& testi) {
        // The last one again costs no look-up.
        auto ricorda = [&](qint32 n) {
            ultimo.first.resize(b.size());
            if (!b.isEmpty()) std::memcpy(ultimo.first.data(), b.data(), size_t(b.size()));
            ultimo.second = n;
            return n;
        };
        if (ultimo.second >= 0 && QByteArrayView(ultimo.first) == b) return ultimo.second;
        // A short text is its own key, held in the hash's node: one look
        // into memory, not two.
        Corto corto{};
        if (b.size() < qsizetype(sizeof corto)) {
            if (!b.isEmpty()) std::memcpy(&corto, b.data(), size_t(b.size()));
            reinterpret_cast<char*>(&corto)[sizeof corto - 1] = char(b.size());
            if (auto c = percorto.constFind(corto); c != percorto.cend()) return ricorda(*c);
        }
        const QByteArray chiave = QByteArray::fromRawData(b.data(), b.size());
        auto i = perbyte.constFind(chiave);
        if (i == perbyte.cend()) {
            const QString testo = QString::fromUtf8(b);
            auto t = pertesto.constFind(testo);
            if (t == pertesto.cend()) {
                t = pertesto.insert(testo, qint32(testi.size()));
                testi.push_back(testo);
            }
            if (b.size() < qsizetype(sizeof corto)) {
                percorto.insert(corto, *t);
                return ricorda(*t);
            }
            i = perbyte.insert(b.toByteArray(), *t);
        }
        return ricorda(*i);
    }
    qint32 giorno(QByteArrayView b) {
        const size_t prima = testigiorno_.size();
        const qint32 g = numero(b, ultimogiorno_, percortogiorno_, perbytegiorno_, pertestogiorno_, testigiorno_);
        for (size_t i = prima; i < testigiorno_.size(); ++i) {
            const QString& d = testigiorno_[i];
            giorni.push_back({d, d > fine_, !(d < inizio_) && !(d > fine_)});
        }
        return g;
    }

    const QString inizio_, fine_, cliente_;
    const QByteArray cliente8_ = cliente_.toUtf8();
    const std::vector<VmxCampo>& campi_ = tracciati_dettaglio::campivmx<recmovimento>();
    std::array<int, 6> numeri_{-1, -1, -1, -1, -1, -1};
    std::vector<qsizetype> inizi_;
    std::pair<QByteArray, qint32> ultimogiorno_{QByteArray(), -1}, ultimoarticolo_{QByteArray(), -1};
    QHash<QByteArray, qint32> perbytegiorno_, perbytearticolo_;
    QHash<Corto, qint32> percortogiorno_, percortoarticolo_;
    QHash<QString, qint32> pertestogiorno_, pertestoarticolo_;
    std::vector<QString> testigiorno_;
    std::vector<Cifre> somme_;
    std::vector<char> toccate_;
};

// Where a walk of key 2 stands: the date cut to the key's 8 characters and
// the primary key, compared as the archive compares them (UTF-8 bytes).
struct PostoData {
    QByteArray data, primaria;
};
QByteArray chiavedata(const QString& data) { return data.left(8).toUtf8(); }

// Whether a day's key comes before every key a day after `fine` can have:
// `fine` in ASCII, and no longer than the key, orders the first 8 UTF-8 bytes
// of any text after it at or past its own key, so a day whose key is below
// that comes, in the order of key 2, before every movement dated after the
// end.
class PrimadellaFine {
public:
    explicit PrimadellaFine(const QString& fine)
        : chiave_(chiavedata(fine)),
          ascii_(fine.size() <= 8 && std::all_of(fine.begin(), fine.end(), [](QChar c) { return c.unicode() < 0x80; })) {}
    bool operator()(const QByteArray& chiave) const { return ascii_ && chiave < chiave_; }

private:
    const QByteArray chiave_;
    const bool ascii_;
};

// The rest of the count after `dopo`, as the walk of key 2 would go on: the
// archive read once in its stored order (primary key). The walk would stop
// at the first movement in the order of key 2 (date, then primary key)
// dated after `fine`: so do these. A movement of a day whose key comes
// before every day after the end (PrimadellaFine) is added as it is read;
// the few that share their key with the end are kept aside, put in the
// order of key 2 and added up to where the walk stops. Each sum is exact at
// its decimals (aggiungicifre), the same whatever the order of its
// addends: the very double of the walk, with no memory of the movements.
// False after a failed read (reported), the sums as the walk left them.
bool contanellordine(const PostoData& dopo, Conteggio& conteggio, const CifreStatistica& cifre,
                     const QString& fine) {
    struct Contato {
        qint32 giorno, ordine, articolo, segno;
        double quantita, valore;
    };
    std::vector<int> relazione;        // of each day's key to dopo.data: -1, 0, 1 (2 not yet known)
    std::vector<char> subito;          // each day's movements added as read
    std::vector<qint32> primofuori;    // each day's first movement dated after the end (-1 none)
    std::vector<Contato> contati;
    const PrimadellaFine primadellafine(fine);
    Conteggio::Movimento m;
    const std::string_view dopoprimaria(dopo.primaria.constData(), std::size_t(dopo.primaria.size()));
    bool letto = true;
    qint32 ordine = 0;
    // In short reads: a year of movements read so would keep every posting
    // of the other workstations waiting for the whole read. The print reads
    // no single moment (each article's sums are made as they stand).
    qint16 stato = VmxScorriBreve(hmm, [&](QByteArrayView primaria, QByteArrayView dati) {
        const qint32 questo = ordine++;
        if (!conteggio.leggi(dati, m)) {
            letto = false;
            return false;
        }
        const size_t giorno = size_t(m.giorno);
        if (relazione.size() <= giorno) {
            relazione.resize(conteggio.giorni.size(), 2);
            subito.resize(conteggio.giorni.size(), 0);
            primofuori.resize(conteggio.giorni.size(), -1);
        }
        if (relazione[giorno] == 2) {
            const QByteArray chiave = chiavedata(conteggio.giorni[giorno].data);
            const int c = chiave.compare(dopo.data);
            relazione[giorno] = c < 0 ? -1 : c > 0 ? 1 : 0;
            subito[giorno] = primadellafine(chiave) ? 1 : 0;
        }
        if (relazione[giorno] < 0 ||
            (relazione[giorno] == 0 &&
             std::string_view(primaria.data(), std::size_t(primaria.size())) <= dopoprimaria))
            return true;
        if (conteggio.giorni[giorno].fuori) {
            if (primofuori[giorno] < 0) primofuori[giorno] = questo;
            return true;
        }
        if (m.segno == 0) return true;
        if (subito[giorno])
            conteggio.aggiungi(conteggio.articolo(m), m.segno, m.quantita, m.valore, cifre);
        else
            contati.push_back({m.giorno, questo, conteggio.articolo(m), m.segno, m.quantita, m.valore});
        return true;
    });
    if (stato == 0 && !letto) stato = 7;
    if (stato != 0) {
        statoisam = stato;
        erroriarchivi(5, numeroarchivio::movimenti, posizioneletturastatistiche);
        return false;
    }
    // The days in key order; days whose keys meet share their place.
    const size_t quantigiorni = conteggio.giorni.size();
    primofuori.resize(quantigiorni, -1);
    std::vector<QByteArray> chiavigiorno(quantigiorni);
    for (size_t g = 0; g < quantigiorni; ++g) chiavigiorno[g] = chiavedata(conteggio.giorni[g].data);
    std::vector<qint32> perchiave(quantigiorni);
    for (size_t i = 0; i < perchiave.size(); ++i) perchiave[i] = qint32(i);
    std::sort(perchiave.begin(), perchiave.end(),
              [&](qint32 a, qint32 b) { return chiavigiorno[size_t(a)] < chiavigiorno[size_t(b)]; });
    std::vector<qint32> posto(quantigiorni);
    qint32 posti = 0;
    for (size_t i = 0; i < perchiave.size(); ++i) {
        if (i > 0 && chiavigiorno[size_t(perchiave[i])] != chiavigiorno[size_t(perchiave[i - 1])]) ++posti;
        posto[size_t(perchiave[i])] = posti;
    }
    // Where the walk would stop.
    std::pair<qint32, qint32> arresto{std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max()};
    for (size_t g = 0; g < primofuori.size(); ++g)
        if (primofuori[g] >= 0) arresto = std::min(arresto, std::pair<qint32, qint32>{posto[g], primofuori[g]});
    // Stored order is primary-key order: a stable placement by day gives
    // the order of key 2.
    std::vector<qint32> inizi(size_t(posti) + 2, 0);
    for (const Contato& c : contati) ++inizi[size_t(posto[size_t(c.giorno)]) + 1];
    for (size_t i = 1; i < inizi.size(); ++i) inizi[i] += inizi[i - 1];
    std::vector<qint32> ordinati(contati.size());
    for (size_t i = 0; i < contati.size(); ++i)
        ordinati[size_t(inizi[size_t(posto[size_t(contati[i].giorno)])]++)] = qint32(i);
    for (qint32 i : ordinati) {
        const Contato& c = contati[size_t(i)];
        if (std::pair<qint32, qint32>{posto[size_t(c.giorno)], c.ordine} >= arresto) break;
        conteggio.aggiungi(c.articolo, c.segno, c.quantita, c.valore, cifre);
    }
    return true;
}

}  // namespace

bool contacifre(const QString& inizio, const QString& fine, const QString& cliente, CifreStatistica& cifre,
                int passidata) {
    Conteggio conteggio(inizio, fine, cliente);
    Conteggio::Movimento m;
    QString trovata, primaria;
    auto leggi = [&](qint16 operazione, const QString& chiave) {
        QByteArrayView dati;
        qint16 stato = VmxGetVista(hmm, 2, operazione, chiave, trovata, primaria, dati);
        if (stato == 0 && !conteggio.leggi(dati, m)) stato = 7;
        return stato;
    };
    auto conta = [&] {
        if (m.segno != 0) conteggio.aggiungi(conteggio.articolo(m), m.segno, m.quantita, m.valore, cifre);
    };
    qint64 tutti = 0;
    if (passidata < 0) {
        qint64 nelperiodo = 0;
        qint16 stato = VmxQuanti(hmm, tutti);
        if (stato == 0) stato = VmxContaChiavi(hmm, 2, inizio, fine, tutti / 5 + 1, nelperiodo);
        if (stato != 0) {
            statoisam = stato;
            erroriarchivi(5, numeroarchivio::movimenti, posizioneletturastatistiche);
            return false;
        }
        passidata = nelperiodo * 5 > tutti ? 0 : std::numeric_limits<int>::max();
    }
    int letti = 0;
    qint16 stato = leggi(1, inizio);
    if (stato == 0) {
        conta();
        ++letti;
    }
    if (stato == 0 || stato == 1) {
        for (;;) {
            // A long period: the rest in one read of the archive in its
            // stored order.
            if (stato == 0 && letti >= passidata) {
                const bool fatto = contanellordine(
                    {chiavedata(conteggio.giorni[size_t(m.giorno)].data), primaria.toUtf8()}, conteggio, cifre, fine);
                conteggio.riporta(cifre);
                return fatto;
            }
            stato = leggi(2, QString());
            if (stato != 0) break;
            if (conteggio.giorni[size_t(m.giorno)].fuori) {
                stato = 1;
                break;
            }
            conta();
            ++letti;
        }
    }
    conteggio.riporta(cifre);
    if (stato == 1) return true;
    statoisam = stato;
    erroriarchivi(5, numeroarchivio::movimenti, posizioneletturastatistiche);
    return false;
}

namespace {

// The fields the listing of the totals prints or looks at.
struct Elencato {
    QString codice, descrizione, categoria;
};

// The listing of the totals, an article at a time in code order.
class Elencototali {
public:
    Elencototali(const Statistica& s, const SceltaStatistica& scelta, const CifreStatistica& cifre)
        : cornice_(cornicestatistica(s, scelta)), pagine_(paginemagazzino(cornice_)), cifre_(cifre) {}

    // An article with its figures (null: not counted).
    void articolo(const Elencato& a, const Cifre* c) {
        if (categoriafuoristampa(a.categoria) || !c) return;
        const double quantita = cifranulla(c->quantita) ? 0 : c->quantita;
        const double valore = cifranulla(c->valore) ? 0 : c->valore;
        if (quantita == 0 && valore == 0) return;
        pagine_.riga(rigatotali(a.codice, a.descrizione, quantita, valore));
        sommacomestampate(totalequantita_, totalevalore_, quantita, valore);
    }
    // Every article of `hma`, to the end.
    void finoallafine() { tutti(); }
    std::vector<QStringList> chiudi() {
        return pagine_.chiudi(chiusuramovimenti(cornice_.regola, totalequantita_, totalevalore_));
    }

private:
    // Every article of `hma`, in one read of the archive in code order (its
    // primary key), the three fields the listing looks at decoded from the
    // stored bytes: a walk would look each article up apart. A failed read
    // ends the listing with one report, what was listed staying.
    void tutti() {
        recarticolo a;
        Elencato e;
        bool letto = true;
        // In short reads, as the movements: no posting waits for the listing.
        qint16 stato = VmxScorriBreve(hma, [&](QByteArrayView primaria, QByteArrayView dati) {
            if (!decodifica(dati, a, &recarticolo::codice, &recarticolo::descrizione, &recarticolo::categoria)) {
                letto = false;
                return false;
            }
            if (categoriafuoristampa(a.categoria)) return true;
            auto c = cifre_.constFind(QString::fromUtf8(primaria));
            if (c == cifre_.cend()) return true;
            e.codice = a.codice;
            e.descrizione = a.descrizione;
            e.categoria = a.categoria;
            articolo(e, &*c);
            return true;
        });
        if (stato == 0 && !letto) stato = 7;
        if (stato != 0) {
            statoisam = stato;
            erroriarchivi(5, numeroarchivio::magazzino, posizioneelencostatistiche);
        }
    }

    const CorniceMagazzino cornice_;
    stampa::Pagine pagine_;
    const CifreStatistica& cifre_;
    double totalequantita_ = 0, totalevalore_ = 0;
};

}  // namespace

std::vector<QStringList> pagine_totali(const Statistica& s, const SceltaStatistica& scelta,
                                       const CifreStatistica& cifre) {
    Elencototali elenco(s, scelta, cifre);
    elenco.finoallafine();
    return elenco.chiudi();
}

void stampastatistica(const Statistica& s, const SceltaStatistica& scelta, bool anteprima) {
    ui::impostapuntatore(ui::clessidra);
    aprimm();
    const bool ma = s.corpo != CorpoStatistica::perarticolo;
    if (ma) aprima();
    std::vector<QStringList> pagine;
    if (s.corpo == CorpoStatistica::totali) {
        // The run's figures live in memory, from the count to the listing:
        // nothing else reads them, and writing them into every article
        // (a large shop's whole "ma" rewritten and synced) cost more than
        // the rest of the run. What was counted before a failed read is
        // printed.
        CifreStatistica cifre;
        contacifre(scelta.inizio, scelta.fine, scelta.soggetto, cifre);
        pagine = pagine_totali(s, scelta, cifre);
    } else {
        pagine = pagine_elenco(s, scelta);
    }
    stampapagine(pagine, anteprima);
    chiudimm();
    if (ma) chiudima();
    ui::impostapuntatore(ui::normale);
}
