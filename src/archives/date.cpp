#include "archives/date.h"

#include "archives/variabili.h"
#include "platform/ui/ui.h"

QString testodatanonvalida() { return QStringLiteral("La data inserita non è valida"); }
QString testodatafuorianno() { return QStringLiteral("La data deve essere dell'anno ") + annolavoro; }

namespace {

// True when the number at the start of the text (leading blanks skipped,
// optional sign, digits with at most one decimal point) is 0 or missing.
// The validators use it to empty the starting mask and a day of 00.
bool numeroinizialenullo(const QString& testo) {
    qsizetype i = 0;
    while (i < testo.size() && testo[i] == u' ') ++i;
    if (i < testo.size() && (testo[i] == u'+' || testo[i] == u'-')) ++i;
    bool punto = false;
    for (; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == u'.' && !punto) {
            punto = true;
        } else if (c >= u'0' && c <= u'9') {
            if (c != u'0') return false;
        } else {
            break;
        }
    }
    return true;
}

// A piece of a date read as a number: blanks around it allowed, digits only.
int numero(const QString& pezzo, bool& ok) {
    const QString t = pezzo.trimmed();
    ok = !t.isEmpty();
    for (QChar c : t)
        if (c < u'0' || c > u'9') ok = false;
    return ok ? t.toInt() : 0;
}

// Steps shared by the two validators; `annovalido` decides the year. A day
// the calendar has in a year the rule refuses is told with `fuorianno`'s
// words when there are any: the date is real, only its year is not taken.
template <typename Regolaanno>
bool controlla(QString& data, Regolaanno annovalido, const QString& fuorianno = {}) {
    if (data == QStringLiteral("__/__/__") || data == QStringLiteral("__/__/____")) data.clear();
    if (numeroinizialenullo(data)) data.clear();

    QString testo = testodatanonvalida();
    bool valida = data.size() == 10 && !data.contains(u'_');
    if (valida) {
        bool okg = false, okm = false, oka = false;
        const int giorno = numero(data.mid(0, 2), okg);
        const int mese = numero(data.mid(3, 2), okm);
        const int anno = numero(data.mid(6, 4), oka);
        // Characters 3 and 6 are separators and are not examined.
        const bool reale = okg && okm && oka && giorno >= 1 && giorno <= giornidelmese(anno, mese);
        valida = reale && annovalido(anno);
        // A real date of another year is told as such where the caller
        // names the year.
        if (reale && !valida && !fuorianno.isEmpty()) testo = fuorianno;
    }
    if (!valida) {
        ui::beep();
        ui::messaggio(testo, ui::ok, ui::esclamazione, QStringLiteral("Errore"));
    }
    return valida;
}

}  // namespace

bool annobisestile(int anno) { return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0; }

int giornidelmese(int anno, int mese) {
    switch (mese) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return annobisestile(anno) ? 29 : 28;
    default: return 0;
    }
}

bool controlladataanno(QString& data) {
    bool ok = false;
    const int anno = numero(annolavoro, ok);
    return controlla(data, [&](int a) { return ok && a == anno; }, ok ? testodatafuorianno() : QString());
}

bool controlladata(QString& data) {
    return controlla(data, [](int a) { return a >= 1950 && a <= 2050; });
}

QString dataachiave(const QString& data) { return data.mid(6, 4) + data.mid(3, 2) + data.mid(0, 2); }

QString chiaveadata(const QString& chiave) { return chiave.mid(6, 2) + chiave.mid(4, 2) + chiave.mid(0, 4); }

QString formattadata(const QString& data) {
    return data.mid(0, 2) + u'/' + data.mid(2, 2) + u'/' + data.mid(4, 4);
}

QString dataa8cifre(const QString& data) {
    // A date typed with its four-digit year keeps it; only dd/mm/yy needs the
    // century, taken as 1990..2089.
    if (data.size() >= 10) return dataachiave(data);
    const QString aa = data.right(2);
    bool ok = false;
    const int valore = numero(aa, ok);
    const QString secolo = ok && valore >= 90 ? QStringLiteral("19") : QStringLiteral("20");
    return secolo + aa + data.mid(3, 2) + data.mid(0, 2);
}
