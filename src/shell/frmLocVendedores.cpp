// The technician locator: the search fields, the search that fills the grid,
// opening a technician on the record, deleting one, handing the chosen name
// to the window that asked for it, and the list printout.

#include "shell/frmLocVendedores.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Localizador.h"
#include "parties/frmSelImpClis.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/frmVendedores.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocVendedores, frmLocVendedores)

namespace {


QString LocVendVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Asks for permission 8 of the profile in force and shows the refusal itself, so callers only have
// to return when it answers false.
bool LocVendAdministra() {
    if (Basico::Perfil_Permite(Basico::Perfil_Actual, 8)) return true;
    ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para administrar técnicos."), ui::vbExclamation,
               QStringLiteral("Atención"));
    return false;
}

}  // namespace

FrmLocVendedores::FrmLocVendedores() : Localizador(QStringLiteral("frmLocVendedores"), true) {}

// ------------------------------------------------------------------ building

void FrmLocVendedores::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Localización de Técnicos"));
    cmbNombre = Combo_Filtro(QStringLiteral("cmbNombre"), 1200, 120, 8415);
    Rotulo(QStringLiteral("&Nombre:"), cmbNombre, 120, 120, 1080);
    txtCalle = Casilla_Filtro(QStringLiteral("txtCalle"), 1200, 550, 8415);
    Rotulo(QStringLiteral("&Dirección:"), txtCalle, 120, 550, 1080);
    cmbPoblacion = Combo_Filtro(QStringLiteral("cmbPoblacion"), 1200, 980, 3135);
    Rotulo(QStringLiteral("&Población:"), cmbPoblacion, 120, 980, 1080);
    cmbProvincia = Combo_Filtro(QStringLiteral("cmbProvincia"), 6480, 980, 3135);
    Rotulo(QStringLiteral("P&rovincia:"), cmbProvincia, 5280, 980, 1200);
    txtTelefono = Casilla_Filtro(QStringLiteral("txtTelefono"), 2520, 1410, 1815);
    Rotulo(QStringLiteral("&Teléfono, Fax ó móvil:"), txtTelefono, 120, 1410, 2400);
    txtCif = Casilla_Filtro(QStringLiteral("txtCif"), 6480, 1410, 3135);
    Rotulo(QStringLiteral("C.I.F./N.I.F.:"), txtCif, 5280, 1410, 1200);

    auto* command1 = Boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), 4320, 1860);
    Crea_Grid(105, 2460, 9495, 2655);
    Seleccion(5, 1);

    command2 = Boton(QStringLiteral("command2"), QStringLiteral("Borrar"), 840, 5220);
    command6 = Boton(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 2940, 5220);
    command4 = Boton(QStringLiteral("Command4"), QStringLiteral("Aceptar\nF6"), 5040, 5220);
    // Consultar sits on the same spot as Aceptar. Activate shows one and hides the other according
    // to iMision, so the two must never be visible together.
    command3 = Boton(QStringLiteral("Command3"), QStringLiteral("Consultar"), 5040, 5220);
    auto* command5 = Boton(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), 7560, 5220);

    QObject::connect(command1, &QPushButton::clicked, top, [this] { Busca_Tecnicos(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Borra_Tecnico(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Consulta_Tecnico(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Acepta_Tecnico(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Tecnicos(); });
    // A double click does what the visible button would do. isHidden tells whether the button
    // itself was hidden, whatever the state of the window around it.
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (command4->isHidden()) Consulta_Tecnico();
        else Acepta_Tecnico();
    });

    Cadena({cmbNombre, txtCalle, cmbPoblacion, cmbProvincia, txtTelefono, txtCif});
    SetSize(9840, 5880);
}

// Column 1 has width 0: it holds the technician's code, out of sight, for Codigo_Actual. The five
// fields selected in Localizar fill columns 1 to 5 in this order, so column 2 is the name that
// Acepta_Tecnico and Borra_Tecnico read. A change to the columns or to the Select must be made in
// both places.
void FrmLocVendedores::Prepara_Grid() {
    Columnas({300, 0, 3000, 2900, 1500, 1500},
             {QString(), QString(), QStringLiteral("Nombre"), QStringLiteral("Dirección"), QStringLiteral("Población"),
              QStringLiteral("Teléfono")});
}

void FrmLocVendedores::Rellena_Nombres() {
    Basico::Rellena_Combo_Consulta(cmbNombre, QStringLiteral("Select Nombre From Vendedores Order by Nombre"));
}

void FrmLocVendedores::Rellena_Poblaciones() {
    Basico::Rellena_Combo_Consulta(cmbPoblacion, QStringLiteral("Select Distinct Población From Vendedores Order by Población"));
}

void FrmLocVendedores::Rellena_Provincias() {
    Basico::Rellena_Combo_Consulta(cmbProvincia, QStringLiteral("Select Distinct Provincia From Vendedores Order by Provincia"));
}

// The columns are set up before Localizar fills the grid, and the combos are filled before it
// reads their text as search conditions.
void FrmLocVendedores::Load() {
    ui::WaitCursor wait;
    Prepara_Grid();
    Rellena_Nombres();
    Rellena_Poblaciones();
    Rellena_Provincias();
    Localizar();
    Basico::Centra_Formulario(*this);
}

void FrmLocVendedores::Activate() {
    // The button of the mission in force: a picker reusing a locator opened
    // from the menus (or the other way round) still has its button.
    command3->setVisible(iMision == 0);
    command4->setVisible(iMision != 0);
}

// The order and the mission are stored before the window is shown, because loading it runs
// Localizar, which reads Orden. Activate is called directly so that the buttons follow the new
// mission even when the window was already open.
void FrmLocVendedores::Entrar(const QString& orden, int mision) {
    Orden = orden;
    iMision = mision;
    Widget();
    Show();
    Activate();
    if (cmbNombre) cmbNombre->setFocus();
}

// ------------------------------------------------------------------ search

void FrmLocVendedores::Localizar() {
    Widget();
    Condiciones_Busqueda w;
    w.Contiene(QStringLiteral("Nombre"), cmbNombre->currentText());
    w.Contiene(QStringLiteral("Calle"), txtCalle->text());
    w.Contiene(QStringLiteral("Población"), cmbPoblacion->currentText());
    w.Contiene(QStringLiteral("Provincia"), cmbProvincia->currentText());
    w.Telefono(txtTelefono->text());
    w.Igual(QStringLiteral("Dni"), txtCif->text());
    // A column name cannot be passed as a query parameter, so Orden becomes part of the SQL text.
    // It is therefore checked against the three columns that may be sorted by; "Población", for
    // example, ends the query with " Order by [Población]".
    const QString orden = Condiciones_Busqueda::Orden_Valido(
        Orden, {QStringLiteral("Nombre"), QStringLiteral("Población"), QStringLiteral("Provincia")});
    const QString sql = QStringLiteral("Select Codigo, Nombre, Calle, Población, Tfno1 From Vendedores") +
                        w.Where() + QStringLiteral(" Order by [%1]").arg(orden);
    // The query and its values are kept together so that Borra_Tecnico can list the same search
    // again, even if the fields have been edited since.
    ultimaConsulta_ = sql;
    ultimosParametros_ = w.Valores();
    Llena(sql, ultimosParametros_, 5);
}

void FrmLocVendedores::Busca_Tecnicos() { Busca(); }

// ------------------------------------------------------------------ accept, consult, delete

QString FrmLocVendedores::Codigo_Actual() const { return Texto_Fila(1); }

// Opens the record of the current row; false when the row has no code or the profile lacks the
// permission. The code is tested first, so an empty row gives no message about permissions.
bool FrmLocVendedores::Abre_Ficha(bool cerrarAntes) {
    const QString codigo = Codigo_Actual();
    if (codigo.isEmpty()) return false;
    if (!LocVendAdministra()) return false;
    frmVendedores().Abre(codigo, cerrarAntes);
    return true;
}

// Mission 0 opens the record and missions 1 to 4 hand the name on; with another value nothing
// happens. A row without a code is ignored in all cases, even if it shows a name.
void FrmLocVendedores::Acepta_Tecnico() {
    Widget();
    if (Codigo_Actual().isEmpty()) return;
    if (iMision == 0) Abre_Ficha(false);
    else if (iMision >= 1 && iMision <= 4) Entrega(grid_->TextMatrix(grid_->Row(), 2));
}

// Only acts in mission 0. Unlike Acepta_Tecnico, it passes true to Abre_Ficha as cerrarAntes.
void FrmLocVendedores::Consulta_Tecnico() {
    Widget();
    if (iMision == 0) Abre_Ficha(true);
}

// Both tables are indexed by the mission, with an unused entry at 0: mission 2 delivers the name
// to cmbResponsable of frmVehiculos, mission 4 to cmbTecnico of frmCitas. A new mission needs an
// entry in each table and a wider range both here and in Acepta_Tecnico.
void FrmLocVendedores::Entrega(const QString& nombre) {
    static const char* const ventanas[] = {"", "frmVehiculos", "frmVehiculos", "frmAgenda", "frmCitas"};
    static const char* const combos[] = {"", "cmbVendedor", "cmbResponsable", "cmbTecnico", "cmbTecnico"};
    if (iMision >= 1 && iMision <= 4)
        Entrega_A(QString::fromUtf8(ventanas[iMision]), QString::fromUtf8(combos[iMision]), nombre, true);
    Close();
}

// Nothing is touched until a name is selected, the permission is there and the question is
// answered with yes; each refusal returns before the database is opened.
void FrmLocVendedores::Borra_Tecnico() {
    Widget();
    // Row 0 does not count as a technician, and a row outside the grid gives an empty name, which
    // leads to the message below.
    const QString nombre = grid_->Row() >= 1 && grid_->Row() < grid_->Rows() ? grid_->TextMatrix(grid_->Row(), 2) : QString();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el Técnico a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    if (!LocVendAdministra()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el Técnico ") + nombre + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;
    const QString codigo = Codigo_Actual();
    db::Err::Clear();
    db::Database base = db::Database::Open(LocVendVentasPath());
    // The transaction is only begun on an open database. From here on ok gathers the result of
    // each step, and a failed step keeps the later ones from running.
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        // The row of that code, and with it that name: a code shown empty
        // (a row stored without one) is found by its name alone.
        db::Recordset rs = codigo.isEmpty()
            ? base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE (Codigo Is Null Or Codigo = '') And Nombre = ?"), {nombre})
            : base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE Codigo = ?"), {codigo});
        ok = rs.IsOpen();
        // When the row is already gone, for instance deleted from another window, ok stays true
        // and the deletion counts as done.
        if (ok && !rs.Eof()) ok = rs.Delete();
        rs.Close();
    }
    // Called after success and failure alike, with ok telling which. The recordset has already
    // been closed by then.
    Basico::Termina_Borrado(base, ok, QStringLiteral("el técnico"));
    // The list is read again whatever the outcome, so the grid shows what the table really holds.
    if (!ultimaConsulta_.isEmpty()) Llena(ultimaConsulta_, ultimosParametros_, 5);
}

// ------------------------------------------------------------------ print

int FrmLocVendedores::Prepara_Filtros() {
    Widget();
    return Basico::Fija_Filtros_Listado({
        {QStringLiteral("Nombre: "), cmbNombre->currentText()},
        {QStringLiteral("Población: "), cmbPoblacion->currentText()},
        {QStringLiteral("Provincia: "), cmbProvincia->currentText()},
        {QStringLiteral("Teléfono: "), txtTelefono->text()},
        {QStringLiteral("C.I.F./N.I.F.: "), txtCif->text()}});
}

// The filter lines are prepared first because their number is an argument of the printout. The
// selection and the focus are set again once the printing window returns.
void FrmLocVendedores::Imprime_Tecnicos() {
    Widget();
    print::Printer().SetScaleMode(print::vbTwips);
    const int n = Prepara_Filtros();
    frmSelImpClis().Imprime(*grid_, QStringLiteral("Vendedores"), Caption(), n);
    // The grid keeps at least one row below row 0, so a grid left with 1 row goes back to 2 before
    // Selecciona_Primera selects in it.
    if (grid_->Rows() < 2) grid_->SetRows(2);
    Selecciona_Primera();
    cmbNombre->setFocus();
}
