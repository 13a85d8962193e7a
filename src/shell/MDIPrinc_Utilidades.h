#pragma once
// What the items of the "&Utilidades" and "&Ayuda" menus do beyond opening
// a window: backup and restore through the copier Bastrolo, the remote
// workstation and import programs, the desktop's editor and calculator,
// and the manual.

#include <QString>

namespace mdUtilidades {

// The program's own executable file, looked for in a restore folder.
QString Ejecutable_Programa();

// "&Copia de Seguridad": asks for the destination folder, writes CopSec.ini
// (program folder -> chosen folder + "Garvendo") and starts Bastrolo.
// Nothing happens when the folder choice is cancelled.
void Copia_Seguridad();
// "&Restaurar Copia de Seguridad": asks for the backup folder, checks it
// holds a copy of the program, writes CopSec.ini (chosen folder -> program
// folder) and starts Bastrolo.
void Restaura_Copia();
// "&Puestos remotos": Osmarte, else palvetro\Trunsel, else a word on who to
// ask, all from the program folder.
void Puestos_Remotos();
// "&Importar datos y tablas desde ficheros excel": starts Dimeral.
void Importa_Datos();
// "&Bloc de Notas" and "&Calculadora": the desktop's own programs.
void Bloc_Notas();
void Calculadora();
// "&Contenido": Manual.pdf of the program folder with its program.
void Contenido();

}  // namespace mdUtilidades
