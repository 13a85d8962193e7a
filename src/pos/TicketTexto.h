#pragma once
// The text ticket: the document open in the editor composed as fixed-width
// lines for a receipt printer without graphics, and its output to a port,
// a file or an installed printer. The editor hands its controls over in a
// Documento; frmUniversal's ticket routines call these.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace ticket {

// The ticket's data as the editor shows it (texts as in its controls).
struct Documento {
    QString Serie, Numero, Fecha, Cliente, Nombre_Form, Total;
    struct Linea {
        QString Codigo, Concepto, Cantidad, Precio, Dto, Total, NSerie, Tasa;
    };
    QList<Linea> Lineas;
};

// The ticket text composed (lines ended by CR LF) with where it goes:
// Opcion 1 an installed printer, else a port or file; Impresora its name.
struct Texto {
    QString Cadena;
    int Opcion = 0;
    QString Impresora;
};

// Composes the ticket from the series' configuration (created when it is
// missing). Entregado: the cash handed over (0 on a reprint); EsFactura: the
// tax breakdown in place of the total; Imprime_Totales: prices and totals.
// Total and change come from the sale window while it is on screen.
Texto Compone(const Documento& doc, double Entregado, bool EsFactura, bool Imprime_Totales);

// The client block: the name wrapped at Caracteres, then (when the client
// is on file and the kind is not a ticket, or the default series prints
// client data on tickets) the DNI, street, postal code and town, province.
// nullopt when the client file cannot be read.
std::optional<QString> Datos_Cliente(const QString& Cliente, int Caracteres, const QString& NFormSub);

// Splits a ticket into its printed lines: a CR ends a line, LF is dropped,
// the text's last character ends the last line and is not part of it.
QList<QByteArray> Lineas_Impresas(const QByteArray& texto);

// To a port or file: the default series' initialisation sequence first,
// every line behind the series' margin and ended by CR LF, Windows-1252.
// False when the port or file could not be opened or written (closed anyway).
bool Imprime_LPT1(const QString& Cadena, const QString& Puerto, const QString& Serie, QString* motivo = nullptr);
// To an installed printer, in Courier New 10, every line behind the margin;
// the printer current before is current again afterwards on every path.
// With `motivo`, why it failed (a printer not installed, a job refused).
bool Imprime_Printer_Windows(const QString& Cadena, const QString& Impresora, const QString& Serie,
                             QString* motivo = nullptr);

// Composes and sends: the editor's text ticket.
// False, with the reason in `motivo`, when the ticket did not reach its printer.
bool Imprime(const Documento& doc, double Entregado, bool EsFactura, bool Imprime_Totales, QString* motivo = nullptr);

}  // namespace ticket
