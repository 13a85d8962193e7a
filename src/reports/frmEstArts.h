#pragma once
// "Estadística de artículos vendidos": the article lines of the tickets,
// delivery notes, invoices and repair orders of a period summed per code and
// concept (with the article's brand, family and supplier), and their labour
// per name, filtered by client, technician and the article's own concept,
// brand, family and supplier; ordered, totalled, printed and exported on the
// report frame.

#include "reports/frmInforme.h"

#include <QString>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui { class Grid; }
namespace frmestarts_impl { struct Ficha; }

class FrmEstArts : public FrmInforme {
public:
    FrmEstArts();

    // Set by the openers; nothing in the window reads it.
    QString Tipo_Envio;

    // The menu entries' opening: a closed window is built (lists, the
    // current month computed) and shown; an open one only comes forward.
    void Abre();

    // One article row: code and concept of the document lines are its key.
    struct Articulo_Vendido {
        QString CBarras;
        double Cantidad = 0;
        QString Concepto;
        QString Marca;
        QString Familia;
        QString Proveedor;
        double TotalMon1 = 0;
        double TotalMon2 = 0;
    };
    // One labour row, keyed by its name.
    struct Obra_Realizada {
        double Horas = 0;
        QString Nombre;
        double Total = 0;
    };

    // The compute button and Enter: the period check, then the computation.
    void Calcula_Estadistica();
    void Imprime_Informe();
    void Exporta_Informe();

    const QVector<Articulo_Vendido>& Articulos() const { return articulos_; }
    const QVector<Obra_Realizada>& Obras() const { return obras_; }

    QComboBox* cmbClientes = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* concepto = nullptr;
    QPushButton* Command5 = nullptr;
    QComboBox* marca = nullptr;
    QComboBox* familia = nullptr;
    QComboBox* proveedor = nullptr;
    QComboBox* cmbDependiente = nullptr;
    QRadioButton* optCantidad = nullptr;
    QRadioButton* optConcepto = nullptr;
    QPushButton* Command1 = nullptr;
    ui::Grid* Grid = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblMedia = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* command2 = nullptr;
    ui::Grid* Grid2 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblTotal = nullptr;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    void Calcula() override;

private:
    void Rellena_Clientes();
    void Rellena_Marcas();
    void Rellena_Familias();
    void Rellena_Proveedores();
    void Rellena_Tecnicos();
    void Prepara_Rejillas();
    bool Recorre_Documentos(const QDate& inicio, const QDate& fin);
    // A code and concept's row from its summed lines, with the brand, family
    // and supplier of `ficha`, the article the code names, when there is one.
    void Acumula_Articulo(Articulo_Vendido& fila, QString codigo, double cantidad, QString concepto, double importe1,
                          double importe2, const frmestarts_impl::Ficha* ficha);
    // A labour name's row from its summed lines.
    void Acumula_Mano_Obra(double horas, const QString& nombre, double total);
    void Ordena_Articulos(bool porConcepto);
    void Ordena_Obras(bool porNombre);
    void Calcula_Totales();
    void Muestra_Resultados();
    void Reordena();
    void Elige_Concepto();
    void Imprime_Filtros();

    QVector<Articulo_Vendido> articulos_;
    QVector<Obra_Realizada> obras_;
    QVector<int> ordenArticulos_;
    QVector<int> ordenObras_;
    // Colour of the next article row painted: 1 white, -1 grey. It runs on
    // from one filling to the next.
    int Color_Fila = 1;
    // The amount formats of the run: article amounts and totals.
    Formato_Importe decArticulo_;
    Formato_Importe decFinal_;
};

GARVENDO_FORM(FrmEstArts, frmEstArts)
