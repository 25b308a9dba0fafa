/*
 * Checks a movement entered by hand and passes it to registramovimenti. The checks that need only
 * the card come first, then those that read the archives, and the question about the next year
 * comes last, so a refusal at any point leaves nothing registered. The look-ups leave their
 * records in the shared buffers bufpcr and bufmar, from which the needed values are copied before
 * the next step. A refusal returns the field that should get the focus.
 */
#include "warehouse/movimentimanuali.h"

#include <algorithm>
#include <array>

#include "archives/ammissibili.h"
#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "documents/editor.h"
#include "platform/controls/finestre.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "warehouse/progressivi.h"

// Also the list of kinds that registramovimentomanuale accepts, so a row added here lets its kind
// through there.
const std::array<TipoMovimento, 5>& tipimovimento() {
    static const std::array<TipoMovimento, 5> tipi = {{
        {" Carico", "ca", "Fornitore", "ricerca3"},
        {" Scarico", "sc", "Cliente", "ricerca2"},
        {" Reso cliente", "rc", "Cliente", "ricerca2"},
        {" Reso fornitore", "rf", "Fornitore", "ricerca3"},
        {" Scarico generico", "sg", "Cliente", "ricerca2"},
    }};
    return tipi;
}

bool intestatarioammesso(const QString& tipo, const QString& tipoconto, bool registrazione) {
    if (tipo == QLatin1String("ca") || tipo == QLatin1String("rf"))
        return tipoconto == QLatin1String("f") || (!registrazione && tipoconto == QLatin1String("ag"));
    // Every kind other than "ca" and "rf" ends here, even one that is not in the table; the kind
    // itself has to be checked by the caller.
    return tipoconto == QLatin1String("c");
}

QString testoscontoautomatico(qint16 percentuale) {
    return percentuale == 0 ? QStringLiteral("0") : testopercentuale(percentuale);
}

double valoremovimento(double prezzo, double quantita, const QStringList& sconti) {
    // Starts at zero, so missing discounts change nothing; texts after the third are ignored and
    // an unreadable one counts 0. Price 10, quantity 3 with "-10" and "+5" goes from 30 to 27 to
    // 28.35.
    std::array<qint16, 3> s{};
    for (qsizetype i = 0; i < sconti.size() && i < qsizetype(s.size()); ++i)
        if (!leggipercentualeriga(sconti[i], s[size_t(i)])) s[size_t(i)] = 0;
    return valoreesatto(quantita, prezzo, {s[0], s[1], s[2]}, decimalivalori(euro == 1));
}

bool leggiintestatario(const QString& nome, QString& codice) {
    QString trovata;
    statoisam = VmxGet(hpc, 1, 1, nome, trovata, codice, bufpcr);
    // False for a failed read too, not just for an unknown name; statoisam still holds the status.
    return statoisam == 0;
}

EsitoMovimento registramovimentomanuale(const SchedaMovimento& s) {
    EsitoMovimento esito;
    // Writes the field into the shared esito and returns a copy of it, so an article code already
    // found goes back with the refusal. An empty text means a beep alone.
    const auto rifiuta = [&](CampoMovimento campo, const QString& testo) {
        if (testo.isEmpty())
            ui::beep();
        else
            controlli::rifiuto(testo);
        esito.fuoco = campo;
        return esito;
    };
    // What the movement cannot hold, whoever hands it over: a kind of none
    // of the five options, a number beyond the field's six digits.
    const auto& tipi = tipimovimento();
    if (std::none_of(tipi.begin(), tipi.end(), [&](const TipoMovimento& k) { return s.tipo == k.codice; }))
        return rifiuta(CampoMovimento::nessuno, {});
    if (!numeroammesso(s.numero, 6, 0)) return rifiuta(CampoMovimento::numero, testonumerononvalido());
    if (s.intestatario.isEmpty())
        return rifiuta(CampoMovimento::intestatario, QStringLiteral("Non è stato inserito il cliente/fornitore"));
    if (s.data.isEmpty() || s.data == QLatin1String("__/__/____") || s.data == mascheradata)
        return rifiuta(CampoMovimento::data, QStringLiteral("Non è stata inserita la data"));
    if (s.codice.isEmpty())
        return rifiuta(CampoMovimento::codice, QStringLiteral("Non è stato inserito l'articolo"));
    // Looks at the text, not at valorequantita: a typed 0 passes, an empty field does not.
    if (s.quantita.isEmpty()) {
        esito.fuoco = CampoMovimento::quantita;
        return esito;
    }
    if (!importovalido(s.valore)) return rifiuta(CampoMovimento::valore, QString::fromLatin1(importotroppogrande));
    // Enter on the default button registers while the focus may still be
    // in a field whose exit has not run: the party, the article and the
    // date are read and checked again here.
    QString conto;
    // The order matters: the read fills bufpcr, and when it fails the type left there by an
    // earlier read is not judged.
    if (!leggiintestatario(s.intestatario, conto) || !intestatarioammesso(s.tipo, bufpcr.tipo, true))
        return rifiuta(CampoMovimento::intestatario, {});
    const QString provincia = bufpcr.provincia;
    if (cercaarticolo(s.codice, s.chiavecodice) != 0) return rifiuta(CampoMovimento::codice, {});
    // The article's own code, even when a barcode or a supplier code was typed; the movement is
    // registered under this one.
    esito.codice = bufmar.codice;
    // A copy, because the card is constant: whatever the check leaves in it is what becomes the
    // movement's date.
    QString data = s.data;
    if (!controlladataanno(data)) {
        esito.fuoco = CampoMovimento::data;
        return esito;
    }
    MovimentoMagazzino m;
    m.tipo = s.tipo;
    m.data = dataachiave(data);
    m.numerodocumento = s.numero;
    m.codicearticolo = esito.codice;
    m.quantita = s.valorequantita;
    m.valore = s.valore;
    m.intestatario = conto;
    m.provincia = provincia;
    // The next year, opened already, will not follow it: told first.
    if (!confermaavvisi(avvisoannoaperto())) return esito;
    esito.registrato = registramovimenti({m});
    return esito;
}
