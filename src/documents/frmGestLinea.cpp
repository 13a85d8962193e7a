#include "documents/frmGestLinea.h"

#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QPushButton>

#include "common/Basico_Controles.h"
#include "platform/ui/Grid.h"

GARVENDO_FORM_IMPL(FrmGestLinea, frmGestLinea)

FrmGestLinea::FrmGestLinea() : ui::Form(QStringLiteral("frmGestLinea"), false) {}

void FrmGestLinea::Build(QWidget* top) {
    SetCaption(QStringLiteral("Gestión de líneas"));
    auto* label = new QLabel(QStringLiteral("Con la línea seleccionada, ¿qué desea hacer?"), top);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(ui::twips(120), ui::twips(120), ui::twips(4455), ui::twips(375));
    struct Accion { int index; const char* text; };
    // In tab order, top to bottom, one even gap apart.
    const Accion acciones[] = {{2, "Modificarla"},
                               {1, "Borrarla"},
                               {3, "Subirla"},
                               {4, "Bajarla"},
                               {5, "Insertar una línea por encima"},
                               {6, "Insertar una línea por debajo"},
                               {7, "Duplicarla"}};
    int topTw = 480;
    for (const Accion& a : acciones) {
        auto* b = new QPushButton(QString::fromUtf8(a.text), top);
        b->setObjectName(QStringLiteral("cmdAccion%1").arg(a.index));
        b->setGeometry(ui::twips(120), ui::twips(topTw), ui::twips(4335), ui::twips(855));
        topTw += 855 + 120;
        const int index = a.index;
        QObject::connect(b, &QPushButton::clicked, top, [this, index] {
            iAccion = index;
            Close();
        });
    }
    // The buttons with the same margin all round.
    SetClientSize(120 + 4335 + 120, topTw);   // below the last button, one gap
}

// The focus starts on the first button on screen, "Modificarla": Enter or
// Space on a line just clicked takes it back into the entry row, and no
// single key deletes it.
void FrmGestLinea::Activate() {
    if (auto* b = Ctl<QPushButton>(QStringLiteral("cmdAccion2"))) b->setFocus();
}

int FrmGestLinea::Devuelve_Accion(ui::Grid& grid) {
    // Built afresh at each call: every button starts enabled.
    if (IsLoaded()) Close();
    iAccion = -1;
    Widget();
    Basico::Centra_Formulario(*this);
    if (grid.Row() == 0) Ctl<QPushButton>(QStringLiteral("cmdAccion3"))->setEnabled(false);
    if (grid.Row() >= grid.Rows() - 2) Ctl<QPushButton>(QStringLiteral("cmdAccion4"))->setEnabled(false);
    Ctl<QPushButton>(QStringLiteral("cmdAccion2"))->setFocus();
    ShowModal();
    return iAccion;
}

bool FrmGestLinea::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmGestLinea::KeyUp(int key, Qt::KeyboardModifiers) {
    return EscCloses(key);
}
