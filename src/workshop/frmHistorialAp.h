#pragma once
// The repair history of a vehicle ("Historial de reparaciones"): every
// invoice, delivery note, repair order and quote that carries one plate, in
// the yearly databases from this year back while they run unbroken, newest
// year first. It reads and never writes.

#include "workshop/frmHistorial.h"

#include <QString>

class QObject;

class FrmHistorialAp : public FrmHistorialBase {
public:
    FrmHistorialAp();

    // Lists the documents of the plate standing in txtSerie and names the
    // plate in the caption.
    void Localizar() override;
    // Opens the window (or brings it to the front) on a plate and lists it:
    // what the vehicle locator and the spare-parts history call.
    void Muestra_Matricula(const QString& matricula) override;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Prepara_Grid() override;
    void Historial_Repuestos();

    QObject* teclas_ = nullptr;
};

GARVENDO_FORM(FrmHistorialAp, frmHistorialAp)
