#pragma once
// Document statistics ("Estadística de Facturas" and its six siblings): the
// article lines of the documents of one kind in a period summed per article
// code or brand, and their labour lines per labour name, optionally broken
// down by client (supplier for purchase invoices), ordered by quantity or
// by concept, with their totals; printed and exported on the report frame.

#include "reports/frmInforme.h"

#include <QHash>
#include <QString>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace ui { class Grid; }

class FrmEst : public FrmInforme {
public:
    FrmEst();

    // The opener's inputs: the kind code ("Ticket", "Fact", "Alb", "Reps",
    // "Compras") and "" (every document) or "F" (those not passed on to an
    // invoice).
    QString Nombre_Form;
    QString Tipo_Envio;

    // The opening of a menu entry: sets both inputs and the caption, shows
    // the window and computes the current month. A window open on another
    // kind is prepared again for the new one.
    void Abre(const QString& tipoEnvio, const QString& nombreForm, const QString& caption);

    // One article row: the key (code or brand), summed quantity, the concept
    // shown and the summed amounts of both currencies.
    struct Articulo_Agrupado {
        QString CBarras;
        double Cantidad = 0;
        QString Concepto;
        double TotalMon1 = 0;
        double TotalMon2 = 0;
    };
    // One labour row.
    struct Obra_Realizada {
        double Horas = 0;
        QString Nombre;
        double Total = 0;
    };

    // The computation (checked period or not) and the order options.
    void Calcula_Estadistica();
    void Imprime_Informe();
    void Exporta_Informe();

    QComboBox* cmbClientes = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QRadioButton* optCantidad = nullptr;
    QRadioButton* optConcepto = nullptr;
    QCheckBox* chDesglose = nullptr;
    QCheckBox* chAgrupa = nullptr;
    QPushButton* Command1 = nullptr;
    ui::Grid* Grid = nullptr;
    ui::Grid* Grid2 = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblMedia = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* command2 = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    void Calcula() override;

private:
    // The rows of one block: the whole computation, or one party.
    struct Bloque {
        QString Parte;   // the party's name; "" without the breakdown
        QVector<Articulo_Agrupado> Articulos;
        QHash<QString, int> PosArticulos;
        QVector<Obra_Realizada> Obras;
        QHash<QString, int> PosObras;
        QVector<int> Orden_Articulos;
        QVector<int> Orden_Obras;
    };

    void Rellena_Clientes();
    void Rellena_Tecnicos();
    void Prepara_Rejillas();
    bool Recorre_Documentos(const QDate& inicio, const QDate& fin, bool desglose);
    static void Acumula_Articulo(Bloque& b, const QString& clave, double cantidad, const QString& concepto,
                                 double importe1, double importe2, bool monedaDos);
    static void Acumula_Mano_Obra(Bloque& b, double horas, const QString& nombre, double total);
    static void Ordena_Articulos(Bloque& b, bool porConcepto);
    static void Ordena_Obras(Bloque& b, bool porNombre);
    void Reordena();
    void Muestra_Bloques();
    void Muestra_Totales();
    void Imprime_Filtros();

    QVector<Bloque> bloques_;
    bool desglosado_ = false;
    // The amount formats of the run: article amounts and totals.
    Formato_Importe decArticulo_;
    Formato_Importe decFinal_;
    double Total_Unidades = 0;
    double Total_Articulos = 0;
    double Total_Horas = 0;
    double Total_Mano_Obra = 0;
    QString cargadoPara_;   // kind and filter the window was prepared for
};

GARVENDO_FORM(FrmEst, frmEst)
