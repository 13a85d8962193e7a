#pragma once
// "Bienvenida", the about box: the program's version, the maker's contact
// details and its web address. The maker's texts are installation settings:
// the lines of AcercaDe.ini in the program folder (maker, description,
// address, telephone, services line, web address), each missing line
// taking the program's own default.

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class FrmAcercaDe : public ui::Form {
public:
    FrmAcercaDe();

    // The installation's texts, in the order of AcercaDe.ini.
    struct Datos {
        QString fabricante, descripcion, direccion, telefono, servicios, web;
    };
    static Datos Lee_Datos();
    static QString Version();

    // The web address with the desktop's browser (Label7).
    void Abre_Web();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    QString web_;
};

GARVENDO_FORM(FrmAcercaDe, frmAcercaDe)
