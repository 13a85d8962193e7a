// "Finalización de Venta": total, cash handed over, change and the print
// box of a ticket sale, with the payment method the client pays by;
// accepting opens the drawer, prints and stores the sale as paid by it.

#include "documents/Banderas_Documento.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "pos/frmConfTicket.h"
#include "settings/MonedaActiva.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmTicket, frmTicket)

FrmTicket::FrmTicket() : ui::Form(QStringLiteral("frmTicket"), false) {}

void FrmTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Finalización de Venta"));
    boGrabado = false;
    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout;
    auto grande = [](QWidget* w) {
        QFont f = w->font();
        f.setPointSizeF(f.pointSizeF() * 2);
        f.setBold(true);
        w->setFont(f);
    };
    auto* total = new QLabel(top);
    total->setObjectName(QStringLiteral("lblTotal"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grande(total);
    auto* entregado = new QLineEdit(top);
    entregado->setObjectName(QStringLiteral("txtEntregado"));
    // An amount box as every window keeps one: to the right, and shown with
    // the currency's decimals once left.
    Basico::Prepara_Caja_Importe(entregado);
    entregado->setMaxLength(15);
    entregado->setToolTip(QStringLiteral("Importe que entrega el cliente"));
    entregado->installEventFilter(Basico::Filtro_Resalte(top));
    grande(entregado);
    auto* cambio = new QLabel(top);
    cambio->setObjectName(QStringLiteral("lblCambio"));
    cambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grande(cambio);
    auto* rotuloEntregado = new QLabel(QStringLiteral("&Entregado:"), top);
    rotuloEntregado->setBuddy(entregado);
    grid->addWidget(new QLabel(QStringLiteral("Total:"), top), 0, 0);
    grid->addWidget(total, 0, 1);
    grid->addWidget(rotuloEntregado, 1, 0);
    grid->addWidget(entregado, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("A Devolver:"), top), 2, 0);
    grid->addWidget(cambio, 2, 1);
    auto* fpago = new QComboBox(top);
    fpago->setObjectName(QStringLiteral("cmbFPago"));
    fpago->setToolTip(QStringLiteral("Forma en que paga el cliente"));
    fpago->installEventFilter(Basico::Filtro_Resalte(top));
    auto* rotuloFPago = new QLabel(QStringLiteral("&Forma de Pago:"), top);
    rotuloFPago->setBuddy(fpago);
    grid->addWidget(rotuloFPago, 3, 0);
    grid->addWidget(fpago, 3, 1);
    main->addLayout(grid);
    auto* imprimir = new QCheckBox(QStringLiteral("&Imprimir Ticket"), top);
    imprimir->setObjectName(QStringLiteral("chImprimir"));
    main->addWidget(imprimir);
    // While the ticket prints and the printer is waited for, the window says
    // so; its line is kept from the start, so nothing moves when it shows.
    auto* imprimiendo = new QLabel(top);
    imprimiendo->setObjectName(QStringLiteral("lblImprimiendo"));
    imprimiendo->setMinimumHeight(imprimiendo->fontMetrics().height());
    {
        QFont f = imprimiendo->font();
        f.setBold(true);
        imprimiendo->setFont(f);
    }
    main->addWidget(imprimiendo);
    auto* fila = new QHBoxLayout;
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), top);
    aceptar->setObjectName(QStringLiteral("cmdOk"));
    aceptar->setToolTip(QStringLiteral("Terminar la venta (F6)"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), top);
    cancelar->setObjectName(QStringLiteral("Command7"));
    cancelar->setToolTip(QStringLiteral("Volver al ticket sin terminar la venta (Esc)"));
    fila->addStretch(1);
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    main->addLayout(fila);
    QObject::connect(entregado, &QLineEdit::textChanged, top, [this] { Calcula_Cambio(); });
    QObject::connect(imprimir, &QCheckBox::toggled, top, [this](bool on) { boImprimir = on; });
    QObject::connect(aceptar, &QPushButton::clicked, top, [this] { Acepta_Venta(); });
    QObject::connect(cancelar, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4800, 3300);
}

void FrmTicket::Load() {
    CentreInMain();
    if (frmConfTicket().Abre_Cajon_Inicio()) frmConfTicket().Abre_Cajon(frmUniversal().Serie());
    Ctl<QLabel>(QStringLiteral("lblTotal"))->setText(Total);
    Ctl<QCheckBox>(QStringLiteral("chImprimir"))->setChecked(boImprimir);
    Rellena_Formas_Pago();
    Ctl<QLineEdit>(QStringLiteral("txtEntregado"))->setFocus();
}

void FrmTicket::Rellena_Formas_Pago() {
    auto* fpago = Ctl<QComboBox>(QStringLiteral("cmbFPago"));
    fpago->clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM FPago"));
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        if (!rs.FieldIsNull(0) && !rs.FieldText(0).trimmed().isEmpty()) fpago->addItem(rs.FieldText(0));
    rs.Close();
    base.Close();
    db::Err::Clear();
    // The method the ticket carries, else cash.
    QString elegida = FPago.trimmed();
    if (elegida.isEmpty()) elegida = FrmUniversal::FPago_Caja();
    int i = fpago->findText(elegida, Qt::MatchFixedString);
    if (i < 0) {
        fpago->insertItem(0, elegida);
        i = 0;
    }
    fpago->setCurrentIndex(i);
}

void FrmTicket::Calcula_Cambio() {
    auto* cambio = Ctl<QLabel>(QStringLiteral("lblCambio"));
    // Read as the sale will read it: a text it refuses gives no change.
    double entregado = 0;
    const Basico::Lectura_Importe l =
        Basico::Lee_Importe(Ctl<QLineEdit>(QStringLiteral("txtEntregado"))->text(), entregado);
    if (l != Basico::Lectura_Importe::Valido && l != Basico::Lectura_Importe::Vacio) {
        cambio->clear();
        return;
    }
    const double diferencia = entregado - Basico::ParseAmount(Ctl<QLabel>(QStringLiteral("lblTotal"))->text());
    cambio->setText(diferencia >= -0.0000005 ? Basico::Formato_Moneda(std::max(0.0, diferencia)) : QString());
}

void FrmTicket::Acepta_Venta() {
    // Once: an accept while the sale is being finished does nothing.
    if (vendiendo_) return;
    // The amount handed over is printed as read, or the sale waits for one
    // that reads (blank: none handed over). Whatever control the sale was
    // accepted in, the box and the change are first worked out as leaving
    // the box does: what prints is what the window shows.
    auto* caja = Ctl<QLineEdit>(QStringLiteral("txtEntregado"));
    double entregado = 0;
    if (!Basico::Importe_Caja(caja, QStringLiteral("El importe entregado"), entregado)) return;
    Basico::Formatea_Caja_Importe(caja);
    Calcula_Cambio();
    vendiendo_ = true;
    auto* aviso = Ctl<QLabel>(QStringLiteral("lblImprimiendo"));
    if (boImprimir) {
        aviso->setText(QStringLiteral("Imprimiendo el ticket, espere por favor ..."));
        aviso->repaint();
    }
    const QString serie = frmUniversal().Serie();
    if (!frmConfTicket().Abre_Cajon_Inicio()) frmConfTicket().Abre_Cajon(serie);
    QString motivo;
    const bool impreso =
        !boImprimir ||
        frmUniversal().Imprimir_Ticket(entregado, &motivo);
    // The save empties the editor, whose controls the printout read. The
    // sale is paid here: stored paid, its cash counts in the day's cash.
    const bool grabado = IsLoaded() && frmUniversal().Graba_Ticket_Cobrado(
                                           Ctl<QComboBox>(QStringLiteral("cmbFPago"))->currentText());
    vendiendo_ = false;
    if (!grabado) {
        if (IsLoaded()) aviso->clear();
        return;
    }
    boGrabado = true;
    Close();
    // A ticket that did not print leaves the sale stored: the clerk is told why.
    if (!impreso)
        ui::MsgBox(FrmUniversal::Texto_Ticket_No_Impreso(motivo) + QStringLiteral(" La venta queda grabada."),
                   ui::vbExclamation, QStringLiteral("Atención"));
}

bool FrmTicket::QueryUnload() {
    // Not while the sale is being finished: it closes the window itself.
    return !vendiendo_;
}

bool FrmTicket::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter accepts at its release wherever the focus is: the focused
    // button does not take its press (the dialog's Cancel would close).
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmTicket::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Venta(); }, true);
}
