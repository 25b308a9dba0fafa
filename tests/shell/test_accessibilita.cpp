// Every registered window of the program, every page of its tabs, read as a
// screen reader reads it: each control the focus can reach has a name, the
// caption the user reads beside or above it, never the title of the frame
// around it when it has a caption of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QSet>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "archives/variabili.h"
#include "platform/controls/didascalie.h"
#include "registratutto.h"
#include "shell/mdiform1.h"
#include "support/programmaavviato.h"
#include "support/risponditore.h"

namespace {

// A user who closes every box unanswered.
class Silenzioso : public RisponditoreScriptato {
public:
    ui::Risposta messaggio(const ui::Messaggio& m) override {
        switch (m.pulsanti) {
        case ui::ok: return ui::rok;
        case ui::sino: return ui::rno;
        case ui::interrompiriprovaignora: return ui::rignora;
        default: return ui::rannulla;
        }
    }
    std::optional<QString> inputbox(const ui::Inputbox&) override { return std::nullopt; }
    std::optional<QString> dialogofile(const ui::DialogoFile&) override { return std::nullopt; }
};

// A control of a window the focus can reach, as a screen reader meets it.
struct Controllo {
    QString finestra, pagina, classe, oggetto, nome, cornice;
    bool didascalia = false;  // a caption of its own stands in its frame
};

QString nomeaccessibile(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The controls of `w` on the page shown that take the focus by Tab. The
// parts of a compound control (a list box's edit line) are the control.
QList<QWidget*> raggiungibili(QWidget* w) {
    QList<QWidget*> c;
    for (QWidget* x : w->findChildren<QWidget*>()) {
        if (!x->isVisible() || !(x->focusPolicy() & Qt::TabFocus) || x->focusProxy()) continue;
        if (qobject_cast<QTabBar*>(x)) continue;
        bool parte = false;
        for (QWidget* p = x->parentWidget(); p && p != w; p = p->parentWidget())
            parte |= p->inherits("QComboBox") || p->inherits("QAbstractSpinBox");
        if (!parte) c << x;
    }
    return c;
}

class Accessibilita : public ProgrammaAvviato {
public:
    // Tab order against reading order: a command button is reached after
    // every control wholly above it, the fields filled before the command
    // that acts on them.
    void ordine(const QString& nome, const QString& pagina, QWidget* w) {
        const QList<QWidget*> c = raggiungibili(w);
        if (c.isEmpty()) return;
        QList<QWidget*> catena;
        QWidget* x = w;
        do {
            if (c.contains(x) && x->isEnabled()) catena << x;
            x = x->nextInFocusChain();
        } while (x && x != w && catena.size() < 5000);
        const auto r = [w](QWidget* x) { return QRect(x->mapTo(w, QPoint(0, 0)), x->size()); };
        for (int i = 0; i < catena.size(); ++i) {
            if (!qobject_cast<QPushButton*>(catena[i])) continue;
            for (int j = i + 1; j < catena.size(); ++j)
                if (!qobject_cast<QPushButton*>(catena[j]) && r(catena[j]).bottom() <= r(catena[i]).top())
                    disordini << QStringLiteral("%1 %2: %3 prima di %4")
                                     .arg(nome, pagina, catena[i]->objectName(), catena[j]->objectName());
        }
    }
    QStringList disordini;
    QSet<QString> propri;

    // Every window, every page of its tabs: its reachable controls.
    QList<Controllo> censimento() {
        QList<Controllo> tutti;
        for (const QString& nome : finestreregistrate()) {
            if (nome == QLatin1String("SCELTA")) continue;
            QPointer<QWidget> w = apri(nome);
            if (!w) continue;
            const auto leggi = [&](const QString& pagina) {
                for (QWidget* x : raggiungibili(w)) {
                    Controllo c{nome, pagina, x->metaObject()->className(), x->objectName(), nomeaccessibile(x), {}};
                    for (QWidget* p = x->parentWidget(); p && p != w; p = p->parentWidget())
                        if (auto* g = qobject_cast<QGroupBox*>(p); g && !g->title().isEmpty()) {
                            c.cornice = g->title();
                            for (QLabel* l : g->findChildren<QLabel*>())
                                c.didascalia |= l->isVisible() && !l->text().trimmed().isEmpty();
                            break;
                        }
                    tutti << c;
                }
                if (controlli::ordineproprio(w)) propri << nome;
                else ordine(nome, pagina, w);
            };
            leggi({});
            for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
                for (int i = 1; w && i < t->count(); ++i) {
                    if (!t->isVisible()) continue;
                    // A page that waits for a choice (a document's kind)
                    // names its controls all the same.
                    t->setTabEnabled(i, true);
                    t->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    leggi(t->tabText(i).trimmed());
                }
            }
            chiudi(w);
        }
        return tutti;
    }

};

// Every control of every window, every page: the count of those a screen
// reader could not name, and of those named by their frame's title though a
// caption stands beside them, is zero (870 and 29 before the kit named them,
// and 26 list boxes spoke the entry they showed). A sample of windows,
// control by control, against the captions on the screen.
TEST_F(Accessibilita, OgniControlloHaUnNome) {
    Silenzioso r;
    avvia();
    if (HasFatalFailure()) return;
    const QList<Controllo> tutti = censimento();
    int senzanome = 0, dallacornice = 0;
    QMap<QString, QString> nomi;
    for (const Controllo& c : tutti) {
        const bool vuoto = c.nome.trimmed().isEmpty();
        const bool cornice = !vuoto && c.didascalia && c.nome == c.cornice;
        senzanome += vuoto;
        dallacornice += cornice;
        EXPECT_FALSE(vuoto) << c.finestra.toStdString() << " " << c.pagina.toStdString() << " "
                            << c.oggetto.toStdString() << " senza nome";
        EXPECT_FALSE(cornice) << c.finestra.toStdString() << " " << c.oggetto.toStdString() << " letto come "
                              << c.nome.toStdString();
        nomi.insert(c.finestra + '|' + c.pagina + '|' + c.oggetto, c.nome);
    }
    std::fprintf(stderr, "%lld controlli, %d senza nome, %d col titolo della cornice\n", (long long)tutti.size(),
                 senzanome, dallacornice);
    EXPECT_GT(tutti.size(), 1500);

    struct Caso {
        const char *finestra, *pagina, *oggetto, *nome;
    };
    const Caso casi[] = {
        {"mcfv", "", "text1", "Data reg."},
        {"mcfv", "", "text2", "N. fattura"},
        {"mcfv", "", "text3", "Data fattura"},
        {"mcfv", "", "text5", "Cliente"},
        {"mcfv", "", "text6", "Importo fattura"},
        {"mcfv", "", "controp(0)", "Conto, riga 1"},
        {"mcfv", "", "imponibile(2)", "Imponibile, riga 3"},
        {"mcfv", "", "codiva(8)", "Codice iva, riga 9"},
        {"mcfv", "", "importoiva(4)", "Importo iva, riga 5"},
        {"mcfv", "", "Command1", "Registra"},
        {"EMDOC", "", "text1", "Numero"},
        {"EMDOC", "", "Text7", "Cliente"},
        {"EMDOC", "", "su", "Destinazione successiva"},
        {"EMDOC", "", "giu", "Destinazione precedente"},
        {"EMDOC", "Articoli", "codice(1)", "Codice, riga 1"},
        {"EMDOC", "Articoli", "des(2)", "Descrizione, riga 2"},
        {"EMDOC", "Articoli", "quantita(3)", "Quantità, riga 3"},
        {"EMDOC", "Articoli", "prezzo(3)", "Prezzo, riga 3"},
        {"EMDOC", "Articoli", "sconto2(10)", "Sconto/Magg. 2, riga 10"},
        {"EMDOC", "Articoli", "importo(10)", "Importo, riga 10"},
        {"EMDOC", "Articoli", "su", "Riga successiva"},
        {"EMDOC", "Articoli", "giu", "Riga precedente"},
        {"EMDOC", "Articoli", "Combo1", "Sc. cassa"},
        {"EMDOC", "Dati spedizione", "colli", "Numero"},
        {"EMDOC", "Dati spedizione", "pesonetto", "Peso netto"},
        {"EMDOC", "Dati spedizione", "pesolordo", "Peso lordo"},
        {"EMDOC", "Dati spedizione", "aspetto", "Aspetto esteriore"},
        {"EMDOC", "Dati spedizione", "datatrasporto", "Data"},
        {"EMDOC", "Dati spedizione", "oratrasporto", "Ora"},
        {"EMDOC", "Dati spedizione", "Vettorenome", "Nominativo"},
        {"EMDOC", "Dati spedizione", "vettorevia", "Indirizzo"},
        {"EMDOC", "Dati spedizione", "text10", "Causale trasporto"},
        {"REVDOC", "Dati spedizione", "pesolordo", "Peso lordo"},
        {"RISTDOC", "", "text14", "Peso netto"},
        {"PREDOC", "", "text13", "N.colli"},
        {"AGENDA", "", "CSCmdBtn6", "Data odierna"},
        {"AGENDA", "", "Option1", "Cerca all'indietro"},
        {"AGENDA", "", "Option2", "Cerca in avanti"},
        {"AGENDA", "", "CSCmdBtn1", "Caratteri e colori"},
        {"rtiva", "", "Text1(0)", "Codice, riga 1"},
        {"rtiva", "", "text2(0)", "Aliquota, riga 1"},
        {"rtiva", "", "Check1(2)", "Indetraibile, riga 3"},
        {"rtiva", "", "Check1(24)", "Indetraibile, riga 25"},
        {"BACK1", "", "Combo1", "Azienda"},
        {"BACK1", "", "Combo2", "Anno"},
        {"STRIV", "", "text2", "Numero progressivo"},
        {"RCLIENTE", "", "text1", "Ragione sociale"},
        {"RCLIENTE", "", "text2", "Ragione sociale, riga 2"},
        {"RCLIENTE", "", "sconto2", "Sconti/Maggiorazioni, 2°"},
        {"RCLIENTE", "Destinaz. merce", "su", "Destinazione successiva"},
        {"RCLIENTE", "Note", "RichTextBox1", "Note"},
        {"REGMOD", "", "RCODA", "Coda"},
        {"ELF", "", "Text2",
         "Codici della tabella iva relativi agli acquisti senza applicazione imposta da riportare nella colonna "
         "'C', 2°"},
        {"STAPARM", "", "Combo1", "Listino"},
    };
    for (const Caso& c : casi) {
        const QString chiave = QString::fromUtf8(c.finestra) + '|' + QString::fromUtf8(c.pagina) + '|' +
                               QString::fromUtf8(c.oggetto);
        EXPECT_TRUE(nomi.contains(chiave)) << chiave.toStdString();
        EXPECT_EQ(nomi.value(chiave), QString::fromUtf8(c.nome)) << chiave.toStdString();
    }

    // Tab reaches a command after the fields above it, except where the
    // window gives its own order (the VAT table's "Annulla" first, the
    // movements' and the postings' options after their commands).
    EXPECT_TRUE(disordini.isEmpty()) << disordini.join('\n').toStdString();
    EXPECT_TRUE(propri.contains("rtiva") && propri.contains("REGMOVM") && propri.contains("mcyy"))
        << QStringList(propri.values()).join(' ').toStdString();
}

// "Stampa registro Iva vendite": Tab from the last check box reaches the
// number below it before "OK" and "Annulla".
TEST_F(Accessibilita, TabSegueLOrdineDiLettura) {
    Silenzioso r;
    avvia();
    if (HasFatalFailure()) return;
    for (const char* nome : {"STRIV", "STRIA"}) {
        QPointer<QWidget> w = apri(nome);
        ASSERT_NE(w, nullptr) << nome;
        QWidget* primo = w->findChild<QWidget*>(QStringLiteral("Check1"));
        ASSERT_NE(primo, nullptr);
        primo->setFocus(Qt::TabFocusReason);
        QStringList percorso;
        for (int i = 0; i < 8 && w && QApplication::focusWidget(); ++i) {
            percorso << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const qsizetype numero = percorso.indexOf(QStringLiteral("text2")),
                        ok = percorso.indexOf(QStringLiteral("Command1")),
                        annulla = percorso.indexOf(QStringLiteral("Command2"));
        EXPECT_GE(numero, 0) << percorso.join(' ').toStdString();
        EXPECT_LT(numero, ok) << percorso.join(' ').toStdString();
        EXPECT_LT(ok, annulla) << percorso.join(' ').toStdString();
        chiudi(w);
    }
}

}  // namespace
