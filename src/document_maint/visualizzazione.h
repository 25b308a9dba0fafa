#pragma once
// The display of one document record shared by the viewer and the view by
// kind and number: its lines in 90 fixed columns under their heading, the
// five totals and the eight shipping values. The builders are plain
// functions; `PannelloDocumento` is the widget both windows put it in.
#include <QStringList>
#include <QWidget>

#include <array>

#include "archives/tracciati.h"

class QGroupBox;
class QLabel;
class QListWidget;

// The heading over the lines, 90 characters.
QString intestazionerighe();

// The 90-column line of line `n` (1-100) of `d`; prices with `decimaliprezzo`
// decimals (2 or less: 2).
QString rigadocumento(const recdocumento& d, int n, qint16 decimaliprezzo);

// Every line whose code is not empty, in index order.
QStringList righedocumento(const recdocumento& d, qint16 decimaliprezzo);

struct TotaliDocumento {
    QString merce, scontocassa, imponibile, imposta, totale;
};
// The five totals as shown ("##,####,###,###0.00"); the cash discount
// rounded to the lira in lire only.
TotaliDocumento totalidocumento(const recdocumento& d, bool ineuro);

// The shipping values in the frame's order: carriage, by means of, carrier,
// parcels, net and gross weight, date, time.
std::array<QString, 8> spedizionedocumento(const recdocumento& d);

// Heading, line list, totals and the shipping frame over the list, hidden at
// first. A right click on its background, on the list or on the frame's
// background toggles the frame unless `clicsulcornice` says otherwise.
class PannelloDocumento : public QWidget {
    Q_OBJECT
public:
    explicit PannelloDocumento(QWidget* parent = nullptr);

    QLabel* Label10;
    QListWidget* List1;
    QLabel *Label12, *Label27, *Label21, *Label22, *Label23;
    QGroupBox* Frame1;                    // "Dati spedizione"
    std::array<QLabel*, 8> spedizione{};  // label37 ... label44

    // Whether a right click on the frame's own background toggles it.
    bool clicsulcornice = true;

    // Empties the list and every value; the frame keeps its visibility.
    void azzera();
    // Adds the record's lines and sets its totals and shipping values.
    void mostra(const recdocumento& d);
    bool spedizionevisibile() const;
    void commutaspedizione();
    // Escape: hides the frame when shown; false when it was hidden already.
    bool nascondispedizione();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};
