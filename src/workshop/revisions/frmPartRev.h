#pragma once
// A vehicle's own revision plan ("Plantilla de revisión", modal): its own
// copy of its template's operations, kept only while it differs from the
// template. Opened from the vehicle record's "Particularizar operaciones a
// revisar".

#include "platform/ui/Form.h"
#include "workshop/revisions/LineasOperaciones.h"

#include <QString>

class QLabel;
class QLineEdit;
namespace ui { class Grid; }

class FrmPartRev : public ui::Form {
public:
    FrmPartRev();

    // Loads the vehicle's plan (or its template's operations) and shows the
    // window modally; returns when it closes.
    void Entrar(const QString& Mat_Entrada, long ID_Plantilla_Entrada);
    // True when the vehicle has its own plan (the vehicle services' lookup).
    bool Es_Particular(const QString& Matricula);

    QString Matricula_Actual;
    long ID_Plantilla_Origen = -1;
    long ID_Particular = -1;

    void Carga_Plan();
    // The plan equals its template: each template line answers for one plan
    // line with the same description (case ignored) and period, and both
    // have as many lines.
    bool Compara_Con_Plantilla();
    // Replaces the vehicle's own plan (none when it equals the template) and
    // closes the window. False, with the window open, when it cannot be stored.
    bool Graba_Plan();
    void Pulsa_Fila(int fila);

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    ui::Grid* Grid = nullptr;
    QLabel* lblMatricula = nullptr;
    QLineEdit* txtDescripcion = nullptr;
    QLineEdit* txtKms = nullptr;
    revisiones::LineasOperaciones lineas_;
};

GARVENDO_FORM(FrmPartRev, frmPartRev)
