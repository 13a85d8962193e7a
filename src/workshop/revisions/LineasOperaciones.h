#pragma once
// The list of operations of a revision template or of a vehicle's own plan,
// as both windows edit it: a grid without header (line number, description,
// period, a hidden column made current after each change) fed by two entry
// boxes, a line clicked either deleted or taken back into the boxes to be
// replaced in place.

#include <QFont>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

namespace revisiones {

// The look of the revision windows: a pale blue back; returns the bold
// Tahoma of their texts.
QFont Aspecto_Ventana(QWidget* top);
// A label in that font at its place (twips), the buddy of `caja` when given.
QLabel* Etiqueta(QWidget* top, const QFont& letra, const QString& texto, QWidget* caja, int left, int topT, int width);
// An entry box of `largo` characters that selects its text on focus.
QLineEdit* Caja(QWidget* top, QObject* resalte, const QString& nombre, int left, int topT, int width, int largo);

// What a template and a vehicle's own plan both show below their heading:
// the notice, the operation and period boxes with the "+" button, the grid
// of operations, and the OK and exit buttons.
struct Controles_Operaciones {
    QLineEdit* descripcion = nullptr;
    QLineEdit* kms = nullptr;
    QPushButton* anade = nullptr;
    ui::Grid* grid = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* salir = nullptr;
};
Controles_Operaciones Construye_Operaciones(QWidget* top, const QFont& letra, QObject* resalte);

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
