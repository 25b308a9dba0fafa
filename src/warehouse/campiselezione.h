#pragma once
// The three selection fields of the article prints, "Categoria:",
// "Campo libero 1:" and "Campo libero 2:" (text2, text3, text4): plain text
// fields, nothing checked, the shared edit menu on the right button.
class QFormLayout;
class QWidget;
namespace controlli {
class CampoTesto;
}

struct CampiSelezione {
    controlli::CampoTesto *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    QFormLayout* layout = nullptr;
};

CampiSelezione campiselezione(QWidget* padre);
