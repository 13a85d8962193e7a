/*
 * Collects window entries in one list and looks them up by exact accessor name; the first match
 * wins.
 */
#include "platform/ui/Registro.h"

namespace ui {

namespace {
// Built on first use, so entries made during static initialisation find it ready.
std::vector<VentanaRegistrada>& Registro() {
    static std::vector<VentanaRegistrada> ventanas;
    return ventanas;
}
}  // namespace

const std::vector<VentanaRegistrada>& Ventanas_Registradas() { return Registro(); }

Form* Ventana_Registrada(const QString& accessor) {
    for (const VentanaRegistrada& v : Registro())
        if (accessor == QLatin1String(v.accessor)) return &v.ventana();
    return nullptr;
}

RegistraVentana::RegistraVentana(const char* accessor, Form& (*ventana)()) {
    Registro().push_back({accessor, ventana});
}

}  // namespace ui
