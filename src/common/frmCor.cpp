/*
 * Edits the names of one table in Ventas.mdb: it lists them, adds new ones and deletes the
 * selected one. Entrar stores the table in Nom_Field, and mostrada_ records which table the list
 * was last filled from, so that a change of table triggers Rellena_Lista. Inserts go through
 * Anade_Si_Falta, which other code can also call with its own columns, and the window's methods
 * open the database for one operation, close it and clear db::Err. FrmCor checks table names with
 * CorTablaValida before they are joined into the SQL; values go as ? parameters.
 */
#include "common/frmCor.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmCor, frmCor)

namespace {

QString CorVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// A table name goes into the statements as it is: only a plain name is taken.
bool CorTablaValida(const QString& tabla) {
    // "Familias2" passes; "2Familias", "Mis Familias" and the empty name do not.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return nombre.match(tabla).hasMatch();
}

}  // namespace

// Returns 1 when the row was added, 0 when one with the same values was there, and -1 on failure,
// with db::Err left for the caller to read. Values go with columnas by position, so both lists
// need the same length and order. The names are joined in as they come: callers check them first.
int Anade_Si_Falta(db::Database& base, const QString& tabla, const QStringList& columnas, const QVariantList& valores) {
    if (!base.BeginTrans()) return -1;
    // Clears older errors, so that Failed below speaks of this query alone.
    db::Err::Clear();
    QStringList condiciones, marcas;
    for (const QString& c : columnas) {
        condiciones << c + QStringLiteral(" = ?");
        marcas << QStringLiteral("?");
    }
    // For the one column Nombre this is SELECT COUNT(*) FROM the table WHERE Nombre = ?; the count
    // and the insert share one transaction.
    const QVariant existe = base.Scalar(
        QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")),
        valores);
    if (db::Err::Failed()) {
        base.Rollback();
        return -1;
    }
    // Nothing was written; the rollback just ends the transaction.
    if (existe.toLongLong() > 0) {
        base.Rollback();
        return 0;
    }
    if (!base.Execute(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                      valores) ||
        !base.CommitTrans()) {
        // The error is saved first so that Rollback cannot replace it, and raised again so that
        // Anade_Elemento can show its text.
        const int numero = db::Err::Number();
        const QString descripcion = db::Err::Description();
        base.Rollback();
        db::Err::Raise(numero, descripcion);
        return -1;
    }
    return 1;
}

namespace {

int AnadeSiFalta(db::Database& base, const QString& tabla, const QString& nombre) {
    return Anade_Si_Falta(base, tabla, {QStringLiteral("Nombre")}, {nombre});
}

}  // namespace

FrmCor::FrmCor() : ui::Form(QStringLiteral("frmCor"), true) {}

// ------------------------------------------------------------------ services

void FrmCor::Entrar(const QString& tabla, const QString& titulo) {
    // Set before Widget, because building the window can run Load, which fills the list from
    // Nom_Field; the test below then finds nothing left to do.
    Nom_Field = tabla;
    Widget();
    SetCaption(titulo);
    if (mostrada_ != Nom_Field) Rellena_Lista();
    Show();
}

void FrmCor::AnadeNombre(const QString& Campo, const QString& Valor) {
    // Campo is the table's name, not a column. This overload reports nothing: a bad name, a
    // database that does not open and a failed insert all end quietly.
    if (!CorTablaValida(Campo)) return;
    db::Database base = db::Database::Open(CorVentasPath());
    if (base.IsOpen()) AnadeSiFalta(base, Campo, Valor);
    base.Close();
    db::Err::Clear();
}

bool FrmCor::AnadeNombre(db::Database& ventas, const QString& Campo, const QString& Valor) {
    // A name that is no plain table name counts as nothing to add, so false means a database
    // failure; a value already there also gives true.
    if (!CorTablaValida(Campo)) return true;
    return AnadeSiFalta(ventas, Campo, Valor) >= 0;
}

// ------------------------------------------------------------------ window

void FrmCor::Build(QWidget* top) {
    // Every opener names its table in the title; a title set before the
    // window was built is kept.
    if (Caption().isEmpty()) SetCaption(QStringLiteral("Gestión de Familias"));
    auto* main = new QVBoxLayout(top);

    List = new QListWidget(top);
    List->setObjectName(QStringLiteral("List"));
    main->addWidget(List, 1);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Nuevo:"), top);
    Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Escriba el nombre y pulse Intro para añadirlo"));
    label->setBuddy(Text1);
    row->addWidget(label);
    row->addWidget(Text1, 1);
    main->addLayout(row);

    auto* buttons = new QHBoxLayout;
    auto* Command1 = new QPushButton(QStringLiteral("&Añadir"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Añadir el nombre escrito"));
    auto* butEliminar = new QPushButton(QStringLiteral("&Eliminar"), top);
    butEliminar->setObjectName(QStringLiteral("butEliminar"));
    butEliminar->setToolTip(QStringLiteral("Eliminar el nombre seleccionado"));
    auto* Command7 = new QPushButton(QStringLiteral("&Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Cerrar (Esc)"));
    buttons->addWidget(Command1);
    buttons->addWidget(butEliminar);
    buttons->addStretch();
    buttons->addWidget(Command7);
    main->addLayout(buttons);

    auto* colours = Basico::Filtro_Resalte(top);
    List->installEventFilter(colours);
    Text1->installEventFilter(colours);

    QObject::connect(Text1, &QLineEdit::returnPressed, top, [this] { Anade_Elemento(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Anade_Elemento(); });
    QObject::connect(butEliminar, &QPushButton::clicked, top, [this] { Elimina_Elemento(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4800, 5400);
}

void FrmCor::Load() {
    ui::WaitCursor espera;
    Basico::Centra_Formulario(*this);
    Rellena_Lista();
}

void FrmCor::Activate() {
    // An opener may have named another table while the window was open.
    if (mostrada_ != Nom_Field) Rellena_Lista();
}

bool FrmCor::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmCor::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape || !ReleaseArmedKey(key)) return false;
    Close();
    return true;
}

void FrmCor::Rellena_Lista() {
    if (!List) return;
    ui::WaitCursor espera;
    List->clear();
    // Noted before the checks, so a table that cannot be read leaves an empty list and Activate
    // does not try it again each time.
    mostrada_ = Nom_Field;
    if (!CorTablaValida(Nom_Field)) return;
    db::Database base = db::Database::Open(CorVentasPath());
    if (base.IsOpen()) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("Select Nombre From ") + Nom_Field + QStringLiteral(" Order by Nombre"));
        if (rs.IsOpen()) {
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant nombre = rs.Field(QStringLiteral("Nombre"));
                if (nombre.isValid() && !nombre.isNull()) List->addItem(nombre.toString());
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}

void FrmCor::Anade_Elemento() {
    if (!IsLoaded()) return;
    const QString texto = Text1->text();
    if (texto.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de escribir el elemento a insertar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        Text1->setFocus();
        return;
    }
    if (!CorTablaValida(Nom_Field)) return;
    db::Database base = db::Database::Open(CorVentasPath());
    const int resultado = base.IsOpen() ? AnadeSiFalta(base, Nom_Field, texto) : -1;
    // Read before Close and Clear, as the message below needs it; -1 also stands for a database
    // that did not open.
    const QString motivo = db::Err::Description();
    base.Close();
    db::Err::Clear();
    if (resultado == 0) {
        ui::MsgBox(QStringLiteral("Ya existe el elemento a insertar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        Text1->setFocus();
        return;
    }
    if (resultado < 0) {
        ui::MsgBox(QStringLiteral("No se ha podido añadir el elemento. ") + motivo, ui::vbExclamation,
                   QStringLiteral("Atención"));
        Text1->setFocus();
        return;
    }
    // Read again from the table so that the new name falls in its place in the order.
    Rellena_Lista();
    Text1->clear();
    Text1->setFocus();
}

void FrmCor::Elimina_Elemento() {
    if (!IsLoaded()) return;
    QListWidgetItem* item = List->currentItem();
    // A current item can be unselected, so both are tested.
    if (!item || !item->isSelected()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el elemento a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        Text1->setFocus();
        return;
    }
    // Copied now, because Rellena_Lista clears the list and its items.
    const QString nombre = item->text();
    const int respuesta = ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar ") + nombre + QStringLiteral("?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    if (respuesta == ui::vbYes && CorTablaValida(Nom_Field)) {
        db::Database base = db::Database::Open(CorVentasPath());
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Nombre FROM ") + Nom_Field + QStringLiteral(" WHERE Nombre = ?"), {nombre});
            // The row of the very name listed; another written with other
            // capitals only when that one is not there.
            bool borrado = false;
            if (rs.IsOpen()) {
                // At most one row goes: borrado ends the loop. With Mesas and MESAS both returned,
                // a request for MESAS skips Mesas.
                for (; !rs.Eof() && !borrado; rs.MoveNext())
                    if (rs.Field(QStringLiteral("Nombre")).toString() == nombre) borrado = rs.Delete();
                if (!borrado && rs.RecordCount() > 0) {
                    // The loop has run past the last row, so the cursor goes back before Delete.
                    rs.MoveFirst();
                    borrado = rs.Delete();
                }
            }
            rs.Close();
            // With no row and no error there is no message: the name was already gone, and the
            // refill below drops it from the list.
            if (!borrado && db::Err::Failed())
                ui::MsgBox(QStringLiteral("No se ha podido eliminar el elemento. ") + db::Err::Description(),
                           ui::vbExclamation, QStringLiteral("Atención"));
        }
        base.Close();
        db::Err::Clear();
        Rellena_Lista();
    }
    Text1->setFocus();
}
