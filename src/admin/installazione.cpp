#include "admin/installazione.h"

#include "admin/archiviazienda.h"
#include "admin/registroaziende.h"
#include "archives/archivi.h"
#include "archives/variabili.h"

qint16 crearegistroaziende(const QString& cartella) {
    CartellaDati cd(cartella);
    const VoceCatalogo* v = vocecatalogo(QStringLiteral("dataz"));
    const QString nome = nomearchivio(v->codice);
    qint16 stato = VmxCreate(nome, v->lunghezzachiave, v->opzioni, 0, 0, v->specifica);
    if (stato != 0) return stato;
    qint32 h = 0;
    stato = VmxOpen(nome, 0, 3, h, VmxPassword);
    // All 380 slots or none: a half-written register would pass for a whole
    // one on the next run.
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
    VmxClose(h);
    if (stato != 0) VmxKill(nome);
    return stato;
}

qint16 creaarchiviazienda(const QString& cartella, const QString& anno, const QString& codazienda) {
    CartellaDati cd(cartella);
    if (esisteanno(anno, codazienda)) return 8;
    const PianoCreazione piano = pianonuovaazienda();
    qint16 primo = 0;
    creaannoazienda(piano, anno, codazienda, [&](const PassoCreazione& p) {
        // The company's "ssmod" exists already when it has another year: that
        // is no failure of this year's set.
        const bool ssmodesistente = p.operazione == 1 && p.archivio == 24 && statoisam == 8;
        if (primo == 0 && !ssmodesistente) primo = statoisam;
    });
    return primo;
}
