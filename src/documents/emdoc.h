#pragma once
// "Emissione documenti": the window in which one document at a time is
// typed and registered. It gathers its fields into the document being
// edited, calls the editor's computations and the registration, and shows
// what they leave.
#include <QWidget>

#include <array>

#include "documents/registrazione.h"
#include "documents/tipi.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace controlli {
class CampoNumerico;
class CampoTesto;
class PulsanteComando;
class Spin;
}  // namespace controlli

class EMDOC : public QWidget {
    Q_OBJECT
public:
    explicit EMDOC(QWidget* parent = nullptr);

    // The document on the screen (lines, slots, totals).
    const EditorDocumento& documento() const { return e_.editor; }
    // The key of the document registered last in this window.
    const QString& ultimodocumento() const { return iddocumento_; }

    QTabWidget* SSTab1;
    // Page "Documento".
    QGroupBox* Frame1;                        // "Documento": the kind options
    std::array<QRadioButton*, 14> Option1{};  // indexes 1, 2, 4, 5, 9 ... 13
    QGroupBox* Frame2;                        // "Estremi documento"
    QLabel* Label6;
    controlli::CampoTesto* text1;
    QLabel* Label7;
    controlli::CampoTesto* text2;
    QLabel* Label3;
    controlli::CampoTesto* Text7;
    QLabel *Label34, *Label35, *Label36;
    QLabel *Label30, *Label31, *Label32, *LabelSPIN;
    controlli::Spin* Spin1;
    QPushButton *Command5, *Command6, *Command7;
    QLabel* Label1;
    QComboBox* Combo2;
    // Page " Articoli   ".
    std::array<QLabel*, 11> prog{};
    std::array<controlli::CampoTesto*, 11> codice{}, des{}, sconto1{}, sconto2{}, sconto3{};
    std::array<controlli::CampoNumerico*, 11> quantita{}, prezzo{}, importo{};
    controlli::Spin* Spin;
    QLabel *Label24, *Label25;  // stock and availability of the article entered
    QLabel *Label20, *Label21;  // goods total, document total
    QLabel* Label8;
    QComboBox* Combo1;
    QRadioButton *Option21, *Option22, *Option23;  // "Articolo", "Barre", "Fornitore"
    controlli::PulsanteComando *CSCmdBtn1, *CSCmdBtn3;
    // Page "Dati spedizione".
    QRadioButton *Option16, *Option17, *Option18, *Option19, *Option20;
    QGroupBox* Frame7;  // "Vettore"
    QLabel *Label40, *Label41;
    controlli::CampoTesto *Vettorenome, *vettorevia, *aspetto;
    controlli::CampoNumerico *colli, *pesonetto, *pesolordo;
    controlli::CampoTesto *datatrasporto, *oratrasporto, *text10, *Riganote;
    // Outside the pages.
    QPushButton *Command1, *Command2, *Command3, *Command4;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void Option1_Click(int indice);
    void text1_GotFocus();
    void text1_LostFocus();
    void text2_LostFocus();
    void Text7_GotFocus();
    void Text7_LostFocus();
    void Spin1_Change();
    void SSTab1_Click();
    void codice_GotFocus(int r);
    void codice_LostFocus(int r);
    void codice_KeyDown(int r, int& tasto);
    void des_GotFocus(int r);
    void des_KeyDown(int r, int& tasto);
    void des_LostFocus(int r);
    void quantita_GotFocus(int r);
    void quantita_LostFocus(int r);
    void prezzo_LostFocus(int r);
    void sconto_LostFocus(int r, int quale);
    void importo_GotFocus(int r);
    void importo_LostFocus(int r);
    void Spin_Change();
    void Combo1_Click();
    void Option18_Click();
    void colli_LostFocus();
    void datatrasporto_GotFocus();
    void datatrasporto_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void CSCmdBtn1_Click();
    void CSCmdBtn3_Click();
    void Form_Activate();
    void Form_Deactivate();

private:
    const OpzioneEmissione* opzione() const;
    int selezionata() const;
    int linea(int r) const;
    int paginarighe() const;
    bool ineuro() const;
    void calcolariga(int n);
    void mostraimporto(int r);
    void visual();
    void vaiapagina(int pagina);
    void azzeratutto();
    void mostraconto();
    void copiadestinazioni();
    void mostradestinazione();
    void schedaparte(bool variazione);
    void raccogli();
    void mostraesito(const EsitoControllo& esito);
    void rigaafuoco(int n, CampoEmissione campo);
    QWidget* cornice() const;

    Emissione e_;
    QString iddocumento_;
    qint16 tipodocumento_ = 0;
    QString contatoredocumento_;
    bool numerorifiutato_ = false;
    std::array<QString, 31> destnome_, destindirizzo_, destcitta_;
    QString codiceiniziale_, descrizioneiniziale_;
    std::array<QString, 11> codicecercato_;  // code a pop-up already checked, per row
    double quantitainiziale_ = 0;
    bool avanzamentorapido_ = false;
    int rigaavanzamento_ = 0;
    bool descrizioneproseguita_ = false;
    QMdiSubWindow* seguita_ = nullptr;
};
