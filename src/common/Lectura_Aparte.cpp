/*
 * Keeps a list of waits and runs them in the order added when the QCoreApplication is destroyed;
 * the first one added registers the single routine that does so.
 */
#include "common/Lectura_Aparte.h"

#include <QCoreApplication>
#include <vector>

namespace Basico::lectura_aparte {

namespace {

std::vector<std::function<void()>>& Esperas() {
    static std::vector<std::function<void()>> esperas;
    return esperas;
}

void Espera_Todas() {
    for (const std::function<void()>& espera : Esperas()) espera();
}

}  // namespace

void Al_Salir(std::function<void()> espera) {
    if (Esperas().empty()) qAddPostRoutine(Espera_Todas);
    Esperas().push_back(std::move(espera));
}

}  // namespace Basico::lectura_aparte
