#include "accounts/riepilogo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <optional>

#include "accounts/pianoconti.h"
#include "archives/archivi.h"
#include "archives/denaro.h"
#include "archives/variabili.h"
#include "platform/controls/finestre.h"
#include "platform/controls/tasti.h"
#include "platform/ui/ui.h"
#include "printing/antep.h"
#include "printing/pagine.h"
#include "shell/cornice.h"
#include "shell/mdiform1.h"

std::vector<PosizioneMastro> tabellamastri() {
    std::vector<PosizioneMastro> tabella;
    QString trovata, codice;
    recconto r;
    qint16 stato = VmxGet(hpc, 11, 1, tipoconto::mastro, trovata, codice, r);
    while (stato == 0 && r.tipo == tipoconto::mastro) {
        tabella.push_back({codice, r.descrizione, Importo{}, r.classe});
        stato = VmxGet(hpc, 11, 2, QString(), trovata, codice, r);
    }
    return tabella;
}

namespace {

// The rows of one register in the order of its account key. The rows of an
// account come together, so its mastro is read once for all of them.
template <class R>
void sommaregistro(qint32 handle, qint16 chiave, std::vector<PosizioneMastro>& tabella,
                   const QHash<QString, size_t>& posizioni, QHash<QString, std::optional<QString>>& mastri) {
    QString trovata, primaria;
    R riga;
    VmxBOF(handle, chiave);
    while (VmxGet(handle, chiave, 2, QString(), trovata, primaria, riga) == 0) {
        auto m = mastri.find(riga.contropartita);
        if (m == mastri.end()) {
            recconto conto;
            QString t, k;
            std::optional<QString> mastro;
            if (VmxGet(hpc, 0, 1, riga.contropartita, t, k, conto) == 0) mastro = conto.mastro;
            m = mastri.insert(riga.contropartita, mastro);
        }
        if (!m.value()) continue;  // no such account: the row counts nowhere
        const auto p = posizioni.find(*m.value());
        if (p == posizioni.end()) continue;
        PosizioneMastro& pos = tabella[p.value()];
        pos.totale = pos.totale + Importo::dadouble(riga.imponibile) + Importo::dadouble(riga.altriimporti);
    }
}

const QString formatoriga[2] = {QStringLiteral("#,###,###,##0"), QStringLiteral("##,###,##0.00")};
const QString formatototale[2] = {QStringLiteral("##,###,###,##0"), QStringLiteral("###,###,##0.00")};

}  // namespace

void totalimastri(std::vector<PosizioneMastro>& tabella) {
    QHash<QString, size_t> posizioni;
    for (size_t i = 0; i < tabella.size(); ++i) posizioni.insert(tabella[i].codice, i);
    QHash<QString, std::optional<QString>> mastri;
    apriia();
    sommaregistro<recivaacquisti>(hia, 12, tabella, posizioni, mastri);
    chiudiia();
    apriiv();
    sommaregistro<recivavendite>(hiv, 11, tabella, posizioni, mastri);
    chiudiiv();
    apriic();
    sommaregistro<recivacorrispettivi>(hic, 9, tabella, posizioni, mastri);
    chiudiic();
}

QString rigariepilogo(const QString& descrizione, Importo importo, bool ineuro) {
    // An amount wider than its field is shown whole: a cut number would lie.
    return descrizione.leftJustified(30, u' ', true) +
           formattanumero(importo.adouble(), formatoriga[ineuro]).rightJustified(14);
}

QString totaleriepilogo(Importo importo, bool ineuro) {
    return formattanumero(importo.adouble(), formatototale[ineuro]);
}

Riepilogo calcolariepilogo(const std::vector<PosizioneMastro>& tabella, bool ineuro) {
    Riepilogo r;
    for (const PosizioneMastro& p : tabella) {
        if (p.classe == QLatin1String("r")) {
            r.ricavi << rigariepilogo(p.descrizione, p.totale, ineuro);
            r.totalericavi = r.totalericavi + p.totale;
        } else if (p.classe == QLatin1String("c")) {
            r.costi << rigariepilogo(p.descrizione, p.totale, ineuro);
            r.totalecosti = r.totalecosti + p.totale;
        }
    }
    return r;
}

std::vector<QStringList> pagine_riepilogo(const std::vector<PosizioneMastro>& tabella, const ParametriRiepilogo& p) {
    const QString regola(95, QChar(0xAF));
    const QString regolatotale(45, u'-');
    stampa::Pagine pagine(
        p.righepagina,
        [&](int) {
            return QStringList{regola,
                               QStringLiteral("Data: ") + p.data + QString(26, u' ') +
                                   QStringLiteral("RIEPILOGO RICAVI E COSTI"),
                               p.azienda, regola,
                               QStringLiteral("Descrizione") + QString(25, u' ') +
                                   QStringLiteral("Totale importi registrati")};
        },
        {regola});
    // One pass over the table for one class; the page is checked after every
    // position, printed or not.
    auto passata = [&](const QString& classe) {
        Importo totale;
        for (const PosizioneMastro& pos : tabella) {
            if (pos.classe == classe) {
                pagine.aggiungi(rigariepilogo(pos.descrizione, pos.totale, p.ineuro));
                totale = totale + pos.totale;
            }
            pagine.controlla();
        }
        return totale;
    };

    const Importo ricavi = passata(QStringLiteral("r"));
    // The revenue totals count, but only the first position of the costs checks the page.
    pagine.aggiungi({regolatotale, rigariepilogo(QStringLiteral("Totale ricavi:"), ricavi, p.ineuro), QString(),
                     QString()});
    const Importo costi = passata(QStringLiteral("c"));
    return pagine.chiudi({regolatotale, rigariepilogo(QStringLiteral("Totale costi:"), costi, p.ineuro), QString(),
                          QString(), rigariepilogo(QStringLiteral("Ricavi - Costi:"), ricavi - costi, p.ineuro)});
}

// ---- windows ---------------------------------------------------------------

namespace {

QFont courier(double punti) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(punti);
    return f;
}

QFont sansserif() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    return f;
}

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo, QRect posto) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(posto);
    return l;
}

QLabel* campototale(QWidget* padre, const char* nome, QRect posto, double punti) {
    QLabel* l = etichetta(padre, nome, QString(), posto);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(courier(punti));
    return l;
}

QListWidget* lista(QWidget* padre, const char* nome, QRect posto) {
    auto* l = new QListWidget(padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(posto);
    l->setFont(courier(9));
    return l;
}

}  // namespace

RIEP1::RIEP1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RIEP1"));
    setWindowTitle(QStringLiteral("Riepilogo costi e ricavi"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    setFixedSize(10590 / 15, 3810 / 15);
    setFont(sansserif());
    Label2 = etichetta(this, "Label2", QStringLiteral("Ricavi"), controlli::twip(120, 240, 1455, 255));
    List1 = lista(this, "List1", controlli::twip(120, 480, 5055, 2310));
    Label1 = etichetta(this, "Label1", QStringLiteral("Costi"), controlli::twip(5400, 240, 4335, 255));
    List2 = lista(this, "List2", controlli::twip(5400, 480, 5055, 2310));
    Label3 = campototale(this, "Label3", controlli::twip(3060, 2880, 1695, 255), 9);
    Label4 = campototale(this, "Label4", controlli::twip(8340, 2880, 1695, 255), 9);
    Label5 = campototale(this, "Label5", controlli::twip(5400, 3240, 1695, 255), 9.75);
    // Escape closes, whichever control has the focus.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    controlli::centra(this, 8);

    // calcolariepilogo
    std::vector<PosizioneMastro> tabella = tabellamastri();
    totalimastri(tabella);
    const bool ineuro = euro == 1;
    const Riepilogo r = calcolariepilogo(tabella, ineuro);
    List1->addItems(r.ricavi);
    List2->addItems(r.costi);
    Label3->setText(totaleriepilogo(r.totalericavi, ineuro));
    Label4->setText(totaleriepilogo(r.totalecosti, ineuro));
    Label5->setText(totaleriepilogo(r.totalericavi - r.totalecosti, ineuro));
}


riep2::riep2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("riep2"));
    setWindowTitle(QStringLiteral("Stampa riepilogo generale"));
    controlli::bordofisso(this, Qt::Window);
    cornicefissa(this);
    setFixedSize(5565 / 15, 2295 / 15);
    setFont(sansserif());
    Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(controlli::twip(240, 480, 2775, 255));
    Command1 = controlli::pulsante(this, QStringLiteral("Command1"), QStringLiteral("OK"));
    Command1->setGeometry(controlli::twip(2520, 1560, 1095, 375));
    Command2 = controlli::pulsante(this, QStringLiteral("Command2"), QStringLiteral("&Annulla"));
    Command2->setGeometry(controlli::twip(3840, 1560, 1095, 375));
    connect(Command1, &QPushButton::clicked, this, &riep2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &riep2::Command2_Click);
    Command1->setDefault(true);
    controlli::tastipredefiniti(this, Command1, Command2);
    controlli::centra(this, 8);
}

void riep2::Command1_Click() {
    // stampariepilogo
    ui::impostapuntatore(ui::clessidra);
    const bool anteprima = Check1->isChecked();
    std::vector<PosizioneMastro> tabella = tabellamastri();
    totalimastri(tabella);
    ParametriRiepilogo p;
    p.righepagina = righepagina;
    p.ineuro = euro == 1;
    p.data = ui::oggi().toString(QStringLiteral("dd/MM/yyyy"));
    p.azienda = bufdatazr.ragionesociale;
    const auto pagine = pagine_riepilogo(tabella, p);

    stampapagine(pagine, anteprima);
    close();
}

void riep2::Command2_Click() { close(); }
