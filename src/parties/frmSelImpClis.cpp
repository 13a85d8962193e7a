// The printed client (or technician) list: the column choice, its settings
// file and the printing of the locator's rows in bands of columns.

#include "parties/frmSelImpClis.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "platform/print/Eleccion.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmSelImpClis, frmSelImpClis)

namespace {

const QList<Basico::Columna_Listado> kSelImpClisColumnas = {
    {"Nombre", "Nombre", 3500, "Nombre", true},
    {"N.i.F. / C.I.F.", "Dni", 1500, "Dni", false},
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

QString SelImpClisIni() { return Basico::Ruta_Fichero(QStringLiteral("SelImpClis.Ini")); }


}  // namespace

FrmSelImpClis::FrmSelImpClis() : ui::Form(QStringLiteral("frmSelImpClis"), false) {}

void FrmSelImpClis::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión de Clientes"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSizeF(9);
    bold.setBold(true);
    auto* label = new QLabel(QStringLiteral("Por favor, seleccione los campos que desea imprimir:"), top);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(bold);
    label->setWordWrap(true);
    ui::Place(label, 120, 60, 4455, 495);
    ch.clear();
    for (int i = 0; i < 11; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kSelImpClisColumnas[i].caption), top);
        box->setObjectName(QStringLiteral("ch_%1").arg(i));
        ui::Place(box, 480, 600 + i * 360, 4455, 255);
        ch << box;
    }
    auto* command6 = new QPushButton(QStringLiteral("Imprimir"), top);
    command6->setObjectName(QStringLiteral("Command6"));
    command6->setFont(bold);
    ui::Place(command6, 120, 4560, 1590, 510);
    auto* command5 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command5->setObjectName(QStringLiteral("Command5"));
    command5->setFont(bold);
    ui::Place(command5, 1800, 4560, 1590, 510);
    QObject::connect(command6, &QPushButton::clicked, top, [this] {
        Graba_Seleccion();
        Imprime_Listado();
        Close();
    });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(4815, 5190);
}

void FrmSelImpClis::Load() {
    Basico::Lee_Seleccion_Listado(SelImpClisIni(), ch);
    ch[10]->setChecked(false);   // the e-mail column is asked for each time
    Basico::Centra_Formulario(*this);
}

void FrmSelImpClis::Graba_Seleccion() {
    Basico::Graba_Seleccion_Listado(SelImpClisIni(), ch);
}

void FrmSelImpClis::Imprime(ui::Grid& grid, const QString& tabla, const QString& cabecera, int numParametros) {
    oGrid = &grid;
    Tabla = tabla;
    Cabecera = cabecera;
    Num_Parametros = numParametros;
    ShowModal();
    oGrid = nullptr;
}

void FrmSelImpClis::Imprime_Listado() {
    Widget();
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    if (!oGrid || oGrid->Rows() < 1) return;

    // Only the two tables the openers name.
    const QString tabla = Tabla.compare(QStringLiteral("Vendedores"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("Vendedores")
                              : QStringLiteral("Clientes");
    Basico::Imprime_Listado_Bandas(*oGrid, tabla, QStringLiteral("Codigo"), kSelImpClisColumnas, ch, Cabecera,
                                   Num_Parametros);
}

bool FrmSelImpClis::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape) return false;
    ArmKey(key);
    return true;
}

bool FrmSelImpClis::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}
