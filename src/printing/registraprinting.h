#pragma once
// Registers the windows of the print side with the main window: "ANTEP",
// "SCELTAMO".
void registraprinting();
