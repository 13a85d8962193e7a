/*
 * Records one revision of a vehicle as a check list and stores it with its effects on the vehicle.
 * Entrar builds the list from the vehicle's plan for a new revision, or loads the stored one.
 * Operaciones and Valores run in parallel and hold the whole list, while the twelve rows of
 * widgets only show the stretch that starts at Primera_Operacion. The button and F6 both call
 * Valida_Fecha before Graba_Revision, which relies on that check. The save is one transaction over
 * Revisiones.mdb and, when it exists, Aparatos.mdb.
 */
#include "workshop/revisions/frmRevision.h"
#include "workshop/revisions/LineasOperaciones.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "workshop/AparatoServicios.h"
#include "workshop/frmAparato.h"
#include "workshop/revisions/ProxRevs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

GARVENDO_FORM_IMPL(FrmRevision, frmRevision)

namespace {

// Must not exceed the size of the txtOperacion and chRevisado arrays in the class, which Build
// fills up to this count.
constexpr int kRevisionFilas = 12;

// Gives a closed database when the file is missing: the loaders then show an empty list and
// Graba_Revision reports a failed save.
db::Database RevisionAbre() {
    const QString path = Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    return files::Exists(path) ? db::Database::Open(path) : db::Database();
}

}  // namespace

FrmRevision::FrmRevision() : ui::Form(QStringLiteral("frmRevision"), false) {}

void FrmRevision::Build(QWidget* top) {
    SetCaption(QStringLiteral("Revisión"));
    const QFont letra = revisiones::Aspecto_Ventana(top);
    auto* resalte = Basico::Filtro_Resalte(top);
    auto etiqueta = [&](const QString& texto, QWidget* buddy, int left, int topT, int width) {
        return revisiones::Etiqueta(top, letra, texto, buddy, left, topT, width);
    };
    // This label also carries data: Graba_Revision stores its text as the plate.
    lblVehiculo = new QLabel(top);
    lblVehiculo->setObjectName(QStringLiteral("lblVehiculo"));
    lblVehiculo->setFont(letra);
    ui::Place(lblVehiculo, 1320, 150, 2400, 285);
    etiqueta(QStringLiteral("&Vehículo:"), nullptr, 120, 150, 1160);
    txtFecha = new QLineEdit(top);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setMaxLength(10);
    txtFecha->installEventFilter(resalte);
    ui::Place(txtFecha, 4800, 120, 1300, 315);
    etiqueta(QStringLiteral("&Fecha:"), txtFecha, 3900, 150, 860);
    txtKms = new QLineEdit(top);
    txtKms->setObjectName(QStringLiteral("txtKms"));
    txtKms->setMaxLength(12);
    txtKms->installEventFilter(resalte);
    ui::Place(txtKms, 7020, 120, 1300, 315);
    etiqueta(QStringLiteral("&Kms.:"), txtKms, 6240, 150, 740);
    // A label in spite of its prefix, so the user cannot edit it. Its text is still used as data:
    // Carga_Operaciones finds the template by it and a new revision stores it as TRevision.
    txtRevision = new QLabel(top);
    txtRevision->setObjectName(QStringLiteral("txtRevision"));
    txtRevision->setFont(letra);
    ui::Place(txtRevision, 1320, 540, 7000, 285);
    etiqueta(QStringLiteral("&Revisión:"), nullptr, 120, 540, 1160);
    etiqueta(QStringLiteral("Descripción de operación"), nullptr, 120, 960, 6000);
    etiqueta(QStringLiteral("Estado"), nullptr, 6960, 960, 1200);
    for (int i = 0; i < kRevisionFilas; ++i) {
        txtOperacion[i] = new QLineEdit(top);
        txtOperacion[i]->setObjectName(QStringLiteral("txtOperacion_%1").arg(i));
        txtOperacion[i]->setReadOnly(true);
        // Keeps Tab out of the read-only descriptions, so it goes from one check box to the next.
        txtOperacion[i]->setFocusPolicy(Qt::NoFocus);
        ui::Place(txtOperacion[i], 120, 1260 + i * 330, 6720, 315);
        chRevisado[i] = new QCheckBox(QStringLiteral("Revisado"), top);
        chRevisado[i]->setObjectName(QStringLiteral("chRevisado_%1").arg(i));
        ui::Place(chRevisado[i], 6960, 1260 + i * 330, 1260, 315);
        // Turns the row on screen into a place in the list: with Primera_Operacion at 5, ticking
        // row 3 sets Valores[8]. The signal also fires when code changes the box, which is why
        // Atiende_Casillas is tested; the size test covers rows beyond the end of the list.
        QObject::connect(chRevisado[i], &QCheckBox::toggled, top, [this, i](bool on) {
            const int k = int(Primera_Operacion) + i;
            if (Atiende_Casillas && k < Valores.size()) Valores[k] = on ? 1 : 0;
        });
    }
    VScroll1 = new QScrollBar(Qt::Vertical, top);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // Rows are 330 apart and 315 high, so taking off 15 makes the bar end level with the last one:
    // 1260 + 3945 = 5205, the same as 1260 + 11 * 330 + 315.
    ui::Place(VScroll1, 8280, 1260, 255, kRevisionFilas * 330 - 15);
    QObject::connect(VScroll1, &QScrollBar::valueChanged, top, [this](int v) { Pagina(v); });
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setFont(letra);
    ui::Place(cmdOk, 5220, 5340, 1560, 600);
    auto* Command7 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFont(letra);
    ui::Place(Command7, 6960, 5340, 1560, 600);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] {
        if (Valida_Fecha()) Graba_Revision();
    });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(txtFecha, txtKms);
    SetSize(8640, 6060);
}

// The defaults are written before loading for two reasons: Carga_Operaciones looks up the template
// by the text of txtRevision, and Carga_Revision replaces only the boxes for which the stored row
// has a value.
void FrmRevision::Entrar(long ID_Entrada, const QString& Matricula_Entrada, long KMS_Mes_Entrada, long Kms,
                         const QString& Revision) {
    ID_Revision_Actual = ID_Entrada;
    Matricula_Actual = Matricula_Entrada;
    Kms_Mes_Actual = KMS_Mes_Entrada;
    // Stays off until the list and the rows agree, so that filling the boxes is not taken for the
    // user's ticks.
    Atiende_Casillas = false;
    Widget();
    if (!IsLoaded()) return;
    txtFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    txtKms->setText(QString::number(Kms));
    lblVehiculo->setText(Matricula_Entrada);
    txtRevision->setText(Revision);
    Basico::Centra_Formulario(*this);
    if (ID_Entrada == -1) Carga_Operaciones();
    else Carga_Revision();
    Atiende_Casillas = true;
    ShowModal();
}

// Takes the descriptions from the vehicle's own plan if it has one, otherwise from the template
// named in txtRevision. If neither is found the list stays empty and the window still opens.
void FrmRevision::Carga_Operaciones() {
    Operaciones.clear();
    Valores.clear();
    db::Database base = RevisionAbre();
    if (base.IsOpen()) {
        const bool propio = aparatos::Es_Particular(Matricula_Actual);
        const QVariant id = propio
                                ? base.Scalar(QStringLiteral("SELECT ID FROM Personalizacion WHERE Matricula = ?"),
                                              {Matricula_Actual})
                                : base.Scalar(QStringLiteral("SELECT ID FROM Plantillas WHERE Nombre = ?"), {txtRevision->text()});
        if (id.isValid() && !id.isNull()) {
            db::Recordset rs = base.OpenRecordset(
                propio ? QStringLiteral("SELECT Descripcion FROM Det_Personalizacion WHERE ID = ? ORDER BY rowid")
                       : QStringLiteral("SELECT Descripcion FROM Det_Plantillas WHERE ID = ? ORDER BY rowid"),
                {id});
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                Operaciones << rs.FieldText(0);
                Valores << 0;   // a new revision starts with every operation unticked
            }
            rs.Close();
        }
        base.Close();
    }
    db::Err::Clear();
    Primera_Operacion = 0;
    // The bar signals only when its value changes, so if it is already at 0 Pagina does not run
    // and the rows need the explicit Muestra_Filas below.
    VScroll1->setValue(0);
    Muestra_Filas();
}

// Reads the check list saved with the revision, not the present plan, so later changes to the plan
// do not alter a revision already stored.
void FrmRevision::Carga_Revision() {
    Operaciones.clear();
    Valores.clear();
    db::Database base = RevisionAbre();
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT TRevision, Matricula, Fecha, Kms FROM Revisiones WHERE ID = ?"), {qint64(ID_Revision_Actual)});
        const bool hallada = rs.IsOpen() && !rs.Eof();
        if (hallada) {
            if (!rs.FieldIsNull(2)) txtFecha->setText(Basico::Formatea_Fecha(rs.FieldText(2)));
            // Fixed notation without decimals: the default format would turn 1234567 into
            // "1.23457e+06".
            if (!rs.FieldIsNull(3)) txtKms->setText(QString::number(rs.FieldDouble(3), 'f', 0));
            if (!rs.FieldIsNull(1)) lblVehiculo->setText(rs.FieldText(1));
            if (!rs.FieldIsNull(0)) txtRevision->setText(rs.FieldText(0));
        }
        rs.Close();
        if (hallada) {
            db::Recordset det = base.OpenRecordset(
                QStringLiteral("SELECT Descripcion, Valor FROM Det_Revisiones WHERE ID = ? ORDER BY rowid"),
                {qint64(ID_Revision_Actual)});
            for (; det.IsOpen() && !det.Eof(); det.MoveNext()) {
                Operaciones << det.FieldText(0);
                // Only a stored 1 counts as done; every other value becomes 0, which keeps Valores
                // to the two values the boxes can show.
                Valores << (det.FieldLong(1) == 1 ? 1 : 0);
            }
            det.Close();
        }
        base.Close();
    }
    db::Err::Clear();
    Primera_Operacion = 0;
    VScroll1->setValue(0);
    Muestra_Filas();
}

// Copies the visible stretch of the list into the widgets. Rows beyond the end are emptied,
// unticked and disabled.
void FrmRevision::Muestra_Filas() {
    const int n = int(Operaciones.size());
    VScroll1->setVisible(n > kRevisionFilas);
    // The highest position is the one that puts the last operation in the last row: 15 operations
    // give 0 to 3, and position 3 shows indexes 3 to 14.
    VScroll1->setRange(0, std::max(0, n - kRevisionFilas));
    // The earlier value is put back, not simply true, because Entrar and Pagina call this with the
    // boxes already ignored.
    const bool atiende = Atiende_Casillas;
    Atiende_Casillas = false;   // painting never changes the list
    for (int i = 0; i < kRevisionFilas; ++i) {
        const int k = int(Primera_Operacion) + i;
        const bool hay = k < n;
        txtOperacion[i]->setText(hay ? Operaciones[k] : QString());
        // The test of `hay` must come first: it keeps Valores from being read past its end.
        chRevisado[i]->setChecked(hay && Valores[k] == 1);
        chRevisado[i]->setEnabled(hay);
    }
    Atiende_Casillas = atiende;
}

// Primera_Operacion has to change before the repaint, as both Muestra_Filas and the check boxes'
// handler count from it.
void FrmRevision::Pagina(int valor) {
    const bool atiende = Atiende_Casillas;
    Atiende_Casillas = false;
    Primera_Operacion = valor;
    Muestra_Filas();
    Atiende_Casillas = atiende;
}

// Checks the date and, in spite of the name, the kilometres too, and is true only if both are
// good. The date is looked at first, so with two wrong boxes the user hears about the date. The
// focus goes to the box at fault if the window is still open after the message.
bool FrmRevision::Valida_Fecha() {
    int y, m, d;
    if (Basico::ParseDate(txtFecha->text(), y, m, d)) {
        // A whole number of kilometres ("12.500" with its thousands point);
        // 0 or less would set the vehicle's to 0.
        qint64 kms = 0;
        if (Basico::Lee_Kilometros(txtKms->text(), kms) && kms > 0) return true;
        ui::MsgBox(QStringLiteral("Los kilómetros introducidos no son válidos."), ui::vbExclamation, QStringLiteral("Atención"));
        if (IsLoaded()) txtKms->setFocus();
        return false;
    }
    ui::MsgBox(QStringLiteral("La fecha no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
    if (IsLoaded()) txtFecha->setFocus();
    return false;
}

// Call only after Valida_Fecha has returned true: the results of both conversions are ignored
// here, and the day, month and year have no value of their own if the date cannot be read.
bool FrmRevision::Graba_Revision() {
    qint64 kms = 0;
    Basico::Lee_Kilometros(txtKms->text(), kms);
    int y, m, d;
    Basico::ParseDate(txtFecha->text(), y, m, d);
    const QString fecha = QDate(y, m, d).toString(QStringLiteral("yyyyMMdd"));
    const bool nueva = ID_Revision_Actual == -1;
    // A stored revision belongs to the plate in its own row, which Carga_Revision put in the
    // label, and not necessarily to the one passed to Entrar.
    const QString matricula = nueva ? Matricula_Actual : lblVehiculo->text();
    const QDate hoy = QDate::currentDate();
    db::Err::Clear();
    db::Database base = RevisionAbre();
    // The vehicles' file is joined to the save: the revision, its check list,
    // the vehicle's kilometres and its next revision together, or nothing.
    const QString rutaAparatos = Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    // Without a vehicles' file the revision is stored alone; a file that exists but cannot be
    // attached stops the save.
    const bool conAparatos = files::Exists(rutaAparatos);
    // Attached before the transaction starts, so that it covers both files. This is also why the
    // calls below receive `base` twice, once for each database.
    bool ok = base.IsOpen() && (!conAparatos || base.Attach(QStringLiteral("revaparatos"), rutaAparatos)) &&
              base.BeginTrans();
    long id = ID_Revision_Actual;
    if (ok) {
        if (nueva) {
            // Taken inside the transaction that inserts it: if the highest ID is 41, this revision
            // becomes 42.
            id = Basico::Devuelve_Maximo(QStringLiteral("ID"), QStringLiteral("Revisiones"), base) + 1;
            ok = base.Execute(QStringLiteral("INSERT INTO Revisiones (ID, Matricula, Fecha, Kms, TRevision) VALUES (?, ?, ?, ?, ?)"),
                              {qint64(id), lblVehiculo->text(), fecha, qint64(kms), txtRevision->text()});
        } else {
            // TRevision is left out, so a revision keeps the plan name it was first stored with.
            ok = base.Execute(QStringLiteral("UPDATE Revisiones SET Matricula = ?, Fecha = ?, Kms = ? WHERE ID = ?"),
                              {lblVehiculo->text(), fecha, qint64(kms), qint64(id)});
        }
        // The check list is replaced whole, which serves new and edited revisions alike. Lines are
        // inserted in list order because Carga_Revision reads them back by rowid, and the first
        // failure ends the loop.
        ok = ok && base.Execute(QStringLiteral("DELETE FROM Det_Revisiones WHERE ID = ?"), {qint64(id)});
        for (int k = 0; ok && k < Operaciones.size(); ++k)
            ok = base.Execute(QStringLiteral("INSERT INTO Det_Revisiones (ID, Descripcion, Valor) VALUES (?, ?, ?)"),
                              {qint64(id), Operaciones[k], Valores[k]});
        // Read on the same connection, the next revision counts the one just written.
        if (ok && conAparatos)
            ok = nueva ? aparatos::Fuerza_Kms(base, base, matricula, long(kms), hoy)   // also recomputes the next revision
                       : proxrevs::Actualiza_Revision_Proxima(base, base, matricula, hoy);
        // A failed commit also clears `ok`, and so takes the same path as a failed statement.
        ok = ok && base.CommitTrans();
    }
    // Copied now because the error is cleared below, before the message is built.
    const QString detalle = db::Err::Description();
    // If opening or attaching failed, no transaction was begun and there is nothing to undo.
    if (!ok && base.IsOpen() && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la revisión; el vehículo queda como estaba.") +
                       (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle),
                   ui::vbExclamation, QStringLiteral("Atención"));
        // The window stays open with everything the user entered, so the save can be tried again.
        return false;
    }
    ID_Revision_Actual = id;
    if (nueva) {
        // Only now that the revision is stored: its kilometres become the vehicle's.
        FrmAparato& ficha = frmAparato();
        // The vehicle record may be open behind this window with the old figure in its box; if it
        // is not loaded there is nothing to refresh.
        if (ficha.IsLoaded() && ficha.txtKmsReales) ficha.txtKmsReales->setText(QString::number(kms));
    }
    QCoreApplication::processEvents();
    Close();
    return true;
}

bool FrmRevision::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

// F6 follows the same path as the Aceptar button, so an invalid date or figure keeps the window
// open here too.
bool FrmRevision::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] {
        if (Valida_Fecha()) Graba_Revision();
    }, false);
}
