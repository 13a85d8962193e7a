#pragma once
// "Importación de Artículos desde fichero": creates or updates articles by
// their code from the first sheet of a workbook (.xlsx or .xls): column 1 the
// code, 2 the description, 3 the purchase price; the family, supplier,
// brand, sale margin and stocks chosen here complete them. The whole import
// is one transaction: a workbook that cannot be read writes nothing, and an
// interrupted import leaves the articles as they were.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

class FrmImpVen : public ui::Form {
public:
    FrmImpVen();

    // Checks the path in Text1 and imports that workbook (the accept button,
    // Enter and F6).
    void Comprueba_Fichero();
    // Imports the workbook at `path`. False when nothing was written.
    bool Importa_Articulos(const QString& path);
    bool Importando() const { return importando_; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool QueryUnload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Familias();
    void Rellena_Proveedores();
    void Rellena_Marcas();
    void Elige_Fichero();
    void Progreso(int j, int n);

    bool importando_ = false;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* txtExistencias = nullptr;
    QLineEdit* txtMinimas = nullptr;
    QLineEdit* txtMaximas = nullptr;
    QComboBox* cmbFamilia = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QComboBox* cmbMarca = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
};

GARVENDO_FORM(FrmImpVen, frmImpVen)
