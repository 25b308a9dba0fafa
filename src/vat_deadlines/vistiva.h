/*
 * Declares two Qt windows whose widgets sit in arrays sized by slotiva, so changing that constant
 * resizes both windows together. The editing window also keeps a list of codes beside its fields.
 */
#pragma once
// The VAT table windows: `vistiva`, the read-only view, and `rtiva`, the
// modal editing window.
#include <QDialog>
#include <QWidget>

#include <array>

#include "vat_deadlines/tabellaiva.h"

// The header holds only pointers to these classes, so declarations suffice; code that calls their
// members must include the full headers.
class QCheckBox;
class QLabel;
class QPushButton;
namespace controlli {
class CampoNumerico;
class CampoTesto;
}  // namespace controlli

class vistiva : public QWidget {
    Q_OBJECT
public:
    explicit vistiva(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The braces start every pointer at null until a label is assigned.
    std::array<QLabel*, slotiva> Label1{}, Label2{}, Label3{}, Label4{};
    bool collocata_ = false;
};

class rtiva : public QDialog {
    Q_OBJECT
public:
    explicit rtiva(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carica();
    std::array<controlli::CampoTesto*, slotiva> Text1{};
    std::array<controlli::CampoNumerico*, slotiva> text2{};
    std::array<QCheckBox*, slotiva> Check1{};
    std::array<controlli::CampoTesto*, slotiva> Text4{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QStringList caricati_;  // the codes as loaded
};
