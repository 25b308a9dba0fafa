#pragma once
// "Scheda articolo del magazzino": one article at a time, read-only, with its
// progressives, prices, lists and picture, and its monthly sales or purchases
// of this year and the last as a table and a chart.
#include <QWidget>
#include <QtCharts/QChartView>

#include <array>

#include "articles/statistiche.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace controlli { class CampoTesto; }

// The chart `VtChart1`: two series (the two years) by twelve months, as
// bars or lines; the main window's chart menu drives its type, copy and
// print.
class GraficoArticolo : public QChartView {
    Q_OBJECT
public:
    explicit GraficoArticolo(QWidget* parent = nullptr);

    void etichette(const QString& serie1, const QString& serie2, const QStringList& categorie);
    // Data point of series 1 or 2, category 1 to 12: a number, or numeric
    // text with a point for decimals.
    void impostadato(int serie, int categoria, const QString& dato);
    QString dato(int serie, int categoria) const { return dati_[serie - 1][categoria - 1]; }
    void azzera();
    int tipo() const { return tipo_; }

public slots:
    void impostatipo(int tipo);  // 1 bars, 3 lines
    void copia();
    void stampa();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ridisegna();
    int tipo_ = 1;
    QString serie_[2];
    QStringList categorie_;
    QString dati_[2][12];
};

class VISMAG : public QWidget {
    Q_OBJECT
public:
    explicit VISMAG(QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    controlli::CampoTesto* text1;
    QLabel* Label2;  // the article shown
    // "Contabili": ten quantities, four values, three prices, two dates.
    std::array<QLabel*, 10> quantita{};
    std::array<QLabel*, 4> valori{};
    std::array<QLabel*, 3> prezzi{};
    std::array<QLabel*, 2> date{};
    std::array<QLabel*, 51> listino{};  // 1 to 50
    QLabel* Picture1;
    QRadioButton *Option1, *Option2, *Option3, *Option4;
    QPushButton* Command2;
    std::array<QLabel*, 14> A1{}, B1{}, A2{}, B2{};  // rows 1 to 13
    GraficoArticolo* VtChart1;

    // The monthly totals of the last load.
    TotaliMensili anno, precedente;

    // Shows the article whose code is in the code field.
    void mostra();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void text1_KeyDown(int& codice, int maiuscole);
    void text1_KeyPress(int& carattere);
    void Command2_Click();
    void svuotatabella();
    void riempigrafico();

private:
    void accendi(bool acceso);
    void scorri(bool avanti);
    QLabel* campo(const QString& nome, const QString& valore = {});
    QLabel* vuoto(const QString& nome);
    // The "Parametri" fields, by record field name.
    QLabel *codicebarre, *codicefornitore, *descrizione, *descrizionealternativa, *unitamisura, *codiceiva,
        *categoria, *campolibero1, *campolibero2;
    QLabel *annocorrente, *annoprecedente;
};
