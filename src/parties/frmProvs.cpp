// The supplier record window: building and showing a supplier, the box
// behaviour (focus colours, Enter order, quotes, postal-code lookup), the
// save and the delete with their checks, and the supplier lookups.

#include "parties/frmProvs.h"
#include "settings/frmAsistRec.h"

#include "parties/frmLocProveedores.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "settings/frmConfGral.h"
#include "settings/frmPais.h"

#include <QApplication>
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
#include <QSignalBlocker>
#include <QTextCursor>

// Shows one supplier in eighteen indexed boxes and a check box, and reads, saves and deletes its
// row. Box i goes with column i of kProvsColumnas, so reading and saving are loops over Pon_Texto
// and Texto. The window is in new or modify mode, kept in the captions of cmdAdd and command1:
// Nuevo sets the first mode, Abre the second. Abre stores the name in LitCod, by which Muestra
// reads the row and Graba_Proveedor finds it again. Saves and deletes run in a transaction, and
// database failures are reported once it is closed. The lookups at the end open the database for
// themselves.
GARVENDO_FORM_IMPL(FrmProvs, frmProvs)

namespace {

QString ProvsVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// The column of each box, 0 to 17.
const char* const kProvsColumnas[FrmProvs::kCampos] = {
    "Población", "Proveedor", "Provincia", "PContacto", "Cif", "Calle", "Cpostal", "Tfno1", "Tfno2",
    "Movil", "Fax", "EMail", "Datos Bancarios", "Observaciones", "UCPtas", "UCEuros", "UCFecha", "Albaran"};


void ProvsAviso(const QString& text) { ui::MsgBox(text, ui::vbOKOnly, QStringLiteral("Garvendo")); }

// An amount as the user types it: digits with an optional sign and one
// decimal separator, or thousands groups ("1.234,50").
bool ProvsEsNumero(const QString& text) {
    // The four alternatives accept, in turn, "1234,5" or "1234.", then ",5", then "1.234.567,50",
    // then "1,234,567.50". "12.34.56" fits none, and neither does an empty text. This only tells
    // whether the text is written like a number: "1.234" passes, but whether it means a thousand
    // or a decimal isn't settled here.
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+|\\d{1,3}([.]\\d{3})+(,\\d*)?|\\d{1,3}(,\\d{3})+([.]\\d*)?)\\s*$"));
    return re.match(text).hasMatch();
}

// Only the verdict of ParseDate matters; the year, month and day it works out are thrown away.
bool ProvsEsFecha(const QString& text) {
    int y = 0, m = 0, d = 0;
    return Basico::ParseDate(text.trimmed(), y, m, d);
}

// Of the rows found by name (the engine ignores case), the one whose name
// is exactly the one asked for; else the first.
bool ProvsSituaExacto(db::Recordset& rs, const QString& nombre) {
    if (!rs.IsOpen() || rs.Eof()) return false;
    // Returning from inside the loop leaves the recordset on the matching row, and that position
    // is the real result: callers go on to read, edit or delete the current row. Without a match
    // the loop ends past the last row, hence the MoveFirst.
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Field(QStringLiteral("Proveedor")).toString() == nombre) return true;
    rs.MoveFirst();
    return !rs.Eof();
}

}  // namespace

// Focus colours, quotes typed as grave accents and the postal-code lookup.
class ProvsFocusFilter : public QObject {
public:
    // The parent given by Build is the window's top widget, so Qt deletes the filter along with
    // the boxes it watches; form_ is not owned.
    ProvsFocusFilter(FrmProvs* form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        if (ev->type() == QEvent::FocusIn) {
            Basico::Resalta_Control(w);
        } else if (ev->type() == QEvent::FocusOut) {
            Basico::Quita_Resalte(w);
            // Runs when any box loses the focus, not just the postal code. It passes the code in
            // box 6 and the boxes for town (0) and province (2).
            Basico::Busca_Codigo_Postal(form_->Texto(6), form_->txtFields[0], form_->txtFields[2]);
        } else if (ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            // The grave accent goes in at the cursor, and returning true swallows the key, so the
            // quote itself never reaches the box. Other keys and the focus events return false and
            // follow their normal course.
            if (k->text() == QStringLiteral("'") || k->text() == QStringLiteral("\"")) {
                if (auto* e = qobject_cast<QLineEdit*>(w)) e->insert(QStringLiteral("`"));
                else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->insertPlainText(QStringLiteral("`"));
                return true;
            }
        }
        return false;
    }

private:
    FrmProvs* form_;
};

FrmProvs::FrmProvs() : ui::Form(QStringLiteral("frmProvs"), true) {}

// ------------------------------------------------------------------ building

void FrmProvs::Build(QWidget* top) {
    SetCaption(QStringLiteral("Proveedores"));
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSizeF(9);
    captionFont.setBold(true);
    QFont boxFont(QStringLiteral("Verdana"));
    boxFont.setPointSizeF(9.75);
    auto* focus = new ProvsFocusFilter(this, top);

    // Longest text of each box, by index. A 0 sets no limit, as for the two amounts, 14 and 15.
    // The 255 of boxes 12 and 13 is not applied from here: a QPlainTextEdit has no maximum length,
    // so their textChanged handler repeats the figure.
    static const int limites[kCampos] = {30, 100, 30, 100, 20, 50, 10, 15, 15, 15, 15, 50, 255, 255, 0, 0, 15, 15};
    for (int i = 0; i < kCampos; ++i) {
        QWidget* w = nullptr;
        if (i == 12 || i == 13) {
            auto* p = new QPlainTextEdit(top);
            p->setTabChangesFocus(true);
            p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Cuts the text after the change: 300 pasted characters become the first 255.
            // setPlainText raises textChanged again, but that second call finds 255 and does
            // nothing, so it ends there. The cursor is sent to the end because setPlainText puts
            // it back at the start.
            QObject::connect(p, &QPlainTextEdit::textChanged, top, [p] {
                const QString text = p->toPlainText();
                if (text.size() > 255) {
                    p->setPlainText(text.left(255));
                    p->moveCursor(QTextCursor::End);
                }
            });
            w = p;
        } else {
            auto* e = new QLineEdit(top);
            if (limites[i] > 0) e->setMaxLength(limites[i]);
            w = e;
        }
        // ParkOutOfView, at the end of Build, names box 14 by this object name.
        w->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        w->setFont(boxFont);
        w->installEventFilter(focus);
        txtFields[i] = w;
    }
    auto caption = [&](const QString& text, int box, int left, int topT, int width) {
        auto* l = new QLabel(text, top);
        l->setFont(captionFont);
        l->setWordWrap(true);
        // The buddy makes the label's access key move the focus to its box.
        if (box >= 0) l->setBuddy(txtFields[box]);
        ui::Place(l, left, topT, width, box == 12 || box == 13 ? 600 : 330);
        return l;
    };
    const int h = 330;
    ui::Place(txtFields[1], 1320, 120, 4800, h);
    caption(QStringLiteral("Provee&dor:"), 1, 120, 120, 1180);
    ui::Place(txtFields[4], 7320, 120, 1875, h);
    lblCif = caption(QStringLiteral("&NIF/CIF:"), 4, 6240, 120, 1060);
    lblCif->setObjectName(QStringLiteral("lblCif"));
    ui::Place(txtFields[5], 1320, 510, 7875, h);
    caption(QStringLiteral("&Dirección:"), 5, 120, 510, 1180);
    ui::Place(txtFields[3], 1320, 900, 7875, h);
    caption(QStringLiteral("P. Co&nt.:"), 3, 120, 900, 1180);
    ui::Place(txtFields[6], 1320, 1290, 1100, h);
    caption(QStringLiteral("C.Postal&:"), 6, 120, 1290, 1180);
    ui::Place(txtFields[0], 3660, 1290, 2460, h);
    caption(QStringLiteral("Po&blación:"), 0, 2520, 1290, 1140);
    ui::Place(txtFields[2], 7320, 1290, 1875, h);
    caption(QStringLiteral("&Provincia:"), 2, 6240, 1290, 1060);
    ui::Place(txtFields[7], 1320, 1680, 1800, h);
    caption(QStringLiteral("&Tfno. 1:"), 7, 120, 1680, 1180);
    ui::Place(txtFields[8], 4320, 1680, 1800, h);
    caption(QStringLiteral("T&fno. 2:"), 8, 3240, 1680, 1060);
    ui::Place(txtFields[9], 7320, 1680, 1875, h);
    caption(QStringLiteral("Mó&vil:"), 9, 6240, 1680, 1060);
    ui::Place(txtFields[10], 1320, 2070, 1800, h);
    caption(QStringLiteral("Fa&x:"), 10, 120, 2070, 1180);
    ui::Place(txtFields[11], 4320, 2070, 4875, h);
    caption(QStringLiteral("E&. Mail:"), 11, 3240, 2070, 1060);
    ui::Place(txtFields[12], 1620, 2460, 7575, 700);
    caption(QStringLiteral("Datos &Bancarios:"), 12, 120, 2460, 1480);
    ui::Place(txtFields[13], 1620, 3240, 7575, 700);
    caption(QStringLiteral("Observac&iones:"), 13, 120, 3240, 1480);

    chRecargo = new QCheckBox(QStringLiteral("Rec.equivalencia"), top);
    chRecargo->setObjectName(QStringLiteral("chRecargo"));
    chRecargo->setFont(captionFont);
    ui::Place(chRecargo, 1320, 4020, 3000, h);

    auto picture = [&](const QString& name, const QString& text, const QString& tip, int left) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFont(captionFont);
        ui::Place(b, left, 4440, 1590, 600);
        return b;
    };
    // Borrar and Restaurar lie at the same place. Modo_Nuevo shows Restaurar and Abre shows
    // Borrar, and each hides the other.
    command3 = picture(QStringLiteral("Command3"), QStringLiteral("Borrar"), QStringLiteral("Borrar el proveedor"), 1320);
    command6 = picture(QStringLiteral("Command6"), QStringLiteral("Restaurar"),
                       QStringLiteral("Vaciar la ficha para un proveedor nuevo"), 1320);
    auto* command4 = picture(QStringLiteral("Command4"), QStringLiteral("Localizar"),
                             QStringLiteral("Localizar Proveedores"), 3240);
    auto* cmdOK = picture(QStringLiteral("cmdOK"), QStringLiteral("Aceptar\nF6"),
                          QStringLiteral("Grabar el proveedor (F6)"), 5160);
    auto* command7 = picture(QStringLiteral("Command7"), QStringLiteral("Salir\nEsc"),
                             QStringLiteral("Salir sin grabar (Esc)"), 7080);

    // Below the window's height, out of view: the last purchase with the
    // hidden peseta box, the label "R. Eq.:" and the captioned buttons, which
    // carry the window's mode and still answer their access keys. The window
    // layer keeps them hidden.
    auto* frame1 = new QGroupBox(QStringLiteral("Última Compra:"), top);
    frame1->setObjectName(QStringLiteral("Frame1"));
    ui::Place(frame1, 120, 5900, 9000, 700);
    // From here on the positions of these boxes count from the frame's corner and not from the
    // window's. setParent also moves them out of top, so it has to come before they are placed.
    for (int i : {14, 15, 16, 17}) txtFields[i]->setParent(frame1);
    const auto enFrame = [&](const QString& text, int box, int left, int width) {
        auto* l = new QLabel(text, frame1);
        l->setFont(captionFont);
        l->setBuddy(txtFields[box]);
        ui::Place(l, left, 240, width, h);
    };
    enFrame(QStringLiteral("Eur&os:"), 15, 120, 700);
    ui::Place(txtFields[15], 960, 240, 1500, h);
    enFrame(QStringLiteral("Fec&ha:"), 16, 2880, 700);
    ui::Place(txtFields[16], 3600, 240, 1500, h);
    enFrame(QStringLiteral("Cod. Albará&n:"), 17, 5280, 1400);
    ui::Place(txtFields[17], 6900, 240, 1800, h);
    txtFields[14]->setVisible(false);
    auto* lblREq = new QLabel(QStringLiteral("R. Eq.:"), top);
    lblREq->setObjectName(QStringLiteral("lblREq"));
    lblREq->setFont(captionFont);
    ui::Place(lblREq, 120, 6700, 900, h);
    lblREq->setVisible(false);

    // These captions are state and not just text: Modo_Modificar compares cmdAdd with
    // "&Modificar", and Restaura_O_Borra compares command1 with "&Restaurar". A caption changed in
    // one place must be changed in all of them, or the window takes one mode for the other.
    cmdAdd = new QPushButton(QStringLiteral("&Aceptar"), top);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    ui::Place(cmdAdd, 1320, 6700, 1500, 400);
    command1 = new QPushButton(QStringLiteral("&Restaurar"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    ui::Place(command1, 3000, 6700, 1500, 400);
    cmdClose = new QPushButton(QStringLiteral("&Cancelar"), top);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    ui::Place(cmdClose, 4680, 6700, 1500, 400);

    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Graba_Proveedor(); });
    QObject::connect(cmdAdd, &QPushButton::clicked, top, [this] { Graba_Proveedor(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(cmdClose, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Restaura_O_Borra(false); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Restaura_O_Borra(false); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Restaura_O_Borra(true); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] {
        frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 0);
    });
    // clicked comes from the user's action and not from setChecked, so filling or clearing the
    // record doesn't start the assistant. It also needs the box to end up checked and boMostrado,
    // which Muestra sets once a supplier has been found. AsistenteRecargo, when set, takes the
    // place of the frmAsistRec window.
    QObject::connect(chRecargo, &QCheckBox::clicked, top, [this] {
        if (chRecargo->isChecked() && boMostrado) {
            if (AsistenteRecargo) AsistenteRecargo(0);
            else frmAsistRec().Entrar(false);
        }
    });

    // Tab order: the Enter order, then the last purchase.
    const int orden[] = {1, 4, 5, 3, 6, 0, 2, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17};
    // Links each box with the next one, 1 to 4, 4 to 5 and so on up to 16 to 17. Stopping at i + 1
    // keeps the last step from reading past the array. Box 14 is left out because it is hidden.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(txtFields[orden[i]], txtFields[orden[i + 1]]);

    SetSize(9435, 5730);
    // Below the card's height, out of view on purpose: the group "Última
    // Compra:", box 14, the label "R. Eq.:" and the three captioned buttons,
    // which still answer their access keys.
    ParkOutOfView({QStringLiteral("Frame1"), QStringLiteral("txtFields_14"), QStringLiteral("lblREq"),
                   QStringLiteral("cmdAdd"), QStringLiteral("Command1"), QStringLiteral("cmdClose")});
}

// ------------------------------------------------------------------ load

QString FrmProvs::Rotulo_Nif() {
    // The country as stored: a list never asks for it.
    return frmPais().Pais_Guardado() == QStringLiteral("México") ? QStringLiteral("DNI/RFC") : QStringLiteral("NIF/CIF");
}

void FrmProvs::Load() {
    if (frmPais().Devuelve_Pais() == QStringLiteral("México")) {
        lblCif->setText(QStringLiteral("&DNI/RFC:"));
        chRecargo->setVisible(false);
    } else {
        lblCif->setText(QStringLiteral("&NIF/CIF:"));
    }
    Basico::Centra_Formulario(*this);
    // The index is the box that has the focus and the value is the box Enter goes to. From the
    // name the path is 1, 4, 5, 3, 6, 0, 2, and then 7 to 13 in order; the -1 of box 13 means that
    // Enter saves. Build's tab order repeats this path, so change both together.
    Siguiente_Campo = {2, 4, 7, 6, 5, 3, 0, 8, 9, 10, 11, 12, 13, -1};
    boMostrado = false;
}

bool FrmProvs::KeyPress(int key, Qt::KeyboardModifiers) {
    // F6 and Escape are only noted and claimed on the press; KeyUp acts on them when the key is
    // released. Enter acts at once, on the press.
    ArmKey(key);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* from = Widget()->focusWidget();
        for (int i = 0; i < kCampos; ++i) {
            if (!from || (from != txtFields[i] && !txtFields[i]->isAncestorOf(from))) continue;
            // Siguiente_Campo has entries for boxes 0 to 13 only. For the last-purchase boxes
            // Enter is taken as handled and goes nowhere, which also keeps the index in range.
            if (i > 13) return true;
            if (Siguiente_Campo[i] < 0) Graba_Proveedor();
            else txtFields[Siguiente_Campo[i]]->setFocus();
            return true;
        }
        // Enter outside the boxes, on a button for instance, is not claimed.
        return false;
    }
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmProvs::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Proveedor(); }, false);
}

// ------------------------------------------------------------------ boxes

QString FrmProvs::Texto(int i) const {
    // An index out of range or a box not yet built reads as empty text. The plain cast below
    // relies on Build, which makes every box a QLineEdit except 12 and 13.
    if (i < 0 || i >= kCampos || !txtFields[i]) return QString();
    if (auto* p = qobject_cast<QPlainTextEdit*>(txtFields[i])) return p->toPlainText();
    return static_cast<QLineEdit*>(txtFields[i])->text();
}

void FrmProvs::Pon_Texto(int i, const QString& text) {
    if (i < 0 || i >= kCampos) return;
    // Makes sure the boxes have been built before one is written.
    Widget();
    if (auto* p = qobject_cast<QPlainTextEdit*>(txtFields[i])) p->setPlainText(text);
    else static_cast<QLineEdit*>(txtFields[i])->setText(text);
}

void FrmProvs::Vacia_Campos() {
    for (int i = 0; i < kCampos; ++i) Pon_Texto(i, QString());
}

bool FrmProvs::Modo_Modificar() const { return cmdAdd && cmdAdd->text() == QStringLiteral("&Modificar"); }

void FrmProvs::Modo_Nuevo() {
    // Abre disables the name box, so it has to be enabled again here; a disabled box would not
    // take the focus that callers give it afterwards.
    for (int i = 0; i < kCampos; ++i) txtFields[i]->setEnabled(true);
    Vacia_Campos();
    cmdAdd->setText(QStringLiteral("&Aceptar"));
    cmdClose->setVisible(true);
    cmdClose->setText(QStringLiteral("&Salir"));
    command1->setText(QStringLiteral("&Restaurar"));
    // Restaurar takes the place of Borrar for a new supplier.
    command6->setVisible(true);
    command3->setVisible(false);
}

// ------------------------------------------------------------------ opening

void FrmProvs::Nuevo() {
    ui::WaitCursor wait;
    Widget();
    Modo_Nuevo();
    Show();
    txtFields[1]->setFocus();
}

void FrmProvs::Abre(const QString& Nombre, bool cerrarAntes) {
    if (cerrarAntes && IsLoaded()) Close();
    Widget();
    Vacia_Campos();
    // The name can't be edited on an existing supplier, because it is what identifies the row:
    // Graba_Proveedor finds it by LitCod and Borrar by the text of this box.
    txtFields[1]->setEnabled(false);
    // LitCod must be set before Muestra, which takes the name from it and not from an argument.
    // The boxes were emptied above, so nothing of an earlier supplier remains if the row isn't
    // found.
    LitCod = Nombre;
    Muestra();
    cmdAdd->setText(QStringLiteral("&Modificar"));
    command1->setEnabled(true);
    command1->setText(QStringLiteral("&Borrar"));
    cmdClose->setVisible(true);
    command6->setVisible(false);
    command3->setVisible(true);
    Show();
}

void FrmProvs::Muestra() {
    Widget();
    // Clears any earlier error, since the Failed() test below must speak of this reading alone.
    db::Err::Clear();
    db::Database base = db::Database::Open(ProvsVentas());
    bool found = false;
    if (base.IsOpen()) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ?"), {LitCod});
        if (ProvsSituaExacto(rs, LitCod)) {
            found = true;
            for (int i = 0; i < kCampos; ++i) {
                // A null column is shown as an empty box; on saving a change, an empty box is
                // written back as null.
                const QVariant v = rs.Field(QString::fromUtf8(kProvsColumnas[i]));
                Pon_Texto(i, v.isNull() ? QString() : v.toString());
            }
            // Keeps the check box from sending signals while its stored value is set. The block
            // ends with this scope, so later clicks are heard.
            const QSignalBlocker block(chRecargo);
            chRecargo->setChecked(rs.Field(QStringLiteral("REq")).toInt() == 1);
        }
        rs.Close();
    }
    // The description and the failure flag are taken before Close and Clear, as Clear would wipe
    // them out.
    const QString detalle = db::Err::Description();
    const bool failed = !base.IsOpen() || db::Err::Failed();
    base.Close();
    db::Err::Clear();
    if (failed) {
        ProvsAviso(QStringLiteral("No se ha podido leer el proveedor.") +
                   (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
        return;
    }
    if (found) boMostrado = true;
}

// ------------------------------------------------------------------ save

bool FrmProvs::Graba_Proveedor() {
    // Saves in both modes and returns true only after the commit. The steps are permission,
    // duplicate checks, checks of the boxes, writing and commit; the first failure is kept in
    // fallo and makes the later steps be skipped.
    if (!IsLoaded()) return false;
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 5)) {
        ProvsAviso(QStringLiteral("El técnico actual no tiene permiso para grabar proveedores."));
        return false;
    }
    const bool nuevo = !Modo_Modificar();
    // An empty amount becomes "0" in the box itself, because ProvsEsNumero would refuse an empty
    // text.
    for (int i : {14, 15})
        if (Texto(i).trimmed().isEmpty()) Pon_Texto(i, QStringLiteral("0"));

    // The reason is only noted while the transaction is open. The message is shown after Close, so
    // the database isn't held while the user reads it.
    enum class Fallo { Ninguno, Lectura, Cif, Nombre, Vacio, Compra, Fecha, Desaparecido, Escritura };
    Fallo fallo = Fallo::Ninguno;
    const QString nombre = Texto(1);
    const QString cif = Texto(4);

    // The duplicate checks and the write go in one write transaction, so
    // that two workstations never store the same tax id or name.
    db::Err::Clear();
    db::Database base = db::Database::Open(ProvsVentas());
    if (!base.IsOpen() || !base.BeginTrans()) fallo = Fallo::Lectura;

    // Another row with exactly this value (the engine ignores case).
    auto existe = [&](const QString& column, const QString& value, bool& taken) {
        // The return value and taken answer different questions: false means that the query could
        // not be opened, whereas taken tells whether the value is in use. Mixing them up would
        // turn a failed reading into a free name.
        taken = false;
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT [%1] FROM Proveedores WHERE [%1] = ?").arg(column), {value});
        if (!rs.IsOpen()) return false;
        for (; !rs.Eof(); rs.MoveNext())
            if (rs.Field(0).toString() == value) taken = true;
        return true;
    };
    bool cifRepetido = false, nombreRepetido = false;
    // The duplicate checks apply to new suppliers only, as an existing one would find its own row.
    // An empty tax id is not looked up, so several suppliers may lack one.
    if (fallo == Fallo::Ninguno && nuevo && !cif.isEmpty() && !existe(QStringLiteral("Cif"), cif, cifRepetido))
        fallo = Fallo::Lectura;
    // The name is looked up only if the settings forbid repeated names. An empty name is left for
    // the check below, which has its own message.
    if (fallo == Fallo::Ninguno && nuevo && !nombre.isEmpty() && !frmConfGral().boRepite_Proveedores() &&
        !existe(QStringLiteral("Proveedor"), nombre, nombreRepetido))
        fallo = Fallo::Lectura;
    if (fallo == Fallo::Ninguno) {
        // The order decides which message appears: a new supplier with a repeated tax id and no
        // name is told about the tax id first. The date in box 16 may be empty, but if there is
        // one it must be valid.
        if (cifRepetido) fallo = Fallo::Cif;
        else if (nombreRepetido) fallo = Fallo::Nombre;
        else if (nombre.isEmpty()) fallo = Fallo::Vacio;
        else if (!ProvsEsNumero(Texto(14)) || !ProvsEsNumero(Texto(15))) fallo = Fallo::Compra;
        else if (!Texto(16).trimmed().isEmpty() && !ProvsEsFecha(Texto(16))) fallo = Fallo::Fecha;
    }

    if (fallo == Fallo::Ninguno) {
        db::Recordset rs;
        if (nuevo) {
            // The condition is never true, so no supplier is read; the recordset only provides the
            // columns for AddNew.
            rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE 1 = 0"));
            if (rs.IsOpen()) rs.AddNew();
            else fallo = Fallo::Lectura;
        } else {
            // Finds the row with the same query and the same choice of exact spelling as Muestra,
            // so the row changed is the one that was shown. If another workstation has deleted it
            // meanwhile, the save stops with its own message.
            rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ?"), {LitCod});
            if (!rs.IsOpen()) fallo = Fallo::Lectura;
            else if (!ProvsSituaExacto(rs, LitCod)) fallo = Fallo::Desaparecido;
            else rs.Edit();
        }
        if (fallo == Fallo::Ninguno) {
            for (int i = 0; i < kCampos; ++i) {
                const QString text = Texto(i);
                // In a new row an empty box is skipped and its column is never set. In an existing
                // row it must be written as null, or clearing a box would leave the old value
                // stored.
                if (nuevo && text.isEmpty()) continue;
                rs.SetField(QString::fromUtf8(kProvsColumnas[i]), text.isEmpty() ? QVariant() : QVariant(text));
            }
            rs.SetField(QStringLiteral("REq"), chRecargo->isChecked() ? 1 : 0);
            if (!rs.Update()) fallo = Fallo::Escritura;
        }
        rs.Close();
    }
    if (fallo == Fallo::Ninguno && !base.CommitTrans()) fallo = Fallo::Escritura;
    // Read before the rollback and the Clear, so that the message carries the error that caused
    // the failure. InTransaction() is asked because the failure may have come before a transaction
    // was begun.
    const QString detalle = db::Err::Description();
    if (fallo != Fallo::Ninguno && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();

    const QString extra = detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle;
    switch (fallo) {
    case Fallo::Ninguno: break;
    case Fallo::Lectura:
        ProvsAviso(QStringLiteral("No se ha podido leer la tabla de proveedores; el proveedor no se ha grabado.") + extra);
        break;
    case Fallo::Cif: ProvsAviso(QStringLiteral("Ya existe un proveedor con dicho Cif.")); break;
    case Fallo::Nombre: ProvsAviso(QStringLiteral("Ya existe un proveedor con dicho nombre.")); break;
    case Fallo::Vacio: ProvsAviso(QStringLiteral("Debe escribir algún nombre.")); break;
    case Fallo::Compra: ProvsAviso(QStringLiteral("Alguna compra no es válida.")); break;
    case Fallo::Fecha: ProvsAviso(QStringLiteral("Alguna fecha no es válida.")); break;
    case Fallo::Desaparecido: ProvsAviso(QStringLiteral("El proveedor ya no existe.")); break;
    case Fallo::Escritura:
        ProvsAviso(QStringLiteral("No se ha podido grabar el proveedor; no se ha guardado ningún cambio.") + extra);
        break;
    }
    if (fallo != Fallo::Ninguno) {
        if (nuevo) txtFields[1]->setFocus();
        return false;
    }
    // After a new supplier the window stays open and empty, ready for the next one; after a change
    // it closes. Vacia_Campos only empties the boxes, so the check box is cleared apart.
    if (nuevo) {
        Vacia_Campos();
        chRecargo->setChecked(false);
        txtFields[1]->setFocus();
    } else {
        Close();
    }
    return true;
}

// ------------------------------------------------------------------ clear and delete

void FrmProvs::Restaura_O_Borra(bool desdeBorrar) {
    if (!IsLoaded()) return;
    // The caption of command1 tells the modes apart for the three buttons that lead here. For a
    // new supplier the boxes are emptied without asking; for an existing one the deletion goes
    // ahead after the question and the permission.
    if (command1->text() == QStringLiteral("&Restaurar")) {
        Vacia_Campos();
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el presente proveedor ?"), ui::vbYesNo,
                   QStringLiteral("Atención")) != ui::vbYes)
        return;
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 5)) {
        ProvsAviso(QStringLiteral("El técnico actual no tiene permiso para eliminar proveedores."));
        return;
    }
    // Borrar has already told the user about its failure, so the record is simply left on view.
    if (!Borrar()) return;
    ui::WaitCursor wait;
    // The deleted supplier can't stay on screen in modify mode, so the window turns into an empty
    // record for a new one.
    Modo_Nuevo();
    command6->setVisible(true);
    command3->setVisible(false);
    Q_UNUSED(desdeBorrar);
    Show();
    txtFields[1]->setFocus();
}

bool FrmProvs::Borrar() {
    // Abre has disabled this box, so its text is still the name that Muestra loaded.
    const QString nombre = Texto(1);
    db::Err::Clear();
    db::Database base = db::Database::Open(ProvsVentas());
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ?"), {nombre});
        ok = rs.IsOpen();
        // With no row of that name ok stays true and the empty transaction is committed, so a
        // supplier that is already gone counts as deleted.
        if (ok && ProvsSituaExacto(rs, nombre)) ok = rs.Delete();
        rs.Close();
    }
    ok = ok && base.CommitTrans();
    const QString detalle = db::Err::Description();
    if (!ok && base.InTransaction()) base.Rollback();
    base.Close();
    db::Err::Clear();
    if (!ok)
        ProvsAviso(QStringLiteral("No se ha podido eliminar el proveedor; queda como estaba.") +
                   (detalle.isEmpty() ? QString() : QStringLiteral("\n") + detalle));
    return ok;
}

// ------------------------------------------------------------------ lookups

QString FrmProvs::Busca(const QString& column, const QString& whereColumn, const QString& value) {
    // Returns the column's value in the first row found, or an empty text if there is no row, the
    // value is null or the database can't be read; callers can't tell these cases apart. The two
    // column names become part of the statement, so pass fixed names only; the value travels as a
    // parameter. Devuelve_Cif, for example, runs SELECT [Cif] FROM Proveedores WHERE [Proveedor] =
    // ?.
    QString result;
    db::Database base = db::Database::Open(ProvsVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT [%1] FROM Proveedores WHERE [%2] = ?").arg(column, whereColumn), {value});
        if (rs.IsOpen() && !rs.Eof() && !rs.Field(0).isNull()) result = rs.Field(0).toString();
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    return result;
}

QString FrmProvs::Devuelve_EMail(const QString& Nombre) { return Busca(QStringLiteral("EMail"), QStringLiteral("Proveedor"), Nombre); }
QString FrmProvs::Devuelve_Cif(const QString& Nombre) { return Busca(QStringLiteral("Cif"), QStringLiteral("Proveedor"), Nombre); }
QString FrmProvs::Devuelve_Poblacion(const QString& Nombre) {
    return Busca(QStringLiteral("Población"), QStringLiteral("Proveedor"), Nombre);
}
QString FrmProvs::Devuelve_Provincia(const QString& Nombre) {
    return Busca(QStringLiteral("Provincia"), QStringLiteral("Proveedor"), Nombre);
}
QString FrmProvs::Devuelve_Codigo(const QString& Nombre) { return Busca(QStringLiteral("Codigo"), QStringLiteral("Proveedor"), Nombre); }
// Goes the other way, from e-mail to name. If several suppliers share the address, one of them is
// returned, as the query sets no order.
QString FrmProvs::Devuelve_Nombre_Segun_EMail(const QString& EMail) {
    return Busca(QStringLiteral("Proveedor"), QStringLiteral("EMail"), EMail);
}

// Any row the engine matches is enough; the spelling is not compared as ProvsSituaExacto does, so
// a name that differs only in case counts as existing. A database that can't be opened also gives
// false.
bool FrmProvs::Existe_Proveedor(const QString& Nombre) {
    bool found = false;
    db::Database base = db::Database::Open(ProvsVentas());
    if (base.IsOpen()) {
        db::Recordset rs =
            base.OpenRecordset(QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Proveedor = ?"), {Nombre});
        found = rs.IsOpen() && !rs.Eof();
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    return found;
}
