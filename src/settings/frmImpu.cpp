/*
 * Edits two tax names, their rates and a withholding percentage, and saves them as a small text
 * file. Load refreshes the module state in Basico from the file and copies it into the boxes.
 * Aceptar checks the three percentages, then writes the file and closes; it does not assign the
 * Basico variables itself, which pick up the new values when LoadTaxFile next runs.
 */
#include "settings/frmImpu.h"

#include "common/Basico.h"
#include "data/ValoresDefecto.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmImpu, frmImpu)

namespace {

// A rate as the file keeps it: general number form with "." decimals.
QString RateText(double v) { return QString::number(v, 'g', 15).replace(u',', u'.'); }

// A typed percentage, read as every amount box is read (Basico::Lee_Importe):
// a number from 0 to 100, "5,2" and "5.2" alike; blank is none.
bool ParsePercent(const QString& typed, double& value) {
    // Both limits are allowed, so 0 and 100 pass. The value may already have been overwritten when
    // the result is false, so callers must use it only on true.
    return Basico::Lee_Importe(typed, value) == Basico::Lectura_Importe::Valido && value >= 0 && value <= 100;
}

}  // namespace

FrmImpu::FrmImpu() : ui::Form(QStringLiteral("frmImpu"), false) {}

void FrmImpu::Entrar() { ShowModal(); }

void FrmImpu::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impuestos"));
    auto* main = new QVBoxLayout(top);

    // The two edit pointers are taken by reference because the lambda creates the widgets and
    // stores them in the form's members, which Load and Aceptar use later.
    auto taxFrame = [&](const QString& caption, const QString& frameName, QLineEdit*& name,
                        const QString& nameCtl, QLineEdit*& rate, const QString& rateCtl) {
        auto* frame = new QGroupBox(caption, top);
        frame->setObjectName(frameName);
        auto* grid = new QGridLayout(frame);
        name = new QLineEdit(frame);
        name->setObjectName(nameCtl);
        name->setMaxLength(30);
        rate = new QLineEdit(frame);
        rate->setObjectName(rateCtl);
        grid->addWidget(new QLabel(QStringLiteral("Nombre:"), frame), 0, 0);
        grid->addWidget(name, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Tasa(%):"), frame), 1, 0);
        grid->addWidget(rate, 1, 1);
        main->addWidget(frame);
    };
    taxFrame(QStringLiteral("Impuesto 1"), QStringLiteral("Frame1"), txtNombreImp1,
             QStringLiteral("txtNombreImp1"), txtTasaImp1, QStringLiteral("txtTasaImp1"));
    taxFrame(QStringLiteral("Impuesto 2"), QStringLiteral("Frame2"), txtNombreImp2,
             QStringLiteral("txtNombreImp2"), txtTasaImp2, QStringLiteral("txtTasaImp2"));

    auto* retRow = new QHBoxLayout();
    retRow->addWidget(new QLabel(QStringLiteral("Retención IRPF:"), top));
    txtRet = new QLineEdit(top);
    txtRet->setObjectName(QStringLiteral("txtRet"));
    retRow->addWidget(txtRet);
    main->addLayout(retRow);
    auto* note = new QLabel(
        QStringLiteral("0, en caso de no haber retención sobre las facturas o 2º impuesto."), top);
    note->setWordWrap(true);
    main->addWidget(note);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setToolTip(QStringLiteral("Aceptar (F6)"));
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), top);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setToolTip(QStringLiteral("Cancelar (Esc)"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Aceptar(); });
    // Cancelling writes nothing to the file, although Load has already refreshed the module state
    // from it.
    QObject::connect(cancel, &QPushButton::clicked, top, [this] { Close(); });

    SetSize(4800, 4200);
}

void FrmImpu::Load() {
    ui::WaitCursor wait;
    // The file's items go straight into the module state; a missing file or
    // missing items leave the state, and so the boxes, as they were.
    Basico::LoadTaxFile();
    // Both arrays are read from index 1, so the index matches the tax number on screen.
    txtNombreImp1->setText(Basico::Nombres_Impuesto[1]);
    txtTasaImp1->setText(RateText(Basico::Tasas_Impuesto[1]));
    txtNombreImp2->setText(Basico::Nombres_Impuesto[2]);
    txtTasaImp2->setText(RateText(Basico::Tasas_Impuesto[2]));
    txtRet->setText(RateText(Basico::Retencion));
}

bool FrmImpu::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // These keys are reported as handled on the press, while the action itself waits for the
    // release in KeyUp. Other keys go on to the focused box.
    return key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool FrmImpu::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aceptar(); }, true);
}

// Checks all three percentages before writing, so the file never receives a mix of checked and
// refused values. The first one refused gets the message and the focus, and the window stays open.
void FrmImpu::Aceptar() {
    struct Rate { QLineEdit* box; const char* what; double value; };
    // The order here fixes the indexes used when writing: 0 and 1 are the tax rates, 2 is the
    // withholding.
    Rate rates[] = {{txtTasaImp1, "La tasa del impuesto 1", 0},
                    {txtTasaImp2, "La tasa del impuesto 2", 0},
                    {txtRet, "La retención", 0}};
    for (Rate& r : rates) {
        if (!ParsePercent(r.box->text(), r.value)) {
            ui::MsgBox(QString::fromUtf8(r.what) +
                           QStringLiteral(" debe ser un número entre 0 y 100 (por ejemplo 21 o 5,2)."),
                       ui::vbExclamation, QStringLiteral("Atención"));
            r.box->setFocus();
            r.box->selectAll();
            return;
        }
    }

    // Rates go with "." so that a decimal comma never splits an item;
    // names holding a comma or a quote are quoted.
    files::ItemWriter out;
    // The items go out in a fixed order: name 1, rate 1, name 2, rate 2, withholding. The rates
    // come from the parsed numbers and not from the typed text, so "5,2" is written as 5.2 and
    // "21,0" as 21.
    out.Text(txtNombreImp1->text());
    out.Line(RateText(rates[0].value));
    out.Text(txtNombreImp2->text());
    out.Line(RateText(rates[1].value));
    out.Line(RateText(rates[2].value));
    if (!out.Save(Basico::Ruta_Fichero(QString::fromLatin1(Basico::TaxFileName)))) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar el fichero de impuestos (asat.ini)."),
                   ui::vbCritical, QStringLiteral("Atención"));
        // Returning before Close keeps the typed values on screen, so the user can try again.
        return;
    }
    Close();
}
