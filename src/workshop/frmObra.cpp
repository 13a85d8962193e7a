/*
 * Shows one labour type at a time and keeps its record in table MObra of Ventas.mdb. Load lists
 * the tax rates and then Muestra fills the boxes from ID_Actual, where -1 stands for a new type.
 * While the user types, Convierte keeps the prices without and with tax in step, and
 * boConvierte_Precios stops it during changes made in code. Aceptar and Borrar check the
 * permission, write to the database and end in Limpia_Ficha, which leaves the window ready for a
 * new type. Devuelve_Tasa_MObra is a look-up for callers that need no window.
 */
#include "workshop/frmObra.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "common/MonedaActiva.h"
#include "settings/frmImpuestos.h"
#include "workshop/frmLocMObra.h"

GARVENDO_FORM_IMPL(FrmObra, frmObra)

namespace {

QString ObraVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Prices pass through single precision, so digits beyond about seven are lost before formatting.
// When Formato_Moneda gives a null string the error is cleared and two plain decimals are used, so
// 12.5 becomes "12.50".
QString ObraPrecio(double v) {
    const QString t = Basico::Formato_Moneda(double(float(v)));
    if (!t.isNull()) return t;
    db::Err::Clear();
    return QString::number(double(float(v)), 'f', 2);
}

// The price column follows the active currency: "2" with tax gives PVP2HoraIva, and any value
// other than "2" falls to the first currency, PVP1Hora without tax. The names are built from fixed
// pieces and put into the SQL text, because a placeholder cannot stand for a column.
QString ObraColumna(bool iva) {
    return QStringLiteral("PVP") + (Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1")) +
           (iva ? QStringLiteral("HoraIva") : QStringLiteral("Hora"));
}

}  // namespace

FrmObra::FrmObra() : ui::Form(QStringLiteral("frmObra"), true) {}

void FrmObra::Entrar() {
    // Load ends in Muestra, which reads ID_Actual, so it is set before Widget() can build and load
    // the window.
    ID_Actual = -1;
    Widget();
    Show();
}

void FrmObra::Build(QWidget* top) {
    SetCaption(QStringLiteral("Mano de Obra"));
    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout();
    main->addLayout(grid);
    auto* focus = Basico::Filtro_Resalte(top);
    auto caja = [&](const char* name, const QString& etiqueta, int fila) {
        auto* l = new QLabel(etiqueta, top);
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(focus);
        l->setBuddy(e);
        grid->addWidget(l, fila, 0);
        grid->addWidget(e, fila, 1);
        return e;
    };
    txtNombre = caja("txtNombre", QStringLiteral("&Nombre:"), 0);
    Label4 = new QLabel(QStringLiteral("Moneda 1"), top);
    Label4->setObjectName(QStringLiteral("Label4"));
    grid->addWidget(Label4, 1, 0, 1, 2);
    txtPVPMon = caja("txtPVPMon", QStringLiteral("B. Imponible:"), 2);
    txtPVPMonIva = caja("txtPVPMonIva", QStringLiteral("B.I.+Impuestos:"), 3);
    for (QLineEdit* e : {txtPVPMon.data(), txtPVPMonIva.data()}) e->setAlignment(Qt::AlignRight);
    Label4->setBuddy(txtPVPMon);   // its "&" marks the access key
    lblTasa = new QLabel(QStringLiteral("I&mpuestos:"), top);
    lblTasa->setObjectName(QStringLiteral("lblLabels13"));
    cmbTasa = new QComboBox(top);
    cmbTasa->setObjectName(QStringLiteral("cmbTasa"));
    lblTasa->setBuddy(cmbTasa);
    grid->addWidget(lblTasa, 4, 0);
    grid->addWidget(cmbTasa, 4, 1);

    auto* botones = new QHBoxLayout();
    auto boton = [&](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        botones->addWidget(b);
        return b;
    };
    cmdOk = boton("cmdOk", QStringLiteral("Aceptar"), QStringLiteral("Guardar el tipo de mano de obra (F6)"));
    Command1 = boton("Command1", QStringLiteral("Eliminar"), QStringLiteral("Eliminar el tipo de mano de obra"));
    command6 = boton("command6", QStringLiteral("Nuevo"), QStringLiteral("Nuevo tipo de mano de obra"));
    Command4 = boton("Command4", QStringLiteral("Localizar"), QStringLiteral("Localizar tipos de mano de obra"));
    Command7 = boton("Command7", QStringLiteral("Salir"), QStringLiteral("Salir (Esc)"));
    main->addLayout(botones);

    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Aceptar(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] {
        if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el presente registro ?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("Atención")) == ui::vbYes)
            Borrar();
    });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Limpia_Ficha(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [] { frmLocMObra().Entrar(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(txtNombre, &QLineEdit::returnPressed, top, [this] { txtPVPMon->setFocus(); });
    QObject::connect(txtPVPMon, &QLineEdit::returnPressed, top, [this] { Aceptar(); });
    QObject::connect(txtPVPMon, &QLineEdit::textChanged, top, [this] { Convierte(0); });
    QObject::connect(txtPVPMonIva, &QLineEdit::textChanged, top, [this] { Convierte(1); });
    // The activated signal comes only from a choice by the user, so selecting a rate in code does
    // not recalculate. The price without tax is kept and the other one follows.
    QObject::connect(cmbTasa, &QComboBox::activated, top, [this] { Convierte(0); });
}

void FrmObra::Load() {
    Basico::Centra_Formulario(*this);
    boConvierte_Precios = true;
    Label4->setText(QStringLiteral("&") + Basico::Nombre_Moneda1 + QStringLiteral(":"));
    // Without the administration right the window only shows.
    const bool puede = Basico::Tiene_Permiso(8);
    // F6 does not go through these buttons, which is why Aceptar asks for the permission again.
    cmdOk->setEnabled(puede);
    Command1->setEnabled(puede);
    // The rates must be listed first, because Muestra selects one of them.
    Rellena_Tasas();
    Muestra();
}

// The press only arms the key and claims Escape and F6; the accept or cancel itself waits for the
// release in KeyUp.
bool FrmObra::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmObra::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aceptar(); }, false);
}

void FrmObra::Rellena_Tasas() {
    lblTasa->setText(frmImpuestos().Devuelve_Nombre_Impuesto1() + QStringLiteral(":"));
    const double defecto = frmImpuestos().Devuelve_Tasa_Defecto();
    cmbTasa->clear();
    db::Database base = db::Database::Open(ObraVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp"));
        if (rs.IsOpen())
            for (; !rs.Eof(); rs.MoveNext()) {
                const double t = rs.Field(0).toDouble();
                cmbTasa->addItem(Basico::Numero_SQL(t));
                // Both values are compared exactly as doubles; without a match Qt leaves the first
                // item added as current.
                if (t == defecto) cmbTasa->setCurrentIndex(cmbTasa->count() - 1);
            }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // With fewer than two rates there is nothing to choose, so the box is hidden; its current text
    // still feeds Convierte and the save.
    const bool varias = cmbTasa->count() >= 2;
    cmbTasa->setVisible(varias);
    lblTasa->setVisible(varias);
}

void FrmObra::Selecciona_Defecto() {
    Basico::Selecciona_Elemento(cmbTasa, Basico::Numero_SQL(frmImpuestos().Devuelve_Tasa_Defecto()));
}

void FrmObra::Muestra() {
    if (ID_Actual == -1) {
        boConvierte_Precios = false;
        txtNombre->clear();
        txtPVPMon->clear();
        txtPVPMonIva->clear();
        boConvierte_Precios = true;
        Selecciona_Defecto();
        command6->show();
        return;
    }
    // Both prices are shown as stored. With the conversion on, filling one would overwrite the
    // other with a recalculated, possibly rounded, value.
    boConvierte_Precios = false;
    db::Database base = db::Database::Open(ObraVentas());
    if (base.IsOpen()) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT * FROM MObra WHERE ID = ?"), {qint64(ID_Actual)});
        if (rs.IsOpen() && !rs.Eof()) {
            const QVariant n = rs.Field(QStringLiteral("Nombre"));
            txtNombre->setText(n.isNull() ? QString() : n.toString());
            const QVariant p = rs.Field(ObraColumna(false));
            txtPVPMon->setText(p.isNull() ? QString() : ObraPrecio(float(p.toDouble())));
            const QVariant pi = rs.Field(ObraColumna(true));
            txtPVPMonIva->setText(pi.isNull() ? QString() : ObraPrecio(float(pi.toDouble())));
            // The stored rate is text; parsing it and writing it back with Numero_SQL gives it the
            // form in which the items were added.
            Basico::Selecciona_Elemento(cmbTasa,
                                        Basico::Numero_SQL(Basico::ParseAmount(rs.Field(QStringLiteral("ImpVenta")).toString())));
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    command6->hide();
    boConvierte_Precios = true;
}

void FrmObra::Convierte(int origen) {
    if (!boConvierte_Precios) return;
    // Setting the other box fires its own textChanged, which would call back here; the flag ends
    // that loop, and it must be set again on the way out.
    boConvierte_Precios = false;
    // A rate of 21 gives 1.21: a price of 100 becomes 121 with tax, and 121 typed with tax is
    // divided back to 100.
    const float factor = float(Basico::ParseAmount(cmbTasa->currentText()) * 0.01 + 1);
    // The other price follows what is typed, read as the save reads it; a
    // text that is no amount (yet) leaves it blank rather than at 0.
    QLineEdit* desde = origen == 0 ? txtPVPMon : txtPVPMonIva;
    QLineEdit* hacia = origen == 0 ? txtPVPMonIva : txtPVPMon;
    double v = 0;
    if (Basico::Lee_Importe(desde->text(), v) == Basico::Lectura_Importe::Valido)
        hacia->setText(ObraPrecio(origen == 0 ? factor * float(v) : float(v) / factor));
    else
        hacia->clear();
    boConvierte_Precios = true;
}

bool FrmObra::Puede_Cambiar() {
    if (Basico::Tiene_Permiso(8)) return true;
    ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para cambiar los tipos de mano de obra."),
               ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}

// Saves in two rounds: look up the name and ask, then lock, look up again and write only if the
// answer is the same. The name decides the row: a name already stored means that row, an unused
// one means the record shown or a new one.
void FrmObra::Aceptar() {
    if (!Puede_Cambiar()) return;
    txtNombre->setFocus();
    const QString nombre = txtNombre->text();
    if (nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("No puede dejarse el nombre en blanco."), ui::vbExclamation, QStringLiteral("Atención"));
        txtNombre->setFocus();
        return;
    }
    // The prices are stored as typed, or not at all.
    double precio = 0, precioIva = 0;
    if (!Basico::Importe_Caja(txtPVPMon, QStringLiteral("El precio sin impuestos"), precio) ||
        !Basico::Importe_Caja(txtPVPMonIva, QStringLiteral("El precio con impuestos"), precioIva))
        return;
    db::Database base = db::Database::Open(ObraVentas());
    if (!base.IsOpen()) {
        ui::MsgBox(QStringLiteral("No se pudo abrir la base de datos: ") + db::Err::Description(), ui::vbExclamation,
                   QStringLiteral("Atención"));
        db::Err::Clear();
        return;
    }
    // The question about a name in use is asked before the write lock is
    // taken (other workstations keep saving meanwhile); the look-up is made
    // again under the lock, with the new identifier and the write.
    const auto busca = [&base, &nombre]() -> long {
        const QVariant v = base.Scalar(QStringLiteral("SELECT ID FROM MObra WHERE Nombre = ?"), {nombre});
        return v.isNull() ? -1 : long(v.toLongLong());
    };
    const long visto = busca();
    // Finding the name on the record being edited is no clash. With ID_Actual 5, finding 5 passes
    // in silence, while finding 3 asks before overwriting row 3.
    if (visto >= 0 && (ID_Actual == -1 || visto != ID_Actual)) {
        if (ui::AskBeforeDestroying(QStringLiteral("Dicho Nombre ya existe, ¿ sobreescribir ?"), ui::vbYesNo | ui::vbExclamation,
                       QStringLiteral("Atención")) != ui::vbYes) {
            base.Close();
            txtNombre->setFocus();
            return;
        }
    }
    bool ok = base.BeginTrans();
    const long existente = ok ? busca() : -1;
    // Comparing the two look-ups catches a name added, removed or renumbered during the question:
    // -1 before and 9 now means another save got in, so nothing is written.
    if (ok && existente != visto) {
        base.Rollback();
        base.Close();
        db::Err::Clear();
        ui::MsgBox(QStringLiteral("Otro puesto acaba de cambiar los tipos de mano de obra. Vuelva a aceptar para guardar."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        txtNombre->setFocus();
        return;
    }
    long destino = -1;   // the row to write over; -1 for a new row
    long nuevoId = ID_Actual;
    if (ok && existente < 0) {
        // The highest identifier is read inside the transaction, so it belongs to the same state
        // that is written to. A highest ID of 7 gives 8, an empty table gives 1.
        const QVariant m = base.Scalar(QStringLiteral("SELECT MAX(ID) FROM MObra"));
        const long maximo = m.isNull() ? 1 : long(m.toLongLong()) + 1;
        // A renamed labour type is stored under a new identifier.
        destino = ID_Actual;
        nuevoId = maximo;
    } else if (ok) {
        destino = existente;
        nuevoId = existente;
    }
    if (ok) {
        // The order matches the placeholders of both statements; the update needs one more value,
        // the old ID for its WHERE, because ID itself is among the columns set.
        const QVariantList valores = {qint64(nuevoId), nombre, precio, precioIva, cmbTasa->currentText()};
        const QString cols = QStringLiteral("ID = ?, Nombre = ?, %1 = ?, %2 = ?, ImpVenta = ?")
                                 .arg(ObraColumna(false), ObraColumna(true));
        // A record deleted meanwhile has no row to update, so the count sends the save to the
        // INSERT instead.
        if (destino >= 0 && base.Scalar(QStringLiteral("SELECT COUNT(*) FROM MObra WHERE ID = ?"), {qint64(destino)})
                                    .toLongLong() > 0)
            ok = base.Execute(QStringLiteral("UPDATE MObra SET ") + cols + QStringLiteral(" WHERE ID = ?"),
                              valores + QVariantList{qint64(destino)});
        else
            ok = base.Execute(QStringLiteral("INSERT INTO MObra (ID, Nombre, %1, %2, ImpVenta) VALUES (?, ?, ?, ?, ?)")
                                  .arg(ObraColumna(false), ObraColumna(true)),
                              valores);
        ok = ok && base.CommitTrans();
    }
    if (!ok) {
        const QString err = db::Err::Description();
        base.Rollback();
        base.Close();
        db::Err::Clear();
        ui::MsgBox(QStringLiteral("No se pudo guardar el tipo de mano de obra: ") + err, ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    ID_Actual = nuevoId;
    base.Close();
    db::Err::Clear();
    Limpia_Ficha();
}

// A new type has no row, so with -1 only the boxes are cleared. When the delete fails the record
// stays on screen and ID_Actual is kept.
void FrmObra::Borrar() {
    if (!Puede_Cambiar()) return;
    if (ID_Actual != -1) {
        db::Database base = db::Database::Open(ObraVentas());
        if (!base.IsOpen() || !base.Execute(QStringLiteral("DELETE FROM MObra WHERE ID = ?"), {qint64(ID_Actual)})) {
            const QString err = db::Err::Description();
            base.Close();
            db::Err::Clear();
            ui::MsgBox(QStringLiteral("No se pudo eliminar el tipo de mano de obra: ") + err, ui::vbExclamation,
                       QStringLiteral("Atención"));
            return;
        }
        base.Close();
    }
    db::Err::Clear();
    Limpia_Ficha();
}

// Leaving ID_Actual at -1 makes the next save start from a new type instead of from the record
// just left.
void FrmObra::Limpia_Ficha() {
    boConvierte_Precios = false;
    txtNombre->clear();
    txtPVPMon->clear();
    txtPVPMonIva->clear();
    boConvierte_Precios = true;
    txtNombre->setFocus();
    Selecciona_Defecto();
    ID_Actual = -1;
    command6->show();
}

// Returns the text as stored, so a caller that compares rates has to parse it first, as the
// labour-line picker does.
QString FrmObra::Devuelve_Tasa_MObra(const QString& Nombre) {
    QString r;
    bool hallado = false;
    db::Database base = db::Database::Open(ObraVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT ImpVenta FROM MObra WHERE Nombre = ?"), {Nombre});
        if (rs.IsOpen() && !rs.Eof() && !db::Err::Failed()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) {
                r = v.toString();
                hallado = true;
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return hallado ? r : Basico::Numero_SQL(frmImpuestos().Devuelve_Tasa_Defecto());
}
