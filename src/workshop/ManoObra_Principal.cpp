/*
 * Forwards the labour windows' questions to the host and print modules; sizes are read afresh at
 * every call, never stored.
 */
#include "workshop/ManoObra_Principal.h"

#include "platform/print/Eleccion.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

namespace manoobra {

double Ancho_Principal() { return ui::MainForm() && ui::MainForm()->IsLoaded() ? ui::ScaleWidth() : 0; }
double Alto_Principal() { return ui::MainForm() && ui::MainForm()->IsLoaded() ? ui::ScaleHeight() : 0; }
void Fija_Impresora() { print::Fija_Impresora(); }

}  // namespace manoobra
