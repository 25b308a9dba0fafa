#pragma once
// The archive set of a company year as data: which archives a run creates and
// in which order, the counters it seeds, and where each step reports. The
// same runner serves the new company and the new year; each brings its own
// plan.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <vector>

// A counter written into the new "pr": name, starting value, report position.
struct ProgressivoIniziale {
    QString nome;
    qint32 valore = 0;
    qint16 posizione = 0;
};

// An archive call of the run, reported as (operation, archive, position).
struct PassoCreazione {
    qint16 operazione = 0;
    qint16 archivio = 0;
    qint16 posizione = 0;
};

struct PianoCreazione {
    QStringList ordine;                    // archive codes, in creation order
    std::map<QString, qint16> creazione;   // code -> position of its creation
    // "ct" and "si": open, write of record "1", close.
    qint16 aperturact = 0, scritturact = 0, chiusuract = 0;
    qint16 aperturasi = 0, scritturasi = 0, chiusurasi = 0;
    // "pr": open, the counters in order, close.
    qint16 aperturapr = 0, chiusurapr = 0;
    std::vector<ProgressivoIniziale> progressivi;

    // The codes in the order a year built aside takes its place in, "ct"
    // last: the year is there only once all the others are.
    QStringList ordinepubblicazione() const {
        QStringList codici = ordine;
        codici.removeAll(QStringLiteral("ct"));
        codici << QStringLiteral("ct");
        return codici;
    }
};

// First year of a new company: 14 archives with "ssmod", 66 counters,
// "conto" at 50.
PianoCreazione pianonuovaazienda();
// A further year of an existing company: 13 archives, 68 counters, "conto"
// carried from the year open at the time.
PianoCreazione pianonuovoanno(qint32 conto);

// Where each failing call goes: by default the archive error report.
using Rapporto = std::function<void(const PassoCreazione&)>;

// Creates the archives of `plan` for year `anno` and company `azienda` in
// `dirdati`, writing record "1" of "ct" and "si" and the counters. Every call
// leaves its status in `statoisam` and, when not 0, goes to `rapporto`; the
// run goes on (unless `rapporto` throws) and undoes nothing.
void creaannoazienda(const PianoCreazione& piano, const QString& anno, const QString& azienda,
                     const Rapporto& rapporto = {});

// Where a new year of company `azienda`, or a new company's first year,
// builds the archives of `anno` (a folder of `dirdati`, ending with "/");
// gone when the run ends.
QString cartellanuovoanno(const QString& anno, const QString& azienda);

// An archive is there while its data file is, whether or not it opens.
bool archiviopresente(const QString& archivio);

// Points `dirdati` at another folder for the length of a scope.
class CartellaDati {
public:
    explicit CartellaDati(const QString& cartella);
    ~CartellaDati();
    CartellaDati(const CartellaDati&) = delete;
    CartellaDati& operator=(const CartellaDati&) = delete;

private:
    QString prima_;
};
