#pragma once
// Every window of the program, by the name of its accessor: the window
// macro (GARVENDO_FORM_IMPL) enters each one as the library loads, so a
// tool that goes through all of them (the window check of the suite, the
// screenshots) finds every window without a list of its own.

#include <QString>
#include <vector>

namespace ui {

class Form;

struct VentanaRegistrada {
    const char* accessor;   // "frmSeries"
    Form& (*ventana)();     // makes the window's instance, or returns it
};

// In the order the library entered them.
const std::vector<VentanaRegistrada>& Ventanas_Registradas();

// The window of that accessor name; nullptr when none is registered.
Form* Ventana_Registrada(const QString& accessor);

// Enters a window (the macro makes one per accessor).
struct RegistraVentana {
    RegistraVentana(const char* accessor, Form& (*ventana)());
};

}  // namespace ui
