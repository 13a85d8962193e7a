#pragma once
// The document locator: lists the stored documents of one kind over a date
// range, newest year first and highest number first, narrowed by number (or
// the supplier's number), series, party, technician, repair-order state,
// plate, unpaid and not passed on; totals them, prints and exports the list
// and reopens the chosen document in the document editor.
//
// Openers close it, set Nombre_Form, Corrector and Futuro_Caption, set the
// caption (which builds it and runs the first search: the last month) and
// show it. The two options of each kind ("&Mostrar descuento", "&Desglosar
// mano de obra") live in <Kind>.tab in the data folder.
//
// The window is split by concern: frmLoc.cpp (window, lists, options,
// checks, opening a document), frmLoc_Busqueda.cpp (the statement of a year,
// the search and the grid rows, the column layout) and frmLoc_Imprime.cpp
// (printing and export of the list).

#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui { class Grid; }
namespace db { class Recordset; }

class FrmLoc : public ui::Form {
public:
    FrmLoc();

    // ---- Opening contract ----
    QString Nombre_Form;      // kind code: Pres, Reps, Alb, Ticket, Fact, Peds, ACompra, Compras
    int Corrector = 1;        // stock sign handed to the editor
    QString Futuro_Caption;   // the editor's caption for a document opened here

    // The opening as the menus, the bars and the other windows do it: closes
    // the locator when asked (always when it is open for another kind), sets
    // the contract, sets the caption (first search) and shows it focused.
    void Abre(const QString& tipo, int corrector, const QString& futuroCaption, const QString& caption,
              bool cierraAntes = true);

    // ---- Services ----

    // The search with the filters on screen. A call while a search, a print
    // or an export runs does nothing.
    void Localizar();
    // The client or supplier filter set to `parte`, and searched at once
    // when it is not empty (the start assistant's party).
    void Filtra_Parte(const QString& parte);
    // The search picture: stops a running search; otherwise checks the dates
    // and the number and searches.
    void Valida_Filtros();
    // Opens the document of the current row in the editor.
    void Muestra_Documento();
    // The print picture: the list with its filters and totals.
    void Imprime();
    // The export picture: a workbook, or comma-separated text without one.
    void Exporta_Lista();

    bool Buscando() const { return boLocalizando; }

    // What a search asks of one yearly file.
    struct Filtros {
        QString tipo;          // kind code (names the tables)
        QDate desde, hasta;    // both included
        QString serie;         // "Todas" or one series ("" is the default series)
        QString numero;        // document number or supplier's number, as typed
        QString cliente;       // part of the party's name
        QString tecnico, estado, matricula;
        bool pendientesPago = false;
        bool pendientesFacturar = false;
        bool desglose = false;       // labour sum of each document as a seventh value
        QString moneda = QStringLiteral("1");   // active currency: TotalMon1 or TotalMon2
    };
    // The statement of one year and its bound values. False when it can list
    // nothing (an unknown kind, a number that is not a number).
    static bool Sentencia_Ano(const Filtros& f, QString& sql, QVariantList& params);
    // The filters on screen (the dates as typed must be valid).
    Filtros Filtros_Pantalla() const;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // Lists.
    void Rellena_Clientes();
    void Rellena_Estados();
    void Rellena_Tecnicos();
    void Rellena_Series();
    // Options of the kind (<Kind>.tab).
    QString Fichero_Opciones() const;
    void Lee_Opciones();
    void Graba_Opciones();
    void Pon_Descuento(bool visible);
    void Localiza_Partes();

    // Columns and window size (frmLoc_Busqueda.cpp).
    void Prepara_Columnas(bool primera);
    bool Trabaja_Franquicia() const;
    void Coloca_Paneles();

    // The search, split: walking the years, one grid row, the totals.
    struct Sumas {
        double total = 0, base = 0, impuestos = 0, descuento = 0, franquicia = 0;
        // Years whose files the search needed and the start-up check kept
        // out of use: totals that lack them are no totals to show.
        QList<int> fuera;
    };
    struct Formatos {
        bool articulo = false;   // article decimals of currency 1 could be read
        int decArticulo = 0;
        bool finales = false;    // total decimals of the active currency
        int decFinal = 0;
        bool totalMon2 = false;  // the document total of currency 2
        QString Articulo(double v) const;
        QString Final(double v) const;
    };
    void Escribe_Fila(const db::Recordset& rs, bool desglose, const Formatos& fmt, Sumas& s);
    void Escribe_Totales(const Sumas& s, const Formatos& fmt);
    void Selecciona_Fila_Actual();

    // Printing (frmLoc_Imprime.cpp).
    void Imprime_Lista();
    void Imprime_Lista_Dto();
    void Imprime_Filtros();
    void Imprime_Informe(bool conDescuento);

    bool boLocalizando = false;
    bool boOcupado = false;     // a print or an export runs
    int iColor_Fila = 1;
    int carga_ = 0;             // raised at every build: a search of a closed window ends quietly
    double factorAncho_ = 1;

    ui::Grid* Grid = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QLineEdit* txtNumero = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbClientes = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtMatricula = nullptr;
    QComboBox* cmbEstado = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* chCobro = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* chFactura = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* pctLocalizar = nullptr;
    QLabel* pctDetener = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* lblTotalF = nullptr;
    QLabel* lblTotBase = nullptr;
    QLabel* lblTotImp = nullptr;
    QLabel* lblTotal = nullptr;
};

GARVENDO_FORM(FrmLoc, frmLoc)
