#pragma once
// The document editor: the one window in which every document kind is
// opened, shown, numbered by series and laid out. Quotes ("Pres"), repair
// orders ("Reps"), delivery notes ("Alb"), tickets ("Ticket"), invoices
// ("Fact"), purchase orders ("Peds"), purchase delivery notes ("ACompra") and
// purchase invoices ("Compras").
//
// The window is split by concern:
//   frmUniversal.cpp              openers, controls, keys, kind captions
//   frmUniversal_Carga.cpp        load, first activation, lists, clearing
//   frmUniversal_Muestra.cpp      showing a new or stored document
//   frmUniversal_Disposicion.cpp  layout of the party row, entry row, grid
//                                 and totals panel
//   frmUniversal_Numeracion.cpp   series and number box
//   frmUniversal_Totales.cpp      entry row clearing, totals, labour lines
//   frmUniversal_Esquema.cpp      the line-order schema step
//
// Public variables are the window's inputs and the state of the document
// on screen; they keep their values while the window is closed.

#include "data/Esquema_Documentos.h"
#include "documents/Basico_Documento.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class FrmConfImp;
namespace ui { class Grid; }
namespace db { class Database; }
namespace ticket { struct Documento; }

class FrmUniversal : public ui::Form {
public:
    FrmUniversal();

    // ---- Openers (what the menus, bars, locator and agenda call) ----

    // A new document of a kind: closes the window (unsaved changes are
    // dropped), opens it for the current year with ID_Actual -1 and shows a
    // new document with the next number of the default series.
    // False, with nothing changed, when the document on screen has unsaved
    // changes and the user keeps it (Abandona_Documento).
    bool Abre_Nuevo(const QString& nombreForm, int corrector, const QString& caption);
    // The new document of a kind as the main window's menus and bars open it:
    // the kind's sign and caption of the menus ("Reps" -> 1, "Orden de
    // reparación"; "Pres" -> 0, "Presupuestos" ...). False for an unknown kind.
    bool Abre_Tipo(const QString& nombreForm);
    // A stored document (the document locator): closes the window, opens it
    // for the year of the document without the breakdown sheet, selects the
    // series and shows the document of that number (a new document when the
    // number is not stored).
    bool Abre_Documento(const QString& nombreForm, int corrector, const QString& caption, int ano,
                        const QString& serie, long numero);
    // A new repair order filled with the client and vehicle of an appointment.
    bool Entrada_Taller(const QString& ClienteE, const QString& NIFE, const QString& CalleE,
                        const QString& PoblacionE, const QString& ProvinciaE, const QString& CPostalE,
                        const QString& TfnoE, const QString& MatriculaE, const QString& MotorE,
                        const QString& MarcaE, const QString& ModeloE, const QString& TipoE,
                        const QString& ChasisE, const QString& ColorE);

    // True when the document on screen holds changes that are not stored:
    // its boxes, lines, labour lines, due dates, party or vehicle differ from
    // what was shown or last stored.
    bool Documento_Sin_Grabar();
    // Before an opening drops the document on screen: with unsaved changes
    // the user is asked "El documento en pantalla no se ha grabado. ¿Desea
    // abandonarlo?". True to go on (nothing unsaved, or Sí); false keeps the
    // document as it is (No, preselected).
    bool Abandona_Documento();
    // The same question where Esc would ask it (Cierre_Pierde_Cambios): the
    // arrows, the number box and a change of series, which show another
    // document of the kind in place of the one on screen.
    bool Abandona_Trabajo();
    // Whether closing the window now drops typed changes: a stored document
    // that differs from what is stored, or a new one that holds lines or
    // labour.
    bool Cierre_Pierde_Cambios();
    // Before the window or the program closes: with such changes the user
    // is asked the question of Abandona_Documento. True to go on (nothing
    // to lose, or Sí); false keeps the document (No, Esc on the question).
    // Asking changes nothing: a later close asks again.
    bool Puede_Cerrarse();
    // Esc and "Salir": closes the window once Puede_Cerrarse allows it.
    void Salir();

    // ---- Inputs and state of the document ----

    QString Nombre_Form;         // kind code
    int Corrector = 1;           // stock and money sign: 1 sales, -1 purchases, 0 none
    long ID_Actual = -1;         // -1 new, -2 new number keeping the content, else the number shown
    int Ano_Actual = 0;          // year of the yearly database <yyyy>.mdb
    bool Mostrando = false;      // True while Muestra runs
    bool boActuaSerie = false;   // a series change renumbers the document
    bool boEntra_Muestra = false;// guard: Muestra runs only its closing steps
    bool ImpideMostrarAveria = false;
    bool boImpreso = false;      // the document on screen was printed
    bool boTicket = false;       // read by the profit and tax reports

    // Party.
    QString Nombre, DNI, Calle, Poblacion, Provincia, CPostal, Tfno, EMail, FacturarA;
    // Vehicle: plate, kilometres at reception, make, model, engine, chassis, colour.
    QString NSerie, Tipo, marca, Modelo, Motor, Chasis, Color;
    // Repair: breakdown, repair, technician, state, delivery date "dd/mm/yyyy", insurer.
    QString Descripcion, Reparacion, Tecnico, Estado, FEntrega, Aseguradora, Poliza, RefSiniestro,
        FactAseguradora;

    // False for the sales kinds "Alb", "Pres", "Reps", "Fact" and "Ticket",
    // True for every other code (exact, case counts).
    bool EsCompra(const QString& tipo) const;
    // The window caption of a kind ("Facturas", "Orden de reparación" ...), "" for others.
    static QString Titulo_Documento(const QString& tipo);
    // The eight kind codes.
    static bool Tipo_Conocido(const QString& tipo);

    // ---- Showing, numbering, layout ----

    // Shows the document that ID_Actual, Ano_Actual, Nombre_Form and the
    // series name: -2 new number keeping the content, -1 a new document,
    // else the stored document (a new one when the number is not stored).
    void Muestra();
    // Selects every item of the series list equal to Serie (the last one ends selected).
    void Impon_Serie(const QString& Serie);
    // The series in use: the text of the series list.
    QString Serie() const;
    void Cambia_Serie();
    void Ajusta_Controles();
    void Visualiza_Finales();
    void Posicion_Grid();
    void Limpia_Documento();
    void Limpia_Linea();
    void Colorea_Ventana();
    void Actualiza_Cobrado();
    void Foco_Cliente();
    void Agrupa_Mano_Obra();
    // True when the vehicle and breakdown sheet opens before the document
    // (the kind is listed in Averia.ini; without the file only for "Reps").
    bool Muestra_Datos_Averia_Primero();
    // Opens the vehicle and breakdown sheet modally, filled from the document;
    // returns when it has closed (its acceptance wrote the values back).
    void Ventana_Averia(bool boConfirmar);

    // The line grid: no fixed row, column 0 the line number, 1 code,
    // 2 concept, 3 units, 4 unit price, 5 discount, 6 line total, 7 serial
    // number, 8 tax rate; the last row is always empty.
    ui::Grid* Grid();
    // The entry row's code combo and the party combo.
    QComboBox* cmbCodigo();
    QComboBox* cmbClientes();

    // Recomputes the totals panel from the lines, the labour lines and the rates.
    void Actualiza_Final();
    // Refills the code and concept combos of the entry row from Arts.
    void Rellena_Articulos();
    // Refills the party combo: clients, or suppliers for purchase kinds.
    void Rellena_Clientes();
    void Rellena_Tasas();

    // Schema step: the order column of the article and labour lines of every
    // yearly database from a hundred years back to a hundred years ahead;
    // the lines already stored get order 1. Runs without building the window.
    // False when a yearly file found could not be opened or changed; a file
    // whose line tables hold the column already counts as done.
    bool Actualiza_Ordenes_Lineas() { return esquema::Actualiza_Ordenes_Lineas(); }
    // The same on one yearly file: each of the sixteen line tables that
    // lacks the column gets it, and its lines order 1. A table the file does
    // not have is passed over. False when a statement failed.
    static bool Ordenes_Lineas_Ano(db::Database& base) { return esquema::Ordenes_Lineas_Ano(base); }

    // ---- Breakdown sheet ----
    // A document may register a client that is not on file (position 6 of
    // the profile of the technician at work).
    bool Permite_Alta_Clientes() const;
    // The client code box of the party row.
    QLineEdit* Caja_Codigo_Cliente();

    // ---- Finishing and saving ----
    // Checks the document on screen and stores it (OK, F6, Enter in the
    // payment box, the invoicing run): permission, number, something
    // entered, date, pending line, print offer, party change, passed-on
    // warning; a ticket goes to the sale-finishing window.
    void Finalizar();
    // Stores the document on screen in the database of its date's year, in
    // one transaction: number, header, due dates, vehicle, labour, lines and
    // stock, makes and counter. With boRestaurar a new document of the same
    // kind follows. False (a Spanish message shown, nothing written, the
    // document left as it was) when it could not be stored.
    bool Aceptar(bool boRestaurar);
    // Work that must commit with the next save, or not at all (the invoicing
    // run marks the documents an invoice takes in): the files joined to the
    // save as "anexo1", "anexo2" ... before its transaction, and a step run
    // inside the transaction with the number stored. A failing step rolls
    // the whole save back. Every call of Aceptar empties it.
    struct Anexo_Grabacion {
        QStringList Ficheros;
        std::function<bool(db::Database& base, long numero)> Paso;
    };
    Anexo_Grabacion Anexo;
    // The number under which the last call of Aceptar stored its document;
    // 0 when it stored nothing.
    long Numero_Grabado = 0;
    // While a run stores document after document (the invoicing run), the
    // save's connection, with its files joined, is kept from one save to the
    // next; false closes it.
    void Conserva_Grabacion(bool conservar);
    // With the connection kept, the saves can go into one open transaction
    // (each save still whole in it: a savepoint of its own) until
    // Confirma_Lote commits them together: a program killed meanwhile
    // leaves none of them stored. Ending the batch mode commits what is open.
    void Graba_En_Lote(bool enLote);
    // Commits the saves of the open batch (true when none is open). False
    // when they could not be committed: none of them is then stored.
    bool Confirma_Lote();
    bool Lote_Abierto() const;
    // True once (and then cleared) when a batch was lost: it could not be
    // committed, or its transaction ended by itself after a failure.
    bool Toma_Lote_Perdido(QString* motivo = nullptr);
    // Opens the document a link button names (the origin in the year where
    // it was found); also the click of cmdOrigen and cmdDestino.
    void Abre_Origen();
    void Abre_Destino();

    // ---- Ticket printing ----
    // The print command (Command26). A ticket prints on its ticket printer
    // (Imprimir_Ticket with nothing handed over) and is marked as printed.
    void Orden_Imprimir();
    // Prints the ticket on screen on its series' printer, as graphics or as
    // text as the series says; the paper is cut 3 to 4 seconds later.
    // False, with the reason in `motivo`, when the ticket did not print.
    bool Imprimir_Ticket(double Entregado, QString* motivo = nullptr);
    // The clerk's message for a ticket that did not print.
    static QString Texto_Ticket_No_Impreso(const QString& motivo);
    // Stores the ticket finished at the counter (Aceptar with a new ticket
    // to follow) as paid, with the payment method it carries or else the
    // cash method, so that its money counts in the day's cash. False, the
    // ticket left as it was, when it could not be stored.
    // `FPago`, when given, is the method the clerk chose for this sale.
    bool Graba_Ticket_Cobrado(const QString& FPago = QString());
    // The cash method: the first payment method that pays into "Caja"
    // ("Efectivo" when none does).
    static QString FPago_Caja();
    // The graphic ticket and its client block.
    void Imprimir_Ticket_Grafico(double Entregado, const QString& Impresora, bool EsFactura, bool Imprime_Totales);
    void Imprime_Datos_Clientes_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub);
    // Seconds waited after a ticket before its paper is cut (the printer's
    // time); the cut comes when the wall clock, to the whole second, is more
    // than this past the end of the printout.
    static inline int Segundos_Corte = 3;
    // The ticket on screen as fixed-width text, to the port, file or printer
    // of its series. Entregado: cash handed over (0 on a reprint).
    void Imprimir_Ticket_No_Grafico(double Entregado, bool EsFactura, bool Imprime_Totales);
    // The client block of a ticket: the name wrapped at Caracteres and, when
    // on file, the client's address.
    QString Devuelve_Datos_Cliente_Para_Imprimir(const QString& Cliente, int Caracteres, const QString& NFormSub);
    // The ticket text to a port or file, or to an installed printer.
    void Imprime_LPT1(const QString& Cadena, const QString& Puerto, const QString& Serie);
    void Imprime_Printer_Windows(const QString& Cadena, const QString& Impresora, const QString& Serie);

private:
    // The ticket on screen as the ticket printouts read it.
    ticket::Documento Documento_Ticket() const;
    bool boImprimiendo_Ticket = false;   // a ticket is printing or waiting for its cut

public:

    // ---- Page printing ----
public:
    // The print job of the document on screen, over the page layout of its
    // kind and series, in the layout's copies (one for the PDF outputs);
    // with "Envio EMail" the e-mail window follows with the PDF attached.
    // The batch print run calls it for each document with
    // frmIFacSer().boImprimiendo set: the job then stays open (a new page
    // after the last copy) and the run ends it.
    void Imprimir();
    // The labour lines as printed: equal name, discount and price merged.
    void Agrupa_Obra_Impresion();
    QList<Basico::Linea_Obra> Obra_Impresion{Basico::Linea_Obra{}};   // 1..Num_Obra_Impresion
    int Num_Obra_Impresion = 0;
    // Right edge of the line table, written by the table headings.
    double Borde_Derecho_Tabla = 0;
    // True while the print command or a print job runs: the window then
    // takes no second print, no save and no close.
    bool Imprimiendo() const { return imprimiendo_ || enTrabajo_; }

    // Layout styles of the copy printing.
    bool Es_Recuadro();
    bool Es_Recuadro_Suavizado();
    bool Es_Preimpreso();
    // A continuation page: the header blocks again unless the layout keeps
    // them to the first page.
    void Nueva_Pagina();
    // The two line sections, their subtotal rows and the article column frames.
    void Imprime_Articulos();
    void Imprime_Mano_Obra();
    void Imprime_Subtotal_Articulos();
    void Imprime_Subtotal_Obra();
    void Imprime_Lineas_Tabla();
    // Table headings and lines. A line answers false, printing nothing, when
    // it does not fit above the table bottom; with `forzar` it prints what
    // fits (a line taller than the empty table, on its fresh page).
    void Imprime_Cabecera_Articulos(bool boMarcos);
    bool Imprime_Linea_Articulo(int k, bool forzar = false);
    void Imprime_Cabecera_Obra();
    bool Imprime_Linea_Obra(int i, bool forzar = false);
    // Header blocks of a page and the totals footer of the last page.
    void Imprime_Empresa();
    void Imprime_Cabecera();
    void Imprime_Datos_Tecnicos();
    void Imprime_Totales();
    // The pair-th pair (from 1) of a row of the bases per rate, fields
    // separated by "|": its first value (the rate) and its second (the
    // amount); 0 and 0 when the row has fewer than 2 x pair fields.
    static void Devuelve_Par_Lista(QString Texto, double& Valor1, double& Valor2, int Par);

private:
    friend class DocumentPrintTest;
    // Layout values of the copy printing: a field's text, its leading number
    // ("." or "," as decimal point; 0 when there is none) and a check box.
    QString Imp_Texto(const char* control);
    double Imp_Num(const char* control);
    static double Imp_Numero(const QString& texto);
    // A width of the totals footer as the layout file holds it (its value
    // after the conformity lines), by the same leading-number rule.
    double Imp_Ancho_Pie(int desplazamiento, const char* control);
    bool Imp_Marca(const char* control);
    bool Imp_MObra_Al_Inicio();
    // The font of an element of the kind's (and series') fonts on the printer,
    // and an element's colour.
    void Imp_Letra(const QString& seccion, const QString& elemento);
    QColor Imp_Color(const QString& seccion, const QString& elemento);
    double Imp_Fondo_Tabla();
    double Imp_Fondo_Lineas();
    double Imp_Suelo_Pagina();
    double Imp_Alto_Articulos(int desde);
    double Imp_Alto_Obra(int desde, bool cabecera);
    void Imp_Fondo_Pagina(double resto);
    QString Imp_Fichero() const;
    double Imp_Total_MObra();
    double Imp_Base();
    bool Imp_Necesita_Serie(const QString& codigo);
    void Imp_Cabeceras_Pagina();
    void Imp_Prueba_Sitio(double B);
    void Imp_Cede();
    void Imp_Resguardos(bool formulario, const bool recibos[3], const QString& renuncia);
    FrmConfImp* impConf_ = nullptr;     // the layout of the copy printing
    bool imprimiendo_ = false;
    bool enTrabajo_ = false;
    bool impCabeceras_ = false;         // the header blocks are on this copy
    bool impMexico_ = false;
    bool impPrecios_ = true;
    QHash<QString, bool> impEspecifica_; // serial-number articles of the job
    // The pictures of the copy printing, decoded once per copy.
    QImage impFondo_, impLogo_;
    bool impFondoLeido_ = false, impLogoLeido_ = false;
    QString impLogoRuta_;
    // What the header blocks of the page took: the company text's box (the
    // document block keeps clear of it), how far the client block grew
    // below what its layout gives it (the blocks under it move down by as
    // much), and the top of the line table on this page.
    QRectF impEmpresa_;
    double impDesplaza_ = 0;            // the document block's move to the right
    double impCrece_ = 0;
    // How far the company text and the document block, however many lines
    // they take, push the client and technical blocks below them down.
    double impBajaCabecera_ = 0, impArribaBloques_ = 0;
    double impCreceVehiculo_ = 0;        // the same for the vehicle items
    double impBajoTecnicos_ = 0;         // the foot of the technical texts above the table
    double impTopeTabla_ = 0;
    double impFondoLineas_ = 0;          // where the lines of this page end (0: the band's bottom)
    // Pages of the copy printing: the current one and their count (0 while
    // the count is being taken); "Página n de m" on copies of several pages.
    int impPagina_ = 0, impPaginas_ = 0;
    void Imp_Numero_Pagina();
    QList<QRectF> Imp_Piezas_Documento();
    void Imp_Copia();
    void Imp_Parte_Documento();
    void Imp_Bloque_Documento();
    void Imp_Bloque_Cliente(const QString& codigoCliente);
    void Imp_Baja_Cabecera();
    double Imp_Y_Bloque(double y);
    void Imp_Forma_Pago();
    void Imp_Observaciones();
    // The end of the document against the page foot: the totals, the
    // payment, the remarks and the conformity text move up, each by what
    // the foot (and the page number over it) or the block moved under it
    // takes, so that none meets another; a foot that leaves no room for
    // them prints smaller, down to 7 points, and only then loses lines.
    // Laid out once per copy, for the pages with the header blocks and
    // for those without.
    struct Imp_Subidas {
        double totales = 0, pago = 0, observaciones = 0, conformidad = 0;
    };
    void Imp_Prepara_Final();
    void Imp_Fija_Subidas();
    double Imp_Suelo_Pie(double tamano, int lineas, int* cuenta = nullptr);
    void Imp_Letra_Pie(double tamano);
    void Imp_Bloques_Totales();
    void Imp_Conformidad();
    Imp_Subidas impSubidas_[2];          // pages without and with the header blocks
    Imp_Subidas impSube_;                // those of the current page
    double impPieTamano_ = 0;            // the foot's size in points (0: its element's)
    int impPieLineas_ = 0;               // the foot's printed lines (0: all of them)

public:

    // ---- Deleting and lookups ----
    // Click of butEliminar: permission, the questions, then the deletion of
    // the stored document shown.
    void Borra_Documento();
    // Click of butRestaurar: the new document starts afresh.
    void Restaura_Documento();
    // Deletes the document shown (ID_Actual, its series, Ano_Actual) in one
    // transaction: lines, labour, header and due dates; its stock given back
    // unless a quote or purchase order, or its destination or origin carries
    // it; its origin's link cleared. A new document follows. False (message
    // shown, nothing changed, the document still shown) when it failed.
    bool Elimina_Documento();
    // Header lookups of a stored document for other windows; they touch no
    // control, so the window is not loaded. Empty text (today's date for
    // Devuelve_Fecha) when there is no such document or the column is Null;
    // a missing database or table leaves its error recorded for the caller,
    // except in Devuelve_FacturarA, which clears it.
    static QString Devuelve_FacturarA(const QString& NForm, long Numero, const QString& Serie, int Ano);
    static QString Devuelve_Cliente(const QString& NForm, long ID, const QString& Serie, int Ano);
    static QString Devuelve_DNI(const QString& NForm, long ID, const QString& Serie, int Ano);
    static QString Devuelve_Poliza(const QString& NForm, long ID, const QString& Serie, int Ano);
    static QString Devuelve_Siniestro(const QString& NForm, long ID, const QString& Serie, int Ano);
    // Without a series, the first document of that number in any series.
    static QDate Devuelve_Fecha(const QString& NForm, long ID, int Ano,
                                const std::optional<QString>& Serie = std::nullopt);
    // The e-mail of the document's repair state (the breakdown sheet calls
    // it when its acceptance changed the state): nothing when the state sends
    // none; else its templates filled with make, model and plate, to the
    // document's address or its client's, shown in the composer when the
    // state asks for confirmation, queued at once otherwise.
    void Revisa_Mail();
    // The template with "[MARCA]", "[MODELO]" and "[MATRICULA]" filled, in
    // that order (upper case only).
    QString Rellena_Plantilla(const QString& plantilla) const;

private:
    // The origin of the document shown, as kind code + number ("Alb12"),
    // probing its own side's kinds in its year and the year before (joined
    // to `base` as "borraprev" when it exists); "" when none.
    QString Devuelve_Origen(db::Database& base, bool conAnterior);
    // The link texts that may name the document shown in its origin.
    QStringList Enlaces_Documento() const;
    static QString Lee_Cabecera(const QString& columna, const QString& NForm, long ID, const QString& Serie, int Ano);

public:
private:
    friend class DocumentSaveTest;
    bool Comprueba_Cliente();
    bool Confirma_Grabar_Pasado();
    bool Revisa_Importes();
    bool Graba_Documento(db::Database& base, int ano, long& numero);
    bool Graba_Aparato(db::Database& base);
    bool Graba_Lineas(db::Database& base, long numero, int corrector);
    void Refresca_Parte(db::Database& base);
    void Abre_Enlace(const QString& tipo, long numero, int ano);
    int Ano_Origen = 0;   // year where the origin on cmdOrigen was found
    bool finalizando_ = false;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool QueryUnload() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    friend class FrmUniversalTest;

    // Private state.
    bool boActivado = false;
    long iNumero_Anterior = 0;   // 32-bit: numbers above 32767 compare right
    int iFila_Editada = -1;
    bool boClick_Grid = false;
    bool boRecalcula = false;
    bool boVarios_Ivas = false;
    int iOrigen_Linea = 0;
    long lUltimo_Contador = 0;

    // Pieces of the window's routines.
    void Build_Cabecera(QWidget* top);
    void Build_Entrada(QWidget* top);
    void Build_Totales(QWidget* top);
    void Rellena_Series();
    void Muestra_Rotulo();
    void Rotulo_Tipo();
    void Serie_Click();
    void Selecciona_Serie(int index);
    void Numero_GotFocus();
    // Leaving the box for another of the window (a message or another window
    // taking the focus is no leaving): a number that is no digits alone is
    // said and the focus goes back to it.
    void Numero_LostFocus(Qt::FocusReason motivo = Qt::OtherFocusReason);
    void Muestra_Numero();
    void Pregunta_Numero(Qt::FocusReason motivo);
    void Serie_Elegida();
    bool Pregunta_Abandono(bool cambiado);
    bool numeroPendiente_ = false;   // a number typed in the box, not shown yet
    QString numeroMostrado_;         // the number box as the document was shown
    QString serieMostrada_;          // the series the document was shown in
    void Muestra_Nuevo();
    void Muestra_Nuevo_Numero();
    void Muestra_Guardado();
    void Muestra_Enlace(const QString& envio);
    void Muestra_Origen();
    void Tasas_Panel(bool ivaAunOculto);
    void Lee_Disposicion_Serie();
    void Rellena_Formas_Pago();
    void Total_A_Pagar();
    long Proximo_Numero();

    // Controls (names as the window's routines use them).
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label7, Label8, Label9, Label11, Label12, Label27, lblSerie,
        lblCProv, Label28;
    QPointer<QLineEdit> txtNumero, txtFecha, txtCodCli, txtCProv;
    QPointer<QComboBox> cmbSerie, cmbClientes_, cmbCodigo_, cmbConcepto, cmbTasa;
    QPointer<QLineEdit> txtUds, txtPrecio, txtDto, txtTotal_Linea, txtSerie;
    QPointer<QWidget> Picture3, Picture4, Picture5, Picture6, Picture7, Picture1, pctBarras;
    QPointer<QPushButton> Command1, Command4, Command5, Command6, Command8;
    QPointer<ui::Grid> Grid_;
    // Totals panel.
    QPointer<QFrame> Picture2;
    QPointer<QListWidget> lstBase;
    QPointer<QLineEdit> txtBase, txtPorcIva, txtImpIva, txtPorcRec, txtImpRec, txtPorcRet, txtImpRet, txtTotal,
        txtFranquicia, txtTotPagar, txtDtoTotal, txtCCC, txtObservaciones;
    QPointer<QComboBox> txtFPago;
    QPointer<QLabel> Label5, Label6, Label10, Label13, Label14, Label15, Label16, Label17, Label18, Label19,
        Label20, Label21, Label22, Label23, Label24, Label25, Label26, lblUds, lblMObra, lblPaso, lblNumPaso;
    QPointer<QCheckBox> chCobro;
    QPointer<QPushButton> Command3, Command11, cmdDestino, cmdOrigen, cmdOK, Command7, Command26, command2,
        butRestaurar, butEliminar, Command12, Command9;

    // What the document held when it was shown or stored (Documento_Sin_Grabar).
    QString Huella_Documento();
    void Toma_Huella();
    QString huella_;
    QPointer<QWidget> huellaDe_;   // the window body the fingerprint was taken on

    // Leaving the party name box: the lookup by name, once per name typed.
    void Sale_Cliente();
    QString nombreBuscado_;         // the name last looked up or shown
    QString nombrePreguntado_;      // the name last offered for registration
    bool buscandoCliente_ = false;  // a lookup (its question, its window) is open
    bool sinPreguntarAlta_ = false; // that name was offered already

    int colorRotulo_ = 0xFFFFFF;
    bool cerrando_ = false;   // banner colour, never the vehicle's Color

    // ---- Article lines and totals ----
public:
    // Enters the entry row into the grid: a new line at the end, or over the
    // line being edited; recomputes the totals, clears the row and merges
    // equal lines. An unknown article is offered for creation.
    void Introduce_Linea();
    // The entry row's search button: a used vehicle for sale, or an article.
    void Localiza_Linea();
    // Fills concept, rate and price of the entry row from the article whose
    // code the code box holds (the article locator calls it too).
    void Localiza_Articulo_Codigo();
    // Merges lines equal in every column but units and total (the invoicing
    // run with "Agrupar conceptos"): units and totals are summed.
    void Agrupa_Conceptos();
    // The labour total of the open document into lblMObra.
    void Actualiza_Total_MObra();
    // The labour-line window over the document's labour lines; what it
    // accepts gives the labour label and the totals. False when it was
    // left without accepting.
    bool Abre_Mano_Obra();
    // The labour total of a stored document; 0 when there is none or the
    // yearly file does not exist.
    double Devuelve_Mobra(int iAno, const QString& NForm, long Numero, const QString& serie);
    // True when the technician logged in may create clients.
    bool Permite_Alta_Clientes();

private:
    friend class FrmUniversalLineasTest;
    void Conecta_Lineas(QWidget* top);
    void Calcula_Total_Linea();
    void Calcula_Precio_Linea();
    bool Alta_Articulo(long fila);
    void Revisa_Precio_Compra(const QString& codigo, double precio);
    void Posicion_Grid_Serie();
    bool Lineas_Iguales(int fila1, int fila2);
    void Auna_Lineas_Grid();
    void Localiza_Articulo_Concepto();
    void Revisa_Precio_Proveedores();
    void Quita_Impuestos_Precio();
    bool Tiene_Recargo();
    bool boIntroduciendo = false;   // an entry is running: a second one waits its turn
    bool boTotalizando = false;     // a recomputation is running: nested change handlers skip

    // ---- Totals panel, details, due dates ----
public:
    // "Datos del Cliente" for the name typed in the client combo: accepting
    // registers a missing client (when the profile allows it) and hands the
    // data to the document. `boConfirmar`: ask before registering.
    void Ventana_Datos_Cliente(bool boConfirmar);
    // "Cobros y Vencimientos" ("Pagos y Vencimientos" on purchases) for the
    // open document, then the paid box follows the lists.
    void Ventana_Vencimientos();

    // ---- Editing ----
public:
    // The line-action answer for a clicked line: 1 delete, 2 take back into
    // the entry row, 3 up, 4 down, 5 blank line above, 6 blank line below,
    // 7 duplicate, -1 closed without a choice. `primera` and `ultima` disable
    // moving up and down. Unset, the "Gestión de líneas" window asks.
    static std::function<int(bool primera, bool ultima)> Elige_Accion_Linea;
    // Carries out a line action on grid row `fila` (-1 only moves the cursor).
    void Accion_Linea(int codigo, int fila);
    // The client code box into the name box.
    void Nombre_Cliente_Codigo();
    // Leaving the name box: the party's code, payment method, account and
    // party to invoice; a missing client offered; a shared name to the locator.
    void Busca_Cliente_Nombre();
    // Previous (-1) or next (+1) document number.
    void Cambia_Numero(int paso);
    // Enter in the code and in the concept box of the entry row.
    void Codigo_Enter();
    void Concepto_Enter();

private:
    friend class FrmUniversalEdicionTest;
    void Conecta_Edicion(QWidget* top);
    void Grid_SelChange();
    void Cursor_Fin_Grid();
    bool boAccion_Linea = false;   // an action is moving the grid's cursor
    // The kept save connection and the files it has open, in order.
    bool conservaGrabacion_ = false;
    std::shared_ptr<db::Database> grabacion_;
    QStringList ficherosGrabacion_;
    // Commits the open batch, if any; remembers when it was lost.
    void Cierra_Lote();
    bool enLote_ = false;        // saves go into the open batch
    bool loteAbierto_ = false;   // the batch's own transaction is open on grabacion_
    bool lotePerdido_ = false;
    QString motivoLote_;
};

GARVENDO_FORM(FrmUniversal, frmUniversal)
