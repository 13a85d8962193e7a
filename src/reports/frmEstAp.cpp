/*
 * Reads the repair orders of a period from the yearly files into one table, with their count and
 * the sum of their amounts, and prints or exports the result. Entrar lays the window out, sets the
 * default period and starts the first computation; the button reaches Calcula by the same
 * Calcula_Informe. Calcula gathers and sorts its rows before it touches the table, and printing
 * and exporting work from the controls without reading the files again. The window can be closed
 * during a run, and Unload sets the control pointers to null, so the steps that resume after a
 * pause check for that first.
 */
#include "reports/frmEstAp.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "parties/frmLocClientes.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include <algorithm>

GARVENDO_FORM_IMPL(FrmEstAp, frmEstAp)

namespace frmestap_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.colocacion = FrmInforme::Opciones::LlenaArea;
    return o;
}

// Tries the value as a date, then as a date with time. When neither conversion works the result is
// an invalid date, which makes Calcula leave the row out.
QDate Fecha_Orden(const QVariant& v) {
    QDate d = v.toDate();
    if (!d.isValid()) d = v.toDateTime().date();
    return d;
}

}  // namespace frmestap_impl

FrmEstAp::FrmEstAp() : FrmInforme(QStringLiteral("frmEstAp"), frmestap_impl::Marco()) {}

void FrmEstAp::Build(QWidget* top) {
    SetCaption(QStringLiteral("Estadística de vehículos"));
    SetClientSize(11600, 7600);

    // Both panels get only a size here; Coloca gives them their position once the window's size is
    // known.
    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->resize(ui::twips(10200), ui::twips(1000));
    Crea_Periodo(Picture2, QStringLiteral("Fecha &Inicial:"), 60, 60, QStringLiteral("Fecha &Final:"), 3500, 60);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    QObject* resalte = Basico::Filtro_Resalte(top);
    // Makes a label and an editable combo and returns the pair. HazEditable has to come before
    // lineEdit(), which is null on a combo that is not editable. NoInsert keeps typed names out of
    // the list.
    auto combo = [&](const char* nombre, const char* rotulo, int x, int y, int ancho) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), Picture2);
        ui::Place(l, x, y + 40, 1300, 285);
        auto* c = new QComboBox(Picture2);
        c->setObjectName(QLatin1String(nombre));
        ui::HazEditable(c);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->installEventFilter(resalte);
        c->lineEdit()->installEventFilter(resalte);
        ui::Place(c, x + 1300, y, ancho, 330);
        l->setBuddy(c);
        return std::make_pair(l, c);
    };
    cmbTecnico = combo("cmbTecnico", "&Técnico:", 60, 540, 3000).second;
    auto cliente = combo("cmbClientes", "Cl&iente:", 4800, 540, 3400);
    Label5 = cliente.first;
    Label5->setObjectName(QStringLiteral("Label5"));
    cmbClientes = cliente.second;
    Command4 = new QPushButton(QStringLiteral("?"), Picture2);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    Command4->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command4, 9540, 540, 360, 330);
    Command1 = new QPushButton(QStringLiteral("C&alcular"), Picture2);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular la estadística (Intro)"));
    ui::Place(Command1, 7400, 40, 1500, 400);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1200, 11360, 5000);

    Picture3 = new QWidget(top);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->resize(ui::twips(8400), ui::twips(800));
    auto total = [&](const char* rotulo, const char* nombre, int y) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), Picture3);
        ui::Place(l, 0, y, 1700, 285);
        auto* v = new QLabel(Picture3);
        v->setObjectName(QLatin1String(nombre));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::Place(v, 1700, y, 1500, 285);
        return v;
    };
    lblCantidad = total("Total vehículos:", "lblCantidad", 60);
    lblTotBase = total("Total Base:", "lblTotBase", 420);
    Command2 = Crea_Boton(Picture3, "Command2", "&Exportar", "Exportar la estadística", 3500, 60, 1500, 600);
    Command26 = Crea_Boton(Picture3, "Command26", "Im&primir", "Imprimir la estadística", 5100, 60, 1500, 600);
    Command3 = Crea_Boton(Picture3, "Command3", "Salir (Esc)", "Cerrar la ventana (Esc)", 6700, 60, 1500, 600);

    // The connections take `top` as their context, so they end when that widget is destroyed.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Informe(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Localiza_Cliente(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });

    // A client chosen in the locator goes into the client box.
    frmLocClientes().Registra_Mision(kMisionClientes, [this](const FrmLocClientes::Elegido& c) {
        // The locator keeps this callback beyond the life of the window, hence the test before
        // touching the box. It only fills in the name; the table keeps its old result until the
        // next computation.
        if (!IsLoaded() || !cmbClientes) return;
        cmbClientes->setEditText(c.nombre);
        Show();
        cmbClientes->setFocus();
    });
}

void FrmEstAp::Unload() {
    FrmInforme::Unload();
    Picture2 = Picture3 = nullptr;
    cmbTecnico = cmbClientes = nullptr;
    Label5 = lblCantidad = lblTotBase = nullptr;
    Command4 = Command1 = Command2 = Command26 = Command3 = nullptr;
    Grid = nullptr;
}

// Coloca must run before Prepara_Grid, which derives a column width from the grid's final width.
// Cede returns false when the window was closed meanwhile, and then nothing may be computed.
void FrmEstAp::Entrar() {
    Widget();
    Periodo_Defecto();
    Show();
    Coloca();
    Prepara_Grid();
    txtFechaIni->setFocus();
    if (!Cede()) return;
    Calcula_Informe();
}

void FrmEstAp::Coloca() {
    Llena_Area();
    QWidget* top = Widget();
    const int ancho = ui::toTwips(top->width());
    const int alto = ui::toTwips(top->height());
    // Centres the criteria panel: in a window 11600 wide, the 10200 panel starts at 700. The lower
    // limit of 0 keeps its left edge visible in a narrower one.
    Picture2->move(ui::twips(std::max(0, (ancho - ui::toTwips(Picture2->width())) / 2)), ui::twips(60));
    const int izq = ui::toTwips(Grid->x());
    // The grid takes the height left between its top and the totals panel. With a height of 7600,
    // the grid at 1200 and a panel of 800, it gets 5300; the panel then starts at 6700 and ends
    // 100 above the bottom.
    const int altoGrid = std::max(600, alto - ui::toTwips(Grid->y()) - ui::toTwips(Picture3->height()) - 300);
    Grid->resize(ui::twips(std::max(2000, ancho - 2 * izq)), ui::twips(altoGrid));
    Picture3->move(ui::twips(std::max(0, ancho - ui::toTwips(Picture3->width()) - 300)),
                   ui::twips(ui::toTwips(Grid->y()) + altoGrid + 200));
}

void FrmEstAp::Prepara_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(7);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The repair text takes the width the other columns leave, with 300 to spare besides the 300
    // of the fixed column: a grid of 11360 gives it 3760. The seventh column has no width and no
    // title.
    const int reparacion = std::max(1000, ui::toTwips(Grid->width()) - 600 - 1200 - 1200 - 3100 - 1500);
    const int anchos[] = {300, 1200, 1200, reparacion, 3100, 1500, 0};
    const char* const titulos[] = {"", "Nº Rep.:", "Fecha:", "Reparacion", "Fam/Modelo", "Importe(Base)", ""};
    for (int c = 0; c < 7; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

void FrmEstAp::Localiza_Cliente() {
    // The mission number must be the one registered in Build, as it ties the locator's answer to
    // that callback.
    frmLocClientes().Entrar(QStringLiteral("Nombre"), kMisionClientes, true);
}

void FrmEstAp::Calcula_Informe() { Ejecuta_Calculo(false); }

void FrmEstAp::Calcula() {
    ui::WaitCursor espera;
    // A box without a valid date leaves that end open: from the oldest
    // yearly file, or up to today.
    QDate inicio, fin;
    if (!Lee_Fecha(txtFechaIni->text(), inicio)) inicio = QDate(Basico::Devuelve_Primer_Ano(), 1, 1);
    if (!Lee_Fecha(txtFechaFin->text(), fin)) fin = QDate::currentDate();
    QString sql = QStringLiteral("SELECT Numero, Fecha, Tipo, Modelo, Reparacion, Importe FROM GralReps "
                                 "WHERE Fecha >= ? AND Fecha < ?");
    // The end is exclusive and one day later, so an order stamped 18:30 on the last day still
    // counts. The values must follow the order of the question marks: dates, technician, client.
    QVariantList params{inicio, fin.addDays(1)};
    if (!cmbTecnico->currentText().isEmpty()) {
        sql += QStringLiteral(" AND Tecnico = ?");
        params << cmbTecnico->currentText();
    }
    if (!cmbClientes->currentText().isEmpty()) {
        sql += QStringLiteral(" AND Cliente = ?");
        params << cmbClientes->currentText();
    }

    struct Fila {
        qint64 numero;
        QDate fecha;
        QString reparacion, familia, modelo;
        // Stays an invalid QVariant for a Null amount, so that the row shows an empty cell instead
        // of a zero.
        QVariant importe;
    };
    QVector<Fila> filas;
    // A period whose start year is after its end year reads no file and ends as an empty table
    // with zero totals.
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        db::Database base = db::Database::Open(f.path);
        // A file that does not open is passed over, and the error is cleared below before the next
        // one.
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(sql, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const QDate fecha = frmestap_impl::Fecha_Orden(rs.Field(1));
                if (!fecha.isValid()) continue;
                const QVariant importe = rs.Field(5);
                // The values follow the order of Fila's fields, not that of the SELECT: column 4
                // is the repair text, 2 the type and 3 the model.
                filas.append({rs.FieldLong(0), fecha, rs.FieldText(4), rs.FieldText(2), rs.FieldText(3),
                              importe.isNull() ? QVariant() : QVariant(importe.toDouble())});
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
        // Unload has already set Grid and the labels to null in that case, so the run must end
        // before the filling below.
        if (!Cede()) return;   // the window was closed meanwhile
    }
    // Newest first; within a day, the highest number first.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        // Needed because the rows arrive file by file, in no requested order. Number 12 of 5 March
        // comes before number 9 of the same day, and both before number 40 of 4 March.
        return a.fecha != b.fecha ? a.fecha > b.fecha : a.numero > b.numero;
    });

    // The currency is fixed at "1" here, not taken from Numero_Moneda() as in FrmEstArts, and one
    // format serves both the rows and the total.
    const Formato_Importe fmt(QStringLiteral("1"), false);

    double suma = 0;
    Grid->SetRedraw(false);
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        const QString fam = f.familia + QStringLiteral(" / ") + f.modelo;
        Grid->SetRowTexts(i + 1,
                          {QString::number(f.numero), f.fecha.toString(QStringLiteral("dd/MM/yyyy")), f.reparacion,
                           fam, f.importe.isNull() ? QString() : fmt(f.importe.toDouble())},
                          1);
        // Adds the stored amounts, not the formatted texts. A row without an amount adds nothing
        // here but still counts in lblCantidad.
        if (!f.importe.isNull()) suma += f.importe.toDouble();
    }
    Grid->SetRedraw(true);
    Grid->SetCol(5);
    lblCantidad->setText(Basico::Numero_SQL(double(filas.size())));
    lblTotBase->setText(fmt(suma));
}

void FrmEstAp::Imprime_Informe() {
    if (!IsLoaded()) return;
    ui::WaitCursor espera;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        Imprime_Criterios();
        const int fila = Grid->Row();
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        // If the window was closed during the printing, Grid is null and the totals are left out.
        if (!IsLoaded()) return;
        // Puts the user's row back if the table still has it, then selects it from the last column
        // to column 1.
        if (fila < Grid->Rows()) Grid->SetRow(fila);
        Grid->SetCol(Grid->Cols() - 1);
        Grid->SetColSel(1);
        print::Printer().Print();
        Imprime_Derecha(QStringLiteral("Total vehículos: ") + lblCantidad->text());
        print::Printer().Print();
        Imprime_Derecha(QStringLiteral("Total Base: ") + lblTotBase->text());
    });
}

void FrmEstAp::Imprime_Criterios() {
    print::PrinterObject& p = print::Printer();
    if (!cmbTecnico->currentText().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Técnico: "), cmbTecnico->currentText(), 1000, p.CurrentY());
    p.Print();
    // Both dates are printed at this one height to share a line. The Print calls outside the
    // conditions keep the spacing the same when a name is empty.
    const double y = p.CurrentY();
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicial: "), txtFechaIni->text(), 1000, y);
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Final: "), txtFechaFin->text(), 6000, y);
    p.Print();
    if (!cmbClientes->currentText().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Cliente: "), cmbClientes->currentText(), 1000, p.CurrentY());
    p.Print();
    p.Print();
}

void FrmEstAp::Exporta_Informe() {
    // Calcula yields between files, so a click can arrive in the middle of a run; it is ignored
    // then. Only the table is handed over, not the two totals.
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
