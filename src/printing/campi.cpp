#include "printing/campi.h"

#include <algorithm>
#include <functional>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "printing/valoristampa.h"

namespace {

using Valore = std::function<QString(int larghezza)>;

struct Definizione {
    VoceCampo voce;
    Valore valore;
};

QString spazi(int n) { return QString(n, ' '); }

// A text left-aligned in its field; a longer text is cut to the field.
QString testo(const QString& s, int w) { return s.left(w).leftJustified(w); }

// A number through its pattern, right-aligned; 0 leaves the field blank and
// a number wider than the field fills it with "*".
QString modello(double v, const char* m, int w) {
    if (v == 0) return spazi(w);
    return numeroincampo(formattanumero(v, QString::fromLatin1(m)), w);
}

// The number written plainly: a blank or the minus sign, no grouping, "."
// before the decimals.
QString numerotesto(double v) {
    const QString s = QString::number(v, 'g', 15);
    return v < 0 ? s : ' ' + s;
}

// The leading number of a text, as far as it reads as one ("00012" is 12,
// "05/03/2003" is 5, "__.__" is 0).
double valnumerico(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const int inizio = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    while (i < s.size() && s[i].isDigit()) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i].isDigit()) ++i;
    }
    return s.mid(inizio, i - inizio).toDouble();
}

// Line and article fields need a line: in a header or footer row, where no
// line is current, they print blanks.
bool rigacorrente() { return indiceriga >= 1 && indiceriga <= 100; }

bool rigaditesto() {
    const QString& c = bufxxr.codice[indiceriga];
    return c == "*" || c == "**";
}

// A value of the current line, blank on text lines.
Valore diriga(std::function<QString()> f) {
    return [f](int w) { return rigacorrente() && !rigaditesto() ? testo(f(), w) : spazi(w); };
}
// A value of the current line printed on text lines too.
Valore ditesto(std::function<QString()> f) {
    return [f](int w) { return rigacorrente() ? testo(f(), w) : spazi(w); };
}
Valore numerodiriga(std::function<double()> f, const char* m) {
    return [f, m](int w) { return rigacorrente() ? modello(f(), m, w) : spazi(w); };
}
Valore numero(std::function<double()> f, const char* m) {
    return [f, m](int w) { return modello(f(), m, w); };
}
Valore semplice(std::function<QString()> f) {
    return [f](int w) { return testo(f(), w); };
}
// A number already written as text, left-aligned like the texts around it.
Valore numerosinistra(std::function<QString()> f) {
    return [f](int w) { return numeroincampo(f(), w, false); };
}

QString sconto(int s) {
    const QString t = s == 0 ? QString() : s > 0 ? '+' + QString::number(s) : QString::number(s);
    return numeroincampo(t, 3);
}

QString destinazione(const std::array<QString, 31>& elenco) {
    const int d = bufxxr.destinazione;
    return d >= 0 && d <= 30 ? elenco[d] : QString();
}

// The current line, for the fields of a line.
int r() { return indiceriga; }

// The fields of the own company and of the party: the heading of a document.
void campiintestazione(std::vector<Definizione>& t) {
    const auto& az = bufdatazr;
    const auto& pc = bufpcr;
    t.insert(t.end(), {
        {{1, "Ragione sociale (propria azienda)", 40}, semplice([&] { return az.ragionesociale; })},
        {{2, "Indirizzo (propria azienda)", 40}, semplice([&] { return az.indirizzo; })},
        {{3, "Città (propria azienda)", 40}, semplice([&] { return az.citta; })},
        {{4, "Partita iva (propria azienda)", 16}, semplice([&] { return az.partitaiva; })},
        {{6, "Numero documento", 5}, [](int w) {
             bool ok = false;
             const double n = numerostampa.trimmed().toDouble(&ok);
             if (!ok) return testo(numerostampa, w);
             return numeroincampo(n == 0 ? QString() : formattanumero(n, "#####"), w, false);
         }},
        {{7, "Data documento", 10}, semplice([] { return datastampa; })},
        {{10, "Pagina", 5}, numerosinistra([] { return strnumero(pagina); })},
        {{11, "Ragione sociale 1°rigo", 30}, semplice([&] { return pc.descrizione; })},
        {{12, "Ragione sociale 2°rigo", 30}, semplice([&] { return pc.descrizione2; })},
        {{13, "Indirizzo", 30}, semplice([&] { return pc.indirizzo; })},
        {{14, "C.A.P.", 5}, semplice([&] { return pc.cap; })},
        {{15, "Città", 25}, semplice([&] { return pc.citta; })},
        {{16, "Provincia", 5}, semplice([&] { return pc.provincia; })},
        {{17, "Partita iva", 11}, semplice([&] { return pc.partitaiva; })},
        {{19, "Codice fiscale", 16}, semplice([&] { return pc.codicefiscale; })},
        {{20, "Destinazione merce 1°rigo", 30}, semplice([&] { return destinazione(pc.destinazionenome); })},
        {{21, "Destinazione merce 2°rigo", 30}, semplice([&] { return destinazione(pc.destinazioneindirizzo); })},
        {{22, "Destinazione merce 3°rigo", 30}, semplice([&] { return destinazione(pc.destinazionecitta); })},
        {{24, "", 30}, spazi},
        {{25, "", 30}, spazi},
        {{26, "Condizioni di pagamento", 30}, semplice([&] { return pc.pagamento; })},
        {{34, "Telefono", 30}, semplice([&] { return pc.telefono; })},
        {{35, "Fax", 30}, semplice([&] { return pc.fax; })},
    });
}

// The fields of the current line and of its article.
void campiriga(std::vector<Definizione>& t) {
    const auto& x = bufxxr;
    const auto& ma = bufmar;
    t.insert(t.end(), {
        {{45, "Codice articolo (rigo movimento)", 13}, diriga([&] { return x.codice[r()]; })},
        {{46, "Codice articolo max 7 caratteri (rigo mov.)", 7}, diriga([&] { return x.codice[r()].left(7); })},
        {{47, "Codice articolo max 10 caratteri (rigo mov.)", 10}, diriga([&] { return x.codice[r()].left(10); })},
        {{48, "Descrizione articolo (rigo movimento)", 30}, ditesto([&] { return x.descrizione[r()]; })},
        {{49, "Descrizione articolo aggiuntiva", 30}, diriga([&] { return ma.descrizionealternativa; })},
        {{50, "", 30}, diriga([&] { return ma.descrizionealternativa2; })},
        {{51, "Codice fornitore (rigo movimento)", 13}, diriga([&] { return ma.codicefornitore; })},
        {{52, "Codice a barre (rigo movimento)", 13}, diriga([&] { return ma.codicebarre; })},
        {{53, "Categoria (rigo movimento)", 10}, diriga([&] { return ma.categoria; })},
        {{54, "Campo libero 1° art. magazzino (rigo mov.)", 10}, diriga([&] { return ma.campolibero1; })},
        {{55, "Campo libero 2° art. magazzino (rigo mov.)", 10}, diriga([&] { return ma.campolibero2; })},
        {{56, "Unità di misura (rigo movimento)", 5}, diriga([&] { return ma.unitamisura; })},
        {{57, "Quantità formato nnnnnn (rigo movimento)", 6}, numerodiriga([&] { return x.quantita[r()]; }, "######")},
        {{58, "Quantità formato nnn.nnn (rigo movimento)", 7}, numerodiriga([&] { return x.quantita[r()]; }, "###,###")},
        {{59, "Quantità formato nnnnnn,00 (rigo movimento)", 9},
         numerodiriga([&] { return x.quantita[r()]; }, "#####0.00")},
        {{60, "Quantità formato nnnn,00 (rigo movimento)", 7}, numerodiriga([&] { return x.quantita[r()]; }, "###0.00")},
        {{61, "Prezzo formato nnnnnnnnn (rigo movimento)", 9}, numerodiriga([&] { return x.prezzo[r()]; }, "#########")},
        {{62, "Prezzo formato nnn.nnn.nnn (rigo movimento)", 11},
         numerodiriga([&] { return x.prezzo[r()]; }, "###,###,###")},
        {{63, "Prezzo formato nnnnnnn (rigo movimento)", 7}, numerodiriga([&] { return x.prezzo[r()]; }, "#######")},
        {{64, "Prezzo formato n.nnn.nnn (rigo movimento)", 9}, numerodiriga([&] { return x.prezzo[r()]; }, "#,###,###")},
        {{65, "Prezzo formato nnnnnnnnn,00 (rigo movimento)", 12},
         numerodiriga([&] { return x.prezzo[r()]; }, "########0.00")},
        {{66, "Prezzo formato nnnnn,00 (rigo movimento)", 8}, numerodiriga([&] { return x.prezzo[r()]; }, "####0.00")},
        {{67, "Prezzo formato nnn.nnn,00 (rigo movimento)", 10},
         numerodiriga([&] { return x.prezzo[r()]; }, "###,##0.00")},
        {{68, "Sconto 1° + sconto 2° (rigo movimento)", 6},
         [&](int w) { return rigacorrente() ? sconto(x.sconto1[r()]) + sconto(x.sconto2[r()]) : spazi(w); }},
        {{69, "Sconto 1° + sconto 2° + sconto 3° (rigo mov.)", 9},
         [&](int w) {
             return rigacorrente() ? sconto(x.sconto1[r()]) + sconto(x.sconto2[r()]) + sconto(x.sconto3[r()])
                                   : spazi(w);
         }},
        {{70, "Importo formato nnnnnnnnnnn (rigo movimento)", 11},
         numerodiriga([&] { return x.importo[r()]; }, "###########")},
        {{71, "Importo formato nnnnnnnnn (rigo movimento)", 9}, numerodiriga([&] { return x.importo[r()]; }, "#########")},
        {{72, "Importo formato nnn.nnn.nnn (rigo movimento)", 11},
         numerodiriga([&] { return x.importo[r()]; }, "###,###,###")},
        {{73, "Importo formato nnnnnnnnn,00 (rigo mov.)", 12},
         numerodiriga([&] { return x.importo[r()]; }, "########0.00")},
        {{74, "Importo formato nnnnnnn,00 (rigo movimento)", 10},
         numerodiriga([&] { return x.importo[r()]; }, "######0.00")},
        {{75, "Importo formato n.nnn.nnn,00 (rigo mov.)", 12},
         numerodiriga([&] { return x.importo[r()]; }, "#,###,##0.00")},
        {{76, "Codice iva (rigo movimento)", 5}, diriga([&] { return x.codiceiva[r()]; })},
    });
}

// The totals of the document: the additional amounts, the totals, the cash
// discount and the summary by VAT slot.
void campitotali(std::vector<Definizione>& t) {
    const auto& x = bufxxr;
    // The four additional amounts, four patterns each; not offered.
    const std::array<const double*, 4> aggiuntivi = {&x.importoaggiuntivo1, &x.importoaggiuntivo2,
                                                     &x.importoaggiuntivo3, &x.importoaggiuntivo4};
    for (int a = 0; a < 4; ++a) {
        const double* v = aggiuntivi[a];
        const int c = 77 + 4 * a;
        t.push_back({{c, "", 8}, numero([v] { return *v; }, "########")});
        t.push_back({{c + 1, "", 10}, numero([v] { return *v; }, "##,###,###")});
        t.push_back({{c + 2, "", 11}, numero([v] { return *v; }, "#######0.00")});
        t.push_back({{c + 3, "", 13}, numero([v] { return *v; }, "##,###,##0.00")});
    }
    const auto totale = [&t](int c, const char* nome, const double* v) {
        t.push_back({{c, QString("%1 formato nn.nnn.nnn.nnn").arg(nome), 14}, numero([v] { return *v; }, "##,###,###,###")});
        t.push_back(
            {{c + 1, QString("%1 formato nnn.nnn.nnn,00").arg(nome), 14}, numero([v] { return *v; }, "###,###,##0.00")});
    };
    totale(93, "Totale importo merce", &x.totalemerce);
    totale(95, "Totale imponibile", &totaleimponibile);
    totale(97, "Totale iva", &totaleiva);
    totale(99, "Totale fattura", &totaledocumento);
    t.push_back({{101, "Sconto cassa (percentuale)", 5},
                 [&](int w) { return x.scontocassa == 0 ? spazi(w) : numeroincampo(strnumero(x.scontocassa), w, false); }});
    t.push_back({{102, "Sconto cassa (importo) formato nnn.nnn.nnn", 11},
                 numero([] { return importoscontocassa; }, "###,###,###")});
    t.push_back({{103, "Sconto cassa (importo) formato nnn.nnn.nnn,00", 14},
                 numero([] { return importoscontocassa; }, "###,###,##0.00")});
    t.push_back({{104, "Totale merce - sconto cassa nn.nnn.nnn.nnn", 14},
                 numero([] { return mercenetta; }, "##,###,###,###")});
    t.push_back({{105, "Totale merce - sconto cassa nnn.nnn.nnn,00", 14},
                 numero([] { return mercenetta; }, "###,###,##0.00")});
    for (int n = 1; n <= 5; ++n)
        t.push_back({{105 + n, QString("Codice iva %1°").arg(n), 5}, semplice([n] { return riepilogoiva[n].codice; })});
    for (int n = 1; n <= 5; ++n)
        t.push_back({{110 + n, QString("Aliquota iva %1°").arg(n), 5}, [n](int w) {
                         const double a = riepilogoiva[n].aliquota;
                         return a == 0 ? spazi(w) : numeroincampo(numerotesto(a), w);
                     }});
    for (int n = 1; n <= 5; ++n)
        t.push_back(
            {{115 + n, QString("Descrizione iva %1°").arg(n), 15}, semplice([n] { return riepilogoiva[n].descrizione; })});
    const auto riepilogo = [&t](int c, int n, const char* nome, double VoceRiepilogoIva::*campo) {
        const auto v = [n, campo] { return riepilogoiva[n].*campo; };
        t.push_back({{c, QString("%1 %2° formato nn.nnn.nnn.nnn").arg(nome).arg(n), 14}, numero(v, "##,###,###,###")});
        t.push_back({{c + 1, QString("%1 %2° formato nnn.nnn.nnn").arg(nome).arg(n), 11}, numero(v, "###,###,###")});
        t.push_back({{c + 2, QString("%1 %2° formato nnn.nnn.nnn,00").arg(nome).arg(n), 14}, numero(v, "###,###,##0.00")});
    };
    for (int n = 1; n <= 5; ++n) riepilogo(118 + 3 * n, n, "Imponibile iva", &VoceRiepilogoIva::imponibile);
    for (int n = 1; n <= 5; ++n) riepilogo(133 + 3 * n, n, "Importo iva", &VoceRiepilogoIva::imposta);
}

// The shipping fields, the references and the notes.
void campispedizione(std::vector<Definizione>& t) {
    const auto& x = bufxxr;
    const auto& ma = bufmar;
    t.insert(t.end(), {
        {{151, "Porto (franco/assegnato)", 16}, semplice([] { return spedporto; })},
        {{152, "Trasporto a mezzo (mittente/vettore/destin.)", 12}, semplice([] { return spedamezzo; })},
        {{153, "Aspetto esteriore dei colli", 20}, semplice([] { return spedaspetto; })},
        // Numbers as typed in the document window: marked when too wide,
        // never cut to another figure.
        {{154, "Numero colli", 5}, numerosinistra([] { return spedcolli; })},
        {{155, "Peso netto", 7}, numerosinistra([] { return spedpesonetto; })},
        {{156, "Peso lordo", 7}, numerosinistra([] { return spedpesolordo; })},
        {{157, "Causale trasporto", 20}, semplice([] { return spedcausale; })},
        {{158, "Data inizio trasporto", 10},
         [](int w) { return valnumerico(speddata) == 0 ? spazi(w) : testo(speddata, w); }},
        {{159, "Orario inizio trasporto", 5},
         [](int w) { return spedora.isEmpty() || spedora == "__.__" ? spazi(w) : testo(spedora, w); }},
        {{160, "Nome vettore", 30}, semplice([] { return spedvettore; })},
        {{161, "Indirizzo vettore", 30}, semplice([] { return spedvettorevia; })},
        {{162, "Riferimento numero bolla di vendita", 5},
         numerosinistra([&] { return QString::number(valnumerico(x.numero[4]), 'g', 15); })},
        {{163, "Riferimento data bolla di vendita", 10},
         [&](int w) {
             const QString d = formattadata(chiaveadata(x.data[4]));
             return d.isEmpty() || d == "//" ? spazi(w) : testo(d, w);
         }},
        {{164, "Quantità espressa in lettere senza decimali", 6}, [](int w) {
             const QString q = quantitainlettere();
             return numeroincampo(q.isEmpty() ? q : q.left(q.size() - 3), w, false);
         }},
        {{165, "Quantità espressa in lettere con decimali", 9}, [](int w) { return numeroincampo(quantitainlettere(), w, false); }},
        {{171, "Riga di note", 50}, semplice([&] { return x.riganote; })},
        {{172, "Totale quantità", 6}, numero([] { return totalequantita; }, "######")},
        {{185, "Descrizione articolo max 20 caratteri", 20}, ditesto([&] { return x.descrizione[r()].left(20); })},
        {{186, "Descrizione articolo aggiunt.1° max 10 carat.", 10},
         diriga([&] { return ma.descrizionealternativa.left(10); })},
        {{187, "Descrizione articolo aggiunt.1° max 15 carat.", 15},
         diriga([&] { return ma.descrizionealternativa.left(15); })},
        {{188, "Totale fattura in Euro", 13}, numero([] {
             double copia = totaledocumento;
             return lireineuro(copia);
         }, "###,###,##0.00")},
        {{190, "Prezzo formato nnnnnn,000 (rigo movimento)", 10},
         numerodiriga([&] { return x.prezzo[r()]; }, "#####0.000")},
        {{191, "Prezzo formato nnnnnn,0000 (rigo movimento)", 11},
         numerodiriga([&] { return x.prezzo[r()]; }, "#####0.0000")},
        {{192, "Prezzo formato nnnnnn,00000 (rigo movimento)", 12},
         numerodiriga([&] { return x.prezzo[r()]; }, "#####0.00000")},
    });
}

// The fields of the ready layouts, in the currency of the run.
void campiinvaluta(std::vector<Definizione>& t) {
    const auto& x = bufxxr;
    // Not offered: the fields of the ready layouts. The weights as wide as
    // the document window takes them ("999.999.999,99"), the line quantity
    // as wide as a shop's largest ("9999999,99"). The amounts in the
    // currency of the run, read when the field is printed, so that the same
    // layout serves a company in euro and one in lire; as wide as the
    // largest amount a document holds (11 digits and the sign) in lire, the
    // totals in euro too.
    t.push_back({{193, "", 14}, numerosinistra([] { return spedpesonetto; })});
    t.push_back({{194, "", 14}, numerosinistra([] { return spedpesolordo; })});
    t.push_back({{195, "", 5}, [](int w) {
                     return testo(euro == 1 ? QStringLiteral("EUR") : QStringLiteral("LIRE"), w);
                 }});
    const auto valoredi = [&t](int c) {
        for (const Definizione& d : t)
            if (d.voce.codice == c) return d.valore;
        return Valore(spazi);
    };
    // The field prints as `ineuro` in euro and as `inlire` in lire.
    const auto invaluta = [&t, &valoredi](int c, int larghezza, int ineuro, int inlire) {
        t.push_back({{c, "", larghezza}, [e = valoredi(ineuro), l = valoredi(inlire)](int w) {
                         return euro == 1 ? e(w) : l(w);
                     }});
    };
    // The line price with the installation's price decimals, in euro and in
    // lire, as the windows show it; a price wider than its 12 columns is
    // marked, never cut.
    t.push_back({{196, "", 12}, [p2 = valoredi(66), p3 = valoredi(190), p4 = valoredi(191), p5 = valoredi(192)](int w) {
                     switch (bufparamr.decimaliprezzo) {
                     case 3: return p3(w);
                     case 4: return p4(w);
                     case 5: return p5(w);
                     default: return p2(w);
                     }
                 }});
    invaluta(197, 12, 74, 71);   // line amount
    invaluta(198, 18, 94, 93);   // goods total
    invaluta(199, 18, 103, 102); // cash discount
    invaluta(200, 18, 96, 95);   // taxable total
    invaluta(201, 18, 98, 97);   // VAT total
    invaluta(202, 18, 100, 99);  // document total
    for (int n = 1; n <= 5; ++n) {
        invaluta(202 + n, 18, 120 + 3 * n, 118 + 3 * n);  // taxable amount of VAT slot n
        invaluta(207 + n, 18, 135 + 3 * n, 133 + 3 * n);  // VAT of slot n
    }
    t.push_back({{213, "", 10}, numerodiriga([&] { return x.quantita[r()]; }, "######0.00")});
}

// Every field a layout can hold, in the order of their codes.
std::vector<Definizione> costruisci() {
    std::vector<Definizione> t;
    campiintestazione(t);
    campiriga(t);
    campitotali(t);
    campispedizione(t);
    campiinvaluta(t);
    return t;
}

const std::vector<Definizione>& campi() {
    static const std::vector<Definizione> t = costruisci();
    return t;
}

const Definizione* campo(const QString& codice) {
    if (codice.size() != 3 || !codice[0].isDigit() || !codice[1].isDigit() || !codice[2].isDigit()) return nullptr;
    const int n = codice.toInt();
    for (const Definizione& c : campi())
        if (c.voce.codice == n) return &c;
    return nullptr;
}

}  // namespace

const std::vector<VoceCampo>& codicicampi() {
    static const std::vector<VoceCampo> t = [] {
        std::vector<VoceCampo> v;
        for (const Definizione& c : campi()) v.push_back(c.voce);
        return v;
    }();
    return t;
}

std::vector<VoceCampo> elencocampi() {
    std::vector<VoceCampo> v;
    for (const VoceCampo& c : codicicampi())
        if (!c.didascalia.isEmpty()) v.push_back(c);
    return v;
}

QString testovoce(const VoceCampo& v) {
    return v.didascalia.leftJustified(46, ' ', true) + QString("[%1]").arg(v.codice, 3, 10, QChar('0')) + ' ' +
           QString("(%1)").arg(v.larghezza, 2, 10, QChar('0'));
}

void valorecampo() {
    const Definizione* c = campo(codicecampo);
    if (!c) {
        indice += 1;
        return;
    }
    // A field that runs past the layout's last column is as wide as what
    // stays of it on the line: a number too wide for that part is marked,
    // never cut to its first digits by the end of the line.
    int larghezza = c->voce.larghezza;
    if (indice <= bufmodulor.colonne) larghezza = std::min(larghezza, bufmodulor.colonne - indice + 1);
    rigastampa += c->valore(larghezza);
    indice += c->voce.larghezza;
}

QString quantitainlettere() {
    if (!rigacorrente()) return QString();
    const double q = bufxxr.quantita[indiceriga];
    if (q == 0) return QString();
    static const char lettere[] = "ZAEGHMPSTK";
    QString s;
    for (QChar ch : formattanumero(q, "#####0.00")) {
        if (ch.isDigit())
            s += QChar(lettere[ch.digitValue()]);
        else if (ch == ',')
            s += ch;
    }
    return s;
}
