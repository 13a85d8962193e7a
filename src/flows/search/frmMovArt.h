#pragma once
// The stock movements of an article ("Movimientos de artículos"): every exit
// (delivery notes, repair orders, invoices not made from a delivery note or
// a repair order) and every entry (purchase delivery notes, purchase
// invoices not made from a purchase delivery note) of one article in a
// period, in two grids with their units, base, tax and amount totals, in
// calendar order of their documents' dates; both lists print.
//
// The article locator (mission 3) writes the concept into cmbConcepto.

#include "platform/ui/Form.h"

#include <QDate>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
namespace ui { class Grid; }

class FrmMovArt : public ui::Form {
public:
    FrmMovArt();

    // Lays the window out, sets the period to the current month so far,
    // fills the article list and shows it.
    void Entrar();
    // The search button and Enter.
    void Busca_Movimientos();
    void Imprime_Movimientos();

    // One counted line.
    struct Movimiento {
        QString documento;   // "Albarán", "Factura" or "Reparación"
        long numero = 0;
        QDate fecha;
        QString cliente;
        double cantidad = 0, base = 0, iva = 0, importe = 0;
        int e_s = 1;         // 1 exit, -1 entry
    };
    // Every counted line of the article in the period, in calendar order of
    // the dates (walk order among equal dates). Each yearly file of the
    // period is opened once.
    static QList<Movimiento> Movimientos(const QString& concepto, const QDate& desde, const QDate& hasta,
                                         const QString& moneda);

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Formatea_Grids();
    void Rellena_Conceptos();
    void Llena_Grid(ui::Grid* grid, const QList<Movimiento>& filas, int e_s, QLabel* const* totales);
    void Imprime_Filtros();

    bool boBuscando = false;

    QWidget* pctFrameSup = nullptr;
    QWidget* pctFrameInf = nullptr;
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbConcepto = nullptr;
    ui::Grid* Grid = nullptr;
    ui::Grid* Grid2 = nullptr;
    QLabel* lblSalidas = nullptr;
    QLabel* lblEntradas = nullptr;
    QLabel* totalesSalidas_[4] = {};   // lblTCantidad, lblTBase, lblTIva, lblTImporte (index 0)
    QLabel* totalesEntradas_[4] = {};  // the same, index 1
};

GARVENDO_FORM(FrmMovArt, frmMovArt)
