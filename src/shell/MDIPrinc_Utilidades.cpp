/*
 * Carries out backup, restore, the helper programs, the desktop tools and the manual by starting
 * other programs; no file of the installation is copied here. Backup and restore share one path:
 * frmDir gives a folder, the folder is checked, and UtilLanzaCopiador writes the source and
 * destination into an instructions file before it starts Bastrolo. That file is the only way the
 * two folders reach the copier, since it is started without arguments. Problems found on the way
 * are told to the clerk in message boxes, and nothing is returned to the caller.
 */
#include "shell/MDIPrinc_Utilidades.h"

#include "common/Basico.h"
#include "data/frmDir.h"
#include "platform/files/Paths.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "utilities/CopiaCarpeta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mdUtilidades {

namespace {

QString UtilInstrucciones() {
    return Basico::Ruta_Fichero(files::Join(files::ProgramFolder(), QString::fromLatin1(copsec::kFichero)));
}

void UtilFaltaPrograma(const QString& nombre, const QString& para) {
    ui::MsgBox(QStringLiteral("No se encuentra el programa %1 en la carpeta del programa; %2").arg(nombre, para),
               ui::vbExclamation, QStringLiteral("Atención"));
}

// Writes the instructions and starts the copier.
void UtilLanzaCopiador(const QString& origen, const QString& destino) {
    // Looked for before anything is written, so a missing copier leaves the earlier instructions
    // file as it was.
    if (shell::ProgramPath(QStringLiteral("Bastrolo.exe")).isEmpty()) {
        UtilFaltaPrograma(QStringLiteral("Bastrolo"), QStringLiteral("no se puede hacer la copia."));
        return;
    }
    // Must succeed before the copier starts: after a failed write Bastrolo could find no
    // instructions, or those of an earlier copy with other folders.
    if (!copsec::Escribe_Instrucciones(UtilInstrucciones(), QDir::toNativeSeparators(origen),
                                       QDir::toNativeSeparators(destino))) {
        ui::MsgBox(QStringLiteral("No se han podido escribir las instrucciones de la copia (CopSec.ini) en la "
                                  "carpeta del programa, o el nombre de una carpeta tiene caracteres que no "
                                  "admiten; no se ha copiado nada."),
                   ui::vbCritical, QStringLiteral("Atención"));
        return;
    }
    QCoreApplication::processEvents();
    if (!shell::StartProgram(QStringLiteral("Bastrolo.exe")))
        ui::MsgBox(QStringLiteral("No se ha podido poner en marcha el programa de copia Bastrolo."), ui::vbCritical,
                   QStringLiteral("Atención"));
}

// Equal absolute paths are enough, even for a folder that does not exist yet; otherwise
// QFileInfo's own comparison can still recognise one folder reached by two spellings.
bool UtilMismaCarpeta(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() || QFileInfo(a) == QFileInfo(b);
}

}  // namespace

QString Ejecutable_Programa() {
#ifdef Q_OS_WIN
    return QStringLiteral("garvendo.exe");
#else
    return QStringLiteral("garvendo");
#endif
}

void Copia_Seguridad() {
    bool aceptado = false;
    const QString carpeta = frmDir().Selecciona_Ruta(&aceptado);
    if (!aceptado || carpeta.isEmpty()) return;
    const QString destino = files::Join(carpeta, QStringLiteral("Garvendo"));
    // Choosing the parent of the program folder can lead here: with the program in C:/Garvendo,
    // choosing C:/ gives C:/Garvendo as destination, and the program would be copied onto itself.
    if (UtilMismaCarpeta(destino, files::ProgramFolder())) {
        ui::MsgBox(QStringLiteral("La copia de seguridad iría a parar a la propia carpeta del programa; elija "
                                  "otra carpeta."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    UtilLanzaCopiador(files::ProgramFolder(), destino);
}

void Restaura_Copia() {
    bool aceptado = false;
    const QString carpeta = frmDir().Selecciona_Ruta(&aceptado);
    if (!aceptado || carpeta.isEmpty()) return;
    // The backup writes into a "Garvendo" folder inside the one chosen for
    // it: the clerk may point at either.
    auto esCopia = [](const QString& c) {
        const QString programa = Basico::Ruta_Fichero(files::Join(c, Ejecutable_Programa()));
        // A folder counts as a copy when it holds the program's executable as a file. The program
        // folder holds one too, so it is ruled out by name.
        return QFileInfo(files::FindExisting(programa)).isFile() && !UtilMismaCarpeta(c, files::ProgramFolder());
    };
    QString origen = carpeta;
    // The chosen folder is tried first and its "Garvendo" subfolder second: for a backup in
    // D:/copias/Garvendo, both D:/copias and D:/copias/Garvendo are accepted.
    if (!esCopia(origen)) origen = files::Join(carpeta, QStringLiteral("Garvendo"));
    if (!esCopia(origen)) {
        ui::MsgBox(QStringLiteral("El directorio de destino no es una copia de seguridad válida."), ui::vbCritical,
                   QStringLiteral("Atención"));
        return;
    }
    // The reverse of Copia_Seguridad: here the program folder is the destination, so its files are
    // the ones replaced.
    UtilLanzaCopiador(origen, files::ProgramFolder());
}

void Puestos_Remotos() {
    // A program that is there but does not start is not reported.
    for (const QString& programa : {QStringLiteral("Osmarte.exe"), QStringLiteral("palvetro\\Trunsel.exe")}) {
        // The first program found ends the search, so Trunsel is tried only when Osmarte is
        // absent, and the message below appears only when both are.
        if (shell::ProgramPath(programa).isEmpty()) continue;
        QCoreApplication::processEvents();
        shell::StartProgram(programa);
        return;
    }
    ui::MsgBox(QStringLiteral("Póngase en contacto con el proveedor del programa para informarse sobre la consulta "
                              "de existencias en tiendas remotas, el traspaso de productos, así como la consulta "
                              "de tiendas desde puestos remotos."),
               ui::vbInformation, QStringLiteral("Atención"));
}

void Importa_Datos() {
    // No search beforehand as in the copier's case: a start that fails is itself taken as the
    // program being absent.
    if (!shell::StartProgram(QStringLiteral("Dimeral.exe")))
        UtilFaltaPrograma(QStringLiteral("Dimeral"), QStringLiteral("no se pueden importar datos."));
}

void Bloc_Notas() {
    bool ok = false;
    {
        // The inner block ends the wait cursor before the message box below can open.
        ui::WaitCursor espera;
        ok = shell::StartSystemProgram(QStringLiteral("Notepad.Exe"));
    }
    if (!ok)
        ui::MsgBox(QStringLiteral("No se encuentra el editor de textos (bloc de notas) del escritorio."),
                   ui::vbExclamation, QStringLiteral("Atención"));
}

void Calculadora() {
    bool ok = false;
    {
        ui::WaitCursor espera;
        ok = shell::StartSystemProgram(QStringLiteral("Calc.Exe"));
    }
    if (!ok)
        ui::MsgBox(QStringLiteral("No se encuentra la calculadora del escritorio."), ui::vbExclamation,
                   QStringLiteral("Atención"));
}

void Contenido() { shell::Open(files::Join(files::ProgramFolder(), QStringLiteral("Manual.pdf"))); }

}  // namespace mdUtilidades
