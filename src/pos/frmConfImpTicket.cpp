/*
 * Edits the printer, drawer and display settings as a copy held in widgets, taken from
 * frmConfTicket's public variables. Build creates the widgets, Load fills the lists and then the
 * values, and Acepta_Configuracion checks the input before it writes anything back. Nothing here
 * touches the disk on acceptance: the values reach the series' files only when the ticket settings
 * window saves. The texts of the list entries are themselves the stored values, so lists, files
 * and comparisons must agree on them. Apart from the dialog, Imprime_Visor and Caracteres_Visor
 * serve the customer display from the stored settings and use none of the widgets.
 */
#include "pos/frmConfImpTicket.h"

#include "common/Basico.h"
#include "platform/files/TextFile.h"
#include "platform/port/Port.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "pos/frmConfTicket.h"
#include "settings/frmSeries.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfImpTicket, frmConfImpTicket)

namespace {

// A whole number of characters typed: the leading number, "." decimals,
// halves to the even number.
int ConfImpEntero(const QLineEdit* box) { return conf_ticket::Entero(box->text()); }

// Selects the entry of that exact text; a text that is not in the list is
// added (marked as the current value) so that it stays chosen.
void ConfImpElige(QComboBox* lista, const QString& texto) {
    // The match is exact because the entry's text is what gets stored; a looser match could select
    // a similar printer and save its name instead. With an empty text nothing is added, i stays -1
    // and the list ends with no selection.
    int i = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 && !texto.isEmpty()) {
        lista->addItem(texto);
        i = lista->count() - 1;
        lista->setItemData(i, QStringLiteral("No disponible en este puesto"), Qt::ToolTipRole);
    }
    lista->setCurrentIndex(i);
}

// The port name of an installed printer, for the display list.
QString ConfImpPuertoImpresora(const QString& impresora) {
    // A printer without a location is shown by its own name, so the display list never gets an
    // entry with an empty port part.
    const QString descripcion = print::PrinterLocation(impresora);
    return descripcion.isEmpty() ? impresora : descripcion;
}

// The open list shows its entries whole, however narrow the box, as far as
// the screen allows.
void ConfImpListaEntera(QComboBox* lista) {
    QAbstractItemView* vista = lista->view();
    // The size hint covers only the entries, so the scroll bar's width and 8 pixels more are
    // added; otherwise the bar would cover the end of the longest one.
    int ancho = vista->sizeHintForColumn(0) + vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // The limit is the available width of the screen the list is on, which leaves out areas such
    // as the task bar.
    if (const QScreen* pantalla = lista->screen()) ancho = std::min(ancho, pantalla->availableGeometry().width());
    vista->setMinimumWidth(ancho);
}

}  // namespace

FrmConfImpTicket::FrmConfImpTicket() : ui::Form(QStringLiteral("frmConfImpTicket"), false) {}

QStringList FrmConfImpTicket::Puertos() {
    // The whole entry is stored, description included: choosing the first one saves "LPT1
    // (Paralelo 1)", not "LPT1". The same texts serve for the ticket printer and for the drawer,
    // and FrmConfTicket::Puerto_Cajon defaults to the first, so rewording an entry also changes
    // what new settings contain.
    return {QStringLiteral("LPT1 (Paralelo 1)"), QStringLiteral("LPT2 (Paralelo 2)"), QStringLiteral("LPT3 (Paralelo 3)"),
            QStringLiteral("COM1 (Serie 1)"),    QStringLiteral("COM2 (Serie 2)"),    QStringLiteral("COM3 (Serie 3)"),
            QStringLiteral("COM4 (Serie 4)"),    QStringLiteral("COM5 (Serie 5)"),    QStringLiteral("COM6 (Serie 6)"),
            QStringLiteral("ESDPRT001 (Epson 1)"), QStringLiteral("ESDPRT002 (Epson 2)"),
            QStringLiteral("ESDPRT003 (Epson 3)")};
}

// Everything from ";" on is a remark for the user, and only the part before it becomes bytes: this
// entry stands for the two bytes 27 and 24.
QStringList FrmConfImpTicket::Inicios() { return {QStringLiteral("chr(27) + chr(24) ; (Impresora estándar)")}; }

QStringList FrmConfImpTicket::Cortes() {
    // The first entry is the text FrmConfTicket::Lee_Configuracion_Ticket assumes when the file
    // has no cut line, so both must stay equal. A quoted letter and its chr() form give the same
    // byte: chr(27) + "m" and chr(27) + chr(109) are both 27, 109.
    return {QStringLiteral("Sin corte de papel"), QStringLiteral("chr(27) + chr(109); (Impresora estándar)"),
            QStringLiteral("chr(29) + chr(86) + chr(1) + chr(0); (Impresora estándar 2)"),
            QStringLiteral("chr(27) + \"m\"; (Epson 1)"), QStringLiteral("chr(27) + \"n\"; (Epson 2)"),
            QStringLiteral("chr(27) + chr(105); (Epson 3)")};
}

QStringList FrmConfImpTicket::Aperturas() {
    // "Sin apertura de cajón" is also the default for a file without that line. Some sequences are
    // split over two adjacent literals that the compiler joins into one entry; the "+ " that ends
    // the first half belongs to the sequence and must stay, or two chr() pieces would run
    // together.
    return {QStringLiteral("Sin apertura de cajón"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240); (generica)"),
            QStringLiteral("chr(27) + \"p\" + chr(0) + chr(25) + chr(250); (Epson TM)"),
            QStringLiteral("chr(27) + \"p\" + chr(1) + chr(25) + chr(250); (Epson TM)"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(50) + chr(250) + chr(255) + chr(255) + chr(255) + "
                           "chr(255) + chr(0); (genérica 2)"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(50) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0) + "
                           "chr(0); (Epson standard)"),
            QStringLiteral("chr(27) + chr(112) + chr(1) + chr(50) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0) + "
                           "chr(0); (Epson standard 2)"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240) + chr(0) + chr(0) + chr(0) + chr(0) + "
                           "chr(0); (Samsung)"),
            QStringLiteral("chr(27) + chr(7); (IBM SureOne 1)"), QStringLiteral("chr(28); (IBM SureOne 2)"),
            QStringLiteral("chr(27) + chr(7) + chr(5) + chr(5) + chr(7); (OKI 1)"),
            QStringLiteral("chr(27) + chr(7) + chr(10) + chr(10) + chr(7); (OKI 2)")};
}

void FrmConfImpTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración Impresora Ticket"));
    auto* main = new QVBoxLayout(top);
    // Makes a named list. The editable ones accept a text outside the presets; the others can only
    // show one of their entries, which is why Load selects in them through ConfImpElige instead of
    // setting the text.
    auto combo = [top](const char* nombre, bool editable) {
        auto* c = new QComboBox(top);
        c->setObjectName(QLatin1String(nombre));
        // The long control sequences widen the open list, not the dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
        if (editable) ui::HazEditable(c);
        // With NoInsert, pressing Enter after typing does not add the text to the presets;
        // currentText still returns what was typed.
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    // The length limit only bounds the typing: four characters allow 9999, and
    // Acepta_Configuracion then applies the real limit of 1000.
    auto caja = [top](const char* nombre, int largo) {
        auto* t = new QLineEdit(top);
        t->setObjectName(QLatin1String(nombre));
        t->setMaxLength(largo);
        return t;
    };
    // The buddy gives the focus to its field when the "&" letter of the label is pressed with Alt.
    auto rotulo = [top](const QString& texto, QWidget* buddy) {
        auto* l = new QLabel(texto, top);
        l->setBuddy(buddy);
        return l;
    };

    Option1 = new QRadioButton(QStringLiteral("Impresora &Instalada bajo Windows:"), top);
    Option1->setObjectName(QStringLiteral("Option1"));
    cmbPrinter = combo("cmbPrinter", false);
    Option2 = new QRadioButton(
        QStringLiteral("Impresora &No Instalada bajo Windows. Seleccione el puerto de Conexión:"), top);
    Option2->setObjectName(QStringLiteral("Option2"));
    cmbPuerto = combo("cmbPuerto", true);
    // The Windows printer beside its option; the port under the other one.
    auto* windows = new QHBoxLayout;
    windows->addWidget(Option1);
    windows->addWidget(cmbPrinter, 1);
    main->addLayout(windows);
    main->addWidget(Option2);
    main->addWidget(cmbPuerto);

    auto* impresora = new QGroupBox(QStringLiteral("Configuracion impresora:"), top);
    auto* gi = new QGridLayout(impresora);
    cmbInicio = combo("cmbInicio", true);
    cmbCorte = combo("cmbCorte", true);
    txtCaracteres = caja("txtCaracteres", 4);
    txtMargen = caja("txtMargen", 3);
    txtLin = caja("txtLin", 3);
    for (QLineEdit* numero : {txtCaracteres, txtMargen, txtLin}) numero->setMaximumWidth(ui::twips(900));
    // Created under the top widget, it becomes a child of the group box when the grid takes it in;
    // the fields made by the helpers change parent the same way.
    chGrafica = new QCheckBox(QStringLiteral("Impresora con funciones &gráficas"), top);
    chGrafica->setObjectName(QStringLiteral("chGrafica"));
    gi->addWidget(rotulo(QStringLiteral("Inicialización de la impresora:"), cmbInicio), 0, 0);
    gi->addWidget(cmbInicio, 0, 1, 1, 3);
    gi->addWidget(rotulo(QStringLiteral("Corte de papel:"), cmbCorte), 1, 0);
    gi->addWidget(cmbCorte, 1, 1, 1, 3);
    gi->addWidget(rotulo(QStringLiteral("Máximo de Caracteres por línea:"), txtCaracteres), 2, 0);
    gi->addWidget(txtCaracteres, 2, 1);
    gi->addWidget(rotulo(QStringLiteral("Caracteres margen izquierdo:"), txtMargen), 2, 2);
    gi->addWidget(txtMargen, 2, 3, Qt::AlignLeft);
    gi->addWidget(rotulo(QStringLiteral("Líneas en blanco tras la impresión:"), txtLin), 3, 0);
    gi->addWidget(txtLin, 3, 1);
    gi->addWidget(chGrafica, 3, 2, 1, 2);
    gi->setColumnStretch(3, 1);
    main->addWidget(impresora);

    // The drawer and the display side by side.
    auto* dispositivos = new QHBoxLayout;
    auto* cajon = new QGroupBox(QStringLiteral("Configuración cajón"), top);
    auto* gc = new QGridLayout(cajon);
    cmbApertura = combo("cmbApertura", true);
    cmbPuertoCajon = combo("cmbPuertoCajon", true);
    gc->addWidget(rotulo(QStringLiteral("Apertura de cajón"), cmbApertura), 0, 0);
    gc->addWidget(cmbApertura, 0, 1);
    gc->addWidget(rotulo(QStringLiteral("&Cajón instalado en el puerto:"), cmbPuertoCajon), 1, 0);
    gc->addWidget(cmbPuertoCajon, 1, 1);
    gc->setColumnStretch(1, 1);
    dispositivos->addWidget(cajon, 1);

    auto* visor = new QGroupBox(QStringLiteral("Configuración visor"), top);
    auto* gv = new QGridLayout(visor);
    cmbVisor = combo("cmbVisor", false);
    txtCarVisor = caja("txtCarVisor", 3);
    txtCarVisor->setMaximumWidth(ui::twips(900));
    gv->addWidget(rotulo(QStringLiteral("&Visor instalado en el puerto:"), cmbVisor), 0, 0);
    gv->addWidget(cmbVisor, 0, 1);
    gv->addWidget(rotulo(QStringLiteral("&Caracteres por línea:"), txtCarVisor), 1, 0);
    gv->addWidget(txtCarVisor, 1, 1, Qt::AlignLeft);
    gv->setColumnStretch(1, 1);
    dispositivos->addWidget(visor, 1);
    main->addLayout(dispositivos);

    Label6 = new QLabel(top);
    // The text is set in Load; here the label only gets its place and its word wrap, so that the
    // long advice breaks into lines.
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    main->addWidget(Label6);

    auto* botones = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Aceptar la configuración (F6)"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), top);
    cancelar->setObjectName(QStringLiteral("Command7"));
    cancelar->setToolTip(QStringLiteral("Cerrar sin cambios (Esc)"));
    botones->addStretch(1);
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    main->addLayout(botones);
    // With top as the context object, the connection ends when that widget is destroyed.
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta_Configuracion(); });
    QObject::connect(cancelar, &QPushButton::clicked, top, [this] { Cierra_Sin_Cambios(); });
    SetSize(9600, 7200);
}

void FrmConfImpTicket::Load() {
    CentreInMain();
    Label6->setText(QStringLiteral("Consulte el manual de su impresora, cajón y visor; o bien con su técnico, para "
                                   "instalar todo correctamente. \n\nEn caso de duda, o de no lograr configurar "
                                   "correctamente todos los parámetros, póngase en contacto con su servicio de "
                                   "asistencia técnica."));
    // All lists are emptied and refilled before any value is shown, so opening the dialog again
    // repeats no entry and picks up printers installed since. Filling an empty list also selects
    // its first entry, and the steps further down replace that selection where it matters.
    const QStringList impresoras = FrmConfTicket::Impresoras_Instaladas();
    cmbPrinter->clear();
    cmbPrinter->addItems(impresoras);
    cmbPuerto->clear();
    cmbPuerto->addItems(Puertos());
    cmbVisor->clear();
    cmbVisor->addItems({QStringLiteral("Sin Visor"), QStringLiteral("LPT1 (Paralelo 1)"),
                        QStringLiteral("LPT2 (Paralelo 2)"), QStringLiteral("LPT3 (Paralelo 3)"),
                        QStringLiteral("COM1 (Serie 1)"), QStringLiteral("COM2 (Serie 2)"), QStringLiteral("COM3 (Serie 3)")});
    // Printers follow the fixed ports as "port (name)": a printer "Tickets" on USB001 appears as
    // "USB001 (Tickets)", and one without a location as "Tickets (Tickets)".
    for (const QString& i : impresoras) cmbVisor->addItem(ConfImpPuertoImpresora(i) + QStringLiteral(" (") + i + u')');
    cmbPuertoCajon->clear();
    cmbPuertoCajon->addItem(QStringLiteral("Conectado a la impresora"));
    cmbPuertoCajon->addItems(Puertos());
    cmbInicio->clear();
    cmbInicio->addItems(Inicios());
    cmbCorte->clear();
    cmbCorte->addItems(Cortes());
    cmbApertura->clear();
    cmbApertura->addItems(Aperturas());
    for (QComboBox* lista : {cmbPrinter, cmbPuerto, cmbVisor, cmbPuertoCajon, cmbInicio, cmbCorte, cmbApertura})
        ConfImpListaEntera(lista);

    FrmConfTicket& c = frmConfTicket();
    // Impresora holds a printer name when Opcion is 1 and a port text for any other value,
    // including the initial 0, so Opcion decides which list receives it.
    if (c.Opcion == 1) {
        Option1->setChecked(true);
        // A printer this workstation lacks stays the choice.
        ConfImpElige(cmbPrinter, c.Impresora);
    } else {
        Option2->setChecked(true);
        // Clears the first printer, which filling the list had selected, so that none looks chosen
        // while a port is in use.
        cmbPrinter->setCurrentIndex(-1);
        cmbPuerto->setEditText(c.Impresora);
    }
    txtCaracteres->setText(QString::number(c.Caracteres));
    txtMargen->setText(QString::number(c.Margen));
    cmbInicio->setEditText(c.Inicio);
    cmbCorte->setEditText(c.Corte);
    cmbApertura->setEditText(c.Apertura);
    // Visor packs two values as port "^" width: "COM1 (Serie 1)^40" shows that port and 40.
    // Without the mark, or with a width that is not above 0, the width shown is 20.
    QString entrada = c.Visor, ancho = QStringLiteral("20");
    const qsizetype i = c.Visor.indexOf(u'^');
    if (i >= 0) {
        entrada = c.Visor.left(i);
        if (conf_ticket::Numero(c.Visor.mid(i + 1)) > 0) ancho = c.Visor.mid(i + 1);
    }
    // An empty port part means there is no display, and the list has an entry for that case.
    if (entrada.trimmed().isEmpty()) entrada = QStringLiteral("Sin Visor");
    ConfImpElige(cmbVisor, entrada);
    txtCarVisor->setText(ancho);
    cmbPuertoCajon->setEditText(c.Puerto_Cajon);
    txtLin->setText(QString::number(c.Lineas_Finales));
    chGrafica->setChecked(c.Impresora_Grafica == 1);
}

void FrmConfImpTicket::Acepta_Configuracion() {
    // Both checks come before the first assignment to frmConfTicket, so a refused value leaves its
    // variables untouched and the dialog open with the focus on the faulty field.
    if (txtCaracteres->text().trimmed().isEmpty() || conf_ticket::Numero(txtCaracteres->text()) <= 0 ||
        ConfImpEntero(txtCaracteres) > 1000) {
        ui::MsgBox(QStringLiteral("Número de Caracteres no Válido"), ui::vbOKOnly, QStringLiteral("Garvendo"));
        txtCaracteres->setFocus();
        return;
    }
    // The margin: a whole number of characters from 0 up, narrower than the line.
    const QString margen = txtMargen->text().trimmed();
    bool esNumero = false;
    // Unlike the other numbers, the margin must be whole and stand alone: toInt refuses "3.5", "3
    // x" and an empty box instead of taking a leading number. With 40 characters per line a margin
    // of 39 passes and 40 is refused.
    const int m = margen.toInt(&esNumero);
    if (!esNumero || m < 0 || m >= ConfImpEntero(txtCaracteres)) {
        ui::MsgBox(QStringLiteral("Número de caracteres de margen no válido"), ui::vbOKOnly, QStringLiteral("Garvendo"));
        txtMargen->setFocus();
        return;
    }
    FrmConfTicket& c = frmConfTicket();
    c.Caracteres = ConfImpEntero(txtCaracteres);
    c.Margen = m;
    if (Option1->isChecked()) {
        // Opcion and Impresora change together, because readers interpret the name according to
        // the option.
        c.Opcion = 1;
        c.Impresora = cmbPrinter->currentText();
    } else {
        c.Opcion = 2;
        c.Impresora = cmbPuerto->currentText();
    }
    c.Inicio = cmbInicio->currentText();
    c.Corte = cmbCorte->currentText();
    c.Apertura = cmbApertura->currentText();
    // The mark and the width are written even without a display, giving "Sin Visor^20", so readers
    // must cut at "^" before comparing the port. An emptied width leaves "COM1 (Serie 1)^", which
    // Load shows again as 20.
    c.Visor = cmbVisor->currentText() + u'^' + txtCarVisor->text();
    c.Puerto_Cajon = cmbPuertoCajon->currentText();
    // An empty box counts as 0 and a negative number is raised to 0.
    c.Lineas_Finales = std::max(0, ConfImpEntero(txtLin));
    c.Impresora_Grafica = chGrafica->isChecked() ? 1 : 0;
    Close();
}

void FrmConfImpTicket::Cierra_Sin_Cambios() { Close(); }

int FrmConfImpTicket::Caracteres_Visor(const QString& Serie) {
    // Reads the series' file directly instead of frmConfTicket's variables, which may belong to
    // another series or hold changes not saved yet. A missing file or line gives an empty text,
    // without "^", and so 20; "COM2 (Serie 2)^40" gives 40.
    const conf_ticket::Fichero f = conf_ticket::Lee(conf_ticket::Ruta(QStringLiteral("ConfImpTicket"), Serie));
    const QString t7 = f.T(7);
    const qsizetype i = t7.indexOf(u'^');
    if (t7.trimmed() == QLatin1String("Sin Visor") || i < 0) return 20;
    return conf_ticket::Entero(t7.mid(i + 1));
}

void FrmConfImpTicket::Imprime_Visor(QString& Texto, int Derecha) {
    const QString serie = frmSeries().Serie_Defecto();
    const QString puertoVisor = frmConfTicket().Puerto_Visor(serie);
    // Without a display the method returns here with Texto as it came; the fitting starts only
    // once a port is known.
    if (puertoVisor.trimmed().isEmpty()) return;
    QString puerto = puertoVisor;
    // The width comes from the port text when it carries one and is otherwise asked of
    // frmConfTicket for the same series; on both ways a result of 0 or less becomes 20, so the
    // padding below always has a positive width.
    int ancho = 0;
    const qsizetype i = puertoVisor.indexOf(u'^');
    if (i >= 0) {
        puerto = puertoVisor.left(i);
        ancho = conf_ticket::Entero(puertoVisor.mid(i + 1));
        if (ancho <= 0) ancho = 20;
    } else {
        ancho = frmConfTicket().Caracteres_Visor(serie);
    }
    // Tested after the cut, because the stored text may still be "Sin Visor" with a width behind
    // it.
    if (puerto.trimmed().isEmpty() || puerto == QLatin1String("Sin Visor")) return;
    if (ancho <= 0) ancho = 20;
    // The display shows one byte a character: measured as it will be sent.
    Texto = files::ComoCp1252(Texto);
    // With a width of 20, "TOTAL 12,50" has 11 characters and gets 9 blanks, before it when
    // Derecha is not 0 and after it otherwise. A longer text loses its end, whatever Derecha says.
    if (Texto.size() < ancho)
        Texto = Derecha ? QString(ancho - Texto.size(), u' ') + Texto : Texto + QString(ancho - Texto.size(), u' ');
    else
        Texto = Texto.left(ancho);
    port::Port p;
    // Texto is already fitted at this point, so the caller gets the fitted text even if the port
    // does not open. The line ends go around the text only in what is sent, not in Texto.
    if (p.Open(FrmConfTicket::Destino_Puerto(puerto))) p.Write(files::ToCp1252(QStringLiteral("\r\n") + Texto + QStringLiteral("\r\n")));
    p.Close();
}

bool FrmConfImpTicket::KeyPress(int key, Qt::KeyboardModifiers) {
    // Each press is noted before the return value is decided, because the action belongs to the
    // release that KeyUp handles.
    ArmKey(key);
    // Enter accepts at its release wherever the focus is: the focused
    // button does not take its press (the dialog's Cancel would close).
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmConfImpTicket::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release that accepts runs the same checks as the button, so the dialog stays open when a
    // value is refused.
    return AcceptCancelOnRelease(key, [this] { Acepta_Configuracion(); }, true);
}
