#pragma once

// Makes the windows of this subsystem known to the menu by name.
void registraregistrations();

// Each group of windows registers its own (one file each).
void registrafatturevendita();  // mcfv, mccv
void registrafattureacquisto();  // MCFA, MCCA
void registrarevisionefattura();  // mcfv2
void registracorrispettivi();  // mcco, mcco2
void registraimportinonsoggetti();  // mcyy, mcyy2
void registrarevisioniregistrazioni();  // MCFA2, MCCA2, mccv2
void registraselettore();  // ANN, VARPROT
