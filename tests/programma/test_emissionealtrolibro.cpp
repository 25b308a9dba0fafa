// The issue window that "&Annulla" hides keeps "&Stampa" for the document
// registered last only in the company and year it was registered in: shown
// again after a change of company or year it offers nothing to print,
// since the key of that document names another record there.
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "archives/aziendaprova.h"
#include "documents/emdoc.h"
#include "finestreprova.h"
#include "platform/controls/camponumerico.h"
#include "platform/controls/campotesto.h"
#include "platform/print/raccolta.h"

namespace emissionealtrolibro {

class EmissioneAltroLibro : public FinestreProva {
public:
    static QString precedente() { return QString::number(anno().toInt() - 1); }

    // An article for the invoices; then the sample company's year copied
    // as year `precedente` of AB and as the same year of AC, so that each
    // books start with the same chart, counters and customer.
    void primadellavvio() override {
        recarticolo a;
        a.codice = "A1";
        a.descrizione = "Vite";
        a.codiceiva = "22";
        a.listino[1] = 10;
        metti(nomearchivio("ma", anno(), "AB"), "A1", a);
        const QString prefisso = anno() + "AB";
        for (const QString& f : QDir(dirdati).entryList({prefisso + "*.isd"}, QDir::Files)) {
            const QString resto = f.mid(prefisso.size());
            ASSERT_TRUE(QFile::copy(dirdati + f, dirdati + anno() + "AC" + resto)) << f.toStdString();
            ASSERT_TRUE(QFile::copy(dirdati + f, dirdati + precedente() + "AB" + resto)) << f.toStdString();
        }
        recazienda ac;
        ac.ragionesociale = "Seconda Srl";
        ac.usata = 1;
        ac.attiva = 1;
        metti(dirdati + "dataz", "AC", ac);
    }

    // "&Scelta azienda" with the company `nome` and the year `annoscelto`.
    void sceglilibro(const QString& nome, const QString& annoscelto) {
        QTimer::singleShot(0, [nome, annoscelto] {
            QWidget* scelta = QApplication::activeModalWidget();
            ASSERT_NE(scelta, nullptr);
            ASSERT_EQ(scelta->objectName(), "SCELTA");
            auto* aziende = trova<QComboBox>(scelta, "Combo1");
            aziende->setCurrentIndex(aziende->findText(nome));
            ASSERT_EQ(aziende->currentText(), nome);
            emit aziende->activated(aziende->currentIndex());
            auto* anni = trova<QComboBox>(scelta, "Combo2");
            anni->setCurrentIndex(anni->findText(annoscelto));
            ASSERT_EQ(anni->currentText(), annoscelto);
            QTest::mouseClick(trova<QPushButton>(scelta, "Command1"), Qt::LeftButton);
        });
        scegli("ma1");
    }

    // "Emissione documenti" shown from its menu entry, in front.
    EMDOC* emissione() {
        scegli("doc1");
        auto* w = qobject_cast<EMDOC*>(finestracaricata("EMDOC"));
        if (!w || finestranascosta(w)) return nullptr;
        attiva(w);
        return w;
    }

    // An accompanying invoice to Rossi Mario of one A1, registered; its key.
    QString fattura(EMDOC* w) {
        w->Option1[9]->click();
        w->text1->setFocus();
        w->text2->setFocus();
        w->Text7->setFocus();
        digita(w->Text7, "Rossi Mario");
        w->text2->setFocus();
        w->SSTab1->setCurrentIndex(1);
        w->codice[1]->setFocus();
        digita(w->codice[1], "A1");
        QTest::keyClick(w->codice[1], Qt::Key_Tab);
        digita(w->quantita[1], "1");
        QTest::keyClick(w->quantita[1], Qt::Key_Tab);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        return w->ultimodocumento();
    }

    // "&Annulla" without printing.
    static void annulla(EMDOC* w) {
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        EXPECT_TRUE(finestranascosta(w));
    }

    // The numbers the year's documents of company `azienda` hold.
    static QStringList numeri(const QString& azienda, const QString& annodoc) {
        QStringList n;
        for (const auto& d : tutti<recdocumento>(nomearchivio("xx", annodoc, azienda)))
            for (const QString& numero : d.record.numero)
                if (!numero.isEmpty()) n << numero;
        return n;
    }
};

// "&Stampa" offered no more: disabled, its copies hidden, no key kept, and
// a click on it prints nothing.
void nienteastampa(EMDOC* w) {
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_TRUE(w->Combo2->isHidden());
    EXPECT_TRUE(w->Label1->isHidden());
    EXPECT_EQ(w->ultimodocumento(), "");
    Raccolta stampe;
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(stampe.documenti.empty());
}

TEST_F(EmissioneAltroLibro, DopoIlCambioDiAziendaStampaNonEOfferta) {
    RisponditoreScriptato r;
    sceglilibro("Seconda Srl", anno());
    ASSERT_EQ(codazienda, "AC");
    EMDOC* w = emissione();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(fattura(w).isEmpty());
    annulla(w);

    sceglilibro("Azienda di prova", anno());
    ASSERT_EQ(codazienda, "AB");
    ASSERT_EQ(emissione(), w);
    const QString chiaveab = fattura(w);
    ASSERT_FALSE(chiaveab.isEmpty());
    annulla(w);
    EXPECT_EQ(numeri("AB", anno()), QStringList{"00001"});
    EXPECT_EQ(numeri("AC", anno()), QStringList{"00001"});

    // In the same company "&Stampa" still offers AB's invoice, as after any
    // "&Annulla"; in AC it is gone.
    ASSERT_EQ(emissione(), w);
    EXPECT_TRUE(w->Command2->isEnabled());
    EXPECT_EQ(w->ultimodocumento(), chiaveab);
    annulla(w);
    sceglilibro("Seconda Srl", anno());
    ASSERT_EQ(codazienda, "AC");
    ASSERT_EQ(emissione(), w);
    nienteastampa(w);
    // Back in AB the offer does not come back.
    annulla(w);
    sceglilibro("Azienda di prova", anno());
    ASSERT_EQ(emissione(), w);
    nienteastampa(w);
    r.verifica();
}

TEST_F(EmissioneAltroLibro, DopoIlCambioDiAnnoStampaNonEOfferta) {
    RisponditoreScriptato r;
    EMDOC* w = emissione();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(fattura(w).isEmpty());
    annulla(w);
    sceglilibro("Azienda di prova", precedente());
    ASSERT_EQ(annolavoro, precedente());
    ASSERT_EQ(emissione(), w);
    nienteastampa(w);
    EXPECT_EQ(numeri("AB", precedente()), QStringList());
    r.verifica();
}

// Every window of the menu bar opened in AB and closed as a user closes it:
// at the change to AC the issue window is the only one still loaded, so it
// is the only one that can be shown again with something of AB.
TEST_F(EmissioneAltroLibro, AlCambioDiAziendaSoloLEmissioneResta) {
    {
        RisponditorePaziente r;
        for (const VoceMenu& v : vocifinestra()) usa(v, [](QWidget*) {});
    }
    RisponditoreScriptato r;
    sceglilibro("Seconda Srl", anno());
    ASSERT_EQ(codazienda, "AC");
    eliminate();
    EXPECT_EQ(finestrecaricate().keys(), QStringList{"EMDOC"});
    r.verifica();
}

}  // namespace emissionealtrolibro
