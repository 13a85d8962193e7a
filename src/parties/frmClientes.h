#pragma once
// The client record ("Clientes"). So far only its schema step; the record
// and its lookups come with the client windows.

#include "platform/ui/Form.h"

namespace db { class Database; }

class FrmClientes : public ui::Form {
public:
    FrmClientes();

    // Schema step: the client types (seeded with "Aseguradora" when the
    // table is new), the client's type and party to invoice, and the party
    // to invoice on the document headers of the yearly databases.
    // Runs without building the window; any number of times.
    // Without Con_Anos only Ventas.mdb (the upgrade pass: the yearly files
    // catch up apart, through FacturarA_Ano).
    void Actualiza_Tipos_Clientes_Y_FacturarA(bool Con_Anos = true);
    // The party to invoice on the document headers of one yearly file.
    static void FacturarA_Ano(db::Database& base);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmClientes, frmClientes)
