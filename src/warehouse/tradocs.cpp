#include "warehouse/tradocs.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "admin/finanno.h"
#include "admin/manutenzione.h"
#include "admin/ordineriporti.h"
#include "admin/registroaziende.h"
#include "archives/archivi.h"
#include "archives/date.h"
#include "archives/progressivi.h"
#include "archives/variabili.h"
#include "documents/conversione.h"
#include "documents/docsosp.h"
#include "documents/posta.h"
#include "documents/tipi.h"
#include "platform/controls/finestre.h"
#include "platform/ui/ui.h"
#include "warehouse/ricostruzione.h"

namespace {

const QString contatorexx = QStringLiteral("xx");
const QString recordesercizio = QStringLiteral("1");

struct Passaggio {
    qint16 chiave;       // the number key walked
    qint16 aperto;       // the open documents' kind in the open-documents list
    qint16 lettura;      // open and read of the previous "xx" (archive 12)
    qint16 contatore;    // read of counter "xx"; its write at the next
};
constexpr Passaggio passaggioconferme{2, sospesiconferme, posizioneconfermetradocs, 2305};
constexpr Passaggio passaggioordini{10, sospesiordini, posizioneordinitradocs, 2314};

// The first number from `numero` on that key `tipo` of the working year's
// "xx" (`hcorrente`) does not hold; 0 when none is left.
qint32 primolibero(qint32 hcorrente, qint16 tipo, qint32 numero) {
    while (numero <= posta::numeromassimo && numerooccupato(hcorrente, 0, tipo, numero)) ++numero;
    return numero <= posta::numeromassimo ? numero : 0;
}

// One walk of the previous year's "xx" (`hprecedente`): each open record
// copied under the next value of counter "xx", into the working year's "xx"
// (`hcorrente`) under a number of its kind that is free there, its figures
// turned from lire to euro when `converti`. False after a report.
bool trasferiscitipo(qint32 hprecedente, qint32 hcorrente, const Passaggio& p, bool converti,
                     std::vector<Rinumerazione>& rinumerati, const std::function<void()>& passo) {
    QString trovata, chiave;
    // Records without a number of the kind stand first in its key.
    statoisam = VmxGet(hprecedente, p.chiave, 1, QStringLiteral("0"), trovata, chiave, bufxxr);
    if (statoisam == 1) statoisam = VmxGet(hprecedente, p.chiave, 2, QString(), trovata, chiave, bufxxr);
    for (; statoisam == 0; statoisam = VmxGet(hprecedente, p.chiave, 2, QString(), trovata, chiave, bufxxr)) {
        passo();
        if (!documentosospeso(bufxxr, p.aperto)) continue;
        bufxxw = recdocumento{};
        copiadocumento();
        if (converti) documentoineuro(bufxxw);
        // Two documents of one kind with one number could not be told apart
        // by the windows that look a document up by its number.
        const auto k = size_t(p.chiave);
        const qint32 numero = bufxxw.numero[k].toInt();
        const qint32 libero = primolibero(hcorrente, p.chiave, numero);
        if (libero == 0) {
            ui::beep();
            return false;
        }
        if (libero != numero) {
            rinumerati.push_back({p.chiave, bufxxw.numero[k], bufxxw.data[k], numerocinque(libero)});
            bufxxw.numero[k] = numerocinque(libero);
            // Reported where an issue reports its kind's counter.
            if (!posta::alzacontatore(tipidocumento()[k].contatore, libero, bufxxw.data[k], 1261, 1262)) return false;
        }
        qint32 valore = 0;
        if (!prendiprogressivo(contatorexx, p.contatore, qint16(p.contatore + 1), valore)) return false;
        iddocumento = chiaveotto(valore);
        if (!scrivixx(hcorrente)) return false;
        // An id already in use was passed: the counter follows the one written.
        if (iddocumento.toInt() != valore) {
            bufprw = bufprr;
            bufprw.valore = iddocumento.toInt();
            statoisam = VmxPut(hpr, contatorexx, bufprw, 0);
            if (statoisam != 0) {
                erroriarchivi(4, 4, qint16(p.contatore + 1));
                return false;
            }
        }
    }
    // Only the end of the key ends a walk that copied everything.
    if (statoisam == 1) return true;
    erroriarchivi(5, 12, p.lettura);
    return false;
}

}  // namespace

EsitoTrasferimentoDocumenti trasferiscidocumenti(const QString& annoprecedente, bool conferme, bool ordini,
                                                 std::vector<Rinumerazione>* rinumerati, bool converti,
                                                 QString* rifiuto, const ui::Avanzamento& avanzamento) {
    using E = EsitoTrasferimentoDocumenti;
    std::vector<Rinumerazione> nuovi;
    if (!esisteanno(annoprecedente, codazienda)) return E::annoassente;
    QString testo;
    switch (ordineriporti(Riporto::documenti, annoprecedente, rifiuto ? *rifiuto : testo)) {
    case OrdineRiporti::fuoriordine: return E::fuoriordine;
    case OrdineRiporti::fallito: return E::fallito;
    case OrdineRiporti::inordine: break;
    }
    const Passaggio& primo = conferme || !ordini ? passaggioconferme : passaggioordini;

    // Every archive open before any lock is taken.
    struct Archivi {
        qint32 precedente = 0, corrente = 0;
        bool articoli = false;
        ~Archivi() {
            const qint16 stato = statoisam;
            if (precedente) VmxClose(precedente);
            if (corrente) VmxClose(corrente);
            if (articoli) VmxClose(hma);
            statoisam = stato;
        }
    } archivi;
    if (conferme || ordini) {
        statoisam = VmxOpen(nomearchivio(QStringLiteral("xx"), annoprecedente, codazienda), 0, 3,
                            archivi.precedente, VmxPassword);
        erroriarchivi(2, 12, primo.lettura);
        if (statoisam != 0) {
            archivi.precedente = 0;
            return E::fallito;
        }
    }
    // The current "xx" in the transaction: every copy is written through it.
    apriarchivio(nomearchivio(QStringLiteral("xx")), archivi.corrente, 12, 37);
    if (statoisam != 0) {
        archivi.corrente = 0;
        return E::fallito;
    }
    // The articles too: their committed and ordered quantities are part of
    // the transfer.
    aprima();
    if (statoisam != 0) return E::fallito;
    archivi.articoli = true;

    // The locks, counter "xx" before "ct" as a document posting takes it,
    // both held to the end of the transaction: no document of another
    // workstation takes a key or a number meanwhile, and no second run marks
    // the year.
    // Each is released before any box shows.
    struct Blocchi {
        bool xx = false, ct = false;
        void rilascia() {
            const qint16 stato = statoisam;
            if (xx) VmxUnlock(hpr, contatorexx);
            if (ct) VmxUnlock(hct, recordesercizio);
            xx = ct = false;
            statoisam = stato;
        }
        ~Blocchi() { rilascia(); }
    } blocchi;
    const auto rinuncia = [&blocchi](qint16 archivio, qint16 posizione) {
        blocchi.rilascia();
        erroriarchivi(5, archivio, posizione);
        return E::fallito;
    };
    statoisam = bloccarecord(hpr, contatorexx);
    if (statoisam != 0) return rinuncia(4, primo.contatore);
    blocchi.xx = true;
    statoisam = bloccarecord(hct, recordesercizio);
    if (statoisam != 0) return rinuncia(2, posizionelettureesercizio);
    blocchi.ct = true;
    QString trovata, chiave;
    statoisam = VmxGet(hct, 0, 1, recordesercizio, trovata, chiave, bufctr);
    // Never a mark written over the other fields from a stale buffer.
    if (statoisam != 0) return rinuncia(2, posizionelettureesercizio);
    if (bufctr.documentitrasferiti == QLatin1String("n")) return E::giaeffettuato;

    Clessidra clessidra;
    statoisam = VmxBeginTrans({hpr, archivi.corrente, hct, hma});
    if (statoisam != 0) {
        blocchi.rilascia();
        erroriarchivi(4, 12, 84);
        return E::fallito;
    }
    const qint64 totale =
        avanzamento ? quantirecord(archivi.precedente) * ((conferme ? 1 : 0) + (ordini ? 1 : 0)) : 0;
    qint64 fatti = 0;
    const std::function<void()> passo = [&] { ui::avanza(avanzamento, std::min(++fatti, totale), totale); };
    ui::avanza(avanzamento, 0, totale);
    bool fatto =
        (!conferme || trasferiscitipo(archivi.precedente, archivi.corrente, passaggioconferme, converti, nuovi, passo)) &&
        (!ordini || trasferiscitipo(archivi.precedente, archivi.corrente, passaggioordini, converti, nuovi, passo));
    if (fatto) {
        bufctw = bufctr;
        bufctw.documentitrasferiti = QStringLiteral("n");
        statoisam = VmxPut(hct, recordesercizio, bufctw, 2);
        erroriarchivi(4, 2, posizionescritturaesercizio);
        fatto = statoisam == 0;
    }
    // The opening carried the previous year's committed and ordered
    // quantities, which stand for documents this year may not hold: they
    // become those of the documents it holds with the copies, in the same
    // commit, so that no crash leaves the copies with the old figures.
    fatto = fatto && ricalcolaordini(archivi.corrente);
    // Released with the end of the transaction, before the reports held
    // inside it are shown.
    blocchi.rilascia();
    if (!chiuditransazione(fatto, 2, posizionescritturaesercizio)) return E::fallito;
    ui::avanza(avanzamento, totale, totale);
    if (rinumerati) *rinumerati = std::move(nuovi);
    return E::trasferito;
}

QString rigarinumerazione(const Rinumerazione& r) {
    const auto numero = [](const QString& n) { return QString::number(n.toInt()); };
    return tipidocumento()[size_t(r.tipo)].didascalia + QStringLiteral(" n. ") + numero(r.numero) +
           QStringLiteral(" del ") + formattadata(chiaveadata(r.data)) + QStringLiteral(": nuovo n. ") +
           numero(r.nuovo);
}

TRADOCS::TRADOCS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TRADOCS"));
    setWindowTitle(QStringLiteral("Trasferimento documenti sospesi"));
    controlli::bordofisso(this, Qt::Dialog);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    setFont(f);
    auto* v = new QVBoxLayout(this);
    for (const char* testo : {"ATTENZIONE", "L'operazione può essere effettuata una sola volta"}) {
        auto* l = new QLabel(QString::fromUtf8(testo), this);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: red"));
        v->addWidget(l);
    }
    // The line of the years in the window's font, whatever its width.
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label6 = new QLabel(annolavoro, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    auto* anni = new QHBoxLayout;
    anni->addWidget(new QLabel(QStringLiteral("Trasferimento documenti sospesi dall'anno"), this));
    anni->addWidget(Label4);
    anni->addWidget(new QLabel(QStringLiteral("all'anno"), this));
    anni->addWidget(Label6);
    anni->addStretch();
    v->addSpacing(controlli::twip(0, 0, 0, 120).height());
    v->addLayout(anni);
    v->addSpacing(controlli::twip(0, 0, 0, 480).height());
    Check1 = new QCheckBox(QStringLiteral("Conferme ordine"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Check4 = new QCheckBox(QStringLiteral("Ordini a fornitori"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setChecked(true);
    // As at the opening of the year and the carry-over of the deadlines: a
    // year kept in lire followed by one kept in euro.
    Check2 = new QCheckBox(QStringLiteral("Converti in Euro"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    v->addWidget(Check1);
    v->addWidget(Check4);
    v->addWidget(Check2);
    v->addSpacing(controlli::twip(0, 0, 0, 480).height());
    auto* riga = new QFrame(this);
    riga->setFrameShape(QFrame::HLine);
    riga->setFrameShadow(QFrame::Sunken);
    v->addWidget(riga);
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    for (QPushButton* b : {Command1, Command2}) b->setMinimumSize(controlli::twip(0, 0, 1095, 375).size());
    v->addLayout(controlli::rigapulsanti(Command1, Command2));
    v->setSizeConstraint(QLayout::SetFixedSize);
    // Enter closes the window without a transfer.
    Command1->setAutoDefault(false);
    Command2->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &TRADOCS::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TRADOCS::Command2_Click);

    appoggio2 = QStringLiteral("%1").arg(annolavoro.toInt() - 1, 4, 10, QLatin1Char('0'));
    Label4->setText(appoggio2);
    controlli::centra(this, 2);
}

void TRADOCS::Command1_Click() {
    std::vector<Rinumerazione> rinumerati;
    QString rifiuto;
    EsitoTrasferimentoDocumenti esito;
    {
        ui::Progresso progresso(this, QStringLiteral("Documenti dell'anno precedente esaminati"));
        esito = trasferiscidocumenti(appoggio2, Check1->isChecked(), Check4->isChecked(), &rinumerati,
                                     Check2->isChecked(), &rifiuto, progresso.avanzamento());
    }
    switch (esito) {
    case EsitoTrasferimentoDocumenti::annoassente:
        controlli::rifiuto(QStringLiteral("Archivi anno precedente non presenti"), QStringLiteral("Errore"));
        break;
    case EsitoTrasferimentoDocumenti::giaeffettuato:
        controlli::rifiuto(QStringLiteral("Operazione già effettuata"), QStringLiteral("Errore"));
        break;
    case EsitoTrasferimentoDocumenti::fuoriordine: controlli::rifiuto(rifiuto, QStringLiteral("Errore")); break;
    default: break;
    }
    if (!rinumerati.empty()) {
        QStringList righe{QStringLiteral("Documenti trasferiti con un nuovo numero:")};
        for (const Rinumerazione& r : rinumerati) righe << rigarinumerazione(r);
        ui::messaggio(righe.join(u'\n'), ui::ok, ui::informazione, windowTitle());
    }
    ui::impostapuntatore(ui::normale);
    accept();
}

void TRADOCS::Command2_Click() { reject(); }
