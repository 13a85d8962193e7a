/*
 * Runs the modal window that rewrites the tax rates and the main tax's name in Ventas.mdb from a
 * few tick boxes. Entrar loads the stored rows into the boxes and the default-rate list, and a
 * click on a box rebuilds that list from what is ticked. Accepting validates and then replaces the
 * rows in one transaction; the window closes only if that worked. The list holds titles, not
 * rates, so the title links a box, its list entry and the row marked as default.
 */
#include "settings/frmAsistImpu.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmImpuestos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmAsistImpu, frmAsistImpu)

namespace {

// elemento is the index into Check1, tasa the percentage kept in Tasa1, and titulo both the text
// of the box and the key by which the default rate is recognised.
struct AsistImpuTasa {
    int elemento;
    double tasa;
    const char* titulo;
};

// In the order of the check boxes.
constexpr AsistImpuTasa kAsistImpuTasas[] = {
    {2, 4, "4 % (Superreducido)"}, {3, 5, "5 % (I.G.I.C.)"}, {4, 0, "0 % (Exento)"},
    {5, 10, "10 % (Reducido)"},    {6, 21, "21 % (Normal)"},
};

// The order in which the rows are written.
constexpr int kAsistImpuOrdenGrabacion[] = {5, 6, 2, 3, 4};

}  // namespace

FrmAsistImpu::FrmAsistImpu() : ui::Form(QStringLiteral("frmAsistImpu"), false) {}

// Searches by element, not by position: 6 gives 21. An element outside the table gives 0, which is
// also the rate of element 4.
double FrmAsistImpu::Tasa_Casilla(int elemento) {
    for (const AsistImpuTasa& t : kAsistImpuTasas)
        if (t.elemento == elemento) return t.tasa;
    return 0;
}

QString FrmAsistImpu::Titulo_Casilla(int elemento) {
    for (const AsistImpuTasa& t : kAsistImpuTasas)
        if (t.elemento == elemento) return QString::fromUtf8(t.titulo);
    return QString();
}

void FrmAsistImpu::Build(QWidget* top) {
    SetCaption(QStringLiteral("Asistente para la configuración de impuestos"));
    auto* main = new QVBoxLayout(top);

    auto* label1 = new QLabel(
        QStringLiteral("Seleccione las distintas tasas impositivas con las que desea trabajar (en caso de duda, "
                       "seleccione las menos posibles, más tarde podrá seleccionar más si las necesita)."),
        top);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    main->addWidget(label1);

    auto* nombre = new QHBoxLayout;
    auto* label2 = new QLabel(QStringLiteral("Nombre impuesto:"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    txtImpuesto = new QLineEdit(top);
    txtImpuesto->setObjectName(QStringLiteral("txtImpuesto"));
    txtImpuesto->setMaxLength(30);
    txtImpuesto->installEventFilter(Basico::Filtro_Resalte(top));
    label2->setBuddy(txtImpuesto);
    nombre->addWidget(label2);
    nombre->addWidget(txtImpuesto, 1);
    main->addLayout(nombre);

    // Fills Check1 from 2 to 6 and leaves 0 and 1 null, so loops over the boxes must start at
    // kPrimera.
    for (const AsistImpuTasa& t : kAsistImpuTasas) {
        auto* box = new QCheckBox(QString::fromUtf8(t.titulo), top);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(t.elemento));
        Check1[t.elemento] = box;
        main->addWidget(box);
        // clicked is emitted for the user's clicks but not for setChecked, so ticking boxes while
        // loading does not rebuild the list.
        QObject::connect(box, &QCheckBox::clicked, top, [this] { Rellena_Tasa_Defecto(); });
    }

    auto* defecto = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("Tasa predeterminada:"), top);
    Label3->setObjectName(QStringLiteral("Label3"));
    Combo2 = new QComboBox(top);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(false);
    Label3->setBuddy(Combo2);
    defecto->addWidget(Label3);
    defecto->addWidget(Combo2, 1);
    main->addLayout(defecto);

    auto* command1 = new QPushButton(QStringLiteral("Configurar otros tipos de tasas e impuestos"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    auto* command2 = new QPushButton(
        QStringLiteral("Cambiar ivas ya establecidos (por ejemplo, pasar los artículos del 18% al 21%, del 8% al "
                       "10%, etc.)"),
        top);
    command2->setObjectName(QStringLiteral("Command2"));
    main->addWidget(command1);
    main->addWidget(command2);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("CmdOk"));
    ok->setToolTip(QStringLiteral("Grabar los impuestos y salir (F6)"));
    botones->addWidget(ok);
    main->addLayout(botones);

    QObject::connect(ok, &QPushButton::clicked, top, [this] { Acepta_Asistente(); });
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Otros_Impuestos(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Cambia_Ivas(); });
    SetSize(6600, 5400);
}

// Only arms the key and claims F6 and Esc; the action itself waits for the release in KeyUp.
bool FrmAsistImpu::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

// F6 accepts; Esc closes without saving, as the title bar's close box does.
bool FrmAsistImpu::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_F6 && key != Qt::Key_Escape) return false;
    // A release that ReleaseArmedKey refuses does nothing, yet it still counts as handled.
    if (ReleaseArmedKey(key)) {
        if (key == Qt::Key_F6) Acepta_Asistente();
        else Close();
    }
    return true;
}

// The tables are brought up to date before they are read, and Widget() comes before
// Carga_Asistente, which works on the controls that Build creates.
void FrmAsistImpu::Entrar() {
    boListo = false;
    abreEditor_ = false;
    frmImpuestos().Actualiza_Varios_Ivas();
    QCoreApplication::processEvents();
    Widget();
    Basico::Centra_Formulario(*this);
    Carga_Asistente();
    boListo = true;
    ShowModal();
    // Set by Otros_Impuestos. ShowModal has returned by now, so the editor opens after the
    // assistant has closed and not on top of it.
    if (abreEditor_) {
        abreEditor_ = false;
        QCoreApplication::processEvents();
        frmImpuestos().Entrar();
    }
}

void FrmAsistImpu::Carga_Asistente() {
    for (int i = kPrimera; i <= kUltima; ++i) Check1[i]->setChecked(false);
    Combo2->clear();
    boListo = false;
    txtImpuesto->setText(QStringLiteral("I.V.A."));

    db::Database d = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (d.IsOpen()) {
        // Index in Combo2 of the default rate; -1 while no row marked for sales has been met.
        int elegida = -1;
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Tasa1, Tasa2, PVentas FROM Tasas_Imp"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant tasa = rs.Field(QStringLiteral("Tasa1"));
            if (tasa.isNull()) continue;
            for (const AsistImpuTasa& t : kAsistImpuTasas) {
                // Compared as floats, so a stored rate that differs from 21 only beyond single
                // precision still ticks the 21 % box. A rate that matches none of the five is
                // passed over.
                if (static_cast<float>(tasa.toDouble()) != static_cast<float>(t.tasa)) continue;
                Check1[t.elemento]->setChecked(true);
                Combo2->addItem(QString::fromUtf8(t.titulo));
                // The item just added is the last one, hence count - 1. With several marked rows
                // the last one wins.
                if (rs.Field(QStringLiteral("PVentas")).toInt() == 1) elegida = Combo2->count() - 1;
                break;
            }
        }
        rs.Close();
        // With no marked row the first rate is proposed; with an empty list -1 stays, which means
        // no selection.
        if (elegida < 0 && Combo2->count() > 0) elegida = 0;
        Combo2->setCurrentIndex(elegida);

        db::Recordset nombre = d.OpenRecordset(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1"));
        // Without a row, or with a null name, the "I.V.A." set above stays in the box.
        if (nombre.IsOpen() && !nombre.Eof() && !nombre.Field(QStringLiteral("Nombre")).isNull())
            txtImpuesto->setText(nombre.Field(QStringLiteral("Nombre")).toString());
        nombre.Close();
    }
    d.Close();
    db::Err::Clear();
    // With exactly one rate there is nothing to choose and the list is hidden, but that rate is
    // still its current item and is saved as the default. An empty list stays visible.
    const bool varias = Combo2->count() != 1;
    Combo2->setVisible(varias);
    Label3->setVisible(varias);
    boListo = true;
}

// Rebuilds the list in box order and keeps the chosen title if its box is still ticked. With 10 %
// and 21 % ticked and 21 % chosen, unticking 10 % keeps 21 %; unticking 21 % instead makes
// findText give -1, and the choice falls to item 0, the 10 %.
void FrmAsistImpu::Rellena_Tasa_Defecto() {
    if (!boListo) return;
    const QString anterior = Combo2->currentText();
    Combo2->clear();
    for (int i = kPrimera; i <= kUltima; ++i)
        if (Check1[i]->isChecked()) Combo2->addItem(Titulo_Casilla(i));
    const int sigue = Combo2->findText(anterior);
    Combo2->setCurrentIndex(sigue >= 0 ? sigue : (Combo2->count() > 0 ? 0 : -1));
    const bool varias = Combo2->count() != 1;
    Combo2->setVisible(varias);
    Label3->setVisible(varias);
}

// The boxes are tested only when the name is filled in, so at most one message appears. The focus
// goes to the name box whatever the result.
bool FrmAsistImpu::Valida_Asistente() {
    bool valido = true;
    if (txtImpuesto->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("El nombre del impuesto no se puede dejar en blanco."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        valido = false;
    } else {
        bool alguna = false;
        for (int i = kPrimera; i <= kUltima; ++i) alguna = alguna || Check1[i]->isChecked();
        if (!alguna) {
            ui::MsgBox(QStringLiteral("Se ha de seleccionar alguna tasa."), ui::vbExclamation,
                       QStringLiteral("Atención"));
            valido = false;
        }
    }
    txtImpuesto->setFocus();
    return valido;
}

void FrmAsistImpu::Acepta_Asistente() {
    if (!IsLoaded()) return;
    if (Valida_Asistente() && Graba_Asistente()) Close();
}

// Each step runs only while ok is still true, so the first failure skips the rest and leads to the
// rollback. The delete and the inserts share one transaction; otherwise a failure halfway would
// leave the table without its rates.
bool FrmAsistImpu::Graba_Asistente() {
    const QString defecto = Combo2->currentIndex() >= 0 ? Combo2->currentText() : QString();
    db::Err::Clear();
    db::Database d = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    bool ok = d.IsOpen() && d.BeginTrans();
    ok = ok && d.Execute(QStringLiteral("DELETE FROM Tasas_Imp"));
    for (const int elemento : kAsistImpuOrdenGrabacion) {
        if (!ok) break;
        if (!Check1[elemento]->isChecked()) continue;
        // Exactly the row whose title is the current list item gets 1 for both sales and
        // purchases. With 10 % and 21 % ticked and 21 % as default, the rows written are (10, 0,
        // 0, 0) and then (21, 0, 1, 1).
        const int marca = Titulo_Casilla(elemento) == defecto ? 1 : 0;
        ok = d.Execute(QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, ?)"),
                       {Tasa_Casilla(elemento), marca, marca});
    }
    // Only the name with Indice 1 is replaced; names under other indexes stay as they are.
    ok = ok && d.Execute(QStringLiteral("DELETE FROM Nombres_Imp WHERE Indice = 1"));
    ok = ok && d.Execute(QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES (?, 1)"),
                         {txtImpuesto->text()});
    if (ok) ok = d.CommitTrans();
    // Asks whether a transaction is open because ok is also false when the database did not open
    // or BeginTrans failed, and then there is nothing to undo.
    if (!ok && d.InTransaction()) d.Rollback();
    d.Close();
    db::Err::Clear();
    if (!ok)
        ui::MsgBox(QStringLiteral("No se han podido grabar los impuestos; las tablas de impuestos quedan como "
                                  "estaban. Puede que otro puesto las esté usando: inténtelo de nuevo."),
                   ui::vbCritical, QStringLiteral("Atención"));
    return ok;
}

// The editor is not opened here because this window's modal loop is still running; Entrar reads
// the flag once it has ended.
void FrmAsistImpu::Otros_Impuestos() {
    abreEditor_ = true;
    Close();
}

void FrmAsistImpu::Cambia_Ivas() {
    if (!shell::StartProgram(QStringLiteral("Quesmora.exe"))) {
        ui::MsgBox(QStringLiteral("No se encuentra el programa Quesmora en la carpeta del programa; no se han "
                                  "podido cambiar los ivas de los artículos."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    Close();
}
