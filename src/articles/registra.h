#pragma once
// The warehouse articles' windows and search pop-ups, registered with the shell.
void registraarticles();
