// Input box, file, colour, font and printer dialogs, clipboard, pointer,
// outside programs and the program directory: each goes to the installed
// responder in tests and to Qt otherwise.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QImage>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QTranslator>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <functional>

#include "platform/file/filecartella.h"
#include "platform/ui/ui.h"

namespace ui {
namespace {
// Puts one plain function in front of each question or desktop service the program needs. The
// dialog calls follow one path: they announce themselves through domandaintransazione, let an
// installed responder answer, and show a Qt window only when a QApplication exists. With neither,
// a dialog call gives the same result as a cancel, while a program start counts as done. Outside
// programs all pass through avvia, which tells the user when a start fails. Two file-level values
// persist between calls: the fixed program folder and whether impostapuntatore has its hourglass
// up.
bool finestre() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Empty means not set: cartellaprogramma then answers with the executable's own folder.
QString cartellafissa;
// True while the override cursor pushed by impostapuntatore is in place. Clessidra objects push
// their own and leave this alone.
bool clessidraattiva = false;

// A small font dialog of our own: Qt's has no colour, the notes need one.
class DialogoCarattere : public QDialog {
public:
    explicit DialogoCarattere(const Carattere& c) : QDialog(QApplication::activeWindow()), colore_(c.colore) {
        setWindowTitle(QStringLiteral("Carattere"));
        auto* forma = new QFormLayout(this);
        nome_ = new QFontComboBox(this);
        // An empty name leaves the combo box on its own initial font, and valore reads the name
        // from the box in any case, so accepting the dialog fills it in.
        if (!c.nome.isEmpty()) nome_->setCurrentFont(QFont(c.nome));
        dimensione_ = new QComboBox(this);
        dimensione_->setEditable(true);
        // A size typed stays as typed: "1" is not completed to "10".
        dimensione_->setCompleter(nullptr);
        for (int d : QFontDatabase::standardSizes()) dimensione_->addItem(QString::number(d));
        // Written the Italian way, as valore first tries to read it: 10.5 shows as "10,5". A size
        // of zero or less leaves the field blank, which valore takes as no change.
        dimensione_->setCurrentText(c.dimensione > 0 ? QLocale(QLocale::Italian).toString(c.dimensione) : QString());
        grassetto_ = new QCheckBox(QStringLiteral("Grassetto"), this);
        corsivo_ = new QCheckBox(QStringLiteral("Corsivo"), this);
        barrato_ = new QCheckBox(QStringLiteral("Barrato"), this);
        sottolineato_ = new QCheckBox(QStringLiteral("Sottolineato"), this);
        grassetto_->setChecked(c.grassetto);
        corsivo_->setChecked(c.corsivo);
        barrato_->setChecked(c.barrato);
        sottolineato_->setChecked(c.sottolineato);
        tasto_ = new QPushButton(this);
        mostracolore();
        connect(tasto_, &QPushButton::clicked, this, [this] {
            // A cancelled colour dialog returns an invalid colour, so the colour chosen before
            // stays.
            QColor n = QColorDialog::getColor(colore_, this);
            if (n.isValid()) colore_ = n;
            mostracolore();
        });
        forma->addRow(QStringLiteral("Carattere:"), nome_);
        forma->addRow(QStringLiteral("Dimensione:"), dimensione_);
        forma->addRow(grassetto_);
        forma->addRow(corsivo_);
        forma->addRow(barrato_);
        forma->addRow(sottolineato_);
        forma->addRow(QStringLiteral("Colore:"), tasto_);
        auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // Named here by hand, so the word does not depend on a Qt translation having been loaded.
        bottoni->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
        connect(bottoni, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(bottoni, &QDialogButtonBox::rejected, this, &QDialog::reject);
        forma->addRow(bottoni);
    }
    // Starts from a copy of the font passed in, so whatever the dialog cannot read, such as a
    // blank size, keeps its earlier value.
    Carattere valore(const Carattere& prima) const {
        Carattere c = prima;
        c.nome = nome_->currentFont().family();
        bool ok = false;
        double d = QLocale(QLocale::Italian).toDouble(dimensione_->currentText(), &ok);
        // "10,5" is read by the Italian locale. "10.5" is refused there, the point being its
        // thousands separator, and is read on this second try.
        if (!ok) d = dimensione_->currentText().toDouble(&ok);
        // Zero, negative sizes and anything from 1000 up are ignored without a message, and the
        // earlier size stays.
        if (ok && d > 0 && d < 1000) c.dimensione = d;
        c.grassetto = grassetto_->isChecked();
        c.corsivo = corsivo_->isChecked();
        c.barrato = barrato_->isChecked();
        c.sottolineato = sottolineato_->isChecked();
        c.colore = colore_;
        return c;
    }

private:
    void mostracolore() {
        // The button's face is the colour sample. name() gives the form #rrggbb, so any
        // transparency does not show.
        tasto_->setStyleSheet(QStringLiteral("background-color: %1").arg(colore_.name()));
    }
    QFontComboBox* nome_;
    QComboBox* dimensione_;
    QCheckBox *grassetto_, *corsivo_, *barrato_, *sottolineato_;
    QPushButton* tasto_;
    // Changed only by a confirmed colour dialog; the button merely displays it, and valore reads
    // it from here.
    QColor colore_;
};

// The first program of the list that is installed.
QString trovaprogramma(const QStringList& nomi) {
    // The order of the list is the order of preference; an empty result means none was found.
    for (const auto& n : nomi) {
        QString p = QStandardPaths::findExecutable(n);
        if (!p.isEmpty()) return p;
    }
    return {};
}
}  // namespace

// A cancel and a confirmed empty text both return an empty string, so a caller that must tell them
// apart has to pass annullato, which may be null.
QString inputbox(const QString& richiesta, const QString& titolo, const QString& predefinito, bool* annullato) {
    domandaintransazione(QStringLiteral("input box [%1] %2").arg(titolo, richiesta));
    // Stays without a value on a cancel, and also when there is neither a responder nor a
    // graphical application.
    std::optional<QString> r;
    if (auto* risp = risponditoreinstallato()) {
        r = risp->inputbox({richiesta, titolo, predefinito});
    } else if (finestre()) {
        bool ok = false;
        QString t = QInputDialog::getText(QApplication::activeWindow(), titolo.isEmpty() ? titoloapplicazione() : titolo,
                                          richiesta, QLineEdit::Normal, predefinito, &ok);
        if (ok) r = t;
    }
    if (annullato) *annullato = !r.has_value();
    return r.value_or(QString());
}

// Turns a "description|patterns|description|patterns" text into Qt's entries. "Testi
// (*.txt)|*.txt;*.csv" splits in two, the semicolon becomes a space, the old parenthesis is cut
// from the description, and the result is "Testi (*.txt *.csv)".
QStringList filtriqt(const QString& filtro) {
    QStringList parti = filtro.split('|');
    QStringList out;
    // Goes by pairs: a last description without patterns is dropped, so "A|*.a|B" gives one entry
    // and an empty filter gives none.
    for (int i = 0; i + 1 < parti.size(); i += 2) {
        QString descrizione = parti[i].trimmed();
        // Qt reads the patterns from the last "(...)" of each entry.
        QString modelli = parti[i + 1].trimmed().replace(';', ' ');
        // Only the last parenthesis is cut, so "Foto (colore) (*.png)" keeps "Foto (colore)" as
        // its description.
        int aperta = descrizione.lastIndexOf('(');
        if (aperta >= 0) descrizione = descrizione.left(aperta).trimmed();
        out << QStringLiteral("%1 (%2)").arg(descrizione, modelli).trimmed();
    }
    return out;
}

// Returns the chosen path, or an empty string when the dialog is cancelled or cannot be shown.
QString dialogofile(const DialogoFile& d) {
    domandaintransazione(QStringLiteral("dialogo file [%1]").arg(d.titolo));
    if (auto* risp = risponditoreinstallato()) return risp->dialogofile(d).value_or(QString());
    if (!finestre()) return {};
    const QStringList filtri = filtriqt(d.filtro);
    QFileDialog dlg(QApplication::activeWindow(), d.titolo, d.cartellainiziale, filtri.join(QStringLiteral(";;")));
    // The program's own dialog, not the desktop's: it speaks the program's
    // Italian (its places and columns too, which a desktop in another
    // language would give in its own), and every control in it is Qt's.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(d.salvataggio ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet; opening takes only a file that is
    // there.
    dlg.setFileMode(d.salvataggio ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // indicefiltro counts from 1. Zero, or a number past the list, leaves the dialog on its
    // initial filter.
    if (d.indicefiltro >= 1 && d.indicefiltro <= filtri.size()) dlg.selectNameFilter(filtri[d.indicefiltro - 1]);
    if (!d.nomefile.isEmpty()) dlg.selectFile(d.nomefile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front();
}

// On a cancel the starting colour comes back, so the result can be assigned directly; confermato,
// when given, tells whether the user really chose.
QColor dialogocolore(const QColor& iniziale, bool* confermato) {
    domandaintransazione(QStringLiteral("dialogo colore"));
    std::optional<QColor> r;
    if (auto* risp = risponditoreinstallato()) {
        r = risp->dialogocolore(iniziale);
    } else if (finestre()) {
        QColor c = QColorDialog::getColor(iniziale, QApplication::activeWindow());
        if (c.isValid()) r = c;
    }
    if (confermato) *confermato = r.has_value();
    return r.value_or(iniziale);
}

// The font is both input and output: it is overwritten only when the answer is a confirmation, and
// is untouched when this returns false.
bool dialogocarattere(Carattere& c) {
    domandaintransazione(QStringLiteral("dialogo carattere"));
    std::optional<Carattere> r;
    if (auto* risp = risponditoreinstallato()) {
        r = risp->dialogocarattere(c);
    } else if (finestre()) {
        DialogoCarattere dlg(c);
        if (dlg.exec() == QDialog::Accepted) r = dlg.valore(c);
    }
    if (!r) return false;
    c = *r;
    return true;
}

// The printer is passed by reference because the dialog writes the user's choices into it; the
// result only says whether they were confirmed.
bool dialogostampante(QPrinter& stampante) {
    domandaintransazione(QStringLiteral("dialogo stampante"));
    if (auto* risp = risponditoreinstallato()) return risp->dialogostampante(stampante);
    if (!finestre()) return false;
    QPrintDialog dlg(&stampante, QApplication::activeWindow());
    return dlg.exec() == QDialog::Accepted;
}

QString appunti() {
    if (auto* risp = risponditoreinstallato()) return risp->appunti();
    if (!finestre()) return {};
    return QApplication::clipboard()->text();
}

void impostaappunti(const QString& testo) {
    if (auto* risp = risponditoreinstallato()) return risp->impostaappunti(testo);
    if (finestre()) QApplication::clipboard()->setText(testo);
}

void impostaappuntiimmagine(const QImage& immagine) {
    if (auto* risp = risponditoreinstallato()) return risp->impostaappuntiimmagine(immagine);
    if (finestre()) QApplication::clipboard()->setImage(immagine);
}

void impostapuntatore(Puntatore p) {
    if (auto* risp = risponditoreinstallato()) return risp->impostapuntatore(p);
    if (!finestre()) return;
    // One override at most, so that any number of hourglass calls is undone by
    // one normal pointer, as with the classic pointer property.
    if (p == clessidra && !clessidraattiva) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        clessidraattiva = true;
    } else if (p == normale && clessidraattiva) {
        // Pops only what this function pushed. The override cursors form one stack shared with
        // Clessidra, so restoring without the flag could take away the hourglass of a running
        // Clessidra. Two clessidra calls and one normale make one push and one pop.
        QApplication::restoreOverrideCursor();
        clessidraattiva = false;
    }
}

// A program without a graphical application (a tool, a benchmark) has no
// pointer to change.
static bool conpuntatore() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
// Each object pushes its own override, so nested ones keep the hourglass up until the outermost is
// destroyed. The responder is not asked.
Clessidra::Clessidra() {
    if (conpuntatore()) QApplication::setOverrideCursor(Qt::WaitCursor);
}
Clessidra::~Clessidra() {
    if (conpuntatore()) QApplication::restoreOverrideCursor();
}

namespace {

// Starts an outside program (the responder's stand-in under test); a start
// that fails is told, since nothing else would show.
void avvia(const Avvio& a, const std::function<bool()>& reale, const QString& errore) {
    auto* risp = risponditoreinstallato();
    // A responder's answer decides alone. Without one, a program that has no windows counts the
    // start as done, so no box is attempted; otherwise the real start runs, and the message
    // appears only if it returns false.
    if (risp ? risp->avvia(a) : !finestre() || reale()) return;
    messaggio(errore, ok, esclamazione, titoloapplicazione());
}

}  // namespace

void avviacalcolatrice() {
    avvia({calcolatrice, {}}, [] {
        const QString p = trovaprogramma({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                          QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"),
                                          QStringLiteral("mate-calc"), QStringLiteral("xcalc")});
        // When none of the programs is installed the start counts as failed, which makes avvia
        // show the message.
        return !p.isEmpty() && QProcess::startDetached(p, {});
    }, QStringLiteral("Impossibile avviare la calcolatrice"));
}

void apriindirizzo(const QString& url) {
    // Capturing the address by reference is enough, since avvia calls the function before it
    // returns.
    avvia({browser, url}, [&url] { return QDesktopServices::openUrl(QUrl(url)); },
          QStringLiteral("Impossibile aprire l'indirizzo ") + url);
}

// Gives the address to open for a help topic: the file itself without a topic, otherwise a small
// redirect page, or the file with its fragment if that page cannot be written.
QUrl indirizzoguida(const QString& file, const QString& argomento) {
    QUrl indirizzo = QUrl::fromLocalFile(file);
    if (argomento.isEmpty()) return indirizzo;
    indirizzo.setFragment(argomento);
    // Some launchers (xdg-open outside a desktop session among them) drop
    // the "#topic" of a file's address: a small page of our own, whose name
    // holds the topic, takes the browser on to it.
    QString nome;
    // Only letters, digits and "-" survive, so a topic cannot add a folder to the path:
    // "fatture/nuova 2" becomes "fatture_nuova_2". Topics that differ only in replaced characters
    // share a page, which is rewritten at each call.
    for (QChar c : argomento) nome += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
    const QString pagina = QDir::tempPath() + QStringLiteral("/vesko-guida-") + nome + QStringLiteral(".html");
    // Two encodings in this order: percent-encoding for the address, then HTML escaping because it
    // stands inside quoted attributes, where a bare "&" or quote would break the page.
    const QString destinazione = QString::fromLatin1(indirizzo.toEncoded()).toHtmlEscaped();
    const QString testo = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                         "<meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                                         "<title>Guida di Vesko</title></head>\n"
                                         "<body><a href=\"%1\">Guida di Vesko</a></body></html>\n")
                              .arg(destinazione);
    // Replaced as every file the program replaces: never through a link
    // someone left under its name in the shared temporary folder.
    if (!scriviintero(pagina, testo.toUtf8())) return indirizzo;
    return QUrl::fromLocalFile(pagina);
}

void apriguida(const QString& file, const QString& argomento) {
    avvia({guida, argomento.isEmpty() ? file : file + QLatin1Char('#') + argomento},
          [&file, &argomento] {
              // The check comes first so that a missing guide ends in the message, and no redirect
              // page is written for it.
              return QFileInfo::exists(file) && QDesktopServices::openUrl(indirizzoguida(file, argomento));
          },
          QStringLiteral("Impossibile aprire la guida"));
}

void parlaitaliano() {
    static bool fatto = false;
    // A call made before the application object exists does nothing and does not count, so a later
    // one can still do the work.
    if (fatto || !QCoreApplication::instance()) return;
    fatto = true;
    // Must come before the load below: QLocale() there means this default, and it decides which
    // qtbase translation is looked for.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(t);
    else
        delete t;
}

QString cartellaprogramma() {
    if (!cartellafissa.isEmpty()) return cartellafissa;
    return QCoreApplication::applicationDirPath();
}

void impostacartellaprogramma(const QString& cartella) {
    // Trailing slashes are removed so that callers can append "/name": "/opt/dati/" becomes
    // "/opt/dati", while "/" alone is kept. An empty text restores the executable's folder.
    cartellafissa = cartella;
    while (cartellafissa.size() > 1 && cartellafissa.endsWith('/')) cartellafissa.chop(1);
}

}  // namespace ui
