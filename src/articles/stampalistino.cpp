#include "articles/stampalistino.h"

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
constexpr qint16 archiviomagazzinolistino = 14;
// Articles of this category stay out of every price list.
const QString categoriaesclusa = QStringLiteral("**********");

QString colonnelistino() {
    return QStringLiteral("Codice        Descrizione                            Prezzo");
}

}  // namespace

QString rigalistino() { return QString(65, QChar(0x00AF)); }

QString intestazionelistino(const QString& data, int listino, const QString& categoria, const QString& libero1,
                            const QString& libero2) {
    return QStringLiteral("Data: ") + data + QString(8, QLatin1Char(' ')) + QStringLiteral("LISTINO PREZZI:") +
           QString::number(listino) + QStringLiteral("  ") + categoria + QLatin1Char(' ') + libero1 +
           QLatin1Char(' ') + libero2;
}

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
    return codice.leftJustified(14, QLatin1Char(' '), true) + descrizione.leftJustified(31, QLatin1Char(' '), true) +
           formattanumero(prezzo, formatolistino(decimali)).rightJustified(14);
}

std::vector<QStringList> pagine_listino(const ParametriListino& p) {
    const QString riga = rigalistino();
    const QStringList testa{riga, p.intestazione, bufdatazr.ragionesociale, riga, colonnelistino()};
    stampa::Pagine pagine(righepagina, [&testa](int) { return testa; }, {riga});
    const int decimali = bufparamr.decimaliprezzo;
    const qint16 chiave = p.perdescrizione ? chiavedescrizionelistino : chiavecodicelistino;
    aprima();
    if (statoisam == 0) {
        statoisam = VmxBOF(hma, chiave);
        QString trovata, primaria;
        recarticolo a;
        while (statoisam == 0) {
            statoisam = VmxGet(hma, chiave, 2, QString(), trovata, primaria, a);
            if (statoisam != 0) break;
            if (!selezionaarticolo(a, p.categoria, p.libero1, p.libero2) || a.categoria == categoriaesclusa) continue;
            const double stored = a.listino[size_t(p.listino)];
            pagine.riga(rigaarticololistino(a.codice, p.alternativa ? a.descrizionealternativa : a.descrizione,
                                            p.prezzo ? p.prezzo(stored) : stored, decimali));
        }
        // The end of the archive is no failure; any other status ends the
        // walk with what was read so far, reported once.
        if (statoisam != 1) erroriarchivi(5, archiviomagazzinolistino, posizioneletturalistino);
        chiudima();
    }
    return pagine.chiudi({riga});
}

void stampalistino(const ParametriListino& p, bool anteprima) {
    ui::impostapuntatore(ui::clessidra);
    stampapagine(pagine_listino(p), anteprima);
}
