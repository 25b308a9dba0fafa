#include "archives/attese.h"

#include <QFileInfo>

#include <chrono>
#include <optional>
#include <utility>

#include "platform/isam/isam.h"
#include "platform/ui/ui.h"

qint64 attesadatacere = 1000;

namespace {

// The wait at hand on this thread, and the last one given up.
struct Attesa {
    QString archivio;
    bool record = false;
    qint64 millisecondi = -1;
    bool detta = false;
    VmxDetentore chi;
    std::chrono::steady_clock::time_point fine;  // when it was given up
};
thread_local Attesa corrente;
thread_local std::optional<Attesa> abbandonata;

NomeCatalogo nomecatalogo = nullptr;

// The archive's name as the error report gives it; `numero`'s when the file
// is none of the catalogue's.
QString nomedelfile(const QString& file, qint16 numero) {
    if (nomecatalogo)
        if (std::optional<QString> nome = nomecatalogo(file, numero)) return *nome;
    return file.isEmpty() ? QString() : QFileInfo(file).fileName();
}

// Where what is waited for is in use. A record lock may be held by another
// window of this workstation as well.
QString dove(const VmxDetentore& chi, bool record = false) {
    if (chi.postazione.isEmpty())
        return record ? QStringLiteral("in un'altra finestra o postazione") : QStringLiteral("in un'altra postazione");
    QString t = QStringLiteral("nella postazione ") + chi.postazione;
    if (!chi.lavoro.isEmpty()) t += QStringLiteral(", che esegue ") + chi.lavoro;
    return t;
}

VmxDetentore chitiene(const QString& archivio, bool record) {
    return archivio.isEmpty() ? VmxDetentore{} : VmxChiTiene(archivio, record);
}

// The hook of the archive layer's waits.
void attendi(const VmxAttesa& a) {
    ui::serviattesa();
    if (a.millisecondi < corrente.millisecondi || a.archivio != corrente.archivio) {
        corrente = Attesa{};
        corrente.archivio = a.archivio;
        corrente.record = a.record;
        abbandonata.reset();
    }
    corrente.millisecondi = a.millisecondi;
    if (!corrente.detta && (a.millisecondi >= attesadatacere || a.abbandonata)) {
        corrente.detta = true;
        corrente.chi = chitiene(a.archivio, a.record);
        if (!a.abbandonata) ui::mostraattesa(testoattesa(nomedelfile(a.archivio, 0), corrente.chi, a.record));
    }
    if (a.abbandonata) {
        abbandonata = corrente;
        abbandonata->fine = std::chrono::steady_clock::now();
        corrente = Attesa{};
        // The report of the failure says the rest.
        ui::mostraattesa(QString());
    }
}

const bool installato = (VmxDuranteAttesa(attendi), true);

}  // namespace

void impostanomecatalogo(NomeCatalogo f) { nomecatalogo = f; }

QString testoattesa(const QString& archivio, const VmxDetentore& chi, bool record) {
    return (record ? QStringLiteral("Attesa di un record dell'archivio ") : QStringLiteral("Attesa dell'archivio ")) +
           archivio + QStringLiteral(", in uso ") + dove(chi, record);
}

QString testoattesafinita(qint16 stato, const QString& operazione, qint16 archivio) {
    (void)installato;
    std::optional<Attesa> a = std::exchange(abbandonata, std::nullopt);
    // The report of a failure follows its wait at once (after the rollback
    // of its transaction): a wait of another kind, or one given up long
    // before and reported otherwise, is not this failure's.
    if (a && (a->record != (stato == 3) || std::chrono::steady_clock::now() - a->fine > std::chrono::seconds(5)))
        a.reset();
    const QString nome = nomedelfile(a ? a->archivio : QString(), archivio);
    const VmxDetentore chi = a ? a->chi : VmxDetentore{};
    const QString inizio = stato == 3 ? QStringLiteral("Un record dell'archivio ") + nome + QStringLiteral(" è rimasto in uso ")
                                      : QStringLiteral("L'archivio ") + nome + QStringLiteral(" è rimasto in uso ");
    return inizio + dove(chi, stato == 3) + QStringLiteral(": operazione non eseguita (") + operazione +
           QStringLiteral("), riprovare tra poco");
}
