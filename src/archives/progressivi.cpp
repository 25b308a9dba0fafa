#include "archives/progressivi.h"

#include <algorithm>

#include "archives/archivi.h"
#include "archives/variabili.h"

int attesablocco = 10000;

namespace {

// Collisions absorbed before an insert is given up. After the first one the
// number jumps past the archive's last key, so a second one needs another
// workstation writing at the same moment.
constexpr int tentativimassimi = 10;

constexpr int pausablocco = 10;  // milliseconds

}  // namespace

qint16 bloccarecord(qint32 handle, const QString& chiave) {
    QString archivio;
    for (int volte = 0;; ++volte) {
        const qint16 stato = VmxLock(handle, chiave);
        if (stato != 3) return stato;
        // Waited for as the layer waits: the window served and told.
        if (volte == 0) archivio = VmxNome(handle);
        if (!VmxPassoAttesa(volte, archivio, pausablocco, attesablocco)) return stato;
    }
}

qint16 bloccarecords(qint32 handle, const std::vector<QString>& chiavi, std::size_t& presi) {
    presi = 0;
    for (;;) {
        const qint16 stato = VmxLockTutti(handle, chiavi, presi);
        if (stato != 3) return stato;
        // The key refused is waited for alone; the rest go on together.
        if (const qint16 s = bloccarecord(handle, chiavi[presi])) return s;
        ++presi;
    }
}

void copiaprogressivo() { bufprw.valore = bufprr.valore; }

bool prendiprogressivo(const QString& nome, qint16 posizionelettura, qint16 posizionescrittura, qint32& valore,
                       qint32 minimo, qint32 massimo) {
    statoisam = bloccarecord(hpr, nome);
    if (statoisam != 0) {
        erroriarchivi(5, 4, posizionelettura);
        return false;
    }
    QString trovata, primaria;
    // A counter that cannot be read is never raised from what the buffer
    // held before: that would restart it over numbers in use.
    statoisam = VmxGet(hpr, 0, 1, nome, trovata, primaria, bufprr);
    bool fatto = statoisam == 0;
    if (!fatto) {
        erroriarchivi(5, 4, posizionelettura);
    } else if (bufprr.valore >= massimo) {
        fatto = false;
        statoisam = 0;
    } else {
        bufprr.valore = std::max(bufprr.valore + 1, minimo);
        copiaprogressivo();
        statoisam = VmxPut(hpr, nome, bufprw, 0);
        fatto = statoisam == 0;
        if (!fatto) erroriarchivi(4, 4, posizionescrittura);
        VmxFlush(hpr);
    }
    const qint16 stato = statoisam;
    VmxUnlock(hpr, nome);
    statoisam = stato;
    if (fatto) valore = bufprr.valore;
    return fatto;
}

QString chiaveotto(qint32 valore) {
    // Written digit by digit: a carry-over numbers hundreds of thousands.
    if (valore < 0 || valore > 99999999) return QStringLiteral("%1").arg(valore, 8, 10, QLatin1Char('0'));
    QString chiave(8, QLatin1Char('0'));
    QChar* c = chiave.data();
    for (int i = 7; i >= 0 && valore > 0; --i, valore /= 10) c[i] = QChar(u'0' + valore % 10);
    return chiave;
}

qint32 ultimonumero(qint32 handle, qint16 chiave, int cifre) {
    const QString massimo(cifre, QLatin1Char('9'));
    QString trovata, primaria;
    VmxRecord letto;
    qint16 stato = VmxGet(handle, chiave, 1, massimo, trovata, primaria, letto);
    if (stato == 0) return massimo.toInt();
    if (stato == 1) stato = VmxGet(handle, chiave, 4, massimo, trovata, primaria, letto);
    if (stato == 1) return 0;
    if (stato != 0) return -1;
    bool ok = false;
    const qint32 n = (chiave == 0 ? primaria : trovata).toInt(&ok);
    return ok ? n : -1;
}

QString inseriscinumerato(qint32 handle, const QString& contatore, const VmxRecord& record,
                          const PosizioniNumerazione& posizioni) {
    qint32 minimo = 0;
    for (int tentativo = 0; tentativo < tentativimassimi; ++tentativo) {
        qint32 valore = 0;
        if (!prendiprogressivo(contatore, posizioni.lettura, posizioni.scrittura, valore, minimo)) return {};
        const QString chiave = chiaveotto(valore);
        statoisam = VmxPut(handle, chiave, record, 1);
        if (statoisam == 0) return chiave;
        if (statoisam != 2) break;
        minimo = ultimonumero(handle) + 1;
    }
    erroriarchivi(4, posizioni.archivio, posizioni.inserimento);
    return {};
}

bool NumerazioneInCorso::apri() {
    statoisam = bloccarecord(hpr, contatore_);
    if (statoisam != 0) {
        erroriarchivi(5, 4, posizioni_.lettura);
        return false;
    }
    QString trovata, primaria;
    // A counter that cannot be read is never raised from what the buffer
    // held before: that would restart it over numbers in use.
    statoisam = VmxGet(hpr, 0, 1, contatore_, trovata, primaria, bufprr);
    if (statoisam != 0) {
        erroriarchivi(5, 4, posizioni_.lettura);
        return false;
    }
    valore_ = bufprr.valore;
    return true;
}

bool NumerazioneInCorso::inserisci(const VmxRecord& record, QString& chiave) {
    for (;;) {
        statoisam = VmxPut(handle_, chiaveotto(++valore_), record, 1);
        if (statoisam != 2 || ++collisioni_ >= tentativimassimi) break;
        const qint32 ultimo = ultimonumero(handle_);
        if (ultimo < 0) break;
        valore_ = std::max(valore_, ultimo);
    }
    if (statoisam != 0) {
        erroriarchivi(4, posizioni_.archivio, posizioni_.inserimento);
        return false;
    }
    chiave = chiaveotto(valore_);
    return true;
}

bool NumerazioneInCorso::chiudi() {
    bufprr.valore = valore_;
    copiaprogressivo();
    statoisam = VmxPut(hpr, contatore_, bufprw, 0);
    erroriarchivi(4, 4, posizioni_.scrittura);
    return statoisam == 0;
}

bool inseriscinumerati(qint32 handle, const QString& contatore, const std::vector<VmxRecord>& records,
                       const PosizioniNumerazione& posizioni, std::vector<QString>* chiavi,
                       const std::function<void()>& passo) {
    NumerazioneInCorso numerazione(handle, contatore, posizioni);
    if (!numerazione.apri()) return false;
    QString chiave;
    for (const VmxRecord& r : records) {
        if (!numerazione.inserisci(r, chiave)) return false;
        if (chiavi) chiavi->push_back(chiave);
        if (passo) passo();
    }
    return numerazione.chiudi();
}

bool registramovimento() {
    appoggio.clear();
    aprimm();
    if (statoisam != 0) return false;
    const bool fatto = registramovimento(hmm);
    chiudimm();
    return fatto;
}

bool registramovimento(qint32 handle) {
    appoggio.clear();
    // Article codes are stored without the blanks around them (blanks only,
    // as the code fields pad them).
    QString& codice = bufmmw.codicearticolo;
    qsizetype inizio = 0, fine = codice.size();
    while (inizio < fine && codice[inizio] == u' ') ++inizio;
    while (fine > inizio && codice[fine - 1] == u' ') --fine;
    codice = codice.mid(inizio, fine - inizio);
    appoggio = inseriscinumerato(handle, QStringLiteral("mm"), codifica(bufmmw), {58, 59, 15, 60});
    return !appoggio.isEmpty();
}

bool scrivixx() {
    aprixx();
    const bool fatto = scrivixx(hxx);
    chiudixx();
    return fatto;
}

bool scrivixx(qint32 handle) { return scrivixx(handle, codifica(bufxxw)); }

bool scrivixx(qint32 handle, const VmxRecord& record) {
    for (int tentativo = 0; tentativo < tentativimassimi; ++tentativo) {
        statoisam = VmxPut(handle, iddocumento, record, 1);
        if (statoisam != 2) break;
        // The id is in use (the counter is behind the archive): the caller
        // holds the lock on "xx", so the number after the last is free.
        const qint32 prossimo = std::max(iddocumento.toInt() + 1, ultimonumero(handle) + 1);
        iddocumento = chiaveotto(prossimo);
    }
    erroriarchivi(4, 12, 84);
    return statoisam == 0;
}

void leggixx() {
    aprixx();
    QString trovata, primaria;
    esitolettura = VmxGet(hxx, numerochiave, 1, appoggio, trovata, primaria, bufxxr);
    chiudixx();
}
