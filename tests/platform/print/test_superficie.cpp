#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "platform/print/dimensione.h"
#include "platform/print/raccolta.h"
#include "platform/print/superficie.h"
#include "platform/ui/ui.h"
#include "support/serviziostampa.h"

namespace {

std::vector<QStringList> pagine(std::initializer_list<QStringList> p) { return p; }

// A document begun for the preview in Courier New of `punti` points.
void apriinanteprima(SuperficieStampa& s, double punti) {
    s.impostaanteprima(true);
    s.iniziadocumento();
    s.impostacarattere("Courier New");
    s.impostadimensione(punti);
}

}  // namespace

TEST(SuperficieStampa, KeepsEveryPageAsItsLinesAndPrintsWhenPreviewIsOff) {
    Raccolta r;
    SuperficieStampa s;
    s.iniziadocumento();
    s.impostacarattere("Courier New");
    s.impostadimensione(10);
    s.scriviriga("Prima riga");
    s.scriviriga("");
    s.nuovapagina();
    s.scriviriga("  Pag. 2");
    s.finedocumento();

    EXPECT_EQ(s.numeropagine(), 2);
    EXPECT_EQ(s.documento().pagine, pagine({{"Prima riga", ""}, {"  Pag. 2"}}));
    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.modi[0], stampa::Modo::predefinita);
    EXPECT_EQ(r.documenti[0].pagine, s.documento().pagine);
    EXPECT_EQ(r.documenti[0].carattere, "Courier New");
    EXPECT_EQ(r.documenti[0].dimensione, 10);
}

TEST(SuperficieStampa, PreviewHoldsTheDocumentUntilAskedToPrint) {
    Raccolta r;
    SuperficieStampa s;
    s.impostaanteprima(true);
    s.iniziadocumento();
    s.scriviriga("riga");
    s.finedocumento();
    EXPECT_TRUE(r.documenti.empty());

    s.stampa();
    s.stampaconfinestra();
    ASSERT_EQ(r.documenti.size(), 2u);
    EXPECT_EQ(r.modi[0], stampa::Modo::predefinita);
    EXPECT_EQ(r.modi[1], stampa::Modo::dialogo);
    EXPECT_EQ(r.documenti[1].pagine, pagine({{"riga"}}));
}

TEST(SuperficieStampa, AFullPageGoesOnToANewPageByItself) {
    Raccolta r;
    SuperficieStampa s;
    apriinanteprima(s, 12);
    const int n = stampa::righeperpagina("Courier New", 12);
    ASSERT_GT(n, 20);
    EXPECT_GT(stampa::righeperpagina("Courier New", 8), n);
    for (int i = 1; i <= n + 1; ++i) s.scriviriga(QString::number(i));
    s.finedocumento();

    ASSERT_EQ(s.numeropagine(), 2);
    EXPECT_EQ(s.documento().pagine[0].size(), n);
    EXPECT_EQ(s.documento().pagine[0].back(), QString::number(n));
    EXPECT_EQ(s.documento().pagine[1], QStringList{QString::number(n + 1)});
}

TEST(SuperficieStampa, LinesInARowBreakAsWrittenOneByOne) {
    SuperficieStampa una, insieme;
    for (SuperficieStampa* s : {&una, &insieme}) {
        apriinanteprima(*s, 12);
        s->scriviriga("prima");
    }
    const int n = stampa::righeperpagina("Courier New", 12);
    QStringList righe;
    for (int i = 1; i <= 2 * n + 3; ++i) righe << QString::number(i);
    for (const QString& r : righe) una.scriviriga(r);
    insieme.scrivirighe(righe);
    insieme.nuovapagina();
    insieme.scrivirighe({"a", "b"});

    ASSERT_EQ(insieme.numeropagine(), 4);
    EXPECT_EQ(insieme.documento().pagine[0].size(), n);
    EXPECT_EQ(insieme.documento().pagine[0].first(), "prima");
    EXPECT_EQ(insieme.documento().pagine[1].first(), QString::number(n));
    EXPECT_EQ(insieme.documento().pagine[2], righe.mid(2 * n - 1));
    EXPECT_EQ(insieme.documento().pagine[3], QStringList({"a", "b"}));
    EXPECT_EQ(std::vector(insieme.documento().pagine.begin(), insieme.documento().pagine.begin() + 3),
              una.documento().pagine);
}

TEST(SuperficieStampa, ASmallerFontHoldsMoreLinesOnThePageInCourse) {
    SuperficieStampa s;
    apriinanteprima(s, 12);
    const int n = stampa::righeperpagina("Courier New", 12);
    for (int i = 1; i <= n; ++i) s.scriviriga(QString::number(i));
    s.impostadimensione(8);
    s.scriviriga("ancora");
    ASSERT_EQ(s.numeropagine(), 1);
    EXPECT_EQ(s.documento().pagine[0].back(), "ancora");
    s.impostacarattere("Courier New");
    s.impostadimensione(12);
    s.scriviriga("oltre");
    EXPECT_EQ(s.numeropagine(), 2);
}

TEST(SuperficieStampa, PageShownAndZoomStayWithinTheirBounds) {
    SuperficieStampa s;
    s.impostaanteprima(true);
    s.iniziadocumento();
    s.scriviriga("a");
    s.nuovapagina();
    s.scriviriga("b");
    s.finedocumento();
    struct Caso { int chiesta, mostrata; };
    for (const Caso c : {Caso{2, 2}, Caso{3, 2}, Caso{0, 1}, Caso{1, 1}}) {
        s.impostapaginamostrata(c.chiesta);
        EXPECT_EQ(s.paginamostrata(), c.mostrata) << c.chiesta;
    }
    int notifiche = 0;
    QObject::connect(&s, &SuperficieStampa::zoomcambiato, [&] { ++notifiche; });
    s.impostazoom(85);
    EXPECT_EQ(s.zoom(), 85);
    s.impostazoom(-5);
    EXPECT_EQ(s.zoom(), 0);
    EXPECT_EQ(notifiche, 2);
}

TEST(SuperficieStampa, WritesAPdfWithOnePagePerPage) {
    QTemporaryDir dir;
    stampa::Documento d{"Courier New", 10, {{"Vesko"}, {"seconda"}, {}}};
    const QString file = dir.filePath("prova.pdf");
    ASSERT_TRUE(stampa::scrivipdf(d, file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.startsWith("%PDF"));
    EXPECT_TRUE(dati.contains("/Count 3"));
}

// A one-line print on a machine without a printer: the messages it shows,
// recorded as they come (the file name carries the time of the print).
std::vector<ui::Messaggio> stampasenzastampante() {
    struct : ui::Risponditore {
        ui::Risposta messaggio(const ui::Messaggio& m) override {
            ricevuti.push_back(m);
            return ui::rok;
        }
        void beep() override {}
        std::vector<ui::Messaggio> ricevuti;
    } r;
    ui::installarisponditore(&r);
    SuperficieStampa s;
    s.iniziadocumento();
    s.scriviriga("riga");
    s.finedocumento();
    ui::installarisponditore(nullptr);
    return r.ricevuti;
}

TEST(SuperficieStampa, WithoutPrinterThePrintBecomesAPdfAndTheUserIsToldWhere) {
    // A print server that answers, with no printer.
    ServizioStampa server;
    ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
    QTemporaryDir dir;
    stampa::impostacartellapdf(dir.path());
    const std::vector<ui::Messaggio> ricevuti = stampasenzastampante();
    stampa::impostacartellapdf(QString());
    ASSERT_EQ(ricevuti.size(), 1u);
    const QString testo = ricevuti[0].testo;
    EXPECT_EQ(ricevuti[0].titolo, "Vesko");
    EXPECT_EQ(ricevuti[0].icona, ui::informazione);
    const QString prefisso = "Nessuna stampante installata: la stampa è stata salvata nel file\r";
    ASSERT_TRUE(testo.startsWith(prefisso)) << testo.toStdString();
    EXPECT_TRUE(QFile::exists(testo.mid(prefisso.size())));
    EXPECT_TRUE(testo.mid(prefisso.size()).startsWith(dir.path()));
}

// An environment variable set for a test and given back after it.
class Ambiente {
public:
    Ambiente(const char* nome, const QString& valore)
        : nome_(nome), cera_(qEnvironmentVariableIsSet(nome)), prima_(qgetenv(nome)) {
        qputenv(nome, valore.toUtf8());
    }
    ~Ambiente() {
        if (cera_) qputenv(nome_, prima_);
        else qunsetenv(nome_);
    }

private:
    const char* nome_;
    bool cera_;
    QByteArray prima_;
};

// The documents folder takes the prints where the user has one; none is made
// for them, and without one they go into the home folder.
TEST(SuperficieStampa, PdfNeiDocumentiSeCiSonoAltrimentiNellaCartellaPersonale) {
    QTemporaryDir casa;
    Ambiente home("HOME", casa.path());
    Ambiente configurazione("XDG_CONFIG_HOME", casa.path() + "/.config");
    stampa::impostacartellapdf(QString());
    EXPECT_EQ(stampa::cartellapdf(), casa.path());
    EXPECT_FALSE(QFileInfo::exists(casa.path() + "/Documents"));
    {
        ServizioStampa server;
        ASSERT_TRUE(server.avviato()) << server.errore().toStdString();
        const std::vector<ui::Messaggio> ricevuti = stampasenzastampante();
        ASSERT_EQ(ricevuti.size(), 1u);
        const QString prefisso = "Nessuna stampante installata: la stampa è stata salvata nel file\r";
        const QString file = ricevuti[0].testo.mid(prefisso.size());
        EXPECT_EQ(QFileInfo(file).path(), casa.path()) << file.toStdString();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(QFileInfo::exists(casa.path() + "/Documents"));
    }
    ASSERT_TRUE(QDir(casa.path()).mkdir("Documents"));
    EXPECT_EQ(stampa::cartellapdf(), casa.path() + "/Documents");
    // The desktop's own name for it.
    ASSERT_TRUE(QDir(casa.path()).mkpath(".config"));
    QFile impostazioni(casa.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(impostazioni.open(QIODevice::WriteOnly));
    impostazioni.write("XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
    impostazioni.close();
    EXPECT_EQ(stampa::cartellapdf(), casa.path());
    ASSERT_TRUE(QDir(casa.path()).mkdir("Documenti"));
    EXPECT_EQ(stampa::cartellapdf(), casa.path() + "/Documenti");
}

// Printers clip near the edge: at least 10 mm stays blank on every side. The
// reports are 95 columns wide (heading with "Pag. " at the right end): at
// the default 10-point fixed-pitch font they no longer fit at the font's own
// width, and are narrowed across (see the test below).
TEST(SuperficieStampa, MarginsOfTenMillimetresAndNinetyFiveColumnsNarrowed) {
    const QMarginsF m = stampa::impaginazione().margins(QPageLayout::Millimeter);
    for (double lato : {m.left(), m.right(), m.top(), m.bottom()}) EXPECT_GE(lato, 10.0);
    EXPECT_LT(stampa::colonneperriga("Courier New", 10), 95);
    EXPECT_GE(stampa::colonneperriga("Courier New", 10), 85);
    EXPECT_LT(stampa::colonneperriga("Courier New", 12), 95);
}

// The page is laid out in whole points: 10 mm (28.35 points) asked as such
// came out as 28 points, 9.88 mm. The margin asked is the smallest whole
// number of points that is at least 10 mm, and the printable area of the
// layout, of the PDF writer and of the printer leaves that much on every side.
TEST(SuperficieStampa, MarginsAreTheFirstWholePointFromTenMillimetres) {
    const double dieci = 10 * 72 / 25.4;
    EXPECT_EQ(stampa::marginepunti(), 29);
    EXPECT_GE(stampa::marginepunti(), dieci);
    EXPECT_LT(stampa::marginepunti() - 1, dieci);

    const QPageLayout l = stampa::impaginazione();
    const QMarginsF m = l.margins(QPageLayout::Point);
    for (double lato : {m.left(), m.right(), m.top(), m.bottom()}) EXPECT_EQ(lato, 29);
    const QMarginsF mm = l.margins(QPageLayout::Millimeter);
    for (double lato : {mm.left(), mm.right(), mm.top(), mm.bottom()}) EXPECT_GE(lato, 10.0);

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("m.pdf"));
    ASSERT_TRUE(pdf.setPageLayout(l));
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(stampante.setPageLayout(l));
    for (const QPageLayout& usato : {l, pdf.pageLayout(), stampante.pageLayout()}) {
        const QRect area = usato.paintRectPoints();
        const QRect foglio = usato.fullRectPoints();
        EXPECT_EQ(area.left(), 29);
        EXPECT_EQ(area.top(), 29);
        EXPECT_EQ(foglio.right() - area.right(), 29);
        EXPECT_EQ(foglio.bottom() - area.bottom(), 29);
        EXPECT_GE(area.left() * 25.4 / 72, 10.0);
    }
}

// A 95-column line at 10 points in the PDF: whole, its two ends inside the
// margins (the first column at the left margin, the last short of the right).
TEST(SuperficieStampa, ANinetyFiveColumnLineFitsWholeInThePdf) {
    QTemporaryDir dir;
    const QString riga = "A" + QString(93, '-') + "Z";
    ASSERT_TRUE(stampa::scrivipdf(stampa::Documento{"Courier New", 10, {{riga}}}, dir.filePath("p.pdf")));
    // The same page drawn on an A4 sheet at 72 dpi, painter moved to the margin.
    const QPageLayout l = stampa::impaginazione();
    const QRectF area = l.paintRect(QPageLayout::Point);
    QImage foglio(l.fullRect(QPageLayout::Point).size().toSize(), QImage::Format_RGB32);
    foglio.setDotsPerMeterX(2835);
    foglio.setDotsPerMeterY(2835);
    foglio.fill(Qt::white);
    {
        QPainter p(&foglio);
        p.translate(area.topLeft());
        stampa::disegnapagina(p, stampa::Documento{"Courier New", 10, {{riga}}}, 0);
    }
    int sinistra = foglio.width(), destra = -1;
    for (int x = 0; x < foglio.width(); ++x)
        for (int y = 0; y < foglio.height(); ++y)
            if (foglio.pixel(x, y) != qRgb(255, 255, 255)) {
                sinistra = std::min(sinistra, x);
                destra = std::max(destra, x);
            }
    const double mm = 72 / 25.4;
    EXPECT_GE(sinistra, int(10 * mm) - 1);
    EXPECT_LE(destra, foglio.width() - int(10 * mm));
    // The "Z" reaches the last column: nothing was cut.
    EXPECT_GT(destra, foglio.width() - int(10 * mm) - int(area.width() / 95));
}

// A line wider than the printable area (120 columns at 10 points on A4) is
// printed whole, its last character inside the page.
TEST(SuperficieStampa, ALineWiderThanThePageIsPrintedWhole) {
    const QString riga = "X" + QString(118, ' ') + "X";
    stampa::Documento d{"Courier New", 10, {{riga}}};
    const QSizeF area = stampa::impaginazione().paintRect(QPageLayout::Point).size();
    QImage foglio(area.toSize(), QImage::Format_RGB32);
    foglio.setDotsPerMeterX(2835);  // 72 dpi: one pixel a point
    foglio.setDotsPerMeterY(2835);
    foglio.fill(Qt::white);
    {
        QPainter p(&foglio);
        stampa::disegnapagina(p, d, 0);
    }
    // The closing "X" falls in the last column's width at the right edge.
    const int colonna = int(area.width() / 120);
    bool inchiostro = false;
    for (int x = foglio.width() - colonna - 1; x < foglio.width() && !inchiostro; ++x)
        for (int y = 0; y < 20 && !inchiostro; ++y) inchiostro = foglio.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inchiostro);
    // A line that fits keeps the font's own width.
    stampa::Documento corta{"Courier New", 10, {{"XX"}}};
    QImage piccola(foglio);
    piccola.fill(Qt::white);
    {
        QPainter p(&piccola);
        stampa::disegnapagina(p, corta, 0);
    }
    int destra = 0;
    for (int x = 0; x < piccola.width(); ++x)
        for (int y = 0; y < 20; ++y)
            if (piccola.pixel(x, y) != qRgb(255, 255, 255)) destra = x;
    const QFont f("Courier New", 10);
    EXPECT_NEAR(destra, QFontMetricsF(f, &piccola).horizontalAdvance("XX"), 2.0);
}

namespace {

// Where page 0 of `d` leaves ink when drawn on a whole A4 sheet at 72 dpi
// (one pixel a point), the painter at the printable area's corner as the
// printer has it.
QRect inchiostro(const stampa::Documento& d) {
    const QPageLayout l = stampa::impaginazione();
    QImage foglio(l.fullRect(QPageLayout::Point).size().toSize(), QImage::Format_RGB32);
    foglio.setDotsPerMeterX(2835);
    foglio.setDotsPerMeterY(2835);
    foglio.fill(Qt::white);
    {
        QPainter p(&foglio);
        p.translate(l.paintRect(QPageLayout::Point).topLeft());
        stampa::disegnapagina(p, d, 0);
    }
    QRect r;
    for (int y = 0; y < foglio.height(); ++y)
        for (int x = 0; x < foglio.width(); ++x)
            if (foglio.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

// At the largest print size a page takes, a line of each fixed-pitch font
// of the machine stands well within the printable height, with room for
// several; below the least, and above the largest, the size is brought
// within them; none is the normal 10 points.
TEST(SuperficieStampa, TheLargestPrintSizeLeavesEveryLineInsideThePage) {
    const double alta = stampa::impaginazione().paintRect(QPageLayout::Point).height();
    for (const char* carattere : {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(carattere);
        EXPECT_LE(4 * stampa::passoriga(carattere, stampa::dimensionemassima), alta);
        EXPECT_GE(stampa::righeperpagina(carattere, stampa::dimensionemassima), 4);
        // Beyond the largest, the page is laid out as at the largest.
        EXPECT_EQ(stampa::passoriga(carattere, 999), stampa::passoriga(carattere, stampa::dimensionemassima));
        EXPECT_EQ(stampa::righeperpagina(carattere, 999),
                  stampa::righeperpagina(carattere, stampa::dimensionemassima));
        EXPECT_EQ(stampa::colonneperriga(carattere, 999),
                  stampa::colonneperriga(carattere, stampa::dimensionemassima));
    }
    const struct { double data, usata; } casi[] = {
        {0, 10}, {-3, 10}, {0.5, 1}, {1, 1}, {10, 10}, {72, 72}, {73, 72}, {999, 72}, {32767, 72},
    };
    for (const auto& c : casi) EXPECT_EQ(stampa::dimensionestampabile(c.data), c.usata) << c.data;
}

// A size stored before it was bounded (999 points: each line of a five-line
// print once had a page of its own, its lower half past the paper's edge)
// prints as the largest: the lines share a page, and no ink passes the
// printable area.
TEST(SuperficieStampa, ASizeBeyondTheLargestPrintsAsTheLargestInsideThePage) {
    Raccolta r;
    SuperficieStampa s;
    s.iniziadocumento();
    s.impostacarattere("Courier New");
    s.impostadimensione(999);
    for (int k = 1; k <= 5; ++k) s.scriviriga(QString("Riga %1").arg(k));
    s.finedocumento();
    ASSERT_EQ(r.documenti.size(), 1u);
    EXPECT_EQ(r.documenti[0].dimensione, stampa::dimensionemassima);
    EXPECT_EQ(r.documenti[0].pagine.size(), 1u);

    const QPageLayout l = stampa::impaginazione();
    const QRect area = l.paintRect(QPageLayout::Point).toRect();
    const struct {
        stampa::Documento d;
        bool piena;  // its last line drawn at the foot of the area, pressed in
    } casi[] = {
        {r.documenti[0], false},
        {stampa::Documento{"Courier New", 999, {{"XXXXX", "XXXXX"}}}, false},
        // Pages of more lines than the height holds, made by hand.
        {stampa::Documento{"Courier New", 72, {QStringList(30, "XXXXXXXXXX")}}, true},
        {stampa::Documento{"Courier New", 10, {QStringList(200, "X" + QString(150, '-') + "X")}}, true},
    };
    for (const auto& c : casi) {
        const QRect segno = inchiostro(c.d);
        ASSERT_FALSE(segno.isEmpty());
        EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(segno))
            << segno.x() << "," << segno.y() << " " << segno.width() << "x" << segno.height();
        EXPECT_EQ(segno.bottom() > area.top() + area.height() * 9 / 10, c.piena) << segno.bottom();
    }
}
