#pragma once

// Makes the windows of this subsystem known to the menu by name.
void registrastatistics();

// Each group of windows registers its own (one file each).
void registrastatistiche();  // the statistics windows
void registraagenda();  // the agenda
