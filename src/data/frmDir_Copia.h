#pragma once
// Backup of the master database or of one year's database onto diskettes in
// drive A:, one 1,000,000-byte volume per diskette, and its restore. Drive
// A: is the folder that Unidades.ini of the program folder names for it
// (platform/files/Drives.h). Each diskette gets its volume "<n>.par" and the
// two-line index "Num_Parts": the number of volumes, then "Gral" for the
// master database or the year.
//
// The folder-picker window frmDir carries these members (it derives from
// FrmDirCopia); the main window has two of them too (MDIPrinc.GrabaBase and
// MDIPrinc.RestauraBase). Nothing in the program calls them.

#include <QString>

namespace copia {

// How one member talks to the user.
struct Miembro {
    QString fichero;          // data-folder file: "Ventas.mdb" or "<year>.mdb"
    QString marca;            // "Gral" or the year
    QString fallo;            // failure message; "" ends silently
    QString exito;            // success message; "" shows none
    QString tituloDiskette;   // title of the diskette prompts
    int estiloError = 0;      // icon of the error description
    QString tituloError;      // title of the error description
};

// Splits the file into the data folder's volumes and copies them onto the
// diskettes one by one. Returns true when every volume was written.
bool Graba(const Miembro& m);
// Reads the volumes of a backup tagged `marca` from the diskettes and
// rebuilds the file. The file is untouched unless every volume arrived.
bool Restaura(const Miembro& m);

// The index file of a diskette: count and tag; false when it cannot be read.
bool Lee_Num_Parts(const QString& path, long& partes, QString& marca);

}  // namespace copia

// The backup members of the folder picker.
class FrmDirCopia {
public:
    virtual ~FrmDirCopia() = default;

    // The year whose database Copiar and RestauraAno work on.
    int iAno = 0;

    void GrabaBase();     // Ventas.mdb
    void Copiar();        // <iAno>.mdb
    void RestauraBase();  // Ventas.mdb
    void RestauraAno();   // <iAno>.mdb
};
