#pragma once
// The document editor. So far its schema step on the line tables of the
// yearly databases, and what the article card uses of it when it creates
// the article of a document line: the document kind, the line grid, the
// entry row's code combo, the party combo, the totals and the list refills.

#include "platform/ui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
namespace ui { class Grid; }
namespace db { class Database; }

class FrmUniversal : public ui::Form {
public:
    FrmUniversal();

    // Kind code of the open document ("Pres", "Reps", "Alb", "Ticket",
    // "Fact", "Peds", "ACompra", "Compras").
    QString Nombre_Form;

    // False for the sales kinds "Alb", "Pres", "Reps", "Fact" and "Ticket",
    // True for every other code (the purchase kinds).
    bool EsCompra(const QString& tipo) const;

    // The line grid: column 1 code, 3 quantity, 4 unit price, 5 discount
    // (percent), 6 line total; row 0 is the header.
    ui::Grid* Grid();
    // The entry row's code combo and the party combo.
    QComboBox* cmbCodigo();
    QComboBox* cmbClientes();

    // Recomputes the document total shown (lblTotal) from the line totals.
    void Actualiza_Final();
    // Refills the code and concept combos of the entry row from Arts.
    void Rellena_Articulos();
    // Refills the party combo: clients, or suppliers for purchase kinds.
    void Rellena_Clientes();

    // Schema step: the order column of the article and labour lines of every
    // yearly database from a hundred years back to a hundred years ahead;
    // the lines already stored get order 1. Runs without building the window.
    // False when a yearly file found could not be opened or changed; a file
    // whose line tables hold the column already counts as done.
    bool Actualiza_Ordenes_Lineas();
    // The same on one yearly file: each of the sixteen line tables that
    // lacks the column gets it, and its lines order 1. A table the file does
    // not have is passed over. False when a statement failed.
    static bool Ordenes_Lineas_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmUniversal, frmUniversal)
