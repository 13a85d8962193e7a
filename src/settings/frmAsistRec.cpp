/*
 * Offers to turn on the printing of the equivalence surcharge in the page layouts of one side,
 * sales or purchases. Entrar fixes the side in boVentas, and the later steps, closing included,
 * take their boxes, layouts and marker file from it. The offer appears only if the side has no
 * marker file and at least one of its layouts hides the surcharge. Casillas is the single table
 * that ties each box to its layout file, so building, testing and saving stay in step.
 */
#include "settings/frmAsistRec.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "printlayout/frmConfImp.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmAsistRec, frmAsistRec)

FrmAsistRec::FrmAsistRec() : ui::Form(QStringLiteral("frmAsistRec"), false) {}

// control is the object name that Build gives the box and by which Ctl finds it later, so the two
// uses must agree. The fields point to string literals, which outlive the returned list.
QList<FrmAsistRec::Casilla> FrmAsistRec::Casillas(bool ventas) {
    if (ventas)
        return {{"Check1", "Habilitar impresión del recargo en &facturas", "ConfImpFact.ini"},
                {"Check2", "Habilitar impresión del recargo en &albaranes", "ConfImpAlb.ini"},
                {"Check3", "Habilitar impresión del recargo en &presupuestos", "ConfImpPres.ini"},
                {"Check8", "Habilitar impresión del recargo en órdenes de &reparación", "ConfImpReps.ini"}};
    return {{"Check5", "Habilitar impresión del recargo en &facturas", "ConfImpCompras.ini"},
            {"Check6", "Habilitar impresión del recargo en &albaranes", "ConfImpACompra.ini"},
            {"Check7", "Habilitar impresión del recargo en &pedidos", "ConfImpPeds.ini"}};
}

// Each side has its own marker, so declining the sales offer leaves the purchases offer alive.
QString FrmAsistRec::Marca(bool ventas) {
    return Basico::Ruta_Fichero(ventas ? QStringLiteral("AsistRecV.ini") : QStringLiteral("AsistRecC.ini"));
}

void FrmAsistRec::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración del recargo de equivalencia"));
    auto* main = new QVBoxLayout(top);
    auto* label1 = new QLabel(
        QStringLiteral("Se ha detectado que no tiene configurado el recargo de equivalencia para que sea impreso. "
                       "Puede seleccionar ahora los documentos en los cuáles desea que sea impreso:"),
        top);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    main->addWidget(label1);

    // Both groups are built whatever the side; Prepara_Recargo then hides the one that does not
    // apply.
    for (const bool ventas : {true, false}) {
        auto* frame = new QGroupBox(ventas ? QStringLiteral("&Ventas:") : QStringLiteral("&Compras:"), top);
        frame->setObjectName(ventas ? QStringLiteral("Frame1") : QStringLiteral("Frame2"));
        auto* col = new QVBoxLayout(frame);
        for (const Casilla& c : Casillas(ventas)) {
            auto* box = new QCheckBox(QString::fromUtf8(c.titulo), frame);
            box->setObjectName(QString::fromLatin1(c.control));
            // Boxes start ticked, and Prepara_Recargo disables some without unticking them. That
            // is why Acepta_Recargo tests isEnabled as well as isChecked.
            box->setChecked(true);
            col->addWidget(box);
        }
        main->addWidget(frame);
        (ventas ? Frame1 : Frame2) = frame;
    }

    Check4 = new QCheckBox(QStringLiteral("&No volver a preguntar"), top);
    Check4->setObjectName(QStringLiteral("Check4"));
    main->addWidget(Check4);
    auto* label2 = new QLabel(QStringLiteral("También puede habilitar la impresión del recargo de equivalencia desde: "
                                             "Administrar>Configurar impresiones ..."),
                              top);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    main->addWidget(label2);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Habilitar la impresión en los documentos marcados (F6)"));
    auto* salir = new QPushButton(QStringLiteral("Salir"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    salir->setToolTip(QStringLiteral("Salir sin cambiar nada (Esc)"));
    botones->addWidget(ok);
    botones->addWidget(salir);
    main->addLayout(botones);

    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta_Recargo(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(6000, 4400);
}

bool FrmAsistRec::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmAsistRec::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Recargo(); }, true);
}

void FrmAsistRec::Entrar(bool boVentasEntrada) {
    // Set before anything else, since Marca, Prepara_Recargo, Acepta_Recargo and Unload depend on
    // it.
    boVentas = boVentasEntrada;
    if (files::Exists(Marca(boVentas))) return;
    bool falta = false;
    // The || stops asking once one layout is found to hide the surcharge; a single one is enough
    // for the offer.
    for (const Casilla& c : Casillas(boVentas))
        falta = falta || !frmConfImp().Imprime_Recargo_Equivalencia(QString::fromLatin1(c.fichero));
    if (!falta) return;
    // Each offer starts from the window's first state.
    if (IsLoaded()) Close();
    Widget();
    Basico::Centra_Formulario(*this);
    Prepara_Recargo();
    ShowModal();
}

// Disables the boxes of layouts that already print the surcharge, so that accepting does not write
// to them again. Needs the controls, so it runs after Widget().
void FrmAsistRec::Prepara_Recargo() {
    for (const Casilla& c : Casillas(boVentas)) {
        if (!frmConfImp().Imprime_Recargo_Equivalencia(QString::fromLatin1(c.fichero))) continue;
        if (auto* box = Ctl<QCheckBox>(QString::fromLatin1(c.control))) box->setEnabled(false);
    }
    Frame1->setVisible(boVentas);
    Frame2->setVisible(!boVentas);
}

void FrmAsistRec::Acepta_Recargo() {
    if (!IsLoaded()) return;
    for (const Casilla& c : Casillas(boVentas)) {
        auto* box = Ctl<QCheckBox>(QString::fromLatin1(c.control));
        // Layouts of the other side are never reached, although their boxes are ticked too,
        // because the loop covers boVentas only.
        if (box && box->isChecked() && box->isEnabled())
            frmConfImp().Escribe_Recargo_Equivalencia(QString::fromLatin1(c.fichero));
    }
    Close();
}

void FrmAsistRec::Unload() {
    // However the window closes, the answer to "No volver a preguntar" stays.
    const QString marca = Marca(boVentas);
    // Entrar tests only that the marker exists, so the "1" written in it is never read back here.
    // Leaving the box unticked removes an existing marker, which keeps file and answer in
    // agreement.
    if (Check4 && Check4->isChecked())
        files::WriteLines(marca, {QStringLiteral("1")});
    else if (files::Exists(marca))
        QFile::remove(files::FindExisting(marca));
}
