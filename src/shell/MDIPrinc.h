#pragma once
// The main window: a multiple-document window holding every record,
// list and document window of the program.

#include "data/Actualizacion.h"
#include "data/Bases.h"
#include "settings/ConfiguraImpuestos.h"
#include "platform/print/Eleccion.h"
#include "platform/ui/Form.h"
#include <QPointer>
#include <QString>
#include <QVector>

class QLabel;
class QMainWindow;
class QMdiArea;
class QWidget;
namespace db { class Database; }

class FrmMDIPrinc : public ui::Form {
public:
    FrmMDIPrinc();

    QMainWindow* MainWindow();   // builds the window when needed

    // Makes the program folder the current folder, so that files opened by
    // bare name are found there. Failures are ignored.
    static void Conecta_Servidor();
    // Loads the window (its load handler may end the program at the program
    // password) and, unless the program ended, shows it; its first
    // activation runs then.
    void Muestra();
    QMdiArea* MdiArea();

    // Inner (client) area in twips.
    double ScaleWidth();
    double ScaleHeight();
    // The classic menu panel ("Imprimir por:" printer chooser and the menu
    // pictures); hidden with the modern menu design.
    QWidget* Picture2();

    // Makes the printer of the chosen output current, right before a page
    // printout: the built-in PDF printer for the two PDF outputs
    // ("Vista Previa-Crear PDF", "Envio EMail"), else the installed printer of
    // that name (none of that name: the current printer stays).
    void Fija_Impresora();
    // The output chosen in the selector: the modern bar's printer label shows
    // it and the output list selects it when it holds it.
    void Pon_Impresora_Elegida(const QString& texto);

    // ---- Command bars (MDIPrinc_Barras.cpp) ----
    // True when the load chose the modern design (kept until the window closes).
    bool Diseno_Moderno() const { return moderno_; }
    // Hides what the logged-in profile forbids: menus and items of the menu
    // bar, groups and pictures of the classic bar. The login calls it once
    // the window is shown.
    void Muestra_Opciones();
    // Shows the used-vehicle group of the classic bar (after the login),
    // while the bar has room for it.
    void Muestra_Compraventa();
    // Selects a section (1 to 9) of the modern bar.
    void Muestra_Seccion(int seccion);
    // Field n (1-based) of a dash-separated text; "" when there is none.
    static QString Devuelve_Campo(const QString& texto, int n);
    // The command code of a picture of the classic bar (0 outside 0 to 29).
    static int Codigo_Boton_Clasico(int boton);
    // Milliseconds the two bars took to build at the first activation.
    qint64 Tiempo_Barras() const { return tiempoBarras_; }
    // What the last Fija_Impresora fixed, for the print layer: the entry of
    // the output list ("Vista Previa-Crear PDF", "Envio EMail" or a
    // printer's device name) and its index (0 and 1 are the PDF outputs).
    // "" and -1 until then: the system's default printer.
    QString ImpresoraElegida() const { return print::ImpresoraElegida(); }
    int IndiceImpresora() const { return print::IndiceImpresora(); }

    // ---- Schema-upgrade ladder and upgrade steps ----
    // The data services of data/Actualizacion.h (described there), under
    // the names the main window gives them.
    void Actualiza_Mod() { return actualizacion::Actualiza_Mod(); }
    int Lee_Version_Actualizacion() { return actualizacion::Lee_Version_Actualizacion(); }
    bool Graba_Version_Actualizacion(int iVersion) { return actualizacion::Graba_Version_Actualizacion(iVersion); }
    void Aplica_Actualizaciones(int& iVersion) { return actualizacion::Aplica_Actualizaciones(iVersion); }
    static int Version_Actual() { return actualizacion::Version_Actual(); }

    void Amplia_Texto_Mano_Obra() { return actualizacion::Amplia_Texto_Mano_Obra(); }
    void Introduce_Forma_Pago_Recibos() { return actualizacion::Introduce_Forma_Pago_Recibos(); }
    void Introduce_Tipo_Vencimientos() { return actualizacion::Introduce_Tipo_Vencimientos(); }
    void Corrige_Signo_Vencimientos() { return actualizacion::Corrige_Signo_Vencimientos(); }
    void Crea_Tablas_Pedidos() { return actualizacion::Crea_Tablas_Pedidos(); }
    void Introduce_Documento_Proveedor() { return actualizacion::Introduce_Documento_Proveedor(); }
    void Introduce_Tecnico_Mano_Obra() { return actualizacion::Introduce_Tecnico_Mano_Obra(); }
    void Crea_Tabla_Certificados() { return actualizacion::Crea_Tabla_Certificados(); }
    void Introduce_Franquicia() { return actualizacion::Introduce_Franquicia(); }
    void Introduce_Fecha_Entrega() { return actualizacion::Introduce_Fecha_Entrega(); }
    void Amplia_Texto_Averia_Reparaciones() { return actualizacion::Amplia_Texto_Averia_Reparaciones(); }
    static void Bancos_Y_Compras_Ano(db::Database& base) { return actualizacion::Bancos_Y_Compras_Ano(base); }
    static void Amplia_Texto_Mano_Obra_Ano(db::Database& base) { return actualizacion::Amplia_Texto_Mano_Obra_Ano(base); }
    static void Cuentas_Bancarias_Ano(db::Database& base) { return actualizacion::Cuentas_Bancarias_Ano(base); }
    static void Forma_Pago_Recibos_Ano(db::Database& base) { return actualizacion::Forma_Pago_Recibos_Ano(base); }
    static void Tipo_Vencimientos_Ano(db::Database& base) { return actualizacion::Tipo_Vencimientos_Ano(base); }
    static void Corrige_Signo_Vencimientos_Ano(db::Database& base) { return actualizacion::Corrige_Signo_Vencimientos_Ano(base); }
    static void Tablas_Pedidos_Ano(db::Database& base) { return actualizacion::Tablas_Pedidos_Ano(base); }
    static void Documento_Proveedor_Ano(db::Database& base) { return actualizacion::Documento_Proveedor_Ano(base); }
    static bool Tecnico_Mano_Obra_Ano(db::Database& base) { return actualizacion::Tecnico_Mano_Obra_Ano(base); }
    static void Certificados_Ano(db::Database& base) { return actualizacion::Certificados_Ano(base); }
    static void Series_Ano(db::Database& base) { return actualizacion::Series_Ano(base); }
    static void Franquicia_Ano(db::Database& base) { return actualizacion::Franquicia_Ano(base); }
    static void Fecha_Entrega_Ano(db::Database& base) { return actualizacion::Fecha_Entrega_Ano(base); }
    static void Averia_Reparaciones_Ano(db::Database& base) { return actualizacion::Averia_Reparaciones_Ano(base); }

    void Introduce_Bancos_Y_Compras(bool Con_Anos = true) { return actualizacion::Introduce_Bancos_Y_Compras(Con_Anos); }
    void Introduce_Cuentas_Bancarias(bool Con_Anos = true) { return actualizacion::Introduce_Cuentas_Bancarias(Con_Anos); }
    void Introduce_Revisiones() { return actualizacion::Introduce_Revisiones(); }
    void Introduce_Perfiles_Vendedores() { return actualizacion::Introduce_Perfiles_Vendedores(); }
    void Introduce_Codigos_Aparatos() { return actualizacion::Introduce_Codigos_Aparatos(); }
    void Introduce_Codigo_Proveedor_Clientes() { return actualizacion::Introduce_Codigo_Proveedor_Clientes(); }
    void Introduce_Series(bool Con_Anos = true) { return actualizacion::Introduce_Series(Con_Anos); }
    void Crea_Tabla_Fotografias() { return actualizacion::Crea_Tabla_Fotografias(); }
    void Introduce_Recargo_Equivalencia() { return actualizacion::Introduce_Recargo_Equivalencia(); }

    // ---- Database check, rolling copies and compaction ----
    // The data services of data/Bases.h (described there).
    void Comprueba_Bases() { return bases::Comprueba_Bases(); }
    void Rota_Copias_Base(const QString& nombre) { return bases::Rota_Copias_Base(nombre); }
    bool Prueba_Base(const QString& nombre) { return bases::Prueba_Base(nombre); }
    void Compacta_Bases() { return bases::Compacta_Bases(); }
    // Whether the load runs the database check and the start-of-year check
    // (on unless a test harness that opens windows turns them off).
    bool startupChecks = true;
    // Whether the first activation opens the start assistant and the tips
    // that their settings ask for (off in a test harness that opens windows).
    bool startupWindows = true;

    // Diskette backup and restore of Ventas.mdb, without messages of their
    // own (defined in MDIPrinc_Copia.cpp; nothing calls them).
    void GrabaBase();
    void RestauraBase();

    // The tax set-up: the rates editor in México, the assistant elsewhere.
    void Configura_Impuestos() { ::Configura_Impuestos(); }

protected:
    QWidget* CreateTopLevel() override;
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool QueryUnload() override;

private:
    bool primeraActivacion_ = false;

    // ---- Load steps, in the order the load handler runs them ----
    // The program password, asked when pass.bru exists (before anything that
    // runs a program or changes data); false when the program ended.
    bool Comprueba_Acceso();
    // Every database of the data folder opened once; safety copies rotated.
    void Comprueba_Bases_Inicio();
    // A new year's database, and the offer to reset the counters.
    void Comprueba_Nuevo_Ano_Inicio();
    // The installation flags of ConfGen.jpg into Basico::Conf_General.
    void Carga_Conf_General();
    // Warns when the screen is narrower than 800 pixels.
    void Comprueba_Resolucion();

    // ---- First-run set-up (first activation, while ConfIni.ini is missing) ----
    void Graba_Pais_Inicial();
    void Configura_Monedas_Inicial();

    // Fills the output list with the two PDF outputs; the installed printers
    // join it once the window has painted (Anade_Impresoras_Instaladas),
    // keeping a choice made meanwhile.
    void Rellena_Impresoras();
    void Anade_Impresoras_Instaladas();
    // The first activation's start-up work that waits for the first paint.
    void Tras_Primera_Activacion();
    // Whether that work opens the agenda (decided as it begins).
    bool agendaAlInicio_ = false;

    // ---- Command bars ----
    QWidget* Crea_Contenedor_Moderno(QWidget* central);
    void Crea_Menu_Moderno();
    void Coloca_Derecha_Moderno();
    void Anade_Seccion(const QString& caption, bool visible);
    void Anade_Grupo(const QString& caption, int seccion, bool visible);
    void Anade_Boton(int imagen, int grupo, bool visible);
    void Pulsa_Zona_Impresora(bool pulsada);
    void Elige_Impresora();
    void Crea_Barra_Clasica();
    void Ajusta_Barra_Clasica();
    void Coloca_Barra_Clasica();

    bool moderno_ = false;
    bool ajustada_ = false;    // the classic bar was narrowed to fit
    qint64 tiempoBarras_ = 0;
    QVector<QLabel*> lblMenu_, pctMenu_, lblFrame_, lblFondo_;   // element 0 unused
    QVector<QLabel*> pctBoton_;   // by command code
    QVector<bool> grupoVisible_, botonVisible_;

    QPointer<QMdiArea> area_;
};

GARVENDO_FORM(FrmMDIPrinc, MDIPrinc)
