#include "articles/registra.h"

#include "shell/mdiform1.h"

void registraarticles() {}
