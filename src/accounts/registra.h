#pragma once
// Registers "RPC", "VARPC", "anpc", "anpc1", "STPC", "RCLIENTE", "VISCLI", the
// supplier windows "regforn", "varforn", "visforn", the customer change
// "VARCLI", the prints, the chart tree, the summaries and the search pop-ups
// "ricerca1", "ricerca2", "ricerca3", "ricerca5", "ricerca7".
void registraaccounts();
