// The vehicle locator's actions on the chosen vehicle: the picks, open for
// modification, new, delete, and the kilometres typed into the list.

#include "workshop/frmLocAparatos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "workshop/frmAparato.h"
#include "workshop/frmHistorialAp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <limits>

namespace {

void LocApAviso(const QString& texto) { ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Atención")); }

// Writes a text into a box of another window, whatever its kind.
void LocApEscribe(QWidget* w, const QString& texto) {
    // A destination the opener never set, or whose window has since been destroyed, arrives here
    // as null through its QPointer and is skipped.
    if (!w) return;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An editable combo takes whatever text it is given. A fixed one can only move to an entry
        // with that text, and keeps its current entry when there is none.
        if (c->isEditable()) c->setEditText(texto);
        else c->setCurrentText(texto);
    } else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(texto);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(texto);
}

}  // namespace

// Row 0 holds the titles, so a vehicle is chosen only from row 1 to the last one: with Rows() at
// 4, rows 1, 2 and 3 pass. A list with no vehicles has just the titles row and fails for whatever
// row is current. The actions that need a vehicle ask this before they read a cell.
bool FrmLocAparatos::Hay_Vehiculo() const {
    return Grid && Grid->Row() > 0 && Grid->Row() <= Grid->Rows() - 1;
}

void FrmLocAparatos::Historial_Vehiculo() {
    Widget();
    // The plate is copied before Close, so the history search doesn't depend on the list once the
    // locator has been dismissed. With no row chosen, or a plate of blanks only, the warning
    // leaves the locator open for another choice.
    const QString matricula = Hay_Vehiculo() ? Grid->TextMatrix(Grid->Row(), 2) : QString();
    if (matricula.trimmed().isEmpty()) {
        LocApAviso(QStringLiteral("Ha de seleccionar un vehículo con Matrícula."));
        return;
    }
    Close();
    frmHistorialAp().Muestra_Matricula(matricula);
}

// Gate for the actions that change data: accion is the verb placed in the refusal message, such as
// "modificar". The user has already been told when it returns false, so callers just stop.
bool FrmLocAparatos::Permite_Gestion(const QString& accion) {
    if (Basico::Tiene_Permiso(6)) return true;
    LocApAviso(QStringLiteral("El técnico actual no tiene permiso para ") + accion + QStringLiteral(" vehículos."));
    return false;
}

// ------------------------------------------------------------------ picks

void FrmLocAparatos::Acepta_Vehiculo() {
    const long mision = long(Basico::Val(iMision));
    if (mision == 1) Pasa_Vehiculo_Certificado();
    else if (mision == 2) Pasa_Vehiculo_Cita();
    else Pasa_Vehiculo_Averia();
}

// The chosen vehicle into a repair or an appointment: plate, kms, make,
// model, engine and chassis.
void FrmLocAparatos::Pasa_Vehiculo_A(const Campos_Vehiculo& d) {
    Widget();
    // Without a chosen vehicle the destination boxes keep what they had. The locator closes either
    // way, so the user goes back to the opener after the warning.
    if (!Hay_Vehiculo()) {
        LocApAviso(QStringLiteral("Ha de seleccionarse el vehículo."));
    } else {
        const int r = Grid->Row();
        LocApEscribe(d.Matricula, Grid->TextMatrix(r, 2));
        LocApEscribe(d.Kms, Grid->TextMatrix(r, 3));
        LocApEscribe(d.Marca, Grid->TextMatrix(r, 4));
        LocApEscribe(d.Modelo, Grid->TextMatrix(r, 5));
        LocApEscribe(d.Motor, Grid->TextMatrix(r, 6));
        LocApEscribe(d.Chasis, Grid->TextMatrix(r, 7));
    }
    Close();
}

void FrmLocAparatos::Pasa_Vehiculo_Averia() { Pasa_Vehiculo_A(Destino_Averia); }

void FrmLocAparatos::Pasa_Vehiculo_Cita() { Pasa_Vehiculo_A(Destino_Cita); }

// Separate from Pasa_Vehiculo_A because a certificate also takes the owner (column 1) and has no
// use for kilometres or engine (columns 3 and 6).
void FrmLocAparatos::Pasa_Vehiculo_Certificado() {
    Widget();
    if (!Hay_Vehiculo()) {
        LocApAviso(QStringLiteral("Ha de seleccionarse el vehículo."));
    } else {
        const int r = Grid->Row();
        const Campos_Vehiculo& d = Destino_Certificado;
        LocApEscribe(d.Cliente, Grid->TextMatrix(r, 1));
        LocApEscribe(d.Matricula, Grid->TextMatrix(r, 2));
        LocApEscribe(d.Marca, Grid->TextMatrix(r, 4));
        LocApEscribe(d.Modelo, Grid->TextMatrix(r, 5));
        LocApEscribe(d.Chasis, Grid->TextMatrix(r, 7));
    }
    Close();
}

// ------------------------------------------------------------------ modify, new, delete

void FrmLocAparatos::Modifica_Vehiculo() {
    Widget();
    if (!Hay_Vehiculo()) {
        LocApAviso(QStringLiteral("Ha de seleccionarse el vehículo a modificar."));
        return;
    }
    if (!Permite_Gestion(QStringLiteral("modificar"))) return;
    const int r = Grid->Row();
    // Reads the list afresh at each call and always from row r, so nothing may refill the grid
    // between here and the last field copied. The one search in this method is followed at once by
    // a return.
    auto celda = [&](int c) { return Grid->TextMatrix(r, c); };
    // The hidden row key identifies the record even when plates are repeated or empty. It ends up
    // in ficha.Fila, where Nuevo_Vehiculo puts 0 instead.
    const long long clave = celda(kColClave).toLongLong();
    const QString matricula = celda(2);

    FrmAparato& ficha = frmAparato();
    ficha.Restaura();
    ficha.cmbClientes->setEditText(celda(1));
    ficha.txtNSerie->setText(matricula);

    // The photo: the first one recorded for the plate.
    QString ruta;
    // The photo is optional: if Ventas.mdb can't be opened or has no photo for the plate, ruta
    // stays empty and the label is blanked. The error state is then cleared so that it isn't taken
    // for a failure of the steps that follow.
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        const QVariant v = ventas.Scalar(QStringLiteral("SELECT Ruta FROM Fotografias WHERE ReferenciaV = ?"), {matricula});
        if (!v.isNull()) ruta = v.toString();
        ventas.Close();
    }
    db::Err::Clear();
    ficha.lblRuta->setText(ruta);

    // The estimate brought up to today, then this row's kilometres as stored.
    ficha.Actualiza_Kms_Auto(matricula);
    bool existe = false;
    QString tipo;
    db::Database aparatos = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
    if (aparatos.IsOpen()) {
        // Tipo holds the kilometres. It is read again by row key because the list still shows the
        // value from before the update above, and the same query tells whether the row is still
        // there.
        db::Recordset rs = aparatos.OpenRecordset(QStringLiteral("SELECT Tipo FROM Aparatos WHERE rowid = ?"), {clave});
        existe = rs.IsOpen() && !rs.Eof();
        if (existe && !rs.Field(0).isNull()) tipo = rs.Field(0).toString();
        rs.Close();
        aparatos.Close();
    }
    db::Err::Clear();
    if (!existe) {
        // The half-filled record window is closed before the warning, and the new search takes the
        // vanished vehicle off the list.
        ficha.Close();
        LocApAviso(QStringLiteral("El vehículo seleccionado ya no existe: otro puesto lo ha borrado."));
        Localizar();
        return;
    }
    // A vehicle listed without kilometres keeps both boxes as Restaura left them, rather than
    // showing a 0 nobody entered. Otherwise both get the same whole number: a stored 12500.5 gives
    // 12500, the even neighbour.
    if (!celda(3).isEmpty()) {
        const QString kms = QString::number(long(std::nearbyint(Basico::Val(tipo))));
        ficha.txtTipo->setText(kms);
        ficha.txtKmsReales->setText(kms);
    }
    ficha.txtmarca->setEditText(celda(4));
    ficha.txtModelo->setText(celda(5));
    ficha.txtMotor->setText(celda(6));
    ficha.txtChasis->setText(celda(7));
    ficha.txtLimiteKms->setText(celda(8));
    ficha.txtLimiteFecha->setText(Basico::Formatea_Fecha(celda(9)));
    ficha.txtKmsMes->setText(celda(10));
    ficha.lblRevision->setText(Basico::Formatea_Fecha(celda(11)));
    ficha.txtCodRadio->setText(celda(12));
    ficha.txtCodLLave->setText(celda(13));
    ficha.txtCodInmov->setText(celda(14));
    ficha.txtFiltro->setText(celda(15));
    ficha.txtOtros->setPlainText(celda(16));
    // An empty plan counts as "Simple". A plan that isn't in the combo gives index -1, which
    // leaves no entry selected.
    const QString plan = celda(17).isEmpty() ? QStringLiteral("Simple") : celda(17);
    ficha.cmbTRevision->setCurrentIndex(ficha.cmbTRevision->findText(plan, Qt::MatchExactly));
    ficha.txtFITV->setText(Basico::Formatea_Fecha(celda(18)));
    ficha.txtColor->setText(celda(19));
    ficha.txtFabricacion->setText(celda(20));
    ficha.txtPotencia->setText(celda(21));
    ficha.txtMatriculacion->setText(celda(22));
    ficha.Fila = clave;
    ficha.Dibuja_Imagen();
    ficha.ShowModal();
}

// The client typed in the filter is proposed as the owner. The search runs after the modal window
// closes, so a vehicle just added can show up in the list.
void FrmLocAparatos::Nuevo_Vehiculo() {
    Widget();
    if (!Permite_Gestion(QStringLiteral("dar de alta"))) return;
    FrmAparato& ficha = frmAparato();
    ficha.Restaura();
    ficha.cmbClientes->setEditText(cmbClientes->currentText());
    ficha.Fila = 0;
    ficha.ShowModal();
    Localizar();
}

void FrmLocAparatos::Elimina_Vehiculo() {
    Widget();
    if (!Hay_Vehiculo()) {
        LocApAviso(QStringLiteral("Ha de seleccionarse el vehículo a eliminar."));
        return;
    }
    const int r = Grid->Row();
    // The row number was taken before the question, so the owner, key and plate below belong to
    // the row the user was asked about.
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el vehículo seleccionado?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    const QString cliente = Grid->TextMatrix(r, 1);
    if (cliente.isEmpty()) return;
    if (!Permite_Gestion(QStringLiteral("eliminar"))) return;
    // That row only: its key, checked against its owner and plate so that a
    // key taken meanwhile by another vehicle is left alone.
    QString sql = QStringLiteral("DELETE FROM Aparatos WHERE rowid = ? AND Cliente = ?");
    QVariantList params = {Grid->TextMatrix(r, kColClave).toLongLong(), cliente};
    const QString matricula = Grid->TextMatrix(r, 2);
    // A blank cell may stand for a null or an empty plate in the table, and an equality test would
    // miss the null, so both are accepted. With a plate, its value is added third, in the order of
    // the question marks.
    if (matricula.isEmpty()) sql += QStringLiteral(" AND (NSerie IS NULL OR NSerie = '')");
    else {
        sql += QStringLiteral(" AND NSerie = ?");
        params << matricula;
    }
    // Cleared first so that the description read afterwards can only come from this deletion. It
    // is copied before the second clear, which would lose it.
    db::Err::Clear();
    bool ok = false;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
    if (base.IsOpen()) {
        ok = base.Execute(sql, params);
        base.Close();
    }
    const QString detalle = db::Err::Description();
    db::Err::Clear();
    if (!ok)
        LocApAviso(QStringLiteral("No se ha podido eliminar el vehículo; queda como estaba.") +
                   (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
    // The button's handler searches again, whatever happened here.
}

// ------------------------------------------------------------------ kilometre box

void FrmLocAparatos::Cierra_Caja_Kms() {
    // Drops the edit without storing it: the text typed is ignored and the row forgotten.
    // Graba_Kms relies on this when it has to give up.
    if (txtKms) txtKms->hide();
    boEditaKms = false;
    filaKms = -1;
}

// With copia true the box opens on the current row and takes that cell's text. With false it is
// only placed again over the row it already belongs to, for instance after the list has moved, and
// keeps what the user has typed.
void FrmLocAparatos::Situa_Caja_Kms(bool copia) {
    Widget();
    const int fila = copia ? Grid->Row() : filaKms;
    const QRect celda = Grid->visualRect(Grid->model()->index(fila, 3));
    // The box may stand only over a vehicle row whose cell lies inside the viewport: not the
    // titles, not a row above the top one, not a cell cut off at the left or bottom.
    const bool visible = fila > 0 && fila < Grid->Rows() && fila >= Grid->TopRow() && celda.left() >= 0 &&
                         celda.isValid() && celda.top() >= 0 && celda.bottom() <= Grid->viewport()->height();
    if (!visible) {
        txtKms->hide();
        // When just re-placing, the box is hidden but boEditaKms and filaKms stay, so the edit can
        // come back once its row is in view. A failed opening is cancelled altogether.
        if (copia) Cierra_Caja_Kms();
        return;
    }
    txtKms->setGeometry(celda);
    if (copia) {
        // The flag is up just while the code itself moves the current cell, so that this can be
        // told from a move by the user.
        moviendoKms = true;
        Grid->SetCol(3);
        moviendoKms = false;
        txtKms->setText(Grid->TextMatrix(fila, 3));
        filaKms = fila;
    }
    // Taken before show(). Focus and selection are set only on opening or when the box reappears;
    // doing it at each re-placing would select the text again while the user is typing.
    const bool estaba = txtKms->isVisible();
    txtKms->show();
    boEditaKms = true;
    if (copia || !estaba) {
        txtKms->setFocus();
        Basico::Resalta_Control(txtKms);
    }
}

bool FrmLocAparatos::Kms_Tecleados(const QString& texto, long& kms) {
    const double v = std::nearbyint(Basico::Val(texto));   // halves to the even neighbour
    // Written as a negated range test so that a NaN fails too. A text of 3000000000 is above
    // 2147483647, so the result is false and kms is left untouched.
    if (!(v >= double(std::numeric_limits<qint32>::min()) && v <= double(std::numeric_limits<qint32>::max())))
        return false;
    kms = long(v);
    return true;
}

void FrmLocAparatos::Graba_Kms(int mover) {
    Widget();
    // Covers a call with no edit open and a row number that no longer fits a list which has become
    // shorter.
    if (!boEditaKms || filaKms <= 0 || filaKms >= Grid->Rows()) {
        Cierra_Caja_Kms();
        return;
    }
    if (!Permite_Gestion(QStringLiteral("modificar"))) {
        Cierra_Caja_Kms();
        return;
    }
    // Kept in a local because closing the box resets filaKms to -1 and opening it on another row
    // overwrites it.
    const int fila = filaKms;
    const QString texto = txtKms->text();
    const QString matricula = Grid->TextMatrix(fila, 2);
    long kms = 0;
    if (Kms_Tecleados(texto, kms)) {
        if (!matricula.isEmpty()) {
            // With a plate the change goes through the vehicle record's own routine, which works
            // by plate and not by row key.
            frmAparato().Fuerza_Kms(matricula, kms);
        } else {
            // A vehicle without a plate: that row alone, not every plateless one.
            db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
            if (base.IsOpen()) {
                base.Execute(QStringLiteral("UPDATE Aparatos SET Tipo = ?, F_Puntero = ? WHERE rowid = ?"),
                             {QString::number(kms), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                              Grid->TextMatrix(fila, kColClave).toLongLong()});
                base.Close();
            }
            db::Err::Clear();
        }
    }
    // Must come before the box is placed again: on the last row, down arrow reopens it on the same
    // row and reads this cell back.
    Grid->SetTextMatrix(fila, 3, texto);
    if (mover == 0) {
        Cierra_Caja_Kms();
        return;
    }
    if (mover < 0 && fila <= 1) {
        // Up on the first vehicle: the titles row, where no box stands.
        Cierra_Caja_Kms();
        return;
    }
    moviendoKms = true;
    if (mover < 0) {
        Grid->SetRow(fila - 1);
        if (Grid->Row() < Grid->TopRow()) Grid->SetTopRow(Grid->Row());
    } else {
        // On the last vehicle the row doesn't change. Otherwise the list scrolls by one when the
        // new row nears the bottom: a grid 3900 twips high with rows of 300 fits 13, less 3 is 10,
        // so with top row 1 it scrolls from row 12 on.
        if (fila < Grid->Rows() - 1) Grid->SetRow(fila + 1);
        const int alto = std::max(1, Grid->RowHeight(Grid->Row()));
        if (Grid->Row() > Grid->TopRow() + (ui::toTwips(Grid->height()) / alto) - 3)
            Grid->SetTopRow(Grid->TopRow() + 1);
    }
    moviendoKms = false;
    Situa_Caja_Kms(true);
}
