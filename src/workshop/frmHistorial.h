#pragma once
// The shared base of the two histories of a vehicle (repairs, spare parts):
// the plate box filled with every plate, the grid of six columns, the
// printout of the grid under the caption, and the switch to the other
// history on the same plate. Each history gives its layout, its columns and
// its search.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QPushButton;
class QVariant;
namespace ui { class Grid; }

class FrmHistorialBase : public ui::Form {
public:
    // Lists the plate standing in txtSerie.
    virtual void Localizar() = 0;
    // Opens the window (or brings it to the front) on a plate and lists it.
    virtual void Muestra_Matricula(const QString& matricula) = 0;

    QComboBox* txtSerie = nullptr;
    ui::Grid* Grid = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command26 = nullptr;

protected:
    explicit FrmHistorialBase(const QString& name);

    void Load() override;
    void Activate() override;
    void Unload() override;

    // The grid with its header row: six columns, the titles and widths
    // (twips), columns 1 to `ultimaIzquierda` aligned left.
    virtual void Prepara_Grid() = 0;
    void Prepara_Rejilla(const char* const titulos[6], const int anchos[6], int ultimaIzquierda);
    void Rellena_Matriculas();
    void Imprime_Historial();
    // Closes this history and opens the other on the same plate; the plate
    // must not be empty.
    void Abre_Otro_Historial(FrmHistorialBase& otro);

    // A stored date as the grid shows it, dd/mm/yyyy; other text as it is.
    static QString Fecha_Historial(const QVariant& v);
    static QString Texto_Historial(const QVariant& v);
};
