// Escape on an open drop-down list or pop-up menu, in every window of the
// menu bar: the pop-up closes and the window stays, with what was typed.
#include <QCalendarWidget>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include "finestreprova.h"
#include "platform/controls/camponumerico.h"
#include "vat_deadlines/tabellaiva.h"

namespace {

// A VAT code, so that the article windows offer a list of them.
class Tendine : public FinestreProva {
public:
    void primadellavvio() override {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(dirdati + "civa", 0, 3, h, VmxPassword), 0);
        ASSERT_EQ(VmxPut(h, chiaveslotiva(1), reccodiceiva{"22", 22, 0, "Aliquota 22"}, 0), 0);
        VmxClose(h);
    }
};

// What the window's fields hold, and which entry each list shows.
QStringList campi(QWidget* w) {
    QStringList c;
    for (QLineEdit* t : w->findChildren<QLineEdit*>()) c << t->objectName() + '=' + t->text();
    for (QComboBox* l : w->findChildren<QComboBox*>()) c << l->objectName() + '=' + l->currentText();
    for (QTextEdit* t : w->findChildren<QTextEdit*>()) c << t->objectName() + '=' + t->toPlainText();
    for (QListWidget* l : w->findChildren<QListWidget*>()) c << l->objectName() + '=' + QString::number(l->currentRow());
    return c;
}

// The first empty field on view that takes any text.
QLineEdit* campolibero(QWidget* w) {
    for (QLineEdit* t : w->findChildren<QLineEdit*>())
        if (t->isVisible() && t->isEnabled() && !t->isReadOnly() && t->text().isEmpty() && t->inputMask().isEmpty() &&
            t->maxLength() >= 5 && !qobject_cast<controlli::CampoNumerico*>(t) && !qobject_cast<QComboBox*>(t->parent()))
            return t;
    return nullptr;
}

// A control on a page of a tab strip is shown as a click on its tab shows it.
void sullapagina(QWidget* c) {
    for (QWidget* p = c; p; p = p->parentWidget())
        if (auto* schede = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (int i = schede->indexOf(p); i >= 0 && schede->isTabEnabled(i)) schede->setCurrentIndex(i);
}

// One Escape to the control of the pop-up that has the keyboard.
void escapealpopup() {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
}

TEST_F(Tendine, EscapeSullaListaApertaChiudeSoloLaLista) {
    RisponditorePaziente r;
    QStringList conlista, chiuse;
    for (const VoceMenu& v : vocifinestra()) {
        const QString nome = QString::fromLatin1(v.finestra);
        usa(v, [&](QWidget* w) {
            QPointer<QWidget> finestra = w;
            auto aperta = [&] { return finestra && !finestranascosta(finestra); };
            QLineEdit* t = campolibero(w);
            if (t) {
                t->setFocus();
                QTest::keyClicks(t, "Prova");
            }
            bool lista = false;
            for (QComboBox* c : w->findChildren<QComboBox*>()) {
                if (!aperta()) break;
                sullapagina(c);
                if (!c->isVisible() || !c->isEnabled() || c->count() == 0) continue;
                // Clicking the list leaves the field typed into, which may
                // check what it holds: what counts is what stands while the
                // list is open.
                QTest::mouseClick(c, Qt::LeftButton);
                if (!c->view()->isVisible()) c->showPopup();
                ASSERT_TRUE(c->view()->isVisible()) << nome.toStdString() << ' ' << c->objectName().toStdString();
                const QStringList prima = campi(w);
                lista = true;
                escapealpopup();
                eliminate();
                if (!aperta()) break;
                EXPECT_FALSE(c->view()->isVisible()) << nome.toStdString();
                EXPECT_EQ(campi(w), prima) << nome.toStdString() << ' ' << c->objectName().toStdString();
            }
            // The month list of a calendar and the edit menu of a field.
            const auto calendari = aperta() ? w->findChildren<QCalendarWidget*>() : QList<QCalendarWidget*>();
            for (QCalendarWidget* k : calendari) {
                if (!aperta()) break;
                auto* mese = k->findChild<QToolButton*>("qt_calendar_monthbutton");
                if (!mese || !mese->isVisible()) continue;
                lista = true;
                QTimer::singleShot(0, [] { escapealpopup(); });
                mese->showMenu();
                eliminate();
            }
            if (aperta() && t && t->isVisible()) {
                QTest::mouseClick(t, Qt::RightButton);
                EXPECT_NE(QApplication::activePopupWidget(), nullptr) << nome.toStdString();
                const QStringList prima = campi(w);
                escapealpopup();
                eliminate();
                if (aperta()) {
                    EXPECT_EQ(campi(w), prima) << nome.toStdString();
                }
            }
            if (lista) conlista << nome;
            if (!aperta()) {
                chiuse << nome;
                return;
            }
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << nome.toStdString();
        });
    }
    EXPECT_EQ(chiuse, QStringList());
    // The windows with lists of the issue and of each subsystem among them.
    for (const char* nome : {"RCLIENTE", "REGMAG", "DOCDOC", "AGENDA", "REGMOD", "Parges"})
        EXPECT_TRUE(conlista.contains(nome)) << nome << ' ' << conlista.join(' ').toStdString();
}

}  // namespace
