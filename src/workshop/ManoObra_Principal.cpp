#include "workshop/ManoObra_Principal.h"

#include "shell/MDIPrinc.h"

namespace manoobra {

double Ancho_Principal() { return MDIPrinc().IsLoaded() ? MDIPrinc().ScaleWidth() : 0; }
double Alto_Principal() { return MDIPrinc().IsLoaded() ? MDIPrinc().ScaleHeight() : 0; }
void Fija_Impresora() { MDIPrinc().Fija_Impresora(); }

}  // namespace manoobra
