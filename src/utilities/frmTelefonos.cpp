/*
 * Builds a search window over the Clientes and Proveedores tables of Ventas.mdb and fills a grid
 * with the numbers of the records found. Build creates the controls and must come first, since
 * Load and the search work on the pointers it sets. Localizar, started by the button or by Enter
 * in the phone box, empties the grid through Prepara_Grid, queries the two tables in turn and
 * stops at the first error. Escape is split over two handlers, one for the press and one for the
 * release.
 */
#include "utilities/frmTelefonos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmTelefonos, frmTelefonos)

namespace {

// A negative `fondo` leaves the background as it was. The text colour goes into two palette roles
// because labels draw with WindowText and edit boxes with Text.
void TelColor(QWidget* w, int fondo, int texto) {
    QPalette p = w->palette();
    if (fondo >= 0) {
        w->setAutoFillBackground(true);
        p.setColor(QPalette::Window, ui::VbColor(fondo));
    }
    p.setColor(QPalette::WindowText, ui::VbColor(texto));
    p.setColor(QPalette::Text, ui::VbColor(texto));
    w->setPalette(p);
}

// The size is set as a real number, since 9.75 would not fit the whole-number setter.
QFont TelFuente(const char* familia, double puntos, bool negrita = false) {
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

}  // namespace

FrmTelefonos::FrmTelefonos() : ui::Form(QStringLiteral("frmTelefonos"), true) {}

void FrmTelefonos::Entrar() {
    Show();
    // The pointer is null until Build has run, hence the test.
    if (txtNombre) txtNombre->setFocus();
}

void FrmTelefonos::Build(QWidget* top) {
    TelColor(top, 0xFFC0C0, 0x000000);
    auto* ayuda = new QLabel(
        QStringLiteral("     Mediante este formulario puede localizar el nombre de algún cliente o proveedor "
                       "introduciendo cualquiera de sus teléfonos o fax, e igualmente, localizar los teléfonos y fax "
                       "del algún cliente o proveedor introduciendo su nombre."),
        top);
    ayuda->setObjectName(QStringLiteral("Label1"));
    ayuda->setWordWrap(true);
    ayuda->setFont(TelFuente("Tahoma", 9.75));
    TelColor(ayuda, 0xFFC0C0, 0xC00000);
    ui::Place(ayuda, 120, 120, 6735, 975);

    QObject* resalte = Basico::Filtro_Resalte(top);
    auto caja = [&](const char* nombre, int l, int w) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setFont(TelFuente("Verdana", 9.75));
        TelColor(e, -1, 0xC00000);
        e->installEventFilter(resalte);
        // The height of 360 ends the boxes at 1800, exactly where the search button starts.
        ui::Place(e, l, 1440, w, 285 + 75);
        return e;
    };
    auto titulo = [&](const char* nombre, const QString& texto, int l, QWidget* caja) {
        auto* e = new QLabel(texto, top);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setFont(TelFuente("Tahoma", 9, true));
        // The buddy makes the "&" letter of the caption (Alt+N, Alt+T) move the focus to the box,
        // so each box has to be created before its caption.
        e->setBuddy(caja);
        ui::Place(e, l, 1200, 975 + 600, 255);
    };
    txtNombre = caja("txtNombre", 120, 4095);
    titulo("Label2", QStringLiteral("&Nombre:"), 120, txtNombre);
    txtTelefono = caja("txtTelefono", 4320, 2535);
    titulo("Label3", QStringLiteral("&Teléfono:"), 4320, txtTelefono);

    auto* buscar = new QPushButton(QStringLiteral("Localizar"), top);
    buscar->setObjectName(QStringLiteral("Command1"));
    ui::Place(buscar, 2640, 1800, 1590, 510);
    QObject::connect(buscar, &QPushButton::clicked, top, [this] { Localizar(); });

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    TelColor(Grid, -1, 0xFF0000);
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 240, 2400, 6615, 2940);

    auto* salir = new QPushButton(QStringLiteral("✖ Salir (Esc)"), top);
    salir->setObjectName(QStringLiteral("Command5"));
    ui::Place(salir, 5280, 5440, 1590, 510);
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });

    // Tab goes through the grid before the search button, unlike the order in which they were
    // created.
    QWidget::setTabOrder(txtNombre, txtTelefono);
    QWidget::setTabOrder(txtTelefono, Grid);
    QWidget::setTabOrder(Grid, buscar);
    QWidget::setTabOrder(buscar, salir);
    SetCaption(QStringLiteral("Listín Telefónico"));
    SetSize(6945, 6030);
}

void FrmTelefonos::Load() {
    Prepara_Grid();
    Basico::Centra_Formulario(*this);
}

void FrmTelefonos::Prepara_Grid() {
    // Going back to one row drops the earlier results. The headings are written after Clear, and
    // column 0 stays without text.
    Grid->SetRows(1);
    Grid->SetCols(4);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->Clear();
    const int anchos[] = {300, 3300, 2000, 700};
    for (int c = 0; c < 4; ++c) Grid->SetColWidth(c, anchos[c]);
    Grid->SetTextMatrix(0, 1, QStringLiteral("Nombre"));
    Grid->SetTextMatrix(0, 2, QStringLiteral("Teléfono"));
    Grid->SetTextMatrix(0, 3, QStringLiteral("Tipo"));   // which of the four numbers it is
}

void FrmTelefonos::Localizar() {
    Widget();
    ui::WaitCursor espera;
    const QString nombre = txtNombre->text();
    const QString telefono = txtTelefono->text();
    // This return comes before the grid is emptied, so the results of the previous search stay on
    // view.
    if (nombre.isEmpty() && telefono.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de introducir algún dato antes de localizar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        txtNombre->setFocus();
        return;
    }
    Prepara_Grid();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    QString fallo;
    // The error text is copied at once because Err::Clear runs before the message is shown.
    if (!base.IsOpen()) fallo = db::Err::Description();

    struct Tabla {
        const char* tabla;
        const char* columnaNombre;
        bool blancos;   // a blank number still gives a row (suppliers)
    };
    // Clients come first, which gives the order of the rows in the grid.
    static const Tabla tablas[] = {{"Clientes", "Nombre", false}, {"Proveedores", "Proveedor", true}};
    // Same order as the four number columns of the SELECT: label i belongs to field i + 1, as
    // field 0 is the name.
    static const char* const etiquetas[] = {"Tfno1", "Tfno2", "Móvil", "Fax"};
    for (const Tabla& t : tablas) {
        if (!fallo.isEmpty()) break;
        const QString columna = QString::fromLatin1(t.columnaNombre);
        QStringList condiciones;
        QVariantList valores;
        // Each condition adds its values in the order of its question marks. With "Gar" and "600",
        // the clients' filter is [Nombre] Like ? AND the four-column test, with the values *Gar*,
        // 600, 600, 600, 600. The check above ensures at least one condition, so WHERE is not left
        // empty.
        if (!nombre.isEmpty()) {
            condiciones << QStringLiteral("[%1] Like ?").arg(columna);
            valores << QStringLiteral("*") + nombre + QStringLiteral("*");
        }
        if (!telefono.isEmpty()) {
            // The number is compared whole, while the name may match in any part.
            condiciones << QStringLiteral("(Tfno1 = ? OR Tfno2 = ? OR Movil = ? OR Fax = ?)");
            valores << telefono << telefono << telefono << telefono;
        }
        const QString sql = QStringLiteral("SELECT [%1], Tfno1, Tfno2, Movil, Fax FROM %2 WHERE %3")
                                .arg(columna, QString::fromLatin1(t.tabla), condiciones.join(QStringLiteral(" AND ")));
        db::Recordset rs = base.OpenRecordset(sql, valores);
        if (!rs.IsOpen()) {
            // Rows already added from the first table stay in the grid when the second query
            // fails.
            fallo = db::Err::Description();
            break;
        }
        while (!rs.Eof()) {
            const QString quien = rs.FieldText(0);
            // A record found by one number lists its others too: a client with only Tfno1 and
            // Movil filled gives two rows, and one with no numbers gives none.
            for (int i = 0; i < 4; ++i) {
                // Null is skipped for both tables; `blancos` only decides about text that is empty
                // or just spaces.
                if (rs.FieldIsNull(i + 1)) continue;
                const QString numero = rs.FieldText(i + 1);
                if (!t.blancos && numero.trimmed().isEmpty()) continue;
                // The row count before growing is the index of the new row: with only the heading
                // it is 1.
                const int fila = Grid->Rows();
                Grid->SetRows(fila + 1);
                Grid->SetTextMatrix(fila, 1, quien);
                Grid->SetTextMatrix(fila, 2, numero);
                Grid->SetTextMatrix(fila, 3, QString::fromUtf8(etiquetas[i]));
            }
            rs.MoveNext();
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    if (!fallo.isEmpty())
        ui::MsgBox(QStringLiteral("No se ha podido completar la búsqueda: ") + fallo, ui::vbExclamation,
                   QStringLiteral("Atención"));
    txtNombre->setFocus();
    // With the name selected, typing the next search replaces it.
    txtNombre->selectAll();
}

bool FrmTelefonos::KeyPress(int key, Qt::KeyboardModifiers) {
    // Runs before the returns below, so Enter is passed on as well.
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* foco = QApplication::focusWidget();
        if (foco == txtNombre) {
            txtTelefono->setFocus();
            return true;
        }
        if (foco == txtTelefono) {
            Localizar();
            return true;
        }
    }
    // Escape returns true here without closing anything; KeyUp deals with it on release.
    return key == Qt::Key_Escape;
}

bool FrmTelefonos::KeyUp(int key, Qt::KeyboardModifiers) {
    return key == Qt::Key_Escape && AcceptCancelOnRelease(key, [] {}, false);
}
