#include "support/modello.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

namespace {

bool copiacartella(const QString& da, const QString& a) {
    const QDir sorgente(da);
    if (!QDir().mkpath(a)) return false;
    for (const QString& f : sorgente.entryList(QDir::Files | QDir::Hidden))
        if (!QFile::copy(sorgente.filePath(f), QDir(a).filePath(f))) return false;
    for (const QString& c : sorgente.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!copiacartella(sorgente.filePath(c), QDir(a).filePath(c))) return false;
    return true;
}

// One folder per test executable, one sub-folder per build of it and of the
// installation tool beside it, which the templates of an installation run: a
// rebuilt tool makes them anew.
QString cartellamodelli() {
    const QFileInfo eseguibile(QCoreApplication::applicationFilePath());
    const QByteArray percorso =
        QCryptographicHash::hash(eseguibile.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QFileInfo installa(eseguibile.absolutePath() + "/installa");
    QString versione;
    for (const QFileInfo& f : {eseguibile, installa})
        versione += QString::number(f.size()) + '-' + QString::number(f.lastModified().toMSecsSinceEpoch()) + '-';
    versione.chop(1);
    const QString base = QDir::tempPath() + "/vesko-modelli/" + eseguibile.fileName() + '-' + percorso;
    // Templates of earlier builds go.
    for (const QString& vecchia : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (vecchia != versione) QDir(base + '/' + vecchia).removeRecursively();
    return base + '/' + versione;
}

}  // namespace

bool Modello::prepara(const std::function<void(const QString&)>& crea) {
    cartella_.clear();
    const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    if (!suite) return false;
    const QString radice = cartellamodelli();
    if (!QDir().mkpath(radice)) return false;
    const QString nome = QString::fromUtf8(suite->name()).replace('/', '_');
    const QString cartella = radice + '/' + nome;
    // Written once the template is whole; outside it, so that no copy has it.
    const QString fatto = cartella + ".pronto";
    if (!QFile::exists(fatto)) {
        QLockFile blocco(cartella + ".lck");
        blocco.setStaleLockTime(0);  // stale only when its process is gone
        if (!blocco.lock()) return false;
        if (!QFile::exists(fatto)) {
            QDir(cartella).removeRecursively();
            if (!QDir().mkpath(cartella)) return false;
            crea(cartella + '/');
            if (::testing::Test::HasFailure()) return false;
            QFile f(fatto);
            if (!f.open(QIODevice::WriteOnly)) return false;
        }
    }
    cartella_ = cartella;
    return true;
}

bool Modello::copia(const QString& cartella) const { return pronto() && copiacartella(cartella_, cartella); }
