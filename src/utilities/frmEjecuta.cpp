/*
 * Reads, runs and edits the one command line that a workstation starts with the program. Ejecuta
 * and the window both get it through Lee_Ejecucion, straight from the file, so no copy is held
 * between calls. Entrar has the window built before it touches the box, and Graba_Ejecucion,
 * reached from the button or on releasing a key, writes the box back and closes.
 */
#include "utilities/frmEjecuta.h"

#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmEjecuta, frmEjecuta)

namespace {

// Ejecuta.ini belongs to the workstation: the program folder.
QString EjecutaFichero() { return files::Join(files::ProgramFolder(), QStringLiteral("Ejecuta.ini")); }

}  // namespace

FrmEjecuta::FrmEjecuta() : ui::Form(QStringLiteral("frmEjecuta"), true) {}

QString FrmEjecuta::Lee_Ejecucion() {
    const QString fichero = EjecutaFichero();
    // A missing, unreadable or empty file ends as "" in each case, so the callers have a single
    // value to test.
    if (!files::Exists(fichero)) return QString();
    QStringList lineas;
    if (!files::ReadLines(files::FindExisting(fichero), lineas) || lineas.isEmpty()) return QString();
    // Only the first line counts; whatever follows it in the file is ignored.
    return lineas.first();
}

void FrmEjecuta::Ejecuta() {
    const QString linea = Lee_Ejecucion();
    // Blanks alone count as no program, as does the empty line stored when the box is cleared.
    if (linea.trimmed().isEmpty()) return;
    shell::StartCommandLine(linea);
}

void FrmEjecuta::Entrar() {
    Widget();
    Basico::Centra_Formulario(*this);
    // Read again at each opening, so a text abandoned earlier does not come back.
    Text1->setText(Lee_Ejecucion());
    Show();
    Text1->setFocus();
}

void FrmEjecuta::Graba_Ejecucion() {
    // A file that cannot be written keeps the previous line; the window
    // closes all the same.
    if (!files::WriteLines(EjecutaFichero(), {Text1 ? Text1->text() : QString()}))
        ui::MsgBox(QStringLiteral("No se ha podido guardar el programa a ejecutar (Ejecuta.ini)."), ui::vbExclamation,
                   QStringLiteral("Atención"));
    Close();
}

void FrmEjecuta::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(pal);

    auto* etiqueta = new QLabel(QStringLiteral("Al iniciar el programa, ejecutar:"), top);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    ui::Place(etiqueta, 120, 120, 5175, 255);
    Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    Text1->setFont(verdana);
    QPalette tp = Text1->palette();
    tp.setColor(QPalette::Text, ui::VbColor(0xFF0000));
    Text1->setPalette(tp);
    ui::Place(Text1, 120, 360, 5175, 375);
    etiqueta->setBuddy(Text1);

    auto* ok = new QPushButton(QStringLiteral("✔ Aceptar (F6)"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ui::Place(ok, 2040, 960, 1590, 510);
    auto* salir = new QPushButton(QStringLiteral("✖ Salir (Esc)"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    // The right edge meets that of the box: 3705 + 1590 = 5295 = 120 + 5175.
    ui::Place(salir, 3705, 960, 1590, 510);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba_Ejecucion(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(Text1, ok);
    QWidget::setTabOrder(ok, salir);
    SetCaption(QStringLiteral("Ejecución al inicio"));
    SetSize(5475, 1650);
}

// Pressing only arms the key; the action waits for KeyUp. Enter is claimed too, since the box
// holds a single line and has no use for it.
bool FrmEjecuta::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmEjecuta::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Ejecucion(); }, true);
}
