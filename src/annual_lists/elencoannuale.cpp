#include "annual_lists/elencoannuale.h"

#include <QSet>

#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/variabili.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "printing/pagine.h"

namespace {

constexpr int partitepagina = 13;
constexpr int righetestata = 12;
constexpr int righepartita = 4;

// The fields of a register row the list uses, from either register.
struct Riga {
    QString intestatario;
    QString datadocumento;
    QString numreg;
    Importo imponibile;
    Importo imposta;
    QString codiceiva;
    QString aliquota;
};

// What the list reads and prints differently for suppliers and customers.
struct Modo {
    Elenco elenco;
    qint16 chiave;          // the key of the party code
    qint16 archivio;        // the register in the error report
    qint16 posizionelettura;
    qint16 posizioneconto;  // look-up of an account closed by a change of party
    qint16 posizioneultimo; // look-up of the last account
    QString titolo;
    QStringList intestazionicolonne;  // heading lines 6 and 7
    std::vector<int> larghezze;       // the amount columns, the total last
    bool documenti;                   // counts the documents
};

const Modo& modo(Elenco e) {
    static const Modo fornitori{
        Elenco::fornitori, 5, numeroarchivio::ivaacquisti, posizioneletturafornitori, 1097, 1098,
        QStringLiteral("ELENCO FORNITORI"),
        {QStringLiteral("                  N.  (A)Operazioni  (B)Imposte     (C)Acq.senza   (D)Acquisti non       Totale"),
         QStringLiteral("                Fatt.    imponibili     addebitate     imposta        imp.art.8/2c    (A+B+C+D)")},
        {15, 15, 15, 15, 15}, true};
    static const Modo clienti{
        Elenco::clienti, 4, numeroarchivio::ivavendite, posizioneletturaclienti, 1099, 1100,
        QStringLiteral("ELENCO CLIENTI  "),
        {QStringLiteral("                      (A)Operazioni       (B)Imposte          (C)Non imponibili          Totale"),
         QStringLiteral("                         imponibili          addebitate          ed esenti              (A+B+C)")},
        {15, 20, 20, 20}, false};
    return e == Elenco::fornitori ? fornitori : clienti;
}

// A party's or a page's figures: the amounts A, B, C (and D) and the
// documents counted.
struct Figure {
    std::array<Importo, 4> importi{};
    qint64 documenti = 0;

    Figure& operator+=(const Figure& f) {
        for (size_t i = 0; i < importi.size(); ++i) importi[i] = importi[i] + f.importi[i];
        documenti += f.documenti;
        return *this;
    }
};

// The rows of one party in one set (working year or other years), summed as
// they come: no row is kept, so a party of any size fits. One registration
// is one document: its rows share `numreg`, while document numbers may be
// empty or shared by an invoice and a credit note.
struct Insieme {
    Figure figure;
    QSet<QString> registrazioni;

    void aggiungi(const Riga& r, Colonna c) {
        auto& i = figure.importi;
        switch (c) {
            case Colonna::imponibili:
                i[0] = i[0] + r.imponibile;
                i[1] = i[1] + r.imposta;
                break;
            case Colonna::senzaimposta: i[2] = i[2] + r.imponibile; break;
            case Colonna::nonimponibili: i[3] = i[3] + r.imponibile; break;
            case Colonna::nessuna: break;
        }
        registrazioni.insert(r.numreg);
    }
    // The figures as printed: the documents counted, lire to thousands.
    Figure chiuse(bool ineuro, bool documenti) const {
        Figure f = figure;
        if (!ineuro)
            for (Importo& x : f.importi) x = migliaiadilire(x);
        f.documenti = documenti ? registrazioni.size() : 0;
        return f;
    }
};

class Stesura {
public:
    explicit Stesura(const OpzioniElenco& o)
        : o_(o), m_(modo(o.elenco)), doppia_(95, QChar(0x00AF)),
          singola_(QString(5, u' ') + QString(90, u'-')),
          pagine_(righetestata + partitepagina * righepartita, [this](int p) { return testata(p); }) {}

    void riga(const Riga& r) {
        if (letta_ && r.intestatario != corrente_) {
            chiudipartita(m_.posizioneconto, true);
            insiemi_ = {};
        }
        letta_ = true;
        corrente_ = r.intestatario;
        Insieme& i = insiemi_[r.datadocumento.right(2) == annolavoro.right(2) ? 0 : 1];
        i.aggiungi(r, colonnariga(o_.elenco, o_.codici, r.codiceiva, r.aliquota));
    }

    std::vector<QStringList> chiudi() {
        if (letta_) chiudipartita(m_.posizioneultimo, false);
        QStringList fine;
        if (m_.documenti) fine << QStringLiteral("Dati relativi import.");
        fine << righechiusura();
        return pagine_.chiudi(fine);
    }

private:
    QStringList testata(int pagina) const {
        QString azienda = QStringLiteral("Dichiarante: ");
        aggiungitesto(azienda, bufdatazr.ragionesociale, 40);
        azienda += QString(15, u' ') + QStringLiteral("Partita iva: ") + bufdatazr.partitaiva;
        return {QString(40, u' ') + m_.titolo + QString(32, u' ') + QStringLiteral("Pag.") + strnumero(pagina),
                azienda,
                doppia_,
                QStringLiteral("     Denominazione o Rag.Sociale o Cognome e Nome   Sede, Domicilio, Via e n.civico,  Comune"),
                singola_,
                m_.intestazionicolonne[0],
                m_.intestazionicolonne[1],
                QStringLiteral("N.   ") + QString(90, u'-'),
                QStringLiteral("Prog.  Partita iva                         Da fatture emesse nell'anno"),
                singola_,
                QStringLiteral("     PF - da barrare se persona fisica     Da fatture emesse nell'anno precedente "),
                doppia_};
    }

    // The amount columns of a line, A to D as the list has them, then their sum.
    void importi(QString& riga, const Figure& f) const {
        const size_t colonne = m_.larghezze.size() - 1;
        const QString formato = o_.ineuro ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,##0");
        Importo totale;
        for (size_t i = 0; i < colonne; ++i) {
            aggiunginumero(riga, formattanumero(f.importi[i].adouble(), formato), m_.larghezze[i]);
            totale = totale + f.importi[i];
        }
        aggiunginumero(riga, formattanumero(totale.adouble(), formato), m_.larghezze[colonne]);
    }

    QString rigatotali(const QString& etichetta, const Figure& f) const {
        QString riga = etichetta;
        if (m_.documenti)
            aggiunginumero(riga, QString::number(f.documenti), 4);
        else
            riga += QString(4, u' ');
        importi(riga, f);
        return riga;
    }

    // The carried line, the page added to the carried figures, the totals
    // line and the rule.
    QStringList righechiusura() {
        QStringList righe{rigatotali(QStringLiteral("Riporti prec.   "), riportati_)};
        riportati_ += pagina_;
        pagina_ = {};
        righe << rigatotali(QStringLiteral("Totali          "), riportati_) << doppia_;
        return righe;
    }

    void chiudipartita(qint16 posizione, bool conpagina) {
        const Figure anno = insiemi_[0].chiuse(o_.ineuro, m_.documenti);
        const Figure altri = insiemi_[1].chiuse(o_.ineuro, m_.documenti);
        QString trovata, primaria;
        statoisam = VmxGet(hpc, 0, 1, corrente_, trovata, primaria, bufpcr);
        erroriarchivi(5, numeroarchivio::pianoconti, posizione);
        if (statoisam != 0 || bufpcr.partitaiva.isEmpty()) return;

        ++progressivo_;
        QString nome(5, u' ');
        aggiungitesto(nome, bufpcr.descrizione, 30);
        nome += u' ';
        aggiungitesto(nome, bufpcr.indirizzo, 30);
        nome += u' ';
        aggiungitesto(nome, bufpcr.citta, 30);

        QString corrente;
        aggiunginumero(corrente, QString::number(progressivo_), 4);
        corrente += u' ';
        // An identifier is never cut: a longer one moves the rest of the line.
        aggiunginumerosinistra(corrente, bufpcr.partitaiva, 11);
        QString precedente = QStringLiteral("     PF");
        if (m_.documenti) {
            corrente += u' ';
            aggiunginumero(corrente, QString::number(anno.documenti), 3);
            precedente += QString(10, u' ');
            aggiunginumero(precedente, QString::number(altri.documenti), 3);
        } else {
            corrente += QString(4, u' ');
            precedente += QString(13, u' ');
        }
        importi(corrente, anno);
        importi(precedente, altri);
        pagine_.aggiungi(QStringList{nome, corrente, precedente, doppia_});

        pagina_ += anno;
        pagina_ += altri;
        // A page holds the heading and thirteen parties; its closing lines
        // take it past that, and the check starts the next page.
        if (++sullapagina_ == partitepagina && conpagina) {
            pagine_.aggiungi(righechiusura());
            pagine_.controlla();
            sullapagina_ = 0;
        }
    }

    const OpzioniElenco& o_;
    const Modo& m_;
    const QString doppia_;
    const QString singola_;
    stampa::Pagine pagine_;
    bool letta_ = false;
    QString corrente_;
    std::array<Insieme, 2> insiemi_;
    Figure pagina_;
    Figure riportati_;
    int sullapagina_ = 0;
    qint64 progressivo_ = 0;
};

Riga rigadi(const recivaacquisti& r) {
    return {r.intestatario, r.datadocumento, r.numreg, Importo::dadouble(r.imponibile),
            Importo::dadouble(r.imposta), r.codiceiva, r.aliquota};
}

Riga rigadi(const recivavendite& r) {
    return {r.intestatario, r.datadocumento, r.numreg, Importo::dadouble(r.imponibile),
            Importo::dadouble(r.imposta), r.codiceiva, r.aliquota};
}

// Seeks "0" on the party key (its row, if any, is not the list's), then
// hands every following row to `stesura`; the status that ended the reading.
template <class R>
qint16 leggi(qint32 handle, qint16 chiave, R& buffer, Stesura& stesura) {
    QString trovata, primaria;
    buffer = R{};
    qint16 stato = VmxGet(handle, chiave, 1, QStringLiteral("0"), trovata, primaria, buffer);
    statoisam = stato;
    if (stato != 0 && stato != 1) return stato;
    while ((stato = VmxGet(handle, chiave, 2, QString(), trovata, primaria, buffer)) == 0) stesura.riga(rigadi(buffer));
    return stato;
}

}  // namespace

Colonna colonnariga(Elenco elenco, const CodiciColonne& codici, const QString& codiceiva, const QString& aliquota) {
    if (codiceiva == codici[0] || codiceiva == codici[1] || codiceiva == codici[2]) return Colonna::senzaimposta;
    if (elenco == Elenco::fornitori && codiceiva == codici[3]) return Colonna::nonimponibili;
    if (elenco == Elenco::clienti && codiceiva.isEmpty()) return Colonna::nessuna;
    return valnumero(aliquota) > 0 ? Colonna::imponibili : Colonna::nessuna;
}

Importo migliaiadilire(Importo lire) {
    constexpr qint64 mille = 1000 * 10000;  // in ten-thousandths
    qint64 migliaia = lire.decimillesimi / mille;
    qint64 resto = lire.decimillesimi % mille;
    if (resto < 0) {
        resto += mille;
        --migliaia;
    }
    if (resto > mille / 2) ++migliaia;
    return {migliaia * mille};
}

std::vector<QStringList> pagine_elencoannuale(const OpzioniElenco& opzioni) {
    const Modo& m = modo(opzioni.elenco);
    const bool fornitori = opzioni.elenco == Elenco::fornitori;
    Stesura stesura(opzioni);
    if (fornitori)
        apriia();
    else
        apriiv();
    // A failed open has been reported: the list prints empty.
    if (statoisam != 0) return stesura.chiudi();
    const qint16 stato =
        fornitori ? leggi(hia, m.chiave, bufiar, stesura) : leggi(hiv, m.chiave, bufivr, stesura);
    // The end of the register is no failure; any other status ends the
    // reading with what was read, reported once.
    if (stato != 1) {
        statoisam = stato;
        erroriarchivi(5, m.archivio, m.posizionelettura);
    }
    auto pagine = stesura.chiudi();
    if (fornitori)
        chiudiia();
    else
        chiudiiv();
    return pagine;
}

void stampaelencoannuale(const OpzioniElenco& opzioni) {
    ui::impostapuntatore(ui::clessidra);
    stampapagine(pagine_elencoannuale(opzioni), false);
}
