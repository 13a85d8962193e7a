/*
 * Builds the controls for editing a list of revision operations and keeps the grid and its two
 * entry boxes in step. Construye_Operaciones creates the widgets, and Asigna hands the grid and
 * boxes to LineasOperaciones, which must happen before its other methods run because they use the
 * pointers unchecked. A typed line goes through Valida_Linea and then Inserta_Linea, while stored
 * ones enter through Agrega. Fila_Edicion links the steps: -1 means the next line is new,
 * otherwise it is the row that Pulsa_Fila took back for replacement.
 */
#include "workshop/revisions/LineasOperaciones.h"

#include "common/Basico.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <QLineEdit>

namespace revisiones {

QFont Aspecto_Ventana(QWidget* top) {
    // A child widget does not paint its own background by default, so without this the palette
    // colour would not show.
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    return letra;
}

QLabel* Etiqueta(QWidget* top, const QFont& letra, const QString& texto, QWidget* caja, int left, int topT, int width) {
    auto* l = new QLabel(texto, top);
    l->setFont(letra);
    if (caja) l->setBuddy(caja);
    ui::Place(l, left, topT, width, 285);
    return l;
}

QLineEdit* Caja(QWidget* top, QObject* resalte, const QString& nombre, int left, int topT, int width, int largo) {
    auto* e = new QLineEdit(top);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    e->installEventFilter(resalte);
    ui::Place(e, left, topT, width, 315);
    return e;
}

Controles_Operaciones Construye_Operaciones(QWidget* top, const QFont& letra, QObject* resalte) {
    Controles_Operaciones c;
    auto* aviso = Etiqueta(top, letra,
                           QStringLiteral("Indique las distintas operaciones de que consta la revisión y el "
                                          "kilometraje periódico al que han de realizarse."),
                           nullptr, 120, 600, 7800);
    aviso->setWordWrap(true);
    // Etiqueta gives a height of 285, enough for one line; the wrapped notice is placed again with
    // 480 to make room for its text.
    ui::Place(aviso, 120, 600, 7800, 480);
    // Each box is created before its label because the label takes it as its buddy.
    c.descripcion = Caja(top, resalte, QStringLiteral("txtDescripcion"), 420, 1440, 5400, 255);
    Etiqueta(top, letra, QStringLiteral("Descripción de operación"), c.descripcion, 420, 1140, 5400);
    c.kms = Caja(top, resalte, QStringLiteral("txtKms"), 5820, 1440, 1500, 30);
    Etiqueta(top, letra, QStringLiteral("Período de kms."), c.kms, 5820, 1140, 1500);
    c.anade = new QPushButton(QStringLiteral("+"), top);
    c.anade->setObjectName(QStringLiteral("Picture3"));
    c.anade->setToolTip(QStringLiteral("Introducir la línea"));
    // Without focus of its own, the button leaves the cursor in the entry box when clicked and is
    // skipped by Tab.
    c.anade->setFocusPolicy(Qt::NoFocus);
    ui::Place(c.anade, 7380, 1440, 420, 315);
    c.grid = new ui::Grid(top);
    c.grid->setObjectName(QStringLiteral("Grid"));
    c.grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(c.grid, 120, 1800, 7740, 3300);
    c.ok = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    c.ok->setObjectName(QStringLiteral("cmdOk"));
    c.ok->setFont(letra);
    ui::Place(c.ok, 4560, 5220, 1560, 600);
    c.salir = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    c.salir->setObjectName(QStringLiteral("Command7"));
    c.salir->setFont(letra);
    ui::Place(c.salir, 6300, 5220, 1560, 600);
    return c;
}

void LineasOperaciones::Asigna(ui::Grid* grid, QLineEdit* descripcion, QLineEdit* kms) {
    grid_ = grid;
    descripcion_ = descripcion;
    kms_ = kms;
}

void LineasOperaciones::Formatea_Grid() {
    grid_->SetFixedRows(0);
    grid_->SetCols(4);
    grid_->SetFixedCols(1);
    grid_->SetColWidth(0, 300);
    // The widths come from the boxes as they are now, so they must already be placed for the
    // columns to line up beneath them.
    grid_->SetColWidth(1, ui::toTwips(descripcion_->width()));
    grid_->SetColWidth(2, ui::toTwips(kms_->width()));
    grid_->SetColWidth(3, 0);
    grid_->SetColAlignment(2, ui::flexAlignRightCenter);
}

void LineasOperaciones::Limpia_Linea() {
    descripcion_->clear();
    kms_->clear();
    Fila_Edicion = -1;
    if (grid_->Rows() > 0) grid_->SetCol(3);
}

// Needed after a removal: deleting the second of four rows leaves 1, 3, 4, which become 1, 2, 3.
void LineasOperaciones::Numera() {
    for (int r = 0; r < grid_->Rows(); ++r) grid_->SetTextMatrix(r, 0, QString::number(r + 1));
}

void LineasOperaciones::Vacia() { grid_->SetRows(0); }

void LineasOperaciones::Agrega(const QString& descripcion, double kms) {
    const int r = grid_->Rows();
    grid_->SetRows(r + 1);
    grid_->SetTextMatrix(r, 0, QString::number(r + 1));
    grid_->SetTextMatrix(r, 1, descripcion);
    grid_->SetTextMatrix(r, 2, Basico::Numero_SQL(kms));
    grid_->SetCol(3);
}

// Stops at the first failure and puts the focus on the box to correct. It changes neither the grid
// nor the texts.
bool LineasOperaciones::Valida_Linea(bool unicas) {
    if (descripcion_->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("La descripción no puede dejarse en blanco."), ui::vbExclamation, QStringLiteral("Atención"));
        descripcion_->setFocus();
        return false;
    }
    qint64 kms = 0;
    // A period of 0 is refused just like a text that cannot be read as kilometres.
    if (!Basico::Lee_Kilometros(kms_->text(), kms) || kms == 0) {
        ui::MsgBox(QStringLiteral("Los kilómetros introducidos no son válidos."), ui::vbExclamation, QStringLiteral("Atención"));
        kms_->setFocus();
        return false;
    }
    // The row being edited is skipped, so an operation can keep its description while its period
    // changes.
    if (unicas)
        for (int r = 0; r < grid_->Rows(); ++r)
            if (r != Fila_Edicion && grid_->TextMatrix(r, 1) == descripcion_->text()) {
                ui::MsgBox(QStringLiteral("Dicha operación ya fue dada de alta."), ui::vbExclamation,
                           QStringLiteral("Atención"));
                descripcion_->setFocus();
                return false;
            }
    descripcion_->setFocus();
    return true;
}

void LineasOperaciones::Inserta_Linea() {
    int r = int(Fila_Edicion);
    // With three rows, a Fila_Edicion of 1 overwrites the second row, while -1 or 3 appends a
    // fourth.
    if (r < 0 || r >= grid_->Rows()) {
        r = grid_->Rows();
        grid_->SetRows(r + 1);
    }
    grid_->SetTextMatrix(r, 0, QString::number(r + 1));
    grid_->SetTextMatrix(r, 1, descripcion_->text());
    qint64 kms = 0;
    // The result is not checked here, so Valida_Linea has to accept the line first. The grid
    // receives the number that was read, not the text as typed.
    Basico::Lee_Kilometros(kms_->text(), kms);
    grid_->SetTextMatrix(r, 2, QString::number(kms));
    // Comes last because it empties the boxes just copied and returns to new-line mode.
    Limpia_Linea();
}

void LineasOperaciones::Pulsa_Fila(int fila, const std::function<bool()>& vivo) {
    if (fila < 0 || fila >= grid_->Rows()) return;
    const int respuesta = ui::AskBeforeDestroying(QStringLiteral("¿Desea eliminar la línea seleccionada?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    // The window may be destroyed while the question is open, so no member is touched until this
    // check has passed.
    if (!vivo()) return;
    if (respuesta == ui::vbYes) {
        grid_->RemoveItem(fila);
        Numera();
        if (grid_->Rows() > 0) grid_->SetCol(3);
        descripcion_->setFocus();
        // Removing a row shifts those below it, so a remembered index could point to another
        // operation. Text still in the boxes will go in as a new line.
        Fila_Edicion = -1;
    } else {
        // The row stays in the grid while it is edited; Inserta_Linea later overwrites it in
        // place.
        descripcion_->setText(grid_->TextMatrix(fila, 1));
        kms_->setText(grid_->TextMatrix(fila, 2));
        grid_->SetCol(3);
        Fila_Edicion = fila;
    }
}

}  // namespace revisiones
