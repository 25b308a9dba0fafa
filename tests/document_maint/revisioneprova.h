#pragma once
// Issued documents loaded into a revision as the window holds them, and the
// archives compared with what a revision may change by itself: the keys of
// movements, VAT rows and deadlines, and the registration number.
#include <algorithm>
#include <utility>

#include "archives/date.h"
#include "document_maint/annullamentoprova.h"
#include "document_maint/revisione.h"
#include "documents/posta.h"
#include "documents/tipi.h"

class RevisioneProva : public AnnullamentoProva {
public:
    // The record holding number `numero` of kind `tipo`, and its key.
    std::pair<QString, recdocumento> documento(int tipo, qint32 numero) {
        for (const auto& [k, d] : archivi().xx)
            if (d.numero[size_t(tipo)] == numerocinque(numero)) return {k, d};
        ADD_FAILURE() << "documento " << tipo << " " << numero;
        return {};
    }

    // What the window holds after loading stage `tipo` number `numero` under
    // option `opzione`: the record's lines without their movements, its
    // slots, party, shipping data; the total from the slots.
    Emissione caricata(qint16 opzione, int tipo, qint32 numero, QString* chiave = nullptr) {
        const auto [k, d] = documento(tipo, numero);
        if (chiave) *chiave = k;
        caricati[k] = d;
        Emissione e;
        e.opzione = opzione;
        e.numero = QString::number(numero);
        e.data = formattadata(chiaveadata(d.data[size_t(tipo)]));
        for (const auto& l : tutti<recconto>("pc"))
            if (l.chiave == d.intestatario) e.intestatario = l.record.descrizione;
        e.editor.righe = posta::righedocumento(d);
        for (RigaDocumento& r : e.editor.righe) r.idmovimento.clear();
        e.editor.iva = posta::slotdocumento(d);
        double totale = 0;
        for (size_t j = 0; j < 25; ++j) totale += d.ivaimponibile[j] + d.ivaimposta[j];
        e.editor.totalemerce = d.totalemerce;
        e.editor.totalefattura = totale;
        e.scontocassa = d.scontocassa;
        e.destinazione = d.destinazione;
        e.riganote = d.riganote;
        e.spedizione.porto = d.porto;
        e.spedizione.amezzo = d.amezzo;
        e.spedizione.vettorenome = d.vettorenome;
        e.spedizione.vettorevia = d.vettorevia;
        e.spedizione.aspetto = d.aspetto;
        e.spedizione.colli = QString::number(d.colli);
        e.spedizione.pesonetto = QString::number(d.pesonetto);
        e.spedizione.pesolordo = QString::number(d.pesolordo);
        e.spedizione.causale = d.causale;
        e.spedizione.datatrasporto = d.datatrasporto.isEmpty() ? QString() : formattadata(chiaveadata(d.datatrasporto));
        e.spedizione.oratrasporto = d.oratrasporto;
        return e;
    }

    // The record `chiave` as the last caricata of it read it: the one its
    // revision registers over.
    const recdocumento& caricato(const QString& chiave) {
        if (!caricati.count(chiave)) ADD_FAILURE() << "non caricato: " << chiave.toStdString();
        return caricati[chiave];
    }
    std::map<QString, recdocumento> caricati;

    // The company and year choice: the shared handles on the year's archives.
    static void scegli(const QString& a) {
        VmxClose(hpc);
        VmxClose(hpr);
        VmxClose(hct);
        hpc = hpr = hct = 0;
        annolavoro = a;
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
    }

    // The records of a map as stored, whatever their keys; `numreg` of VAT
    // rows and the registration's mark of deadlines left out.
    template <Tracciato R>
    static std::vector<QByteArray> valori(const std::map<QString, R>& m) {
        std::vector<QByteArray> v;
        for (auto [k, r] : m) {
            if constexpr (std::is_same_v<R, recivavendite>) r.numreg.clear();
            if constexpr (std::is_same_v<R, recscadenzacliente>) r.riservato9.clear();
            v.push_back(codifica(r).dati);
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    // The differences of two states but for what a revision renews.
    static QStringList cambiamenti(const Archivi& a, const Archivi& b) {
        QStringList d;
        for (const QString& c : differenze(a.xx, b.xx))
            if (!c.endsWith(": idmovimento") && !c.contains(": idmovimento(") && !c.endsWith(": numreg")) d << "xx " + c;
        for (const QString& c : differenze(a.ma, b.ma)) d << "ma " + c;
        if (valori(a.mm) != valori(b.mm)) d << "mm";
        if (valori(a.iv) != valori(b.iv)) d << "iv";
        if (valori(a.sd) != valori(b.sd)) d << "sd";
        return d;
    }
};
