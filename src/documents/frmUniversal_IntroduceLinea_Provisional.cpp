// Provisional: replaced by the article-lines work (entering the entry row
// into the grid with its checks and totals); this file goes when that lands.
// It only appends the entry row to the grid in the grid's column order and
// clears the entry row.

#include "documents/frmUniversal.h"

#include "platform/ui/Grid.h"

#include <QComboBox>
#include <QLineEdit>

void FrmUniversal::Introduce_Linea() {
    Widget();
    if (!Grid_) return;
    const int fila = Grid_->Rows() - 1;   // the empty last row takes the line
    Grid_->SetRows(Grid_->Rows() + 1);
    const QString celdas[] = {QString::number(fila + 1), cmbCodigo_->currentText(), cmbConcepto->currentText(),
                              txtUds->text(), txtPrecio->text(), txtDto->text(), txtTotal_Linea->text(),
                              txtSerie->text(), cmbTasa->currentText()};
    for (int c = 0; c < 9 && c < Grid_->Cols(); ++c) Grid_->SetTextMatrix(fila, c, celdas[c]);
    Limpia_Linea();
}
