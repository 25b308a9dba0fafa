#pragma once
// Registers the windows of the VAT table, the payment conditions and the
// deadlines with the main window's registry, under the names the menus use.
// To be called once from main before the main window loads.
void registravat_deadlines();
