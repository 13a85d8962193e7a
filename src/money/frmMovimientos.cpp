/*
 * Enters, changes and deletes extraordinary cash and bank movements, each kept in the yearly
 * database of its date. The state is id_ (-1 for a movement not yet stored), ano_ (the year of the
 * file it was read from) and Siguiente_Numero (the proposed number, -1 while unread). The entry
 * methods set these and Muestra_Movimiento fills the boxes from them. Accepting goes through
 * permission, validation and one write transaction, which also purges the cash-closing checkpoints
 * that the change makes stale. The window then shows a new movement, or runs the cash closing when
 * it was opened from there.
 */
#include "money/frmMovimientos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "common/frmCalendar.h"
#include "data/BaseAno.h"
#include "data/Numeracion.h"
#include "data/YearlyFiles.h"
#include "money/frmCierre2.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "settings/MonedaActiva.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

GARVENDO_FORM_IMPL(FrmMovimientos, frmMovimientos)

namespace {

QString MovRuta(int ano) { return Basico::Ruta_Fichero(yearly::FileName(ano)); }
// Ventas.mdb holds what the years share: the bank names and the counter of movement numbers.
QString MovVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// The typed date as a date; invalid when it is none.
QDate MovFecha(const QString& texto) {
    int y = 0, m = 0, d = 0;
    return Basico::ParseDate(texto, y, m, d) ? QDate(y, m, d) : QDate();
}

// A movement number: digits alone.
bool MovEsNumero(const QString& t) { return Basico::Son_Digitos(t); }

// Leaving the number box looks the number up; Enter walks the boxes; Enter
// or F6 released in the date box accepts (F6 belongs to this window then,
// not to the main window's shortcut).
class MovTeclas : public QObject {
public:
    // Build binds the two callbacks to Localiza_Numero and Acepta_Movimiento. The parent is the
    // window's top widget, so the filter goes together with the boxes it watches.
    MovTeclas(QObject* parent, FrmMovimientos* f, std::function<void()> localiza, std::function<void()> acepta)
        : QObject(parent), f_(f), localiza_(std::move(localiza)), acepta_(std::move(acepta)) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        // The event is not consumed: it falls through to the return below, and the box loses the
        // focus as usual.
        if (ev->type() == QEvent::FocusOut && obj == f_->txtNumero) localiza_();
        const bool tecla = ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease ||
                           ev->type() == QEvent::ShortcutOverride;
        if (!tecla) return false;
        const int k = static_cast<QKeyEvent*>(ev)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        // The press arms and the release accepts. Enter in the number box moves the focus here
        // while the key is still down, so its release arrives in this box; without the armed flag
        // that release would store the movement at once.
        if (obj == f_->txtFecha && (enter || k == Qt::Key_F6)) {
            // Accepting the override makes Qt deliver the key to the box as a normal press instead
            // of firing a shortcut bound to it.
            if (ev->type() == QEvent::ShortcutOverride) ev->accept();
            else if (ev->type() == QEvent::KeyPress) armada_ = true;
            else if (armada_) {
                // Disarmed before the call, since accepting can open message boxes that process
                // further events.
                armada_ = false;
                acepta_();
            }
            return true;
        }
        if (ev->type() != QEvent::KeyPress || !enter) return false;
        if (obj == f_->txtNumero) {
            // The lookup goes first because showing a movement puts the focus in the concept; the
            // next line then brings it to the date.
            localiza_();
            f_->txtFecha->setFocus();
            return true;
        }
        // In an editable combo the typing happens in its inner line edit, so both objects have to
        // be recognised.
        if (obj == f_->cmbBanco || obj == f_->cmbBanco->lineEdit()) {
            f_->txtConcepto->setFocus();
            return true;
        }
        if (obj == f_->txtConcepto) {
            f_->txtImporte->setFocus();
            return true;
        }
        return false;
    }

private:
    FrmMovimientos* f_;
    std::function<void()> localiza_;
    std::function<void()> acepta_;
    bool armada_ = false;
};

}  // namespace

FrmMovimientos::FrmMovimientos() : ui::Form(QStringLiteral("frmMovimientos"), true) {}

void FrmMovimientos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Movimientos extraordinarios"));
    SetSize(6900, 3900);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    QObject* resalte = Basico::Filtro_Resalte(top);
    int fila = 150;
    // Places one captioned box per call and moves fila down by 450. After a call the row just
    // placed is therefore at fila - 450, which is where the calendar button and the two direction
    // options go: the date sits at 600 and fila is then 1050.
    auto campo = [&](const QString& name, const QString& caption, QWidget* w, int width) {
        auto* lb = new QLabel(caption, top);
        lb->setFont(tahoma);
        ui::Place(lb, 150, fila + 30, 1300, 285);
        w->setObjectName(name);
        ui::Place(w, 1500, fila, width, 330);
        lb->setBuddy(w);
        w->installEventFilter(resalte);
        fila += 450;
    };
    txtNumero = new QLineEdit(top);
    campo(QStringLiteral("txtNumero"), QStringLiteral("&Número:"), txtNumero, 1400);
    txtFecha = new QLineEdit(top);
    txtFecha->setMaxLength(10);
    campo(QStringLiteral("txtFecha"), QStringLiteral("&Fecha:"), txtFecha, 1400);
    auto* calendario = new QPushButton(QStringLiteral("..."), top);
    calendario->setObjectName(QStringLiteral("Picture6"));
    calendario->setToolTip(QStringLiteral("Insertar Fecha"));
    calendario->setFocusPolicy(Qt::NoFocus);
    ui::Place(calendario, 2950, fila - 450, 400, 330);
    cmbBanco = new QComboBox(top);
    ui::HazEditable(cmbBanco);
    // Enter in the combo must not add the typed text to the list of banks.
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    cmbBanco->lineEdit()->setMaxLength(50);
    campo(QStringLiteral("cmbBanco"), QStringLiteral("&Bancos:"), cmbBanco, 3000);
    // The inner line edit is what receives the focus, so it needs the highlight filter as well as
    // the combo.
    cmbBanco->lineEdit()->installEventFilter(resalte);
    txtConcepto = new QLineEdit(top);
    txtConcepto->setMaxLength(255);
    campo(QStringLiteral("txtConcepto"), QStringLiteral("&Concepto:"), txtConcepto, 5200);
    txtImporte = new QLineEdit(top);
    Basico::Prepara_Caja_Importe(txtImporte);   // to the right, shown as an amount once left
    campo(QStringLiteral("txtImporte"), QStringLiteral("&Importe:"), txtImporte, 1400);
    // The index is the value stored in Entrada: 0 for money in, 1 for money out.
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(i == 0 ? QStringLiteral("&Entrada") : QStringLiteral("&Salida"), top);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setFont(tahoma);
        ui::Place(Option1[i], 3100 + i * 1400, fila - 450, 1300, 330);
    }
    auto boton = [&](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(tahoma);
        // Buttons take no focus on a click, so clicking one from the number box does not by itself
        // set off the lookup tied to leaving that box.
        b->setFocusPolicy(Qt::NoFocus);
        ui::Place(b, left, fila + 150, 1700, 450);
        return b;
    };
    cmdOk = boton(QStringLiteral("cmdOk"), QStringLiteral("Aceptar (F6)"), 1500);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Eliminar"), 3300);
    Command7 = boton(QStringLiteral("Command7"), QStringLiteral("Salir (Esc)"), 5100);

    auto* teclas = new MovTeclas(top, this, [this] { Localiza_Numero(); }, [this] { Acepta_Movimiento(); });
    // Installed after the highlight filter, so Qt calls this one first. What it does not consume
    // still reaches the other.
    for (QWidget* w : {static_cast<QWidget*>(txtNumero), static_cast<QWidget*>(cmbBanco),
                       static_cast<QWidget*>(cmbBanco->lineEdit()), static_cast<QWidget*>(txtConcepto),
                       static_cast<QWidget*>(txtFecha)})
        w->installEventFilter(teclas);
    QObject::connect(calendario, &QPushButton::clicked, top,
                     [this] { txtFecha->setText(frmCalendar().Devuelve_Fecha(txtFecha->text())); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Movimiento(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Borra_Movimiento(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

// The cleared pointers are also a signal: Localiza_Numero tests txtNumero, since a focus change
// can still arrive while the window is going.
void FrmMovimientos::Unload() {
    txtNumero = txtFecha = txtConcepto = txtImporte = nullptr;
    cmbBanco = nullptr;
    Option1[0] = Option1[1] = nullptr;
    cmdOk = Command1 = Command7 = nullptr;
}

bool FrmMovimientos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmMovimientos::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    return false;
}

// An ID of -1 opens a new movement; otherwise the year says which file holds the ID. The proposed
// number is forgotten on each entry so that it is read from the counter again. The bank list is
// filled before the movement is shown, because emptying the combo also empties its text.
void FrmMovimientos::Entrar(long ID_Entrada, int Ano_Entrada) {
    Widget();
    Basico::Centra_Formulario(*this);
    boAlCierre = false;
    id_ = ID_Entrada;
    ano_ = Ano_Entrada;
    Siguiente_Numero = -1;
    Rellena_Bancos();
    Show();
    Muestra_Movimiento();
}

// Opens the window for the cash withdrawal made at a closing. With boAlCierre set, accepting runs
// the closing and shuts the window instead of offering another movement.
void FrmMovimientos::Entrar_Al_Cierre(long ID_Entrada, const QString& Fecha) {
    Widget();
    Basico::Centra_Formulario(*this);
    boAlCierre = true;
    id_ = ID_Entrada;
    const QDate f = MovFecha(Fecha);
    // A closing date that cannot be read falls back to the current year.
    ano_ = f.isValid() ? f.year() : QDate::currentDate().year();
    Siguiente_Numero = -1;
    Rellena_Bancos();
    Show();
    Muestra_Movimiento();
    // These come after Muestra_Movimiento, which for a new movement clears the concept and both
    // options. Only the amount is left to type, so it gets the focus.
    cmbBanco->setEditText(QStringLiteral("Caja"));
    txtConcepto->setText(QStringLiteral("Salida de caja al cierre día: ") + Fecha);
    Option1[1]->setChecked(true);
    txtImporte->setFocus();
}

void FrmMovimientos::Rellena_Bancos() {
    cmbBanco->clear();
    Basico::Rellena_Lista_Nombres(QStringLiteral("Ventas.mdb"), QStringLiteral("Bancos"), cmbBanco);
}

// The year goes back to the current one together with the ID, so a number typed next is looked up
// in this year's file.
void FrmMovimientos::Nuevo_Movimiento() {
    id_ = -1;
    ano_ = QDate::currentDate().year();
    Muestra_Movimiento();
}

void FrmMovimientos::Muestra_Movimiento() {
    // While set, Localiza_Numero does nothing, so filling the boxes cannot start a lookup of a
    // half-shown movement.
    mostrando_ = true;
    // Shared by the two ways to a blank movement: being asked for one, and not finding the stored
    // one.
    const auto nuevo = [this] {
        ano_ = QDate::currentDate().year();
        const long n = Devuelve_Siguiente_Numero();
        txtNumero->setText(QString::number(n));
        // Kept so that Localiza_Numero can put the number back when the box is blanked or a lookup
        // finds nothing.
        numeroMostrado_ = txtNumero->text();
        txtFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        cmbBanco->setEditText(QStringLiteral("Caja"));
        txtConcepto->clear();
        txtImporte->clear();
        for (QRadioButton* o : Option1) {
            // A checked radio button in an exclusive group cannot be unchecked, so the exclusivity
            // is lifted while both are cleared.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        // A movement not yet stored has nothing to delete.
        Command1->setVisible(false);
    };
    if (id_ == -1) {
        nuevo();
    } else {
        bool hallado = false;
        const QString ruta = MovRuta(ano_);
        if (files::Exists(ruta)) {
            db::Database base = db::Database::Open(ruta);
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Numero, Fecha, Banco, Concepto, Cantidad, Entrada FROM Movimientos WHERE ID = ?"),
                {qint64(id_)});
            if (rs.IsOpen() && !rs.Eof()) {
                hallado = true;
                txtNumero->setText(rs.FieldIsNull(0) ? QString() : QString::number(rs.FieldLong(0)));
                numeroMostrado_ = txtNumero->text();
                txtFecha->setText(Basico::Formatea_Fecha(rs.FieldText(1)));
                cmbBanco->setEditText(rs.FieldText(2));
                txtConcepto->setText(rs.FieldText(3));
                txtImporte->setText(rs.FieldIsNull(4) ? QString() : Basico::Formato_Moneda(rs.FieldDouble(4)));
                for (QRadioButton* o : Option1) {
                    o->setAutoExclusive(false);
                    o->setChecked(false);
                    o->setAutoExclusive(true);
                }
                // Any value but 0 or 1 leaves both options unchecked, and Valida_Movimiento then
                // asks for a choice before storing.
                if (!rs.FieldIsNull(5) && (rs.FieldLong(5) == 0 || rs.FieldLong(5) == 1))
                    Option1[rs.FieldLong(5)]->setChecked(true);
                Command1->setVisible(true);
            }
            rs.Close();
            base.Close();
        }
        db::Err::Clear();
        if (!hallado) {
            // The ID is dropped when the movement or its file is not there, so that accepting adds
            // a new row instead of updating one that does not exist.
            id_ = -1;
            nuevo();
        }
    }
    mostrando_ = false;
    txtConcepto->setFocus();
}

// Reads the counter once and keeps the result: a counter at 41 proposes 42. When it cannot be read
// the result stays -1, and the next call tries again.
long FrmMovimientos::Devuelve_Siguiente_Numero() {
    if (Siguiente_Numero == -1) {
        db::Database ventas = db::Database::Open(MovVentas());
        qint64 ultimo = 0;
        if (ventas.IsOpen() && ventas.BeginTrans()) {
            if (numeracion::Lee_Contador(ventas, QStringLiteral("Movs"), QString(), true, ultimo))
                Siguiente_Numero = long(ultimo + 1);
            ventas.Rollback();   // a proposal only: the number is taken when the movement is stored
        }
        ventas.Close();
        db::Err::Clear();
    }
    return Siguiente_Numero;
}

// Runs when the number box loses the focus and on Enter in it. A number found replaces the
// movement shown; one not found either restores the proposal or starts a new movement.
void FrmMovimientos::Localiza_Numero() {
    if (mostrando_ || !txtNumero) return;
    const QString texto = txtNumero->text().trimmed();
    // The proposed number of the new movement shown: nothing to look up.
    if (id_ == -1 && texto == QString::number(Siguiente_Numero)) return;
    // A number left blank is the one of the movement shown again.
    if (texto.isEmpty()) {
        txtNumero->setText(numeroMostrado_);
        return;
    }
    // A number that is no digits is refused where it was typed: said once
    // the focus has settled, with every other box kept as it was.
    if (!MovEsNumero(texto)) {
        Basico::Rechaza_Caja_Al_Salir(txtNumero, Widget(), QStringLiteral("El número de movimiento no es válido."),
                                      [this] {
                                          // Evaluated later, when the window may have been closed
                                          // or the number corrected, so the state is read again
                                          // instead of using the text captured at first.
                                          if (!IsLoaded() || !txtNumero) return false;
                                          const QString t = txtNumero->text().trimmed();
                                          return !t.isEmpty() && !MovEsNumero(t);
                                      });
        return;
    }
    long hallado = -1;
    // The search covers only the file of the year being shown, which is why ano_ stays as it is
    // when a movement is found.
    const QString ruta = MovRuta(ano_);
    if (files::Exists(ruta)) {
        db::Database base = db::Database::Open(ruta);
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT ID FROM Movimientos WHERE Numero = ?"),
                                              {Basico::Val(texto)});
        if (rs.IsOpen() && !rs.Eof() && !rs.FieldIsNull(0)) hallado = long(rs.FieldLong(0));
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    if (hallado == -1) {
        // No movement of that number: a new movement keeps its proposed
        // number and what was typed into it; a stored one gives way to a
        // new movement.
        if (id_ == -1) txtNumero->setText(numeroMostrado_);
        else Nuevo_Movimiento();
        return;
    }
    id_ = hallado;
    Muestra_Movimiento();
}

// Stops at the first box that fails, with a beep, a message and the focus moved there. Nothing is
// changed in the boxes or in the data.
bool FrmMovimientos::Valida_Movimiento() {
    auto falla = [](const QString& texto, QWidget* foco) {
        QApplication::beep();
        ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Atención"));
        if (foco) foco->setFocus();
        return false;
    };
    if (!MovFecha(txtFecha->text()).isValid()) return falla(QStringLiteral("La fecha no es válida."), txtFecha);
    if (!MovEsNumero(txtNumero->text()))
        return falla(QStringLiteral("El número de movimiento no es válido."), txtNumero);
    if (cmbBanco->currentText().isEmpty()) return falla(QStringLiteral("Es precios rellenar el banco."), cmbBanco);
    if (txtConcepto->text().isEmpty()) return falla(QStringLiteral("Se ha de introducir el concepto"), txtConcepto);
    double importe = 0;
    const Basico::Lectura_Importe lectura = Basico::Lee_Importe(txtImporte->text(), importe);
    // An empty amount passes here with importe still 0, and the next check refuses it as a zero.
    if (lectura != Basico::Lectura_Importe::Valido && lectura != Basico::Lectura_Importe::Vacio)
        return falla(Basico::Aviso_Importe(lectura, QStringLiteral("El importe"), txtImporte->text()), txtImporte);
    if (importe == 0) return falla(QStringLiteral("El importe ha de ser distinto de cero."), txtImporte);
    // No box is to blame for a missing direction, so the focus stays where it was.
    if (!Option1[0]->isChecked() && !Option1[1]->isChecked())
        return falla(QStringLiteral("Se ha de seleccionar si es una Entrada o una Salida"), nullptr);
    return true;
}

// Stores the movement shown in the yearly file of its date, in one write
// transaction: a new movement takes its number from the counter and the
// next ID of the file; a stored one whose date moved to another year is
// added there and deleted from its old file together. `fechaAnterior` comes
// back with the stored date of a changed movement.
bool FrmMovimientos::Graba_Movimiento(QString& fechaAnterior) {
    const QDate fecha = MovFecha(txtFecha->text());
    const int destino = fecha.year();
    // The first movement dated in a year may find no file for it, so one is created before
    // opening.
    if (!files::Exists(MovRuta(destino))) Basico::Crea_Base_Ano(destino);
    const QString fallo = QStringLiteral("No se ha podido grabar el movimiento.");
    db::Err::Clear();
    db::Database base = db::Database::Open(MovRuta(destino));
    const bool nuevo = id_ == -1;
    // A stored movement with ano_ 2023 and a new date in 2024 is a move: it is inserted in the
    // 2024 file and deleted from the 2023 one. With the same year it is a plain update.
    const bool traslado = !nuevo && ano_ != destino;
    bool ok = base.IsOpen();
    // The counter's database joins the connection so that the number and the new row are committed
    // or undone together. Both attachments come before BeginTrans, which has to span them.
    if (ok && nuevo) ok = base.Attach(QStringLiteral("ventas"), MovVentas());
    if (ok && traslado) ok = files::Exists(MovRuta(ano_)) && base.Attach(QStringLiteral("anterior"), MovRuta(ano_));
    ok = ok && base.BeginTrans();
    const QString origen = traslado ? QStringLiteral("anterior.Movimientos") : QStringLiteral("Movimientos");
    if (ok && !nuevo) {
        // Nz turns a null date into an empty text, so a null result can only mean that the row is
        // not there.
        const QVariant f = base.Scalar(QStringLiteral("SELECT Nz(Fecha, '') FROM %1 WHERE ID = ?").arg(origen), {qint64(id_)});
        if (db::Err::Failed() || !f.isValid() || f.isNull()) {
            if (base.InTransaction()) base.Rollback();
            base.Close();
            db::Err::Clear();
            ui::MsgBox(QStringLiteral("El movimiento ya no existe en su fichero (otro puesto lo ha borrado); "
                                      "no se ha grabado nada."),
                       ui::vbExclamation, QStringLiteral("Atención"));
            return false;
        }
        // The old day must be taken before the row is overwritten or deleted, because the purge of
        // checkpoints may have to start from it.
        fechaAnterior = f.toString();
    }
    qint64 numero = qint64(Basico::Val(txtNumero->text()));
    if (ok && nuevo) {
        // The number on screen was only a proposal, so a new movement takes its real one here and
        // it may differ. The callback reports numbers already used in this file. A stored movement
        // keeps the number typed in the box.
        numero = numeracion::Toma_Numero(base, QStringLiteral("Movs"), QString(), [&base](qint64 n) {
            const QVariant v = base.Scalar(QStringLiteral("SELECT ID FROM Movimientos WHERE Numero = ?"), {n});
            return v.isValid() && !v.isNull();
        });
        ok = numero > 0;
    }
    qint64 id = id_;
    if (ok && (nuevo || traslado)) {
        // IDs are counted per file, so a moved movement also gets a new one in its destination. A
        // highest ID of 57 gives 58, and an empty table gives 1.
        const QVariant maximo = base.Scalar(QStringLiteral("SELECT MAX(ID) FROM Movimientos"));
        ok = !db::Err::Failed();
        id = maximo.isNull() || !maximo.isValid() ? 1 : maximo.toLongLong() + 1;
    }
    // One list serves both statements: INSERT and UPDATE name the columns in this same order, with
    // the ID last because the UPDATE uses it in its WHERE.
    const QVariantList valores = {numero,
                                  cmbBanco->currentText(),
                                  fecha.toString(QStringLiteral("yyyyMMdd")),
                                  txtConcepto->text(),
                                  Basico::ParseAmount(txtImporte->text()),
                                  Option1[0]->isChecked() ? 0 : 1,
                                  id};
    if (ok && (nuevo || traslado)) {
        ok = base.Execute(QStringLiteral("INSERT INTO Movimientos (Numero, Banco, Fecha, Concepto, Cantidad, Entrada, ID) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          valores);
        // Exactly one row must leave the old file. If another station has removed it meanwhile,
        // the whole move is rolled back, the inserted copy included.
        if (ok && traslado)
            ok = base.Execute(QStringLiteral("DELETE FROM anterior.Movimientos WHERE ID = ?"), {qint64(id_)}) &&
                 base.RecordsAffected() == 1;
    } else if (ok) {
        // An update that touches no row counts as a failure, because the movement has gone since
        // it was read.
        ok = base.Execute(QStringLiteral("UPDATE Movimientos SET Numero = ?, Banco = ?, Fecha = ?, Concepto = ?, "
                                         "Cantidad = ?, Entrada = ? WHERE ID = ?"),
                          valores) &&
             base.RecordsAffected() == 1;
    }
    // The checkpoints of the files written from the earliest day touched on
    // go with the movement (those of later years' files right after it).
    if (ok) {
        // The earlier of the two days counts: moving a movement from day 10 to day 25 makes the
        // checkpoints from day 10 on stale. As yyyyMMdd texts they compare in date order.
        QString desde = fecha.toString(QStringLiteral("yyyyMMdd"));
        if (!fechaAnterior.isEmpty() && fechaAnterior < desde) desde = fechaAnterior;
        // A move touches two files, so the old one is purged as well under its attached name. A
        // failed purge undoes the movement too.
        ok = frmCierre2().Depura_Cierres(base, desde) &&
             (!traslado || frmCierre2().Depura_Cierres(base, desde, QStringLiteral("anterior")));
    }
    if (ok) ok = base.CommitTrans();
    // Read before the rollback and the clearing of the error state, so that the message can still
    // give the reason.
    const QString razon = db::Err::Description();
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(razon.isEmpty() ? fallo : fallo + QStringLiteral("\n") + razon, ui::vbCritical,
                   QStringLiteral("Atención"));
        return false;
    }
    // The window's state follows only after the commit. After a failure it still points to the
    // movement as it was, and accepting can be tried again.
    id_ = long(id);
    ano_ = destino;
    if (nuevo) Siguiente_Numero = long(numero + 1);
    return true;
}

namespace {
// Cash and bank movements are position 4 of a profile, whoever opened the window.
bool MovPermitido() {
    if (Basico::Perfil_Permite(Basico::Perfil_Actual, 4)) return true;
    ui::MsgBox(QStringLiteral("No tiene permiso para grabar ni eliminar movimientos de caja y bancos."),
               ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}
}  // namespace

// Returns true only when the movement was stored. A refusal or failure at any step leaves the
// boxes as they were typed.
bool FrmMovimientos::Acepta_Movimiento() {
    Widget();
    if (!MovPermitido()) return false;
    if (!Valida_Movimiento()) return false;
    QString fechaAnterior;
    if (!Graba_Movimiento(fechaAnterior)) return false;
    // Checkpoints from the earliest day touched on are computed again.
    QString desde = MovFecha(txtFecha->text()).toString(QStringLiteral("yyyyMMdd"));
    if (!fechaAnterior.isEmpty() && fechaAnterior < desde) desde = fechaAnterior;
    // The purge inside the transaction covered only the files written; this call, without a
    // database, follows once the movement is committed.
    frmCierre2().Depura_Cierres(desde);
    if (boAlCierre) {
        // The closing runs after the withdrawal has been stored and before this window shuts.
        frmCierre2().Cierre();
        Close();
        return true;
    }
    // Forces the next proposal to be read from the counter again, since other stations may have
    // taken numbers meanwhile.
    Siguiente_Numero = -1;
    Nuevo_Movimiento();
    return true;
}

// Deletes the movement shown after asking, in one transaction with the checkpoints of its file. A
// movement not yet stored is ignored without a message.
void FrmMovimientos::Borra_Movimiento() {
    Widget();
    if (id_ == -1 || !MovPermitido()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("Está seguro de eliminar el movimiento actual?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    db::Err::Clear();
    db::Database base = db::Database::Open(MovRuta(ano_));
    bool ok = base.IsOpen() && base.BeginTrans();
    // The date is read before the row is deleted, because it tells from which day on the
    // checkpoints are stale.
    const QVariant f = ok ? base.Scalar(QStringLiteral("SELECT Fecha FROM Movimientos WHERE ID = ?"), {qint64(id_)})
                          : QVariant();
    ok = ok && !db::Err::Failed();
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Movimientos WHERE ID = ?"), {qint64(id_)});
    // The checkpoints of this file from the movement's day go with it.
    const QString fecha = f.toString();
    // A movement without a date gives no day to start from, so no checkpoints are purged for it,
    // neither here nor after the commit.
    if (ok && !fecha.isEmpty()) ok = frmCierre2().Depura_Cierres(base, fecha);
    ok = ok && base.CommitTrans();
    const QString razon = db::Err::Description();
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    // After a failure the movement stays on screen and its file is left unchanged by the rollback.
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se ha podido eliminar el movimiento.\n") + razon, ui::vbCritical,
                   QStringLiteral("Atención"));
        return;
    }
    // The purge that is not tied to this file waits for the commit, so a deletion that fails does
    // not set it off.
    if (!fecha.isEmpty()) frmCierre2().Depura_Cierres(fecha);
    Siguiente_Numero = -1;
    Nuevo_Movimiento();
}
