/*
 * Lets the user choose a font in a modal window and hands the choice back to the caller.
 * Elige_Fuente copies the starting font into Basico::Fuente_Elegida, loads the window, sets the
 * controls and blocks until the window closes. The control handlers write into that shared object
 * and Refresca_Fuente redraws the sample from it, so the sample follows the object and not the
 * widgets. boAceptado carries the outcome and decides which font Elige_Fuente returns.
 */
#include "printlayout/frmFuente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Texto.h"
#include "platform/ui/Dialogs.h"

GARVENDO_FORM_IMPL(FrmFuente, frmFuente)

FrmFuente::FrmFuente() : ui::Form(QStringLiteral("frmFuente"), false) {}

// The handlers are connected after the controls have their starting values, so the initial "10" is
// not written into Fuente_Elegida. `top` is the context object of the connections, which therefore
// end together with the widgets the handlers use.
void FrmFuente::Build(QWidget* top) {
    SetCaption(QStringLiteral("Fuente"));
    SetSize(6300, 3600);
    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout;

    auto* lblTipo = new QLabel(QStringLiteral("&Tipo de Fuente:"), top);
    cmbTipo = new QComboBox(top);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setMaxVisibleItems(20);
    lblTipo->setBuddy(cmbTipo);
    auto* lblTamano = new QLabel(QStringLiteral("T&amaño:"), top);
    txtTamano = new QLineEdit(QStringLiteral("10"), top);
    txtTamano->setObjectName(QStringLiteral("txtTamano"));
    txtTamano->setMaximumWidth(ui::twips(900));
    lblTamano->setBuddy(txtTamano);
    grid->addWidget(lblTipo, 0, 0);
    grid->addWidget(cmbTipo, 1, 0);
    grid->addWidget(lblTamano, 0, 1);
    grid->addWidget(txtTamano, 1, 1);
    grid->setColumnStretch(0, 1);
    main->addLayout(grid);

    auto* styles = new QHBoxLayout;
    chNegrita = new QCheckBox(QStringLiteral("&Negrita"), top);
    chNegrita->setObjectName(QStringLiteral("chNegrita"));
    chCursiva = new QCheckBox(QStringLiteral("&Cursiva"), top);
    chCursiva->setObjectName(QStringLiteral("chCursiva"));
    chSubrayada = new QCheckBox(QStringLiteral("&Subrayada"), top);
    chSubrayada->setObjectName(QStringLiteral("chSubrayada"));
    styles->addWidget(chNegrita);
    styles->addWidget(chCursiva);
    styles->addWidget(chSubrayada);
    styles->addStretch();
    main->addLayout(styles);

    lblMuestra = new QLabel(QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMm"), top);
    lblMuestra->setObjectName(QStringLiteral("lblMuestra"));
    lblMuestra->setFrameShape(QFrame::StyledPanel);
    lblMuestra->setAlignment(Qt::AlignCenter);
    lblMuestra->setMinimumHeight(ui::twips(900));
    main->addWidget(lblMuestra, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setToolTip(QStringLiteral("Aceptar la fuente (F6)"));
    auto* cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), top);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setToolTip(QStringLiteral("Salir sin cambiar la fuente (Esc)"));
    buttons->addWidget(cmdAceptar);
    buttons->addWidget(cmdCancelar);
    main->addLayout(buttons);

    // A face chosen in the list (by the user or from code).
    QObject::connect(cmbTipo, &QComboBox::currentIndexChanged, top, [this](int index) {
        // The index is -1 when the selection is cleared; the name already in Fuente_Elegida then
        // stays.
        if (index < 0) return;
        Basico::Fuente_Elegida.Nombre = cmbTipo->itemText(index);
        Refresca_Fuente();
    });
    QObject::connect(txtTamano, &QLineEdit::textChanged, top, [this](const QString& text) {
        Basico::Fuente_Elegida.Tamano = Basico::Val(text);
        Refresca_Fuente();
    });
    QObject::connect(chNegrita, &QCheckBox::toggled, top, [this](bool on) {
        Basico::Fuente_Elegida.Negrita = on;
        Refresca_Fuente();
    });
    QObject::connect(chCursiva, &QCheckBox::toggled, top, [this](bool on) {
        Basico::Fuente_Elegida.Cursiva = on;
        Refresca_Fuente();
    });
    QObject::connect(chSubrayada, &QCheckBox::toggled, top, [this](bool on) {
        Basico::Fuente_Elegida.Subrayada = on;
        Refresca_Fuente();
    });
    QObject::connect(cmdAceptar, &QPushButton::clicked, top, [this] { Acepta_Fuente(); });
    QObject::connect(cmdCancelar, &QPushButton::clicked, top, [this] { Cancela_Fuente(); });
}

void FrmFuente::Load() {
    // The flag outlives a closed window, so without this reset an earlier accept would turn a
    // later cancel into an accept.
    boAceptado = false;
    Carga_Fuentes();
}

void FrmFuente::Carga_Fuentes() {
    // Qt makes the first item added to an empty combo box current. With signals on, that would
    // overwrite Fuente_Elegida.Nombre, which Elige_Fuente fills before the window loads.
    const QSignalBlocker quiet(cmbTipo);
    cmbTipo->clear();
    // Faces of the Western (Latin) character set, one entry per family.
    const QStringList faces = QFontDatabase::families(QFontDatabase::Latin);
    for (const QString& face : faces) Basico::Agrega_Fuente_Enumerada(cmbTipo, face);
    Ordena_Fuentes();
}

void FrmFuente::Ordena_Fuentes() {
    // Needed when the sort is called alone. Under Carga_Fuentes this inner blocker restores the
    // blocked state it found, so the outer one stays in force.
    const QSignalBlocker quiet(cmbTipo);
    QStringList names;
    names.reserve(cmbTipo->count());
    for (int i = 0; i < cmbTipo->count(); ++i) names.append(cmbTipo->itemText(i));
    // By UTF-16 code units: "Zeta" before "arial".
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    cmbTipo->clear();
    cmbTipo->addItems(names);
    cmbTipo->setCurrentIndex(-1);   // nothing chosen until a face is selected
}

// Starts from the font the label already has, so an empty name or a size out of range keeps what
// was shown before. Typing 600 into an empty box shows 6, then 60, and stays at 60, while
// Fuente_Elegida.Tamano holds 600.
void FrmFuente::Refresca_Fuente() {
    if (!lblMuestra) return;
    const Basico::Fuente& f = Basico::Fuente_Elegida;
    QFont font = lblMuestra->font();
    if (!f.Nombre.isEmpty()) font.setFamily(f.Nombre);
    if (f.Tamano > 0 && f.Tamano <= 500) font.setPointSizeF(f.Tamano);   // other sizes are not taken
    font.setUnderline(f.Subrayada);
    font.setBold(f.Negrita);
    font.setItalic(f.Cursiva);
    lblMuestra->setFont(font);
}

// Reads the controls again instead of relying on the handlers; with no face selected the name
// becomes empty. boAceptado must be set before Close, because Elige_Fuente looks at it once
// ShowModal returns.
void FrmFuente::Acepta_Fuente() {
    Basico::Fuente& f = Basico::Fuente_Elegida;
    f.Nombre = cmbTipo->currentIndex() < 0 ? QString() : cmbTipo->currentText();
    f.Tamano = Basico::Val(txtTamano->text());
    f.Negrita = chNegrita->isChecked();
    f.Cursiva = chCursiva->isChecked();
    f.Subrayada = chSubrayada->isChecked();
    boAceptado = true;
    Close();
}

// Edits made so far stay in Fuente_Elegida; the caller gets its own font back because boAceptado
// is still false.
void FrmFuente::Cancela_Fuente() { Close(); }

bool FrmFuente::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key; accepting is left to its release, in KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmFuente::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Fuente(); }, true);
}

namespace Basico {

Fuente Elige_Fuente(const Fuente& fuente) {
    // Copied whole before the window is touched. `fuente` has to be a different object from
    // Fuente_Elegida, since the handlers edit the latter and a cancel returns the former.
    Fuente_Elegida = fuente;
    FrmFuente& w = frmFuente();
    Centra_Formulario(w);   // touching the window loads it
    Selecciona_Fuente(w.Ctl<QComboBox>(QStringLiteral("cmbTipo")), fuente);
    if (auto* size = w.Ctl<QLineEdit>(QStringLiteral("txtTamano")))
        size->setText(QString::number(fuente.Tamano));
    // setChecked runs the handlers as a click would. A box already in the wanted state emits
    // nothing, and Fuente_Elegida is still right because it was copied whole at the start.
    const struct { const char* name; bool on; } boxes[] = {
        {"chNegrita", fuente.Negrita}, {"chCursiva", fuente.Cursiva}, {"chSubrayada", fuente.Subrayada}};
    for (const auto& b : boxes)
        if (auto* box = w.Ctl<QCheckBox>(QLatin1String(b.name))) box->setChecked(b.on);
    w.ShowModal();
    return w.boAceptado ? Fuente_Elegida : fuente;
}

}  // namespace Basico
