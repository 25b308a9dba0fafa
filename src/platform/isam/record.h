#pragma once
// The records of the archive layer: the field specification of an archive
// and the encoding of a record, written and read field by field. Below the
// Vmx calls (isam.h), which store and find these records, and below the
// layer's internals (interno.h).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>
#include <vector>

// ---- field specification -------------------------------------------------

enum class VmxTipo : char { testo = '$', doppio = '#', intero16 = '%', intero32 = '&' };

struct VmxCampo {
    VmxTipo tipo = VmxTipo::testo;
    int lunghezzachiave = 0;  // > 0: indexed with a key of this many characters
    bool xmaiuscola = false;  // written "X<n>" in place of "x<n>"
    int elementi = 0;         // > 0: an array of this many elements ("A<n>")
};

// "x30$,$,#,A31$" ... also the comma-less form "#############".
std::optional<std::vector<VmxCampo>> VmxAnalizzaSpecifica(const QString& specifica);
// The inverse: fields joined by `separatore`.
QString VmxComponiSpecifica(const std::vector<VmxCampo>& campi, const QString& separatore = QStringLiteral(","));

// ---- records -------------------------------------------------------------

// One record of any specification, as the archive stores it: each element of
// each field in order, each with its type tag. Record types are written with
// VmxScrittura and read back with VmxLettura, field by field in their order.
struct VmxRecord {
    QByteArray dati;
};

class VmxScrittura {
public:
    void testo(const QString& s);
    void doppio(double d);
    void intero16(qint16 v);
    void intero32(qint32 v);
    VmxRecord record() const { return VmxRecord{dati_}; }
    // Empty again, keeping its memory: one writer used for record after
    // record grows once.
    void ricomincia();
    // The record in memory of its own exact size (the writer's stays).
    VmxRecord copia() const;
    // The bytes written so far, uncopied: valid until the next write.
    qsizetype dimensione() const { return dati_.size(); }
    QByteArrayView vista() const { return dati_; }

private:
    QByteArray dati_;
};

class VmxLettura {
public:
    explicit VmxLettura(const VmxRecord& r) : dati_(r.dati) {}
    explicit VmxLettura(const QByteArray& d) : dati_(d) {}
    // Reads bytes it does not own: they must outlive the reader.
    explicit VmxLettura(QByteArrayView d) : dati_(QByteArray::fromRawData(d.data(), d.size())) {}
    // Each returns false (and leaves its argument alone) when the next element
    // is missing or of another type; a failed read makes ok() false for good.
    // A string read into a QString of its own with room enough reuses its
    // memory.
    bool testo(QString& s);
    // The string element's UTF-8 bytes, uncopied: valid while the record's are.
    bool vista(QByteArrayView& v);
    bool doppio(double& d);
    bool intero16(qint16& v);
    bool intero32(qint32& v);
    // Goes through the whole record from its start, checking that it holds
    // exactly the fields of `campi`; inizi[i] (when given) is where field i
    // begins. ok() and finito() tell the outcome.
    bool scorri(const std::vector<VmxCampo>& campi, qsizetype* inizi);
    bool ok() const { return ok_; }
    bool finito() const { return ok_ && pos_ == dati_.size(); }
    // The place of the next element, and a return to a place taken so.
    qsizetype posizione() const { return pos_; }
    void riposiziona(qsizetype p) { pos_ = p; }

private:
    bool prendi(char tag, int n, const char*& p);
    bool lunghezzatesto(qsizetype& inizio, qsizetype& n);
    QByteArray dati_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// A decoded view, for the maintenance tools and the tests.
using VmxValore = std::variant<QString, double, qint16, qint32>;
std::optional<std::vector<std::vector<VmxValore>>> VmxDecodifica(const VmxRecord& r,
                                                                 const std::vector<VmxCampo>& campi);
// Whether the record `dati` of the fields `campi` holds each string as
// VmxScrittura writes it: its length in the fewest bytes and its bytes valid
// UTF-8. Such a record decoded and written again gives its own bytes back, so
// a field of it can be replaced where it is stored. False also for a record
// that does not hold exactly those fields.
bool VmxComeScritto(QByteArrayView dati, const std::vector<VmxCampo>& campi);

namespace isam {
// s = the UTF-8 bytes p[0..n), in the string's own memory when it can.
void assegnautf8(QString& s, const char* p, qsizetype n);
}  // namespace isam
