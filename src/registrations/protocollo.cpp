/*
 * Proposes, checks and records purchase protocol numbers against counter "prot1". Entering the
 * field reads the counter for a proposal, leaving it looks the number up in the register, and
 * posting repeats the look-up before raising the counter. The proposal and the posting both read
 * into the global `bufprr`, so its content is only as recent as the last of them.
 */
#include "registrations/protocollo.h"

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"

namespace {

const QString contatore = QStringLiteral("prot1");

void giaregistrato() { controlli::rifiuto(QStringLiteral("Protocollo già registrato")); }

}  // namespace

// Pads but never cuts: "123456" stays six characters long.
QString protocollocinque(const QString& protocollo) { return protocollo.rightJustified(5, u'0'); }

qint32 propostaprotocollo() {
    contatoreprotocollo = contatore;
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, contatore, trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, 274);
        return protocolloproposto;
    }
    ultimoprotocollo = bufprr.valore;
    // A counter at 41 proposes 42; nothing is reserved by it.
    protocolloproposto = ultimoprotocollo + 1;
    return protocolloproposto;
}

bool protocolloinregistro(qint32 handle, const QString& protocollo) {
    QString trovata, chiave;
    recivaacquisti riga;
    return VmxGet(handle, 2, 1, protocollo, trovata, chiave, riga) == 0 && trovata == protocollo;
}

bool protocolloregistrato(const QString& protocollo) {
    apriia();
    const bool trovato = statoisam == 0 && protocolloinregistro(hia, protocollo);
    // Runs after a failed opening too.
    chiudiia();
    return trovato;
}

bool controllaprotocollo(const QString& protocollo, QString data) {
    if (protocolloregistrato(protocollocinque(protocollo))) {
        giaregistrato();
        return false;
    }
    avvisoregistroacquisti(data);
    return true;
}

bool registraprotocollo(qint32 handle, qint32 protocollo) {
    if (protocolloinregistro(handle, protocollocinque(QString::number(protocollo)))) {
        giaregistrato();
        return false;
    }
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, contatore, trovata, chiave, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, 274);
        return false;
    }
    // The counter as it stands now, not as the field's entry read it: a
    // protocol filling a gap never lowers it.
    if (protocollo <= bufprr.valore) return true;
    // The whole record is copied so that only its value changes. With the counter at 41, protocol
    // 45 writes 45, while 40 has already returned above.
    bufprw = bufprr;
    bufprw.valore = protocollo;
    statoisam = VmxPut(hpr, contatore, bufprw, 0);
    if (statoisam != 0) {
        erroriarchivi(4, 4, 273);
        return false;
    }
    return true;
}
