#pragma once
// The client record ("Clientes"). So far only its schema step; the record
// and its lookups come with the client windows.

#include "platform/ui/Form.h"

class FrmClientes : public ui::Form {
public:
    FrmClientes();

    // Schema step: the client types (seeded with "Aseguradora" when the
    // table is new), the client's type and party to invoice, and the party
    // to invoice on the document headers of the yearly databases.
    // Runs without building the window; any number of times.
    void Actualiza_Tipos_Clientes_Y_FacturarA();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmClientes, frmClientes)
