// The supplier locator: filters, the search that fills the grid, opening a
// supplier on its record, deleting one, the hand-off to the window that asked
// for a supplier, and the export of the list.

#include "parties/frmLocProveedores.h"

#include "flows/search/frmLoc.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_Perfil.h"
#include "common/frmFileOpen.h"
#include "flows/search/frmLoc.h"
#include "parties/frmProvs.h"
#include "parties/frmSelImpProvs.h"
#include "platform/print/Printer.h"
#include "platform/files/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPalette>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocProveedores, frmLocProveedores)

namespace {


}  // namespace

FrmLocProveedores::FrmLocProveedores() : ui::Form(QStringLiteral("frmLocProveedores"), true) {}

// ------------------------------------------------------------------ building

void FrmLocProveedores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de Proveedores"));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    auto* focus = Basico::Filtro_Resalte(top);

    auto label = [&](const QString& text, QWidget* buddy, int left, int topT, int width) {
        auto* l = Basico::Etiqueta_Busqueda(top, text, buddy, captionFont);
        l->setObjectName(QStringLiteral("Label1"));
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
    label(QStringLiteral("&Nombre:"), cmbNombre, 240, 120, 960);
    cmbPoblacion = combo(QStringLiteral("cmbPoblacion"), 1200, 550, 3135);
    label(QStringLiteral("&Población:"), cmbPoblacion, 120, 550, 1080);
    cmbProvincia = combo(QStringLiteral("cmbProvincia"), 6480, 550, 3135);
    label(QStringLiteral("P&rovincia:"), cmbProvincia, 5280, 550, 1200);
    txtTelefono = edit(QStringLiteral("txtTelefono"), 2520, 1035, 1815);
    label(QStringLiteral("&Teléfono, Fax ó móvil:"), txtTelefono, 120, 1035, 2400);
    txtCif = edit(QStringLiteral("txtCif"), 6480, 1035, 3135);
    label(QStringLiteral("C.I.F./N.I.F.:"), txtCif, 5280, 1035, 1200);

    auto picture = [&](const QString& name, const QString& text, int left, int topT) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(captionFont);
        ui::Place(b, left, topT, 1590, 510);
        return b;
    };
    auto* command1 = picture(QStringLiteral("Command1"), QStringLiteral("Localizar"), 4320, 1480);

    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    ui::Place(grid_, 105, 2160, 9495, 2655);
    grid_->SetSelectionMode(ui::flexSelectionByRow);

    command2 = picture(QStringLiteral("command2"), QStringLiteral("Borrar"), 840, 4920);
    command8 = picture(QStringLiteral("Command8"), QStringLiteral("Exportar"), 2640, 4920);
    command6 = picture(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 4440, 4920);
    command3 = picture(QStringLiteral("Command3"), QStringLiteral("Consultar"), 6240, 4920);
    command4 = picture(QStringLiteral("Command4"), QStringLiteral("Aceptar"), 6240, 4920);
    auto* command5 = picture(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), 8040, 4920);

    label2 = new QLabel(QStringLiteral("Existe más de un proveedor con dicho nombre. Seleccione el adecuado."), top);
    label2->setObjectName(QStringLiteral("Label2"));
    QPalette red = label2->palette();
    red.setColor(QPalette::WindowText, ui::VbColor(0x000080));
    label2->setPalette(red);
    ui::Place(label2, 120, 1800, 9495, 300);
    label2->setVisible(false);

    QObject::connect(command1, &QPushButton::clicked, top, [this] { Busca_Proveedores(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Borra_Proveedor(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Abre_Proveedor(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Acepta_Proveedor(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command8, &QPushButton::clicked, top, [this] { Exporta_Proveedores(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Proveedores(); });
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (command4->isHidden()) Abre_Proveedor();
        else Acepta_Proveedor();
    });

    const QList<QWidget*> order = {cmbNombre, cmbPoblacion, cmbProvincia, txtTelefono, txtCif};
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    SetSize(9840, 6030);
}

void FrmLocProveedores::Prepara_Grid_Proveedores() {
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

void FrmLocProveedores::Load() {
    ui::WaitCursor wait;
    Prepara_Grid_Proveedores();
    Basico::Rellena_Combo_Consulta(cmbNombre, QStringLiteral("Select Proveedor From Proveedores Order by Proveedor"));
    Basico::Rellena_Combo_Consulta(cmbPoblacion, QStringLiteral("Select Distinct Población From Proveedores Order by Población"));
    Basico::Rellena_Combo_Consulta(cmbProvincia, QStringLiteral("Select Distinct Provincia From Proveedores Order by Provincia"));
    Localizar();
    Basico::Centra_Formulario(*this);
}

void FrmLocProveedores::Activate() {
    if (iMision == 0) command4->setVisible(false);
    else command3->setVisible(false);
}

void FrmLocProveedores::Unload() {
    if (label2) label2->setVisible(false);
}

void FrmLocProveedores::Entrar(const QString& orden, int mision, bool desdeInformes) {
    Orden = orden;
    iMision = mision;
    Widget();
    if (desdeInformes) {
        command2->setVisible(false);
        command3->setVisible(false);
    }
    Show();
    Activate();
}

// ------------------------------------------------------------------ search

void FrmLocProveedores::Localizar() {
    Widget();
    QStringList conditions;
    QVariantList params;
    auto contains = [&](const QString& column, const QString& text) {
        if (text.isEmpty()) return;
        conditions << QStringLiteral("[%1] Like ?").arg(column);
        params << QStringLiteral("*") + text + QStringLiteral("*");
    };
    contains(QStringLiteral("Proveedor"), cmbNombre->currentText());
    contains(QStringLiteral("Población"), cmbPoblacion->currentText());
    contains(QStringLiteral("Provincia"), cmbProvincia->currentText());
    if (!txtTelefono->text().isEmpty()) {
        conditions << QStringLiteral("(Tfno1 = ? Or Tfno2 = ? Or Movil = ? Or Fax = ?)");
        for (int i = 0; i < 4; ++i) params << txtTelefono->text();
    }
    if (!txtCif->text().isEmpty()) {
        conditions << QStringLiteral("Cif = ?");
        params << txtCif->text();
    }
    // The order is one of the columns the openers name; anything else sorts
    // by name rather than reaching the statement.
    static const QStringList ordenes = {QStringLiteral("Proveedor"), QStringLiteral("Población"),
                                        QStringLiteral("Provincia")};
    const QString orden = ordenes.contains(Orden) ? Orden : QStringLiteral("Proveedor");
    const QString sql = QStringLiteral("Select Proveedor, Proveedor, Calle, Población, Tfno1 From Proveedores") +
                        (conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "))) +
                        QStringLiteral(" Order by [%1]").arg(orden);

    if (!Basico::Llena_Grid_Rayado(*grid_, sql, params, 5)) return;   // the grid stays as it was
    Selecciona_Primera();
    QCoreApplication::processEvents();
}

void FrmLocProveedores::Selecciona_Primera() {
    if (grid_->Rows() < 2) return;
    grid_->SetRow(1);
    grid_->SetCol(5);
    grid_->SetColSel(1);
}

void FrmLocProveedores::Busca_Proveedores() {
    ui::WaitCursor wait;
    Localizar();
    if (grid_->Rows() < 2) {
        grid_->SetRows(2);
        Selecciona_Primera();
    }
    cmbNombre->setFocus();
}

// ------------------------------------------------------------------ open, accept, delete

void FrmLocProveedores::Abre_Proveedor() {
    Widget();
    const QString nombre = grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 1) : QString();
    if (nombre.isEmpty()) return;
    if (iMision == 0) frmProvs().Abre(nombre, true);
    else Entrega(grid_->TextMatrix(grid_->Row(), 2));
}

void FrmLocProveedores::Acepta_Proveedor() {
    Widget();
    const QString nombre = grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 1) : QString();
    if (nombre.isEmpty()) return;
    if (iMision == 0) frmProvs().Abre(nombre, false);
    else if (iMision >= 1 && iMision <= 6) Entrega(grid_->TextMatrix(grid_->Row(), 2));
}

void FrmLocProveedores::Entrega(const QString& nombre) {
    static const char* const ventanas[] = {"",           "frmUniversal", "frmLoc",      "frmHistVentas",
                                           "frmDiasCobro", "frmAsistente", "frmVehiculos"};
    static const char* const combos[] = {"", "cmbClientes", "cmbClientes", "cmbCliente", "cmbCliente", "cmbClientes",
                                         "cmbProveedor"};
    if (iMision < 1 || iMision > 6) return;
    const QString ventana = QString::fromUtf8(ventanas[iMision]);
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != ventana) continue;
        if (auto* combo = w->findChild<QComboBox*>(QString::fromUtf8(combos[iMision]))) {
            combo->setEditText(nombre);
            if (iMision == 1 || iMision == 2 || iMision == 6) w->activateWindow();
            combo->setFocus();
        }
        break;
    }
    // The document locator lists the documents of the chosen supplier.
    if (iMision == 2 && frmLoc().IsLoaded()) frmLoc().Localizar();
    Close();
}

void FrmLocProveedores::Borra_Proveedor() {
    Widget();
    const QString nombre = grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 2) : QString();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el Proveedor a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿ Está seguro de eliminar el Proveedor ") + nombre + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 5)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para eliminar proveedores."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // One row of that name, the exact one when the engine finds several.
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ?"), {nombre});
        ok = rs.IsOpen();
        if (ok && !rs.Eof()) {
            bool exacto = false;
            for (; !rs.Eof(); rs.MoveNext())
                if (rs.Field(QStringLiteral("Proveedor")).toString() == nombre) { exacto = true; break; }
            if (!exacto) rs.MoveFirst();
            ok = rs.Delete();
        }
        rs.Close();
    }
    Basico::Termina_Borrado(base, ok, QStringLiteral("el proveedor"));
    Localizar();
}

// ------------------------------------------------------------------ export

// The workbook when the spreadsheet program can take it; otherwise a
// comma-separated file the user names.
void FrmLocProveedores::Exporta_Proveedores() {
    Widget();
    Basico::Exporta_Grid(*grid_);
}

// ------------------------------------------------------------------ print

// Hands the grid, the caption and the filters in force to the list printer.
void FrmLocProveedores::Imprime_Proveedores() {
    Widget();
    print::Printer().SetScaleMode(print::vbTwips);
    FrmSelImpProvs& impresion = frmSelImpProvs();
    impresion.oGrid = grid_;
    const int n = Basico::Fija_Filtros_Listado({
        {QStringLiteral("Nombre: "), cmbNombre->currentText()},
        {QStringLiteral("Población: "), cmbPoblacion->currentText()},
        {QStringLiteral("Provincia: "), cmbProvincia->currentText()},
        {QStringLiteral("Teléfono: "), txtTelefono->text()},
        {QStringLiteral("C.I.F./N.I.F.: "), txtCif->text()}});
    impresion.Num_Parametros = n;
    impresion.Cabecera = Caption();
    impresion.ShowModal();
    impresion.oGrid = nullptr;
    if (grid_->Rows() < 2) grid_->SetRows(2);
    Selecciona_Primera();
    cmbNombre->setFocus();
}

// ------------------------------------------------------------------ keys

bool FrmLocProveedores::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* from = Widget()->focusWidget();
        if (Basico::Salta_Casilla(from, {{cmbNombre, cmbPoblacion},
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
    return key == Qt::Key_Escape;
}

bool FrmLocProveedores::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Busca_Proveedores();
        return true;
    }
    return false;
}
