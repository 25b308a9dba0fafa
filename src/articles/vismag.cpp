/*
 * Builds the article card window and the chart embedded in it. A code entered in text1, or reached
 * by search or the arrow keys, goes through mostra(), which reads the record, fills the labels and
 * empties the monthly figures. From then on Label2 holds the code of the article shown, and both
 * scorri() and Command2_Click() start from it, because text1 is cleared after a successful
 * display. Command2_Click() loads the monthly totals into anno and precedente, which feed the
 * table and, through riempigrafico(), the chart. The chart keeps its data as text and rebuilds
 * itself after each change. Reads on hma sit between aprima() and chiudima().
 */
#include "articles/vismag.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "accounts/ricerca.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "articles/regmag.h"
#include "platform/controls/campotesto.h"
#include "platform/controls/finestre.h"
#include "platform/controls/menumodifica.h"
#include "platform/isam/isam.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "shell/cornice.h"
#include "shell/registro.h"

// ---- the chart -----------------------------------------------------------------

GraficoArticolo::GraficoArticolo(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("VtChart1"));
    setMinimumSize(560, 300);
    setRenderHint(QPainter::Antialiasing);
    // The axis numbers in the program's locale: a decimal comma.
    chart()->setLocale(QLocale());
    chart()->setLocalizeNumbers(true);
    chart()->legend()->setVisible(true);
    azzera();
}

void GraficoArticolo::etichette(const QString& serie1, const QString& serie2, const QStringList& categorie) {
    // The names and categories are kept because ridisegna() throws the series and axes away and
    // needs them to build new ones.
    serie_[0] = serie1;
    serie_[1] = serie2;
    categorie_ = categorie;
    ridisegna();
}

void GraficoArticolo::impostadato(int serie, int categoria, const QString& dato) {
    // Numbers from outside are 1-based and the array is 0-based: series 2, category 12 lands in
    // dati_[1][11]. A point out of range is dropped without a redraw.
    if (serie < 1 || serie > 2 || categoria < 1 || categoria > 12) return;
    dati_[serie - 1][categoria - 1] = dato;
    ridisegna();
}

void GraficoArticolo::azzera() {
    // The cells hold the text "0" rather than an empty string, so dato() returns numeric text
    // before anything is loaded.
    for (auto& s : dati_)
        for (auto& d : s) d = QStringLiteral("0");
    ridisegna();
}

void GraficoArticolo::impostatipo(int tipo) {
    // Other type numbers leave the chart as it is, so tipo_ is only ever 1 or 3 and ridisegna()
    // needs just two branches.
    if (tipo != 1 && tipo != 3) return;
    tipo_ = tipo;
    ridisegna();
}

void GraficoArticolo::ridisegna() {
    QChart* c = chart();
    // The chart deletes the series it removes, but removeAxis() hands the axis back to the caller,
    // hence the explicit delete below. axes() returns a list by value, so removing from the chart
    // does not disturb the loop.
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    auto* x = new QBarCategoryAxis;
    x->append(categorie_);
    auto* y = new QValueAxis;
    // The chart takes ownership of both axes here, which is why they are not kept in members.
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // Starting both limits from 0 keeps the zero line in view even when the values are all
    // positive or all negative.
    double minimo = 0, massimo = 0;
    auto valore = [this, &minimo, &massimo](int s, int m) {
        const double v = dati_[s][m].trimmed().toDouble();
        minimo = std::min(minimo, v);
        massimo = std::max(massimo, v);
        return v;
    };
    if (tipo_ == 1) {
        auto* barre = new QBarSeries;
        for (int s = 0; s < 2; ++s) {
            auto* insieme = new QBarSet(serie_[s]);
            for (int m = 0; m < 12; ++m) *insieme << valore(s, m);
            barre->append(insieme);
        }
        // A series must belong to the chart before attachAxis() can tie it to the chart's axes;
        // the line branch keeps the same order.
        c->addSeries(barre);
        barre->attachAxis(x);
        barre->attachAxis(y);
    } else {
        for (int s = 0; s < 2; ++s) {
            auto* linea = new QLineSeries;
            linea->setName(serie_[s]);
            // The x value is the 0-based category index, so the first month sits at 0 and the
            // twelfth at 11, under the labels of the category axis.
            for (int m = 0; m < 12; ++m) linea->append(m, valore(s, m));
            c->addSeries(linea);
            linea->attachAxis(x);
            linea->attachAxis(y);
        }
    }
    // With values from -3 to 12.5 the axis runs from -3 to 12.5. When they are all zero the limits
    // would coincide, so the axis runs from 0 to 1 instead.
    y->setRange(minimo, massimo > minimo ? massimo : minimo + 1);
}

void GraficoArticolo::copia() { ui::impostaappuntiimmagine(grab().toImage()); }

void GraficoArticolo::stampa() {
    // Drawn on a landscape A4 PDF and sent as every print is: the user hears
    // when no printer took it.
    stampa::inviapdf(
        [this](const QString& file) {
            QPdfWriter pdf(file);
            pdf.setResolution(300);
            QPageLayout impaginato = stampa::impaginazione();
            impaginato.setOrientation(QPageLayout::Landscape);
            pdf.setPageLayout(impaginato);
            pdf.setCreator(ui::titoloapplicazione());
            QPainter p;
            if (!p.begin(&pdf)) return false;
            const QRect pagina = p.viewport();
            // The height follows the proportions of the widget: on a page 3300 units wide, a 560
            // by 300 chart gets 3300 * 300 / 560 = 1767. The max() avoids a division by zero for a
            // widget with no width.
            render(&p, QRectF(0, 0, pagina.width(), pagina.width() * height() / std::max(1, width())));
            // The painter must finish before the size is checked, since ending it is what
            // completes the PDF on disk.
            p.end();
            return QFileInfo(file).size() > 0;
        },
        stampa::Modo::predefinita);
}

void GraficoArticolo::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // The right click is consumed even when there is no menu to show; other buttons go on to
        // the base view.
        if (QMenu* m = menugrafico()) m->popup(e->globalPosition().toPoint());
        return;
    }
    QChartView::mousePressEvent(e);
}

// ---- the card ------------------------------------------------------------------

QLabel* VISMAG::campo(const QString& nome, const QString& valore) {
    // The box starts as a child of the card; adding it to a tab's layout later moves it under that
    // tab's page.
    auto* l = new QLabel(valore, this);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* VISMAG::vuoto(const QString& nome) {
    QLabel* l = campo(nome);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A text longer than the box shows its start and is cut at the box's
    // edge: it never widens the window, whose frame keeps its size.
    l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
    return l;
}

VISMAG::VISMAG(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VISMAG"));
    setWindowTitle(QStringLiteral("Scheda articolo del magazzino"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* parametri = new QWidget(SSTab1);
    auto* gp = new QGridLayout(parametri);
    Label2 = vuoto(QStringLiteral("Label2"));
    codicebarre = vuoto(QStringLiteral("codicebarre"));
    codicefornitore = vuoto(QStringLiteral("codicefornitore"));
    descrizione = vuoto(QStringLiteral("descrizione"));
    descrizionealternativa = vuoto(QStringLiteral("descrizionealternativa"));
    unitamisura = vuoto(QStringLiteral("unitamisura"));
    codiceiva = vuoto(QStringLiteral("codiceiva"));
    categoria = vuoto(QStringLiteral("categoria"));
    campolibero1 = vuoto(QStringLiteral("campolibero1"));
    campolibero2 = vuoto(QStringLiteral("campolibero2"));
    const std::pair<const char*, QLabel*> righe[] = {
        {"Codice articolo", Label2},      {"Codice a barre", codicebarre},
        {"Codice fornitore", codicefornitore}, {"Descrizione", descrizione},
        {"Descrizione alternativa ", descrizionealternativa}, {"U.M.", unitamisura},
        {"Codice Iva", codiceiva},        {"Categoria", categoria},
        {"Campo libero 1", campolibero1}, {"Campo libero 2", campolibero2}};
    int r = 0;
    // r advances only with the second addWidget(), so caption and box share a row.
    for (const auto& [testo, l] : righe) {
        gp->addWidget(new QLabel(QString::fromUtf8(testo), parametri), r, 0);
        gp->addWidget(l, r++, 1);
    }
    SSTab1->addTab(parametri, QStringLiteral("Parametri"));

    auto* contabili = new QWidget(SSTab1);
    auto* gc = new QGridLayout(contabili);
    gc->addWidget(new QLabel(QStringLiteral("Valore"), contabili), 0, 2);
    const char* captioni[10] = {"Esist. iniziale:", "Carico:",     "Reso clienti:", "Scarico:",
                                "Reso fornit.:",    "Esistenza:",  "Impegnato:",    "Ordinato:",
                                "Disponibilità:",   "Scorta:"};
    // Maps a quantity row to its box in valori, with -1 for rows that have no value. Row 1
    // (Carico) uses valori[0] and row 4 (Reso fornit.) uses valori[3]; the captions above must
    // keep this order.
    const int convalore[10] = {-1, 0, 1, 2, 3, -1, -1, -1, -1, -1};
    for (int i = 0; i < 10; ++i) {
        quantita[i] = campo(QStringLiteral("quantita%1").arg(i));
        gc->addWidget(new QLabel(QString::fromUtf8(captioni[i]), contabili), i + 1, 0);
        gc->addWidget(quantita[i], i + 1, 1);
        if (convalore[i] >= 0) {
            valori[convalore[i]] = campo(QStringLiteral("valore%1").arg(convalore[i]));
            gc->addWidget(valori[convalore[i]], i + 1, 2);
        }
    }
    const char* captionprezzi[5] = {"Ultimo prezzo acq.:", "Prezzo medio acq:", "Prezzo medio vend.:",
                                    "Ultima data acq.:", "Ultima data vend.:"};
    for (int i = 0; i < 5; ++i) {
        // The first three captions go with prezzi and the last two with date: i = 3 creates
        // date[0], named "data0".
        QLabel* l = i < 3 ? (prezzi[i] = campo(QStringLiteral("prezzo%1").arg(i)))
                          : (date[i - 3] = campo(QStringLiteral("data%1").arg(i - 3)));
        gc->addWidget(new QLabel(QString::fromUtf8(captionprezzi[i]), contabili), i + 1, 3);
        gc->addWidget(l, i + 1, 4);
    }
    SSTab1->addTab(contabili, QStringLiteral("Contabili"));

    auto* listini = new QWidget(SSTab1);
    auto* gl = new QGridLayout(listini);
    for (int n = 1; n <= 50; ++n) {
        listino[n] = campo(QStringLiteral("listino%1").arg(n));
        // Five blocks of ten rows, each block taking a caption column and a value column. List 23
        // gives colonna 2 and riga 2, so it uses grid columns 4 and 5. listino[0] stays null.
        const int colonna = (n - 1) / 10, riga = (n - 1) % 10;
        gl->addWidget(new QLabel(QStringLiteral("%1°").arg(n), listini), riga, colonna * 2);
        gl->addWidget(listino[n], riga, colonna * 2 + 1);
    }
    SSTab1->addTab(listini, QStringLiteral("Listini  "));

    auto* statistiche = new QWidget(SSTab1);
    auto* gs = new QGridLayout(statistiche);
    Option1 = new QRadioButton(QStringLiteral("Venduto"), statistiche);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Acquistato"), statistiche);
    Option2->setObjectName(QStringLiteral("Option2"));
    Command2 = controlli::pulsante(statistiche, QStringLiteral("Command2"), QStringLiteral("&Carica dati"));
    gs->addWidget(Option1, 0, 0);
    gs->addWidget(Option2, 0, 1);
    gs->addWidget(Command2, 0, 3, 1, 2);
    annocorrente = new QLabel(annolavoro, statistiche);
    annocorrente->setObjectName(QStringLiteral("annocorrente"));
    // The year is text, so it passes through a number to get the previous one: "2024" gives
    // "2023".
    annoprecedente = new QLabel(QString::number(annolavoro.toInt() - 1), statistiche);
    annoprecedente->setObjectName(QStringLiteral("annoprecedente"));
    gs->addWidget(annocorrente, 1, 1, 1, 2, Qt::AlignCenter);
    gs->addWidget(annoprecedente, 1, 3, 1, 2, Qt::AlignCenter);
    for (int c = 0; c < 4; ++c)
        gs->addWidget(new QLabel(c % 2 ? QStringLiteral("Valore") : QStringLiteral("Quantità"), statistiche), 2,
                      c + 1, Qt::AlignCenter);
    for (int riga = 1; riga <= 13; ++riga) {
        // Row 13 has boxes but no month caption. The offset of 2 leaves grid rows 0 to 2 to the
        // options, the years and the headings.
        if (riga <= 12) gs->addWidget(new QLabel(mesi[riga] + ':', statistiche), riga + 2, 0);
        // Pointers to the member arrays, so the loop fills the members themselves; this order is
        // also the left to right order of the columns.
        const std::pair<std::array<QLabel*, 14>*, const char*> colonne[] = {
            {&A1, "A1"}, {&B1, "B1"}, {&A2, "A2"}, {&B2, "B2"}};
        int c = 1;
        for (const auto& [colonna, nome] : colonne) {
            (*colonna)[riga] = campo(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(riga));
            gs->addWidget((*colonna)[riga], riga + 2, c++);
        }
    }
    SSTab1->addTab(statistiche, QStringLiteral("Statistiche"));

    auto* grafici = new QWidget(SSTab1);
    auto* vg = new QVBoxLayout(grafici);
    VtChart1 = new GraficoArticolo(grafici);
    QStringList categorie;
    for (int m = 1; m <= 12; ++m) categorie << mesi[m].left(3);
    // The series take their names from the year labels, which must therefore exist already.
    VtChart1->etichette(annocorrente->text(), annoprecedente->text(), categorie);
    Option3 = new QRadioButton(QStringLiteral("Quantità"), grafici);
    Option3->setObjectName(QStringLiteral("Option3"));
    Option3->setChecked(true);
    Option4 = new QRadioButton(QStringLiteral("Valore"), grafici);
    Option4->setObjectName(QStringLiteral("Option4"));
    vg->addWidget(VtChart1, 1);
    auto* opzioni = new QHBoxLayout;
    opzioni->addWidget(Option3);
    opzioni->addWidget(Option4);
    opzioni->addStretch();
    vg->addLayout(opzioni);
    SSTab1->addTab(grafici, QStringLiteral("Grafici"));

    auto* immagine = new QWidget(SSTab1);
    auto* vi = new QVBoxLayout(immagine);
    Picture1 = new QLabel(immagine);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumSize(320, 200);
    Picture1->setAlignment(Qt::AlignCenter);
    vi->addWidget(Picture1);
    SSTab1->addTab(immagine, QStringLiteral("Immagine"));

    text1 = new controlli::CampoTesto(this);
    text1->setObjectName(QStringLiteral("text1"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    auto* basso = new QHBoxLayout;
    basso->addWidget(new QLabel(QStringLiteral("Codice:"), this));
    basso->addWidget(text1);
    basso->addStretch();
    v->addLayout(basso);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The key handlers receive the key by reference and set it to 0 once they have dealt with it.
    connect(text1, &controlli::CampoTesto::tastogiu, this, &VISMAG::text1_KeyDown);
    connect(text1, &controlli::CampoTesto::tastopremuto, this, &VISMAG::text1_KeyPress);
    connect(Command2, &QPushButton::clicked, this, &VISMAG::Command2_Click);
    // The table is emptied because its figures belong to the other choice; Command2 loads the new
    // ones.
    connect(Option1, &QRadioButton::clicked, this, &VISMAG::svuotatabella);
    connect(Option2, &QRadioButton::clicked, this, &VISMAG::svuotatabella);
    // clicked() answers the user only, not setChecked(), so code that changes these options must
    // call riempigrafico() itself.
    connect(Option3, &QRadioButton::clicked, this, &VISMAG::riempigrafico);
    connect(Option4, &QRadioButton::clicked, this, &VISMAG::riempigrafico);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    text1->installEventFilter(this);
    controlli::installamenumodifica(this);
    text1->setFocus();
    controlli::centra(this, 8);
}

void VISMAG::accendi(bool acceso) {
    evidenziacodice(text1, acceso);
    // With the whole text selected, typing a new code replaces the old one.
    if (acceso) text1->selectAll();
}

bool VISMAG::eventFilter(QObject* o, QEvent* e) {
    if (o == text1 && e->type() == QEvent::FocusIn) accendi(true);
    // Leaving the field shows the article typed in it. The event still goes on to the base class,
    // so normal focus handling is kept.
    if (o == text1 && controlli::uscitadalcampo(e, o)) mostra();
    return QWidget::eventFilter(o, e);
}

void VISMAG::closeEvent(QCloseEvent* e) {
    puliscistato();
    QWidget::closeEvent(e);
}

void VISMAG::text1_KeyPress(int& carattere) {
    // 13 is Enter and 27 is Escape.
    if (carattere == 13) {
        carattere = 0;
        mostra();
    } else if (carattere == 27) {
        carattere = 0;
        close();
    }
}

void VISMAG::text1_KeyDown(int& codice, int) {
    // 116 and 117 are F5 and F6, which differ only in the search they open. mostra() then works on
    // whatever the search left in text1.
    if (codice == 116 || codice == 117) {
        ricercafacilitata(text1, codice == 116 ? QStringLiteral("ricercam") : QStringLiteral("ricercam2"));
        codice = 0;
        mostra();
    } else if (codice == 40 || codice == 38) {
        // The direction is worked out before codice is set to 0, as the key would be lost
        // afterwards. 40 is the down arrow, 38 the up arrow.
        const bool avanti = codice == 40;
        codice = 0;
        scorri(avanti);
    }
}

void VISMAG::mostra() {
    accendi(false);
    // An empty field leaves the card as it is, without a beep. This is the usual case when the
    // focus moves away after a display, since text1 has been cleared.
    if (text1->text().isEmpty()) return;
    aprima();
    QString trovata, primaria;
    // When the code is not found, the previous article stays on the card and the typed text stays
    // in the field for correction. The archive has to be closed on this path too.
    if (VmxGet(hma, 0, 1, text1->text(), trovata, primaria, bufmar) != 0) {
        chiudima();
        ui::beep();
        text1->setFocus();
        return;
    }
    // A private copy, because bufmar is a shared buffer that scorri() reads into as well.
    const recarticolo a = bufmar;
    Label2->setText(a.codice);
    codicebarre->setText(a.codicebarre);
    codicefornitore->setText(a.codicefornitore);
    descrizione->setText(a.descrizione);
    descrizionealternativa->setText(a.descrizionealternativa);
    unitamisura->setText(a.unitamisura);
    codiceiva->setText(a.codiceiva);
    categoria->setText(a.categoria);
    campolibero1->setText(a.campolibero1);
    campolibero2->setText(a.campolibero2);
    const int decimali = bufparamr.decimaliprezzo;
    for (int n = 1; n <= 50; ++n) listino[n]->setText(formattanumero(a.listino[n], formatolistino(decimali)));
    const Contabili c = contabiliarticolo(a, euro == 1, decimali);
    for (int i = 0; i < 10; ++i) quantita[i]->setText(c.quantita[i]);
    for (int i = 0; i < 4; ++i) valori[i]->setText(c.valori[i]);
    for (int i = 0; i < 3; ++i) prezzi[i]->setText(c.prezzi[i]);
    for (int i = 0; i < 2; ++i) date[i]->setText(c.date[i]);
    // Another article: nothing of the last one's totals may be drawn for it.
    anno = TotaliMensili{};
    precedente = TotaliMensili{};
    // The table stays empty and the chart at zero until Command2 is pressed for this article.
    svuotatabella();
    VtChart1->azzera();
    text1->clear();
    text1->setFocus();
    chiudima();

    // The picture is looked for after the archive is closed, from the path built on the copied
    // record.
    caricafigura(Picture1, percorsofigura(a.figura, ui::cartellaprogramma(), dirdati));
}

void VISMAG::scorri(bool avanti) {
    aprima();
    QString trovata, primaria;
    // Reading the shown article again sets the position in the archive from which the next read
    // moves forward (2) or back (4).
    VmxGet(hma, 0, 1, Label2->text(), trovata, primaria, bufmar);
    const bool letto = VmxGet(hma, 0, avanti ? 2 : 4, QString(), trovata, primaria, bufmar) == 0;
    // Closed before mostra(), which opens the archive again for its own read. If there is no
    // further article the card does not change.
    chiudima();
    if (!letto) return;
    text1->setText(bufmar.codice);
    mostra();
}

void VISMAG::svuotatabella() {
    // Rows start at 1 because element 0 of these arrays is never created and stays null.
    for (auto* colonna : {&A1, &B1, &A2, &B2})
        for (int r = 1; r <= 13; ++r) (*colonna)[r]->clear();
}

void VISMAG::Command2_Click() {
    ui::impostapuntatore(ui::clessidra);
    const Conteggio conteggio = Option1->isChecked() ? Conteggio::venduto : Conteggio::acquistato;
    // The code comes from Label2, as text1 is normally empty once an article is shown. The results
    // stay in anno and precedente for the chart.
    caricatotali(Label2->text(), conteggio, anno, precedente);
    const bool ineuro = euro == 1;
    const QStringList q1 = colonnaquantita(anno), v1 = colonnavalore(anno, ineuro);
    const QStringList q2 = colonnaquantita(precedente), v2 = colonnavalore(precedente, ineuro);
    for (int r = 1; r <= 13; ++r) {
        // The lists are 0-based and the boxes 1-based: row 13 takes entry 12, so the lists must
        // hold at least 13 entries.
        A1[r]->setText(q1[r - 1]);
        B1[r]->setText(v1[r - 1]);
        A2[r]->setText(q2[r - 1]);
        B2[r]->setText(v2[r - 1]);
    }
    // The chart goes back to quantities after each load. Checking the option from code does not
    // emit clicked(), hence the direct call that follows.
    Option3->setChecked(true);
    riempigrafico();
    ui::impostapuntatore(ui::normale);
}

void VISMAG::riempigrafico() {
    // Works from the totals already in memory, so switching between quantity and value does not
    // read the archive again.
    const bool quantita = Option3->isChecked();
    for (int m = 1; m <= 12; ++m) {
        if (quantita) {
            // QString::number() writes a decimal point in any locale, as in "1234.5", which is the
            // form ridisegna() can convert back.
            VtChart1->impostadato(1, m, QString::number(anno.quantita[m], 'g', 15));
            VtChart1->impostadato(2, m, QString::number(precedente.quantita[m], 'g', 15));
        } else {
            VtChart1->impostadato(1, m, valoregrafico(anno.valore[m], euro == 1));
            VtChart1->impostadato(2, m, valoregrafico(precedente.valore[m], euro == 1));
        }
    }
}
