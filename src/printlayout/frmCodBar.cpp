/*
 * Lets the user edit a layout's barcode settings and keeps them as five text lines. Entrar names
 * the file, loads its values or the defaults into the controls and shows the window modally;
 * Graba_Codigo_Barras, reached from the button or the keyboard, writes the controls back to the
 * file and closes. Fichero carries the name between the two, so Entrar has to run before a save.
 * Reading and writing depend on the same line order: flag, X, Y, width, height.
 */
#include "printlayout/frmCodBar.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

GARVENDO_FORM_IMPL(FrmCodBar, frmCodBar)

FrmCodBar::FrmCodBar() : ui::Form(QStringLiteral("frmCodBar"), false) {}

void FrmCodBar::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración código de barras"));
    auto* main = new QVBoxLayout(top);
    chImprimir = new QCheckBox(QStringLiteral("&Imprimir el número de documento también mediante código de barras."), top);
    chImprimir->setObjectName(QStringLiteral("chImprimir"));
    main->addWidget(chImprimir);
    auto* grid = new QGridLayout;
    // Adds one labelled box to the grid and returns it for the caller to keep. The buddy link lets
    // the & letter of the label, such as Alt+H, move the focus to its box.
    auto campo = [&](const char* nombre, const QString& texto, int fila) {
        auto* l = new QLabel(texto, top);
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(nombre));
        l->setBuddy(e);
        grid->addWidget(l, fila, 0);
        grid->addWidget(e, fila, 1);
        return e;
    };
    txtIniX = campo("txtIniX", QStringLiteral("Posición Inicio &Horizontal del código de barras:"), 0);
    txtIniY = campo("txtIniY", QStringLiteral("Posición Inicio &Vertical del código de barras:"), 1);
    txtAncho = campo("txtAncho", QStringLiteral("&Ancho del código de barras:"), 2);
    txtAlto = campo("txtAlto", QStringLiteral("A&lto del código de barras:"), 3);
    main->addLayout(grid);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Grabar y salir (F6)"));
    auto* Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    botones->addWidget(cmdOk);
    botones->addWidget(Command7);
    main->addLayout(botones);
    // With top as context, both connections end when the window's widget is destroyed.
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Graba_Codigo_Barras(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(6600, 2700);
}

void FrmCodBar::Entrar(const QString& Fichero_Entrada) {
    // Names under three characters have no extension to cut. Swapping the last three characters
    // turns "ConfImpFactA.ini" into "ConfImpFactA.bar".
    if (Fichero_Entrada.size() < 3 || !files::IsSafeFileNamePart(Fichero_Entrada)) return;
    Fichero = Fichero_Entrada.left(Fichero_Entrada.size() - 3) + QStringLiteral("bar");
    if (IsLoaded()) Close();
    // The controls are used unchecked after this call, so Build must have run by the time it
    // returns.
    Basico::Centra_Formulario(*this);
    QStringList lineas;
    // The defaults apply only when the file can't be read; an empty file that is read gives a
    // clear flag and four empty boxes.
    if (!files::ReadLines(Basico::Ruta_Fichero(Fichero), lineas)) {
        chImprimir->setChecked(false);
        txtIniX->setText(QStringLiteral("2"));
        txtIniY->setText(QStringLiteral("2"));
        txtAncho->setText(QStringLiteral("6"));
        txtAlto->setText(QStringLiteral("2"));
    } else {
        // The flag is rounded before the comparison, so 1.4 counts as 1 and 1.6 does not.
        chImprimir->setChecked(!lineas.isEmpty() && std::nearbyint(Basico::Val(lineas.at(0).trimmed())) == 1);
        QLineEdit* cajas[] = {txtIniX, txtIniY, txtAncho, txtAlto};
        for (int i = 0; i < 4; ++i) cajas[i]->setText(i + 1 < lineas.size() ? lineas.at(i + 1).trimmed() : QString());
    }
    ShowModal();
}

void FrmCodBar::Graba_Codigo_Barras() {
    // Without a built window there is nothing to read, and the file stays untouched.
    if (!chImprimir) return;
    QStringList lineas{files::NumberItem(chImprimir->isChecked() ? 1 : 0)};
    for (QLineEdit* c : {txtIniX.data(), txtIniY.data(), txtAncho.data(), txtAlto.data()})
        lineas << Basico::Numero_SQL(Basico::Val(c->text()));
    // On failure the window stays open with the typed values, so the user can try again.
    if (!files::WriteLines(Basico::Ruta_Fichero(Fichero), lineas)) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar ") + Fichero + QStringLiteral("."), ui::vbExclamation);
        return;
    }
    Close();
}

// ArmKey notes the press here, while the action itself waits for KeyUp.
bool FrmCodBar::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmCodBar::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Codigo_Barras(); }, true);
}
