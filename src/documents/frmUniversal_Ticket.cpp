// Ticket printing from the editor: the document on screen handed to the
// ticket printouts.

#include "documents/frmUniversal.h"

#include "platform/ui/Grid.h"
#include "pos/TicketTexto.h"

#include <QComboBox>
#include <QLineEdit>

void FrmUniversal::Imprimir_Ticket_No_Grafico(double Entregado, bool EsFactura, bool Imprime_Totales) {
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
    ticket::Imprime(d, Entregado, EsFactura, Imprime_Totales);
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
