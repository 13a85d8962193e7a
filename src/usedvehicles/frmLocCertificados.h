#pragma once
// The certificate locator ("Localización de Certificados"): lists the
// installation certificates issued in a period, year by year from each
// year's database, optionally one number and one plate, with the owner of
// each vehicle; deletes one, or takes its vehicle back into the certificate
// window.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace db { class Database; }
namespace ui { class Grid; }

class FrmLocCertificados : public ui::Form {
public:
    FrmLocCertificados();

    // Shows the window (loading it runs the first search) and gives it the focus.
    void Entrar();
    // The search with the current filters.
    void Localizar();
    // The filter check of "Localizar", then the search.
    void Localiza_Comprobando();
    // The vehicle of the current row into the certificate window.
    void Aceptar();
    // Asks for and deletes the certificate of the current row, then searches again.
    void Elimina();

    // The client found by the last vehicle lookup (at most 100 characters).
    QString Cliente_Vehiculo() const { return cliente_; }

    QLineEdit *txtNumero = nullptr, *txtFechaIni = nullptr, *txtFechaFin = nullptr;
    QComboBox* cmbEstado = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton *Command1 = nullptr, *Command10 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

protected:
    void Build(QWidget* top) override;
    // Esc closes the window, as its way-out button does.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    void Load() override;
    void Activate() override;
    void Unload() override;

private:
    void Prepara_Grid();
    void Rellena_Matriculas();
    // Make, model and client of the vehicle with that plate, on the open
    // vehicle file (nothing found: all empty).
    void Busca_Datos_Vehiculo(db::Database& aparatos, const QString& matricula, QString& marca, QString& modelo);
    bool Elimina_Certificado();
    QString cliente_;
};

GARVENDO_FORM(FrmLocCertificados, frmLocCertificados)
