#pragma once
// "Configuración Impresión de Tickets": the ticket settings of one series,
// and the ticket device services that other windows call without showing it
// (printer, characters per line, margin, concept type, fonts, control
// sequences, cash drawer, paper cut, customer display).
//
// Every service reads the series' files anew at each call, so a saved change
// applies to the next ticket. The files live in the data folder:
//   ConfImpTicket<Serie>.ini  company block, captions, message, devices
//   ConfConc<Serie>.ini       concept print type (0, 1, 2)
//   Fuentes_Ticket<Serie>.ini graphic switch and thirteen fonts
//   CarTicket<Serie>.ini      old width (not read) and left margin
//   Cliente_Def<Serie>.ini    line 2: 1 prints the client's data
// ConfImpTicket.ini is both the configuration of the empty series and the
// template that a series' first file is copied from.
//
// Split over:
//   frmConfTicket_Ficheros.cpp   reading, creating and writing the files
//   frmConfTicket_Servicios.cpp  device services, drawer and paper cut
//   frmConfTicket.cpp            the window

#include "platform/ui/Form.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace conf_ticket {

// A ticket configuration as its lines stand, walked the way every reader
// walks it: H1, H2 = N, N company lines, C1 to C8, F, M, M message lines,
// then the trailer T1 to T10 by position.
struct Fichero {
    bool existe = false;
    QStringList lineas;
    QString Nombre;           // H1
    QStringList Datos;        // company lines
    QStringList Resenas;      // C1 to C8 (a missing one is "")
    QString Moneda2;          // F
    QStringList Mensaje;      // message lines
    int inicioCola = 0;       // index of T1 in `lineas`

    // Trailer line k (1 to 10); false when the file does not have it.
    bool Tiene(int k) const;
    QString T(int k, const QString& ausente = QString()) const;
    // The last line of the file ("" for an empty file).
    QString Ultima() const;
};

// Reads a configuration file (the full path).
Fichero Lee(const QString& ruta);

// The number a settings line holds: the leading number, "." decimals, blanks
// around ignored, 0 when there is none; Entero takes it to the nearest whole
// number, halves to the even one.
double Numero(const QString& linea);
int Entero(const QString& linea);

// Multi-line text as stored: a count line and that many lines. Pieces
// between line ends, line feeds dropped; a last piece is kept only when not
// empty; "" gives no line.
QStringList Lineas_Texto(const QString& texto);

// Full path of a ticket file of a series: stem + series + ".ini".
QString Ruta(const QString& stem, const QString& serie);

}  // namespace conf_ticket

class FrmConfTicket : public ui::Form {
public:
    FrmConfTicket();

    // ---- Public variables (the window's state, shared with the printer
    // dialog); they keep their values while the window is closed ----
    int Opcion = 0;            // T1: 1 installed printer, 2 port
    QString Impresora;         // T2: device name or port text
    int Caracteres = 0;        // T3
    int Margen = 0;            // CarTicket line 2
    QString Inicio;            // T4
    QString Corte;             // T5
    QString Apertura;          // T6
    QString Visor;             // T7: port text "^" width
    QString Puerto_Cajon;      // T8
    int Tipo_Apertura = 0;     // T9: 1 opens the drawer with the sale window
    int Lineas_Finales = 5;    // T10
    QString SerieT;            // the series whose files are read or edited
    int Impresora_Grafica = 0; // Fuentes_Ticket line 1

    // ---- Device services ----
    // Installed printer of the series (T2 when T1 is 1), else "".
    QString Devuelve_Impresora(const QString& Serie);
    // Fuentes_Ticket line 1 holds 1; false without the file.
    bool Es_Impresion_Grafica(const QString& Serie);
    // T3; 0 without the file (the file is not created).
    int Devuelve_Caracteres_Ticket(const QString& Serie);
    int Devuelve_Caracteres_Ticket_Ant() { return 0; }
    // CarTicket line 2 (the file is created with 25 and 3 when missing; a
    // one-line file gets 3 added).
    int Devuelve_Margen_Ticket(const QString& Serie);
    // ConfConc of SerieT: not 0 (two-line rows), 2 (with the article code).
    bool Ticket_Ampliado();
    bool Imprime_Codigo();
    // Basico::Fuentes_Ticket 1 to 13 and Impresora_Grafica from the fonts
    // file; without it thirteen "Courier New" 10 and the switch unchanged.
    void Lee_Fuentes_Ticket(const QString& Serie);
    // T4 and T5 as bytes ("" for none, "Sin corte de papel" included).
    QByteArray Devuelve_Inicializa_Impresora(const QString& Serie);
    QByteArray Devuelve_Corte_Papel(const QString& Serie);
    // "Impresora" when the drawer hangs on the ticket printer (T8 holds
    // "impresora" or is absent), else the port name of T8.
    QString Devuelve_Puerto_Cajon(const QString& Serie);
    // Opens the cash drawer; nothing is said when it cannot be reached.
    void Abre_Cajon(const QString& Serie);
    // T9 of ConfImpTicket.ini is 1: the drawer opens with the sale window.
    bool Abre_Cajon_Inicio();
    // Sends the paper-cut sequence through the drawer port (not when the
    // drawer hangs on the ticket printer).
    void Corta_Papel(const QString& Serie);
    // The attendant caption (before the first "^", "" without one) and the
    // final message (after it, all of it without one).
    QString Devuelve_Resena_Dependiente(const QString& Cadena);
    QString Devuelve_Mensaje(const QString& Cadena);
    // Cliente_Def line 2 holds 1.
    bool Imprime_Datos_Cliente(const QString& Serie);
    // The customer display of the series: its port name ("" for none) and
    // its characters per line (20 unless the setting says).
    QString Puerto_Visor(const QString& Serie);
    int Caracteres_Visor(const QString& Serie);
    // Creates a ticket configuration under that name: a copy of the
    // template, or without it the built-in content.
    void Crea_Ticket(const QString& NombreF);
    // The configuration without series.
    QString Impresora_Tickets();
    QString Devuelve_Puerto_Impresora();
    bool Puerto_LPT1();
    // The company block of the default series ("" without its file).
    QString Devuelve_Nombre_Empresa();
    QString Devuelve_Datos_Empresa();

    // A control-sequence text to its bytes: pieces joined by "+", chr(n) a
    // byte, a quoted piece its characters, from ";" on a comment.
    static QByteArray Convierte_Secuencia(const QString& texto);
    static QByteArray Convierte_Codigo_Control(const QString& pieza);

    // Where bytes for a configured port text go: a port name is its device,
    // any other text a file in the data folder or a full path.
    static QString Destino_Puerto(const QString& puerto);
    // The installed printers (without the built-in PDF one).
    static QStringList Impresoras_Instaladas();

    // Creates ConfImpTicket<Serie>.ini when it does not exist.
    void Comprueba_Fichero_Ticket(const QString& Serie);
    // The drawer-opening bytes (T6 of ConfImpTicket.ini).
    QByteArray Devuelve_Apertura_Cajon();

    // ---- The window ----
    // Writes the template ConfImpTicket.ini when it is missing.
    void Crea_Plantilla();
    // OK (cmdOk, Enter, F6): writes the four files of the series and closes;
    // when one cannot be written the window says which and stays open.
    void Acepta_Configuracion_Ticket();
    bool Graba_Configuracion_Ticket();
    // The font of element n (1 to 13) through the font chooser.
    void Elige_Fuente_Elemento(int elemento);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Head lines of a new configuration, then T1 to T3.
    QStringList Cabecera_Nueva();
    void Lee_Configuracion_Ticket();
    void Lee_Tipo_Conceptos();
    bool Graba_Tipo_Conceptos();
    bool Graba_Fuentes_Ticket();
    // A multi-line text as a count line and its lines.
    static QStringList Graba_Lineas_Texto(const QString& texto);

    QString serieCargada_;   // the series the window loaded: its files are saved
    QPointer<QLineEdit> txtNombre, txtResNumero, txtResFecha, txtResDescripcion, txtResCantidad, txtResImporte,
        txtResTotal, txtResEntregado, txtResDevolucion, txtDependiente;
    QPointer<QPlainTextEdit> txtDatos, txtMensaje;
    QPointer<QCheckBox> chMoneda2;
    QPointer<QRadioButton> opTipo[3];
};

GARVENDO_FORM(FrmConfTicket, frmConfTicket)
