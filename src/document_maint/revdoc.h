#pragma once
// "Revisione documenti": an issued document taken back into the editor by
// kind and number, changed and registered again over its own record, then
// printed. Loading only reads: the document's postings are taken back and
// posted anew by "&Registra" in one go.
#include "documents/finestradocumento.h"

class REVDOC : public FinestraDocumento {
    Q_OBJECT
public:
    explicit REVDOC(QWidget* parent = nullptr);

    // The key of the document loaded, or registered last.
    const QString& documentocaricato() const { return documentocaricato_; }

    // The lines' page under this window's names.
    QLabel *Label17, *Label18;  // stock and availability of the article entered
    QLabel *Label10, *Label12;  // goods total, document total
    QLabel* Label38;
    QRadioButton *Option13, *Option14, *Option15;  // "Articolo", "Barre", "Fornitore"
    QPushButton *Command1, *Command2, *Command3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void text1_GotFocus() override;
    void text1_LostFocus() override;
    void Form_Activate() override;
    void Command6_Click() override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void mostradocumento(const recdocumento& d);
    // The loaded document dropped: the kinds free again for another number.
    void svuota();

    QString documentocaricato_;
    recdocumento caricatodocumento_;  // as loaded: a revision registers only over it
    bool caricato_ = false;
    bool caricamentorifiutato_ = false;
};
