/*
 * Drives a window where pending delivery notes and repair orders are picked by date, party and
 * series, then moved to a second list to be grouped into invoices. Entrar fixes the side in
 * Corrector (1 for customers, otherwise suppliers), and Load fills the filters and runs the first
 * listing. Lista reads the yearly databases into Grid1, and the moving methods carry rows between
 * Grid1 and Grid2, which share one nine-column layout recorded in matricula_. Two flags guard the
 * flow: listando_ keeps a listing from starting inside another or while the filters are filled,
 * and boAgrupando blocks refreshing, moving rows, keys and closing during a run.
 */
#include "flows/frmFactSer.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/MonedaActiva.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

GARVENDO_FORM_IMPL(FrmFactSer, frmFactSer)

namespace factser {

QString VentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }
QString OpcionesPath() { return Basico::Ruta_Fichero(QStringLiteral("frmFactSer.ini")); }

// An invalid QDate stands for both kinds of failure: text that ParseDate rejects, and numbers that
// form no real day, such as 30 February. Callers therefore need only test isValid().
QDate FechaCaja(const QString& t) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(t.trimmed(), y, m, d)) return {};
    return QDate(y, m, d);
}

// Decimals of the article amounts of currency 1, read once per listing.
int DecimalesListado() {
    // The decimals are counted from a formatted zero: "0.00" has 4 characters with the point at
    // index 1, so 4 - 1 - 1 gives 2. Text without a point gives 0, and a null string falls back to
    // 2.
    const QString cero = Basico::Formato_Moneda(0);
    db::Err::Clear();
    if (cero.isNull()) return 2;
    const qsizetype punto = cero.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(cero.size() - punto - 1);
}

// The kind letter ("A" delivery note, "R" repair order) shows under its
// heading in the list of pending documents.
const int kAnchos1[] = {300, 1000, 600, 1300, 4100, 1300, 1300, 1300, 1300};
// The lower list gives the kind letter a width of 0. Its text is still copied with the row, so the
// letter shows again if the document goes back up. The entry for column 4 is not the final width,
// since Cabeceras works that one out from the grid's own width.
const int kAnchos2[] = {300, 1300, 0, 1300, 4100, 1300, 1300, 1300, 1300};

}  // namespace factser

using namespace factser;

FrmFactSer::FrmFactSer() : ui::Form(QStringLiteral("frmFactSer"), true) {}

// A document counts as part of the batch only if number, year, type and series all match, as the
// same number can occur in another year or series. Outside a run the answer is false, whatever
// propias_ still holds.
bool FrmFactSer::Factura_Del_Lote(const QString& tipo, const QString& serie, int ano, long numero) const {
    if (!boAgrupando) return false;
    for (const Propia& p : propias_)
        if (p.numero == numero && p.ano == ano && p.tipo == tipo && p.serie == serie) return true;
    return false;
}

// Asking for the side already loaded just shows the window again. Asking for the other side closes
// it first so that it loads afresh, except during a run: then the current window is shown and
// Corrector stays as it was.
void FrmFactSer::Entrar(int Corrector_Entrada) {
    ui::WaitCursor wait;
    if (IsLoaded() && Corrector_Entrada != Corrector) {
        // The lists and combos belong to the side the window was loaded for.
        if (boAgrupando) {
            Show();
            return;
        }
        Close();
    }
    // Set before Show, because the party list, the headings and the choice of tables all depend on
    // it while the window loads.
    Corrector = Corrector_Entrada;
    Show();
}

// ------------------------------------------------------------------ window

void FrmFactSer::Build(QWidget* top) {
    SetCaption(QStringLiteral("Agrupación de documentos"));
    auto* resalte = Basico::Filtro_Resalte(top);
    auto etiqueta = [&](const QString& t, int x, int y, int w, QWidget* buddy) {
        auto* l = new QLabel(t, top);
        ui::Place(l, x, y, w, 300);
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    auto boton = [&](const char* name, const QString& t, const QString& tip, int x, int y, int w) {
        auto* b = new QPushButton(t, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        ui::Place(b, x, y, w, 400);
        return b;
    };
    auto caja = [&](const char* name, int x, int y, int w) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        // Ten characters are exactly what a dd/MM/yyyy date takes.
        e->setMaxLength(10);
        e->installEventFilter(resalte);
        ui::Place(e, x, y, w, 330);
        return e;
    };

    txtFechaIni = caja("txtFechaIni", 1500, 120, 1300);
    etiqueta(QStringLiteral("Fecha Inicial:"), 120, 150, 1350, txtFechaIni);
    Picture6 = boton("Picture6", QStringLiteral("..."), QStringLiteral("Insertar Fecha"), 2850, 120, 400);
    txtFechaFin = caja("txtFechaFin", 4650, 120, 1300);
    etiqueta(QStringLiteral("Fecha Final:"), 3400, 150, 1200, txtFechaFin);
    Picture3 = boton("Picture3", QStringLiteral("..."), QStringLiteral("Insertar Fecha"), 6000, 120, 400);

    cmbClientes = new QComboBox(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    // Text typed by hand filters the listing but is not added to the names read from the database.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    cmbClientes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbClientes->installEventFilter(resalte);
    ui::Place(cmbClientes, 1500, 540, 4900, 330);
    Label3 = etiqueta(QStringLiteral("&Cliente:"), 120, 570, 1350, cmbClientes);
    Label3->setObjectName(QStringLiteral("Label3"));

    cmbSerie = new QComboBox(top);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    cmbSerie->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::Place(cmbSerie, 7400, 540, 1500, 330);
    Label5 = etiqueta(QStringLiteral("&Serie:"), 6600, 570, 750, cmbSerie);
    Label5->setObjectName(QStringLiteral("Label5"));

    Check1 = new QCheckBox(QStringLiteral("Mostrar matrícula"), top);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::Place(Check1, 9200, 540, 2400, 330);

    auto* grupo = new QButtonGroup(top);
    const char* const opciones[] = {"&Desglosar según documento de procedencia", "&Agrupar conceptos"};
    for (int i = 0; i < 2; ++i) {
        opDesglose[i] = new QRadioButton(QString::fromUtf8(opciones[i]), top);
        opDesglose[i]->setObjectName(QStringLiteral("opDesglose%1").arg(i));
        // The button ids match the indexes of opDesglose. The group also makes the two options
        // exclusive.
        grupo->addButton(opDesglose[i], i);
        ui::Place(opDesglose[i], 120 + i * 4600, 960, 4500, 330);
    }
    const char* const mostrar[] = {"Especificar &número", "Especificar &fecha",  "Especificar &matrícula",
                                   "Especificar m&arca",  "Especificar m&odelo", "Especificar &tipo",
                                   "Detallar conceptos"};
    for (int i = 0; i < 7; ++i) {
        chMostrar[i] = new QCheckBox(QString::fromUtf8(mostrar[i]), top);
        chMostrar[i]->setObjectName(QStringLiteral("chMostrar%1").arg(i));
        // Four boxes to a row: number 5 falls in the second column of the second row, at x = 120 +
        // 2900 = 3020 and y = 1320 + 340 = 1660.
        ui::Place(chMostrar[i], 120 + (i % 4) * 2900, 1320 + (i / 4) * 340, 2850, 330);
    }

    auto rejilla = [&](const char* name, int y) {
        auto* g = new ui::Grid(top);
        g->setObjectName(QLatin1String(name));
        g->SetSelectionMode(ui::flexSelectionByRow);
        ui::Place(g, 120, y, 11600, 2700);
        return g;
    };
    etiqueta(QStringLiteral("Albaranes y Reparaciones pendientes de Facturar:"), 120, 2100, 6000, nullptr);
    Grid1 = rejilla("Grid1", 2400);
    Command4 = boton("Command4", QStringLiteral("Todos &Abajo"), QStringLiteral("Pasar todos los documentos abajo"), 1200, 5200, 1600);
    Picture2 = boton("Picture2", QStringLiteral("▼"), QStringLiteral("Pasar el documento seleccionado abajo"), 3600, 5200, 600);
    Picture1 = boton("Picture1", QStringLiteral("▲"), QStringLiteral("Pasar el documento seleccionado arriba"), 4700, 5200, 600);
    Command3 = boton("Command3", QStringLiteral("Todos &Arriba"), QStringLiteral("Pasar todos los documentos arriba"), 6000, 5200, 1600);
    Command5 = boton("Command5", QStringLiteral("Actualizar"), QStringLiteral("Actualizar la lista de pendientes (Intro)"), 8200, 5200, 1600);
    etiqueta(QStringLiteral("Albaranes o Reparaciones a Facturar:"), 120, 5700, 6000, nullptr);
    Grid2 = rejilla("Grid2", 6000);
    Command1 = boton("Command1", QStringLiteral("Facturar"), QStringLiteral("Agrupar en facturas los documentos de abajo"), 8300, 8820, 1600);
    command2 = boton("command2", QStringLiteral("Salir (Esc)"), QStringLiteral("Salir"), 10050, 8820, 1600);

    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    QObject::connect(Picture3, &QPushButton::clicked, top,
                     [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
    // Emptying the box lists every party again at once, while typing a name waits for Enter or the
    // refresh button, which avoids a query per keystroke. The listando_ test matters because
    // filling the combo in Rellena_Clientes_Proveedores also changes its text.
    QObject::connect(cmbClientes, &QComboBox::editTextChanged, top, [this](const QString& t) {
        if (t.isEmpty() && !listando_ && !boAgrupando) {
            if (Check1->isChecked()) Lista_Pendientes_Matricula();
            else Lista_Pendientes();
        }
    });
    // The lists always show the layout that the run will read.
    QObject::connect(Check1, &QCheckBox::toggled, top, [this] {
        if (!listando_ && !boAgrupando) Refresca_Pendientes();
    });
    // idClicked is raised by clicks and not by setChecked, which is why Lee_Opciones has to call
    // Habilita_Opciones itself after restoring the choice.
    QObject::connect(grupo, &QButtonGroup::idClicked, top, [this] { Habilita_Opciones(); });
    QObject::connect(Grid1, &ui::Grid::DblClick, top, [this] { Baja_Linea(); });
    QObject::connect(Grid2, &ui::Grid::DblClick, top, [this] { Sube_Linea(); });
    QObject::connect(Picture2, &QPushButton::clicked, top, [this] { Baja_Linea(); });
    QObject::connect(Picture1, &QPushButton::clicked, top, [this] { Sube_Linea(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Todos_Abajo(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Todos_Arriba(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Refresca_Pendientes(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Agrupa(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] {
        Graba_Mostrar_Matricula();
        Close();
    });
    SetSize(12000, 9900);
}

void FrmFactSer::Load() {
    ui::WaitCursor wait;
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(hoy.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    // Restoring Check1 and blanking the customer box raise the signals connected in Build. With
    // the flag up they start no listing while the combos are half filled. It must come down again
    // before the first listing, because Lista returns at once while it is set.
    listando_ = true;
    Lee_Mostrar_Matricula();
    Lee_Opciones();
    Rellena_Clientes_Proveedores();
    Rellena_Series();
    listando_ = false;
    Basico::Centra_Formulario(*this);
    if (Check1->isChecked()) Lista_Pendientes_Matricula();
    else Lista_Pendientes();
}

void FrmFactSer::Activate() {
    if (cmbClientes && !boAgrupando) cmbClientes->setFocus();
}

bool FrmFactSer::QueryUnload() {
    // A run in progress keeps its window until it ends.
    return !boAgrupando;
}

// Escape and Enter act on release, in KeyUp; the press only arms the key. A release whose press
// was not armed here, such as that of an Enter that closed a message box, is then ignored.
bool FrmFactSer::KeyPress(int key, Qt::KeyboardModifiers) {
    if (boAgrupando) return true;
    ArmKey(key);
    if (key == Qt::Key_Escape) return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // With the drop-down open, Enter belongs to the combo, which uses it to choose the
        // highlighted name.
        if (cmbClientes->view() && cmbClientes->view()->isVisible()) return false;
        // Enter on a button presses it (a button of a child window takes no
        // Enter of its own); anywhere else its release refreshes the list.
        if (auto* boton = qobject_cast<QPushButton*>(Widget()->focusWidget())) {
            // Disarmed before the click, so that the release of the same Enter does not also
            // refresh the lists after the button has done its work.
            ReleaseArmedKey(key);
            boton->click();
        }
        return true;
    }
    return false;
}

bool FrmFactSer::KeyUp(int key, Qt::KeyboardModifiers) {
    if (boAgrupando) return true;
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Refresca_Pendientes();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ options

void FrmFactSer::Habilita_Opciones() {
    // The boxes say what to print for each source document, so they apply only to the first
    // option. Disabling them leaves their ticks untouched, and Graba_Opciones stores those ticks
    // even while the boxes are disabled.
    const bool desglose = opDesglose[0]->isChecked();
    for (auto& c : chMostrar) c->setEnabled(desglose);
}

// Without a readable file the defaults are the breakdown by document with every box ticked.
// Otherwise the first line holds the breakdown option and the next seven hold the boxes in index
// order.
void FrmFactSer::Lee_Opciones() {
    QStringList lineas;
    if (!files::ReadLines(OpcionesPath(), lineas)) {
        opDesglose[0]->setChecked(true);
        for (auto& c : chMostrar) c->setChecked(true);
    } else {
        // Lines beyond the end of the file count as 0. A file with the single line "1" selects the
        // breakdown and leaves all seven boxes clear.
        auto valor = [&lineas](int i) { return i < lineas.size() ? int(Basico::Val(lineas[i].trimmed())) : 0; };
        opDesglose[valor(0) == 1 ? 0 : 1]->setChecked(true);
        for (int i = 0; i < 7; ++i) chMostrar[i]->setChecked(valor(i + 1) != 0);
    }
    Habilita_Opciones();
}

void FrmFactSer::Graba_Opciones() {
    QStringList lineas;
    // The order of the lines has to stay the one Lee_Opciones reads by position: the option first,
    // then chMostrar 0 to 6.
    lineas << QString::number(opDesglose[0]->isChecked() ? 1 : 0);
    for (auto& c : chMostrar) lineas << QString::number(c->isChecked() ? 1 : 0);
    if (!files::WriteLines(OpcionesPath(), lineas))
        ui::MsgBox(QStringLiteral("No se han podido guardar las opciones en frmFactSer.ini."), ui::vbExclamation,
                   QStringLiteral("Atención"));
}

void FrmFactSer::Lee_Mostrar_Matricula() {
    db::Database base = db::Database::Open(VentasPath());
    const QVariant v = base.IsOpen() ? base.Scalar(QStringLiteral("SELECT Valor FROM Variables WHERE Variable = ?"),
                                                   {QStringLiteral("MostrarConcepto")})
                                     : QVariant();
    base.Close();
    db::Err::Clear();
    // A database that does not open, a missing row and a null value all end as an unticked box;
    // none of them is reported.
    Check1->setChecked(!v.isNull() && v.isValid() && v.toLongLong() != 0);
    matricula_ = Check1->isChecked();
}

void FrmFactSer::Graba_Mostrar_Matricula() {
    // The value goes in through an UPDATE, so the row MostrarConcepto has to exist already in
    // Variables for the choice to be kept.
    if (!Check1) return;
    db::Database base = db::Database::Open(VentasPath());
    if (base.IsOpen())
        base.Execute(QStringLiteral("UPDATE Variables SET Valor = ? WHERE Variable = ?"),
                     {Check1->isChecked() ? 1 : 0, QStringLiteral("MostrarConcepto")});
    base.Close();
    db::Err::Clear();
}

void FrmFactSer::Rellena_Series() {
    cmbSerie->clear();
    int defecto = -1;
    db::Database base = db::Database::Open(VentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            cmbSerie->addItem(rs.FieldText(0));
            // Should several series be marked as default, the last in alphabetical order wins.
            if (!rs.FieldIsNull(1) && rs.FieldDouble(1) == 1) defecto = cmbSerie->count() - 1;
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // With no default marked, the combo stays on its first series, which Qt selects when the first
    // item is added.
    if (defecto >= 0) cmbSerie->setCurrentIndex(defecto);
    // Choosing makes sense only from two series up. Lista applies the same limit of 2 before
    // filtering by series, so a hidden combo has no effect on the listing; both tests must change
    // together.
    const bool visible = cmbSerie->count() >= 2;
    cmbSerie->setVisible(visible);
    Label5->setVisible(visible);
}

void FrmFactSer::Rellena_Clientes_Proveedores() {
    QStringList nombres;
    const bool compras = Corrector != 1;
    db::Database base = db::Database::Open(VentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(compras ? QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")
                                                      : QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) nombres << rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    cmbClientes->clear();
    cmbClientes->addItems(nombres);
    // Adding the items makes the first name current. Without blanking the text, the first listing
    // would be limited to that party instead of showing them all.
    cmbClientes->setEditText(QString());
    Label3->setText(compras ? QStringLiteral("Proveedor: ") : QStringLiteral("&Cliente:"));
}

bool FrmFactSer::Comprueba_Fechas() {
    auto falla = [](QLineEdit* foco, const QString& texto) {
        foco->setFocus();
        ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    };
    const QDate ini = FechaCaja(txtFechaIni->text());
    if (!ini.isValid()) return falla(txtFechaIni, QStringLiteral("La fecha inicial no es válida."));
    const QDate fin = FechaCaja(txtFechaFin->text());
    if (!fin.isValid()) return falla(txtFechaFin, QStringLiteral("La fecha final no es válida."));
    // Equal dates pass, so a single day can be listed.
    if (fin < ini) return falla(txtFechaIni, QStringLiteral("La fecha inicial es mayor que la final."));
    return true;
}

// ------------------------------------------------------------------ lists

void FrmFactSer::Refresca_Pendientes() {
    Widget();
    if (boAgrupando) return;
    txtFechaIni->setFocus();
    // Wrong dates leave both lists as they were. With good ones the listing starts from scratch
    // and also empties the lower list, so documents already moved down return to the upper one if
    // they still meet the filters.
    if (Comprueba_Fechas()) {
        if (Check1->isChecked()) Lista_Pendientes_Matricula();
        else Lista_Pendientes();
    }
    cmbClientes->setFocus();
}

// Kind letter and total keep columns 2 and 5 in both layouts, while the number moves from 1 to 6,
// the date from 3 to 7 and the party from 4 to 8. Code that reads the grids must therefore look at
// matricula_ first.
void FrmFactSer::Cabeceras(bool matricula) {
    const QString parte = Corrector == 1 ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    const QStringList estandar{QString(), QStringLiteral("Número"), QStringLiteral("Tipo"), QStringLiteral("Fecha"), parte,
                               QStringLiteral("Total"), QString(), QString(), QString()};
    const QStringList vehiculo{QString(), QStringLiteral("Marca"), QStringLiteral("Tipo"), QStringLiteral("Modelo"),
                               QStringLiteral("Matrícula"), QStringLiteral("Total"), QStringLiteral("Número"),
                               QStringLiteral("Fecha"), parte};
    for (ui::Grid* g : {Grid1.data(), Grid2.data()}) {
        // Dropping to zero rows clears both grids, not just the one about to be filled. The two
        // must share a layout because rows are copied between them column by column.
        g->SetRows(0);
        g->SetCols(9);
        g->SetRows(1);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        // Without the vehicle's columns, the last three hold nothing and
        // are not shown; the party's column (the plate's) takes what the
        // others leave, and the last one what the scroll bar leaves.
        int otras = 0;
        for (int c = 0; c < 9; ++c) {
            const int ancho = !matricula && c >= 6 ? 0 : g == Grid1 ? factser::kAnchos1[c] : factser::kAnchos2[c];
            g->SetColWidth(c, ancho);
            if (c != 4) otras += ancho;
            g->SetTextMatrix(0, c, matricula ? vehiculo[c] : estandar[c]);
        }
        // In a grid 11600 twips wide with the standard layout, the other columns of Grid1 add up
        // to 4500, leaving 11600 - 4500 - 300 = 6800 for the party. With the vehicle layout they
        // add up to 8400, which leaves 2900. The floor of 1500 keeps the column readable in a
        // narrow grid.
        g->SetColWidth(4, std::max(1500, ui::toTwips(g->width()) - otras - 300));
        g->SetRow(0);
    }
    matricula_ = matricula;
}

void FrmFactSer::Inicializa_Grids() { Cabeceras(false); }
void FrmFactSer::Inicializa_Grids_Matricula() { Cabeceras(true); }

void FrmFactSer::Lista_Pendientes() {
    Widget();
    Lista(false);
}

void FrmFactSer::Lista_Pendientes_Matricula() {
    Widget();
    Lista(true);
}

void FrmFactSer::Lista(bool matricula) {
    if (listando_) return;
    listando_ = true;
    ui::WaitCursor wait;
    // The headings are set before the dates are tested, so invalid dates end in two empty lists
    // rather than in old rows under new filters.
    Cabeceras(matricula);
    const QDate ini = FechaCaja(txtFechaIni->text());
    const QDate fin = FechaCaja(txtFechaFin->text());
    if (!ini.isValid() || !fin.isValid()) {
        // Each way out has to lower the flag, or no later listing would start.
        listando_ = false;
        return;
    }
    // The condition, with every value bound.
    QString donde = QStringLiteral("(Envio IS NULL OR Envio = '') AND Fecha >= ? AND Fecha <= ?");
    // The values must be added in the order in which their question marks appear in the condition:
    // dates, then party, then series.
    QVariantList p{ini, fin};
    const QString parte = cmbClientes->currentText();
    if (!parte.isEmpty()) {
        if (matricula) {
            donde += QStringLiteral(" AND Cliente = ?");
            p << parte;
        } else {
            // A document with FacturarA filled in belongs to that party. One made out to A with
            // FacturarA set to B is listed when B is chosen and not when A is, although the row
            // still shows A as the customer.
            donde += QStringLiteral(" AND ((Cliente = ? AND (FacturarA IS NULL OR FacturarA = '')) OR FacturarA = ?)");
            p << parte << parte;
        }
    }
    if (cmbSerie->count() >= 2) {   // the combo is shown
        donde += QStringLiteral(" AND Serie = ?");
        p << cmbSerie->currentText();
    }
    // A column name cannot be bound as a parameter, so it goes into the SQL text; it comes from
    // these two literals and not from user input.
    const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2")
                                                                       : QStringLiteral("TotalMon1");
    // ABS keeps negative totals: -5 is listed, while 0, 0.01 and a null total are left out.
    if (!matricula) donde += QStringLiteral(" AND ABS(%1) > 0.01").arg(total);
    const int decimales = DecimalesListado();

    QList<QStringList> filas;
    // These are the endings of the table names after "Gral": customers read GralAlb and GralReps,
    // suppliers only GralACompra.
    QStringList tablas{Corrector == 1 ? QStringLiteral("Alb") : QStringLiteral("ACompra")};
    if (Corrector == 1) tablas << QStringLiteral("Reps");
    // Each year has its own database, so a range from 20/12/2023 to 10/01/2024 opens two. A year
    // whose file is missing or does not open is skipped and the others are still listed.
    for (int ano = ini.year(); ano <= fin.year(); ++ano) {
        const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano));
        if (!files::Exists(ruta)) continue;
        db::Err::Clear();
        db::Database base = db::Database::Open(ruta);
        if (!base.IsOpen()) continue;
        for (const QString& t : tablas) {
            const QString letra = t == QLatin1String("Reps") ? QStringLiteral("R") : QStringLiteral("A");
            // The order by date holds within one table of one year. For customers, a year's
            // delivery notes all come before its repair orders; the two are not merged.
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Fecha, Cliente, %1, Marca, Modelo, NSerie FROM Gral%2 WHERE %3 "
                               "ORDER BY Fecha, Numero")
                    .arg(total, t, donde),
                p);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                // The positions in f are grid columns. Position 0 stays blank and is dropped by
                // mid(1) below, because column 0 is the fixed one.
                QStringList f(9);
                const QString numero = rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0));
                const QDate fecha = rs.Field(1).toDate();
                const QString fechaTexto = fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
                const QString cliente = rs.FieldText(2);
                // A null total shows as a blank cell, to tell it apart from a real zero.
                const QString importe = rs.FieldIsNull(3) ? QString() : monedas::Formatea(rs.FieldDouble(3), decimales);
                f[2] = letra;
                f[5] = importe;
                if (matricula) {
                    f[1] = rs.FieldText(4);
                    f[3] = rs.FieldText(5);
                    f[4] = rs.FieldText(6);
                    f[6] = numero;
                    f[7] = fechaTexto;
                    f[8] = cliente;
                } else {
                    f[1] = numero;
                    f[3] = fechaTexto;
                    f[4] = cliente;
                }
                filas << f;
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
    }
    Grid1->SetRedraw(false);
    Grid1->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) Grid1->SetRowTexts(i + 1, filas[i].mid(1), 1);
    // Selects the last document. When nothing was found this is row 0, the heading, which
    // Mueve_Linea refuses to move.
    Grid1->SetRow(Grid1->Rows() - 1);
    Grid1->SetRedraw(true);
    listando_ = false;
}

// ------------------------------------------------------------------ moving rows

void FrmFactSer::Mueve_Fila(ui::Grid* origen, ui::Grid* destino, int r) {
    // The row count before growing is also the index of the new last row.
    const int d = destino->Rows();
    destino->SetRows(d + 1);
    // Hidden columns are copied too, so a row keeps its kind letter on the way down and back.
    for (int c = 1; c <= 8; ++c) destino->SetTextMatrix(d, c, origen->TextMatrix(r, c));
    destino->SetRow(d);
    origen->RemoveItem(r);
    // The selection stays at the same index, now held by the next document, so repeated moves walk
    // down the list. With rows 0 to 3, removing row 3 selects row 2; removing the only document
    // selects the heading.
    origen->SetRow(std::min(r, origen->Rows() - 1));
}

void FrmFactSer::Mueve_Linea(ui::Grid* origen, ui::Grid* destino) {
    Widget();
    if (boAgrupando) return;
    const int r = origen->Row();
    // Taken from the layout the grids were last built with, since the number sits in a different
    // column in each.
    const int colNumero = matricula_ ? 6 : 1;
    // Refuses the heading, an index outside the grid and a row without a document number.
    if (r <= 0 || r >= origen->Rows() || origen->TextMatrix(r, colNumero).isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar una línea a pasar."), ui::vbOKOnly, QStringLiteral("Atención"));
        return;
    }
    Mueve_Fila(origen, destino, r);
}

void FrmFactSer::Mueve_Todos(ui::Grid* origen, ui::Grid* destino) {
    Widget();
    if (boAgrupando) return;
    // The heading is not counted. Moving 3 documents to a list that already has 2 gives n = 3 and
    // d = 3, so the target grows to 6 rows and rows 3 to 5 are filled.
    const int n = origen->Rows() - 1;
    if (n <= 0) return;
    const int d = destino->Rows();
    destino->SetRedraw(false);
    destino->SetRows(d + n);
    for (int i = 0; i < n; ++i)
        for (int c = 1; c <= 8; ++c) destino->SetTextMatrix(d + i, c, origen->TextMatrix(1 + i, c));
    destino->SetRow(destino->Rows() - 1);
    destino->SetRedraw(true);
    // Cutting the source down to one row removes the documents in one step and keeps its heading.
    origen->SetRows(1);
    origen->SetRow(0);
}

ui::Grid* FrmFactSer::Pendientes() {
    Widget();
    return Grid1;
}

ui::Grid* FrmFactSer::A_Facturar() {
    Widget();
    return Grid2;
}

void FrmFactSer::Baja_Linea() { Mueve_Linea(Grid1, Grid2); }
void FrmFactSer::Sube_Linea() { Mueve_Linea(Grid2, Grid1); }
void FrmFactSer::Todos_Abajo() { Mueve_Todos(Grid1, Grid2); }
void FrmFactSer::Todos_Arriba() { Mueve_Todos(Grid2, Grid1); }

// Locks the controls for a run and unlocks them afterwards. Entries that are null are skipped.
void FrmFactSer::Bloquea(bool bloquear) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtFechaIni, txtFechaFin, Picture6, Picture3, cmbClientes, cmbSerie,
                                                      Check1, opDesglose[0], opDesglose[1], Grid1, Grid2, Command4,
                                                      Command3, Picture2, Picture1, Command5, Command1, command2})
        if (w) w->setEnabled(!bloquear);
    // Handled apart because unlocking must not enable them all: they come back only if the
    // breakdown option is chosen, the same rule as in Habilita_Opciones.
    for (auto& c : chMostrar)
        if (c) c->setEnabled(!bloquear && opDesglose[0]->isChecked());
}
