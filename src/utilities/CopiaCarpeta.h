#pragma once
// The copier of backups and restores (the program Bastrolo): copies a whole
// folder tree into another, as the instruction file CopSec.ini says (line 1
// the source folder, line 2 the destination folder). Every file is written
// under a temporary name beside its place and renamed into place when it is
// complete, so a copy cut short never leaves a half-written file; a database
// is read through the database engine, so a copy taken while a workstation
// writes to it is consistent. Journals of databases are not copied.
//
// Only Qt Core, SQLite and the settings-file reader are used: the copier is
// built into its own small program as well as into the library.

#include <QString>
#include <QStringList>

namespace copsec {

// Name of the instruction file, in the program folder.
inline constexpr const char* kFichero = "CopSec.ini";
// Suffix of the copier's temporary files.
inline constexpr const char* kTemporal = ".bastrolo-tmp";

// Writes the two-line instruction file (Windows-1252, CR LF) whole, under a
// temporary name renamed into place. False when it could not be written or
// a folder name cannot be written in the file's code page.
bool Escribe_Instrucciones(const QString& fichero, const QString& origen, const QString& destino);
// Reads it back; false when it is missing or holds fewer than two lines.
bool Lee_Instrucciones(const QString& fichero, QString& origen, QString& destino);

struct Resultado {
    bool ok = false;         // every file copied
    int copiados = 0;        // files copied
    QString error;           // why nothing was copied ("" when the copy ran)
    QStringList fallidos;    // files (relative paths) that could not be copied
};

// Copies every file of `origen` and its subfolders into `destino` (created
// when missing), replacing files of the same name; files only in `destino`
// stay. A destination inside the source is left out of the walk, so a
// backup into a subfolder of the program folder never copies itself.
Resultado Copia_Arbol(const QString& origen, const QString& destino);

}  // namespace copsec
