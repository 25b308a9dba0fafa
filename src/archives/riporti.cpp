#include "archives/riporti.h"

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/isam/isam.h"

#include <QUuid>

namespace {

// An archive of the company read under a handle of its own, closed at the
// end of the look-up; one that does not open holds nothing.
struct ArchivioAnno {
    qint32 handle = 0;
    qint16 stato = 0;
    ArchivioAnno(const QString& codice, const QString& anno) {
        stato = VmxOpen(nomearchivio(codice, anno, codazienda), 0, 3, handle, VmxPassword);
        if (stato != 0) handle = 0;
    }
    ~ArchivioAnno() {
        if (handle) VmxClose(handle);
    }
};

// A look-up reads only: it leaves the status of the caller's last call.
struct StatoConservato {
    qint16 stato = statoisam;
    ~StatoConservato() { statoisam = stato; }
};

// Whether an instalment of the invoice among the working year's deadlines
// of the party `intestatario` (key 3) carries a mark still standing.
template <class R>
QString rataportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                    const QString& datafattura) {
    const StatoConservato conservato;
    if (intestatario.isEmpty()) return {};
    const ArchivioAnno a(fornitori ? QStringLiteral("sf") : QStringLiteral("sd"), annolavoro);
    if (!a.handle) return {};
    QString letta, chiave;
    R r;
    qint16 stato = VmxGet(a.handle, 3, 1, intestatario, letta, chiave, r);
    while (stato == 0 && r.intestatario == intestatario) {
        if (r.numerofattura == numerofattura && r.datafattura == datafattura && !r.riservato10.isEmpty())
            if (const QString anno = annoriporto(r.riservato10); !anno.isEmpty()) return anno;
        stato = VmxGet(a.handle, 3, 2, QString(), letta, chiave, r);
    }
    return {};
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

QString segnoriporto(const QString& anno, const QString& identita) { return anno + QLatin1Char(' ') + identita; }

QString nuovaidentita() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString annoriporto(const QString& segno) {
    if (segno.isEmpty()) return {};
    const StatoConservato conservato;
    bool numero = false;
    const int anno = annolavoro.toInt(&numero);
    if (!numero || codazienda.isEmpty()) return {};
    const QString successivo = QStringLiteral("%1").arg(anno + 1, 4, 10, QLatin1Char('0'));
    if (!segno.startsWith(successivo + QLatin1Char(' '))) return {};
    // The next year gone: what it held is acted on here again.
    const ArchivioAnno ct(QStringLiteral("ct"), successivo);
    if (!ct.handle) return {};
    QString letta, chiave;
    recesercizio e;
    // A marker that cannot be read does not free what the year may hold.
    if (VmxGet(ct.handle, 0, 1, QStringLiteral("1"), letta, chiave, e) != 0) return successivo;
    return !identitaanno(e).isEmpty() && segno == segnoriporto(successivo, identitaanno(e)) ? successivo : QString();
}

QString fatturariportata(bool fornitori, const QString& intestatario, const QString& numerofattura,
                         const QString& datafattura) {
    return fornitori ? rataportata<recscadenzafornitore>(true, intestatario, numerofattura, datafattura)
                     : rataportata<recscadenzacliente>(false, intestatario, numerofattura, datafattura);
}

Generati generatidocumento(qint16 tipo) {
    if (tipo == 6) return Generati::scadenze;
    if (tipo == 2 || tipo == 10) return Generati::documenti;
    return Generati::nulla;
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

QStringList avvisoannoaperto(Generati generati) {
    const QString anno = annosuccessivo();
    if (anno.isEmpty()) return {};
    QString avviso = QStringLiteral("L'anno ") + anno + QStringLiteral(" è già stato aperto: le giacenze iniziali e i riporti del ") +
                     anno + QStringLiteral(" non seguiranno questa modifica");
    // What the posting leaves open is still taken by a further run of the
    // carry-over in the next year: the user is told which one.
    if (generati == Generati::scadenze)
        avviso += QStringLiteral("; le scadenze di questa registrazione passeranno al ") + anno +
                  QStringLiteral(" eseguendo di nuovo Trasferimento scadenzario nel ") + anno;
    else if (generati == Generati::documenti)
        avviso += QStringLiteral("; i documenti aperti di questa registrazione passeranno al ") + anno +
                  QStringLiteral(" eseguendo di nuovo Trasferimento documenti nel ") + anno;
    return {avviso};
}
