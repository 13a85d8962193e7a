// The daily closing window: its controls, the layout of its three tables,
// the movements and balances of the day shown, and its printout.
#include "money/frmCierre2.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "money/CashDay.h"
#include "money/FPago.h"
#include "money/ImpresoraCaja.h"
#include "money/frmMovimientos.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"
#include "settings/MonedaActiva.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

GARVENDO_FORM_IMPL(FrmCierre2, frmCierre2)

namespace {

constexpr int kCierreAncho = 11400;   // width of the three tables, twips

// The stored day of the date box, "yyyymmdd"; "" when it is no date.
QString CierreDia(const QString& texto) {
    int y = 0, m = 0, d = 0;
    // The empty result is what the callers test to reject a date, so nothing else may be returned
    // for text that does not parse.
    if (!Basico::ParseDate(texto, y, m, d)) return {};
    return QDate(y, m, d).toString(QStringLiteral("yyyyMMdd"));
}

// Cutting the grid to one row drops whatever it listed before; only the headings remain. The
// current cell is then parked in the last column, which the three tables give no width.
void CierreColumnas(ui::Grid& g, const QList<QPair<QString, int>>& cols) {
    g.SetRows(1);
    g.SetCols(int(cols.size()));
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 0; c < cols.size(); ++c) {
        g.SetTextMatrix(0, c, cols[c].first);
        g.SetColWidth(c, cols[c].second);
    }
    g.SetCol(g.Cols() - 1);
}

// Adds up the amounts as they are written in the cells, not the stored values, so the total agrees
// with the figures on screen even where these were rounded. Rows of 10.00 and -2.50 give 7.50; a
// grid with nothing but its heading gives 0. It relies on ParseAmount reading back what
// Formato_Moneda writes.
double CierreSumaColumna(ui::Grid& g, int col) {
    double s = 0;
    for (int r = 1; r < g.Rows(); ++r) s += Basico::ParseAmount(g.TextMatrix(r, col));
    return s;
}

}  // namespace

FrmCierre2::FrmCierre2() : ui::Form(QStringLiteral("frmCierre2"), true) {}

void FrmCierre2::Build(QWidget* top) {
    SetCaption(QStringLiteral("Cierre"));
    SetClientSize(11700, 8565);   // whole inside the main window from 1024x768 up
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    auto label = [&](const QString& name, const QString& text, int l, int t, int w, int h) {
        auto* lb = new QLabel(text, top);
        lb->setObjectName(name);
        lb->setFont(tahoma);
        ui::Place(lb, l, t, w, h);
        return lb;
    };
    auto grid = [&](const QString& name, int t, int h) {
        auto* g = new ui::Grid(top);
        g->setObjectName(name);
        ui::Place(g, 150, t, kCierreAncho, h);
        return g;
    };
    auto button = [&](const QString& name, const QString& text, int l, int t, int w) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(tahoma);
        ui::Place(b, l, t, w, 450);
        return b;
    };

    QLabel* lbFecha = label(QStringLiteral("Label1"), QStringLiteral("&Cierre día:"), 150, 180, 1100, 285);
    txtFecha = new QLineEdit(top);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setMaxLength(10);
    txtFecha->installEventFilter(Basico::Filtro_Resalte(top));
    ui::Place(txtFecha, 1300, 150, 1300, 330);
    // Makes the "&C" of the label work as a shortcut that puts the focus in the date box.
    lbFecha->setBuddy(txtFecha);
    auto* calendario = button(QStringLiteral("Picture6"), QStringLiteral("..."), 2650, 150, 400);
    calendario->setToolTip(QStringLiteral("Insertar Fecha"));

    label(QStringLiteral("Label2"), QStringLiteral("Cobros:"), 150, 600, 3000, 255);
    Grid1 = grid(QStringLiteral("Grid1"), 870, 2100);
    label(QStringLiteral("Label3"), QStringLiteral("Total cobros facturas:"), 7300, 3030, 2600, 255);
    lblTotFact = label(QStringLiteral("lblTotFact"), QString(), 9950, 3030, 1600, 255);
    lblTotFact->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    label(QStringLiteral("Label5"), QStringLiteral("Movimientos caja y bancos:"), 150, 3330, 3000, 255);
    Grid2 = grid(QStringLiteral("Grid2"), 3600, 1650);
    label(QStringLiteral("Label6"), QStringLiteral("Total movimientos:"), 7300, 5310, 2600, 255);
    Label4 = label(QStringLiteral("Label4"), QString(), 9950, 5310, 1600, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    label(QStringLiteral("Label8"), QStringLiteral("Saldos al cierre:"), 150, 5610, 3000, 255);
    Grid3 = grid(QStringLiteral("Grid3"), 5880, 1650);
    label(QStringLiteral("Label9"), QStringLiteral("Total movimientos:"), 7300, 7590, 2600, 255);
    Label7 = label(QStringLiteral("Label7"), QString(), 9950, 7590, 1600, 255);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    command2 = button(QStringLiteral("command2"), QStringLiteral("Salida de caja"), 150, 7950, 2000);
    Command26 = button(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 8000, 7950, 1700);
    auto* salir = button(QStringLiteral("Command7"), QStringLiteral("Salir (Esc)"), 9800, 7950, 1700);

    // Setting the text from code does not emit editingFinished, so the closing has to be called
    // here. It runs again even when the calendar gives back the same day, unlike a date typed in
    // the box.
    QObject::connect(calendario, &QPushButton::clicked, top, [this] {
        txtFecha->setText(frmCalendar().Devuelve_Fecha(txtFecha->text()));
        Cierre();
    });
    // The withdrawal is dated today and named after the closing day: only a
    // day that is a date.
    QObject::connect(command2, &QPushButton::clicked, top, [this] {
        if (CierreDia(txtFecha->text()).isEmpty()) {
            ui::MsgBox(QStringLiteral("La fecha no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
            return;
        }
        frmMovimientos().Entrar_Al_Cierre(-1, txtFecha->text());
    });
    // A date typed in the box counts once it is accepted: Enter, or the
    // focus leaving the box.
    QObject::connect(txtFecha, &QLineEdit::editingFinished, top, [this] { Acepta_Fecha(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Cierre(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    // The tables get their columns as soon as they exist, before Entrar or a print can use them.
    Prepara_Grids();
}

void FrmCierre2::Acepta_Fecha() {
    // The message box below takes the focus from the date box, which can emit editingFinished
    // again while this call is still running. The flag stops that second call, which would
    // otherwise repeat the message.
    if (!IsLoaded() || !txtFecha || aceptandoFecha_) return;
    aceptandoFecha_ = true;
    const QString dia = CierreDia(txtFecha->text());
    if (dia.isEmpty()) {
        // An empty box is passed over in silence only while no day is shown yet. With "20240315"
        // shown, an empty or wrong text brings the message and the box returns to 15/03/2024.
        if (!txtFecha->text().trimmed().isEmpty() || !diaMostrado_.isEmpty())
            ui::MsgBox(QStringLiteral("La fecha no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
        // The box goes back to the day shown.
        if (!diaMostrado_.isEmpty())
            txtFecha->setText(QDate::fromString(diaMostrado_, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yyyy")));
    } else if (dia != diaMostrado_) {
        // Runs only for a day other than the one shown, so merely leaving the box does not read
        // the yearly files again.
        Cierre();
    }
    aceptandoFecha_ = false;
}

void FrmCierre2::Unload() {
    ui::Devuelve_Memoria_Al_Cerrar(Widget());   // the years its threads summed
    // Without this, the next opening would take the old day as still shown, and Acepta_Fecha would
    // skip the closing if that date were entered.
    diaMostrado_.clear();
    txtFecha = nullptr;
    // The form object outlives its widgets, and Acepta_Fecha tests txtFecha for null, so the
    // pointers must not keep their old values.
    Grid1 = Grid2 = Grid3 = nullptr;
    lblTotFact = Label4 = Label7 = nullptr;
    Command26 = command2 = nullptr;
}

bool FrmCierre2::KeyPress(int key, Qt::KeyboardModifiers) {
    // Arms whichever key is pressed but consumes only Escape; the window closes in KeyUp, on the
    // release of that armed key.
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmCierre2::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

// Sets up the columns of the three tables and empties them, so figures must be filled in after it.
// In each table the widths add up to 11100 of the 11400 twips; the column that takes up the slack
// is the client, the concept or the bank.
void FrmCierre2::Prepara_Grids() {
    Widget();
    CierreColumnas(*Grid1, {{QString(), 300},
                            {QStringLiteral("Concepto"), 2500},
                            {QStringLiteral("Cliente"), kCierreAncho - 6300},
                            {QStringLiteral("F.Pago"), 2000},
                            {QStringLiteral("Importe"), 1200},
                            {QString(), 0}});
    CierreColumnas(*Grid2, {{QString(), 300},
                            {QStringLiteral("Número"), 1200},
                            {QStringLiteral("Concepto"), kCierreAncho - 5000},
                            {QStringLiteral("Banco"), 2000},
                            {QStringLiteral("Importe"), 1200},
                            {QString(), 0}});
    CierreColumnas(*Grid3, {{QString(), 300},
                            {QStringLiteral("Banco"), kCierreAncho - 6600},
                            {QStringLiteral("Saldo al inicio"), 1500},
                            {QStringLiteral("Total día"), 1500},
                            {QStringLiteral("Comisiones"), 1500},
                            {QStringLiteral("Saldo al cierre"), 1500},
                            {QString(), 0}});
    // The text columns go left: 1 to 3 in the collections, 2 and 3 in the movements, 1 in the
    // balances. The others, which are numbers and amounts, go right. In the condition && binds
    // tighter than ||, so it reads as three separate cases, one per grid.
    for (ui::Grid* g : {Grid1, Grid2, Grid3})
        for (int c = 1; c < g->Cols(); ++c)
            g->SetColAlignment(c, g == Grid1 && c < 4 || g == Grid2 && (c == 2 || c == 3) || g == Grid3 && c == 1
                                      ? ui::flexAlignLeftCenter
                                      : ui::flexAlignRightCenter);
}

void FrmCierre2::Entrar() {
    ui::WaitCursor wait;
    Widget();
    Basico::Centra_Formulario(*this);
    // The box must hold the date before Cierre, which reads the day from it. The window opens on
    // today, whatever day it showed last.
    txtFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Prepara_Grids();
    Show();
    // Called directly because setText does not trigger Acepta_Fecha. It comes after Prepara_Grids,
    // which would wipe the rows it adds.
    Cierre();
    txtFecha->setFocus();
}

namespace {

// One listed row of the day's collections.
void CierreFila(ui::Grid& g, const QString& concepto, const QString& cliente, const QString& fpago,
                const QString& importe) {
    // The row count before growing is the index of the new row: a grid with only its heading has 1
    // row, so the first line goes into row 1. Column 0 stays empty.
    const int r = g.Rows();
    g.SetRows(r + 1);
    g.SetTextMatrix(r, 1, concepto);
    g.SetTextMatrix(r, 2, cliente);
    g.SetTextMatrix(r, 3, fpago);
    g.SetTextMatrix(r, 4, importe);
}

QString CierreMoneda(double v) { return Basico::Formato_Moneda(v); }

}  // namespace

// The closing of the day in the date box: the day's paid documents and
// collections, its movements, and the balance of every account.
void FrmCierre2::Cierre() {
    if (!IsLoaded()) return;
    const QString dia = CierreDia(txtFecha->text());
    // Returns before anything is cleared, so after a wrong date the tables and diaMostrado_ still
    // agree on the earlier day.
    if (dia.isEmpty()) {
        ui::MsgBox(QStringLiteral("La fecha no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    ui::WaitCursor wait;
    const QDate fecha = QDate::fromString(dia, QStringLiteral("yyyyMMdd"));
    // The rows below the headings are removed first because the steps that follow only append. The
    // day is recorded at the same point, so that the printout is headed with the day these rows
    // belong to.
    for (ui::Grid* g : {Grid1, Grid2, Grid3}) g->SetRows(1);
    diaMostrado_ = dia;

    // The position of a name in this list ties it to its opening balance, movements and
    // commissions further down, so the list must not be reordered or filtered in between.
    QStringList bancos;
    {
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Nombre FROM Bancos"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) bancos << rs.FieldText(0);
        rs.Close();
        ventas.Close();
    }

    // Documents of the day: those that count their own cash on their own
    // day (money/CashDay.h), as the balances below count them.
    const QString total = QStringLiteral("TotalMon") +
                          (Basico::Moneda_Activa.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
    // The file of the day's own year holds its documents and its movements. If it does not exist,
    // both parts are skipped and their tables get no rows from it.
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(fecha.year()));
    if (files::Exists(ruta)) {
        db::Database base = db::Database::Open(ruta);
        for (const cashday::Kind& c : cashday::Kinds()) {
            // Counts gives a condition in SQL that goes into the query as text, and
            // UnscheduledParams gives the values for its placeholders. Those follow the two dates
            // in the list because the condition stands after the date range.
            const QString cuenta = cashday::Counts(base, c);
            db::Err::Clear();
            // The date range is half open, from the start of the day up to but not including the
            // next, so a document stored with a time of day is still found. The three texts go
            // into one arg() call, which fills them in together and does not look for place marks
            // inside the inserted condition.
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT g.Numero, g.Serie, g.Cliente, g.Pago, g.%1 FROM %2 AS g "
                               "WHERE g.Fecha >= ? AND g.Fecha < ? AND %3")
                    .arg(total, QLatin1String(c.table), cuenta),
                QVariantList{fecha, fecha.addDays(1)} + cashday::UnscheduledParams(c));
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                // A payment form that starts with a digit is listed without it: "2Tarjeta" appears
                // as "Tarjeta". Only one digit is dropped, and the test for empty text protects
                // at(0).
                const QString pago = rs.FieldText(3);
                CierreFila(*Grid1,
                           rs.FieldIsNull(0) ? QString()
                                             : QString::fromUtf8(c.text) + QString::number(rs.FieldLong(0)) + rs.FieldText(1),
                           rs.FieldText(2),
                           !pago.isEmpty() && pago.at(0).isDigit() ? pago.mid(1) : pago,
                           rs.FieldIsNull(4) ? QString() : CierreMoneda(rs.FieldDouble(4)));
            }
            rs.Close();
        }
        base.Close();
    }
    // Collections and payments recorded that day, in the files of the day's
    // year, the five before it and the next (a document's collections live
    // in its own year's file: those of a delivery note passed on to an
    // invoice of the next year went into that invoice's file).
    for (const yearly::File& f : yearly::Existing(fecha.year() - 5, fecha.year() + 1)) {
        db::Database base = db::Database::Open(f.path);
        db::Err::Clear();
        // Here the day is compared as "yyyymmdd" text, as in the movements, while the documents
        // above are searched with real dates.
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT ID, Serie, Nombre_Form, Banco, Importe, Corrector FROM Cobros WHERE Fecha = ?"), {dia});
        // The rows are copied out and the file is closed before the clients are looked up, so no
        // recordset stays open during those calls. conId tells a missing ID from an ID of 0. The
        // amount kept is Importe times Corrector: 50 with -1 is listed as -50.
        struct Cobro { QString concepto, forma, serie, banco; qint64 id; bool conId; double importe; };
        QList<Cobro> cobros;
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            cobros.append({QString(), rs.FieldText(2), rs.FieldText(1), rs.FieldText(3), rs.FieldLong(0),
                           !rs.FieldIsNull(0), rs.FieldDouble(4) * rs.FieldDouble(5)});
        rs.Close();
        base.Close();
        db::Err::Clear();
        // The stored form name chooses the wording. A name not in this table, or a row without ID,
        // leaves the concept blank, but the row is still listed and its amount still counts in the
        // total.
        static const QList<QPair<QString, QString>> textos = {{QStringLiteral("Fact"), QStringLiteral("Cobro parcial fact.")},
                                                              {QStringLiteral("Alb"), QStringLiteral("Cobro parcial alb.")},
                                                              {QStringLiteral("Compras"), QStringLiteral("Pago parcial fact.")},
                                                              {QStringLiteral("ACompra"), QStringLiteral("Pago parcial alb.")}};
        for (const Cobro& c : cobros) {
            QString concepto;
            for (const auto& t : textos)
                if (c.conId && c.forma == t.first) concepto = t.second + QString::number(c.id) + c.serie;
            // The client is looked up with the year of the file the row came from, not the year of
            // the closing day: a collection made in January 2025 may belong to a document of 2024.
            // An invoice collection with ID 123 and series A reads "Cobro parcial fact.123A".
            CierreFila(*Grid1, concepto, FrmUniversal::Devuelve_Cliente(c.forma, long(c.id), c.serie, f.year),
                       fpago::Devuelve_FPago(c.banco), CierreMoneda(c.importe));
        }
    }

    // Movements of the day.
    if (files::Exists(ruta)) {
        db::Database base = db::Database::Open(ruta);
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Numero, Concepto, Banco, Cantidad, Entrada FROM Movimientos WHERE Fecha = ?"), {dia});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const int r = Grid2->Rows();
            Grid2->SetRows(r + 1);
            Grid2->SetTextMatrix(r, 1, rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0)));
            Grid2->SetTextMatrix(r, 2, rs.FieldText(1));
            Grid2->SetTextMatrix(r, 3, rs.FieldText(2));
            // A movement without an amount keeps its row with the last cell blank; the loop still
            // moves on to the next record.
            if (rs.FieldIsNull(3)) continue;
            // Whatever the field name suggests, a 1 in Entrada marks money going out. Null or
            // another value counts as money coming in.
            const bool sale = !rs.FieldIsNull(4) && rs.FieldLong(4) == 1;
            const QString importe = CierreMoneda(rs.FieldDouble(3));
            // The minus sign is part of the cell text, and the total reads it from there: 100 in
            // and 25 out add up to 75.
            Grid2->SetTextMatrix(r, 4, sale ? QStringLiteral("-") + importe : importe);
            if (sale) {
                // The colour applies to the current cell, so row and column must be set before it.
                // The current cell is moved back to the hidden column at the end of the closing.
                Grid2->SetRow(r);
                Grid2->SetCol(4);
                Grid2->SetCellForeColor(0x0000FF);
            }
        }
        rs.Close();
        base.Close();
    }

    // Balances of every account. A yearly file that the start-up check kept
    // out of use (damaged, not restored) hides what it holds: the tables
    // show what can be read, and no total or balance that lacks it is shown
    // or printed as if it were one.
    QList<int> fuera;
    // Both calls add the years they could not use to the same list, and both must return their
    // figures in the order of bancos, since the loop below indexes them without a bounds check.
    const QList<double> inicios = Saldos_Iniciales(dia, bancos, &fuera);
    QList<double> movidos, comisionesDia;
    Sumas_Dia(dia, bancos, movidos, comisionesDia, &fuera);
    bool cobrosFuera = false;
    // Collections can come from years that the balances did not report, so their range is checked
    // separately. The contains test keeps a year from appearing twice in the message.
    for (const yearly::File& f : yearly::Existing(fecha.year() - 5, fecha.year() + 1)) {
        if (!db::IsUnavailable(f.path)) continue;
        cobrosFuera = true;
        if (!fuera.contains(f.year)) fuera.append(f.year);
    }
    std::sort(fuera.begin(), fuera.end());
    // Three totals depend on three different sets of files. For a day in 2024 with the 2021 file
    // out of use, the movements total still stands, because it needs only 2024, but the
    // collections total and the balances do not.
    const bool diaFuera = fuera.contains(fecha.year());
    const bool saldosFuera = !fuera.isEmpty();
    for (int i = 0; i < bancos.size(); ++i) {
        const QString& banco = bancos[i];
        const double inicio = inicios[i];
        const double movido = movidos[i];
        const double comisiones = comisionesDia[i];
        const int r = Grid3->Rows();
        Grid3->SetRows(r + 1);
        Grid3->SetTextMatrix(r, 1, banco);
        // The account keeps its row with the name alone, so the list of accounts stays complete
        // while its figures are withheld.
        if (saldosFuera) continue;
        Grid3->SetTextMatrix(r, 2, CierreMoneda(inicio));
        Grid3->SetTextMatrix(r, 3, CierreMoneda(movido));
        // A commission of zero is left blank, but it still enters the sum below: 500 at the start,
        // 120 moved and 2 of commission close at 618.
        Grid3->SetTextMatrix(r, 4, comisiones != 0 ? CierreMoneda(comisiones) : QString());
        Grid3->SetTextMatrix(r, 5, CierreMoneda(inicio + movido - comisiones));
    }
    const QString noDisponible = QStringLiteral("No disponible");
    // The totals are read back from the grids, so this must wait until the last row has been
    // added.
    lblTotFact->setText(cobrosFuera ? noDisponible : CierreMoneda(CierreSumaColumna(*Grid1, 4)));
    Label4->setText(diaFuera ? noDisponible : CierreMoneda(CierreSumaColumna(*Grid2, 4)));
    Label7->setText(saldosFuera ? noDisponible : CierreMoneda(CierreSumaColumna(*Grid3, 5)));
    for (ui::Grid* g : {Grid1, Grid2, Grid3}) g->SetCol(g->Cols() - 1);
    db::Err::Clear();
    if (saldosFuera) {
        // Comes last, when the tables and totals behind the message are already filled in.
        Avisa_Ficheros_No_Disponibles(
            fuera, QStringLiteral("El cierre no muestra los saldos de las cuentas ni los totales que dependen de lo "
                                  "que guarda"));
    }
}

// Also used by the window of current balances. The consequence is placed mid-sentence, after "no
// se restauró." and before the remedy, so it must start with a capital, end without a full stop,
// and finish on a verb whose subject is the damaged file.
void FrmCierre2::Avisa_Ficheros_No_Disponibles(const QList<int>& years, const QString& consecuencia) {
    if (years.isEmpty()) return;
    QStringList ficheros;
    for (const int a : years) ficheros << yearly::FileName(a);
    const QString cuales = years.size() == 1 ? QStringLiteral("El fichero del año %1 (%2) no está disponible")
                                                   .arg(years.first())
                                                   .arg(ficheros.first())
                                             : QStringLiteral("Los ficheros %1 no están disponibles")
                                                   .arg(ficheros.join(QStringLiteral(", ")));
    // What can be done: restore at the next start, unless no safety copy is
    // there to restore from.
    QStringList sinCopia;
    // The files without a safety copy decide the ending. If none lacks one, restoring is offered;
    // if they all do, the message says so; with one of three lacking it, restoring is offered and
    // that file is named as the exception.
    for (const int a : years)
        if (db::UnavailableWithoutCopy(Basico::Ruta_Fichero(yearly::FileName(a)))) sinCopia << yearly::FileName(a);
    QString remedio;
    if (sinCopia.isEmpty())
        remedio = QStringLiteral("; al volver a abrir el programa puede restaurarse desde su copia de seguridad.");
    else if (sinCopia.size() == years.size())
        remedio = years.size() == 1 ? QStringLiteral("; no tiene ninguna copia de seguridad de la que restaurarlo.")
                                    : QStringLiteral("; no tienen ninguna copia de seguridad de la que restaurarlos.");
    else
        remedio = QStringLiteral("; al volver a abrir el programa pueden restaurarse desde su copia de seguridad, "
                                 "salvo %1, que no tiene ninguna.")
                      .arg(sinCopia.join(QStringLiteral(", ")));
    ui::MsgBox(cuales + QStringLiteral(": se halló dañado al arrancar el programa y no se restauró. ") + consecuencia +
                   remedio,
               ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmCierre2::Imprime_Seccion(int& pagina, const QString& titulo, const QString& encabezado, ui::Grid& grid,
                                 QLabel& total) {
    // The page number is passed by reference, so pages added while the grid prints carry over into
    // the next section.
    print::PrinterObject& p = print::Printer();
    p.SetCurrentX(1000);
    p.SetFontBold(true);
    p.Print(encabezado);
    p.Print();
    p.SetFontBold(false);
    Basico::Imprime_Grid(pagina, grid, titulo);
    p.SetFontBold(true);
    p.Print();
    // Takes the text of the label as it stands, so a total shown as "No disponible" is printed
    // that way too.
    const QString linea = QStringLiteral("Total.....: ") + total.text();
    // Aligns the line to the right, 800 short of the page width. The text is measured after bold
    // is set, since bold text is wider: on a width of 11900, a line of 2600 starts at 8500.
    p.SetCurrentX(p.Width() - p.TextWidth(linea) - 800);
    p.Print(linea);
}

void FrmCierre2::Imprime_Cierre() {
    Widget();
    int pagina = 1;
    // The printer is chosen before the listing starts, so that the pages go to it from the first
    // line.
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    // The day whose figures the tables hold, whatever the box holds now.
    int y = 0, m = 0, d = 0;
    // Prefers the day recorded by Cierre, because the box may hold a date typed but not yet
    // accepted. With no day shown it falls back to the date in the box, and then to the raw text.
    const QString dia = !diaMostrado_.isEmpty()
                            ? QDate::fromString(diaMostrado_, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yyyy"))
                        : Basico::ParseDate(txtFecha->text(), y, m, d) ? QDate(y, m, d).toString(QStringLiteral("dd/MM/yyyy"))
                                                                       : txtFecha->text();
    const QString titulo = QStringLiteral("Garvendo - Cierre día: ") + dia + QStringLiteral(" - Pág. ");
    // The first heading gets its page number here; the sections receive the title without one,
    // ending in "Pág. ", together with the page counter.
    Basico::Empieza_Listado({Grid1, Grid2, Grid3}, titulo + QString::number(pagina));
    Imprime_Seccion(pagina, titulo, QStringLiteral("Cobros de facturas"), *Grid1, *lblTotFact);
    p.Print();
    p.Print();
    Imprime_Seccion(pagina, titulo, QStringLiteral("Movimientos caja y bancos"), *Grid2, *Label4);
    p.Print();
    p.Print();
    Imprime_Seccion(pagina, titulo, QStringLiteral("Saldos al cierre"), *Grid3, *Label7);
    // The result is kept so that the grids get their current cell parked again before a message
    // box can hold things up.
    const bool ok = p.EndDoc();
    for (ui::Grid* g : {Grid1, Grid2, Grid3}) g->SetCol(g->Cols() - 1);
    if (!ok && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
