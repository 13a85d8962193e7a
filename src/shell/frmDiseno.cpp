/*
 * Decides between the modern and the classic menus and lets the user choose. Diseno_Moderno is the
 * question to ask: it tests the screen width, then the choice saved in conf_diseno.ini, and opens
 * the window through Elige_Diseno only when nothing has been saved. iDiseno carries the value in
 * and out of the modal window: Elige_Diseno sets it, Load marks the matching button, and
 * Graba_Diseno replaces it and writes the file. In both places 1 means modern and other values
 * mean classic.
 */
#include "shell/frmDiseno.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "shell/mdDibujos.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

GARVENDO_FORM_IMPL(FrmDiseno, frmDiseno)

namespace {

// A width in twips that replaces the measured one for every FrmDiseno; zero or less means the
// screen is measured.
int g_anchoPantallaDiseno = 0;

QString DisenoFichero() {
    return Basico::Ruta_Fichero(QStringLiteral("conf_diseno.ini"));
}

}  // namespace

FrmDiseno::FrmDiseno() : ui::Form(QStringLiteral("frmDiseno"), false) {}

void FrmDiseno::Fija_Ancho_Pantalla(int twips) {
    g_anchoPantallaDiseno = twips;
}

int FrmDiseno::Ancho_Pantalla() const {
    if (g_anchoPantallaDiseno > 0) return g_anchoPantallaDiseno;
    QScreen* screen = QGuiApplication::primaryScreen();
    // A width that cannot be read does not rule the modern design out.
    return screen ? screen->geometry().width() * 15 : 15360;
}

// Returns -1 only when there is no file, which is what makes Diseno_Moderno ask. A file that
// exists but is empty or cannot be read gives 0, the classic design, with no question.
int FrmDiseno::Lee_Diseno() {
    const QString path = DisenoFichero();
    if (!files::Exists(path)) return -1;
    QStringList lines;
    if (!files::ReadLines(path, lines) || lines.isEmpty()) return 0;
    const double valor = Basico::Val(lines.first().trimmed());
    // With the default rounding mode 0.5 gives 0 and 1.5 gives 2, and both then count as classic
    // because neither is 1.
    return static_cast<int>(std::nearbyint(valor));   // a half to the even neighbour
}

bool FrmDiseno::Diseno_Moderno() {
    // Comes first, so a narrow screen gets the classic menus without a question, whatever is
    // saved: 800 pixels give 12000 twips. The saved choice stays in the file for a wider screen.
    if (Ancho_Pantalla() < 15360) return false;
    const int guardado = Lee_Diseno();
    if (guardado < 0) return Elige_Diseno();
    return guardado == 1;
}

bool FrmDiseno::Elige_Diseno() {
    const int guardado = Lee_Diseno();
    // Set before the window is shown, because Load marks the button from it. It is also the answer
    // if the user leaves without accepting: on a first run that is 1, modern, and as no file is
    // written the question returns next time.
    iDiseno = guardado < 0 ? 1 : guardado;
    ShowModal();
    return iDiseno == 1;
}

void FrmDiseno::Graba_Diseno() {
    // Modern when the buttons have not been built; otherwise the marked button decides. The value
    // is written between spaces, as " 1 ", which Lee_Diseno trims.
    iDiseno = (!Option1_1 || Option1_0->isChecked()) ? 1 : 0;
    // A file that cannot be written leaves the previous choice in force.
    files::WriteLines(DisenoFichero(), {QStringLiteral(" %1 ").arg(iDiseno)});
    Close();
}

void FrmDiseno::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(pal);

    auto* label1 = new QLabel(QStringLiteral("SELECCIONE EL TIPO DE MENÚS QUE DESEA UTILIZAR:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAutoFillBackground(true);
    QPalette lp = label1->palette();
    lp.setColor(QPalette::Window, ui::VbColor(0xFF8080));
    lp.setColor(QPalette::WindowText, Qt::white);
    label1->setPalette(lp);
    label1->setFont(mdDibujos::Fuente(QStringLiteral("Tahoma"), 9, true));
    label1->setGeometry(ui::twips(120), ui::twips(120), ui::twips(7300), ui::twips(300));

    // Both radio buttons are direct children of top, and that is what makes Qt unmark one when the
    // other is marked. Putting them in separate containers would let both stay marked.
    Option1_0 = new QRadioButton(QStringLiteral("Nuevo diseño de menús:"), top);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_0->setGeometry(ui::twips(480), ui::twips(720), ui::twips(4335), ui::twips(255));
    auto* picture1 = new QLabel(top);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(ui::twips(960), ui::twips(1080), ui::twips(5955), ui::twips(2820));
    // Needs the geometry set just above, since the sketch is drawn to the label's size.
    picture1->setPixmap(mdDibujos::Boceto_Diseno(true, picture1->size()));

    Option1_1 = new QRadioButton(QStringLiteral("Diseño clásico:"), top);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    Option1_1->setGeometry(ui::twips(480), ui::twips(4200), ui::twips(4335), ui::twips(255));
    auto* picture2 = new QLabel(top);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setGeometry(ui::twips(960), ui::twips(4560), ui::twips(5955), ui::twips(2820));
    picture2->setPixmap(mdDibujos::Boceto_Diseno(false, picture2->size()));
    // A click on a picture chooses its design.
    ui::OnClick(picture1, [this] { Option1_0->setChecked(true); });
    ui::OnClick(picture2, [this] { Option1_1->setChecked(true); });

    auto* line1 = new QFrame(top);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    // The height is in pixels, unlike the other measures, which are converted from twips.
    line1->setGeometry(ui::twips(120), ui::twips(7560), ui::twips(7320), 2);

    auto* ok = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setGeometry(ui::twips(4080), ui::twips(7680), ui::twips(1590), ui::twips(510));
    auto* cancel = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    cancel->setObjectName(QStringLiteral("Command7"));
    cancel->setGeometry(ui::twips(5745), ui::twips(7680), ui::twips(1590), ui::twips(510));
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Graba_Diseno(); });
    // Closes without touching iDiseno or the file, so the earlier choice stands.
    QObject::connect(cancel, &QPushButton::clicked, top, [this] { Close(); });

    SetCaption(QStringLiteral("Tipo de menús"));
    SetSize(7560, 8310);
}

void FrmDiseno::Load() {
    Basico::Centra_Formulario(*this);
    // A saved value other than 0 or 1 also marks the classic design, in step with the test in
    // Diseno_Moderno.
    if (iDiseno == 1)
        Option1_0->setChecked(true);
    else
        Option1_1->setChecked(true);
}

bool FrmDiseno::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmDiseno::KeyUp(int key, Qt::KeyboardModifiers) {
    // Accepting by keyboard saves through Graba_Diseno, as the button does, and happens when the
    // key armed in KeyPress is released.
    return AcceptCancelOnRelease(key, [this] { Graba_Diseno(); }, true);
}
