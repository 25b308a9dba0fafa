/*
 * Builds the three-tab article form and the window that registers a new article with it. Text goes
 * from the boxes through compila into the shared record bufmaw, and VmxPut inserts that in "ma";
 * mostra goes the other way, from a record to the boxes. On "&Registra" the window checks the
 * article code, the barcode and supplier code, the VAT choice and the warnings, and takes the VAT
 * code's lock last, just before the write. Whichever way the command ends, "ma" must be closed and
 * the lock given back.
 */
#include "articles/regmag.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "archives/archivi.h"
#include "archives/avvisi.h"
#include "archives/riporti.h"
#include "archives/variabili.h"
#include "articles/articoli.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/isam/isam.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

namespace {

// A length of 0 leaves the box at its default limit; the three code fields are the ones that pass
// a length.
controlli::CampoTesto* campo(QWidget* padre, const char* nome, int lunghezza = 0) {
    auto* c = new controlli::CampoTesto(padre);
    c->setObjectName(QString::fromLatin1(nome));
    if (lunghezza) c->setMaxLength(lunghezza);
    return c;
}

}  // namespace

ModuloArticolo::ModuloArticolo(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
    auto* parametri = new QWidget(this);
    // Codes fit their 13-character keys as they are typed.
    text1 = campo(parametri, "text1", 13);
    text2 = campo(parametri, "text2", 13);
    text3 = campo(parametri, "text3", 13);
    text4 = campo(parametri, "text4");
    text5 = campo(parametri, "text5");
    text7 = campo(parametri, "text7");
    Combo1 = new QComboBox(parametri);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    text12 = campo(parametri, "text12");
    text13 = campo(parametri, "text13");
    text14 = campo(parametri, "text14");
    auto* f = new QFormLayout(parametri);
    f->addRow(QStringLiteral("Codice articolo"), text1);
    f->addRow(QStringLiteral("Codice a barre"), text2);
    f->addRow(QStringLiteral("Codice fornitore"), text3);
    f->addRow(QStringLiteral("Descrizione "), text4);
    f->addRow(QStringLiteral("Descrizione alternativa"), text5);
    f->addRow(QStringLiteral("U.M."), text7);
    f->addRow(QStringLiteral("Codice Iva"), Combo1);
    f->addRow(QStringLiteral("Categoria"), text12);
    f->addRow(QStringLiteral("Campo libero 1"), text13);
    f->addRow(QStringLiteral("Campo libero 2"), text14);
    addTab(parametri, QStringLiteral("Parametri"));

    auto* listini = new QWidget(this);
    auto* g = new QGridLayout(listini);
    const int decimali = decimaliprezzi();
    // Index 0 of the array stays null so that list n is listino[n]; loops over the boxes must
    // start at 1.
    for (int n = 1; n <= 50; ++n) {
        auto* l = new controlli::CampoNumerico(listini);
        l->setObjectName(QStringLiteral("listino%1").arg(n));
        l->impostacifre(9, decimali);
        l->impostavalore(0);
        // Its label is the list's sign alone ("4°").
        l->impostanome(QStringLiteral("Listino %1").arg(n));
        listino[n] = l;
        // The lists run down in columns of ten, each with a label and a box. List 23 gives column
        // 2 and row 2, so its label goes in grid column 4 and its box in grid column 5.
        const int colonna = (n - 1) / 10, riga = (n - 1) % 10;
        g->addWidget(new QLabel(QStringLiteral("%1°").arg(n), listini), riga, colonna * 2);
        g->addWidget(l, riga, colonna * 2 + 1);
    }
    addTab(listini, QStringLiteral("Listini  "));

    auto* immagine = new QWidget(this);
    text20 = campo(immagine, "text20");
    Command3 = controlli::pulsante(immagine, QStringLiteral("Command3"), QStringLiteral("&Sfoglia"));
    Picture1 = new QLabel(immagine);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumSize(320, 200);
    Picture1->setAlignment(Qt::AlignCenter);
    auto* vi = new QVBoxLayout(immagine);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("File:"), immagine));
    riga->addWidget(text20);
    riga->addWidget(Command3);
    vi->addLayout(riga);
    vi->addWidget(Picture1, 1);
    addTab(immagine, QStringLiteral("Immagine"));

    connect(Command3, &QPushButton::clicked, this, &ModuloArticolo::Command3_Click);
    connect(text2, &controlli::CampoTesto::tastopremuto, this, &ModuloArticolo::text2_KeyPress);
    text20->installEventFilter(this);
}

// Reads the table forward by its first index until a status other than 0. It uses hciva without
// opening it, unlike "ma", which is opened and closed around its use.
void ModuloArticolo::caricaiva() {
    Combo1->clear();
    VmxBOF(hciva, 1);
    QString trovata, primaria;
    // A slot without a code (an installation has 25, most unused) is no
    // choice: an empty code would only be refused at "&Registra".
    while (VmxGet(hciva, 1, 2, QString(), trovata, primaria, bufcivar) == 0)
        if (!bufcivar.codice.isEmpty()) Combo1->addItem(bufcivar.codice);
    // Qt makes the first item added to an empty combo box the current one. Without this line
    // ivascelta would take that first code for the user's choice.
    Combo1->setCurrentIndex(-1);
}

void ModuloArticolo::svuota() {
    for (auto* t : {text1, text2, text3, text4, text5, text7, text12, text13, text14, text20}) t->clear();
    for (int n = 1; n <= 50; ++n) listino[n]->impostavalore(0);
    // With no remembered texts compila writes all the prices, zeros included, as a new article
    // needs.
    listinimostrati_.reset();
    Picture1->clear();
}

// Writes only the fields that have a box and leaves the rest of bufmaw as it is, so the caller
// must prepare the record first: Command1_Click calls azzeraarticolo for a new article.
void ModuloArticolo::compila() {
    // Cut in the same way as in codicearticololibero, so the key written is the key that was
    // looked up.
    bufmaw.codice = codicearticolo(text1->text());
    bufmaw.codicefornitore = text3->text();
    bufmaw.codicebarre = text2->text();
    bufmaw.descrizione = text4->text();
    bufmaw.descrizionealternativa = text5->text();
    bufmaw.categoria = text12->text().trimmed();
    bufmaw.campolibero1 = text13->text().trimmed();
    bufmaw.campolibero2 = text14->text().trimmed();
    bufmaw.unitamisura = text7->text();
    bufmaw.codiceiva = Combo1->currentText();
    bufmaw.figura = text20->text();
    // A box shows its price to the decimals of the parameters: written back
    // untouched it would round a price kept with more of them.
    for (int n = 1; n <= 50; ++n)
        if (!listinimostrati_ || listino[n]->text() != (*listinimostrati_)[size_t(n)])
            bufmaw.listino[n] = listino[n]->valore();
}

// When compila is to follow, bufmaw must hold this same article, since prices left untouched are
// not written to it. The picture is not loaded here: its file name goes into text20, and
// mostrafigura is a separate call.
void ModuloArticolo::mostra(const recarticolo& a) {
    text1->setText(a.codice);
    text2->setText(a.codicebarre);
    text3->setText(a.codicefornitore);
    text4->setText(a.descrizione);
    text5->setText(a.descrizionealternativa);
    text7->setText(a.unitamisura);
    // A code no longer in the list shows no choice: never another article's,
    // which "&Registra" would store; the empty choice asks for one there.
    Combo1->setCurrentIndex(Combo1->findText(a.codiceiva));
    text12->setText(a.categoria);
    text13->setText(a.campolibero1);
    text14->setText(a.campolibero2);
    // The texts are taken after each box has formatted its value, because compila compares text
    // with text. With two decimals a stored 1.234 shows as 1.23: if the box still reads that,
    // bufmaw keeps 1.234, and if the user types 1.30, that replaces it.
    listinimostrati_.emplace();
    for (int n = 1; n <= 50; ++n) {
        listino[n]->impostavalore(a.listino[n]);
        (*listinimostrati_)[size_t(n)] = listino[n]->text();
    }
    text20->setText(a.figura);
}

bool caricafigura(QLabel* riquadro, const QString& percorso) {
    // Emptied before the load is tried, so that a failure cannot leave the previous picture on
    // show.
    riquadro->clear();
    if (percorso.isEmpty()) return true;
    const QImage immagine = QImageReader(percorso).read();
    if (immagine.isNull()) return false;
    riquadro->setPixmap(QPixmap::fromImage(immagine));
    return true;
}

void evidenziacodice(QLineEdit* campo, bool acceso) {
    // The colour is changed on a copy of the field's own palette, which keeps its other colours.
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, acceso ? QColor(255, 255, 192) : QColor(Qt::white));
    campo->setPalette(p);
    if (acceso)
        statoricercaf5f6();
    else
        puliscistato();
}

bool ModuloArticolo::mostrafigura(const QString& percorso) { return caricafigura(Picture1, percorso); }

bool ModuloArticolo::ivascelta() {
    if (!Combo1->currentText().isEmpty()) return true;
    controlli::rifiuto(QStringLiteral("Non è stato inserita il codice iva"));
    // The list is on the first tab, which must be in front for the user to see the focus arrive
    // there.
    setCurrentIndex(0);
    Combo1->setFocus();
    return false;
}

// Status 1 means the code is missing from the table. Another status goes into statoisam first,
// because erroriarchivi is not given it as an argument.
void ModuloArticolo::rifiutaiva(qint16 stato, qint16 posizione) {
    if (stato != 1) {
        statoisam = stato;
        erroriarchivi(5, 9, posizione);
        return;
    }
    controlli::rifiuto(QStringLiteral("Il codice iva ") + Combo1->currentText() +
                       QStringLiteral(" non è presente nella tabella iva"));
    setCurrentIndex(0);
    Combo1->setFocus();
}

void ModuloArticolo::Command3_Click() {
    ui::DialogoFile d;
    d.filtro = QStringLiteral("Figure(*.bmp;*.wmf)|*.bmp;*.wmf");
    d.indicefiltro = 1;
    const QString scelto = ui::dialogofile(d);
    // An empty result clears the name and the picture together, since caricafigura accepts an
    // empty path.
    text20->setText(scelto);
    // A file chosen that does not load stays named, without a picture.
    mostrafigura(scelto);
}

// The character comes by reference, and setting it to 0 drops it. Codes below 32, such as 8 for
// backspace, pass as they are; "7" passes too, while "A" beeps and comes back as 0.
void ModuloArticolo::text2_KeyPress(int& carattere) {
    if (carattere == 8 || (carattere >= '0' && carattere <= '9')) return;
    if (carattere == 0 || carattere < 32) return;
    ui::beep();
    carattere = 0;
}

// text20 is filtered from the constructor on, so eventFilter can run before this call; it then
// finds both pointers null and redirects no focus.
void ModuloArticolo::pulsanti(QPushButton* registra, QPushButton* annulla) {
    registra_ = registra;
    annulla_ = annulla;
    for (QObject* o : {static_cast<QObject*>(text14), static_cast<QObject*>(Command3), static_cast<QObject*>(annulla)})
        o->installEventFilter(this);
}

bool ModuloArticolo::eventFilter(QObject* o, QEvent* e) {
    if ((o == text14 || o == Command3) && registra_ && controlli::uscitadalcampo(e, o)) registra_->setFocus();
    // A disabled form could not take the focus, so leaving the button then follows the normal
    // order.
    if (o == annulla_ && isEnabled() && controlli::uscitadalcampo(e, o)) setFocus();
    if (o == text20 && controlli::uscitadalcampo(e, o)) {
        // A name whose file does not load is cleared with a beep when the box is left; an empty
        // name counts as loaded, so the box can be left blank.
        if (!mostrafigura(text20->text())) {
            ui::beep();
            text20->clear();
        }
    }
    return QTabWidget::eventFilter(o, e);
}

// Blanks in front are kept: " A1 " becomes " A1". A text of blanks alone becomes empty, which
// Command1_Click refuses.
QString codicearticolo(QString testo) {
    while (testo.endsWith(QLatin1Char(' '))) testo.chop(1);
    return testo;
}

bool codicearticololibero(const QString& testo) {
    const QString codice = codicearticolo(testo);
    if (codice == QLatin1String("*") || codice == QLatin1String("**")) {
        controlli::rifiuto(QStringLiteral("Il codice * o ** non può essere registrato"));
        return false;
    }
    // An empty code passes, so the field can be left blank without a warning; Command1_Click
    // refuses it by itself before asking here.
    if (!codice.isEmpty() && cercaarticolo(codice) == 0) {
        controlli::rifiuto(QStringLiteral("Articolo già registrato"));
        return false;
    }
    return true;
}

REGMAG::REGMAG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGMAG"));
    setWindowTitle(QStringLiteral("Registrazione articolo di magazzino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    SSTab1 = new ModuloArticolo(this);
    // The same box as the one in the tab, not a second one: the window filters its leave to check
    // the code.
    text1 = SSTab1->text1;
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Registra"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &REGMAG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGMAG::Command2_Click);
    // Escape clicks the button instead of closing the window directly, so Command2_Click also runs
    // and clears the code.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, Command2, &QPushButton::click);
    text1->installEventFilter(this);
    SSTab1->pulsanti(Command1, Command2);
    controlli::installamenumodifica(this);
    SSTab1->caricaiva();
    // The tab bar comes first in the focus order: the window starts where
    // the user types, in the article's code.
    text1->setFocus();
    controlli::centra(this, 8);
}

bool REGMAG::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && controlli::uscitadalcampo(e, o) && !codicearticololibero(text1->text())) text1->setFocus();
    return QWidget::eventFilter(o, e);
}

namespace {

// A barcode or supplier code already held by an article: the refusal and
// the focus on its field; true then. "ma" is open and is closed on a refusal.
bool giaregistrato(qint16 chiave, controlli::CampoTesto* campo, const QString& testo) {
    // The barcode and the supplier code are optional: articles without one must not be refused as
    // duplicates of each other.
    if (campo->text().isEmpty()) return false;
    QString trovata, primaria;
    // The record found goes into bufmar, so the one being prepared in bufmaw is not touched.
    if (VmxGet(hma, chiave, 1, campo->text(), trovata, primaria, bufmar) != 0) return false;
    ui::beep();
    ui::messaggio(testo, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
    chiudima();
    campo->setFocus();
    return true;
}

}  // namespace

void REGMAG::Command1_Click() {
    if (codicearticolo(text1->text()).isEmpty()) {
        ui::beep();
        text1->setFocus();
        return;
    }
    // An access key can press the button before the code field's leave has
    // run its checks.
    if (!codicearticololibero(text1->text())) {
        SSTab1->setCurrentIndex(0);
        text1->setFocus();
        return;
    }
    aprima();
    // The second check must not run after a refusal by the first, which has already closed "ma";
    // the || sees to that, and the return below needs no chiudima.
    if (giaregistrato(3, SSTab1->text2, QStringLiteral("Codice a barre già registrato")) ||
        giaregistrato(2, SSTab1->text3, QStringLiteral("Codice fornitore già registrato"))) {
        SSTab1->setCurrentIndex(0);
        return;
    }
    // The file is not kept open while the user answers the messages that follow; it is opened
    // again just for the write.
    chiudima();
    if (!SSTab1->ivascelta()) return;
    // A next year opened already will not have the new article; told
    // before the VAT code's lock is taken.
    if (!confermaavvisi(avvisoannoaperto())) return;
    // The code chosen as the table holds it now, under the lock its save
    // takes, to the write.
    if (const qint16 stato = bloccacodiceiva(SSTab1->Combo1->currentText()); stato != 0) {
        // The lock was not granted on this path, so there is nothing to release.
        SSTab1->rifiutaiva(stato, 1164);
        return;
    }
    // Must come before compila, which sets only the fields with a box: done after it, the values
    // just typed would be lost.
    azzeraarticolo();
    SSTab1->compila();
    aprima();
    statoisam = VmxPut(hma, bufmaw.codice, bufmaw, 1);
    // Released straight after the write, so that the lock is not held while a failure is being
    // reported.
    rilasciacodiceiva();
    // Kept in a local before the next two calls, because statoisam is shared and they may change
    // it.
    const bool scritto = statoisam == 0;
    erroriarchivi(4, 14, 1164);
    chiudima();
    // A failed insert keeps what was typed, to be registered again.
    if (scritto) SSTab1->svuota();
    SSTab1->setCurrentIndex(0);
    text1->setFocus();
}

void REGMAG::Command2_Click() {
    // Emptied first, so that if closing makes the field lose the focus, the check finds an empty
    // code and gives no warning.
    text1->clear();
    close();
}

// The name must be the one registraarticles registers the window under.
void apriregmag() { mostrafinestra(QStringLiteral("REGMAG"), Schema::figlia); }
