#pragma once
// What the disk-backed benchmarks share: the timing of one run, and the new
// data folder on disk (under the build tree by default, or in the folder
// given as first argument), removed at the end also when a step fails.
#include <QCoreApplication>
#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

inline double misura(const std::function<void()>& f) {
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The data folder "<nome>-XXXXXX"; nullptr (reported) when the disk has
// less than 2 GB free or the folder cannot be made.
inline std::unique_ptr<QTemporaryDir> cartellabench(int argc, char** argv, const char* nome) {
    const QString dove = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/..";
    QDir().mkpath(dove);
    if (QStorageInfo(dove).bytesAvailable() < qint64(2) * 1024 * 1024 * 1024) {
        std::fprintf(stderr, "spazio insufficiente in %s\n", qPrintable(dove));
        return nullptr;
    }
    auto tmp = std::make_unique<QTemporaryDir>(dove + '/' + QString::fromLatin1(nome) + "-XXXXXX");
    if (!tmp->isValid()) return nullptr;
    return tmp;
}
