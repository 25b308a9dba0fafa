#pragma once
// The small picture button of the control pack: an icon, or a short text
// when there is none, with its tip; `clicked` is its click event.
#include <QToolButton>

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
        setFixedSize(25, 25);  // 375 twips
    }
};

}  // namespace controlli
