#pragma once
// A reading done on a thread of its own (with its own connection, touching
// nothing of the windows) and taken once on the windows' thread: what the
// start-up windows show, read while the main window paints.

#include <functional>
#include <future>
#include <system_error>
#include <utility>

namespace Basico {

namespace lectura_aparte {
// Has `espera` run as the application goes, before the program's data does.
void Al_Salir(std::function<void()> espera);
}  // namespace lectura_aparte

// Kept for the life of the program (a static): each is waited for before it ends.
template <class T>
class Lectura_Aparte {
public:
    // Begins `lee` on a thread of its own; with no thread to be had it is
    // done when taken. A reading still pending is waited for and dropped.
    template <class F>
    void Empieza(F lee) {
        Descarta();
        if (!registrada_) {
            registrada_ = true;
            lectura_aparte::Al_Salir([this] { Descarta(); });
        }
        try {
            lectura_ = std::async(std::launch::async, lee);
        } catch (const std::system_error&) {
            lectura_ = std::async(std::launch::deferred, std::move(lee));
        }
    }
    bool Pendiente() const { return lectura_.valid(); }
    // What was read, waited for: taken once.
    T Toma() { return lectura_.get(); }
    // Waits for a pending reading and drops it.
    void Descarta() {
        if (lectura_.valid()) lectura_.get();
    }

private:
    std::future<T> lectura_;
    bool registrada_ = false;
};

}  // namespace Basico
