/*
 * Shows and prints what the cash box and the bank accounts hold now. Entrar builds the window,
 * lays out the grid and fills it; the balances come from the daily closing form, which is asked
 * for today's opening figures and today's sums in one pass over a list of accounts. The results
 * are matched to the accounts by position, so the order of that list must be kept from the query
 * to the grid rows.
 */
#include "money/frmArqueo.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "money/ImpresoraCaja.h"
#include "data/YearlyFiles.h"
#include "money/frmCierre2.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"

#include <QDate>
#include <QFont>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmArqueo, frmArqueo)

namespace {
constexpr int kArqueoAncho = 4800;
}

// The grid and buttons are created later, in Build, so their pointers stay null until then.
FrmArqueo::FrmArqueo() : ui::Form(QStringLiteral("frmArqueo"), true) {}

void FrmArqueo::Build(QWidget* top) {
    SetCaption(QStringLiteral("Saldos actuales"));
    SetSize(5070, 4710);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 135, 135, kArqueoAncho, 3700);
    Command26 = new QPushButton(QStringLiteral("Imprimir"), top);
    Command26->setObjectName(QStringLiteral("Command26"));
    Command26->setFont(tahoma);
    ui::Place(Command26, 1500, 4000, 1600, 500);
    Command7 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFont(tahoma);
    ui::Place(Command7, 3300, 4000, 1600, 500);
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Saldos(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

// The controls are children of the window's widget and go with it; the raw pointers are cleared so
// that none is left dangling.
void FrmArqueo::Unload() {
    Grid = nullptr;
    Command26 = Command7 = nullptr;
}

bool FrmArqueo::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

// Escape closes on release, and only if ReleaseArmedKey accepts it as the key that KeyPress armed.
bool FrmArqueo::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

void FrmArqueo::Entrar() {
    ui::WaitCursor wait;
    // Must come first: Grid is null until Build has run, and Formatea_Grid uses it straight away.
    Widget();
    Formatea_Grid();
    Basico::Centra_Formulario(*this);
    Show();
    Rellena_Saldos();
}

void FrmArqueo::Formatea_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(4);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The widths add up to 4500 of the grid's 4800. The last column has no width and serves to
    // park the current cell out of sight.
    const int anchos[] = {300, kArqueoAncho - 1800, 1200, 0};
    for (int c = 0; c < 4; ++c) Grid->SetColWidth(c, anchos[c]);
    Grid->SetTextMatrix(0, 1, QStringLiteral("Banco"));
    Grid->SetTextMatrix(0, 2, QStringLiteral("Saldo"));
    Grid->SetColAlignment(1, ui::flexAlignLeftCenter);
    Grid->SetColAlignment(2, ui::flexAlignRightCenter);
    Grid->SetCol(3);
}

double FrmArqueo::Devuelve_Saldo_Actual(const QString& Banco) { return Saldos_Actuales({Banco}).value(0); }

// What each account holds now: today's opening, today's money and less
// today's commissions, as today's closing gives it.
QList<double> FrmArqueo::Saldos_Actuales(const QStringList& Bancos, QList<int>* noDisponibles) {
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QList<double> saldos = frmCierre2().Saldos_Iniciales(hoy, Bancos, noDisponibles);
    QList<double> movido, comisiones;
    frmCierre2().Sumas_Dia(hoy, Bancos, movido, comisiones, noDisponibles);
    // An account that opened with 500, moved 120 and was charged 2 holds 618. value() gives 0 for
    // a position the sums lack.
    for (int i = 0; i < saldos.size(); ++i) saldos[i] += movido.value(i) - comisiones.value(i);
    return saldos;
}

void FrmArqueo::Rellena_Saldos() {
    // One heading row plus the cash box, which has its fixed place above the banks. The query loop
    // leaves out a bank named "Caja" so that it is not listed twice.
    Grid->SetRows(2);
    Grid->SetTextMatrix(1, 1, QStringLiteral("Caja"));
    QStringList bancos;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Bancos ORDER BY Nombre"));
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        if (!rs.FieldIsNull(0) && rs.FieldText(0) != QLatin1String("Caja")) bancos << rs.FieldText(0);
    rs.Close();
    base.Close();
    db::Err::Clear();
    // A yearly file that the start-up check kept out of use hides what it
    // holds: the accounts are listed "No disponible", and no balance that
    // lacks it is shown (or printed) as if it were one.
    QList<int> fuera;
    // The cash box goes first in the list, so its balance is at 0 and that of bancos[i] at i + 1.
    // A single year out of use is enough to withhold the balances of the whole list.
    const QList<double> saldos = Saldos_Actuales(QStringList{QStringLiteral("Caja")} + bancos, &fuera);
    const bool sinSaldos = !fuera.isEmpty();
    const QString noDisponible = QStringLiteral("No disponible");
    Grid->SetTextMatrix(1, 2, sinSaldos ? noDisponible : Basico::Formato_Moneda(saldos.value(0)));
    for (int i = 0; i < bancos.size(); ++i) {
        const int r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, 1, bancos[i]);
        Grid->SetTextMatrix(r, 2, sinSaldos ? noDisponible : Basico::Formato_Moneda(saldos.value(i + 1)));
    }
    Grid->SetCol(3);
    if (sinSaldos) {
        FrmCierre2::Avisa_Ficheros_No_Disponibles(
            fuera, QStringLiteral("Los saldos actuales no se muestran sin lo que guarda"));
    }
}

void FrmArqueo::Imprime_Saldos() {
    Widget();
    // The current row is noted before printing, which may move it, and put back afterwards if it
    // is still a row below the heading.
    const int fila = Grid->Row();
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid, Caption());
    if (fila > 0 && fila < Grid->Rows()) Grid->SetRow(fila);
    // The current cell goes to the hidden last column and the selection reaches back to column 1,
    // so the row is marked across its visible columns.
    Grid->SetCol(Grid->Cols() - 1);
    Grid->SetColSel(1);
    // A failed print job is reported only when the printer gives a text for it.
    if (!p.EndDoc() && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
