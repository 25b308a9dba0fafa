#pragma once
// "Apertura archivi nuova azienda": registers a company in a free slot of
// the register and creates the archives of its first year. Modal; the chosen
// company stays the current one.
#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

class Apriaz : public QDialog {
    Q_OBJECT
public:
    explicit Apriaz(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void Command1_Click();

private:
    void text5_LostFocus();

    QLineEdit* text5;
    QLineEdit* text1;
    QLineEdit* text2;
    QLineEdit* text3;
    QLineEdit* text4;
    QPushButton* Command1;
    QPushButton* Command2;
};

struct recazienda;

enum class EsitoNuovaAzienda {
    creata,     // registered and its year made, or its reports shown
    slotpreso,  // the slot names another company: nothing written, search again
    esistente,  // the company has a year already: nothing written
    suldisco,   // the slot is free but archives of its code are on the disk: nothing written, search again
};

// Writes the new company `nuova` into the slot `codice` and creates the
// archives of its first year `anno`, holding the slot's lock from the check
// to the end, so that no other workstation makes the same company meanwhile.
// The slot is free, or names `nuova` with no year: what a creation stopped
// after the register was written leaves, which this one completes. A free
// slot with archives of its code on the disk is never taken: they are a
// company the register lost, and the new one would work in its books. The year
// is built aside and takes its place whole ("ct" last): a stop at any moment
// leaves the year whole or absent, and the company can be made again. The
// register's write status is in `statoisam` when `registrata` runs, before
// the archives are made; a failed write makes no archive. Every failing step
// of the archives goes to the archive error report.
EsitoNuovaAzienda creanuovaazienda(const QString& codice, const recazienda& nuova, const QString& anno,
                                   const std::function<void()>& registrata);
