/*
 * Lets the user check or change the customer data of a document and hands the result back in
 * Datos_Devueltos. Prepara builds the window, fills the lists and clears Aceptado; Pon_Datos must
 * come after it, because Prepara resets the bill-to box. While the window is open, leaving the
 * name box fetches that customer from Ventas.mdb and leaving the postal code box looks up town and
 * province. Acepta_Datos may first add the customer to Clientes, then copies the boxes out, sets
 * Aceptado and closes. Nombre_Documento, boPermiteAlta and boConfirmar steer this and are read
 * here but not set.
 */
#include "documents/frmDatosClis.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <functional>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"
#include "settings/frmPais.h"

GARVENDO_FORM_IMPL(FrmDatosClis, frmDatosClis)

namespace {

// Stands on screen for an empty bill-to: Pon_Datos shows it in place of "", and Acepta_Datos turns
// it back into "".
const QString kDatosClisElMismo = QStringLiteral("él mismo");

QString DatosClisVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// An empty box becomes a null value, so the new row is not given an empty string.
QVariant DatosClisValor(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Runs `f` when the watched box loses the focus.
class DatosClisSalida : public QObject {
public:
    DatosClisSalida(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Another window taking over (or a list opening) is no leaving.
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) f_();
        }
        // False lets the event go on to the box and its other filters; this one just listens.
        return false;
    }
private:
    std::function<void()> f_;
};

}  // namespace

FrmDatosClis::FrmDatosClis() : ui::Form(QStringLiteral("frmDatosClis"), false) {}

void FrmDatosClis::Build(QWidget* top) {
    SetCaption(QStringLiteral("Datos del Cliente"));
    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout();
    main->addLayout(grid);
    auto* focus = Basico::Filtro_Resalte(top);
    int fila = 0;
    // Adds one labelled row. The label and the box use the same fila, which moves on after the
    // box, so the calls below set the order on screen. lbl hands the label back to a caller that
    // must change it later.
    auto caja = [&](const char* name, const QString& etiqueta, int largo, QLabel** lbl = nullptr) {
        auto* l = new QLabel(etiqueta, top);
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(largo);
        e->installEventFilter(focus);
        l->setBuddy(e);
        grid->addWidget(l, fila, 0);
        grid->addWidget(e, fila++, 1);
        if (lbl) *lbl = l;
        return e;
    };
    auto* lNombre = new QLabel(QStringLiteral("&Nombre:"), top);
    cmbClientes = new QComboBox(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    // Keeps a typed name out of the list when Enter is pressed; the list shows what
    // Rellena_Clientes read.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    cmbClientes->setMinimumWidth(ui::twips(5000));
    lNombre->setBuddy(cmbClientes);
    grid->addWidget(lNombre, fila, 0);
    grid->addWidget(cmbClientes, fila++, 1);
    QLabel* l18 = nullptr;
    txtNif = caja("txtNif", QStringLiteral("NIF/CIF:"), 25, &l18);
    // Kept because Prepara changes its text with the country.
    lblNif = l18;
    lblNif->setObjectName(QStringLiteral("lblNif"));
    txtCalle = caja("txtCalle", QStringLiteral("Ca&lle:"), 100);
    txtPostal = caja("txtPostal", QStringLiteral("C&. Postal:"), 10);
    txtPoblacion = caja("txtPoblacion", QStringLiteral("Poblac&ión:"), 30);
    txtProvincia = caja("txtProvincia", QStringLiteral("P&rovincia:"), 30);
    txtTfno = caja("txtTfno", QStringLiteral("Teléfono:"), 25);
    lblFacturarA = new QLabel(QStringLiteral("&Facturar a:"), top);
    lblFacturarA->setObjectName(QStringLiteral("lblFacturarA"));
    cmbFacturarA = new QComboBox(top);
    cmbFacturarA->setObjectName(QStringLiteral("cmbFacturarA"));
    ui::HazEditable(cmbFacturarA);
    lblFacturarA->setBuddy(cmbFacturarA);
    grid->addWidget(lblFacturarA, fila, 0);
    grid->addWidget(cmbFacturarA, fila++, 1);
    // An editable combo keeps the focus itself and hands its line box the
    // focus events directly: the combo is watched, not the box.
    cmbClientes->installEventFilter(focus);
    cmbFacturarA->installEventFilter(focus);

    auto* botones = new QHBoxLayout();
    botones->addStretch();
    cmdOK = new QPushButton(QStringLiteral("✔ Aceptar (F6)"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Command7 = new QPushButton(QStringLiteral("✘ Salir (Esc)"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command6 = new QPushButton(QStringLiteral("Restaurar"), top);
    Command6->setObjectName(QStringLiteral("Command6"));
    for (QPushButton* b : {cmdOK.data(), Command7.data(), Command6.data()}) botones->addWidget(b);
    main->addLayout(botones);

    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Datos(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Restaurar(); });
    // Qt runs the filter installed last first, so the lookup comes before the highlight filter
    // sees the same event.
    cmbClientes->installEventFilter(new DatosClisSalida(top, [this] { Busca_Nombre(); }));
    txtPostal->installEventFilter(new DatosClisSalida(top, [this] { Busca_Postal(); }));
    // Enter moves down the boxes; in the bill-to it accepts.
    auto siguiente = [top](QLineEdit* desde, QWidget* hacia) {
        QObject::connect(desde, &QLineEdit::returnPressed, top, [hacia] {
            // Prepara may have hidden the bill-to box; Enter in the phone box then leaves the
            // focus where it is.
            if (!hacia->isHidden()) hacia->setFocus();
        });
    };
    // Moving on with Enter takes the focus from the box, so it sets off the same lookups as Tab or
    // a click elsewhere.
    siguiente(cmbClientes->lineEdit(), txtNif);
    siguiente(txtNif, txtCalle);
    siguiente(txtCalle, txtPostal);
    siguiente(txtPostal, txtPoblacion);
    siguiente(txtPoblacion, txtProvincia);
    siguiente(txtProvincia, txtTfno);
    siguiente(txtTfno, cmbFacturarA);
    QObject::connect(cmbFacturarA->lineEdit(), &QLineEdit::returnPressed, top, [this] { Acepta_Datos(); });
}

bool FrmDatosClis::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter is left unclaimed, since the boxes use it to move down.
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmDatosClis::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Datos(); }, false);
}

void FrmDatosClis::Prepara(const QString& clienteEditor) {
    ui::WaitCursor reloj;
    // Must come first: the labels and boxes used below do not exist until the window is built.
    Widget();
    lblNif->setText(frmPais().Devuelve_Pais() == QStringLiteral("México") ? QStringLiteral("DNI/RFC:")
                                                                           : QStringLiteral("NIF/CIF:"));
    Basico::Centra_Formulario(*this);
    Rellena_Clientes();
    cmbFacturarA->clear();
    cmbFacturarA->addItem(kDatosClisElMismo);
    const QString otro = frmClientes().FacturarA(clienteEditor);
    // A customer billed to itself has nothing to choose, so the row is hidden, yet its text is
    // still set because Acepta_Datos reads it either way.
    if (otro == clienteEditor) {
        cmbFacturarA->hide();
        lblFacturarA->hide();
        cmbFacturarA->setEditText(kDatosClisElMismo);
    } else {
        cmbFacturarA->show();
        lblFacturarA->show();
        cmbFacturarA->addItem(otro);
        // The list was just cleared and refilled, so index 0 is "él mismo" and index 1 the other
        // customer.
        cmbFacturarA->setCurrentIndex(1);
    }
    // Closing without Acepta_Datos then reads as a cancel.
    Aceptado = false;
}

void FrmDatosClis::Rellena_Clientes() {
    QStringList nombres;
    db::Database base = db::Database::Open(DatosClisVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre"));
        if (rs.IsOpen())
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant v = rs.Field(0);
                if (!v.isNull()) nombres << v.toString();
            }
        rs.Close();
    }
    base.Close();
    // A failed read is not reported; the list just stays empty and a name can still be typed.
    db::Err::Clear();
    // Saved and put back, so refilling the list does not alter the name in the box.
    const QString texto = cmbClientes->currentText();
    Basico::Carga_Lista(cmbClientes, nombres);
    cmbClientes->setEditText(texto);
}

// Setting the texts moves no focus, so no lookup runs and the document's own address stands even
// where Clientes holds another.
void FrmDatosClis::Pon_Datos(const Datos& d) {
    Widget();
    cmbClientes->setEditText(d.Nombre);
    txtNif->setText(d.DNI);
    txtCalle->setText(d.Calle);
    txtPoblacion->setText(d.Poblacion);
    txtProvincia->setText(d.Provincia);
    txtPostal->setText(d.CPostal);
    txtTfno->setText(d.Tfno);
    cmbFacturarA->setEditText(d.FacturarA.isEmpty() ? kDatosClisElMismo : d.FacturarA);
}

// Blanks boxes; it does not bring back what Pon_Datos showed.
void FrmDatosClis::Restaurar() {
    cmbClientes->setEditText(QString());
    for (QLineEdit* e : {txtNif.data(), txtCalle.data(), txtPoblacion.data(), txtProvincia.data(), txtPostal.data()})
        e->clear();
}

void FrmDatosClis::Busca_Nombre() {
    // The window going away takes the focus from its boxes: no lookup then.
    if (!IsLoaded()) return;
    if (!cmbClientes || !txtCalle || !txtPoblacion || !txtProvincia || !txtPostal || !txtNif || !txtTfno) return;
    Basico::Quita_Resalte(cmbClientes);
    const QString nombre = cmbClientes->currentText();
    // The name is still the document's, so the data in the boxes are kept; a lookup would
    // overwrite them with those of the customer's record.
    if (!nombre.isEmpty() && Nombre_Documento == nombre) return;
    QVariantMap fila;
    db::Database base = db::Database::Open(DatosClisVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Calle, Población, Provincia, CPostal, Dni, Tfno1 FROM Clientes WHERE Nombre = ?"),
            {nombre});
        // The keys "0" to "5" are the column positions in the SELECT; the list of boxes below must
        // keep the same order.
        if (rs.IsOpen() && !rs.Eof())
            for (int i = 0; i < 6; ++i) fila.insert(QString::number(i), rs.Field(i));
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    const QList<QLineEdit*> cajas = {txtCalle, txtPoblacion, txtProvincia, txtPostal, txtNif, txtTfno};
    for (int i = 0; i < cajas.size(); ++i) {
        // A null column and a key that was never filled both come out null, so an unknown name
        // empties the six boxes instead of leaving the former customer's data in them.
        const QVariant v = fila.value(QString::number(i));
        cajas[i]->setText(v.isNull() ? QString() : v.toString());
    }
}

void FrmDatosClis::Busca_Postal() {
    // Losing the focus can also come from the window being taken down, when the boxes may be gone.
    if (!txtPostal || !txtPoblacion || !txtProvincia) return;
    Basico::Quita_Resalte(txtPostal);
    Basico::Busca_Codigo_Postal(txtPostal->text(), txtPoblacion, txtProvincia);
}

void FrmDatosClis::Acepta_Datos() {
    const QString nombre = cmbClientes->currentText();
    if (!nombre.isEmpty() && boPermiteAlta) {
        // Stays true when no row has this name.
        bool nuevo = true;
        db::Database base = db::Database::Open(DatosClisVentas());
        if (base.IsOpen()) {
            db::Recordset rs =
                base.OpenRecordset(QStringLiteral("SELECT Calle FROM Clientes WHERE Nombre = ?"), {nombre});
            if (rs.IsOpen() && !rs.Eof()) {
                const QVariant calle = rs.Field(0);
                // A known name still counts as a new customer if its street differs: with "Mayor
                // 1" stored and "Mayor 3" typed, the answer is new. A stored null street counts as
                // known. Only the first row found is compared, and changes in the other boxes are
                // not looked at.
                nuevo = !calle.isNull() && calle.toString() != txtCalle->text();
            }
            rs.Close();
        }
        db::Err::Clear();
        // With boConfirmar off the customer is added without asking. A refusal skips the insert
        // alone; the document still gets the data typed.
        if (nuevo && base.IsOpen() &&
            (!boConfirmar || ui::MsgBox(QStringLiteral("El cliente introducido no existe, ¿desea darlo de alta?"),
                                        ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes)) {
            // The code is read and the row added under one write lock, so two
            // workstations never give out the same code.
            bool ok = base.BeginTrans();
            if (ok) {
                const QString codigo = FrmClientes::Formatea_Codigo(FrmClientes::Siguiente_Codigo_En(base),
                                                                    frmConfGral().Tipo_Codigo_Cliente());
                // The commit runs only if the insert succeeded. If either fails, ok is false and
                // the rollback below ends the transaction.
                ok = base.Execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, "
                                                 "CPostal, Dni, Tfno1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {codigo, nombre, DatosClisValor(txtCalle->text()),
                                   DatosClisValor(txtPoblacion->text()), DatosClisValor(txtProvincia->text()),
                                   DatosClisValor(txtPostal->text()), DatosClisValor(txtNif->text()),
                                   DatosClisValor(txtTfno->text())}) &&
                     base.CommitTrans();
                if (!ok) base.Rollback();
            }
            // The failure is reported but does not stop the accept: the data go back to the
            // document even though the customer was not added.
            if (!ok)
                ui::MsgBox(QStringLiteral("No se pudo dar de alta el cliente: ") + db::Err::Description(),
                           ui::vbExclamation, QStringLiteral("Atención"));
        }
        base.Close();
        db::Err::Clear();
    }
    Datos_Devueltos.Nombre = nombre;
    Datos_Devueltos.Calle = txtCalle->text();
    Datos_Devueltos.Poblacion = txtPoblacion->text();
    Datos_Devueltos.Provincia = txtProvincia->text();
    Datos_Devueltos.CPostal = txtPostal->text();
    Datos_Devueltos.DNI = txtNif->text();
    Datos_Devueltos.Tfno = txtTfno->text();
    const QString fa = cmbFacturarA->currentText();
    Datos_Devueltos.FacturarA = fa == kDatosClisElMismo ? QString() : fa;
    // Set after the data are complete and before Close, so whoever waits for the window finds both
    // ready.
    Aceptado = true;
    Close();
}
