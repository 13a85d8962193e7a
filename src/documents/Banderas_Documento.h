#pragma once
// The windows that drive the document editor or finish its documents, with
// the flags the editor reads and they set: the sale-finishing window of a
// ticket, the invoicing run and the batch print run.

#include "flows/frmFactSer.h"
#include "flows/frmIFacSer.h"
#include "platform/ui/Form.h"

#include <QString>

// "Finalización de Venta": the sale-finishing window of a ticket. It shows
// the total, takes the cash handed over and shows the change; on acceptance
// it opens the cash drawer (unless it opened with the window), prints the
// ticket when asked, and stores it through the document window, which then
// shows a new ticket. Esc or Command7 closes without storing anything.
class FrmTicket : public ui::Form {
public:
    FrmTicket();
    // Print the ticket when the sale is finished (chImprimir mirrors it);
    // the main window and the document window set it each time they load.
    bool boImprimir = true;
    // The total shown, as the document window shows it; set before showing.
    QString Total;
    // True when the last showing stored the ticket.
    bool boGrabado = false;
    // The payment method the ticket carries ("" for none: cash is offered);
    // set before showing. cmbFPago offers every method, this one chosen.
    QString FPago;
    void Rellena_Formas_Pago();
    // The change for what was handed over: empty while it is below the total.
    void Calcula_Cambio();
    // cmdOk, Enter and F6: drawer, ticket, save, close. When the save stores
    // nothing the window stays open with the sale as it was.
    void Acepta_Venta();
    void Acepta() { Acepta_Venta(); }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    bool QueryUnload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    bool vendiendo_ = false;   // the accepted sale is printing or being stored
};
GARVENDO_FORM(FrmTicket, frmTicket)


