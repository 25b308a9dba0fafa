#pragma once
// "Registrazione articolo di magazzino": a new article with its codes,
// descriptions, VAT code, the prices of the 50 lists and a picture. The three
// tabs are shared with the article change.
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <optional>

#include "archives/tracciati.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controlli {
class CampoTesto;
class CampoNumerico;
}  // namespace controlli

// The tabs "Parametri", "Listini  " and "Immagine" of an article.
class ModuloArticolo : public QTabWidget {
    Q_OBJECT
public:
    explicit ModuloArticolo(QWidget* parent = nullptr);

    controlli::CampoTesto *text1, *text2, *text3, *text4, *text5, *text7, *text12, *text13, *text14, *text20;
    QComboBox* Combo1;
    std::array<controlli::CampoNumerico*, 51> listino{};  // 1 to 50
    QPushButton* Command3;
    QLabel* Picture1;

    // The VAT codes of "civa" in the order of its code index; nothing chosen.
    void caricaiva();
    // Every text box, the prices at 0, the picture and its file; the VAT
    // code stays chosen.
    void svuota();
    // The fields the windows own into `bufmaw`: codes, descriptions, unit,
    // VAT code, category and free fields trimmed, picture, prices. Of an
    // article shown, a price whose box the user left as shown keeps the
    // value `bufmaw` holds.
    void compila();
    void mostra(const recarticolo& a);
    // The picture of the file into the box; false, with the box empty, when
    // it cannot be loaded.
    bool mostrafigura(const QString& percorso);
    // The window's buttons: leaving "Campo libero 2" or the picture button
    // goes to `registra`, leaving `annulla` goes to the tabs.
    void pulsanti(QPushButton* registra, QPushButton* annulla);
    // A VAT code chosen; otherwise the refusal, and the focus on the list.
    bool ivascelta();
    // The refusal of a write whose VAT code bloccacodiceiva did not grant
    // (`stato`): a code gone from the table since the list was filled is said
    // with the list in focus; a failed lock or read is reported at
    // `posizione`.
    void rifiutaiva(qint16 stato, qint16 posizione);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Command3_Click();
    void text2_KeyPress(int& carattere);

private:
    QPushButton* registra_ = nullptr;
    QPushButton* annulla_ = nullptr;
    // The price boxes' texts as `mostra` filled them; none after `svuota`.
    std::optional<std::array<QString, 51>> listinimostrati_;
};

// The picture of the file into `riquadro`; false, with it empty, when the
// file cannot be loaded. An empty path empties it and is no failure.
bool caricafigura(QLabel* riquadro, const QString& percorso);

// The article search field with the focus: light yellow and the hint "F5 F6
// ricerca facilitata" (`acceso`); white and no hint without.
void evidenziacodice(QLineEdit* campo, bool acceso);

// The code an article is stored under: the field's text without the blanks
// after it ("A1 " is "A1").
QString codicearticolo(QString testo);
// An article code that cannot be registered: "*" or "**", or one already in
// "ma", as codicearticolo stores it. Beeps and warns as the code field does
// when it is left; false then.
bool codicearticololibero(const QString& testo);

class REGMAG : public QWidget {
    Q_OBJECT
public:
    explicit REGMAG(QWidget* parent = nullptr);

    ModuloArticolo* SSTab1;
    controlli::CampoTesto* text1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Command1_Click();
    void Command2_Click();
};

// Opens the article registration as the menu does: the document issue and
// the movement registration call it and go on at once.
void apriregmag();
