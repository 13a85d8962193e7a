/*
 * Searches the movements between two dates across the yearly databases and lists them with their
 * sign and total. Entrar prepares the window and runs a first search; Busca_Movimientos checks the
 * dates, takes the query from Construye_SQL, runs it on each yearly file and fills the grid once
 * all rows are gathered. The grid is then the shared state: opening a movement and printing both
 * work from its rows, not from a new query. A zero-width last column carries the ID, which
 * identifies a movement only together with the year of its date.
 */
#include "money/frmLocMovs.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "money/ImpresoraCaja.h"
#include "money/frmMovimientos.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "settings/MonedaActiva.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidgetItem>

#include <vector>

GARVENDO_FORM_IMPL(FrmLocMovs, frmLocMovs)

namespace {

// Width of the grid, shared by Build, which places it, and Prepara_Grid, which derives the concept
// column from it.
constexpr int kLocMovsAncho = 10500;

// Gives an invalid date both when the text cannot be parsed and when its parts are no calendar
// day, so callers need only test isValid().
QDate LocMovsFecha(const QString& texto) {
    int y = 0, m = 0, d = 0;
    return Basico::ParseDate(texto, y, m, d) ? QDate(y, m, d) : QDate();
}

}  // namespace

FrmLocMovs::FrmLocMovs() : ui::Form(QStringLiteral("frmLocMovs"), true) {}

void FrmLocMovs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de movimientos"));
    SetSize(10800, 7600);
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    QObject* resalte = Basico::Filtro_Resalte(top);
    auto etiqueta = [&](const QString& texto, QWidget* caja, int l, int t) {
        QLabel* lb = Basico::Etiqueta_Busqueda(top, texto, caja, tahoma);
        ui::Place(lb, l, t + 30, 1300, 285);
    };
    auto boton = [&](const QString& name, const QString& text, int l, int t, int w, int h) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(tahoma);
        ui::Place(b, l, t, w, h);
        return b;
    };
    // Each box is created before its caption, because the caption is given the box it belongs to.
    txtFechaIni = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaIni"), resalte);
    etiqueta(QStringLiteral("&Fecha Inicio:"), txtFechaIni, 150, 150);
    ui::Place(txtFechaIni, 1500, 150, 1300, 330);
    auto* Picture6 = boton(QStringLiteral("Picture6"), QStringLiteral("..."), 2850, 150, 400, 330);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    txtFechaFin = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaFin"), resalte);
    etiqueta(QStringLiteral("&Fecha Fin:"), txtFechaFin, 3600, 150);
    ui::Place(txtFechaFin, 4950, 150, 1300, 330);
    auto* Picture1 = boton(QStringLiteral("Picture1"), QStringLiteral("..."), 6300, 150, 400, 330);
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    txtConcepto = Basico::Casilla_Busqueda(top, QStringLiteral("txtConcepto"), resalte);
    etiqueta(QStringLiteral("&Concepto:"), txtConcepto, 150, 600);
    ui::Place(txtConcepto, 1500, 600, 5200, 330);
    cmbBanco = Basico::Combo_Busqueda(top, QStringLiteral("cmbBanco"), resalte);
    etiqueta(QStringLiteral("&Bancos:"), cmbBanco, 150, 1050);
    ui::Place(cmbBanco, 1500, 1050, 3000, 330);
    const QString opciones[3] = {QStringLiteral("Mostrar &tanto Entradas como Salidas"),
                                 QStringLiteral("Mostrar sólo &Entradas"), QStringLiteral("Mostrar sólo Salidas")};
    // The first option is the longest: its place is wider.
    const int lefts[3] = {150, 4350, 7350}, widths[3] = {4100, 2900, 2900};
    // The index carries the meaning: 0 is both directions, 1 money in, 2 money out. Construye_SQL
    // and Imprime_Criterios rely on this order.
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(opciones[i], top);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setFont(tahoma);
        ui::Place(Option1[i], lefts[i], 1500, widths[i], 300);
    }
    Option1[0]->setChecked(true);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Buscar (Enter)"), 8900, 150, 1700, 500);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 150, 1950, kLocMovsAncho, 4400);
    auto* lbTotal = new QLabel(QStringLiteral("TOTAL:"), top);
    lbTotal->setFont(tahoma);
    ui::Place(lbTotal, 7500, 6420, 1200, 285);
    lblTotal = new QLabel(top);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(tahoma);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(lblTotal, 8700, 6420, 1900, 285);
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Abrir"), 150, 6900, 1700, 500);
    Command6 = boton(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 7100, 6900, 1700, 500);
    Command5 = boton(QStringLiteral("Command5"), QStringLiteral("Salir (Esc)"), 8900, 6900, 1700, 500);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Busca_Movimientos(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Consulta_Movimiento(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Imprime_Movimientos(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Close(); });
    // The calendar gets the text now in the box, and what it returns replaces that text. The
    // lambda reads the member when clicked, not when connected.
    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    QObject::connect(Picture1, &QPushButton::clicked, top,
                     [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
}

// The controls are held as plain pointers, so they are cleared when the window goes and do not
// dangle until Build sets them again.
void FrmLocMovs::Unload() {
    txtFechaIni = txtFechaFin = txtConcepto = nullptr;
    cmbBanco = nullptr;
    // The loop variable is a reference to the pointer, so the array elements themselves are
    // cleared and not copies of them.
    for (auto*& o : Option1) o = nullptr;
    Grid = nullptr;
    lblTotal = nullptr;
    Command1 = Command3 = Command5 = Command6 = nullptr;
}

// Enter is claimed here as well as Escape, because its release starts the search from whichever
// box has the focus.
bool FrmLocMovs::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmLocMovs::KeyUp(int key, Qt::KeyboardModifiers) {
    // Only a key armed by KeyPress goes on. A release without its press in this window does
    // nothing.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Busca_Movimientos();
        return true;
    }
    return false;
}

// Resets the start to the first day of the current month on each entry. An empty end date is left
// to Busca_Movimientos, which fills in today, and the search runs last because it needs the grid
// and the criteria ready.
void FrmLocMovs::Entrar() {
    Widget();
    Basico::Centra_Formulario(*this);
    Rellena_Bancos();
    Prepara_Grid();
    txtFechaIni->setText(QStringLiteral("01/") + QDate::currentDate().toString(QStringLiteral("MM/yyyy")));
    Show();
    Busca_Movimientos();
}

// Refills the list without losing the bank already typed. The index is set to -1 before the text
// is put back, so that no bank gets selected by the refill: a bank in the box would narrow the
// search, while an empty box means all of them.
void FrmLocMovs::Rellena_Bancos() {
    const QString texto = cmbBanco->currentText();
    cmbBanco->clear();
    cmbBanco->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                              QStringLiteral("SELECT Nombre FROM Bancos ORDER BY Nombre")));
    cmbBanco->setCurrentIndex(-1);
    cmbBanco->setEditText(texto);
}

void FrmLocMovs::Prepara_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(7);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const char* const titulos[] = {"", "Número", "Fecha", "Banco", "Concepto", "Importe", ""};
    // The concept column takes what the others leave: 10500 - 6800 = 3700. With the other 6500 the
    // columns add up to 10200, 300 less than the grid. Width 0 hides the ID.
    const int anchos[] = {300, 1200, 1500, 2000, kLocMovsAncho - 6800, 1500, 0};
    for (int c = 0; c < 7; ++c) {
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetColAlignment(c, c == 1 || c == 5 ? ui::flexAlignRightCenter : ui::flexAlignLeftCenter);
    }
    Grid->SetCol(6);
}

// Needs a valid date in both boxes, which Busca_Movimientos ensures. Each condition adds its
// placeholder and its value in the same step, since values are bound by position. Dates are
// compared as yyyyMMdd text, whose alphabetical order is the order of the days, and both ends are
// included.
QString FrmLocMovs::Construye_SQL(QVariantList& params) {
    params.clear();
    QString sql = QStringLiteral("SELECT ID, Numero, Fecha, Banco, Concepto, Cantidad, Entrada FROM Movimientos "
                                 "WHERE Fecha >= ? AND Fecha <= ?");
    params << LocMovsFecha(txtFechaIni->text()).toString(QStringLiteral("yyyyMMdd"))
           << LocMovsFecha(txtFechaFin->text()).toString(QStringLiteral("yyyyMMdd"));
    if (!cmbBanco->currentText().isEmpty()) {
        sql += QStringLiteral(" AND Banco = ?");
        params << cmbBanco->currentText();
    }
    if (!txtConcepto->text().isEmpty()) {
        sql += QStringLiteral(" AND Concepto LIKE ?");
        // A wildcard on each side finds the text anywhere in the concept: "luz" is searched as
        // "*luz*".
        params << QStringLiteral("*") + txtConcepto->text() + QStringLiteral("*");
    }
    // Entrada holds 0 for money in and 1 for money out. With the first option no condition is
    // added, so rows without a direction are listed too.
    if (Option1[1]->isChecked()) sql += QStringLiteral(" AND Entrada = 0");
    else if (Option1[2]->isChecked()) sql += QStringLiteral(" AND Entrada = 1");
    return sql;
}

void FrmLocMovs::Busca_Movimientos() {
    Widget();
    if (txtFechaIni->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("La fecha inicial es obligatoria."), ui::vbInformation, QStringLiteral("Atención"));
        return;
    }
    const QDate ini = LocMovsFecha(txtFechaIni->text());
    if (!ini.isValid()) {
        ui::MsgBox(QStringLiteral("La fecha inicial no es válida."), ui::vbInformation, QStringLiteral("Atención"));
        return;
    }
    // A missing or unreadable end date becomes today. It is written back to the box before the
    // query is built, because Construye_SQL reads the box and not this variable.
    QDate fin = LocMovsFecha(txtFechaFin->text());
    if (!fin.isValid()) {
        fin = QDate::currentDate();
        txtFechaFin->setText(fin.toString(QStringLiteral("dd/MM/yyyy")));
    }
    ui::WaitCursor wait;
    QVariantList params;
    const QString sql = Construye_SQL(params);
    // The amount format is read once for the whole list.
    QString decimales;
    // When the format cannot be read the amount cells stay blank, but the total is still added up.
    const bool conFormato = monedas::Lee_Decimales(QStringLiteral("1"), false, decimales);
    db::Err::Clear();
    const int nDecimales = monedas::Decimales(decimales);
    auto importe = [&](double v) { return conFormato ? monedas::Formatea(v, nDecimales) : QString(); };
    // The cell index is the grid column. Index 0, the fixed column, is left empty.
    struct Fila {
        QString celdas[7];
        bool entra;
    };
    std::vector<Fila> filas;
    double total = 0;
    // A start year after the end year reads no file, which leaves an empty list and a total of
    // zero.
    if (ini.year() <= fin.year()) {
        for (const yearly::File& f : yearly::Existing(ini.year(), fin.year())) {
            db::Err::Clear();
            db::Database base = db::Database::Open(f.path);
            // A file that cannot be opened is passed over and the other years are still listed.
            if (!base.IsOpen()) continue;
            db::Recordset rs = base.OpenRecordset(sql, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                Fila fila;
                fila.celdas[1] = rs.FieldIsNull(1) ? QString() : QString::number(rs.FieldLong(1));
                fila.celdas[2] = Basico::Formatea_Fecha(rs.FieldText(2));
                fila.celdas[3] = rs.FieldText(3);
                fila.celdas[4] = rs.FieldText(4);
                fila.celdas[6] = rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0));
                const double cantidad = rs.FieldDouble(5);
                // Only a stored 0 is money in; 1 or a null counts as money out and gets the minus
                // sign. An entry of 100 and an outgoing 30 give a total of 70.
                fila.entra = !rs.FieldIsNull(6) && rs.FieldLong(6) == 0;
                fila.celdas[5] = importe(fila.entra ? cantidad : -cantidad);
                total += fila.entra ? cantidad : -cantidad;
                filas.push_back(std::move(fila));
            }
            rs.Close();
            base.Close();
        }
    }
    db::Err::Clear();
    Grid->SetRedraw(false);
    // Cutting down to the heading row first drops the rows of the previous search before the new
    // count is set.
    Grid->SetRows(1);
    Grid->SetRows(1 + int(filas.size()));
    // A long list is filled cell by cell without moving the current cell.
    for (int i = 0; i < int(filas.size()); ++i) {
        const int r = i + 1;
        const auto& celdas = filas[size_t(i)].celdas;
        // Passes cells 1 to 6 to the columns from 1 on, with white and grey rows in turn. Colours
        // keep blue in the high byte, so 0xFF0000 below is blue and 0x0000FF is red.
        Grid->SetRowTexts(r, QStringList(std::begin(celdas) + 1, std::begin(celdas) + 7), 1,
                          r % 2 == 1 ? 0xFFFFFF : 0xE0E0E0);
        // Money in blue, money out in red.
        Grid->SetForeColorAt(r, 5, filas[size_t(i)].entra ? 0xFF0000 : 0x0000FF);
    }
    lblTotal->setText(Basico::Formato_Moneda(total));
    Grid->SetRedraw(true);
    // The last movement becomes the current row. With no results that is row 0, the heading, which
    // Consulta_Movimiento treats as nothing selected.
    Grid->SetRow(Grid->Rows() - 1);
    Grid->SetCol(6);
}

void FrmLocMovs::Consulta_Movimiento() {
    Widget();
    const int r = Grid->Row();
    if (r > 0 && r < Grid->Rows()) {
        // The year of the date column tells which yearly file holds the movement, and the hidden
        // column gives its ID there. A row lacking either is ignored without a message.
        const QDate fecha = LocMovsFecha(Grid->TextMatrix(r, 2));
        const QString id = Grid->TextMatrix(r, 6);
        if (fecha.isValid() && !id.isEmpty()) frmMovimientos().Entrar(long(Basico::Val(id)), fecha.year());
        return;
    }
    ui::MsgBox(QStringLiteral("Ha de seleccionar el movimiento a consultar."), ui::vbInformation,
               QStringLiteral("Atención"));
}

void FrmLocMovs::Imprime_Criterios() {
    QList<QPair<QString, QString>> filtros = {{QStringLiteral("Fecha Inicio: "), txtFechaIni->text()},
                                              {QStringLiteral("Fecha Fin: "), txtFechaFin->text()}};
    if (!txtConcepto->text().isEmpty()) filtros.append({QStringLiteral("Concepto: "), txtConcepto->text()});
    // The direction is a whole sentence with no value of its own, so it goes in as the caption
    // with a blank beside it.
    filtros.append({Option1[1]->isChecked()   ? QStringLiteral("Mostrar sólo Entradas")
                    : Option1[2]->isChecked() ? QStringLiteral("Mostrar sólo Salidas")
                                              : QStringLiteral("Mostrar tanto Entradas como Salidas"),
                    QStringLiteral(" ")});
    Basico::Imprime_Filtros_Listado(Basico::Fija_Filtros_Listado(filtros));
}

void FrmLocMovs::Imprime_Movimientos() {
    Widget();
    // The row is remembered because printing the grid may move the current cell.
    const int fila = Grid->Row();
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid, Caption(), [this] { Imprime_Criterios(); });
    if (fila >= 0 && fila < Grid->Rows()) Grid->SetRow(fila);
    Grid->SetCol(Grid->Cols() - 1);
    // Stretches the selection from the last column back to column 1, so the whole row shows as
    // selected.
    Grid->SetColSel(1);
    // EndDoc closes the job in any case; a failure that brings no text is not announced.
    if (!p.EndDoc() && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
