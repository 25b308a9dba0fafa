#pragma once
// The column rulers of the layout sheet and of the layout editor, and the
// sheet itself.
#include <QString>
#include <QStringList>

// 150 columns: the tens digit of every tenth column ("1" at 10 ... "5" at
// 150), blanks elsewhere.
QString righellodecine();
// 150 columns: the units digit of every column ("1234567890" fifteen times).
QString righellounita();
// The sheet for a row count, every line cut to the column count.
QStringList righetracciato(int righe, int colonne);
