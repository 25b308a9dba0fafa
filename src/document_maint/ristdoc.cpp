/*
 * Reprints an issued document: the user picks a kind and a number, the record is read, its
 * shipping data shown for correction where the kind allows it, and the copies are sent to the
 * printer. Loading fixes three things together: the record, its key, kind and number, and a
 * snapshot of what the frame showed. OK loads the document first if number or kind no longer match
 * the loaded one, then writes back only what differs from the snapshot, then prints. Whether the
 * shipping frame is enabled decides where the printed shipping values come from: the window, the
 * record, or nowhere.
 */
#include "document_maint/ristdoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "document_maint/opzioni.h"
#include "document_maint/visdoc1.h"
#include "documents/campispedizione.h"
#include "documents/tipi.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/misure.h"
#include "platform/ui/ui.h"
#include "printing/stampamodulo.h"
#include "shell/cornice.h"

namespace {

// Runs on two copies of the same record, once with the values shown and once with the values now
// in the window. Both go through the same conversion, so a difference between the copies comes
// from the user's edit and not from the way a text is turned into a stored value.
void applicaspedizione(const SpedizioneRistampa& s, recdocumento& d) {
    spedizionerecord(s.dati, d);
    d.porto = s.dati.porto;
    d.amezzo = s.dati.amezzo;
    d.riganote = s.riganote;
}

}  // namespace

// The record is looked up once without a lock to learn its key, since the lock is taken by key,
// then read again once it is locked. A failed write leaves its code in `statoisam`, which
// Command1_Click reads to tell it from a document not found.
bool riscrivispedizione(qint16 tipo, const QString& numero, const SpedizioneRistampa& mostrata,
                        const SpedizioneRistampa& nuova, QString& chiave) {
    aprixx();
    QString trovata;
    recdocumento d;
    qint16 stato = VmxGet(hxx, tipo, 1, numero, trovata, chiave, d);
    // The number returned is compared as well as the status, so a hit on another number counts as
    // not found.
    if (stato != 0 || trovata != numero) {
        chiudixx();
        ui::beep();
        return false;
    }
    // From here each step runs only if the one before returned 0, and `stato` carries the first
    // failure to the report at the end.
    stato = bloccarecord(hxx, chiave);
    if (stato == 0) stato = VmxBeginTrans({hxx});
    bool trovato = true;
    if (stato == 0) {
        // Read again under the lock: a stage written meanwhile stays.
        QString primaria;
        // The primary key must still be the locked one: if the number now led to another record,
        // the lock would cover the wrong one and the write would hit a record nobody holds.
        const qint16 letto = VmxGet(hxx, tipo, 1, numero, trovata, primaria, d);
        trovato = letto == 0 && trovata == numero && primaria == chiave;
        if (!trovato) {
            VmxRollbackTrans();
        } else {
            // A field the user left as shown keeps its stored value, even
            // one the frame cannot show exactly.
            recdocumento prima = d, dopo = d;
            // Example with the note line: the window showed "A", and another workstation has since
            // stored "B". Left at "A", both copies hold "A", no difference is seen and "B" stays.
            // Changed to "C", the copies hold "A" and "C", and "C" is written over "B".
            applicaspedizione(mostrata, prima);
            applicaspedizione(nuova, dopo);
            bool cambiato = false;
            // Walks the fields of the three records side by side. Both copies started from `d`, so
            // a field that applicaspedizione does not touch is equal in them and is never written.
            recdocumento::campi(
                [&cambiato](const Campo&, const auto& p, const auto& n, auto& scritto) {
                    if (p == n) return;
                    scritto = n;
                    cambiato = true;
                },
                prima, dopo, d);
            // With nothing changed the put is skipped, but the transaction is still committed and
            // the function returns true, so the caller goes on to print.
            stato = cambiato ? VmxPut(hxx, chiave, d, 2) : 0;
            if (stato == 0)
                stato = VmxCommitTrans();
            else
                VmxRollbackTrans();
        }
    }
    // Released after the commit or rollback, so no other workstation can lock the record halfway
    // through the change.
    VmxUnlock(hxx, chiave);
    chiudixx();
    if (!trovato) {
        ui::beep();
        return false;
    }
    statoisam = stato;
    erroriarchivi(4, 12, posizioneriscritturaristampa);
    return stato == 0;
}

namespace {

controlli::CampoTesto* campo(QWidget* parent, const QString& nome, int lunghezza) {
    auto* c = new controlli::CampoTesto(parent);
    c->setObjectName(nome);
    // A length of 0 sets no limit here; the transport date and time fields are made that way.
    if (lunghezza > 0) c->setMaxLength(lunghezza);
    return c;
}

controlli::CampoNumerico* numero(QWidget* parent, const QString& nome, int intere, int decimali, int larghezza = 855) {
    auto* c = new controlli::CampoNumerico(parent);
    c->setObjectName(nome);
    controlli::cifre(c, intere, decimali);
    controlli::larghezzafissa(c, larghezza);
    return c;
}

// Whether the first print of a document of kind `tipo` carried its shipping
// data: the issue window's shipping page for that kind. A deferred invoice,
// issued from its delivery notes, carried none.
bool spedizioneemessa(qint16 tipo, const recdocumento& d) {
    // Kind 6 covers both sorts of invoice; only `fatturaaccomp` 1 marks the accompanying one.
    if (tipo == 6 && d.fatturaaccomp != 1) return false;
    // The first issue option of the kind decides; a kind with no option counts as printed without
    // shipping data.
    for (const OpzioneEmissione& o : opzioniemissione())
        if (o.tipodocumento == tipo) return o.spedizione;
    return false;
}

// The shipping data as the record stores them.
DatiSpedizione spedizionedelrecord(const recdocumento& d) {
    // Numbers become texts as the window would hold them: 3 parcels give "3", and weights are
    // written with two decimals.
    DatiSpedizione s;
    s.porto = d.porto;
    s.amezzo = d.amezzo;
    s.vettorenome = d.vettorenome;
    s.vettorevia = d.vettorevia;
    s.aspetto = d.aspetto;
    s.colli = QString::number(d.colli);
    s.pesonetto = controlli::testovalore(d.pesonetto, 2);
    s.pesolordo = controlli::testovalore(d.pesolordo, 2);
    s.causale = d.causale;
    // An empty transport date stays empty instead of going through the date conversion.
    s.datatrasporto = d.datatrasporto.isEmpty() ? QString() : formattadata(chiaveadata(d.datatrasporto));
    s.oratrasporto = d.oratrasporto;
    return s;
}

QRadioButton* opzione(QWidget* parent, const QString& nome, const QString& testo) {
    auto* o = new QRadioButton(testo, parent);
    o->setObjectName(nome);
    return o;
}

}  // namespace

RISTDOC::RISTDOC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RISTDOC"));
    setWindowTitle(QStringLiteral("Ristampa documento"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    // `opzioni` is filled here. Its index k must match opzionidocumento()[k], because
    // opzione_Click and tiposcelto use the same k on both.
    QGroupBox* tipi = cornicetipi(this, 17, opzioni);
    text3 = numero(this, QStringLiteral("text3"), 5, 0);
    Label4 = new QLabel(QStringLiteral("Cliente:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label5->setFixedWidth(controlli::twip(0, 0, 3735, 0).width());
    auto* destra = new QGridLayout;
    destra->addWidget(new QLabel(QStringLiteral("Numero:"), this), 0, 0);
    destra->addWidget(text3, 0, 1, Qt::AlignLeft);
    destra->addWidget(Label4, 1, 0, 1, 2);
    destra->addWidget(Label5, 2, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    // The rows keep their height; what the kinds' frame adds stays below.
    destra->setRowStretch(3, 1);
    auto* testa = new QHBoxLayout;
    testa->addWidget(tipi);
    testa->addLayout(destra);
    testa->addStretch();

    Frame2 = new QGroupBox(QStringLiteral("Dati spedizione"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Two separate boxes, because Qt makes radio buttons exclusive among those with the same
    // parent: in one box, choosing a carrier option would clear the "Porto" choice.
    auto* mezzo = new QGroupBox(Frame2);
    Option12 = opzione(mezzo, QStringLiteral("Option12"), QStringLiteral("Mittente"));
    Option13 = opzione(mezzo, QStringLiteral("Option13"), QStringLiteral("Vettore"));
    Option14 = opzione(mezzo, QStringLiteral("Option14"), QStringLiteral("Destinat."));
    auto* vm = new QVBoxLayout(mezzo);
    for (QRadioButton* o : {Option12, Option13, Option14}) vm->addWidget(o);
    auto* porto = new QGroupBox(Frame2);
    Option15 = opzione(porto, QStringLiteral("Option15"), QStringLiteral("Porto franco"));
    Option16 = opzione(porto, QStringLiteral("Option16"), QStringLiteral("Porto ass."));
    auto* vp = new QVBoxLayout(porto);
    vp->addWidget(Option15);
    vp->addWidget(Option16);
    Option12->setChecked(true);
    Option15->setChecked(true);
    text10 = campo(Frame2, QStringLiteral("text10"), 20);
    text11 = campo(Frame2, QStringLiteral("text11"), 30);
    text12 = campo(Frame2, QStringLiteral("text12"), 30);
    aspetto = campo(Frame2, QStringLiteral("aspetto"), 30);
    text13 = numero(Frame2, QStringLiteral("text13"), 5, 0);
    // The weights as the issue window takes and stores them.
    text14 = numero(Frame2, QStringLiteral("text14"), 9, 2, 1500);
    text15 = numero(Frame2, QStringLiteral("text15"), 9, 2, 1500);
    text16 = campo(Frame2, QStringLiteral("text16"), 0);
    text17 = campo(Frame2, QStringLiteral("text17"), 0);
    Riganote = campo(Frame2, QStringLiteral("Riganote"), 50);
    const auto didascalia = [this](const char* testo) { return new QLabel(QString::fromUtf8(testo), Frame2); };
    QLabel* lvettore = didascalia("Vettore");
    QLabel* lvia = didascalia("Indirizzo vettore");
    auto* g = new QGridLayout(Frame2);
    g->addWidget(mezzo, 0, 0, 3, 1);
    g->addWidget(porto, 0, 1, 3, 1);
    g->addWidget(lvettore, 0, 2);
    g->addWidget(text11, 1, 2);
    g->addWidget(lvia, 2, 2);
    g->addWidget(text12, 3, 2);
    QLabel* laspetto = didascalia("Aspetto esteriore");
    g->addWidget(laspetto, 0, 3, 1, 3);
    g->addWidget(aspetto, 1, 3, 1, 3);
    QLabel* lcolli = didascalia("N.colli");
    QLabel* lnetto = didascalia("Peso netto");
    QLabel* llordo = didascalia("Peso lordo");
    g->addWidget(lcolli, 2, 3);
    g->addWidget(lnetto, 2, 4);
    g->addWidget(llordo, 2, 5);
    g->addWidget(text13, 3, 3);
    g->addWidget(text14, 3, 4);
    g->addWidget(text15, 3, 5);
    QLabel* lcausale = didascalia("Causale trasporto");
    QLabel* ldata = didascalia("Data");
    QLabel* lora = didascalia("Ora");
    g->addWidget(lcausale, 4, 0, 1, 2);
    g->addWidget(text10, 5, 0, 1, 2);
    g->addWidget(ldata, 4, 4);
    g->addWidget(text16, 5, 4);
    g->addWidget(lora, 4, 5);
    g->addWidget(text17, 5, 5);
    QLabel* lnote = didascalia("Riga di note");
    g->addWidget(lnote, 6, 0, 1, 2);
    g->addWidget(Riganote, 7, 0, 1, 3);

    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // The list runs from 1 to 9 and starts at 1, so Command1_Click always reads at least one copy
    // from it.
    for (int i = 1; i <= 9; ++i) Combo2->addItem(QString::number(i));
    Combo2->setCurrentIndex(0);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(Check1);
    sotto->addStretch();
    sotto->addWidget(new QLabel(QStringLiteral("N. copie:"), this));
    sotto->addWidget(Combo2);
    sotto->addWidget(Command1);
    sotto->addWidget(Command2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(testa);
    v->addWidget(Frame2);
    v->addLayout(sotto);
    // The window follows the size its layout asks for and cannot be resized by the user.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Captions are listed too, so they grey out with their fields. `Frame2` itself is in the list,
    // and its enabled state is what Command1_Click later tests.
    campispedizione_ = {Frame2, Option12, Option13, Option14, Option15, Option16, text10, text11, text12,
                        aspetto, text13, text14, text15, text16, text17, Riganote, lvettore, lvia, laspetto,
                        lcolli, lnetto, llordo, lcausale, ldata, lora, lnote};
    vettore_ = {text11, text12, lvettore, lvia};

    // `clicked` comes from the user's click and not from setChecked, so options set by the program
    // do not clear the number or change the frame.
    for (size_t k = 0; k < opzioni.size(); ++k)
        connect(opzioni[k], &QRadioButton::clicked, this, [this, k] { opzione_Click(k); });
    for (QRadioButton* o : {Option12, Option13, Option14})
        connect(o, &QRadioButton::clicked, this, &RISTDOC::vettore_Click);
    connect(Command1, &QPushButton::clicked, this, &RISTDOC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    for (QWidget* w : {static_cast<QWidget*>(text3), static_cast<QWidget*>(text13), static_cast<QWidget*>(text14),
                       static_cast<QWidget*>(text15), static_cast<QWidget*>(text16), static_cast<QWidget*>(text17)})
        w->installEventFilter(this);
    controlli::centra(this, 8);
    disattivaspedizione();
}

qint16 RISTDOC::tiposcelto() const {
    // With no option checked the kind falls back to 6.
    for (size_t k = 0; k < opzioni.size(); ++k)
        if (opzioni[k]->isChecked()) return opzionidocumento()[k].tipo;
    return 6;
}

// Turns focus changes into the window's own entry and exit methods. The event is then passed on,
// so the field still does its normal handling.
bool RISTDOC::eventFilter(QObject* o, QEvent* e) {
    const bool entrata = controlli::entratanelcampo(e);
    const bool uscita = controlli::uscitadalcampo(e, o);
    if (entrata || uscita) {
        if (o == text3) entrata ? text3_GotFocus() : text3_LostFocus();
        else if (o == text13 && uscita) text13_LostFocus();
        else if ((o == text14 || o == text15) && uscita) {
            // Leaving a weight writes its parsed value back, so the text shown agrees with the
            // number that will be read.
            auto* c = static_cast<controlli::CampoNumerico*>(o);
            c->impostavalore(c->valore());
        } else if (o == text16) entrata ? text16_GotFocus() : text16_LostFocus();
        else if (o == text17) entrata ? text17_GotFocus() : text17_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

// A new kind drops the number, since the same number under another kind is another document.
void RISTDOC::opzione_Click(size_t k) {
    azzeranumero();
    const qint16 tipo = opzionidocumento()[k].tipo;
    // An accompanying invoice cannot be recognised yet: it shares kind 6 with the deferred one, so
    // its frame is enabled only after the record is read, in caricadocumento.
    if (tipo == 4 || tipo == 7) {
        attivaspedizione();
        // A starting reason for the kind; loading a document clears it and shows the stored one.
        text10->setText(tipo == 4 ? QStringLiteral("Vendita") : QStringLiteral("reso"));
    } else {
        disattivaspedizione();
    }
}

void RISTDOC::vettore_Click() {
    // The carrier's name and address are open only while "Vettore" is chosen. The frame is tested
    // because caricadocumento also calls this for documents whose frame is disabled.
    if (Option13->isChecked()) {
        if (Frame2->isEnabled())
            for (QWidget* w : vettore_) w->setEnabled(true);
    } else {
        for (QWidget* w : vettore_) w->setEnabled(false);
    }
}

// Only the fields are cleared; the loaded document's key and number stay. With the number field
// empty, Command1_Click stops at its zero check.
void RISTDOC::azzeranumero() {
    text3->clear();
    Label5->clear();
}

// Enabling the whole list also opens the carrier fields, so they must be closed again afterwards
// unless "Vettore" is chosen.
void RISTDOC::attivaspedizione() {
    for (QWidget* w : campispedizione_) w->setEnabled(true);
    if (!Option13->isChecked())
        for (QWidget* w : vettore_) w->setEnabled(false);
}

void RISTDOC::disattivaspedizione() {
    for (QWidget* w : campispedizione_) w->setEnabled(false);
}

// Coming back to the field empties it, so the number has to be typed again.
void RISTDOC::text3_GotFocus() { azzeranumero(); }

void RISTDOC::text3_LostFocus() {
    if (!text3->text().isEmpty()) caricadocumento();
}

void RISTDOC::text13_LostFocus() { uscitacolli(text13); }

void RISTDOC::text16_GotFocus() { entratadatatrasporto(text16); }

void RISTDOC::text16_LostFocus() { uscitadatatrasporto(text16); }

void RISTDOC::text17_GotFocus() { entrataoratrasporto(text17); }

void RISTDOC::text17_LostFocus() { uscitaoratrasporto(text17); }

// Reads the document of the chosen kind and number into the window and takes the snapshot that the
// later write compares against. False when it is not found.
bool RISTDOC::caricadocumento() {
    const QString numero = numerodocumento(text3->valore());
    const qint16 tipo = tiposcelto();
    for (const OpzioneDocumento& o : opzionidocumento())
        if (o.tipo == tipo) siglatipo = QString::fromLatin1(o.codicestampa);
    QString chiave;
    if (!leggidocumentonumero(tipo, numero, chiave)) {
        // The previous document is forgotten, so that a failed search cannot be followed by a
        // print of the one read before.
        documentocaricato.clear();
        numerocaricato_.clear();
        tipocaricato_ = 0;
        ui::beep();
        azzeranumero();
        text3->setFocus();
        return false;
    }
    documentocaricato = chiave;
    numerocaricato_ = numero;
    tipocaricato_ = tipo;
    // Copied out of the shared buffer, so that later archive reads cannot change what `caricato_`
    // keeps.
    const recdocumento d = bufxxr;
    caricato_ = d;
    // The accompanying invoice replaces the print code just taken from the kind's table and opens
    // the frame that choosing kind 6 had closed.
    if (d.fatturaaccomp == 1) {
        siglatipo = QStringLiteral("fa");
        attivaspedizione();
    } else if (tipo == 6) {
        // A deferred invoice was issued without shipping data.
        disattivaspedizione();
    }
    modulialternativi = 0;
    const bool trovato = leggiintestatario(d.intestatario);
    // A document without a party is accepted silently; only a party that is named and missing
    // gives the warning, and loading continues even then.
    if (!d.intestatario.isEmpty() && !trovato)
        controlli::rifiuto(QStringLiteral("Non è stato trovato nel piano dei conti il nominativo corrispondente"));
    Label5->setText(bufpcr.descrizione);
    QString didascalia = QStringLiteral("Cliente:");
    if (trovato && bufpcr.tipo == QLatin1String("f")) didascalia = QStringLiteral("Fornit.:");
    if (trovato && bufpcr.tipo == QLatin1String("ag")) didascalia = QStringLiteral("Agente:");
    Label4->setText(didascalia);

    // The frame shows the document as stored, an empty text too: nothing of
    // the document read before, nor the kind's reason, is printed or stored
    // for it unless the user puts it there.
    for (controlli::CampoTesto* t : {text10, text11, text12, aspetto, text16, text17}) {
        t->impostamaschera(QString());
        t->clear();
    }
    // The order of the controls must match the one in spedizione(), or a value would be shown in
    // one field and read back as another.
    mostraspedizione({Option15, Option16, Option12, Option13, Option14, text11, text12, aspetto, text13, text14, text15,
                      text10, text16, text17},
                     d);
    // Options set by the program do not emit `clicked`, so the carrier fields are brought into
    // line by hand.
    vettore_Click();
    Riganote->setText(d.riganote);
    // Taken from the controls and not from the record: a value the frame alters in showing it is
    // altered in both snapshots, and an untouched field compares equal.
    mostrata_ = spedizione();
    return true;
}

SpedizioneRistampa RISTDOC::spedizione() const {
    return {leggispedizione({Option15, Option16, Option12, Option13, Option14, text11, text12, aspetto, text13, text14,
                             text15, text10, text16, text17}),
            Riganote->text()};
}

void RISTDOC::Command1_Click() {
    if (text3->valore() == 0) {
        ui::beep();
        return;
    }
    // An unacceptable parcel count stops here, before anything is loaded, written or printed.
    if (!uscitacolli(text13)) return;
    // The number shown is the one printed, even when it was typed and never
    // left.
    if (numerodocumento(text3->valore()) != numerocaricato_ || tiposcelto() != tipocaricato_) {
        if (!caricadocumento()) return;
    }
    // An option group with nothing selected would keep the last print's word.
    valorispedizione(DatiSpedizione{}, false);
    // Three cases. Frame enabled: the window's values are printed and written back. Frame disabled
    // but the first print carried shipping data: the stored values are printed. Otherwise, as for
    // kind 6 with `fatturaaccomp` other than 1, the blanks just set remain.
    if (Frame2->isEnabled()) {
        // A weight beyond its field is refused at the field, never rounded.
        if (text14->rifiutaoltremisura() || text15->rifiutaoltremisura()) return;
        // Read once, so the values printed and the values written are the same.
        const SpedizioneRistampa s = spedizione();
        valorispedizione(s.dati, true);
        QString chiave;
        // Only a document not found ends the print here. After a write failure, already reported
        // and with `statoisam` not 0, the print goes on with the window's values.
        if (!riscrivispedizione(tipocaricato_, numerocaricato_, mostrata_, s, chiave) && statoisam == 0) {
            // No document of that kind has the number any more.
            azzeranumero();
            numerocaricato_.clear();
            text3->setFocus();
            return;
        }
    } else if (spedizioneemessa(tipocaricato_, caricato_)) {
        valorispedizione(spedizionedelrecord(caricato_), true);
    }
    iddocumento = documentocaricato;
    codicestampa = siglatipo;
    anteprima = Check1->isChecked() ? 1 : 0;
    const int copie = Combo2->currentText().toInt();
    // A copy that no printer took stops the print, and the window stays as
    // it is for another try.
    for (int i = 1; i <= copie; ++i)
        if (!stampamodulo(documentocaricato, siglatipo, modulialternativi, anteprima)) return;
    text13->clear();
    text14->clear();
    text15->clear();
    Riganote->clear();
    azzeranumero();
    // Forgetting the number makes the next OK read the record again even for the same number, so a
    // reprint starts from what is stored then.
    numerocaricato_.clear();
    text3->setFocus();
}
