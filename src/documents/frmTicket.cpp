// The sale-finishing window of a ticket, first form: the total of the
// ticket, Aceptar (stores it through the document window, which then shows
// a new ticket) and Cancelar. Esc closes without storing.

#include "documents/Banderas_Documento.h"

#include "documents/frmUniversal.h"
#include "platform/ui/Dialogs.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmTicket, frmTicket)

FrmTicket::FrmTicket() : ui::Form(QStringLiteral("frmTicket"), false) {}

void FrmTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Finalizar venta"));
    boGrabado = false;
    auto* main = new QVBoxLayout(top);
    auto* rotulo = new QLabel(QStringLiteral("Total a pagar:"), top);
    auto* total = new QLabel(Total, top);
    total->setObjectName(QStringLiteral("lblTotal"));
    QFont f = total->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setBold(true);
    total->setFont(f);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    main->addWidget(rotulo);
    main->addWidget(total);
    auto* fila = new QHBoxLayout;
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), top);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setToolTip(QStringLiteral("Grabar el ticket (F6)"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), top);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar->setToolTip(QStringLiteral("Volver al ticket sin grabarlo (Esc)"));
    fila->addStretch(1);
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    main->addLayout(fila);
    QObject::connect(aceptar, &QPushButton::clicked, top, [this] { Acepta(); });
    QObject::connect(cancelar, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4200, 1800);
}

// Stores the ticket; the window stays open when it could not be stored
// (the document window has said why).
void FrmTicket::Acepta() {
    if (!frmUniversal().Aceptar(true)) return;
    boGrabado = true;
    Close();
}

bool FrmTicket::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return false;
}

bool FrmTicket::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta(); }, false);
}
