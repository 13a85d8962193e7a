/*
 * Searches the yearly databases for the documents whose NSerie equals the typed plate and lists
 * them in a grid that can be printed. Localizar resets the grid through Prepara_Grid, then goes
 * back year by year and queries four tables in each file, adding one row per document found.
 * Imprime_Historial prints what the grid holds and passes Imprime_Matricula as the step that adds
 * the plate line.
 */
#include "usedvehicles/frmHistorialVehiculos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "usedvehicles/frmLocVehiculos.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmHistorialVehiculos, frmHistorialVehiculos)

namespace frmhistorialvehiculos_cpp {

// tabla goes into the text of the query and etiqueta into the Tipo column.
struct HistVehClase {
    const char* tabla;
    const char* etiqueta;
};
// The order here is also the order of the rows within one year.
constexpr HistVehClase kHistVehClases[] = {
    {"GralFact", "Fact"}, {"GralAlb", "Alb"}, {"GralReps", "Rep"}, {"GralPres", "Pres"}};

// A stored date in the short form of the user's settings (day/month/year).
QString HistVehFecha(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // For a date kept as text the first ten characters are read as ISO: "2023-04-05 10:30:00"
    // gives "05/04/2023". Text that is no such date is shown unchanged.
    const QString s = v.toString();
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : s;
}

}  // namespace frmhistorialvehiculos_cpp

using namespace frmhistorialvehiculos_cpp;

FrmHistorialVehiculos::FrmHistorialVehiculos() : Localizador(QStringLiteral("frmHistorialVehiculos"), true) {
    Acepta_Con_F6(false);
}

void FrmHistorialVehiculos::Load() { Basico::Centra_Formulario(*this); }

void FrmHistorialVehiculos::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Historial de Vehículos"));
    SetClientSize(9855, 6105);
    SetMaxButton(false);
    Pinta_Fondo(0xFFC0C0);

    cmbClientes = Casilla_Filtro(QStringLiteral("cmbClientes"), 2880, 360, 4335, 375);
    cmbClientes->setMaxLength(50);
    QFont placa(QStringLiteral("Tahoma"));
    placa.setPointSizeF(9.75);
    placa.setBold(true);
    cmbClientes->setFont(placa);
    Rotulo(QStringLiteral("MATRICULA:"), cmbClientes, 1560, 390, 1290, 240)->setObjectName(QStringLiteral("Label5"));

    Botones_Sin_Foco();
    auto* localiza = Boton(QStringLiteral("Command4"), QStringLiteral("…"), 7320, 360, nullptr, 375, 375);
    localiza->setToolTip(QStringLiteral("Localizar Clientes"));
    auto* buscar = Boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), 4200, 840);
    // The grid selects cell by cell.
    Crea_Grid(120, 1560, 9615, 3855, false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    grid_->setFont(tahoma);
    grid_->SetRows(0);
    auto* imprimir = Boton(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6480, 5520);
    auto* salir = Boton(QStringLiteral("Command3"), QStringLiteral("Salir (Esc)"), 8160, 5520);

    QObject::connect(buscar, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(imprimir, &QPushButton::clicked, top, [this] { Imprime_Historial(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(localiza, &QPushButton::clicked, top, [] { frmLocVehiculos().Entrar(3); });
    Cadena({cmbClientes});
}

// grid_ is inherited, but Build creates the grid, so it is reset here along with the plate box.
void FrmHistorialVehiculos::Unload() {
    cmbClientes = nullptr;
    grid_ = nullptr;
}

// Leaves a header and one blank row, which Localizar fills first. Column 0 is a narrow fixed
// margin and column 6 has width 0 and no title, so five columns carry data.
void FrmHistorialVehiculos::Prepara_Grid() {
    grid_->SetRows(2);
    grid_->SetCols(7);
    grid_->SetFixedRows(1);
    grid_->SetFixedCols(1);
    grid_->Clear();
    static const int anchos[] = {300, 1300, 2800, 2800, 1300, 1200, 0};
    static const char* const titulos[] = {"", "Fecha", "Averia", "Reparación", "Número", "Tipo", ""};
    for (int c = 0; c < 7; ++c) {
        grid_->SetColWidth(c, anchos[c]);
        grid_->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    grid_->SetRow(1);
    grid_->SetCol(1);
    grid_->SetColSel(5);
}

void FrmHistorialVehiculos::Localizar() {
    Widget();
    ui::WaitCursor wait;
    Prepara_Grid();
    const QString matricula = cmbClientes->text();
    grid_->SetRedraw(false);
    // From this year back while the yearly files follow one another; the
    // headers are found by plate through their index, the plate bound as typed.
    for (int ano = QDate::currentDate().year();; --ano) {
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano));
        // The only exit of the loop: the first missing year ends the search, and files older than
        // a gap are not read. A file that exists but does not open is skipped.
        if (!QFile::exists(ruta)) break;
        db::Err::Clear();
        db::Database base = db::Database::Open(ruta);
        if (!base.IsOpen()) continue;
        for (const HistVehClase& clase : kHistVehClases) {
            db::Err::Clear();
            // A table name cannot be bound as a parameter, so it is inserted with arg and comes
            // from kHistVehClases alone. If the recordset does not open, the row loop is passed
            // over and the next table follows.
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Fecha, Averia, Reparacion FROM %1 WHERE NSerie = ?")
                    .arg(QLatin1String(clase.tabla)),
                {matricula});
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                // The last row is kept blank as the next one to fill. At the first hit Rows() is
                // 2, so r is 1: the grid grows to 3 rows, row 1 is filled and row 2 is the new
                // blank one.
                const int r = grid_->Rows() - 1;
                grid_->SetRows(r + 2);
                grid_->SetRowTexts(r, {QString(), HistVehFecha(rs.Field(1)), rs.FieldText(2), rs.FieldText(3),
                                       rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0)),
                                       QLatin1String(clase.etiqueta)});
                grid_->SetRow(r);
            }
        }
        base.Close();
    }
    db::Err::Clear();
    grid_->SetRedraw(true);
    // Marks columns 5 back to 1 on the row of the last hit, or on row 1 when nothing was found.
    grid_->SetCol(5);
    grid_->SetColSel(1);
}

void FrmHistorialVehiculos::Imprime_Historial() {
    Widget();
    print::Fija_Impresora();
    // Noted before printing and put back afterwards, so the same row is current again when the
    // list is done.
    const int fila = grid_->Row();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*grid_, Caption(), [this] { Imprime_Matricula(); });
    if (fila >= 0 && fila < grid_->Rows()) grid_->SetRow(fila);
    if (grid_->Cols() > 0) grid_->SetCol(grid_->Cols() - 1);
    grid_->SetColSel(1);
    p.Print();
    // EndDoc can return false with no error text; then nothing is reported.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmHistorialVehiculos::Imprime_Matricula() {
    print::PrinterObject& p = print::Printer();
    // Printing the plate moves CurrentY down. Going back to y makes the two empty lines count from
    // the top of the plate's own line, so the output goes on two lines below y, not three.
    const double y = p.CurrentY();
    p.SetCurrentX(1000);
    p.Print(QStringLiteral("Matricula: ") + cmbClientes->text());
    p.SetFontBold(false);
    p.SetCurrentY(y);
    p.Print();
    p.Print();
}

bool FrmHistorialVehiculos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return false;
}
