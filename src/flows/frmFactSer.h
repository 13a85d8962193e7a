#pragma once
// "Agrupación de documentos": the invoicing run. Lists, between two dates,
// for one party or all and in one series, the documents still pending
// invoicing (delivery notes and repair orders on the sales side, purchase
// delivery notes on the purchase side); the user moves the ones to invoice
// into the lower list, and the run groups them into one invoice per party
// to invoice, in list order, by driving the document editor.
//
// Every invoice is stored by the editor's own save, in one write
// transaction that also marks the source documents it takes in (their
// Envio), so a document is never invoiced twice, by a second run or a
// second workstation, and an invoice is never half-written.
//
//   frmFactSer.cpp          window, options, lists, moving rows
//   frmFactSer_Agrupa.cpp   the run
//   frmFactSer_Copia.cpp    copying one source document into the invoice

#include "platform/ui/Form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui { class Grid; }

class FrmFactSer : public ui::Form {
public:
    FrmFactSer();

    // 1 opens the sales side, -1 the purchase side. Called for the other
    // side while the window is open, it reloads the window for that side.
    void Entrar(int Corrector_Entrada);

    // True while a run groups documents through the editor: the editor then
    // opens no breakdown sheet and shows labour lines as stored.
    bool boAgrupando = false;

    // An invoice that the run in progress stored itself: the run may show
    // and save it again without the right to change stored documents.
    bool Factura_Del_Lote(const QString& tipo, const QString& serie, int ano, long numero) const;

    // Side of the window: 1 sales, -1 purchases.
    int Corrector = 1;
    // Invoices of the current run: party and number, in order of creation.
    QStringList Clientes_Agrupados;
    QList<long> Facturas_Agrupadas;
    int Num_Agrupadas = 0;

    // ---- Routines the menus, the run and the tests use ----
    void Refresca_Pendientes();
    void Lista_Pendientes();
    void Lista_Pendientes_Matricula();
    void Baja_Linea();
    void Sube_Linea();
    void Todos_Abajo();
    void Todos_Arriba();
    // Command1: the invoicing run.
    void Agrupa();

    ui::Grid* Pendientes();
    ui::Grid* A_Facturar();

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool QueryUnload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    friend class InvoicingRunTest;

    // One document of the lower list, as the run reads it.
    struct Documento {
        long numero = 0;
        QString numeroTexto;
        QString letra;
        QString fechaTexto;
        int ano = 0;
        QString parte;
    };
    // What copying one document came to.
    enum class Copia { Guardada, NoLeida, Vacia, Rechazada, EditorCerrado };

    bool Comprueba_Fechas();
    void Rellena_Series();
    void Rellena_Clientes_Proveedores();
    void Lee_Opciones();
    void Graba_Opciones();
    void Lee_Mostrar_Matricula();
    void Graba_Mostrar_Matricula();
    void Habilita_Opciones();
    void Inicializa_Grids();
    void Inicializa_Grids_Matricula();
    void Cabeceras(bool matricula);
    void Lista(bool matricula);
    void Mueve_Fila(ui::Grid* origen, ui::Grid* destino, int r);
    void Mueve_Linea(ui::Grid* origen, ui::Grid* destino);
    void Mueve_Todos(ui::Grid* origen, ui::Grid* destino);
    void Bloquea(bool bloquear);

    // The run's pieces.
    // A source document as read from its yearly database before anything
    // of it is copied.
    struct Fuente {
        QString tipo;                 // "Alb", "ACompra" or "Reps"
        QString serie;                // its stored series
        QString cliente, facturarA, dni, poliza, siniestro;
        QString pago, ccc, nserie, marca, modelo, kms;
        double importe = 0, iva = 0;
        struct Linea { QString codigo, concepto, cantidad, precio, dto, total, nserie, tasa; double totalValor = 0, tasaValor = 0; };
        QList<Linea> lineas;
        struct Obra { QString nombre, tasa; double horas = 0, precio = 0, dto = 0, total = 0; };
        QList<Obra> obras;
    };
    Documento Lee_Fila(int fila) const;
    QString Tipo_Origen(const QString& letra) const;
    bool Lee_Documento(const Documento& d, Fuente& f, QString& error) const;
    // The four vehicle captions of the invoice layout ("[*3*]").
    QStringList Rotulos_Vehiculo() const;
    int Busca_Factura_Iniciada(const QString& clave) const;
    static bool Espera_Editor();
    void Copia_Documento(const Documento& d, const Fuente& f, bool matricula);
    Copia Finaliza_Factura(const Documento& d, const Fuente& f, long& numero);
    static QString Nombre_Documento(const Documento& d);

    bool matricula_ = false;       // layout the lists show
    bool listando_ = false;
    long long lote_ = 0;           // which run the invoices below belong to
    struct Propia { QString tipo, serie; int ano; long numero; };
    QList<Propia> propias_;
    QStringList rotulosLote_;   // the layout's vehicle captions while a run lasts

    QPointer<QLineEdit> txtFechaIni, txtFechaFin;
    QPointer<QPushButton> Picture6, Picture3;
    QPointer<QComboBox> cmbClientes, cmbSerie;
    QPointer<QLabel> Label3, Label5;
    QPointer<QCheckBox> Check1;
    QPointer<QRadioButton> opDesglose[2];
    QPointer<QCheckBox> chMostrar[7];
    QPointer<ui::Grid> Grid1, Grid2;
    QPointer<QPushButton> Command4, Command3, Picture2, Picture1, Command5, Command1, command2;
};

GARVENDO_FORM(FrmFactSer, frmFactSer)
