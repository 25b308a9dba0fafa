#pragma once
// Registers the windows of the print side with the main window: "ANTEP",
// "SCELTAMO", "REGMOD", "TRACMOD".
void registraprinting();
