#pragma once

// Makes the warehouse windows known to the menu by name.
void registrawarehouse();

// Each group of windows registers its own (one file each).
void registramovimentimagazzino(); // REGMOVM, REGVEL
void registraricostruzionemagazzino(); // RICMAG, TRADOCS
void registraelencomovimenti(); // VISMOVM, ANNMOVM
void registrastampemovimenti(); // STAMOVM, STAINV
void registrastampearticoli(); // STASCOR, STAPARM
