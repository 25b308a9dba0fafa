#include "platform/controls/intestazione.h"

#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>

namespace controlli {

int iniziocolonna(const QListWidget* lista, int colonna) {
    // A line starts where the item view draws its text: inside the frame,
    // less what is scrolled away, after the style's text margin.
    const int margine = lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1;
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

QRect IntestazioneColonne::postoparola(int parola) const {
    const QStringList parole = text().split(QRegularExpression(QStringLiteral(" +")), Qt::SkipEmptyParts);
    if (!lista_ || parola < 0 || parola >= parole.size() || parola >= ultime_.size()) return {};
    const int fine = lista_->mapTo(window(), QPoint(iniziocolonna(lista_, ultime_[parola] + 1), 0)).x() -
                     mapTo(window(), QPoint()).x();
    const int larghezza = fontMetrics().horizontalAdvance(parole[parola]);
    return QRect(fine - larghezza, 0, larghezza, height());
}

void IntestazioneColonne::paintEvent(QPaintEvent* e) {
    if (!lista_) return QLabel::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QStringList parole = text().split(QRegularExpression(QStringLiteral(" +")), Qt::SkipEmptyParts);
    for (int i = 0; i < parole.size(); ++i)
        if (const QRect r = postoparola(i); r.isValid()) p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, parole[i]);
}

}  // namespace controlli
