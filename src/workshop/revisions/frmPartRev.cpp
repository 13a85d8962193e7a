/*
 * Edits the list of revision operations that belongs to a single vehicle. Entrar keeps the plate
 * and the template, and Carga_Plan fills the grid from the vehicle's own plan or, failing that,
 * from the template. The user changes lines through lineas_, which works on the same grid and text
 * boxes as this form. Graba_Plan then replaces the stored plan, but keeps none when the list still
 * matches the template, so such a vehicle goes on following it. ID_Particular links loading and
 * saving: it is the stored plan's ID, or -1 when there is none.
 */
#include "workshop/revisions/frmPartRev.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "workshop/AparatoServicios.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

GARVENDO_FORM_IMPL(FrmPartRev, frmPartRev)

namespace {

db::Database PartRevAbre() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    return files::Exists(path) ? db::Database::Open(path) : db::Database();
}

}  // namespace

FrmPartRev::FrmPartRev() : ui::Form(QStringLiteral("frmPartRev"), false) {}

bool FrmPartRev::Es_Particular(const QString& Matricula) { return aparatos::Es_Particular(Matricula); }

void FrmPartRev::Build(QWidget* top) {
    SetCaption(QStringLiteral("Plantilla de revisión"));
    const QFont letra = revisiones::Aspecto_Ventana(top);
    auto* resalte = Basico::Filtro_Resalte(top);
    lblMatricula = new QLabel(top);
    lblMatricula->setObjectName(QStringLiteral("lblMatricula"));
    lblMatricula->setFont(letra);
    ui::Place(lblMatricula, 2100, 150, 3000, 285);
    revisiones::Etiqueta(top, letra, QStringLiteral("&Matrícula vehículo:"), nullptr, 120, 150, 1960);
    const revisiones::Controles_Operaciones c = revisiones::Construye_Operaciones(top, letra, resalte);
    txtDescripcion = c.descripcion;
    txtKms = c.kms;
    Grid = c.grid;
    auto* cmdOk = c.ok;
    auto* Command7 = c.salir;
    auto* Picture3 = c.anade;
    // lineas_ works on these controls, so they must be handed over before Entrar calls
    // Formatea_Grid or a button uses it.
    lineas_.Asigna(Grid, txtDescripcion, txtKms);

    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Graba_Plan(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Picture3, &QPushButton::clicked, top, [this] {
        // Valida_Linea comes first, so a line it turns down is not inserted.
        if (lineas_.Valida_Linea(false)) lineas_.Inserta_Linea();
    });
    QObject::connect(Grid, &ui::Grid::Click, top, [this] { Pulsa_Fila(Grid->MouseRow()); });
    QWidget::setTabOrder(txtDescripcion, txtKms);
    QWidget::setTabOrder(txtKms, Grid);
    SetSize(7980, 5940);
}

void FrmPartRev::Entrar(const QString& Mat_Entrada, long ID_Plantilla_Entrada) {
    Matricula_Actual = Mat_Entrada;
    ID_Plantilla_Origen = ID_Plantilla_Entrada;
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    lineas_.Formatea_Grid();
    Carga_Plan();
    ShowModal();
}

void FrmPartRev::Carga_Plan() {
    ui::WaitCursor espera;
    lineas_.Limpia_Linea();
    lblMatricula->setText(Matricula_Actual);
    // Reset before the query, so that the ID of a vehicle opened earlier cannot lead Graba_Plan to
    // delete the wrong plan.
    ID_Particular = -1;
    lineas_.Vacia();
    db::Database base = PartRevAbre();
    if (base.IsOpen()) {
        const QVariant id =
            base.Scalar(QStringLiteral("SELECT ID FROM Personalizacion WHERE Matricula = ?"), {Matricula_Actual});
        // A plan found here is used even when it has no lines: the grid then stays empty and does
        // not fall back to the template.
        if (id.isValid() && !id.isNull()) ID_Particular = long(id.toLongLong());
        // Without its own plan, a vehicle starts from its template's operations.
        db::Recordset rs =
            ID_Particular != -1
                ? base.OpenRecordset(QStringLiteral("SELECT Descripcion, Kms FROM Det_Personalizacion WHERE ID = ? ORDER BY rowid"),
                                     {qint64(ID_Particular)})
                : base.OpenRecordset(QStringLiteral("SELECT Descripcion, Kms FROM Det_Plantillas WHERE ID = ? ORDER BY rowid"),
                                     {qint64(ID_Plantilla_Origen)});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) lineas_.Agrega(rs.FieldText(0), rs.FieldDouble(1));
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    txtDescripcion->setFocus();
}

void FrmPartRev::Pulsa_Fila(int fila) {
    lineas_.Pulsa_Fila(fila, [this] { return IsLoaded(); });
}

// Compares the grid with the template as unordered lists, ignoring upper and lower case. With
// equal counts, it is enough that each grid line finds a template line not yet used. For a
// template A, A, B and a grid A, B, B with equal kilometres, the second B finds its match already
// used and the answer is false.
bool FrmPartRev::Compara_Con_Plantilla() {
    struct Op {
        QString descripcion;
        float kms;
        bool usada;
    };
    std::vector<Op> plantilla;
    db::Database base = PartRevAbre();
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Descripcion, Kms FROM Det_Plantillas WHERE ID = ?"),
                                              {qint64(ID_Plantilla_Origen)});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            plantilla.push_back({rs.FieldText(0), float(rs.FieldDouble(1)), false});
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    // The grid has no header row here, so its row count is the number of operations.
    if (int(plantilla.size()) != Grid->Rows()) return false;
    // Lists with repeats: each template line answers for one plan line.
    for (int r = 0; r < Grid->Rows(); ++r) {
        const QString descripcion = Grid->TextMatrix(r, 1);
        // Both sides are narrowed to float, so the same stored figure compares equal whichever way
        // it was read.
        const float kms = float(Basico::Val(Grid->TextMatrix(r, 2)));
        bool hallada = false;
        for (Op& op : plantilla) {
            if (op.usada || op.kms != kms || op.descripcion.compare(descripcion, Qt::CaseInsensitive) != 0) continue;
            op.usada = hallada = true;
            break;
        }
        if (!hallada) return false;
    }
    return true;
}

bool FrmPartRev::Graba_Plan() {
    // Done before the transaction begins, because the comparison opens and closes a connection of
    // its own. The error state is then cleared, so that the detail shown later belongs to the
    // save.
    const bool igual = Compara_Con_Plantilla();
    db::Err::Clear();
    db::Database base = PartRevAbre();
    // The old plan goes and the new one comes in one transaction.
    bool ok = base.IsOpen() && base.BeginTrans();
    // The header and its lines share the ID and must go together, since the ID may be given out
    // again below.
    if (ok && ID_Particular != -1) {
        ok = base.Execute(QStringLiteral("DELETE FROM Personalizacion WHERE ID = ?"), {qint64(ID_Particular)}) &&
             base.Execute(QStringLiteral("DELETE FROM Det_Personalizacion WHERE ID = ?"), {qint64(ID_Particular)});
    }
    // A list equal to the template stores nothing new, so the deletion above is all that remains
    // and the vehicle returns to its template.
    if (ok && !igual) {
        // Read after the deletion and on the same connection: if plan 7 was the highest and has
        // just been deleted, with 6 next, the new plan is 7 again.
        const long id = Basico::Devuelve_Maximo(QStringLiteral("ID"), QStringLiteral("Personalizacion"), base) + 1;
        ok = base.Execute(QStringLiteral("INSERT INTO Personalizacion (ID, Matricula, ID_Plantilla) VALUES (?, ?, ?)"),
                          {qint64(id), Matricula_Actual, qint64(ID_Plantilla_Origen)});
        for (int r = 0; ok && r < Grid->Rows(); ++r)
            ok = base.Execute(QStringLiteral("INSERT INTO Det_Personalizacion (ID, Descripcion, Kms) VALUES (?, ?, ?)"),
                              {qint64(id), Grid->TextMatrix(r, 1), Basico::Val(Grid->TextMatrix(r, 2))});
    }
    ok = ok && base.CommitTrans();
    // Taken before the rollback and the close, which could replace the description of the error
    // that stopped the save.
    const QString detalle = db::Err::Description();
    if (!ok && base.IsOpen() && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar las operaciones del vehículo; quedan como estaban.") +
                       (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle),
                   ui::vbExclamation, QStringLiteral("Atención"));
        // The window stays open with ID_Particular unchanged, so another try replaces the same
        // stored plan.
        return false;
    }
    ID_Particular = -1;
    Close();
    return true;
}

// Enter works as a data entry key: from the description it moves to the kilometres, and from there
// it adds the line if valid. It acts on the press, while Escape and F6 are only claimed here and
// wait for KeyUp.
bool FrmPartRev::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* foco = Widget()->focusWidget();
        if (foco == txtDescripcion) txtKms->setFocus();
        else if (foco == txtKms && lineas_.Valida_Linea(false)) lineas_.Inserta_Linea();
        return true;
    }
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

bool FrmPartRev::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Plan(); }, false);
}
