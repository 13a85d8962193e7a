// The printed supplier list: the column choice, its settings file and the
// printing of the locator's suppliers in bands of columns.

#include "parties/frmSelImpProvs.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "platform/print/Printer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/print/Eleccion.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmSelImpProvs, frmSelImpProvs)

namespace {

const QList<Basico::Columna_Listado> kSelImpProvsColumnas = {
    {"Nombre", "Nombre", 3500, "Proveedor", true},
    {"N.i.F. / C.I.F.", "Dni", 2000, "Cif", false},
    {"Calle", "Calle", 3500, "Calle", true},
    {"Población", "Población", 2000, "Población", false},
    {"Provincia", "Provincia", 2000, "Provincia", false},
    {"C. Postal", "CPostal", 1500, "CPostal", false},
    {"Tfno. 1", "Tfno1", 2000, "Tfno1", false},
    {"Tfno. 2", "Tfno2", 2000, "Tfno2", false},
    {"Móvil", "Movil", 2000, "Movil", false},
    {"Fax", "Fax", 2000, "Fax", false},
    {"E. mail", "EMail", 2000, "EMail", false},
};

QString SelImpProvsIni() { return Basico::Ruta_Fichero(QStringLiteral("SelImpProvs.Ini")); }


}  // namespace

FrmSelImpProvs::FrmSelImpProvs() : ui::Form(QStringLiteral("frmSelImpProvs"), false) {}

void FrmSelImpProvs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión de Proveedores"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(9);
    bold.setBold(true);
    auto* label = new QLabel(QStringLiteral("Por favor, seleccione los campos que desea imprimir:"), top);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(bold);
    ui::Place(label, 240, 120, 5400, 300);
    ch.clear();
    for (int i = 0; i < 11; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kSelImpProvsColumnas[i].caption), top);
        box->setObjectName(QStringLiteral("ch_%1").arg(i));
        ui::Place(box, i < 6 ? 480 : 3120, 540 + (i % 6) * 360, 2400, 300);
        ch << box;
    }
    auto* command6 = new QPushButton(QStringLiteral("Imprimir"), top);
    command6->setObjectName(QStringLiteral("Command6"));
    command6->setFont(bold);
    ui::Place(command6, 1200, 2820, 1590, 510);
    auto* command5 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command5->setObjectName(QStringLiteral("Command5"));
    command5->setFont(bold);
    ui::Place(command5, 3000, 2820, 1590, 510);
    QObject::connect(command6, &QPushButton::clicked, top, [this] {
        Graba_Seleccion();
        Imprime_Listado();
        Close();
    });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(5880, 3600);
}

void FrmSelImpProvs::Load() {
    Basico::Lee_Seleccion_Listado(SelImpProvsIni(), ch);
    Basico::Centra_Formulario(*this);
}

void FrmSelImpProvs::Graba_Seleccion() {
    Basico::Graba_Seleccion_Listado(SelImpProvsIni(), ch);
}

void FrmSelImpProvs::Imprime_Listado() {
    Widget();
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    if (!oGrid || oGrid->Rows() < 1) return;

    Basico::Imprime_Listado_Bandas(*oGrid, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"),
                                   kSelImpProvsColumnas, ch, Cabecera, Num_Parametros);
}

bool FrmSelImpProvs::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape) return false;
    ArmKey(key);
    return true;
}

bool FrmSelImpProvs::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}
