#pragma once
// The list of operations of a revision template or of a vehicle's own plan,
// as both windows edit it: a grid without header (line number, description,
// period, a hidden column made current after each change) fed by two entry
// boxes, a line clicked either deleted or taken back into the boxes to be
// replaced in place.

#include <QString>
#include <functional>

class QLineEdit;
namespace ui { class Grid; }

namespace revisiones {

class LineasOperaciones {
public:
    LineasOperaciones() = default;
    void Asigna(ui::Grid* grid, QLineEdit* descripcion, QLineEdit* kms);

    // The grid's four columns, the widths of the entry boxes.
    void Formatea_Grid();
    // Empty entry boxes, new-line mode.
    void Limpia_Linea();
    // Checks the entry line; with `unicas`, a description already in another
    // row (case counts) is refused. The messages are the windows' own.
    bool Valida_Linea(bool unicas);
    // The entry line into the grid: a new row, or the row taken back.
    void Inserta_Linea();
    // A row clicked: asks whether to delete it; No takes it into the boxes.
    // `vivo` tells whether the window survived the question.
    void Pulsa_Fila(int fila, const std::function<bool()>& vivo);
    // Appends a stored operation.
    void Agrega(const QString& descripcion, double kms);
    void Vacia();

    long Fila_Edicion = -1;

private:
    void Numera();

    ui::Grid* grid_ = nullptr;
    QLineEdit* descripcion_ = nullptr;
    QLineEdit* kms_ = nullptr;
};

}  // namespace revisiones
