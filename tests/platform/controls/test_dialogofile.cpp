// The file dialog the program opens is its own and speaks Italian through
// and through: its captions, buttons, tips, places and columns.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace {

// Every text the dialog shows: captions, buttons and their tips, the places
// and the column headings, the file types.
QStringList testidel(QFileDialog* d) {
    QStringList t{d->windowTitle()};
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->isVisible()) t << l->text();
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
        if (b->isVisible()) t << b->text() << b->toolTip();
    for (QHeaderView* h : d->findChildren<QHeaderView*>())
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) t << h->model()->headerData(i, h->orientation()).toString();
    for (QAbstractItemView* v : d->findChildren<QAbstractItemView*>())
        if (v->objectName() == QLatin1String("sidebar"))
            for (int i = 0; i < v->model()->rowCount(); ++i) t << v->model()->index(i, 0).data().toString();
    for (QComboBox* c : d->findChildren<QComboBox*>())
        if (c->isVisible() && c->objectName() == QLatin1String("fileTypeCombo"))
            for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
    t.removeAll(QString());
    return t;
}

TEST(DialogoFile, IlProgrammaApreIlSuoInItaliano) {
    ui::parlaitaliano();
    // Run again by the test below on a system in English.
    if (qEnvironmentVariableIsSet("VESKO_SISTEMA_INGLESE")) {
        EXPECT_EQ(QLocale::system().language(), QLocale::English);
    }
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QStringList testi;
    bool proprio = false;
    for (bool salvataggio : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            proprio = d->testOption(QFileDialog::DontUseNativeDialog);
            // The details view shows the columns.
            if (auto* dettagli = d->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"))) dettagli->click();
            QApplication::processEvents();
            testi << testidel(d);
            d->reject();
        });
        ui::DialogoFile f;
        f.titolo = QStringLiteral("Scegli il file");
        f.filtro = QStringLiteral("Backup(*.zip)|*.zip|Tutti|*.*");
        f.indicefiltro = 1;
        f.cartellainiziale = cartella.path();
        f.salvataggio = salvataggio;
        EXPECT_TRUE(ui::dialogofile(f).isEmpty());
        EXPECT_TRUE(proprio);
    }
    // Qt's own words as it writes them before translation: none is left.
    const QSet<QString> inglese{"Look in:", "File name:", "Files of type:", "Open", "Save", "Cancel", "Choose",
                                "Back", "Forward", "Parent Directory", "Create New Folder", "List View",
                                "Detail View", "Name", "Size", "Type", "Date Modified", "My Computer",
                                "Recent Places", "&Open", "&Save", "&Choose", "Save As", "Find Directory"};
    for (const QString& t : testi) EXPECT_FALSE(inglese.contains(t)) << t.toStdString();
    // And the Italian ones are there.
    for (const char* atteso :
         {"Cerca in:", "&Nome del file:", "File di tipo:", "Indietro", "Vai avanti", "Cartella superiore",
          "Crea nuova cartella", "Vista a elenco", "Vista dettagliata", "&Apri", "&Salva", "Annulla", "Nome",
          "Dimensione", "Tipo", "Data di modifica", "Backup (*.zip)", "Tutti (*.*)"})
        EXPECT_TRUE(testi.contains(QString::fromUtf8(atteso))) << atteso << " in " << testi.join(" | ").toStdString();
}

// The same on a desktop whose language is English: the program's own
// dialog, all in Italian.
TEST(DialogoFile, InItalianoAncheSuUnSistemaInInglese) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.insert(v, QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("VESKO_SISTEMA_INGLESE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DialogoFile.IlProgrammaApreIlSuoInItaliano")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString uscita = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
}

}  // namespace
