#pragma once
// "Insertar Mano de Obra": the labour lines of the document open in the
// editor, listed in a grid and edited through one entry row. It works on a
// copy of Basico::Lineas_Obra: OK writes the grid back, Esc leaves
// everything as it was. Labour names come from the labour types (typed or
// picked in frmLocMObraUn); names over 30 characters go to the long-text
// window; a clicked line is changed through the line-action window.
// The window keeps its size between openings in frmInsObra.ini.

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class LConVigia;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

class FrmInsObra : public ui::Form {
public:
    FrmInsObra();

    // Shows the window modally over Basico::Lineas_Obra. True when the user
    // accepted: the lines are then written back and Total_Mano_Obra holds
    // the sum of their totals.
    bool Entrar();
    double Total_Mano_Obra = 0;

    // The routines of the window, in the order the user meets them.
    void Calcula_Total_Linea();
    void Calcula_Precio_Linea();
    void Busca_Mano_Obra();      // the labour type of the name typed
    void Introduce_Linea();
    void Calcula_Total();
    void Acciones_Linea(int fila);
    void Acepta_Mano_Obra();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    friend class InsObraFiltro;
    void Rellena_Tasas();
    void Rellena_Nombres();
    void Rellena_Tecnicos();
    void Lee_Dimensiones();
    void Graba_Dimensiones();
    void Prepara_Grid();
    void Ajusta_Columnas();
    void Coloca_Controles();
    void Muestra_Lineas();
    void Limpia_Linea();
    void Selecciona_Tasa(const QString& tasa);
    // The technician box shows `nombre` with its list on that name (on none
    // when the list lacks it), so the arrows move on from what it shows.
    void Pon_Tecnico(const QString& nombre);
    // Up or Down in the technician box: the name before or after the one it
    // shows; the first when it shows none of the list.
    void Mueve_Tecnico(int paso);
    void Nombre_Largo(const QString& texto);
    void Renumera(int desde);
    void Ultimas_Visibles();
    void Copia_Fila(int desde, int hasta);
    int Posicion_Entrada() const;

    int iFila_Modificar = -1;
    double Ancho_Ventana = 0;
    double Alto_Ventana = 0;
    bool aceptado_ = false;
    bool boLCon_ = false;
    QPointer<LConVigia> vigiaNombre_;
    // The opening's activation has placed the focus: the activations that
    // follow (the window coming back from the long-name window or the
    // labour-type picker) leave it where the code put it.
    bool activado_ = false;

    QPointer<ui::Grid> Grid;
    QPointer<QComboBox> cmbNombre, cmbTecnico, cmbTasa;
    QPointer<QLineEdit> txtUds, txtPrecio, txtDto, txtTotal_Linea, txtTotal;
    QPointer<QLabel> Label7, Label1, Label8, Label9, Label11, Label12, Label27, Label22;
    QPointer<QPushButton> Picture3, Command5, cmdOk, Command7;
};

GARVENDO_FORM(FrmInsObra, frmInsObra)
