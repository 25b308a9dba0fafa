/*
 * Defines the run-wide settings; until start-up fills them, texts are empty and euro 0 means lire.
 */
#include "archives/variabili.h"

QString dirdati;
QString codazienda;
QString annolavoro;
QString mascheradata;
QString oggi;
qint16 euro = 0;
double cambiolire = 1936.27;
QString fontstampa;
qint16 dimensionefont = 0;
qint16 righepagina = 0;
QString contoricavi;
std::array<QString, 14> mesi;
QString utente;
