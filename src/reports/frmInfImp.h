#pragma once
// "Impuestos Repercutidos y Soportados": the sales invoices (taxes charged)
// and the purchase invoices (taxes borne) of a period and series, of one
// client and one supplier when they are named, with base, tax and surcharge
// per invoice and their totals. With several tax rates every invoice is
// broken down by rate from its article and labour lines, and each year
// closes each table with its "TOTALES" row. It prints as two landscape jobs
// (the report, then "Desglose de Ivas") and exports both tables. It is as
// wide as the main window; closing it loads the default series and taxes
// again.

#include "reports/frmInforme.h"

#include <QHash>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace db { class Database; }
namespace ui { class Grid; }

class FrmInfImp : public FrmInforme {
public:
    FrmInfImp();

    // Shows the window: built on the current month with a first computation
    // when it is not open, brought forward as it stands when it is.
    void Abre();

    // The date check, the computation, then the focus on the client box
    // (the compute button and Enter).
    void Comprueba_Y_Calcula();
    void Imprime_Informe();
    void Exporta_Informe();
    void Salir();

    QWidget* Picture1 = nullptr;   // the criteria panel
    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label8 = nullptr;      // the series caption
    QPushButton* Command1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    ui::Grid* Grid1 = nullptr;
    ui::Grid* Grid2 = nullptr;
    QWidget* Picture3 = nullptr;   // processing notice over the sales table
    QLabel* Label7 = nullptr;
    QLabel* lblBaseFact = nullptr;
    QLabel* lblIvaFact = nullptr;
    QLabel* lblRecFact = nullptr;
    QLabel* lblBaseCompras = nullptr;
    QLabel* lblIvaCompras = nullptr;
    QLabel* lblRecCompras = nullptr;
    QPushButton* Command3 = nullptr;   // print
    QPushButton* Command8 = nullptr;   // export
    QPushButton* command2 = nullptr;   // close

    // Per-rate running totals of the pass under way, by rate position
    // (elements 1 to N), as the cells show them.
    QVector<double> Bases_Tasas;
    QVector<double> Ivas_Tasas;
    QVector<double> Recargos_Tasas;

protected:
    void Build(QWidget* top) override;
    void Unload() override;
    void Calcula() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    // The tax rates of one run: read once, positions looked up once per rate.
    struct Tasas {
        int n = 0;
        QVector<double> tasa;             // by position, 1..n
        QHash<quint32, int> posiciones;   // rate (as single precision bits) -> position
        int Posicion(double tasa);
    };
    struct Linea {
        double importe = 0;
        double tasa = 0;
    };

    void Coloca_Controles();
    void Prepara_Grids();
    void Prepara_Grids_Tasas(Tasas& tasas);
    void Carga_Series();
    void Carga_Clientes();
    void Carga_Proveedores();
    // One pass of one kind over one year into its grid.
    void Pasada(db::Database& base, const QString& tipo, ui::Grid& grid, const QString& parte, const QDate& inicio,
                const QDate& fin, Tasas& tasas, const Formato_Importe& fmt, double totales[3]);
    // Fills the invoice's row (its cells by column) with its amounts by
    // rate and adds them, as shown, to the per-rate totals.
    void Desglosa_Ivas_Documento(const QVector<Linea>& lineas, bool conIva, bool conRecargo, QStringList& fila,
                                 Tasas& tasas, const Formato_Importe& fmt);
    void Fin_Ano(ui::Grid& grid, QLabel* base, QLabel* iva, QLabel* rec, double totales[3], int n,
                 const Formato_Importe& fmt);
    void Imprime_Criterios();
    void Imprime_Trabajo(const QString& primerTitulo, int& pagina);
    void Linea_Totales(QLabel* base, QLabel* iva, QLabel* rec);
};

GARVENDO_FORM(FrmInfImp, frmInfImp)
