#pragma once
// The main window: a multiple-document window holding every record,
// list and document window of the program.

#include "platform/ui/Form.h"
#include <QPointer>
#include <QString>

class QMainWindow;
class QMdiArea;
class QWidget;

class FrmMDIPrinc : public ui::Form {
public:
    FrmMDIPrinc();

    QMainWindow* MainWindow();   // builds the window when needed
    QMdiArea* MdiArea();

    // Inner (client) area in twips.
    double ScaleWidth();
    double ScaleHeight();
    // The classic menu panel ("Imprimir por:" printer chooser and the menu
    // pictures); hidden with the modern menu design.
    QWidget* Picture2();

    // Makes the printer chosen in the printer list the printer of the next printout.
    void Fija_Impresora();
    // What the last Fija_Impresora fixed, for the print layer: the entry of
    // the output list ("Vista Previa-Crear PDF", "Envio EMail" or a
    // printer's device name) and its index (0 and 1 are the PDF outputs).
    // "" and -1 until then: the system's default printer.
    QString ImpresoraElegida() const { return impresoraElegida_; }
    int IndiceImpresora() const { return indiceImpresora_; }

    // ---- Schema-upgrade ladder and master-database upgrade steps ----
    // (defined with the database upgrades, in src/data/)
    // Brings every database of the data folder to the current schema: reads
    // the stored version and runs the steps still due. Shows the hourglass;
    // a second call while a pass runs returns at once.
    void Actualiza_Mod();
    // The schema version stored in Ventas.mdb (table Actualizacion), 0 when none.
    int Lee_Version_Actualizacion();
    // Stores the version (creating the table or its row when missing);
    // false when Ventas.mdb could not be written.
    bool Graba_Version_Actualizacion(int iVersion);
    // Runs the steps due for `iVersion`, storing the version after each;
    // on return `iVersion` holds the version reached. A step that met a
    // locked or unreadable file is not counted: the pass stops there and
    // names the file.
    void Aplica_Actualizaciones(int& iVersion);

    // Steps on the yearly databases.
    void Amplia_Texto_Mano_Obra();
    void Introduce_Forma_Pago_Recibos();
    void Introduce_Tipo_Vencimientos();
    void Corrige_Signo_Vencimientos();
    void Crea_Tablas_Pedidos();
    void Introduce_Documento_Proveedor();
    void Introduce_Tecnico_Mano_Obra();
    void Crea_Tabla_Certificados();
    void Introduce_Franquicia();
    void Introduce_Fecha_Entrega();
    void Amplia_Texto_Averia_Reparaciones();

    // Steps on the master and vehicle databases (some also walk the years).
    void Introduce_Bancos_Y_Compras();
    void Introduce_Cuentas_Bancarias();
    void Introduce_Revisiones();
    void Introduce_Perfiles_Vendedores();
    void Introduce_Codigos_Aparatos();
    void Introduce_Codigo_Proveedor_Clientes();
    void Introduce_Series();
    void Crea_Tabla_Fotografias();
    void Introduce_Recargo_Equivalencia();
    // ---- end of the upgrade block ----

    // Diskette backup and restore of Ventas.mdb, without messages of their
    // own (defined in MDIPrinc_Copia.cpp; nothing calls them).
    void GrabaBase();
    void RestauraBase();

protected:
    QWidget* CreateTopLevel() override;
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool QueryUnload() override;

private:
    bool primeraActivacion_ = false;
    // Fills the output list: the two PDF outputs, then the installed printers.
    void Rellena_Impresoras();

    QPointer<QMdiArea> area_;
    QString impresoraElegida_;
    int indiceImpresora_ = -1;
};

GARVENDO_FORM(FrmMDIPrinc, MDIPrinc)
