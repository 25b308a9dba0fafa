// The registry of windows by name and the services of the main window that
// other windows call without holding it.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "shell/registro.h"

#include "platform/controls/finestre.h"

#include "archives/variabili.h"
#include "platform/controls/menumodifica.h"

namespace {
QMap<QString, CreaFinestra>& fabbriche() {
    static QMap<QString, CreaFinestra> m;
    return m;
}
QMap<QString, QPointer<QWidget>>& caricate() {
    static QMap<QString, QPointer<QWidget>> m;
    return m;
}
QMap<int, QString>& pannelli() {
    static QMap<int, QString> m;
    return m;
}
std::function<void(int)> terminazione;
bool terminato = false;
// The main window the services act on (impostaprincipale).
FinestraServita* servita = nullptr;
bool notacreditofornitore = true;
std::function<void()> cercaricavi;
std::function<bool()> controllaarchivi;
}  // namespace

void impostaprincipale(FinestraServita* p) { servita = p; }
bool notacreditoabilitato() { return notacreditofornitore; }
void ricercacontoricavi() {
    if (cercaricavi) cercaricavi();
}
bool archiviutilizzabili() { return !controllaarchivi || controllaarchivi(); }

void registrafinestra(const QString& nome, CreaFinestra crea) {
    fabbriche()[nome] = std::move(crea);
    if (servita) servita->aggiornavoci();
}

bool finestraregistrata(const QString& nome) { return fabbriche().contains(nome); }

QStringList finestreregistrate() { return fabbriche().keys(); }

QWidget* finestracaricata(const QString& nome) {
    auto it = caricate().find(nome);
    return it == caricate().end() ? nullptr : it->data();
}

QWidget* caricafinestra(const QString& nome) {
    if (QWidget* w = finestracaricata(nome)) return w;
    auto it = fabbriche().find(nome);
    if (it == fabbriche().end()) return nullptr;
    QWidget* w = (*it)();
    if (w) {
        w->setObjectName(nome);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Every edit field of a loaded window offers the shared edit menu.
        controlli::installamenumodifica(w);
        caricate()[nome] = w;
    }
    return w;
}

void mostradocumento(const QString& chiave) {
    const QString visore = QStringLiteral("VISDOC1");
    if (chiave.isEmpty() || !finestraregistrata(visore)) return;
    documentodamostrare = chiave;
    QWidget* w = caricafinestra(visore);
    if (!w) return;
    for (const char* procedura : {"azzeravisdoc1", "visualvisdoc1"})
        if (w->metaObject()->indexOfMethod(QByteArray(procedura) + "()") >= 0) QMetaObject::invokeMethod(w, procedura);
    // A key no longer in the archive closes the viewer.
    if (finestracaricata(visore)) mostrafinestra(visore, Schema::figliasemplice);
}

QMap<QString, QWidget*> finestrecaricate() {
    QMap<QString, QWidget*> m;
    for (auto it = caricate().cbegin(); it != caricate().cend(); ++it)
        if (*it) m.insert(it.key(), it->data());
    return m;
}

void azzeraregistro() {
    fabbriche().clear();
    caricate().clear();
    pannelli().clear();
    notacreditofornitore = true;
    cercaricavi = nullptr;
    controllaarchivi = nullptr;
}

void impostapannello(int pannello, const QString& testo) {
    pannelli()[pannello] = testo;
    if (servita) servita->aggiornapannello(pannello, testo);
    // The key hint belongs to the control with the focus: it shows again
    // when the focus comes back to it.
    if (pannello == 2) controlli::suggerimentomostrato(testo);
}
QString testopannello(int pannello) { return pannelli().value(pannello); }
void puliscistato() { impostapannello(2, QString()); }
void statoricercaf5() { impostapannello(2, QStringLiteral("F5 ricerca facilitata")); }
void statoricercaf5f6() { impostapannello(2, QStringLiteral("F5 F6 ricerca facilitata")); }

bool finestranascosta(const QWidget* w) {
    // A child window's visible flag is its frame's: a minimized frame stays
    // shown, a hidden window hides its frame.
    auto* cornice = qobject_cast<const QMdiSubWindow*>(w->parentWidget());
    return cornice ? cornice->isHidden() : w->isHidden();
}

int contafinestre() {
    int n = servita && servita->visibile() ? 1 : 0;
    for (QWidget* w : finestrecaricate())
        if (!finestranascosta(w)) ++n;
    return n;
}

QWidget* mostrafinestra(const QString& nome, Schema schema, int varianti) {
    return servita ? servita->mostra(nome, schema, varianti) : nullptr;
}

void abilitanotacreditofornitore(bool abilitata) {
    notacreditofornitore = abilitata;
    if (servita) servita->aggiornavoci();
}

void applicaparametri() {
    if (servita) servita->applicaparametri();
}

void registracercacontoricavi(std::function<void()> cerca) { cercaricavi = std::move(cerca); }
void registracontrolloarchivi(std::function<bool()> controllo) { controllaarchivi = std::move(controllo); }
QMenu* menumodifica() { return controlli::menumodifica(); }
QMenu* menugrafico() { return servita ? servita->menugrafico() : nullptr; }

void terminasubito(int codice) {
    terminato = true;
    if (terminazione) {
        terminazione(codice);
        return;
    }
    // Every event loop (a modal window's among them) returns; main() then
    // leaves without running the exit steps.
    QCoreApplication::exit(codice);
}
bool programmaterminato() { return terminato; }
void impostaterminazione(std::function<void(int)> f) {
    terminazione = std::move(f);
    terminato = false;
}
