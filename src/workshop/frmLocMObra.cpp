/*
 * Lists the labour types of table MObra in Ventas.mdb, filtered by name, and lets the user open,
 * delete or print them. One base class serves both a plain window and a modal picker, told apart
 * by a flag set at construction. Localizar fills the grid with the name, two prices and, in a
 * column of zero width, the record's Id; opening and deleting take the Id from there, so they need
 * a current row below the titles. Keys are armed when pressed and carried out when released.
 */
#include "workshop/frmLocMObra.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Perfil.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"
#include "workshop/ManoObra_Principal.h"
#include "workshop/frmObra.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocMObra, frmLocMObra)

namespace {

QString LocMObraVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

}  // namespace

// picker_ is set here and decides four things: the third button, whether F6 does anything, when
// the first search runs, and whether the record window opens modally.
FrmLocMObraBase::FrmLocMObraBase(const QString& name, bool mdiChild, bool picker)
    : ui::Form(name, mdiChild), picker_(picker) {}

ui::Grid* FrmLocMObraBase::Lista() const { return Grid; }

FrmLocMObra::FrmLocMObra() : FrmLocMObraBase(QStringLiteral("frmLocMObra"), true, false) {}

// ------------------------------------------------------------------ building

void FrmLocMObraBase::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de Mano de Obra"));
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(9);
    letra.setBold(true);
    auto* resalte = Basico::Filtro_Resalte(top);
    cmbNombre = Basico::Combo_Busqueda(top, QStringLiteral("cmbNombre"), resalte);
    ui::Place(cmbNombre, 1200, 120, 4800, 360);
    auto* etiqueta = Basico::Etiqueta_Busqueda(top, QStringLiteral("&Nombre:"), cmbNombre, letra);
    etiqueta->setObjectName(QStringLiteral("lblLabels1"));
    ui::Place(etiqueta, 120, 120, 1080, 360);

    auto boton = [&](const QString& name, const QString& text, const QString& tip, int left, int topT) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFont(letra);
        ui::Place(b, left, topT, 1500, 510);
        return b;
    };
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), QStringLiteral("Buscar (Enter)"), 6120, 45);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 660, 7350, 3900);

    auto* Command2 = boton(QStringLiteral("Command2"), QStringLiteral("Borrar"),
                           QStringLiteral("Eliminar el tipo de mano de obra seleccionado"), 300, 4680);
    auto* Command6 = boton(QStringLiteral("Command6"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir la lista"),
                           2100, 4680);
    // Both variants share the same place on the window, so only one of the two buttons is ever
    // created. The click handler below tests picker_ again to choose between Acepta and
    // Abre_Mano_Obra.
    QPushButton* tercero = picker_
        ? boton(QStringLiteral("CmdOk"), QStringLiteral("Aceptar\nF6"), QStringLiteral("Elegir el tipo de mano de obra (F6)"),
                3900, 4680)
        : boton(QStringLiteral("Command3"), QStringLiteral("Consultar"),
                QStringLiteral("Abrir el tipo de mano de obra seleccionado"), 3900, 4680);
    auto* Command5 = boton(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), QStringLiteral("Salir (Esc)"), 5850, 4680);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Elimina_Mano_Obra(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Imprime_Lista(); });
    QObject::connect(tercero, &QPushButton::clicked, top, [this] {
        if (picker_) Acepta();
        else Abre_Mano_Obra();
    });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Close(); });
    // A double click opens the record in the picker too; choosing a type for the opener is done
    // with the button or F6.
    QObject::connect(Grid, &ui::Grid::DblClick, top, [this] { Abre_Mano_Obra(); });
    SetSize(7620, 5400);
}

void FrmLocMObraBase::Load() {
    // Lets Activate do its first-time work again each time the window is loaded.
    activado_ = false;
    Basico::Centra_Formulario(*this);
    Formatea_Grid();
    Carga_Nombres();
    // The plain window searches at once, while the picker leaves its first search to Activate.
    if (!picker_) Localizar();
}

void FrmLocMObraBase::Activate() {
    // A window is activated again whenever the user comes back to it. Without this test the focus
    // would jump to the name box and the row chosen would be lost each time.
    if (activado_) return;
    activado_ = true;
    if (cmbNombre) cmbNombre->setFocus();
    // Formatting puts the current row back on the titles, so the plain window starts with no type
    // chosen although Load had left the last one current. In the picker the search that follows
    // moves to the last row.
    Formatea_Grid();
    if (picker_) Localizar();
}

// Sets the focus itself because Activate does so only the first time after loading.
void FrmLocMObra::Entrar() {
    Widget();
    Show();
    if (cmbNombre) cmbNombre->setFocus();
}

// ------------------------------------------------------------------ lists

void FrmLocMObraBase::Formatea_Grid() {
    Grid->SetCols(5);
    // A grid with no rows couldn't hold the fixed titles row set next.
    if (Grid->Rows() < 1) Grid->SetRows(1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The visible columns add up to 7200 twips within a grid of 7350. The last one, of width 0,
    // keeps the Id out of sight but still readable through TextMatrix.
    const int anchos[] = {300, 3900, 1500, 1500, 0};
    const char* const titulos[] = {"", "Nombre", "PVP", "PVP + Imp.", ""};
    for (int c = 0; c < 5; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    // Leaves no labour type chosen, so a caller that wants a current row has to set it after this
    // call.
    Grid->SetRow(0);
}

void FrmLocMObraBase::Carga_Nombres() {
    cmbNombre->clear();
    bool ok = false;
    QStringList nombres;
    db::Database base = db::Database::Open(LocMObraVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM MObra ORDER BY Nombre"));
        // An empty table is not a failure: ok is true and the combo just stays empty. The message
        // below appears only when the database or the query fails.
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext())
            if (!rs.Field(0).isNull()) nombres << rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se ha podido leer la lista de tipos de mano de obra."), ui::vbExclamation);
        return;
    }
    cmbNombre->addItems(nombres);
    // Adding items to an empty combo makes the first one current, and its name would then act as a
    // filter in the next search. Both lines are needed to start with an empty box, which lists
    // everything.
    cmbNombre->setCurrentIndex(-1);
    cmbNombre->setEditText(QString());
}

void FrmLocMObraBase::Localizar() {
    Widget();
    // The active currency picks the pair of price columns: "1" takes the PVP1 fields, any other
    // value the PVP2 ones. Both queries return four fields in the same order, so the grid code
    // below is the same for the two.
    const bool moneda1 = Basico::Moneda_Activa == QLatin1String("1");
    const QString texto = cmbNombre->currentText();
    QString sql = moneda1 ? QStringLiteral("SELECT Nombre, PVP1Hora, PVP1HoraIva, Id FROM MObra")
                          : QStringLiteral("SELECT Nombre, PVP2Hora, PVP2HoraIva, Id FROM MObra");
    QVariantList params;
    // The text may stand anywhere in the name: "fre" becomes "*fre*". An empty box adds no
    // condition and lists all types.
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" WHERE Nombre LIKE ?");
        params << QStringLiteral("*") + texto + QStringLiteral("*");
    }
    sql += QStringLiteral(" ORDER BY Nombre");
    Grid->SetCols(5);
    if (!Basico::Llena_Grid_Rayado(*Grid, sql, params, 4)) {
        ui::MsgBox(QStringLiteral("No se ha podido leer la lista de tipos de mano de obra."), ui::vbExclamation);
        Grid->SetRow(Grid->Rows() > 1 ? Grid->Rows() - 1 : 0);
        cmbNombre->setFocus();
        return;
    }
    Formatea_Grid();
    // Prices as the plain number stored, "." as decimal separator.
    for (int r = 1; r < Grid->Rows(); ++r)
        for (int c = 2; c <= 3; ++c) {
            QString t = Grid->TextMatrix(r, c);
            // The comma is changed to a point first, so that "12,5" reaches Val as "12.5" with its
            // decimals. Empty cells are left out so that a missing price doesn't turn into a 0.
            if (!t.isEmpty()) t = Basico::Numero_SQL(Basico::Val(t.replace(QLatin1Char(','), QLatin1Char('.'))));
            Grid->SetTextMatrix(r, c, t);
        }
    // The last type listed becomes the current row. With no matches the row stays on the titles,
    // and Fila_Elegida will then ask for a choice.
    if (Grid->Rows() > 1) {
        Grid->SetRow(Grid->Rows() - 1);
        Grid->SetCol(4);
    }
    cmbNombre->setFocus();
}

// Open and delete call this before reading the Id column. On false the user has been warned and
// the focus is back in the name box, so the caller only has to return.
bool FrmLocMObraBase::Fila_Elegida() {
    Widget();
    if (Grid->Row() >= 1 && Grid->Row() < Grid->Rows()) return true;
    ui::MsgBox(QStringLiteral("Ha de Seleccionar la Mano de Obra a Consultar."), ui::vbExclamation,
               QStringLiteral("Atención"));
    cmbNombre->setFocus();
    return false;
}

// ------------------------------------------------------------------ open, delete

void FrmLocMObraBase::Abre_Mano_Obra() {
    if (!Fila_Elegida()) return;
    // A record window still open on another type is closed first, so that it loads again with the
    // new Id. The Id has to be set after that close and before the window is shown.
    if (frmObra().IsLoaded()) frmObra().Close();
    frmObra().ID_Actual = long(Basico::Val(Grid->TextMatrix(Grid->Row(), 4)));
    // Over the modal picker the record window is modal too, so it can be
    // used at once; the picker is there again when it closes.
    if (picker_) frmObra().ShowModal();
    else frmObra().Show();
}

void FrmLocMObraBase::Elimina_Mano_Obra() {
    if (!Fila_Elegida()) return;
    // Permission is checked before the question, so a user without it is never asked to confirm.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 8)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para eliminar tipos de mano de obra."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        cmbNombre->setFocus();
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el registro seleccionado ?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes) {
        cmbNombre->setFocus();
        return;
    }
    const qint64 id = qint64(Basico::Val(Grid->TextMatrix(Grid->Row(), 4)));
    db::Err::Clear();
    db::Database base = db::Database::Open(LocMObraVentas());
    // The deletion runs only if the transaction could be started. Termina_Borrado gets the open
    // database together with the result, and the list is searched again only when it returns true.
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) ok = base.Execute(QStringLiteral("DELETE FROM MObra WHERE ID = ?"), {id});
    if (Basico::Termina_Borrado(base, ok, QStringLiteral("el tipo de mano de obra"))) Localizar();
    cmbNombre->setFocus();
}

// ------------------------------------------------------------------ print

void FrmLocMObraBase::Imprime_Lista() {
    Widget();
    // Remembered so that the row chosen before printing can be selected again afterwards, from the
    // last column back to column 1.
    const int fila = Grid->Row();
    manoobra::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    int pagina = 1;
    const QString titulo = QStringLiteral("Garvendo - ") + Caption() + QStringLiteral(" - ") +
                           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    // The first page gets its title complete with number 1. Imprime_Grid receives the title
    // without a number, plus the page counter, to head the pages that follow.
    Basico::Empieza_Listado({Grid}, titulo + QString::number(pagina));
    Imprime_Filtro();
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    if (Grid) {
        Grid->SetRow(fila);
        Grid->SetCol(Grid->Cols() - 1);
        Grid->SetColSel(1);
    }
    p.EndDoc();
}

void FrmLocMObraBase::Imprime_Filtro() {
    print::PrinterObject& p = print::Printer();
    const QString texto = cmbNombre->currentText();
    if (!texto.isEmpty()) {
        // The label and the typed name share one line in two typefaces, so the height is noted
        // before the label and set again before the name.
        const double y = p.CurrentY();
        p.SetFontBold(true);
        p.SetCurrentX(1000);
        p.PrintInline(QStringLiteral("Nombre: "));
        // Measured while bold is still on, since the label was printed in bold; the width in the
        // normal typeface would put the name in the wrong place.
        const double x = 1000 + p.TextWidth(QStringLiteral("Nombre: "));
        p.SetFontBold(false);
        p.SetCurrentX(x);
        p.SetCurrentY(y);
        p.Print(texto);
    }
    // Printed with or without a filter, so the list stands apart from the heading in both cases.
    p.Print();
    p.Print();
}

// ------------------------------------------------------------------ keys

bool FrmLocMObraBase::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Claims the keys KeyUp acts on, so the focused control doesn't handle them as well.
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmLocMObraBase::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release whose press wasn't armed by this window is ignored, such as that of an Enter
    // pressed in a message box that has just closed.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
    } else if (key == Qt::Key_F6) {
        // In the plain window F6 is still taken as handled but does nothing.
        if (picker_) Acepta();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Localizar();
        if (!picker_ && Command1 && cmbNombre) {
            // The name box's text comes back selected whole.
            Command1->setFocus();
            // Lets the move of focus to the button take effect before it goes back. Other events
            // may run here as well, so the name box is tested again afterwards.
            QApplication::processEvents();
            if (cmbNombre) cmbNombre->setFocus();
        }
    } else {
        return false;
    }
    return true;
}
