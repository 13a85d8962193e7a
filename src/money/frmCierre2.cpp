// The daily closing window: its controls, the layout of its three tables,
// the movements and balances of the day shown, and its printout.
#include "money/frmCierre2.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "money/ImpresoraCaja.h"
#include "money/frmMovimientos.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmCierre2, frmCierre2)

namespace {

constexpr int kCierreAncho = 11400;   // width of the three tables, twips

// The stored day of the date box, "yyyymmdd"; "" when it is no date.
QString CierreDia(const QString& texto) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(texto, y, m, d)) return {};
    return QDate(y, m, d).toString(QStringLiteral("yyyyMMdd"));
}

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

double CierreSumaColumna(ui::Grid& g, int col) {
    double s = 0;
    for (int r = 1; r < g.Rows(); ++r) s += Basico::ParseAmount(g.TextMatrix(r, col));
    return s;
}

}  // namespace

FrmCierre2::FrmCierre2() : ui::Form(QStringLiteral("frmCierre2"), true) {}

void FrmCierre2::Build(QWidget* top) {
    SetCaption(QStringLiteral("Cierre"));
    SetSize(11700, 9600);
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
    lbFecha->setBuddy(txtFecha);
    auto* calendario = button(QStringLiteral("Picture6"), QStringLiteral("..."), 2650, 150, 400);
    calendario->setToolTip(QStringLiteral("Insertar Fecha"));

    label(QStringLiteral("Label2"), QStringLiteral("Cobros:"), 150, 600, 3000, 255);
    Grid1 = grid(QStringLiteral("Grid1"), 870, 2700);
    label(QStringLiteral("Label3"), QStringLiteral("Total cobros facturas:"), 7300, 3600, 2600, 255);
    lblTotFact = label(QStringLiteral("lblTotFact"), QString(), 9950, 3600, 1600, 255);
    lblTotFact->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    label(QStringLiteral("Label5"), QStringLiteral("Movimientos caja y bancos:"), 150, 3900, 3000, 255);
    Grid2 = grid(QStringLiteral("Grid2"), 4170, 1900);
    label(QStringLiteral("Label6"), QStringLiteral("Total movimientos:"), 7300, 6100, 2600, 255);
    Label4 = label(QStringLiteral("Label4"), QString(), 9950, 6100, 1600, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    label(QStringLiteral("Label8"), QStringLiteral("Saldos al cierre:"), 150, 6400, 3000, 255);
    Grid3 = grid(QStringLiteral("Grid3"), 6670, 1900);
    label(QStringLiteral("Label9"), QStringLiteral("Total movimientos:"), 7300, 8600, 2600, 255);
    Label7 = label(QStringLiteral("Label7"), QString(), 9950, 8600, 1600, 255);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    command2 = button(QStringLiteral("command2"), QStringLiteral("Salida de caja"), 150, 9000, 2000);
    Command26 = button(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 8000, 9000, 1700);
    auto* salir = button(QStringLiteral("Command7"), QStringLiteral("Salir (Esc)"), 9800, 9000, 1700);

    QObject::connect(calendario, &QPushButton::clicked, top, [this] {
        txtFecha->setText(frmCalendar().Devuelve_Fecha(txtFecha->text()));
        Cierre();
    });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Cierre(); });
    QObject::connect(command2, &QPushButton::clicked, top,
                     [this] { frmMovimientos().Entrar_Al_Cierre(-1, txtFecha->text()); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    Prepara_Grids();
}

void FrmCierre2::Unload() {
    txtFecha = nullptr;
    Grid1 = Grid2 = Grid3 = nullptr;
    lblTotFact = Label4 = Label7 = nullptr;
    Command26 = command2 = nullptr;
}

bool FrmCierre2::KeyPress(int key, Qt::KeyboardModifiers) {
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
    for (ui::Grid* g : {Grid1, Grid2, Grid3})
        for (int c = 1; c < g->Cols(); ++c)
            g->SetColAlignment(c, g == Grid1 && c < 4 || g == Grid2 && (c == 2 || c == 3) || g == Grid3 && c == 1
                                      ? ui::flexAlignLeftCenter
                                      : ui::flexAlignRightCenter);
}

// The movements and the balances of the day in the date box. The day's
// collections (the first table) are the daily closing's own computation.
void FrmCierre2::Cierre() {
    if (!IsLoaded()) return;
    const QString dia = CierreDia(txtFecha->text());
    Grid2->SetRows(1);
    Grid3->SetRows(1);
    if (!dia.isEmpty()) {
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(dia.left(4).toInt()));
        if (files::Exists(ruta)) {
            db::Database base = db::Database::Open(ruta);
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Concepto, Banco, Cantidad, Entrada FROM Movimientos WHERE Fecha = ? "
                               "ORDER BY Numero"),
                {dia});
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const int r = Grid2->Rows();
                Grid2->SetRows(r + 1);
                Grid2->SetTextMatrix(r, 1, rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0)));
                Grid2->SetTextMatrix(r, 2, rs.FieldText(1));
                Grid2->SetTextMatrix(r, 3, rs.FieldText(2));
                const bool sale = !rs.FieldIsNull(4) && rs.FieldLong(4) != 0;
                const QString importe = Basico::Formato_Moneda(rs.FieldDouble(3));
                Grid2->SetTextMatrix(r, 4, sale ? QStringLiteral("-") + importe : importe);
                if (sale) {
                    Grid2->SetRow(r);
                    Grid2->SetCol(4);
                    Grid2->SetCellForeColor(0x0000FF);
                }
            }
            rs.Close();
            base.Close();
        }
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        QStringList bancos;
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Nombre FROM Bancos"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) bancos << rs.FieldText(0);
        rs.Close();
        ventas.Close();
        const QDate fecha = QDate::fromString(dia, QStringLiteral("yyyyMMdd"));
        for (const QString& banco : bancos) {
            const double inicio = Saldo_Inicial(dia, banco);
            const double movido = Suma_Movimientos_Dia(dia, banco);
            const double comisiones = Suma_Comisiones(fecha, banco);
            const int r = Grid3->Rows();
            Grid3->SetRows(r + 1);
            Grid3->SetTextMatrix(r, 1, banco);
            Grid3->SetTextMatrix(r, 2, Basico::Formato_Moneda(inicio));
            Grid3->SetTextMatrix(r, 3, Basico::Formato_Moneda(movido));
            Grid3->SetTextMatrix(r, 4, comisiones != 0 ? Basico::Formato_Moneda(comisiones) : QString());
            Grid3->SetTextMatrix(r, 5, Basico::Formato_Moneda(inicio + movido - comisiones));
        }
    }
    lblTotFact->setText(Basico::Formato_Moneda(CierreSumaColumna(*Grid1, 4)));
    Label4->setText(Basico::Formato_Moneda(CierreSumaColumna(*Grid2, 4)));
    Label7->setText(Basico::Formato_Moneda(CierreSumaColumna(*Grid3, 5)));
    for (ui::Grid* g : {Grid1, Grid2, Grid3}) g->SetCol(g->Cols() - 1);
    db::Err::Clear();
}

void FrmCierre2::Imprime_Seccion(int& pagina, const QString& titulo, const QString& encabezado, ui::Grid& grid,
                                 QLabel& total) {
    print::PrinterObject& p = print::Printer();
    p.SetCurrentX(1000);
    p.SetFontBold(true);
    p.Print(encabezado);
    p.Print();
    p.SetFontBold(false);
    Basico::Imprime_Grid(pagina, grid, titulo);
    p.SetFontBold(true);
    p.Print();
    const QString linea = QStringLiteral("Total.....: ") + total.text();
    p.SetCurrentX(p.Width() - p.TextWidth(linea) - 800);
    p.Print(linea);
}

void FrmCierre2::Imprime_Cierre() {
    Widget();
    int pagina = 1;
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    int y = 0, m = 0, d = 0;
    const QString dia = Basico::ParseDate(txtFecha->text(), y, m, d)
                            ? QDate(y, m, d).toString(QStringLiteral("dd/MM/yyyy"))
                            : txtFecha->text();
    const QString titulo = QStringLiteral("Garvendo - Cierre día: ") + dia + QStringLiteral(" - Pág. ");
    Basico::Imprime_Titulo(titulo + QString::number(pagina));
    Imprime_Seccion(pagina, titulo, QStringLiteral("Cobros de facturas"), *Grid1, *lblTotFact);
    p.Print();
    p.Print();
    Imprime_Seccion(pagina, titulo, QStringLiteral("Movimientos caja y bancos"), *Grid2, *Label4);
    p.Print();
    p.Print();
    Imprime_Seccion(pagina, titulo, QStringLiteral("Saldos al cierre"), *Grid3, *Label7);
    const bool ok = p.EndDoc();
    for (ui::Grid* g : {Grid1, Grid2, Grid3}) g->SetCol(g->Cols() - 1);
    if (!ok && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
