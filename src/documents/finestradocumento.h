#pragma once
// What the issue window and the revision window share: the three pages
// "Documento", " Articoli   " and "Dati spedizione" with their fields, the
// party with its destinations, the line editor of the 100 lines shown ten
// at a time and the shipping page. Each window adds its number field's
// handling, its commands and its registration.
#include <QWidget>

#include <array>

#include "documents/registrazione.h"
#include "documents/tipi.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace controlli {
class CampoNumerico;
class CampoTesto;
class Spin;
}  // namespace controlli

// The names the two windows give the same controls of the lines' page.
struct NomiPaginaRighe {
    const char* esistenza;         // stock on hand of the article entered
    const char* disponibilita;     // stock available
    const char* totalemerce;
    const char* totalefattura;
    const char* scontocassa;       // the label "Sc. cassa"
    const char* articolo;          // "Codice magazzino": "Articolo", "Barre", "Fornitore"
    const char* barre;
    const char* fornitore;
    // The captions beside the four values.
    const char* didascaliaesistenza;
    const char* didascaliadisponibilita;
    const char* didascaliamerce;
    const char* didascaliatotale;
};

class FinestraDocumento : public QWidget {
    Q_OBJECT
public:
    // The document on the screen (lines, slots, totals).
    const EditorDocumento& documento() const { return e_.editor; }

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
    QComboBox* Combo1;
    // Page "Dati spedizione".
    QRadioButton *Option16, *Option17, *Option18, *Option19, *Option20;
    QGroupBox* Frame7;  // "Vettore"
    QLabel *Label40, *Label41;
    controlli::CampoTesto *Vettorenome, *vettorevia, *aspetto;
    controlli::CampoNumerico *colli, *pesonetto, *pesolordo;
    controlli::CampoTesto *datatrasporto, *oratrasporto, *text10, *Riganote;

protected:
    FinestraDocumento(const NomiPaginaRighe& nomi, QWidget* parent);

    // The number field and the date: each window its own.
    virtual void text1_GotFocus() = 0;
    virtual void text1_LostFocus() = 0;
    virtual void text2_LostFocus() {}
    // The window becomes the active one.
    virtual void Form_Activate() = 0;

    // The fields of the three pages in their tab order, the tab strip first;
    // the window adds its commands. `dopocodici` go after the "Codice
    // magazzino" options.
    QList<QWidget*> ordinecampi(const QList<QWidget*>& dopocodici = {}) const;
    // The VAT slots from the table, the lists, the two pages and the date
    // field's state of a window that has just opened.
    void caricapagine(qint16 posizioneiva);
    // What that load reads from the parameters and the archives: the unit
    // prices' decimals and the VAT slots (codes and rates, amounts 0).
    void leggitabelle(qint16 posizioneiva);
    // Each line field as wide as its widest value (the price's with the
    // decimals of the moment).
    void larghezzerighe();

    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    const OpzioneEmissione* opzione() const;
    int selezionata() const;
    int linea(int r) const;
    int paginarighe() const;
    bool ineuro() const;
    // Line n and the totals computed and shown, with the line's amount when
    // the line's field `campo` is left. An amount money cannot hold is refused
    // there: its box, the focus back to `campo`, and false.
    bool calcolariga(int n, QWidget* campo = nullptr);
    // The totals computed from the lines as they stand, and shown.
    void totalidallerighe();
    void mostraimporto(int r);
    void mostratotali();
    // Row r's number shown as line n's, and its figures named after their
    // headings and that line ("Prezzo, riga 12") where a value is refused.
    void numerariga(int r, int n);
    void visual();
    void vaiapagina(int pagina);
    void azzeratutto();
    void mostraconto();
    void copiadestinazioni();
    // The party shown read again: the one accepted by its code (renamed
    // meanwhile: its new name in the field; gone: the field emptied, with
    // its box), else the one the field names. True with it in `bufpcr`, its
    // address and destinations shown; false with none shown, never another
    // account's.
    bool rileggiparte();
    // The party's address and destinations emptied.
    void svuotaparte();
    void mostradestinazione();
    void schedaparte(bool variazione);
    // "&Stampa": document `id` printed once per copy chosen in "N. copie:",
    // with the print code of the kind selected now and no preview; then the
    // copies hidden again. False: a copy that no printer took stopped the
    // print (the user was told), and the offer stays as it was.
    bool stampacopie(const QString& id);
    // The kind fixed as the number field is entered: the fields of the
    // document available, the other kinds not, the pages as the kind has
    // them. And back to choosing a kind: page "Documento", the party and
    // the pages unavailable, every kind and the number available.
    void fissatipo(const OpzioneEmissione& o);
    void liberatipo();
    void raccogli();
    // The line field with the focus gives its text to its line, as leaving
    // it would, before a command that stores or a page turn: false when it
    // refuses it (its beep or box has answered, the focus stays in it).
    bool prendicampo();
    bool camporiga(const QObject* o) const;
    void mostraesito(const EsitoControllo& esito);
    void rigaafuoco(int n, CampoEmissione campo);
    QWidget* cornice() const;

    void Option1_Click(int indice);
    void Text7_GotFocus();
    void Text7_LostFocus();
    void Spin1_Change();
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
    void Command5_Click();
    virtual void Command6_Click();
    void Command7_Click();
    void Form_Deactivate();

    // Stock, totals and cash discount of the lines' page, and the kind of
    // code the lines are typed with.
    QLabel *esistenza_, *disponibilita_, *totalemerce_, *totalefattura_, *scontocassa_;
    QRadioButton *articolo_, *barre_, *fornitore_;
    QGridLayout* sottorighe_;  // below the rows; column 1 is free for a window's buttons
    QWidget* pagina0_;

    // The issue window asks to vary the party after it is chosen when the
    // parameters say so, and carries a changed text line's description on
    // to the next page from row 10; the revision window does neither.
    bool variazioneparte_ = false;
    bool descrizionesupagina_ = false;

    Emissione e_;
    std::array<QString, 31> destnome_, destindirizzo_, destcitta_;
    // The code of the party accepted in "Intestatario"; "" while none is, or
    // once its name is edited.
    QString codiceparte_;
    QString codiceiniziale_, descrizioneiniziale_;
    // Per row: a code typed (or given by the pop-up) since the article was
    // last entered; only such a code enters the article again.
    std::array<bool, 11> codicedigitato_{};
    double quantitainiziale_ = 0;
    // A refusal of "&Registra" giving the focus to its field: the field the
    // focus leaves runs no check of its own (the refusal said what is wrong).
    // The same while a new document drops the one being typed.
    bool rifiutando_ = false;
    // The line field that refused to be left and has not been typed into
    // since: the click that tried to leave it has had its answer.
    const QObject* appenarifiutato_ = nullptr;
    bool frecciaopzione_ = false;  // an arrow on the kinds being moved by Qt
    bool prendendo_ = false;       // a line field left by prendicampo
    bool avanzamentorapido_ = false;
    int rigaavanzamento_ = 0;
    bool descrizioneproseguita_ = false;
    QMdiSubWindow* seguita_ = nullptr;
};

// A window of another subsystem opened by name, loaded again so that it
// takes `nominativo` as it loads; the caller does not wait for it.
void riaprifinestra(const QString& nome);
