// The archive error report, the buffer procedures and the archive names.
#include <gtest/gtest.h>

#include <functional>

#include "archives/archivi.h"
#include "archives/variabili.h"
#include "support/comuni.h"
#include "support/risponditore.h"

namespace {

// One call of erroriarchivi with the boxes it must show; the first three numbers after the status
// are its arguments, the status itself travels in statoisam.
struct CasoErrore {
    qint16 stato, operazione, archivio, posizione;
    const char* critico;  // nullptr: no critical box
    const char* titolocritico;
    const char* avviso;
};

}  // namespace

TEST(ErroriArchivi, Messaggi) {
    // Numbers keep a place for the sign, hence two blanks before 13 and one before -1. Operations
    // 0 and 8 and archives 0 and 33 have no name and leave their line empty, without failing.
    const CasoErrore casi[] = {
        {13, 2, 5, 25, "ERRORE DOS", "Errore",
         "Errore:  13\rOperazione: apertura file\rArchivio: iva vendite\rPosizione:  25"},
        {12, 5, 22, 110, "OUT OF MEMORY", "Vesko",
         "Errore:  12\rOperazione: lettura dati\rArchivio: parametri\rPosizione:  110"},
        {11, 4, 12, 84, "DISCO PIENO", "Errore",
         "Errore:  11\rOperazione: registrazione dati\rArchivio: documenti\rPosizione:  84"},
        {14, 3, 32, 55, "ERRORE DISCO", "Errore",
         "Errore:  14\rOperazione: chiusura file\rArchivio: movimento componenti\rPosizione:  55"},
        {18, 7, 1, 3701, "TROPPI FILE APERTI", "Errore",
         "Errore:  18\rOperazione: cancellazione archivi\rArchivio: piano conti\rPosizione:  3701"},
        {2, 1, 21, 1291, nullptr, nullptr,
         "Errore:  2\rOperazione: creazione archivi\rArchivio: agenda\rPosizione:  1291"},
        {-1, 0, 33, -5, nullptr, nullptr, "Errore: -1\rOperazione: \rArchivio: \rPosizione: -5"},
        {1, 8, 0, 0, nullptr, nullptr, "Errore:  1\rOperazione: \rArchivio: \rPosizione:  0"},
        {1, 6, 20, 1147, nullptr, nullptr,
         "Errore:  1\rOperazione: cancellazione dati\rArchivio: codici pag.\rPosizione:  1147"},
    };
    // The responder is created anew for each case, so the beep count and the received boxes start
    // from nothing.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.avviso);
        RisponditoreScriptato r;
        if (c.critico) r.atteso(ui::critico, c.titolocritico, c.critico);
        r.atteso(ui::esclamazione, errorearchivi, c.avviso);
        statoisam = c.stato;
        erroriarchivi(c.operazione, c.archivio, c.posizione);
        EXPECT_EQ(r.beeps, 1);
        // The report must leave the status as it found it, so the caller can still test it
        // afterwards.
        EXPECT_EQ(statoisam, c.stato);
        // Stops here when no box came, because back() on an empty container is undefined.
        ASSERT_FALSE(r.ricevuti.empty());
        EXPECT_EQ(r.ricevuti.back().pulsanti, ui::ok);
    }
}

TEST(ErroriArchivi, StatoZeroNonMostraNulla) {
    RisponditoreScriptato r;
    statoisam = 0;
    erroriarchivi(2, 3, 113);
    EXPECT_EQ(r.beeps, 0);
    EXPECT_TRUE(r.ricevuti.empty());
}

// A name has one of three forms: year, company and code ("ma"), company and code ("ssmod"), or
// code alone ("gg"). The code is appended straight to dirdati, which therefore ends with a slash.
// Explicit year and company replace the shared ones, and "ssmod" still ignores the year.
TEST(Archivi, NomiPerAnnoEAzienda) {
    dirdati = "/dati/";
    annolavoro = "2003";
    codazienda = "CD";
    EXPECT_EQ(nomearchivio("ma"), "/dati/2003CDma");
    EXPECT_EQ(nomearchivio("ssmod"), "/dati/CDssmod");
    EXPECT_EQ(nomearchivio("dataz"), "/dati/dataz");
    EXPECT_EQ(nomearchivio("gg"), "/dati/gg");
    EXPECT_EQ(nomearchivio("mc"), "/dati/2003CDmc");
    EXPECT_EQ(nomearchivio("pc", "2004", "AB"), "/dati/2004ABpc");
    EXPECT_EQ(nomearchivio("ssmod", "2004", "AB"), "/dati/ABssmod");
}

// ---- buffer procedures -----------------------------------------------------

namespace {

// Every field and element of `r` gets a value of its own, told apart by `seme`.
template <class R>
void riempi(R& r, int seme) {
    // Fields are numbered from 1 in the order campi visits them; the predicates in the tests below
    // use the same numbers.
    int n = 0;
    R::campi(
        [&]<class T>(const Campo&, T& valore) {
            ++n;
            auto uno = [&](auto& v, int e) {
                using E = std::decay_t<decltype(v)>;
                // Element 2 of numeric field 38 becomes 1116 with seed 1 and 2116 with seed 2, so
                // the same place in two buffers never matches by chance.
                if constexpr (std::is_same_v<E, QString>)
                    v = QString("s%1.%2.%3").arg(seme).arg(n).arg(e);
                else
                    v = E(seme * 1000 + n * 3 + e);
            };
            if constexpr (tracciati_dettaglio::vettore<T>) {
                for (int e = 0; e < int(valore.size()); ++e) uno(valore[e], e);
            } else {
                uno(valore, -1);
            }
        },
        r);
}

// Each field (element `e`, -1 for a plain field) of `risultato` must equal
// `origine` where `preso(campo, e)` and `prima` elsewhere.
template <class R>
void confronta(const R& risultato, const R& origine, const R& prima, std::function<bool(int, int)> preso) {
    int n = 0;
    R::campi(
        [&]<class T>(const Campo& c, const T& ris, const T& ori, const T& pri) {
            ++n;
            auto uno = [&](const auto& a, const auto& o, const auto& p, int e) {
                // Both outcomes are checked: a field that should have been taken and was not, and
                // one that should have been left alone and changed. A plain field arrives with e =
                // -1, so a condition such as e >= 1 counts it as untouched.
                const bool copiato = preso(n, e);
                EXPECT_TRUE(copiato ? a == o : a == p)
                    << "campo " << n << " " << c.nome << " elemento " << e << (copiato ? " non preso" : " toccato");
            };
            if constexpr (tracciati_dettaglio::vettore<T>) {
                for (int e = 0; e < int(ris.size()); ++e) uno(ris[e], ori[e], pri[e], e);
            } else {
                uno(ris, ori, pri, -1);
            }
        },
        risultato, origine, prima);
}

}  // namespace

TEST(ProcedureBuffer, AzzeraArticolo) {
    riempi(bufmaw, 1);
    const recarticolo prima = bufmaw;
    indice = 0;
    indice2 = 5;
    azzeraarticolo();
    // The reference is a default record: fields 1 to 37 must be reset whole and field 38 from
    // element 1 on, while its element 0 and later fields keep their filled values.
    confronta(bufmaw, recarticolo{}, prima, [](int campo, int e) { return campo <= 37 || (campo == 38 && e >= 1); });
    // The procedure works on the shared indice and leaves 51 in it, while indice2 must stay as
    // set.
    EXPECT_EQ(indice, 51);
    EXPECT_EQ(indice2, 5);
}

// Runs a copy procedure from a filled read buffer to a filled write buffer.
template <class R>
void provacopia(void (*procedura)(), R& letto, R& scritto, std::function<bool(int, int)> preso,
                qint16 indicedopo) {
    // Different seeds are essential: with equal contents a field the procedure skipped would pass
    // as copied.
    riempi(letto, 1);
    riempi(scritto, 2);
    // Taken before the call, as the only record of what untouched fields held.
    const R prima = scritto;
    // Arbitrary starting values: an expected indicedopo of 7 means the procedure leaves the shared
    // counter alone.
    indice = 7;
    indice2 = 5;
    procedura();
    confronta(scritto, letto, prima, preso);
    EXPECT_EQ(indice, indicedopo);
    EXPECT_EQ(indice2, 5);
}

TEST(ProcedureBuffer, CopiaArticolo) {
    provacopia(copiaarticolo, bufmar, bufmaw,
               [](int campo, int e) { return campo <= 37 || (campo == 38 && e >= 1); }, 7);
}

TEST(ProcedureBuffer, CopiaConto) {
    // Fields 22 to 24 are copied for elements 1 to 30 only; element 0 and later fields keep the
    // old contents.
    provacopia(copiaconto, bufpcr, bufpcw,
               [](int campo, int e) { return campo <= 21 || (campo >= 22 && campo <= 24 && e >= 1 && e <= 30); }, 7);
}

TEST(ProcedureBuffer, CopiaDocumento) {
    provacopia(copiadocumento, bufxxr, bufxxw, [](int campo, int e) {
        if (campo >= 44 && campo <= 53) return e >= 1;  // lines 1-100, not line 0
        return campo != 78 && campo != 80;               // VAT slots 0-24 whole
    }, 7);
}

TEST(ProcedureBuffer, CopiaParametri) {
    provacopia(copiaparametri, bufparamr, bufparamw, [](int campo, int e) {
        // Element 0 of the first three fields stays; field 49 is not copied at all, and field 51
        // only for elements 1 to 20. The 21 expected in indice is one past that last element.
        if (campo <= 3) return e >= 1;
        if (campo == 51) return e >= 1 && e <= 20;
        return (campo >= 4 && campo <= 48) || campo == 50;
    }, 21);
}
