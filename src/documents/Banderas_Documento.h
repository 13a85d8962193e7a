#pragma once
// Flags of the windows that drive the document editor or finish its
// documents, kept until those windows are built: the sale-finishing window
// of a ticket, the invoicing run and the batch print run. The editor reads
// them; their windows set them.

#include "platform/ui/Form.h"

#include <QString>

// The sale-finishing window of a ticket, in its first form: it shows the
// total; Aceptar stores the ticket through the document window and closes,
// Esc or Cancelar closes without storing anything.
class FrmTicket : public ui::Form {
public:
    FrmTicket();
    // Print the ticket when the sale is finished; the document window sets
    // it each time it loads.
    bool boImprimir = true;
    // The total shown, as the document window shows it; set before showing.
    QString Total;
    // True when the last showing stored the ticket.
    bool boGrabado = false;
    void Acepta();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};
GARVENDO_FORM(FrmTicket, frmTicket)

class FrmFactSer {
public:
    // True while an invoicing run groups documents through the editor.
    bool boAgrupando = false;
};
FrmFactSer& frmFactSer();

class FrmIFacSer {
public:
    // True while a batch print run drives the editor.
    bool boImprimiendo = false;
};
FrmIFacSer& frmIFacSer();
