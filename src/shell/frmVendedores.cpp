// The technicians' record "Técnicos": data, permission profile and password
// of each technician, and the technician services (permission test,
// password check, next code, tax id, postal codes).

#include "shell/frmVendedores.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Sesion.h"
#include "common/PasswordHash.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmConfGral.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

GARVENDO_FORM_IMPL(FrmVendedores, frmVendedores)

const char* const FrmVendedores::kColumnas[FrmVendedores::kCampos] = {
    "Codigo", "Dni",  "Nombre", "Calle",           "CPostal",       "Población", "Provincia",
    "Tfno1",  "Tfno2", "Movil", "Fax",             "EMail",         "Datos Bancarios", "Observaciones",
    "Dto",    "UCPtas", "UCEuros", "UCFecha",      "DeudaPtas",     "DeudaEuros", "DeudaFecha"};

namespace {

QString VendVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }


// An amount of the hidden last-purchase and debt boxes.
bool VendEsNumero(const QString& text) {
    // Takes plain numbers with either decimal sign ("12", "12,5", ",5") and grouped ones in both
    // styles ("1.234,56", "1,234.56"). Groups after the first need three digits, so "1.23,4"
    // fails. The empty text fails too, which is why Aceptar fills empty amounts with 0 before
    // asking.
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+|\\d{1,3}([.]\\d{3})+(,\\d*)?|\\d{1,3}(,\\d{3})+([.]\\d*)?)\\s*$"));
    return re.match(text).hasMatch();
}

bool VendEsFecha(const QString& text) {
    int y = 0, m = 0, d = 0;
    // The parsed year, month and day are dropped; what counts is whether the text can be read as a
    // date.
    return Basico::ParseDate(text.trimmed(), y, m, d);
}

// Five characters that form a number: the postal codes looked up and learnt.
bool VendCodigoPostalValido(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{5}$"));
    return re.match(text).hasMatch();
}

// The numeric value of a code: its leading digits (blanks before them skipped).
qint64 VendValorCodigo(const QString& codigo) {
    // One decimal part is read as well and the value rounded: "12A" gives 12, " 007" gives 7 and
    // "12.5" gives 13. Text that starts with a letter, such as "A12", gives 0 and so does not
    // raise the highest code.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?)"));
    const QRegularExpressionMatch m = re.match(codigo);
    if (!m.hasMatch()) return 0;
    return static_cast<qint64>(std::llround(m.captured(1).toDouble()));
}

// Three is a minimum width: 7 becomes "007", while 1000 stays "1000".
QString VendTresCifras(qint64 n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Returns false so that a check can show its message and leave with a single return statement.
bool VendAviso(const QString& text) {
    ui::MsgBox(text, ui::vbOKOnly, QStringLiteral("Garvendo"));
    return false;
}

}  // namespace

// Focus colours, the postal-code lookup on leaving its box, and the quotes
// that the text boxes never take.
class VendedoresFocusFilter : public QObject {
public:
    // The parent is the window's top widget, so the filter is deleted with the window. The form is
    // just pointed to, not owned.
    VendedoresFocusFilter(FrmVendedores* form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        if (ev->type() == QEvent::FocusIn) {
            Basico::Resalta_Control(w);
        } else if (ev->type() == QEvent::FocusOut) {
            // Leaving the postal code box runs the lookup whether or not the code was changed, so
            // a known code fills town and province again.
            if (w == form_->txtFields[4]) form_->Localiza_Codigo();
            Basico::Quita_Resalte(w);
        } else if (ev->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(ev)->text();
            // Returning true swallows the key press before the box sees it. The other events
            // return false, so the box still does its own focus handling.
            if (t == QStringLiteral("'") || t == QStringLiteral("\"")) return true;
        }
        return false;
    }

private:
    FrmVendedores* form_;
};

FrmVendedores::FrmVendedores() : ui::Form(QStringLiteral("frmVendedores"), true) {}

// ------------------------------------------------------------------ building

void FrmVendedores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Técnicos"));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(8);
    captionFont.setBold(true);
    auto* filtro = new VendedoresFocusFilter(this, top);
    const int h = 315;

    for (int i = 0; i < kCampos; ++i) {
        // No boxes are made for indexes 13 and 14, so their columns are neither read nor written
        // here. Their pointers stay null, and loops over txtFields must allow for that.
        if (i == 13 || i == 14) continue;
        QWidget* w = nullptr;
        if (i == 12) {
            auto* p = new QPlainTextEdit(top);
            p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Without this, Tab would insert a tab character and the keyboard could not leave the
            // box that way.
            p->setTabChangesFocus(true);
            w = p;
        } else {
            auto* e = new QLineEdit(top);
            // Indexed like txtFields and kColumnas; 0 means that no limit is set. The shared index
            // ties box and column together: number 4 is CPostal in all three, so a change of order
            // must be made in each.
            static const int longitud[kCampos] = {25, 25, 100, 100, 10, 30, 30, 15, 15, 15, 15, 50, 255,
                                                  0,  0,  0,   0,   15, 0,  0,  15};
            if (longitud[i] > 0) e->setMaxLength(longitud[i]);
            w = e;
        }
        w->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        w->installEventFilter(filtro);
        txtFields[i] = w;
    }
    // Captions are placed 30 twips below the top of their box so that both texts line up, and the
    // buddy lets the Alt letter of a caption move the focus to its box.
    auto caption = [&](const QString& text, QWidget* buddy, int left, int topT, int width) {
        auto* l = new QLabel(text, top);
        l->setFont(captionFont);
        l->setBuddy(buddy);
        ui::Place(l, left, topT, width, h);
        return l;
    };
    caption(QStringLiteral("&Nombre:"), txtFields[2], 120, 150, 950);
    ui::Place(txtFields[2], 1080, 120, 4605, h);
    caption(QStringLiteral("NIF / CIF:"), txtFields[1], 5805, 150, 1000);
    ui::Place(txtFields[1], 6840, 120, 2325, h);
    caption(QStringLiteral("&Calle:"), txtFields[3], 120, 630, 950);
    ui::Place(txtFields[3], 1080, 600, 8085, h);
    caption(QStringLiteral("C&. Postal:"), txtFields[4], 120, 1065, 950);
    ui::Place(txtFields[4], 1080, 1035, 1000, h);
    caption(QStringLiteral("Poblac&ión:"), txtFields[5], 2160, 1065, 1060);
    ui::Place(txtFields[5], 3240, 1035, 2445, h);
    caption(QStringLiteral("P&rovincia:"), txtFields[6], 5805, 1065, 1000);
    ui::Place(txtFields[6], 6840, 1035, 2325, h);
    caption(QStringLiteral("&Tfno. 1:"), txtFields[7], 120, 1500, 950);
    ui::Place(txtFields[7], 1080, 1470, 1800, h);
    caption(QStringLiteral("T&fno. 2:"), txtFields[8], 3240, 1500, 950);
    ui::Place(txtFields[8], 4200, 1470, 1800, h);
    caption(QStringLiteral("Mó&vil:"), txtFields[9], 6240, 1500, 800);
    ui::Place(txtFields[9], 7080, 1470, 2085, h);
    caption(QStringLiteral("Fa&x:"), txtFields[10], 120, 1950, 950);
    ui::Place(txtFields[10], 1080, 1920, 1800, h);
    caption(QStringLiteral("E. &Mail:"), txtFields[11], 3240, 1950, 950);
    ui::Place(txtFields[11], 4200, 1920, 4965, h);
    caption(QStringLiteral("Obser&vaciones:"), txtFields[12], 120, 2430, 1500);
    ui::Place(txtFields[12], 1680, 2400, 7485, 720);

    // Below the window's height and hidden: the code, the last purchase and
    // the debt. They are read and written back with the row.
    txtFields[0]->setVisible(false);
    ui::Place(txtFields[0], 1080, 6600, 1000, h);
    for (int i = 15; i <= 20; ++i) {
        txtFields[i]->setVisible(false);
        // Six boxes side by side, 1300 twips apart: box 15 at 1080 and box 20 at 7580.
        ui::Place(txtFields[i], 1080 + (i - 15) * 1300, 7100, 1200, h);
    }
    cmdUpdate = new QPushButton(QStringLiteral("Pagar De&uda"), top);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setVisible(false);

    auto* frame3 = new QGroupBox(QStringLiteral("Permisos:"), top);
    frame3->setObjectName(QStringLiteral("Frame3"));
    ui::Place(frame3, 120, 3240, 9015, 1695);
    // The order is the layout of the stored profile: index p is the character p + 1.
    // "Administrar", index 7, is therefore position 8, which Administra asks for. Moving a name
    // would change the meaning of profiles already stored.
    static const char* const permisos[10] = {"Ventas", "Compras", "Abrir cajón", "Movimientos y bancos",
                                             "Gestión de artículos", "Gestión de clientes",
                                             "Listados y estadísticas", "Administrar", "Utilidades",
                                             "Modificar/eliminar documentos guardados"};
    for (int p = 0; p < 10; ++p) {
        auto* c = new QCheckBox(QString::fromUtf8(permisos[p]), frame3);
        c->setObjectName(QStringLiteral("chPermisos_%1").arg(p));
        c->setChecked(true);
        // Five boxes per column, filled downwards: p = 7 goes to the second column, third row, at
        // left 2520 and top 810.
        const int column = p < 5 ? 0 : 1;
        ui::Place(c, 120 + column * 2400, 240 + (p % 5) * 285, column ? 3800 : 2350, 270);
        chPermisos[p] = c;
    }
    auto* lblPass = new QLabel(QStringLiteral("Password acceso:"), frame3);
    ui::Place(lblPass, 6360, 240, 2520, 270);
    txtPassword = new QLineEdit(frame3);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    ui::Place(txtPassword, 6360, 510, 2520, h);
    auto* lblRePass = new QLabel(QStringLiteral("Reintroducción Password:"), frame3);
    ui::Place(lblRePass, 6360, 900, 2520, 270);
    txtRePassword = new QLineEdit(frame3);
    txtRePassword->setObjectName(QStringLiteral("txtRePassword"));
    txtRePassword->setEchoMode(QLineEdit::Password);
    ui::Place(txtRePassword, 6360, 1170, 2520, h);

    auto picture = [&](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(captionFont);
        ui::Place(b, left, 5040, 1590, 510);
        return b;
    };
    // Command6 and Command3 occupy the same place; Modo_Nuevo shows the first and Abre the second.
    // Both lead to Restaura_O_Borra, which decides by the caption of command1 and not by the
    // button pressed.
    command6 = picture(QStringLiteral("Command6"), QStringLiteral("Restaurar"), 2160);
    command3 = picture(QStringLiteral("Command3"), QStringLiteral("Borrar"), 2160);
    command3->setVisible(false);
    auto* cmdOK = picture(QStringLiteral("cmdOK"), QStringLiteral("Aceptar\nF6"), 5040);
    auto* command7 = picture(QStringLiteral("Command7"), QStringLiteral("Salir\nEsc"), 7200);

    // The window's state, never shown.
    cmdAdd = new QPushButton(QStringLiteral("&Aceptar"), top);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setVisible(false);
    command1 = new QPushButton(QStringLiteral("&Restaurar"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setVisible(false);
    cmdClose = new QPushButton(QStringLiteral("&Cancelar"), top);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setVisible(false);
    ui::Place(cmdClose, 120, 6600, 1200, 400);

    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Aceptar(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(cmdClose, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Restaura_O_Borra(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Restaura_O_Borra(); });

    // The name comes before the tax id, as on the window. KeyPress holds the same sequence for
    // Enter, so the two should be changed together.
    const int orden[] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(txtFields[orden[i]], txtFields[orden[i + 1]]);
    QWidget::setTabOrder(txtFields[12], chPermisos[0]);
    for (int p = 0; p < 8; ++p) QWidget::setTabOrder(chPermisos[p], chPermisos[p + 1]);
    QWidget::setTabOrder(chPermisos[8], txtPassword);
    QWidget::setTabOrder(txtPassword, txtRePassword);
    // The tenth permission comes after the two password boxes in the tab order, not after the
    // ninth permission.
    QWidget::setTabOrder(txtRePassword, chPermisos[9]);
    QWidget::setTabOrder(chPermisos[9], command7);
    QWidget::setTabOrder(command7, cmdOK);
    QWidget::setTabOrder(cmdOK, command3);
    QWidget::setTabOrder(command3, command6);
    SetSize(9240, 5640);
    // Never shown, below the window's fixed height: the code box, the boxes
    // of "Última Compra:" and "Deuda:", and the three buttons that carry the
    // window's state (the openers make cmdClose visible, still out of view).
    ParkOutOfView({QStringLiteral("txtFields_0"), QStringLiteral("txtFields_15"), QStringLiteral("txtFields_16"),
                   QStringLiteral("txtFields_17"), QStringLiteral("txtFields_18"), QStringLiteral("txtFields_19"),
                   QStringLiteral("txtFields_20"), QStringLiteral("cmdUpdate"), QStringLiteral("cmdAdd"),
                   QStringLiteral("Command1"), QStringLiteral("cmdClose")});
}

void FrmVendedores::Load() { Basico::Centra_Formulario(*this); }

void FrmVendedores::Activate() {
    // Abre disables the name box, so in change mode the focus is left where Abre puts it.
    if (txtFields[2] && txtFields[2]->isEnabled()) txtFields[2]->setFocus();
}

// ------------------------------------------------------------------ boxes

QString FrmVendedores::Texto(int i) const {
    // Covers the two indexes without a box as well as those out of range; both read as empty text.
    if (i < 0 || i >= kCampos || !txtFields[i]) return QString();
    if (auto* p = qobject_cast<QPlainTextEdit*>(txtFields[i])) return p->toPlainText();
    // The cast relies on Build, which makes every box a QLineEdit except the plain text one
    // handled above.
    return static_cast<QLineEdit*>(txtFields[i])->text();
}

void FrmVendedores::Pon_Texto(int i, const QString& text) {
    if (i < 0 || i >= kCampos || !txtFields[i]) return;
    if (auto* p = qobject_cast<QPlainTextEdit*>(txtFields[i])) p->setPlainText(text);
    else static_cast<QLineEdit*>(txtFields[i])->setText(text);
}

// Positions count from 1 as in the profile text, while the array counts from 0. Other positions
// give null, which the caller must test.
QCheckBox* FrmVendedores::Permiso(int p) const { return p >= 1 && p <= 10 ? chPermisos[p - 1] : nullptr; }

// The mode has no variable of its own: it is the caption that Abre and Modo_Nuevo give to cmdAdd.
// Before the window is built the answer is false.
bool FrmVendedores::Modo_Modificar() const { return cmdAdd && cmdAdd->text() == QStringLiteral("&Modificar"); }

void FrmVendedores::Muestra_Permisos(const QString& perfil) {
    // A box is cleared just where the profile has a character other than '1'. "1101" clears the
    // third and leaves the fifth to tenth checked, since the text ends before them; an empty
    // profile checks the ten.
    for (int p = 1; p <= 10; ++p)
        chPermisos[p - 1]->setChecked(perfil.isEmpty() || p > perfil.size() || perfil.at(p - 1) == QLatin1Char('1'));
}

QString FrmVendedores::Devuelve_Perfil() const {
    QString perfil;
    // Gives ten characters in box order; "1111111011" is a technician without "Administrar".
    for (QCheckBox* c : chPermisos) perfil += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return perfil;
}

bool FrmVendedores::Administra(const QString& accion) {
    // Tests the profile of the technician now at work, not the one shown on the window. The
    // argument is the verb placed in the message, such as "guardar".
    if (Tiene_Permiso(Basico::Perfil_Actual, 8)) return true;
    ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para ") + accion + QStringLiteral(" técnicos."),
               ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}

// ------------------------------------------------------------------ openers

// The clean new mode: the openers, and every save and deletion, end here.
void FrmVendedores::Modo_Nuevo() {
    ui::WaitCursor wait;
    for (int i = 0; i < kCampos; ++i) {
        if (!txtFields[i]) continue;
        // Needed after Abre, which leaves the code and name boxes disabled.
        txtFields[i]->setEnabled(true);
        Pon_Texto(i, QString());
    }
    txtPassword->clear();
    txtRePassword->clear();
    // The empty profile checks the ten permissions, so a new technician starts with all of them.
    Muestra_Permisos(QString());
    cmdAdd->setText(QStringLiteral("&Aceptar"));
    cmdClose->setText(QStringLiteral("&Salir"));
    command1->setText(QStringLiteral("&Restaurar"));
    command6->setVisible(true);
    command3->setVisible(false);
    // Must follow the clearing loop, because it writes the next free code into box 0.
    Maximo();
    Show();
    // Removes the minimised and maximised flags and keeps the others, so a window left in either
    // state comes back at normal size.
    if (QWidget* f = Frame()) f->setWindowState(f->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    txtFields[2]->setFocus();
}

void FrmVendedores::Nuevo() {
    Widget();
    Modo_Nuevo();
}

void FrmVendedores::Abre(const QString& Codigo, bool cerrarAntes) {
    // The permission is tested before anything is touched, so a refusal leaves an open record as
    // it was.
    if (!Administra(QStringLiteral("consultar"))) return;
    if (cerrarAntes && IsLoaded()) Close();
    Widget();
    for (int i = 0; i < kCampos; ++i) {
        if (!txtFields[i]) continue;
        txtFields[i]->setEnabled(true);
        Pon_Texto(i, QString());
    }
    // The code finds the row again when saving and deleting, so it must not change while the
    // record is open. The name is also locked, and Aceptar makes no duplicate-name check in change
    // mode.
    txtFields[0]->setEnabled(false);
    txtFields[2]->setEnabled(false);
    // Called after the boxes were emptied: if the code is not found they stay empty, and Aceptar
    // then refuses because box 0 has no code.
    Muestra(Codigo);
    // From here on Modo_Modificar is true, and the "&Borrar" set below turns the shared button
    // into a deletion.
    cmdAdd->setText(QStringLiteral("&Modificar"));
    cmdUpdate->setEnabled(true);
    cmdClose->setText(QStringLiteral("&Salir"));
    command1->setText(QStringLiteral("&Borrar"));
    command6->setVisible(false);
    command3->setVisible(true);
    Show();
    if (QWidget* f = Frame()) f->setWindowState(f->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    txtFields[1]->setFocus();
}

// ------------------------------------------------------------------ the record

void FrmVendedores::Muestra(const QString& LitCod) {
    Widget();
    db::Database base = db::Database::Open(VendVentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE Codigo = ?"), {LitCod});
        // With no row, or when the database cannot be opened, the boxes keep what they had and no
        // message appears.
        if (rs.IsOpen() && !rs.Eof()) {
            for (int i = 0; i < kCampos; ++i) {
                if (!txtFields[i]) continue;
                const QVariant v = rs.Field(QString::fromUtf8(kColumnas[i]));
                // A Null column is shown as an empty box.
                Pon_Texto(i, v.isNull() ? QString() : v.toString());
            }
            const QVariant perfil = rs.Field(QStringLiteral("Perfil"));
            Muestra_Permisos(perfil.isNull() ? QString() : perfil.toString());
            // A stored password is never shown: empty boxes keep it.
            txtPassword->clear();
            txtRePassword->clear();
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}

// Checks the permission and then the data, stores the postal code, and writes the record in one
// transaction. It returns true just after a commit, when the window is already back in new mode;
// each false comes after a message, with the typed data kept.
bool FrmVendedores::Aceptar() {
    Widget();
    if (!Administra(QStringLiteral("guardar"))) return false;
    const bool modificar = Modo_Modificar();
    const QString nombre = Texto(2);
    const bool permiteRepetidos = frmConfGral().boRepite_Clientes();

    // Same characters, same case: the engine's comparison ignores case.
    auto nombreRepetido = [&](db::Database& base) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Vendedores WHERE Nombre = ?"), {nombre});
        bool repetido = false;
        // The query may also return names that differ in case, so each row is compared exactly: a
        // stored "ANA" does not block "Ana".
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (rs.Field(0).toString() == nombre) { repetido = true; break; }
        rs.Close();
        return repetido;
    };
    // An empty name is left out here because it gets its own message further down.
    const bool compruebaNombre = !modificar && !permiteRepetidos && !nombre.isEmpty();
    if (compruebaNombre) {
        // This early look is made outside the write transaction and just serves to warn soon; the
        // look that decides is repeated inside the transaction.
        db::Database base = db::Database::Open(VendVentasPath());
        const bool repetido = base.IsOpen() && nombreRepetido(base);
        base.Close();
        db::Err::Clear();
        if (repetido) return VendAviso(QStringLiteral("Ya existe un dependiente con dicho nombre."));
    }
    // The amount boxes are hidden, so the user could not fill them; an empty one becomes 0 and
    // passes the check below.
    for (int i : {15, 16, 18, 19})
        if (Texto(i).isEmpty()) Pon_Texto(i, QStringLiteral("0"));
    bool importesValidos = true;
    for (int i : {15, 16, 18, 19}) importesValidos = importesValidos && VendEsNumero(Texto(i));
    bool fechasValidas = true;
    // Dates may stay empty, unlike amounts, which were given a 0.
    for (int i : {17, 20}) fechasValidas = fechasValidas && (Texto(i).isEmpty() || VendEsFecha(Texto(i)));
    if (modificar && Texto(0).isEmpty()) return VendAviso(QStringLiteral("Debe escribir algún código."));
    if (nombre.isEmpty()) return VendAviso(QStringLiteral("Debe escribir algún nombre."));
    if (!importesValidos) return VendAviso(QStringLiteral("Alguna compra o deuda no es válida."));
    if (!fechasValidas) return VendAviso(QStringLiteral("Alguna fecha no es válida."));
    if (txtPassword->text() != txtRePassword->text())
        return VendAviso(QStringLiteral("El password no coincide con su re-introducción."));

    // Works in CPostal.mdb with its own transaction: a failure there does not stop the save, and a
    // failed save does not undo it.
    Graba_Codigo_Postal();

    // In change mode empty password boxes keep the stored password.
    const bool grabaPassword = !modificar || !txtPassword->text().isEmpty();
    // Hashed before the transaction starts, so the database is not held while the hash is
    // computed.
    const QString password = grabaPassword ? StoredPassword(txtPassword->text()) : QString();
    // Kept because the insert below writes a new code into box 0, which must be taken back if the
    // save fails.
    const QString propuesto = Texto(0);
    // Fallo marks outcomes that have their own message, while ok turns false for a database error.
    // Both must be good before the commit.
    enum class Fallo { Ninguno, Repetido, Desaparecido } fallo = Fallo::Ninguno;
    db::Err::Clear();
    db::Database base = db::Database::Open(VendVentasPath());
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        db::Recordset rs;
        if (!modificar) {
            if (compruebaNombre && nombreRepetido(base)) {
                fallo = Fallo::Repetido;   // stored meanwhile on another workstation
            } else {
                // Computed again inside the transaction instead of taken from box 0: another
                // workstation may have used that code since Maximo proposed it.
                const QString codigo = Siguiente_Codigo(base);
                // The condition matches no row; the query just supplies the columns for AddNew.
                rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE 1 = 0"));
                ok = rs.IsOpen();
                if (ok) {
                    rs.AddNew();
                    // The loop below stores the boxes, so the code reaches its column by way of
                    // box 0.
                    Pon_Texto(0, codigo);
                }
            }
        } else {
            rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE Codigo = ?"), {Texto(0)});
            ok = rs.IsOpen();
            // The row was there when it was opened, so an empty result means that it has gone
            // since; nothing is inserted in its place.
            if (ok && rs.Eof()) fallo = Fallo::Desaparecido;
            else if (ok) rs.Edit();
        }
        if (ok && fallo == Fallo::Ninguno) {
            for (int i = 0; i < kCampos; ++i)
                if (txtFields[i]) rs.SetField(QString::fromUtf8(kColumnas[i]), Texto(i));
            rs.SetField(QStringLiteral("Perfil"), Devuelve_Perfil());
            // When the boxes were left empty in change mode, the field is not set and Update
            // leaves the stored password alone.
            if (grabaPassword) rs.SetField(QStringLiteral("Password"), password);
            ok = rs.Update();
        }
        rs.Close();
        // The commit is tried last, after the recordset is closed; when a condition before it
        // fails, the transaction stays open for the rollback below.
        ok = ok && fallo == Fallo::Ninguno && base.CommitTrans();
    }
    // Read before the rollback and Err::Clear, which could lose the text of the error.
    const QString detalle = db::Err::Description();
    if (base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok || fallo != Fallo::Ninguno) Pon_Texto(0, propuesto);

    if (fallo == Fallo::Repetido) return VendAviso(QStringLiteral("Ya existe un dependiente con dicho nombre."));
    if (fallo == Fallo::Desaparecido)
        return VendAviso(QStringLiteral("El técnico ya no existe: se ha eliminado desde otro puesto. No se ha guardado nada."));
    if (!ok)
        return VendAviso(QStringLiteral("No se ha podido guardar el técnico; queda como estaba.") +
                         (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
    // A change also ends in new mode: the saved record is left and a new code is proposed.
    Modo_Nuevo();
    return true;
}

// Deletes the row whose code is in box 0, without asking for permission or confirmation;
// Restaura_O_Borra does both first.
bool FrmVendedores::Borrar() {
    Widget();
    db::Err::Clear();
    db::Database base = db::Database::Open(VendVentasPath());
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE Codigo = ?"), {Texto(0)});
        ok = rs.IsOpen();
        // A row that is already gone counts as deleted: ok stays true and the empty transaction is
        // committed.
        if (ok && !rs.Eof()) ok = rs.Delete();
        rs.Close();
        ok = ok && base.CommitTrans();
    }
    if (base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    return ok;
}

void FrmVendedores::Restaura_O_Borra() {
    Widget();
    if (command1->text() == QStringLiteral("&Restaurar")) {
        // Starts at 1 so that the proposed code stays in box 0. The password boxes and permissions
        // are not touched.
        for (int i = 1; i < kCampos; ++i) Pon_Texto(i, QString());
        return;
    }
    if (!Administra(QStringLiteral("eliminar"))) return;
    // Any answer other than yes leaves the record alone.
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el presente dependiente ?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    if (!Borrar()) {
        VendAviso(QStringLiteral("No se ha podido eliminar el técnico; queda como estaba."));
        return;
    }
    Modo_Nuevo();
}

// ------------------------------------------------------------------ keys

bool FrmVendedores::KeyPress(int key, Qt::KeyboardModifiers) {
    // Done for each key, before the early return, because KeyUp acts on keys that were armed here.
    ArmKey(key);
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* from = Widget()->focusWidget();
    // Pairs of box left and box entered when Enter is pressed. Box 12 is missing as a starting
    // point, so its Enter is not taken; the same goes for permissions and password boxes.
    static const int siguiente[][2] = {{2, 1}, {1, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8},
                                       {8, 9}, {9, 10}, {10, 11}, {11, 12}};
    for (const auto& paso : siguiente) {
        if (from && from == txtFields[paso[0]]) {
            txtFields[paso[1]]->setFocus();
            return true;
        }
    }
    return false;   // Enter in the observations starts a new line
}

bool FrmVendedores::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Aceptar(); }, false);
}

// ------------------------------------------------------------------ services

bool FrmVendedores::Tiene_Permiso(const QString& Perfil, int iPos) const {
    return Basico::Perfil_Permite(Perfil, iPos);
}

QString FrmVendedores::Encripta_ASCII(const QString& Cadena) const {
    // Turns each character into kConstanteASCII minus its Windows-1252 code and joins the numbers
    // with dots. With K for the constant, "AB" becomes K-65, a dot and K-66. PasswordMatches
    // applies it to the typed text and compares results, so nothing here has to decode it.
    QStringList numeros;
    for (const QChar c : Cadena) {
        const QByteArray code = files::ToCp1252(QString(c));
        // The cast keeps codes from 128 up positive where char is signed; a character that yields
        // no byte counts as 0.
        const int ansi = code.isEmpty() ? 0 : static_cast<unsigned char>(code.at(0));
        numeros << QString::number(kConstanteASCII - ansi);
    }
    return numeros.join(u'.');
}

QString FrmVendedores::Devuelve_Nif(const QString& Vendedor) {
    QString result;
    db::Database base = db::Database::Open(VendVentasPath());
    if (base.IsOpen()) {
        const QVariant dni = base.Scalar(QStringLiteral("SELECT Dni FROM Vendedores WHERE Nombre = ?"), {Vendedor});
        // An unknown name and a technician without a tax id both give an empty text.
        if (!dni.isNull()) result = dni.toString();
    }
    base.Close();
    db::Err::Clear();
    return result;
}

// The hash is salted, so the same password can give different texts; compare with PasswordMatches,
// not by hashing again.
QString FrmVendedores::StoredPassword(const QString& typed) { return passwords::Hash(typed); }

bool FrmVendedores::PasswordMatches(const QVariant& stored, const QString& typed, bool* oldForm) const {
    // Cleared at the start, so it is true just when the password matched in the old form, and the
    // caller can then store a hash instead.
    if (oldForm) *oldForm = false;
    if (stored.isNull()) return true;
    const QString text = stored.toString();
    // The new form is tested first and its verdict is final; the old comparison is not tried after
    // a failed Verify.
    if (passwords::IsHash(text)) return passwords::Verify(text, typed);
    // The old stored form: digits and dots only (or the empty text).
    for (const QChar c : text)
        if (c != u'.' && !c.isDigit()) return false;
    if (Encripta_ASCII(typed) != text) return false;
    if (oldForm) *oldForm = true;
    return true;
}

// Gives the highest numeric code plus one: "001", "007" and "12A" lead to "013". With the
// numbering option on it also writes to the table, so the caller must then hold a write
// transaction, as Maximo and Aceptar do.
QString FrmVendedores::Siguiente_Codigo(db::Database& ventas) {
    qint64 mayor = 0;
    {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT Codigo FROM Vendedores WHERE Codigo Is Not Null And Codigo <> ''"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) mayor = std::max(mayor, VendValorCodigo(rs.Field(0).toString()));
        rs.Close();
    }
    // The size is tested before the element is read; a shorter configuration counts as the option
    // being off.
    if (Basico::Conf_General.size() > 3 && Basico::Conf_General[3] == 1) {
        // One row at a time, in table order, until none lacks a code; a row
        // that cannot be written ends the numbering.
        for (;;) {
            // Queried again on each round, because the row just numbered no longer matches. With a
            // highest code of 12 and two rows without one, they get 013 and 014, and the function
            // returns 015.
            db::Recordset rs = ventas.OpenRecordset(
                QStringLiteral("SELECT * FROM Vendedores WHERE Codigo Is Null Or Codigo = ''"));
            if (!rs.IsOpen() || rs.Eof()) break;
            rs.Edit();
            rs.SetField(QStringLiteral("Codigo"), VendTresCifras(mayor + 1));
            if (!rs.Update()) break;
            // Raised just after a successful write, so a failed one leaves no gap and its number
            // is the one returned.
            ++mayor;
        }
    }
    db::Err::Clear();
    return VendTresCifras(mayor + 1);
}

void FrmVendedores::Maximo() {
    Widget();
    // The value proposed when the database cannot be opened or the transaction cannot start.
    QString codigo = QStringLiteral("001");
    // Numbering the technicians without a code writes: one write
    // transaction, so two workstations never give out one code twice.
    const bool numera = Basico::Conf_General.size() > 3 && Basico::Conf_General[3] == 1;
    db::Database base = db::Database::Open(VendVentasPath());
    // Without numbering the table is just read and no transaction is opened. The code is a
    // proposal; Aceptar works it out again when it inserts.
    if (base.IsOpen() && (!numera || base.BeginTrans())) {
        codigo = Siguiente_Codigo(base);
        if (numera && !base.CommitTrans()) base.Rollback();
    }
    base.Close();
    db::Err::Clear();
    Pon_Texto(0, codigo);
}

void FrmVendedores::Localiza_Codigo() {
    Widget();
    const QString cp = Texto(4);
    // An incomplete code ends here and leaves town and province as they are.
    if (!VendCodigoPostalValido(cp)) return;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("CPostal.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT Población, Provincia FROM CPostal WHERE Codigo = ?"), {cp});
        if (rs.IsOpen()) {
            if (rs.Eof()) {
                // A code not in the table empties both boxes, so the town of an earlier code does
                // not stay beside the new one.
                Pon_Texto(5, QString());
                Pon_Texto(6, QString());
            } else {
                // A Null column leaves its box alone, so what was typed there remains.
                if (!rs.Field(0).isNull()) Pon_Texto(5, rs.Field(0).toString());
                if (!rs.Field(1).isNull()) Pon_Texto(6, rs.Field(1).toString());
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}

void FrmVendedores::Graba_Codigo_Postal() {
    const QString cp = Texto(4);
    const QString poblacion = Texto(5);
    const QString provincia = Texto(6);
    // Needs a five-digit code and at least a town or a province; otherwise there is nothing to
    // learn.
    if (!VendCodigoPostalValido(cp) || (poblacion.isEmpty() && provincia.isEmpty())) return;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("CPostal.mdb")));
    if (base.IsOpen() && base.BeginTrans()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM CPostal WHERE Codigo = ?"), {cp});
        bool ok = rs.IsOpen();
        if (ok) {
            if (rs.Eof()) {
                rs.AddNew();
                // The code is set just for a new row; an existing row was found by it.
                rs.SetField(QStringLiteral("Codigo"), cp);
            } else {
                rs.Edit();
            }
            // An empty box does not overwrite: if just the town was typed, the stored province
            // remains.
            if (!poblacion.isEmpty()) rs.SetField(QStringLiteral("Población"), poblacion);
            if (!provincia.isEmpty()) rs.SetField(QStringLiteral("Provincia"), provincia);
            ok = rs.Update();
        }
        rs.Close();
        // One rollback serves both a failed write and a failed commit. The user is not told, as
        // this is a by-product of saving.
        if (!(ok && base.CommitTrans())) base.Rollback();
    }
    base.Close();
    db::Err::Clear();
}
