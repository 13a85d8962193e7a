#pragma once
// A wait the clerk cannot hurry (the ticket printer, the paper cut): while
// it runs the windows stay painted, and what is typed or clicked meanwhile
// is dropped, never kept for the window that comes next (a box that comes
// up meanwhile hears its keys as usual). A key still held down when the
// wait ends stays dropped, its repeats included, until it is released; the
// next press of it acts as usual.

namespace Basico {

class Espera_Sin_Entrada {
public:
    // Starts dropping the keys and the mouse's buttons, with the wait
    // cursor shown. Waits may nest.
    Espera_Sin_Entrada();
    // Ends the wait; Vacia first.
    ~Espera_Sin_Entrada();
    Espera_Sin_Entrada(const Espera_Sin_Entrada&) = delete;
    Espera_Sin_Entrada& operator=(const Espera_Sin_Entrada&) = delete;

    // Lets the events that are waiting run, what the clerk typed among them
    // dropped.
    static void Vacia();
};

}  // namespace Basico
