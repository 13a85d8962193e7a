/*
 * Lists the vehicles whose limit date or revision date falls within a range, optionally narrowed
 * to one client and one plate, and prints that list. Entrar lays out the grid, fills the filters
 * and runs a first search before showing the window. Each search goes through Devuelve_SQL, which
 * first replaces dates that cannot be read and then returns the statement together with its
 * values. Printing takes the rows already in the grid and does not query again.
 */
#include "workshop/revisions/frmRevisiones.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "flows/search/Impresora.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmRevisiones, frmRevisiones)

FrmRevisiones::FrmRevisiones() : ui::Form(QStringLiteral("frmRevisiones"), true) {}

void FrmRevisiones::Build(QWidget* top) {
    SetCaption(QStringLiteral("Revisiones"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto* resalte = Basico::Filtro_Resalte(top);
    // Makes a label that looks like a small button; the click is attached further down with
    // ui::OnClick.
    auto fecha = [&](const QString& nombre, int left) {
        auto* p = new QLabel(QStringLiteral("..."), top);
        p->setObjectName(nombre);
        p->setToolTip(QStringLiteral("Insertar Fecha"));
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        ui::Place(p, left, 120, 330, 315);
        return p;
    };
    txtFechaIni = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaIni"), resalte);
    ui::Place(txtFechaIni, 1380, 120, 1140, 315);
    ui::Place(Basico::Etiqueta_Busqueda(top, QStringLiteral("Fecha Inicial:"), txtFechaIni, letra), 120, 150, 1245, 285);
    auto* Picture6 = fecha(QStringLiteral("Picture6"), 2550);
    txtFechaFin = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaFin"), resalte);
    ui::Place(txtFechaFin, 4200, 120, 1200, 315);
    ui::Place(Basico::Etiqueta_Busqueda(top, QStringLiteral("Fecha Final:"), txtFechaFin, letra), 3000, 150, 1185, 285);
    auto* Picture1 = fecha(QStringLiteral("Picture1"), 5430);
    cmbClientes = Basico::Combo_Busqueda(top, QStringLiteral("cmbClientes"), resalte);
    ui::Place(cmbClientes, 1320, 540, 4080, 315);
    auto* Label5 = Basico::Etiqueta_Busqueda(top, QStringLiteral("Cl&iente:"), cmbClientes, letra);
    Label5->setObjectName(QStringLiteral("Label5"));
    ui::Place(Label5, 120, 570, 1180, 285);
    auto* Command4 = new QPushButton(QStringLiteral("..."), top);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    // Reached by mouse only, so Tab goes straight from the client to the plate.
    Command4->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command4, 5430, 540, 420, 315);
    txtMatricula = Basico::Casilla_Busqueda(top, QStringLiteral("txtMatricula"), resalte);
    ui::Place(txtMatricula, 7200, 540, 1500, 315);
    ui::Place(Basico::Etiqueta_Busqueda(top, QStringLiteral("&Matrícula:"), txtMatricula, letra), 6000, 570, 1180, 285);
    auto* Command1 = new QPushButton(QStringLiteral("&Buscar"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(letra);
    ui::Place(Command1, 9000, 120, 1500, 735);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 1020, 10380, 3900);
    auto* Command26 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command26->setObjectName(QStringLiteral("Command26"));
    Command26->setFont(letra);
    ui::Place(Command26, 7200, 5040, 1560, 600);
    auto* Command3 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(letra);
    ui::Place(Command3, 8940, 5040, 1560, 600);
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Busca_Revisiones(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Lista(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    // The 5 is the mission number under which Load registers what to do with the chosen client;
    // the two must match.
    QObject::connect(Command4, &QPushButton::clicked, top, [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 5); });
    // The calendar receives the present text and whatever it returns replaces the box. No search
    // is run until the user asks for one.
    ui::OnClick(Picture6, [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    ui::OnClick(Picture1, [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
    QWidget::setTabOrder(txtFechaIni, txtFechaFin);
    QWidget::setTabOrder(txtFechaFin, cmbClientes);
    QWidget::setTabOrder(cmbClientes, txtMatricula);
    SetSize(10620, 5760);
}

void FrmRevisiones::Load() {
    // The client locator writes the chosen client here (mission 5) and closes; no search follows.
    frmLocClientes().Registra_Mision(5, [](const FrmLocClientes::Elegido& c) {
        // Goes through the form's accessor instead of capturing `this`, and checks that it is
        // loaded, because the registered action can outlive this window.
        FrmRevisiones& r = frmRevisiones();
        if (r.IsLoaded()) r.cmbClientes->setEditText(c.nombre);
    });
}

// The order matters: the search adds rows to columns that Formatea_Grid has set up and reads the
// dates fixed just before it. Showing comes last, so the window appears already filled.
void FrmRevisiones::Entrar() {
    Widget();
    if (!IsLoaded()) return;
    Formatea_Grid();
    Carga_Clientes();
    Fija_Fecha_Inicial();
    Fija_Fecha_Final();
    Busca_Revisiones();
    Basico::Centra_Formulario(*this);
    Show();
    if (IsLoaded()) txtFechaIni->setFocus();
}

void FrmRevisiones::Formatea_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(7);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The 5100 is the fixed column's 300, three dates of 1500 and 300 spare. A grid 10380 wide
    // gives client and vehicle (10380 - 5100) / 2 = 2640 each; in a narrow one they never go below
    // 600.
    const int mitad = std::max(600, (ui::toTwips(Grid->width()) - 5100) / 2);
    const int anchos[] = {300, mitad, mitad, 1500, 1500, 1500, 0};
    const char* const titulos[] = {"", "Cliente", "Vehículo", "F. lím", "F. kms.", "F. revisión", ""};
    for (int c = 0; c < 7; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Basico::Alinea_Columnas(*Grid);
}

// Refilling the combo may disturb its edit box, so the text is kept aside and put back, even if it
// is not among the clients.
void FrmRevisiones::Carga_Clientes() {
    const QString texto = cmbClientes->currentText();
    Basico::Rellena_Combo_Consulta(cmbClientes, QStringLiteral("Select Nombre From Clientes Order by Nombre"));
    cmbClientes->setEditText(texto);
}

// A date that can be read is left as typed; an empty or unreadable one becomes today.
void FrmRevisiones::Fija_Fecha_Inicial() {
    int y, m, d;
    if (!Basico::ParseDate(txtFechaIni->text(), y, m, d))
        txtFechaIni->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void FrmRevisiones::Fija_Fecha_Final() {
    int y, m, d;
    if (Basico::ParseDate(txtFechaFin->text(), y, m, d)) return;
    const QDate hoy = QDate::currentDate();
    // The last day of the current month, whatever its length: on any day of April this gives the
    // 30th.
    txtFechaFin->setText(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
}

// Returns the statement and fills `params` in the order of its question marks, so any new
// condition must append its text and its value together.
QString FrmRevisiones::Devuelve_SQL(QVariantList& params) {
    // These two calls guarantee that both boxes hold a readable date, which is why the results of
    // ParseDate are not checked below.
    Fija_Fecha_Inicial();
    Fija_Fecha_Final();
    int y, m, d;
    Basico::ParseDate(txtFechaIni->text(), y, m, d);
    const QString ini = QDate(y, m, d).toString(QStringLiteral("yyyyMMdd"));
    Basico::ParseDate(txtFechaFin->text(), y, m, d);
    const QString fin = QDate(y, m, d).toString(QStringLiteral("yyyyMMdd"));
    // The same range appears twice, once for LimiteFecha and once for Revision. Both ends are
    // included, and a start later than the end matches nothing.
    params = {ini, fin, ini, fin};
    // The outer brackets keep the OR together; without them the client and plate conditions added
    // below would apply only to the Revision half. A vehicle with neither date is left out, since
    // a null satisfies no comparison.
    QString sql = QStringLiteral("SELECT * FROM Aparatos WHERE ((LimiteFecha >= ? AND LimiteFecha <= ?) OR "
                                 "(Revision >= ? AND Revision <= ?))");
    // An empty box means no filter. Otherwise the whole name must match, as the comparison is an
    // equality.
    if (!cmbClientes->currentText().isEmpty()) {
        sql += QStringLiteral(" AND Cliente = ?");
        params << cmbClientes->currentText();
    }
    if (!txtMatricula->text().isEmpty()) {
        sql += QStringLiteral(" AND NSerie = ?");
        params << txtMatricula->text();
    }
    return sql;
}

// Joins plate, make and model with two spaces, placed only between parts: "P1", "M" and "X" give
// "P1  M  X", and without a plate "M  X".
QString FrmRevisiones::Devuelve_Vehiculo(const db::Recordset& rs) {
    // A vehicle without a plate is stored with a blank one.
    QString texto = rs.FieldText(QStringLiteral("NSerie")).trimmed();
    for (const char* campo : {"Marca", "Modelo"}) {
        if (rs.FieldIsNull(QLatin1String(campo))) continue;
        if (!texto.isEmpty()) texto += QStringLiteral("  ");
        texto += rs.FieldText(QLatin1String(campo));
    }
    return texto;
}

void FrmRevisiones::Busca_Revisiones() {
    if (!IsLoaded()) return;
    ui::WaitCursor espera;
    QVariantList params;
    const QString sql = Devuelve_SQL(params);
    // Emptied before the database is opened, so rows from an earlier search never remain under new
    // filters.
    Grid->SetRows(1);
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database();
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, params);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            // The row count, heading included, is also the index of the row about to be added.
            const int r = Grid->Rows();
            Grid->SetRows(r + 1);
            Grid->SetTextMatrix(r, 1, rs.FieldText(QStringLiteral("Cliente")));
            Grid->SetTextMatrix(r, 2, Devuelve_Vehiculo(rs));
            // Starts as the limit date and ends as the earlier of the two, shown in the last
            // visible column. A limit of 15 June with a Revision of 10 April shows 10 April; with
            // no limit date, Revision is used.
            QString fecha = rs.FieldText(QStringLiteral("LimiteFecha"));
            Grid->SetTextMatrix(r, 3, Basico::Formatea_Fecha(fecha));
            if (!rs.FieldIsNull(QStringLiteral("Revision"))) {
                const QString revision = rs.FieldText(QStringLiteral("Revision"));
                Grid->SetTextMatrix(r, 4, Basico::Formatea_Fecha(revision));
                // Compares the raw stored texts, in the same yyyyMMdd form the search uses, where
                // text order is date order; the formatted ones would not sort that way.
                if (fecha.isEmpty() || revision < fecha) fecha = revision;
            }
            Grid->SetTextMatrix(r, 5, Basico::Formatea_Fecha(fecha));
            // Keeps the bare plate in the column without width, since the visible vehicle text
            // mixes it with make and model.
            Grid->SetTextMatrix(r, 6, rs.FieldText(QStringLiteral("NSerie")));
        }
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
}

void FrmRevisiones::Imprime_Lista() {
    if (!IsLoaded()) return;
    // Remembered because printing works on the same grid and may move its current row.
    const int fila = Grid->Row();
    busquedas::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    if (IsLoaded()) {
        Basico::Imprime_Grid_Titulado(*Grid, Caption(), [this] { Imprime_Filtros(); });
        if (IsLoaded()) {
            // Row 0 is the heading, so it is not restored as a selection, nor is a row that no
            // longer exists.
            if (fila > 0 && fila < Grid->Rows()) Grid->SetRow(fila);
            // Selects the whole row again: the current cell goes to the last column and the
            // selection is then stretched back to column 1, in that order.
            Grid->SetCol(Grid->Cols() - 1);
            Grid->SetColSel(1);
        }
    }
    // Reached even if the window has closed meanwhile, so the print job is always ended. A failure
    // without a text shows no message.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

// Runs as a callback while the grid is being printed, to put the filters in its heading.
void FrmRevisiones::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    p.Print();
    // Taken once so that both dates are printed at the same height; the client reads the position
    // afresh and follows them.
    const double y = p.CurrentY();
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicial: "), txtFechaIni->text(), 1000, y);
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Final: "), txtFechaFin->text(), 6000, y);
    if (!cmbClientes->currentText().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Cliente: "), cmbClientes->currentText(), 1000, p.CurrentY());
    p.Print();
    p.Print();
    // Bold is left on for whatever the grid printing writes after this callback.
    p.SetFontBold(true);
}

bool FrmRevisiones::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Acts only on the release of a key whose press was armed in KeyPress; other releases are passed
// on. Enter, on the main keys or the keypad, searches from any box.
bool FrmRevisiones::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Busca_Revisiones();
        return true;
    }
    return false;
}
