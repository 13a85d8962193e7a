#pragma once
// The shared base of the printed-list selectors (clients or technicians,
// suppliers): the user ticks the fields to print, the choice is kept in the
// window's settings file, and the rows of a locator's grid are printed, in
// its order, as a paged list in bands of columns with the filters under the
// title of the first sheet. Each selector gives its caption, file, columns,
// layout and the table its codes belong to.

#include "common/Basico_ListadoBandas.h"
#include "platform/ui/Form.h"

#include <QList>
#include <QRect>
#include <QString>

class QCheckBox;
namespace ui { class Grid; }

class FrmSelImpBase : public ui::Form {
public:
    // Set by the caller before showing the window.
    ui::Grid* oGrid = nullptr;          // its column 1 holds the codes (names, for suppliers)
    QString Cabecera;                   // title of the list
    int Num_Parametros = 0;             // filter lines in Basico::Etiquetas_Filtro/Valores_Filtro

    // The box of column i (0 to 10).
    QCheckBox* Ch(int i) { Widget(); return (i >= 0 && i < ch.size()) ? ch[i] : nullptr; }

    // Prints the grid's rows with the ticked columns.
    void Imprime_Listado();

    // What a selector gives the base.
    struct Diseno {
        QString caption;
        QString ini;                                  // settings file of the choice (data folder)
        QList<Basico::Columna_Listado> columnas;     // eleven
        int ancho = 0, alto = 0;                      // client size, twips
        int fondo = -1;                               // &HBBGGRR window colour; -1 the usual one
        QRect etiqueta;                               // the prompt, twips
        bool etiquetaPartida = false;                 // the prompt wraps
        // Left and top of the box of column i, and the boxes' width and height.
        QPoint (*casilla)(int i) = nullptr;
        int anchoCasilla = 0, altoCasilla = 0;
        QPoint imprimir, salir;                       // the two buttons (1590 x 510)
        bool emailCadaVez = false;                    // the e-mail column starts unticked
        QString fuenteCasillas;                       // 9-point bold font of the boxes; "" the usual one
    };

protected:
    FrmSelImpBase(const QString& name, Diseno diseno);

    // The table the grid's codes belong to and its key column.
    virtual QString Tabla_Listado() const = 0;
    virtual QString Clave_Listado() const = 0;
    // The columns as printed now (a selector whose fields depend on the
    // settings gives them at the moment of printing).
    virtual QList<Basico::Columna_Listado> Columnas_Listado() const { return diseno_.columnas; }

    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Graba_Seleccion();

    Diseno diseno_;
    QList<QCheckBox*> ch;
};
