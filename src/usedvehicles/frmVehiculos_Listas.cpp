// The used-vehicle record's lists, its parties (new owner, party locators)
// and its purchase and sale amounts, which recompute one another when the
// user leaves one of their boxes.
#include "usedvehicles/frmVehiculos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "parties/frmClientes.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "usedvehicles/binding/mdIDE.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <cmath>
#include <initializer_list>
#include <utility>


namespace frmvehiculos_listas_cpp {

// Fills the record's combos from Ventas.mdb, links its party fields to the client, supplier and
// technician windows, and keeps base, VAT rate, VAT and total in step for the purchase and the
// sale. The amount boxes are themselves the state: each calculation reads them, writes its result
// as text and reads that back for the next figure. Trabajo_Salida picks the calculation by the
// name of the box being left, and Completa_Importes runs the same work for a box that still has
// the focus.
const QString kVentasListas = QStringLiteral("Ventas.mdb");

// The amounts a recomputation starts from, read as every amount box is
// (Basico::Lee_Importe), blank as 0. False when one of them holds no amount
// that can be stored: nothing is recomputed from it, and saving the card
// says what is wrong with it.
bool Lee_Importes(std::initializer_list<std::pair<const QLineEdit*, double*>> cajas) {
    // Boxes are read in list order and reading stops at the first bad one, so after a false the
    // values are only partly filled and callers return without using them. A box that does not
    // exist counts as 0.
    for (const auto& [box, valor] : cajas) {
        *valor = 0;
        if (!box) continue;
        const Basico::Lectura_Importe l = Basico::Lee_Importe(box->text(), *valor);
        if (l != Basico::Lectura_Importe::Valido && l != Basico::Lectura_Importe::Vacio) return false;
    }
    return true;
}

// Writes an amount as the amount boxes show it; a result that is
// no number (a rate of -100 %) writes nothing.
void Escribe_Importe(QLineEdit* box, double valor) {
    if (!box || !std::isfinite(valor)) return;
    box->setText(Basico::Texto_Importe(valor));
    // Back to the start, so an amount wider than its box shows its leading digits.
    box->setCursorPosition(0);
}

// Replaces the list and leaves nothing chosen. Qt selects the first item added to an empty combo,
// so the index and the text are reset after the filling; without that a new list would show its
// first name as if it were the vehicle's. Text already in the combo is lost, so a caller that
// wants to keep a value sets it afterwards.
void Carga_Combo(QComboBox* combo, const QStringList& nombres) {
    if (!combo) return;
    combo->clear();
    combo->addItems(nombres);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

}  // namespace frmvehiculos_listas_cpp

using namespace frmvehiculos_listas_cpp;

void FrmVehiculos::Rellena_Listas() {
    if (auto* anos = Ctl<QComboBox>(QStringLiteral("cmbAno"))) {
        QStringList lista;
        const int actual = QDate::currentDate().year();
        // Newest first, 101 years in all: in 2024 the list runs from 2024 down to 1924.
        for (int ano = actual; ano >= actual - 100; --ano) lista << QString::number(ano);
        Carga_Combo(anos, lista);
    }
    Rellena_Marcas();
    // After the makes, because the query reads the make that cmbMarca shows at that moment.
    Rellena_Modelos();
    static const char* const nombres[][2] = {{"Tipo", "cmbTipo"},
                                             {"Estado", "cmbEstado"},
                                             {"Carroceria", "cmbCarroceria"},
                                             {"Cilindrada", "cmbCilindrada"},
                                             {"Potencia", "cmbPotencia"},
                                             {"Combustible", "cmbCombustible"}};
    for (const auto& n : nombres) {
        auto* combo = Ctl<QComboBox>(QLatin1String(n[1]));
        Carga_Combo(combo, {});
        Basico::Rellena_Lista_Nombres(kVentasListas, QLatin1String(n[0]), combo);
        // Names added to the emptied combo can make Qt select the first one, so the text is
        // blanked once more.
        if (combo) combo->setEditText(QString());
    }
    Rellena_Clientes();
    Rellena_Proveedores();
    Rellena_Vendedores();
    db::Err::Clear();
}

void FrmVehiculos::Rellena_Marcas() {
    Carga_Combo(Ctl<QComboBox>(QStringLiteral("cmbMarca")),
                Basico::Lista_Consulta(kVentasListas, QStringLiteral("SELECT nombre FROM marcav ORDER BY nombre")));
}

// Offers the models of the make in cmbMarca, whether typed or chosen, and clears the model shown.
// The make travels as a query parameter, so an apostrophe in it does not break the SQL.
void FrmVehiculos::Rellena_Modelos() {
    auto* marca = Ctl<QComboBox>(QStringLiteral("cmbMarca"));
    auto* modelo = Ctl<QComboBox>(QStringLiteral("cmbModelo"));
    if (!marca || !modelo) return;
    QStringList modelos;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(kVentasListas));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT nombre FROM modelos WHERE marca = ? ORDER BY rowid"), {marca->currentText()});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) modelos << rs.FieldText(0);
    }
    db::Err::Clear();
    Carga_Combo(modelo, modelos);
}

void FrmVehiculos::Rellena_Clientes() {
    Carga_Combo(Ctl<QComboBox>(QStringLiteral("cmbCliente")),
                Basico::Lista_Consulta(kVentasListas,
                                       QStringLiteral("Select Distinct Nombre From Clientes Order by Nombre")));
}

void FrmVehiculos::Rellena_Proveedores() {
    Carga_Combo(Ctl<QComboBox>(QStringLiteral("cmbProveedor")),
                Basico::Lista_Consulta(kVentasListas,
                                       QStringLiteral("Select Distinct Proveedor From Proveedores Order by Proveedor")));
}

void FrmVehiculos::Rellena_Vendedores() {
    // One query serves two combos: the seller of the sale and the person responsible for the
    // purchase share the same names.
    const QStringList nombres = Basico::Lista_Consulta(
        kVentasListas, QStringLiteral("Select Distinct Nombre From Vendedores Order by Nombre"));
    Carga_Combo(Ctl<QComboBox>(QStringLiteral("cmbVendedor")), nombres);
    Carga_Combo(Ctl<QComboBox>(QStringLiteral("cmbResponsable")), nombres);
}

// ------------------------------------------------------------------ parties

void FrmVehiculos::Comprueba_Propietario() {
    auto* cliente = Ctl<QComboBox>(QStringLiteral("cmbCliente"));
    if (!cliente) return;
    const QString nombre = cliente->currentText();
    // A blank owner is accepted without a question. Answering No below leaves the unknown name in
    // the combo; Yes opens the client window with that name.
    if (nombre.isEmpty() || frmClientes().Existe_Cliente(nombre)) return;
    if (ui::MsgBox(QStringLiteral("El 'nuevo propietario' o cliente introducido no existe. ¿Desea darlo de alta ahora?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes)
        frmClientes().Entrar(1, nombre);
}

void FrmVehiculos::Nuevo_Propietario() {
    auto* cliente = Ctl<QComboBox>(QStringLiteral("cmbCliente"));
    frmClientes().Entrar(1, cliente ? cliente->currentText() : QString());
}

void FrmVehiculos::Localiza_Parte(const QString& boton) {
    // A chosen name goes into the combo beside the button; the record gets
    // the focus back and the locator closes.
    auto entrega = [](const QString& combo, const QString& nombre) {
        // The record is looked up when the name arrives, not when the button was pressed: the user
        // may have closed it while the locator was open, and then the name is dropped.
        FrmVehiculos& record = frmVehiculos();
        if (!record.IsLoaded()) return;
        auto* box = record.Ctl<QComboBox>(combo);
        if (!box) return;
        box->setEditText(nombre);
        QCoreApplication::processEvents();
        record.Show();
        box->setFocus();
    };
    if (boton == QLatin1String("Command4")) {
        frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 6);
    } else if (boton == QLatin1String("Command5")) {
        // The delivery is registered under the same number that Entrar receives below, and before
        // the locator opens, so it is in place when a client is chosen.
        frmLocClientes().Registra_Mision(15, [entrega](const FrmLocClientes::Elegido& c) {
            entrega(QStringLiteral("cmbCliente"), c.nombre);
        });
        frmLocClientes().Entrar(QStringLiteral("Nombre"), 15);
    } else if (boton == QLatin1String("Command6") || boton == QLatin1String("Command7")) {
        // Both buttons share the technicians' locator and differ in the number passed, 1 for
        // Command6 and 2 for Command7. With no locator set they do nothing.
        if (auto& abre = Basico::Localizador_Tecnicos()) abre(QStringLiteral("Nombre"), boton == QLatin1String("Command6") ? 1 : 2);
    }
}

// ------------------------------------------------------------------ amounts

void FrmVehiculos::Calcula_Compra_Desde_Base() {
    // Works forward from base and rate: 1000 at 21 gives a VAT of 210 and a total of 1210. A bad
    // base or rate leaves both results untouched.
    auto* base = Ctl<QLineEdit>(QStringLiteral("txtBaseC"));
    auto* porc = Ctl<QLineEdit>(QStringLiteral("txtPorcIvaC"));
    auto* iva = Ctl<QLineEdit>(QStringLiteral("txtIvaC"));
    auto* total = Ctl<QLineEdit>(QStringLiteral("txtTotalC"));
    double b = 0, p = 0, i = 0;
    if (!Lee_Importes({{base, &b}, {porc, &p}})) return;
    Escribe_Importe(iva, p * b * 0.01);
    // The VAT is read back from its box, so the total adds the figure the user sees and not the
    // unrounded product.
    if (!Lee_Importes({{iva, &i}})) return;
    Escribe_Importe(total, b + i);
}

void FrmVehiculos::Calcula_Compra_Desde_Total() {
    auto* base = Ctl<QLineEdit>(QStringLiteral("txtBaseC"));
    auto* porc = Ctl<QLineEdit>(QStringLiteral("txtPorcIvaC"));
    auto* iva = Ctl<QLineEdit>(QStringLiteral("txtIvaC"));
    auto* total = Ctl<QLineEdit>(QStringLiteral("txtTotalC"));
    double t = 0, p = 0, b = 0;
    if (!Lee_Importes({{total, &t}, {porc, &p}})) return;
    // Takes the VAT out of the total: at 21 the divisor is 1.21, so 1210 gives a base of 1000.
    Escribe_Importe(base, t / (p * 0.01 + 1));
    if (!Lee_Importes({{base, &b}})) return;
    // VAT is the remainder after the base as shown, not base times rate, so the two boxes add up
    // to the total: with two decimals, 100 at 21 gives 82.64 and 17.36.
    Escribe_Importe(iva, t - b);
}

void FrmVehiculos::Calcula_Venta_Desde_Base() {
    auto* base = Ctl<QLineEdit>(QStringLiteral("txtBaseV"));
    auto* porc = Ctl<QLineEdit>(QStringLiteral("txtPorcIvaV"));
    auto* iva = Ctl<QLineEdit>(QStringLiteral("txtIvaV"));
    auto* total = Ctl<QLineEdit>(QStringLiteral("txtTotalV"));
    double b = 0, p = 0, i = 0;
    if (!Lee_Importes({{base, &b}, {porc, &p}})) return;
    Escribe_Importe(iva, b * p * 0.01);
    if (!Lee_Importes({{iva, &i}})) return;
    Escribe_Importe(total, b + i);
    // The price below the tabs repeats the sale total, copied as text so that both boxes read the
    // same.
    if (auto* precio = Ctl<QLineEdit>(QStringLiteral("txtPrecio"))) precio->setText(total->text());
}

void FrmVehiculos::Calcula_Venta_Desde_Total() {
    auto* base = Ctl<QLineEdit>(QStringLiteral("txtBaseV"));
    auto* porc = Ctl<QLineEdit>(QStringLiteral("txtPorcIvaV"));
    auto* iva = Ctl<QLineEdit>(QStringLiteral("txtIvaV"));
    auto* total = Ctl<QLineEdit>(QStringLiteral("txtTotalV"));
    double t = 0, p = 0, b = 0;
    if (!Lee_Importes({{total, &t}, {porc, &p}})) return;
    // Same division as for the purchase. The total and the price are not rewritten here;
    // Trabajo_Salida has already matched them.
    Escribe_Importe(base, t / (p * 0.01 + 1));
    if (!Lee_Importes({{base, &b}})) return;
    Escribe_Importe(iva, t - b);
}

void FrmVehiculos::Calcula_Venta_Desde_Precio() {
    // Carries the price into the sale total only. Base and VAT follow when Trabajo_Salida calls
    // Calcula_Venta_Desde_Total next, so the two calls must keep that order.
    double precio = 0;
    if (!Lee_Importes({{Ctl<QLineEdit>(QStringLiteral("txtPrecio")), &precio}})) return;
    Escribe_Importe(Ctl<QLineEdit>(QStringLiteral("txtTotalV")), precio);
}

void FrmVehiculos::Completa_Importes() {
    QWidget* top = Widget();
    if (!top) return;
    QWidget* foco = top->window()->focusWidget();
    // A focus outside the record's own fields leaves nothing to complete.
    if (!foco || !top->isAncestorOf(foco)) return;
    // cmbCliente also has leaving work but is not listed, so completing the amounts never raises
    // the question about an unknown owner.
    static const char* const enlazadas[] = {"txtBaseC", "txtPorcIvaC", "txtIvaC",     "txtTotalC",
                                            "txtBaseV", "txtPorcIvaV", "txtTotalV", "txtPrecio"};
    for (const char* nombre : enlazadas)
        if (foco->objectName() == QLatin1String(nombre)) Trabajo_Salida(foco);
    // The box itself then shows its amount with the currency's decimals, as
    // leaving it does, and is stored so.
    if (auto* box = qobject_cast<QLineEdit*>(foco); box && Es_Importe(box)) Basico::Formatea_Caja_Importe(box);
}

// The leaving work of the fields that have their own, before the cleaning.
void FrmVehiculos::Trabajo_Salida(QWidget* campo) {
    const QString n = campo->objectName();
    // The box being left decides which figures are kept and which are derived. Results are written
    // with setText, which moves no focus, so one calculation does not set off another.
    if (n == QLatin1String("txtBaseC") || n == QLatin1String("txtPorcIvaC")) Calcula_Compra_Desde_Base();
    else if (n == QLatin1String("txtIvaC") || n == QLatin1String("txtTotalC")) Calcula_Compra_Desde_Total();
    else if (n == QLatin1String("txtBaseV") || n == QLatin1String("txtPorcIvaV")) Calcula_Venta_Desde_Base();
    else if (n == QLatin1String("txtTotalV")) {
        double total = 0;
        // An unreadable total stops here, before the price is overwritten; a blank one counts as 0
        // and goes on.
        if (!Lee_Importes({{Ctl<QLineEdit>(QStringLiteral("txtTotalV")), &total}})) return;
        Escribe_Importe(Ctl<QLineEdit>(QStringLiteral("txtPrecio")), total);
        Calcula_Venta_Desde_Total();
    } else if (n == QLatin1String("txtPrecio")) {
        double precio = 0;
        // Calcula_Venta_Desde_Precio makes this check too but returns nothing. Without it here, a
        // bad price would still let the next call recompute base and VAT from the old total.
        if (!Lee_Importes({{Ctl<QLineEdit>(QStringLiteral("txtPrecio")), &precio}})) return;
        Calcula_Venta_Desde_Precio();
        Calcula_Venta_Desde_Total();
    } else if (n == QLatin1String("cmbCliente")) {
        Comprueba_Propietario();
    }
}
