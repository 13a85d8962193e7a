/*
 * Ends the program, raising the end flag before leaving the event loop, and resets the session's
 * shared globals.
 */
#include "common/Basico_Sesion.h"

#include <QCoreApplication>

namespace Basico {

void Termina_Programa() {
    Fin_Programa = true;
    QCoreApplication::exit(0);
}

void Reinicia_Sesion() {
    Usuario_Actual.clear();
    Perfil_Actual.clear();
    Conf_General = QVector<unsigned char>(9, 0);
    Acceso_Permitido = false;
    Fin_Programa = false;
}

}  // namespace Basico
