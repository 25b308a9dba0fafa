#pragma once
// Company "AB", year 2025, euro, today 14/02/2025: a customer and a supplier
// with a condition of two monthly instalments, an agent, a revenue and a cost
// account, the VAT codes "22", "45", "N8" (rate 0), "IN" (10, not
// deductible), "20" and "4", and the counters "iv" at 57, "dati" at 8,
// "prot1" at 40; the purchases register printed finally up to January, the
// sales register never.
#include <QDate>
#include <QStringList>

#include <functional>

#include "archives/aziendaprova.h"
#include "platform/isam/guasti.h"
#include "platform/ui/ui.h"
#include "registrations/registrazioni.h"
#include "support/risponditore.h"

// The kinds of registration most tests post.
inline const registrazioni::Tipo& tipovendita = registrazioni::tipo(registrazioni::Genere::fatturavendita);
inline const registrazioni::Tipo& tipoacquisto = registrazioni::tipo(registrazioni::Genere::fatturaacquisto);

class RegistrazioniProva : public AziendaProva {
public:
    static void SetUpTestSuite() { prepara("2025"); }

    // The archives of the fixture in year `anno`, with what `altro` adds.
    static void prepara(const QString& anno, const std::function<void()>& altro = {}) {
        modello.prepara([anno, altro](const QString& cartella) {
            dirdati = cartella;
            annolavoro = anno;
            codazienda = "AB";
            for (const auto& v : catalogo()) {
                if (v.ambito != Ambito::annoazienda && v.codice != "cpag" && v.codice != "civa") continue;
                EXPECT_EQ(VmxCreate(nomearchivio(v.codice), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica), 0)
                    << v.codice.toStdString();
            }
            const reccodiceiva codici[] = {{"22", 22, 0, "IVA 22%"},
                                           {"45", 4.5, 0, "IVA 4,5%"},
                                           {"N8", 0, 0, "NON IMPONIBILE ART.8"},
                                           {"IN", 10, 1, "IVA 10% INDETRAIBILE"},
                                           {"20", 20, 0, "IVA 20%"},
                                           {"4", 4, 0, "IVA 4%"}};
            for (int j = 0; j < 25; ++j) {
                const reccodiceiva c = j >= 1 && j <= 6 ? codici[j - 1] : reccodiceiva{};
                scrivi("civa", j == 0 ? QString("0") : QStringLiteral("%1").arg(j, 2, 10, QLatin1Char('0')), c);
            }
            reccondizionepagamento c;
            c.descrizione = "30-60 gg";
            c.tipo = "rd";
            c.numerorate = 2;
            c.primarata = 1;
            scrivi("cpag", "01", c);
            conto("00061", "CARTOLERIA NERI", "c", "30-60 gg");
            conto("00062", "FORNITURE GIALLI", "f", "30-60 gg");
            conto("00063", "AGENTE BLU", "ag", "");
            conto("00064", "CLIENTE SENZA", "c", "");
            conto("00070", "RICAVI VENDITE", "cc", "");
            conto("00071", "COSTI ACQUISTI", "cc", "");
            for (const char* nome : {"mm", "scaclird", "scafornrd", "xx"}) scriviprogressivo(nome, 0);
            scriviprogressivo("iv", 57);
            scriviprogressivo("dati", 8);
            scriviprogressivo("prot1", 40);
            scriviprogressivo("regia1", 0, "01");
            scriviprogressivo("regiv1", 0);
            scriviprogressivo("giornale", 0, anno + "0115");
            if (altro) altro();
        });
    }

    void SetUp() override { apriazienda(QDate(2025, 2, 14)); }

    // A copy of the archives open as after the choice of the company and of
    // the year of `giorno`, today.
    void apriazienda(QDate giorno) {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(modello.pronto());
        ASSERT_TRUE(modello.copia(dir.path()));
        dirdati = dir.path() + '/';
        annolavoro = QString::number(giorno.year());
        codazienda = "AB";
        euro = 1;
        statoisam = 0;
        oggi = giorno.toString("dd/MM/yyyy");
        mascheradata = "__/__/" + annolavoro;
        ui::impostaoggi(giorno);
        ASSERT_EQ(VmxOpen(nomearchivio("pc"), 0, 3, hpc, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("pr"), 0, 3, hpr, VmxPassword), 0);
        ASSERT_EQ(VmxOpen(nomearchivio("civa"), 0, 3, hciva, VmxPassword), 0);
        bufprw = recprogressivo{};
    }
    void TearDown() override {
        VmxDisarmaGuasti();
        VmxClose(hciva);
        ui::impostaoggi(QDate());
        euro = 1;
        AziendaProva::TearDown();
    }

    static void conto(const QString& codice, const QString& nome, const QString& tipo, const QString& pagamento) {
        recconto c;
        c.descrizione = nome;
        c.tipo = tipo;
        c.pagamento = pagamento;
        scrivi("pc", codice, c);
    }

    // The invoice of the examples: number 7 of 31/01/2025 registered on
    // 03/02/2025 to "CARTOLERIA NERI", 1.230,45 on two rows.
    static registrazioni::Immissione fattura() {
        registrazioni::Immissione r;
        r.datareg = "03/02/2025";
        r.numero = "7";
        r.datadocumento = "31/01/2025";
        r.intestatario = "CARTOLERIA NERI";
        r.totale = "1.230,45";
        r.valoretotale = 1230.45;
        r.righe[0] = {"RICAVI VENDITE", "1.000,00", "22", "220,00", 1000, 220};
        r.righe[1] = {"RICAVI VENDITE", "10,00", "45", "0,45", 10, 0.45};
        return r;
    }

    // Purchase invoice 315 of 05/02/2025 registered on 10/02/2025 under
    // protocol 41 from "FORNITURE GIALLI", 110,00 on one row.
    static registrazioni::Immissione fatturaacquisto() {
        registrazioni::Immissione r;
        r.datareg = "10/02/2025";
        r.protocollo = "41";
        r.numero = "315";
        r.datadocumento = "05/02/2025";
        r.intestatario = "FORNITURE GIALLI";
        r.totale = "110,00";
        r.valoretotale = 110;
        r.righe[0] = {"COSTI ACQUISTI", "100,00", "22", "10,00", 100, 10};
        return r;
    }

    // The keys of an archive's records, in key order.
    template <Tracciato R>
    QStringList chiavi(const QString& codice) {
        QStringList k;
        for (const auto& l : tutti<R>(codice)) k << l.chiave;
        return k;
    }

    // Every archive a registration writes, as stored.
    std::vector<QByteArray> stato() {
        std::vector<QByteArray> s;
        auto aggiungi = [&](const auto& letti) {
            QByteArray b;
            for (const auto& l : letti) b += l.chiave.toUtf8() + '|' + codifica(l.record).dati + '\n';
            s.push_back(b);
        };
        aggiungi(tutti<recprogressivo>("pr"));
        aggiungi(tutti<recivavendite>("iv"));
        aggiungi(tutti<recivaacquisti>("ia"));
        aggiungi(tutti<recivacorrispettivi>("ic"));
        aggiungi(tutti<recrigaregistrazione>("tt"));
        aggiungi(tutti<recscadenzacliente>("sd"));
        aggiungi(tutti<recscadenzafornitore>("sf"));
        return s;
    }

    // The archive error report of a failure, with the box of its own that
    // some statuses add before it.
    void atteso(qint16 stato, const char* operazione, const char* archivio, int posizione) {
        if (stato == 11) risposte.atteso(ui::critico, "Errore", "DISCO PIENO");
        if (stato == 13) risposte.atteso(ui::critico, "Errore", "ERRORE DOS");
        risposte.atteso(ui::esclamazione, "Errore durante operazione sugli archivi",
                        rapporto(stato, operazione, archivio, posizione));
    }

    RisponditoreScriptato risposte;
};
