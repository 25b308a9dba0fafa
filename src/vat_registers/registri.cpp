#include "vat_registers/registri.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "archives/aliquote.h"
#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/nomiconti.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "printing/pagine.h"
#include "vat_deadlines/sommeiva.h"

namespace {

const QChar sopra(0x00AF);

QString spazi(qsizetype n) { return QString(n, QLatin1Char(' ')); }

// A number written plainly: no leading blank, a point before decimals
// (12 -> "12", 4.5 -> "4.5"); "" for 0.
QString semplice(double v) { return v == 0 ? QString() : aliquotasenzaspazio(v); }

// An amount in its lire or euro pattern; in euro a zero is blanked where
// the register says so (the amount is tested, not its text).
QString importo(double v, bool ineuro, const QString& lire, const QString& inEuro, bool zerovuoto) {
    if (ineuro && zerovuoto && v == 0) return {};
    return formattanumero(v, ineuro ? inEuro : lire);
}
QString importo(Importo v, bool ineuro, const QString& lire, const QString& inEuro, bool zerovuoto) {
    return importo(v.adouble(), ineuro, lire, inEuro, zerovuoto);
}

// The sum of two amounts of a row, exact: 0,10 + 0,20 is 0,30.
Importo sommariga(double a, double b) { return Importo::dadouble(a) + Importo::dadouble(b); }

// The entries of one run: the slot table with a taxable and a VAT total
// each, then the codes no slot holds, summed exactly as the settlement sums
// them, so that a code whose month cancels to the cent is 0 and prints no
// line, and the totals agree with the settlement's.
using Voce = VoceIva;
using Voci = VociIva;

Voci leggivoci(qint16 posizionebase) { return vociiva(leggitabellaiva(posizionebase)); }

// The note of a row: the description of its VAT code, read once per code
// and run. A code the key misses is looked for in the table regardless of
// case (codes are unique so); one neither finds is reported at every row.
class Note {
public:
    Note(const Voci& voci, qint16 posizione) : voci_(voci), posizione_(posizione) {}

    QString nota(const QString& codice) {
        if (codice.isEmpty()) return {};
        auto it = memoria_.constFind(codice);
        if (it == memoria_.cend()) it = memoria_.insert(codice, cerca(codice));
        if (it->stato != 0) {
            statoisam = it->stato;
            erroriarchivi(5, 9, posizione_);
            statoisam = 0;
        }
        return it->nota;
    }

private:
    struct Trovata {
        QString nota;
        qint16 stato = 0;
    };
    Trovata cerca(const QString& codice) {
        reccodiceiva letto;
        QString trovata, primaria;
        const qint16 stato = VmxGet(hciva, 1, 1, codice, trovata, primaria, letto);
        if (stato == 0) return {letto.descrizione, 0};
        if (const quint32 insieme = slotdelcodice(voci_, codice))
            return {voci_[std::size_t(std::countr_zero(insieme))].slot.descrizione, 0};
        return {QString(), stato};
    }

    const Voci& voci_;
    qint16 posizione_;
    QHash<QString, Trovata> memoria_;
};

QStringList righeazienda(bool intestazione) {
    if (!intestazione) return {QString(), QString(), QString(), QString()};
    auto cella = [](const QString& t) {
        QString r;
        aggiungitesto(r, t, qMin<qsizetype>(t.size(), 97));
        return r;
    };
    return {cella(bufdatazr.ragionesociale), cella(bufdatazr.indirizzo), cella(bufdatazr.citta),
            cella(QStringLiteral("P.IVA ") + bufdatazr.partitaiva)};
}

// The progressive number of an entry, five digits at least.
void aggiungiprogressivo(QString& riga, qint64 n) {
    if (n < 0) {
        riga += QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        return;
    }
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, n).ptr;
    for (auto k = fine - cifre; k < 5; ++k) riga += u'0';
    riga += QLatin1String(cifre, fine - cifre);
}

// The amount patterns of the entry lines.
const QString cifre10 = QStringLiteral("##########"), euro10 = QStringLiteral("######0.00");
const QString cifre9 = QStringLiteral("#########"), euro9 = QStringLiteral("#####0.00");

// The three end lines of the rows, outside the count.
void righefinali(stampa::Pagine& pagine, const QString& lunga, const QString& totale) {
    pagine.aggiungifuoriconto(lunga);
    QString t = spazi(80) + QStringLiteral("Totale:");
    aggiunginumero(t, totale, 10);
    pagine.aggiungifuoriconto(t);
    pagine.aggiungifuoriconto(spazi(80) + QString(17, sopra));
}

// ---- sales and purchases -------------------------------------------------

struct Campi {
    QString mese, numero, datadocumento, numerodoc, intestatario, codiceiva, aliquota, datareg, descrizione;
    double imponibile = 0, imposta = 0, altriimporti = 0;
};

template <class R>
struct Genere;

template <>
struct Genere<recivavendite> {
    static constexpr bool acquisti = false;
    static constexpr qint16 chiave = 13, archivio = 5, basetabella = 777, nota = 803, lettura = 806;
    static void apri() { apriiv(); }
    static void chiudi() { chiudiiv(); }
    static qint32 handle() { return hiv; }
    // The fields the register prints of a row of the month.
    static bool riga(QByteArrayView dati, recivavendite& b) {
        return decodifica(dati, b, &recivavendite::mese, &recivavendite::numerodocumento,
                          &recivavendite::datadocumento, &recivavendite::intestatario, &recivavendite::imponibile,
                          &recivavendite::codiceiva, &recivavendite::aliquota, &recivavendite::imposta,
                          &recivavendite::datareg, &recivavendite::altriimporti, &recivavendite::descrizione);
    }
    static Campi campi(const recivavendite& b) {
        return {b.mese,        b.numerodocumento, b.datadocumento, QString(),  b.intestatario, b.codiceiva,
                b.aliquota,    b.datareg,         b.descrizione,   b.imponibile, b.imposta,    b.altriimporti};
    }
    static QStringList testata(const QString& mese) {
        return {QStringLiteral("REGISTRO IVA VENDITE ") + QStringLiteral("   Mese: ") + mese,
                QStringLiteral("N.    Data reg.   Fatt. Data") + spazi(61) + QStringLiteral("Importi  "),
                QStringLiteral("      Ragione sociale/Descrizione   Imponibile Aliq.  Imposta    Totale Note") +
                    spazi(12) + QStringLiteral("fuori iva")};
    }
    static QString salto() { return QStringLiteral("Salto fattura dal numero:"); }
};

template <>
struct Genere<recivaacquisti> {
    static constexpr bool acquisti = true;
    static constexpr qint16 chiave = 14, archivio = 6, basetabella = 807, nota = 833, lettura = 836;
    static void apri() { apriia(); }
    static void chiudi() { chiudiia(); }
    static qint32 handle() { return hia; }
    static bool riga(QByteArrayView dati, recivaacquisti& b) { return decodifica(dati, b); }
    static Campi campi(const recivaacquisti& b) {
        return {b.mese,      b.protocollo, b.datadocumento, b.numerodocumento, b.intestatario, b.codiceiva,
                b.aliquota,  b.datareg,    b.descrizione,   b.imponibile,      b.imposta,      b.altriimporti};
    }
    static QStringList testata(const QString& mese) {
        return {QStringLiteral("REGISTRO IVA ACQUISTI ") + QStringLiteral("   Mese: ") + mese,
                QStringLiteral("N.    Data Reg.   N.Prot. Data doc.   N.doc.") + spazi(46) +
                    QStringLiteral("Importi "),
                QStringLiteral("Ragione sociale/Descrizione         Imponibile Aliq.  Imposta     Totale Note") +
                    spazi(11) + QStringLiteral("fuori iva")};
    }
    static QString salto() { return QStringLiteral("Salto protocollo dal numero:"); }
};

// The gap between two numbers of the register, as its box words it.
QString testosalto(const QString& inizio, double da, double a) {
    auto str = [](double v) {
        const qint64 intero = qint64(v);
        return double(intero) == v ? strnumero(intero) : (v < 0 ? QString() : QStringLiteral(" ")) + semplice(v);
    };
    return inizio + str(da) + QStringLiteral("-") + str(a);
}

// The fixed lines of a register of sales or purchases: its rules and its
// two headings, the short one over the summary page.
struct Testate {
    QString lunga = QString(97, sopra);
    QString corta = QString(50, sopra);
    QString trattini = QString(97, QLatin1Char('-'));
    QStringList testa7, testa9;
};

template <class R>
Testate testate(const OpzioniRegistro& o) {
    Testate r;
    const QStringList t = Genere<R>::testata(mesi[std::size_t(o.mese)]);
    const QString titolo = spazi(23) + t[0] + QStringLiteral("  Anno: ") + annolavoro;
    r.testa7 = QStringList{r.lunga, titolo} + righeazienda(o.intestazione) + QStringList{r.lunga};
    r.testa9 = r.testa7 + QStringList{t[1], t[2]};
    return r;
}

// The rows of the month written in the register's order: each row's lines,
// the totals it adds to and the box of a gap in the numbering.
template <class R>
class Scrittura {
public:
    using G = Genere<R>;
    Scrittura(const OpzioniRegistro& o, Voci& voci, const Testate& t, stampa::Pagine& pagine, Registro& esito)
        : numero(o.primo - 1), e_(o.ineuro), t_(t), pagine_(pagine), esito_(esito), note_(voci, G::nota),
          somme_(voci) {}

    void scrivi(const Campi& c) {
        const QString& nome = c.intestatario.isEmpty() ? c.descrizione : nomi.nome(c.intestatario);
        const QString nota = note_.nota(c.codiceiva);
        somme_.aggiungi(c.codiceiva, c.aliquota, c.imponibile, c.imposta);
        fuoriiva = fuoriiva + Importo::dadouble(c.altriimporti);
        ++numero;
        const double ora = valnumero(c.numero);
        const bool nuovo = c.numero != precedente_;
        QString importi = rigaimporti(c, nome, nota);
        if (!precedente_.isEmpty() && nuovo) pagine_.aggiungi(t_.trattini);
        if (c.altriimporti == 0 && !nuovo) {
            // The continuation of the document: its amounts under the name's place.
            for (qsizetype i = 0; i < 36; ++i) importi[i] = u' ';
            pagine_.aggiungi(std::move(importi));
            --numero;
        } else {
            pagine_.aggiungi(rigadocumento(c, ora));
            pagine_.aggiungi(std::move(importi));
            if (c.altriimporti != 0) pagine_.aggiungi(t_.trattini);
        }
        controllasalto(ora, nuovo);
        precedente_ = c.numero;
        prima_ = ora;
        pagine_.controlla();
    }

    qint64 numero;     // the entry's progressive number
    Importo fuoriiva;  // the total of the amounts outside VAT
    NomiConti nomi;    // the parties' names, read a batch at a time

private:
    // The amounts of a row, under its name.
    QString rigaimporti(const Campi& c, const QString& nome, const QString& nota) const {
        QString importi;
        importi.reserve(97);
        importi.resize(6, u' ');
        aggiungitesto(importi, nome, 30);
        const QString aliquota = semplice(valnumero(c.aliquota));
        aggiunginumero(importi, importo(c.imponibile, e_, cifre10, euro10, true), 10);
        if constexpr (G::acquisti) {
            importi += spazi(2);
            aggiunginumerosinistra(importi, aliquota, 3);
        } else {
            importi += QLatin1Char(' ');
            aggiunginumero(importi, aliquota, 4);
        }
        aggiunginumero(importi, importo(c.imposta, e_, cifre10, euro10, true), 10);
        aggiunginumero(importi, importo(sommariga(c.imponibile, c.imposta), e_, cifre10, euro10, true), 10);
        importi += QLatin1Char(' ');
        aggiungitesto(importi, nota, 15);
        aggiunginumero(importi, importo(c.altriimporti, e_, cifre9, euro9, true), 10);
        return importi;
    }

    // The line that opens a document: its entry number, dates and numbers.
    QString rigadocumento(const Campi& c, double ora) const {
        QString documento;
        documento.reserve(G::acquisti ? 43 : 34);
        aggiungiprogressivo(documento, numero);
        documento += QLatin1Char(' ');
        aggiungitesto(documento, c.datareg, 10);
        if constexpr (G::acquisti) {
            aggiunginumero(documento, formattanumero(ora, QStringLiteral("#####")), 6);
            documento += spazi(4);
            aggiungitesto(documento, c.datadocumento, 10);
            aggiunginumero(documento, semplice(valnumero(c.numerodoc)), 7);
        } else {
            documento += spazi(2);
            aggiunginumero(documento, semplice(ora), 5);
            documento += QLatin1Char(' ');
            aggiungitesto(documento, c.datadocumento, 10);
        }
        return documento;
    }

    // A number that does not follow the one before: its box, where it is met.
    void controllasalto(double ora, bool nuovo) {
        if (ora == 0 || prima_ <= 0 || !nuovo || prima_ + 1 == ora) return;
        const QString salto = testosalto(G::salto(), prima_, ora);
        esito_.salti << salto;
        ui::messaggio(salto, ui::ok, ui::informazione, QStringLiteral("Vesko"));
    }

    const bool e_;
    const Testate& t_;
    stampa::Pagine& pagine_;
    Registro& esito_;
    QString precedente_ = QStringLiteral("0");
    double prima_ = 0;  // the number `precedente_` reads as
    Note note_;
    SommeIva somme_;
};

// The year's rows in one read of the archive in its stored order, the month
// alone looked at in each; the month's rows kept as stored with their value
// of the register's key, then put in the key's order: a walk of the key
// would look each row of the year up apart. No box shows while the archive
// is being read. The status of the read.
template <class R>
qint16 scrivimese(Scrittura<R>& s, const QString& mesetesto) {
    using G = Genere<R>;
    struct Tenuta {
        std::size_t dati, lunghezza, valore, lunghezzavalore;  // in `byte`
    };
    std::string byte;
    std::vector<Tenuta> tenute;
    R b;
    bool letto = true;
    qint16 stato = VmxScorri(G::handle(), G::chiave, [&](QByteArrayView, QByteArrayView valore, QByteArrayView dati) {
        if (!decodifica(dati, b, &R::mese)) {
            letto = false;
            return false;
        }
        if (b.mese != mesetesto) return true;
        tenute.push_back({byte.size(), std::size_t(dati.size()), byte.size() + std::size_t(dati.size()),
                          std::size_t(valore.size())});
        byte.append(dati.data(), std::size_t(dati.size()));
        byte.append(valore.data(), std::size_t(valore.size()));
        return true;
    });
    if (stato == 0 && !letto) stato = 7;
    // Stored order is primary-key order: a stable sort by the key's value
    // gives the key's order, (value, primary key), as the archive compares
    // them (UTF-8 bytes).
    auto valore = [&byte](const Tenuta& t) { return std::string_view(byte.data() + t.valore, t.lunghezzavalore); };
    std::stable_sort(tenute.begin(), tenute.end(), [&](const Tenuta& x, const Tenuta& y) { return valore(x) < valore(y); });
    // Then a batch at a time: the parties named in one read of "pc", the
    // rows written in order.
    std::vector<R> lotto(256);
    std::vector<QString> codici;
    for (std::size_t primo = 0; primo < tenute.size(); primo += lotto.size()) {
        const std::size_t quanti = std::min(lotto.size(), tenute.size() - primo);
        codici.clear();
        for (std::size_t i = 0; i < quanti; ++i) {
            // Checked whole against the layout when its month was read.
            const Tenuta& t = tenute[primo + i];
            G::riga(QByteArrayView(byte.data() + t.dati, qsizetype(t.lunghezza)), lotto[i]);
            if (!lotto[i].intestatario.isEmpty()) codici.push_back(lotto[i].intestatario);
        }
        s.nomi.leggi(codici);
        for (std::size_t i = 0; i < quanti; ++i) s.scrivi(G::campi(lotto[i]));
    }
    return stato;
}

// An amount of the summary, in the summary's pattern.
QString totale(Importo v, bool e, bool zerovuoto) {
    return importo(v, e, QStringLiteral("##,###,###,###"), QStringLiteral("###,###,##0.00"), zerovuoto);
}

// The purchases' summary page: the settlement's classes. A rate-0 entry that
// carries VAT goes with the rates, so every VAT printed is in a total and the
// deductible VAT is the settlement's.
void riepilogoacquisti(std::vector<QStringList>& pp, const Testate& t, const Voci& voci, bool e) {
    pp.push_back(t.testa7 + QStringList{QStringLiteral("  ")});
    QStringList& p = pp.back();
    const QString testagruppo = QStringLiteral("Aliquota             Imponibile       Imposta");
    struct Gruppo {
        QString titolo;
        bool (*scelta)(const VoceIva&);
        bool zerovuoto;
    };
    const Gruppo gruppi[] = {{QStringLiteral("IVA NORMALE"), detraibile, false},
                             {QStringLiteral("IVA INDETRAIBILE"), indetraibile, true}};
    for (const Gruppo& g : gruppi) {
        if (g.scelta == indetraibile) p << QStringLiteral("  ") << QStringLiteral("  ");
        p << g.titolo << testagruppo;
        Importo imponibile, imposta;
        for (const Voce& v : voci) {
            if (!g.scelta(v)) continue;
            p << rigacodice(v.slot, {totale(v.imponibile, e, g.zerovuoto), totale(v.imposta, e, g.zerovuoto)});
            imponibile = imponibile + v.imponibile;
            imposta = imposta + v.imposta;
        }
        p << t.corta << rigatotale(17, {totale(imponibile, e, g.zerovuoto), totale(imposta, e, g.zerovuoto)})
          << t.corta;
    }
    p << QStringLiteral("  ") << QStringLiteral("  ") << QStringLiteral("ESENTE - NON SOGGETTO")
      << QStringLiteral("Articolo           Imponibile  ");
    Importo esenti;
    for (const Voce& v : voci) {
        if (!esente(v)) continue;
        p << rigadescrizione(v.slot.descrizione, 15,
                             {formattanumero(v.imponibile.adouble(), e ? QStringLiteral("###,###,##0.00")
                                                             : QStringLiteral("##,###,###,###"))});
        esenti = esenti + v.imponibile;
    }
    p << t.corta << rigatotale(15, {totale(esenti, e, true)}) << t.corta;
}

// The sales' totals by rate, on a page of their own when the last one holds
// `contatore` lines and too few are left.
void riepilogovendite(std::vector<QStringList>& pp, int contatore, const Testate& t, const Voci& voci, bool e) {
    if (contatore > righepagina - 15) pp.push_back(t.testa7 + QStringList{QString()});
    QStringList& p = pp.back();
    p << QStringLiteral("T O T A L I") << QStringLiteral("Aliquota             Imponibile       Imposta");
    Importo imponibile, imposta;
    for (const Voce& v : voci) {
        if (!consomme(v)) continue;
        p << rigacodice(v.slot, {totale(v.imponibile, e, true), totale(v.imposta, e, true)});
        imponibile = imponibile + v.imponibile;
        imposta = imposta + v.imposta;
    }
    p << t.corta << rigatotale(17, {totale(imponibile, e, true), totale(imposta, e, true)}) << t.corta;
}

// The register of the month: the rows read and written, the end lines, the
// summary. A failed read is reported after the rows read before it.
template <class R>
Registro registro(const OpzioniRegistro& o) {
    using G = Genere<R>;
    Voci voci = leggivoci(G::basetabella);
    const Testate t = testate<R>(o);
    stampa::Pagine pagine(righepagina, [&](int) { return t.testa9; }, {t.lunga});
    Registro esito;
    Scrittura<R> s(o, voci, t, pagine, esito);

    G::apri();
    bool completo = statoisam == 0;
    if (completo) {
        const qint16 stato = scrivimese(s, QStringLiteral("%1").arg(o.mese, 2, 10, QLatin1Char('0')));
        statoisam = stato;
        if (stato != 0) {
            erroriarchivi(5, G::archivio, G::lettura);
            completo = false;
        }
    }
    G::chiudi();

    righefinali(pagine, t.lunga,
                importo(s.fuoriiva, o.ineuro, QStringLiteral("#########0"), QStringLiteral("######0.00"), false));
    const int contatore = pagine.righe();
    esito.pagine = pagine.chiudi();
    if constexpr (G::acquisti)
        riepilogoacquisti(esito.pagine, t, voci, o.ineuro);
    else
        riepilogovendite(esito.pagine, contatore, t, voci, o.ineuro);
    esito.ultimo = s.numero;
    esito.completo = completo;
    return esito;
}

}  // namespace

Registro registrovendite(const OpzioniRegistro& o) { return registro<recivavendite>(o); }

Registro registroacquisti(const OpzioniRegistro& o) { return registro<recivaacquisti>(o); }

Registro registrocorrispettivi(const OpzioniRegistro& o) {
    const bool e = o.ineuro;
    Voci voci = leggivoci(837);
    const QString lunga(97, sopra);
    const QString titolo = spazi(17) + QStringLiteral("REGISTRO IVA CORRISPETTIVI  ") + QStringLiteral(" Mese: ") +
                           mesi[std::size_t(o.mese)] + QStringLiteral("  Anno: ") + annolavoro;
    const QStringList testa7 = QStringList{lunga, titolo} + righeazienda(o.intestazione) + QStringList{lunga};
    const QStringList testa8 =
        testa7 + QStringList{QStringLiteral("Data   Descrizione                  Imponibile Aliq. Imposta    Totale  "
                                            "Note            Fuori Iva")};
    stampa::Pagine pagine(righepagina, [&](int) { return testa8; }, {lunga});
    Registro esito;
    const QString mesetesto = QStringLiteral("%1").arg(o.mese, 2, 10, QLatin1Char('0'));
    Importo fuoriiva;
    Note note(voci, 862);
    SommeIva somme(voci);

    apriic();
    bool completo = statoisam == 0;
    if (completo) {
        recivacorrispettivi b;
        QString trovata, primaria;
        statoisam = 0;
        while (true) {
            statoisam = VmxGet(hic, 2, 2, QString(), trovata, primaria, b, &recivacorrispettivi::mese,
                               &recivacorrispettivi::datareg, &recivacorrispettivi::descrizione,
                               &recivacorrispettivi::imponibile, &recivacorrispettivi::codiceiva,
                               &recivacorrispettivi::aliquota, &recivacorrispettivi::imposta,
                               &recivacorrispettivi::altriimporti);
            if (statoisam == 1) break;
            if (statoisam != 0) {
                erroriarchivi(5, 7, 870);
                completo = false;
                break;
            }
            if (b.mese != mesetesto) continue;
            QString r;
            aggiungitesto(r, formattadata(chiaveadata(b.datareg)), 5);
            r += spazi(2);
            aggiungitesto(r, b.descrizione, 30);
            aggiunginumero(
                r, importo(b.imponibile, e, QStringLiteral("##########"), QStringLiteral("######0.00"), true), 9);
            r += spazi(2);
            aggiunginumerosinistra(r, semplice(valnumero(b.aliquota)), 3);
            aggiunginumero(r, importo(b.imposta, e, QStringLiteral("##########"), QStringLiteral("######0.00"), true),
                           9);
            aggiunginumero(r,
                           importo(sommariga(b.imponibile, b.imposta), e, QStringLiteral("#########"),
                                   QStringLiteral("#####0.00"), true),
                           10);
            r += spazi(2);
            aggiungitesto(r, note.nota(b.codiceiva), 15);
            aggiunginumero(
                r, importo(b.altriimporti, e, QStringLiteral("#########"), QStringLiteral("#####0.00"), true), 10);
            somme.aggiungi(b.codiceiva, b.aliquota, b.imponibile, b.imposta);
            fuoriiva = fuoriiva + Importo::dadouble(b.altriimporti);
            pagine.riga(std::move(r));
        }
    }
    chiudiic();

    righefinali(pagine, lunga,
                importo(fuoriiva, e, QStringLiteral("#########0"), QStringLiteral("######0.00"), false));
    const int contatore = pagine.righe();
    esito.pagine = pagine.chiudi();
    if (contatore > 50) esito.pagine.push_back(testa7);
    QStringList& p = esito.pagine.back();
    const QString l = QStringLiteral("##,###,###,###"), eu = QStringLiteral("###,###,##0.00");
    p << QStringLiteral("T O T A L I") << QStringLiteral("Aliquota             Imponibile       Imposta        Totale");
    Importo imponibile, imposta;
    // A code whose taxable nets to 0 still carries its VAT: the sales
    // register's rule, and the settlement's.
    for (const Voce& v : voci) {
        if (!consomme(v)) continue;
        p << rigacodice(v.slot, {importo(v.imponibile, e, l, eu, true), importo(v.imposta, e, l, eu, true),
                                 importo(v.imponibile + v.imposta, e, l, eu, false)});
        imponibile = imponibile + v.imponibile;
        imposta = imposta + v.imposta;
    }
    const QString corta(65, sopra);
    p << corta
      << rigatotale(17, {importo(imponibile, e, l, eu, true), importo(imposta, e, l, eu, true),
                         importo(imponibile + imposta, e, l, eu, false)})
      << corta;
    esito.completo = completo;
    return esito;
}

// ---- marks -------------------------------------------------------------------

namespace {
// The month a mark holds, 1-12; 0 for any other text.
int mesemarca(const recprogressivo& r) {
    const double mese = valnumero(r.testo);
    return mese >= 1 && mese <= 12 && mese == double(int(mese)) ? int(mese) : 0;
}
}  // namespace

Marca leggimarca(const QString& contatore, qint16 posizione) {
    // A failed read leaves nothing of another counter behind.
    bufprr = recprogressivo{};
    QString trovata, primaria;
    statoisam = VmxGet(hpr, 0, 1, contatore, trovata, primaria, bufprr);
    erroriarchivi(5, 4, posizione);
    Marca m;
    if (statoisam != 0) return m;
    if (const int mese = mesemarca(bufprr)) m.mese = mesi[std::size_t(mese)];
    const qint64 proposto = qint64(bufprr.valore) + 1;
    if (proposto >= 0 && proposto <= progressivomassimo) m.proposto = proposto;
    return m;
}

void scrivimarca(const QString& contatore, int mese, qint64 ultimo, qint16 posizione) {
    // A reprint of an earlier month leaves the mark on the latest month
    // printed, and its number, which the next print and the purchase
    // warning go by.
    recprogressivo ora;
    QString trovata, primaria;
    if (VmxGet(hpr, 0, 1, contatore, trovata, primaria, ora) == 0 && mesemarca(ora) > mese) {
        statoisam = 0;
        return;
    }
    bufprw.valore = qint32(ultimo);
    bufprw.testo = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
    statoisam = VmxPut(hpr, contatore, bufprw, 0);
    erroriarchivi(4, 4, posizione);
    statoisam = VmxFlush(hpr);
}

// ---- receipts summary --------------------------------------------------------

AliquoteRiepilogo aliquoteriepilogo(const TabellaIva& tabella) {
    AliquoteRiepilogo a;
    for (int i = 0; i < slotiva; ++i) {
        a[i].aliquota = tabella[i].codice.isEmpty() ? 0 : tabella[i].aliquota;
        a[i].raccoglie = true;
        for (int j = 0; j < i; ++j)
            if (a[j].aliquota == a[i].aliquota) a[i].raccoglie = false;
    }
    return a;
}

AliquoteRiepilogo aliquoteriepilogo() {
    return aliquoteriepilogo(leggitabellaiva([](int n) { return static_cast<qint16>(n == 0 ? 807 : 808); }));
}

RiepilogoCorrispettivi riepilogocorrispettivi(const AliquoteRiepilogo& aliquote, const QString& dalla, const QString& alla,
                                 bool ineuro) {
    std::array<Importo, slotiva> imponibili{}, imposte{};
    aprixx();
    if (statoisam == 0) {
        recdocumento d;
        QString trovata, primaria;
        while (true) {
            statoisam = VmxGet(hxx, 12, 2, QString(), trovata, primaria, d);
            if (statoisam != 0) {
                if (statoisam != 1) erroriarchivi(5, 12, 871);
                break;
            }
            if (d.numero[12].isEmpty() || d.data[12] < dalla || d.data[12] > alla) continue;
            for (int j = 0; j < slotiva; ++j) {
                for (int i = 0; i < slotiva; ++i) {
                    if (!aliquote[i].raccoglie || aliquote[i].aliquota != d.ivaaliquota[j]) continue;
                    imponibili[i] = imponibili[i] + Importo::dadouble(d.ivaimponibile[j]);
                    imposte[i] = imposte[i] + Importo::dadouble(d.ivaimposta[j]);
                    break;
                }
            }
        }
    }
    chiudixx();
    const QString modello = ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###");
    RiepilogoCorrispettivi r;
    Importo totale;
    for (int i = 0; i < slotiva; ++i) {
        if (imponibili[i] == Importo{} && imposte[i] == Importo{}) continue;
        const Importo somma = imponibili[i] + imposte[i];
        QString aliquota = semplice(aliquote[i].aliquota);
        if (aliquota.isEmpty()) aliquota = QStringLiteral("0");
        r.righe.push_back({aliquota, formattanumero(somma.adouble(), modello),
                           formattanumero(imponibili[i].adouble(), modello),
                           formattanumero(imposte[i].adouble(), modello)});
        totale = totale + somma;
    }
    r.totale = formattanumero(totale.adouble(),
                              ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0"));
    return r;
}
