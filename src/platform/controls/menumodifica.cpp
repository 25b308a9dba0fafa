#include "platform/controls/menumodifica.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "platform/controls/camporicco.h"
#include "platform/ui/ui.h"

namespace controlli {
namespace {

// The edit field a widget belongs to: itself, or the text edit whose
// viewport it is.
QWidget* campodi(QObject* o) {
    if (qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o))
        return static_cast<QWidget*>(o);
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w->parentWidget()) {
        QWidget* p = w->parentWidget();
        if ((qobject_cast<QTextEdit*>(p) || qobject_cast<QPlainTextEdit*>(p)) &&
            static_cast<QAbstractScrollArea*>(p)->viewport() == w)
            return p;
    }
    return nullptr;
}

QTextCursor cursore(QWidget* w) {
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->textCursor();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->textCursor();
    return {};
}

void impostacursore(QWidget* w, const QTextCursor& c) {
    if (auto* t = qobject_cast<QTextEdit*>(w)) t->setTextCursor(c);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setTextCursor(c);
}

QString selezione(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->selectedText();
    // Paragraph marks of a selection come as U+2029: the clipboard takes lines.
    return cursore(w).selectedText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

bool solalettura(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->isReadOnly();
    return true;
}

void sostituisci(QWidget* w, const QString& testo) {
    if (solalettura(w)) return;
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        // Through insert, so that a mask or a validator still has its say.
        l->insert(testo);
        return;
    }
    QTextCursor c = cursore(w);
    c.insertText(testo);
    impostacursore(w, c);
}

void selezionatutto(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->selectAll();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->selectAll();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->selectAll();
}

class MenuModifica : public QObject {
public:
    MenuModifica() {
        menu_ = new QMenu();
        menu_->setObjectName(QStringLiteral("pop1"));
        taglia_ = aggiungi(QStringLiteral("Poptaglia"), QStringLiteral("Taglia"), [this] {
            ui::impostaappunti(selezione(campo_));
            sostituisci(campo_, {});
        });
        copia_ = aggiungi(QStringLiteral("popcopia"), QStringLiteral("Copia"),
                          [this] { ui::impostaappunti(selezione(campo_)); });
        incolla_ = aggiungi(QStringLiteral("popincolla"), QStringLiteral("Incolla"),
                            [this] {
                                // A note takes the text as its rich text can hold it.
                                if (auto* nota = qobject_cast<CampoRicco*>(campo_.data());
                                    nota && !nota->isReadOnly())
                                    nota->incolla(ui::appunti());
                                else sostituisci(campo_, ui::appunti());
                            });
        menu_->addSeparator();
        aggiungi(QStringLiteral("popseleziona"), QStringLiteral("Seleziona tutto"), [this] { selezionatutto(campo_); });
    }

    void apri(QWidget* campo, const QPoint& dove) {
        campo_ = campo;
        const bool selezionato = !selezione(campo).isEmpty();
        taglia_->setEnabled(selezionato && !solalettura(campo));
        copia_->setEnabled(selezionato);
        incolla_->setEnabled(!solalettura(campo));
        menu_->popup(dove);
    }

    QMenu* menu() const { return menu_; }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            QWidget* campo = campodi(o);
            if (m->button() == Qt::RightButton && campo) {
                // The press has given the focus already to a field that takes
                // it on a click: given again, a refused entry would be
                // refused twice.
                if (!(campo->focusPolicy() & Qt::ClickFocus)) campo->setFocus(Qt::MouseFocusReason);
                // A field whose window refused to let it be entered (a line's
                // amount before its code) takes nothing from the menu either:
                // text pasted there would stand in a field the user cannot
                // enter, nor leave with it. The window's own focus widget
                // tells, since a refusal's box may still hold the activation.
                if (campo->window()->focusWidget() != campo) return false;
                apri(campo, m->globalPosition().toPoint());
                // The press goes on to the field, whose mouse-down event the
                // window may handle; a right press moves no selection.
                return false;
            }
        } else if (e->type() == QEvent::ContextMenu && campodi(o)) {
            auto* c = static_cast<QContextMenuEvent*>(e);
            // The platform's own English menu never shows; the keyboard's menu
            // key opens ours.
            if (c->reason() == QContextMenuEvent::Keyboard) apri(campodi(o), c->globalPos());
            return true;
        }
        return false;
    }

private:
    template <typename F>
    QAction* aggiungi(const QString& nome, const QString& testo, F azione) {
        QAction* a = menu_->addAction(testo);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, [this, azione] {
            if (campo_) azione();
        });
        return a;
    }

    QMenu* menu_;
    QAction* taglia_;
    QAction* copia_;
    QAction* incolla_;
    QPointer<QWidget> campo_;
};

MenuModifica& istanza() {
    static MenuModifica* m = new MenuModifica();  // lives as long as the program
    return *m;
}

bool ovunque = false;

}  // namespace

QMenu* menumodifica() { return istanza().menu(); }

void aprimenumodifica(QWidget* campo, const QPoint& posizioneschermo) { istanza().apri(campo, posizioneschermo); }

void installamenumodificaovunque() {
    if (ovunque || !QCoreApplication::instance()) return;
    ovunque = true;
    QCoreApplication::instance()->installEventFilter(&istanza());
}

void installamenumodifica(QWidget* finestra) {
    // Already heard through the application: a second filter would open the
    // menu twice.
    if (ovunque) return;
    QList<QWidget*> campi;
    if (campodi(finestra)) campi << finestra;
    for (auto* w : finestra->findChildren<QWidget*>())
        if (campodi(w) == w) campi << w;
    for (QWidget* c : campi) {
        c->installEventFilter(&istanza());
        if (auto* area = qobject_cast<QAbstractScrollArea*>(c)) area->viewport()->installEventFilter(&istanza());
    }
}

}  // namespace controlli
