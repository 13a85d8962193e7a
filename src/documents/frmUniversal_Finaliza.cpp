// Finishing a document: the checks before saving, in their fixed order,
// then the save with a new document to follow. The visibility of cmdOK is
// the window's busy flag: hidden while a document is finished or shown.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/frmYesNoMem.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

bool FinalizaNumerico(const QString& t) {
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return numero.match(t).hasMatch();
}

}  // namespace

void FrmUniversal::Finalizar() {
    Widget();
    if (!cmdOK || cmdOK->isHidden() || finalizando_ || Imprimiendo()) return;
    finalizando_ = true;
    cmdOK->hide();
    // Pending events run at these points; Esc may close the window meanwhile.
    auto eventos = [this] {
        QApplication::processEvents();
        return IsLoaded() && txtNumero;
    };
    auto atencion = [](const QString& texto, int icono) {
        ui::MsgBox(texto, ui::vbOKOnly | icono, QStringLiteral("Atención"));
    };

    [&] {
        if (!eventos()) return;
        if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 10) && ID_Actual != -1 &&
            !frmFactSer().Factura_Del_Lote(Nombre_Form, Serie(), Ano_Actual, ID_Actual)) {
            atencion(QStringLiteral("No tiene permiso para variar o eliminar el presente documento."), ui::vbInformation);
            return;
        }
        if (!FinalizaNumerico(txtNumero->text())) {
            atencion(QStringLiteral("El número introducido no es válido."), ui::vbExclamation);
            txtNumero->setFocus();
            return;
        }
        if (Grid_->Rows() <= 1 && Basico::Num_Lineas_Obra == 0 && NSerie.isEmpty() && Tipo.isEmpty() &&
            marca.isEmpty() && Modelo.isEmpty() && Reparacion.isEmpty() && Descripcion.isEmpty() &&
            cmbClientes_->currentText().isEmpty()) {
            atencion(QStringLiteral("Ha de introducirse algún dato antes de Aceptar."), ui::vbExclamation);
            Foco_Cliente();
            return;
        }
        if (txtFecha->text().isEmpty()) {
            atencion(QStringLiteral("La fecha es necesaria."), ui::vbExclamation);
            txtFecha->setFocus();
            return;
        }
        int y = 0, m = 0, d = 0;
        if (!Basico::ParseDate(txtFecha->text(), y, m, d)) {
            atencion(QStringLiteral("La fecha introducida no es correcta."), ui::vbExclamation);
            txtFecha->setFocus();
            return;
        }
        if (!cmbCodigo_->currentText().isEmpty() || !cmbConcepto->currentText().isEmpty()) {
            if (ui::MsgBox(QStringLiteral("Existe un concepto no introducido. ¿Desea introducirlo antes de continuar?"),
                           ui::vbYesNo | ui::vbInformation, QStringLiteral("Atención")) == ui::vbYes)
                Introduce_Linea();
        }
        if (!eventos()) return;
        if (Nombre_Form != QLatin1String("Ticket")) {
            if (!eventos()) return;
            // A document of sale not yet printed is offered for printing first.
            if (!boImpreso && !EsCompra(Nombre_Form) &&
                frmYesNoMem().Pregunta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                       QStringLiteral("Atención"), 1) == 1) {
                Orden_Imprimir();
                if (!eventos()) return;
            }
            const bool parte = Comprueba_Cliente();
            if (!IsLoaded()) return;
            const bool pasado = Confirma_Grabar_Pasado();
            if (parte && pasado && IsLoaded()) Aceptar(true);
            eventos();
        } else {
            frmTicket().Total = txtTotal->text();
            frmTicket().boGrabado = false;
            frmTicket().ShowModal();
        }
    }();

    finalizando_ = false;
    if (IsLoaded() && cmdOK) cmdOK->show();
}

// The party of a stored document was not changed unnoticed.
bool FrmUniversal::Comprueba_Cliente() {
    QApplication::processEvents();
    if (ID_Actual < 0 || !IsLoaded()) return true;
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(Ano_Actual)));
    db::Recordset rs;
    if (base.IsOpen())
        rs = base.OpenRecordset(QStringLiteral("SELECT Cliente FROM Gral") + Nombre_Form +
                                    QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                {qint64(ID_Actual), Serie()});
    if (!base.IsOpen() || !rs.IsOpen() || db::Err::Failed()) {
        // The comparison cannot be made: nothing is stored.
        rs.Close();
        base.Close();
        db::Err::Clear();
        if (cmbClientes_) cmbClientes_->setFocus();
        return false;
    }
    bool sigue = true;
    if (!rs.Eof()) {
        const QVariant v = rs.Field(QStringLiteral("Cliente"));
        const QString guardado = v.isNull() ? QString() : v.toString();
        const QString actual = cmbClientes_->currentText();
        if (!v.isNull() && !guardado.isEmpty() && guardado != actual) {
            const QString quien = EsCompra(Nombre_Form) ? QStringLiteral("El proveedor actual: ")
                                                        : QStringLiteral("El cliente actual: ");
            if (ui::MsgBox(quien + actual + QStringLiteral(" no coincide con el introducido anteriormente: ") +
                               guardado + QStringLiteral(". ¿ Es esto correcto y desea por tanto proseguir ?"),
                           ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes) {
                cmbClientes_->setFocus();
                sigue = false;
            }
        }
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
    return sigue;
}

// A document already passed on is saved again only when the user says so.
bool FrmUniversal::Confirma_Grabar_Pasado() {
    if (!cmdDestino || cmdDestino->isHidden()) return true;
    const int r = ui::MsgBox(QStringLiteral("Este documento ha sido pasado a ") + cmdDestino->text().mid(9) +
                                 QStringLiteral("¿Desea no obstante grabar los posibles cambios del documento actual?"),
                             ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    if (cmbCodigo_) cmbCodigo_->setFocus();
    return r == ui::vbYes;
}
