#include "articles/listini.h"

#include "archives/archivi.h"
#include "archives/denaro.h"
#include "articles/articoli.h"
#include "platform/isam/isam.h"

#include <algorithm>
#include <vector>

namespace {

bool corrisponde(const QString& casella, const QString& campo) {
    return casella.isEmpty() || casella.compare(campo, Qt::CaseInsensitive) == 0;
}

// Int(a / b) for b > 0: the greatest whole number not above the quotient.
Decimillesimi interodiviso(Decimillesimi a, Decimillesimi b) {
    Decimillesimi q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

int cifraunita(Decimillesimi n) { return int((n < 0 ? -n : n) % 10); }

// One digit decides: 0 to 2 down to the step, 3 to 7 to the half step, 8 and 9 up.
Decimillesimi aunacifra(Decimillesimi n) {
    const Decimillesimi base = interodiviso(n, 10) * 10;
    const int u = cifraunita(n);
    if (u <= 2) return base;
    if (u <= 7) return base + 5;
    return base + 10;
}

// The remainder against a quarter and three quarters of the step: exactly a
// quarter goes down, exactly three quarters to the half.
Decimillesimi aquarti(Decimillesimi n, Decimillesimi passo) {
    const Decimillesimi base = interodiviso(n, passo) * passo;
    const Decimillesimi resto = n - base;
    if (resto * 4 <= passo) return base;
    if (resto * 4 <= passo * 3) return base + passo / 2;
    return base + passo;
}

double adouble(Decimillesimi n, int scala) { return Decimale{n, scala}.adouble(); }

// Articles rewritten in one transaction. A lock costs the same however many
// the group holds, so the group is as large as the durable commits it saves
// are worth, and no larger: its locks stay until it commits.
constexpr size_t articolipergruppo = 2000;

void riferisci(qint16 stato, qint16 operazione, qint16 posizione) {
    statoisam = stato;
    erroriarchivi(operazione, numeroarchivio::magazzino, posizione);
    statoisam = stato;
}

// The change rule on each code, in transactions of the group.
qint16 riscrivigruppo(qint32 handle, const std::vector<QString>& codici,
                      const std::function<void(recarticolo&)>& cambia, qint16 posizione) {
    bool intransazione = false;
    for (const QString& codice : codici) {
        if (!intransazione) {
            if (const qint16 s = VmxBeginTrans({handle})) {
                riferisci(s, 4, posizione);
                return s;
            }
            intransazione = true;
        }
        // Held by another workstation: what the group wrote is committed
        // (and its locks released) before the change rule waits.
        if (VmxLock(handle, codice) == 3) {
            intransazione = false;
            if (const qint16 s = VmxCommitTrans()) {
                riferisci(s, 4, posizione);
                return s;
            }
        }
        const qint16 stato = cambiaarticolo(handle, codice, cambia, posizione);
        if (stato == 1) continue;  // deleted meanwhile: nothing to change
        if (stato != 0) {
            // Reported by the change rule; what the group wrote before stays
            // (a failed transaction has rolled itself back).
            if (intransazione) VmxCommitTrans();
            statoisam = stato;
            return stato;
        }
    }
    if (intransazione) {
        if (const qint16 s = VmxCommitTrans()) {
            riferisci(s, 4, posizione);
            return s;
        }
    }
    return 0;
}

}  // namespace

qint16 percorriarticoli(const std::function<bool(const recarticolo&)>& seleziona,
                        const std::function<void(recarticolo&)>& cambia, qint16 posizione,
                        const ui::Avanzamento& avanzamento) {
    // One handle walks, the other changes: the walk's place in key 1 stays
    // where it was while the change rule seeks by code.
    qint32 hlettura = 0, hscrittura = 0;
    const VoceCatalogo& voce = *vocecatalogo(QStringLiteral("ma"));
    apriarchivio(nomearchivio(voce.codice), hlettura, voce.numero, 26);
    if (statoisam != 0) return statoisam;
    apriarchivio(nomearchivio(voce.codice), hscrittura, voce.numero, 26);
    if (statoisam != 0) {
        const qint16 s = statoisam;
        chiudiarchivio(hlettura, voce.numero, 45);
        statoisam = s;
        return s;
    }
    qint16 esito = 0;
    bool fine = false;
    std::vector<QString> codici;
    // Counted only for a listener: the count is a read of the archive.
    const qint64 totale = avanzamento ? quantirecord(hlettura) : 0;
    qint64 letti = 0;
    ui::avanza(avanzamento, 0, totale);
    VmxRecord grezzo;
    while (!fine && esito == 0) {
        // A group is read before any of it is written, so the walk reads in
        // batches and no read waits behind the group's transaction.
        codici.clear();
        while (codici.size() < articolipergruppo) {
            QString trovata, chiave;
            // With no selection the record is not needed: it is not decoded.
            const qint16 s = seleziona ? VmxGet(hlettura, 1, 2, QString(), trovata, chiave, bufmar)
                                       : VmxGet(hlettura, 1, 2, QString(), trovata, chiave, grezzo);
            if (s == 1) {
                fine = true;
                break;
            }
            if (s != 0) {
                riferisci(s, 5, posizione);
                esito = s;
                break;
            }
            if (!seleziona || seleziona(bufmar)) codici.push_back(chiave);
            // Articles registered meanwhile: never past the end.
            ui::avanza(avanzamento, std::min(++letti, totale), totale);
        }
        if (!codici.empty()) {
            const qint16 s = riscrivigruppo(hscrittura, codici, cambia, posizione);
            if (esito == 0) esito = s;
        }
    }
    if (esito == 0) ui::avanza(avanzamento, totale, totale);
    chiudiarchivio(hscrittura, voce.numero, 45);
    chiudiarchivio(hlettura, voce.numero, 45);
    statoisam = esito;
    return esito;
}

bool selezionaarticolo(const recarticolo& a, const QString& categoria, const QString& libero1,
                       const QString& libero2) {
    return corrisponde(categoria, a.categoria) && corrisponde(libero1, a.campolibero1) &&
           corrisponde(libero2, a.campolibero2);
}

double leggipercentuale(const QString& testo) {
    QString numero;
    bool cifre = false, virgola = false;
    for (const QChar c : testo) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && numero.isEmpty()) {
            numero += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            numero += c;
            cifre = true;
        } else if ((c == '.' || c == ',') && !virgola) {
            numero += '.';
            virgola = true;
        } else {
            break;
        }
    }
    if (!cifre) return 0;
    return numero.toDouble();
}

double calcolaprezzolistino(double prezzo, const QString& s1, const QString& s2, const QString& s3,
                            bool convertiineuro, int regola) {
    double p = prezzo;
    for (const QString* s : {&s1, &s2, &s3}) p = p + leggipercentuale(*s) * p / 100;
    if (convertiineuro) {
        if (regola == arrotondanessuno) p = p / 1936.27;
        else lireineuro(p);
    }
    return arrotondaprezzo(p, regola);
}

double arrotondaprezzo(double prezzo, int regola) {
    // Each rule on the price exactly as the double stands for it, at every
    // decimal it has: 4.49999 is not 4.5 before it is rounded to units.
    using A = Arrotondamento;
    const auto a = [prezzo](int decimali, A r) { return interoadecimali(prezzo, decimali, r); };
    switch (regola) {
    case arrotondacentesimi: return adouble(a(2, A::mezzosu), 2);
    case arrotonda5centesimi: return adouble(aunacifra(a(2, A::giu)), 2);
    case arrotonda10centesimi: return adouble(a(1, A::mezzosu), 1);
    case arrotonda50centesimi: {
        // The remainder from the uncut price, at all its decimals (at least
        // one, so that the half step is whole).
        const Decimale p = Decimale::dadouble(prezzo);
        const int scala = std::max(p.scala, 1);
        const Decimale n = p.ascala(scala, A::giu);
        const Decimillesimi unita = Decimale{1, 0}.ascala(scala, A::giu).conto;  // 1 at that scale
        return adouble(aquarti(n.conto, unita), scala);
    }
    case arrotondaunita: return adouble(a(0, A::mezzosu), 0);
    case arrotonda5unita: return adouble(aunacifra(a(0, A::giu)), 0);
    case arrotonda10unita: return adouble(a(-1, A::mezzosu), -1);
    case arrotonda50unita: return adouble(aquarti(a(0, A::giu), 100), 0);
    case arrotonda100unita: return adouble(a(-2, A::mezzosu), -2);
    case arrotonda500unita: return adouble(aquarti(a(0, A::giu), 1000), 0);
    default: return prezzo;
    }
}
