#pragma once
// "Impresión de etiquetas" for clients: the clients a locator listed, one
// row each with the number of address labels to print, printed on sheets of
// labels in client layout 1 or 2 (name in bold, street, postal line).

#include "parties/ConfEtiquetas.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QString>

class QLabel;
class QLineEdit;
class QRadioButton;
namespace ui { class Grid; }

class FrmEtiquetasClientes : public ui::Form {
public:
    FrmEtiquetasClientes();

    // Fills the list from a locator's grid (row 0 its titles, column 1 the
    // code, column 2 the name), one label each, and shows the window.
    void Entrar(ui::Grid& oGrid);
    // Prints every row's labels in the chosen layout.
    void Imprimir();
    // The label of the list's current row at column X, row Y of the sheet.
    void ImprimeEtiqueta(int X, int Y);
    // Reads layout 1 or 2 for printing; "" when it can be printed, else the
    // message that names it.
    QString LeeEtiqueta(int tipoEtiqueta);
    const etiquetas::Config_Etiqueta& Config() const { return config_; }

    ui::Grid* Grid() { Widget(); return grid_; }
    QLineEdit* Cantidad() { Widget(); return txtCantidad; }
    QLineEdit* Defecto() { Widget(); return txtDefecto; }
    QRadioButton* Tipo(int i) { Widget(); return i == 0 ? option0 : option1; }
    int Fila_Seleccionada() const { return fila_; }

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    struct Direccion {
        QString nombre, calle, cpostal, poblacion, provincia;
        bool calleNula = true, poblacionNula = true, provinciaNula = true;
    };
    void Prepara_Grid();
    void Pregunta_Fila();
    void Quita_Etiqueta();
    void Asigna_Cantidad();
    void Asigna_Cantidad_Todas();
    void Cierra_Ventana();
    void Colorea_Fila(int fila);
    // The clients of the listed codes (and of the listed names where a row
    // has no code), read in a few statements before printing.
    void Carga_Direcciones();
    void Ajusta_Al_Alto(QString& nombre, QString& calle, bool conDireccion, bool conCalle, double ancho, double alto,
                        double x);
    const Direccion* Busca_Direccion(int fila);

    int fila_ = -1;
    etiquetas::Config_Etiqueta config_;
    QHash<QString, Direccion> porCodigo_;
    QHash<QString, Direccion> porNombre_;   // by name, case folded
    bool cargadas_ = false;

    ui::Grid* grid_ = nullptr;
    QLabel* txtConcepto = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QLineEdit* txtDefecto = nullptr;
    QRadioButton* option0 = nullptr;
    QRadioButton* option1 = nullptr;
};

GARVENDO_FORM(FrmEtiquetasClientes, frmEtiquetasClientes)
