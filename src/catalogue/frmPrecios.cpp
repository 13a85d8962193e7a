// The mass price update.

#include "catalogue/frmPrecios.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

// Changes the prices of many articles with a single UPDATE on Arts. Entrar fills the three filter
// combos; accepting runs Ejecuta_Actualizacion, which checks the form with Valida_Datos, takes the
// statement from Compone_SQL and executes it in a transaction together with the rounding done by
// FrmArts::Revisa_Precios. The rule number from 0 to 3 ties everything together: it indexes
// kPreciosReglas, the op and txt arrays, and the switch that writes the SQL. The window closes
// only after a successful update, so after a failure the choices are still there.
GARVENDO_FORM_IMPL(FrmPrecios, frmPrecios)

namespace {

// One pricing rule: the object names of its radio button and percentage box, and the button's
// text. The position in the table is the rule number that Regla returns, so reordering the rows
// means reordering the cases of Compone_SQL and the index that enables chNo.
struct PreciosRegla {
    const char* opcion;
    const char* caja;
    const char* caption;
};
const PreciosRegla kPreciosReglas[4] = {
    {"opPVP", "txtPVP", "Incrementar el precio de venta en un"},
    {"opCompra", "txtCompra", "Incrementar el precio de compra en un"},
    {"opPVPCompra", "txtPVPCompra", "Incrementar tanto el precio de venta como el de compra en un"},
    {"opMargen", "txtMargen", "Fijar el precio de venta con un margen sobre el de compra del:"},
};

// A percentage as a Spanish user types it: "10", "-20", "10,5", "10.5",
// "1.250,5".
bool PreciosNumerico(const QString& texto) {
    // Three forms are accepted after an optional sign: digits with one decimal part, thousands
    // grouped by points with a decimal comma, and a bare decimal part such as ",5". "1.250,5"
    // matches the second form. An empty text, "10%", "5," and "1,250.5" match none. The expression
    // is static, so it is built only once.
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?(\\d+([.,]\\d+)?|\\d{1,3}(\\.\\d{3})+(,\\d+)?|[.,]\\d+)$"));
    return forma.match(texto.trimmed()).hasMatch();
}

}  // namespace

FrmPrecios::FrmPrecios() : ui::Form(QStringLiteral("frmPrecios"), true) {}

void FrmPrecios::Build(QWidget* top) {
    SetCaption(QStringLiteral("Actualización masiva de precios"));
    SetMaxButton(false);
    QFont negrita = top->font();
    negrita.setBold(true);
    auto* label1 = new QLabel(
        QStringLiteral(" Actualizar los precios de los artículos que cumplan con las siguientes condiciones:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(negrita);
    ui::Place(label1, 120, 120, 8175, 285);
    // Makes one filter row, a check box with its editable combo at height y, and returns the pair
    // for std::tie to store in the members.
    auto condicion = [&](const char* chName, const QString& caption, const char* cmbName, int y) {
        auto* ch = new QCheckBox(caption, top);
        ch->setObjectName(QLatin1String(chName));
        ui::Place(ch, 360, y, 1455, 315);
        auto* cmb = new QComboBox(top);
        cmb->setObjectName(QLatin1String(cmbName));
        ui::HazEditable(cmb);
        cmb->setInsertPolicy(QComboBox::NoInsert);
        ui::Place(cmb, 1920, y, 4335, 315);
        return std::pair<QCheckBox*, QComboBox*>{ch, cmb};
    };
    std::tie(chMarca, cmbMarca) = condicion("chMarca", QStringLiteral("&Marca"), "cmbMarca", 480);
    std::tie(chFamilia, cmbFamilia) = condicion("chFamilia", QStringLiteral("&Familia:"), "cmbFamilia", 900);
    std::tie(chProveedor, cmbProveedor) = condicion("chProveedor", QStringLiteral("&Proveedor:"), "cmbProveedor", 1320);
    Basico::Limita_Longitud(cmbMarca, 100);
    Basico::Limita_Longitud(cmbFamilia, 50);
    Basico::Limita_Longitud(cmbProveedor, 100);
    chTodos = new QCheckBox(QStringLiteral("&Todos los artículos"), top);
    chTodos->setObjectName(QStringLiteral("chTodos"));
    // Starting ticked, this gives the window a valid condition as it opens, and it stands for an
    // UPDATE without WHERE.
    chTodos->setChecked(true);
    ui::Place(chTodos, 360, 1740, 4000, 315);
    chNo = new QCheckBox(QStringLiteral("Actualizar sólo aquellos artículos cuyo precio de venta no haya sido "
                                        "introducido (precio = 0)"),
                         top);
    chNo->setObjectName(QStringLiteral("chNo"));
    chNo->setEnabled(false);
    ui::Place(chNo, 360, 2100, 7935, 315);
    auto* label2 = new QLabel(QStringLiteral(" Actualizar los precios según el siguiente  criterio:"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(negrita);
    ui::Place(label2, 120, 2580, 8175, 285);
    for (int i = 0; i < 4; ++i) {
        op[i] = new QRadioButton(QString::fromUtf8(kPreciosReglas[i].caption), top);
        op[i]->setObjectName(QLatin1String(kPreciosReglas[i].opcion));
        // Rows are 420 apart: 2940, 3360, 3780 and 4200. The last one ends at 4515, just above the
        // buttons at 4740, so a fifth rule would need the buttons and the window size moved.
        ui::Place(op[i], 360, 2940 + i * 420, 6135, 315);
        txt[i] = new QLineEdit(top);
        txt[i]->setObjectName(QLatin1String(kPreciosReglas[i].caja));
        txt[i]->setAlignment(Qt::AlignRight);
        txt[i]->setMaxLength(12);
        ui::Place(txt[i], 6600, 2940 + i * 420, 1095, 315);
        auto* pct = new QLabel(QStringLiteral("%"), top);
        ui::Place(pct, 7780, 2970 + i * 420, 255, 285);
        QObject::connect(op[i], &QRadioButton::clicked, top, [this, i] { chNo->setEnabled(i == 3); });
    }
    // setChecked does not emit clicked, so chNo stays disabled as it was set above.
    op[0]->setChecked(true);
    // Ticking a filter unticks "all articles", and ticking "all articles" below unticks the three
    // filters. Both use clicked, which setChecked does not emit, so the handlers cannot set each
    // other off. Unticking the last filter does not bring "all articles" back; Valida_Datos
    // refuses a form with nothing ticked.
    for (QCheckBox* ch : {chMarca, chFamilia, chProveedor})
        QObject::connect(ch, &QCheckBox::clicked, top, [this, ch] {
            if (ch->isChecked()) chTodos->setChecked(false);
        });
    QObject::connect(chTodos, &QCheckBox::clicked, top, [this] {
        if (!chTodos->isChecked()) return;
        chMarca->setChecked(false);
        chProveedor->setChecked(false);
        chFamilia->setChecked(false);
    });

    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Actualizar los precios (F6)"));
    ui::Place(cmdOk, 2400, 4740, 1590, 570);
    auto* command7 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command7->setObjectName(QStringLiteral("Command7"));
    command7->setToolTip(QStringLiteral("Salir sin actualizar (Esc)"));
    ui::Place(command7, 4320, 4740, 1590, 570);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Ejecuta_Actualizacion(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Close(); });
    SetClientSize(8415, 5490);
}

// The lists are read again on each call, before the window is shown, so they follow changes in the
// brand, family and supplier tables. Widget() comes first because the combos do not exist until
// Build has run.
void FrmPrecios::Entrar() {
    ui::WaitCursor espera;
    Widget();
    Basico::Centra_Formulario(*this);
    Rellena_Marcas();
    Rellena_Familias();
    Rellena_Proveedores();
    Show();
    SetFocus();
}

// The name itself, not a key, is what Compone_SQL compares with the articles. A typed name that is
// not in the list is accepted, and selects only articles that carry that text.
void FrmPrecios::Rellena_Marcas() {
    Basico::Carga_Lista(cmbMarca, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                         QStringLiteral("select nombre from marca order by nombre"), true));
}

void FrmPrecios::Rellena_Familias() {
    Basico::Carga_Lista(cmbFamilia, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                           QStringLiteral("select nombre from familia order by nombre"),
                                                           true));
}

void FrmPrecios::Rellena_Proveedores() {
    Basico::Carga_Lista(cmbProveedor, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                             QStringLiteral("select proveedor from proveedores order by proveedor"),
                                                             true));
}

// Only the first three buttons are looked at; if none is checked, the answer is 3, the margin
// rule. The buttons share a parent, so Qt keeps at most one of them checked.
int FrmPrecios::Regla() const {
    for (int i = 0; i < 3; ++i)
        if (op[i]->isChecked()) return i;
    return 3;
}

bool FrmPrecios::Valida_Datos() {
    // Returns false so that each check can show its message, move the focus and leave in one
    // statement.
    auto falla = [](const QString& mensaje, QWidget* foco) {
        ui::MsgBox(mensaje, ui::vbExclamation, QStringLiteral("Atención"));
        if (foco) foco->setFocus();
        return false;
    };
    if (!chTodos->isChecked() && !chMarca->isChecked() && !chFamilia->isChecked() && !chProveedor->isChecked())
        return falla(QStringLiteral("Ha de seleccionar alguna condición de actualización"), nullptr);
    if (chMarca->isChecked() && cmbMarca->currentText().isEmpty())
        return falla(QStringLiteral("Ha de elegir una marca."), cmbMarca);
    if (chFamilia->isChecked() && cmbFamilia->currentText().isEmpty())
        return falla(QStringLiteral("Ha de elegir una familia."), cmbFamilia);
    if (chProveedor->isChecked() && cmbProveedor->currentText().isEmpty())
        return falla(QStringLiteral("Ha de elegir un proveedor."), cmbProveedor);
    // Only the box of the chosen rule is checked; the other three may be empty or hold any text,
    // as they are not used.
    QLineEdit* caja = txt[Regla()];
    if (!PreciosNumerico(caja->text())) return falla(QStringLiteral("No es correcto el precio a actualizar."), caja);
    return true;
}

// Builds the statement from the form as it stands and does not check it, so Valida_Datos has to
// pass first. Ticked filters are joined with AND: brand and family together select only articles
// that match both. With no condition there is no WHERE and every article is changed.
QString FrmPrecios::Compone_SQL() {
    Widget();
    QStringList condiciones;
    if (chMarca->isChecked()) condiciones << QStringLiteral(" Marca = ") + db::Quote(cmbMarca->currentText()) + u' ';
    if (chFamilia->isChecked())
        condiciones << QStringLiteral(" Familia = ") + db::Quote(cmbFamilia->currentText()) + u' ';
    if (chProveedor->isChecked())
        condiciones << QStringLiteral(" Proveedor = ") + db::Quote(cmbProveedor->currentText()) + u' ';
    // A sale price never entered may be 0 or missing.
    if (chNo->isChecked()) condiciones << QStringLiteral(" Nz(PVPMon1, 0) = 0 AND Nz(PVPMon2, 0) = 0 ");
    const QString c = condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // Typed percentages take the decimal comma, as every typed amount does.
    const QString f = Basico::Numero_SQL(1 + Basico::ParseAmount(txt[Regla()]->text()) * 0.01);
    QString sql;
    // The typed percentage is now a factor: 10 gives 1.1 and -20 gives 0.8. arg() replaces each %1
    // in the text, so one value serves all the columns.
    switch (Regla()) {
    case 0:
        sql = QStringLiteral("UPDATE Arts SET PVPMon1=PVPMon1*%1, PVPMon2=PVPMon2*%1").arg(f);
        break;
    case 1:
        // The columns with and without Iva are multiplied by the same factor, so the proportion
        // between them is kept.
        sql = QStringLiteral("UPDATE Arts SET PUCMon1=PUCMon1*%1, PUCMon2=PUCMon2*%1, PUCMon1Iva=PUCMon1Iva*%1, "
                             "PUCMon2Iva=PUCMon2Iva*%1")
                  .arg(f);
        break;
    case 2:
        sql = QStringLiteral("UPDATE Arts SET PVPMon1=PVPMon1*%1, PVPMon2=PVPMon2*%1, PUCMon1=PUCMon1*%1, "
                             "PUCMon2=PUCMon2*%1, PUCMon1Iva=PUCMon1Iva*%1, PUCMon2Iva=PUCMon2Iva*%1")
                  .arg(f);
        break;
    default:
        // The margin is counted on the purchase price, not on the sale price: 25 on a cost of 80
        // gives 100. The old sale price plays no part, and the purchase columns stay as they are.
        sql = QStringLiteral("UPDATE Arts SET PVPMon1=PUCMon1*%1, PVPMon2=PUCMon2*%1").arg(f);
        break;
    }
    // The conditions are added after arg() has run, so a "%1" inside a brand or supplier name is
    // left as typed.
    return sql + QStringLiteral("  ") + c;
}

bool FrmPrecios::Ejecuta_Actualizacion() {
    Widget();
    // Refuses a second run while one is in progress. The flag goes up only after validation and
    // comes down at a single point, which success and failure both pass.
    if (actualizando_) return false;
    if (!Valida_Datos()) return false;
    actualizando_ = true;
    bool ok = false;
    QString error;
    {
        // The inner block ends the wait cursor before any message box appears.
        ui::WaitCursor espera;
        db::Err::Clear();
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        // The change and the rounding of every article are saved together.
        ok = ventas.IsOpen() && ventas.BeginTrans();
        // ok changes with the later steps, so this remembers whether the transaction was begun and
        // a rollback may be needed.
        const bool empezada = ok;
        ok = ok && ventas.Execute(Compone_SQL());
        if (!ok) error = db::Err::Description();
        // The rounding uses the same open database, so it works on the new prices inside the
        // transaction. If it fails, the update is undone with it and no article keeps an unrounded
        // price.
        if (ok && !FrmArts::Revisa_Precios(ventas)) {
            ok = false;
            error = QStringLiteral("No se pudieron redondear los precios de los artículos.");
        }
        if (ok) ok = ventas.CommitTrans();
        if (!ok && error.isEmpty()) error = db::Err::Description();
        // Runs after the error text has been taken, so the rollback cannot replace the cause shown
        // to the user. If the commit has already ended the transaction, nothing is rolled back.
        if (!ok && empezada && ventas.InTransaction()) ventas.Rollback();
        ventas.Close();
        db::Err::Clear();
    }
    actualizando_ = false;
    if (!ok) {
        ui::MsgBox(error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos.") : error, ui::vbExclamation,
                   QStringLiteral("Aceptar"));
        // A second box shows the statement, composed again from the form, which has not changed
        // since the attempt.
        ui::MsgBox(Compone_SQL(), ui::vbOKOnly, QStringLiteral("Garvendo"));
        return false;
    }
    ui::MsgBox(QStringLiteral("Los precios fueron actualizados con éxito."), ui::vbInformation,
               QStringLiteral("Atención"));
    Close();
    return true;
}

// These four keys are armed and kept from the focused control; KeyUp acts when they are released.
// All other keys return false, so typing in the boxes is not affected.
bool FrmPrecios::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape && key != Qt::Key_F6 && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    ArmKey(key);
    return true;
}

bool FrmPrecios::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Ejecuta_Actualizacion(); }, true);
}
