#include "shell/avvio.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

QString primocampo(const QString& testo) {
    qsizetype i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    if (i < testo.size() && testo[i] == '"') {
        const qsizetype fine = testo.indexOf('"', i + 1);
        const qsizetype a = fine < 0 ? testo.size() : fine;
        QString campo = testo.mid(i + 1, a - i - 1);
        // An unclosed quote stops at the end of the line.
        const qsizetype riga = campo.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        return riga < 0 ? campo : campo.left(riga);
    }
    qsizetype fine = i;
    while (fine < testo.size() && testo[fine] != ',' && testo[fine] != '\r' && testo[fine] != '\n') ++fine;
    QString campo = testo.mid(i, fine - i);
    while (!campo.isEmpty() && (campo.back() == ' ' || campo.back() == '\t')) campo.chop(1);
    return campo;
}

QString leggidirdati(const QString& cartellaprogramma) {
    const QString predefinita = cartellaprogramma + '/';
    QFile rr(cartellaprogramma + QStringLiteral("/rr"));
    if (!rr.open(QIODevice::ReadOnly)) return predefinita;
    const QByteArray contenuto = rr.read(64 * 1024);
    if (rr.error() != QFileDevice::NoError) return predefinita;
    const QString campo = primocampo(QString::fromUtf8(contenuto));
    if (campo.isEmpty() || campo == QStringLiteral("mono")) return predefinita;
    return campo;
}

QString controllacarattere(const QString& font, const std::function<bool(const QString&)>& presente, bool& avviso) {
    avviso = false;
    if (presente(font)) return font;
    if (presente(QStringLiteral("Courier New"))) return QStringLiteral("Courier New");
    avviso = true;
    return font;
}

bool caratterepresente(const QString& nome) {
    if (nome.isEmpty()) return false;
    // Prints line up their columns only in a fixed-pitch font.
    if (QFontDatabase::families().contains(nome)) return QFontDatabase::isFixedPitch(nome);
    // What a name nobody installs resolves to is the general fallback.
    const QString ripiego = QFontInfo(QFont(QStringLiteral("Vesko-nessun-carattere-simile"))).family();
    const QString risolto = QFontInfo(QFont(nome)).family();
    return !risolto.isEmpty() && risolto != ripiego && QFontDatabase::families().contains(risolto) &&
           QFontDatabase::isFixedPitch(risolto);
}

QColor coloreparametro(qint32 valore) {
    if (valore < 0) return QColor();
    return QColor(valore & 0xFF, (valore >> 8) & 0xFF, (valore >> 16) & 0xFF);
}
