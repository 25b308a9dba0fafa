#pragma once
// The sales documents' windows, registered with the shell.
void registradocuments();
