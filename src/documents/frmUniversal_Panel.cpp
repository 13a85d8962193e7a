// The document window's client details and payment schedule windows.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "common/Basico.h"
#include "documents/frmDatosClis.h"
#include "documents/frmUniversal.h"
#include "documents/frmVencimientos.h"
#include "platform/db/Database.h"

void FrmUniversal::Ventana_Datos_Cliente(bool boConfirmar) {
    const QString texto = cmbClientes_ ? cmbClientes_->currentText() : QString();
    FrmDatosClis& d = frmDatosClis();
    // Open already (a second call while it runs): it is not opened over itself.
    if (d.IsLoaded() && d.IsVisible()) return;
    if (d.IsLoaded()) d.Close();
    d.Prepara(texto);
    d.boConfirmar = boConfirmar;
    d.boPermiteAlta = Permite_Alta_Clientes();
    d.Nombre_Documento = Nombre;
    FrmDatosClis::Datos datos;
    if (texto == Nombre) {
        // A stored document whose client is no longer in the file.
        datos = {Nombre, DNI, Calle, Poblacion, Provincia, CPostal, Tfno, FacturarA};
    } else {
        datos.Nombre = texto;
        if (txtCodCli) txtCodCli->clear();
    }
    d.Pon_Datos(datos);
    d.ShowModal();
    if (!d.Aceptado) return;
    const FrmDatosClis::Datos& r = d.Datos_Devueltos;
    Nombre = r.Nombre;
    Calle = r.Calle;
    Poblacion = r.Poblacion;
    Provincia = r.Provincia;
    CPostal = r.CPostal;
    DNI = r.DNI;
    FacturarA = r.FacturarA;
    Tfno = r.Tfno;
    if (cmbClientes_) {
        const QSignalBlocker block(cmbClientes_);
        cmbClientes_->setEditText(r.Nombre);
    }
    // The code and payment of the client are looked up the next time the
    // name box is left.
    nombreBuscado_.clear();
}

void FrmUniversal::Ventana_Vencimientos() {
    frmVencimientos().Entrar(EsCompra(Nombre_Form) ? QStringLiteral("Pagos") : QStringLiteral("Cobros"),
                             txtTotal ? txtTotal->text() : QString());
    Actualiza_Cobrado();
}
