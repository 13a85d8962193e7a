/*
 * Lists the vehicles of the sales database that match the filters, and lets the user open, delete,
 * print or hand over the current one. Construye_Consulta turns the filters into SQL,
 * Localiza_Vehiculos runs it and fills the grid, and the row actions read the vehicle back from
 * the cells, so the column order set in Prepara_Grid must match the rows built in the search.
 * Entrar stores the mission of the call in Mision and chooses the visible button;
 * Devuelve_Vehiculo later uses Mision to decide which window receives the vehicle. A deletion
 * repeats the search.
 */
#include "usedvehicles/frmLocVehiculos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "data/ValoresDefecto.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmMonedas.h"
#include "usedvehicles/binding/mdIDE.h"
#include "usedvehicles/frmHistorialVehiculos.h"
#include "usedvehicles/frmVehiculos.h"
#include "workshop/frmAveria.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocVehiculos, frmLocVehiculos)

namespace frmlocvehiculos_cpp {

const QString kLocVehVentas = QStringLiteral("Ventas.mdb");

// A price typed in a filter, read as every amount box reads it.
bool Precio_Filtro(const QString& texto, double& valor) {
    return Basico::Lee_Importe(texto, valor) == Basico::Lectura_Importe::Valido;
}

}  // namespace frmlocvehiculos_cpp

using namespace frmlocvehiculos_cpp;

FrmLocVehiculos::FrmLocVehiculos() : Localizador(QStringLiteral("frmLocVehiculos"), true) {}

void FrmLocVehiculos::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Localización de vehículos"));
    SetClientSize(11070, 6135);
    SetMaxButton(false);
    Pinta_Fondo(0xFFC0C0);
    const QFont caja = Letra_Datos();

    // The label goes 60 below the given top, so callers pass the top of the box and the text sits
    // lower beside it: a box at 120 has its label at 180.
    auto etiqueta = [&](const QString& texto, QWidget* buddy, int left, int topT, int width) {
        Rotulo(texto, buddy, left, topT + 60, width, 300);
    };
    auto linea = [&](const char* nombre, int left, int topT) {
        auto* e = Casilla_Filtro(QLatin1String(nombre), left, topT, 2535, 375);
        e->setFont(caja);
        e->setMaxLength(30);
        return e;
    };
    auto combo = [&](const char* nombre, int left, int topT) {
        auto* c = Combo_Filtro(QLatin1String(nombre), left, topT, 2535);
        c->setFont(caja);
        return c;
    };
    // Each caption ends where its box begins.
    txtReferencia = linea("txtReferencia", 2760, 120);
    etiqueta(QStringLiteral("&Código:"), txtReferencia, 1560, 120, 1170);
    txtMatricula = linea("txtMatricula", 6840, 120);
    etiqueta(QStringLiteral("&Matrícula:"), txtMatricula, 5400, 120, 1410);
    cmbMarca = combo("cmbMarca", 2760, 600);
    etiqueta(QStringLiteral("&Marca:"), cmbMarca, 1560, 600, 1170);
    cmbModelo = combo("cmbModelo", 6840, 600);
    etiqueta(QStringLiteral("M&odelo:"), cmbModelo, 5400, 600, 1410);
    cmbCarroceria = combo("cmbCarroceria", 2760, 1080);
    etiqueta(QStringLiteral("&Carrocería:"), cmbCarroceria, 1560, 1080, 1170);
    cmbCombustible = combo("cmbCombustible", 6840, 1080);
    etiqueta(QStringLiteral("Co&mbustible:"), cmbCombustible, 5400, 1080, 1410);
    txtPrecioIni = linea("txtPrecioIni", 2760, 1560);
    etiqueta(QStringLiteral("&Precio de:"), txtPrecioIni, 1560, 1560, 1170);
    txtPrecioFin = linea("txtPrecioFin", 6840, 1560);
    etiqueta(QStringLiteral("&a:"), txtPrecioFin, 5400, 1560, 1410);
    Basico::Prepara_Caja_Importe(txtPrecioIni);
    Basico::Prepara_Caja_Importe(txtPrecioFin);
    // Unlike the other combos this one is not editable, so its text is one of these entries or
    // empty. The blank first entry lets the user remove the state filter again. It is not made
    // through Combo_Filtro, so name, event filter and position are set here.
    cmbEstado = new QComboBox(Superficie());
    cmbEstado->setObjectName(QStringLiteral("cmbEstado"));
    cmbEstado->setFont(caja);
    cmbEstado->addItems({QString(), QStringLiteral("En stock o prestado"), QStringLiteral("En stock"),
                         QStringLiteral("Prestado"), QStringLiteral("Vendido")});
    // No entry is selected at the start; currentText is then empty and the first search covers
    // every state.
    cmbEstado->setCurrentIndex(-1);
    cmbEstado->installEventFilter(Resalte());
    ui::Place(cmbEstado, 2760, 2040, 2535, 360);
    etiqueta(QStringLiteral("Estado:"), cmbEstado, 1560, 2000, 1170);

    // The grid selects cell by cell, as the list printing expects.
    Crea_Grid(120, 2640, 10815, 2775, false);
    grid_->setFont(caja);

    Botones_Sin_Foco();
    // On the state's row, as high as its boxes and ending where they do.
    auto* localizar = Boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), 6840 + 2535 - 1590, 2033,
                            nullptr, 1590, 375);
    auto* catalogo = Boton(QStringLiteral("Command4"), QStringLiteral("Catálogo"), 2280, 5520);
    auto* borrar = Boton(QStringLiteral("Command2"), QStringLiteral("Borrar"), 4080, 5520);
    auto* imprimir = Boton(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 5880, 5520);
    // Placed exactly where cmdOK goes, so at most one of the two should be visible at a time;
    // Entrar sees to that.
    Command3 = Boton(QStringLiteral("Command3"), QStringLiteral("Consultar"), 7680, 5520);
    cmdOK = Boton(QStringLiteral("cmdOK"), QStringLiteral("Aceptar (F6)"), 7680, 5520);
    Command3->hide();   // the OK button stands in its place
    auto* salir = Boton(QStringLiteral("Command5"), QStringLiteral("Salir (Esc)"), 9360, 5520);

    // Qt sends activated only when the user picks an entry, not when code changes the combo. Load
    // therefore has to call Rellena_Modelos itself.
    QObject::connect(cmbMarca, &QComboBox::activated, top, [this] { Rellena_Modelos(); });
    QObject::connect(localizar, &QPushButton::clicked, top, [this] { Localiza_Vehiculos(); });
    QObject::connect(borrar, &QPushButton::clicked, top, [this] { Borra_Vehiculo(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Consulta_Vehiculo(); });
    QObject::connect(catalogo, &QPushButton::clicked, top, [this] { Imprime_Catalogo(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(imprimir, &QPushButton::clicked, top, [this] { Imprime_Listado(); });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Devuelve_Vehiculo(); });
    // A double click hands the vehicle over while the OK button is in use, and otherwise opens it
    // for consultation.
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (!cmdOK->isHidden()) Devuelve_Vehiculo();
        else Consulta_Vehiculo();
    });

    // Enter walks none of the boxes here (it searches from any of them):
    // the chain only sets the tab order.
    Cadena({txtReferencia, txtMatricula, cmbMarca, cmbModelo, cmbCarroceria, cmbCombustible, txtPrecioIni,
            txtPrecioFin, cmbEstado},
           {grid_});
}

// The order matters: the models depend on the make in cmbMarca, and the search reads all the
// filters, so it comes last. The body and fuel texts are blanked after their lists are filled,
// because a text left there would become a condition of the first search.
void FrmLocVehiculos::Load() {
    ui::WaitCursor wait;
    Basico::Centra_Formulario(*this);
    Basico::Rellena_Lista_Nombres(kLocVehVentas, QStringLiteral("Carroceria"), cmbCarroceria);
    cmbCarroceria->setEditText(QString());
    Basico::Rellena_Lista_Nombres(kLocVehVentas, QStringLiteral("Combustible"), cmbCombustible);
    cmbCombustible->setEditText(QString());
    Rellena_Marcas();
    Rellena_Modelos();
    Localiza_Vehiculos();
    txtMatricula->setFocus();
}

void FrmLocVehiculos::Unload() {
    grid_ = nullptr;
    txtReferencia = txtMatricula = txtPrecioIni = txtPrecioFin = nullptr;
    cmbMarca = cmbModelo = cmbCarroceria = cmbCombustible = cmbEstado = nullptr;
    cmdOK = Command3 = nullptr;
    // Reset here because Entrar only ever sets it to true: after a mission 0 the query button
    // stays hidden until the window is unloaded.
    consultaOculta_ = false;
}

void FrmLocVehiculos::Entrar(int iMision_Entrada) {
    // The window has to be loaded before the buttons are touched, since their pointers are null
    // after Unload.
    Widget();
    if (!IsLoaded()) return;
    // Mission 2 shows the OK button, 1 hides it, and 0 hides the query button as well. Other
    // values, such as the 3 handled in Devuelve_Vehiculo, leave the OK button as it stands. The
    // state is asked with isHidden and not isVisible, because before Show a child widget is never
    // visible, whatever was chosen for it.
    if (iMision_Entrada == 2) cmdOK->show();
    else if (iMision_Entrada == 1) cmdOK->hide();
    else if (iMision_Entrada == 0) {
        cmdOK->hide();
        consultaOculta_ = true;
    }
    // The two buttons share one place: the query shows where the OK does not.
    Command3->setVisible(!consultaOculta_ && cmdOK->isHidden());
    Mision = iMision_Entrada;
    Show();
}

void FrmLocVehiculos::Rellena_Marcas() {
    Basico::Carga_Lista(cmbMarca, Basico::Lista_Consulta(kLocVehVentas,
                                                         QStringLiteral("SELECT nombre FROM marcav ORDER BY nombre")));
}

// Loads the models of the make now in cmbMarca, in rowid order and not by name. Carga_Lista is
// called in every case, with an empty list when the database cannot be opened or the make has no
// models.
void FrmLocVehiculos::Rellena_Modelos() {
    QStringList modelos;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kLocVehVentas));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT nombre FROM modelos WHERE marca = ? ORDER BY rowid"), {cmbMarca->currentText()});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) modelos << rs.FieldText(0);
    }
    db::Err::Clear();
    Basico::Carga_Lista(cmbModelo, modelos);
}

// Joins one condition per filled filter with AND; empty filters add nothing, and with none filled
// there is no WHERE. An empty result is the signal for a price that cannot be read, and the caller
// must not run it.
QString FrmLocVehiculos::Construye_Consulta() {
    Widget();
    QStringList condiciones;
    auto texto = [&](const QString& columna, const QString& valor) {
        if (!valor.isEmpty()) condiciones << columna + QStringLiteral(" = ") + db::Quote(valor);
    };
    texto(QStringLiteral("Referencia"), txtReferencia->text());
    texto(QStringLiteral("Matricula"), txtMatricula->text());
    texto(QStringLiteral("Marca"), cmbMarca->currentText());
    texto(QStringLiteral("Modelo"), cmbModelo->currentText());
    texto(QStringLiteral("Carroceria"), cmbCarroceria->currentText());
    texto(QStringLiteral("Combustible"), cmbCombustible->currentText());
    struct Limite { QLineEdit* caja; const char* operador; };
    for (const Limite& l : {Limite{txtPrecioIni, "Precio>="}, Limite{txtPrecioFin, "Precio<="}}) {
        if (l.caja->text().isEmpty()) continue;
        double valor = 0;
        if (!Precio_Filtro(l.caja->text(), valor)) return QString();
        condiciones << QLatin1String(l.operador) + Basico::Numero_SQL(valor);
    }
    // Put in lower case so that "Prestado" and "En stock o prestado" both match the word
    // "prestado" below.
    const QString estado = cmbEstado->currentText().toLower();
    QString piezas;
    if (estado.contains(QLatin1String("stock"))) piezas += QStringLiteral(" Vendido=0");
    if (estado.contains(QLatin1String("prestado")))
        piezas += (piezas.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral(" Vendido=1 ");
    if (estado.contains(QLatin1String("vendido"))) piezas += QStringLiteral(" Vendido=2 ");
    // The parentheses are needed because AND binds tighter than OR. "En stock o prestado" gives (
    // Vendido=0 OR Vendido=1 ); without them the other filters would apply to only one of the two
    // states.
    if (!piezas.isEmpty()) condiciones << QStringLiteral(" (") + piezas + QStringLiteral(")");
    // Localiza_Vehiculos reads these columns by position, 0 for ID up to 8 for TotalV. A column
    // added or moved here has to be changed there too.
    QString sql = QStringLiteral("SELECT ID, Referencia, Matricula, Marca, Modelo, Combustible, Ano, Kms, TotalV FROM Vehiculos");
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return sql;
}

void FrmLocVehiculos::Prepara_Grid() {
    // Going down to the heading row drops the rows of the previous search.
    grid_->SetRows(1);
    // Column 1 has width 0: it carries the ID of the vehicle out of sight, for Consulta_Vehiculo
    // and Borra_Vehiculo. The last column gets 10815 - 9800 = 1015.
    Columnas({300, 0, 900, 1500, 1500, 1500, 1400, 1000, 1000, 10815 - 9800},
             {QString(), QString(), QStringLiteral("Código"), QStringLiteral("Matrícula"), QStringLiteral("Marca"),
              QStringLiteral("Modelo"), QStringLiteral("Combustible"), QStringLiteral("Año"), QStringLiteral("Kms"),
              QStringLiteral("Precio")});
    // The numbers stand to the right, and so do their headings (which follow
    // their columns): a heading over the other edge of its column would read
    // as the next column's.
    for (int c : {2, 7, 8, 9}) grid_->SetColAlignment(c, ui::flexAlignRightTop);
}

void FrmLocVehiculos::Localiza_Vehiculos() {
    Widget();
    ui::WaitCursor wait;
    const QString sql = Construye_Consulta();
    Prepara_Grid();
    // The grid has already been emptied, so an unreadable price leaves no old results on view.
    // Leaving before SetRedraw(false) matters, as redrawing would otherwise stay off.
    if (sql.isEmpty()) return;
    grid_->SetRedraw(false);
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kLocVehVentas));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(sql);
        QList<QStringList> filas;
        // The article decimals of currency 1, read once for the whole list.
        QString item;
        const int decimales = monedas::Lee_Decimales(QStringLiteral("1"), false, item) ? monedas::Decimales(item) : 2;
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList fila;
            // Column 0 stays blank and each field lands one column further right: ID in 1,
            // Referencia to Ano (fields 1 to 6) in 2 to 7, Kms in 8 and TotalV in 9.
            fila << QString() << QString::number(rs.FieldLong(0));
            for (int c = 1; c <= 6; ++c) fila << rs.FieldText(c);
            // A null figure is shown as a blank cell, so it cannot be taken for a zero.
            fila << (rs.FieldIsNull(7) ? QString() : Basico::Numero_SQL(rs.FieldDouble(7)));
            fila << (rs.FieldIsNull(8) ? QString() : monedas::Formatea(rs.FieldDouble(8), decimales));
            filas << fila;
        }
        // The rows go in at once: one growth of the grid, not one per vehicle.
        grid_->SetRows(1 + int(filas.size()));
        for (int i = 0; i < filas.size(); ++i) grid_->SetRowTexts(i + 1, filas.at(i));
    }
    db::Err::Clear();
    grid_->SetRedraw(true);
    // The last vehicle becomes the current row. If none was found this is row 0, the heading,
    // which the row actions reject with their test r < 1.
    grid_->SetRow(grid_->Rows() - 1);
    grid_->SetCol(1);
}

// Mission 2 fills the breakdown sheet, 3 the vehicle history, and any other value the document
// editor. Without a valid row nothing happens and the window stays open; with one it closes at the
// end, even if the target window was not visible and nothing was passed on.
void FrmLocVehiculos::Devuelve_Vehiculo() {
    Widget();
    const int r = grid_->Row();
    if (r < 1 || r >= grid_->Rows()) return;
    if (Mision == 2) {
        // Only into a breakdown sheet that is open.
        if (frmAveria().IsVisible()) {
            // The boxes of the other windows are found by name and type, and one that is not found
            // is skipped. Here, as below, column 3 is the plate, 4 the make and 5 the model.
            if (auto* c = frmAveria().Ctl<QComboBox>(QStringLiteral("txtNSerie"))) c->setEditText(grid_->TextMatrix(r, 3));
            if (auto* c = frmAveria().Ctl<QComboBox>(QStringLiteral("txtMarca"))) c->setEditText(grid_->TextMatrix(r, 4));
            if (auto* e = frmAveria().Ctl<QLineEdit>(QStringLiteral("txtModelo"))) e->setText(grid_->TextMatrix(r, 5));
            frmAveria().Show();
        }
    } else if (Mision == 3) {
        FrmHistorialVehiculos& historial = frmHistorialVehiculos();
        if (auto* placa = historial.Ctl<QLineEdit>(QStringLiteral("cmbClientes"))) placa->setText(grid_->TextMatrix(r, 3));
        historial.Show();
    } else if (frmUniversal().IsVisible()) {
        // The editor's line entry, only while it shows a document.
        FrmUniversal& editor = frmUniversal();
        const double tasas = Basico::Tasas_Impuesto.value(1) + Basico::Tasas_Impuesto.value(2);
        // Takes the taxes out of the listed price by dividing by one plus the sum of both rates.
        // With rates adding up to 21, a price of 12100 gives 12100 / 1.21 = 10000.
        const double precio = mdIDE::Numero_Inicial(grid_->TextMatrix(r, 9)) / (tasas * 0.01 + 1);
        if (auto* c = editor.Ctl<QComboBox>(QStringLiteral("cmbCodigo"))) c->setEditText(grid_->TextMatrix(r, 2));
        if (auto* c = editor.Ctl<QComboBox>(QStringLiteral("cmbConcepto")))
            c->setEditText((grid_->TextMatrix(r, 4) + QLatin1Char(' ') + grid_->TextMatrix(r, 5)).trimmed());
        if (auto* e = editor.Ctl<QLineEdit>(QStringLiteral("txtPrecio")))
            e->setText(frmMonedas().Formato_Moneda_Articulo(Basico::Moneda_Activa, precio));
        db::Err::Clear();
    }
    QCoreApplication::processEvents();
    Close();
}

void FrmLocVehiculos::Consulta_Vehiculo() {
    Widget();
    const int r = grid_->Row();
    // Without a valid row the id is 0, and the vehicle window is still opened with it.
    const qint64 id = r >= 1 && r < grid_->Rows() ? grid_->TextMatrix(r, 1).toLongLong() : 0;
    frmVehiculos().Entrar(id);
}

void FrmLocVehiculos::Borra_Vehiculo() {
    Widget();
    const int r = grid_->Row();
    if (r < 1 || r >= grid_->Rows()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar el presente registro?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    // The hidden ID identifies the record, so the deletion does not depend on the code or plate
    // shown, which might be blank or repeated.
    const qint64 id = grid_->TextMatrix(r, 1).toLongLong();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kLocVehVentas));
    if (!ventas.IsOpen() || !ventas.Execute(QStringLiteral("DELETE FROM Vehiculos WHERE ID = ?"), {id}))
        ui::MsgBox(QStringLiteral("No se ha podido eliminar el vehículo: %1").arg(db::Err::Description()),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    // Closed before the list is read again. The error text was already used in the message above,
    // so the state can be cleared now.
    ventas.Close();
    db::Err::Clear();
    QCoreApplication::processEvents();
    // The pending events just handled may have closed the window, hence the test. The search runs
    // after a failed deletion too, so the grid shows what is really in the database.
    if (IsLoaded()) Localiza_Vehiculos();
}

void FrmLocVehiculos::Imprime_Listado() {
    Widget();
    print::Fija_Impresora();
    // The current row is noted before printing and set again afterwards, with the selection
    // running from the last column back to column 1, so the user returns to the same vehicle.
    const int fila = grid_->Row();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*grid_, Caption(), [this] { Imprime_Criterios(); });
    if (fila >= 0 && fila < grid_->Rows()) {
        grid_->SetRow(fila);
        grid_->SetCol(grid_->Cols() - 1);
        grid_->SetColSel(1);
    }
    p.Print();
    // A failure without an error text is passed over in silence.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

// Handed to Imprime_Grid_Titulado as a callback, and writes to the same shared printer object.
// Each filled filter takes one line: PrintInline keeps the bold caption and its plain value
// together, and Print ends the line.
void FrmLocVehiculos::Imprime_Criterios() {
    print::PrinterObject& p = print::Printer();
    struct Criterio { QString etiqueta; QString valor; int x; };
    const Criterio criterios[] = {
        {QStringLiteral("Código: "), txtReferencia->text(), 1000},
        {QStringLiteral("Matrícula: "), txtMatricula->text(), 1000},
        {QStringLiteral("Marca: "), cmbMarca->currentText(), 1000},
        {QStringLiteral("Modelo: "), cmbModelo->currentText(), 1000},
        {QStringLiteral("Carrocería: "), cmbCarroceria->currentText(), 1000},
        {QStringLiteral("Combustible: "), cmbCombustible->currentText(), 1000},
        {QStringLiteral("Precio inicial: "), txtPrecioIni->text(), 1000},
        {QStringLiteral("Precio final: "), txtPrecioFin->text(), 6000},
    };
    for (const Criterio& c : criterios) {
        if (c.valor.isEmpty()) continue;
        p.SetCurrentX(c.x);
        p.SetFontBold(true);
        p.PrintInline(c.etiqueta);
        p.SetFontBold(false);
        p.Print(c.valor);
    }
    // Bold is left switched on when this returns, and two blank lines separate the criteria from
    // what is printed next.
    p.SetFontBold(true);
    p.Print();
    p.Print();
}

// Passes the key to ArmKey and returns false for every key; the modifiers are not looked at.
bool FrmLocVehiculos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return false;
}
