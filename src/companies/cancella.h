#pragma once
// "Cancellazione archivi": removes one working year of a company other than
// the current one, and with its last year its layout choice and its slot in
// the register. `cancell1` asks before anything goes; its answer travels in
// `appoggio` ("si" or "no").
#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

class Cancell1 : public QDialog {
    Q_OBJECT
public:
    explicit Cancell1(QWidget* parent = nullptr);
};

class Cancella : public QDialog {
    Q_OBJECT
public:
    explicit Cancella(QWidget* parent = nullptr);
    // Every way out reads the current company back into `bufdatazr`.
    void done(int r) override;

private slots:
    void Combo1_Click();
    void Combo1_LostFocus();
    void Command1_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void elencaanni(qint16 posizione);

    QComboBox* Combo1;
    QComboBox* Combo2;
    QPushButton* Command1;
    QPushButton* Command2;
    // The company whose years were not listed while a work ran elsewhere,
    // the user told so; "" when the list was read.
    QString nonelencata_;
};

// Shows the confirmation; tests replace it to answer without a window.
extern void (*confermacancellazione)();

// Removes an archive by name; the archive library's removal in the program.
using RimuoviArchivio = std::function<qint16(const QString&)>;

// Removes the archives of year `anno` of the company `nome` (code `codice`)
// in `dirdati`, reporting each failure and going on; an archive already gone
// is passed over. The year's "ct" goes last, so a deletion stopped part-way
// leaves the year listed, and the same deletion run again removes the rest.
// With `ultimo` (the company's only year) its "ssmod" goes too and its slot
// is freed, but only once the year's "ct" is gone: while "ct" remains the
// year can still be chosen and deleted again, and the company must keep its
// slot for that.
// False, nothing removed, when another workstation has one of those archives
// open: each is held against every workstation from that check to its
// removal.
bool cancellaanno(const QString& nome, const QString& codice, const QString& anno, bool ultimo,
                  const RimuoviArchivio& rimuovi = {});

// What a deletion of the company's last year stopped after its "ct" went
// leaves: the company's "ssmod" and its slot, removed and freed as that
// deletion does. Nothing happens when the company has a year (one opened
// meanwhile); false, nothing removed, when another workstation has the
// "ssmod" open.
bool cancellaresti(const QString& nome, const QString& codice, const RimuoviArchivio& rimuovi = {});

// The refusal of a year another workstation has open.
QString testoannoinuso(const QString& nome, const QString& anno);
// The refusal of a company whose remains another workstation has open.
QString testoaziendainuso(const QString& nome);
