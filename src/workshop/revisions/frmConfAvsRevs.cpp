/*
 * Keeps the alert settings in a small text file and lets the user edit them in a window. No value
 * is cached in the form, so a saved change counts from the next read of the file. Whether the file
 * exists decides between defaults and stored values, for the readers and for Lee_Configuracion
 * alike. In the window, control runs from Entrar to Lee_Configuracion, then from the accept button
 * or F6 through Valida_Datos to Graba_Configuracion, which closes the window after a successful
 * write.
 */
#include "workshop/revisions/frmConfAvsRevs.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "workshop/AparatoServicios.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

GARVENDO_FORM_IMPL(FrmConfAvsRevs, frmConfAvsRevs)

namespace {

QString ConfAvsFichero() { return Basico::Ruta_Fichero(QStringLiteral("Avs_Revs.ini")); }

// The lines of the file; false when it does not exist. A file that cannot be
// read gives no lines (every value 0).
bool ConfAvsLineas(QStringList& lineas) {
    lineas.clear();
    const QString path = ConfAvsFichero();
    if (!files::Exists(path)) return false;
    if (!files::ReadLines(path, lineas)) lineas.clear();
    return true;
}

// A line past the end counts as 0, so the callers need no length check: with only two lines in the
// file, index 2 gives 0 and Muestra_Alerta answers false.
double ConfAvsValor(const QStringList& lineas, int i) { return i < lineas.size() ? Basico::Val(lineas[i].trimmed()) : 0; }

}  // namespace

FrmConfAvsRevs::FrmConfAvsRevs() : ui::Form(QStringLiteral("frmConfAvsRevs"), true) {}

// ------------------------------------------------------------------ readers

long FrmConfAvsRevs::Periodo_Revision() { return aparatos::Periodo_Revision(); }

// Rounds to a whole number, halves going to the even neighbour under the default rounding mode:
// 1000.5 gives 1000 and 1001.5 gives 1002.
long FrmConfAvsRevs::Kms_Revision() {
    QStringList l;
    if (!ConfAvsLineas(l)) return 1000;
    // A damaged file's huge number counts as the most a kilometre column holds.
    const double kms = std::nearbyint(ConfAvsValor(l, 1));
    // This test has to come before the clamp: std::clamp lets a NaN through, and converting one to
    // long is undefined. An infinite value also ends as 0 here, not at the limit.
    if (!std::isfinite(kms)) return 0;
    return long(std::clamp(kms, -2147483647.0, 2147483647.0));
}

bool FrmConfAvsRevs::Muestra_Alerta() {
    QStringList l;
    if (!ConfAvsLineas(l)) return true;
    return ConfAvsValor(l, 2) == 1;
}

// Stores valor as given; Muestra_Alerta takes only 1 as yes. Padding to two lines makes l[0] and
// l[1] valid for a shorter file. Three lines are written, so anything after the third is dropped.
bool FrmConfAvsRevs::Graba_Muestra_Alerta(int valor) {
    QStringList l;
    if (!ConfAvsLineas(l)) return true;   // no file: the alerts keep opening by default
    while (l.size() < 2) l << QString();
    // Written whole and renamed into place: the first two lines as they were.
    return files::WriteLines(ConfAvsFichero(), {l[0], l[1], files::NumberItem(valor)});
}

// ------------------------------------------------------------------ the window

void FrmConfAvsRevs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configurar avisos de revisiones e ITV's"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto* resalte = Basico::Filtro_Resalte(top);
    auto etiqueta = [&](const QString& nombre, const QString& texto, int left, int topT, int width) {
        auto* l = new QLabel(texto, top);
        l->setObjectName(nombre);
        l->setFont(letra);
        ui::Place(l, left, topT, width, 285);
        return l;
    };
    auto caja = [&](const QString& nombre, int left, int topT) {
        auto* e = new QLineEdit(top);
        e->setObjectName(nombre);
        // Nine characters keep the largest entry at 999999999, below the limit that Kms_Revision
        // clamps to.
        e->setMaxLength(9);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(resalte);
        ui::Place(e, left, topT, 900, 315);
        return e;
    };
    etiqueta(QStringLiteral("Label1"), QStringLiteral("Mostrar revisiones e ITV's para los próximos"), 120, 180, 4200);
    txtDias = caja(QStringLiteral("txtDias"), 4380, 150);
    etiqueta(QStringLiteral("Label1b"), QStringLiteral("días"), 5340, 180, 600);
    etiqueta(QStringLiteral("Label2"), QStringLiteral("o cuando falten para la revisión"), 120, 600, 4200);
    txtKms = caja(QStringLiteral("txtKms"), 4380, 570);
    etiqueta(QStringLiteral("Label2b"), QStringLiteral("kms."), 5340, 600, 600);
    chAviso = new QCheckBox(QStringLiteral("Mostrar avisos de revisiones al entrar en el programa."), top);
    chAviso->setObjectName(QStringLiteral("chAviso"));
    chAviso->setFont(letra);
    ui::Place(chAviso, 120, 1080, 5800, 300);
    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setFont(letra);
    ui::Place(cmdOk, 2760, 1560, 1560, 600);
    auto* Command7 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFont(letra);
    ui::Place(Command7, 4440, 1560, 1560, 600);
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] {
        if (Valida_Datos()) Graba_Configuracion();
    });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(txtDias, txtKms);
    QWidget::setTabOrder(txtKms, chAviso);
    SetSize(6120, 2280);
}

// The control pointers are null until Build has run, hence the check after Widget(). It is
// repeated after Show() because the window may have been closed by then. The boxes are refilled at
// each entry, so earlier unsaved edits do not come back.
void FrmConfAvsRevs::Entrar() {
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    Show();
    if (!IsLoaded()) return;
    Lee_Configuracion();
    txtDias->setFocus();
}

// The values used without a file must stay equal to the readers' defaults, or the window would
// show something other than what Kms_Revision and Muestra_Alerta answer.
void FrmConfAvsRevs::Lee_Configuracion() {
    QStringList l;
    if (!ConfAvsLineas(l)) {
        txtDias->setText(QStringLiteral("30"));
        txtKms->setText(QStringLiteral("1000"));
        chAviso->setChecked(true);
        return;
    }
    txtDias->setText(Basico::Numero_SQL(ConfAvsValor(l, 0)));
    txtKms->setText(Basico::Numero_SQL(ConfAvsValor(l, 1)));
    chAviso->setChecked(std::nearbyint(ConfAvsValor(l, 2)) == 1);
}

bool FrmConfAvsRevs::Valida_Datos() {
    auto valida = [this](QLineEdit* caja, const QString& mensaje) {
        const QString t = caja->text().trimmed();
        // Digits alone are not enough, since 0 is refused too: "30" passes, "0" fails the second
        // test and "1.5" the first.
        if (Basico::Son_Digitos(t) && Basico::Val(t) >= 1) return true;
        ui::MsgBox(mensaje, ui::vbExclamation, QStringLiteral("Atención"));
        // The message box runs its own event loop, so the window can be gone when it returns.
        if (IsLoaded()) caja->setFocus();
        return false;
    };
    if (!valida(txtDias, QStringLiteral("Los días introducidos no son válidos."))) return false;
    // The margin is a whole number of kilometres ("1.500" with its
    // thousands point is one thousand five hundred).
    qint64 kms = 0;
    if (Basico::Lee_Kilometros(txtKms->text(), kms) && kms >= 1) return true;
    ui::MsgBox(QStringLiteral("Los kilómetros introducidos no son válidos."), ui::vbExclamation, QStringLiteral("Atención"));
    if (IsLoaded()) txtKms->setFocus();
    return false;
}

bool FrmConfAvsRevs::Graba_Configuracion() {
    // The kilometres go in as the number they read as, so that the readers
    // of the file take them as typed ("1.500" is 1500, not 1.5).
    qint64 kms = 0;
    // Text that does not read as kilometres would be written as typed, so Valida_Datos has to run
    // first, as both callers here do.
    const QString textoKms = Basico::Lee_Kilometros(txtKms->text(), kms) ? QString::number(kms) : txtKms->text();
    if (!files::WriteLines(ConfAvsFichero(), {txtDias->text(), textoKms, files::NumberItem(chAviso->isChecked() ? 1 : 0)})) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de los avisos; queda como estaba."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }
    Close();
    return true;
}

bool FrmConfAvsRevs::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_F6;
}

// Acts on the release of the key that KeyPress armed, with F6 taking the same path as the accept
// button.
bool FrmConfAvsRevs::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] {
        if (Valida_Datos()) Graba_Configuracion();
    }, false);
}
