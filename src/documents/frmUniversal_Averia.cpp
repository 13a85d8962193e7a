// The document window's side of the breakdown sheet: whether the sheet
// opens before the document, and opening it filled from the document.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Sesion.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "workshop/frmAveria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace {

// An absent column counts as null too: QVariantMap::value gives an invalid QVariant for a missing
// key, so its box ends up empty.
QString UniversalAveriaTexto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Without Averia.ini only repair orders ("Reps", exactly); with it, the kinds
// it lists (trimmed, any case). A file that is there but cannot be read
// lists nothing.
bool FrmUniversal::Muestra_Datos_Averia_Primero() {
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("Averia.ini"));
    if (!files::Exists(ruta)) return Nombre_Form == QLatin1String("Reps");
    QStringList lines;
    if (!files::ReadLines(files::FindExisting(ruta), lines)) return false;
    // Both sides are trimmed and upper-cased before comparing, so a line " reps " matches the kind
    // "Reps". The whole line has to match; "Reps 1" would not.
    const QString tipo = Nombre_Form.trimmed().toUpper();
    bool listado = false;
    for (const QString& l : lines)
        if (l.trimmed().toUpper() == tipo) listado = true;
    return listado;
}

bool FrmUniversal::Permite_Alta_Clientes() const { return Basico::Perfil_Permite(Basico::Perfil_Actual, 6); }

QLineEdit* FrmUniversal::Caja_Codigo_Cliente() {
    // Widget() comes before the pointer is read, so that a window not yet built has the chance to
    // create its controls. The result can still be null; Ventana_Averia tests for that.
    Widget();
    return txtCodCli;
}

// Closes any loaded sheet, loads it anew, then fills it in. The party's data come from one of
// three places, depending on the name in the document's combo: nothing for an empty name, the
// document's own fields for the name it already holds, and Ventas.mdb for another name.
void FrmUniversal::Ventana_Averia(bool boConfirmar) {
    FrmAveria& hoja = frmAveria();
    // The check boxes further down are ticked here but never unticked, so their clear state has to
    // come from a new load.
    if (hoja.IsLoaded()) hoja.Close();
    const bool compra = EsCompra(Nombre_Form);
    QComboBox* party = cmbClientes();
    const QString T = party ? party->currentText() : QString();

    // Building the sheet runs its load: the lists, the tax-id caption and
    // the bill-to combo.
    hoja.Widget();
    if (!hoja.IsLoaded()) return;
    // Set after Widget(), so the load cannot overwrite them.
    hoja.boReparacion = true;
    hoja.boConfirmar = boConfirmar;

    // The party block.
    const auto vaciaParte = [&hoja] {
        for (QLineEdit* e : {hoja.txtCalle.data(), hoja.txtPoblacion.data(), hoja.txtProvincia.data(),
                             hoja.txtPostal.data(), hoja.txtNif.data(), hoja.txtTfno.data(), hoja.txtEMail.data()})
            e->clear();
    };
    if (T.isEmpty()) {
        hoja.cmbClientes->setEditText(QString());
        vaciaParte();
        if (txtCodCli) txtCodCli->clear();
    } else if (T == Nombre) {
        // The document's own address is used here, without a lookup, because it may differ from
        // the one now stored for that party.
        hoja.cmbClientes->setEditText(Nombre);
        hoja.txtCalle->setText(Calle);
        hoja.txtPoblacion->setText(Poblacion);
        hoja.txtProvincia->setText(Provincia);
        hoja.txtPostal->setText(CPostal);
        hoja.txtNif->setText(DNI);
        hoja.txtTfno->setText(Tfno);
        hoja.txtEMail->setText(EMail);
    } else {
        bool hallado = false;
        QVariantMap fila;
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (base.IsOpen()) {
            // The two tables differ: suppliers have Cif and no bill-to column. The name is bound
            // as a parameter, so an apostrophe in it does no harm.
            db::Recordset rs = base.OpenRecordset(
                compra ? QStringLiteral("SELECT Cif, Calle, Población, Provincia, CPostal, Tfno1, EMail FROM Proveedores "
                                        "WHERE Proveedor = ?")
                       : QStringLiteral("SELECT Dni, FacturarA, Calle, Población, Provincia, CPostal, Tfno1, EMail "
                                        "FROM Clientes WHERE Nombre = ?"),
                {T});
            if (rs.IsOpen() && !rs.Eof()) {
                hallado = true;
                // Keys are lower-cased here and again in campo, so the case in which the database
                // reports a column does not matter. With several rows of the same name, the first
                // one counts.
                for (int i = 0; i < rs.FieldCount(); ++i) fila.insert(rs.FieldName(i).toLower(), rs.Field(i));
            }
            rs.Close();
        }
        // Noted before Close(), because the branch for a name not found must tell an unknown party
        // from an unreadable file.
        const bool abierta = base.IsOpen();
        base.Close();
        db::Err::Clear();
        hoja.cmbClientes->setEditText(T);
        if (hallado) {
            const auto campo = [&fila](const char* c) { return UniversalAveriaTexto(fila.value(QString::fromUtf8(c).toLower())); };
            hoja.txtNif->setText(campo(compra ? "Cif" : "Dni"));
            if (!compra) {
                const QString f = campo("FacturarA");
                // A client with no bill-to party is shown as "él mismo".
                hoja.cmbFacturarA->setEditText(f.isEmpty() ? QStringLiteral("él mismo") : f);
            }
            hoja.txtCalle->setText(campo("Calle"));
            hoja.txtPoblacion->setText(campo("Población"));
            hoja.txtProvincia->setText(campo("Provincia"));
            hoja.txtPostal->setText(campo("CPostal"));
            hoja.txtTfno->setText(campo("Tfno1"));
            hoja.txtEMail->setText(campo("EMail"));
        } else {
            vaciaParte();
            // A file that cannot be read keeps the client code as it was.
            if (abierta && txtCodCli) txtCodCli->clear();
        }
    }

    // The vehicle, the repair and the insurer.
    hoja.Cliente_Prov.clear();
    hoja.CodCli_Prov.clear();
    hoja.txtNSerie->setEditText(NSerie);
    hoja.txtMarca->setEditText(marca);
    hoja.txtModelo->setText(Modelo);
    hoja.txtTipo->setText(Tipo);
    hoja.txtDescripcion->setPlainText(Descripcion);
    hoja.txtReparacion->setPlainText(Reparacion);
    hoja.txtMotor->setText(Motor);
    hoja.txtChasis->setText(Chasis);
    hoja.txtColor->setText(Color);
    hoja.cmbAseguradora->setEditText(Aseguradora);
    hoja.txtPoliza->setText(Poliza);
    hoja.txtRefSiniestro->setText(RefSiniestro);
    if (!FactAseguradora.trimmed().isEmpty() && Basico::Val(FactAseguradora) == 1) hoja.chFactAseg->setChecked(true);
    // The default is stored in the document's own field, so it outlasts the sheet.
    if (Tecnico.isEmpty()) Tecnico = Basico::Usuario_Actual;
    hoja.cmbTecnico->setEditText(Tecnico);
    // findText gives -1 for a state not in the list, which leaves the combo with no selection.
    hoja.cmbEstado->setCurrentIndex(hoja.cmbEstado->findText(Estado, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    hoja.txtFEntrega->setText(FEntrega);
    if (Muestra_Datos_Averia_Primero()) hoja.chMuestra->setChecked(true);

    hoja.ShowModal();
}
