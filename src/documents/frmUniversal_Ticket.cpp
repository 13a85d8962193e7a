// Tickets from the editor: the document on screen handed to the ticket
// printouts, and the sale finished at the counter stored as paid.

#include "documents/frmUniversal.h"

#include "common/Basico_Espera.h"
#include "documents/frmUniversal_Geometria.h"
#include "money/FPago.h"
#include "platform/ui/Grid.h"
#include "pos/TicketGrafico.h"
#include "pos/TicketTexto.h"
#include "pos/frmConfTicket.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

ticket::Documento FrmUniversal::Documento_Ticket() const {
    ticket::Documento d;
    d.Serie = Serie();
    d.Nombre_Form = Nombre_Form;
    if (txtNumero) d.Numero = txtNumero->text();
    if (txtFecha) d.Fecha = txtFecha->text();
    if (txtTotal) d.Total = txtTotal->text();
    if (cmbClientes_) d.Cliente = cmbClientes_->currentText();
    // Rows 0 to the last but one: the last is the empty entry row.
    for (int r = 0; Grid_ && r <= Grid_->Rows() - 2; ++r) {
        d.Lineas.append({Grid_->TextMatrix(r, 1), Grid_->TextMatrix(r, 2), Grid_->TextMatrix(r, 3),
                         Grid_->TextMatrix(r, 4), Grid_->TextMatrix(r, 5), Grid_->TextMatrix(r, 6),
                         Grid_->TextMatrix(r, 7), Grid_->TextMatrix(r, 8)});
    }
    return d;
}

QString FrmUniversal::Texto_Ticket_No_Impreso(const QString& motivo) {
    QString texto = QStringLiteral("No se ha podido imprimir el ticket");
    if (!motivo.trimmed().isEmpty()) texto += QStringLiteral(": ") + motivo.trimmed();
    if (!texto.endsWith(QLatin1Char('.'))) texto += QLatin1Char('.');
    return texto;
}

QString FrmUniversal::FPago_Caja() {
    const QString efectivo = fpago::Devuelve_FPago(QStringLiteral("Caja"));
    return efectivo.isEmpty() ? QStringLiteral("Efectivo") : efectivo;
}

bool FrmUniversal::Graba_Ticket_Cobrado(const QString& FPago) {
    Widget();
    const bool cobrado = chCobro->isChecked();
    const QString metodo = txtFPago->currentText();
    chCobro->setChecked(true);
    // Stored as an invoice stores it: the paid flag before the method's
    // name, which says the account its money goes into.
    if (!FPago.trimmed().isEmpty()) frmu::PonTexto(txtFPago, FPago.trimmed());
    else if (metodo.trimmed().isEmpty()) frmu::PonTexto(txtFPago, FPago_Caja());
    if (Aceptar(true)) return true;
    if (chCobro) chCobro->setChecked(cobrado);
    if (txtFPago) frmu::PonTexto(txtFPago, metodo);
    return false;
}

bool FrmUniversal::Imprimir_Ticket(double Entregado, QString* motivo) {
    // The wait before the cut lets events run: a second print meanwhile waits
    // for this one to end. What the clerk types or clicks while the ticket
    // prints is dropped: a key pressed again never reaches the next ticket.
    if (boImprimiendo_Ticket) return true;
    boImprimiendo_Ticket = true;
    Basico::Espera_Sin_Entrada espera;
    const QString serie = Serie();
    FrmConfTicket& conf = frmConfTicket();
    const QString impresora = conf.Devuelve_Impresora(serie);
    const bool esFactura = Nombre_Form == QLatin1String("Fact");
    conf.SerieT = serie;
    const bool impreso = conf.Es_Impresion_Grafica(serie)
                             ? ticket::Imprime_Grafico(Documento_Ticket(), Entregado, impresora, esFactura, true, motivo)
                             : ticket::Imprime(Documento_Ticket(), Entregado, esFactura, true, motivo);
    const qint64 fin = QDateTime::currentSecsSinceEpoch();
    while (Segundos_Corte >= 0 && QDateTime::currentSecsSinceEpoch() - fin <= Segundos_Corte) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    conf.Corta_Papel(serie);
    Basico::Espera_Sin_Entrada::Vacia();
    boImprimiendo_Ticket = false;
    return impreso;
}

void FrmUniversal::Imprimir_Ticket_Grafico(double Entregado, const QString& Impresora, bool EsFactura,
                                           bool Imprime_Totales) {
    ticket::Imprime_Grafico(Documento_Ticket(), Entregado, Impresora, EsFactura, Imprime_Totales);
}

void FrmUniversal::Imprime_Datos_Clientes_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub) {
    ticket::Datos_Cliente_Grafico(Cliente, Caracteres, NFormSub);
}

void FrmUniversal::Imprimir_Ticket_No_Grafico(double Entregado, bool EsFactura, bool Imprime_Totales) {
    ticket::Imprime(Documento_Ticket(), Entregado, EsFactura, Imprime_Totales);
}

QString FrmUniversal::Devuelve_Datos_Cliente_Para_Imprimir(const QString& Cliente, int Caracteres,
                                                          const QString& NFormSub) {
    return ticket::Datos_Cliente(Cliente, Caracteres, NFormSub).value_or(QString());
}

void FrmUniversal::Imprime_LPT1(const QString& Cadena, const QString& Puerto, const QString& Serie) {
    ticket::Imprime_LPT1(Cadena, Puerto, Serie);
}

void FrmUniversal::Imprime_Printer_Windows(const QString& Cadena, const QString& Impresora, const QString& Serie) {
    ticket::Imprime_Printer_Windows(Cadena, Impresora, Serie);
}
