#pragma once
// After a restore: the years of a company brought to agree with each other
// on what the carry-overs carried. A year's items know they were carried by
// the mark on the item naming the run that carried them, and the next year
// knows the runs it holds; a year restored from another moment than its
// neighbour breaks that: an old year restored from before a run has its
// carried items open again beside their copies, a next year restored from
// before a run no longer holds the copies its marks name. Each open item
// must be open in exactly one year.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// A year of a company: the company's code and the year, four digits.
using EsercizioAzienda = std::pair<QString, QString>;

// The years whose "ct" is among the archive data files `nomi` (file names,
// "2003ABct.isd"), in order, once each.
std::vector<EsercizioAzienda> annidegliarchivi(const QStringList& nomi);

// The years next to `anni` (the year before each, and the years after it
// up to the company's last) that folder `cartella` holds and `anni` does
// not: what a restore of `anni` leaves in place and must agree with.
std::vector<EsercizioAzienda> annivicini(const QString& cartella, const std::vector<EsercizioAzienda>& anni);

// Whether the years `vicini` of folder `cartella` can be brought to agree
// with a restore: their archives of the carry-overs open, and none of the
// locks the agreement takes held at another workstation. "" when they can;
// otherwise the refusal, in words naming the year.
QString rifiutoaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini);
// Whether those archives are sound, every page read through: the refusal
// naming the first that does not read, or "". It uses nothing the
// program's other calls share: it may run on a thread of its own, while
// the restore extracts the backup.
QString verificaaccordo(const QString& cartella, const std::vector<EsercizioAzienda>& vicini);

// What an agreement changed is told against the years as they were before
// the restore: the items of each archive of a year next to a restored one
// (or of a restored one, as it was), under "azienda anno codice ", carried
// or open, in key order: each with the item's fingerprint (improntariporto)
// and whether it was carried. Items closed (carried or not) are not kept.
// Read on a connection of its own (it may run on another thread while the
// restore extracts the backup), it also keeps what it read of the years the
// restore does not replace, for the agreement to take where nobody has
// written since.
struct LettureAnticipate;
struct StatoVoce {
    QString chiave;
    QString impronta;
    bool riportata = false;
};
struct StatoRiporti {
    std::unordered_map<QString, std::vector<StatoVoce>> voci;
    std::shared_ptr<LettureAnticipate> letture;
};
// The carry state of the items of the pairs of years `anni` of folder
// `cartella` will be agreed in, read before the restore replaces anything.
// An archive that does not read holds nothing here. It uses nothing the
// program's other calls share: it may run on a thread of its own.
// `sostituiti`: the names of the archive files ("2003ABsd.isd") the restore
// replaces, whose reads are not kept.
StatoRiporti statoriporti(const QString& cartella, const std::vector<EsercizioAzienda>& anni,
                          const QStringList& sostituiti = {});

// The other reads the agreement of a restore makes, made ahead on threads
// of their own while the backup is extracted: each archive of carried items
// of a restored year from its extracted copy as soon as it is out, and the
// copies of a next year the restore leaves in place at once. The agreement
// takes a read only where nobody wrote the archive since; one that did not
// read it reads again, and tells.
class LettureAvanti {
public:
    // For the restore of `anni` into folder `cartella`.
    LettureAvanti(const QString& cartella, const std::vector<EsercizioAzienda>& anni);
    ~LettureAvanti();
    // The archive file `nome` ("2003ABsd.isd") extracted as `file`, not yet
    // in place: read when the agreement reads it. It may be called on any
    // thread.
    void estratto(const QString& file, const QString& nome);
    // The reads given to the state read before the restore, which the
    // agreement is given: after the last archive is extracted.
    void consegna(StatoRiporti& stato);

private:
    struct Dati;
    std::unique_ptr<Dati> d_;
};
// Why an untouched copy was taken out of the next year: its original paid
// (a deadline) or continued (a document) in the old year, changed there
// since it was carried, or not in the old year at all.
enum class MotivoTolta { chiusa, cambiata, assente };

// What the agreement of one old year with its next year changed for the
// user, against the years before the restore (statoriporti).
struct AccordoAnni {
    QString azienda;
    QString vecchio, nuovo;  // the two years
    // Items of the old year carried before the restore and open now.
    qint64 scadenzeriaperte = 0, documentiriaperti = 0;
    // Items of the old year open before the restore and carried now.
    qint64 scadenzericonosciute = 0, documentiriconosciuti = 0;
    // Untouched copies taken out of the next year, by MotivoTolta.
    std::array<qint64, 3> scadenzetolte{}, documentitolti{};
    // The old year holds items to carry that the agreement made so (opened
    // again, or a copy of theirs taken out): the carry-over to run again.
    bool scadenzedariportare = false, documentidatrasferire = false;
    // Copies acted on in the next year that contradict their original, each
    // named in words.
    QStringList contraddizioni;
    // Not told, kept so that a run again after a stop judges and writes as
    // the whole restore did: the next year's record of copies taken out as
    // the pair found it (copietolte; its writing drops the lines of runs the
    // year no longer holds), and the lines the pair adds to it (copiatolta:
    // a line naming the run of an old item's mark comes from that mark,
    // which the stopped run may have freed).
    QStringList giatolte, tolte;
};

// What the agreement reports as it goes: the words of the pair of years it
// is at (testoaccordo), and `fatti` of `totale` steps of what it is doing:
// records of the pairs read, then records rewritten. Called often enough
// for a window to be served at its own pace.
using AvanzamentoAccordo = std::function<void(const QString& testo, qint64 fatti, qint64 totale)>;

// "Accordo degli anni 2003 e 2004 in corso…".
QString testoaccordo(const QString& vecchio, const QString& nuovo);

// A restore stopped part-way and run again tells what the whole one would
// have told: each pair of years an earlier run of the restore judged is told
// as that run judged it, whether its writes were then made or not (the same
// writes are made again, or are there already); the next year's record of
// copies taken out is read as that run found it, and the lines it gave the
// record are written again with the rest of its writes. `giudicate`: the pairs
// judged so far, each as it was told (also those that changed nothing), in
// order; `conserva` keeps them with the restore's mark once a pair is
// judged, before its writes: false when it cannot, which stops the
// agreement.
// `ignoto`: what an earlier run changed is not known (what it kept does not
// read): nothing is counted as changed, and each carry-over whose old year
// holds items to carry is named; set back when there are no years to agree.
struct RipresaAccordo {
    std::vector<AccordoAnni> giudicate;
    bool ignoto = false;
    std::function<bool(const std::vector<AccordoAnni>& giudicate)> conserva;
};

// Brings every pair of neighbouring years that holds one of `anni` in
// folder `cartella` to agree, from both sides, each pair in one
// transaction, year by year. Each copy the next year holds is judged by the
// origin it records: an untouched copy stands while its original in the old
// year is open and as it was carried, and is then the original's mark;
// otherwise it is taken out of the next year with the quantities it
// committed or ordered there, and its original, still open, freed. A copy
// acted on in its own year stays: its original is marked carried when open,
// and the two are named when they contradict each other. A mark naming a
// copy taken out is taken away. A mark naming a run the next year does not
// hold already reads as open everywhere and is left as it is (at a large
// shop a restore of the next year from before its runs would otherwise
// rewrite every item of the old year), unless the next year knows its items
// of that kind by the earlier rule (riportoanteriore), which looks only at
// items without a mark. Run again, it changes nothing.
// `esiti` gets each pair that changed for the user against `prima`. False
// with `rifiuto` in words when an archive cannot be read, a write fails or a
// lock stays held elsewhere past the wait: the pairs agreed before stay,
// the restore (not ended) is run again and completes the rest. Reports to
// `avanzamento` as it goes. With `ripresa`, a pair it holds is told as held
// there, and each other pair judged is added to it and kept.
// With `scrivere` false each pair is only judged: `esiti` tells what the
// agreement would change, and nothing is written.
bool accordaanni(const QString& cartella, const std::vector<EsercizioAzienda>& anni, const StatoRiporti& prima,
                 std::vector<AccordoAnni>& esiti, QString& rifiuto, const AvanzamentoAccordo& avanzamento = {},
                 RipresaAccordo* ripresa = nullptr, bool scrivere = true);

// Whether year `anno` of company `azienda` in folder `cartella` agrees with
// the years next to it on what was carried between them, judged as the
// agreement after a restore judges it, nothing written: for each pair that
// does not, a line in words with how many items and how to mend it, then
// each contradiction in its own words. Empty when they agree (or there is
// no year next to it).
QStringList disaccordianni(const QString& cartella, const QString& anno, const QString& azienda);

// The lines of the restore's closing message for `esiti`; with `ignoto`
// (RipresaAccordo::ignoto) first the line that says what is not known.
QStringList righeaccordo(const std::vector<AccordoAnni>& esiti, bool ignoto = false);

// Every contradiction of `esiti`, in order.
QStringList contraddizioniaccordo(const std::vector<AccordoAnni>& esiti);
// The print of the contradictions `voci`, `righepagina` lines a page: each
// parted into lines of at most `colonne` characters, its parts on one page.
std::vector<QStringList> paginecontraddizioni(const QStringList& voci, int righepagina, int colonne);

// "Gli archivi dell'anno 2004 sono in uso in un'altra postazione: il
// ripristino non è stato effettuato".
QString testoannoinuso(const QString& anno);
