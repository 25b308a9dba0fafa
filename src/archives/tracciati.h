#pragma once
// Record types of every archive, one plain struct each, fields in stored
// order. Each type lists its fields exactly once, in its `campi` function:
// the creation specification, the storage encoding (and so the index values
// the archive library takes from it) and the field-by-field copies of the
// buffer procedures are all derived from that one list.
//
// `campi(v, r...)` calls `v(Campo, r.field...)` once per stored field, in
// order, with the same member of every record passed: one record to encode
// or decode, two to copy, a default one to build the field table. A member
// std::array is one array field ("A<n>"); a member std::array visited element
// by element (numero(1) ... numero(12) of a document) is a series of plain
// fields, one per element.
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/isam/isam.h"

// One field as a record type declares it.
struct Campo {
    const char* nome;
    int chiave = 0;     // > 0: indexed, with a key of this many characters
    bool X = false;     // index marker written as a capital X
    int elemento = -1;  // >= 0: this field is element `elemento` of a numbered series
};

// ---- installation archives ------------------------------------------------

// "dataz": one company slot.
struct recazienda {
    QString ragionesociale;
    QString indirizzo;
    QString citta;
    QString partitaiva;
    qint16 usata = 0;
    qint16 attiva = 0;
    QString riservato7;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"ragionesociale", 40}, b.ragionesociale...);
        v(Campo{"indirizzo"}, b.indirizzo...);
        v(Campo{"citta"}, b.citta...);
        v(Campo{"partitaiva"}, b.partitaiva...);
        v(Campo{"usata"}, b.usata...);
        v(Campo{"attiva"}, b.attiva...);
        v(Campo{"riservato7"}, b.riservato7...);
    }
};

// "civa": one of the 25 VAT code slots.
struct reccodiceiva {
    QString codice;
    double aliquota = 0;
    qint16 indetraibile = 0;
    QString descrizione;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"codice", 2}, b.codice...);  // codes have at most 2 characters
        v(Campo{"aliquota"}, b.aliquota...);
        v(Campo{"indetraibile"}, b.indetraibile...);
        v(Campo{"descrizione"}, b.descrizione...);
    }
};

// "cpag": one payment condition.
struct reccondizionepagamento {
    QString descrizione;
    QString tipo;
    qint16 numerorate = 0;
    qint16 primarata = 0;
    qint16 giornoscadenza = 0;
    qint16 agosto = 0;
    qint16 saltaagosto = 0;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"descrizione", 40}, b.descrizione...);  // the window takes at most 40 characters
        v(Campo{"tipo"}, b.tipo...);
        v(Campo{"numerorate"}, b.numerorate...);
        v(Campo{"primarata"}, b.primarata...);
        v(Campo{"giornoscadenza"}, b.giornoscadenza...);
        v(Campo{"agosto"}, b.agosto...);
        v(Campo{"saltaagosto"}, b.saltaagosto...);
    }
};

// "param": the parameters record "1".
struct recparametri {
    std::array<QString, 51> riservato1;
    std::array<QString, 51> riservato2;
    std::array<QString, 51> riservato3;
    qint32 coloresfondo = 0;
    QString fontstampa;
    QString riservato6;
    QString riservato7;
    QString riservato8;
    QString riservato9;
    double riservato10 = 0;
    double riservato11 = 0;
    double riservato12 = 0;
    double riservato13 = 0;
    double riservato14 = 0;
    double riservato15 = 0;
    double riservato16 = 0;
    double riservato17 = 0;
    double riservato18 = 0;
    double riservato19 = 0;
    double riservato20 = 0;
    double riservato21 = 0;
    double minimoiva = 0;
    qint16 riservato23 = 0;
    qint16 toolbar = 0;
    qint16 barrastato = 0;
    qint16 riservato26 = 0;
    qint16 quantitauno = 0;
    qint16 riservato28 = 0;
    qint16 avvisoesistenza = 0;
    qint16 avvisodisponibilita = 0;
    qint16 mostrascheda = 0;
    qint16 mostravariazione = 0;
    qint16 riservato33 = 0;
    qint16 riservato34 = 0;
    qint16 riservato35 = 0;
    qint16 riservato36 = 0;
    qint16 riservato37 = 0;
    qint16 dimensionefont = 0;
    qint16 righepagina = 0;
    qint16 agendaavvio = 0;
    qint16 riservato41 = 0;
    qint16 notacreditomagazzino = 0;
    qint16 riservato43 = 0;
    qint16 impostastampante = 0;
    qint16 euro = 0;
    qint16 maxdescrizioni = 0;
    qint16 descrizioniprecedenti = 0;
    qint16 decimaliprezzo = 0;
    std::array<qint32, 23> riservato49{};  // reserved room of 23 32-bit integers
    QString zoom;
    std::array<QString, 21> riservato51;
    QString descrizionecontoricavi;
    QString riservato53;
    QString riservato54;
    QString riservato55;
    QString riservato56;
    QString riservato57;
    QString riservato58;
    QString riservato59;
    QString riservato60;
    QString riservato61;
    QString riservato62;
    QString riservato63;
    QString riservato64;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"riservato1"}, b.riservato1...);
        v(Campo{"riservato2"}, b.riservato2...);
        v(Campo{"riservato3"}, b.riservato3...);
        v(Campo{"coloresfondo"}, b.coloresfondo...);
        v(Campo{"fontstampa"}, b.fontstampa...);
        v(Campo{"riservato6"}, b.riservato6...);
        v(Campo{"riservato7"}, b.riservato7...);
        v(Campo{"riservato8"}, b.riservato8...);
        v(Campo{"riservato9"}, b.riservato9...);
        v(Campo{"riservato10"}, b.riservato10...);
        v(Campo{"riservato11"}, b.riservato11...);
        v(Campo{"riservato12"}, b.riservato12...);
        v(Campo{"riservato13"}, b.riservato13...);
        v(Campo{"riservato14"}, b.riservato14...);
        v(Campo{"riservato15"}, b.riservato15...);
        v(Campo{"riservato16"}, b.riservato16...);
        v(Campo{"riservato17"}, b.riservato17...);
        v(Campo{"riservato18"}, b.riservato18...);
        v(Campo{"riservato19"}, b.riservato19...);
        v(Campo{"riservato20"}, b.riservato20...);
        v(Campo{"riservato21"}, b.riservato21...);
        v(Campo{"minimoiva"}, b.minimoiva...);
        v(Campo{"riservato23"}, b.riservato23...);
        v(Campo{"toolbar"}, b.toolbar...);
        v(Campo{"barrastato"}, b.barrastato...);
        v(Campo{"riservato26"}, b.riservato26...);
        v(Campo{"quantitauno"}, b.quantitauno...);
        v(Campo{"riservato28"}, b.riservato28...);
        v(Campo{"avvisoesistenza"}, b.avvisoesistenza...);
        v(Campo{"avvisodisponibilita"}, b.avvisodisponibilita...);
        v(Campo{"mostrascheda"}, b.mostrascheda...);
        v(Campo{"mostravariazione"}, b.mostravariazione...);
        v(Campo{"riservato33"}, b.riservato33...);
        v(Campo{"riservato34"}, b.riservato34...);
        v(Campo{"riservato35"}, b.riservato35...);
        v(Campo{"riservato36"}, b.riservato36...);
        v(Campo{"riservato37"}, b.riservato37...);
        v(Campo{"dimensionefont"}, b.dimensionefont...);
        v(Campo{"righepagina"}, b.righepagina...);
        v(Campo{"agendaavvio"}, b.agendaavvio...);
        v(Campo{"riservato41"}, b.riservato41...);
        v(Campo{"notacreditomagazzino"}, b.notacreditomagazzino...);
        v(Campo{"riservato43"}, b.riservato43...);
        v(Campo{"impostastampante"}, b.impostastampante...);
        v(Campo{"euro"}, b.euro...);
        v(Campo{"maxdescrizioni"}, b.maxdescrizioni...);
        v(Campo{"descrizioniprecedenti"}, b.descrizioniprecedenti...);
        v(Campo{"decimaliprezzo"}, b.decimaliprezzo...);
        v(Campo{"riservato49"}, b.riservato49...);
        v(Campo{"zoom"}, b.zoom...);
        v(Campo{"riservato51"}, b.riservato51...);
        v(Campo{"descrizionecontoricavi"}, b.descrizionecontoricavi...);
        v(Campo{"riservato53"}, b.riservato53...);
        v(Campo{"riservato54"}, b.riservato54...);
        v(Campo{"riservato55"}, b.riservato55...);
        v(Campo{"riservato56"}, b.riservato56...);
        v(Campo{"riservato57"}, b.riservato57...);
        v(Campo{"riservato58"}, b.riservato58...);
        v(Campo{"riservato59"}, b.riservato59...);
        v(Campo{"riservato60"}, b.riservato60...);
        v(Campo{"riservato61"}, b.riservato61...);
        v(Campo{"riservato62"}, b.riservato62...);
        v(Campo{"riservato63"}, b.riservato63...);
        v(Campo{"riservato64"}, b.riservato64...);
    }
};

// "modulo": one print layout.
struct recmodulo {
    qint16 colonne = 0;
    qint16 righetesta = 0;
    qint16 righecentrali = 0;
    qint16 righecoda = 0;
    QString rigacentrale;
    std::array<QString, 51> testa;
    std::array<QString, 51> coda;
    QString riservato8;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"colonne"}, b.colonne...);
        v(Campo{"righetesta"}, b.righetesta...);
        v(Campo{"righecentrali"}, b.righecentrali...);
        v(Campo{"righecoda"}, b.righecoda...);
        v(Campo{"rigacentrale"}, b.rigacentrale...);
        v(Campo{"testa"}, b.testa...);
        v(Campo{"coda"}, b.coda...);
        v(Campo{"riservato8"}, b.riservato8...);
    }
};

// "gg": one agenda day.
struct recagenda {
    QString testo;
    QString testortf;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"testo"}, b.testo...);
        v(Campo{"testortf"}, b.testortf...);
    }
};

// ---- company archive ------------------------------------------------------

// "ssmod": the layout name chosen for each slot 0 to 25, stored as 26 fields.
struct recsceltamodulo {
    std::array<QString, 26> nomemodulo;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        for (int k = 0; k < 26; ++k) v(Campo{"nomemodulo", 0, false, k}, b.nomemodulo[k]...);
    }
};

// ---- company-and-year archives --------------------------------------------

// "ct": the company-year marker.
struct recesercizio {
    QString riservato1;
    QString riservato2;
    QString riservato3;
    QString scadenzetrasferite;
    QString documentitrasferiti;
    QString riservato6;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"riservato1"}, b.riservato1...);
        v(Campo{"riservato2"}, b.riservato2...);
        v(Campo{"riservato3"}, b.riservato3...);
        v(Campo{"scadenzetrasferite"}, b.scadenzetrasferite...);
        v(Campo{"documentitrasferiti"}, b.documentitrasferiti...);
        v(Campo{"riservato6"}, b.riservato6...);
    }
};

// "pc": mastro, account, customer, supplier or agent.
struct recconto {
    QString descrizione;
    QString descrizione2;
    QString indirizzo;
    QString citta;
    QString provincia;
    QString cap;
    QString partitaiva;
    QString codicefiscale;
    QString note;
    QString mastro;
    QString tipo;
    QString classe;
    QString ordinamento;
    QString pagamento;
    QString telefono;
    QString fax;
    qint16 sconto1 = 0;
    qint16 sconto2 = 0;
    qint16 sconto3 = 0;
    qint16 automatico = 0;
    qint16 listino = 0;
    std::array<QString, 31> destinazionenome;
    std::array<QString, 31> destinazioneindirizzo;
    std::array<QString, 31> destinazionecitta;
    QString riservato25;
    QString riservato26;
    QString riservato27;
    double riservato28 = 0;
    double riservato29 = 0;
    double riservato30 = 0;
    double riservato31 = 0;
    double riservato32 = 0;
    double riservato33 = 0;
    QString riservato34;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"descrizione", 30}, b.descrizione...);
        v(Campo{"descrizione2"}, b.descrizione2...);
        v(Campo{"indirizzo"}, b.indirizzo...);
        v(Campo{"citta"}, b.citta...);
        v(Campo{"provincia"}, b.provincia...);
        v(Campo{"cap"}, b.cap...);
        v(Campo{"partitaiva", 16}, b.partitaiva...);
        v(Campo{"codicefiscale"}, b.codicefiscale...);
        v(Campo{"note"}, b.note...);
        v(Campo{"mastro"}, b.mastro...);
        v(Campo{"tipo", 2}, b.tipo...);
        v(Campo{"classe"}, b.classe...);
        v(Campo{"ordinamento", 10}, b.ordinamento...);
        v(Campo{"pagamento"}, b.pagamento...);
        v(Campo{"telefono"}, b.telefono...);
        v(Campo{"fax"}, b.fax...);
        v(Campo{"sconto1"}, b.sconto1...);
        v(Campo{"sconto2"}, b.sconto2...);
        v(Campo{"sconto3"}, b.sconto3...);
        v(Campo{"automatico"}, b.automatico...);
        v(Campo{"listino"}, b.listino...);
        v(Campo{"destinazionenome"}, b.destinazionenome...);
        v(Campo{"destinazioneindirizzo"}, b.destinazioneindirizzo...);
        v(Campo{"destinazionecitta"}, b.destinazionecitta...);
        v(Campo{"riservato25"}, b.riservato25...);
        v(Campo{"riservato26"}, b.riservato26...);
        v(Campo{"riservato27"}, b.riservato27...);
        v(Campo{"riservato28"}, b.riservato28...);
        v(Campo{"riservato29"}, b.riservato29...);
        v(Campo{"riservato30"}, b.riservato30...);
        v(Campo{"riservato31"}, b.riservato31...);
        v(Campo{"riservato32"}, b.riservato32...);
        v(Campo{"riservato33"}, b.riservato33...);
        v(Campo{"riservato34"}, b.riservato34...);
    }
};

// "pr": a named counter.
struct recprogressivo {
    qint32 valore = 0;
    QString testo;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"valore"}, b.valore...);
        v(Campo{"testo"}, b.testo...);
    }
};

// "iv": a row of the sales VAT register.
struct recivavendite {
    QString mese;
    QString numerodocumento;
    QString datadocumento;
    QString intestatario;
    double imponibile = 0;
    QString codiceiva;
    QString aliquota;
    double imposta = 0;
    QString datareg;
    double altriimporti = 0;
    QString contropartita;
    QString descrizione;
    QString chiavedata;
    QString numreg;
    double origine = 0;
    double riservato16 = 0;
    QString riservato17;
    QString riservato18;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"mese"}, b.mese...);
        v(Campo{"numerodocumento", 5}, b.numerodocumento...);
        v(Campo{"datadocumento"}, b.datadocumento...);
        v(Campo{"intestatario", 5}, b.intestatario...);
        v(Campo{"imponibile"}, b.imponibile...);
        v(Campo{"codiceiva"}, b.codiceiva...);
        v(Campo{"aliquota"}, b.aliquota...);
        v(Campo{"imposta"}, b.imposta...);
        v(Campo{"datareg"}, b.datareg...);
        v(Campo{"altriimporti"}, b.altriimporti...);
        v(Campo{"contropartita", 5}, b.contropartita...);
        v(Campo{"descrizione"}, b.descrizione...);
        v(Campo{"chiavedata", 13}, b.chiavedata...);
        v(Campo{"numreg", 8}, b.numreg...);
        v(Campo{"origine"}, b.origine...);
        v(Campo{"riservato16"}, b.riservato16...);
        v(Campo{"riservato17"}, b.riservato17...);
        v(Campo{"riservato18"}, b.riservato18...);
    }
};

// "ia": a row of the purchase VAT register.
struct recivaacquisti {
    QString mese;
    QString protocollo;
    QString numerodocumento;
    QString datadocumento;
    QString intestatario;
    double imponibile = 0;
    QString codiceiva;
    QString aliquota;
    double imposta = 0;
    QString datareg;
    double altriimporti = 0;
    QString contropartita;
    QString descrizione;
    QString chiavedata;
    QString numreg;
    double riservato16 = 0;
    double riservato17 = 0;
    QString riservato18;
    QString riservato19;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"mese"}, b.mese...);
        v(Campo{"protocollo", 5}, b.protocollo...);
        v(Campo{"numerodocumento"}, b.numerodocumento...);
        v(Campo{"datadocumento"}, b.datadocumento...);
        v(Campo{"intestatario", 5}, b.intestatario...);
        v(Campo{"imponibile"}, b.imponibile...);
        v(Campo{"codiceiva"}, b.codiceiva...);
        v(Campo{"aliquota"}, b.aliquota...);
        v(Campo{"imposta"}, b.imposta...);
        v(Campo{"datareg"}, b.datareg...);
        v(Campo{"altriimporti"}, b.altriimporti...);
        v(Campo{"contropartita", 5}, b.contropartita...);
        v(Campo{"descrizione"}, b.descrizione...);
        v(Campo{"chiavedata", 13}, b.chiavedata...);
        v(Campo{"numreg", 8}, b.numreg...);
        v(Campo{"riservato16"}, b.riservato16...);
        v(Campo{"riservato17"}, b.riservato17...);
        v(Campo{"riservato18"}, b.riservato18...);
        v(Campo{"riservato19"}, b.riservato19...);
    }
};

// "ic": a row of the receipts VAT register.
struct recivacorrispettivi {
    QString mese;
    QString datareg;
    QString descrizione;
    double imponibile = 0;
    QString codiceiva;
    QString aliquota;
    double imposta = 0;
    double altriimporti = 0;
    QString contropartita;
    QString numreg;
    double riservato11 = 0;
    double riservato12 = 0;
    QString riservato13;
    QString riservato14;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"mese"}, b.mese...);
        v(Campo{"datareg", 8}, b.datareg...);
        v(Campo{"descrizione"}, b.descrizione...);
        v(Campo{"imponibile"}, b.imponibile...);
        v(Campo{"codiceiva"}, b.codiceiva...);
        v(Campo{"aliquota"}, b.aliquota...);
        v(Campo{"imposta"}, b.imposta...);
        v(Campo{"altriimporti"}, b.altriimporti...);
        v(Campo{"contropartita", 5}, b.contropartita...);
        v(Campo{"numreg", 8}, b.numreg...);
        v(Campo{"riservato11"}, b.riservato11...);
        v(Campo{"riservato12"}, b.riservato12...);
        v(Campo{"riservato13"}, b.riservato13...);
        v(Campo{"riservato14"}, b.riservato14...);
    }
};

// "tt": a registration row as typed.
struct recrigaregistrazione {
    QString numreg;
    QString nomeconto;
    QString imponibile;
    QString codiceiva;
    QString importoiva;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"numreg", 8}, b.numreg...);
        v(Campo{"nomeconto"}, b.nomeconto...);
        v(Campo{"imponibile"}, b.imponibile...);
        v(Campo{"codiceiva"}, b.codiceiva...);
        v(Campo{"importoiva"}, b.importoiva...);
    }
};

// "si": the VAT balances, saldo(1) ... saldo(13), stored as 13 doubles
// written without separators in the creation string. Element 0 is not stored.
struct recsaldiiva {
    std::array<double, 14> saldo{};

    static constexpr const char* separatore = "";

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        for (int k = 1; k <= 13; ++k) v(Campo{"saldo", 0, false, k}, b.saldo[k]...);
    }
};

// Fields 1 to 8, shared by the customer and the supplier deadline.
template <class V, class... B>
void campiscadenza(V& v, B&... b) {
    v(Campo{"numerofattura"}, b.numerofattura...);
    v(Campo{"datafattura"}, b.datafattura...);
    v(Campo{"intestatario", 5}, b.intestatario...);
    v(Campo{"importo"}, b.importo...);
    v(Campo{"datascadenza", 8}, b.datascadenza...);
    v(Campo{"datapagamento"}, b.datapagamento...);
    v(Campo{"chiaveconto", 13}, b.chiaveconto...);
    v(Campo{"tipo"}, b.tipo...);
}

// "sd": a customer deadline.
struct recscadenzacliente {
    QString numerofattura;
    QString datafattura;
    QString intestatario;
    double importo = 0;
    QString datascadenza;
    QString datapagamento;
    QString chiaveconto;
    QString tipo;
    QString riservato9;
    QString riservato10;
    QString riservato11;
    double riservato12 = 0;
    double riservato13 = 0;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        campiscadenza(v, b...);
        v(Campo{"riservato9"}, b.riservato9...);
        v(Campo{"riservato10"}, b.riservato10...);
        v(Campo{"riservato11"}, b.riservato11...);
        v(Campo{"riservato12"}, b.riservato12...);
        v(Campo{"riservato13"}, b.riservato13...);
    }
};

// "sf": a supplier (or agent) deadline.
struct recscadenzafornitore {
    QString numerofattura;
    QString datafattura;
    QString intestatario;
    double importo = 0;
    QString datascadenza;
    QString datapagamento;
    QString chiaveconto;
    QString tipo;
    QString riservato9;
    QString riservato10;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        campiscadenza(v, b...);
        v(Campo{"riservato9"}, b.riservato9...);
        v(Campo{"riservato10"}, b.riservato10...);
    }
};

// "ma": a warehouse article.
struct recarticolo {
    QString codice;
    QString codicefornitore;
    QString codicebarre;
    QString descrizione;
    QString categoria;
    QString codiceiva;
    QString unitamisura;
    double riservato8 = 0;
    QString riservato9;
    double esistenzainiziale = 0;
    double carico = 0;
    double valorecarico = 0;
    double scarico = 0;
    double valorescarico = 0;
    double esistenza = 0;
    double impegnato = 0;
    double ordinato = 0;
    double disponibilita = 0;
    double resoclienti = 0;
    double valoreresoclienti = 0;
    double resofornitori = 0;
    double valoreresofornitori = 0;
    double scortaminima = 0;
    double ultimoprezzoacquisto = 0;
    QString ultimadataacquisto;
    QString ultimadatavendita;
    double peso = 0;
    double statquantita = 0;
    double statvalore = 0;
    QString figura;
    QString riservato31;
    double riservato32 = 0;
    double riservato33 = 0;
    QString descrizionealternativa;
    QString descrizionealternativa2;
    QString campolibero1;
    QString campolibero2;
    std::array<double, 51> listino{};
    QString riservato39;
    QString riservato40;
    double riservato41 = 0;
    double riservato42 = 0;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"codice", 13}, b.codice...);
        v(Campo{"codicefornitore", 13}, b.codicefornitore...);
        v(Campo{"codicebarre", 13}, b.codicebarre...);
        v(Campo{"descrizione", 30}, b.descrizione...);
        v(Campo{"categoria", 10}, b.categoria...);
        v(Campo{"codiceiva"}, b.codiceiva...);
        v(Campo{"unitamisura"}, b.unitamisura...);
        v(Campo{"riservato8"}, b.riservato8...);
        v(Campo{"riservato9"}, b.riservato9...);
        v(Campo{"esistenzainiziale"}, b.esistenzainiziale...);
        v(Campo{"carico"}, b.carico...);
        v(Campo{"valorecarico"}, b.valorecarico...);
        v(Campo{"scarico"}, b.scarico...);
        v(Campo{"valorescarico"}, b.valorescarico...);
        v(Campo{"esistenza"}, b.esistenza...);
        v(Campo{"impegnato"}, b.impegnato...);
        v(Campo{"ordinato"}, b.ordinato...);
        v(Campo{"disponibilita"}, b.disponibilita...);
        v(Campo{"resoclienti"}, b.resoclienti...);
        v(Campo{"valoreresoclienti"}, b.valoreresoclienti...);
        v(Campo{"resofornitori"}, b.resofornitori...);
        v(Campo{"valoreresofornitori"}, b.valoreresofornitori...);
        v(Campo{"scortaminima"}, b.scortaminima...);
        v(Campo{"ultimoprezzoacquisto"}, b.ultimoprezzoacquisto...);
        v(Campo{"ultimadataacquisto"}, b.ultimadataacquisto...);
        v(Campo{"ultimadatavendita"}, b.ultimadatavendita...);
        v(Campo{"peso"}, b.peso...);
        v(Campo{"statquantita"}, b.statquantita...);
        v(Campo{"statvalore"}, b.statvalore...);
        v(Campo{"figura"}, b.figura...);
        v(Campo{"riservato31"}, b.riservato31...);
        v(Campo{"riservato32"}, b.riservato32...);
        v(Campo{"riservato33"}, b.riservato33...);
        v(Campo{"descrizionealternativa"}, b.descrizionealternativa...);
        v(Campo{"descrizionealternativa2"}, b.descrizionealternativa2...);
        v(Campo{"campolibero1"}, b.campolibero1...);
        v(Campo{"campolibero2"}, b.campolibero2...);
        v(Campo{"listino"}, b.listino...);
        v(Campo{"riservato39"}, b.riservato39...);
        v(Campo{"riservato40"}, b.riservato40...);
        v(Campo{"riservato41"}, b.riservato41...);
        v(Campo{"riservato42"}, b.riservato42...);
    }
};

// "mm": a stock movement.
struct recmovimento {
    QString tipomovimento;
    QString datamovimento;
    QString numerodocumento;
    QString codicearticolo;
    double quantita = 0;
    double valore = 0;
    QString intestatario;
    QString riservato8;
    QString provincia;
    QString riservato10;
    QString riservato11;
    QString notamovimento;
    QString categoria;
    QString riservato14;
    QString riservato15;
    QString riservato16;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        v(Campo{"tipomovimento", 2}, b.tipomovimento...);
        v(Campo{"datamovimento", 8}, b.datamovimento...);
        v(Campo{"numerodocumento"}, b.numerodocumento...);
        v(Campo{"codicearticolo", 13}, b.codicearticolo...);
        v(Campo{"quantita"}, b.quantita...);
        v(Campo{"valore"}, b.valore...);
        v(Campo{"intestatario", 5}, b.intestatario...);
        v(Campo{"riservato8"}, b.riservato8...);
        v(Campo{"provincia"}, b.provincia...);
        v(Campo{"riservato10"}, b.riservato10...);
        v(Campo{"riservato11", 10, true}, b.riservato11...);
        v(Campo{"notamovimento"}, b.notamovimento...);
        v(Campo{"categoria"}, b.categoria...);
        v(Campo{"riservato14"}, b.riservato14...);
        v(Campo{"riservato15"}, b.riservato15...);
        v(Campo{"riservato16"}, b.riservato16...);
    }
};

// "xx": one commercial chain. numero(k) and data(k) of the twelve document
// kinds are fields 1-12 and 13-24 (element 0 is not stored); numero(k) is
// key k. The line arrays use elements 1-100, the VAT slots 0-24.
struct recdocumento {
    std::array<QString, 13> numero;
    std::array<QString, 13> data;
    qint16 fatturaaccomp = 0;
    QString intestatario;
    QString riservato27;
    QString riservato28;
    double importoaggiuntivo1 = 0;
    double importoaggiuntivo2 = 0;
    double importoaggiuntivo3 = 0;
    double importoaggiuntivo4 = 0;
    qint16 esenteiva = 0;
    QString codiceesenzione;
    qint16 scontocassa = 0;
    qint16 importiineuro = 0;
    double cambio = 0;
    QString riservato38;
    QString prefissomagazzino;
    QString numreg;
    QString riservato41;
    QString riservato42;
    QString riservato43;
    std::array<QString, 101> codice;
    std::array<QString, 101> descrizione;
    std::array<double, 101> quantita{};
    std::array<double, 101> prezzo{};
    std::array<qint16, 101> sconto1{};
    std::array<qint16, 101> sconto2{};
    std::array<qint16, 101> sconto3{};
    std::array<double, 101> importo{};
    std::array<QString, 101> codiceiva;
    std::array<QString, 101> idmovimento;
    double totalemerce = 0;
    qint16 destinazione = 0;
    std::array<QString, 25> ivacodice;
    std::array<double, 25> ivaaliquota{};
    std::array<double, 25> ivaimponibile{};
    std::array<double, 25> ivaimposta{};
    double riservato60 = 0;
    double riservato61 = 0;
    QString riganote;
    QString riservato63;
    qint16 porto = 0;
    qint16 amezzo = 0;
    QString vettorenome;
    QString vettorevia;
    QString aspetto;
    qint16 colli = 0;
    double pesonetto = 0;
    double pesolordo = 0;
    QString causale;
    QString datatrasporto;
    QString oratrasporto;
    QString riservato75;
    QString riservato76;
    double riservato77 = 0;
    double riservato78 = 0;
    qint16 riservato79 = 0;
    qint16 riservato80 = 0;

    template <class V, class... B>
    static void campi(V&& v, B&... b) {
        // Invoice and credit-note numbers (kinds 6 and 9) have a key of 7.
        for (int k = 1; k <= 12; ++k) v(Campo{"numero", k == 6 || k == 9 ? 7 : 6, false, k}, b.numero[k]...);
        for (int k = 1; k <= 12; ++k) v(Campo{"data", 0, false, k}, b.data[k]...);
        v(Campo{"fatturaaccomp"}, b.fatturaaccomp...);
        v(Campo{"intestatario", 5}, b.intestatario...);
        v(Campo{"riservato27", 5}, b.riservato27...);
        v(Campo{"riservato28", 6}, b.riservato28...);
        v(Campo{"importoaggiuntivo1"}, b.importoaggiuntivo1...);
        v(Campo{"importoaggiuntivo2"}, b.importoaggiuntivo2...);
        v(Campo{"importoaggiuntivo3"}, b.importoaggiuntivo3...);
        v(Campo{"importoaggiuntivo4"}, b.importoaggiuntivo4...);
        v(Campo{"esenteiva"}, b.esenteiva...);
        v(Campo{"codiceesenzione"}, b.codiceesenzione...);
        v(Campo{"scontocassa"}, b.scontocassa...);
        v(Campo{"importiineuro"}, b.importiineuro...);
        v(Campo{"cambio"}, b.cambio...);
        v(Campo{"riservato38"}, b.riservato38...);
        v(Campo{"prefissomagazzino"}, b.prefissomagazzino...);
        v(Campo{"numreg"}, b.numreg...);
        v(Campo{"riservato41"}, b.riservato41...);
        v(Campo{"riservato42"}, b.riservato42...);
        v(Campo{"riservato43"}, b.riservato43...);
        v(Campo{"codice"}, b.codice...);
        v(Campo{"descrizione"}, b.descrizione...);
        v(Campo{"quantita"}, b.quantita...);
        v(Campo{"prezzo"}, b.prezzo...);
        v(Campo{"sconto1"}, b.sconto1...);
        v(Campo{"sconto2"}, b.sconto2...);
        v(Campo{"sconto3"}, b.sconto3...);
        v(Campo{"importo"}, b.importo...);
        v(Campo{"codiceiva"}, b.codiceiva...);
        v(Campo{"idmovimento"}, b.idmovimento...);
        v(Campo{"totalemerce"}, b.totalemerce...);
        v(Campo{"destinazione"}, b.destinazione...);
        v(Campo{"ivacodice"}, b.ivacodice...);
        v(Campo{"ivaaliquota"}, b.ivaaliquota...);
        v(Campo{"ivaimponibile"}, b.ivaimponibile...);
        v(Campo{"ivaimposta"}, b.ivaimposta...);
        v(Campo{"riservato60"}, b.riservato60...);
        v(Campo{"riservato61"}, b.riservato61...);
        v(Campo{"riganote"}, b.riganote...);
        v(Campo{"riservato63"}, b.riservato63...);
        v(Campo{"porto"}, b.porto...);
        v(Campo{"amezzo"}, b.amezzo...);
        v(Campo{"vettorenome"}, b.vettorenome...);
        v(Campo{"vettorevia"}, b.vettorevia...);
        v(Campo{"aspetto"}, b.aspetto...);
        v(Campo{"colli"}, b.colli...);
        v(Campo{"pesonetto"}, b.pesonetto...);
        v(Campo{"pesolordo"}, b.pesolordo...);
        v(Campo{"causale"}, b.causale...);
        v(Campo{"datatrasporto"}, b.datatrasporto...);
        v(Campo{"oratrasporto"}, b.oratrasporto...);
        v(Campo{"riservato75"}, b.riservato75...);
        v(Campo{"riservato76"}, b.riservato76...);
        v(Campo{"riservato77"}, b.riservato77...);
        v(Campo{"riservato78"}, b.riservato78...);
        v(Campo{"riservato79"}, b.riservato79...);
        v(Campo{"riservato80"}, b.riservato80...);
    }
};

// ---- what is derived from the field lists ---------------------------------

namespace tracciati_dettaglio {

struct VisitoreNullo {
    template <class... A>
    void operator()(A&&...) const {}
};

template <class T>
struct TipoVmx;
template <>
struct TipoVmx<QString> {
    static constexpr VmxTipo tipo = VmxTipo::testo;
};
template <>
struct TipoVmx<double> {
    static constexpr VmxTipo tipo = VmxTipo::doppio;
};
template <>
struct TipoVmx<qint16> {
    static constexpr VmxTipo tipo = VmxTipo::intero16;
};
template <>
struct TipoVmx<qint32> {
    static constexpr VmxTipo tipo = VmxTipo::intero32;
};

template <class T>
struct Elementi {
    static constexpr int n = 0;
};
template <class T, std::size_t N>
struct Elementi<std::array<T, N>> {
    static constexpr int n = int(N);
    using tipo = T;
};

template <class T>
inline constexpr bool vettore = Elementi<T>::n > 0;

inline void scrivi(VmxScrittura& w, const QString& s) { w.testo(s); }
inline void scrivi(VmxScrittura& w, double d) { w.doppio(d); }
inline void scrivi(VmxScrittura& w, qint16 i) { w.intero16(i); }
inline void scrivi(VmxScrittura& w, qint32 i) { w.intero32(i); }
template <class T, std::size_t N>
void scrivi(VmxScrittura& w, const std::array<T, N>& a) {
    for (const auto& e : a) scrivi(w, e);
}

inline bool leggi(VmxLettura& l, QString& s) { return l.testo(s); }
inline bool leggi(VmxLettura& l, double& d) { return l.doppio(d); }
inline bool leggi(VmxLettura& l, qint16& i) { return l.intero16(i); }
inline bool leggi(VmxLettura& l, qint32& i) { return l.intero32(i); }
template <class T, std::size_t N>
bool leggi(VmxLettura& l, std::array<T, N>& a) {
    for (auto& e : a)
        if (!leggi(l, e)) return false;
    return true;
}

}  // namespace tracciati_dettaglio

// A record type: a struct with a `campi` field list.
template <class R>
concept Tracciato = requires(R& r) { R::campi(tracciati_dettaglio::VisitoreNullo{}, r); };

// One row of a record type's field table.
struct DescrizioneCampo {
    QString nome;  // "descrizione", or "numero(6)" for an element of a series
    VmxCampo campo;
};

template <Tracciato R>
std::vector<DescrizioneCampo> tabellacampi() {
    using namespace tracciati_dettaglio;
    std::vector<DescrizioneCampo> tabella;
    R r;
    R::campi(
        [&tabella]<class T>(const Campo& c, const T&) {
            VmxCampo vc;
            if constexpr (vettore<T>) {
                vc.tipo = TipoVmx<typename Elementi<T>::tipo>::tipo;
                vc.elementi = Elementi<T>::n;
            } else {
                vc.tipo = TipoVmx<T>::tipo;
            }
            vc.lunghezzachiave = c.chiave;
            vc.xmaiuscola = c.X;
            const QString nome = c.elemento >= 0 ? QStringLiteral("%1(%2)").arg(c.nome).arg(c.elemento)
                                                 : QString::fromLatin1(c.nome);
            tabella.push_back({nome, vc});
        },
        r);
    return tabella;
}

// The field specification the archive is created with.
template <Tracciato R>
QString specificacreazione() {
    std::vector<VmxCampo> campi;
    for (const auto& d : tabellacampi<R>()) campi.push_back(d.campo);
    if constexpr (requires { R::separatore; })
        return VmxComponiSpecifica(campi, QString::fromLatin1(R::separatore));
    else
        return VmxComponiSpecifica(campi);
}

namespace tracciati_dettaglio {

// `r` written where the records before were, on this thread's writer: one
// allocation for each record, not one for each time it grows. Its bytes stay
// the writer's until the next record is written.
template <Tracciato R>
VmxScrittura& scrittura(const R& r) {
    thread_local VmxScrittura w;
    w.ricomincia();
    R::campi([](const Campo&, const auto& valore) { scrivi(w, valore); }, r);
    return w;
}

inline bool stessovalore(const QString& a, const QString& b) {
    // Texts that differ only where neither can be stored (a lone surrogate)
    // are stored alike.
    return a == b || a.toUtf8() == b.toUtf8();
}
inline bool stessovalore(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool stessovalore(qint16 a, qint16 b) { return a == b; }
inline bool stessovalore(qint32 a, qint32 b) { return a == b; }
template <class T, std::size_t N>
bool stessovalore(const std::array<T, N>& a, const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!stessovalore(a[i], b[i])) return false;
    return true;
}

}  // namespace tracciati_dettaglio

// The record's bytes in memory of their own exact size.
template <Tracciato R>
VmxRecord codifica(const R& r) {
    return tracciati_dettaglio::scrittura(r).copia();
}

// Two records that are stored alike, compared field by field: no record is
// written out for it.
template <Tracciato R>
bool stessorecord(const R& a, const R& b) {
    bool uguali = true;
    R::campi(
        [&uguali](const Campo&, const auto& x, const auto& y) {
            if (uguali) uguali = tracciati_dettaglio::stessovalore(x, y);
        },
        a, b);
    return uguali;
}

namespace tracciati_dettaglio {

// The field list of R as the archive library checks records against it.
template <Tracciato R>
const std::vector<VmxCampo>& campivmx() {
    static const std::vector<VmxCampo> campi = [] {
        std::vector<VmxCampo> c;
        for (const auto& d : tabellacampi<R>()) c.push_back(d.campo);
        return c;
    }();
    return campi;
}

// The field numbers (0-based) of the members `scelti` of `r`; -1 for a member
// that is no field read whole (an array read element by element).
template <Tracciato R, class... M>
void numericampi(R& r, int* numeri, M R::*... scelti) {
    int n = 0;
    R::campi(
        [&]<class T>(const Campo&, const T& valore) {
            int j = 0;
            ((numeri[j] = std::is_same_v<T, M> && static_cast<const void*>(&valore) == &(r.*scelti) ? n : numeri[j],
              ++j),
             ...);
            ++n;
        },
        r);
}

}  // namespace tracciati_dettaglio

// Decodes the stored record `dati` into `out`: every field, or only the
// members named (`&R::descrizione, ...`), the others keeping their values.
// The whole record is checked against R first, so one that does not match
// leaves `out` alone. The strings are read into `out`'s own, reusing their
// memory: a walk reading into one buffer allocates little.
template <Tracciato R, class... M>
bool decodifica(QByteArrayView dati, R& out, M R::*... scelti) {
    using namespace tracciati_dettaglio;
    constexpr std::size_t nscelti = sizeof...(M);
    const std::vector<VmxCampo>& campi = campivmx<R>();
    thread_local std::vector<qsizetype> inizi;
    inizi.resize(campi.size());
    VmxLettura l(dati);
    if (!l.scorri(campi, inizi.data())) return false;
    if constexpr (nscelti > 0) {
        // The same members as the last time (a walk asks for the same ones
        // at every record): their numbers are known.
        thread_local std::array<std::ptrdiff_t, nscelti> scarti{};
        thread_local std::array<int, nscelti> numeri{};
        thread_local bool noti = false;
        const char* base = reinterpret_cast<const char*>(&out);
        const std::array<std::ptrdiff_t, nscelti> ora{(reinterpret_cast<const char*>(&(out.*scelti)) - base)...};
        if (!noti || ora != scarti) {
            numeri.fill(-1);
            numericampi(out, numeri.data(), scelti...);
            scarti = ora;
            noti = true;
        }
        if (std::find(numeri.begin(), numeri.end(), -1) == numeri.end()) {
            std::size_t j = 0;
            ((l.riposiziona(inizi[std::size_t(numeri[j++])]), leggi(l, out.*scelti)), ...);
            return true;
        }
    }
    l.riposiziona(0);
    R::campi([&l](const Campo&, auto& valore) { leggi(l, valore); }, out);
    return true;
}

// The number (0-based) of the field of `r` stored at `indirizzo`: a member,
// or an element of a series stored as a field of its own (numero(2) of a
// document); -1 when none is.
template <Tracciato R>
int numerocampo(const R& r, const void* indirizzo) {
    int n = 0, trovato = -1;
    R::campi(
        [&](const Campo&, const auto& valore) {
            if (static_cast<const void*>(&valore) == indirizzo) trovato = n;
            ++n;
        },
        r);
    return trovato;
}

// numerocampo of the member `M` of R, found once.
template <Tracciato R, auto M>
int numerodelcampo() {
    static const int n = [] {
        R r;
        return numerocampo(r, &(r.*M));
    }();
    return n;
}

// A stored record of type R gone through once, each field found where it
// lies: single fields are read as they are stored, the rest never decoded
// (a document decoded whole is many times its stored size). The bytes are
// not copied: they must outlive it.
template <Tracciato R>
class RecordScritto {
public:
    // False when `dati` is no record of type R.
    bool leggi(QByteArrayView dati) {
        const std::vector<VmxCampo>& campi = tracciati_dettaglio::campivmx<R>();
        inizi_.resize(campi.size() + 1);
        dati_ = dati;
        VmxLettura l(dati);
        if (!l.scorri(campi, inizi_.data())) return false;
        inizi_[campi.size()] = l.posizione();
        return true;
    }
    QByteArrayView dati() const { return dati_; }
    // Where field `numero` (numerocampo) begins and where it ends.
    qsizetype inizio(int numero) const { return inizi_[std::size_t(numero)]; }
    qsizetype fine(int numero) const { return inizi_[std::size_t(numero) + 1]; }
    // A reader placed at field `numero`, read on element by element.
    VmxLettura lettore(int numero) const {
        VmxLettura l(dati_);
        l.riposiziona(inizio(numero));
        return l;
    }
    // The UTF-8 bytes of the string field `numero`, uncopied.
    QByteArrayView vista(int numero) const {
        VmxLettura l = lettore(numero);
        QByteArrayView v;
        l.vista(v);
        return v;
    }
    // The string field `numero` decoded.
    QString testo(int numero) const { return QString::fromUtf8(vista(numero)); }

private:
    QByteArrayView dati_;
    std::vector<qsizetype> inizi_;
};

template <Tracciato R>
bool decodifica(const VmxRecord& rec, R& out) {
    return decodifica(QByteArrayView(rec.dati), out);
}

// Number of stored fields (an array field counts one, as in key numbers).
template <Tracciato R>
int numerocampi() {
    int n = 0;
    R r;
    R::campi([&n](const Campo&, const auto&) { ++n; }, r);
    return n;
}

// Field-by-field work of the buffer procedures, by field number (1-based,
// an array counting as one field, as in the creation specification).

// Fields primo..ultimo become "" or 0.
template <Tracciato R>
void azzeracampi(R& r, int primo, int ultimo) {
    int n = 0;
    R::campi(
        [&]<class T>(const Campo&, T& valore) {
            ++n;
            if (n >= primo && n <= ultimo) valore = T{};
        },
        r);
}

// Fields primo..ultimo copied whole from `da` into `a`.
template <Tracciato R>
void copiacampi(const R& da, R& a, int primo, int ultimo) {
    int n = 0;
    R::campi(
        [&]<class T>(const Campo&, T& destinazione, const T& origine) {
            ++n;
            if (n >= primo && n <= ultimo) destinazione = origine;
        },
        a, da);
}

// Elements daelemento..aelemento of the array fields primo..ultimo copied.
template <Tracciato R>
void copiaelementi(const R& da, R& a, int primo, int ultimo, int daelemento, int aelemento) {
    int n = 0;
    R::campi(
        [&]<class T>(const Campo&, T& destinazione, const T& origine) {
            ++n;
            if constexpr (tracciati_dettaglio::vettore<T>) {
                if (n >= primo && n <= ultimo)
                    for (int e = daelemento; e <= aelemento; ++e) destinazione[e] = origine[e];
            }
        },
        a, da);
}

// ---- the Vmx calls on record types ----------------------------------------

// Reads into `buffer`: the whole record, or only the members named after it
// (a report asks for the few fields it prints; the others keep their values).
// A record that does not decode as R gives status 7 and leaves the buffer as
// it was; so does every non-zero status.
template <Tracciato R, class... M>
qint16 VmxGet(qint32 handle, qint16 numerochiave, qint16 operazione, const QString& chiave, QString& chiavetrovata,
              QString& chiaveprimaria, R& buffer, M R::*... campi) {
    QByteArrayView letto;
    qint16 stato = VmxGetVista(handle, numerochiave, operazione, chiave, chiavetrovata, chiaveprimaria, letto);
    if (stato == 0 && !decodifica(letto, buffer, campi...)) stato = 7;
    return stato;
}

template <Tracciato R>
qint16 VmxPut(qint32 handle, const QString& chiaveprimaria, const R& buffer, qint16 modo) {
    // The writer's own bytes, lent for the call: a long record is not copied.
    return VmxPut(handle, chiaveprimaria, tracciati_dettaglio::scrittura(buffer).record(), modo);
}
