#pragma once
// "Selección de Directorio": the folder picker. It also carries the diskette
// backup members (FrmDirCopia, frmDir_Copia.h).
//
// Only what the backup front-ends use is declared here so far; the picker
// itself (drive and folder lists, Selecciona_Ruta) is built with the
// start-up checks.

#include "data/frmDir_Copia.h"
#include "platform/ui/Form.h"
#include <QString>

class FrmDir : public ui::Form, public FrmDirCopia {
public:
    FrmDir();

    QString Ruta;     // the folder chosen
    int iModo = 0;    // set by some callers: 1 backup, 2 restore, 3 data folder
    int iFase = 0;    // set by some callers: 1 or 2

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmDir, frmDir)
