// "Configuración Impresión de Tickets": company block, captions, attendant
// caption and final message, second-currency total, concept type and fonts
// of one series; the printer dialog and the logo window hang from it.

#include "pos/frmConfTicket.h"

#include "common/Basico.h"
#include "common/Basico_Texto.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "pos/frmConfImpTicket.h"
#include "pos/frmLogoTicket.h"
#include "printlayout/frmFuente.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfTicket, frmConfTicket)

FrmConfTicket::FrmConfTicket() : ui::Form(QStringLiteral("frmConfTicket"), true) {}

void FrmConfTicket::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración Impresión de Tickets"));
    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    // The next free grid row, shared by the helpers below through their reference captures: the
    // order of the calls is the order on screen.
    int fila = 0;
    // A field with its label and, when the element has one, its font button.
    auto campo = [&](QWidget* w, const char* nombre, const QString& rotulo, int fuente) {
        w->setObjectName(QLatin1String(nombre));
        auto* l = new QLabel(rotulo, top);
        l->setBuddy(w);
        grid->addWidget(l, fila, 0, Qt::AlignTop);
        grid->addWidget(w, fila, 1);
        if (fuente >= 0) {
            auto* b = new QPushButton(QStringLiteral("Tipo de letra"), top);
            b->setObjectName(QStringLiteral("cmdFuentes_%1").arg(fuente));
            b->setToolTip(QStringLiteral("Tipo de letra de este texto en el ticket gráfico"));
            // Tab goes from field to field without stopping at the font buttons, and a click on
            // one leaves the focus in the text.
            b->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(b, fila, 2, Qt::AlignTop);
            QObject::connect(b, &QPushButton::clicked, top, [this, fuente] { Elige_Fuente_Elemento(fuente + 1); });
        }
        ++fila;
        return l;
    };
    auto linea = [&](const char* nombre, const QString& rotulo, int fuente) {
        auto* t = new QLineEdit(top);
        campo(t, nombre, rotulo, fuente);
        return t;
    };
    auto texto = [&](const char* nombre, const QString& rotulo, int fuente) {
        auto* t = new QPlainTextEdit(top);
        // Tab leaves the box instead of writing a tab into the text.
        t->setTabChangesFocus(true);
        t->setFixedHeight(ui::twips(900));
        // A long caption beside a box of several lines takes several lines too.
        campo(t, nombre, rotulo, fuente)->setWordWrap(true);
        return t;
    };
    txtNombre = linea("txtNombre", QStringLiteral("&Nombre Empresa:"), 0);
    txtDatos = texto("txtDatos", QStringLiteral("&Datos Empresa (Calle, Direccción, Tfno., ...):"), 1);
    txtResNumero = linea("txtResNumero", QStringLiteral("Reseña N&úmero:"), 2);
    txtResFecha = linea("txtResFecha", QStringLiteral("Reseña &Fecha:"), 3);
    txtResDescripcion = linea("txtResDescripcion", QStringLiteral("Reseña &Concepto:"), 4);
    txtResCantidad = linea("txtResCantidad", QStringLiteral("Reseña C&antidad:"), 5);
    // The amount caption has no font button and the total continues at 8, so elements 7 and 8
    // cannot be changed from this window; they keep the fonts read from the file and are saved
    // again with the rest.
    txtResImporte = linea("txtResImporte", QStringLiteral("Reseña &Importe:"), -1);
    txtResTotal = linea("txtResTotal", QStringLiteral("Reseña &Total:"), 8);
    txtResEntregado = linea("txtResEntregado", QStringLiteral("Reseña &Entregado:"), 9);
    txtResDevolucion = linea("txtResDevolucion", QStringLiteral("Reseña De&volución:"), 10);
    txtDependiente = linea("txtDependiente", QStringLiteral("Reseña '&Le atendió':"), 11);
    txtMensaje = texto("txtMensaje", QStringLiteral("&Mensaje Final:"), 12);
    chMoneda2 = new QCheckBox(QStringLiteral("Mostrar Total &2ª Moneda"), top);
    chMoneda2->setObjectName(QStringLiteral("chMoneda2"));
    grid->addWidget(chMoneda2, fila++, 1);

    auto* marco = new QGroupBox(QStringLiteral("Tipo de impresión de conceptos:"), top);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* tipos = new QHBoxLayout(marco);
    // The index is the value stored in ConfConc, one below the number on the button: "Tipo 1" is
    // saved as 0 and "Tipo 3" as 2. Sharing the group box as parent makes the three buttons
    // exclude one another.
    const QString ayudas[3] = {QStringLiteral("Una línea por artículo: concepto, cantidad e importe"),
                               QStringLiteral("Dos líneas: el concepto; debajo precio, cantidad e importe"),
                               QStringLiteral("Como el tipo 2, con el código del artículo delante del concepto")};
    for (int i = 0; i < 3; ++i) {
        opTipo[i] = new QRadioButton(QStringLiteral("Tipo &%1").arg(i + 1), marco);
        opTipo[i]->setObjectName(QStringLiteral("opTipo_%1").arg(i));
        opTipo[i]->setToolTip(ayudas[i]);
        tipos->addWidget(opTipo[i]);
    }
    main->addWidget(marco);

    auto* botones = new QHBoxLayout;
    // Adds each button to the row as it is made, so the stretch between the calls is what pushes
    // Aceptar and Cancelar to the right.
    auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        botones->addWidget(b);
        return b;
    };
    auto* impresora = boton("Command2", QStringLiteral("Configurar Impresora - Cajón - Visor"),
                            QStringLiteral("Impresora de tickets, cajón portamonedas y visor"));
    auto* logo = boton("Command16", QStringLiteral("Logotipo"), QStringLiteral("Logotipo del ticket gráfico"));
    botones->addStretch(1);
    auto* ok = boton("cmdOk", QStringLiteral("Aceptar"), QStringLiteral("Guardar la configuración (F6)"));
    auto* cancelar = boton("Command7", QStringLiteral("Cancelar"), QStringLiteral("Cerrar sin guardar (Esc)"));
    main->addLayout(botones);
    // The dialog changes this window's public variables in memory; they are written to disk by
    // Graba_Configuracion_Ticket when this window is accepted.
    QObject::connect(impresora, &QPushButton::clicked, top, [] { frmConfImpTicket().ShowModal(); });
    QObject::connect(logo, &QPushButton::clicked, top, [this] { frmLogoTicket().Entrar(SerieT, 1); });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta_Configuracion_Ticket(); });
    QObject::connect(cancelar, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(7800, 8400);
}

void FrmConfTicket::Load() {
    CentreInMain();
    // The template must exist before Lee_Configuracion_Ticket, which may create the series' file
    // as a copy of it. The caller sets SerieT before the window opens.
    Crea_Plantilla();
    // SerieT is public and can change while the window is open; saving uses this copy, so the
    // values go back to the series they were read from.
    serieCargada_ = SerieT;
    Lee_Fuentes_Ticket(SerieT);
    Lee_Tipo_Conceptos();
    Lee_Configuracion_Ticket();
    Margen = Devuelve_Margen_Ticket(SerieT);
}

void FrmConfTicket::Lee_Tipo_Conceptos() {
    QStringList l;
    // Without the file the first type is chosen, and an empty file counts as 0 too. A number
    // outside 0 to 2 leaves the buttons as they are.
    if (!files::ReadLines(conf_ticket::Ruta(QStringLiteral("ConfConc"), SerieT), l)) {
        opTipo[0]->setChecked(true);
        return;
    }
    const int tipo = l.isEmpty() ? 0 : conf_ticket::Entero(l.first());
    if (tipo >= 0 && tipo <= 2) opTipo[tipo]->setChecked(true);
}

void FrmConfTicket::Lee_Configuracion_Ticket() {
    // Creates the file first if the series has none, so that the fields below start from the
    // template's content.
    Comprueba_Fichero_Ticket(SerieT);
    const conf_ticket::Fichero f = conf_ticket::Lee(conf_ticket::Ruta(QStringLiteral("ConfImpTicket"), SerieT));
    txtNombre->setText(f.Nombre);
    txtDatos->setPlainText(f.Datos.join(QStringLiteral("\n")));
    // The order is that of the caption lines in the file, and Graba_Configuracion_Ticket must list
    // the same fields in the same order.
    QLineEdit* resenas[8] = {txtResNumero, txtResFecha, txtResDescripcion, txtResCantidad,
                             txtResImporte, txtResTotal, txtResEntregado, txtResDevolucion};
    for (int i = 0; i < 8; ++i) resenas[i]->setText(f.Resenas.at(i));
    chMoneda2->setChecked(conf_ticket::Entero(f.Moneda2) == 1);
    // The stored block holds the attendant caption and the final message with "^" between them:
    // "Le atendió^Gracias" fills the two fields with "Le atendió" and "Gracias".
    const QString mensaje = f.Mensaje.join(QStringLiteral("\n"));
    txtDependiente->setText(Devuelve_Resena_Dependiente(mensaje));
    txtMensaje->setPlainText(Devuelve_Mensaje(mensaje));
    // These lines have no widget here; they go to the variables that the printer dialog edits. The
    // second argument of T stands in for a line the file lacks, so a shorter file still gives
    // usable values, such as 5 final blank lines.
    Opcion = conf_ticket::Entero(f.T(1));
    Impresora = f.T(2);
    Caracteres = conf_ticket::Entero(f.T(3));
    Inicio = f.T(4).trimmed();
    Corte = f.T(5, QStringLiteral("Sin corte de papel")).trimmed();
    Apertura = f.T(6, QStringLiteral("Sin apertura de cajón")).trimmed();
    Visor = f.T(7).trimmed();
    Puerto_Cajon = f.T(8, QStringLiteral("LPT1 (Paralelo 1)")).trimmed();
    Tipo_Apertura = conf_ticket::Entero(f.T(9, QStringLiteral("0")));
    Lineas_Finales = conf_ticket::Entero(f.T(10, QStringLiteral("5")));
}

QStringList FrmConfTicket::Graba_Lineas_Texto(const QString& texto) {
    // The edit box separates lines with a line feed alone, while Lineas_Texto expects full line
    // ends. Two lines "Calle 1" and "Madrid" give "2", "Calle 1", "Madrid"; an empty text gives
    // just "0", so the reader knows how many lines to skip.
    const QStringList l = conf_ticket::Lineas_Texto(QString(texto).replace(u'\n', QStringLiteral("\r\n")));
    return QStringList{QString::number(l.size())} + l;
}

bool FrmConfTicket::Graba_Tipo_Conceptos() {
    // Stays 0, the first type, if no button is checked.
    int tipo = 0;
    for (int i = 0; i < 3; ++i)
        if (opTipo[i]->isChecked()) tipo = i;
    return files::WriteLines(conf_ticket::Ruta(QStringLiteral("ConfConc"), serieCargada_), {QString::number(tipo)});
}

bool FrmConfTicket::Graba_Fuentes_Ticket() {
    // The switch comes first, then five lines for each of thirteen fonts: bold, italic, name, size
    // and underline, 66 lines in all. The positions carry the meaning, so their order must match
    // the one Lee_Fuentes_Ticket reads.
    QStringList l{QString::number(Impresora_Grafica)};
    auto bandera = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    for (int e = 1; e <= 13; ++e) {
        const Basico::Fuente& f = Basico::Fuentes_Ticket.at(e);
        // The size with "." so that 8.25 keeps its fraction.
        l << bandera(f.Negrita) << bandera(f.Cursiva) << f.Nombre << Basico::Numero_SQL(f.Tamano)
          << bandera(f.Subrayada);
    }
    return files::WriteLines(conf_ticket::Ruta(QStringLiteral("Fuentes_Ticket"), serieCargada_), l);
}

bool FrmConfTicket::Graba_Configuracion_Ticket() {
    // Reports the file and returns false, so that a failed write can show the message and leave
    // the method in one statement.
    auto falla = [](const QString& ruta) {
        ui::MsgBox(QStringLiteral("No se ha podido guardar el fichero %1. Compruebe que la carpeta de datos admite "
                                  "escritura y que el fichero no está bloqueado.")
                       .arg(ruta),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    };
    // The list is built in the order Fichero describes. Its blocks have variable length and are
    // found by their count lines, so a line added or left out would shift everything after it for
    // each reader.
    QStringList l{txtNombre->text()};
    l << Graba_Lineas_Texto(txtDatos->toPlainText());
    for (QLineEdit* t : {txtResNumero, txtResFecha, txtResDescripcion, txtResCantidad, txtResImporte, txtResTotal,
                         txtResEntregado, txtResDevolucion})
        l << t->text();
    l << (chMoneda2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Caption and message are joined into one counted block, with the "^" present even when either
    // is empty; Lee_Configuracion_Ticket separates them again.
    l << Graba_Lineas_Texto(txtDependiente->text() + u'^' + txtMensaje->toPlainText());
    // The ten trailer lines T1 to T10, in order, from the variables that the printer dialog may
    // have changed.
    l << QString::number(Opcion) << Impresora << QString::number(Caracteres) << Inicio << Corte << Apertura << Visor
      << Puerto_Cajon << QString::number(Tipo_Apertura) << QString::number(Lineas_Finales);
    const QString conf = conf_ticket::Ruta(QStringLiteral("ConfImpTicket"), serieCargada_);
    if (!files::WriteLines(conf, l)) return falla(conf);

    const QString car = conf_ticket::Ruta(QStringLiteral("CarTicket"), serieCargada_);
    QStringList anterior;
    // The result is not checked: without the file the list stays empty and value(0) supplies "25".
    // An existing first line is kept as it was, and only the margin is renewed.
    files::ReadLines(car, anterior);
    if (!files::WriteLines(car, {anterior.value(0, QStringLiteral("25")), QString::number(Margen)})) return falla(car);
    // The files are written one after another and the first failure ends the save, with those
    // before it already on disk.
    if (!Graba_Fuentes_Ticket()) return falla(conf_ticket::Ruta(QStringLiteral("Fuentes_Ticket"), serieCargada_));
    if (!Graba_Tipo_Conceptos()) return falla(conf_ticket::Ruta(QStringLiteral("ConfConc"), serieCargada_));
    return true;
}

void FrmConfTicket::Acepta_Configuracion_Ticket() {
    // Closing only after a complete save keeps the typed values on screen when a file cannot be
    // written, so the user can try again.
    if (Graba_Configuracion_Ticket()) Close();
}

void FrmConfTicket::Elige_Fuente_Elemento(int elemento) {
    // The table is used from 1 to 13; anything else is ignored before it can index outside that
    // range.
    if (elemento < 1 || elemento > 13) return;
    // The choice replaces the entry in the shared table at once, but reaches the file only through
    // Graba_Fuentes_Ticket. Cancelling the window does not put the former font back; the next
    // Lee_Fuentes_Ticket does.
    Basico::Fuentes_Ticket[elemento] = Basico::Elige_Fuente(Basico::Fuentes_Ticket.at(elemento));
}

bool FrmConfTicket::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Unlike the printer dialog, this window does not hold back the press of Enter, which the
    // boxes of several lines need to start a new line.
    return false;
}

bool FrmConfTicket::KeyUp(int key, Qt::KeyboardModifiers) {
    // Enter accepts; in the boxes of several lines (company data, closing
    // message) it starts a new line and never reaches the window.
    return AcceptCancelOnRelease(key, [this] { Acepta_Configuracion_Ticket(); }, true);
}
