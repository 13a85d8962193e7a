#pragma once
// Who works and what the installation allows, set once per run at start:
// the logged-in technician and profile, the installation flags of
// ConfGen.jpg, the program-password gate, and the end of the program.

#include "common/Basico_Perfil.h"   // Perfil_Actual and the test of one position

#include <QString>
#include <QVector>

namespace Basico {

// Name (Vendedores.Nombre) of the technician who logged in; "" when the
// program started without a login because no technician has a name.
inline QString Usuario_Actual;
// That technician's permission profile is Basico::Perfil_Actual: widened to
// all "1" for the run when no technician has a full profile.

// Installation flags, elements 0 to 8, all 0 unless ConfGen.jpg gives
// elements 1 to 5 when the main window loads. Element 2 = 1: articles
// without an internal number get one; element 3 = 1: technicians without a
// code get one.
inline QVector<unsigned char> Conf_General = QVector<unsigned char>(9, 0);

// The program password was given (or none is set).
inline bool Acceso_Permitido = false;

// Set once the program has been told to end; whatever runs afterwards in the
// same call chain stops instead of going on.
inline bool Fin_Programa = false;

// Ends the program: no window is asked, nothing is saved (no database stays
// open between operations). Leaves the event loop, or keeps it from starting.
void Termina_Programa();

// Puts the state above back as it is when the program starts.
void Reinicia_Sesion();

}  // namespace Basico
