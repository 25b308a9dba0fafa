#include "platform/print/superficie.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "platform/print/dimensione.h"
#include "platform/print/servizio.h"
#include "platform/ui/ui.h"

namespace stampa {
namespace {

Destinazione destinazione;
QString cartella;

QFont carattere(const QString& nome, double dimensione) {
    QFont f(nome);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // Every measure and every page is made at a size the page takes.
    f.setPointSizeF(dimensionestampabile(dimensione));
    return f;
}

// The file a print without printer goes to: one new name per print.
QString nuovofilepdf() {
    const QString base = cartellapdf() + "/stampa-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString nome = base + ".pdf";
    for (int n = 2; QFileInfo::exists(nome); ++n) nome = base + '-' + QString::number(n) + ".pdf";
    return nome;
}

// The box that names the PDF file the pages went to, after `testo`.
void salvato(const QString& testo, const QString& file, ui::Icona icona) {
    ui::messaggio(testo + QDir::toNativeSeparators(file), ui::ok, icona, ui::titoloapplicazione());
}

// The pages written as the PDF file `file`: true once written; a file that
// cannot be written is told.
bool scrivifile(const ScrittorePdf& scrivi, const QString& file) {
    if (scrivi(file)) return true;
    ui::messaggio("Impossibile salvare la stampa nel file\r" + QDir::toNativeSeparators(file), ui::ok, ui::critico,
                  ui::titoloapplicazione());
    return false;
}

// The same as a PDF file of a new name, `file` empty when not written.
bool salvainpdf(const ScrittorePdf& scrivi, QString& file) {
    file = nuovofilepdf();
    if (scrivifile(scrivi, file)) return true;
    file.clear();
    return false;
}

// Without printers the pages go to a PDF file at once, as they would on
// paper; a server that does not answer prints nothing, and its file is a
// copy the user may print later.
Risultato senzastampante(const ScrittorePdf& scrivi, bool servizio) {
    Risultato r;
    r.esito = servizio ? Esito::pdf : Esito::nonpresa;
    if (!servizio) r.causa = QStringLiteral("il servizio di stampa non risponde");
    if (salvainpdf(scrivi, r.file))
        salvato(servizio ? QStringLiteral("Nessuna stampante installata: la stampa è stata salvata nel file\r")
                         : QStringLiteral("Il servizio di stampa non risponde: la stampa non è stata eseguita, "
                                          "ma è stata salvata nel file\r"),
                r.file, servizio ? ui::informazione : ui::esclamazione);
    return r;
}

// ---- following a job to its end --------------------------------------------

// A printer's reason (an IPP keyword, its "-error", "-warning" or "-report"
// cut) in the words of the box, for the reasons that keep paper from coming
// out. "nonrisponde": the printer cannot be reached.
struct Ragione {
    const char* chiave;
    const char* parole;
};
constexpr const char* nonrisponde = "";
const Ragione ragioni[] = {
    {"media-empty", "carta esaurita"},
    {"media-needed", "carta esaurita"},
    {"media-jam", "carta inceppata"},
    {"media-misfeed", "carta inceppata"},
    {"input-tray-missing", "manca il cassetto della carta"},
    {"output-area-full", "vassoio di uscita pieno"},
    {"output-tray-missing", "manca il vassoio di uscita"},
    {"door-open", "sportello aperto"},
    {"cover-open", "coperchio aperto"},
    {"interlock-open", "sportello aperto"},
    {"toner-empty", "toner esaurito"},
    {"marker-supply-empty", "inchiostro o toner esaurito"},
    {"fuser-over-temp", "guasto al fusore"},
    {"fuser-under-temp", "guasto al fusore"},
    {"paused", "messa in pausa"},
    {"shutdown", nonrisponde},
    {"offline", nonrisponde},
    {"timed-out", nonrisponde},
    {"connecting-to-device", nonrisponde},
};

// The reason among `motivi` that keeps paper from coming out: its words, or
// nullptr for none. `finale`: the reasons a finished job kept ("-report"
// too: a job failed at a printer leaves its reason as a report).
const Ragione* ragione(const QStringList& motivi, bool finale) {
    for (const QString& m : motivi) {
        QString radice = m;
        bool rapporto = false;
        for (const char* s : {"-error", "-warning", "-report"})
            if (radice.endsWith(QLatin1String(s))) {
                rapporto = QLatin1String(s) == QLatin1String("-report");
                radice.chop(int(qstrlen(s)));
            }
        if (rapporto && !finale) continue;
        for (const Ragione& r : ragioni)
            if (radice == QLatin1String(r.chiave)) return &r;
    }
    return nullptr;
}

QString lastampante(const QString& nome) { return QStringLiteral("La stampante ") + nome; }

// Why a job that is not finished does not come out, as the first line of
// the box; empty when nothing is known to hold it.
QString ferma(const servizio::Lavoro& l, const QString& nome, bool& provata, bool& raggiunta) {
    if (l.fermastampante) return lastampante(nome) + QStringLiteral(" è ferma: la stampa è in coda");
    QStringList motivi = l.motivistampante;
    motivi += l.motividellastampante;
    if (const Ragione* r = ragione(motivi, false)) {
        if (r->parole == nonrisponde) return lastampante(nome) + QStringLiteral(" non risponde: la stampa è in coda");
        return lastampante(nome) + QStringLiteral(" non stampa: ") + QString::fromUtf8(r->parole);
    }
    // Any other error of the printer: its own message says which.
    for (const QString& m : motivi)
        if (m.endsWith(QLatin1String("-error")))
            return lastampante(nome) + QStringLiteral(" è in errore: la stampa è in coda");
    // A printer that is off says nothing: it is asked at its address, once
    // per wait and again while it does not answer.
    if (!provata || !raggiunta) {
        raggiunta = servizio::raggiungibile(l.dispositivo);
        provata = true;
    }
    if (!raggiunta) return lastampante(nome) + QStringLiteral(" non risponde: la stampa è in coda");
    return {};
}

// Why a finished job did not come out; empty when it came out. The server
// calls a job completed once its printer took the whole file, so what the
// printer said of it is read too: a reason that kept paper from coming out,
// or an error the server kept on the job. `tollerati`: the printer's words
// while it could not be reached, which the server keeps on a job that came
// out once it was back.
QString nonuscita(const servizio::Lavoro& l, const QString& nome, const QSet<QString>& tollerati) {
    const QString m = tollerati.contains(l.messaggio) ? QString() : l.messaggio;
    const QString la = QStringLiteral("la stampante ") + nome;
    auto conmessaggio = [&m](QString t) {
        if (!m.isEmpty()) t += QStringLiteral(" (") + m + QStringLiteral(")");
        return t;
    };
    // Cancelled at the queue, by the user or the server's operator: what the
    // printer still says (paper out since an earlier job) is not the cause.
    if (l.fase == servizio::Fase::annullata &&
        (l.motivi.contains(QStringLiteral("job-canceled-by-user")) ||
         l.motivi.contains(QStringLiteral("job-canceled-by-operator"))))
        return conmessaggio(QStringLiteral("la stampa è stata annullata sulla stampante ") + nome);
    const Ragione* r = ragione(l.motivistampante, true);
    if (r && r->parole != nonrisponde)
        return la + QStringLiteral(" non ha stampato: ") + QString::fromUtf8(r->parole);
    switch (l.fase) {
    case servizio::Fase::annullata:
        return conmessaggio(QStringLiteral("la stampa è stata annullata sulla stampante ") + nome);
    case servizio::Fase::interrotta: return conmessaggio(la + QStringLiteral(" ha interrotto la stampa"));
    case servizio::Fase::completata:
        if (!m.isEmpty()) return la + QStringLiteral(" non ha stampato: ") + m;
        return {};
    default: return {};
    }
}

// The box over a job that does not move.
QString testoattesa(const QString& perche, const servizio::Lavoro& l) {
    QString t = perche + QLatin1Char('.');
    const QString m = !l.messaggio.isEmpty() ? l.messaggio : l.messaggiostampante;
    if (!m.isEmpty()) t += QStringLiteral("\rMessaggio della stampante: ") + m;
    return t + QStringLiteral("\rAttendere la stampa, salvarla in un file PDF o rinunciare?");
}

const QStringList sceltestampa = {QStringLiteral("&Attendi"), QStringLiteral("Salva in &PDF"),
                                  QStringLiteral("&Rinuncia")};
enum { sceltaattendi = 0, sceltapdf = 1, sceltarinuncia = 2 };

// A job that stands still this long for a reason known is told; one that
// stands still for no reason known is told after a longer while.
constexpr qint64 fermoditroppo = 2000;
constexpr qint64 fermosenzaragione = 30000;
constexpr int intervallo = 250;

// Offers the pages as a PDF file after `testo`, the print counted as not
// out (`r` already says why).
void offripdf(const ScrittorePdf& scrivi, Risultato& r, const QString& testo) {
    if (ui::messaggio(testo + QStringLiteral(".\rSalvare la stampa in un file PDF?"), ui::sino, ui::esclamazione,
                      ui::titoloapplicazione()) == ui::rsi &&
        salvainpdf(scrivi, r.file))
        salvato(QStringLiteral("La stampa è stata salvata nel file\r"), r.file, ui::informazione);
}

QString maiuscola(QString t) {
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

// Follows job `r.lavoro` on printer `nome` to its end.
void segui(const ScrittorePdf& scrivi, Risultato& r, const QString& nome) {
    QElapsedTimer fermo;
    fermo.start();
    servizio::Lavoro prima;
    bool provata = false, raggiunta = true, dettaattesa = false;
    QSet<QString> tollerati;
    std::unique_ptr<ui::SceltaInAttesa> box;
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
        const servizio::Lavoro l = servizio::lavoro(r.lavoro, nome);
        if (!l.risponde) {
            box.reset();
            if (dettaattesa) ui::mostraattesa(QString());
            r.esito = Esito::nonuscita;
            r.causa = QStringLiteral("il servizio di stampa non risponde");
            if (salvainpdf(scrivi, r.file))
                salvato(QStringLiteral("Il servizio di stampa non risponde: non si sa se la stampa uscirà. "
                                       "La stampa è stata salvata nel file\r"),
                        r.file, ui::esclamazione);
            return;
        }
        if (l.finita()) {
            box.reset();
            if (dettaattesa) ui::mostraattesa(QString());
            const QString perche = nonuscita(l, nome, tollerati);
            if (perche.isEmpty()) {
                r.esito = Esito::presa;
                return;
            }
            r.esito = Esito::nonuscita;
            r.causa = perche;
            offripdf(scrivi, r, maiuscola(perche));
            return;
        }
        // Moving: a page more, another state, other words of the printer.
        if (l.fase != prima.fase || l.impressioni != prima.impressioni || l.messaggio != prima.messaggio ||
            l.motivistampante != prima.motivistampante)
            fermo.restart();
        prima = l;
        const qint64 fermoda = fermo.elapsed();
        QString perche;
        if (fermoda >= fermoditroppo || box) perche = ferma(l, nome, provata, raggiunta);
        if (l.fermastampante || !raggiunta) tollerati.insert(l.messaggio);
        if (perche.isEmpty() && fermoda >= fermosenzaragione)
            perche = lastampante(nome) + QStringLiteral(" non ha ancora stampato: la stampa è in coda");
        int scelta = -1;
        if (box) {
            box->aggiorna(testoattesa(perche.isEmpty() ? lastampante(nome) + QStringLiteral(" sta stampando") : perche,
                                      l));
            scelta = box->servi(intervallo);
        } else if (!perche.isEmpty()) {
            if (dettaattesa) ui::mostraattesa(QString());
            dettaattesa = false;
            box = std::make_unique<ui::SceltaInAttesa>(testoattesa(perche, l), sceltestampa, ui::esclamazione,
                                                       ui::titoloapplicazione());
            scelta = box->servi(intervallo);
        } else {
            if (!dettaattesa && tempo.elapsed() >= 1000) {
                ui::mostraattesa(QStringLiteral("Stampa in corso sulla stampante ") + nome);
                dettaattesa = true;
            }
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < intervallo) {
                ui::serviattesa();
                QThread::msleep(10);
            }
        }
        if (scelta == sceltaattendi) {
            box->nascondi(sceltaattendi);
        } else if (scelta == sceltapdf || scelta == sceltarinuncia) {
            box.reset();
            servizio::annulla(r.lavoro, nome);
            r.esito = Esito::nonuscita;
            r.causa = QStringLiteral("la stampa è stata annullata");
            if (scelta == sceltapdf && salvainpdf(scrivi, r.file))
                salvato(QStringLiteral("La stampa è stata salvata nel file\r"), r.file, ui::informazione);
            return;
        }
    }
}

// The job sent to `nome` as the PDF file of its pages, and followed to its
// end at the printer.
Risultato inviaa(const ScrittorePdf& scrivi, const QString& nome, int copie) {
    Risultato r;
    r.stampante = nome;
    // The program waits on the server and the printer: the hourglass says so.
    ui::Clessidra clessidra;
    QTemporaryDir cartellatemporanea;
    const QString file = cartellatemporanea.filePath(QStringLiteral("stampa.pdf"));
    servizio::Invio invio;
    if (nome.isEmpty())
        invio.causa = QStringLiteral("nessuna stampante è stata scelta");
    else if (!cartellatemporanea.isValid() || !scrivi(file))
        invio.causa = QStringLiteral("la stampa non si è potuta preparare");
    else
        invio = servizio::invia(nome, file, ui::titoloapplicazione(), copie);
    r.lavoro = invio.lavoro;
    if (invio.lavoro > 0) {
        segui(scrivi, r, nome);
        return r;
    }
    r.esito = Esito::nonpresa;
    r.causa = invio.causa;
    if (!invio.risponde) {
        // Kept at once: the user may print it once the server answers.
        if (salvainpdf(scrivi, r.file))
            salvato(QStringLiteral("Il servizio di stampa non risponde: la stampa non è stata eseguita, "
                                   "ma è stata salvata nel file\r"),
                    r.file, ui::esclamazione);
        return r;
    }
    if (ui::messaggio(QStringLiteral("La stampa non è stata eseguita: ") + invio.causa +
                          QStringLiteral(".\rSalvare la stampa in un file PDF?"),
                      ui::sino, ui::esclamazione, ui::titoloapplicazione()) == ui::rsi &&
        salvainpdf(scrivi, r.file))
        salvato(QStringLiteral("La stampa è stata salvata nel file\r"), r.file, ui::informazione);
    return r;
}

Risultato stampante(const ScrittorePdf& scrivi, Modo m) {
    servizio::Elenco e;
    {
        ui::Clessidra clessidra;
        e = servizio::elenco();
    }
    if (!e.risponde || e.stampanti.empty()) return senzastampante(scrivi, e.risponde);
    QString nome = e.predefinita;
    int copie = 1;
    // No default printer (the one there was deleted): the user chooses, the
    // program never picks one by name.
    if (m == Modo::dialogo || nome.isEmpty()) {
        QPrinter pr(QPrinter::HighResolution);
        pr.setPageLayout(impaginazione());
        if (!nome.isEmpty()) pr.setPrinterName(nome);
        if (!ui::dialogostampante(pr)) return {Esito::annullata, {}, {}, {}, 0};
        if (pr.outputFormat() == QPrinter::PdfFormat && !pr.outputFileName().isEmpty()) {
            // "Stampa su file" of the dialog: the file is the print.
            Risultato r;
            r.file = pr.outputFileName();
            r.esito = scrivifile(scrivi, r.file) ? Esito::pdf : Esito::nonpresa;
            return r;
        }
        nome = pr.printerName();
        copie = pr.copyCount();
    }
    return inviaa(scrivi, nome, copie);
}

}  // namespace

void installadestinazione(Destinazione d) { destinazione = std::move(d); }

Risultato inviapdf(const ScrittorePdf& scrivi, Modo m) { return stampante(scrivi, m); }

Risultato invia(const Documento& d, Modo m) {
    if (!destinazione) return stampante([&d](const QString& file) { return scrivipdf(d, file); }, m);
    destinazione(d, m);
    return {Esito::presa, {}, {}, {}, 0};
}

QString salvainpdf(const Documento& d) {
    QString file;
    if (salvainpdf([&d](const QString& f) { return scrivipdf(d, f); }, file))
        salvato(QStringLiteral("La stampa è stata salvata nel file\r"), file, ui::informazione);
    return file;
}

int marginepunti() {
    // The printable area is laid out in whole points: 10 mm (28.35 points)
    // would become 28 points, 9.88 mm, so the margin is the next whole point.
    return int(std::ceil(marginemm * 72 / 25.4));
}

QPageLayout impaginazione() {
    // 10 mm all round, where printers still print: the reports' 95 columns
    // at the default 10-point font (570 points) pass the 537 points left
    // across and are narrowed to fit (disegnapagina).
    const double m = marginepunti();
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Point);
}

namespace {

// Measured at printer resolution, so the counts do not depend on the screen.
QFontMetricsF misure(const QString& nome, double dimensione) {
    static QImage campione = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(47244);  // 1200 dpi
        i.setDotsPerMeterY(47244);
        return i;
    }();
    return QFontMetricsF(carattere(nome, dimensione), &campione);
}

constexpr double puntiperdot = 72.0 / 1200;

}  // namespace

double passoriga(const QString& nome, double dimensione) {
    return misure(nome, dimensione).lineSpacing() * puntiperdot;
}

int colonneperriga(const QString& nome, double dimensione) {
    const double larghezza = impaginazione().paintRect(QPageLayout::Point).width();
    return int(larghezza / (misure(nome, dimensione).horizontalAdvance(QLatin1Char('0')) * puntiperdot));
}

int righeperpagina(const QString& nome, double dimensione) {
    const double altezza = impaginazione().paintRect(QPageLayout::Point).height();
    return std::max(1, int(altezza / passoriga(nome, dimensione)));
}

void disegnapagina(QPainter& p, const Documento& d, int pagina) {
    if (pagina < 0 || pagina >= int(d.pagine.size())) return;
    const double unita = p.device()->logicalDpiY() / 72.0;
    const QFont f = carattere(d.carattere, d.dimensione);
    p.setFont(f);
    p.setPen(Qt::black);
    const double passo = passoriga(d.carattere, d.dimensione) * unita;
    const QFontMetricsF metrica(f, p.device());
    const double ascesa = metrica.ascent();
    const QStringList& righe = d.pagine[pagina];
    // A page wider than the printable area (a report of 95 columns at 10
    // points on A4) is narrowed across, never cut; the line spacing stays.
    const QRectF area = impaginazione().paintRect(QPageLayout::Point);
    const double disponibile = area.width() * p.device()->logicalDpiX() / 72.0;
    double larghezza = 0;
    for (const QString& r : righe) larghezza = std::max(larghezza, metrica.horizontalAdvance(r));
    // A page of more lines than the height holds (the surface never makes
    // one) is pressed down to it, never drawn past the printable area.
    const double altezza = righe.size() * passo;
    const double alta = area.height() * p.device()->logicalDpiY() / 72.0;
    p.save();
    if (larghezza > disponibile || altezza > alta)
        p.scale(larghezza > disponibile ? disponibile / larghezza : 1.0, altezza > alta ? alta / altezza : 1.0);
    for (int i = 0; i < righe.size(); ++i) p.drawText(QPointF(0, ascesa + i * passo), righe[i]);
    p.restore();
}

bool scrivipdf(const Documento& d, const QString& file) {
    QPdfWriter pdf(file);
    if (!pdf.setPageLayout(impaginazione())) return false;
    pdf.setCreator(ui::titoloapplicazione());
    {
        QPainter p(&pdf);
        if (!p.isActive()) return false;
        for (int i = 0; i < int(d.pagine.size()); ++i) {
            if (i > 0) pdf.newPage();
            disegnapagina(p, d, i);
        }
    }
    return QFileInfo(file).size() > 0;
}

QString cartellapdf() {
    if (!cartella.isEmpty()) return cartella;
    // The user's documents folder where there is one; none is made for a
    // print, which then goes into the home folder.
    const QString c = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !c.isEmpty() && QFileInfo(c).isDir() ? c : QDir::homePath();
}

void impostacartellapdf(const QString& c) { cartella = c; }

}  // namespace stampa

// ---- the preview -----------------------------------------------------------

class FoglioAnteprima : public QWidget {
public:
    explicit FoglioAnteprima(const SuperficieStampa* s) : s_(s) {}

    // The sheet in screen pixels at the surface's zoom.
    QSize dimensione() const {
        const QRectF pagina = stampa::impaginazione().fullRect(QPageLayout::Point);
        const double scala = logicalDpiX() / 72.0 * s_->zoom() / 100.0;
        return QSize(int(pagina.width() * scala) + 2 * bordo, int(pagina.height() * scala) + 2 * bordo);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double z = s_->zoom() / 100.0;
        const QPageLayout l = stampa::impaginazione();
        const double unita = logicalDpiX() / 72.0;
        const QRectF foglio(bordo, bordo, l.fullRect(QPageLayout::Point).width() * unita * z,
                            l.fullRect(QPageLayout::Point).height() * unita * z);
        p.fillRect(foglio.translated(3, 3), Qt::darkGray);
        p.fillRect(foglio, Qt::white);
        p.translate(foglio.topLeft() + l.paintRect(QPageLayout::Point).topLeft() * unita * z);
        p.scale(z, z);
        p.setClipRect(QRectF(QPointF(0, 0), l.paintRect(QPageLayout::Point).size() * unita));
        stampa::disegnapagina(p, s_->documento(), s_->paginamostrata() - 1);
    }

private:
    static constexpr int bordo = 10;
    const SuperficieStampa* s_;
};

SuperficieStampa::SuperficieStampa(QWidget* parent) : QScrollArea(parent), foglio_(new FoglioAnteprima(this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(foglio_);
    aggiornafoglio();
}

void SuperficieStampa::iniziadocumento() {
    documento_.pagine.assign(1, QStringList());
    esito_ = {};
    aperto_ = true;
    paginamostrata_ = 1;
    aggiornafoglio();
}

void SuperficieStampa::impostacarattere(const QString& nome) {
    documento_.carattere = nome;
    righeperpagina_ = 0;
}

void SuperficieStampa::impostadimensione(double punti) {
    if (punti <= 0) return;
    documento_.dimensione = stampa::dimensionestampabile(punti);
    righeperpagina_ = 0;
}

int SuperficieStampa::righeperpagina() {
    if (righeperpagina_ == 0) righeperpagina_ = stampa::righeperpagina(documento_.carattere, documento_.dimensione);
    return righeperpagina_;
}

void SuperficieStampa::scriviriga(const QString& testo) {
    if (documento_.pagine.empty()) documento_.pagine.emplace_back();
    if (documento_.pagine.back().size() >= righeperpagina()) documento_.pagine.emplace_back();
    documento_.pagine.back().append(testo);
}

void SuperficieStampa::scrivirighe(const QStringList& righe) {
    const qsizetype massimo = righeperpagina();
    if (documento_.pagine.empty()) documento_.pagine.emplace_back();
    for (qsizetype da = 0; da < righe.size();) {
        if (documento_.pagine.back().size() >= massimo) documento_.pagine.emplace_back();
        QStringList& pagina = documento_.pagine.back();
        const qsizetype n = std::min(massimo - pagina.size(), righe.size() - da);
        if (pagina.isEmpty() && n == righe.size())
            pagina = righe;
        else
            pagina.append(righe.mid(da, n));
        da += n;
    }
}

void SuperficieStampa::nuovapagina() { documento_.pagine.emplace_back(); }

void SuperficieStampa::finedocumento() {
    if (documento_.pagine.empty()) documento_.pagine.emplace_back();
    const bool eraaperto = aperto_;
    aperto_ = false;
    aggiornafoglio();
    if (eraaperto && !anteprima_) esito_ = stampa::invia(documento_, stampa::Modo::predefinita);
}

void SuperficieStampa::impostapaginamostrata(int pagina) {
    paginamostrata_ = std::clamp(pagina, 1, std::max(1, numeropagine()));
    foglio_->update();
}

void SuperficieStampa::impostazoom(int percento) {
    zoom_ = std::clamp(percento, 0, 500);
    aggiornafoglio();
    emit zoomcambiato();
}

void SuperficieStampa::stampa() { esito_ = stampa::invia(documento_, stampa::Modo::predefinita); }

void SuperficieStampa::stampaconfinestra() { esito_ = stampa::invia(documento_, stampa::Modo::dialogo); }

void SuperficieStampa::aggiornafoglio() {
    foglio_->resize(foglio_->dimensione());
    foglio_->update();
}
