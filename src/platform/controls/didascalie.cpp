#include "platform/controls/didascalie.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <limits>


namespace controlli {

namespace {

const char* const nomedato = "vesko_nome";
const char* const rigadata = "vesko_riga";
// The accessible name the kit gave: given again as the screen changes, while
// a name the window gave itself stays.
const char* const nomedelkit = "vesko_nomeletto";
const char* const ordinedellafinestra = "vesko_ordinedato";
const char* const ordineletto = "vesko_ordineletto";

// The form a control is part of: its window, or the window inside a child
// window's frame (the main window holds every child window: its labels are
// none of this form's).
QWidget* modulo(const QWidget* w) {
    auto* m = const_cast<QWidget*>(w);
    while (m->parentWidget() && !m->isWindow() && !qobject_cast<QMdiSubWindow*>(m->parentWidget()))
        m = m->parentWidget();
    return m;
}

// A part of a compound control (a list box's edit line, a spin box's text)
// is the control itself.
bool parte(const QWidget* w, const QWidget* radice) {
    for (const QWidget* p = w->parentWidget(); p && p != radice; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
    return false;
}

// A control the focus reaches by Tab.
bool raggiungibile(const QWidget* w, const QWidget* radice) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && !parte(w, radice) &&
           !qobject_cast<const QMdiSubWindow*>(w) && !w->isWindow();
}

bool accanto(const QWidget* a, const QWidget* b) {
    // Seen together: `a` shows wherever `b` shows (a label on another page
    // of a tab, or hidden, is not beside a field of this one).
    QSet<const QWidget*> sopra;
    for (const QWidget* p = b; p; p = p->parentWidget()) sopra.insert(p);
    const QWidget* comune = a;
    while (comune && !sopra.contains(comune)) comune = comune->parentWidget();
    return comune && a->isVisibleTo(comune);
}

QString testopulito(QString t) {
    t.remove('&');
    t = t.simplified();
    while (t.endsWith(':')) t.chop(1);
    return t.trimmed();
}

// The frame a control stands in: a caption never speaks across its border.
const QWidget* cornice(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QGroupBox*>(p) || p->isWindow() || qobject_cast<const QMdiSubWindow*>(p->parentWidget()))
            return p;
    return nullptr;
}

bool etichettadidascalia(const QLabel* l) {
    if (l->frameShape() != QFrame::NoFrame && l->frameShadow() == QFrame::Sunken) return false;
    static const QRegularExpression segno(QStringLiteral("^[\\d\\s°ª.,:%+\\-/()]*$"));
    return !segno.match(l->text()).hasMatch();
}

struct Pianta {
    struct Etichetta {
        const QLabel* l;
        QRect r;
        QString testo;
    };
    struct Controllo {
        const QWidget* w;
        QRect r;
    };
    QList<Etichetta> etichette;
    QList<Controllo> controlli;
    const QWidget* radice = nullptr;

    explicit Pianta(const QWidget* m) : radice(m) {
        for (const QLabel* l : m->findChildren<QLabel*>()) {
            if (l->isWindow() || !etichettadidascalia(l)) continue;
            const QString t = testopulito(l->text());
            if (!t.isEmpty()) etichette.push_back({l, QRect(l->mapTo(m, QPoint(0, 0)), l->size()), t});
        }
        for (const QWidget* w : m->findChildren<QWidget*>())
            if (raggiungibile(w, m) && w->window() == m->window())
                controlli.push_back({w, QRect(w->mapTo(m, QPoint(0, 0)), w->size())});
    }

    QRect posto(const QWidget* w) const { return QRect(w->mapTo(radice, QPoint(0, 0)), w->size()); }

    // Another control between caption `e` and field `w` (at `q`): on its row
    // when `riga`, else in its column.
    QList<const Controllo*> inmezzo(const Etichetta& e, const QWidget* w, const QRect& q, bool riga) const {
        QList<const Controllo*> m;
        for (const Controllo& c : controlli) {
            if (c.w == w || !accanto(c.w, w)) continue;
            const bool tra = riga ? c.r.center().y() >= q.top() && c.r.center().y() <= q.bottom() &&
                                        c.r.left() >= e.r.right() - 2 && c.r.right() <= q.left() + 2
                                  : c.r.right() >= q.left() && c.r.left() <= q.right() &&
                                        c.r.top() >= e.r.bottom() - 2 && c.r.bottom() <= q.top() + 2;
            if (tra) m << &c;
        }
        return m;
    }

    // A label with a control after it on its row: that control's caption.
    bool didiriga(const Etichetta& e) const {
        for (const Controllo& c : controlli)
            if (e.r.center().y() >= c.r.top() && e.r.center().y() <= c.r.bottom() && c.r.left() >= e.r.right() - 2 &&
                cornice(c.w) == cornice(e.l))
                return true;
        return false;
    }

    // The caption on the row of `w`, ending nearest before it.
    const Etichetta* diriga(const QWidget* w, const QRect& q) const {
        const Etichetta* trovata = nullptr;
        int destra = std::numeric_limits<int>::min();
        for (const Etichetta& e : etichette) {
            const QPoint c = e.r.center();
            if (c.y() >= q.top() && c.y() <= q.bottom() && e.r.right() <= q.left() + 2 && e.r.right() > destra &&
                accanto(e.l, w) && cornice(e.l) == cornice(w) && (!e.l->buddy() || e.l->buddy() == w)) {
                destra = e.r.right();
                trovata = &e;
            }
        }
        return trovata && inmezzo(*trovata, w, q, true).isEmpty() ? trovata : nullptr;
    }

    // Like fields: a row or a column of the same control, the same size.
    static bool simili(const Controllo* c, const QWidget* w, const QRect& q) {
        return c->w->metaObject() == w->metaObject() && std::abs(c->r.width() - q.width()) <= 2 &&
               std::abs(c->r.height() - q.height()) <= 2;
    }

    // No label for it: the option or check box just before it on its row,
    // which it completes ("[x] Listino [  ]").
    QString scelta(const QWidget* w, const QRect& q) const {
        const QAbstractButton* trovata = nullptr;
        int destra = std::numeric_limits<int>::min();
        for (const Controllo& c : controlli) {
            auto* b = qobject_cast<const QAbstractButton*>(c.w);
            if (!b || (!qobject_cast<const QCheckBox*>(b) && !qobject_cast<const QRadioButton*>(b)) ||
                b->text().isEmpty() || !accanto(b, w))
                continue;
            if (c.r.center().y() >= q.top() && c.r.center().y() <= q.bottom() && c.r.right() <= q.left() + 2 &&
                c.r.right() > destra) {
                destra = c.r.right();
                trovata = b;
            }
        }
        if (!trovata) return {};
        for (const Controllo& c : controlli)
            if (c.w != w && c.w != trovata && c.r.center().y() >= q.top() && c.r.center().y() <= q.bottom() &&
                c.r.left() >= destra - 2 && c.r.right() <= q.left() + 2)
                return {};
        return testopulito(trovata->text());
    }

    // A field under a like one with a caption on its row, with no caption
    // of its own: a second line of the same thing ("Note", then "Note, riga
    // 2").
    QString continuazione(const QWidget* w, const QRect& q, int righe) const {
        if (righe > 30) return {};
        for (const Controllo& c : controlli) {
            if (c.w == w || !simili(&c, w, q) || std::abs(c.r.left() - q.left()) > 2 || !accanto(c.w, w) ||
                c.r.bottom() > q.top() + 2 || c.r.bottom() < q.top() - q.height() / 2)
                continue;
            if (const Etichetta* e = diriga(c.w, c.r)) return e->testo + QStringLiteral(", riga %1").arg(righe + 1);
            return continuazione(c.w, c.r, righe + 1);
        }
        return {};
    }

    // A row of like fields after one caption ("Sconti: [ ] [ ] [ ]"): the
    // caption and the field's place in the row, "Sconti, 2°".
    QString inserie(const QWidget* w, const QRect& q) const {
        const Etichetta* trovata = nullptr;
        int destra = std::numeric_limits<int>::min();
        for (const Etichetta& e : etichette) {
            const QPoint c = e.r.center();
            if (c.y() >= q.top() && c.y() <= q.bottom() && e.r.right() <= q.left() + 2 && e.r.right() > destra &&
                accanto(e.l, w) && cornice(e.l) == cornice(w) && !e.l->buddy()) {
                destra = e.r.right();
                trovata = &e;
            }
        }
        if (!trovata) return {};
        const QList<const Controllo*> tra = inmezzo(*trovata, w, q, true);
        for (const Controllo* c : tra)
            if (!simili(c, w, q)) return {};
        return trovata->testo + QStringLiteral(", %1°").arg(tra.size() + 1);
    }

    QString didascalia(const QWidget* w) const {
        for (const Etichetta& e : etichette)
            if (e.l->buddy() == w) return e.testo;
        const QRect q = posto(w);
        if (const Etichetta* e = diriga(w, q)) {
            // The first of a row of like fields.
            for (const Controllo& c : controlli)
                if (c.w != w && simili(&c, w, q) && c.r.center().y() >= q.top() && c.r.center().y() <= q.bottom() &&
                    c.r.left() >= q.right() - 2 && c.r.left() <= q.right() + q.height() && accanto(c.w, w) &&
                    inserie(c.w, c.r) == e->testo + QStringLiteral(", 2°"))
                    return e->testo + QStringLiteral(", 1°");
            return e->testo;
        }
        const QString serie = inserie(w, q);
        if (!serie.isEmpty()) return serie;
        const QString seguito = continuazione(w, q, 1);
        if (!seguito.isEmpty()) return seguito;
        const QString opzione = scelta(w, q);
        if (!opzione.isEmpty()) return opzione;
        // The caption nearest above, over the field's column.
        const Etichetta* sopra = nullptr;
        int sotto = std::numeric_limits<int>::min();
        for (const Etichetta& e : etichette)
            if (e.r.right() >= q.left() && e.r.left() <= q.right() && e.r.bottom() <= q.top() + 2 &&
                e.r.bottom() > sotto && accanto(e.l, w) && cornice(e.l) == cornice(w) &&
                (!e.l->buddy() || e.l->buddy() == w)) {
                sotto = e.r.bottom();
                sopra = &e;
            }
        if (!sopra) return scelta(w, q);
        // A caption written on two lines, one label over the other.
        QString testo = sopra->testo;
        for (const Etichetta* riga = sopra; riga;) {
            const Etichetta* su = nullptr;
            for (const Etichetta& e : etichette)
                if (&e != riga && e.r.right() >= riga->r.left() && e.r.left() <= riga->r.right() &&
                    e.r.bottom() <= riga->r.top() + 2 && e.r.bottom() >= riga->r.top() - riga->r.height() / 2 &&
                    cornice(e.l) == cornice(w) && accanto(e.l, w) && !e.l->buddy() && !didiriga(e))
                    su = &e;
            if (su) testo = su->testo + ' ' + testo;
            riga = su;
        }
        // A column of like fields under one heading (a table of rows): the
        // heading and the field's row. Any other control between them: the
        // caption is that control's.
        const auto simile = [w, &q](const Controllo* c) {
            return simili(c, w, q) && std::abs(c->r.left() - q.left()) <= 2;
        };
        const QList<const Controllo*> tra = inmezzo(*sopra, w, q, false);
        for (const Controllo* c : tra)
            if (!simile(c) || diriga(c->w, c->r)) return {};
        if (!tra.isEmpty()) return testo + QStringLiteral(", riga ") + QString::number(tra.size() + 1);
        for (const Controllo& c : controlli)
            if (c.w != w && simile(&c) && c.r.top() >= q.bottom() - 2 && c.r.top() <= q.bottom() + q.height() &&
                accanto(c.w, w) && !diriga(c.w, c.r))
                return testo + QStringLiteral(", riga 1");
        // Like fields side by side under one caption: their place in the row.
        int prima = 0, accanto_ = 0;
        for (const Controllo& c : controlli)
            if (c.w != w && simili(&c, w, q) && std::abs(c.r.top() - q.top()) <= 2 &&
                c.r.right() >= sopra->r.left() && c.r.left() <= sopra->r.right() && accanto(c.w, w) &&
                !diriga(c.w, c.r)) {
                ++accanto_;
                prima += c.r.left() < q.left();
            }
        return accanto_ ? testo + QStringLiteral(", %1°").arg(prima + 1) : testo;
    }

    QString nomeletto(const QWidget* w) const {
        const QString dato = w->property(nomedato).toString();
        if (!dato.isEmpty()) {
            const int riga = w->property(rigadata).toInt();
            return riga > 0 ? dato + QStringLiteral(", riga ") + QString::number(riga) : dato;
        }
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // A picture button's text is a sign ("ABC", "?"): its tip says
            // what it does.
            if (qobject_cast<const QToolButton*>(b) && !b->toolTip().isEmpty()) return testopulito(b->toolTip());
            const QString t = testopulito(b->text());
            if (!t.isEmpty()) return t;
            if (!b->toolTip().isEmpty()) return testopulito(b->toolTip());
            if (!qobject_cast<const QCheckBox*>(b) && !qobject_cast<const QRadioButton*>(b)) return {};
        }
        QString n = didascalia(w);
        if (n.isEmpty()) {
            // No caption of its own: the title of its frame, else its tip.
            for (const QWidget* p = w->parentWidget(); p && p != radice && n.isEmpty(); p = p->parentWidget())
                if (auto* g = qobject_cast<const QGroupBox*>(p)) n = testopulito(g->title());
            if (n.isEmpty()) n = testopulito(w->toolTip());
            // Alone on a page of tabs: the page's title ("Note").
            for (const QWidget* p = w; p && p != radice && n.isEmpty(); p = p->parentWidget())
                if (auto* pile = qobject_cast<const QStackedWidget*>(p->parentWidget()))
                    if (auto* schede = qobject_cast<const QTabWidget*>(pile->parentWidget()))
                        n = testopulito(schede->tabText(schede->indexOf(const_cast<QWidget*>(p))));
            // A list with nothing written over it: what its window's title
            // says it lists.
            if (n.isEmpty() && qobject_cast<const QAbstractItemView*>(w)) n = testopulito(radice->windowTitle());
        }
        return n;
    }

    void nomina(QWidget* w) const {
        const QString proprio = w->accessibleName();
        if (!proprio.isEmpty() && proprio != w->property(nomedelkit).toString()) return;
        // A button with a text of its own is read by it as it changes.
        const auto* b = qobject_cast<const QAbstractButton*>(w);
        const bool suotesto = b && !b->text().isEmpty() && w->property(nomedato).toString().isEmpty() &&
                              !(qobject_cast<const QToolButton*>(b) && !b->toolTip().isEmpty());
        const QString n = suotesto ? QString() : nomeletto(w);
        w->setProperty(nomedelkit, n);
        if (n != proprio) w->setAccessibleName(n);
    }

    // Where a control stands: a control of a page of a tab not shown stands
    // where the pages do.
    std::optional<QRect> inpiedi(const QWidget* w) const {
        const QWidget* nascosto = nullptr;
        for (const QWidget* p = w; p && p != radice; p = p->parentWidget())
            if (p->isHidden()) nascosto = p;
        if (!nascosto) return posto(w);
        if (auto* pile = qobject_cast<const QStackedWidget*>(nascosto->parentWidget());
            pile && pile->isVisibleTo(radice))
            return posto(pile);
        return std::nullopt;
    }

    void ordina(QWidget* m) const {
        QList<QWidget*> catena;
        QWidget* x = m->nextInFocusChain();
        for (int passi = 0; x && x != m && passi < 100000; ++passi, x = x->nextInFocusChain())
            if (m->isAncestorOf(x) && raggiungibile(x, m) && x->window() == m->window()) catena << x;
        for (int giri = 0; giri < catena.size(); ++giri) {
            bool mosso = false;
            for (qsizetype i = catena.size() - 1; i >= 0 && !mosso; --i) {
                auto* b = qobject_cast<QPushButton*>(catena[i]);
                if (!b) continue;
                const std::optional<QRect> rb = inpiedi(b);
                if (!rb) continue;
                for (qsizetype j = catena.size() - 1; j > i; --j) {
                    if (qobject_cast<QPushButton*>(catena[j])) continue;
                    const std::optional<QRect> rc = inpiedi(catena[j]);
                    if (!rc || rc->bottom() > rb->top()) continue;
                    QWidget::setTabOrder(catena[j], b);
                    catena.move(i, j);
                    mosso = true;
                    break;
                }
            }
            if (!mosso) break;
        }
    }
};

// A list box as Qt's own interface gives it, but named by its caption: on
// this system Qt names a list box by the entry it shows ("2026"), and the
// caption would reach a screen reader only by a relation to a label, which a
// caption placed beside it does not have.
class ElencoNominato : public QAccessibleInterface {
public:
    ElencoNominato(QAccessibleInterface* qt, QObject* elenco) : qt_(qt), elenco_(elenco) {}
    bool isValid() const override { return elenco_ && qt_->isValid(); }
    // Asked by Qt's cache as it empties itself, in no set order: Qt's own
    // interface may be gone by then.
    QObject* object() const override { return elenco_; }
    QWindow* window() const override { return qt_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return qt_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return qt_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return qt_->parent(); }
    QAccessibleInterface* child(int index) const override { return qt_->child(index); }
    int childCount() const override { return qt_->childCount(); }
    int indexOfChild(const QAccessibleInterface* c) const override { return qt_->indexOfChild(c); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            if (auto* w = qobject_cast<QWidget*>(elenco_.data()); w && !w->accessibleName().isEmpty())
                return w->accessibleName();
        return qt_->text(t);
    }
    void setText(QAccessible::Text t, const QString& testo) override { qt_->setText(t, testo); }
    QRect rect() const override { return qt_->rect(); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    QColor foregroundColor() const override { return qt_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType t) override { return qt_->interface_cast(t); }

private:
    // Qt's own, kept by Qt's cache of interfaces until the application ends.
    QAccessibleInterface* qt_;
    QPointer<QObject> elenco_;
};

QAccessibleInterface* fabbricaelenchi(const QString& classe, QObject* o) {
    static bool dentro = false;
    if (dentro || classe != QLatin1String("QComboBox") || !qobject_cast<QComboBox*>(o)) return nullptr;
    dentro = true;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(o);
    dentro = false;
    return qt ? new ElencoNominato(qt, o) : nullptr;
}

}  // namespace

void impostanome(QWidget* w, const QString& nome, int riga) {
    w->setProperty(nomedato, nome);
    w->setProperty(rigadata, riga);
    const QString proprio = w->accessibleName();
    if (!proprio.isEmpty() && proprio != w->property(nomedelkit).toString()) return;
    const QString n = riga > 0 ? nome + QStringLiteral(", riga ") + QString::number(riga) : nome;
    w->setProperty(nomedelkit, n);
    if (n != proprio) w->setAccessibleName(n);
}

QString didascalia(const QWidget* w) {
    const QString dato = w->property(nomedato).toString();
    if (!dato.isEmpty()) {
        const int riga = w->property(rigadata).toInt();
        return riga > 0 ? dato + QStringLiteral(", riga ") + QString::number(riga) : dato;
    }
    return Pianta(modulo(w)).didascalia(w);
}

QString nomeletto(const QWidget* w) { return Pianta(modulo(w)).nomeletto(w); }

void nominaelenchi() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    QAccessible::installFactory(fabbricaelenchi);
}

void nominacontrolli(QWidget* radice) {
    QWidget* m = modulo(radice);
    const Pianta p(m);
    if (radice == m && !m->property(ordinedellafinestra).toBool() && !m->property(ordineletto).toBool()) {
        m->setProperty(ordineletto, true);
        p.ordina(m);
    }
    if (radice != m && raggiungibile(radice, m)) p.nomina(radice);
    for (QWidget* w : radice->findChildren<QWidget*>())
        if (raggiungibile(w, m) && w->window() == m->window()) p.nomina(w);
}

void ordinedato(QWidget* w) { w->setProperty(ordinedellafinestra, true); }

bool ordineproprio(const QWidget* w) { return w->property(ordinedellafinestra).toBool(); }

}  // namespace controlli
