// installa <cartella dati>: creates the installation archives of a new data
// directory with ready-to-use values, then the sample company's archives for
// the current year and the company register. A folder that holds a register
// already gets no company and no year. An archive that exists is never
// replaced, so running it again changes nothing; only a ready layout still
// as an earlier edition wrote it is brought up to date.
//
// Every archive is built aside and takes its final name only once it holds
// its initial records (the year's set with its "ct" last, the register after
// the year): a run stopped at any moment leaves each of them whole or
// absent, and the next run builds what is missing.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTextStream>

#include <unistd.h>

#include "installa/installa.h"

#include "companies/archiviazienda.h"
#include "companies/installazione.h"
#include "archives/archivi.h"
#include "archives/variabili.h"
#include "platform/file/filecartella.h"
#include "platform/file/privato.h"
#include "printing/modulipronti.h"

namespace {

// Where the run says what it does.
QTextStream* uscita = nullptr;

// The first values of an installation.
recparametri parametriiniziali() {
    recparametri p;
    // "Courier New" is what fontconfig maps to Liberation Mono.
    p.fontstampa = QFontDatabase::families().contains(QStringLiteral("Liberation Mono"))
                       ? QStringLiteral("Liberation Mono")
                       : QStringLiteral("Courier New");
    p.coloresfondo = 0x808080;
    p.dimensionefont = 10;
    p.righepagina = 60;
    p.euro = 1;
    p.maxdescrizioni = 30;
    p.toolbar = 1;
    p.barrastato = 1;
    p.decimaliprezzo = 2;
    p.zoom = QStringLiteral("100");
    // The revenue account of the sample company's chart: without it no
    // invoice is issued.
    p.descrizionecontoricavi = QStringLiteral("Ricavi vendite");
    return p;
}

QString chiaveslot(int n) { return n == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The sample company's revenue mastro and account, the one the parameters
// name, and a cost mastro and account for its first purchase invoice; each
// account's code follows its mastro's. Codes below 50 are predefined: they
// cannot be deleted.
qint16 scrivicontiprova(qint32 h) {
    const struct {
        const char* codice;
        const char* descrizione;
        const char* classe;
        const char* codiceconto;
        QString conto;
    } voci[] = {{"00010", "Ricavi", "r", "00011", parametriiniziali().descrizionecontoricavi},
                {"00020", "Costi", "c", "00021", QStringLiteral("Acquisti merci")}};
    qint16 stato = 0;
    for (const auto& v : voci) {
        recconto mastro;
        mastro.descrizione = QString::fromUtf8(v.descrizione);
        mastro.tipo = QStringLiteral("m");
        mastro.mastro = QString::fromLatin1(v.codice);
        mastro.classe = QString::fromLatin1(v.classe);
        mastro.ordinamento = mastro.mastro + QStringLiteral("00000");
        recconto conto;
        conto.descrizione = v.conto;
        conto.tipo = QStringLiteral("cc");
        conto.mastro = mastro.mastro;
        conto.classe = mastro.classe;
        const QString codiceconto = QString::fromLatin1(v.codiceconto);
        conto.ordinamento = mastro.mastro + codiceconto;
        if (stato == 0) stato = VmxPut(h, mastro.mastro, mastro, 1);
        if (stato == 0) stato = VmxPut(h, codiceconto, conto, 1);
    }
    if (stato == 0) stato = VmxFlush(h);
    return stato;
}

// Writes the first records of a new archive; 0 or the failing status.
qint16 riempi(const QString& codice, qint32 h) {
    qint16 stato = 0;
    if (codice == QLatin1String("civa")) {
        // The common Italian rates in the first slots, the others free.
        const reccodiceiva aliquote[] = {{QStringLiteral("22"), 22, 0, QStringLiteral("Iva 22%")},
                                         {QStringLiteral("10"), 10, 0, QStringLiteral("Iva 10%")},
                                         {QStringLiteral("4"), 4, 0, QStringLiteral("Iva 4%")}};
        for (int n = 0; n < 25 && stato == 0; ++n)
            stato = VmxPut(h, chiaveslot(n), n < 3 ? aliquote[n] : reccodiceiva{}, 1);
    } else if (codice == QLatin1String("param")) {
        stato = VmxPut(h, QStringLiteral("1"), parametriiniziali(), 1);
    } else if (codice == QLatin1String("cpag")) {
        reccondizionepagamento c;
        c.descrizione = QStringLiteral("Rimessa diretta a vista");
        c.tipo = QStringLiteral("rd");
        stato = VmxPut(h, QStringLiteral("0001"), c, 1);
    } else if (codice == QLatin1String("modulo")) {
        stato = scrivimodulipronti(h);
    }
    if (stato == 0) stato = VmxFlush(h);
    return stato;
}

enum class Esito { creato, presente, errore };

Esito creaarchivio(const QString& codice) {
    const VoceCatalogo* v = vocecatalogo(codice);
    const QString finale = dirdati + codice;
    if (archiviopresente(finale)) return Esito::presente;
    const QString nome = cartellainstallazione(dirdati) + codice;
    qint16 stato = QDir().mkpath(cartellainstallazione(dirdati)) ? 0 : qint16(13);
    // What a stopped run left of it is no archive.
    if (stato == 0) {
        VmxKill(nome);
        stato = VmxCreate(nome, v->lunghezzachiave, v->opzioni, 0, 0, v->specifica);
    }
    if (stato == 0) {
        qint32 h = 0;
        stato = VmxOpen(nome, 0, 3, h, QString::fromLatin1(VmxPassword));
        if (stato == 0) {
            stato = riempi(codice, h);
            const qint16 chiusura = VmxClose(h);
            if (stato == 0) stato = chiusura;
        }
        if (stato == 0) stato = pubblicaarchivio(nome, finale);
        if (stato == 0) return Esito::creato;
        if (stato == 8) return Esito::presente;
        VmxKill(nome);
    }
    *uscita << "Impossibile creare l'archivio " << codice << " (errore " << stato << ")\n";
    return Esito::errore;
}

// The ready layouts an earlier edition wrote into an existing "modulo",
// still as it wrote them, brought up to date; every other layout stays.
// The number brought up to date, or -1 on a failure.
int aggiornamoduli() {
    const QString nome = dirdati + QStringLiteral("modulo");
    qint32 h = 0;
    qint16 stato = VmxOpen(nome, 0, 3, h, QString::fromLatin1(VmxPassword));
    QStringList aggiornati;
    if (stato == 0) {
        stato = aggiornamodulipronti(h, aggiornati);
        const qint16 chiusura = VmxClose(h);
        if (stato == 0) stato = chiusura;
    }
    for (const QString& m : aggiornati) *uscita << "Aggiornato il modulo " << m << "\n";
    if (stato != 0) {
        *uscita << "Impossibile aggiornare i moduli dell'archivio modulo (errore " << stato << ")\n";
        return -1;
    }
    return int(aggiornati.size());
}

Esito esitoamministrazione(qint16 stato) {
    switch (stato) {
    case 0: return Esito::creato;
    case 8: return Esito::presente;
    default: return Esito::errore;
    }
}

// What a run made and how many steps failed, as the run tells them.
struct Conteggio {
    int creati = 0, errori = 0;
    void riporta(Esito e, const QString& creato, const QString& presente) {
        switch (e) {
        case Esito::creato: ++creati; *uscita << creato << "\n"; break;
        case Esito::presente: *uscita << presente << "\n"; break;
        case Esito::errore: ++errori; break;
        }
    }
};

// The installation archives, each made when missing; the ready layouts of an
// existing "modulo" brought up to date.
void creaarchiviinstallazione(Conteggio& conto) {
    for (const char* c : {"civa", "param", "cpag", "modulo", "gg"}) {
        const QString codice = QString::fromLatin1(c);
        const Esito e = creaarchivio(codice);
        if (e == Esito::presente && codice == QLatin1String("modulo")) {
            const int aggiornati = aggiornamoduli();
            if (aggiornati < 0) ++conto.errori;
            if (aggiornati > 0) ++conto.creati;
            if (aggiornati != 0) continue;
        }
        conto.riporta(e, QStringLiteral("Creato l'archivio ") + codice,
                      QStringLiteral("L'archivio ") + codice + QStringLiteral(" esiste già: non modificato"));
    }
}

// The sample company's archives for `anno`. The sample company prints
// through the ready layouts and issues invoices from the start: its layout
// choice and its first accounts are written before its year takes its
// place. False when they could not be made.
bool creaaziendaprova(const QString& cartella, const QString& anno, const QString& azienda, Conteggio& conto) {
    const auto completa = [&] {
        const auto scrivi = [&](const char* archivio, qint16 (*riempi)(qint32), const char* cosa) {
            const QString nome = nomearchivio(QString::fromLatin1(archivio), anno, azienda);
            qint32 h = 0;
            qint16 stato = VmxOpen(nome, 0, 3, h, QString::fromLatin1(VmxPassword));
            if (stato == 0) {
                stato = riempi(h);
                const qint16 chiusura = VmxClose(h);
                if (stato == 0) stato = chiusura;
            }
            if (stato != 0)
                *uscita << "Impossibile scrivere " << cosa << " dell'azienda AB (errore " << stato << ")\n";
            return stato;
        };
        qint16 stato = scrivi("ssmod", scrivisceltapronta, "la scelta dei moduli");
        if (stato == 0) stato = scrivi("pc", scrivicontiprova, "i conti");
        return stato;
    };
    const qint16 esito = creaarchiviazienda(cartella, anno, azienda, completa);
    bool pronta = true;
    if (esitoamministrazione(esito) == Esito::errore) {
        *uscita << "Impossibile creare gli archivi dell'azienda AB (errore " << esito << ")\n";
        pronta = false;
    }
    conto.riporta(esitoamministrazione(esito), QStringLiteral("Creati gli archivi dell'azienda AB per l'anno ") + anno,
                  QStringLiteral("Gli archivi dell'azienda AB per l'anno ") + anno +
                      QStringLiteral(" esistono già: non modificati"));
    return pronta;
}

// The company choice of a fresh folder offers its sample company first:
// "www" written aside, synced and put in place. False (told and counted)
// when it could not be.
bool scriviwww(const QString& cartella, Conteggio& conto) {
    // Whole or not at all, its folder synced: it must outlive a power cut
    // as the register written next does.
    if (!scriviintero(cartella + QStringLiteral("www"), "Azienda di prova\r\n")) {
        *uscita << "Impossibile scrivere il file " << cartella << "www\n";
        ++conto.errori;
        return false;
    }
    return true;
}

// The companies' register, which makes the folder one in use.
void crearegistro(const QString& cartella, Conteggio& conto) {
    const qint16 registro = crearegistroaziende(cartella);
    if (esitoamministrazione(registro) == Esito::errore)
        *uscita << "Impossibile creare l'archivio dataz (errore " << registro << ")\n";
    conto.riporta(esitoamministrazione(registro), QStringLiteral("Creato l'archivio dataz"),
                  QStringLiteral("L'archivio dataz esiste già: non modificato"));
}

}  // namespace

int installa(const QString& argomento, QTextStream& testo) {
    uscita = &testo;
    QString cartella = QDir::fromNativeSeparators(argomento);
    if (!cartella.endsWith('/')) cartella += '/';
    if (!QDir().mkpath(cartella)) {
        *uscita << "Impossibile creare la cartella " << cartella << "\n";
        return 1;
    }
    dirdati = cartella;
    const QString anno = QString::number(QDate::currentDate().year());
    Conteggio conto;

    // A folder that holds the companies' register is in use: its companies
    // and years are the shop's, and a new year is opened by the program,
    // which carries the chart, the parties and the articles into it. Only a
    // fresh folder gets the sample company, and before the register, so that
    // a run stopped between the two finds no register and completes them.
    const bool inuso = archiviopresente(cartella + QStringLiteral("dataz"));
    const QString azienda = QStringLiteral("AB");
    if (installazioneinterrotta(cartella) || (!inuso && archiviaziendaincompleti(cartella, anno, azienda)))
        *uscita << "Trovata un'installazione interrotta: viene completata\n";

    creaarchiviinstallazione(conto);
    bool aziendapronta = inuso || creaaziendaprova(cartella, anno, azienda, conto);
    // Written before the register, which makes the folder one in use.
    if (!inuso && aziendapronta && !QFileInfo::exists(cartella + QStringLiteral("www")))
        aziendapronta = scriviwww(cartella, conto);
    if (aziendapronta) crearegistro(cartella, conto);
    if (inuso)
        *uscita << "La cartella contiene già il registro delle aziende: nessuna azienda e nessun anno creati\n";
    // What is left aside is a stopped run's, all built again above.
    if (!conto.errori) rimuovialbero(cartellainstallazione(cartella), false);

    if (conto.errori) {
        *uscita << "Installazione incompleta in " << cartella << "\n";
        return 1;
    }
    if (conto.creati == 0) *uscita << "Nessuna modifica: l'installazione in " << cartella << " è già completa\n";
    else *uscita << "Installazione pronta in " << cartella << "\n";
    return 0;
}
