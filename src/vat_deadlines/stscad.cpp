/*
 * Prints the deadlines of customers or suppliers between two due dates, with a total. The OK
 * button checks both dates, turns them into yyyymmdd keys and hands them on with the chosen side
 * and filter; the archive is then walked in due date order and its deadlines become finished pages
 * in memory, which go to the printer or the preview. The walk gathers deadlines in blocks so that
 * party names are read together. Dates are compared as text throughout, which works only in the
 * yyyymmdd form.
 */
#include "vat_deadlines/stscad.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/denaro.h"
#include "archives/nomiconti.h"
#include "archives/variabili.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/documento.h"
#include "printing/pagine.h"
#include "shell/cornice.h"
#include "shell/registro.h"
#include "vat_deadlines/campidata.h"
#include "vat_deadlines/scadenzari.h"

namespace {

QString modelloimporto() {
    return euro == 1 ? QStringLiteral("###,###,##0.00") : QStringLiteral("##,###,###,###");
}

// A key date yyyymmdd as dd/mm/yyyy; a key of another length as the two steps make it.
void aggiungidata(QString& s, const QString& chiave) {
    if (chiave.size() != 8) {
        s += formattadata(chiaveadata(chiave));
        return;
    }
    const QChar* c = chiave.constData();
    // "20240315" becomes "15/03/2024", picked character by character without a temporary string.
    const QChar data[10] = {c[6], c[7], u'/', c[4], c[5], u'/', c[0], c[1], c[2], c[3]};
    s.append(data, 10);
}

// The heading repeated on each page; only the page number differs from one to the next.
// `leggipagine` keeps a reference to it in the page callback, so it must outlive the walk.
struct Intestazione {
    QString riga;
    QString datastampa;
    QString azienda;
    QString titolo;
    QString colonne;

    QStringList righe(int pagina) const {
        return {riga,
                QStringLiteral("Data: ") + datastampa + QString(10, QLatin1Char(' ')) + titolo +
                    QStringLiteral("Pag. ") + strnumero(pagina),
                azienda, riga, colonne};
    }
};

// Only an empty payment date counts as unpaid here, whatever the printed column shows for it.
bool passa(const QString& datapagamento, FiltroStampa f) {
    switch (f) {
    case FiltroStampa::tutte: return true;
    case FiltroStampa::nonpagate: return datapagamento.isEmpty();
    case FiltroStampa::pagate: return !datapagamento.isEmpty();
    }
    return false;
}

// The walk reads into its own buffers only the fields a line prints, some
// deadlines at a time: the names of their parties not yet known are read
// together, then the lines are made in the walk's order.
template <class R>
std::vector<QStringList> leggipagine(qint32 handle, FiltroStampa filtro, const QString& inizio, const QString& fine,
                                     const Intestazione& testa) {
    constexpr std::size_t kBlocco = 256;
    std::vector<R> blocco(kBlocco);
    // One flag per deadline of the block, since the check can run only when the lines are made,
    // long after the read.
    std::vector<bool> controllo(kBlocco);  // the page check follows it
    std::vector<QString> parti;
    parti.reserve(kBlocco);
    std::size_t letti = 0;
    // Reads into the first free place of the block, so `letti` must be below `kBlocco` at each
    // call. A failed read does not advance `letti`, and whatever it left there is never printed.
    auto leggi = [&](qint16 operazione, const QString& chiave, QString& trovata, QString& primaria) {
        return VmxGet(handle, 5, operazione, chiave, trovata, primaria, blocco[letti], &R::numerofattura,
                      &R::datafattura, &R::intestatario, &R::importo, &R::datascadenza, &R::datapagamento, &R::tipo);
    };
    stampa::Pagine pagine(righepagina, [&testa](int pagina) { return testa.righe(pagina); }, {testa.riga});
    Importo totale;
    NomiConti nomi;
    // Turns the gathered deadlines into lines and empties the block. Names come first because
    // every line needs its party's name. With 600 deadlines it runs on 256, 256 and 88 of them.
    auto svuota = [&] {
        for (std::size_t i = 0; i < letti; ++i) parti.push_back(blocco[i].intestatario);
        nomi.leggi(parti);
        // Shared no longer: the buffers' strings take the next deadlines in place.
        parti.clear();
        for (std::size_t i = 0; i < letti; ++i) {
            const R& r = blocco[i];
            // The due date is tested again because the walk stores the first deadline past `fine`
            // before it stops. That one gets no line and no share in the total, but its page check
            // still runs.
            if (passa(r.datapagamento, filtro) && !(r.datascadenza > fine)) {
                pagine.aggiungi(rigastampascadenza(r.numerofattura, r.datafattura, nomi.nome(r.intestatario),
                                                   r.importo, r.datascadenza, r.datapagamento, r.tipo));
                // Added after the filter, so the total covers exactly the printed lines; summing
                // in `Importo` keeps rounding errors of doubles from piling up over a long print.
                totale = totale + Importo::dadouble(r.importo);
            }
            // Runs after the line is added, and also for deadlines the filter left out.
            if (controllo[i]) pagine.controlla();
        }
        letti = 0;
    };
    QString trovata, chiave;
    statoisam = leggi(1, inizio, trovata, chiave);
    // A deadline due exactly on the first date is taken here, without a page check of its own.
    if (statoisam == 0) controllo[letti++] = false;
    // The seek's status is dropped: a first date on which nothing is due must still lead into the
    // walk.
    statoisam = 0;
    while (statoisam == 0) {
        // Must come before the read, which would otherwise write past the end of a full block.
        if (letti == kBlocco) svuota();
        statoisam = leggi(2, QString(), trovata, chiave);
        // The page check follows every deadline read, none the end of the archive.
        if (statoisam != 0) break;
        controllo[letti++] = true;
        // Key 5 is the due date: every deadline after this one is due later still.
        if (trovata > fine) break;
    }
    // The last, partly filled block is still waiting; without this its deadlines would be missing
    // from both pages and total.
    svuota();
    return pagine.chiudi(
        {testa.riga, QStringLiteral("Totale importo: ") + formattanumero(totale.adouble(), modelloimporto())});
}

}  // namespace

QString rigastampascadenza(const QString& numerofattura, const QString& datafattura, const QString& nome,
                           double importo, const QString& datascadenza, const QString& datapagamento,
                           const QString& tipo) {
    // Built in a string kept from line to line (truncating keeps its
    // memory), then copied at its exact size: a year's print keeps a hundred
    // thousand of them.
    thread_local QString s;
    s.truncate(0);
    s.reserve(128);
    static constexpr char16_t bianchi[] = u"                              ";  // 30
    // The clamp lets callers pass a plain difference: a name of 42 characters asks for -12 blanks
    // and gets none.
    auto spazi = [](qsizetype n) { return QStringView(bianchi, std::clamp<qsizetype>(n, 0, 30)); };
    s += numerofatturasei(numerofattura);
    s += u' ';
    aggiungidata(s, datafattura);
    s += u"  ";
    s += QStringView(nome).left(30);
    s += spazi(30 - nome.size());
    // At least one blank between a 30-character name and its amount, so
    // the two never read as one figure: a wider amount widens the line.
    const QString cifre = formattanumero(importo, modelloimporto());
    // "1.234,50" has 8 characters and gets 6 blanks; "123.456.789,00" fills all 14 and still gets
    // one, moving the rest of the line right by one column.
    s += spazi(std::max<qsizetype>(1, 14 - cifre.size()));
    s += cifre;
    s += u"  ";
    aggiungidata(s, datascadenza);
    s += u' ';
    const qsizetype pagata = s.size();
    // An empty payment date prints as "//", whose day is no number: blanks.
    if (!datapagamento.isEmpty()) aggiungidata(s, datapagamento);
    // The date is written first and judged by its printed day: "00000000" gives "00/00/0000",
    // whose day reads 0, so the line is cut back to `pagata` and ten blanks keep the kind in its
    // column.
    if (datapagamento.isEmpty() || QStringView(s).mid(pagata, 2).toInt() == 0) {
        s.truncate(pagata);
        s += spazi(10);
    }
    s += u"   ";
    s += tipo;
    // Returning `s` itself would share its memory with the caller, and the next line would have to
    // allocate afresh.
    return QString(s.constData(), s.size());
}

// The archive is open only during the walk. The pages come back complete, so printing or a long
// preview does not hold it.
std::vector<QStringList> pagine_scadenzario(bool fornitori, FiltroStampa filtro, const QString& inizio,
                                            const QString& fine) {
    Intestazione testa;
    testa.riga = QString(92, QChar(0x00AF));
    testa.datastampa = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    testa.azienda = bufdatazr.ragionesociale;
    if (fornitori) {
        // The trailing blanks belong to the title: `righe` puts "Pag. " straight after it.
        testa.titolo = QStringLiteral("SCADENZARIO FORNITORI") + QString(20, QLatin1Char(' '));
        testa.colonne = QStringLiteral(
            " N. e data fatt.   Fornitore                            Importo  Scadenza   Data pag.   Tipo");
    } else {
        testa.titolo = QStringLiteral("     SCADENZARIO CLIENTI           ") + QString(15, QLatin1Char(' '));
        testa.colonne = QStringLiteral(
            " N. e data fatt.   Cliente                              Importo  Scadenza   Data pag.   Tipo");
    }
    std::vector<QStringList> pagine;
    if (fornitori) {
        aprisf();
        pagine = leggipagine<recscadenzafornitore>(hsf, filtro, inizio, fine, testa);
        chiudisf();
    } else {
        aprisd();
        pagine = leggipagine<recscadenzacliente>(hsd, filtro, inizio, fine, testa);
        chiudisd();
    }
    return pagine;
}

void stampascadenzario(bool fornitori, FiltroStampa filtro, const QString& inizio, const QString& fine,
                       bool anteprima) {
    ui::impostapuntatore(ui::clessidra);
    stampapagine(pagine_scadenzario(fornitori, filtro, inizio, fine), anteprima);
}

STSCAD::STSCAD(QWidget* parent) : FinestraFissa(parent) {
    setObjectName(QStringLiteral("STSCAD"));
    setWindowTitle(QStringLiteral("Stampa scadenzario"));
    controlli::bordofisso(this, Qt::Window);
    QGroupBox* lato = gruppo(this, {&Option1, &Option3}, {{"Option1", "Clienti"}, {"Option3", "Fornitori"}});
    QGroupBox* filtro = gruppo(this, {&Option2, &Option4, &Option5},
                               {{"Option2", "Tutte"}, {"Option4", "Non pagate"}, {"Option5", "Pagate"}});
    text1 = campodata(this, QStringLiteral("text1"));
    text1->impostamaschera(QString());
    text2 = campodata(this, QStringLiteral("text2"));
    text2->impostamaschera(QString());
    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));

    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(lato);
    opzioni->addWidget(filtro);
    auto* date = new QFormLayout;
    date->addRow(QStringLiteral("Dalla scadenza:"), text1);
    date->addRow(QStringLiteral("Alla scadenza:"), text2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(opzioni);
    v->addLayout(date);
    v->addWidget(Check1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Entering or leaving a date field is handled in `eventFilter`, which sees these events only
    // through these two calls.
    text1->installEventFilter(this);
    text2->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &STSCAD::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STSCAD::Command2_Click);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::installamenumodifica(this);
    controlli::centra(this, 8);
}

void STSCAD::Command1_Click() {
    QString alla = text2->testo();
    if (!controlladata(alla)) {
        text2->setFocus();
        return;
    }
    // The start date is checked again: a click does not always pass through
    // the field's exit check.
    QString dalla = text1->testo();
    if (!controlladalla(dalla)) {
        text1->setFocus();
        return;
    }
    // `controlladalla` may have put today's date in place of the bare mask; writing it back shows
    // the user the date really used.
    text1->impostatesto(dalla);
    const QString inizio = dataa8cifre(dalla);
    const QString fine = dataa8cifre(text2->testo());
    // Equal dates pass and print a single day. As typed, "31/01/2024" would sort after
    // "01/02/2024"; as keys, "20240131" comes before "20240201".
    if (fine < inizio) {
        ui::beep();
        ui::messaggio(QStringLiteral("La data finale è minore della data iniziale"), ui::ok, ui::esclamazione,
                      QStringLiteral("Errore"));
        text2->setFocus();
        return;
    }
    // With neither of these two chosen, all deadlines are printed.
    const FiltroStampa f = Option4->isChecked()   ? FiltroStampa::nonpagate
                           : Option5->isChecked() ? FiltroStampa::pagate
                                                  : FiltroStampa::tutte;
    stampascadenzario(Option3->isChecked(), f, inizio, fine, Check1->isChecked());
}

void STSCAD::Command2_Click() { close(); }

// Only the start date is checked on leaving its field; the end date waits for the OK button. The
// corrected text is written back before the focus returns to a refused field, and each event still
// goes on to the base class.
bool STSCAD::eventFilter(QObject* o, QEvent* e) {
    if ((o == text1 || o == text2) && controlli::entratanelcampo(e)) {
        entratadata(static_cast<controlli::CampoTesto*>(o));
    } else if (o == text1 && controlli::uscitadalcampo(e, o)) {
        QString d = text1->testo();
        const bool valida = controlladalla(d);
        text1->impostatesto(d);
        if (!valida) text1->setFocus();
    }
    return QWidget::eventFilter(o, e);
}
