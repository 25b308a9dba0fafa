#include "companies/installazione.h"

#include <QDir>
#include <QFileInfo>

#include "companies/archiviazienda.h"
#include "companies/registroaziende.h"
#include "archives/archivi.h"
#include "archives/variabili.h"

QString cartellainstallazione(const QString& cartella) { return cartella + QStringLiteral("installazione/"); }

bool installazioneinterrotta(const QString& cartella) {
    const QDir d(cartellainstallazione(cartella));
    return d.exists() && !d.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

qint16 pubblicaarchivio(const QString& provvisorio, const QString& finale) {
    const qint16 stato = VmxRinomina(provvisorio, finale);
    if (stato == 8) VmxKill(provvisorio);
    return stato;
}

namespace {

// The archive `nome` as it is built in the folder `aparte`.
QString provvisorio(const QString& aparte, const QString& nome) { return aparte + QFileInfo(nome).fileName(); }

bool preparacartella(const QString& cartella) { return QDir().mkpath(cartellainstallazione(cartella)); }

// The installation folder goes once nothing is left in it.
void lasciacartella(const QString& cartella) { QDir().rmdir(cartellainstallazione(cartella)); }

}  // namespace

qint16 crearegistroaziende(const QString& cartella) {
    CartellaDati cd(cartella);
    const VoceCatalogo* v = vocecatalogo(QStringLiteral("dataz"));
    const QString finale = nomearchivio(v->codice);
    if (archiviopresente(finale)) return 8;
    if (!preparacartella(cartella)) return 13;
    const QString nome = provvisorio(cartellainstallazione(cartella), finale);
    // What a stopped run left of it is no register.
    VmxKill(nome);
    qint16 stato = VmxCreate(nome, v->lunghezzachiave, v->opzioni, 0, 0, v->specifica);
    if (stato != 0) return stato;
    qint32 h = 0;
    stato = VmxOpen(nome, 0, 3, h, VmxPassword);
    if (stato == 0) stato = VmxBeginTrans({h});
    for (const QString& codice : codiciaziende()) {
        if (stato != 0) break;
        recazienda r;
        if (codice == "AB" || codice == "AC") {
            r.ragionesociale = codice == "AB" ? QStringLiteral("Azienda di prova") : QStringLiteral("Azienda AAAAAAAAA");
            r.usata = 1;
            r.attiva = 1;
        }
        stato = VmxPut(h, codice, r, 1);
    }
    if (VmxInTrans()) {
        if (stato == 0)
            stato = VmxCommitTrans();
        else
            VmxRollbackTrans();
    }
    const qint16 chiusura = VmxClose(h);
    if (stato == 0) stato = chiusura;
    if (stato == 0) stato = pubblicaarchivio(nome, finale);
    if (stato != 0 && stato != 8) VmxKill(nome);
    lasciacartella(cartella);
    return stato;
}

bool archiviaziendaincompleti(const QString& cartella, const QString& anno, const QString& codazienda) {
    CartellaDati cd(cartella);
    if (archiviopresente(nomearchivio(QStringLiteral("ct"), anno, codazienda))) return false;
    const VmxElenco elenco(cartella);
    for (const QString& codice : pianonuovaazienda().ordine)
        if (codice != QLatin1String("ssmod") && elenco.presente(nomearchivio(codice, anno, codazienda))) return true;
    return false;
}

qint16 creaarchiviazienda(const QString& cartella, const QString& anno, const QString& codazienda,
                          const std::function<qint16()>& completa, const Rapporto& rapporto) {
    return creaannointero(cartella, cartellainstallazione(cartella), anno, codazienda, completa, rapporto);
}

qint16 creaannointero(const QString& cartella, const QString& aparte, const QString& anno, const QString& codazienda,
                      const std::function<qint16()>& completa, const Rapporto& rapporto) {
    CartellaDati cd(cartella);
    // Its data file, not whether it opens: a damaged "ct" is still a year.
    if (archiviopresente(nomearchivio(QStringLiteral("ct"), anno, codazienda))) return 8;
    const PianoCreazione piano = pianonuovaazienda();
    if (!QDir().mkpath(aparte)) return 13;
    // A run stopped part-way: what it built aside, and what it moved into
    // place before the year's "ct", is built again. A company "ssmod" in
    // place is whole (it moved only once written) and may serve other years.
    const VmxElenco elenco(cartella);
    for (const QString& codice : piano.ordine) {
        const QString finale = nomearchivio(codice, anno, codazienda);
        VmxKill(provvisorio(aparte, finale));
        if (codice != QLatin1String("ssmod") && elenco.presente(finale)) VmxKill(finale);
    }

    qint16 primo = 0;
    {
        const CartellaDati qui(aparte);
        creaannoazienda(piano, anno, codazienda, [&](const PassoCreazione& p) {
            if (primo == 0) primo = statoisam;
            if (rapporto) rapporto(p);
        });
        if (primo == 0 && completa) primo = completa();
    }

    // Into place, "ct" last.
    for (const QString& codice : piano.ordinepubblicazione()) {
        if (primo != 0) break;
        const QString finale = nomearchivio(codice, anno, codazienda);
        const qint16 stato = pubblicaarchivio(provvisorio(aparte, finale), finale);
        // The company's "ssmod" exists already when it has another year.
        if (stato != 0 && !(stato == 8 && codice == QLatin1String("ssmod"))) {
            primo = stato;
            if (rapporto) {
                statoisam = stato;
                rapporto({1, vocecatalogo(codice)->numero, piano.creazione.at(codice)});
            }
        }
    }
    for (const QString& codice : piano.ordine) VmxKill(provvisorio(aparte, nomearchivio(codice, anno, codazienda)));
    // The folder goes once nothing is left in it.
    QDir().rmdir(aparte);
    return primo;
}
