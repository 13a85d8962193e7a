#pragma once
// The revisions due list ("Revisiones"): the vehicles whose simple revision
// (limit date or date by kilometres) falls in a period, optionally of one
// client or one plate, with the earlier of the two dates; it prints.

#include "platform/ui/Form.h"

#include <QString>
#include <QVariantList>

class QComboBox;
class QLineEdit;
namespace ui { class Grid; }
namespace db { class Recordset; }

class FrmRevisiones : public ui::Form {
public:
    FrmRevisiones();

    void Entrar();
    void Busca_Revisiones();
    void Imprime_Lista();

    // The statement of the list on the boxes (invalid dates take their defaults first).
    QString Devuelve_SQL(QVariantList& params);
    static QString Devuelve_Vehiculo(const db::Recordset& rs);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Formatea_Grid();
    void Carga_Clientes();
    void Fija_Fecha_Inicial();
    void Fija_Fecha_Final();
    void Imprime_Filtros();

    ui::Grid* Grid = nullptr;
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtMatricula = nullptr;
};

GARVENDO_FORM(FrmRevisiones, frmRevisiones)
