/*
 * Edits a named list of revision operations and stores it in Revisiones.mdb, the name in
 * Plantillas and the operations in Det_Plantillas. Entrar takes the ID, and Carga_Plantilla
 * empties the window and fills it from the database; the entry row and the grid are worked through
 * lineas_. Accepting runs Valida_Plantilla and, if it agrees, Graba_Plantilla, which rewrites the
 * whole template in one transaction and then empties the window for a new one. Devuelve_ID and
 * Actualiza_Plantilla_Revisiones work without the window.
 */
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/LineasOperaciones.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Esquema_Aparatos.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


GARVENDO_FORM_IMPL(FrmPlantrev, frmPlantrev)

namespace {

// How many other templates (not `id`) bear `nombre`.
QVariant PlantrevOtrasConNombre(db::Database& base, const QString& nombre, long id) {
    // Comparing a Null ID with <> gives Null in SQL, so without the first test such rows would not
    // count. For a new template the ID is -1, so there is no own row to leave out.
    return base.Scalar(QStringLiteral("SELECT Count(*) FROM Plantillas WHERE Nombre = ? AND (ID Is Null Or ID <> ?)"),
                       {nombre, qint64(id)});
}

}  // namespace

FrmPlantrev::FrmPlantrev() : ui::Form(QStringLiteral("frmPlantrev"), true) {}

void FrmPlantrev::Build(QWidget* top) {
    SetCaption(QStringLiteral("Plantilla de revisión"));
    const QFont letra = revisiones::Aspecto_Ventana(top);
    auto* resalte = Basico::Filtro_Resalte(top);
    txtNombre = revisiones::Caja(top, resalte, QStringLiteral("txtNombre"), 1200, 120, 6000, 100);
    revisiones::Etiqueta(top, letra, QStringLiteral("&Nombre:"), txtNombre, 120, 150, 1060);
    const revisiones::Controles_Operaciones c = revisiones::Construye_Operaciones(top, letra, resalte);
    txtDescripcion = c.descripcion;
    txtKms = c.kms;
    Grid = c.grid;
    auto* cmdOk = c.ok;
    auto* Command7 = c.salir;
    auto* Picture3 = c.anade;

    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] {
        if (Valida_Plantilla()) Graba_Plantilla();
    });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Picture3, &QPushButton::clicked, top, [this] {
        if (Valida_Linea()) Inserta_Linea();
    });
    QObject::connect(Grid, &ui::Grid::Click, top, [this] { Pulsa_Fila(Grid->MouseRow()); });
    lineas_.Asigna(Grid, txtDescripcion, txtKms);
    QWidget::setTabOrder(txtNombre, txtDescripcion);
    QWidget::setTabOrder(txtDescripcion, txtKms);
    QWidget::setTabOrder(txtKms, Grid);
    SetSize(7980, 5940);
}

void FrmPlantrev::Actualiza_Plantilla_Revisiones() { esquema::Actualiza_Plantilla_Revisiones(); }

long FrmPlantrev::Devuelve_ID(const QString& Nombre) {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    if (!files::Exists(path)) return -1;
    db::Database base = db::Database::Open(path);
    const QVariant id = base.IsOpen() ? base.Scalar(QStringLiteral("SELECT ID FROM Plantillas WHERE Nombre = ? ORDER BY rowid"), {Nombre})
                                      : QVariant();
    base.Close();
    db::Err::Clear();
    // A missing file, a failed query, an unknown name and a Null ID all end as -1.
    return id.isValid() && !id.isNull() ? long(id.toLongLong()) : -1;
}

// ------------------------------------------------------------------ the window

void FrmPlantrev::Entrar(long ID_Entrada) {
    // Carga_Plantilla reads this member, so it is set first; the grid is formatted before rows go
    // in.
    ID_Plantilla_Actual = ID_Entrada;
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    Formatea_Grid();
    Carga_Plantilla();
    Show();
    // Showing can end with the window closed, so the focus is set only while it is still loaded.
    if (IsLoaded()) txtNombre->setFocus();
}

void FrmPlantrev::Formatea_Grid() { lineas_.Formatea_Grid(); }

void FrmPlantrev::Limpia_Linea() { lineas_.Limpia_Linea(); }

void FrmPlantrev::Carga_Plantilla() {
    ui::WaitCursor espera;
    // Everything is emptied before reading, so nothing of the earlier template remains when the
    // file or the ID is not found.
    Limpia_Linea();
    lineas_.Vacia();
    txtNombre->clear();
    if (ID_Plantilla_Actual != -1) {
        bool hallada = false;
        const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
        db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database();
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Plantillas WHERE ID = ?"),
                                                  {qint64(ID_Plantilla_Actual)});
            if (rs.IsOpen() && !rs.Eof()) {
                hallada = true;
                txtNombre->setText(rs.FieldText(0));
            }
            rs.Close();
            if (hallada) {
                db::Recordset det = base.OpenRecordset(
                    QStringLiteral("SELECT Descripcion, Kms FROM Det_Plantillas WHERE ID = ? ORDER BY rowid"),
                    {qint64(ID_Plantilla_Actual)});
                // The rowid order gives back the order of the grid, because Graba_Plantilla
                // deletes the rows and inserts them from top to bottom.
                for (; det.IsOpen() && !det.Eof(); det.MoveNext()) lineas_.Agrega(det.FieldText(0), det.FieldDouble(1));
                det.Close();
            }
            base.Close();
        }
        db::Err::Clear();
        // An ID that is not stored opens a new template.
        if (!hallada) ID_Plantilla_Actual = -1;
    }
    txtNombre->setFocus();
}

bool FrmPlantrev::Valida_Linea() { return lineas_.Valida_Linea(true); }

void FrmPlantrev::Inserta_Linea() { lineas_.Inserta_Linea(); }

void FrmPlantrev::Pulsa_Fila(int fila) {
    lineas_.Pulsa_Fila(fila, [this] { return IsLoaded(); });
}

// Checks in order the name, that the grid has a row, that no other template has the name, and last
// an operation left in the entry boxes. Text still in the boxes does not count as a row, so with
// an empty grid the check stops before that question.
bool FrmPlantrev::Valida_Plantilla() {
    if (txtNombre->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("El nombre de la plantilla de revisiones es obligatorio."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        txtNombre->setFocus();
        return false;
    }
    if (Grid->Rows() == 0) {
        ui::MsgBox(QStringLiteral("Se ha de introducir alguna operación o punto a revisar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        txtDescripcion->setFocus();
        return false;
    }
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database();
    const QVariant otra = base.IsOpen() ? PlantrevOtrasConNombre(base, txtNombre->text(), ID_Plantilla_Actual) : QVariant();
    base.Close();
    db::Err::Clear();
    // A missing or unreadable file leaves the variant invalid, which reads as 0 and passes;
    // Graba_Plantilla opens the file again and reports the failure.
    if (otra.toLongLong() > 0) {
        ui::MsgBox(QStringLiteral("Ya existe dicho nombre en otra plantilla de revisiones."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        txtNombre->setFocus();
        return false;
    }
    if (!txtDescripcion->text().isEmpty() || !txtKms->text().isEmpty()) {
        // The window may be gone once the question is answered, so it is checked before the boxes
        // are read. Answering no saves the template without that operation.
        if (ui::MsgBox(QStringLiteral("Existe una operación pendiente de insertar, ¿desea insertarla ahora?"),
                       ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes &&
            IsLoaded() && Valida_Linea())
            Inserta_Linea();
    }
    return IsLoaded();
}

bool FrmPlantrev::Graba_Plantilla() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    // Old errors are cleared first, so that Failed() and the text shown at the end speak of this
    // save.
    db::Err::Clear();
    db::Database base = files::Exists(path) ? db::Database::Open(path) : db::Database();
    // The template and its operations together, or nothing.
    bool ok = base.IsOpen() && base.BeginTrans();
    long id = ID_Plantilla_Actual;
    if (ok) {
        // The name again under the lock: another workstation may have taken it since it was checked.
        const QVariant otra = PlantrevOtrasConNombre(base, txtNombre->text(), id);
        // A count is never Null when the query works, so Null means the check failed and nothing
        // may be written.
        ok = !db::Err::Failed() && !otra.isNull();
        if (ok && otra.toLongLong() > 0) {
            base.Rollback();
            base.Close();
            db::Err::Clear();
            ui::MsgBox(QStringLiteral("Ya existe dicho nombre en otra plantilla de revisiones."), ui::vbExclamation,
                       QStringLiteral("Atención"));
            if (IsLoaded()) txtNombre->setFocus();
            return false;
        }
    }
    if (ok) {
        if (id == -1) {
            // The highest ID is read through the same connection inside the transaction; a highest
            // ID of 12 gives 13.
            id = Basico::Devuelve_Maximo(QStringLiteral("ID"), QStringLiteral("Plantillas"), base) + 1;
            ok = base.Execute(QStringLiteral("INSERT INTO Plantillas (ID, Nombre) VALUES (?, ?)"),
                              {qint64(id), txtNombre->text()});
        } else {
            ok = base.Execute(QStringLiteral("UPDATE Plantillas SET Nombre = ? WHERE ID = ?"), {txtNombre->text(), qint64(id)});
        }
        // The operations are replaced as a whole, which covers edited, deleted and reordered rows
        // alike without matching old to new.
        ok = ok && base.Execute(QStringLiteral("DELETE FROM Det_Plantillas WHERE ID = ?"), {qint64(id)});
        for (int r = 0; ok && r < Grid->Rows(); ++r)
            ok = base.Execute(QStringLiteral("INSERT INTO Det_Plantillas (ID, Descripcion, Kms) VALUES (?, ?, ?)"),
                              {qint64(id), Grid->TextMatrix(r, 1), Basico::Val(Grid->TextMatrix(r, 2))});
        ok = ok && base.CommitTrans();
    }
    // Read before the rollback and the clear, which could lose the text.
    const QString detalle = db::Err::Description();
    if (!ok && base.IsOpen() && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la plantilla de revisiones; queda como estaba.") +
                       (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    ID_Plantilla_Actual = -1;
    Carga_Plantilla();
    return true;
}

bool FrmPlantrev::KeyPress(int key, Qt::KeyboardModifiers mods) {
    ArmKey(key);
    // Enter walks from name to operation to kilometres and there inserts the line, if it is valid.
    // It is claimed wherever the focus is, so it goes no further.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* foco = Widget()->focusWidget();
        if (foco == txtNombre) txtDescripcion->setFocus();
        else if (foco == txtDescripcion) txtKms->setFocus();
        else if (foco == txtKms && Valida_Linea()) Inserta_Linea();
        return true;
    }
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmPlantrev::KeyUp(int key, Qt::KeyboardModifiers) {
    // The accept key takes the same path as the button: nothing is saved unless the checks agree.
    return AcceptCancelOnRelease(key, [this] {
        if (Valida_Plantilla()) Graba_Plantilla();
    }, false);
}
