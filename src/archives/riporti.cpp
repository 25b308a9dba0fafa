#include "archives/riporti.h"

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

namespace {

// An archive of the next year read under a handle of its own, closed at the
// end of the look-up; one that does not open holds nothing.
struct ArchivioSuccessivo {
    qint32 handle = 0;
    ArchivioSuccessivo(const QString& codice, const QString& anno) {
        if (VmxOpen(nomearchivio(codice, anno, codazienda), 0, 3, handle, VmxPassword) != 0) handle = 0;
    }
    ~ArchivioSuccessivo() {
        if (handle) VmxClose(handle);
    }
};

// A look-up reads only: it leaves the status of the caller's last call.
struct StatoConservato {
    qint16 stato = statoisam;
    ~StatoConservato() { statoisam = stato; }
};

// The deadlines of the next year's archive of the party `intestatario`
// (key 3), for each one until `trovata` says so.
template <class R, class F>
bool cercascadenza(const QString& anno, bool fornitori, const QString& intestatario, F trovata) {
    const ArchivioSuccessivo a(fornitori ? QStringLiteral("sf") : QStringLiteral("sd"), anno);
    if (!a.handle || intestatario.isEmpty()) return false;
    QString letta, chiave;
    R r;
    qint16 stato = VmxGet(a.handle, 3, 1, intestatario, letta, chiave, r);
    while (stato == 0 && r.intestatario == intestatario) {
        if (trovata(r)) return true;
        stato = VmxGet(a.handle, 3, 2, QString(), letta, chiave, r);
    }
    return false;
}

template <class R>
QString riportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                  const QString& datafattura, const QString& datascadenza, bool aperta, bool fattura) {
    const StatoConservato conservato;
    const QString anno = annosuccessivo();
    if (anno.isEmpty()) return {};
    // Only a numbered invoice names its instalments apart from other ones.
    const bool numerata = !numerofattura.trimmed().isEmpty() && !datafattura.trimmed().isEmpty();
    const bool trovata = cercascadenza<R>(anno, fornitori, intestatario, [&](const R& r) {
        if (r.numerofattura != numerofattura || r.datafattura != datafattura) return false;
        return r.datascadenza == datascadenza || ((fattura || aperta) && numerata);
    });
    return trovata ? anno : QString();
}

// The stage of kind `tipo` of `d` still open: a confirmation neither
// delivered nor invoiced, a supplier order whose goods never came in. Only
// such stages are transferred.
bool aperto(const recdocumento& d, size_t tipo) {
    if (tipo == 2) return d.numero[4].isEmpty() && d.numero[6].isEmpty();
    return d.numero[11].isEmpty();
}

// The copy `c` in the next year of stage `tipo` of `d`: same date and
// party, and the same first line.
bool copiadi(const recdocumento& c, const recdocumento& d, size_t tipo) {
    return c.data[tipo] == d.data[tipo] && c.intestatario == d.intestatario && c.codice[1] == d.codice[1] &&
           c.descrizione[1] == d.descrizione[1];
}

// The next year's chain holding stage `tipo` of `d`: under its number, or,
// for a stage still open, under another one (the transfer renumbers a copy
// whose number the year held already). A stage dated in the old year can
// only have come there by the transfer.
bool trasferito(const QString& anno, const recdocumento& d, size_t tipo) {
    const ArchivioSuccessivo a(QStringLiteral("xx"), anno);
    if (!a.handle) return false;
    QString letta, chiave;
    recdocumento c;
    const QString& numero = d.numero[tipo];
    qint16 stato = VmxGet(a.handle, qint16(tipo), 1, numero, letta, chiave, c);
    while (stato == 0 && c.numero[tipo] == numero) {
        if (c.data[tipo] == d.data[tipo] && c.intestatario == d.intestatario) return true;
        stato = VmxGet(a.handle, qint16(tipo), 2, QString(), letta, chiave, c);
    }
    if (!aperto(d, tipo)) return false;
    VmxBOF(a.handle, qint16(tipo));
    while (VmxGet(a.handle, qint16(tipo), 2, QString(), letta, chiave, c) == 0)
        if (!c.numero[tipo].isEmpty() && copiadi(c, d, tipo)) return true;
    return false;
}

}  // namespace

QString annosuccessivo() {
    const StatoConservato conservato;
    bool numero = false;
    const int anno = annolavoro.toInt(&numero);
    if (!numero || codazienda.isEmpty()) return {};
    const QString successivo = QStringLiteral("%1").arg(anno + 1, 4, 10, QLatin1Char('0'));
    return esisteanno(successivo, codazienda) ? successivo : QString();
}

QString scadenzariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                          const QString& datafattura, const QString& datascadenza, bool aperta) {
    return fornitori ? riportata<recscadenzafornitore>(true, intestatario, numerofattura, datafattura, datascadenza,
                                                       aperta, false)
                     : riportata<recscadenzacliente>(false, intestatario, numerofattura, datafattura, datascadenza,
                                                     aperta, false);
}

QString fatturariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                         const QString& datafattura) {
    return fornitori ? riportata<recscadenzafornitore>(true, intestatario, numerofattura, datafattura, QString(),
                                                       false, true)
                     : riportata<recscadenzacliente>(false, intestatario, numerofattura, datafattura, QString(),
                                                     false, true);
}

QString documentotrasferito(const recdocumento& d) {
    const StatoConservato conservato;
    const bool conferma = !d.numero[2].isEmpty(), ordine = !d.numero[10].isEmpty();
    if (!conferma && !ordine) return {};
    const QString anno = annosuccessivo();
    if (anno.isEmpty()) return {};
    if (conferma && trasferito(anno, d, 2)) return anno;
    if (ordine && trasferito(anno, d, 10)) return anno;
    return {};
}

QString testoscadenzariportata(const QString& anno, AzioneRiportata azione) {
    QString seguito;
    switch (azione) {
    case AzioneRiportata::pagamento: seguito = QStringLiteral("registrare il pagamento nel "); break;
    case AzioneRiportata::eliminazione: seguito = QStringLiteral("eliminarla nel "); break;
    default: seguito = QStringLiteral("modificarla nel "); break;
    }
    return QStringLiteral("La scadenza è stata riportata nell'anno ") + anno + QStringLiteral(": ") + seguito + anno;
}

QString testodocumentotrasferito(const QString& anno, AzioneRiportata azione) {
    QString seguito;
    switch (azione) {
    case AzioneRiportata::prosecuzione: seguito = QStringLiteral("proseguirlo nel "); break;
    case AzioneRiportata::annullamento: seguito = QStringLiteral("annullarlo nel "); break;
    default: seguito = QStringLiteral("modificarlo nel "); break;
    }
    return QStringLiteral("Il documento è stato trasferito nell'anno ") + anno + QStringLiteral(": ") + seguito +
           anno;
}

QString testofatturariportata(const QString& anno) {
    return QStringLiteral("La scadenza della fattura è stata riportata nell'anno ") + anno +
           QStringLiteral(": correggere la fattura nel ") + anno + QStringLiteral(" con una nota di credito");
}

QString rifiutodocumentoriportato(const recdocumento& d, AzioneRiportata azione) {
    if (const QString anno = documentotrasferito(d); !anno.isEmpty()) return testodocumentotrasferito(anno, azione);
    if (!d.numero[6].isEmpty())
        if (const QString anno = fatturariportata(false, d.intestatario, d.numero[6], d.data[6]); !anno.isEmpty())
            return testofatturariportata(anno);
    return {};
}

QStringList avvisoannoaperto() {
    const QString anno = annosuccessivo();
    if (anno.isEmpty()) return {};
    return {QStringLiteral("L'anno ") + anno + QStringLiteral(" è già stato aperto: le giacenze iniziali e i riporti del ") +
            anno + QStringLiteral(" non seguiranno questa modifica")};
}
