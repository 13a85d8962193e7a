/*
 * Shows the about box, whose texts come from built-in defaults overlaid by the lines of
 * AcercaDe.ini. Build creates the labels empty and gives them object names; Load reads the texts
 * and finds the labels again by those names, so a name changed in one place must be changed in the
 * other. Load also keeps the web address in web_, which Abre_Web opens when the link is clicked.
 * The window changes no setting.
 */
#include "shell/frmAcercaDe.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/Compactacion.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/VbColor.h"

#include <QCursor>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef GARVENDO_VERSION
// Used when the build defines no version. A build that does must define it as a quoted string,
// because Version() passes it to QStringLiteral.
#define GARVENDO_VERSION "0.1"
#endif

GARVENDO_FORM_IMPL(FrmAcercaDe, frmAcercaDe)

FrmAcercaDe::FrmAcercaDe() : ui::Form(QStringLiteral("frmAcercaDe"), false) {}

QString FrmAcercaDe::Version() { return QStringLiteral("Garvendo versión ") + QStringLiteral(GARVENDO_VERSION); }

FrmAcercaDe::Datos FrmAcercaDe::Lee_Datos() {
    // The values follow the declaration order of Datos: maker, description, address, telephone,
    // services, web. Address and telephone have no default and stay empty until the file gives
    // them.
    Datos d{QStringLiteral("Garvendo"),
            QStringLiteral("Programa de gestión para talleres de reparación de vehículos."),
            QString(),
            QString(),
            QStringLiteral("Adaptamos el programa a las necesidades de su taller: consúltenos."),
            Basico::Direccion_Soporte()};
    QStringList lineas;
    if (files::ReadLines(files::Join(files::ProgramFolder(), QStringLiteral("AcercaDe.ini")), lineas)) {
        // Position in this array is the line number in AcercaDe.ini, so reordering it changes the
        // meaning of files already installed.
        QString* campos[] = {&d.fabricante, &d.descripcion, &d.direccion, &d.telefono, &d.servicios, &d.web};
        // Short files and blank lines keep the defaults, and lines after the sixth are ignored. A
        // file of three lines with the second blank sets only fabricante and direccion.
        for (int i = 0; i < 6 && i < lineas.size(); ++i)
            if (!lineas.at(i).trimmed().isEmpty()) *campos[i] = lineas.at(i).trimmed();
    }
    return d;
}

void FrmAcercaDe::Build(QWidget* top) {
    SetCaption(QStringLiteral("Bienvenida"));
    auto* outer = new QVBoxLayout(top);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Without this the widget would not paint the white set in its palette.
    Picture1->setAutoFillBackground(true);
    QPalette fondo = Picture1->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFFFFF));
    Picture1->setPalette(fondo);
    outer->addWidget(Picture1);
    auto* main = new QVBoxLayout(Picture1);

    auto* cabecera = new QHBoxLayout;
    auto* Picture2 = new QLabel(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    QFont grande(QStringLiteral("Verdana"), 20, QFont::Bold);
    Picture2->setFont(grande);
    Picture2->setText(QStringLiteral("Garvendo"));
    auto* version = new QLabel(Picture1);
    version->setObjectName(QStringLiteral("lblVersion"));
    cabecera->addWidget(Picture2);
    cabecera->addStretch();
    cabecera->addWidget(version);
    main->addLayout(cabecera);

    auto* Frame1 = new QGroupBox(Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* datos = new QVBoxLayout(Frame1);
    // These four sit inside the frame in this order; Label3, the services line, is made apart
    // because it goes below the frame.
    for (const char* nombre : {"Label4", "Label5", "Label6", "Label7"}) {
        auto* l = new QLabel(Frame1);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setWordWrap(true);
        datos->addWidget(l);
    }
    main->addWidget(Frame1);
    auto* Label3 = new QLabel(Picture1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    main->addWidget(Label3);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar"), Picture1);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Cerrar (Enter, Esc o F6)"));
    botones->addWidget(cmdOk);
    main->addLayout(botones);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Close(); });

    // Never null here, because the loop above made a label with this name inside Frame1; dropping
    // "Label7" from that list would make the next line fail.
    auto* Label7 = Frame1->findChild<QLabel*>(QStringLiteral("Label7"));
    QFont enlace = Label7->font();
    enlace.setUnderline(true);
    Label7->setFont(enlace);
    QPalette azul = Label7->palette();
    // Visual Basic colours hold blue in the high byte, so 0xFF0000 is blue, not red.
    azul.setColor(QPalette::WindowText, ui::VbColor(0xFF0000));
    Label7->setPalette(azul);
    ui::OnClick(Label7, [this] { Abre_Web(); });
    // The hand of Mano.ico (data folder) over the link, when it loads.
    const QPixmap mano(files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("Mano.ico"))));
    // When the icon does not load, the label keeps the ordinary cursor and still works as a link.
    if (!mano.isNull()) Label7->setCursor(QCursor(mano));
    SetSize(6300, 4200);
}

void FrmAcercaDe::Load() {
    const Datos d = Lee_Datos();
    // Kept for the click, which opens this value and not the label's text.
    web_ = d.web;
    Ctl<QLabel>(QStringLiteral("lblVersion"))->setText(Version());
    Ctl<QGroupBox>(QStringLiteral("Frame1"))->setTitle(d.fabricante);
    Ctl<QLabel>(QStringLiteral("Label4"))->setText(d.descripcion);
    Ctl<QLabel>(QStringLiteral("Label5"))->setText(d.direccion);
    // Hidden when empty so that the layout leaves no gap. With no AcercaDe.ini both this line and
    // the telephone are hidden.
    Ctl<QLabel>(QStringLiteral("Label5"))->setVisible(!d.direccion.isEmpty());
    Ctl<QLabel>(QStringLiteral("Label6"))->setText(d.telefono);
    Ctl<QLabel>(QStringLiteral("Label6"))->setVisible(!d.telefono.isEmpty());
    Ctl<QLabel>(QStringLiteral("Label3"))->setText(d.servicios);
    Ctl<QLabel>(QStringLiteral("Label7"))->setText(d.web);
    Basico::Centra_Formulario(*this);
}

bool FrmAcercaDe::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key; closing is left to its release in KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmAcercaDe::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Close(); }, true);
}

void FrmAcercaDe::Abre_Web() {
    // An empty address makes the click do nothing.
    if (!web_.isEmpty()) shell::Open(web_);
}
