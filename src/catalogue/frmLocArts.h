#pragma once
// The article locator ("Localización de Artículos"): lists the articles
// filtered by concept, code or supplier reference, brand, family, supplier
// and location, in the order the opener asks; opens one on the article
// card, deletes one, exports the list, or hands the chosen article to the
// window that asked for it (missions 1 to 4). Its two options (references
// in place of codes, prices with the sale tax) live in frmLocArts.ini.

#include "common/Localizador.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
namespace ui { class Grid; }

class FrmLocArts : public Localizador {
public:
    FrmLocArts();

    // The Arts column the list is sorted by: "Concepto", or "CBarras" for
    // the list by codes.
    QString Orden = QStringLiteral("Concepto");
    // 0 opens the chosen article on the card; 1 hands it to the document
    // editor's entry row; 2, 3 and 4 hand its concept to the sales history,
    // the stock movements and the article statistics.
    int iMision = 0;

    // The openers: sets the order and the mission, shows the window and
    // gives it the focus. The reports lists ("Orden por Códigos", "Orden por
    // Conceptos") pass desdeInformes, which hides the delete and open buttons.
    void Entrar(const QString& orden, int mision, bool desdeInformes = false);
    // The document editor's opener when several articles share the concept
    // it was given: mission 1, the concept as filter, the notice shown and
    // the list searched.
    void Elige_Concepto(const QString& concepto);

    // Runs the search with the filters, the options and Orden; refills the grid.
    void Localizar() override;
    // Refill the brand, family, supplier and location lists from their tables.
    void ActualizaMarcas();
    void ActualizaFamilias();
    void ActualizaProveedores();
    void ActualizaUbicaciones();

    // The search button (and Enter): search, an empty selected row when
    // nothing matched, the focus back to the concept.
    void Busca_Articulos();
    // Accept (Aceptar, F6): the chosen article to the mission's target.
    void Acepta_Articulo();
    // Open (Consultar): the chosen article on a freshly loaded card.
    void Abre_Articulo();
    // Delete (Borrar): after the question, the article and its other suppliers.
    void Borra_Articulo();
    // Export: a workbook, or comma-separated text when that cannot be used.
    void Exporta_Articulos();
    // Print (Imprimir): the list with the columns chosen in "Impresión
    // Artículos", under the filters typed.
    void Imprime_Articulos();

    ui::Grid* Grid() { Widget(); return grid_; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    void Unload() override;
    // Enter on the supplier box searches and goes back to the code.
    void Enter_En_Ultima() override;
    void Aceptar() override { Acepta_Articulo(); }

private:
    void Primera_Activacion();
    void Prepara_Grid_Articulos();
    void Ajusta_Ventana_Articulos();
    void Coloca_Paneles();
    void Coloca_Grid();
    void Rellena_Codigos_Conceptos();
    void Lee_Opciones_Articulos();
    void Graba_Opciones_Articulos();
    void Rellena_Lista(QComboBox* combo, const QString& sql, bool admiteVacio);
    // The internal number and the code of the current row ("" when no data
    // row is current).
    QString CInt_Fila() const;
    QString Codigo_Fila();
    // Missions 2 to 4: the concept into the target window's box, by names.
    void Entrega_Concepto(const QString& concepto);

    bool primeraActivacion_ = false;

    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QComboBox* cmbConcepto = nullptr;
    QComboBox* cmbCodigo = nullptr;
    QComboBox* cmbMarca = nullptr;
    QComboBox* cmbFamilia = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QComboBox* cmbUbicacion = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* command2 = nullptr;    // Borrar
    QPushButton* Command3 = nullptr;    // Consultar
    QPushButton* Command4 = nullptr;    // Aceptar
};

GARVENDO_FORM(FrmLocArts, frmLocArts)
