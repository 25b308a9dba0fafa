#pragma once
// The working year 2003 of company "AB" ready for documents, with a
// document of its own under key 41 (counter "xx" at 41), and the previous
// year's "ct" and "xx" built by hand: the ground of the transfer of open
// documents.
#include <initializer_list>
#include <tuple>
#include <utility>

#include "archives/riporti.h"
#include "documents/documentiprova.h"
#include "support/comuni.h"
#include "support/risponditore.h"
#include "warehouse/ricostruzione.h"
#include "warehouse/tradocs.h"

class TrasferimentoProva : public DocumentiProva {
protected:
    void SetUp() override {
        DocumentiProva::SetUp();
        esercizio = {"a", "b", "c", "d", "", "f"};
        scrivi("ct", "1", esercizio);
        ASSERT_EQ(VmxOpen(nomearchivio("ct"), 0, 3, hct, VmxPassword), 0);
        scriviprogressivo("xx", 41);
        recdocumento presente;
        presente.numero[4] = "00001";
        scrivi("xx", "00000041", presente);
    }
    void TearDown() override {
        VmxClose(hct);
        hct = 0;
        DocumentiProva::TearDown();
    }

    // The previous year's "ct" and "xx", with records of every sort.
    void annoprecedente() {
        archiviprecedenti();
        // Open confirmations 8 (begun as offer 3) and 2, in that key order
        // 2 then 8; closed ones with a delivery note or an invoice.
        conferma8 = documento({{1, "00003", "20020901"}, {2, "00008", "20020905"}}, "00001");
        conferma8.descrizione[1] = "Vite";
        conferma8.quantita[1] = 4;
        conferma8.ivaimponibile[1] = 40;
        conferma8.vettorenome = "Trasporti";
        precedente("00000100", conferma8);
        conferma2 = documento({{2, "00002", "20020301"}}, "00002");
        precedente("00000101", conferma2);
        precedente("00000102", documento({{2, "00004", "20020401"}, {4, "00004", "20020402"}}, "00001"));
        precedente("00000103", documento({{2, "00005", "20020401"}, {6, "00005", "20020402"}}, "00001"));
        // Supplier orders: 6 open, 1 received.
        ordine6 = documento({{10, "00006", "20021201"}}, "00003");
        precedente("00000104", ordine6);
        precedente("00000105", documento({{10, "00001", "20020101"}, {11, "00001", "20020110"}}, "00003"));
        // Offers, delivery notes and invoices alone.
        precedente("00000106", documento({{1, "00009", "20021001"}}, "00001"));
        precedente("00000107", documento({{4, "00009", "20021001"}}, "00001"));
        precedente("00000108", documento({{6, "00009", "20021001"}}, "00001"));
    }

    // The previous year's "ct" and "xx", empty.
    static void archiviprecedenti() {
        for (const char* codice : {"ct", "xx"}) {
            const VoceCatalogo& v = *vocecatalogo(codice);
            ASSERT_EQ(VmxCreate(nomearchivio(codice, "2002", "AB"), v.lunghezzachiave, v.opzioni, 0, 0, v.specifica),
                      0);
        }
    }

    static recdocumento documento(std::initializer_list<std::tuple<int, QString, QString>> stadi,
                                  const QString& intestatario) {
        recdocumento d;
        for (const auto& [tipo, numero, data] : stadi) {
            d.numero[size_t(tipo)] = numero;
            d.data[size_t(tipo)] = data;
        }
        d.intestatario = intestatario;
        d.codice[1] = "A1";
        d.totalemerce = 40;
        d.riservato28 = "      ";
        return d;
    }
    static void precedente(const QString& id, const recdocumento& d) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("xx", "2002", "AB"), 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, id, d, 1), 0);
        VmxClose(h);
    }

    // An open document's article lines, each code with its quantity.
    static void righe(recdocumento& d, std::initializer_list<std::pair<QString, double>> linee) {
        size_t i = 0;
        for (const auto& [codice, quantita] : linee) {
            ++i;
            d.codice[i] = codice;
            d.descrizione[i] = "Riga " + codice;
            d.quantita[i] = quantita;
        }
    }

    // Article `codice` as the opening of the year left it: stock 10, the
    // previous year's committed and ordered quantities carried.
    void apertura(const QString& codice, double impegnato, double ordinato) {
        recarticolo a = articolo(codice);
        a.impegnato = impegnato;
        a.ordinato = ordinato;
        a.disponibilita = a.esistenza - impegnato + ordinato;
        scrivi("ma", codice, a);
    }

    // The working year's committed and ordered quantities and availability
    // of each article of the fixture, "A1 3 0 7" ...
    QStringList quantita() {
        QStringList q;
        for (const char* c : {"A1", "B2", "C3"}) {
            const recarticolo a = articolo(c);
            q << QStringLiteral("%1 %2 %3 %4").arg(c).arg(a.impegnato).arg(a.ordinato).arg(a.disponibilita);
        }
        return q;
    }

    // The working year's documents back to its own one (key 41).
    void soloproprio() {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomearchivio("xx"), 0, 3, h, VmxPassword), 0);
        for (const auto& l : tutti<recdocumento>("xx")) {
            if (l.chiave != "00000041") {
                EXPECT_EQ(VmxDelete(h, l.chiave), 0);
            }
        }
        VmxClose(h);
        scriviprogressivo("xx", 41);
    }

    // A rebuild of the progressives finds every article as it is.
    void ricostruzioneinvariata() {
        RisponditoreScriptato r;
        const auto prima = stato();
        EXPECT_TRUE(ricostruisciprogressivi());
        EXPECT_EQ(stato(), prima);
    }

    // 2002 left confirmations 5 (A1 3) and 6 (C3 1) and supplier order 1
    // (B2 2) open, and the opening carried their quantities; 2003 then issued
    // its own confirmation 5 (A1 2) and supplier order 1 (B2 1).
    void numerigiapresi() {
        archiviprecedenti();
        conferma5 = documento({{2, "00005", "20021210"}}, "00001");
        righe(conferma5, {{"A1", 3}});
        precedente("00000100", conferma5);
        conferma6 = documento({{2, "00006", "20021211"}}, "00002");
        righe(conferma6, {{"C3", 1}});
        precedente("00000101", conferma6);
        ordine1 = documento({{10, "00001", "20021201"}}, "00003");
        righe(ordine1, {{"B2", 2}});
        precedente("00000102", ordine1);
        apertura("A1", 3, 0);
        apertura("B2", 0, 2);
        apertura("C3", 1, 0);
        RisponditoreScriptato r;
        for (auto [opzione, parte, codice, quantita] :
             {std::tuple{qint16(2), "Rossi Mario", "A1", 2.0}, std::tuple{qint16(11), "Fornitore Uno", "B2", 1.0}}) {
            Emissione e = emissione(opzione, opzione == 2 ? "5" : "1", parte);
            riga(e, 1, codice, quantita, 10);
            slot(e, 1, 10 * quantita, 2 * quantita);
            e.editor.totalemerce = 10 * quantita;
            e.editor.totalefattura = 12 * quantita;
            ASSERT_EQ(registradocumento(e, maichiesto()).esito, EsitoRegistrazione::registrato);
        }
    }

    // A failure of status 13 armed at the `ennesima` call `chiamata` on
    // `archivio` (named as nomearchivio names it): the transfer fails with
    // the report `atteso`, commits nothing, ends its transaction and leaves
    // every archive as it was, "xx" free.
    void guastononlascianulla(const QString& archivio, VmxChiamata chiamata, int ennesima, const QString& atteso) {
        RisponditoreScriptato r;
        r.atteso(ui::critico, "Errore", "ERRORE DOS");
        r.atteso(ui::esclamazione, errorearchivi, atteso);
        const auto prima = archivi();
        const auto commit = VmxCommitCount();
        VmxArmaGuasto(archivio, chiamata, ennesima, 13);
        EXPECT_EQ(trasferiscidocumenti("2002", true, true), EsitoTrasferimentoDocumenti::fallito);
        VmxDisarmaGuasti();
        r.verifica();
        EXPECT_EQ(VmxCommitCount(), commit);
        EXPECT_FALSE(VmxInTrans());
        EXPECT_EQ(archivi(), prima);
        EXPECT_TRUE(xxlibero());
    }

    recesercizio marcatore() { return tutti<recesercizio>("ct").at(0).record; }

    // The working year's latest run of the carry-overs.
    QString ultimacorsa() {
        const QStringList corse = riportidellanno(marcatore());
        return corse.isEmpty() ? QString() : corse.last();
    }

    // The copy the transfer writes of `originale`, under key `chiave` in
    // 2002: the record whole, knowing only where it came from, by the
    // working year's latest run.
    recdocumento copiadi(const recdocumento& originale, const QString& chiave) {
        return copiadi(originale, chiave, ultimacorsa());
    }
    // The same, by run `corsa`.
    static recdocumento copiadi(const recdocumento& originale, const QString& chiave, const QString& corsa) {
        recdocumento c = originale;
        c.riservato43.clear();
        impostaorigine(c.riservato43,
                       origineriporto(chiave, improntariporto(originale), corsa, improntavoce(originale)));
        return c;
    }
    // `atteso` (a copiadi) with the seal the copy `c` written by the run
    // must carry: the fingerprint of `c` itself as written.
    static recdocumento suggellato(const recdocumento& c, recdocumento atteso) {
        impostaorigine(atteso.riservato43, originedi(atteso.riservato43) + ' ' + improntacopia(c));
        return atteso;
    }

    // Every archive the transfer may write, and the previous year's "xx".
    std::vector<QByteArray> archivi() {
        std::vector<QByteArray> s = stato();
        QByteArray b;
        for (const auto& l : tutti<recesercizio>("ct")) b += l.chiave.toUtf8() + '|' + codifica(l.record).dati;
        for (const auto& l : ::tutti<recdocumento>(nomearchivio("xx", "2002", "AB")))
            b += l.chiave.toUtf8() + '|' + codifica(l.record).dati;
        s.push_back(b);
        return s;
    }

    recesercizio esercizio;
    recdocumento conferma8, conferma2, ordine6;
    recdocumento conferma5, conferma6, ordine1;
};


