/*
 * Keeps the model names of each vehicle make in Ventas.mdb. Entrar opens the window with the model
 * controls off and the makes listed; Elige_Marca turns them on and loads that make's models.
 * Adding goes from Introduce_Modelo through Valida_Modelo to Anade_Modelo, deleting from
 * Borra_Modelo to Elimina_Modelo, and the last step of both paths reads the list again from the
 * database. The make shown in the combo box is the shared state: loading, adding and deleting read
 * it at the moment they run.
 */
#include "usedvehicles/frmGestModelos.h"

#include "common/Basico.h"
#include "common/frmCor.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmGestModelos, frmGestModelos)

namespace frmgestmodelos_cpp {

// Enter typed in the model box adds the model.
class GestModelosEnter : public QObject {
public:
    GestModelosEnter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        // The main Enter key and the one on the number pad have separate codes, so both are
        // tested. Other keys return false and go on to the box.
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        f_();
        return true;
    }
private:
    std::function<void()> f_;
};

}  // namespace frmgestmodelos_cpp

using namespace frmgestmodelos_cpp;

FrmGestModelos::FrmGestModelos() : ui::Form(QStringLiteral("frmGestModelos"), true) {}

void FrmGestModelos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Gestión de modelos"));
    SetClientSize(6240, 3720);
    SetMaxButton(false);
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    top->setFont(tahoma);
    QObject* resalte = Basico::Filtro_Resalte(top);

    auto* label1 = new QLabel(QStringLiteral("&Marca:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    ui::Place(label1, 120, 120, 950, 375);
    cmbMarca = new QComboBox(top);
    cmbMarca->setObjectName(QStringLiteral("cmbMarca"));
    cmbMarca->installEventFilter(resalte);
    ui::Place(cmbMarca, 1080, 120, 3375, 360);
    label1->setBuddy(cmbMarca);
    Label2 = new QLabel(QStringLiteral("M&odelo:"), top);
    Label2->setObjectName(QStringLiteral("Label2"));
    ui::Place(Label2, 120, 600, 950, 375);
    txtModelo = new QLineEdit(top);
    txtModelo->setObjectName(QStringLiteral("txtModelo"));
    // The width of Modelos.nombre: a longer model is never typed.
    txtModelo->setMaxLength(30);
    txtModelo->installEventFilter(resalte);
    ui::Place(txtModelo, 1080, 600, 3375, 375);
    Label2->setBuddy(txtModelo);
    List = new QListWidget(top);
    List->setObjectName(QStringLiteral("List"));
    ui::Place(List, 1080, 1080, 3375, 2430);

    auto boton = [&](const char* nombre, const QString& texto, int topT) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(QLatin1String(nombre));
        ui::Place(b, 4560, topT, 1590, 510);
        return b;
    };
    // No member holds this button: Entrar and Elige_Marca look it up by the name Picture1, so a
    // new name here must be changed there too.
    auto* anadir = boton("Picture1", QStringLiteral("Añadir"), 540);
    auto* borrar = boton("butEliminar", QStringLiteral("Borrar"), 2400);
    auto* salir = boton("Command7", QStringLiteral("Salir (Esc)"), 3000);

    // Qt runs the filter installed last first, so this one sees Enter before the highlight filter.
    // The filter is a child of top and is destroyed with it.
    txtModelo->installEventFilter(new GestModelosEnter(top, [this] { Introduce_Modelo(); }));
    // activated fires just for a choice by the user, so the calls in Rellena_Marcas that fill the
    // box do not enable the model controls.
    QObject::connect(cmbMarca, &QComboBox::activated, top, [this] { Elige_Marca(); });
    QObject::connect(anadir, &QPushButton::clicked, top, [this] { Introduce_Modelo(); });
    QObject::connect(borrar, &QPushButton::clicked, top, [this] { Borra_Modelo(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });
    QWidget::setTabOrder(cmbMarca, List);
    QWidget::setTabOrder(List, txtModelo);
    QWidget::setTabOrder(txtModelo, salir);
    QWidget::setTabOrder(salir, borrar);
    QWidget::setTabOrder(borrar, anadir);
}

void FrmGestModelos::Unload() {
    cmbMarca = nullptr;
    txtModelo = nullptr;
    List = nullptr;
    Label2 = nullptr;
}

// The model controls are switched off on each call that finds the window loaded, so a make must be
// chosen again even if the window was open before.
void FrmGestModelos::Entrar() {
    Widget();
    if (!IsLoaded()) return;
    List->setEnabled(false);
    txtModelo->setEnabled(false);
    Label2->setEnabled(false);
    if (auto* b = Ctl<QPushButton>(QStringLiteral("Picture1"))) b->setEnabled(false);
    Rellena_Marcas();
    Basico::Centra_Formulario(*this);
    Show();
    cmbMarca->setFocus();
}

void FrmGestModelos::Rellena_Marcas() {
    cmbMarca->clear();
    cmbMarca->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                              QStringLiteral("SELECT nombre FROM MarcaV ORDER BY nombre")));
    // Filling an empty combo box makes Qt select its first item; -1 removes that choice, so no
    // make looks chosen while the model controls are off.
    cmbMarca->setCurrentIndex(-1);
}

void FrmGestModelos::Elige_Marca() {
    Widget();
    List->setEnabled(true);
    txtModelo->setEnabled(true);
    Label2->setEnabled(true);
    if (auto* b = Ctl<QPushButton>(QStringLiteral("Picture1"))) b->setEnabled(true);
    Rellena_Modelos();
}

// Models come in rowid order, while the makes are sorted by name. The list is emptied first, so a
// database that does not open leaves it empty and not with another make's models.
void FrmGestModelos::Rellena_Modelos() {
    List->clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT nombre FROM modelos WHERE marca = ? ORDER BY rowid"),
                                                {cmbMarca->currentText()});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.FieldIsNull(0)) List->addItem(rs.FieldText(0));
    }
    db::Err::Clear();
}

// Compares with the list on screen, not with the database; Anade_Modelo makes the test that
// counts. On false a message has been shown and the focus is back in the box.
bool FrmGestModelos::Valida_Modelo() {
    const QString modelo = txtModelo->text();
    if (modelo.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se puede dejar el modelo en blanco."), ui::vbOKOnly | ui::vbInformation,
                   QStringLiteral("Atención"));
        txtModelo->setFocus();
        return false;
    }
    for (int i = 0; i < List->count(); ++i) {
        // Letter case is ignored: with "Serie A" listed, "SERIE a" is refused.
        if (List->item(i)->text().toUpper() == modelo.toUpper()) {
            ui::MsgBox(QStringLiteral("El modelo que desea introducir ya existe."), ui::vbOKOnly | ui::vbExclamation,
                       QStringLiteral("Atención"));
            txtModelo->setFocus();
            return false;
        }
    }
    return true;
}

// Both Enter and the Añadir button arrive here. The enabled state of txtModelo stands for a chosen
// make: Entrar takes it away and Elige_Marca gives it.
void FrmGestModelos::Introduce_Modelo() {
    Widget();
    // No model goes in before a make is chosen.
    if (!txtModelo->isEnabled()) return;
    if (Valida_Modelo()) Anade_Modelo();
}

void FrmGestModelos::Anade_Modelo() {
    const QString modelo = txtModelo->text();
    const QString marca = cmbMarca->currentText();
    // The list shown may be old: the model is looked for again inside the
    // write transaction, so two workstations never add it twice.
    db::Err::Clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    // The result is read as 1 for a row added, 0 for one already there and negative for a failure.
    // A database that does not open gets -1, so one branch reports both kinds of failure.
    const int resultado = ventas.IsOpen() ? Anade_Si_Falta(ventas, QStringLiteral("Modelos"),
                                                           {QStringLiteral("nombre"), QStringLiteral("marca")},
                                                           {modelo, marca})
                                          : -1;
    // Read before Clear, which would wipe the text the failure message needs.
    const QString motivo = db::Err::Description();
    ventas.Close();
    db::Err::Clear();
    if (resultado == 0)
        ui::MsgBox(QStringLiteral("El modelo que desea introducir ya existe."), ui::vbOKOnly | ui::vbExclamation,
                   QStringLiteral("Atención"));
    else if (resultado < 0)
        ui::MsgBox(QStringLiteral("No se ha podido añadir el modelo: %1").arg(motivo),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    // The box is emptied just after a real insert; on a duplicate or a failure the text stays to
    // be corrected. The list is reloaded in all these cases.
    if (resultado == 1) txtModelo->clear();
    Rellena_Modelos();
    txtModelo->setFocus();
}

void FrmGestModelos::Borra_Modelo() {
    Widget();
    QListWidgetItem* item = List->currentItem();
    // In a QListWidget the current item need not be selected, so both are tested: a row that is
    // merely current is not deleted.
    if (!item || !item->isSelected()) return;
    if (ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar la marca ") + item->text() + QStringLiteral("?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;
    Elimina_Modelo();
}

// Every row with this name and make goes, duplicates included. The reload must stay last: its
// clear() destroys the list's items, and item points to one of them.
void FrmGestModelos::Elimina_Modelo() {
    QListWidgetItem* item = List->currentItem();
    if (!item) return;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!ventas.IsOpen() || !ventas.Execute(QStringLiteral("DELETE FROM Modelos WHERE nombre = ? AND Marca = ?"),
                                            {item->text(), cmbMarca->currentText()}))
        ui::MsgBox(QStringLiteral("No se ha podido eliminar el modelo: %1").arg(db::Err::Description()),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    ventas.Close();
    db::Err::Clear();
    Rellena_Modelos();
}

bool FrmGestModelos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return false;
}

// Closing waits for the release of Esc. ReleaseArmedKey comes first in the test, so it is called
// for every key that arrives here, not just for Esc.
bool FrmGestModelos::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}
