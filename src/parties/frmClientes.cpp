// The client record window: building, loading and showing a client, the
// field behaviour (focus colours, Enter order, postal-code lookup), the
// split bank account, and the buttons that open other windows.

#include "parties/frmClientes.h"
#include "settings/frmAsistRec.h"
#include "workshop/frmLocAparatos.h"
#include "parties/frmLocClientes.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "settings/frmConfGral.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "settings/frmPais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

// Focus colours of the boxes and the postal-code lookup on leaving its box.
class ClientesFocusFilter : public QObject {
public:
    // The filter belongs to the widget passed as parent (Build gives the window's top widget) and
    // dies with it. The form is only pointed to, never owned, and has to outlive the filter
    // because every focus change reads its boxes.
    explicit ClientesFocusFilter(FrmClientes* form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        if (ev->type() == QEvent::FocusIn) {
            // The party-to-invoice box keeps its colour and selection.
            if (w != form_->txtFacturarA && w != form_->cmbTipo) Basico::Resalta_Control(w);
        } else if (ev->type() == QEvent::FocusOut) {
            // This runs for whatever watched widget loses the focus, including the two that are
            // left alone on entry. The postal-code lookup that follows also runs on each departure
            // from its box, whether or not the text changed, and writes through the town and
            // province boxes it is given.
            Basico::Quita_Resalte(w);
            if (w == form_->txtCPostal)
                Basico::Busca_Codigo_Postal(form_->txtCPostal->text(), form_->txtPoblacion, form_->txtProvincia);
        }
        // False lets the event carry on to the widget. Returning true would swallow it, and the
        // box would miss its own focus handling, such as the text cursor.
        return false;
    }

private:
    FrmClientes* form_;
};

namespace {

// Geometry in twips.

constexpr int kClientesBoxHeight = 330;
constexpr int kClientesCodeLeft = 120;
// Build and Situa_Codigo both place the name box from these values, so a change here moves it the
// same way in either state.
constexpr int kClientesNameLeft = 2160;
constexpr int kClientesNameWidth = 4605;

}  // namespace

// ------------------------------------------------------------------ building

void FrmClientes::Build(QWidget* top) {
    SetCaption(QStringLiteral("Clientes"));
    top->setAutoFillBackground(true);
    QPalette back = top->palette();
    back.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(back);

    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    QFont boxFont(QStringLiteral("Verdana"));
    boxFont.setPointSizeF(9.75);

    // One filter serves every box and list. It must exist before the helpers below are used, since
    // they capture it and install it on what they create.
    auto* focus = new ClientesFocusFilter(this, top);
    // The buddy is what makes the & letter of a caption move the focus to its box, so each box has
    // to be created before its caption. The slashes between the account boxes pass nullptr because
    // they lead nowhere.
    auto caption = [&](const QString& text, QWidget* buddy, int left, int topT, int width) {
        auto* l = new QLabel(text, top);
        l->setFont(captionFont);
        if (buddy) l->setBuddy(buddy);
        ui::Place(l, left, topT, width, kClientesBoxHeight);
        return l;
    };
    auto box = [&](const QString& name, int maxLength, int left, int topT, int width) {
        auto* e = new QLineEdit(top);
        e->setObjectName(name);
        e->setFont(boxFont);
        // A length of 0 means no limit is set and Qt's own default stays.
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->installEventFilter(focus);
        ui::Place(e, left, topT, width, kClientesBoxHeight);
        return e;
    };
    auto list = [&](const QString& name, int maxLength, int left, int topT, int width) {
        auto* c = new QComboBox(top);
        c->setObjectName(name);
        // This has to come before the length limit: a combo box that is not editable has no line
        // edit, and lineEdit() would return null. NoInsert then keeps typed text from being added
        // to the list when Enter is pressed.
        ui::HazEditable(c);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFont(boxFont);
        if (maxLength > 0) c->lineEdit()->setMaxLength(maxLength);
        c->installEventFilter(focus);
        ui::Place(c, left, topT, width, kClientesBoxHeight);
        return c;
    };

    // Row 1: code, name and tax id, captions above.
    txtCodigo = box(QStringLiteral("txtCodigo"), 50, kClientesCodeLeft, 300, 1965);
    txtNombre = box(QStringLiteral("txtNombre"), 100, kClientesNameLeft, 300, kClientesNameWidth);
    txtNif = box(QStringLiteral("txtNif"), 25, 6840, 300, 2280);
    lblCodigo = caption(QStringLiteral("&Código:"), txtCodigo, kClientesCodeLeft, 0, 1965);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblNombre = caption(QStringLiteral("&Nombre:"), txtNombre, kClientesNameLeft, 0, 2000);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    lblNif = caption(QStringLiteral("&NIF / CIF:"), txtNif, 6840, 0, 2280);
    lblNif->setObjectName(QStringLiteral("lblNif"));

    // Rows 2 to 5: address and phones, captions beside.
    txtCalle = box(QStringLiteral("txtCalle"), 100, 1320, 720, 7800);
    caption(QStringLiteral("&Dirección:"), txtCalle, 120, 720, 1180);
    txtCPostal = box(QStringLiteral("txtCPostal"), 10, 1320, 1110, 1100);
    caption(QStringLiteral("C&. Postal:"), txtCPostal, 120, 1110, 1180);
    txtPoblacion = box(QStringLiteral("txtPoblacion"), 30, 3540, 1110, 2400);
    caption(QStringLiteral("Poblac&ión:"), txtPoblacion, 2520, 1110, 1000);
    txtProvincia = box(QStringLiteral("txtProvincia"), 30, 7140, 1110, 1980);
    caption(QStringLiteral("P&rovincia:"), txtProvincia, 6060, 1110, 1060);
    txtTfno1 = box(QStringLiteral("txtTfno1"), 15, 1320, 1500, 1700);
    caption(QStringLiteral("&Tfno. 1:"), txtTfno1, 120, 1500, 1180);
    txtTfno2 = box(QStringLiteral("txtTfno2"), 15, 4140, 1500, 1700);
    caption(QStringLiteral("T&fno. 2:"), txtTfno2, 3120, 1500, 1000);
    txtMovil = box(QStringLiteral("txtMovil"), 15, 7020, 1500, 2100);
    caption(QStringLiteral("Mó&vil:"), txtMovil, 6000, 1500, 1000);
    txtFax = box(QStringLiteral("txtFax"), 15, 1320, 1890, 1700);
    caption(QStringLiteral("Fa&x:"), txtFax, 120, 1890, 1180);
    txtEMail = box(QStringLiteral("txtEMail"), 50, 4140, 1890, 4980);
    caption(QStringLiteral("E. &Mail:"), txtEMail, 3120, 1890, 1000);

    // Row 6: payment method and the surcharge.
    txtFPago = list(QStringLiteral("txtFPago"), 0, 1800, 2280, 3600);
    caption(QStringLiteral(" &Forma de Pago:"), txtFPago, 120, 2280, 1660);
    chRecargo = new QCheckBox(QStringLiteral("Rec.equivalencia"), top);
    chRecargo->setObjectName(QStringLiteral("chRecargo"));
    chRecargo->setFont(captionFont);
    ui::Place(chRecargo, 6000, 2280, 3120, kClientesBoxHeight);

    // Row 7: the account in four boxes, then the bank.
    txtEntidad = box(QStringLiteral("txtEntidad"), 4, 1800, 2670, 660);
    caption(QStringLiteral(" Cta. &Banc.:"), txtEntidad, 120, 2670, 1660);
    caption(QStringLiteral("/"), nullptr, 2480, 2670, 120);
    txtOficina = box(QStringLiteral("txtOficina"), 4, 2600, 2670, 660);
    caption(QStringLiteral("/"), nullptr, 3280, 2670, 120);
    txtDC = box(QStringLiteral("txtDC"), 2, 3400, 2670, 420);
    caption(QStringLiteral("/"), nullptr, 3840, 2670, 120);
    txtCta = box(QStringLiteral("txtCta"), 10, 3960, 2670, 1500);
    txtBanco = box(QStringLiteral("txtBanco"), 20, 6480, 2670, 2640);
    caption(QStringLiteral("Ba&nco:"), txtBanco, 5640, 2670, 800);

    // Row 8: the code the client gives the workshop as its supplier.
    txtCodProv = box(QStringLiteral("txtCodProv"), 50, 5520, 3060, 3600);
    caption(QStringLiteral("&Para este cliente, tengo el código de proveedor:"), txtCodProv, 120, 3060, 5380);

    // Row 9: client type and the link to its editor.
    cmbTipo = list(QStringLiteral("cmbTipo"), 50, 1800, 3450, 3600);
    caption(QStringLiteral("&Tipo de cliente:"), cmbTipo, 120, 3450, 1660);
    auto* label5 = new QLabel(QStringLiteral("Gestión de tipos de clientes"), top);
    label5->setObjectName(QStringLiteral("Label5"));
    QFont linkFont = captionFont;
    linkFont.setUnderline(true);
    label5->setFont(linkFont);
    QPalette linkPalette = label5->palette();
    linkPalette.setColor(QPalette::WindowText, ui::VbColor(0xFF0000));
    label5->setPalette(linkPalette);
    label5->setCursor(Qt::PointingHandCursor);
    ui::Place(label5, 5640, 3450, 3480, kClientesBoxHeight);

    // Row 10: the party to invoice.
    txtFacturarA = box(QStringLiteral("txtFacturarA"), 100, 1800, 3840, 6960);
    caption(QStringLiteral("Facturar a:"), txtFacturarA, 120, 3840, 1660);
    auto* command1 = new QPushButton(QStringLiteral("..."), top);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setToolTip(QStringLiteral("Localizar Clientes"));
    ui::Place(command1, 8790, 3840, 330, kClientesBoxHeight);

    // Row 11: notes.
    txtObservaciones = new QPlainTextEdit(top);
    txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    txtObservaciones->setFont(boxFont);
    // Without this, Tab would write a tab character into the notes instead of moving on along the
    // tab order set at the end of Build.
    txtObservaciones->setTabChangesFocus(true);
    txtObservaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObservaciones->installEventFilter(focus);
    ui::Place(txtObservaciones, 1800, 4230, 7320, 840);
    caption(QStringLiteral("Obser&vaciones:"), txtObservaciones, 120, 4230, 1660);
    QObject::connect(txtObservaciones, &QPlainTextEdit::textChanged, top, [this] {
        // The notes take at most 255 characters.
        const QString text = txtObservaciones->toPlainText();
        if (text.size() > 255) {
            QTextCursor cursor = txtObservaciones->textCursor();
            // The position is taken before the text is replaced, because setPlainText sends the
            // cursor back to the start. It is capped since the old place may be gone: with 300
            // characters and the cursor at 280, the text is cut to 255 and the cursor goes to 255.
            const int pos = std::min(cursor.position(), 255);
            // This emits textChanged again and re-enters the handler once. The text is then
            // exactly 255 long, so the inner call does nothing and the recursion ends there.
            txtObservaciones->setPlainText(text.left(255));
            cursor = txtObservaciones->textCursor();
            cursor.setPosition(pos);
            txtObservaciones->setTextCursor(cursor);
        }
    });

    // Row 12: the buttons.
    auto* command2 = new QPushButton(QStringLiteral("Vehículos"), top);
    command2->setObjectName(QStringLiteral("Command2"));
    QFont vehFont(QStringLiteral("Tahoma"));
    vehFont.setPointSizeF(9.75);
    vehFont.setBold(true);
    command2->setFont(vehFont);
    QPalette vehPalette = command2->palette();
    vehPalette.setColor(QPalette::Button, ui::VbColor(0xFF8080));
    command2->setPalette(vehPalette);
    command2->setAutoFillBackground(true);
    ui::Place(command2, 120, 5250, 1800, 900);

    auto picture = [&](const QString& name, const QString& text, const QString& tip, int left) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFont(captionFont);
        ui::Place(b, left, 5250, 1200, 900);
        return b;
    };
    auto* command4 = picture(QStringLiteral("Command4"), QStringLiteral("Localizar"),
                             QStringLiteral("Localizar Clientes"), 3720);
    command3 = picture(QStringLiteral("command3"), QStringLiteral("Borrar"), QStringLiteral("Borrar el cliente"), 5040);
    // It sits at the same place as the delete button (left 5040). Muestra shows exactly one of the
    // two: delete for a stored client, this one for a new client.
    command6 = picture(QStringLiteral("command6"), QStringLiteral("Restaurar"),
                       QStringLiteral("Vaciar la ficha para un cliente nuevo"), 5040);
    auto* cmdOk = picture(QStringLiteral("cmdOk"), QStringLiteral("Aceptar\nF6"), QStringLiteral("Grabar el cliente (F6)"),
                          6480);
    auto* command7 = picture(QStringLiteral("Command7"), QStringLiteral("Salir\nEsc"),
                             QStringLiteral("Salir sin grabar (Esc)"), 7800);

    // The hook is tested once, while the window is being built, so EditorTiposClientes must be set
    // before then. Setting it later leaves the label disabled, and the click filter ignores a
    // disabled label.
    label5->setEnabled(static_cast<bool>(EditorTiposClientes));

    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Graba_Cliente(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Borra_Cliente(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] {
        // An empty code sends Muestra down its new-client path, which empties the boxes and
        // proposes a code again where codes are automatic. Nothing is written to the database.
        codigo.clear();
        Muestra();
    });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Vehiculos(); });
    // Localizar: the client locator on every client; the record reloads on
    // the client chosen there.
    QObject::connect(command4, &QPushButton::clicked, top, [] { frmLocClientes().Entrar(QStringLiteral("Nombre"), 0); });
    // The party to invoice is picked in a locator opened for it alone.
    QObject::connect(command1, &QPushButton::clicked, top, [] {
        if (frmLocClientes().IsLoaded()) frmLocClientes().Close();
        frmLocClientes().Entrar(QStringLiteral("Nombre"), 11);
    });
    QObject::connect(chRecargo, &QCheckBox::clicked, top, [this] { Cambia_Recargo(); });

    // The link label acts on a click.
    class LinkClick : public QObject {
    public:
        LinkClick(FrmClientes* f, QObject* parent) : QObject(parent), f_(f) {}
        bool eventFilter(QObject* obj, QEvent* ev) override {
            // An event filter sees the mouse release before the label can discard it for being
            // disabled, so the enabled state has to be tested here. The hook is tested as well
            // because calling an empty std::function throws.
            if (ev->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(obj)->isEnabled() &&
                f_->EditorTiposClientes)
                f_->EditorTiposClientes();
            return false;
        }
    private:
        FrmClientes* f_;
    };
    // The label is the filter's parent, so the filter is freed together with it.
    label5->installEventFilter(new LinkClick(this, label5));

    // Tab order as the fields are listed.
    QList<QWidget*> order = {txtCodigo, txtNombre, txtNif, txtCalle, txtCPostal, txtPoblacion, txtProvincia,
                             txtTfno1, txtTfno2, txtMovil, txtFax, txtEMail, txtFPago, txtEntidad, txtOficina,
                             txtDC, txtCta, txtBanco, txtCodProv, txtObservaciones, command2, cmbTipo,
                             txtFacturarA, command1, chRecargo, cmdOk, command7, command3, command6, command4};
    // Each call links one neighbouring pair, so the bound stops one short of the end: 30 widgets
    // make 29 links. This order goes on past the notes to the buttons and the client type, while
    // the Enter order in KeyPress ends at the notes.
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);

    SetSize(9240, 6375);
}

// ------------------------------------------------------------------ load

void FrmClientes::Load() {
    // While this is false, Cambia_Recargo does nothing. Muestra sets it to true once the client is
    // on screen.
    boMostrado = false;
    if (frmPais().Devuelve_Pais() == QStringLiteral("México")) {
        lblNif->setText(QStringLiteral("&DNI / RFC:"));
        chRecargo->setVisible(false);
    } else {
        lblNif->setText(QStringLiteral("&NIF / CIF:"));
    }
    // Both lists are filled before Muestra runs. Filling starts with clear(), which also empties
    // the edit text, so the other order would wipe the payment method and the type just shown for
    // the client.
    Rellena_Formas_Pago();
    Rellena_Tipos_Clientes();
    Muestra();
    Basico::Centra_Formulario(*this);
}

void FrmClientes::Unload() { Puntero_Maximo_Codigo = 0; }

bool FrmClientes::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on in the fixed order of the fields; the notes take it
        // as a new line, and the lists keep it while their drop-down is open.
        QWidget* from = QApplication::focusWidget();
        const QList<QPair<QWidget*, QWidget*>> next = {
            {txtCodigo, txtNombre}, {txtNombre, txtNif}, {txtNif, txtCalle}, {txtCalle, txtCPostal},
            {txtCPostal, txtPoblacion}, {txtPoblacion, txtProvincia}, {txtProvincia, txtTfno1},
            {txtTfno1, txtTfno2}, {txtTfno2, txtMovil}, {txtMovil, txtFax}, {txtFax, txtEMail},
            {txtEMail, txtFPago}, {txtFPago, txtEntidad}, {txtEntidad, txtOficina}, {txtOficina, txtDC},
            {txtDC, txtCta}, {txtCta, txtBanco}, {txtBanco, txtCodProv}, {txtCodProv, txtObservaciones}};
        for (const auto& step : next) {
            // The ancestor test also matches when the focus is on a child of the field, such as
            // the line edit inside an editable list. The notes, the client type and the buttons
            // start no pair, so Enter there falls through to the false below. Example: Enter in
            // txtDC goes to txtCta, and Enter in txtCodProv goes to the notes.
            if (from && (from == step.first || step.first->isAncestorOf(from))) {
                step.second->setFocus();
                return true;
            }
        }
        return false;
    }
    // F6 and Escape are only claimed on the press. The save is handed over in KeyUp, when the key
    // is released.
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmClientes::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Cliente(); }, false);
}

// ------------------------------------------------------------------ lists

void FrmClientes::Rellena_Formas_Pago() {
    txtFPago->clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM FPago"));
        // A query that failed gives a recordset that is not open, so the loop is skipped and the
        // list simply stays empty.
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) txtFPago->addItem(v.toString());
        }
        rs.Close();
        base.Close();
    }
    // A failure here is dropped on purpose of the list being optional: the field can still be
    // typed in, and the error must not linger for the next code that looks at db::Err.
    db::Err::Clear();
    txtFPago->setEditText(QStringLiteral("Efectivo"));
}

void FrmClientes::Rellena_Tipos_Clientes() {
    cmbTipo->clear();
    // The blank entry lets the user choose no type at all. It is the only blank one, because the
    // loop below skips empty names, and a Null name also turns into empty text.
    cmbTipo->addItem(QString());
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Tipos_Clientes ORDER BY Nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QString nombre = rs.Field(0).toString();
            if (!nombre.isEmpty()) cmbTipo->addItem(nombre);
        }
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
}

// ------------------------------------------------------------------ showing a client

void FrmClientes::Situa_Codigo(bool visible) {
    lblCodigo->setVisible(visible);
    txtCodigo->setVisible(visible);
    // Without a code box the name box takes its place; done twice, it
    // stays where it is.
    const int left = visible ? kClientesNameLeft : kClientesCodeLeft;
    // The name box grows by the distance it moves left, so its right edge stays put: 4605 + (2160
    // - 120) = 6645 wide from 120 ends at 6765, just as 4605 wide from 2160 does.
    const int width = visible ? kClientesNameWidth : kClientesNameWidth + (kClientesNameLeft - kClientesCodeLeft);
    ui::Place(txtNombre, left, 300, width, kClientesBoxHeight);
    lblNombre->move(ui::twips(left), lblNombre->y());
}

void FrmClientes::Reparte_Cuenta_Bancaria(const QString& cuenta) {
    // The split goes purely by position, 4 + 4 + 2 + 10 characters, matching the length limits of
    // the four boxes: 12345678061234567890 becomes 1234, 5678, 06 and 1234567890. Anything after
    // the 20th character is not shown, and a shorter text, including the empty one of a new
    // client, clears all four boxes.
    if (cuenta.size() >= 20) {
        txtEntidad->setText(cuenta.mid(0, 4));
        txtOficina->setText(cuenta.mid(4, 4));
        txtDC->setText(cuenta.mid(8, 2));
        txtCta->setText(cuenta.mid(10, 10));
    } else {
        txtEntidad->clear();
        txtOficina->clear();
        txtDC->clear();
        txtCta->clear();
    }
}

// Works in two stages: the record is first copied into a map and the database closed, then every
// control is written from the map or emptied. An empty code, a code with no record and a database
// that does not open all leave `found` false and show the empty new client.
void FrmClientes::Muestra() {
    QVariantMap row;
    bool found = false;
    if (!codigo.isEmpty()) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"), {codigo});
            if (rs.IsOpen() && !rs.Eof()) {
                found = true;
                // Column names are stored in lower case and the `text` helper below lowers the
                // name it is asked for, so the two agree however the table spells them: "Dni" is
                // found under "dni".
                for (int i = 0; i < rs.FieldCount(); ++i) row.insert(rs.FieldName(i).toLower(), rs.Field(i));
            }
            rs.Close();
            base.Close();
        }
        db::Err::Clear();
    }

    const bool usa = frmConfGral().Usa_Codigo_Cliente();
    const QString mascara = frmConfGral().Tipo_Codigo_Cliente();
    Situa_Codigo(usa);
    codigoPropuesto_.clear();
    if (!found) {
        // With the code box hidden the user cannot type a code, so one is always proposed. With
        // the box visible, a code is proposed only when there is a mask; without one the box is
        // left empty for typing. Example: greatest code 41 and mask "000" propose 042.
        if (!usa || !mascara.isEmpty()) codigoPropuesto_ = Formatea_Codigo(Max_Codigo_Cliente() + 1, mascara);
        txtCodigo->setText(codigoPropuesto_);
    }

    auto text = [&row](const char* column) {
        // A column that is missing from the table gives an invalid value and a Null one a null
        // value; isNull() is true for both, so either shows as empty text.
        const QVariant v = row.value(QString::fromUtf8(column).toLower());
        return v.isNull() ? QString() : v.toString();
    };
    const QList<QPair<QLineEdit*, const char*>> boxes = {
        {txtNombre, "Nombre"}, {txtNif, "Dni"}, {txtCalle, "Calle"}, {txtCPostal, "CPostal"},
        {txtPoblacion, "Población"}, {txtProvincia, "Provincia"}, {txtTfno1, "Tfno1"}, {txtTfno2, "Tfno2"},
        {txtMovil, "Movil"}, {txtFax, "Fax"}, {txtEMail, "EMail"}, {txtBanco, "Banco"},
        {txtCodProv, "CodProv"}, {txtFacturarA, "FacturarA"}};
    // Every box is written even when no client was found, so nothing of the client shown before
    // remains in the window.
    for (const auto& b : boxes) b.first->setText(found ? text(b.second) : QString());
    txtObservaciones->setPlainText(found ? text("Observaciones") : QString());
    txtFPago->setEditText(found ? text("Datos Bancarios") : QString());
    cmbTipo->setEditText(found ? text("TCliente") : QString());
    Reparte_Cuenta_Bancaria(found ? text("CCC") : QString());
    {
        // Showing the stored state is no user's tick: the assistant stays away.
        const QSignalBlocker block(chRecargo);
        chRecargo->setChecked(found && Basico::Val(text("REq")) == 1);
    }
    // The box shows the code that was searched for. For a new client it already holds the proposed
    // code, or nothing, from the step above.
    if (found) txtCodigo->setText(codigo);
    command6->setVisible(!found);
    command3->setVisible(found);

    Foco_Codigo();
    boMostrado = true;
    // Override cursors stack in Qt, and this takes off one level, such as a wait cursor set by
    // whoever opened the window. The test skips the call when none is set.
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void FrmClientes::Foco_Codigo() {
    // isHidden() tells whether the box itself was hidden, which Situa_Codigo decides. isVisible()
    // would also be false while the window is not yet on screen, and the focus would then go to
    // the name box even with codes in use.
    if (!txtCodigo->isHidden()) txtCodigo->setFocus();
    else txtNombre->setFocus();
}

void FrmClientes::Entrar(int iMision_Entrada, const QString& Nombre_Cliente) {
    Q_UNUSED(iMision_Entrada);
    // The code is settled before Show because Muestra reads it to decide which client to load. No
    // name means no lookup, and so a new client.
    codigo = Nombre_Cliente.isEmpty() ? QString() : Devuelve_Codigo_Cliente(Nombre_Cliente);
    Basico::Centra_Formulario(*this);
    Show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The name goes in last, since Muestra empties or refills the box while the window loads. This
    // is how a name that no client carries ends up in the new record. The pointer is null until
    // Build has run, hence the test.
    if (txtNombre) txtNombre->setText(Nombre_Cliente);
}

// ------------------------------------------------------------------ other windows

void FrmClientes::Vehiculos() {
    if (txtNombre->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar un cliente."), ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    // The vehicles are looked up by the name in the box as it stands, which may have been edited
    // since the client was loaded.
    frmLocAparatos().Vehiculos_Cliente(txtNombre->text());
}

void FrmClientes::Cambia_Recargo() {
    // Only ticking the box goes on; unticking it does not. Ticks that come before Muestra has
    // finished are ignored too.
    if (!chRecargo->isChecked() || !boMostrado) return;
    if (AsistenteRecargo) AsistenteRecargo();
    else frmAsistRec().Entrar(true);
}
