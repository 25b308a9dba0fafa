/*
 * Holds the catalogue of archives, their shared handles and record buffers, and the routines that
 * open, close, count, copy and report on them. A code such as "iv" leads through the catalogue to
 * a file name, an archive number and a handle, which apri and chiudi pass on. Opening and closing
 * leave their outcome in the global statoisam, which erroriarchivi turns into messages, so a
 * caller tests it before another operation replaces it. The copy procedures without arguments go
 * from the buffer ending in r to its pair ending in w.
 */
#include "archives/archivi.h"

#include <QFileInfo>

#include "archives/attese.h"
#include "archives/variabili.h"
#include "platform/file/filecartella.h"
#include "platform/isam/postazioni.h"
#include "platform/ui/ui.h"

#include <array>

// A handle starts at 0, which quantirecord takes as not open. The catalogue holds the addresses of
// these variables, so apri can fill the right one from a code.
qint32 hdataz = 0, hciva = 0, hparam = 0, hcpag = 0, hmodulo = 0, hgg = 0, hssmod = 0;
qint32 hct = 0, hpc = 0, hpr = 0, hiv = 0, hia = 0, hic = 0, htt = 0, hsi = 0, hsd = 0, hsf = 0, hma = 0, hmm = 0,
       hxx = 0;

recazienda bufdatazr, bufdatazw;
reccodiceiva bufcivar, bufcivaw;
recparametri bufparamr, bufparamw;
reccondizionepagamento bufcpagr, bufcpagw;
recmodulo bufmodulor, bufmodulow;
recagenda bufggr, bufggw;
recsceltamodulo bufssmodr, bufssmodw;
recesercizio bufctr, bufctw;
recconto bufpcr, bufpcw;
recprogressivo bufprr, bufprw;
recivavendite bufivr, bufivw;
recivaacquisti bufiar, bufiaw;
recivacorrispettivi buficr, buficw;
recrigaregistrazione bufttr, bufttw;
recsaldiiva bufsir, bufsiw;
recscadenzacliente bufsdr, bufsdw;
recscadenzafornitore bufsfr, bufsfw;
recarticolo bufmar, bufmaw;
recmovimento bufmmr, bufmmw;
recdocumento bufxxr, bufxxw;

// Status of the latest operation that recorded one here, 0 for success. erroriarchivi takes it
// from here and not as an argument, so it must be set before the report. esisteanno and
// quantirecord keep their status to themselves and do not assign it.
qint16 statoisam = 0;

// ---- catalogue -------------------------------------------------------------

const std::vector<VoceCatalogo>& catalogo() {
    using A = Ambito;
    // Primary keys of the installation archives: "civa" holds "0" ... "24",
    // "cpag" "0001" ... "2000", "param" "1", "modulo" layout names of up to
    // 40 characters, "gg" eight digits and the user name.
    static const std::vector<VoceCatalogo> voci = {
        {"dataz", A::installazione, 3, 2, 0, specificacreazione<recazienda>(), &hdataz},
        {"civa", A::installazione, 9, 2, 0, specificacreazione<reccodiceiva>(), &hciva},
        {"param", A::installazione, 22, 1, 0, specificacreazione<recparametri>(), &hparam},
        {"cpag", A::installazione, 20, 4, 0, specificacreazione<reccondizionepagamento>(), &hcpag},
        {"modulo", A::installazione, 23, 40, 0, specificacreazione<recmodulo>(), &hmodulo},
        {"gg", A::installazione, 21, 30, 0, specificacreazione<recagenda>(), &hgg},
        {"ssmod", A::azienda, 24, 1, 0, specificacreazione<recsceltamodulo>(), &hssmod},
        {"ct", A::annoazienda, 2, 1, 0, specificacreazione<recesercizio>(), &hct},
        {"pc", A::annoazienda, numeroarchivio::pianoconti, 5, 0, specificacreazione<recconto>(), &hpc},
        {"pr", A::annoazienda, 4, 10, 0, specificacreazione<recprogressivo>(), &hpr},
        {"iv", A::annoazienda, numeroarchivio::ivavendite, 8, 0, specificacreazione<recivavendite>(), &hiv},
        {"ia", A::annoazienda, numeroarchivio::ivaacquisti, 8, 0, specificacreazione<recivaacquisti>(), &hia},
        {"ic", A::annoazienda, numeroarchivio::corrispettivi, 8, 0, specificacreazione<recivacorrispettivi>(), &hic},
        {"tt", A::annoazienda, numeroarchivio::righe, 8, 0, specificacreazione<recrigaregistrazione>(), &htt},
        {"si", A::annoazienda, 11, 1, 0, specificacreazione<recsaldiiva>(), &hsi},
        {"sd", A::annoazienda, 17, 8, 0, specificacreazione<recscadenzacliente>(), &hsd},
        {"sf", A::annoazienda, 19, 8, 0, specificacreazione<recscadenzafornitore>(), &hsf},
        {"ma", A::annoazienda, numeroarchivio::magazzino, 15, 0, specificacreazione<recarticolo>(), &hma},
        {"mm", A::annoazienda, numeroarchivio::movimenti, 8, 5120, specificacreazione<recmovimento>(), &hmm},
        {"xx", A::annoazienda, numeroarchivio::documenti, 8, 5120, specificacreazione<recdocumento>(), &hxx},
    };
    // Built at the first call and kept, so the pointers that the two look-ups below return into it
    // hold for the whole run.
    return voci;
}

// Null for a code the catalogue lacks. The comparison is exact, case included.
const VoceCatalogo* vocecatalogo(const QString& codice) {
    for (const auto& v : catalogo())
        if (v.codice == codice) return &v;
    return nullptr;
}

const VoceCatalogo* vocedelfile(const QString& nome) {
    QString base = QFileInfo(nome).fileName();
    if (base.endsWith(QLatin1String(".isd"), Qt::CaseInsensitive)) base.chop(4);
    for (const auto& v : catalogo()) {
        // Before the code: nothing, the company, or the year and the company.
        const qsizetype prima = v.ambito == Ambito::installazione ? 0 : v.ambito == Ambito::azienda ? 2 : 6;
        // The length must fit as well as the ending: "200301iv.isd" loses its extension, and the 8
        // characters left are 6 of year and company plus 2 of code. What the prefix contains is
        // not looked at. The extension matches in either case, the code only as written.
        if (base.size() == prima + v.codice.size() && base.endsWith(v.codice)) return &v;
    }
    return nullptr;
}

// For year "2003" and company "01", "civa" stays "civa", "ssmod" becomes "01ssmod" and "iv"
// becomes "200301iv". A code the catalogue lacks is named like an archive of year and company.
// Nothing is put between dirdati and the name, so dirdati must bring its own separator.
QString nomearchivio(const QString& codice, const QString& anno, const QString& azienda) {
    const VoceCatalogo* v = vocecatalogo(codice);
    const Ambito ambito = v ? v->ambito : Ambito::annoazienda;
    switch (ambito) {
    case Ambito::installazione: return dirdati + codice;
    case Ambito::azienda: return dirdati + azienda + codice;
    case Ambito::annoazienda: break;
    }
    return dirdati + anno + azienda + codice;
}

// Tells whether a year exists for a company by opening its "ct" and closing it again. Any failure
// to open gives false, whatever its cause, and no message is shown.
bool esisteanno(const QString& anno, const QString& codice) {
    qint32 h = 0;
    if (VmxOpen(nomearchivio(QStringLiteral("ct"), anno, codice), 0, 3, h, VmxPassword) != 0) return false;
    VmxClose(h);
    return true;
}

QString nomearchivio(const QString& codice) { return nomearchivio(codice, annolavoro, codazienda); }

// Slot 0 has the key "0" and not "00"; the others take two digits, so 7 gives "07" and 24 gives
// "24".
QString chiaveslotiva(int n) {
    return n == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---- error report ----------------------------------------------------------

QString strnumero(qint64 n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// A name left as it was loaded comes back untouched, outer blanks included, so it still equals the
// stored one; anything else is trimmed. Loaded " A " and written " A " stays " A ", while a newly
// typed " B " becomes "B".
QString nomedascrivere(const QString& scritto, const QString& caricato) {
    return !caricato.isEmpty() && scritto == caricato ? caricato : scritto.trimmed();
}

namespace {

// The place in the table is the operation number given to erroriarchivi: 2 for an open, 3 for a
// close, 4 for a commit, 5 for a read. A text inserted in the middle would shift the ones after
// it.
const std::array<const char*, 8> testioperazione = {
    "", "creazione archivi", "apertura file", "chiusura file", "registrazione dati",
    "lettura dati", "cancellazione dati", "cancellazione archivi",
};

// Indexed by the archive number, the same that the catalogue carries: "dataz" has 3 and reads
// "azienda", "civa" has 9 and reads "codici iva".
const std::array<const char*, 33> testiarchivio = {
    "",
    "piano conti", "ct", "azienda", "progressivi", "iva vendite", "iva acquisti", "iva corrisp.",
    "mov. contabili", "codici iva", "auto prima nota", "saldi iva", "documenti", "fatt.", "magazzino",
    "movim. magazzino", "agente", "scad. clienti rd", "scad. clienti rb", "scad. fornitori", "codici pag.",
    "agenda", "parametri", "modulo", "scelta modulo", "tt", "schema documento", "bilancio cee", "lifo",
    "modulo rb", "prodotto finito", "componente", "movimento componenti",
};

template <std::size_t N>
QString testotabella(const std::array<const char*, N>& tabella, qint16 n) {
    // A number outside the table, 0 included, gives an empty text, so a report still appears with
    // that part blank.
    return n >= 1 && std::size_t(n) < N ? QString::fromUtf8(tabella[std::size_t(n)]) : QString();
}

}  // namespace

QString testoarchivio(qint16 archivio) { return testotabella(testiarchivio, archivio); }

namespace {

// The catalogue's name of an archive for the waits' words (attese.h).
std::optional<QString> nomeperattese(const QString& file, qint16 numero) {
    // The file's own catalogue number wins over the number passed; that one serves only when the
    // file is empty or not recognised. With neither there is no name at all, which differs from an
    // empty one.
    const VoceCatalogo* v = file.isEmpty() ? nullptr : vocedelfile(file);
    if (v) return testoarchivio(v->numero);
    if (numero > 0) return testoarchivio(numero);
    return std::nullopt;
}

// The comma expression makes the registration run while the program's static objects are
// initialised; the constant exists only to carry it.
const bool nomedato = (impostanomecatalogo(nomeperattese), true);

}  // namespace

QString testomanutenzione(qint16 archivio) {
    return QStringLiteral("L'archivio ") + testotabella(testiarchivio, archivio) +
           QStringLiteral(" è in manutenzione in un'altra postazione: riprovare tra poco");
}

// Reports a failed statoisam and does nothing on 0, so callers can call it after every operation
// without a test. It does not assign the status, which the caller can still check afterwards. The
// conditions with a text of their own return early; the rest go on to the general report.
void erroriarchivi(qint16 operazione, qint16 archivio, qint16 posizione) {
    if (statoisam == 0) return;
    ui::beep();
    // Not a fault: a repair or a rebuild at another workstation holds the
    // archive, and the same command goes through once it is done.
    if (statoisam == 16) {
        ui::messaggio(testomanutenzione(archivio), ui::ok, ui::esclamazione, "Errore durante operazione sugli archivi");
        return;
    }
    // Not a fault either: another workstation held the archive, or a record
    // of it, for longer than a wait lasts. Said with whom it waited for.
    if (statoisam == 15 || statoisam == 3) {
        ui::messaggio(testoattesafinita(statoisam, testotabella(testioperazione, operazione), archivio), ui::ok,
                      ui::esclamazione, "Errore durante operazione sugli archivi");
        return;
    }
    // Not a fault of the archive: the share does not keep this workstation
    // apart from another one, and nothing was written.
    if (const QString separata = VmxPostazioniSeparate(); statoisam == 20 && !separata.isEmpty()) {
        ui::messaggio(separata, ui::ok, ui::critico, "Vesko");
        return;
    }
    // Status 20 without a separation text also gets here and, having no case below, shows the
    // general report alone.
    const QString messaggio = QStringLiteral("Errore: ") + strnumero(statoisam) +
                              QStringLiteral("\rOperazione: ") + testotabella(testioperazione, operazione) +
                              QStringLiteral("\rArchivio: ") + testotabella(testiarchivio, archivio) +
                              QStringLiteral("\rPosizione: ") + strnumero(posizione);
    // These statuses show two messages: the short one first, then the general report with
    // operation, archive and position.
    switch (statoisam) {
    case 12: ui::messaggio("OUT OF MEMORY", ui::ok, ui::critico, "Vesko"); break;
    case 11: ui::messaggio("DISCO PIENO", ui::ok, ui::critico, "Errore"); break;
    case 13: ui::messaggio("ERRORE DOS", ui::ok, ui::critico, "Errore"); break;
    case 19: ui::messaggio(testocollegamento(collegamentorifiutato()), ui::ok, ui::critico, "Errore"); break;
    case 14: ui::messaggio("ERRORE DISCO", ui::ok, ui::critico, "Errore"); break;
    case 18: ui::messaggio("TROPPI FILE APERTI", ui::ok, ui::critico, "Errore"); break;
    default: break;
    }
    ui::messaggio(messaggio, ui::ok, ui::esclamazione, "Errore durante operazione sugli archivi");
}

// Ends a transaction: commits when `fatto` is true, otherwise rolls back. The result is true only
// when the commit succeeded. A failed commit is reported here with `archivio` and `posizione`; the
// rollback path shows no message.
bool chiuditransazione(bool fatto, qint16 archivio, qint16 posizione) {
    if (fatto) {
        statoisam = VmxCommitTrans();
        erroriarchivi(4, archivio, posizione);
        return statoisam == 0;
    }
    // Kept across the rollback, so that the caller still finds the status that made it give up.
    const qint16 stato = statoisam;
    VmxRollbackTrans();
    statoisam = stato;
    return false;
}

// ---- open and close --------------------------------------------------------

void apriarchivio(const QString& nome, qint32& handle, qint16 archivio, qint16 posizione) {
    // The status is stored before the report reads it. After a failure the user has already been
    // told, and the caller has only to test statoisam.
    statoisam = VmxOpen(nome, 0, 3, handle, QString::fromLatin1(VmxPassword));
    erroriarchivi(2, archivio, posizione);
}

void chiudiarchivio(qint32 handle, qint16 archivio, qint16 posizione) {
    statoisam = VmxClose(handle);
    erroriarchivi(3, archivio, posizione);
}

// 0 stands for an empty archive, one not open and a failed count alike, so it does not prove that
// the archive is empty.
qint64 quantirecord(qint32 handle) {
    qint64 quanti = 0;
    return handle != 0 && VmxQuanti(handle, quanti) == 0 ? quanti : 0;
}

// Counts through a handle of its own, closed before returning, so the shared handles are not
// changed. An archive that does not open counts 0.
qint64 quantirecord(const QString& nome) {
    qint32 h = 0;
    if (VmxOpen(nome, 0, 3, h, VmxPassword) != 0) return 0;
    const qint64 quanti = quantirecord(h);
    VmxClose(h);
    return quanti;
}

namespace {
// `codice` must be one of the catalogue's, since the entry is used at once. The file is that of
// the current annolavoro and codazienda, as far as the archive's ambit calls for them.
void apri(const char* codice, qint16 posizione) {
    const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
    apriarchivio(nomearchivio(v.codice), *v.handle, v.numero, posizione);
}
// Closing goes by the stored handle and not by name, so a change of annolavoro since the open does
// not matter.
void chiudi(const char* codice, qint16 posizione) {
    const VoceCatalogo& v = *vocecatalogo(QString::fromLatin1(codice));
    chiudiarchivio(*v.handle, v.numero, posizione);
}
}  // namespace

// The numbers in these wrappers are the "Posizione" of the error report. No two wrappers share
// one, so a reported number tells which open or close failed; a new wrapper needs an unused
// number.
void apriparam() { apri("param", 1310); }
void chiudiparam() { chiudi("param", 1313); }
void apricpag() { apri("cpag", 21); }
void chiudicpag() { chiudi("cpag", 40); }
void aprimodulo() { apri("modulo", 29); }
void chiudimodulo() { chiudi("modulo", 48); }
void aprissmod() { apri("ssmod", 30); }
void chiudissmod() { chiudi("ssmod", 49); }
void apriiv() { apri("iv", 25); }
void chiudiiv() { chiudi("iv", 44); }
void apriia() { apri("ia", 23); }
void chiudiia() { chiudi("ia", 42); }
void apriic() { apri("ic", 24); }
void chiudiic() { chiudi("ic", 43); }
void apritt() { apri("tt", 36); }
void chiuditt() { chiudi("tt", 54); }
void aprisi() { apri("si", 34); }
void chiudisi() { chiudi("si", 52); }
void aprisd() { apri("sd", 32); }
void chiudisd() { chiudi("sd", 50); }
void aprisf() { apri("sf", 33); }
void chiudisf() { chiudi("sf", 51); }
void aprima() { apri("ma", 26); }
void chiudima() { chiudi("ma", 45); }
void aprimm() { apri("mm", 28); }
void chiudimm() { chiudi("mm", 47); }
void aprixx() { apri("xx", 37); }
void chiudixx() { chiudi("xx", 55); }

// ---- buffer procedures -----------------------------------------------------

void azzeraarticolo() {
    azzeracampi(bufmaw, 1, 37);
    // indice is not a local variable: it ends at 51 here, so a loop that counts with it cannot
    // call this procedure in its body. Element 0 of listino is left as it was.
    for (indice = 1; indice <= 50; ++indice) bufmaw.listino[indice] = 0;
}

void copiaarticolo() {
    copiacampi(bufmar, bufmaw, 1, 37);
    // Field 38 goes element by element, 1 to 50, apart from the fields copied whole above.
    copiaelementi(bufmar, bufmaw, 38, 38, 1, 50);
}

void copiaconto() {
    copiacampi(bufpcr, bufpcw, 1, 21);
    copiaelementi(bufpcr, bufpcw, 22, 24, 1, 30);
}

void copiadocumento() { copiadocumento(bufxxr, bufxxw); }

// Fields 78 and 80 are not copied, and of fields 44 to 53 only elements 1 to 100 are: the rest of
// `a` keeps what it held. copiadocumentointera tests for these same gaps, so a change to the
// ranges here must be made there too.
void copiadocumento(const recdocumento& da, recdocumento& a) {
    copiacampi(da, a, 1, 43);
    copiaelementi(da, a, 44, 53, 1, 100);
    copiacampi(da, a, 54, 59);  // the four VAT-slot arrays whole, slot 0 included
    copiacampi(da, a, 60, 77);
    copiacampi(da, a, 79, 79);
}

// Tells whether copiadocumento would carry all of a stored document. What the copy leaves out,
// element 0 of fields 44 to 53 and the whole of fields 78 and 80, must hold the same bytes as in
// an empty document; VmxComeScritto then has the last word on the record as a whole.
bool copiadocumentointera(const RecordScritto<recdocumento>& d) {
    // A document of nothing as stored: every element of one of its fields is
    // stored alike.
    static const VmxRecord nulla = codifica(recdocumento{});
    static const RecordScritto<recdocumento> vuoto = [] {
        RecordScritto<recdocumento> r;
        r.leggi(QByteArrayView(nulla.dati));
        return r;
    }();
    // The first `n` bytes of field `campo` (1-based) as the document of
    // nothing stores them.
    const auto vuote = [&d](int campo, qsizetype n) {
        const int i = campo - 1;
        // The length is compared first, because sliced must not reach past the end of the data.
        return d.fine(i) - d.inizio(i) >= n &&
               d.dati().sliced(d.inizio(i), n) == vuoto.dati().sliced(vuoto.inizio(i), n);
    };
    // The length of an empty field divided by its number of elements gives the bytes of one
    // element: 1010 bytes for 101 elements would give 10. The first that many bytes are element 0.
    // The division holds only while fields 44 to 53 have as many elements as `codice`.
    constexpr qsizetype elementi = std::tuple_size_v<decltype(recdocumento::codice)>;
    for (int campo = 44; campo <= 53; ++campo)
        if (!vuote(campo, (vuoto.fine(campo - 1) - vuoto.inizio(campo - 1)) / elementi)) return false;
    // Compared whole, so the lengths must be equal too; otherwise a longer field that begins like
    // the empty one would pass.
    for (int campo : {78, 80})
        if (d.fine(campo - 1) - d.inizio(campo - 1) != vuoto.fine(campo - 1) - vuoto.inizio(campo - 1) ||
            !vuote(campo, vuoto.fine(campo - 1) - vuoto.inizio(campo - 1)))
            return false;
    return VmxComeScritto(d.dati(), tracciati_dettaglio::campivmx<recdocumento>());
}

void copiaparametri() {
    // The reserved arrays are copied from element 1, so element 0 in bufparamw stays as it was.
    // The shared indice is the counter here as well and ends at 21 after the last loop.
    for (indice = 1; indice <= 50; ++indice) {
        bufparamw.riservato1[indice] = bufparamr.riservato1[indice];
        bufparamw.riservato2[indice] = bufparamr.riservato2[indice];
        bufparamw.riservato3[indice] = bufparamr.riservato3[indice];
    }
    copiacampi(bufparamr, bufparamw, 4, 48);  // coloresfondo ... decimaliprezzo
    bufparamw.zoom = bufparamr.zoom;
    for (indice = 1; indice <= 20; ++indice) bufparamw.riservato51[indice] = bufparamr.riservato51[indice];
}
