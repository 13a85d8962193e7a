#pragma once
// "Configuración del recargo de equivalencia": when a client (sales) or a
// supplier (purchases) is marked for the equivalence surcharge, offers to
// switch the surcharge printing on in the base page layouts of that side
// that hide it. "No volver a preguntar" leaves a marker file
// (AsistRecV.ini / AsistRecC.ini) that stops the offer for that side.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QGroupBox;

class FrmAsistRec : public ui::Form {
public:
    FrmAsistRec();

    // True for sales, false for purchases. Shows the window modally only
    // when the side's marker file is missing and some layout of the side
    // hides the surcharge; returns when it has closed.
    void Entrar(bool boVentasEntrada);

    // OK, F6 and Enter: switches the surcharge on in the layouts whose box
    // is ticked and enabled, then closes.
    void Acepta_Recargo();

    // The boxes and layouts of one side, in the order they are tested.
    struct Casilla {
        const char* control;
        const char* titulo;
        const char* fichero;
    };
    static QList<Casilla> Casillas(bool ventas);

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Recargo();
    static QString Marca(bool ventas);

    bool boVentas = true;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Check4 = nullptr;
};

GARVENDO_FORM(FrmAsistRec, frmAsistRec)
