#pragma once
// The price history of an article ("Historial de ventas" / "Historial de
// compras"): the invoice or delivery-note lines of one article over a range
// of years, each year from its latest line backwards, listing a line each
// time its total changes, with the date, number and party of its document;
// optionally only the documents of one party. The list prints.
//
// Opened by Entrar(1) for sales and Entrar(-1) for purchases. The article
// locator (mission 2) writes into cmbConcepto, the client and supplier
// locators (mission 3) into cmbCliente.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
namespace ui { class Grid; }

class FrmHistVentas : public ui::Form {
public:
    FrmHistVentas();

    // Prepares the window for sales (1) or purchases (-1) and shows it.
    void Entrar(int Corrector_Entrada);

    // The search button and Enter: the article is required, then the search.
    void Localizar();
    bool Valida_Articulo();
    void Busca_Historial();
    void Imprime_Historial();

    // One listed line.
    struct Fila {
        QString fecha, numero, cliente, total;
    };
    // The lines of one year's file for the concept (and party, when not
    // empty), as the history lists them: from the latest stored line
    // backwards, a line each time the total changes. `lineas` and `kind`
    // name the tables ("DetFact", "Fact").
    static QList<Fila> Historial_Ano(const QString& fichero, const QString& kind, const QString& concepto,
                                     const QString& cliente, const QString& moneda);

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Cabecera_Grid();
    void Rellena_Conceptos();
    void Rellena_Terceros();
    void Localiza_Articulo();
    void Localiza_Tercero();
    QString Tipo_Documento() const;

    int Corrector = 1;
    bool boBuscando = false;

    ui::Grid* Grid = nullptr;
    QComboBox* cmbConcepto = nullptr;
    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbDocumento = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
};

GARVENDO_FORM(FrmHistVentas, frmHistVentas)
