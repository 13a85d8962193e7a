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

bool LocVendAdministra() {
    if (Basico::Perfil_Permite(Basico::Perfil_Actual, 8)) return true;
    ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para administrar técnicos."), ui::vbExclamation,
               QStringLiteral("Atención"));
    return false;
}

}  // namespace

FrmLocVendedores::FrmLocVendedores() : ui::Form(QStringLiteral("frmLocVendedores"), true) {}

// ------------------------------------------------------------------ building

void FrmLocVendedores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de Técnicos"));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    auto* focus = Basico::Filtro_Resalte(top);

    auto label = [&](const QString& text, QWidget* buddy, int left, int topT, int width) {
        auto* l = Basico::Etiqueta_Busqueda(top, text, buddy, captionFont);
        ui::Place(l, left, topT, width, 360);
        return l;
    };
    auto combo = [&](const QString& name, int left, int topT, int width) {
        auto* c = Basico::Combo_Busqueda(top, name, focus);
        ui::Place(c, left, topT, width, 360);
        return c;
    };
    auto edit = [&](const QString& name, int left, int topT, int width) {
        auto* e = Basico::Casilla_Busqueda(top, name, focus);
        ui::Place(e, left, topT, width, 360);
        return e;
    };
    cmbNombre = combo(QStringLiteral("cmbNombre"), 1200, 120, 8415);
    label(QStringLiteral("&Nombre:"), cmbNombre, 120, 120, 1080);
    txtCalle = edit(QStringLiteral("txtCalle"), 1200, 550, 8415);
    label(QStringLiteral("&Dirección:"), txtCalle, 120, 550, 1080);
    cmbPoblacion = combo(QStringLiteral("cmbPoblacion"), 1200, 980, 3135);
    label(QStringLiteral("&Población:"), cmbPoblacion, 120, 980, 1080);
    cmbProvincia = combo(QStringLiteral("cmbProvincia"), 6480, 980, 3135);
    label(QStringLiteral("P&rovincia:"), cmbProvincia, 5280, 980, 1200);
    txtTelefono = edit(QStringLiteral("txtTelefono"), 2520, 1410, 1815);
    label(QStringLiteral("&Teléfono, Fax ó móvil:"), txtTelefono, 120, 1410, 2400);
    txtCif = edit(QStringLiteral("txtCif"), 6480, 1410, 3135);
    label(QStringLiteral("C.I.F./N.I.F.:"), txtCif, 5280, 1410, 1200);

    auto picture = [&](const QString& name, const QString& text, int left, int topT) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(captionFont);
        ui::Place(b, left, topT, 1590, 510);
        return b;
    };
    auto* command1 = picture(QStringLiteral("Command1"), QStringLiteral("Localizar"), 4320, 1860);

    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    ui::Place(grid_, 105, 2460, 9495, 2655);
    grid_->SetSelectionMode(ui::flexSelectionByRow);

    command2 = picture(QStringLiteral("command2"), QStringLiteral("Borrar"), 840, 5220);
    command6 = picture(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 2940, 5220);
    command4 = picture(QStringLiteral("Command4"), QStringLiteral("Aceptar\nF6"), 5040, 5220);
    command3 = picture(QStringLiteral("Command3"), QStringLiteral("Consultar"), 5040, 5220);
    auto* command5 = picture(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), 7560, 5220);

    QObject::connect(command1, &QPushButton::clicked, top, [this] { Busca_Tecnicos(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Borra_Tecnico(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Consulta_Tecnico(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Acepta_Tecnico(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Tecnicos(); });
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (command4->isHidden()) Consulta_Tecnico();
        else Acepta_Tecnico();
    });

    const QList<QWidget*> order = {cmbNombre, txtCalle, cmbPoblacion, cmbProvincia, txtTelefono, txtCif};
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    SetSize(9840, 5880);
}

void FrmLocVendedores::Prepara_Grid() {
    grid_->SetCols(6);
    grid_->SetFixedCols(1);
    grid_->SetFixedRows(1);
    const int widths[] = {300, 0, 3000, 2900, 1500, 1500};
    const char* const headings[] = {"", "", "Nombre", "Dirección", "Población", "Teléfono"};
    for (int c = 0; c < 6; ++c) {
        grid_->SetColWidth(c, widths[c]);
        grid_->SetTextMatrix(0, c, QString::fromUtf8(headings[c]));
    }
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
    QStringList conditions;
    QVariantList params;
    auto contains = [&](const QString& column, const QString& text) {
        if (text.isEmpty()) return;
        conditions << QStringLiteral("[%1] Like ?").arg(column);
        params << QStringLiteral("*") + text + QStringLiteral("*");
    };
    contains(QStringLiteral("Nombre"), cmbNombre->currentText());
    contains(QStringLiteral("Calle"), txtCalle->text());
    contains(QStringLiteral("Población"), cmbPoblacion->currentText());
    contains(QStringLiteral("Provincia"), cmbProvincia->currentText());
    if (!txtTelefono->text().isEmpty()) {
        conditions << QStringLiteral("(Tfno1 = ? Or Tfno2 = ? Or Movil = ? Or Fax = ?)");
        for (int i = 0; i < 4; ++i) params << txtTelefono->text();
    }
    if (!txtCif->text().isEmpty()) {
        conditions << QStringLiteral("Dni = ?");
        params << txtCif->text();
    }
    // The order is one of the columns the openers name; anything else sorts
    // by name rather than reaching the statement.
    static const QStringList ordenes = {QStringLiteral("Nombre"), QStringLiteral("Población"),
                                        QStringLiteral("Provincia")};
    const QString orden = ordenes.contains(Orden) ? Orden : QStringLiteral("Nombre");
    const QString sql = QStringLiteral("Select Codigo, Nombre, Calle, Población, Tfno1 From Vendedores") +
                        (conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "))) +
                        QStringLiteral(" Order by [%1]").arg(orden);
    ultimaConsulta_ = sql;
    ultimosParametros_ = params;
    Llena_Grid(sql, params);
}

void FrmLocVendedores::Llena_Grid(const QString& sql, const QVariantList& params) {
    if (!Basico::Llena_Grid_Rayado(*grid_, sql, params, 5)) return;   // the grid stays as it was
    Selecciona_Primera();
}

void FrmLocVendedores::Selecciona_Primera() {
    if (grid_->Rows() < 2) return;
    grid_->SetRow(1);
    grid_->SetCol(5);
    grid_->SetColSel(1);
}

void FrmLocVendedores::Busca_Tecnicos() {
    ui::WaitCursor wait;
    Localizar();
    if (grid_->Rows() < 2) {
        grid_->SetRows(2);
        Selecciona_Primera();
    }
    cmbNombre->setFocus();
}

// ------------------------------------------------------------------ accept, consult, delete

QString FrmLocVendedores::Codigo_Actual() const {
    if (!grid_ || grid_->Row() < 1 || grid_->Row() >= grid_->Rows()) return QString();
    return grid_->TextMatrix(grid_->Row(), 1);
}

bool FrmLocVendedores::Abre_Ficha(bool cerrarAntes) {
    const QString codigo = Codigo_Actual();
    if (codigo.isEmpty()) return false;
    if (!LocVendAdministra()) return false;
    frmVendedores().Abre(codigo, cerrarAntes);
    return true;
}

void FrmLocVendedores::Acepta_Tecnico() {
    Widget();
    if (Codigo_Actual().isEmpty()) return;
    if (iMision == 0) Abre_Ficha(false);
    else if (iMision >= 1 && iMision <= 4) Entrega(grid_->TextMatrix(grid_->Row(), 2));
}

void FrmLocVendedores::Consulta_Tecnico() {
    Widget();
    if (iMision == 0) Abre_Ficha(true);
}

void FrmLocVendedores::Entrega(const QString& nombre) {
    static const char* const ventanas[] = {"", "frmVehiculos", "frmVehiculos", "frmAgenda", "frmCitas"};
    static const char* const combos[] = {"", "cmbVendedor", "cmbResponsable", "cmbTecnico", "cmbTecnico"};
    const QString ventana = QString::fromUtf8(ventanas[iMision]);
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != ventana) continue;
        auto* combo = w->findChild<QComboBox*>(QString::fromUtf8(combos[iMision]));
        if (!combo) continue;
        // A drop-down list takes the name only when it lists it (choosing it
        // as the user would); a box with text takes it as typed.
        if (combo->isEditable()) combo->setEditText(nombre);
        else if (const int i = combo->findText(nombre); i >= 0) combo->setCurrentIndex(i);
        QCoreApplication::processEvents();
        w->activateWindow();
        combo->setFocus();
        break;
    }
    Close();
}

void FrmLocVendedores::Borra_Tecnico() {
    Widget();
    const QString nombre = grid_->Row() >= 1 && grid_->Row() < grid_->Rows() ? grid_->TextMatrix(grid_->Row(), 2) : QString();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el Técnico a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    if (!LocVendAdministra()) return;
    if (ui::MsgBox(QStringLiteral("¿ Está seguro de eliminar el Técnico ") + nombre + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;
    const QString codigo = Codigo_Actual();
    db::Err::Clear();
    db::Database base = db::Database::Open(LocVendVentasPath());
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        // The row of that code, and with it that name: a code shown empty
        // (a row stored without one) is found by its name alone.
        db::Recordset rs = codigo.isEmpty()
            ? base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE (Codigo Is Null Or Codigo = '') And Nombre = ?"), {nombre})
            : base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE Codigo = ?"), {codigo});
        ok = rs.IsOpen();
        if (ok && !rs.Eof()) ok = rs.Delete();
        rs.Close();
    }
    Basico::Termina_Borrado(base, ok, QStringLiteral("el técnico"));
    if (!ultimaConsulta_.isEmpty()) Llena_Grid(ultimaConsulta_, ultimosParametros_);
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

void FrmLocVendedores::Imprime_Tecnicos() {
    Widget();
    print::Printer().SetScaleMode(print::vbTwips);
    const int n = Prepara_Filtros();
    frmSelImpClis().Imprime(*grid_, QStringLiteral("Vendedores"), Caption(), n);
    if (grid_->Rows() < 2) grid_->SetRows(2);
    Selecciona_Primera();
    cmbNombre->setFocus();
}

// ------------------------------------------------------------------ keys

bool FrmLocVendedores::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* from = Widget()->focusWidget();
        if (Basico::Salta_Casilla(from, {{cmbNombre, txtCalle},
                                         {txtCalle, cmbPoblacion},
                                         {cmbPoblacion, cmbProvincia},
                                         {cmbProvincia, txtTelefono},
                                         {txtTelefono, txtCif}}))
            return true;
        if (from == txtCif) {
            Localizar();
            cmbNombre->setFocus();
        }
        return true;
    }
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmLocVendedores::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_F6) {
        Acepta_Tecnico();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Localizar();
        return true;
    }
    return false;
}
