/*
 * Builds the pages of a price list and sends them to the print surface. stampalistino hands its
 * parameters to pagine_listino, which walks the article archive in key order, drops the articles
 * outside the selection and adds one text line for each of the others to a page builder that
 * repeats the heading. The second heading line arrives ready made, and an optional function in the
 * parameters turns the stored price into the printed one. The walk is steered by the shared status
 * statoisam and reads through the shared handle hma, so aprima has to succeed before the first
 * read.
 */
#include "articles/stampalistino.h"

#include <algorithm>
#include <cmath>

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/listini.h"
#include "articles/statistiche.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "printing/pagine.h"

namespace {

constexpr qint16 chiavecodicelistino = 1;
constexpr qint16 chiavedescrizionelistino = 4;
// Articles of this category stay out of every price list.
const QString categoriaesclusa = QStringLiteral("**********");

QString colonnelistino() {
    return QStringLiteral("Codice        Descrizione                            Prezzo");
}

// One line a selected article: built in one string, the price's pattern
// made once for the whole print.
QString rigaarticololistino(const QString& codice, const QString& descrizione, double prezzo,
                            const QString& formato) {
    const QString cifre = formattanumero(prezzo, formato);
    QString s;
    // 45 is 14 + 31, the two left columns; a price text longer than 14 enlarges the reserve to
    // match.
    s.reserve(45 + std::max<qsizetype>(14, cifre.size()));
    auto colonna = [&s](const QString& testo, qsizetype larghezza) {
        // A text of 20 characters in 14 columns loses 6, one of 5 gets 9 blanks, so the next
        // column starts at the same place.
        s += QStringView(testo).left(larghezza);
        for (qsizetype i = testo.size(); i < larghezza; ++i) s += u' ';
    };
    colonna(codice, 14);
    colonna(descrizione, 31);
    for (qsizetype i = cifre.size(); i < 14; ++i) s += u' ';
    s += cifre;
    return s;
}

}  // namespace

QString rigalistino() { return QString(65, QChar(0x00AF)); }

QString intestazionelistino(const QString& data, int listino, const QString& categoria, const QString& libero1,
                            const QString& libero2) {
    return QStringLiteral("Data: ") + data + QString(8, QLatin1Char(' ')) + QStringLiteral("LISTINO PREZZI:") +
           QString::number(listino) + QStringLiteral("  ") + categoria + QLatin1Char(' ') + libero1 +
           QLatin1Char(' ') + libero2;
}

// A length of 9 gives 15 - 4.5 = 10.5, hence 10 blanks; a length of 7 gives 11.5, hence 12.
int spaziintestazione(int lunghezza) {
    // nearbyint rounds halves to the even number in the default mode.
    const int b = int(std::nearbyint(15.0 - lunghezza / 2.0));
    return b < 0 ? 0 : b;
}

QString intestazionecalcolato(const QString& data, const QString& testo) {
    return QStringLiteral("Data: ") + data + QString(7 + spaziintestazione(int(testo.size())), QLatin1Char(' ')) +
           testo;
}

QString rigaarticololistino(const QString& codice, const QString& descrizione, double prezzo, int decimali) {
    return rigaarticololistino(codice, descrizione, prezzo, formatolistino(decimali));
}

std::vector<QStringList> pagine_listino(const ParametriListino& p) {
    const QString riga = rigalistino();
    const QStringList testa{riga, p.intestazione, bufdatazr.ragionesociale, riga, colonnelistino()};
    // The heading function holds testa by reference, so testa must live as long as pagine.
    stampa::Pagine pagine(righepagina, [&testa](int) { return testa; }, {riga});
    const QString formato = formatolistino(bufparamr.decimaliprezzo);
    const qint16 chiave = p.perdescrizione ? chiavedescrizionelistino : chiavecodicelistino;
    aprima();
    if (statoisam == 0) {
        // Places the walk before the first record of the key; if that fails the loop is skipped
        // and the status is judged after it.
        statoisam = VmxBOF(hma, chiave);
        QString trovata, primaria;
        recarticolo a;
        while (statoisam == 0) {
            // Only what the selection and the line read.
            statoisam = VmxGet(hma, chiave, 2, QString(), trovata, primaria, a, &recarticolo::codice,
                               &recarticolo::descrizione, &recarticolo::descrizionealternativa,
                               &recarticolo::categoria, &recarticolo::campolibero1, &recarticolo::campolibero2,
                               &recarticolo::listino);
            if (statoisam != 0) break;
            if (!selezionaarticolo(a, p.categoria, p.libero1, p.libero2) || a.categoria == categoriaesclusa) continue;
            // The list number goes straight into the index, so the caller must pass 1 to 50.
            const double stored = a.listino[size_t(p.listino)];
            pagine.riga(rigaarticololistino(a.codice, p.alternativa ? a.descrizionealternativa : a.descrizione,
                                            p.prezzo ? p.prezzo(stored) : stored, formato));
        }
        // The end of the archive is no failure; any other status ends the
        // walk with what was read so far, reported once.
        if (statoisam != 1) erroriarchivi(5, numeroarchivio::magazzino, posizioneletturalistino);
        chiudima();
    }
    return pagine.chiudi({riga});
}

void stampalistino(const ParametriListino& p, bool anteprima) {
    ui::impostapuntatore(ui::clessidra);
    stampapagine(pagine_listino(p), anteprima);
}
