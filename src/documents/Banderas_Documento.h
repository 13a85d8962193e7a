#pragma once
// Flags of the windows that drive the document editor or finish its
// documents, kept until those windows are built: the sale-finishing window
// of a ticket, the invoicing run and the batch print run. The editor reads
// them; their windows set them.

class FrmTicket {
public:
    // Print the ticket when the sale is finished; the document window sets
    // it each time it loads.
    bool boImprimir = true;
};
FrmTicket& frmTicket();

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
