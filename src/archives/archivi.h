#pragma once
// The archive catalogue and the shared archive state: one handle per archive,
// one read and one write buffer per record type, the status of the last
// archive call, the open and close procedures, the archive error report and
// the procedures that clear or copy a record buffer.
//
// Handles, buffers and `statoisam` are run-wide: every window and shared
// procedure uses the same ones, and a buffer holds what its last user left in
// it (a write sends every field, also those the writer did not set).
#include <QString>
#include <QtGlobal>

#include <vector>

#include "archives/tracciati.h"

// ---- catalogue -------------------------------------------------------------

enum class Ambito {
    installazione,  // dirdati + code
    azienda,        // dirdati + company + code ("ssmod")
    annoazienda,    // dirdati + year + company + code
};

struct VoceCatalogo {
    QString codice;           // "dataz", "pc", ...
    Ambito ambito;
    qint16 numero;            // archive number in erroriarchivi
    qint16 lunghezzachiave;   // primary-key length
    qint32 opzioni;           // creation option (5120 for "mm" and "xx")
    QString specifica;        // creation specification, from the record type
    qint32* handle;           // the shared handle
};

// Every archive, installation archives first.
const std::vector<VoceCatalogo>& catalogo();
// nullptr for a code not in the catalogue.
const VoceCatalogo* vocecatalogo(const QString& codice);
// The entry of the archive named `nome` (its path, with or without ".isd"),
// of whatever year and company its name carries; nullptr for a name no
// entry gives.
const VoceCatalogo* vocedelfile(const QString& nome);

// The archive's name for the current `dirdati`, `annolavoro`, `codazienda`.
// A code outside the catalogue (the "mc" the year deletion removes) is named
// as a company-and-year archive.
QString nomearchivio(const QString& codice);
// The same for another year or company (year and company are used only by
// the scopes that need them).
QString nomearchivio(const QString& codice, const QString& anno, const QString& azienda);

// True when year `anno` of company `codice` is there: its "ct" opens (and
// is closed again at once).
bool esisteanno(const QString& anno, const QString& codice);

// ---- handles ---------------------------------------------------------------

extern qint32 hdataz, hciva, hparam, hcpag, hmodulo, hgg, hssmod;
extern qint32 hct, hpc, hpr, hiv, hia, hic, htt, hsi, hsd, hsf, hma, hmm, hxx;

// ---- record buffers --------------------------------------------------------

extern recazienda bufdatazr, bufdatazw;
extern reccodiceiva bufcivar, bufcivaw;
extern recparametri bufparamr, bufparamw;
extern reccondizionepagamento bufcpagr, bufcpagw;
extern recmodulo bufmodulor, bufmodulow;
extern recagenda bufggr, bufggw;
extern recsceltamodulo bufssmodr, bufssmodw;
extern recesercizio bufctr, bufctw;
extern recconto bufpcr, bufpcw;
extern recprogressivo bufprr, bufprw;
extern recivavendite bufivr, bufivw;
extern recivaacquisti bufiar, bufiaw;
extern recivacorrispettivi buficr, buficw;
extern recrigaregistrazione bufttr, bufttw;
extern recsaldiiva bufsir, bufsiw;
extern recscadenzacliente bufsdr, bufsdw;
extern recscadenzafornitore bufsfr, bufsfw;
extern recarticolo bufmar, bufmaw;
extern recmovimento bufmmr, bufmmw;
extern recdocumento bufxxr, bufxxw;

// The slots of the VAT table "civa": slot n (0-24) is keyed "0" for the
// first slot, then "01" ... "24".
constexpr int slotiva = 25;
QString chiaveslotiva(int n);

// The lock of the whole VAT table, taken on "civa" (as on its first slot's
// key): a save of the table holds it from its check that no code it removes
// is in use to its commit, and every posting that stores VAT codes holds it
// from its look-up of those codes to its own commit.
inline const QString bloccotabellaiva = QStringLiteral("0");

// Status of the last archive call; 0 is success.
extern qint16 statoisam;

// ---- error report ----------------------------------------------------------

// Reports `statoisam` when it is not 0: a beep, for statuses 12, 11, 13, 14
// and 18 a critical box of its own, then the warning with the status, the
// operation (1-7), the archive (1-32) and the call site's position. Changes
// nothing; the caller goes on. Status 16 (an archive held by maintenance at
// another workstation) is said in words instead: testomanutenzione; so are
// 15 and 3 (an archive or a record another workstation held beyond the
// wait): testoattesafinita ("archives/attese.h").
void erroriarchivi(qint16 operazione, qint16 archivio, qint16 posizione);

// Ends the transaction of this process: committed when `fatto`, a failed
// commit reported (operation 4) at `posizione`; rolled back otherwise, with
// `statoisam` kept as the failure that decided it left it. True when
// committed.
bool chiuditransazione(bool fatto, qint16 archivio, qint16 posizione);
// The archive numbered `archivio` as the error report names it ("movim.
// magazzino"); "" for a number it does not know.
QString testoarchivio(qint16 archivio);
// "L'archivio movim. magazzino è in manutenzione in un'altra postazione:
// riprovare tra poco", the archive named as the report names it.
QString testomanutenzione(qint16 archivio);

// The numbers of the catalog that the reports of the subsystems name
// directly, one name each; the catalog takes its numbers from here.
namespace numeroarchivio {
constexpr qint16 pianoconti = 1, ivavendite = 5, ivaacquisti = 6, corrispettivi = 7, documenti = 12, magazzino = 14,
                 movimenti = 15, righe = 25;
}  // namespace numeroarchivio

// A number as the classic Str() writes it: one leading blank when it is not
// negative, the minus sign otherwise (13 -> " 13", -1 -> "-1").
QString strnumero(qint64 n);

// The name of a company, an account or a party as it is stored: without
// leading and trailing blanks, so that "Rossi " is never a second "Rossi".
// A name read with them (`caricato`) and left as it was is kept as stored.
QString nomedascrivere(const QString& scritto, const QString& caricato = QString());

// ---- open and close --------------------------------------------------------

// The two steps every open and close takes: the Vmx call, its status into
// `statoisam`, the error report (operation 2 or 3) with the given numbers.
// For the archives opened by name outside the procedures below (start-up, the
// company choice, the maintenance windows, the agenda).
void apriarchivio(const QString& nome, qint32& handle, qint16 archivio, qint16 posizione);
void chiudiarchivio(qint32 handle, qint16 archivio, qint16 posizione);

// How many records an archive holds, by its handle or its name, for a
// progress count: 0 when it cannot be told. No report, `statoisam` as it
// was; a read for the archive layer's failure hook.
qint64 quantirecord(qint32 handle);
qint64 quantirecord(const QString& nome);

void apriparam();
void chiudiparam();
void apricpag();
void chiudicpag();
void aprimodulo();
void chiudimodulo();
void aprissmod();
void chiudissmod();
void apriiv();
void chiudiiv();
void apriia();
void chiudiia();
void apriic();
void chiudiic();
void apritt();
void chiuditt();
void aprisi();
void chiudisi();
void aprisd();
void chiudisd();
void aprisf();
void chiudisf();
void aprima();
void chiudima();
void aprimm();
void chiudimm();
void aprixx();
void chiudixx();

// ---- buffer procedures -----------------------------------------------------

// Fields 1-37 of `bufmaw` to "" or 0, `listino` 1-50 to 0 (loop on `indice`,
// left at 51). Element 0 of `listino` and fields 39-42 keep their content.
void azzeraarticolo();
// `bufmar` to `bufmaw`: fields 1-37 and `listino` 1-50.
void copiaarticolo();
// `bufpcr` to `bufpcw`: fields 1-21 and elements 1-30 of the destination arrays.
void copiaconto();
// `bufxxr` to `bufxxw`: every field but 78 and 80; lines 1-100, VAT slots 0-24.
void copiadocumento();
// The same from `da` to `a`.
void copiadocumento(const recdocumento& da, recdocumento& a);
// Whether the document `d` as stored is what copiadocumento copies of it,
// byte for byte: fields 78 and 80 and element 0 of the lines hold nothing,
// and its bytes are those codifica writes (VmxComeScritto). A copy of it can
// then be made from its bytes, never decoded.
bool copiadocumentointera(const RecordScritto<recdocumento>& d);
// `bufparamr` to `bufparamw`: the named parameters, `zoom` and elements 1-50
// and 1-20 of the reserved arrays (loops on `indice`, left at 21).
void copiaparametri();
