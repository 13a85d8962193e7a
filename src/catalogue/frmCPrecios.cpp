// The price calculator of the article card.

#include "catalogue/frmCPrecios.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/MonedaActiva.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

GARVENDO_FORM_IMPL(FrmCPrecios, frmCPrecios)

namespace {

const char* const kCPreciosFichero = "CPrecios.ini";

// Rule i (code i + 1): option, box, Corrector and Opcion of the card's service.
struct CPreciosRegla {
    // Both names go to setObjectName in Build; caption becomes the text of the radio button.
    const char* opcion;
    const char* caja;
    const char* caption;
    // Passed unchanged to ActualizaPrecios: 1 stands for the sale price, -1 for the purchase price
    // and 0 for both.
    int corrector;
    // 1 raises a price by the percentage; 0 sets it as a margin over the purchase price, which
    // only the last rule does.
    int opcionCalculo;
};
// The order is part of the saved format, because CPrecios.ini holds the index plus one. Moving a
// row would make an existing file select another rule; op and txt use the same index.
const CPreciosRegla kCPreciosReglas[4] = {
    {"opPVP", "txtPVP", "Incrementar el precio de venta en un", 1, 1},
    {"opCompra", "txtCompra", "Incrementar el precio de compra en un", -1, 1},
    {"opPVPCompra", "txtPVPCompra", "Incrementar tanto el precio de venta como el de compra en un", 0, 1},
    {"opMargen", "txtMargen", "Fijar el precio de venta con un margen sobre el de compra del:", 1, 0},
};

}  // namespace

FrmCPrecios::FrmCPrecios() : ui::Form(QStringLiteral("frmCPrecios"), false) {}

void FrmCPrecios::Build(QWidget* top) {
    SetCaption(QStringLiteral("Calcula Precios"));
    QFont bold = top->font();
    bold.setBold(true);
    for (int i = 0; i < 4; ++i) {
        const CPreciosRegla& r = kCPreciosReglas[i];
        op[i] = new QRadioButton(QString::fromUtf8(r.caption), top);
        op[i]->setObjectName(QLatin1String(r.opcion));
        op[i]->setFont(bold);
        ui::Place(op[i], 240, 240 + i * 600, 6400, 375);
        txt[i] = new QLineEdit(top);
        txt[i]->setObjectName(QLatin1String(r.caja));
        txt[i]->setAlignment(Qt::AlignRight);
        txt[i]->setMaxLength(12);
        ui::Place(txt[i], 6720, 240 + i * 600, 1095, 375);
        auto* pct = new QLabel(QStringLiteral("%"), top);
        ui::Place(pct, 7900, 270 + i * 600, 255, 300);
        // Typing a percentage picks its rule.
        QObject::connect(txt[i], &QLineEdit::textEdited, top, [this, i] { op[i]->setChecked(true); });
    }
    op[3]->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Aplicar el cálculo a los precios de la ficha (F6)"));
    ui::Place(ok, 2400, 2760, 1590, 570);
    cmdOk = ok;
    auto* cancel = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    cancel->setObjectName(QStringLiteral("Command7"));
    cancel->setToolTip(QStringLiteral("Salir sin cambiar los precios (Esc)"));
    ui::Place(cancel, 4320, 2760, 1590, 570);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Aplica_Calculo(); });
    QObject::connect(cancel, &QPushButton::clicked, top, [this] { Close(); });
    SetClientSize(8400, 3540);
}

// op and txt are null until Build has run, so Widget() has to come before Lee_Ultimo_Calculo,
// which writes to them.
void FrmCPrecios::Entrar() {
    Widget();
    Basico::Centra_Formulario(*this);
    Lee_Ultimo_Calculo();
    ShowModal();
}

void FrmCPrecios::Lee_Ultimo_Calculo() {
    QStringList lines;
    // With no file or an empty one the current choice stays, which after Build is the margin rule.
    if (!files::ReadLines(Basico::Ruta_Fichero(QLatin1String(kCPreciosFichero)), lines) || lines.isEmpty()) return;
    const double codigo = Basico::Val(lines[0].trimmed());
    // The exact comparison also refuses fractions such as 2.5 before the cast to int. A stored " 2
    // " gives index 1, the purchase price rule.
    if (codigo != 1 && codigo != 2 && codigo != 3 && codigo != 4) return;
    const int i = int(codigo) - 1;
    op[i]->setChecked(true);
    // A file with a single line gives an empty string here, not an index error.
    const float porcentaje = float(Basico::Val(lines.value(1).trimmed()));
    txt[i]->setText(Basico::Numero_SQL(double(porcentaje)));
}

void FrmCPrecios::Activate() {
    if (cmdOk) cmdOk->setFocus();
}

void FrmCPrecios::Aplica_Calculo() {
    // The margin rule is the fallback when no option is checked.
    int regla = 3;
    for (int i = 0; i < 4; ++i)
        if (op[i]->isChecked()) {
            regla = i;
            break;
        }
    // A typed percentage takes the decimal comma, as every typed amount does;
    // one that is no number is said, and no price changes.
    double porcentaje = 0;
    // The check stands before the write and before Close, so a refused entry leaves the dialog
    // open and the saved rule as it was.
    if (!Basico::Importe_Caja(txt[regla], QStringLiteral("El porcentaje"), porcentaje)) return;
    QString texto = Basico::Formato_Moneda(porcentaje);
    if (texto.isNull()) texto = Basico::Numero_SQL(porcentaje);
    // The code is written with a blank on each side, " 4 " for the margin rule; Lee_Ultimo_Calculo
    // trims it.
    files::WriteLines(Basico::Ruta_Fichero(QLatin1String(kCPreciosFichero)),
                      {QStringLiteral(" %1 ").arg(regla + 1), texto});
    const CPreciosRegla& r = kCPreciosReglas[regla];
    // r points into the constant table and porcentaje is a local, so both are still valid after
    // Close. Raising the purchase price by 10 ends in ActualizaPrecios(-1, 1, 10).
    Close();
    frmArts().ActualizaPrecios(r.corrector, r.opcionCalculo, porcentaje);
}

// The press only arms the key; the dialog acts in KeyUp. Other keys return false and keep their
// usual effect, such as typing in a box.
bool FrmCPrecios::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape && key != Qt::Key_F6 && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    ArmKey(key);
    return true;
}

bool FrmCPrecios::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aplica_Calculo(); }, true);
}
