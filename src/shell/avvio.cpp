/*
 * Works out the start-up settings: the data folder, the print font and the stored colours. For the
 * folder, testorr reads the file "rr", cartelladarr extracts the path from its text, and
 * leggidirdati falls back to the program folder; rigarr does the reverse, writing a line that
 * cartelladarr reads back unchanged.
 */
#include "shell/avvio.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

#include "platform/isam/isam.h"

QString primocampo(const QString& testo) {
    qsizetype i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    if (i < testo.size() && testo[i] == '"') {
        const qsizetype fine = testo.indexOf('"', i + 1);
        // With no closing quote the field runs to the end of the text, then is cut at the first
        // line break below.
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

QString cartelladarr(const QString& testo) {
    const qsizetype fine = testo.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    QString riga = (fine < 0 ? testo : testo.left(fine)).trimmed();
    // No full path begins with a quote: one there opens a quoted line, whose
    // closing quote may have been forgotten.
    if (riga.startsWith(u'"')) {
        riga.remove(0, 1);
        // Reached only after an opening quote, so a plain path that ends in a quote keeps it.
        if (riga.endsWith(u'"')) riga.chop(1);
    }
    return riga;
}

QString rigarr(const QString& cartella) {
    // Tests the round trip itself: " /dati" would come back trimmed, so it is written in quotes.
    if (cartelladarr(cartella) == cartella) return cartella;
    return QLatin1Char('"') + cartella + QLatin1Char('"');
}

QString testorr(const QString& cartellaprogramma) {
    QFile rr(cartellaprogramma + QStringLiteral("/rr"));
    if (!rr.open(QIODevice::ReadOnly)) return QString();
    // The read is capped at 64 KiB, so a huge file is not loaded whole.
    const QByteArray contenuto = rr.read(64 * 1024);
    if (rr.error() != QFileDevice::NoError) return QString();
    return QString::fromUtf8(contenuto);
}

QString leggidirdati(const QString& cartellaprogramma) {
    const QString campo = cartelladarr(testorr(cartellaprogramma));
    if (campo.isEmpty() || campo == QStringLiteral("mono")) return cartellaprogramma + '/';
    // Returned as written, with no "/" added, whereas the fallback above ends with one.
    return campo;
}

QString cartelladatilocale() {
    // As the run command reads it: a relative setting is no setting.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!base.startsWith(u'/')) base = QDir::homePath() + QStringLiteral("/.local/share");
    if (!base.endsWith(u'/')) base += u'/';
    return base + QStringLiteral("vesko/");
}

bool stessacartella(const QString& a, const QString& b) { return QDir::cleanPath(a) == QDir::cleanPath(b); }

bool contienearchivi(const QString& cartella) {
    qint32 h = 0;
    if (VmxOpen(cartella + QStringLiteral("dataz"), 0, 3, h, VmxPassword) != 0) return false;
    // Closed at once, so the probe leaves no handle open.
    VmxClose(h);
    return true;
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
    // A result equal to the family an invented name gets is no real match.
    const QString risolto = QFontInfo(QFont(nome)).family();
    return !risolto.isEmpty() && risolto != ripiego && QFontDatabase::families().contains(risolto) &&
           QFontDatabase::isFixedPitch(risolto);
}

QColor coloreparametro(qint32 valore) {
    if (valore < 0) return QColor();
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(valore & 0xFF, (valore >> 8) & 0xFF, (valore >> 16) & 0xFF);
}
