#pragma once
// "Mano de Obra": the labour types (name, hourly price without and with tax,
// tax rate) of table MObra, one at a time. Saving and deleting need the
// administration right; without it the window only shows.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmObra : public ui::Form {
public:
    FrmObra();

    // -1 for a new labour type, else the ID shown. Set before the window loads.
    long ID_Actual = -1;
    // Fills the window from ID_Actual.
    void Muestra();
    // The stored rate text of a labour type; the default rate when it has
    // none or cannot be read. Does not load the window.
    QString Devuelve_Tasa_MObra(const QString& Nombre);

    // Opener of the menu item and the modern bar: a new labour type.
    void Entrar();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Tasas();
    void Aceptar();
    void Borrar();
    void Limpia_Ficha();
    void Selecciona_Defecto();
    void Convierte(int origen);
    bool Puede_Cambiar();

    bool boConvierte_Precios = true;
    QPointer<QLineEdit> txtNombre, txtPVPMon, txtPVPMonIva;
    QPointer<QComboBox> cmbTasa;
    QPointer<QLabel> lblTasa, Label4;
    QPointer<QPushButton> cmdOk, Command1, command6, Command4, Command7;
};

GARVENDO_FORM(FrmObra, frmObra)
