/*
 * Loads seven numbering counters into read-only fields, lets the user unlock them, and writes back
 * those that changed. The value read into each field is kept beside it in `letti_`; on "OK" the
 * differences go to `registracontatori` with both the new and the read value, so that a counter
 * moved by someone else is noticed under lock before a write. Reads and writes pass through the
 * shared `bufprr`, `bufprw` and `statoisam`, so a result has to be taken out before the next
 * archive call. A conflict or an error keeps the window open; otherwise "OK" closes it.
 */
#include "companies/progres.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "archives/archivi.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"

namespace {

// `controllo` becomes the field's object name, `didascalia` the label above it, and `nome` is the
// record key used for reading and storing.
struct Contatore {
    const char* controllo;
    const char* didascalia;
    const char* nome;
};
// In the order the window reads and writes them.
const Contatore contatori[7] = {
    {"prot", "Prot.", "prot1"},       {"fv", "Fattura", "fv1"},      {"bv", "Bolla vend.", "bv"},
    {"co", "Conf.ord.", "co"},        {"rr", "Corrisp.", "co1"},     {"ord", "Ordine forn.", "or"},
    {"bc", "Bolla carico", "bc"},
};
// Left to right on the window.
const int colonna[7] = {0, 1, 3, 2, 4, 5, 6};

// The record is left in the shared `bufprr`, so the caller must use it before calling again.
// `posizione` only goes along with the error report.
void leggi(const char* nome, qint16 posizione) {
    QString trovata, chiave;
    statoisam = VmxGet(hpr, 0, 1, QString::fromLatin1(nome), trovata, chiave, bufprr);
    erroriarchivi(5, 4, posizione);
}

}  // namespace

qint32 valoreprogressivo(double valore) {
    const double r = std::nearbyint(valore);  // the default rounding: halves to even
    // Written as a negated test so that NaN also gives 0; `r < 0` would let it through to the
    // cast. The range is settled before the cast because converting a double too large for the
    // integer is undefined. So 2.5 gives 2, 3.5 gives 4, -7 gives 0 and 3000000000 gives
    // 2147483647.
    if (!(r >= 0)) return 0;
    return r >= 2147483647.0 ? 2147483647 : qint32(r);
}

QString mesestampato(const QString& testo) {
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    // The number indexes `mesi` directly, so the range test guards the array. "03" gives
    // `mesi[3]`; "13", "0" and an empty text give an empty string.
    return ok && n >= 1 && n <= 12 ? mesi[n] : QString();
}

Progres::Progres(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PROGRES"));
    setWindowTitle(QStringLiteral("Progressivi contabili"));
    auto* g = new QGridLayout(this);
    // Index `i` ties `contatori`, `campi_` and `letti_` together. `colonna` changes only where a
    // field stands: "bv", index 2, goes to column 3 and "co", index 3, to column 2.
    for (int i = 0; i < 7; ++i) {
        auto* didascalia = new QLabel(QString::fromUtf8(contatori[i].didascalia), this);
        didascalia->setAlignment(Qt::AlignCenter);
        auto* c = new controlli::CampoNumerico(this);
        c->setObjectName(QString::fromLatin1(contatori[i].controllo));
        // The counter's 32-bit range; a digit beyond it is refused with a beep.
        c->impostacifre(10, 0);
        c->impostalimiti(0, 2147483647);
        c->setReadOnly(true);
        c->setBackgroundRole(QPalette::Button);
        c->setAutoFillBackground(true);
        c->setStyleSheet(QStringLiteral("background: palette(button);"));
        c->setMinimumWidth(80);
        g->addWidget(didascalia, 0, colonna[i]);
        g->addWidget(c, 1, colonna[i]);
        campi_[i] = c;
    }
    // The heading names the two registers in a fixed-pitch font; each month
    // stands under its register's name: "Iva acquisti" from the second
    // character, "Iva vendite" from the thirtieth.
    const QString titolo = QStringLiteral(" Iva acquisti                Iva vendite       ");
    auto* intestazione = new QLabel(titolo, this);
    const QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    intestazione->setFont(fisso);
    const QFontMetrics fm(fisso);
    const int inizioria = fm.horizontalAdvance(titolo.left(1));
    const int inizioriv = fm.horizontalAdvance(titolo.left(titolo.indexOf(QStringLiteral("Iva vendite"))));
    const int larghezza = fm.horizontalAdvance(QStringLiteral("Settembre ")) + 8;
    ria = new QLabel(this);
    riv = new QLabel(this);
    ria->setObjectName(QStringLiteral("ria"));
    riv->setObjectName(QStringLiteral("riv"));
    for (QLabel* l : {ria, riv}) {
        l->setFont(fisso);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setFixedWidth(larghezza);
    }
    g->addWidget(intestazione, 2, 0, 1, 4);
    auto* mesiriga = new QHBoxLayout;
    mesiriga->setSpacing(0);
    mesiriga->addSpacing(inizioria);
    mesiriga->addWidget(ria);
    // The space left between the end of the first box and the start of the second heading. With
    // characters 8 pixels wide the headings start at 8 and 232 and a box takes 88, which leaves
    // 136; the minimum of 4 keeps the boxes apart.
    mesiriga->addSpacing(std::max(4, inizioriv - inizioria - larghezza));
    mesiriga->addWidget(riv);
    mesiriga->addStretch();
    g->addLayout(mesiriga, 3, 0, 1, 4);

    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("&Variazione"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("OK"));
    Command2->setDefault(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    g->addLayout(pulsanti, 3, 4, 1, 3);
    // Tab goes left to right, as the fields stand.
    std::array<QWidget*, 7> ordine{};
    for (int i = 0; i < 7; ++i) ordine[colonna[i]] = campi_[i];
    for (int i = 1; i < 7; ++i) setTabOrder(ordine[i - 1], ordine[i]);
    setTabOrder(ordine[6], Command1);
    setTabOrder(Command1, Command2);
    controlli::ordinedato(this);
    connect(Command1, &QPushButton::clicked, this, &Progres::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Progres::Command2_Click);
    // Enter is "OK", after the field is left; Escape closes and stores nothing.
    controlli::tastipredefiniti(this, Command2, nullptr);
    controlli::escapesenzaannulla(this, true);

    leggicontatori();
    leggi("regia1", 1386);
    // Taken before the next `leggi`, which reads into the same buffer.
    ria->setText(mesestampato(bufprr.testo));
    leggi("regiv1", 1395);
    riv->setText(mesestampato(bufprr.testo));
}

void Progres::leggicontatori() {
    for (int i = 0; i < 7; ++i) {
        leggi(contatori[i].nome, 1377);
        campi_[i]->impostavalore(bufprr.valore);
        // Taken from the field, through the same conversion `Command2_Click` applies, so a field
        // nobody touched compares equal and is not stored.
        letti_[i] = valoreprogressivo(campi_[i]->valore());
    }
}

void Progres::Command1_Click() {
    for (auto* c : campi_) {
        c->setReadOnly(false);
        c->setStyleSheet(QString());
    }
    // The disabled button is also the record that editing is on: `Command2_Click` tests it to
    // decide whether there is anything to store.
    Command1->setEnabled(false);
    Command2->setFocus();
}

void Progres::Command2_Click() {
    if (!Command1->isEnabled()) {
        // A counter is stored as it shows, or not at all.
        for (auto* c : campi_)
            if (c->testorifiutato()) {
                ui::beep();
                c->setFocus();
                return;
            }
        std::map<QString, qint32> cambiati, letti;
        for (int i = 0; i < 7; ++i) {
            const qint32 valore = valoreprogressivo(campi_[i]->valore());
            // An untouched counter is neither locked nor written, so its moving elsewhere is no
            // conflict. If "fv1" was read as 120 and now shows 125, `cambiati` gets 125 and
            // `letti` gets 120. With no change both maps stay empty and the window simply closes.
            if (valore == letti_[i]) continue;
            cambiati[QString::fromLatin1(contatori[i].nome)] = valore;
            letti[QString::fromLatin1(contatori[i].nome)] = letti_[i];
        }
        const EsitoContatori esito = registracontatori(cambiati, letti, 1335, 1336);
        if (esito == EsitoContatori::cambiati) {
            controlli::rifiuto(QStringLiteral(
                "I progressivi sono stati modificati da un'altra postazione: vengono letti di nuovo"));
            // Replaces the typed values and renews `letti_`, so the next "OK" compares with the
            // fresh values. The fields stay editable.
            leggicontatori();
            return;
        }
        // A failure was reported: what was typed stays, to be stored again.
        if (esito == EsitoContatori::errore) return;
    }
    close();
}

EsitoContatori registracontatori(const std::map<QString, qint32>& valori, const std::map<QString, qint32>& letti,
                                 qint16 posizionelettura, qint16 posizionescrittura) {
    if (valori.empty()) return EsitoContatori::registrati;
    // In key order, as every taker of several counters locks them.
    std::vector<QString> chiavi;
    // A `std::map` is walked in key order, so the list needs no sorting.
    for (const auto& [nome, valore] : valori) chiavi.push_back(nome);
    std::size_t presi = 0;
    const auto rilascia = [&] {
        // The status is put back after the unlocks, because the callers below still test or report
        // it. `presi` counts the keys locked, from the start of the list; zeroing it makes a
        // second call do nothing.
        const qint16 stato = statoisam;
        for (std::size_t k = 0; k < presi; ++k) VmxUnlock(hpr, chiavi[k]);
        presi = 0;
        statoisam = stato;
    };
    statoisam = bloccarecords(hpr, chiavi, presi);
    std::map<QString, QString> testi;
    bool mossi = false;
    for (std::size_t k = 0; statoisam == 0 && k < chiavi.size(); ++k) {
        QString trovata, primaria;
        statoisam = VmxGet(hpr, 0, 1, chiavi[k], trovata, primaria, bufprr);
        if (statoisam != 0) break;
        // The text is kept for the write below, which stores text and value together.
        testi[chiavi[k]] = bufprr.testo;
        const auto l = letti.find(chiavi[k]);
        // If the caller read 120 and the record now holds 121, the whole store is given up. A name
        // absent from `letti` is not compared.
        if (l != letti.end() && l->second != bufprr.valore) mossi = true;
    }
    if (statoisam != 0) {
        rilascia();
        erroriarchivi(5, 4, posizionelettura);
        return EsitoContatori::errore;
    }
    if (mossi) {
        rilascia();
        return EsitoContatori::cambiati;
    }
    // All of them or none.
    statoisam = VmxBeginTrans({hpr});
    if (statoisam != 0) {
        rilascia();
        erroriarchivi(4, 4, posizionescrittura);
        return EsitoContatori::errore;
    }
    for (const QString& nome : chiavi) {
        bufprw.testo = testi[nome];
        bufprw.valore = valori.at(nome);
        statoisam = VmxPut(hpr, nome, bufprw, 2);
        // The first failure ends the loop, and its status survives `rilascia` to choose between
        // commit and rollback.
        if (statoisam != 0) break;
    }
    // Released with the end of the transaction, before a report is shown.
    rilascia();
    if (statoisam == 0) {
        statoisam = VmxCommitTrans();
    } else {
        // The rollback must not hide the status of the failed write, which leads to the report
        // below. A failed commit reaches the same report.
        const qint16 stato = statoisam;
        VmxRollbackTrans();
        statoisam = stato;
    }
    if (statoisam != 0) {
        erroriarchivi(4, 4, posizionescrittura);
        return EsitoContatori::errore;
    }
    return EsitoContatori::registrati;
}
