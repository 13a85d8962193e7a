// The printed-list selectors' shared window: the column choice, its settings
// file and the printing of the locator's rows in bands of columns.

#include "parties/frmSelImp.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <utility>

// Turns the Diseno handed over by a derived selector into a window, and carries the ticks in ch to
// the settings file and the printed list. Load sets the boxes from the file. Imprimir stores the
// ticks, prints and closes, while Salir and Escape close without storing. Printing reads oGrid,
// Cabecera and Num_Parametros, so the caller sets them beforehand; the table, key and columns come
// from the derived class's virtual methods.
FrmSelImpBase::FrmSelImpBase(const QString& name, Diseno diseno)
    : ui::Form(name, false), diseno_(std::move(diseno)) {}

void FrmSelImpBase::Build(QWidget* top) {
    SetCaption(diseno_.caption);
    if (diseno_.fondo >= 0) {
        top->setAutoFillBackground(true);
        QPalette fondo = top->palette();
        fondo.setColor(QPalette::Window, ui::VbColor(diseno_.fondo));
        top->setPalette(fondo);
    }
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(9);
    bold.setBold(true);
    auto* label = new QLabel(QStringLiteral("Por favor, seleccione los campos que desea imprimir:"), top);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(bold);
    if (diseno_.etiquetaPartida) label->setWordWrap(true);
    const QRect& e = diseno_.etiqueta;
    ui::Place(label, e.x(), e.y(), e.width(), e.height());
    ch.clear();
    // Box i stands for columnas[i] and is appended at ch[i], so the order must stay the same. The
    // design has to supply eleven columns and a casilla function, as both are used here
    // unconditionally.
    for (int i = 0; i < 11; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(diseno_.columnas[i].caption), top);
        box->setObjectName(QStringLiteral("ch_%1").arg(i));
        const QPoint at = diseno_.casilla(i);
        ui::Place(box, at.x(), at.y(), diseno_.anchoCasilla, diseno_.altoCasilla);
        if (!diseno_.fuenteCasillas.isEmpty()) {
            QFont f(diseno_.fuenteCasillas);
            f.setPointSizeF(9);
            f.setBold(true);
            box->setFont(f);
        }
        ch << box;
    }
    auto* command6 = new QPushButton(QStringLiteral("Imprimir"), top);
    command6->setObjectName(QStringLiteral("Command6"));
    command6->setFont(bold);
    ui::Place(command6, diseno_.imprimir.x(), diseno_.imprimir.y(), 1590, 510);
    auto* command5 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command5->setObjectName(QStringLiteral("Command5"));
    command5->setFont(bold);
    ui::Place(command5, diseno_.salir.x(), diseno_.salir.y(), 1590, 510);
    // Storing comes first, so the choice is kept even when there are no rows and Imprime_Listado
    // returns early.
    QObject::connect(command6, &QPushButton::clicked, top, [this] {
        Graba_Seleccion();
        Imprime_Listado();
        Close();
    });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(diseno_.ancho, diseno_.alto);
}

void FrmSelImpBase::Load() {
    Basico::Lee_Seleccion_Listado(Basico::Ruta_Fichero(diseno_.ini), ch);
    // Runs after the file is read, so it overrides a stored tick for column 10.
    if (diseno_.emailCadaVez) ch[10]->setChecked(false);
    Basico::Centra_Formulario(*this);
}

void FrmSelImpBase::Graba_Seleccion() {
    Basico::Graba_Seleccion_Listado(Basico::Ruta_Fichero(diseno_.ini), ch);
}

void FrmSelImpBase::Imprime_Listado() {
    // The boxes in ch exist only once Build has run, hence this call before they are used, as in
    // Ch.
    Widget();
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    // With no grid or no rows nothing is printed, though the printer has already been set up.
    if (!oGrid || oGrid->Rows() < 1) return;
    Basico::Imprime_Listado_Bandas(*oGrid, Tabla_Listado(), Clave_Listado(), Columnas_Listado(), ch, Cabecera,
                                   Num_Parametros);
}

bool FrmSelImpBase::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape) return false;
    ArmKey(key);
    return true;
}

bool FrmSelImpBase::KeyUp(int key, Qt::KeyboardModifiers) {
    // Closing waits for the release of an Escape armed in KeyPress, so a release without its own
    // press here is ignored.
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}
