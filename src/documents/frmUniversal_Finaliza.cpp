// Finishing a document: the checks before saving, in their fixed order,
// then the save with a new document to follow. The visibility of cmdOK is
// the window's busy flag: hidden while a document is finished or shown.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "common/frmYesNoMem.h"
#include "data/ValoresDefecto.h"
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

#include <cmath>

namespace {

// Header amounts stay below the bound the line entry keeps each line under,
// so the stored totals keep their cents.
constexpr double kFinalizaMaximo = 1e12;

// The number a rate or totals box holds, read as every amount box is read
// (Basico::Lee_Importe), a "%" after a rate allowed; "" reads 0. False for
// anything else, or a number too big to keep its cents.
bool FinalizaCifra(const QString& texto, double& valor) {
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    const Basico::Lectura_Importe l = Basico::Lee_Importe(t, valor);
    return l == Basico::Lectura_Importe::Valido || l == Basico::Lectura_Importe::Vacio;
}

// More than one tax rate among the amounts of the lines and labour lines:
// the totals then write the effective percentages into the tax and
// surcharge boxes (grouped as the totals group them).
bool FinalizaVariosTipos(ui::Grid* grid) {
    QList<float> tipos;
    auto anota = [&tipos](double tasa, double importe) {
        if (importe != 0 && !tipos.contains(float(tasa))) tipos.append(float(tasa));
    };
    for (int r = 0; grid && r < grid->Rows() - 1; ++r)
        anota(Basico::Val(grid->TextMatrix(r, 8)), Basico::Val(grid->TextMatrix(r, 6)));
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i)
        anota(Basico::Val(Basico::Lineas_Obra[i].Tasa), Basico::Lineas_Obra[i].Total);
    return tipos.size() > 1;
}

}  // namespace

void FrmUniversal::Finalizar() {
    Widget();
    if (!cmdOK || cmdOK->isHidden() || finalizando_ || Imprimiendo()) return;
    finalizando_ = true;
    cmdOK->hide();
    // Pending events run at these points; Esc may close the window meanwhile.
    // Not while a run stores its batch of documents: it lets them run once
    // each batch is stored.
    auto eventos = [this] {
        if (!enLote_) QApplication::processEvents();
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
        if (!Basico::Son_Digitos(txtNumero->text())) {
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
        if (!Revisa_Importes()) return;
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
            frmTicket().FPago = txtFPago ? txtFPago->currentText() : QString();
            frmTicket().ShowModal();
        }
    }();

    finalizando_ = false;
    if (IsLoaded() && cmdOK) cmdOK->show();
}

// The header rates are percentages from 0 to 100 and the totals amounts the
// header row holds to the cent; otherwise a message, the focus on the box
// and false. With several tax rates the tax and surcharge boxes hold the
// effective percentages the totals give, which lines of opposite signs may
// take past 100 or below 0: those need only be numbers.
bool FrmUniversal::Revisa_Importes() {
    Widget();
    if (!txtPorcIva || !txtTotal) return true;
    auto atencion = [](const QString& texto) {
        ui::MsgBox(texto, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    };
    const bool varios = FinalizaVariosTipos(Grid_);
    const QString iva = Basico::Nombres_Impuesto.value(1).trimmed();
    const QString rec = Basico::Nombres_Impuesto.value(2).trimmed();
    const struct {
        QLineEdit* caja;
        QString nombre;
        bool calculado;
    } porcentajes[] = {
        {txtPorcIva, iva.isEmpty() ? QStringLiteral("I.V.A.") : iva, varios},
        {txtPorcRec, rec.isEmpty() ? QStringLiteral("Rec. Eq.") : rec, varios},
        {txtPorcRet, QStringLiteral("retención"), false},
    };
    for (const auto& p : porcentajes) {
        double v = 0;
        if (FinalizaCifra(p.caja->text(), v) && (p.calculado || (v >= 0 && v <= 100))) continue;
        atencion(QStringLiteral("El porcentaje de %1 no es válido: ha de estar entre 0 y 100.").arg(p.nombre));
        p.caja->setFocus();
        return false;
    }
    // The insurer's excess is typed: stored as read, or not at all.
    double franquicia = 0;
    if (txtFranquicia && !Basico::Importe_Caja(txtFranquicia, QStringLiteral("La franquicia"), franquicia)) return false;
    for (QLineEdit* caja : {txtBase.data(), txtImpIva.data(), txtImpRec.data(), txtImpRet.data(), txtTotal.data()}) {
        double v = 0;
        if (FinalizaCifra(caja->text(), v) && std::fabs(v) < kFinalizaMaximo) continue;
        atencion(QStringLiteral("Los totales del documento son demasiado grandes para guardarse. "
                                "Revise las líneas y los porcentajes."));
        if (Grid_) Grid_->setFocus();
        return false;
    }
    return true;
}

// The party of a stored document was not changed unnoticed.
bool FrmUniversal::Comprueba_Cliente() {
    if (!enLote_) QApplication::processEvents();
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
