/*
 * Registers one window factory for each table row; a factory may hold its row by reference because
 * the table is static.
 */
#include "shell/registro.h"
#include "statistics/finestrastatistica.h"
#include "statistics/registra.h"

void registrastatistiche() {
    for (const Statistica& s : statistiche())
        registrafinestra(QString::fromLatin1(s.nome), [&s] { return new FinestraStatistica(s); });
}
