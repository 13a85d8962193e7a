// Saving and deleting a client, and the check digits of its bank account.

#include "parties/frmClientes.h"

#include "common/Basico.h"
#include "settings/frmConfGral.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QString ClientesGrabaVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

void ClientesAviso(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Atención")); }

// An empty box is stored as Null.
QVariant ClientesValor(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Records the postal code with its town and province in CPostal.mdb; empty
// boxes leave what is stored. Finding the row and writing it go together.
void ClientesGrabaCodigoPostal(const QString& codigo, const QString& poblacion, const QString& provincia) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("CPostal.mdb")));
    // The postal table is a convenience for later entries, so a failure here stays silent: the
    // error is cleared and the client, already committed by the caller, is unaffected.
    if (!base.IsOpen() || !base.BeginTrans()) {
        base.Close();
        db::Err::Clear();
        return;
    }
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM CPostal WHERE Codigo = ?"), {codigo});
    bool ok = rs.IsOpen();
    if (ok) {
        // No row for this code means a new one; otherwise the stored row is edited, and a box left
        // empty keeps its old town or province.
        if (rs.Eof()) rs.AddNew();
        else rs.Edit();
        rs.SetField(QStringLiteral("Codigo"), codigo);
        if (!poblacion.isEmpty()) rs.SetField(QStringLiteral("Población"), poblacion);
        if (!provincia.isEmpty()) rs.SetField(QStringLiteral("Provincia"), provincia);
        ok = rs.Update();
    }
    rs.Close();
    // The commit is tried only after a good Update; a failed read, update or commit ends in the
    // rollback.
    if (!(ok && base.CommitTrans())) base.Rollback();
    base.Close();
    db::Err::Clear();
}

}  // namespace

// ------------------------------------------------------------------ account check

QString FrmClientes::Calcula_Digitos_Control(const QString& entidadOficina, const QString& cuenta) {
    static const int pesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    auto valor = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0; };
    auto digito = [](int suma) {
        // The remainder runs from 0 to 10, so d runs from 1 to 11; the two values that are not a
        // single digit are folded, 10 to 1 and 11 to 0.
        const int d = 11 - suma % 11;
        return d == 10 ? 1 : d == 11 ? 0 : d;
    };
    int primera = 0;
    for (int i = 0; i < 8 && i < entidadOficina.size(); ++i) primera += valor(entidadOficina[i]) * pesos[i + 2];
    int segunda = 0;
    for (int i = 0; i < 10 && i < cuenta.size(); ++i) segunda += valor(cuenta[i]) * pesos[i];
    return QString::number(digito(primera)) + QString::number(digito(segunda));
}

bool FrmClientes::Comprueba_Cuenta_Bancaria() {
    // Four empty boxes mean a client without an account, which is valid. The joined account is
    // cleared so that a value from an earlier check is not saved.
    if (txtEntidad->text().isEmpty() && txtOficina->text().isEmpty() && txtDC->text().isEmpty() &&
        txtCta->text().isEmpty()) {
        cuentaUnida_.clear();
        return true;
    }
    auto pad = [](QLineEdit* box, int width) {
        QString text = box->text();
        Basico::Rellena_Texto(text, QStringLiteral("0"), width, 1);
        box->setText(text);
        return text;
    };
    const QString entidad = pad(txtEntidad, 4);
    const QString oficina = pad(txtOficina, 4);
    const QString dc = pad(txtDC, 2);
    const QString cta = pad(txtCta, 10);
    // Joined from the padded texts in the fixed order entity, office, check digits, account. It is
    // set before the check, so an account the user accepts despite the warning is stored exactly
    // as shown in the boxes.
    cuentaUnida_ = entidad + oficina + dc + cta;
    if (Basico::Comprueba_CCC(cuentaUnida_) && Calcula_Digitos_Control(entidad + oficina, cta) == dc) return true;
    return ui::MsgBox(QStringLiteral("La cuenta bancaria introducida no es correcta. ¿ Desea no obstante continuar ?"),
                      ui::vbQuestion | ui::vbYesNo, QStringLiteral("Atención")) == ui::vbYes;
}

// ------------------------------------------------------------------ checks

bool FrmClientes::Tiene_Permiso_Clientes() {
    // Position 6 of the profile: clients and vehicles. An empty profile or
    // one that ends before it allows; anything but "1" refuses.
    const QString perfil = PerfilActual ? PerfilActual() : QString();
    // The size test comes first and keeps at(5), counted from zero, within the text: "11111"
    // allows, "111110" refuses.
    return perfil.size() < 6 || perfil.at(5) == u'1';
}

// Stops at the first fault, so the user sees one message at a time. The account comes last because
// it may ask a question and because its success leaves cuentaUnida_ ready for Graba_Cliente.
bool FrmClientes::Valida_Campos() {
    if (txtCodigo->text().isEmpty()) {
        ClientesAviso(QStringLiteral("No se puede dejar el código en blanco."));
        Foco_Codigo();
        return false;
    }
    if (txtNombre->text().isEmpty()) {
        ClientesAviso(QStringLiteral("No se puede dejar el nombre en blanco."));
        txtNombre->setFocus();
        return false;
    }
    return Comprueba_Cuenta_Bancaria();
}

// ------------------------------------------------------------------ save

void FrmClientes::Graba_Cliente() {
    if (!IsLoaded()) return;
    if (!Tiene_Permiso_Clientes()) {
        ClientesAviso(QStringLiteral("El técnico actual no tiene permiso para grabar clientes."));
        return;
    }
    if (!Valida_Campos()) return;

    enum class Fallo { Ninguno, Lectura, CodigoRepetido, NombreRepetido, Desaparecido, Escritura };
    Fallo fallo = Fallo::Ninguno;
    // The code to be stored. It can differ from codigo when the user has changed the code of an
    // existing client or when a new client is renumbered below.
    QString cod = txtCodigo->text();
    bool renumerado = false;

    // The checks against the table and the write go in one write
    // transaction, so that two workstations never store the same code.
    db::Err::Clear();
    db::Database base = db::Database::Open(ClientesGrabaVentas());
    if (!base.IsOpen() || !base.BeginTrans()) fallo = Fallo::Lectura;

    // Another client with this code (a row with no code is nobody).
    auto otroCon = [&](const QString& column, const QString& value, bool& taken) {
        // Rows are compared by code with codigo, so the client being edited does not clash with
        // itself, whichever column is searched. The column name is spliced into the SQL and must
        // be a fixed name from this code; the value travels as a parameter. The return tells
        // whether the table could be read, and taken holds the answer.
        taken = false;
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Codigo FROM Clientes WHERE [%1] = ?").arg(column), {value});
        if (!rs.IsOpen()) return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull() && v.toString() != codigo) taken = true;
        }
        return true;
    };

    bool taken = false;
    if (fallo == Fallo::Ninguno && !otroCon(QStringLiteral("Codigo"), cod, taken)) fallo = Fallo::Lectura;
    if (fallo == Fallo::Ninguno && taken) {
        // Only a new client whose proposed code was left untouched is renumbered; a code typed by
        // the user is reported as repeated instead.
        if (codigo.isEmpty() && !codigoPropuesto_.isEmpty() && cod == codigoPropuesto_) {
            // The code proposed for this new client was taken meanwhile at
            // another workstation: the client takes the next free one.
            cod = Formatea_Codigo(Siguiente_Codigo_En(base), frmConfGral().Tipo_Codigo_Cliente());
            // The new code is checked again because Siguiente_Codigo_En ignores codes above its
            // limit: with 2147483646 and 2147483647 both stored, it gives 2147483647, which is
            // taken.
            if (!otroCon(QStringLiteral("Codigo"), cod, taken)) fallo = Fallo::Lectura;
            else if (taken) fallo = Fallo::CodigoRepetido;
            else renumerado = true;
        } else {
            fallo = Fallo::CodigoRepetido;
        }
    }
    if (fallo == Fallo::Ninguno && !frmConfGral().boRepite_Clientes()) {
        if (!otroCon(QStringLiteral("Nombre"), txtNombre->text(), taken)) fallo = Fallo::Lectura;
        else if (taken) fallo = Fallo::NombreRepetido;
    }

    if (fallo == Fallo::Ninguno) {
        // An existing client is looked up by its old code, not by cod, so changing the code
        // rewrites the same row instead of adding another.
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"), {codigo.isEmpty() ? cod : codigo});
        if (!rs.IsOpen()) {
            fallo = Fallo::Lectura;
        } else if (!codigo.isEmpty() && rs.Eof()) {
            // The row was removed since the form was loaded; adding it again would bring back a
            // deleted client.
            fallo = Fallo::Desaparecido;
        } else {
            if (codigo.isEmpty()) rs.AddNew();
            else rs.Edit();
            const QList<QPair<const char*, QString>> values = {
                {"Codigo", cod},
                {"Nombre", txtNombre->text()},
                {"Dni", txtNif->text()},
                {"Calle", txtCalle->text()},
                {"CPostal", txtCPostal->text()},
                {"Población", txtPoblacion->text()},
                {"Provincia", txtProvincia->text()},
                {"Tfno1", txtTfno1->text()},
                {"Tfno2", txtTfno2->text()},
                {"Movil", txtMovil->text()},
                {"Fax", txtFax->text()},
                {"EMail", txtEMail->text()},
                {"Datos Bancarios", txtFPago->currentText()},
                {"CCC", cuentaUnida_},
                {"Banco", txtBanco->text()},
                {"Observaciones", txtObservaciones->toPlainText()},
                {"CodProv", txtCodProv->text()},
                {"TCliente", cmbTipo->currentText()},
                {"FacturarA", txtFacturarA->text()}};
            // The names hold accented letters, hence fromUtf8. Empty texts go in as Null, the
            // joined account included.
            for (const auto& v : values) rs.SetField(QString::fromUtf8(v.first), ClientesValor(v.second));
            rs.SetField(QStringLiteral("REq"), chRecargo->isChecked() ? 1 : 0);
            if (!rs.Update()) fallo = Fallo::Escritura;
        }
        rs.Close();
    }
    if (fallo == Fallo::Ninguno && !base.CommitTrans()) fallo = Fallo::Escritura;
    // Read before the rollback and the close, which could replace the error, and before it is
    // cleared.
    const QString detalle = db::Err::Description();
    // The test covers the case where the base did not open or the transaction never began, with
    // nothing to roll back.
    if (fallo != Fallo::Ninguno && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();

    // The messages wait until here so that no transaction stays open, holding up other
    // workstations, while a box waits for an answer.
    switch (fallo) {
    case Fallo::Ninguno:
        break;
    case Fallo::Lectura:
        ClientesAviso(QStringLiteral("No se ha podido leer la tabla de clientes para comprobar el código y el nombre; "
                                     "el cliente no se ha grabado.") +
                      (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
        return;
    case Fallo::CodigoRepetido:
        ClientesAviso(QStringLiteral("Ya existe otro cliente con dicho código."));
        Foco_Codigo();
        return;
    case Fallo::NombreRepetido:
        ClientesAviso(QStringLiteral("Ya existe otro cliente con dicho nombre."));
        txtNombre->setFocus();
        return;
    case Fallo::Desaparecido:
        ClientesAviso(QStringLiteral("El cliente ya no existe: ha sido eliminado en este u otro puesto. "
                                     "No se ha grabado nada."));
        return;
    case Fallo::Escritura:
        ClientesAviso(QStringLiteral("No se ha podido grabar el cliente; no se ha guardado ningún cambio.") +
                      (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
        return;
    }

    if (renumerado && !txtCodigo->isHidden()) {
        txtCodigo->setText(cod);
        ui::MsgBox(QStringLiteral("El código propuesto ya lo ha tomado otro puesto; el cliente se ha grabado con el "
                                  "código ") + cod + QStringLiteral("."),
                   ui::vbInformation, QStringLiteral("Atención"));
    }

    // Reached only after the client is committed.
    if (!txtCPostal->text().isEmpty())
        ClientesGrabaCodigoPostal(txtCPostal->text(), txtPoblacion->text(), txtProvincia->text());

    if (codigo.isEmpty()) Muestra();
    else Close();
}

// ------------------------------------------------------------------ delete

void FrmClientes::Borra_Cliente() {
    // An empty codigo is a client not yet stored, so there is nothing to delete.
    if (!IsLoaded() || codigo.isEmpty()) return;
    if (!Tiene_Permiso_Clientes()) {
        ClientesAviso(QStringLiteral("El técnico actual no tiene permiso para eliminar clientes."));
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el presente cliente ?"), ui::vbExclamation | ui::vbYesNo,
                   QStringLiteral("Atención")) != ui::vbYes) {
        Foco_Codigo();
        return;
    }
    db::Err::Clear();
    db::Database base = db::Database::Open(ClientesGrabaVentas());
    bool ok = base.IsOpen() && base.BeginTrans();
    // Deletes by the stored code, so text edited in the code box cannot point the delete at
    // another client. Each step runs only if the one before it succeeded.
    ok = ok && base.Execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = ?"), {codigo});
    ok = ok && base.CommitTrans();
    const QString detalle = db::Err::Description();
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok)
        ClientesAviso(QStringLiteral("No se ha podido eliminar el cliente; queda como estaba.") +
                      (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
}
