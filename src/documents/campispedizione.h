#pragma once
// The entry rules of the shipping fields every document window shares:
// parcels that the record holds in 16 bits, the transport date in the
// working year, the transport time through its mask.
class QAbstractButton;
struct DatiSpedizione;
struct recdocumento;
namespace controlli {
class CampoTesto;
}

// The shipping frame's controls, whatever a window names them.
struct CampiSpedizione {
    QAbstractButton *franco, *assegnato;
    QAbstractButton *mittente, *vettore, *destinatario;
    controlli::CampoTesto *vettorenome, *vettorevia, *aspetto, *colli, *pesonetto, *pesolordo, *causale;
    controlli::CampoTesto *data, *ora;
};
// What the frame shows, for the posting and the print: an option group
// with nothing selected gives 0; a bare date or time mask gives "".
DatiSpedizione leggispedizione(const CampiSpedizione& c);
// A stored document's shipping data into the frame: the options its values
// name, the texts only where the record has one (an empty one leaves what
// the frame showed), parcels and weights always, the date and time with
// their masks. The caller makes the carrier's fields available after.
void mostraspedizione(const CampiSpedizione& c, const recdocumento& d);

// Leaving the parcels: a number the record's 16 bits cannot hold is refused
// with the box of a number not valid, and the focus goes back; false then.
bool uscitacolli(controlli::CampoTesto* colli);
// Entering the date: its mask, and today's date whatever it showed.
void entratadatatrasporto(controlli::CampoTesto* data);
// Leaving the date: the bare mask empties it; a date outside the working
// year is refused and keeps the focus.
void uscitadatatrasporto(controlli::CampoTesto* data);
// Entering the time: its mask. Leaving it with the bare mask empties it.
void entrataoratrasporto(controlli::CampoTesto* ora);
void uscitaoratrasporto(controlli::CampoTesto* ora);
