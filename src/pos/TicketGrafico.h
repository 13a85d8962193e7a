#pragma once
// The graphic ticket: the document open in the editor printed on an
// installed printer in centimetres, the series' logo at the top, each part
// in its own font (elements 1 to 13 of Basico::Fuentes_Ticket), texts cut
// and columns placed by printed width.

#include "pos/TicketTexto.h"

namespace ticket {

// Prints on the printer named (the current one when it is not installed)
// and makes the previous printer current again on every path. False when
// the printer reported a failure.
// With `motivo`, why it failed.
bool Imprime_Grafico(const Documento& doc, double Entregado, const QString& Impresora, bool EsFactura,
                     bool Imprime_Totales, QString* motivo = nullptr);

// The client block at the current print position, in the font in use:
// each line after three blanks, wrapped at the printed width of "A" times
// Caracteres.
void Datos_Cliente_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub);

}  // namespace ticket
