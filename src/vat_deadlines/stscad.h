#pragma once
// `STSCAD` and its print: the customer or supplier deadlines due between two
// dates, all, unpaid or paid, with the total of their amounts.
#include <QStringList>

#include <vector>

#include "shell/cornice.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
namespace controlli {
class CampoTesto;
}

enum class FiltroStampa { tutte, nonpagate, pagate };

// The pages of the print, from key `inizio` to key `fine` (yyyymmdd),
// dated today for the company in `bufdatazr`.
std::vector<QStringList> pagine_scadenzario(bool fornitori, FiltroStampa filtro, const QString& inizio,
                                            const QString& fine);
// Those pages on the surface of the preview window; into the preview when
// `anteprima`.
void stampascadenzario(bool fornitori, FiltroStampa filtro, const QString& inizio, const QString& fine,
                       bool anteprima);

// One detail line of the print (91 columns, more when a number is wider than
// its columns: it is printed whole, after at least one blank that parts it
// from the name); dates as yyyymmdd.
QString rigastampascadenza(const QString& numerofattura, const QString& datafattura, const QString& nome,
                           double importo, const QString& datascadenza, const QString& datapagamento,
                           const QString& tipo);

class STSCAD : public FinestraFissa {
    Q_OBJECT
public:
    explicit STSCAD(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QRadioButton *Option1 = nullptr, *Option3 = nullptr;
    QRadioButton *Option2 = nullptr, *Option4 = nullptr, *Option5 = nullptr;
    controlli::CampoTesto* text1 = nullptr;
    controlli::CampoTesto* text2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
};
