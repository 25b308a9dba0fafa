#pragma once
// The twin windows that set one quantity of one article under its lock:
// `REGES` "Variazione esistenza iniziale" (the opening stock, with the stock
// on hand and the available quantity computed again) and `REGSM`
// "Variazione scorta minima" (regsm.h).
#include <QWidget>

#include "archives/tracciati.h"

class QLabel;
class QPushButton;
namespace controlli {
class CampoTesto;
class CampoNumerico;
}  // namespace controlli

// Position of the rewrite's failure report of both windows.
inline constexpr qint16 posizionequantitaarticolo = 1821;

// Writes `quantita` into the article through the change rule: the opening
// stock with `esistenza` and `disponibilita` computed again, or the minimum
// stock alone. Returns the status (0 done, 1 no such article: nothing
// written).
qint16 registraesistenzainiziale(const QString& codice, double quantita);
qint16 registrascortaminima(const QString& codice, double quantita);

class QuantitaArticolo : public QWidget {
    Q_OBJECT
public:
    controlli::CampoTesto* text1;
    QLabel* Label2;
    QLabel* Label4;
    controlli::CampoNumerico* text2;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    QuantitaArticolo(const QString& nome, const QString& titolo, const QString& quantita, QWidget* parent);
    // The quantity the window shows and sets.
    virtual double quantita(const recarticolo& articolo) const = 0;
    virtual qint16 registra(const QString& codice, double valore) = 0;

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text1_LostFocus();
    void text1_KeyDown(int& codice, int maiuscole);
    void Command1_Click();
    void Command2_Click();

private:
    // The code check: shows the article, or beeps and keeps the focus on the
    // code. True when the article exists.
    bool controllacodice();
    void rifiutacodice();
};

class REGES : public QuantitaArticolo {
    Q_OBJECT
public:
    explicit REGES(QWidget* parent = nullptr);

protected:
    double quantita(const recarticolo& articolo) const override { return articolo.esistenzainiziale; }
    qint16 registra(const QString& codice, double valore) override {
        return registraesistenzainiziale(codice, valore);
    }
};
