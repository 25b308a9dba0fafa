#pragma once
// The small picture button of the control pack: an icon, or a short text
// when there is none, with its tip; `clicked` is its click event.
#include <QToolButton>

#include <algorithm>

namespace controlli {

class PulsanteComando : public QToolButton {
    Q_OBJECT
public:
    explicit PulsanteComando(QWidget* parent = nullptr, const QString& suggerimento = {}, const QIcon& icona = {},
                             const QString& testo = {})
        : QToolButton(parent) {
        setToolTip(suggerimento);
        setIcon(icona);
        setText(testo);
        setToolButtonStyle(icona.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // 375 twips, or as wide as its caption needs.
        setFixedSize(std::max(25, icona.isNull() ? sizeHint().width() : 0), 25);
    }
};

}  // namespace controlli
