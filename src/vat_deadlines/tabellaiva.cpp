#include "vat_deadlines/tabellaiva.h"

#include "archives/archivi.h"

QString chiaveslotiva(int n) {
    return n == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString codiceripetuto(const std::array<QString, slotiva>& codici) {
    for (int i = 0; i < slotiva; ++i) {
        if (codici[i].isEmpty()) continue;
        const QString maiuscolo = codici[i].toUpper();
        qint64 conteggio = 0;
        for (const QString& c : codici)
            if (c.toUpper() == maiuscolo) ++conteggio;
        if (conteggio > 1)
            return QStringLiteral("Il codice ") + codici[i] + QStringLiteral(" è stato inserito ") +
                   strnumero(conteggio) + QStringLiteral(" volte");
    }
    return {};
}

TabellaIva leggitabellaiva(qint16 posizionebase) {
    return leggitabellaiva([posizionebase](int n) { return static_cast<qint16>(posizionebase + n); });
}

TabellaIva leggitabellaiva(const std::function<qint16(int)>& posizione) {
    TabellaIva tabella;
    for (int n = 0; n < slotiva; ++n) {
        QString trovata, primaria;
        statoisam = VmxGet(hciva, 0, 1, chiaveslotiva(n), trovata, primaria, bufcivar);
        erroriarchivi(5, 9, posizione(n));
        // A slot that could not be read is shown free: filling it from the
        // buffer would repeat the previous slot's code on the next save.
        if (statoisam == 0) tabella[n] = bufcivar;
    }
    return tabella;
}

bool scrivitabellaiva(const TabellaIva& tabella) {
    bool tutti = true;
    for (int n = 0; n < slotiva; ++n) {
        bufcivaw = tabella[n];
        statoisam = VmxPut(hciva, chiaveslotiva(n), bufcivaw, 0);
        if (statoisam != 0) tutti = false;
        erroriarchivi(4, 9, static_cast<qint16>(139 + n));
    }
    statoisam = VmxFlush(hciva);
    return tutti;
}

QString testoaliquota(double aliquota) {
    QString t = QString::number(aliquota, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}
