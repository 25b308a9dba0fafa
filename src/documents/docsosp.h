#pragma once
// "Documenti sospesi": the documents of one kind still waiting for their
// next stage (offers, order confirmations, delivery notes, supplier
// orders), one line each with number, date, party and amount, and their
// total. It only reads.
#include <QStringList>
#include <QWidget>

#include <array>

#include "archives/denaro.h"
#include "archives/tracciati.h"
#include "shell/cornice.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

// The kinds listed, by the index of their option in the window.
inline constexpr qint16 sospesiofferte = 1;
inline constexpr qint16 sospesiconferme = 2;
inline constexpr qint16 sospesibolle = 4;
inline constexpr qint16 sospesiordini = 6;

// A failed read of "xx" that ends a listing (operation 5, archive 12).
inline constexpr qint16 posizioneletturasospesi = 2401;

// Whether the record waits for the next stage of the kind of `opzione`.
bool documentosospeso(const recdocumento& d, qint16 opzione);

// The 73-character list line of the record with key `id`: its number of
// the kind ("#####") in 5 columns, a blank, its date dd/mm/yyyy, a blank,
// `nome` in 30 columns, the goods total right-aligned in 14 (euro
// "###,###,##0.00", blank for 0; lire "##,###,###,###"), four blanks and
// `id`. A value wider than its column keeps its leftmost characters, so the
// line always ends with the key.
QString rigasospeso(const recdocumento& d, const QString& id, qint16 opzione, const QString& nome, bool ineuro);

// The heading above the list: "Fornitore" for supplier orders, "Cliente"
// otherwise.
QString intestazionesospesi(qint16 opzione);

// The total: "###,###,##0.00" in euro (0 as "0,00"), "##,###,###,###" in lire.
QString totalesospesi(Importo totale, bool ineuro);

struct ElencoSospesi {
    QStringList righe;   // in the order of the kind's number
    Importo totale;
};

// The open documents of the kind of `opzione`: a walk of its number key of
// "xx" (opened and closed through `aprixx`/`chiudixx`), each party's name
// read once from "pc" by its code (a code no account holds: a blank name).
// The walk ends at the end of the key or at the first failed read, reported
// once; the lines read so far are kept.
ElencoSospesi elencosospesi(qint16 opzione, bool ineuro);

// The record key a list line leads to: its last eight characters; "" for a
// line that is empty or whose key has the value 0.
QString chiavesospeso(const QString& riga);

// A child window in its fixed frame; Escape closes it.
class DOCSOSP : public FinestraFissa {
    Q_OBJECT
public:
    explicit DOCSOSP(QWidget* parent = nullptr);

    std::array<QRadioButton*, 7> Option1{};   // indexes 1, 2, 4, 6
    QLabel* Label1;
    QListWidget* List1;
    QLabel* Label2;

public slots:
    // Shows the document of the selected line in the viewer.
    void docsosp_visual();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Option1_Click(int indice);
    void elenca(qint16 opzione);
};
