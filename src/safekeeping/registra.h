#pragma once
// Registers "SCELTA", "REGDATI", "APRIAZ", "cancella", "PROGRES", "Parges" and the year-end and
// maintenance windows ("APANNO", "TRAPA", "COPIAPC", "BACK1", "BACK2", "VALL1"-"VALL3") with the main
// window's registry. To be called once from main before the main window loads. It lies in this
// room, the top floor of the company administration, the one that sees the windows of all three.
void registraadmin();
