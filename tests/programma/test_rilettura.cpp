// A window opened again shows the VAT table as it stands now: the issue
// window, which "&Annulla" only hides, and every other window of the menu
// bar that reads the table, whether it is built again or kept loaded.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "archives/aziendaprova.h"
#include "documents/docdoc.h"
#include "documents/emdoc.h"
#include "finestreprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "vat_deadlines/tabellaiva.h"

namespace {

// Slot 3 of the table holds a code of the test ("QA", "QB" ...) with the
// description "Prova " and the code, so that what a window shows of the
// table can be told from anything else it shows.
reccodiceiva codiceprova(int n) {
    const QString codice = QStringLiteral("Q") + QChar('A' + n);
    return {codice, 4, 0, "Prova " + codice};
}

class Rilettura : public FinestreProva {
public:
    void primadellavvio() override {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "civa", 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, chiaveslotiva(3), codiceprova(0), 0), 0);
        VmxClose(h);
    }

    // The code of the test that slot 3 holds from now on.
    void cambiatabella(int n) {
        ASSERT_EQ(VmxPut(hciva, chiaveslotiva(3), codiceprova(n), 0), 0);
        ASSERT_EQ(VmxFlush(hciva), 0);
    }
};

// The codes of the test among what the window shows: its labels, fields,
// lists and, for a document window, the VAT slots its totals are made of.
QStringList codicimostrati(QWidget* w) {
    QStringList testi;
    for (QLabel* l : w->findChildren<QLabel*>()) testi << l->text();
    for (QLineEdit* t : w->findChildren<QLineEdit*>()) testi << t->text();
    for (QComboBox* c : w->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) testi << c->itemText(i);
    for (QListWidget* l : w->findChildren<QListWidget*>())
        for (int i = 0; i < l->count(); ++i) testi << l->item(i)->text();
    if (auto* d = qobject_cast<FinestraDocumento*>(w))
        for (const SlotIva& s : d->documento().iva) testi << s.codice;
    if (auto* d = qobject_cast<DOCDOC*>(w))
        for (const SlotIva& s : d->slot()) testi << s.codice;
    static const QRegularExpression prova(QStringLiteral("^(Prova )?(Q[A-Z])$"));
    QStringList codici;
    for (const QString& t : testi)
        if (const auto m = prova.match(t.trimmed()); m.hasMatch() && !codici.contains(m.captured(2)))
            codici << m.captured(2);
    codici.sort();
    return codici;
}

TEST_F(Rilettura, OgniFinestraCheLeggeLaTabellaIvaMostraQuellaDiOra) {
    RisponditorePaziente r;
    int n = 0;
    QStringList lettori;
    for (const VoceMenu& v : vocifinestra()) {
        const QString nome = QString::fromLatin1(v.finestra);
        QStringList prima, dopo;
        usa(v, [&](QWidget* w) { prima = codicimostrati(w); });
        if (prima.isEmpty()) continue;
        lettori << nome;
        EXPECT_EQ(prima, QStringList{codiceprova(n).codice}) << nome.toStdString();
        cambiatabella(++n);
        ASSERT_TRUE(usa(v, [&](QWidget* w) { dopo = codicimostrati(w); })) << nome.toStdString();
        EXPECT_EQ(dopo, QStringList{codiceprova(n).codice}) << nome.toStdString();
    }
    EXPECT_EQ(lettori, QStringList({"rtiva", "vistiva", "REGMAG", "VARMAG", "EMDOC", "REVDOC", "DOCDOC"}));
}

TEST_F(Rilettura, DopoLaChiusuraRestaCaricataSoloLEmissione) {
    RisponditorePaziente r;
    QStringList caricate;
    for (const VoceMenu& v : vocifinestra()) {
        const QString nome = QString::fromLatin1(v.finestra);
        if (!usa(v, [](QWidget*) {})) continue;
        if (QWidget* w = finestracaricata(nome)) {
            EXPECT_TRUE(finestranascosta(w)) << nome.toStdString();
            caricate << nome;
        }
    }
    EXPECT_EQ(caricate, QStringList{"EMDOC"});
}

// The shop's first invoice: the issue window opened before the VAT table was
// set, left with Escape, then opened again after the code and an article of
// it were registered.
TEST_F(Rilettura, FatturaDelCodiceIvaRegistratoConLEmissioneNascosta) {
    RisponditoreScriptato r;
    scegli("doc1");
    auto* emdoc = qobject_cast<EMDOC*>(finestracaricata("EMDOC"));
    ASSERT_NE(emdoc, nullptr);
    ASSERT_FALSE(finestranascosta(emdoc));
    attiva(emdoc);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(finestracaricata("EMDOC"), emdoc);
    ASSERT_TRUE(finestranascosta(emdoc));

    QTimer::singleShot(0, [] {
        QWidget* tabella = QApplication::activeModalWidget();
        ASSERT_NE(tabella, nullptr);
        ASSERT_EQ(tabella->objectName(), "rtiva");
        // The first free slot: the installation fills 0 to 2, the fixture 3.
        digita(trova<QLineEdit>(tabella, "Text1(4)"), "NU");
        digita(trova<QLineEdit>(tabella, "text2(4)"), "22");
        digita(trova<QLineEdit>(tabella, "Text4(4)"), "Aliquota 22 new");  // the 15 characters it holds
        QTest::mouseClick(trova<QPushButton>(tabella, "Command1"), Qt::LeftButton);
    });
    scegli("me1");
    eliminate();

    scegli("ma2m");
    QWidget* articolo = finestracaricata("REGMAG");
    ASSERT_NE(articolo, nullptr);
    digita(trova<QLineEdit>(articolo, "text1"), "VT22");
    digita(trova<QLineEdit>(articolo, "text4"), "Vite inox");
    auto* iva = trova<QComboBox>(articolo, "Combo1");
    ASSERT_NE(iva->findText("NU"), -1);
    iva->setCurrentIndex(iva->findText("NU"));
    trova<controlli::CampoNumerico>(articolo, "listino1")->impostavalore(10);
    QTest::mouseClick(trova<QPushButton>(articolo, "Command1"), Qt::LeftButton);
    QTest::mouseClick(trova<QPushButton>(articolo, "Command2"), Qt::LeftButton);
    eliminate();
    ASSERT_EQ(finestracaricata("REGMAG"), nullptr);

    scegli("doc1");
    ASSERT_EQ(finestracaricata("EMDOC"), emdoc);
    ASSERT_FALSE(finestranascosta(emdoc));
    attiva(emdoc);
    emdoc->Option1[9]->click();
    emdoc->text1->setFocus();
    EXPECT_EQ(emdoc->text1->text(), "1");
    emdoc->text2->setFocus();
    emdoc->Text7->setFocus();
    digita(emdoc->Text7, "Rossi Mario");
    emdoc->text2->setFocus();
    emdoc->SSTab1->setCurrentIndex(1);
    emdoc->codice[1]->setFocus();
    digita(emdoc->codice[1], "VT22");
    QTest::keyClick(emdoc->codice[1], Qt::Key_Tab);
    digita(emdoc->quantita[1], "2");
    QTest::keyClick(emdoc->quantita[1], Qt::Key_Tab);
    EXPECT_EQ(emdoc->importo[1]->valore(), 20);
    EXPECT_EQ(emdoc->Label20->text(), "20,00");
    EXPECT_EQ(emdoc->Label21->text(), "24,40");

    QTest::mouseClick(emdoc->Command1, Qt::LeftButton);
    const auto righe = tutti<recivavendite>(nomearchivio("iv"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].record.codiceiva, "NU");
    EXPECT_EQ(righe[0].record.imponibile, 20);
    EXPECT_DOUBLE_EQ(righe[0].record.imposta, 4.4);
    EXPECT_EQ(righe[0].record.intestatario, "00100");
    const auto documenti = tutti<recdocumento>(nomearchivio("xx"));
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0].record.codice[1], "VT22");
    EXPECT_EQ(emdoc->ultimodocumento(), documenti[0].chiave);
    EXPECT_EQ(r.beeps, 0);
}

}  // namespace
