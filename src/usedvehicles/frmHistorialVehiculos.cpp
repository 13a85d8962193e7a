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
#include "platform/ui/VbColor.h"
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

struct HistVehClase {
    const char* tabla;
    const char* etiqueta;
};
constexpr HistVehClase kHistVehClases[] = {
    {"GralFact", "Fact"}, {"GralAlb", "Alb"}, {"GralReps", "Rep"}, {"GralPres", "Pres"}};

// A stored date in the short form of the user's settings (day/month/year).
QString HistVehFecha(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString s = v.toString();
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : s;
}

}  // namespace frmhistorialvehiculos_cpp

using namespace frmhistorialvehiculos_cpp;

FrmHistorialVehiculos::FrmHistorialVehiculos() : ui::Form(QStringLiteral("frmHistorialVehiculos"), true) {}

void FrmHistorialVehiculos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Historial de Vehículos"));
    SetClientSize(9855, 6105);
    SetMaxButton(false);
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont rotulo(QStringLiteral("Tahoma"));
    rotulo.setPointSizeF(9);
    rotulo.setBold(true);

    auto* label = new QLabel(QStringLiteral("MATRICULA:"), top);
    label->setObjectName(QStringLiteral("Label5"));
    label->setFont(rotulo);
    ui::Place(label, 1680, 390, 1155, 240);
    cmbClientes = new QLineEdit(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    cmbClientes->setMaxLength(50);
    QFont placa(QStringLiteral("Tahoma"));
    placa.setPointSizeF(9.75);
    placa.setBold(true);
    cmbClientes->setFont(placa);
    cmbClientes->installEventFilter(Basico::Filtro_Resalte(top));
    ui::Place(cmbClientes, 2880, 360, 4335, 375);
    label->setBuddy(cmbClientes);

    auto boton = [&](const char* nombre, const QString& texto, int left, int topT, int w, int h) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(QLatin1String(nombre));
        b->setFont(rotulo);
        b->setFocusPolicy(Qt::NoFocus);
        ui::Place(b, left, topT, w, h);
        return b;
    };
    auto* localiza = boton("Command4", QStringLiteral("…"), 7320, 360, 375, 375);
    localiza->setToolTip(QStringLiteral("Localizar Clientes"));
    auto* buscar = boton("Command1", QStringLiteral("Localizar"), 4200, 840, 1590, 510);
    Grid_ = new ui::Grid(top);
    Grid_->setObjectName(QStringLiteral("Grid"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    Grid_->setFont(tahoma);
    Grid_->SetRows(0);
    ui::Place(Grid_, 120, 1560, 9615, 3855);
    auto* imprimir = boton("Command26", QStringLiteral("Imprimir"), 6480, 5520, 1590, 510);
    auto* salir = boton("Command3", QStringLiteral("Salir (Esc)"), 8160, 5520, 1590, 510);

    QObject::connect(buscar, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(imprimir, &QPushButton::clicked, top, [this] { Imprime_Historial(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(localiza, &QPushButton::clicked, top, [] { frmLocVehiculos().Entrar(3); });
}

void FrmHistorialVehiculos::Unload() {
    cmbClientes = nullptr;
    Grid_ = nullptr;
}

void FrmHistorialVehiculos::Prepara_Grid() {
    Grid_->SetRows(2);
    Grid_->SetCols(7);
    Grid_->SetFixedRows(1);
    Grid_->SetFixedCols(1);
    Grid_->Clear();
    static const int anchos[] = {300, 1300, 2800, 2800, 1300, 1200, 0};
    static const char* const titulos[] = {"", "Fecha", "Averia", "Reparación", "Número", "Tipo", ""};
    for (int c = 0; c < 7; ++c) {
        Grid_->SetColWidth(c, anchos[c]);
        Grid_->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid_->SetRow(1);
    Grid_->SetCol(1);
    Grid_->SetColSel(5);
}

void FrmHistorialVehiculos::Localizar() {
    Widget();
    ui::WaitCursor wait;
    Prepara_Grid();
    const QString matricula = cmbClientes->text();
    Grid_->SetRedraw(false);
    // From this year back while the yearly files follow one another; the
    // headers are found by plate through their index, the plate bound as typed.
    for (int ano = QDate::currentDate().year();; --ano) {
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano));
        if (!QFile::exists(ruta)) break;
        db::Err::Clear();
        db::Database base = db::Database::Open(ruta);
        if (!base.IsOpen()) continue;
        for (const HistVehClase& clase : kHistVehClases) {
            db::Err::Clear();
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Fecha, Averia, Reparacion FROM %1 WHERE NSerie = ?")
                    .arg(QLatin1String(clase.tabla)),
                {matricula});
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const int r = Grid_->Rows() - 1;
                Grid_->SetRows(r + 2);
                Grid_->SetRowTexts(r, {QString(), HistVehFecha(rs.Field(1)), rs.FieldText(2), rs.FieldText(3),
                                       rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0)),
                                       QLatin1String(clase.etiqueta)});
                Grid_->SetRow(r);
            }
        }
        base.Close();
    }
    db::Err::Clear();
    Grid_->SetRedraw(true);
    Grid_->SetCol(5);
    Grid_->SetColSel(1);
}

void FrmHistorialVehiculos::Imprime_Historial() {
    Widget();
    print::Fija_Impresora();
    const int fila = Grid_->Row();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid_, Caption(), [this] { Imprime_Matricula(); });
    if (fila >= 0 && fila < Grid_->Rows()) Grid_->SetRow(fila);
    if (Grid_->Cols() > 0) Grid_->SetCol(Grid_->Cols() - 1);
    Grid_->SetColSel(1);
    p.Print();
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmHistorialVehiculos::Imprime_Matricula() {
    print::PrinterObject& p = print::Printer();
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

bool FrmHistorialVehiculos::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Localizar();
        return true;
    }
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    return false;
}
