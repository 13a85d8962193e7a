#pragma once
// General settings window "Configruaciones Generales". For now it carries
// the data-folder services: the folder in force and the change of folder
// made when the settings are accepted. The settings records of Conf_Gral.ini
// and the window's tabs are added to this class.

#include "platform/ui/Form.h"
#include <QString>

class FrmConfGral : public ui::Form {
public:
    FrmConfGral();

    // The data folder in force. Empty when the program starts; set by
    // Ruta_Servidor (program folder with a trailing separator) and by the
    // accept of the window (the folder box text, unaltered). Survives the
    // window's close.
    QString RutaDef;

    // The data folder. The first call of a run (or the first after the
    // folder was set to "") makes the program folder current and stores it,
    // with a trailing separator, in RutaDef; later calls only return RutaDef.
    // Building or showing the window is never needed for this.
    QString Ruta_Servidor();

    // The data-folder step of the accept: writes the folder text as the one
    // line of Conf_Red.ini in the data folder in force until now (a file that
    // cannot be written is skipped), makes the text the new data folder and
    // makes the program folder current again.
    void ApplyDataFolder(const QString& folderText);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmConfGral, frmConfGral)
