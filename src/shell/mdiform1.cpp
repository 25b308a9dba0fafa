#include "shell/mdiform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QMdiArea>
#include <QTimer>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "archives/archivi.h"
#include "archives/concordanza.h"
#include "archives/moneta.h"
#include "archives/permessi.h"
#include "platform/file/privato.h"
#include "archives/variabili.h"
#include "platform/file/filecartella.h"
#include "platform/controls/barracontrolli.h"
#include "platform/controls/menumodifica.h"
#include "platform/controls/tasti.h"
#include "platform/controls/finestre.h"
#include "platform/isam/postazioni.h"
#include "platform/ui/ui.h"
#include "shell/argomenti.h"
#include "shell/avvio.h"
#include "shell/cornice.h"
#include "shell/primo.h"
#include "shell/voci.h"

namespace {
// The main window of the run, handed to the shell's services too.
MDIForm1* principale = nullptr;
}  // namespace

MDIForm1* finestraprincipale() { return principale; }

namespace {

const char* const testoesclusiva = "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta";
const char* const testoazienda = "Tutte le finestre devono essere chiuse";
const char* const testodataz =
    "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete verificare il "
    "percorso, inserito nei parametri, della directory di Vesko sul server e verificare che sia stata "
    "effettuata la condivisione e che il disco rigido del server sia connesso alla rete.";

// The number shown by the load-error box for a window that could not be
// created.
constexpr int erroreCreazione = 364;

// The live-update service of the maker: none is installed with the program,
// so it answers at once that it could not start (non-zero).
int aggiornamentoinlinea(const QByteArray& /*prodotto*/, const QByteArray& /*titolo*/, const QByteArray& /*cartella*/) {
    return 1;
}

// Ends a local event loop when the watched window hides or goes away.
class Sorvegliante : public QObject {
public:
    Sorvegliante(QWidget* w, QEventLoop* ciclo) : ciclo_(ciclo) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close) ciclo_->quit();
        return false;
    }

private:
    QEventLoop* ciclo_;
};

// The agenda's, the calculator's and the cascade's pictures, which no
// style has: drawn on a 24-pixel square.
QIcon disegnata(const QString& chiave) {
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPen bordo(QColor(0x40, 0x40, 0x40), 1.2);
    if (chiave == QLatin1String("p9")) {  // a calendar page
        g.setPen(bordo);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(3.5, 4.5, 17, 16));
        g.fillRect(QRectF(4, 5, 16, 4), QColor(0xC0, 0x30, 0x30));
        g.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        for (int y = 12; y <= 18; y += 3)
            for (int x = 6; x <= 17; x += 4) g.drawPoint(x, y);
    } else if (chiave == QLatin1String("p10")) {  // a pocket calculator
        g.setPen(bordo);
        g.setBrush(QColor(0xE8, 0xE8, 0xE8));
        g.drawRoundedRect(QRectF(5.5, 2.5, 13, 19), 2, 2);
        g.setBrush(QColor(0xB8, 0xD8, 0xB0));
        g.drawRect(QRectF(7.5, 4.5, 9, 4));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x50, 0x50, 0x50));
        for (int y = 11; y <= 17; y += 3)
            for (int x = 8; x <= 15; x += 3) g.drawRect(x, y, 2, 2);
    } else if (chiave == QLatin1String("p11")) {  // windows in cascade
        for (int i = 0; i < 3; ++i) {
            const QRectF r(2.5 + 4 * i, 2.5 + 4 * i, 12, 10);
            g.setPen(bordo);
            g.setBrush(Qt::white);
            g.drawRect(r);
            g.fillRect(QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 0.5, 2.5), QColor(0x30, 0x60, 0xB0));
        }
    } else {
        return QIcon();
    }
    return QIcon(p);
}

// Toolbar pictures: the theme's where it has one, the style's or our own
// drawing otherwise.
QIcon iconapulsante(QStyle* stile, const QString& chiave) {
    struct I { const char* chiave; const char* tema; QStyle::StandardPixmap ripiego; };
    static const I icone[] = {
        {"p4", "application-exit", QStyle::SP_DialogCloseButton},
        {"p5", "preferences-system", QStyle::SP_FileDialogDetailedView},
        {"p7", "x-office-spreadsheet", QStyle::SP_FileDialogContentsView},
        {"p9", "x-office-calendar", QStyle::SP_FileDialogInfoView},
        {"p10", "accessories-calculator", QStyle::SP_ComputerIcon},
        {"P20", "view-list-tree", QStyle::SP_DirIcon},
        {"p11", "window-new", QStyle::SP_TitleBarNormalButton},
        {"pn2", "document-new", QStyle::SP_FileIcon},
        {"pn3", "document-open", QStyle::SP_DialogOpenButton},
        {"pn4", "edit-undo", QStyle::SP_ArrowBack},
        {"pn5", "edit-redo", QStyle::SP_ArrowForward},
        {"pn8", "document-save", QStyle::SP_DialogSaveButton},
        {"pn9", "document-properties", QStyle::SP_FileDialogListView},
    };
    const QIcon propria = disegnata(chiave);
    for (const I& i : icone)
        if (chiave == QLatin1String(i.chiave))
            return QIcon::fromTheme(QLatin1String(i.tema), propria.isNull() ? stile->standardIcon(i.ripiego) : propria);
    return QIcon();
}

}  // namespace

// ---- the window --------------------------------------------------------------

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    principale = this;
    impostaprincipale(this);
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Vesko"));
    // Only start-up and the parameters show or hide the bars: no menu of
    // the bars on a right click.
    setContextMenuPolicy(Qt::NoContextMenu);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("areafinestre"));
    setCentralWidget(area_);
    creamenu();
    creabarra();
    creastato();
    creapop2();
    if (!finestraregistrata(QStringLiteral("primo")))
        registrafinestra(QStringLiteral("primo"), [] { return new primo; });
    // Every window of the program, child or separate, takes the picture of
    // the about box in its title bar.
    QApplication::setWindowIcon(QIcon(figuravesko()));
    // F1 opens the guide from every window of the program, modal ones
    // included (a shortcut of the main window would be blocked by them), and
    // a right click on any edit field opens the edit menu.
    qApp->installEventFilter(this);
    controlli::installamenumodificaovunque();
    controlli::escapeaipopup();
    controlli::tastidiaccesso();
    controlli::mostrasuggerimenti([](const QString& testo) { impostapannello(2, testo); });
    // Maximised by the window manager; the size of the screen even where
    // there is none.
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    else resize(1000, 700);
    aggiornavoci();
}

MDIForm1::~MDIForm1() {
    if (principale != this) return;
    principale = nullptr;
    impostaprincipale(nullptr);
}

void MDIForm1::creamenu() {
    QMap<QString, QMenu*> menu;
    for (const VoceMenu& v : vocimenu()) {
        const QString nome = QString::fromLatin1(v.nome);
        const QString testo = QString::fromUtf8(v.testo);
        QMenu* contenitore = menu.value(QString::fromLatin1(v.contenitore));
        switch (v.azione) {
        case Azione::menu:
            menu[nome] = menuBar()->addMenu(testo);
            menu[nome]->setObjectName(nome);
            break;
        case Azione::sottomenu:
            menu[nome] = contenitore->addMenu(testo);
            menu[nome]->setObjectName(nome);
            menu[nome]->menuAction()->setObjectName(nome + QStringLiteral("_voce"));
            sottomenu_ << menu[nome];
            break;
        case Azione::separatore:
            contenitore->addSeparator()->setObjectName(nome);
            break;
        default: {
            QAction* a = contenitore->addAction(testo);
            a->setObjectName(nome);
            azioni_[nome] = a;
            connect(a, &QAction::triggered, this, [this, &v] { esegui(v); });
        }
        }
    }
}

void MDIForm1::creabarra() {
    // The thin bar of the control pack along the top edge, above the toolbar.
    auto* sivbLB1 = new QToolBar(QStringLiteral("sivbLB1"), this);
    sivbLB1->setObjectName(QStringLiteral("sivbLB1"));
    sivbLB1->setMovable(false);
    sivbLB1->setFloatable(false);
    sivbLB1->setContentsMargins(0, 0, 0, 0);
    sivbLB1->layout()->setContentsMargins(0, 0, 0, 0);
    sivbLB1->addWidget(new controlli::BarraControlli(sivbLB1));
    addToolBar(Qt::TopToolBarArea, sivbLB1);
    addToolBarBreak(Qt::TopToolBarArea);

    Toolbar1_ = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setMovable(false);
    Toolbar1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const PulsanteBarra& p : pulsantibarra()) {
        const QString chiave = QString::fromLatin1(p.chiave);
        QAction* a = Toolbar1_->addAction(iconapulsante(style(), chiave), QString::fromUtf8(p.suggerimento));
        a->setObjectName(chiave);
        a->setToolTip(QString::fromUtf8(p.suggerimento));
        pulsanti_[chiave] = a;
        // The buttons before the registrations stand apart from them.
        if (chiave == QLatin1String("p11")) Toolbar1_->addSeparator();
    }
    connect(Toolbar1_, &QToolBar::actionTriggered, this, &MDIForm1::Toolbar1_ButtonClick);
}

void MDIForm1::creastato() {
    StatusBar1_ = statusBar();
    StatusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1_->setSizeGripEnabled(false);
    StatusBar1_->installEventFilter(this);
    // Widths in twips at 15 twips a pixel.
    static const int larghezze[8] = {200, 4639, 200, 700, 200, 700, 200, 4639};
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(StatusBar1_);
        l->setObjectName(QStringLiteral("pannello%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setFixedWidth(larghezze[i] / 15);
        l->setText(testopannello(i + 1));
        l->installEventFilter(this);
        StatusBar1_->addWidget(l);
        pannelli_[i] = l;
    }
}

void MDIForm1::creapop2() {
    pop2_ = new QMenu(this);
    pop2_->setObjectName(QStringLiteral("pop2"));
    auto voce = [this](const char* nome, const char* testo, auto azione) {
        QAction* a = pop2_->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, azione);
    };
    voce("pop2a", "Grafico a barre", [this] { pop2("impostatipo", 1); });
    voce("pop2b", "Grafico a linee", [this] { pop2("impostatipo", 3); });
    pop2_->addSeparator();
    voce("pop2c", "Copia", [this] { pop2("copia"); });
    pop2_->addSeparator();
    voce("pop2d", "Stampa", [this] { pop2("stampa"); });
}

void MDIForm1::pop2(const char* metodo, int tipo) {
    QWidget* attiva = area_->activeSubWindow() ? area_->activeSubWindow()->widget() : QApplication::activeWindow();
    QObject* grafico = attiva ? attiva->findChild<QObject*>(QStringLiteral("VtChart1")) : nullptr;
    if (!grafico) return;
    if (tipo) QMetaObject::invokeMethod(grafico, metodo, Q_ARG(int, tipo));
    else QMetaObject::invokeMethod(grafico, metodo);
}

void MDIForm1::aggiornavoci() {
    for (const VoceMenu& v : vocimenu()) {
        QAction* a = azioni_.value(QString::fromLatin1(v.nome));
        if (!a) continue;
        bool abilitata = *v.finestra == 0 || finestraregistrata(QString::fromLatin1(v.finestra));
        if (QLatin1String(v.nome) == QLatin1String("mbb6")) abilitata = abilitata && notacreditoabilitato();
        a->setEnabled(abilitata);
    }
    // A submenu none of whose windows exists yet is greyed like its entries.
    for (QMenu* m : sottomenu_) {
        bool qualcuna = false;
        for (QAction* a : m->actions()) qualcuna = qualcuna || (!a->isSeparator() && a->isEnabled());
        m->menuAction()->setEnabled(qualcuna);
    }
    for (const PulsanteBarra& p : pulsantibarra()) {
        QAction* a = pulsanti_.value(QString::fromLatin1(p.chiave));
        if (*p.voce) a->setEnabled(azioni_.value(QString::fromLatin1(p.voce))->isEnabled());
        else a->setEnabled(*p.finestra == 0 || finestraregistrata(QString::fromLatin1(p.finestra)));
    }
}

void MDIForm1::aggiornapannello(int pannello, const QString& testo) {
    if (pannello >= 1 && pannello <= 8) pannelli_[pannello - 1]->setText(testo);
}

void MDIForm1::applicaparametri() {
    Toolbar1_->setVisible(bufparamr.toolbar == 1);
    StatusBar1_->setVisible(bufparamr.barrastato == 1);
    const QColor c = coloreparametro(bufparamr.coloresfondo);
    if (c.isValid()) area_->setBackground(c);
    fontstampa = bufparamr.fontstampa;
    dimensionefont = bufparamr.dimensionefont;
    righepagina = bufparamr.righepagina;
    // The parameters' money is the installation's: a year chosen keeps its own.
    impostamonetaannolavoro();
}

bool MDIForm1::eventFilter(QObject* o, QEvent* e) {
    // Each step of an event's way up to the window passes here: act once,
    // on the focused control.
    if (e->type() == QEvent::KeyPress && principale == this && o->isWidgetType()) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F1 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            guida(argomentoguida(finestradi(static_cast<QWidget*>(o))));
            return true;
        }
    }
    // A child window closed or put away takes the hint of its fields with
    // it: none is left to take the keys it names.
    if (e->type() == QEvent::Hide && !e->spontaneous() && o->isWidgetType()) {
        auto* cornice = qobject_cast<QMdiSubWindow*>(o);
        if (!cornice) cornice = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(o)->parentWidget());
        if (cornice && cornice->mdiArea() == area_) {
            puliscistato();
            // The area activates no other child when the active one goes
            // while a hidden one is loaded (the issue window): the one in
            // front is activated here, once the closing is over.
            QTimer::singleShot(0, this, &MDIForm1::attivaladavanti);
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick &&
        (o == StatusBar1_ || (o->parent() == StatusBar1_ && o->objectName().startsWith(QLatin1String("pannello"))))) {
        ui::messaggio(QStringLiteral("Codice azienda: ") + codazienda, ui::ok, ui::informazione,
                      QStringLiteral("Vesko"));
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// The topmost child window shown becomes the active one, with the focus on
// the control that had it, when no child shown is active while the main
// window is.
void MDIForm1::attivaladavanti() {
    // A hidden child is no active window, though the area may have made it one.
    const auto mostrata = [](const QMdiSubWindow* c) { return c->isVisible() && c->widget() && !c->widget()->isHidden(); };
    const QMdiSubWindow* attiva = area_->activeSubWindow();
    if ((attiva && mostrata(attiva)) || !isActiveWindow()) return;
    const QList<QMdiSubWindow*> finestre = area_->subWindowList(QMdiArea::StackingOrder);
    for (auto i = finestre.rbegin(); i != finestre.rend(); ++i) {
        if (mostrata(*i)) {
            area_->setActiveSubWindow(*i);
            return;
        }
    }
}

// ---- start-up ---------------------------------------------------------------

void MDIForm1::fatale(const QString& testo) {
    ui::impostapuntatore(ui::normale);
    ui::messaggio(testo, ui::ok, ui::critico, QString());
    terminato_ = true;
    terminasubito(1);
}

bool MDIForm1::avvio() {
    showMaximized();

    dirdati = leggidirdati(ui::cartellaprogramma());
    // An account that may not write the folder's archives would fail at its
    // first write with a bare system error: told now what to put right.
    if (const QString rifiuto = rifiutoscrittura(filedellacartella(dirdati), dirdati); !rifiuto.isEmpty()) {
        fatale(rifiuto);
        return false;
    }
    // Archives every account of the computer can read: said, with the
    // command that closes them; the work goes on.
    if (const QString avviso = avvisolettura(dirdati); !avviso.isEmpty())
        ui::messaggio(avviso, ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
    // What this account's works killed half-way left in its private folder.
    pulisciprivati();
    // Present in the folder from now on; another workstation that the share
    // does not keep apart from this one is found meanwhile, and said at once.
    VmxAvvisoPostazioni([](const QString& testo) {
        QMetaObject::invokeMethod(
            qApp,
            [testo] {
                ui::beep();
                ui::messaggio(testo, ui::ok, ui::critico, QStringLiteral("Vesko"));
            },
            Qt::QueuedConnection);
    });
    VmxPresenza(dirdati);
    if (!archiviutilizzabili()) {
        if (!terminato_ && !programmaterminato()) {
            terminato_ = true;
            terminasubito(1);
        }
        return false;
    }

    ui::impostapuntatore(ui::clessidra);
    cambiolire = 1936.27;
    oggi = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));

    apriarchivio(dirdati + QStringLiteral("dataz"), hdataz, 3, 113);
    if (statoisam != 0) {
        // The parameters cannot be opened now: the box says which folder
        // failed and where it is set.
        fatale(QString::fromUtf8(testodataz) +
               QStringLiteral("\n\nNon è stato possibile aprire gli archivi nella cartella dei dati %1. La cartella "
                              "dei dati è indicata nella prima riga del file rr accanto al programma (%2).")
                   .arg(dirdati, ui::cartellaprogramma() + QStringLiteral("/rr")));
        return false;
    }
    apriarchivio(dirdati + QStringLiteral("civa"), hciva, 9, 112);

    apriarchivio(dirdati + QStringLiteral("param"), hparam, 22, 109);
    QString trovata, primaria;
    statoisam = VmxGet(hparam, 0, 1, QStringLiteral("1"), trovata, primaria, bufparamr);
    erroriarchivi(5, 22, 110);
    chiudiarchivio(hparam, 22, 111);

    applicaparametri();
    if (bufparamr.maxdescrizioni == 0) bufparamr.maxdescrizioni = 30;
    static const char* const nomimesi[12] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                             "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    for (int m = 1; m <= 12; ++m) mesi[m] = QString::fromLatin1(nomimesi[m - 1]);

    // No font list means nothing can be printed on this machine.
    if (QFontDatabase::families().isEmpty()) {
        fatale(QStringLiteral("Stampante non collegata"));
        return false;
    }
    bool avviso = false;
    fontstampa = controllacarattere(fontstampa, caratterepresente, avviso);
    ui::impostapuntatore(ui::normale);
    if (avviso)
        ui::messaggio(QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa"), ui::ok,
                      ui::informazione, QStringLiteral("ATTENZIONE"));
    utente = QStringLiteral("amministratore");

    if (finestraregistrata(QStringLiteral("EMDOC")) && !prepara(QStringLiteral("EMDOC"), true)) {
        fatale(QStringLiteral("Stampante non collegata"));
        return false;
    }

    // Before the companies exist there is no choice to show; one that exists
    // and cannot load is a failure of start-up like the others.
    if (finestraregistrata(QStringLiteral("SCELTA")) && !caricafinestra(QStringLiteral("SCELTA"))) {
        fatale(QStringLiteral("Stampante non collegata"));
        return false;
    }
    if (finestraregistrata(QStringLiteral("SCELTA")) && !sceltaazienda()) return false;
    // Without a company chosen (the choice could not load) there is no chart
    // of accounts to look in.
    if (!codazienda.isEmpty()) ricercacontoricavi();
    // A folder copied, or left, while a workstation of another computer was
    // at work in it: said, and the year's archives checked, before anything
    // is written here.
    avvisocopiainuso();

    if (bufparamr.agendaavvio == 1 && finestraregistrata(QStringLiteral("AGENDA"))) {
        ui::impostapuntatore(ui::clessidra);
        QWidget* agenda = prepara(QStringLiteral("AGENDA"), true);
        if (!agenda) {
            fatale(QStringLiteral("Stampante non collegata"));
            return false;
        }
        agenda->show();
        ui::impostapuntatore(ui::normale);
    }
    aggiornavoci();
    if (!terminato_ && !QApplication::activeWindow()) activateWindow();
    return !terminato_;
}

// The company choice, shown modally. It accepts on a confirmed choice; any
// other closing ends the program. False when the program ended.
bool MDIForm1::sceltaazienda() {
    QWidget* w = prepara(QStringLiteral("SCELTA"), false);
    if (!w) {
        erroreCaricamento(0);
        // The archives of the previous company are closed: none is current.
        codazienda.clear();
        return true;
    }
    const bool dialogo = qobject_cast<QDialog*>(w) != nullptr;
    const int esito = eseguimodale(w);
    if (programmaterminato()) {
        terminato_ = true;
        return false;
    }
    if (dialogo && esito != QDialog::Accepted) {
        terminato_ = true;
        terminasubito(0);
        return false;
    }
    return true;
}

// ---- opening windows --------------------------------------------------------

// Loads the window and gives it its place: a child window in the area, a
// separate or modal window over the main one.
QWidget* MDIForm1::prepara(const QString& nome, bool figlia) {
    // A window found loaded and hidden is about to be shown again.
    if (QWidget* caricata = finestracaricata(nome);
        caricata && finestranascosta(caricata) && caricata->metaObject()->indexOfMethod("rileggi()") >= 0)
        QMetaObject::invokeMethod(caricata, "rileggi");
    QWidget* w = caricafinestra(nome);
    if (!w || w->property("vesko_posto").toBool()) return w;
    w->setProperty("vesko_posto", true);
    if (figlia) {
        QMdiSubWindow* cornice = area_->addSubWindow(w);
        cornice->setAttribute(Qt::WA_DeleteOnClose);
        // A window-wide key (Escape, Enter) of a child window would clash
        // with the same key of every other child in the area: it belongs to
        // the child that has the focus.
        for (QShortcut* s : w->findChildren<QShortcut*>())
            if (s->context() == Qt::WindowShortcut) s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(w, &QObject::destroyed, cornice, &QObject::deleteLater);
        connect(cornice, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &MDIForm1::attivaladavanti); });
        cornice->adjustSize();
        if (haicornicefissa(w)) fissacornice(cornice);
        // Centred across, one eighth of the free height from the top.
        cornice->move(qMax(0, (area_->width() - cornice->width()) / 2),
                      qMax(0, (area_->height() - cornice->height()) / 8));
        // Loaded, not shown: the caller shows it (or keeps it hidden).
        w->hide();
        cornice->hide();
    } else if (!w->parentWidget()) {
        w->setParent(this, w->windowFlags() | (qobject_cast<QDialog*>(w) ? Qt::Dialog : Qt::Window));
    }
    return w;
}

int MDIForm1::eseguimodale(QWidget* w) {
    const int esito = eseguimodaleqt(w);
    // The keyboard comes back to the main window, also where no window
    // manager gives it back.
    if (!terminato_ && !programmaterminato() && !QApplication::activeWindow()) activateWindow();
    return esito;
}

int MDIForm1::eseguimodaleqt(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) return d->exec();
    QPointer<QWidget> guardia = w;
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop ciclo;
    Sorvegliante s(w, &ciclo);
    connect(w, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    w->show();
    ciclo.exec();
    if (guardia) guardia->removeEventFilter(&s);
    return QDialog::Accepted;
}

void MDIForm1::erroreCaricamento(int varianti) {
    QString testo = QStringLiteral("Impossibile caricare il modulo. ") + strnumero(erroreCreazione);
    if (varianti & testobackup)
        testo = QStringLiteral("Impossibile caricare il modulo. Leggere la guida alla voce backup per istruzioni.");
    if (varianti & testoverifica) testo = QStringLiteral("Errore nel caricamento del modulo");
    ui::messaggio(testo, ui::ok, ui::critico, ui::titoloapplicazione());
}

QWidget* MDIForm1::mostra(const QString& nome, Schema schema, int varianti) {
    const bool figlia = schema == Schema::figlia || schema == Schema::figliasemplice;
    if (schema == Schema::esclusiva && contafinestre() >= 2) {
        ui::beep();
        ui::messaggio(QString::fromUtf8(testoesclusiva), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
        return nullptr;
    }
    if (schema == Schema::figlia) ui::impostapuntatore(ui::clessidra);
    if (varianti & svuotanominativo) nominativo.clear();
    QWidget* w = prepara(nome, figlia && !(varianti & separata));
    if (!w) {
        if (varianti & silenziosa) return nullptr;
        const bool primabox = schema == Schema::figlia && (varianti & boxprimapuntatore);
        if (!primabox) ui::impostapuntatore(ui::normale);
        erroreCaricamento(varianti);
        ui::impostapuntatore(ui::normale);
        return nullptr;
    }
    if (figlia) {
        auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (cornice) {
            if ((varianti & ripristina) && cornice->isMinimized()) cornice->showNormal();
            w->show();
            cornice->show();
            area_->setActiveSubWindow(cornice);
        } else {
            w->show();
            w->raise();
            w->activateWindow();
        }
        if (schema == Schema::figlia) ui::impostapuntatore(ui::normale);
        return w;
    }
    eseguimodale(w);
    if (varianti & resetpuntatore) ui::impostapuntatore(ui::normale);
    return nullptr;
}

void MDIForm1::esegui(const VoceMenu& v) {
    switch (v.azione) {
    case Azione::finestra: mostra(QString::fromLatin1(v.finestra), v.schema, v.varianti); break;
    case Azione::cambioazienda: cambioazienda(); break;
    case Azione::nuovaazienda: nuovaazienda(); break;
    case Azione::esci: terminaprogramma(); break;
    case Azione::guida: guida(); break;
    case Azione::informazioni: informazioni(); break;
    case Azione::homepage: homepage(); break;
    case Azione::liveupdate: liveupdate(); break;
    default: break;
    }
}

void MDIForm1::cambioazienda() {
    if (contafinestre() >= 2) {
        ui::beep();
        ui::messaggio(QString::fromUtf8(testoazienda), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
        return;
    }
    ui::impostapuntatore(ui::clessidra);
    chiudiarchivio(hpc, 1, 106);
    chiudiarchivio(hpr, 4, 107);
    chiudiarchivio(hct, 2, 108);
    ui::impostapuntatore(ui::normale);
    sceltaazienda();
}

void MDIForm1::nuovaazienda() {
    if (contafinestre() >= 2) {
        ui::beep();
        ui::messaggio(QString::fromUtf8(testoazienda), ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
        return;
    }
    QWidget* w = prepara(QStringLiteral("APRIAZ"), false);
    if (!w) {
        erroreCaricamento(0);
        return;
    }
    eseguimodale(w);
}

// ---- tools ------------------------------------------------------------------

void MDIForm1::Toolbar1_ButtonClick(QAction* pulsante) {
    const QString chiave = pulsante->objectName();
    for (const PulsanteBarra& p : pulsantibarra()) {
        if (chiave != QLatin1String(p.chiave)) continue;
        if (*p.voce) {
            QAction* voce = azioni_.value(QString::fromLatin1(p.voce));
            if (voce->isEnabled()) voce->trigger();
        } else if (*p.finestra) {
            // A plain show: failures leave the click without effect.
            if (QWidget* w = prepara(QString::fromLatin1(p.finestra), true)) {
                w->show();
                if (auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                    cornice->show();
                    area_->setActiveSubWindow(cornice);
                }
            }
        } else if (chiave == QLatin1String("p10")) {
            ui::avviacalcolatrice();
        } else if (chiave == QLatin1String("p11")) {
            area_->cascadeSubWindows();
        }
        return;
    }
}

void MDIForm1::guida(const QString& argomento) {
    ui::apriguida(ui::cartellaprogramma() + QStringLiteral("/guida.html"), argomento);
}

QString MDIForm1::finestradi(QWidget* w) const {
    // The window of the program the control lies in, or the one that owns
    // the box or dialog it lies in.
    for (QWidget* c = w; c; c = c->parentWidget())
        if (!c->objectName().isEmpty() && finestracaricata(c->objectName()) == c) return c->objectName();
    // A box without an owner stands for the child window in front.
    if (QMdiSubWindow* cornice = area_->activeSubWindow(); cornice && cornice->widget())
        return cornice->widget()->objectName();
    return {};
}

void MDIForm1::homepage() { ui::apriindirizzo(QStringLiteral("https://www.example.com/vesko/")); }

void MDIForm1::liveupdate() {
    if (aggiornamentoinlinea("VSK-30", ui::titoloapplicazione().toLocal8Bit(), ui::cartellaprogramma().toLocal8Bit()))
        ui::messaggio(QStringLiteral("Impossibile avviare l'aggiornamento in linea"), ui::ok, ui::esclamazione,
                      ui::titoloapplicazione());
}

void MDIForm1::informazioni() { mostra(QStringLiteral("primo"), Schema::figlia, 0); }

// ---- exit -------------------------------------------------------------------

void MDIForm1::closeEvent(QCloseEvent* e) {
    if (terminato_) {
        e->accept();
        return;
    }
    bool annulla = false;
    terminaprogramma(&annulla);
    if (annulla) e->ignore();
    else e->accept();
}

// Every loaded window closes by its own closing steps (saving what it holds);
// one that refuses keeps the program running.
bool MDIForm1::chiudifinestre() {
    for (QWidget* w : finestrecaricate()) {
        QPointer<QWidget> guardia = w;
        auto* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        const bool chiusa = cornice ? cornice->close() : w->close();
        if (!chiusa && guardia) return false;
    }
    return true;
}

bool MDIForm1::terminaprogramma(bool* annulla) {
    if (contafinestre() > 1) {
        ui::beep();
        if (ui::messaggio(QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Vesko"), ui::sino,
                          ui::domanda, QStringLiteral("Vesko"), 2) != ui::rsi) {
            if (annulla) *annulla = true;
            return false;
        }
    }
    if (!chiudifinestre()) {
        if (annulla) *annulla = true;
        return false;
    }
    chiuditutto();
    terminato_ = true;
    if (!annulla) close();
    terminasubito(0);
    return true;
}

void MDIForm1::chiuditutto() {
    ui::impostapuntatore(ui::clessidra);
    chiudiarchivio(hdataz, 3, 85);
    chiudiarchivio(hciva, 9, 86);
    // Without a company chosen in this run there is nothing of one to close.
    if (!codazienda.isEmpty()) {
        chiudiarchivio(hct, 2, 87);
        chiudiarchivio(hpc, 1, 88);
        chiudiarchivio(hpr, 4, 89);
    }
    // As every file of the data folder: never through a link, and replaced
    // whole (a power cut leaves the old company or the new one, never none).
    const QString nomewww = dirdati + QStringLiteral("www");
    segnacollegamento({});
    const bool scritto = scriviintero(nomewww, bufdatazr.ragionesociale.toUtf8() + "\r\n");
    const bool collegato = !scritto && collegamentorifiutato() == nomewww;
    ui::impostapuntatore(ui::normale);
    if (!scritto)
        ui::messaggio(collegato ? testocollegamento(nomewww)
                                : QStringLiteral("Non è stato possibile scrivere il file ") + nomewww +
                                      QStringLiteral(": al prossimo avvio non sarà proposta l'azienda in uso."),
                      ui::ok, ui::esclamazione, QStringLiteral("Vesko"));
}
