/*
 * Builds register rows in memory and hands them back to the caller, writing none. Sales and
 * purchase rows take their common fields from comuni, then add their own number and the date key
 * made from it. Receipts rows are filled apart, as they carry no party, document number or sign.
 */
#include "registrations/righe.h"

#include "archives/aliquote.h"
#include "archives/archivi.h"
#include "archives/colonne.h"
#include "archives/date.h"

namespace registrazioni {

namespace {

// `n` is a least width, not a limit: "7" at 5 gives "00007", while "123456" at 5 keeps its six
// digits.
QString cifre(const QString& numero, int n) {
    return QStringLiteral("%1").arg(qint64(valnumero(numero)), n, 10, QLatin1Char('0'));
}

// 0 - x, not -x: a zero stays +0 in the stored record.
double segno(double valore, bool negativa) { return negativa ? 0.0 - valore : valore; }

}  // namespace

QString chiaveriga(qint32 valore) { return strnumero(valore); }

QString numerovendite(const QString& numero) { return cifre(numero, 5); }

// Tested before cifre, which would turn a missing number into "000000".
QString numeroacquisti(const QString& numero) { return numero.isEmpty() ? QString() : cifre(numero, 6); }

QString numeroprotocollo(const QString& protocollo) { return cifre(protocollo, 5); }

namespace {

// The fields the two registers share, by name.
template <class R>
void comuni(R& r, const Testata& t, const ValoriRiga& v, bool negativa) {
    r.mese = t.datareg.mid(3, 2);
    r.datadocumento = t.datadocumento;
    r.intestatario = t.intestatario;
    r.imponibile = segno(v.imponibile, negativa);
    r.codiceiva = v.codiceiva;
    r.aliquota = aliquotaregistro(v.aliquota);
    r.imposta = segno(v.imposta, negativa);
    r.datareg = t.datareg;
    // The selector sends a registration with other amounts to "mcyy2"; 0 leaves its choice to the
    // sign of the taxable sum.
    r.altriimporti = 0;
    r.contropartita = v.contropartita;
    r.descrizione.clear();
    r.numreg = t.numreg;
    r.riservato16 = 0;
    r.riservato18.clear();
}

}  // namespace

recivavendite rigavendite(const Testata& t, const ValoriRiga& v, bool negativa) {
    recivavendite r;
    comuni(r, t, v, negativa);
    r.numerodocumento = numerovendite(t.numero);
    // Needs `numerodocumento` set first: number 7 of 05/03/2024 gives "2024030500007".
    r.chiavedata = dataachiave(t.datareg) + r.numerodocumento;
    // The selector lists only sales rows of origin 0.
    r.origine = 0;
    r.riservato17.clear();
    return r;
}

recivaacquisti rigaacquisti(const Testata& t, const ValoriRiga& v, bool negativa) {
    recivaacquisti r;
    comuni(r, t, v, negativa);
    r.protocollo = numeroprotocollo(t.protocollo);
    r.numerodocumento = numeroacquisti(t.numero);
    // Keyed by the protocol, not the supplier's number; rendilibero rebuilds it the same way.
    r.chiavedata = dataachiave(t.datareg) + r.protocollo;
    r.riservato17 = 0;
    r.riservato19.clear();
    return r;
}

recivacorrispettivi rigacorrispettivi(const Testata& t, const QString& descrizione, const ValoriRiga& v) {
    recivacorrispettivi r;
    r.mese = t.datareg.mid(3, 2);
    r.datareg = dataachiave(t.datareg);
    r.descrizione = descrizione;
    r.imponibile = v.imponibile;
    r.codiceiva = v.codiceiva;
    r.aliquota = aliquotaregistro(v.aliquota);
    r.imposta = v.imposta;
    r.altriimporti = 0;
    r.contropartita = v.contropartita;
    r.numreg = t.numreg;
    r.riservato11 = 0;
    r.riservato12 = 0;
    r.riservato13.clear();
    r.riservato14.clear();
    return r;
}

recrigaregistrazione rigaregistrazione(const QString& numreg, const QString& conto, const QString& imponibile,
                                       const QString& codiceiva, const QString& importoiva) {
    return {numreg, conto, imponibile, codiceiva, importoiva};
}

}  // namespace registrazioni
