#pragma once
// The repair history of a vehicle ("Historial de reparaciones"): every
// invoice, delivery note, repair order and quote that carries one plate, in
// the yearly databases from this year back while they run unbroken, newest
// year first. It reads and never writes.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QObject;
class QPushButton;
namespace ui { class Grid; }

class FrmHistorialAp : public ui::Form {
public:
    FrmHistorialAp();

    // Lists the documents of the plate standing in txtSerie and names the
    // plate in the caption.
    void Localizar();
    // Opens the window (or brings it to the front) on a plate and lists it:
    // what the vehicle locator and the spare-parts history call.
    void Muestra_Matricula(const QString& matricula);

    QComboBox* txtSerie = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command26 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Matriculas();
    void Prepara_Grid();
    void Imprime_Historial();
    void Historial_Repuestos();

    QObject* teclas_ = nullptr;
};

GARVENDO_FORM(FrmHistorialAp, frmHistorialAp)
