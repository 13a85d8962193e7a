/*
 * Edits the payment methods in a grid that stands between the boxes and the database. Entrar loads
 * the table FPago into the grid, Introduce_Linea moves the boxes into a row, and Elige_Fila
 * deletes a row or brings it back into the boxes. Nothing reaches the table until
 * Graba_Formas_Pago replaces its whole content with the grid's rows. iFila_Edicion links these
 * steps: it is the grid row being changed, or -1 when the boxes hold a new method, so code that
 * moves or reloads rows must keep it in step.
 */
#include "money/frmFPago.h"

#include "common/Basico.h"
#include "money/FPago.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmFPago, frmFPago)

namespace {

QString FPagoVentasRuta() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// A commission as typed, read as every amount box is read: "2,5" and "2.5"
// are 2.5 %.
bool FPagoEsNumero(const QString& t) {
    double v = 0;
    return Basico::Lee_Importe(t, v) == Basico::Lectura_Importe::Valido;
}

// Enter walks name, account and commission; Enter in the commission adds.
class FPagoTeclas : public QObject {
public:
    FPagoTeclas(QObject* parent, FrmFPago* f) : QObject(parent), f_(f) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        // Returning false passes the event on to the control; only an Enter handled below is
        // swallowed.
        if (ev->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        // The combo is tested together with its inner line edit because an editable combo's key
        // events can reach either object.
        if (obj == f_->txtNombre) f_->cmbBanco->setFocus();
        else if (obj == f_->cmbBanco || obj == f_->cmbBanco->lineEdit()) f_->txtComision->setFocus();
        else if (obj == f_->txtComision) f_->Introduce_Linea();
        else return false;
        return true;
    }

private:
    FrmFPago* f_;
};

}  // namespace

FrmFPago::FrmFPago() : ui::Form(QStringLiteral("frmFPago"), true) {}

// The comparison is exact and case counts: "efectivo" is not the fixed method.
bool FrmFPago::Es_Fija(const QString& nombre) { return nombre == QLatin1String("Efectivo"); }

void FrmFPago::Build(QWidget* top) {
    SetCaption(QStringLiteral("Formas de pago"));
    SetSize(7935, 4815);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    QObject* resalte = Basico::Filtro_Resalte(top);
    auto etiqueta = [&](const QString& name, const QString& text, QWidget* buddy, int left) {
        auto* lb = new QLabel(text, top);
        lb->setObjectName(name);
        lb->setFont(tahoma);
        lb->setBuddy(buddy);
        ui::Place(lb, left, 120, 2000, 240);
    };
    txtNombre = new QLineEdit(top);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(50);
    ui::Place(txtNombre, 360, 360, 2895, 330);
    etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre:"), txtNombre, 360);
    cmbBanco = new QComboBox(top);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    // The combo must be editable before the next lines, since lineEdit() is null on one that is
    // not.
    ui::HazEditable(cmbBanco);
    // A bank typed by hand stays in the edit box and is not added to the drop-down list.
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    cmbBanco->lineEdit()->setMaxLength(50);
    ui::Place(cmbBanco, 3240, 360, 2895, 330);
    etiqueta(QStringLiteral("Label2"), QStringLiteral("Banco:"), cmbBanco, 3240);
    txtComision = new QLineEdit(top);
    txtComision->setObjectName(QStringLiteral("txtComision"));
    txtComision->setMaxLength(20);
    ui::Place(txtComision, 6120, 360, 1455, 330);
    etiqueta(QStringLiteral("Label3"), QStringLiteral("Comisión(%):"), txtComision, 6120);
    for (QWidget* w : {static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(cmbBanco),
                       static_cast<QWidget*>(cmbBanco->lineEdit()), static_cast<QWidget*>(txtComision)})
        w->installEventFilter(resalte);
    Picture3 = new QPushButton(QStringLiteral("+"), top);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));
    // Without a focus policy, a click on the button leaves the cursor in the box where the user
    // was typing.
    Picture3->setFocusPolicy(Qt::NoFocus);
    ui::Place(Picture3, 7560, 400, 255, 300);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 720, 7695, 3375);
    cmdOk = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setFont(tahoma);
    cmdOk->setFocusPolicy(Qt::NoFocus);
    ui::Place(cmdOk, 4560, 4200, 1590, 510);
    Command7 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFont(tahoma);
    Command7->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command7, 6240, 4200, 1590, 510);

    // The filter is a child of top, so Qt deletes it with the window; it holds a plain pointer to
    // this form.
    auto* teclas = new FPagoTeclas(top, this);
    for (QWidget* w : {static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(cmbBanco),
                       static_cast<QWidget*>(cmbBanco->lineEdit()), static_cast<QWidget*>(txtComision)})
        w->installEventFilter(teclas);
    QObject::connect(Picture3, &QPushButton::clicked, top, [this] { Introduce_Linea(); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Graba_Formas_Pago(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Grid, &ui::Grid::Click, top, [this] { Elige_Fila(Grid->Row()); });
}

// The members are plain pointers that do not notice when their controls are destroyed, so they are
// reset here. A new control added in Build needs its line here too.
void FrmFPago::Unload() {
    txtNombre = txtComision = nullptr;
    cmbBanco = nullptr;
    Grid = nullptr;
    Picture3 = cmdOk = Command7 = nullptr;
}

// Only F6 and Escape are claimed. Enter is left alone because FPagoTeclas uses it to walk through
// the boxes.
bool FrmFPago::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmFPago::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Formas_Pago(); }, false);
}

// Widget() comes first because the steps below use the controls straight away. Calling this again
// discards grid changes that were not saved, since the rows are read anew from the table.
void FrmFPago::Entrar() {
    ui::WaitCursor wait;
    Widget();
    Basico::Centra_Formulario(*this);
    Prepara_Grid();
    Rellena_Grid();
    Rellena_Bancos();
    // The rows have just been replaced, so an index kept from before could point at a different
    // method.
    iFila_Edicion = -1;
    Show();
}

void FrmFPago::Prepara_Grid() {
    Grid->SetRows(0);
    Grid->SetCols(5);
    Grid->SetFixedRows(0);
    Grid->SetFixedCols(1);
    // Column 0 is the narrow fixed one; 1, 2 and 3 hold name, bank and commission, roughly under
    // their boxes. Column 4 has no width: the other methods move the current cell there, out of
    // sight.
    const int anchos[] = {250, 2895, 2895, 1455, 0};
    for (int c = 0; c < 5; ++c) Grid->SetColWidth(c, anchos[c]);
}

void FrmFPago::Rellena_Grid() {
    Grid->SetRows(0);
    db::Database base = db::Database::Open(FPagoVentasRuta());
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre, Banco, Comision FROM FPago"));
    // A query that did not open ends the loop at once and leaves the grid without rows.
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        // The old row count is the index of the row about to be added: with 3 rows, r is 3 and the
        // grid grows to 4.
        const int r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, 1, rs.FieldText(0));
        Grid->SetTextMatrix(r, 2, rs.FieldText(1));
        const double comision = rs.FieldDouble(2);
        // A commission of zero is shown as an empty cell.
        Grid->SetTextMatrix(r, 3, comision == 0 ? QString() : Basico::Numero_SQL(comision));
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
    if (Grid->Rows() > 0) Grid->SetCol(4);
}

void FrmFPago::Rellena_Bancos() {
    // Clearing the list also empties the edit box, so the text is saved here and put back last,
    // after the index is reset to -1. Set any earlier, it would be lost again.
    const QString texto = cmbBanco->currentText();
    cmbBanco->clear();
    Basico::Rellena_Lista_Nombres(QStringLiteral("Ventas.mdb"), QStringLiteral("Bancos"), cmbBanco);
    cmbBanco->setCurrentIndex(-1);
    cmbBanco->setEditText(texto);
}

bool FrmFPago::Valida_Campos() {
    if (txtNombre->text().isEmpty()) {
        QApplication::beep();
        ui::MsgBox(QStringLiteral("El nombre de la tarjeta de pago es obligatorio."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        txtNombre->setFocus();
        return false;
    }
    // An empty commission is allowed; text that is there must read as an amount.
    if (!txtComision->text().isEmpty() && !FPagoEsNumero(txtComision->text())) {
        QApplication::beep();
        ui::MsgBox(QStringLiteral("La comisión introducida no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    return true;
}

void FrmFPago::Limpia_Campos() {
    txtNombre->clear();
    cmbBanco->setEditText(QString());
    txtComision->clear();
    txtNombre->setFocus();
}

void FrmFPago::Introduce_Linea() {
    Widget();
    if (!Valida_Campos()) return;
    if (iFila_Edicion >= 0 && iFila_Edicion < Grid->Rows()) Basico::Elimina_Fila_Grid(*Grid, iFila_Edicion);
    iFila_Edicion = -1;
    const QString nombre = txtNombre->text();
    // pos starts at the end, so a name greater than those in the grid is appended. With the rows
    // Efectivo and Visa, Tarjeta compares greater than the first and less than the second, so it
    // goes in at pos 1. Capitals sort before small letters, because the comparison goes by
    // character code.
    int pos = Grid->Rows();
    for (int r = 0; r < Grid->Rows(); ++r) {
        const int cmp = QString::compare(Grid->TextMatrix(r, 1), nombre, Qt::CaseSensitive);
        if (cmp == 0) {
            QApplication::beep();
            ui::MsgBox(QStringLiteral("Ya existe una forma de pago similar."), ui::vbExclamation,
                       QStringLiteral("Atención"));
            txtNombre->setFocus();
            return;
        }
        if (cmp > 0) {
            pos = r;
            break;
        }
    }
    Basico::Inserta_Fila(*Grid, pos);
    Grid->SetTextMatrix(pos, 1, nombre);
    Grid->SetTextMatrix(pos, 2, cmbBanco->currentText());
    // The amount is parsed and written again, so the cell holds one number format however it was
    // typed.
    Grid->SetTextMatrix(pos, 3, Basico::Numero_SQL(Basico::ParseAmount(txtComision->text())));
    Limpia_Campos();
    Grid->SetCol(4);
}

void FrmFPago::Elige_Fila(int fila) {
    Widget();
    // A click can arrive with no valid row selected; it is ignored before any cell is read.
    if (fila < 0 || fila >= Grid->Rows()) return;
    Grid->SetRow(fila);
    if (Es_Fija(Grid->TextMatrix(fila, 1))) {
        ui::MsgBox(QStringLiteral("La forma seleccionada no puede ser modificada ni eliminada."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        Grid->SetCol(4);
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿ Desea eliminar la forma de pago seleccionada ?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) == ui::vbYes) {
        Basico::Elimina_Fila_Grid(*Grid, fila);
        // A row chosen for change moves up with the rows below the deleted
        // one; its own deletion forgets it.
        if (iFila_Edicion == fila) iFila_Edicion = -1;
        else if (iFila_Edicion > fila) --iFila_Edicion;
    } else {
        // The row stays in the grid while its values are in the boxes. It is replaced only when
        // Introduce_Linea runs, so choosing it and going no further changes nothing.
        iFila_Edicion = fila;
        txtNombre->setText(Grid->TextMatrix(fila, 1));
        cmbBanco->setEditText(Grid->TextMatrix(fila, 2));
        txtComision->setText(Grid->TextMatrix(fila, 3));
    }
    txtNombre->setFocus();
    if (Grid->Rows() > 0) Grid->SetCol(4);
}

bool FrmFPago::Graba_Formas_Pago() {
    Widget();
    // The permission is checked before the database is opened, so a refused user leaves the table
    // untouched and the window open.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 4)) {
        ui::MsgBox(QStringLiteral("No tiene permiso para grabar las formas de pago."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return false;
    }
    db::Err::Clear();
    db::Database base = db::Database::Open(FPagoVentasRuta());
    bool ok = base.IsOpen() && base.BeginTrans();
    // From here each step runs only if the previous ones succeeded. The old rows are deleted
    // inside the transaction, so a failed insert can still bring them back.
    ok = ok && base.Execute(QStringLiteral("DELETE FROM FPago"));
    for (int r = 0; ok && r < Grid->Rows(); ++r)
        ok = base.Execute(QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES (?, ?, ?)"),
                          {Grid->TextMatrix(r, 1), Grid->TextMatrix(r, 2), Basico::ParseAmount(Grid->TextMatrix(r, 3))});
    ok = ok && base.CommitTrans();
    // The reason is copied now because the rollback, the close and Clear() below could replace or
    // erase it.
    const QString razon = db::Err::Description();
    // If opening or BeginTrans failed there is no transaction to undo.
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar las formas de pago; la tabla queda como estaba.\n") + razon,
                   ui::vbCritical, QStringLiteral("Atención"));
        return false;
    }
    Close();
    return true;
}

double FrmFPago::Devuelve_Saldo_Inicio(const QString& Fecha, const QString& Banco) {
    return fpago::Devuelve_Saldo_Inicio(Fecha, Banco);
}
