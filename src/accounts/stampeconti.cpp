/*
 * Joins Qt's default-button mark with the shared handling of Enter and Escape.
 */
#include "accounts/stampeconti.h"

#include <QPushButton>

#include "platform/controls/tasti.h"

void tastiokannulla(QWidget* finestra, QPushButton* ok, QPushButton* annulla) {
    ok->setDefault(true);
    controlli::tastipredefiniti(finestra, ok, annulla);
}
