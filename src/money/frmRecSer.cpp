/*
 * Gathers the invoices of one yearly database into a single receipt and hands it to the receipt
 * window. Loading fills the upper grid from GralFact and, from the receipts' concepts, a lookup of
 * invoices that already have one, which greys their rows. The user moves rows between the upper
 * and lower grid, and the lower one is what the receipt is made of. Both grids keep a header row
 * and one empty last row, and every move relies on that row as its landing place. Nothing is
 * stored here: the receipt window is filled in and its OK saves.
 */
#include "money/frmRecSer.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/YearlyFiles.h"
#include "money/frmConfRec.h"
#include "money/frmRec.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "common/MonedaActiva.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

GARVENDO_FORM_IMPL(FrmRecSer, frmRecSer)

namespace {

// The limit applies to the whole concept, prefix included. The prefix takes 13 characters, so 34
// five-digit numbers joined by ", " fit (13 + 236 = 249) and 35 do not (256).
constexpr int kRecSerConceptoMax = 255;
// Must stay one of the prefixes RecSerNumerosConcepto recognises and must begin with "Factura",
// which the query in Lee_Recibidas filters on; otherwise the receipts made here would no longer
// mark their invoices.
const QString kRecSerPrefijo = QStringLiteral("Facturas Nº: ");

// The year box names a database only with four digits.
bool RecSerAno(const QString& t) {
    // Static, so the pattern is compiled once although the year box runs this check at each
    // keystroke.
    static const QRegularExpression cuatro(QStringLiteral("^\\d{4}$"));
    return cuatro.match(t).hasMatch();
}

// Decimals of the article amounts of currency 1, read once per list.
int RecSerDecimales() {
    // Counts the characters after the point in a formatted zero: "0.00" has 4 characters with the
    // point at 1, giving 2, and "0" has no point, giving 0. A null text falls back to 2 decimals.
    const QString cero = Basico::Formato_Moneda(0);
    db::Err::Clear();
    if (cero.isNull()) return 2;
    const qsizetype punto = cero.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(cero.size() - punto - 1);
}

// Key that ties an invoice to a receipt. The line break keeps number and name apart, and trimming
// and case folding let "12" with "PÉREZ " match "12" with "Pérez". The lookup is filled and read
// through this one function, so both sides are normalised alike.
QString RecSerClave(const QString& numero, const QString& cliente) {
    return numero.trimmed() + QLatin1Char('\n') + cliente.trimmed().toCaseFolded();
}

// The invoice numbers a receipt's concept names, as this window
// ("Facturas Nº: 12, 15") and the document conversion ("Factura Nº: 12")
// write it.
QList<qint64> RecSerNumerosConcepto(const QString& concepto) {
    QList<qint64> out;
    static const QString prefijos[] = {QStringLiteral("Facturas Nº: "), QStringLiteral("Factura Nº: ")};
    for (const QString& p : prefijos) {
        if (!concepto.startsWith(p, Qt::CaseInsensitive)) continue;
        for (const QString& t : concepto.mid(p.size()).split(QLatin1Char(','))) {
            bool ok = false;
            // A piece that is not a whole positive number is skipped without rejecting the rest:
            // "Facturas Nº: 12, x, 15" gives 12 and 15.
            const qint64 n = t.trimmed().toLongLong(&ok);
            if (ok && n > 0) out << n;
        }
        // A concept can start with only one of the two prefixes, so the search ends at the first
        // match.
        break;
    }
    return out;
}

constexpr int kRecSerMarca = 0x808080;   // grey: the invoice has a receipt

}  // namespace

FrmRecSer::FrmRecSer() : ui::Form(QStringLiteral("frmRecSer"), true) {}

void FrmRecSer::Build(QWidget* top) {
    SetCaption(QStringLiteral("Recibos en Serie."));
    auto* resalte = Basico::Filtro_Resalte(top);
    // The buddy makes the letter after & in the label move the focus to that field.
    auto etiqueta = [&](const QString& t, int x, int y, int w, QWidget* buddy) {
        auto* l = new QLabel(t, top);
        ui::Place(l, x, y, w, 300);
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    cmbClientes = new QComboBox(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    // Without this, Enter on a typed name would add it to the list of clients.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    cmbClientes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbClientes->installEventFilter(resalte);
    ui::Place(cmbClientes, 960, 120, 5400, 330);
    etiqueta(QStringLiteral("&Cliente:"), 120, 150, 800, cmbClientes);
    txtAno = new QLineEdit(top);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setMaxLength(4);
    txtAno->installEventFilter(resalte);
    ui::Place(txtAno, 7200, 120, 1000, 330);
    etiqueta(QStringLiteral("&Año:"), 6600, 150, 560, txtAno);

    auto rejilla = [&](const char* name, int y) {
        auto* g = new ui::Grid(top);
        g->setObjectName(QLatin1String(name));
        g->SetSelectionMode(ui::flexSelectionByRow);
        ui::Place(g, 120, y, 8700, 2400);
        return g;
    };
    etiqueta(QStringLiteral("Facturas Pendientes de Recibo:"), 120, 600, 4000, nullptr);
    auto* nota = etiqueta(QStringLiteral("R (en gris): la factura ya tiene recibo"), 4800, 600, 4000, nullptr);
    nota->setObjectName(QStringLiteral("lblRecibidas"));
    nota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid1 = rejilla("Grid1", 900);
    auto boton = [&](const char* name, const QString& t, const QString& tip, int x, int y, int w) {
        auto* b = new QPushButton(t, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        ui::Place(b, x, y, w, 420);
        return b;
    };
    Command4 = boton("Command4", QStringLiteral("Todos &Abajo"), QStringLiteral("Pasar todas las facturas abajo"), 1200, 3420, 1600);
    Picture2 = boton("Picture2", QStringLiteral("▼"), QStringLiteral("Pasar la factura seleccionada abajo"), 3600, 3420, 600);
    Picture1 = boton("Picture1", QStringLiteral("▲"), QStringLiteral("Pasar la factura seleccionada arriba"), 4700, 3420, 600);
    Command3 = boton("Command3", QStringLiteral("Todos A&rriba"), QStringLiteral("Pasar todas las facturas arriba"), 6000, 3420, 1600);
    etiqueta(QStringLiteral("Facturas a Generar Recibo:"), 120, 3960, 4000, nullptr);
    Grid2 = rejilla("Grid2", 4260);
    Command1 = boton("Command1", QStringLiteral("Recibo"), QStringLiteral("Generar el recibo de las facturas de abajo"), 5400, 6780, 1590);
    Command7 = boton("Command7", QStringLiteral("Salir"), QStringLiteral("Salir (Esc)"), 7230, 6780, 1590);

    // activated comes from a choice in the list, not from typing or from setEditText; a typed name
    // is loaded by Enter in KeyPress.
    QObject::connect(cmbClientes, &QComboBox::activated, top, [this] { Carga_Facturas(); });
    // textEdited fires for the user's typing only, so setText in Load does not start a load here.
    // A half-typed year, or one without a database, leaves the grids as they are.
    QObject::connect(txtAno, &QLineEdit::textEdited, top, [this] {
        if (RecSerAno(txtAno->text()) && files::Exists(Basico::Ruta_Fichero(yearly::FileName(txtAno->text().toInt()))))
            Carga_Facturas();
    });
    QObject::connect(Grid1, &ui::Grid::DblClick, top, [this] { Pasa_Abajo(); });
    QObject::connect(Grid2, &ui::Grid::DblClick, top, [this] { Pasa_Arriba(); });
    QObject::connect(Picture2, &QPushButton::clicked, top, [this] { Pasa_Abajo(); });
    QObject::connect(Picture1, &QPushButton::clicked, top, [this] { Pasa_Arriba(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Todos_Abajo(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Todos_Arriba(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Genera_Recibo(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(8940, 7320);
}

void FrmRecSer::Load() {
    ui::WaitCursor wait;
    // Done before any data is read because Carga_Facturas returns early when the year has no
    // database, and the grids need their header and empty row even then.
    Inicializa_Rejillas();
    Carga_Clientes();
    Basico::Centra_Formulario(*this);
    // The year must be in its box before Carga_Facturas, which reads it from there.
    txtAno->setText(QString::number(QDate::currentDate().year()));
    Carga_Facturas();
}

// Escape is only armed and swallowed here; the closing happens in KeyUp when the key is released.
// Enter reloads the invoices from the year or client field and is left to the focused control
// elsewhere.
bool FrmRecSer::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (key == Qt::Key_Escape) return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* foco = QApplication::focusWidget();
    // With the list dropped down, Enter belongs to the list: it picks the entry, and activated
    // then loads the invoices.
    if (cmbClientes->view() && cmbClientes->view()->isVisible()) return false;
    if (foco == txtAno || foco == cmbClientes || foco == cmbClientes->lineEdit()) {
        Carga_Facturas();
        return true;
    }
    return false;
}

bool FrmRecSer::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

// Empties both grids and rebuilds their headers, so each reload of invoices also discards the rows
// chosen below. Two rows are left: the header and the empty last row that the moves write into.
// Column 0 is kept for the receipt mark.
void FrmRecSer::Inicializa_Rejillas() {
    const int anchos1[] = {300, 1000, 1300, 4400, 1300};
    const int anchos2[] = {300, 1300, 1300, 4100, 1300};
    const char* const titulos[] = {"", "Número", "Fecha", "Cliente", "Total"};
    for (ui::Grid* g : {Grid1.data(), Grid2.data()}) {
        // Going down to no rows first drops the old cells, which would otherwise survive in the
        // rows that are kept.
        g->SetRows(0);
        g->SetCols(5);
        g->SetRows(2);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        for (int c = 0; c < 5; ++c) {
            g->SetColWidth(c, g == Grid1 ? anchos1[c] : anchos2[c]);
            g->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        }
        g->SetRow(1);
    }
}

// Fills the client list from Ventas.mdb. If the database or the query fails, the list stays empty
// and the error is cleared; a name can still be typed.
void FrmRecSer::Carga_Clientes() {
    QStringList nombres;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) nombres << rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    cmbClientes->clear();
    cmbClientes->addItems(nombres);
    // Adding items to an empty combo box selects the first one. The text is blanked because an
    // empty client means the invoices of all clients.
    cmbClientes->setEditText(QString());
}

// Reads the year's invoices whose Envio is null, for one client or for all, and shows them in the
// upper grid. An invalid year or a missing database returns before anything is touched, so the
// previous list stays.
void FrmRecSer::Carga_Facturas() {
    Widget();
    if (cargando_) return;
    const QString ano = txtAno->text();
    if (!RecSerAno(ano)) return;
    const QString path = Basico::Ruta_Fichero(yearly::FileName(ano.toInt()));
    if (!files::Exists(path)) return;
    // Blocks a second load started while this one runs; it has to be reset on each way out from
    // here on.
    cargando_ = true;
    ui::WaitCursor wait;
    const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2")
                                                                       : QStringLiteral("TotalMon1");
    // Only the column name, one of two fixed texts, is put into the SQL; the client's name goes in
    // as a parameter, so quotes in it do no harm to the statement.
    QString sql = QStringLiteral("SELECT Numero, Cliente, Fecha, %1 FROM GralFact WHERE Envio IS NULL").arg(total);
    QVariantList p;
    const QString cliente = cmbClientes->currentText();
    if (!cliente.isEmpty()) {
        sql += QStringLiteral(" AND Cliente = ?");
        p << cliente;
    }
    // The rows are collected first, so this database is closed again before Lee_Recibidas opens
    // the yearly ones and before the grid is drawn.
    struct Factura { QString numero, fecha, cliente, total; };
    QList<Factura> facturas;
    const int decimales = RecSerDecimales();
    db::Err::Clear();
    db::Database base = db::Database::Open(path);
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, p);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            Factura f;
            // A null number stays an empty text, which Marca_Fila and Mueve treat as a row without
            // an invoice.
            if (!rs.FieldIsNull(0)) f.numero = QString::number(rs.FieldLong(0));
            f.cliente = rs.FieldText(1);
            const QDate d = rs.Field(2).toDate();
            if (d.isValid()) f.fecha = d.toString(QStringLiteral("dd/MM/yyyy"));
            if (!rs.FieldIsNull(3)) f.total = monedas::Formatea(rs.FieldDouble(3), decimales);
            facturas << f;
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();

    // Has to run before the rows are written, since Marca_Fila looks each one up in recibidas_.
    Lee_Recibidas(ano.toInt(), cliente);

    Grid1->SetRedraw(false);
    Inicializa_Rejillas();
    // One row for the header and one for the empty end: 3 invoices give 5 rows, with the invoices
    // in 1 to 3 and row 4 empty.
    Grid1->SetRows(int(facturas.size()) + 2);
    for (int i = 0; i < facturas.size(); ++i) {
        const Factura& f = facturas[i];
        Grid1->SetTextMatrix(i + 1, 1, f.numero);
        Grid1->SetTextMatrix(i + 1, 2, f.fecha);
        Grid1->SetTextMatrix(i + 1, 3, f.cliente);
        Grid1->SetTextMatrix(i + 1, 4, f.total);
        Marca_Fila(Grid1, i + 1);
    }
    // Selects the empty last row, so Mueve asks for a selection until the user picks an invoice.
    Grid1->SetRow(Grid1->Rows() - 1);
    Grid1->SetRedraw(true);
    cargando_ = false;
}

// The receipts of the years from the invoices' year on whose concept names
// invoices by number, as this window and the document conversion write
// it; an invoice counts as receipted by a receipt that names its number,
// whose payer is its client.
void FrmRecSer::Lee_Recibidas(int ano, const QString& cliente) {
    recibidas_.clear();
    // The filter is deliberately wide, covering both "Factura" and "Facturas";
    // RecSerNumerosConcepto then decides which concepts really name invoices. Receipts without a
    // payer are left out because the key needs one.
    QString sql = QStringLiteral("SELECT Numero, Pagador, Concepto FROM Recibos WHERE Concepto LIKE 'Factura*' "
                                 "AND Pagador IS NOT NULL");
    QVariantList p;
    if (!cliente.isEmpty()) {
        sql += QStringLiteral(" AND Pagador = ?");
        p << cliente;
    }
    // A receipt lies in the database of its issue date, which may be a later year than the
    // invoice's. For invoices of 2023 read in 2025, the bounds passed are 2023 and 2026.
    for (const yearly::File& f : yearly::Existing(ano, std::max(ano, QDate::currentDate().year()) + 1)) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            // Each number in a concept gets its own entry pointing to the receipt. When several
            // receipts name the same invoice and payer, the one read last is the one reported.
            db::Recordset rs = base.OpenRecordset(sql, p);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
                for (const qint64 n : RecSerNumerosConcepto(rs.FieldText(2)))
                    recibidas_.insert(RecSerClave(QString::number(n), rs.FieldText(1)), rs.FieldLong(0));
            rs.Close();
        }
        base.Close();
    }
    db::Err::Clear();
}

// Returns the number of the receipt that covers the invoice, or 0 when none was found at the last
// load.
qint64 FrmRecSer::Recibo_De(const QString& numero, const QString& cliente) const {
    return recibidas_.value(RecSerClave(numero, cliente), 0);
}

// Reads the number and client back from columns 1 and 3, so those cells must be filled before the
// call. It writes the unmarked state too, because a row may have held another invoice before.
void FrmRecSer::Marca_Fila(ui::Grid* g, int fila) {
    const bool tiene = !g->TextMatrix(fila, 1).isEmpty() && Recibo_De(g->TextMatrix(fila, 1), g->TextMatrix(fila, 3)) != 0;
    g->SetTextMatrix(fila, 0, tiene ? QStringLiteral("R") : QString());
    for (int c = 1; c < 5; ++c) g->SetForeColorAt(fila, c, tiene ? kRecSerMarca : 0);
}

// Moves the selected row of one grid to the end of the other. The header, the empty last row and
// rows without a number are refused with a message.
void FrmRecSer::Mueve(ui::Grid* origen, ui::Grid* destino) {
    const int r = origen->Row();
    if (r < 1 || r >= origen->Rows() - 1 || origen->TextMatrix(r, 1).isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar una línea a pasar."), ui::vbOKOnly, QStringLiteral("Atención"));
        return;
    }
    // The empty last row of the target takes the invoice, and SetRows(d + 2) then adds a new empty
    // one behind it. With Rows() at 3, d is 2 and the grid grows to 4 rows.
    const int d = destino->Rows() - 1;
    for (int c = 1; c < 5; ++c) destino->SetTextMatrix(d, c, origen->TextMatrix(r, c));
    destino->SetRows(d + 2);
    Marca_Fila(destino, d);
    origen->RemoveItem(r);
    // The selection stays at the same position, now holding the next invoice, so repeated clicks
    // move one after another. After the last invoice it falls on the empty row.
    origen->SetRow(std::min(r, origen->Rows() - 1));
}

void FrmRecSer::Pasa_Abajo() { Mueve(Grid1, Grid2); }
void FrmRecSer::Pasa_Arriba() { Mueve(Grid2, Grid1); }

// Appends all the upper rows in one step. With 4 invoices above and 1 below, n is 4 and d is 2:
// the lower grid grows to 7 rows, the invoices go into rows 2 to 5, and row 6 is the new empty
// one.
void FrmRecSer::Todos_Abajo() {
    Widget();
    const int n = Grid1->Rows() - 2;
    if (n <= 0) return;
    const int d = Grid2->Rows() - 1;
    Grid2->SetRedraw(false);
    Grid2->SetRows(d + n + 1);
    for (int i = 0; i < n; ++i) {
        for (int c = 1; c < 5; ++c) Grid2->SetTextMatrix(d + i, c, Grid1->TextMatrix(1 + i, c));
        Marca_Fila(Grid2, d + i);
    }
    Grid2->SetRow(Grid2->Rows() - 1);
    Grid2->SetRedraw(true);
    // Shrinking to the header first is what empties the grid; going straight to 2 rows would keep
    // the first invoice in row 1.
    Grid1->SetRows(1);
    Grid1->SetRows(2);
    Grid1->SetRow(1);
}

// The same move in the other direction: rows go to the end of the upper list, not back to their
// former places.
void FrmRecSer::Todos_Arriba() {
    Widget();
    const int n = Grid2->Rows() - 2;
    if (n <= 0) return;
    const int d = Grid1->Rows() - 1;
    Grid1->SetRedraw(false);
    Grid1->SetRows(d + n + 1);
    for (int i = 0; i < n; ++i) {
        for (int c = 1; c < 5; ++c) Grid1->SetTextMatrix(d + i, c, Grid2->TextMatrix(1 + i, c));
        Marca_Fila(Grid1, d + i);
    }
    Grid1->SetRow(Grid1->Rows() - 1);
    Grid1->SetRedraw(true);
    Grid2->SetRows(1);
    Grid2->SetRows(2);
    Grid2->SetRow(1);
}

// Builds the concept and the sum from the lower grid, asks for confirmation and the due date, and
// passes the result to the receipt window. Length and confirmations come before the hand-over, so
// a refusal leaves both the choice and the receipt window untouched.
void FrmRecSer::Genera_Recibo() {
    Widget();
    // The concept names every invoice chosen; the receipt holds 255 characters.
    QStringList numeros;
    double importe = 0;
    QString cliente;
    // Stops before the empty last row. The amounts are read from the shown totals, so the sum is
    // that of the formatted figures, and cliente ends up as the client of the last row.
    for (int r = 1; r < Grid2->Rows() - 1; ++r) {
        numeros << Grid2->TextMatrix(r, 1);
        cliente = Grid2->TextMatrix(r, 3);
        importe += Basico::Val(Grid2->TextMatrix(r, 4));
    }
    const QString concepto = kRecSerPrefijo + numeros.join(QStringLiteral(", "));
    if (concepto.size() > kRecSerConceptoMax) {
        ui::MsgBox(QStringLiteral("Los números de las facturas elegidas no caben en el concepto del recibo "
                                  "(%1 caracteres como máximo). Elija menos facturas.")
                       .arg(kRecSerConceptoMax),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    // An invoice receipted already would be charged twice.
    QStringList yaRecibidas;
    for (int r = 1; r < Grid2->Rows() - 1; ++r)
        if (const qint64 recibo = Recibo_De(Grid2->TextMatrix(r, 1), Grid2->TextMatrix(r, 3)))
            yaRecibidas << QStringLiteral("%1 (recibo %2)").arg(Grid2->TextMatrix(r, 1)).arg(recibo);
    // Asked only when at least one chosen invoice is marked; No is the default button, so a hasty
    // Enter does not make a second receipt.
    if (!yaRecibidas.isEmpty() &&
        ui::MsgBox(QStringLiteral("Ya tienen recibo las facturas: %1. Un segundo recibo las cobraría dos veces. "
                                  "¿ Desea hacer otro recibo de ellas ?")
                       .arg(yaRecibidas.join(QStringLiteral(", "))),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Atención")) != ui::vbYes)
        return;
    if (ui::MsgBox(QStringLiteral("Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    const QString vencimiento =
        ui::InputBox(QStringLiteral("Introduzca la Fecha de Vencimiento del Recibo."), QStringLiteral("Atención"));

    // The payer's bank data: those of the client of the last row.
    QString cuenta, fpago;
    if (!cliente.isEmpty()) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT CCC, [Datos Bancarios] FROM Clientes WHERE Nombre = ?"), {cliente});
            if (rs.IsOpen() && !rs.Eof()) {
                cuenta = rs.FieldText(0);
                fpago = rs.FieldText(1);
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
    }
    // Summed in double; what binary fractions add beyond the cents' cents is dropped.
    importe = std::round(importe * 1e6) / 1e6;
    Pasa_A_Recibo(cliente, importe, vencimiento, concepto, cuenta, fpago);
    ui::MsgBox(QStringLiteral("Los datos ya han sido pasados. No se olvide de pulsar OK para guardar el Recibo."),
               ui::vbInformation);
    Close();
}

// Fills a new receipt in the receipt window through its public variables and its controls. The
// control names and types used here must match those of FrmRec.
void FrmRecSer::Pasa_A_Recibo(const QString& Cliente, double Importe, const QString& Vencimiento,
                              const QString& concepto, const QString& Cuenta, const QString& FPago) {
    FrmRec& rec = frmRec();
    // A new receipt first, so a stored one shown is never filled over.
    rec.ID_Actual = -1;
    rec.Muestra();
    rec.Ano_Actual = QDate::currentDate().year();
    // Set before the fields are filled, so that leaving the number field does not load a stored
    // receipt over them.
    rec.Actualiza = false;
    rec.Show();
    auto* localidad = rec.Ctl<QLineEdit>(QStringLiteral("txtLocalidad"));
    localidad->setFocus();
    // The default place is filled in only when the receipt settings file exists; otherwise the
    // field keeps what Muestra left in it.
    if (files::Exists(Basico::Ruta_Fichero(QStringLiteral("ConfImpRec.ini"))))
        localidad->setText(FrmConfRec::Localidad_Defecto());
    rec.Ctl<QLineEdit>(QStringLiteral("txtImporte"))->setText(Basico::Numero_SQL(Importe));
    rec.Ctl<QLineEdit>(QStringLiteral("txtExpedicion"))->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The due date goes in exactly as it was typed in the input box; it is not checked here.
    rec.Ctl<QLineEdit>(QStringLiteral("txtVencimiento"))->setText(Vencimiento);
    rec.Ctl<QPlainTextEdit>(QStringLiteral("txtConcepto"))->setPlainText(concepto);
    rec.Ctl<QLineEdit>(QStringLiteral("txtCuenta"))->setText(Cuenta);
    rec.Ctl<QComboBox>(QStringLiteral("cmbNombre"))->setEditText(Cliente);
    rec.Ctl<QLineEdit>(QStringLiteral("txtFPago"))->setText(FPago);
}
