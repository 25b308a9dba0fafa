#pragma once
// The print windows that the main window shows as fixed-size child windows
// have no minimise and maximise buttons: the frame that receives one is
// given only its system menu and close button.
class QWidget;

void senzaridimensiona(QWidget* finestra);
