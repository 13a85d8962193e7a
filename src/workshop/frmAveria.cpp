/*
 * Drives the breakdown sheet of a document: the vehicle, its client, the insurer, the fault and
 * the repair are entered here, helped by lookups in Ventas.mdb and Aparatos.mdb, and then copied
 * into the document form. Build creates the boxes and hangs one event filter on those of the Enter
 * path, Load refills lists and resets the guards, and Activate adjusts the repair block and starts
 * the first vehicle lookup. After that, focus changes drive the work: leaving the client box
 * brings address and vehicle, leaving the plate box brings vehicle and owner. enFoco_, cerrando_
 * and the two "Anterior" texts decide whether such a lookup runs. Acepta_Datos ends the path: it
 * may register the client, hands the values over, stores the show-first choice and closes.
 */
#include "workshop/frmAveria.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_Sesion.h"
#include "common/frmCalendar.h"
#include "data/Esquema_Documentos.h"
#include "data/Upgrade.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/VbColor.h"
#include "settings/frmConfGral.h"
#include "settings/frmPais.h"
#include "workshop/AparatoServicios.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include <cmath>
#include <iterator>

GARVENDO_FORM_IMPL(FrmAveria, frmAveria)

namespace {

const QString kAveriaElMismo = QStringLiteral("él mismo");


// A step of one yearly file in every yearly database of the walk.
void AddHeaderColumns(void (*paso)(db::Database&)) {
    // The upper bound lies ten years ahead, so yearly files created in advance get the step too:
    // in 2030 the walk is given 2040 as its last year.
    const int last = upgrade::CurrentYear() + 10;
    upgrade::ForEachYear(Basico::Devuelve_Primer_Ano(), last, paso);
    db::Err::Clear();
}

QString AveriaVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }
QString AveriaAparatos() { return Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")); }
// A NULL column becomes an empty text, so the boxes can take the result directly.
QString AveriaTxt(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Positions are written in twips, 15 to a pixel, and the division drops the remainder. A box 330
// high becomes 22 pixels, so keep new measures multiples of 15 or the rows drift by a pixel.
void AveriaPon(QWidget* w, int l, int t, int wd, int h) { w->setGeometry(l / 15, t / 15, wd / 15, h / 15); }

// The number has red in its low byte and blue in its high one, the reverse of a style sheet
// colour. 0xFF8080 gives red 80, green 80 and blue ff, that is "#8080ff". The padding to two
// digits keeps a small component from shortening the text.
QString AveriaColor(int bgr) {
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Sends the focus, Enter and click events of the sheet's boxes to its handlers.
class AveriaEventos : public QObject {
public:
    AveriaEventos(QObject* parent, FrmAveria* hoja) : QObject(parent), hoja_(hoja) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        // An editable combo's own line box stands for the combo.
        if (auto* c = qobject_cast<QComboBox*>(w->parentWidget()); c && c->lineEdit() == w) w = c;
        switch (e->type()) {
        case QEvent::FocusIn: hoja_->Caja_GotFocus(w); break;
        case QEvent::FocusOut: {
            // An editable combo passes the focus to its own line box: still inside.
            QWidget* f = QApplication::focusWidget();
            // By the time this event arrives Qt already reports the new focus widget, which is why
            // the test can tell a move inside the combo from a real departure.
            if (!(f && f != w && w->isAncestorOf(f))) hoja_->Caja_LostFocus(w);
            break;
        }
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) hoja_->Caja_Enter(w);
            break;
        }
        case QEvent::MouseButtonRelease:
            for (int i = 0; i < 2; ++i)
                if (hoja_->Pestana[i] == w) hoja_->Pestana_Click(i);
            break;
        default: break;
        }
        // The event is passed on in each case: the box still types, moves its cursor and repaints,
        // and the sheet's handlers come on top of that.
        return false;
    }
private:
    // Not owned. The filter itself is a child of the top widget and goes away with the window it
    // watches.
    FrmAveria* hoja_;
};

}  // namespace

FrmAveria::FrmAveria() : ui::Form(QStringLiteral("frmAveria"), false) {}

// ------------------------------------------------------------------ schema steps

void FrmAveria::Actualiza_Aseguradoras() { AddHeaderColumns(&esquema::Aseguradoras_Ano); }
void FrmAveria::Actualiza_EMail_Documentos() { AddHeaderColumns(&esquema::EMail_Documentos_Ano); }
// The same step on the one database the caller has open, with no walk over the years and with the
// error state left for the caller to read.
void FrmAveria::Aseguradoras_Ano(db::Database& base) { esquema::Aseguradoras_Ano(base); }
void FrmAveria::EMail_Documentos_Ano(db::Database& base) { esquema::EMail_Documentos_Ano(base); }

// ------------------------------------------------------------------ building

void FrmAveria::Build(QWidget* top) {
    SetCaption(QStringLiteral("Datos Avería"));
    SetSize(10440, 7620);
    ui::OwnBackground(top, ui::VbColor(0xFFC0C0));
    auto* ev = new AveriaEventos(top, this);
    auto label = [](QWidget* p, const QString& text, int l, int t, int w) {
        auto* lb = new QLabel(text, p);
        // Labels sit 45 twips (3 pixels) lower than the given top, which lines their text up with
        // the taller 330-twip box of the same row.
        AveriaPon(lb, l, t + 45, w, 285);
        return lb;
    };
    auto edit = [&](QWidget* p, QPointer<QLineEdit>& box, const char* name, int l, int t, int w, int max) {
        box = new QLineEdit(p);
        box->setObjectName(QLatin1String(name));
        // A max of 0 sets no limit at this point, as for the colour and the delivery date. Load
        // later hands the colour box its column width of 20, while the date box gets none there.
        if (max > 0) box->setMaxLength(max);
        AveriaPon(box, l, t, w, 330);
        return box.data();
    };
    auto combo = [&](QWidget* p, QPointer<QComboBox>& box, const char* name, bool editable, int l, int t, int w) {
        box = new QComboBox(p);
        box->setObjectName(QLatin1String(name));
        if (editable) {
            // No completion: a typed name keeps its letters and is never
            // lengthened into a stored one.
            ui::HazEditable(box, false);
            box->setInsertPolicy(QComboBox::NoInsert);
        }
        box->setMaxVisibleItems(20);
        AveriaPon(box, l, t, w, 330);
        return box.data();
    };

    // The vehicle (the plate is the first box of the tab order).
    Frame1 = new QGroupBox(QStringLiteral("Vehículo"), top);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    AveriaPon(Frame1, 120, 60, 4680, 3960);
    {
        QWidget* f = Frame1;
        // Rows are 420 twips apart, 28 pixels. Qt takes the Tab order from the order of creation,
        // so moving a row here changes the Tab path; the path of Enter is kept apart, in
        // Siguiente, and has to be changed with it.
        int t = 330;
        label(f, QStringLiteral("&Matrícula:"), 120, t, 1320)->setBuddy(combo(f, txtNSerie, "txtNSerie", true, 1440, t, 3090));
        t += 420;
        label(f, QStringLiteral("M&arca:"), 120, t, 1320)->setBuddy(combo(f, txtMarca, "txtMarca", true, 1440, t, 3090));
        t += 420;
        label(f, QStringLiteral("M&odelo:"), 120, t, 1320)->setBuddy(edit(f, txtModelo, "txtModelo", 1440, t, 3090, 50));
        t += 420;
        // Despite its name, txtTipo holds the kilometres: the label says so and
        // Busca_Vehiculo_Cliente hands it over as Kms. The database column and the document field
        // behind it are called Tipo as well.
        label(f, QStringLiteral("&Kms.:"), 120, t, 1320)->setBuddy(edit(f, txtTipo, "txtTipo", 1440, t, 1500, 50));
        t += 420;
        label(f, QStringLiteral("&Tipo motor:"), 120, t, 1320)->setBuddy(edit(f, txtMotor, "txtMotor", 1440, t, 3090, 50));
        t += 420;
        label(f, QStringLiteral("&Chasis:"), 120, t, 1320)->setBuddy(edit(f, txtChasis, "txtChasis", 1440, t, 3090, 50));
        t += 420;
        label(f, QStringLiteral("Co&lor:"), 120, t, 1320)->setBuddy(edit(f, txtColor, "txtColor", 1440, t, 3090, 0));
    }

    // The breakdown.
    Frame2 = new QGroupBox(QStringLiteral("Avería:"), top);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    AveriaPon(Frame2, 120, 4140, 10200, 2040);
    {
        QWidget* f = Frame2;
        txtDescripcion = new QPlainTextEdit(f);
        txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
        txtDescripcion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtDescripcion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab has to leave the box, because Enter starts a new line in it and would otherwise
        // leave the keyboard no simple way out.
        txtDescripcion->setTabChangesFocus(true);
        AveriaPon(txtDescripcion, 120, 540, 4920, 1380);
        label(f, QStringLiteral("Descri&pción Avería:"), 120, 210, 3000)->setBuddy(txtDescripcion);
        txtReparacion = new QPlainTextEdit(f);
        txtReparacion->setObjectName(QStringLiteral("txtReparacion"));
        txtReparacion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtReparacion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        txtReparacion->setTabChangesFocus(true);
        AveriaPon(txtReparacion, 5160, 540, 4920, 1380);
        label(f, QStringLiteral("Reparación a E&fectuar:"), 5160, 210, 3000)->setBuddy(txtReparacion);
    }

    // The two tabs and their pages.
    const QString tabs[2] = {QStringLiteral("Cliente"), QStringLiteral("Seguro")};
    for (int i = 0; i < 2; ++i) {
        Pestana[i] = new QLabel(tabs[i], top);
        Pestana[i]->setObjectName(QStringLiteral("Pestana%1").arg(i));
        Pestana[i]->setAlignment(Qt::AlignCenter);
        Pestana[i]->setAutoFillBackground(true);
        // The second tab starts at 4920 + 1275 = 6195, one pixel after the end of the first at
        // 6180. Both pages below share one rectangle, and Pestana_Click decides which of them is
        // seen.
        AveriaPon(Pestana[i], 4920 + i * 1275, 60, 1260, 300);
        // A QLabel has no click signal, so the tabs rely on the filter, which recognises them by
        // pointer when the mouse button is released.
        Pestana[i]->installEventFilter(ev);
        pctFrame[i] = new QFrame(top);
        pctFrame[i]->setObjectName(QStringLiteral("pctFrame%1").arg(i));
        pctFrame[i]->setFrameShape(QFrame::Box);
        pctFrame[i]->setAutoFillBackground(true);
        AveriaPon(pctFrame[i], 4920, 360, 5400, 3660);
    }
    {
        QWidget* f = pctFrame[0];
        int t = 90;
        label(f, QStringLiteral("&Nombre:"), 90, t, 1260)->setBuddy(combo(f, cmbClientes, "cmbClientes", true, 1380, t, 3900));
        t += 390;
        lblNif = label(f, QStringLiteral("CIF/NIF:"), 90, t, 1260);
        lblNif->setObjectName(QStringLiteral("lblLabels18"));
        lblNif->setBuddy(edit(f, txtNif, "txtNif", 1380, t, 2100, 25));
        t += 390;
        label(f, QStringLiteral("&Dirección:"), 90, t, 1260)->setBuddy(edit(f, txtCalle, "txtCalle", 1380, t, 3900, 100));
        t += 390;
        label(f, QStringLiteral("C&. Postal:"), 90, t, 1260)->setBuddy(edit(f, txtPostal, "txtPostal", 1380, t, 1200, 10));
        t += 390;
        label(f, QStringLiteral("Poblac&ión:"), 90, t, 1260)->setBuddy(edit(f, txtPoblacion, "txtPoblacion", 1380, t, 3900, 30));
        t += 390;
        label(f, QStringLiteral("P&rovincia:"), 90, t, 1260)->setBuddy(edit(f, txtProvincia, "txtProvincia", 1380, t, 3900, 30));
        t += 390;
        label(f, QStringLiteral("Teléfono:"), 90, t, 1260)->setBuddy(edit(f, txtTfno, "txtTfno", 1380, t, 2100, 25));
        t += 390;
        label(f, QStringLiteral("E-Mail:"), 90, t, 1260)->setBuddy(edit(f, txtEMail, "txtEMail", 1380, t, 3900, 100));
        t += 390;
        lblFacturarA = label(f, QStringLiteral("&Facturar a:"), 90, t, 1260);
        lblFacturarA->setObjectName(QStringLiteral("lblLabels6"));
        lblFacturarA->setBuddy(combo(f, cmbFacturarA, "cmbFacturarA", true, 1380, t, 3900));
    }
    {
        QWidget* f = pctFrame[1];
        label(f, QStringLiteral("Aseguradora:"), 90, 90, 3000);
        combo(f, cmbAseguradora, "cmbAseguradora", true, 90, 390, 5190);
        label(f, QStringLiteral("&Póliza:"), 90, 840, 3000)->setBuddy(edit(f, txtPoliza, "txtPoliza", 90, 1140, 5190, 50));
        label(f, QStringLiteral("&Referencia siniestro:"), 90, 1590, 3000)
            ->setBuddy(edit(f, txtRefSiniestro, "txtRefSiniestro", 90, 1890, 5190, 50));
        // Ticking it does two things elsewhere: Devuelve_Valores puts the insurer in FacturarA in
        // place of the name chosen on the client page, and NSerie_LostFocus skips the plate lookup
        // in a "Fact" document.
        chFactAseg = new QCheckBox(QStringLiteral("Facturar a nombre de la aseguradora"), f);
        chFactAseg->setObjectName(QStringLiteral("chFactAseg"));
        AveriaPon(chFactAseg, 90, 2400, 5190, 330);
    }

    // Technician, state, delivery date and the buttons.
    lblTecnico = label(top, QStringLiteral("&Responsable:"), 120, 6270, 1320);
    combo(top, cmbTecnico, "cmbTecnico", true, 1440, 6270, 2400);
    lblTecnico->setBuddy(cmbTecnico);
    lblEstado = label(top, QStringLiteral("&Estado de la reparación:"), 3960, 6270, 2520);
    combo(top, cmbEstado, "cmbEstado", false, 6480, 6270, 2400);
    lblEstado->setBuddy(cmbEstado);
    lblFEntrega = label(top, QStringLiteral("&Fecha de entrega:"), 120, 6720, 1740);
    edit(top, txtFEntrega, "txtFEntrega", 1860, 6720, 1500, 0);
    lblFEntrega->setBuddy(txtFEntrega);
    auto boton = [&](QPointer<QPushButton>& b, const char* name, const QString& text, const QString& tip, int l, int t,
                     int w) {
        b = new QPushButton(text, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        // Without focus of its own, a clicked button leaves the cursor in the box being edited, so
        // the click itself does not start that box's lookup on leaving.
        b->setFocusPolicy(Qt::NoFocus);
        // Enter belongs to the keyboard path, never to a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        AveriaPon(b, l, t, w, 375);
    };
    boton(Picture6, "Picture6", QStringLiteral("..."), QStringLiteral("Insertar Fecha"), 3390, 6705, 420);
    chMuestra = new QCheckBox(QStringLiteral("Mostrar este formulario al iniciar un documento de este tipo"), top);
    chMuestra->setObjectName(QStringLiteral("chMuestra"));
    AveriaPon(chMuestra, 120, 7170, 6000, 330);
    boton(Command6, "Command6", QStringLiteral("Limpiar"), QStringLiteral("Vaciar los datos del vehículo y de la avería"),
          6240, 6690, 1290);
    boton(cmdOk, "cmdOk", QStringLiteral("Aceptar (F2)"), QStringLiteral("Aceptar los datos (F2)"), 7620, 6690, 1290);
    boton(Command7, "Command7", QStringLiteral("Salir"), QStringLiteral("Salir sin aceptar (Esc)"), 9000, 6690, 1290);

    // The focus colours, the path of Enter and the lookups of the boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtNSerie, txtMarca, txtModelo, txtTipo, txtMotor, txtChasis, txtColor, txtDescripcion, txtReparacion,
             cmbClientes, txtNif, txtCalle, txtPostal, txtPoblacion, txtProvincia, txtTfno, txtEMail, cmbTecnico}) {
        // In an editable combo the keyboard works on the inner line box, so that one is watched
        // too and eventFilter turns it back into the combo. Boxes missing from this list, such as
        // those of the insurer page, get neither the highlight nor the Enter path.
        w->installEventFilter(ev);
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->installEventFilter(ev);
    }
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Datos(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Limpia_Datos(); });
    QObject::connect(Picture6, &QPushButton::clicked, top, [this] { Inserta_Fecha(); });
    // A box the program fills shows the start of its text ("Transportes
    // Hermanos…", not its last letters); in the box being typed in the
    // cursor stays where the user has it.
    for (QLineEdit* e : top->findChildren<QLineEdit*>())
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            if (!e->hasFocus()) e->setCursorPosition(0);
        });
}

void FrmAveria::Load() {
    // Each box takes no more than its column of the document holds.
    const std::pair<QWidget*, int> anchos[] = {
        {txtNSerie, 50}, {txtMarca, 50},  {txtModelo, 50},  {txtTipo, 50},     {txtMotor, 50},
        {txtChasis, 50}, {txtColor, 20},  {txtCalle, 150},  {txtPoblacion, 50}, {txtProvincia, 50},
        {txtPostal, 50}, {txtNif, 50},    {txtTfno, 30},    {txtEMail, 100},    {txtPoliza, 100},
        {txtRefSiniestro, 100}, {cmbClientes, 100}, {cmbFacturarA, 100}, {cmbAseguradora, 100}};
    for (const auto& [box, ancho] : anchos) Basico::Limita_Longitud(box, ancho);
    // Closing and accepting both leave this set, and while it is set Acepta_Datos returns at once
    // and leaving a box looks nothing up. It has to be reset before the sheet is used again.
    cerrando_ = false;
    enFoco_ = nullptr;
    // The country is chosen at the first run; the sheet never asks for it.
    lblNif->setText(frmPais().Pais_Guardado() == QStringLiteral("México") ? QStringLiteral("DNI/RFC:")
                                                                          : QStringLiteral("NIF/CIF:"));
    Actualiza_Marcas();
    Rellena_Tecnicos();
    Rellena_Estados();
    Rellena_Clientes();
    Rellena_Matriculas();

    cmbFacturarA->clear();
    cmbFacturarA->addItem(kAveriaElMismo);
    // The document's client box is read only when that form is loaded; otherwise the name is empty
    // and the comparison below works on an empty text.
    const QComboBox* party = frmUniversal().IsLoaded() ? frmUniversal().cmbClientes() : nullptr;
    const QString T = party ? party->currentText() : QString();
    const QString F = frmClientes().FacturarA(T);
    // The same name back means the client pays for himself: the row is hidden and the box holds
    // "él mismo", which Devuelve_Valores turns into an empty FacturarA. With another payer the
    // list offers both choices and starts on the payer.
    if (F == T) {
        cmbFacturarA->hide();
        lblFacturarA->hide();
        cmbFacturarA->setEditText(kAveriaElMismo);
    } else {
        cmbFacturarA->show();
        lblFacturarA->show();
        cmbFacturarA->addItem(F);
        cmbFacturarA->setEditText(F);
    }
    cmbEstado->setCurrentIndex(-1);
    Pestana_Click(0);
    // Tells Activate that the next activation is the first one after loading.
    boEntra = false;
}

void FrmAveria::Activate() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, cmbTecnico, lblTecnico, cmbEstado, lblEstado, txtFEntrega,
                                                      lblFEntrega, Picture6, cmdOk})
        w->setVisible(boReparacion);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        // The screen comes in pixels and the form in twips, hence the conversion. On a screen 1920
        // pixels wide (28800 twips) a form of 10440 lands at (28800 - 10440) / 2 = 9180.
        // Vertically a third of the free space goes above it, and the lower bound of 0 keeps the
        // top left corner visible on a small screen.
        Move(std::max(0, (ui::toTwips(g.width()) - Width()) / 2), std::max(0, (ui::toTwips(g.height()) - Height()) / 3));
    }
    if (!boEntra) {
        // Set before the lookup because that may bring up the vehicle picker, and an activation
        // arriving meanwhile must not start the lookup a second time.
        boEntra = true;
        Rellena_Vehiculos_Cliente();
        // Checked again after the lookup, since the sheet may have been closed while it ran; the
        // box pointer turns null when its widget is destroyed.
        if (IsLoaded() && txtNSerie) txtNSerie->setFocus();
    }
}

bool FrmAveria::QueryUnload() {
    // Widgets lose the focus while the window goes down; with this set, Caja_LostFocus removes the
    // highlight but starts no lookup on boxes that are about to disappear. Closing is not refused
    // here, so what was typed is dropped without a question.
    cerrando_ = true;
    return true;
}

bool FrmAveria::KeyPress(int key, Qt::KeyboardModifiers) {
    // The key is armed at the press and acted on at the release, so KeyUp does its work only when
    // ReleaseArmedKey accepts the key. Esc alone is reported as handled at this stage.
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmAveria::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    if (key == Qt::Key_F2 && ReleaseArmedKey(key)) {
        Acepta_Datos();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ lists

void FrmAveria::Actualiza_Marcas() {
    // Called for its effect: the brand box filled further down has to exist, also when the list is
    // refreshed from outside with the sheet not yet built.
    Widget();
    QStringList nombres;
    db::Database base = db::Database::Open(AveriaVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("select nombre from MarcaV order by nombre"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QString n = AveriaTxt(rs.Field(0));
            if (!n.isEmpty()) nombres << n;
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // Clearing the combo wipes its text as well, so what the user typed is set aside and put back,
    // even when it is not among the stored brands. If the database does not open, the list ends up
    // empty and the text still survives.
    const QString kept = txtMarca->currentText();
    txtMarca->clear();
    txtMarca->addItems(nombres);
    txtMarca->setEditText(kept);
}

void FrmAveria::Rellena_Tecnicos() {
    cmbTecnico->clear();
    // Names count from 1 and entry 0 is skipped. The second bound protects against a count larger
    // than the list: with Num_Tecnicos at 5 and a list of 4 entries, names 1 to 3 are added.
    for (long i = 1; i <= Basico::Num_Tecnicos && i < Basico::Nombres_Tecnicos.size(); ++i)
        cmbTecnico->addItem(Basico::Nombres_Tecnicos[i]);
    cmbTecnico->setEditText(QString());
    const bool varios = cmbTecnico->count() > 1;
    cmbTecnico->setVisible(varios);
    lblTecnico->setVisible(varios);
}

void FrmAveria::Rellena_Estados() {
    cmbEstado->clear();
    db::Database base = db::Database::Open(AveriaVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT nombre FROM Estado"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) cmbEstado->addItem(v.toString());
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // A combo that is not editable selects its first item as soon as one is added. Undoing that
    // keeps an unchosen state from being passed to the document as if the user had picked it.
    cmbEstado->setCurrentIndex(-1);
}

namespace {

// The clients' names in order; with `soloSeguros`, the insurers' alone (their
// kind of client says so). Without the kind of client, the names alone.
QStringList AveriaClientes(bool soloSeguros) {
    QStringList nombres;
    db::Database base = db::Database::Open(AveriaVentas());
    if (base.IsOpen()) {
        // False when the query itself fails, as it does on a Clientes table without TCliente; the
        // second query then does without that column.
        const bool conTipo = base.ForEachRow(
            QStringLiteral("Select Nombre, TCliente From Clientes Order by Nombre"), {}, [&](const db::RowTexts& r) {
                if (r.nulls[0]) return;
                // The kind is matched by a piece of its text in capitals, so both "Aseguradora"
                // and "Seguros" count as insurers.
                if (!soloSeguros || r.texts[1].toUpper().contains(QStringLiteral("SEGUR"))) nombres << r.texts[0];
            });
        if (!conTipo) {
            db::Err::Clear();
            // Names gathered before a failure would appear twice once the plain query runs. For
            // the insurers there is no second attempt, because without the kind they cannot be
            // told apart, and their list stays empty.
            nombres.clear();
            if (!soloSeguros)
                base.ForEachRow(QStringLiteral("Select Nombre From Clientes Order by Nombre"), {},
                                [&](const db::RowTexts& r) {
                                    if (!r.nulls[0]) nombres << r.texts[0];
                                });
        }
    }
    base.Close();
    db::Err::Clear();
    return nombres;
}

}  // namespace

// Thousands of names and plates: each box is emptied now and gets its list,
// through one model, when it is first used.
void FrmAveria::Rellena_Clientes() {
    Basico::Carga_Lista(cmbClientes, {});
    Basico::Carga_Lista(cmbAseguradora, {});
    Basico::Carga_Lista_Al_Usarla(cmbClientes, [] { return AveriaClientes(false); });
    Basico::Carga_Lista_Al_Usarla(cmbAseguradora, [] { return AveriaClientes(true); });
}

void FrmAveria::Rellena_Matriculas() {
    Basico::Carga_Lista(txtNSerie, {});
    Basico::Carga_Lista_Al_Usarla(txtNSerie, &aparatos::Matriculas);
}

// ------------------------------------------------------------------ vehicle lookups

void FrmAveria::Rellena_Vehiculos_Cliente() {
    const QString cliente = cmbClientes->currentText();
    // A plate already entered wins: the client's vehicles are looked up only to fill an empty
    // plate box, so nothing the user has chosen is replaced.
    if (!txtNSerie->currentText().isEmpty() || cliente.isEmpty()) return;
    db::Database base = db::Database::Open(AveriaAparatos());
    if (!base.IsOpen()) {
        db::Err::Clear();
        return;
    }
    const QString campos = QStringLiteral("SELECT NSerie, Tipo, Marca, Modelo, Motor, Chasis, Color FROM Aparatos ");
    db::Recordset rs = base.OpenRecordset(campos + QStringLiteral("WHERE Cliente = ?"), {cliente});
    if (!rs.IsOpen() || rs.Eof()) {
        rs.Close();
        base.Close();
        db::Err::Clear();
        return;
    }
    QStringList fila;
    // The row is copied to texts before its recordset closes, as a second query follows on the
    // same database.
    for (int i = 0; i < 7; ++i) fila << AveriaTxt(rs.Field(i));
    rs.Close();
    // Asks whether the client has a vehicle with another plate. Two rows with the same plate thus
    // count as one vehicle and fill the sheet directly, while plates A and B lead to the picker. A
    // NULL plate does not satisfy <> in SQL and so is not counted as a second vehicle.
    db::Recordset otro = base.OpenRecordset(campos + QStringLiteral("WHERE Cliente = ? AND NSerie <> ?"), {cliente, fila[0]});
    const bool varios = otro.IsOpen() && !otro.Eof();
    otro.Close();
    base.Close();
    db::Err::Clear();
    if (varios) {
        Busca_Vehiculo_Cliente();
        return;
    }
    txtNSerie->setEditText(fila[0]);
    txtTipo->setText(fila[1]);
    txtMarca->setEditText(fila[2]);
    txtModelo->setText(fila[3]);
    txtMotor->setText(fila[4]);
    txtChasis->setText(fila[5]);
    txtColor->setText(fila[6]);
}

void FrmAveria::Busca_Vehiculo_Cliente() {
    FrmLocAparatos& loc = frmLocAparatos();
    // The picker is given the boxes themselves to write to, so the destinations must be set before
    // Selecciona_Cliente is called. They are plain pointers and are valid only while this window
    // exists.
    FrmLocAparatos::Campos_Vehiculo& d = loc.Destino_Averia;
    // No box for the client: his name is what the search starts from, and it is already on the
    // sheet.
    d.Cliente = nullptr;
    d.Matricula = txtNSerie.data();
    d.Kms = txtTipo.data();
    d.Marca = txtMarca.data();
    d.Modelo = txtModelo.data();
    d.Motor = txtMotor.data();
    d.Chasis = txtChasis.data();
    loc.Selecciona_Cliente(cmbClientes->currentText(), QString());
}

void FrmAveria::Muestra_Vehiculo() {
    const QString placa = txtNSerie->currentText();
    if (placa.isEmpty()) return;
    db::Database base = db::Database::Open(AveriaAparatos());
    if (!base.IsOpen()) {
        db::Err::Clear();
        return;
    }
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT Tipo, Marca, Modelo, Cliente, CodCli, Motor, Chasis, Color FROM Aparatos WHERE NSerie = ?"),
        {placa});
    int filas = 0;
    QVariantList v;
    // Two rows are enough to know that the plate is not unique, so reading stops there; values are
    // kept from the first row alone.
    for (; rs.IsOpen() && !rs.Eof() && filas < 2; rs.MoveNext(), ++filas)
        if (filas == 0)
            for (int i = 0; i < 8; ++i) v << rs.Field(i);
    rs.Close();
    base.Close();
    db::Err::Clear();

    // A plate not on file empties the vehicle boxes, so the data of the previous plate does not
    // stay beside the new one. The client boxes are left alone.
    if (filas == 0) {
        txtTipo->clear();
        txtMarca->setEditText(QString());
        for (QLineEdit* e : {txtModelo.data(), txtMotor.data(), txtChasis.data(), txtColor.data()}) e->clear();
        return;
    }
    // With a repeated plate there is no telling which row is meant, and the sheet stays as the
    // user has it.
    if (filas > 1) return;
    // NULL kilometres, brand or model leave the box with its present text, whereas motor, chassis
    // and colour are emptied by a NULL.
    if (!v[0].isNull()) txtTipo->setText(v[0].toString());
    if (!v[1].isNull()) txtMarca->setEditText(v[1].toString());
    if (!v[2].isNull()) txtModelo->setText(v[2].toString());
    // The owner and his code reach the document only at the acceptance.
    Cliente_Prov = AveriaTxt(v[3]);
    CodCli_Prov = AveriaTxt(v[4]);
    txtMotor->setText(AveriaTxt(v[5]));
    txtChasis->setText(AveriaTxt(v[6]));
    txtColor->setText(AveriaTxt(v[7]));
    // The owner goes into the client page only when no client is entered yet; a name already there
    // keeps its address.
    if (!cmbClientes->currentText().isEmpty()) return;
    // Setting the text from code does not pass through Cliente_LostFocus, so the address has to be
    // fetched here.
    cmbClientes->setEditText(Cliente_Prov);
    db::Database ventas = db::Database::Open(AveriaVentas());
    if (ventas.IsOpen()) {
        db::Recordset c = ventas.OpenRecordset(
            QStringLiteral("SELECT DNI, Calle, Población, Provincia, CPostal, Tfno1, EMail FROM Clientes WHERE Nombre = ?"),
            {Cliente_Prov});
        if (c.IsOpen() && !c.Eof()) {
            // The boxes stand in the order of the columns selected above, starting with DNI.
            // Cliente_LostFocus uses a different order for its own query, so the two lists cannot
            // be exchanged.
            QLineEdit* cajas[] = {txtNif, txtCalle, txtPoblacion, txtProvincia, txtPostal, txtTfno, txtEMail};
            for (int i = 0; i < 7; ++i) cajas[i]->setText(AveriaTxt(c.Field(i)));
        }
        c.Close();
    }
    ventas.Close();
    db::Err::Clear();
}

// ------------------------------------------------------------------ acceptance

void FrmAveria::Acepta_Datos() {
    // Keeps the acceptance from running twice, for example when F2 arrives while the question
    // about a new client is still on screen.
    if (!IsLoaded() || cerrando_) return;
    cerrando_ = true;   // the boxes are taken as they are: leaving one looks nothing up now
    boRevisa_Mail = false;
    if (!cmbClientes->currentText().isEmpty()) {
        db::Database ventas = db::Database::Open(AveriaVentas());
        if (ventas.IsOpen()) Cliente_Nuevo(ventas);
        ventas.Close();
        db::Err::Clear();
    }
    // Registering a client can show messages, and the sheet may be gone when they are answered;
    // the boxes read below would then no longer exist.
    if (!IsLoaded()) return;
    // Without boReparacion nothing is copied to the document; what remains is the registration of
    // the client and the show-first choice.
    if (boReparacion) Devuelve_Valores();
    // This reads the check box from the window, as Devuelve_Valores reads the other boxes, so both
    // must run before Close.
    Graba_Averia_Primero();
    Close();
    // A new repair state may notify the client.
    if (boRevisa_Mail) frmUniversal().Revisa_Mail();
}

// A client not on file (or on file with another street) is registered when
// the document may register clients and the user agrees.
void FrmAveria::Cliente_Nuevo(db::Database& ventas) {
    const QString nombre = cmbClientes->currentText();
    bool nuevo = true;
    db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT Calle FROM Clientes WHERE Nombre = ?"), {nombre});
    if (rs.IsOpen() && !rs.Eof()) {
        const QVariant calle = rs.Field(0);
        // A client on file counts as new when his street differs by even one letter from the box,
        // and a second row with the same name may then be added. A NULL street counts as known,
        // which fits the insert below: an empty street is stored as NULL and is not offered again
        // next time. Only the first row found is compared.
        nuevo = !calle.isNull() && calle.toString() != txtCalle->text();
    }
    rs.Close();
    db::Err::Clear();
    if (!nuevo || !frmUniversal().Permite_Alta_Clientes()) return;
    // With boConfirmar off the client is registered without asking. Answering no skips the
    // registration alone, and the acceptance goes on.
    if (boConfirmar && ui::MsgBox(QStringLiteral("El cliente introducido no existe, ¿desea darlo de alta?"),
                                  ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;
    // An empty box is stored as NULL and not as an empty text, the form the street test above
    // relies on.
    const auto valor = [](QLineEdit* e) { return e->text().isEmpty() ? QVariant() : QVariant(e->text()); };
    // The next code is read and the row written in one write transaction,
    // so two workstations never give out the same code.
    bool ok = ventas.BeginTrans();
    if (ok) {
        const QString codigo =
            FrmClientes::Formatea_Codigo(FrmClientes::Siguiente_Codigo_En(ventas), frmConfGral().Tipo_Codigo_Cliente());
        // The commit is tried only if the insert worked, and a failure of either ends in the
        // rollback, so the write transaction does not stay open and block other users of the file.
        ok = ventas.Execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, CPostal, "
                                           "Dni, Tfno1, EMail) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {codigo, nombre, valor(txtCalle), valor(txtPoblacion), valor(txtProvincia), valor(txtPostal),
                             valor(txtNif), valor(txtTfno), valor(txtEMail)}) &&
             ventas.CommitTrans();
        if (!ok) ventas.Rollback();
    }
    db::Err::Clear();
    if (!ok)
        ui::MsgBox(QStringLiteral("No se ha podido dar de alta el cliente: el fichero de clientes está ocupado o no "
                                  "se puede escribir. Los datos pasan al documento igualmente."),
                   ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmAveria::Devuelve_Valores() {
    FrmUniversal& doc = frmUniversal();
    // Null when the document form is not loaded. Its fields are still filled in that case, and
    // only the steps that touch its widgets are skipped.
    QComboBox* party = doc.IsLoaded() ? doc.cmbClientes() : nullptr;
    doc.Nombre = cmbClientes->currentText();
    doc.Calle = txtCalle->text();
    doc.Poblacion = txtPoblacion->text();
    doc.Provincia = txtProvincia->text();
    doc.CPostal = txtPostal->text();
    doc.DNI = txtNif->text();
    doc.FacturarA = cmbFacturarA->currentText();
    // The wording in the box is for the user; the document expresses "pays for himself" as an
    // empty FacturarA.
    if (doc.FacturarA == kAveriaElMismo) doc.FacturarA.clear();
    if (party) party->setEditText(cmbClientes->currentText());
    doc.Tfno = txtTfno->text();
    doc.EMail = txtEMail->text();
    doc.Aseguradora = cmbAseguradora->currentText();
    doc.Poliza = txtPoliza->text();
    doc.RefSiniestro = txtRefSiniestro->text();
    doc.FactAseguradora = chFactAseg->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Has to come after the assignment from cmbFacturarA, because a ticked box makes the insurer
    // the payer whatever was chosen on the client page.
    if (chFactAseg->isChecked()) doc.FacturarA = cmbAseguradora->currentText();
    doc.NSerie = txtNSerie->currentText();
    doc.marca = txtMarca->currentText();
    doc.Modelo = txtModelo->text();
    doc.Tipo = txtTipo->text();
    doc.Descripcion = txtDescripcion->toPlainText();
    doc.Reparacion = txtReparacion->toPlainText();
    doc.Tecnico = cmbTecnico->currentText();
    // The comparison must precede the assignment below, or old and new would be equal and
    // Acepta_Datos would not call Revisa_Mail after closing.
    if (doc.Estado != cmbEstado->currentText()) boRevisa_Mail = true;
    doc.Estado = cmbEstado->currentText();
    doc.FEntrega = txtFEntrega->text();
    doc.Motor = txtMotor->text();
    doc.Chasis = txtChasis->text();
    doc.Color = txtColor->text();
    // The owner of the plate found, when there is one, becomes the party.
    if (!Cliente_Prov.isEmpty()) {
        // Runs after the party box has received the sheet's client, so the owner's name replaces
        // it there, together with his code.
        if (party) party->setEditText(Cliente_Prov);
        if (doc.IsLoaded())
            if (QLineEdit* codigo = doc.Caja_Codigo_Cliente()) codigo->setText(CodCli_Prov);
    }
    // Forgotten once used, so that a later acceptance without a plate lookup does not put this
    // owner on another document.
    Cliente_Prov.clear();
    CodCli_Prov.clear();
}

// ------------------------------------------------------------------ show-first list

void FrmAveria::Graba_Averia_Primero() {
    FrmUniversal& doc = frmUniversal();
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("Averia.ini"));
    // The list file is created empty when missing; if that fails, the choice is given up without a
    // message and the acceptance continues.
    if (!files::Exists(ruta) && !files::WriteText(ruta, QString())) return;
    const bool listado = doc.Muestra_Datos_Averia_Primero();
    const bool marcado = chMuestra && chMuestra->isChecked();
    // Nothing is written when the check box agrees with the list, which also means the name added
    // below is not in the list yet.
    if (marcado == listado) return;
    const QString fichero = files::FindExisting(ruta);
    QStringList lineas;
    // A file that cannot be read is left as it is.
    if (!files::ReadLines(fichero, lineas)) return;
    // Names are compared trimmed and in capitals, so a line " fact " is removed for the form
    // "Fact". Lines that stay are written back as they were read, and blank ones are dropped.
    const QString tipo = doc.Nombre_Form.trimmed().toUpper();
    QStringList quedan;
    for (const QString& l : lineas) {
        if (l.trimmed().isEmpty()) continue;
        if (!marcado && l.trimmed().toUpper() == tipo) continue;
        quedan << l;
    }
    if (marcado) quedan << doc.Nombre_Form;
    // An empty list leaves a lone line break in the file, which the blank-line test skips at the
    // next reading.
    files::WriteText(fichero, quedan.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// ------------------------------------------------------------------ events

void FrmAveria::Pestana_Click(int indice) {
    // Both tabs are restyled on each call, so one is bold with its page showing and the other is
    // not. A tab not built yet is skipped.
    for (int j = 0; j < 2; ++j) {
        if (!Pestana[j]) continue;
        const bool sel = j == indice;
        QFont f = Pestana[j]->font();
        f.setBold(sel);
        Pestana[j]->setFont(f);
        Pestana[j]->setStyleSheet(sel ? QStringLiteral("QLabel { background: %1; color: black; border: 1px solid black; }")
                                            .arg(AveriaColor(0xFF8080))
                                      : QStringLiteral("QLabel { background: %1; color: palette(button); "
                                                       "border: 1px solid black; }")
                                            .arg(AveriaColor(0x808080)));
        pctFrame[j]->setVisible(sel);
    }
}

void FrmAveria::Limpia_Datos() {
    // Changing the boxes from code starts no lookup, since those depend on the focus. The client
    // and insurer pages keep their contents.
    txtNSerie->setEditText(QString());
    txtMarca->setEditText(QString());
    for (QLineEdit* e : {txtModelo.data(), txtTipo.data(), txtColor.data(), txtChasis.data()}) e->clear();
    txtReparacion->clear();
    txtDescripcion->clear();
    // The technician goes back to the current user and not to blank, ready for the next entry.
    cmbTecnico->setEditText(Basico::Usuario_Actual);
    // No state chosen.
    cmbEstado->setCurrentIndex(-1);
}

void FrmAveria::Inserta_Fecha() {
    const QString fecha = frmCalendar().Devuelve_Fecha(txtFEntrega->text());
    // The sheet may have been closed while the calendar was open, in which case there is no box
    // left to write to.
    if (IsLoaded()) txtFEntrega->setText(fecha);
}

void FrmAveria::Caja_GotFocus(QWidget* caja) {
    // A combo and its inner line box can both report the same arrival. Without this test the
    // second report would overwrite the remembered text with what has been typed since.
    if (enFoco_ == caja) return;
    enFoco_ = caja;
    Basico::Resalta_Control(caja);
    // The text on arrival is kept here and in the next line, and the leaving handlers compare
    // against it to tell whether the user changed anything.
    if (caja == cmbClientes) Cliente_Anterior = cmbClientes->currentText();
    if (caja == txtNSerie) Matricula_Anterior = txtNSerie->currentText();
}

void FrmAveria::Caja_LostFocus(QWidget* caja) {
    if (enFoco_ != caja) return;
    // Cleared before the lookups, because they can open another window and so cause a further loss
    // of focus; that one then finds no current box and returns.
    enFoco_ = nullptr;
    Basico::Quita_Resalte(caja);
    // The highlight is taken off in any case, but a sheet that is closing or being accepted looks
    // nothing up.
    if (cerrando_ || !IsLoaded()) return;
    if (caja == cmbClientes) Cliente_LostFocus();
    else if (caja == txtNSerie) NSerie_LostFocus();
    else if (caja == txtPostal) Postal_LostFocus();
}

QWidget* FrmAveria::Siguiente(QWidget* caja) const {
    const QWidget* camino[] = {txtNSerie, txtMarca, txtModelo, txtTipo,      txtMotor,     txtChasis,
                               txtColor,  txtDescripcion, txtReparacion, cmbClientes, txtNif, txtCalle,
                               txtPostal, txtPoblacion, txtProvincia, txtTfno, txtEMail, cmbTecnico};
    // The loop stops one short of the end, since the last box has no successor; Caja_Enter treats
    // it as the acceptance. A box outside the path gets a null and Enter does nothing there.
    const int n = int(std::size(camino));
    for (int i = 0; i + 1 < n; ++i)
        if (camino[i] == caja) return const_cast<QWidget*>(camino[i + 1]);
    return nullptr;
}

void FrmAveria::Caja_Enter(QWidget* caja) {
    if (caja == cmbTecnico) {
        Acepta_Datos();
        return;
    }
    // The breakdown and the repair take lines: Enter starts a new one there
    // and the focus stays (Tab moves on).
    if (ui::StartsNewLineOnEnter(caja)) return;
    // With the repair block hidden, Enter in the colour box finds the description next, which is
    // not visible, and so the focus stays in the colour box.
    QWidget* sig = Siguiente(caja);
    QWidget* top = IsLoaded() ? Widget() : nullptr;
    // A box hidden with the repair block or on the page not showing keeps the focus where it is.
    if (!sig || !top || !sig->isVisibleTo(top) || !sig->isEnabled()) return;
    sig->setFocus();
    // Normally the focus events have already made both calls and enFoco_ turns these into no-ops.
    // They matter when setFocus sends no events, as in a window that is not active: the lookup and
    // the highlight then still happen.
    Caja_LostFocus(caja);
    Caja_GotFocus(sig);
}

void FrmAveria::Cliente_LostFocus() {
    const QString c = cmbClientes->currentText();
    Basico::Quita_Resalte(cmbClientes);
    if (c == Cliente_Anterior) return;
    const QString nombreDoc = frmUniversal().Nombre;
    // In a repair, returning to the document's own client leaves the address boxes as they are, so
    // details changed for this document are not replaced by those on file.
    if (c == nombreDoc && !c.isEmpty() && boReparacion) return;
    // Starts as seven empty texts, so a name not on file, or a database that does not open,
    // empties the address and does not leave that of the previous client.
    QStringList datos(7);
    db::Database ventas = db::Database::Open(AveriaVentas());
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT Calle, Población, Provincia, CPostal, DNI, Tfno1, EMail FROM Clientes WHERE Nombre = ?"), {c});
        if (rs.IsOpen() && !rs.Eof())
            for (int i = 0; i < 7; ++i) datos[i] = AveriaTxt(rs.Field(i));
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    QLineEdit* cajas[] = {txtCalle, txtPoblacion, txtProvincia, txtPostal, txtNif, txtTfno, txtEMail};
    for (int i = 0; i < 7; ++i) cajas[i]->setText(datos[i]);
    // Remembered so that leaving the box again without a change looks nothing up.
    Cliente_Anterior = c;
    // Vehicles are looked up for a client other than the document's, and Rellena_Vehiculos_Cliente
    // still gives way if a plate is present.
    if (c != nombreDoc) Rellena_Vehiculos_Cliente();
}

void FrmAveria::NSerie_LostFocus() {
    Basico::Quita_Resalte(txtNSerie);
    // When the insurer is billed in a "Fact" document the plate is taken as typed: vehicle and
    // owner are not looked up, so they change nothing on the sheet.
    if (chFactAseg->isChecked() && frmUniversal().Nombre_Form == QLatin1String("Fact")) return;
    if (txtNSerie->currentText() == Matricula_Anterior) return;
    // Updated before the search, so leaving the box again with the same plate does not repeat it
    // and undo corrections made to the vehicle data.
    Matricula_Anterior = txtNSerie->currentText();
    Muestra_Vehiculo();
}

void FrmAveria::Postal_LostFocus() {
    Basico::Quita_Resalte(txtPostal);
    // Unlike the client and the plate, the postal code has no remembered value: the search runs
    // whenever the box is left, changed or not, with the town and province boxes as its targets.
    Basico::Busca_Codigo_Postal(txtPostal->text(), txtPoblacion, txtProvincia);
    db::Err::Clear();
}
