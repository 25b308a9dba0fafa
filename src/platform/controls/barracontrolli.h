#pragma once
// The thin bar of the control pack along the top edge of the main window
// (30 twips, two pixels high).
#include <QFrame>

namespace controlli {

class BarraControlli : public QFrame {
    Q_OBJECT
public:
    explicit BarraControlli(QWidget* parent = nullptr) : QFrame(parent) {
        setFrameShape(QFrame::HLine);
        setFrameShadow(QFrame::Sunken);
        setFixedHeight(2);
    }
};

}  // namespace controlli
