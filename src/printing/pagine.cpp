#include "printing/pagine.h"

#include <algorithm>
#include <utility>

namespace stampa {

Pagine::Pagine(int righepagina, Testata testata, QStringList fondo)
    : righepagina_(righepagina), testata_(std::move(testata)), fondo_(std::move(fondo)) {
    nuova();
}

void Pagine::nuova() {
    ++pagina_;
    const QStringList testa = testata_ ? testata_(pagina_) : QStringList();
    pagine_.push_back(testa);
    // Room for the page's lines at once, not grown line by line.
    pagine_.back().reserve(testa.size() + std::max(righepagina_, 0) + fondo_.size() + 4);
    righe_ = testa_ = int(testa.size());
}

void Pagine::aggiungi(const QString& riga) {
    pagine_.back() << riga;
    ++righe_;
}

void Pagine::aggiungi(QString&& riga) {
    // A line built by appending holds room for more: kept to the end of a
    // report with its pages (a line for each of a shop's articles), it takes
    // only its own characters.
    if (riga.capacity() > riga.size()) riga.squeeze();
    pagine_.back() << std::move(riga);
    ++righe_;
}

void Pagine::aggiungi(const QStringList& righe) {
    pagine_.back() << righe;
    righe_ += int(righe.size());
}

void Pagine::aggiungifuoriconto(const QString& riga) { pagine_.back() << riga; }

void Pagine::salta() {
    pagine_.back() << fondo_;
    nuova();
}

bool Pagine::controlla() {
    if (righe_ <= righepagina_) return false;
    salta();
    return true;
}

void Pagine::riga(const QString& riga) {
    aggiungi(riga);
    controlla();
}

void Pagine::riga(QString&& riga) {
    aggiungi(std::move(riga));
    controlla();
}

void Pagine::gruppo(const QStringList& righe) {
    aggiungi(righe);
    controlla();
}

void Pagine::insieme(const QStringList& righe) {
    if (pagine_.back().size() > testa_ && righe_ + righe.size() > righepagina_) salta();
    gruppo(righe);
}

std::vector<QStringList> Pagine::chiudi(const QStringList& chiusura, Chiusura modo) {
    // A page holding its heading alone gains nothing from a new one.
    const bool corpo = pagine_.back().size() > testa_;
    if (modo == Chiusura::intera && corpo && righe_ + chiusura.size() > righepagina_) salta();
    pagine_.back() << chiusura;
    return std::exchange(pagine_, {});
}

QStringList acapo(const QString& riga, int colonne, int rientro) {
    if (riga.size() <= colonne || colonne <= rientro) return {riga};
    QStringList parti;
    const QString margine(rientro, QLatin1Char(' '));
    qsizetype da = 0;
    for (;;) {
        const int spazio = parti.isEmpty() ? colonne : colonne - rientro;
        const QString inizio = parti.isEmpty() ? QString() : margine;
        if (riga.size() - da <= spazio) {
            parti << inizio + riga.mid(da);
            return parti;
        }
        // The last blank that leaves a part within the line; none (or only
        // at its very start): the word is cut.
        const qsizetype blank = riga.lastIndexOf(QLatin1Char(' '), da + spazio);
        if (blank > da) {
            parti << inizio + riga.mid(da, blank - da);
            da = blank + 1;
        } else {
            parti << inizio + riga.mid(da, spazio);
            da += spazio;
        }
    }
}

}  // namespace stampa
