// The "Impuestos" editor: names of the two taxes and the list of rates with
// their surcharge and default flags, edited in memory and saved on OK.

#include "settings/frmImpuestos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

namespace {

// Both halves are narrowed to float because a rate read from a SINGLE column need not equal the
// typed one as a double: 5.2 comes back as about 5.19999981. As floats the two are equal, so the
// repeated rate is recognised.
bool ImpuestosMismoPar(double a1, double a2, double b1, double b2) {
    return static_cast<float>(a1) == static_cast<float>(b1) && static_cast<float>(a2) == static_cast<float>(b2);
}

// The typed pair through the amount reader: a blank box is a rate of 0, a
// text that is no number (or one too big) is said and keeps the focus.
// Rates are compared as the single-precision values the table holds.
bool ImpuestosLeeTasas(QLineEdit* tasa, QLineEdit* recargo, double& tasa1, double& tasa2) {
    // The second box is read only when the first one was good, so at most one message appears and
    // the focus stays in the box that caused it. On false the two outputs must not be used.
    return Basico::Importe_Caja(tasa, QStringLiteral("La tasa del impuesto"), tasa1) &&
           Basico::Importe_Caja(recargo, QStringLiteral("La tasa del impuesto 2"), tasa2);
}

// A Null rate or flag becomes 0, so an entry never carries Null: it counts as "no surcharge" or
// "not default" in the list and the check boxes.
double ImpuestosNumero(const QVariant& v) { return v.isNull() ? 0 : v.toDouble(); }

// Returns the widget with its own type, so a control can be created, placed and kept in one
// expression. Positions and sizes are given in twips. The object name matters as well:
// ParkOutOfView at the end of Build picks its controls by it.
template <class W>
W* ImpuestosColoca(W* w, const QString& name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
    return w;
}

}  // namespace

FrmImpuestos::FrmImpuestos() : ui::Form(QStringLiteral("frmImpuestos"), false) {}

// Creates the controls as children of `top`, which owns them; the member pointers are just
// references to them and are null until this has run. Methods that touch a control therefore call
// Widget() first or are called from one that did.
void FrmImpuestos::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impuestos"));
    SetClientSize(3990, 4950);
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);

    QObject* resalte = Basico::Filtro_Resalte(top);
    // Shared recipe for the four text boxes. The limit of 30 characters is the width of the Nombre
    // column, so a typed name always fits the table; the rate boxes simply get the same limit.
    auto caja = [&](const QString& name, int l, int t, int w, int h) {
        auto* box = ImpuestosColoca(new QLineEdit(top), name, l, t, w, h);
        box->setMaxLength(30);
        box->setFont(QFont(QStringLiteral("Tahoma")));
        box->installEventFilter(resalte);
        return box;
    };

    auto* label1 = ImpuestosColoca(new QLabel(QStringLiteral("&Nombre Impuesto:"), top), QStringLiteral("Label1"),
                                   120, 120, 2655, 240);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtNombre1 = caja(QStringLiteral("txtNombre(1)"), 120, 360, 3735, 375);
    label1->setBuddy(txtNombre1);
    auto* line1 = ImpuestosColoca(new QFrame(top), QStringLiteral("Line1"), 120, 840, 3720, 30);
    line1->setFrameShape(QFrame::HLine);
    ImpuestosColoca(new QLabel(QStringLiteral("Tasa impuesto:"), top), QStringLiteral("Label2"), 120, 960, 1575, 255);
    txtTasa1 = caja(QStringLiteral("txtTasa(1)"), 120, 1200, 1575, 360);
    chPVentas = ImpuestosColoca(new QCheckBox(QStringLiteral("Predeterminada"), top), QStringLiteral("chPVentas"),
                                1800, 1200, 1815, 375);
    auto* pctIntroduce = ImpuestosColoca(new QPushButton(top), QStringLiteral("pctIntroduce"), 3600, 1200, 255, 300);
    pctIntroduce->setIcon(top->style()->standardIcon(QStyle::SP_ArrowDown));
    pctIntroduce->setToolTip(QStringLiteral("Introducir tasa"));
    lstTasas = ImpuestosColoca(new QListWidget(top), QStringLiteral("lstTasas"), 120, 1680, 3735, 1500);
    lstTasas->setFont(QFont(QStringLiteral("Verdana")));
    auto* label5 = ImpuestosColoca(
        new QLabel(QStringLiteral("Si lo desea, introduzca una nueva tasa y pulse luego sobre la flecha. Si quiere "
                                  "modificar o eliminar una existente, pulse sobre la tasa en cuestión."),
                   top),
        QStringLiteral("Label5"), 120, 3240, 3735, 975);
    label5->setWordWrap(true);
    // A label paints no background of its own by default; without this the Window colour set below
    // would not show.
    label5->setAutoFillBackground(true);
    QPalette aviso = label5->palette();
    aviso.setColor(QPalette::Window, ui::VbColor(0xC0FFFF));
    aviso.setColor(QPalette::WindowText, ui::VbColor(0xFF0000));
    label5->setPalette(aviso);
    auto* cmdOk = ImpuestosColoca(new QPushButton(QStringLiteral("Aceptar"), top), QStringLiteral("cmdOk"), 600,
                                  4320, 1590, 510);
    cmdOk->setToolTip(QStringLiteral("Grabar los impuestos y salir (F6)"));
    auto* command7 = ImpuestosColoca(new QPushButton(QStringLiteral("Salir"), top), QStringLiteral("Command7"), 2280,
                                     4320, 1590, 510);
    command7->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));

    // Below the client area, out of view (the window layer keeps them
    // hidden): the default for purchases, the second tax and the note on both.
    chPCompras = ImpuestosColoca(new QCheckBox(QStringLiteral("Predeterminado en compras"), top),
                                 QStringLiteral("chPCompras"), 3720, 5520, 2775, 375);
    ImpuestosColoca(new QLabel(QStringLiteral("&Nombre Impuesto 2:"), top), QStringLiteral("Label3"), 360, 6120, 2655,
                    495);
    auto* label9 = ImpuestosColoca(new QLabel(top), QStringLiteral("Label9"), 120, 6240, 6825, 735);
    label9->setText(QStringLiteral("Impuesto 1: 1er. tipo de tasa (p.ej.: IVA)\r\n"
                                   "Impuesto 2: 2º tipo de tasa (p.ej.: Rec. Eq., déjese en blanco si no se utiliza)"));
    txtNombre2 = caja(QStringLiteral("txtNombre(2)"), 360, 6360, 2655, 375);
    ImpuestosColoca(new QLabel(QStringLiteral("Tasa impuesto &2:"), top), QStringLiteral("Label4"), 360, 6840, 1575,
                    255);
    // Although out of view, this box takes part in every entry: Pulsa_Tasa puts the surcharge here
    // and Introduce_Tasa reads it back. Changing the flag of a rate 21 with surcharge 5.2 thus
    // keeps the 5.2. For a new rate it is blank after Limpia_Tasa, which reads as 0.
    txtTasa2 = caja(QStringLiteral("txtTasa(2)"), 360, 7080, 1575, 360);

    // Each call puts its second widget right after its first, so the pairs must form a chain and
    // be made in this order. A control added to the window has to be linked into the chain at its
    // place.
    QWidget::setTabOrder(txtNombre1, txtTasa1);
    QWidget::setTabOrder(txtTasa1, txtNombre2);
    QWidget::setTabOrder(txtNombre2, txtTasa2);
    QWidget::setTabOrder(txtTasa2, lstTasas);
    QWidget::setTabOrder(lstTasas, pctIntroduce);
    QWidget::setTabOrder(pctIntroduce, chPVentas);
    QWidget::setTabOrder(chPVentas, chPCompras);
    QWidget::setTabOrder(chPCompras, command7);
    QWidget::setTabOrder(command7, cmdOk);

    // `top` is the context of these connections, so they end when it is destroyed and no handler
    // runs on controls that are gone. The result of Introduce_Tasa matters only to
    // Acepta_Impuestos and is dropped here.
    QObject::connect(pctIntroduce, &QPushButton::clicked, top, [this] { Introduce_Tasa(); });
    QObject::connect(txtTasa1, &QLineEdit::returnPressed, top, [this] { Introduce_Tasa(); });
    QObject::connect(txtTasa2, &QLineEdit::returnPressed, top, [this] { Introduce_Tasa(); });
    // The item is turned into its row number before the call, because Pulsa_Tasa may rebuild the
    // list, which destroys the item.
    QObject::connect(lstTasas, &QListWidget::itemClicked, top,
                     [this](QListWidgetItem* item) { Pulsa_Tasa(lstTasas->row(item)); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Impuestos(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Cierra_Sin_Grabar(); });
    // Below the window's inside and never seen: they hold values, loaded and
    // saved like the others.
    ParkOutOfView({QStringLiteral("chPCompras"), QStringLiteral("Label3"), QStringLiteral("Label9"),
                   QStringLiteral("txtNombre(2)"), QStringLiteral("Label4"), QStringLiteral("txtTasa(2)")});
}

// Returns true just for the two keys that act in KeyUp. Enter is left alone, so that it reaches
// the rate boxes and fires their returnPressed.
bool FrmImpuestos::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

// The last argument is the one the currency window fills with enterAcepta: false here, since Enter
// in a rate box enters the rate and must not save the window too.
bool FrmImpuestos::KeyUp(int key, Qt::KeyboardModifiers) {
    // F6 saves at once, without offering to enter a typed rate.
    return AcceptCancelOnRelease(key, [this] { Graba_Impuestos(); }, false);
}

// The order matters: Widget() comes before Lee_Impuestos, which writes to the name boxes, and the
// list is filled after the arrays it is drawn from. Tasa_Editada is reset so that an entry chosen
// in an earlier showing is not overwritten by the first rate typed now.
void FrmImpuestos::Entrar() {
    Tasa_Editada = -1;
    Widget();
    Basico::Centra_Formulario(*this);
    Lee_Impuestos();
    Rellena_Lista_Tasas();
    ShowModal();
}

void FrmImpuestos::Lee_Impuestos() {
    Num_Tasas = 0;
    // Each array restarts with its filler element 0, so that the first append lands at index 1 and
    // entry n matches list row n - 1.
    Tasas1 = {0};
    Tasas2 = {0};
    Defecto_Ventas = {0};
    Defecto_Compras = {0};
    txtNombre1->clear();
    txtNombre2->clear();

    db::Database d = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (d.IsOpen()) {
        db::Recordset nombres = d.OpenRecordset(QStringLiteral("SELECT * FROM Nombres_Imp"));
        // The IsOpen test lets a query that failed skip the loop. Rows with another Indice are
        // ignored, and if an index is repeated the last row read wins.
        for (; nombres.IsOpen() && !nombres.Eof(); nombres.MoveNext()) {
            const int indice = nombres.Field(QStringLiteral("Indice")).toInt();
            const QString nombre = nombres.Field(QStringLiteral("Nombre")).toString();
            if (indice == 1) txtNombre1->setText(nombre);
            if (indice == 2) txtNombre2->setText(nombre);
        }
        nombres.Close();
        db::Recordset tasas = d.OpenRecordset(QStringLiteral("SELECT * FROM Tasas_Imp"));
        for (; tasas.IsOpen() && !tasas.Eof(); tasas.MoveNext()) {
            // The counter and the four arrays grow together; every other method relies on index i
            // meaning the same rate in all of them, up to Num_Tasas.
            ++Num_Tasas;
            Tasas1.append(ImpuestosNumero(tasas.Field(QStringLiteral("Tasa1"))));
            Tasas2.append(ImpuestosNumero(tasas.Field(QStringLiteral("Tasa2"))));
            Defecto_Ventas.append(ImpuestosNumero(tasas.Field(QStringLiteral("PVentas"))));
            Defecto_Compras.append(ImpuestosNumero(tasas.Field(QStringLiteral("PCompras"))));
        }
        tasas.Close();
    }
    d.Close();
    db::Err::Clear();
}

// Redraws the whole list from the arrays. It has to run after each change to them, because
// Pulsa_Tasa turns a row into an entry by adding 1. A rate of 21 with surcharge 4 is shown as "21
// + 4", and with surcharge 0 as just "21".
void FrmImpuestos::Rellena_Lista_Tasas() {
    lstTasas->clear();
    for (int i = 1; i <= Num_Tasas; ++i) {
        QString linea = Basico::Numero_SQL(Tasas1[i]);
        if (Tasas2[i] != 0) linea += QStringLiteral(" + ") + Basico::Numero_SQL(Tasas2[i]);
        lstTasas->addItem(linea);
    }
}

// Empties the entry fields and puts the focus where the next rate is typed. It leaves Tasa_Editada
// alone, so the callers set that to -1 themselves.
void FrmImpuestos::Limpia_Tasa() {
    txtTasa1->clear();
    txtTasa2->clear();
    chPVentas->setChecked(false);
    chPCompras->setChecked(false);
    txtTasa1->setFocus();
}

// Clears the flag on all entries, so the caller can then set it on one; this is how at most one
// entered rate ends up as the sales default.
void FrmImpuestos::Quita_Defecto_Ventas() {
    for (int i = 1; i <= Num_Tasas; ++i) Defecto_Ventas[i] = 0;
}

void FrmImpuestos::Quita_Defecto_Compras() {
    for (int i = 1; i <= Num_Tasas; ++i) Defecto_Compras[i] = 0;
}

bool FrmImpuestos::Introduce_Tasa() {
    Widget();
    double tasa1 = 0, tasa2 = 0;
    if (!ImpuestosLeeTasas(txtTasa1, txtTasa2, tasa1, tasa2)) return false;
    // Stays -1 when no entry has the pair. Both halves must match, so 21 with surcharge 0 and 21
    // with surcharge 5.2 can exist side by side.
    int repetida = -1;
    for (int i = 1; i <= Num_Tasas; ++i)
        if (ImpuestosMismoPar(Tasas1[i], Tasas2[i], tasa1, tasa2)) repetida = i;

    // A match with the entry under edit is no repetition: loading entry 2, changing just its check
    // box and pressing the arrow must work. For a new rate Tasa_Editada is -1, so any match is
    // refused, and the fields keep what was typed.
    if (repetida > 0 && repetida != Tasa_Editada) {
        QApplication::beep();
        ui::MsgBox(QStringLiteral("Ya existe dicha tasa."), ui::vbExclamation, QStringLiteral("Atención"));
    } else {
        int destino = Tasa_Editada;
        // No valid entry under edit means a new one: a zero is appended to all four arrays first,
        // so the assignments below have an element to write to in both cases.
        if (destino < 1 || destino > Num_Tasas) {
            ++Num_Tasas;
            Tasas1.append(0);
            Tasas2.append(0);
            Defecto_Ventas.append(0);
            Defecto_Compras.append(0);
            destino = Num_Tasas;
        }
        Tasas1[destino] = tasa1;
        Tasas2[destino] = tasa2;
        // The old default is removed before the flag of this entry is written; the other way round
        // it would be wiped too. With flags 1, 0 and a ticked third rate, they go to 0, 0, 0 and
        // then 0, 0, 1. An unticked box leaves the other entries as they are, so there may be no
        // default at all.
        if (chPVentas->isChecked()) Quita_Defecto_Ventas();
        if (chPCompras->isChecked()) Quita_Defecto_Compras();
        Defecto_Ventas[destino] = chPVentas->isChecked() ? 1 : 0;
        Defecto_Compras[destino] = chPCompras->isChecked() ? 1 : 0;
        Limpia_Tasa();
        Tasa_Editada = -1;
    }
    Rellena_Lista_Tasas();
    return true;
}

void FrmImpuestos::Pulsa_Tasa(int fila) {
    Widget();
    // The row must exist both in the list and in the arrays, since it is used as an index into
    // them below.
    if (fila < 0 || fila >= lstTasas->count() || fila >= Num_Tasas) return;
    const int k = fila + 1;
    Tasa_Editada = k;
    if (ui::AskBeforeDestroying(QStringLiteral("¿Desea eliminar la tasa seleccionada?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Atención")) == ui::vbYes) {
        // Removal shifts the later entries down by one: of three rates, deleting the second makes
        // the third number 2. The list is therefore rebuilt and Tasa_Editada reset. The tables
        // keep the rate until Graba_Impuestos runs.
        Tasas1.remove(k);
        Tasas2.remove(k);
        Defecto_Ventas.remove(k);
        Defecto_Compras.remove(k);
        --Num_Tasas;
        Tasa_Editada = -1;
        Limpia_Tasa();
        Rellena_Lista_Tasas();
        return;
    }
    txtTasa1->setText(Basico::Numero_SQL(Tasas1[k]));
    txtTasa2->setText(Basico::Numero_SQL(Tasas2[k]));
    // Only a stored 1 shows as ticked. Entering the rate again writes 1 or 0 according to the box.
    chPVentas->setChecked(Defecto_Ventas[k] == 1);
    chPCompras->setChecked(Defecto_Compras[k] == 1);
}

// The conditions run left to right: the question appears only with text in the main rate box, and
// Introduce_Tasa runs only after a Yes. Answering No saves the list without the typed rate. A rate
// refused as repeated returns true, so the saving goes on.
void FrmImpuestos::Acepta_Impuestos() {
    Widget();
    if (!txtTasa1->text().isEmpty() &&
        ui::MsgBox(QStringLiteral("No se terminó de introducir la tasa. ¿Desea introducirla antes de salir?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Atención")) == ui::vbYes &&
        !Introduce_Tasa())
        return;   // the window stays open on the rate that could not be read
    Graba_Impuestos();
}

// Replaces the whole content of both tables with what the window holds. Each step runs only if all
// before it succeeded, so `ok` at the end speaks for the complete sequence.
bool FrmImpuestos::Graba_Impuestos() {
    Widget();
    db::Err::Clear();
    db::Database d = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    bool ok = d.IsOpen() && d.BeginTrans();
    ok = ok && d.Execute(QStringLiteral("DELETE FROM Nombres_Imp"));
    // The values go in as parameters, so an apostrophe in a tax name needs no escaping.
    const QString nombre = QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES (?, ?)");
    ok = ok && d.Execute(nombre, {txtNombre1->text(), 1});
    ok = ok && d.Execute(nombre, {txtNombre2->text(), 2});
    ok = ok && d.Execute(QStringLiteral("DELETE FROM Tasas_Imp"));
    const QString tasa = QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, ?, ?, ?)");
    // Starts at 1 to leave out the filler element, and stops at the first insert that fails.
    for (int i = 1; ok && i <= Num_Tasas; ++i)
        ok = d.Execute(tasa, {Tasas1[i], Tasas2[i], Defecto_Ventas[i], Defecto_Compras[i]});
    if (ok) ok = d.CommitTrans();
    // Undoes the deletes and inserts already made. The test covers the cases where the file did
    // not open or the transaction never began, when there is nothing to roll back.
    if (!ok && d.InTransaction()) d.Rollback();
    d.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(QStringLiteral("No se han podido grabar los impuestos; las tablas de impuestos quedan como "
                                  "estaban. Puede que otro puesto las esté usando: inténtelo de nuevo."),
                   ui::vbCritical, QStringLiteral("Atención"));
        return false;
    }
    Close();
    return true;
}

void FrmImpuestos::Cierra_Sin_Grabar() { Close(); }
