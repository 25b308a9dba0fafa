#pragma once

// Makes the windows of this subsystem known to the menu by name.
void registravat_settlement();
