/*
 * Edits one receipt at a time: it is fetched by number within a year, shown in the boxes, then
 * saved, printed or deleted. ID_Actual and Ano_Actual say what to show, with -1 for a new receipt,
 * and Muestra fills the boxes from them. Leaving the number box or clicking its stepper changes
 * ID_Actual and calls Muestra again. Aceptar checks the boxes and hands over to Graba_Recibo,
 * which stores them through recibos::Graba. While guardado_ is true, numeroGuardado_, anoGuardado_
 * and original_ identify the stored receipt that a save replaces. The flags cerrando_, grabando_
 * and scrollGuard_ silence handlers while the program itself moves focus or values.
 */
#include "money/frmRec.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "common/frmCalendar.h"
#include "data/Recibos.h"
#include "money/frmConfRec.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

GARVENDO_FORM_IMPL(FrmRec, frmRec)

namespace {

constexpr int kRecConceptoMax = 255;

// Runs `alSalir` when the control loses the focus to another control of
// the program (not when another window or a list takes it).
class RecFoco : public QObject {
public:
    // The filter is a child of `owner`, so it is destroyed with it and the caller keeps no
    // pointer. Either callback may be empty and is then skipped.
    RecFoco(QObject* owner, std::function<void()> alEntrar, std::function<void()> alSalir)
        : QObject(owner), entrar_(std::move(alEntrar)), salir_(std::move(alSalir)) {}
    // Returns false even after running a callback, so the control still gets its own focus event
    // and draws its cursor as usual.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::FocusIn && entrar_) entrar_();
        if (ev->type() == QEvent::FocusOut && salir_) {
            // A message box takes the focus with the active-window reason and a dropped list with
            // the popup reason. Running `salir_` for those would load a receipt or fetch bank data
            // although the user has not left the box.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) salir_();
        }
        return false;
    }
private:
    std::function<void()> entrar_, salir_;
};

void RecFondo(QWidget* w, int bgr) {
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ui::VbColor(bgr));
    w->setPalette(p);
}

// The box lit last: lighting another one puts it back to white, so a box
// that lost the focus to a message (which does not count as leaving it)
// never stays lit beside the focused one.
QPointer<QWidget>& RecEncendido() {
    // One pointer serves every window of this kind. QPointer turns null when the widget is
    // destroyed, so lighting a box in a reopened window never touches one from the closed window.
    static QPointer<QWidget> encendido;
    return encendido;
}

void RecEnciende(QWidget* w) {
    // The earlier box is put back before the pointer moves on, since afterwards nothing would
    // remember it. Lighting the same box twice skips this step.
    if (QWidget* antes = RecEncendido(); antes && antes != w) RecFondo(antes, Basico::kColorNormal);
    RecEncendido() = w;
    RecFondo(w, Basico::kColorResalte);
}

// Text for a date box: a null value or one that is no date gives an empty text, and 5 March 2024
// gives "05/03/2024".
QString RecFecha(const QVariant& v) {
    if (v.isNull()) return QString();
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString RecTexto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Gives an invalid QDate both for a text that cannot be read as a date and for a day that does not
// exist. Aceptar tests isValid() on it, and Graba_Recibo stores its result.
QDate RecLeeFecha(const QString& t) {
    int y = 0, m = 0, d = 0;
    if (!Basico::ParseDate(t.trimmed(), y, m, d)) return {};
    return QDate(y, m, d);
}

// The number of a text as the window takes it: digits alone ("+3", "1,5",
// "1e3" or "7 €" are none), an integer 1 .. 2^31-1.
bool RecNumero(const QString& t, long& n) {
    // The digit test comes first because toLongLong would accept a sign, as in "+3".
    if (!Basico::Son_Digitos(t)) return false;
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    // The upper limit keeps the value within a 32-bit long. "007" gives 7, while "0" and
    // "2147483648" are refused; `n` keeps its old value on a refusal.
    if (!ok || v < 1 || v > 2147483647LL) return false;
    n = long(v);
    return true;
}

}  // namespace

FrmRec::FrmRec() : ui::Form(QStringLiteral("frmRec"), true) {}

// ------------------------------------------------------------------ window

void FrmRec::Build(QWidget* top) {
    SetCaption(QStringLiteral("Recibos"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    // Colours are written in blue-green-red order: 0xFFC0C0 is blue FF, green C0 and red C0, a
    // pale blue.
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);

    auto* main = new QVBoxLayout(top);
    auto* grid = new QGridLayout();
    main->addLayout(grid);
    auto resalte = [](QWidget* w, bool seleccion) {
        RecEnciende(w);
        if (!seleccion) return;
        // The selection is queued because the filter runs before the box handles its own focus
        // event, which may set the cursor or the selection afterwards.
        if (auto* e = qobject_cast<QLineEdit*>(w)) QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    };
    auto caja = [&](const char* name, int maxLength) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(name));
        // A length of 0 leaves Qt's own limit, for boxes whose text is checked by parsing rather
        // than by size.
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->installEventFilter(new RecFoco(top, [e, resalte] { resalte(e, true); },
                                          [e] { RecFondo(e, Basico::kColorNormal); }));
        return e;
    };
    auto etiqueta = [&](const QString& texto, QWidget* buddy) {
        auto* l = new QLabel(texto, top);
        l->setBuddy(buddy);
        return l;
    };
    auto fecha = [&](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QStringLiteral("Insertar Fecha"));
        // Without a focus policy the calendar button does not take the focus when clicked, so the
        // box being typed in is not left.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(ui::twips(400));
        return b;
    };

    txtNumero = caja("txtNumero", 10);
    VScroll1 = new QScrollBar(Qt::Vertical, top);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 32767);
    // The bar works as a stepper that rests at 2: its arrows move it to 1 or 3, Paso_Numero reads
    // the direction, then sets it back. The handler is connected further down, so this first value
    // triggers nothing.
    VScroll1->setValue(2);
    VScroll1->setFocusPolicy(Qt::NoFocus);
    VScroll1->setFixedHeight(ui::twips(330));
    txtLocalidad = caja("txtLocalidad", 50);
    txtImporte = caja("txtImporte", 0);
    Basico::Prepara_Caja_Importe(txtImporte);
    txtExpedicion = caja("txtExpedicion", 0);
    Picture6 = fecha("Picture6");
    txtVencimiento = caja("txtVencimiento", 0);
    Picture1 = fecha("Picture1");
    txtConcepto = new QPlainTextEdit(top);
    txtConcepto->setObjectName(QStringLiteral("txtConcepto"));
    txtConcepto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the payer instead of putting a tab in the text. Enter breaks the line here,
    // so Tab is the keyboard's way out of this box.
    txtConcepto->setTabChangesFocus(true);
    txtConcepto->setFixedHeight(ui::twips(1100));
    txtConcepto->installEventFilter(new RecFoco(top, [this] { RecEnciende(txtConcepto); },
                                                [this] { RecFondo(txtConcepto, Basico::kColorNormal); }));
    cmbNombre = new QComboBox(top);
    cmbNombre->setObjectName(QStringLiteral("cmbNombre"));
    ui::HazEditable(cmbNombre);
    // Enter on a typed name would otherwise add it to the list, although the list holds only names
    // read from Clientes.
    cmbNombre->setInsertPolicy(QComboBox::NoInsert);
    cmbNombre->lineEdit()->setMaxLength(255);   // Recibos.Pagador
    // A big client file: the box is not sized over every name.
    cmbNombre->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbNombre->setMinimumContentsLength(30);
    // Leaving the payer box fetches the payer's bank data.
    auto* salirNombre = new RecFoco(top, [this] { RecEnciende(cmbNombre->lineEdit()); },
                                    [this] {
                                        // Closing the window can also take the focus away, and the
                                        // client lookup would then run for a window that is going.
                                        if (cerrando_) return;
                                        Rellena_Datos_Bancarios();
                                        RecFondo(cmbNombre->lineEdit(), Basico::kColorNormal);
                                    });
    // The line edit of an editable combo box passes its focus to the combo, so the filter has to
    // sit on the combo, while the colour is set on the line edit.
    cmbNombre->installEventFilter(salirNombre);
    txtCuenta = caja("txtCuenta", 50);
    // Lit while it has the focus, as every box of the window.
    txtFPago = caja("txtFPago", 50);
    // Leaving the number field loads the receipt of that number.
    txtNumero->installEventFilter(new RecFoco(top, [this] { numeroAlEntrar_ = txtNumero->text(); },
                                              [this] { Sale_Numero(); }));
    // textEdited comes from the user's typing and not from setText, so filling the box from code
    // does not mark the number as chosen.
    QObject::connect(txtNumero, &QLineEdit::textEdited, top, [this] { numeroElegido_ = true; });

    // Row 1: number (with its stepper), place of issue, amount.
    auto* numero = new QHBoxLayout();
    numero->setSpacing(0);
    numero->addWidget(txtNumero);
    numero->addWidget(VScroll1);
    grid->addWidget(etiqueta(QStringLiteral("&Número:"), txtNumero), 0, 0);
    grid->addLayout(numero, 0, 1);
    grid->addWidget(etiqueta(QStringLiteral("&Localidad de Expedición:"), txtLocalidad), 0, 2);
    grid->addWidget(txtLocalidad, 0, 3);
    grid->addWidget(etiqueta(QStringLiteral("&Importe:"), txtImporte), 0, 4);
    grid->addWidget(txtImporte, 0, 5);
    // Row 2: the two dates with their calendar buttons.
    auto conBoton = [&](QLineEdit* e, QPushButton* b) {
        auto* h = new QHBoxLayout();
        h->setSpacing(2);
        h->addWidget(e);
        h->addWidget(b);
        return h;
    };
    grid->addWidget(etiqueta(QStringLiteral("&Fecha de Expedición:"), txtExpedicion), 1, 0);
    grid->addLayout(conBoton(txtExpedicion, Picture6), 1, 1);
    grid->addWidget(etiqueta(QStringLiteral("&Vencimiento:"), txtVencimiento), 1, 2);
    grid->addLayout(conBoton(txtVencimiento, Picture1), 1, 3);
    // Concept, payer, payment method and account across the width.
    grid->addWidget(etiqueta(QStringLiteral("&Concepto:"), txtConcepto), 2, 0, Qt::AlignTop);
    grid->addWidget(txtConcepto, 2, 1, 1, 5);
    grid->addWidget(etiqueta(QStringLiteral("&Cliente:"), cmbNombre), 3, 0);
    grid->addWidget(cmbNombre, 3, 1, 1, 5);
    // The payment method stands above the account, though Tab and Enter
    // reach it last.
    grid->addWidget(etiqueta(QStringLiteral("&F. pago:"), txtFPago), 4, 0);
    grid->addWidget(txtFPago, 4, 1, 1, 5);
    grid->addWidget(etiqueta(QStringLiteral("&Número de Cuenta:"), txtCuenta), 5, 0);
    grid->addWidget(txtCuenta, 5, 1, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    txtLocalidad->setMinimumWidth(ui::twips(2600));
    txtImporte->setMinimumWidth(ui::twips(1400));
    txtVencimiento->setMinimumWidth(ui::twips(1300));
    txtExpedicion->setMinimumWidth(ui::twips(1300));

    auto* botones = new QHBoxLayout();
    auto boton = [&](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        botones->addWidget(b);
        return b;
    };
    butRestaurar = boton("butRestaurar", QStringLiteral("Nuevo"), QStringLiteral("Descartar lo escrito y empezar un recibo nuevo"));
    butEliminar = boton("butEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar el recibo"));
    botones->addStretch();
    Command26 = boton("Command26", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el recibo"));
    cmdOk = boton("cmdOk", QStringLiteral("Aceptar"), QStringLiteral("Grabar el recibo (F6)"));
    Command7 = boton("Command7", QStringLiteral("Salir"), QStringLiteral("Salir sin grabar (Esc)"));
    main->addLayout(botones);

    // Tab order as the fields are listed; the payment method comes last.
    QWidget* orden[] = {txtNumero, txtLocalidad, txtImporte, txtExpedicion, txtVencimiento,
                        txtConcepto, cmbNombre, txtCuenta, txtFPago};
    // Links each box to the next one; the loop stops one short of the end so that `i + 1` stays
    // inside the array.
    for (int i = 0; i + 1 < int(std::size(orden)); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);

    QObject::connect(VScroll1, &QScrollBar::valueChanged, top, [this](int v) { Paso_Numero(v); });
    QObject::connect(Picture6, &QPushButton::clicked, top, [this] { Pide_Fecha(txtExpedicion); });
    QObject::connect(Picture1, &QPushButton::clicked, top, [this] { Pide_Fecha(txtVencimiento); });
    QObject::connect(txtConcepto, &QPlainTextEdit::textChanged, top, [this] {
        // The concept column holds 255 characters.
        const QString t = txtConcepto->toPlainText();
        // setPlainText below fires textChanged again. The shortened text has 255 characters, so
        // that nested call returns here and the handler does not loop.
        if (t.size() <= kRecConceptoMax) return;
        QTextCursor c = txtConcepto->textCursor();
        // The cursor keeps its place if it still exists: 100 stays 100, while 258 becomes 255, the
        // end of the shortened text.
        const int pos = std::min<int>(c.position(), kRecConceptoMax);
        txtConcepto->setPlainText(t.left(kRecConceptoMax));
        // Replacing the whole text moves the cursor to the start, so it is read again and put back
        // at `pos`.
        c = txtConcepto->textCursor();
        c.setPosition(pos);
        txtConcepto->setTextCursor(c);
        QApplication::beep();
    });
    QObject::connect(butRestaurar, &QPushButton::clicked, top, [this] { Restaura(); });
    QObject::connect(butEliminar, &QPushButton::clicked, top, [this] { Borra(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Uno(); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Aceptar(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });

    SetSize(11400, 5400);
}

// Resets cerrando_, which Unload left set, so the exit handlers work again when the window is
// reopened. The client list is filled before Muestra because filling it blanks the payer box. The
// stepper stays off until the boxes are ready.
void FrmRec::Load() {
    ui::WaitCursor wait;
    cerrando_ = false;
    scrollGuard_ = false;
    Basico::Centra_Formulario(*this);
    Rellena_Clientes();
    Muestra();
    scrollGuard_ = true;
    txtNumero->setFocus();
}

// From here on Sale_Numero and the payer's exit handler do nothing when the closing window loses
// the focus.
void FrmRec::Unload() { cerrando_ = true; }

bool FrmRec::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (key == Qt::Key_Escape || key == Qt::Key_F6) return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Enter walks the fields when pressed; its release runs OK.
    QWidget* foco = QApplication::focusWidget();
    // With the payer list open, Enter must reach the list to pick the name instead of moving to
    // the account.
    if (cmbNombre && cmbNombre->view() && cmbNombre->view()->isVisible()) return false;   // choosing in the list
    QWidget* siguiente = nullptr;
    // The walk runs number, place, amount, issue date, due date, concept, and from the payer to
    // the account. In the account and payment boxes Enter is taken without moving.
    if (foco == txtNumero) siguiente = txtLocalidad;
    else if (foco == txtLocalidad) siguiente = txtImporte;
    else if (foco == txtImporte) siguiente = txtExpedicion;
    else if (foco == txtExpedicion) siguiente = txtVencimiento;
    else if (foco == txtVencimiento) siguiente = txtConcepto;
    else if (cmbNombre && (foco == cmbNombre || foco == cmbNombre->lineEdit())) siguiente = txtCuenta;
    else if (foco == txtConcepto) return false;   // a line break in the text
    else if (foco == txtCuenta || foco == txtFPago) return true;
    if (siguiente) {
        // The Tab reason counts as leaving the box, so this move also runs the exit handlers: from
        // the number it loads the receipt, from the payer it fetches the bank data.
        siguiente->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool FrmRec::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aceptar(); }, true);
}

// ------------------------------------------------------------------ services

void FrmRec::Nuevo() {
    ui::WaitCursor wait;
    // With Actualiza false, Sale_Numero would load nothing when the number is changed. ID_Actual
    // is set before Show because Load shows whatever it names.
    Actualiza = true;
    ID_Actual = -1;
    Show();
}

void FrmRec::Pon_Nombre(const QString& nombre) {
    // Sets the text alone; the bank data is fetched only when the focus leaves the payer box. Does
    // nothing while the window is not loaded.
    if (IsLoaded() && cmbNombre) cmbNombre->setEditText(nombre);
}

// Gives a proposal for the current year, which recibos::Graba may replace at saving when
// Toma_Numero is set.
long FrmRec::Asigna_Numero() { return long(recibos::Numero_Propuesto(QDate::currentDate().year())); }

// Fills the whole window from ID_Actual and Ano_Actual and brings guardado_ and the number flags
// into line with it. What was typed is lost, so callers that must keep it avoid this method.
void FrmRec::Muestra() {
    Widget();
    if (!txtNumero) return;
    // The old value is put back at the end rather than set to true, because Load calls this with
    // the stepper still switched off.
    const bool guard = scrollGuard_;
    scrollGuard_ = false;
    // Starts a receipt that is not stored. With false the place and the issue date stay blank;
    // that is used when ID_Actual names a receipt that could not be shown.
    auto limpia = [this](bool conValoresNuevos) {
        txtNumero->setText(QString::number(Asigna_Numero()));
        txtLocalidad->setText(conValoresNuevos ? FrmConfRec::Localidad_Defecto() : QString());
        txtExpedicion->setText(conValoresNuevos ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
        txtImporte->clear();
        txtVencimiento->clear();
        txtConcepto->clear();
        txtFPago->clear();
        txtCuenta->clear();
        cmbNombre->setEditText(QString());
        // Numbers typed after this are looked up in the current year, even if a receipt of an
        // older year was on show before.
        Ano_Actual = QDate::currentDate().year();
        guardado_ = false;
        // Copied after the box is filled, because NumeroPropuesto compares the two texts. Clearing
        // numeroElegido_ marks the number as still the window's own.
        numeroPropuesto_ = txtNumero->text();
        numeroElegido_ = false;
    };
    if (ID_Actual == -1) {
        boImpreso = false;
        limpia(true);
    } else {
        recibos::Recibo r;
        const recibos::Lectura l = recibos::Lee(int(Ano_Actual), ID_Actual, r);
        if (l == recibos::Lectura::Encontrado) {
            txtNumero->setText(QString::number(ID_Actual));
            txtLocalidad->setText(RecTexto(r.Localidad));
            // An amount that was never stored shows as an empty box, not as zero.
            if (r.Importe.isNull()) {
                txtImporte->clear();
            } else {
                txtImporte->setText(Basico::Texto_Importe(r.Importe.toDouble()));
            }
            txtExpedicion->setText(RecFecha(r.Expedicion));
            txtVencimiento->setText(RecFecha(r.Vencimiento));
            txtConcepto->setPlainText(RecTexto(r.Concepto));
            txtFPago->setText(RecTexto(r.FPago));
            txtCuenta->setText(RecTexto(r.Cuenta));
            cmbNombre->setEditText(RecTexto(r.Pagador));
            guardado_ = true;
            // These copies stay with the receipt that was read, even if the user then types
            // another number or date. Graba_Recibo replaces this receipt and Borra deletes it;
            // original_ holds its values as read.
            anoGuardado_ = Ano_Actual;
            numeroGuardado_ = ID_Actual;
            original_ = r;
            numeroPropuesto_.clear();
            numeroElegido_ = true;
        } else {
            // A receipt that is simply not there gives a blank form without a message; only a
            // failed read is reported. The description is used before Err::Clear below wipes it.
            if (l == recibos::Lectura::Error)
                ui::MsgBox(QStringLiteral("No se puede leer el recibo %1 del año %2. %3")
                               .arg(ID_Actual)
                               .arg(Ano_Actual)
                               .arg(db::Err::Description()),
                           ui::vbExclamation, QStringLiteral("Atención"));
            limpia(false);
        }
    }
    db::Err::Clear();
    // What the receipt holds reads from its start (a long place or payer);
    // the box being typed in keeps its cursor.
    for (QLineEdit* e : Widget()->findChildren<QLineEdit*>())
        if (!e->hasFocus()) e->setCursorPosition(0);
    Pon_Botones();
    scrollGuard_ = guard;
}

// A stored receipt offers Eliminar and an unstored one offers Nuevo, so just one of the two
// buttons shows. Must run after each change of guardado_.
void FrmRec::Pon_Botones() {
    butEliminar->setVisible(guardado_);
    butRestaurar->setVisible(!guardado_);
}

// Looks in the year Ano_Actual, which is that of the receipt on show. Gives the number itself when
// found and -1 otherwise; a text that is no number and a failed read count as not found.
long FrmRec::Existe_Recibo(const QString& texto) {
    long n = 0;
    if (!RecNumero(texto, n)) return -1;
    recibos::Recibo r;
    return recibos::Lee(int(Ano_Actual), n, r) == recibos::Lectura::Encontrado ? n : -1;
}

// True while the number is still the one the window put there. Typing the same digits again makes
// it the user's choice, because any edit sets numeroElegido_.
bool FrmRec::NumeroPropuesto() const {
    return !guardado_ && !numeroElegido_ && txtNumero && txtNumero->text() == numeroPropuesto_;
}

// Runs when the number box is left, and directly from Paso_Numero. It returns early while the
// window closes or saves, because the focus then moves without the user choosing a number.
void FrmRec::Sale_Numero() {
    if (cerrando_ || grabando_ || !txtNumero) return;
    RecFondo(txtNumero, Basico::kColorNormal);
    if (!Actualiza) return;
    // The number the window proposed is no choice of the user's: another
    // workstation may have stored a receipt under it meanwhile, which is not
    // the one being written here.
    if (NumeroPropuesto()) return;
    // Nothing is loaded for a number that is no digits alone: what was
    // written stays, and once the focus has settled the box says so and
    // takes it back. An empty box waits for the save.
    const QString texto = txtNumero->text();
    if (texto.trimmed().isEmpty()) return;
    if (!Basico::Son_Digitos(texto)) {
        // The condition is passed as a function so that it can be tested again when the refusal
        // comes: by then the box may have been corrected or emptied, or the window may be closing.
        Basico::Rechaza_Caja_Al_Salir(txtNumero, Widget(), QStringLiteral("El número no es válido."), [this] {
            return IsLoaded() && !cerrando_ && !grabando_ && txtNumero && !txtNumero->text().trimmed().isEmpty() &&
                   !Basico::Son_Digitos(txtNumero->text());
        });
        return;
    }
    // The number was not changed: what is typed stays.
    if (txtNumero->text() == numeroAlEntrar_) return;
    // A number without a receipt gives -1, so Muestra then shows a new receipt with a freshly
    // proposed number.
    ID_Actual = Existe_Recibo(txtNumero->text());
    Muestra();
}

// Turns one move of the bar into one step of the number. With "8" in the box, the bar at 3 gives 7
// and the bar at 1 gives 9; the size of the move does not matter, so 12 also steps down by one.
void FrmRec::Paso_Numero(int valor) {
    if (!scrollGuard_ || valor == 2) return;
    scrollGuard_ = false;
    // The focus enters the number box before its text changes, so numeroAlEntrar_ holds the old
    // number. Sale_Numero then sees a difference on leaving and loads the receipt.
    txtNumero->setFocus(Qt::OtherFocusReason);
    // setText below does not fire textEdited, so the step has to mark the number as chosen itself.
    numeroElegido_ = true;
    // A number the Numero column (Long) cannot hold steps from 0, as a text
    // that is no number does.
    qint64 actual = 0;
    if (!Basico::Entero_Valido(Basico::Val(txtNumero->text()), std::numeric_limits<qint32>::min(),
                               std::numeric_limits<qint32>::max(), actual))
        actual = 0;
    // Down below 1 gives 0: no receipt, a new one, as any free number.
    if (valor > 2) txtNumero->setText(QString::number(std::max<qint64>(0, actual - 1)));
    else if (actual + 1 > 0) txtNumero->setText(QString::number(actual + 1));
    scrollGuard_ = true;
    txtLocalidad->setFocus(Qt::OtherFocusReason);
    // Leaving the field may have run outside the focus chain (headless).
    if (!txtLocalidad->hasFocus()) Sale_Numero();
    scrollGuard_ = false;
    // Back to the middle, so that the next click can go either way. The guard is down meanwhile
    // because this call fires valueChanged too.
    VScroll1->setValue(2);
    scrollGuard_ = true;
}

void FrmRec::Rellena_Clientes() {
    cmbNombre->clear();
    QStringList nombres;
    // If the file cannot be opened the list stays empty and the error is dropped; a payer can
    // still be typed by hand.
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Nombre FROM Clientes WHERE Nombre IS NOT NULL ORDER BY Nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) nombres << rs.FieldText(0);
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    cmbNombre->addItems(nombres);
    // Adding items to an empty combo box selects the first one, which would put a client's name on
    // a receipt nobody has filled in.
    cmbNombre->setCurrentIndex(-1);
}

// Looks the payer up by exact name and rewrites the account box: a name not in Clientes empties
// it. If the file or the query fails, the box keeps its text. When several clients share a name,
// the first row counts.
void FrmRec::Rellena_Datos_Bancarios() {
    if (!cmbNombre || !txtCuenta) return;
    const QString nombre = cmbNombre->currentText();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!base.IsOpen()) {
        db::Err::Clear();
        return;
    }
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT [Datos Bancarios], CCC, Banco FROM Clientes WHERE Nombre = ?"), {nombre});
    if (rs.IsOpen() && !db::Err::Failed()) {
        if (rs.Eof()) {
            txtCuenta->clear();
        } else {
            QString t = RecTexto(rs.Field(0));
            const QVariant banco = rs.Field(2);
            if (!banco.isNull()) t += QStringLiteral(" - ") + banco.toString() + QStringLiteral(": ");
            const QVariant ccc = rs.Field(1);
            if (!ccc.isNull()) {
                const QString c = ccc.toString();
                // Groups the 20 digits as 4, 4, 2 and 10: "12345678901234567890" becomes "1234
                // 5678 90 1234567890".
                t += QStringLiteral(" ") + c.mid(0, 4) + QStringLiteral(" ") + c.mid(4, 4) + QStringLiteral(" ") +
                     c.mid(8, 2) + QStringLiteral(" ") + c.mid(10, 10);
            }
            // Cut to 50 characters, the most the account box takes.
            txtCuenta->setText(t.left(50));
        }
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
}

void FrmRec::Pide_Fecha(QLineEdit* caja) {
    const QString f = frmCalendar().Devuelve_Fecha(caja->text());
    // An empty answer from the calendar leaves the date as it was.
    if (!f.isEmpty()) caja->setText(f);
}

// ------------------------------------------------------------------ OK and save

void FrmRec::Aceptar() {
    Widget();
    // Save can be asked for again by key or button while one is still running; the second request
    // is dropped so that the receipt is not stored twice.
    if (grabando_) return;
    // Returns nothing, so a check can report and leave Aceptar in a single `return falla(...)`.
    // The first check that fails is the only one reported.
    auto falla = [this](const char* mensaje) {
        ui::MsgBox(QString::fromUtf8(mensaje), ui::vbExclamation, QStringLiteral("Atención"));
        txtNumero->setFocus(Qt::OtherFocusReason);
    };
    const QString venc = txtVencimiento->text().trimmed();
    const QString exp = txtExpedicion->text().trimmed();
    long n = 0;
    if (txtConcepto->toPlainText().isEmpty()) return falla("El Concepto es obligatorio.");
    // The due date may be left empty, but if it is filled in it must be a real date. The issue
    // date below is required.
    if (!venc.isEmpty() && !RecLeeFecha(venc).isValid()) return falla("La Fecha de vencimiento no es válida.");
    if (exp.isEmpty()) return falla("La fecha de expedición es obligatoria.");
    if (!RecLeeFecha(exp).isValid()) return falla("La Fecha de expedición no es válida.");
    if (txtNumero->text().trimmed().isEmpty()) return falla("El número es obligatorio.");
    if (!RecNumero(txtNumero->text(), n)) return falla("El número no es válido.");
    Graba_Recibo();
}

void FrmRec::Graba_Recibo() {
    // Changing a stored receipt is changing a stored document.
    if (guardado_ && !Basico::Perfil_Permite(Basico::Perfil_Actual, 10)) {
        ui::MsgBox(QStringLiteral("No tiene permiso para variar o eliminar el presente documento."), ui::vbInformation,
                   QStringLiteral("Atención"));
        return;
    }
    // The amount is stored, printed and written in words as read, or not at all;
    // read as leaving its box shows it (the currency's decimals), wherever
    // the save was pressed.
    Basico::Formatea_Caja_Importe(txtImporte);
    double importe = 0;
    if (!Basico::Importe_Caja(txtImporte, QStringLiteral("El importe"), importe)) return;
    // Asked before Toma_Numero is worked out below, because a number already on paper must not be
    // exchanged for another one. Stored receipts are not asked about.
    if (!boImpreso && ID_Actual == -1 && !guardado_ &&
        ui::MsgBox(QStringLiteral("El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?"), ui::vbYesNo | ui::vbQuestion,
                   QString()) == ui::vbYes)
        Imprime_Uno();

    recibos::Datos d;
    long n = 0;
    RecNumero(txtNumero->text(), n);
    d.Numero = n;
    d.Localidad = txtLocalidad->text();
    d.Importe = importe;
    // Its year is the one the receipt is numbered in, as the message about a taken number shows.
    // An empty due date goes on as an invalid QDate.
    d.Expedicion = RecLeeFecha(txtExpedicion->text());
    d.Vencimiento = RecLeeFecha(txtVencimiento->text());
    d.Concepto = txtConcepto->toPlainText();
    d.FPago = txtFPago->text();
    d.Cuenta = txtCuenta->text();
    d.Pagador = cmbNombre->currentText();
    // A proposed number is taken from the counter as the receipt is stored,
    // unless it is already on paper.
    d.Toma_Numero = NumeroPropuesto() && !boImpreso;
    // Points at the member rather than a copy. recibos::Graba gets the values as they were read,
    // and its answer Cambiado means that the stored receipt no longer matches them.
    if (guardado_) d.Original = &original_;

    // Keeps Aceptar and Sale_Numero from acting until Graba returns, and is cleared before any
    // message is shown.
    grabando_ = true;
    qint64 propuesto = 0;
    const recibos::Resultado r =
        recibos::Graba(d, int(anoGuardado_), guardado_ ? qint64(numeroGuardado_) : -1, propuesto);
    grabando_ = false;
    if (r == recibos::Resultado::Cambiado) {
        ui::MsgBox(QStringLiteral("El recibo %1 del año %2 ha sido modificado o eliminado en otro puesto desde que "
                                  "lo abrió, y no se sustituye. Se propone el número %3: pulse OK de nuevo para "
                                  "grabar lo escrito como un recibo nuevo con él.")
                       .arg(numeroGuardado_)
                       .arg(anoGuardado_)
                       .arg(propuesto),
                   ui::vbExclamation, QStringLiteral("Atención"));
        // What is typed stays, as a new receipt under the number proposed.
        guardado_ = false;
        ID_Actual = -1;
        // Filled in before the focus moves, so that entering the box records this number and
        // leaving it unchanged does not reload the form over what was typed.
        txtNumero->setText(QString::number(propuesto));
        // As a chosen number it is not exchanged at the next save: it is stored as announced, or
        // refused again if it has been taken meanwhile.
        numeroElegido_ = true;
        Pon_Botones();
        txtNumero->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (r == recibos::Resultado::NumeroOcupado) {
        ui::MsgBox(QStringLiteral("Ya existe un recibo con el número %1 en el año %2. Se propone el número %3: "
                                  "pulse OK de nuevo para grabarlo con él.")
                       .arg(d.Numero)
                       .arg(d.Expedicion.year())
                       .arg(propuesto),
                   ui::vbExclamation, QStringLiteral("Atención"));
        // guardado_ is left alone here. A stored receipt being renumbered is therefore still
        // replaced at the next save, not added as a second one.
        txtNumero->setText(QString::number(propuesto));
        numeroElegido_ = true;
        txtNumero->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (r == recibos::Resultado::Error) {
        // Copied first because Err::Clear wipes it. The boxes keep their contents, so the save can
        // be tried again.
        const QString motivo = db::Err::Description();
        db::Err::Clear();
        ui::MsgBox(QStringLiteral("No se ha podido grabar el recibo. ") + motivo, ui::vbCritical,
                   QStringLiteral("Atención"));
        return;
    }
    // Only a number taken from the counter can come back different: 41 was proposed, another
    // workstation used it first, and the receipt went in as 42.
    if (d.Toma_Numero && propuesto != d.Numero)
        ui::MsgBox(QStringLiteral("El número %1 ya lo ha tomado otro puesto: el recibo se ha grabado con el número %2.")
                       .arg(d.Numero)
                       .arg(propuesto),
                   ui::vbInformation, QStringLiteral("Atención"));
    Actualiza = true;
    Ano_Actual = d.Expedicion.year();
    // After a good save the window goes on to an empty new receipt with the next proposal.
    ID_Actual = -1;
    Muestra();
    txtNumero->setFocus(Qt::OtherFocusReason);
    // Set by hand because setFocus sends no focus event when the box already has the focus, and
    // the number of the saved receipt would remain as the one to compare with.
    numeroAlEntrar_ = txtNumero->text();
}

// ------------------------------------------------------------------ delete, reset

void FrmRec::Borra() {
    if (ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar el presente recibo?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    // With no stored receipt on show there is nothing to delete, whatever was answered.
    if (!guardado_) return;
    // Deletes the receipt that was loaded, not the number now in the box, which may have been
    // retyped since.
    Ano_Actual = anoGuardado_;
    Eliminar(numeroGuardado_);
}

// Works on the year in Ano_Actual, so the caller sets that first. The permission is checked here
// rather than in Borra, so a direct call is covered as well.
void FrmRec::Eliminar(long numero) {
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 10)) {
        ui::MsgBox(QStringLiteral("No tiene permiso para variar o eliminar el presente documento."), ui::vbInformation,
                   QStringLiteral("Atención"));
        return;
    }
    if (!recibos::Elimina(int(Ano_Actual), numero)) {
        const QString motivo = db::Err::Description();
        db::Err::Clear();
        ui::MsgBox(QStringLiteral("No se ha podido eliminar el recibo. ") + motivo, ui::vbCritical,
                   QStringLiteral("Atención"));
        return;
    }
    // The deletion also works while the window is not loaded; then there are no boxes to refresh.
    if (!IsLoaded()) return;
    ID_Actual = -1;
    Muestra();
}

// Drops what was typed without asking and starts again with a fresh proposal; nothing stored is
// changed.
void FrmRec::Restaura() {
    ID_Actual = -1;
    Muestra();
    txtNumero->setFocus(Qt::OtherFocusReason);
}
