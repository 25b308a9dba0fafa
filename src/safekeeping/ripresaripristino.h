#pragma once
// A restore stopped part-way (killed, the power gone, a write that failed)
// is run again, and its closing box must tell what the whole restore would
// have told. What the box is measured against, the carry state of the years
// before anything was replaced, is no longer in the folder then; nor are the
// copies the pairs agreed before the stop took out. So the restore's mark
// keeps them: the state before, written with the mark before the first
// archive is replaced, and what each pair of years judged told, kept beside
// it before the pair's writes. A run of the same backup finds them and tells
// them; the restore ended whole takes them away with the mark.
#include <QByteArray>
#include <QString>

#include <vector>

#include "year_end/accordoanni.h"

// The state before in a few bytes an item: the keys in their order, each
// kept as what it adds to the key before it.
QByteArray codificastato(const StatoRiporti& stato);
// False when `dati` is no such state whole.
bool decodificastato(QByteArrayView dati, StatoRiporti& stato);
QByteArray codificagiudicate(const std::vector<AccordoAnni>& giudicate);
// `contolte` false: kept by an earlier version, without AccordoAnni::giatolte and tolte.
bool decodificagiudicate(QByteArrayView dati, std::vector<AccordoAnni>& giudicate, bool contolte = true);

// What a restore into `cartella` of backup `filezip` keeps with its mark
// (segnoripristino). Made once the restore holds the folder alone.
class MemoriaRipristino {
public:
    MemoriaRipristino(const QString& cartella, const QString& filezip);
    MemoriaRipristino(const MemoriaRipristino&) = delete;
    MemoriaRipristino& operator=(const MemoriaRipristino&) = delete;
    // True when the mark is of an earlier run of this restore, the same
    // backup into the same folder, and holds the state before it.
    bool ripresa() const { return ripresa_; }
    // The state before the restore into `letto`: the one the mark keeps, or
    // as read now. Once.
    void prima(StatoRiporti& letto);
    // Right before the first archive is replaced: the mark on the disk with
    // the state before; one of an earlier run of this restore left as it is.
    bool segna(const StatoRiporti& prima);
    // For the agreement: the pairs the earlier runs judged, and each pair
    // judged now kept beside the mark; RipresaAccordo::ignoto when an
    // earlier run of a restore stopped and what it kept cannot be read (the
    // mark or the pairs beside it cut, emptied or spoilt, or a mark of an
    // earlier version, which kept nothing): what the whole restore changed
    // is not known. The mark then says so to the runs after this one, until
    // the restore ends whole.
    RipresaAccordo* accordo() {
        accordo_.ignoto = ignoto_;
        return &accordo_;
    }
    // The restore ended whole: the mark and what it kept taken away.
    void togli();

private:
    bool conserva(const std::vector<AccordoAnni>& giudicate);
    QString segno_, giudicate_;
    QByteArray backup_, identita_;
    bool ripresa_ = false, ignoto_ = false, segnatoignoto_ = false;
    StatoRiporti stato_;
    RipresaAccordo accordo_;
};
