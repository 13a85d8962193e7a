#include "workshop/revisions/LineasOperaciones.h"

#include "common/Basico.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>

namespace revisiones {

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

bool LineasOperaciones::Valida_Linea(bool unicas) {
    if (descripcion_->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("La descripción no puede dejarse en blanco."), ui::vbExclamation, QStringLiteral("Atención"));
        descripcion_->setFocus();
        return false;
    }
    if (Basico::Val(kms_->text()) == 0) {
        ui::MsgBox(QStringLiteral("Los kilómetros introducidos no son válidos."), ui::vbExclamation, QStringLiteral("Atención"));
        kms_->setFocus();
        return false;
    }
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
    if (r < 0 || r >= grid_->Rows()) {
        r = grid_->Rows();
        grid_->SetRows(r + 1);
    }
    grid_->SetTextMatrix(r, 0, QString::number(r + 1));
    grid_->SetTextMatrix(r, 1, descripcion_->text());
    grid_->SetTextMatrix(r, 2, Basico::Numero_SQL(float(Basico::Val(kms_->text()))));
    Limpia_Linea();
}

void LineasOperaciones::Pulsa_Fila(int fila, const std::function<bool()>& vivo) {
    if (fila < 0 || fila >= grid_->Rows()) return;
    const int respuesta = ui::MsgBox(QStringLiteral("¿Desea eliminar la línea seleccionada?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    if (!vivo()) return;
    if (respuesta == ui::vbYes) {
        grid_->RemoveItem(fila);
        Numera();
        if (grid_->Rows() > 0) grid_->SetCol(3);
        descripcion_->setFocus();
        Fila_Edicion = -1;
    } else {
        descripcion_->setText(grid_->TextMatrix(fila, 1));
        kms_->setText(grid_->TextMatrix(fila, 2));
        grid_->SetCol(3);
        Fila_Edicion = fila;
    }
}

}  // namespace revisiones
