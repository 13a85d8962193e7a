/*
 * Edits the five outgoing mail settings kept in ConfMail.ini: server, user, password, mail address
 * and sender name. Load fills the boxes through Lee_Configuracion; accepting runs Valida_Datos,
 * then Graba_Configuracion, and closes only when both succeed. Reading and writing rely on
 * position alone, one value per line, so both must keep the same order of boxes. A link also leads
 * to the window of the repair states that send mail.
 */
#include "utilities/frmConfiguraMail.h"
#include "workshop/frmGestEstados.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QFont>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmConfiguraMail, frmConfiguraMail)

namespace {

QString ConfMailRuta() { return Basico::Ruta_Fichero(QStringLiteral("ConfMail.ini")); }

}  // namespace

FrmConfiguraMail::FrmConfiguraMail() : ui::Form(QStringLiteral("frmConfiguraMail"), true) {}

void FrmConfiguraMail::Entrar() {
    Widget();
    // The form may not be loaded even after Widget(); then there is nothing to centre or show.
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    Show();
}

// ------------------------------------------------------------------ window

void FrmConfiguraMail::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de E-Mail"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    tahoma.setBold(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);

    auto etiqueta = [&](const char* name, const QString& text, int top_, int width) {
        auto* l = new QLabel(text, top);
        l->setObjectName(QLatin1String(name));
        l->setFont(tahoma);
        ui::Place(l, 120, top_, width, 255);
        return l;
    };
    auto* focus = Basico::Filtro_Resalte(top);
    auto caja = [&](const char* name, int top_, bool resalte) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        e->setFont(verdana);
        e->setStyleSheet(QStringLiteral("QLineEdit { color: #0000FF; }"));
        ui::Place(e, 120, top_, 6375, 315);
        // The sender's name is the one box created without this highlight filter.
        if (resalte) e->installEventFilter(focus);
        return e;
    };
    // In the tab order of the window: the caption of line 4 comes after it.
    // Under the server's box, how it is written; the rest of the window
    // stands that much lower.
    constexpr int d = 480;
    etiqueta("Label1", QStringLiteral("&Servidor SMTP:"), 120, 3015);
    txtServidor = caja("txtServidor", 360, true);
    auto* ayuda = new QLabel(QStringLiteral("Escriba servidor:puerto, por ejemplo smtp.correo.es:587 (587 con "
                                            "STARTTLS, 465 con TLS). Sin puerto se usa el 25."),
                             top);
    ayuda->setObjectName(QStringLiteral("lblServidorAyuda"));
    QFont pequena(QStringLiteral("Tahoma"));
    pequena.setPointSizeF(8);
    ayuda->setFont(pequena);
    ayuda->setWordWrap(true);
    ui::Place(ayuda, 120, 700, 6375, 420);
    txtServidor->setToolTip(ayuda->text());
    // From here down each top is a base value plus d: this caption stands at 840 + 480 = 1320,
    // below the help text, which ends at 700 + 420 = 1120. The window height grows by the same d,
    // so a change of d moves everything together.
    etiqueta("Label2", QStringLiteral("&Usuario:"), 840 + d, 3015);
    txtUsuario = caja("txtUsuario", 1080 + d, true);
    auto* lblClave = etiqueta("txtPassword", QStringLiteral("&Contraseña:"), 1560 + d, 3015);
    txtClave = caja("txtClave", 1800 + d, true);
    txtClave->setEchoMode(QLineEdit::Password);
    // A buddy makes the marked letter of the caption work: Alt+C moves to the password box. The
    // box must exist first, which is why the link is made after both are created.
    lblClave->setBuddy(txtClave);
    // Created before the sender's box although its caption comes later: Qt's default tab order
    // follows creation, so Tab goes server, user, password, address, sender.
    txtEMail = caja("txtEMail", 2520 + d, true);
    etiqueta("Label6", QStringLiteral("&Nombre remitente:"), 3000 + d, 4095);
    txtRemitente = caja("txtRemitente", 3240 + d, false);
    auto* lblEMail = etiqueta("Label4", QStringLiteral("&Su dirección de correo electrónico:"), 2280 + d, 4095);
    lblEMail->setBuddy(txtEMail);

    Label5 = new QLabel(QStringLiteral("Pulse aquí para configurar los cambios de estado de la reparación en los que "
                                       "se enviará e-mail automático al cliente."),
                        top);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont enlace = verdana;
    enlace.setUnderline(true);
    Label5->setFont(enlace);
    Label5->setWordWrap(true);
    Label5->setAutoFillBackground(true);
    Label5->setStyleSheet(QStringLiteral("QLabel { color: #0000FF; background: #FFFFFF; }"));
    Label5->setCursor(Qt::PointingHandCursor);
    ui::Place(Label5, 120, 3795 + d, 6375, 540);
    ui::OnClick(Label5, [this] {
        // When AbreEstados is set it replaces the opening of the states window, so a caller can
        // put its own action behind the link.
        if (AbreEstados) AbreEstados();
        else frmGestEstados().Entrar();   // this window stays open
    });

    auto boton = [&](const char* name, const QString& text, int left, const QString& tip) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(QLatin1String(name));
        b->setFont(tahoma);
        b->setToolTip(tip);
        // Without focus the buttons stay out of the tab order, and a click on them leaves the
        // cursor in the box being edited.
        b->setFocusPolicy(Qt::NoFocus);
        ui::Place(b, left, 4440 + d, 1590, 510);
        return b;
    };
    cmdOK = boton("cmdOK", QStringLiteral("Aceptar (F6)"), 3240, QStringLiteral("Guardar la configuración"));
    Command7 = boton("Command7", QStringLiteral("Salir (Esc)"), 4905, QStringLiteral("Salir sin guardar"));
    // With top as context object, Qt drops both connections when that widget is destroyed.
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Configuracion(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetClientSize(6660, 5625 + d);
}

void FrmConfiguraMail::Load() {
    // The boxes are filled before processEvents, which may already run queued events while Load is
    // still under way.
    Lee_Configuracion();
    QApplication::processEvents();
    Basico::Centra_Formulario(*this);
}

// The press is only armed here and reported as handled, for F6, Esc and both Enter keys; saving is
// left to the release in KeyUp.
bool FrmConfiguraMail::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmConfiguraMail::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Configuracion(); }, true);
}

// ------------------------------------------------------------------ routines

void FrmConfiguraMail::Lee_Configuracion() {
    QStringList lineas;
    if (!files::ReadLines(ConfMailRuta(), lineas)) lineas.clear();
    QLineEdit* cajas[] = {txtServidor, txtUsuario, txtClave, txtEMail, txtRemitente};
    // value(i) returns an empty string past the end of the list, so a file with only three lines
    // leaves the last two boxes empty. The order of cajas must match the list in
    // Graba_Configuracion.
    for (int i = 0; i < 5; ++i) cajas[i]->setText(lineas.value(i));
}

// Stops at the first fault, warns and puts the cursor in that box, so one message appears per
// attempt. The address and the sender's name are not required.
bool FrmConfiguraMail::Valida_Datos() {
    struct Requisito {
        QLineEdit* caja;
        const char* aviso;
    } requisitos[] = {{txtServidor, "Es necesario el servidor SMTP."},
                      {txtUsuario, "Es necesario el usuario."},
                      {txtClave, "Es necesario la contraseña del servidor."}};
    for (const Requisito& r : requisitos) {
        if (!r.caja->text().isEmpty()) continue;
        ui::MsgBox(QString::fromUtf8(r.aviso), ui::vbExclamation, QStringLiteral("Atención"));
        r.caja->setFocus();
        return false;
    }
    // Blanks alone get past the test for empty text above, but are refused here because
    // Servidor_Valido trims them to nothing.
    if (!Servidor_Valido(txtServidor->text())) {
        ui::MsgBox(QStringLiteral("El servidor SMTP \"%1\" no es válido: escriba su nombre (smtp.correo.es), o su "
                                  "nombre y el puerto separados por dos puntos (smtp.correo.es:587), sin espacios. "
                                  "Una dirección IPv6 con su puerto va entre corchetes ([::1]:587).")
                       .arg(txtServidor->text()),
                   ui::vbExclamation, QStringLiteral("Atención"));
        txtServidor->setFocus();
        return false;
    }
    return true;
}

bool FrmConfiguraMail::Servidor_Valido(const QString& texto) {
    // "host" or "host:port": a host name or an IPv4 address, or an IPv6
    // address in brackets; a port from 1 to 65535 written in digits. A bare
    // IPv6 address ("::1") is taken as the sender takes it: the address
    // itself, on the default port.
    QString host = texto.trimmed();
    // Two or more colons without a bracket can only be a bare IPv6 address: "::1" is accepted,
    // "correo:25:1" is not.
    if (!host.startsWith(u'[') && host.count(u':') > 1)
        return QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol;
    const qsizetype dos = host.lastIndexOf(u':');
    const bool entreCorchetes = host.startsWith(u'[');
    // In brackets, a colon starts a port only after the closing one. "[::1]:587" splits into
    // "[::1]" and "587", while in "[::1]" the last colon lies inside and nothing is cut off.
    if (dos >= 0 && (!entreCorchetes || host.lastIndexOf(u']') < dos)) {
        const QString puerto = host.mid(dos + 1);
        // Five characters at most keep toInt from overflowing, and the digit test refuses signs
        // such as "+25". "correo:" fails for its empty port, and "correo:70000" for exceeding
        // 65535.
        bool ok = !puerto.isEmpty() && puerto.size() <= 5;
        for (const QChar c : puerto) ok = ok && c >= u'0' && c <= u'9';
        if (!ok || puerto.toInt() < 1 || puerto.toInt() > 65535) return false;
        host = host.left(dos);
    }
    // Catches empty text and also ":587", whose host is empty once the port is cut off.
    if (host.isEmpty()) return false;
    if (entreCorchetes) {
        // The shortest address in brackets is "[::]", four characters. An IPv4 address in brackets
        // is refused by the protocol test that follows.
        if (!host.endsWith(u']') || host.size() < 4) return false;
        return QHostAddress(host.mid(1, host.size() - 2)).protocol() == QAbstractSocket::IPv6Protocol;
    }
    // 253 characters for a name and 63 for each part are the limits of DNS.
    if (host.size() > 253 || host.startsWith(u'.') || host.endsWith(u'.') || host.contains(QStringLiteral("..")))
        return false;
    // Each part between dots may hold letters, digits and inner hyphens: "smtp-1.correo.es"
    // passes, "-smtp.correo.es" and "smtp_1.correo.es" do not. An IPv4 address passes as four
    // parts made of digits.
    for (const QString& parte : host.split(u'.')) {
        if (parte.isEmpty() || parte.size() > 63 || parte.startsWith(u'-') || parte.endsWith(u'-')) return false;
        for (const QChar c : parte)
            if (!(c.isLetterOrNumber() || c == u'-')) return false;
    }
    return true;
}

bool FrmConfiguraMail::Graba_Configuracion() {
    // The sender must read the password back: the file keeps its five plain
    // lines, written whole and readable by its owner only.
    const QStringList lineas = {txtServidor->text(), txtUsuario->text(), txtClave->text(), txtEMail->text(),
                                txtRemitente->text()};
    // Five strings are passed even when some boxes are empty, so each value keeps the line where
    // Lee_Configuracion looks for it. On failure the false result keeps the window open with what
    // was typed.
    if (!files::WritePrivateLines(ConfMailRuta(), lineas)) {
        ui::MsgBox(QStringLiteral("No se ha podido guardar la configuración de e-mail (ConfMail.ini). Compruebe que "
                                  "la carpeta de datos se puede escribir."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    return true;
}

// Shared by the button and the F6 key. Nothing is written until the data are valid, and a failed
// check or write leaves the window open for another try.
void FrmConfiguraMail::Acepta_Configuracion() {
    if (!Valida_Datos()) return;
    if (Graba_Configuracion()) Close();
}
