#pragma once
// The supplier record ("Proveedores"): one supplier of table Proveedores of
// Ventas.mdb, created, shown, changed and deleted; and the supplier lookups
// other windows call without showing the window. A supplier is known by its
// name everywhere in the program.

#include "platform/ui/Form.h"

#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

class FrmProvs : public ui::Form {
public:
    FrmProvs();

    static constexpr int kCampos = 18;
    // The caption of the supplier's tax id as the card shows it ("NIF/CIF",
    // "DNI/RFC" in México), without its access key and colon; the country
    // as stored, never asked for.
    static QString Rotulo_Nif();

    // The name of the stored supplier to show and modify; set by the opener
    // before Muestra. It keeps its value after the window is closed.
    QString LitCod;

    // Opens the window empty for a new supplier.
    void Nuevo();
    // Opens the window on the stored supplier with that name, to modify it.
    void Abre(const QString& Nombre, bool cerrarAntes);

    // Fills the window from the supplier named by LitCod.
    void Muestra();
    // Checks and stores the supplier (Aceptar / F6 / Enter in the remarks).
    // True when it was written.
    bool Graba_Proveedor();
    // Restaurar empties the boxes; Borrar asks and deletes the supplier.
    void Restaura_O_Borra(bool desdeBorrar);
    // Deletes the supplier named in the name box. True when nothing failed.
    bool Borrar();

    // True while the window is in stored-supplier mode ("&Modificar").
    bool Modo_Modificar() const;
    // The text of a box (0 to 17) and its setter, for the openers.
    QString Texto(int i) const;
    void Pon_Texto(int i, const QString& text);
    QCheckBox* Recargo() const { return chRecargo; }

    // ---- Lookups (the window need not be loaded) ----
    // One column of the first supplier whose Proveedor equals the name (the
    // engine's comparison, which ignores case); "" when none or Null.
    QString Devuelve_EMail(const QString& Nombre);
    QString Devuelve_Cif(const QString& Nombre);
    QString Devuelve_Poblacion(const QString& Nombre);
    QString Devuelve_Provincia(const QString& Nombre);
    QString Devuelve_Codigo(const QString& Nombre);
    // The Proveedor of the first supplier with that e-mail address.
    QString Devuelve_Nombre_Segun_EMail(const QString& EMail);
    bool Existe_Proveedor(const QString& Nombre);

    // ---- Links to windows built elsewhere ----
    // Runs in place of the equivalence-surcharge assistant for purchases
    // when set (frmAsistRec otherwise).
    std::function<void(int)> AsistenteRecargo;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    friend class ProvsFocusFilter;
    QString Busca(const QString& column, const QString& whereColumn, const QString& value);
    void Vacia_Campos();
    void Modo_Nuevo();

    bool boMostrado = false;
    std::array<QWidget*, kCampos> txtFields{};
    std::array<int, 14> Siguiente_Campo{};
    QLabel* lblCif = nullptr;
    QCheckBox* chRecargo = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* command1 = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* command3 = nullptr;   // Borrar
    QPushButton* command6 = nullptr;   // Restaurar
};

GARVENDO_FORM(FrmProvs, frmProvs)
