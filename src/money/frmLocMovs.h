#pragma once
// The movements locator ("Localización de movimientos"): the extraordinary
// cash and bank movements of a period, of one account, whose concept holds a
// text, in one direction or both; their signed amounts and total; opening
// one, and printing the list under its criteria. It only reads.

#include "platform/ui/Form.h"

#include <QString>
#include <QVariantList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui { class Grid; }

class FrmLocMovs : public ui::Form {
public:
    FrmLocMovs();

    void Entrar();
    void Busca_Movimientos();
    void Consulta_Movimiento();
    void Imprime_Movimientos();
    // The query of the criteria shown and its bound values.
    QString Construye_SQL(QVariantList& params);

    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QLineEdit* txtConcepto = nullptr;
    QComboBox* cmbBanco = nullptr;
    QRadioButton* Option1[3] = {nullptr, nullptr, nullptr};
    ui::Grid* Grid = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command5 = nullptr, *Command6 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Rellena_Bancos();
    void Prepara_Grid();
    void Imprime_Criterios();
};

GARVENDO_FORM(FrmLocMovs, frmLocMovs)
