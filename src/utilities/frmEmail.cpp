#include "utilities/frmEmail.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Direcciones_Correo.h"
#include "data/Esquema_EMails.h"
#include "data/PuestaAlDia.h"
#include "platform/db/Creation.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "utilities/frmConfiguraMail.h"
#include "parties/frmLocClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QUuid>

GARVENDO_FORM_IMPL(FrmEmail, frmEmail)

namespace {

// The first `maximo` UTF-16 units of a text, cut where a character ends: an
// emoji's surrogate pair or a letter with its accent marks stays whole or goes
// whole.
QString Recorta(const QString& texto, qsizetype maximo) {
    if (texto.size() <= maximo) return texto;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    limites.setPosition(maximo);
    if (!limites.isAtBoundary()) limites.toPreviousBoundary();
    return texto.left(qMax<qsizetype>(limites.position(), 0));
}

// Whether a file lies in the system's temporary folder, or in the one the
// PDFs for e-mail are written to: files there may be cleaned away before the
// sender runs.
bool EmailEnTemporal(const QString& ruta) {
    const QString f = QFileInfo(ruta).absoluteFilePath();
    auto dentro = [&f](const QString& carpeta) {
        const QString c = QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
        return !c.isEmpty() && f.startsWith(c + u'/', Qt::CaseInsensitive);
    };
    // The data folder itself is where they would be kept.
    if (dentro(QFileInfo(Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"))).absolutePath())) return false;
    return dentro(QDir::tempPath()) || dentro(print::PdfFolder());
}

}  // namespace

FrmEmail::FrmEmail() : ui::Form(QStringLiteral("frmEmail"), true) {}

void FrmEmail::Build(QWidget* top) {
    SetCaption(QStringLiteral("Envío de email"));
    SetSize(9270, 6630);
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    tahoma.setBold(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    QObject* focus = Basico::Filtro_Resalte(top);

    auto label = [&](const char* name, const QString& text, int topT) {
        auto* l = new QLabel(text, top);
        l->setObjectName(QLatin1String(name));
        l->setFont(tahoma);
        ui::Place(l, 120, topT, 1365, 255);   // up to the box beside it
    };
    label("Label1", QStringLiteral("Destinatario:"), 120);
    label("Label2", QStringLiteral("Asunto:"), 480);
    auto box = [&](const char* name, int left, int topT, int width) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        e->setFont(verdana);
        e->setStyleSheet(QStringLiteral("QLineEdit { color: #0000FF; }"));
        ui::Place(e, left, topT, width, 285);
        return e;
    };
    txtDestinatario = box("txtDestinatario", 1500, 120, 7275);
    txtDestinatario->setMaxLength(100);
    txtDestinatario->installEventFilter(focus);
    txtAsunto = box("txtAsunto", 1500, 480, 7635);
    txtAsunto->setMaxLength(100);
    txtAsunto->installEventFilter(focus);
    txtTexto = new QPlainTextEdit(top);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    txtTexto->setFont(verdana);
    txtTexto->setTabChangesFocus(true);   // Tab goes on to the attachment
    txtTexto->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #0000FF; }"));
    txtTexto->installEventFilter(focus);
    ui::Place(txtTexto, 120, 840, 9015, 4575);
    txtAttach = box("txtAttach", 1320, 5520, 7815);

    auto button = [&](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(QLatin1String(name));
        b->setFont(tahoma);
        ui::Place(b, left, 6000, 1590, 510);
        return b;
    };
    Command7 = button("Command7", QStringLiteral("Salir (Esc)"), 5880);
    command2 = button("command2", QStringLiteral("Enviar"), 7560);
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    auto* command1 = new QPushButton(QStringLiteral("Adjunto"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setFont(tahoma);
    command1->setToolTip(QStringLiteral("Adjuntar ficheros"));
    command1->setStyleSheet(QStringLiteral("QPushButton { background: #8080FF; }"));
    ui::Place(command1, 120, 5520, 1215, 300);
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Adjunta(); });
    auto* command4 = new QPushButton(QStringLiteral("?"), top);
    command4->setObjectName(QStringLiteral("Command4"));
    command4->setToolTip(QStringLiteral("Localizar Clientes"));
    command4->setStyleSheet(QStringLiteral("QPushButton { background: #C0C0C0; }"));
    ui::Place(command4, 8760, 60, 375, 375);
    QObject::connect(command4, &QPushButton::clicked, top, [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 13); });
    // A client chosen in the locator gives the recipient.
    frmLocClientes().Registra_Mision(13, [this](const FrmLocClientes::Elegido& c) {
        if (!IsLoaded() || !txtDestinatario) return;
        txtDestinatario->setText(c.email);
        Show();
        txtAsunto->setFocus();
    });

    Label6 = new QLabel(QStringLiteral("Aún no se configuró el e-mail. Pulse aquí para configurarlo ahora."), top);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont enlace = tahoma;
    enlace.setBold(true);
    enlace.setUnderline(true);
    Label6->setFont(enlace);
    Label6->setWordWrap(true);
    Label6->setAutoFillBackground(true);
    Label6->setStyleSheet(QStringLiteral("QLabel { color: #0000FF; background: #FFFFFF; }"));
    Label6->setCursor(Qt::PointingHandCursor);
    ui::Place(Label6, 120, 5880, 4575, 615);
    Label6->hide();
    ui::OnClick(Label6, [] { frmConfiguraMail().Entrar(); });
    // Tab order: the boxes, then the attachment and locator pictures, then
    // leaving and sending.
    QWidget* orden[] = {txtDestinatario, txtAsunto, txtTexto, txtAttach, command1,
                        command4, Command7, command2};
    for (size_t i = 1; i < sizeof(orden) / sizeof(orden[0]); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
    QObject::connect(command2, &QPushButton::clicked, top, [this] {
        // Incomplete settings show the link and queue nothing.
        if (!Comprueba_Configuracion()) Label6->show();
        if (!Label6->isHidden()) {
            if (Comprueba_Configuracion()) {
                Label6->hide();
            } else {
                ui::MsgBox(QStringLiteral("No se puede enviar el e-mail. Aún no se configuró"), ui::vbExclamation,
                           QStringLiteral("Atención"));
                return;
            }
        }
        if (Valida_Datos()) Envia_Correo();
    });
    QObject::connect(txtDestinatario, &QLineEdit::returnPressed, top, [this] { txtAsunto->setFocus(); });
}

void FrmEmail::Unload() {
    txtDestinatario = txtAsunto = txtAttach = nullptr;
    txtTexto = nullptr;
    command2 = Command7 = nullptr;
    Label6 = nullptr;
}

void FrmEmail::Entrar(const QString& EMail, const QString& Asunto, const QString& Texto, const QString& Adjunto) {
    Widget();
    Basico::Centra_Formulario(*this);
    txtDestinatario->setText(EMail);
    txtAsunto->setText(Asunto);
    txtTexto->setPlainText(Texto);
    txtAttach->setText(Adjunto);
    // A message shown from the history hides the button; the next one to
    // write, in the same window, can be sent.
    command2->show();
    Show();
    if (!EMail.isEmpty()) txtAsunto->setFocus();
    else txtDestinatario->setFocus();
    Show();
}

void FrmEmail::Revisa_BD_EMails() {
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"));
    if (files::Exists(ruta)) {
        // A queue of an earlier version gets the columns the sender writes
        // (its header tells at once when it has them).
        CatchUpSideFile(ruta);
        db::Err::Clear();
        return;
    }
    db::CreateComplete(ruta, [](db::Database& base) {
        return base.Execute(esquema::Creacion_EMails()) && Pone_Al_Dia_EMails(base);
    });
    db::Err::Clear();
}

void FrmEmail::Arranca_Enviador() {
    // The sender lives in the program folder and is told where the data
    // folder is; without it the messages wait in the queue for its next start.
    if (!shell::ProgramPath(QStringLiteral("Corvinel.exe")).isEmpty())
        shell::StartProgram(QStringLiteral("Corvinel.exe"),
                            {QFileInfo(Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"))).absolutePath()});
}

bool FrmEmail::Vuelve_A_Enviar(qint64 ID) {
    Revisa_BD_EMails();
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("EMails.mdb")));
    // Only a message that has not gone, or that may have gone (the server
    // did not confirm it): one sent, or being sent now, stays. The reason of
    // the try before goes with it: the message waits for a new try, whose
    // reason the sender writes if it fails too.
    const bool ok = base.IsOpen() &&
                    base.Execute(QStringLiteral("UPDATE EMails SET Retenido = False, FEnvio = '0', Motivo = Null "
                                                "WHERE ID = ? AND "
                                                "(FEnvio = '0' OR FEnvio LIKE 'D*')"),
                                 {ID}) &&
                    base.RecordsAffected() == 1;
    base.Close();
    db::Err::Clear();
    if (ok) Arranca_Enviador();
    return ok;
}

bool FrmEmail::Manda_Mail(const QString& EMail, const QString& Asunto, const QString& Texto, const QString& Adjunto) {
    Revisa_BD_EMails();
    if (EMail.isEmpty()) return false;
    // The recipient's column holds 100 characters; a longer address is never
    // cut, it would go to someone else.
    if (EMail.size() > 100) {
        ui::MsgBox(QStringLiteral("No se puede enviar el e-mail: la dirección del destinatario es demasiado larga "
                                  "(máximo 100 caracteres)."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    QString adjuntos;
    QString copias;
    if (!Guarda_Adjuntos(Adjunto, adjuntos, copias)) return false;
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("EMails.mdb")));
    bool ok = base.IsOpen() &&
              base.Execute(QStringLiteral("INSERT INTO EMails (Destinatario, Asunto, Texto, Adjunto, FEnvio) "
                                          "VALUES (?, ?, ?, ?, '0')"),
                           {EMail, Recorta(Asunto, 100), Texto, adjuntos});
    const QString motivo = db::Err::Description();
    base.Close();
    db::Err::Clear();
    if (!ok && !copias.isEmpty()) QDir(copias).removeRecursively();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se ha podido dejar el mensaje en la cola de correo (EMails.mdb), así que no "
                                  "se enviará. Compruebe que el fichero y la carpeta de datos se pueden escribir.") +
                       (motivo.isEmpty() ? QString() : QStringLiteral("\n\n") + motivo),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    Arranca_Enviador();
    return true;
}

QString FrmEmail::Carpeta_Adjuntos() {
    return files::Join(QFileInfo(Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"))).absolutePath(),
                       QStringLiteral("EMails_Adjuntos"));
}

bool FrmEmail::Guarda_Adjuntos(const QString& Adjunto, QString& Cola, QString& Copias) {
    Cola.clear();
    Copias.clear();
    QStringList cola;
    for (const QString& pieza : Adjunto.split(u';', Qt::SkipEmptyParts)) {
        const QString ruta = pieza.trimmed();
        if (ruta.isEmpty()) continue;
        // A file the sender could not read would keep the message from ever
        // going: it is said now, while the clerk can still attach it again.
        const QString absoluta = QDir::isRelativePath(QDir::fromNativeSeparators(ruta))
                                     ? files::Join(QFileInfo(Carpeta_Adjuntos()).absolutePath(), ruta)
                                     : ruta;
        if (!QFileInfo(QDir::fromNativeSeparators(absoluta)).isFile()) {
            ui::MsgBox(QStringLiteral("No se encuentra el fichero adjunto %1, así que no se ha enviado el e-mail.")
                           .arg(QDir::toNativeSeparators(ruta)),
                       ui::vbExclamation, QStringLiteral("Atención"));
            if (!Copias.isEmpty()) QDir(Copias).removeRecursively();
            Copias.clear();
            return false;
        }
        if (!EmailEnTemporal(QDir::fromNativeSeparators(ruta))) {
            cola << ruta;
            continue;
        }
        // A file of the temporary folder waits with the queue, in a folder
        // of its own per message so that it keeps its name; the sender
        // removes it once the message went.
        if (Copias.isEmpty()) {
            Copias = files::Join(Carpeta_Adjuntos(), QUuid::createUuid().toString(QUuid::WithoutBraces));
            if (!QDir().mkpath(Copias)) Copias.clear();
        }
        const QString nombre = QFileInfo(QDir::fromNativeSeparators(ruta)).fileName();
        const QString destino = files::Join(Copias, nombre);
        const QString temporal = destino + QStringLiteral(".part");
        QFile::remove(temporal);
        if (Copias.isEmpty() || !QFile::copy(QDir::fromNativeSeparators(ruta), temporal) ||
            !QFile::rename(temporal, destino)) {
            QFile::remove(temporal);
            ui::MsgBox(QStringLiteral("No se ha podido guardar el fichero adjunto %1 con la cola de correo, en la "
                                      "carpeta de datos, así que no se ha enviado el e-mail. Compruebe que la "
                                      "carpeta de datos se puede escribir.")
                           .arg(QDir::toNativeSeparators(ruta)),
                       ui::vbExclamation, QStringLiteral("Atención"));
            if (!Copias.isEmpty()) QDir(Copias).removeRecursively();
            Copias.clear();
            return false;
        }
        // Kept relative to the data folder, which each workstation reaches
        // by a path of its own.
        cola << QDir::toNativeSeparators(QStringLiteral("EMails_Adjuntos/") + QFileInfo(Copias).fileName() + u'/' +
                                         nombre);
    }
    Cola = cola.join(u';');
    return true;
}

void FrmEmail::Adjunta() {
    const QStringList ficheros = ui::OpenFiles(
        QStringLiteral("Seleccione los ficheros adjuntos"),
        QStringLiteral("Todos los ficheros (*);;Páginas HTML (*.htm *.html *.shtml);;Imágenes (*.bmp *.jpg *.gif)"));
    for (const QString& f : ficheros) {
        // ";" separates the attachments of a message.
        if (f.contains(u';')) {
            ui::MsgBox(QStringLiteral("No se puede adjuntar %1: su nombre lleva \";\", que separa los adjuntos. "
                                      "Cambie el nombre del fichero.")
                           .arg(QDir::toNativeSeparators(f)),
                       ui::vbExclamation, QStringLiteral("Atención"));
            continue;
        }
        const QString ruta = QDir::toNativeSeparators(f);
        txtAttach->setText(txtAttach->text().isEmpty() ? ruta : txtAttach->text() + u';' + ruta);
    }
}

bool FrmEmail::Valida_Datos() {
    if (txtDestinatario->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("El destinatario es necesario."), ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    const QString ilegible = correo::Parte_Ilegible(txtDestinatario->text());
    if (!ilegible.isEmpty()) {
        ui::MsgBox(correo::Aviso_Ilegible(ilegible), ui::vbExclamation, QStringLiteral("Atención"));
        txtDestinatario->setFocus();
        return false;
    }
    if (!txtAsunto->text().isEmpty()) return true;
    const int r = ui::MsgBox(QStringLiteral("¿Está seguro de enviar el presente e-mail sin asunto?"),
                             ui::vbYesNo | ui::vbQuestion);
    txtAsunto->setFocus();
    return r == ui::vbYes;
}

bool FrmEmail::Comprueba_Configuracion() {
    QStringList lineas;
    if (!files::ReadLines(Basico::Ruta_Fichero(QStringLiteral("ConfMail.ini")), lineas)) return false;
    if (lineas.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        if (lineas[i].isEmpty()) return false;
    return true;
}

void FrmEmail::Envia_Correo() {
    // A message that could not be queued stays in the composer, as written.
    if (Manda_Mail(txtDestinatario->text(), txtAsunto->text(), txtTexto->toPlainText(), txtAttach->text())) Close();
}

bool FrmEmail::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmEmail::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    return false;
}
