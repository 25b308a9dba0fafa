/*
 * Draws a heading word by word, each word placed over the list column or the input fields it
 * heads. One of the two setters gives the columns; when both have been called, the fields win over
 * the list. No position is stored: each paint asks postoparola afresh, so a scroll, move or resize
 * only has to call for a repaint.
 */
#include "platform/controls/intestazione.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>

#include "platform/controls/misure.h"

namespace controlli {

int iniziocolonna(const QListWidget* lista, int colonna) {
    // A line starts where the item view draws its text: inside the frame,
    // less what is scrolled away, after the style's text margin.
    const int margine = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1;
    // Column 1 measures an empty string and adds nothing; column 11 adds the width of ten zeros,
    // which holds for any text only because the pitch is fixed.
    return lista->frameWidth() + margine - lista->horizontalScrollBar()->value() +
           QFontMetrics(lista->font()).horizontalAdvance(QString(colonna - 1, u'0'));
}

IntestazioneColonne::IntestazioneColonne(const QString& testo, QWidget* parent) : QLabel(testo, parent) {}

void IntestazioneColonne::impostacolonne(QListWidget* lista, const QList<int>& ultime) {
    lista_ = lista;
    ultime_ = ultime;
    connect(lista->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    update();
}

// The pointers are kept without ownership, so the fields must outlive their use here.
void IntestazioneColonne::impostacampi(const QList<QList<QWidget*>>& campi) {
    campi_ = campi;
    for (const auto& sotto : campi)
        for (QWidget* w : sotto) w->installEventFilter(this);
    update();
}

// Only asks for a repaint; the event still goes on to the field.
bool IntestazioneColonne::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) update();
    return QLabel::eventFilter(o, e);
}

QRect IntestazioneColonne::postoparola(int parola) const {
    const QStringList parole = text().split(QRegularExpression(QStringLiteral(" +")), Qt::SkipEmptyParts);
    if (!campi_.isEmpty()) {
        // A word without a column gets an invalid rectangle, which paintEvent skips.
        if (parola < 0 || parola >= parole.size() || parola >= campi_.size() || campi_[parola].isEmpty()) return {};
        const QWidget* primo = campi_[parola].first();
        const QWidget* ultimo = campi_[parola].last();
        const int sinistra = primo->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
        const int destra = ultimo->mapTo(window(), QPoint(ultimo->width(), 0)).x() - mapTo(window(), QPoint()).x();
        const int larghezza = fontMetrics().horizontalAdvance(parole[parola]);
        const auto* l = qobject_cast<const QLineEdit*>(ultimo);
        // Where the field's frame and margin end, its text begins.
        const int bordo = l ? (l->width() - areatesto(l)) / 2 : 0;
        // With the right edge at 200, a border of 5 and a word 40 wide, the word starts at 155.
        if (l && (l->alignment() & Qt::AlignRight)) return QRect(destra - bordo - larghezza, 0, larghezza, height());
        return QRect(sinistra + bordo, 0, larghezza, height());
    }
    if (!lista_ || parola < 0 || parola >= parole.size() || parola >= ultime_.size()) return {};
    // The start of the character after the last one is the column's right edge: for 10, character
    // 11.
    const int fine = lista_->mapTo(window(), QPoint(iniziocolonna(lista_, ultime_[parola] + 1), 0)).x() -
                     mapTo(window(), QPoint()).x();
    const int larghezza = fontMetrics().horizontalAdvance(parole[parola]);
    return QRect(fine - larghezza, 0, larghezza, height());
}

void IntestazioneColonne::paintEvent(QPaintEvent* e) {
    if (!lista_ && campi_.isEmpty()) return QLabel::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    // Must split as postoparola does, since the index is shared.
    const QStringList parole = text().split(QRegularExpression(QStringLiteral(" +")), Qt::SkipEmptyParts);
    for (int i = 0; i < parole.size(); ++i)
        if (const QRect r = postoparola(i); r.isValid()) p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, parole[i]);
}

}  // namespace controlli
