#pragma once
// A heavy starting state (a whole installation, every archive of a year)
// built once per test suite, in SetUpTestSuite, into a template folder, and
// copied for each test into the test's own temporary folder: every test
// still starts from the same fresh state, and no test sees another's writes.
//
// ctest runs each test in a process of its own: the template is kept in the
// temporary directory, under the test executable's path, size and time, so
// that the processes of one suite build it once between them (under a lock)
// and a rebuilt executable builds it anew.
#include <QString>

#include <functional>

class Modello {
public:
    // Makes the template of the running test suite ready: `crea` fills the
    // empty folder it is given (its path ends in "/") when no process built it
    // yet. False when it cannot be had.
    bool prepara(const std::function<void(const QString&)>& crea);
    void scarta() { cartella_.clear(); }
    bool pronto() const { return !cartella_.isEmpty(); }
    // Copies every file and folder of the template into `cartella`.
    bool copia(const QString& cartella) const;

private:
    QString cartella_;
};
