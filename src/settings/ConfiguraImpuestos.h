#pragma once
// The tax settings command of the main window: the menu item "&Configurar
// Impuestos", the command code 69 and the first-run set-up all come here.

// For "México" the rate editor (frmImpuestos); for any other country the
// tax set-up assistant (frmAsistImpu). The country is asked first when it
// was never chosen. Returns when the window has closed.
void Configura_Impuestos();
