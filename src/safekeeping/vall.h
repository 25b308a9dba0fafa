#pragma once
// "Verifica archivi", "Ricostruzione indici archivi" and "Riparazione
// archivi danneggiati": the archive layer's check, index rebuild and repair
// over the archives of the company year in use and of the installation. All
// modal; the five archives in use are closed around the work and always
// reopened.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// The fourteen archives checked and rebuilt, by name without extension, in
// their order: the working year's first, then the installation's.
QStringList archiviverifica();

// The status of the archive layer for an archive another workstation has
// open, which the rebuild and the repair leave alone.
inline constexpr qint16 statoinuso = 15;

// A result line: "OK archivio <name>", "IN USO archivio <name>" (statoinuso)
// or "ERRORE <Str(stato)>  su archivio <name>".
QString rigaverifica(qint16 stato, const QString& nome);
// The box after the lines when archives were in use, one name a line.
QString testoarchiviinuso(const QStringList& nomi);
// The box of a repair refused because the archive is in use.
QString testoriparazioneinuso(const QString& nome);

struct VmxRiparazione;
// The question asked before a repair that may keep fewer records than the
// damaged archive held replaces it: what it keeps, what it cannot read,
// where the damaged file stays.
QString domandariparazione(const VmxRiparazione& e);
// The box after a repaired damaged file, before its line goes: the records
// kept, those that could not be read, where the damaged file stays.
QString testoriparazione(const VmxRiparazione& e);

// The check's message cut at its commas: each item a comma ends, without it;
// the text after the last comma is dropped.
QStringList elencoproblemi(const QString& messaggio);

// The problem group a line names after "Grp=" (any case): the number that
// the five characters after it, trimmed, begin with, rounded. 0 when the
// line names none.
qint32 gruppoproblema(const QString& riga);

// VALL1 and VALL2: one window, two routines.
class Vall : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { verifica, ricostruzione };
    explicit Vall(Tipo tipo, QWidget* parent = nullptr);

private slots:
    void Command1_Click();

private:
    Tipo tipo_;
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;
};

class Vall3 : public QDialog {
    Q_OBJECT
public:
    explicit Vall3(QWidget* parent = nullptr);

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    QLineEdit* text1;
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
};
