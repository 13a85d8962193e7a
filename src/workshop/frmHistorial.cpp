/*
 * Carries what the vehicle histories have in common: loading the window, setting up the grid,
 * printing it and passing the plate on to another history. The derived form creates the controls
 * in the public pointers, and Load then attaches the plate list and calls the derived
 * Prepara_Grid, which can use Prepara_Rejilla for the common part. Unload sets the pointers to
 * null again.
 */
#include "workshop/frmHistorial.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "workshop/AparatoServicios.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QVariant>

FrmHistorialBase::FrmHistorialBase(const QString& name) : ui::Form(name, true) {}

void FrmHistorialBase::Load() {
    ui::WaitCursor wait;
    Rellena_Matriculas();
    Prepara_Grid();
    Basico::Centra_Formulario(*this);
}

void FrmHistorialBase::Activate() {
    if (txtSerie) txtSerie->setFocus();
}

void FrmHistorialBase::Unload() {
    // The controls go with the window; the next opening builds them afresh.
    txtSerie = nullptr;
    Grid = nullptr;
    Command1 = Command2 = Command3 = Command4 = Command26 = nullptr;
}

void FrmHistorialBase::Rellena_Matriculas() {
    // Every plate recorded, read when the box is first used: a history opened
    // for a given plate never needs the list.
    Basico::Carga_Lista_Al_Usarla(txtSerie, &aparatos::Matriculas);
}

void FrmHistorialBase::Prepara_Rejilla(const char* const titulos[6], const int anchos[6], int ultimaIzquierda) {
    Grid->SetRows(2);
    Grid->SetCols(6);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->Clear();
    for (int c = 0; c < 6; ++c) Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    for (int c = 0; c < 6; ++c) Grid->SetColWidth(c, anchos[c]);
    // Column 0 is the fixed one and is left out; with ultimaIzquierda 4, columns 1 to 4 are
    // aligned left.
    for (int c = 1; c <= ultimaIzquierda; ++c) Grid->SetColAlignment(c, ui::flexAlignLeftCenter);
}

void FrmHistorialBase::Imprime_Historial() {
    Widget();
    const int fila = Grid->Row();
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid, Caption());
    // The row selected before printing is selected again; row 0 is the header and is not restored.
    if (fila > 0 && fila < Grid->Rows()) Grid->SetRow(fila);
    Grid->SetCol(Grid->Cols() - 1);
    Grid->SetColSel(1);
    // A failed EndDoc that gives no error text passes without a message.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmHistorialBase::Abre_Otro_Historial(FrmHistorialBase& otro) {
    Widget();
    // The plate is copied before Close, since Unload sets txtSerie to null.
    const QString matricula = txtSerie->currentText();
    if (matricula.isEmpty()) {
        ui::MsgBox(QStringLiteral("La matrícula es obligatoria."), ui::vbExclamation, QStringLiteral("Atención"));
        txtSerie->setFocus();
        return;
    }
    Close();
    otro.Muestra_Matricula(matricula);
}

QString FrmHistorialBase::Fecha_Historial(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString s = v.toString();
    // Only the first ten characters are tried as a date: "2024-03-05 10:30:00" gives 05/03/2024,
    // while a text that is no ISO date comes back whole.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : s;
}

QString FrmHistorialBase::Texto_Historial(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
