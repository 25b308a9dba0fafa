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

// The next year's chain holding kind `tipo` numbered `numero` dated `data`
// of party `intestatario`.
bool trasferito(const QString& anno, size_t tipo, const QString& numero, const QString& data,
                const QString& intestatario) {
    const ArchivioSuccessivo a(QStringLiteral("xx"), anno);
    if (!a.handle) return false;
    QString letta, chiave;
    recdocumento d;
    qint16 stato = VmxGet(a.handle, qint16(tipo), 1, numero, letta, chiave, d);
    while (stato == 0 && d.numero[tipo] == numero) {
        if (d.data[tipo] == data && d.intestatario == intestatario) return true;
        stato = VmxGet(a.handle, qint16(tipo), 2, QString(), letta, chiave, d);
    }
    return false;
}

}  // namespace

QString annosuccessivo() {
    const StatoConservato conservato;
    bool numero = false;
    const int anno = annolavoro.toInt(&numero);
    if (!numero || codazienda.isEmpty()) return {};
    const QString successivo = QStringLiteral("%1").arg(anno + 1, 4, 10, QLatin1Char('0'));
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("ct"), successivo, codazienda), 0, 3, h, VmxPassword) != 0) return {};
    VmxClose(h);
    return successivo;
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
    if (conferma && trasferito(anno, 2, d.numero[2], d.data[2], d.intestatario)) return anno;
    if (ordine && trasferito(anno, 10, d.numero[10], d.data[10], d.intestatario)) return anno;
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
