/*
 * Lists fixed questions as clickable captions and lets the user answer any of them afresh. Build
 * makes one label per entry of kPreguntasFijas, and a click carries the entry's index to
 * Olvida_Pregunta, which has frmYesNoMem drop the stored answer and ask again. The window keeps no
 * state of its own between clicks; the answers are handled by frmYesNoMem.
 */
#include "common/frmConfPregs.h"

#include "common/Basico_Controles.h"
#include "common/frmYesNoMem.h"
#include "platform/ui/Clickable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfPregs, frmConfPregs)

namespace {

struct PreguntaFija {
    // Both texts are UTF-8 with accents, so they are read with fromUtf8; titulo is the label's
    // caption, not the title passed to frmYesNoMem.
    const char* titulo;
    const char* pregunta;
};

// The array size is fixed by kNumPreguntas: an entry too many does not compile, and a missing one
// would leave null texts. Olvida_Pregunta names a stored answer by the question text and title, so
// a change of wording here refers to another question.
const PreguntaFija kPreguntasFijas[FrmConfPregs::kNumPreguntas] = {
    {"Alta automática de artículos", "Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?"},
    {"Alta automática de clientes", "Dicho cliente no existe, ¿desea darlo de alta ahora?"},
    {"Aviso de cambio de precios",
     "Existe variación en el precio de compra del artículo introducido. ¿Desea ver la ficha del mismo para "
     "revisar sus precios?"},
    {"Grabar documento antes de imprimir", "No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?"},
    {"Impresión al cerrar documento", "No se han impreso los datos. ¿Desea imprimirlos ahora?"},
    {"Impresión de referencia del proveedor en compras",
     "¿Desea imprimir este documento con las referencias del proveedor en vez de con los códigos del artículo?"},
    {"Mostrar componentes de artículos", "El artículo a introducir es compuesto. ¿Desea mostrar sus componentes?"},
};

}  // namespace

FrmConfPregs::FrmConfPregs() : ui::Form(QStringLiteral("frmConfPregs"), false) {}

QString FrmConfPregs::Pregunta(int indice) {
    if (indice < 0 || indice >= kNumPreguntas) return QString();
    return QString::fromUtf8(kPreguntasFijas[indice].pregunta);
}

QString FrmConfPregs::Titulo(int indice) {
    if (indice < 0 || indice >= kNumPreguntas) return QString();
    return QString::fromUtf8(kPreguntasFijas[indice].titulo);
}

void FrmConfPregs::Olvida_Pregunta(int indice) {
    if (indice < 0 || indice >= kNumPreguntas) return;
    const QString atencion = QStringLiteral("Atención");
    // Done before asking, so that the old answer is no longer stored when the question comes up;
    // both calls need the same text and title.
    frmYesNoMem().Elimina_Grabacion_Respuesta(Pregunta(indice), atencion);
    // Asked again at once: the user answers, ticking the box to store it.
    frmYesNoMem().Pregunta(Pregunta(indice), atencion, 1);
}

void FrmConfPregs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Preguntas y alertas"));
    auto* main = new QVBoxLayout(top);
    auto* intro = new QLabel(QStringLiteral("Pulse sobre una pregunta para volver a contestarla:"), top);
    intro->setObjectName(QStringLiteral("lblTitulo"));
    main->addWidget(intro);
    for (int i = 0; i < kNumPreguntas; ++i) {
        auto* label = new QLabel(Titulo(i), top);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setToolTip(Pregunta(i));
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        // i is captured by value, as the click comes long after the loop has ended.
        ui::OnClick(label, [this, i] { Olvida_Pregunta(i); });
        main->addWidget(label);
    }
    main->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Cerrar (Esc)"));
    buttons->addWidget(Command7);
    main->addLayout(buttons);
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(5400, 4200);
}

void FrmConfPregs::Load() {
    Basico::Centra_Formulario(*this);
}

bool FrmConfPregs::KeyPress(int key, Qt::KeyboardModifiers) {
    // Esc closes on release: KeyUp acts once ReleaseArmedKey confirms the key armed here.
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmConfPregs::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape || !ReleaseArmedKey(key)) return false;
    Close();
    return true;
}
