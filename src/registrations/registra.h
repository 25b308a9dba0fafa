#pragma once

// Makes the windows of this subsystem known to the menu by name.
void registraregistrations();

// Each group of windows registers its own (one file each).
void registrafatturevendita();  // mcfv, mccv
void registrafattureacquisto();  // MCFA, MCCA
void registrarevisionefattura();  // mcfv2
