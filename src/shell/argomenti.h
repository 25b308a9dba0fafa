#pragma once
// Where the guide explains each window: the anchor of the window's topic in
// guida.html, by the window's name (its objectName).
#include <QString>

#include <utility>
#include <vector>

// The anchor of the topic of window `finestra`; empty for a window the
// guide has no topic for (the guide then opens at its start).
QString argomentoguida(const QString& finestra);

// Every window with a topic and its anchor, in the guide's order.
const std::vector<std::pair<const char*, const char*>>& argomentiguida();
