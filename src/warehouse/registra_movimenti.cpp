#include "warehouse/registra.h"

void registramovimentimagazzino() {}
