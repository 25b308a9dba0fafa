#include "printing/modulipronti.h"

#include <QStringList>

#include "platform/isam/isam.h"
#include "printing/campi.h"
#include "printing/moduli.h"

namespace {

enum class Tipo { fattura, fatturaaccompagnatoria, bolla, ordine };

// A line with prices holds the widest the document window takes in lire.
// The first edition cut the article code of a priced line to 7 characters;
// the whole code takes 6 columns more: no other column can give them up
// without cutting a description or a number. The quantity as large as a
// shop counts or weighs (9.999.999,99) and the three line percentages take
// 6 more.
int colonnemodulo(Tipo t, EdizioneModuli e) {
    if (t == Tipo::bolla) return 80;
    switch (e) {
    case EdizioneModuli::prima: return 85;
    case EdizioneModuli::seconda: return 91;
    case EdizioneModuli::attuale: break;
    }
    return 97;
}

bool ultima(EdizioneModuli e) { return e == EdizioneModuli::attuale; }
// The line quantity and the line percentages, and the widths of their
// columns.
int quantita(EdizioneModuli e) { return ultima(e) ? 213 : 60; }
int sconti(EdizioneModuli e) { return ultima(e) ? 69 : 68; }
// Header, body and footer together fill a page of the default 60 lines.
constexpr int righepagina = 60;

// A field as the editor places it: its code followed by blanks to its width.
QString posto(int codice) {
    for (const VoceCampo& v : codicicampi())
        if (v.codice == codice) return QString("[%1]").arg(codice, 3, 10, QChar('0')).leftJustified(v.larghezza);
    return QString();
}

QString a(int colonna) { return QString(colonna, ' '); }
QString riga(Tipo t, EdizioneModuli e) { return QString(colonnemodulo(t, e), '-'); }
int larghezza(int codice) { return int(posto(codice).size()); }

QStringList intestazione(const QString& titolo, Tipo t, EdizioneModuli e) {
    QStringList r = {
        posto(1),
        posto(2),
        posto(3),
        "P.IVA " + posto(4),
        "",
        a(40) + "Spett.le",
        a(40) + posto(11),
        a(40) + posto(12),
        a(40) + posto(13),
        a(40) + posto(14) + ' ' + posto(15) + ' ' + posto(16),
        a(40) + "P.IVA " + posto(17) + " C.F. " + posto(19),
        "",
        (titolo + " N. " + posto(6) + " del " + posto(7)).leftJustified(66) + "Pag. " + posto(10),
    };
    if (t == Tipo::bolla || t == Tipo::fatturaaccompagnatoria)
        r << "Destinazione: " + posto(20) << a(14) + posto(21) << a(14) + posto(22);
    if (t != Tipo::bolla) r << "Pagamento: " + posto(26);
    r << riga(t, e);
    if (t == Tipo::bolla)
        r << QString("Codice").leftJustified(14) + QString("Descrizione").leftJustified(31) +
                 (ultima(e) ? QString("U.M.").leftJustified(6) + QString("Quantità").rightJustified(larghezza(213))
                            : QString("U.M. Quantità"));
    else
        r << QString("Codice").leftJustified(e == EdizioneModuli::prima ? 8 : 14) +
                 QString("Descrizione").leftJustified(31) + QString("Q.tà").rightJustified(larghezza(quantita(e))) +
                 ' ' + QString("Prezzo").rightJustified(12) + ' ' +
                 QString("Sconti").leftJustified(larghezza(sconti(e))) + ' ' +
                 QString("Importo").rightJustified(12) + " IVA";
    r << riga(t, e);
    return r;
}

QString corpo(Tipo t, EdizioneModuli e) {
    if (t == Tipo::bolla) return posto(45) + ' ' + posto(48) + ' ' + posto(56) + ' ' + posto(quantita(e));
    return posto(e == EdizioneModuli::prima ? 46 : 45) + ' ' + posto(48) + ' ' + posto(quantita(e)) + ' ' +
           posto(196) + ' ' + posto(sconti(e)) + ' ' + posto(197) + ' ' + posto(76);
}

QStringList trasporto() {
    return {
        "Porto: " + posto(151) + " Trasporto a mezzo: " + posto(152) + " Colli: " + posto(154),
        "Aspetto dei colli: " + posto(153),
        "Peso netto: " + posto(193) + " Peso lordo: " + posto(194),
        "Causale: " + posto(157) + " Inizio trasporto: " + posto(158) + " ore " + posto(159),
        "Vettore: " + posto(160) + ' ' + posto(161),
    };
}

QStringList piede(Tipo t, EdizioneModuli e) {
    QStringList r = {riga(t, e)};
    if (t == Tipo::bolla) {
        r << trasporto() << ""
          << "Firma del conducente: ____________________  Firma del destinatario: ____________";
    } else {
        if (t != Tipo::ordine) {
            // The captions over the columns of the rows below.
            r << QString("Cod.  Aliq. Descrizione").leftJustified(28) + QString("Imponibile").rightJustified(18) + ' ' +
                     QString("Imposta").rightJustified(18);
            for (int n = 1; n <= 5; ++n)
                r << posto(105 + n) + ' ' + posto(110 + n) + ' ' + posto(115 + n) + ' ' + posto(202 + n) + ' ' +
                         posto(207 + n);
            r << riga(t, e);
        }
        r << "Totale merce      " + posto(198) + "  Sconto cassa % " + posto(101) + ' ' + posto(199)
          << "Totale imponibile " + posto(200) + "  Totale IVA       " + posto(201)
          << a(42) + "TOTALE " + posto(195) + ' ' + posto(202);
        if (t == Tipo::fatturaaccompagnatoria) r << riga(t, e) << trasporto();
    }
    r << "Note: " + posto(171);
    return r;
}

recmodulo componi(const QString& titolo, Tipo t, EdizioneModuli e) {
    recmodulo m;
    const QStringList testa = intestazione(titolo, t, e);
    const QStringList coda = piede(t, e);
    m.colonne = qint16(colonnemodulo(t, e));
    m.righetesta = qint16(testa.size());
    m.righecoda = qint16(coda.size());
    m.righecentrali = qint16(righepagina - testa.size() - coda.size());
    m.rigacentrale = corpo(t, e);
    // Rows as the editor stores them: never empty.
    m.testa.fill(" ");
    m.coda.fill(" ");
    for (int k = 0; k < testa.size(); ++k) m.testa[k + 1] = testa[k].isEmpty() ? " " : testa[k];
    for (int k = 0; k < coda.size(); ++k) m.coda[k + 1] = coda[k].isEmpty() ? " " : coda[k];
    return m;
}

struct Voce {
    int slot;
    const char* nome;
    const char* titolo;
    Tipo tipo;
};

const Voce voci[] = {
    {0, "Offerta", "OFFERTA", Tipo::ordine},
    {1, "Conferma d'ordine", "CONFERMA D'ORDINE", Tipo::ordine},
    {3, "Bolla di vendita", "DOCUMENTO DI TRASPORTO", Tipo::bolla},
    {5, "Bolla di reso", "BOLLA DI RESO", Tipo::bolla},
    {6, "Scarico interno", "SCARICO INTERNO", Tipo::bolla},
    {7, "Fattura", "FATTURA", Tipo::fattura},
    {8, "Fattura accompagnatoria", "FATTURA ACCOMPAGNATORIA", Tipo::fatturaaccompagnatoria},
    {9, "Nota di credito", "NOTA DI CREDITO", Tipo::fattura},
    {10, "Ordine a fornitore", "ORDINE A FORNITORE", Tipo::ordine},
    {11, "Bolla di carico", "BOLLA DI CARICO", Tipo::bolla},
    {12, "Ricevuta fiscale", "RICEVUTA FISCALE", Tipo::fattura},
};

}  // namespace

std::vector<ModuloPronto> modulipronti(EdizioneModuli e) {
    std::vector<ModuloPronto> m;
    for (const Voce& v : voci)
        m.push_back({QString::fromUtf8(v.nome), componi(QString::fromUtf8(v.titolo), v.tipo, e)});
    return m;
}

recsceltamodulo sceltapronta() {
    recsceltamodulo s;
    for (const Voce& v : voci) s.nomemodulo[v.slot] = QString::fromUtf8(v.nome);
    return s;
}

qint16 scrivimodulipronti(qint32 h) {
    for (const ModuloPronto& m : modulipronti()) {
        QString trovata, primaria;
        recmodulo letto;
        if (VmxGet(h, 0, 1, m.nome, trovata, primaria, letto) == 0) continue;
        if (const qint16 stato = VmxPut(h, m.nome, m.modulo, 1)) return stato;
    }
    return VmxFlush(h);
}

qint16 aggiornamodulipronti(qint32 h, QStringList& aggiornati) {
    const std::vector<ModuloPronto> attuali = modulipronti();
    std::vector<std::vector<ModuloPronto>> precedenti;
    for (EdizioneModuli e : {EdizioneModuli::prima, EdizioneModuli::seconda}) precedenti.push_back(modulipronti(e));
    for (size_t k = 0; k < attuali.size(); ++k) {
        const ModuloPronto& m = attuali[k];
        QString trovata, primaria;
        recmodulo letto;
        if (VmxGet(h, 0, 1, m.nome, trovata, primaria, letto) != 0) continue;
        // Only a layout that still prints as an earlier edition wrote it: one
        // the user changed is the user's. A byte that never prints (element 0
        // of the rows, which the editor once stored empty, a row above the
        // counts) is no change: a layout only opened and saved again is still
        // the installation's.
        if (stessastampa(letto, m.modulo)) continue;
        bool pronto = false;
        for (const auto& edizione : precedenti) pronto = pronto || stessastampa(edizione[k].modulo, letto);
        if (!pronto) continue;
        if (const qint16 stato = VmxPut(h, m.nome, m.modulo, 2)) return stato;
        aggiornati << m.nome;
    }
    return VmxFlush(h);
}

qint16 scrivisceltapronta(qint32 h) {
    QString trovata, primaria;
    recsceltamodulo letto;
    if (VmxGet(h, 0, 1, "1", trovata, primaria, letto) == 0) return 0;
    if (const qint16 stato = VmxPut(h, "1", sceltapronta(), 1)) return stato;
    return VmxFlush(h);
}
