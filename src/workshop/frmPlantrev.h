#pragma once
// Revision templates ("Plantilla de revisión"): a named list of operations,
// each with the kilometre period at which it is repeated. The window creates
// a template (Entrar(-1)) or edits a stored one (Entrar(ID), from the
// template locator). It also hosts two services that need no window: the
// schema step of the revision database and the lookup of a template by name.

#include "platform/ui/Form.h"
#include "workshop/revisions/LineasOperaciones.h"

#include <QString>

class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmPlantrev : public ui::Form {
public:
    FrmPlantrev();

    // Creates Revisiones.mdb with its six tables when the file is missing
    // (an existing file is not touched), then adds the next-revision columns
    // to Aparatos. Runs without building the window; any number of times.
    void Actualiza_Plantilla_Revisiones();

    // The ID of the template of that name (the first one stored); -1 when no
    // template has it or the file cannot be read. Builds nothing.
    long Devuelve_ID(const QString& Nombre);

    // Opens the template of that ID (-1: a new one) over whatever the window
    // held, and shows it.
    void Entrar(long ID_Entrada);

    long ID_Plantilla_Actual = -1;

    // The window's routines.
    void Carga_Plantilla();
    bool Valida_Linea();
    void Inserta_Linea();
    bool Valida_Plantilla();
    bool Graba_Plantilla();
    // Click on a grid row: delete it, or take it into the entry boxes.
    void Pulsa_Fila(int fila);

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Formatea_Grid();
    void Limpia_Linea();

    ui::Grid* Grid = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtDescripcion = nullptr;
    QLineEdit* txtKms = nullptr;
    revisiones::LineasOperaciones lineas_;
};

GARVENDO_FORM(FrmPlantrev, frmPlantrev)
