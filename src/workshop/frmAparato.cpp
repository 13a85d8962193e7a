/*
 * Shows one vehicle's record in a tabbed window and saves it. Build creates the controls, connects
 * them and fills the lists from the databases, so the other methods count on it having run.
 * Reckoning, checking and storing are left to the aparatos functions, which answer with a message
 * and the number of the box at fault; the methods here show the message and take the focus to that
 * box. The photo travels through the hidden label lblRuta: the picture chooser writes the path
 * there and Dibuja_Imagen reads it. Enter leads from box to box across the tabs, while F6 and
 * Escape are armed on the press and handled on the release.
 */
#include "workshop/frmAparato.h"
#include "workshop/frmPlantrev.h"
#include "workshop/revisions/ProxRevs.h"
#include "workshop/revisions/frmPartRev.h"
#include "workshop/revisions/frmLocRevision.h"
#include "workshop/revisions/frmProxRevs.h"
#include "workshop/revisions/frmRevision.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "common/frmCalendar.h"
#include "common/frmFoto.h"
#include "data/Esquema_Aparatos.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"
#include "workshop/frmLocAparatos.h"

#include <QApplication>
#include <cmath>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

GARVENDO_FORM_IMPL(FrmAparato, frmAparato)

namespace {
// The picture chooser hands the vehicle's photo back here.
const bool kAparatoRecibeFoto = [] {
    // The initializer of kAparatoRecibeFoto runs as the program loads, so the destination is
    // registered before any window exists. The callbacks ask for frmAparato() when they are
    // called, not here, and look the controls up by object name: renaming lblRuta or txtNSerie in
    // Build would cut the link without a compile error.
    FrmFoto::Destino destino;
    // The path has to be in the label before the redraw, since Dibuja_Imagen takes it from there.
    destino.muestra = [](const QString& path) {
        if (auto* label = frmAparato().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
        frmAparato().Dibuja_Imagen();
    };
    // Gives the chooser the plate as it stands in the box, stored or not; an empty text when the
    // box cannot be found.
    destino.referencia = [] {
        auto* box = frmAparato().Ctl<QLineEdit>(QStringLiteral("txtNSerie"));
        return box ? box->text() : QString();
    };
    // The 3 must match the Tipo that Elige_Fotografia sets on the chooser.
    FrmFoto::Pon_Destino(3, std::move(destino));
    return true;
}();
}  // namespace

namespace {

// Fifteen twips to a pixel, the remainder dropped: 360 gives 24 and 255 gives 17.
constexpr int AparatoPx(int twips) { return twips / 15; }

void AparatoPlace(QWidget* w, int l, int t, int wd, int h) {
    w->setGeometry(AparatoPx(l), AparatoPx(t), AparatoPx(wd), AparatoPx(h));
}

// The colour comes as &HBBGGRR, with red in the low byte, and a style sheet wants #rrggbb:
// 0xFFC0C0 becomes #c0c0ff. The padding to two digits keeps a small component from shortening the
// text.
QString AparatoBg(int bgr) {
    return QStringLiteral("#%1%2%3").arg(bgr & 0xFF, 2, 16, QLatin1Char('0')).arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Focus colours of the boxes.
class AparatoFocus : public QObject {
public:
    using QObject::QObject;
    // The result is false so that the box still handles its own focus event; true would swallow
    // it, along with the cursor and selection that go with it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) Basico::Resalta_Control(static_cast<QWidget*>(o));
        else if (e->type() == QEvent::FocusOut) Basico::Quita_Resalte(static_cast<QWidget*>(o));
        return false;
    }
};

// Reads the first column of the query into a list, leaving out null and empty names. A database
// that does not open, or a query that fails, gives an empty list and no message; the error is
// cleared so that a later check does not take it for its own.
QStringList AparatoNames(const QString& file, const QString& sql) {
    QStringList out;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql);
        while (rs.IsOpen() && !rs.Eof()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull() && !v.toString().isEmpty()) out << v.toString();
            rs.MoveNext();
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return out;
}

}  // namespace

FrmAparato::FrmAparato() : ui::Form(QStringLiteral("frmAparato"), false) {}

// The order matters: the boxes come first, then the connections, then the blue text and the tab
// order, which need every box to exist, and the lists last. The connections take top as their
// context, so they end when the window's widgets are destroyed.
void FrmAparato::Build(QWidget* top) {
    SetCaption(QStringLiteral("Vehículos"));
    SetSize(10635, 5805);
    // The boxes' blue text goes by their palettes (see the end of the
    // building): a style rule for them would keep a list's own box from
    // taking the focus colour.
    top->setStyleSheet(QStringLiteral("QWidget#frmAparatoTop { background: %1; }").arg(AparatoBg(0xFFC0C0)));
    top->setObjectName(QStringLiteral("frmAparatoTop"));
    auto* focus = new AparatoFocus(top);
    auto label = [](QWidget* p, const QString& t, int l, int tp, int w = 1080) {
        auto* lb = new QLabel(t, p);
        AparatoPlace(lb, l, tp + 30, w, 300);
        return lb;
    };
    // A max of 0 sets no length of its own, as for the monthly kilometres and the limit date.
    // Boxes made here also get the focus colours.
    auto edit = [&](QWidget* p, const QString& name, int l, int t, int w, int h, int max) {
        auto* e = new QLineEdit(p);
        e->setObjectName(name);
        AparatoPlace(e, l, t, w, h);
        if (max > 0) e->setMaxLength(max);
        e->installEventFilter(focus);
        return e;
    };

    QFont small = top->font();
    small.setPointSize(8);
    top->setFont(small);
    // label() adds 30 twips to the top it is given, so -30 puts this one at the very edge of the
    // window.
    QLabel* lbCliente = label(top, QStringLiteral("C&liente:"), 120, -30, 2000);
    lbCliente->resize(lbCliente->width(), ui::twips(240));   // one line, above its box
    cmbClientes = new QComboBox(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    cmbClientes->lineEdit()->setMaxLength(150);
    cmbClientes->installEventFilter(focus);
    AparatoPlace(cmbClientes, 120, 240, 5655, 360);
    lbCliente->setBuddy(cmbClientes);

    const QString tabs[4] = {QStringLiteral("Vehículo"), QStringLiteral("Revisión"), QStringLiteral("Códigos y otros"),
                             QStringLiteral("ITV")};
    // The index of a tab is not its place on screen: by their left edges they read 0, 1, 3, 2,
    // with ITV (3) before the codes (2). Muestra_Pestana and the focus handler go by index.
    const int tabLeft[4] = {120, 1320, 3960, 2520}, tabWidth[4] = {1215, 1215, 1815, 1455};
    for (int i = 0; i < 4; ++i) {
        pctFrame[i] = new QFrame(top);
        pctFrame[i]->setObjectName(QStringLiteral("pctFrame%1").arg(i));
        pctFrame[i]->setAutoFillBackground(true);
        pctFrame[i]->setStyleSheet(QStringLiteral("QFrame#pctFrame%1 { background: %2; }").arg(i).arg(AparatoBg(0xFFC0C0)));
        // The four panels lie on the same spot and Muestra_Pestana shows one at a time. The first
        // is taller because its last box ends at 4240 + 375 = 4615 twips, beyond the 4095 of the
        // others.
        AparatoPlace(pctFrame[i], 120, 960, 5655, i == 0 ? 4695 : 4095);
        lblPestana[i] = new QLabel(tabs[i], top);
        lblPestana[i]->setObjectName(QStringLiteral("lblPestana%1").arg(i));
        lblPestana[i]->setAlignment(Qt::AlignCenter);
        lblPestana[i]->setFrameShape(QFrame::Box);
        QFont f = lblPestana[i]->font();
        f.setBold(true);
        lblPestana[i]->setFont(f);
        AparatoPlace(lblPestana[i], tabLeft[i], 720, tabWidth[i], 255);
        lblPestana[i]->installEventFilter(top);
    }

    // Panel 0: the vehicle.
    QWidget* p0 = pctFrame[0];
    // Each row carries the address of the member that will hold its box, so the loop below both
    // creates the box and fills the member. The jump in the tops from 580 to 1500 leaves room for
    // the make's list at 1040, which is a combo and is built apart.
    const struct { const char* cap; QLineEdit** box; const char* name; int top; int max; } fields[] = {
        {"Matrícula:", &txtNSerie, "txtNSerie", 120, 50},
        {"&Kms.:", &txtTipo, "txtTipo", 580, 50},
        {"M&odelo:", &txtModelo, "txtModelo", 1500, 50},
        {"&Tipo motor:", &txtMotor, "txtMotor", 1960, 50},
        {"&Chasis:", &txtChasis, "txtChasis", 2440, 50},
        {"Color:", &txtColor, "txtColor", 2900, 20},
        {"F. Fabricac.:", &txtFabricacion, "txtFabricacion", 3360, 50},
        {"F. Matric.:", &txtMatriculacion, "txtMatriculacion", 3800, 50},
        {"Pot. fiscal:", &txtPotencia, "txtPotencia", 4240, 50},
    };
    for (const auto& fd : fields) {
        QLabel* lb = label(p0, QString::fromUtf8(fd.cap), 120, fd.top);
        *fd.box = edit(p0, QString::fromLatin1(fd.name), 1200, fd.top, 4335, fd.top >= 2900 ? 375 : 360, fd.max);
        lb->setBuddy(*fd.box);
    }
    QLabel* lbMarca = label(p0, QStringLiteral("&Marca:"), 120, 1040);
    txtmarca = new QComboBox(p0);
    txtmarca->setObjectName(QStringLiteral("txtmarca"));
    ui::HazEditable(txtmarca);
    txtmarca->lineEdit()->setMaxLength(50);
    txtmarca->installEventFilter(focus);
    AparatoPlace(txtmarca, 1200, 1040, 4335, 360);
    lbMarca->setBuddy(txtmarca);

    // Panel 1: the revision plan.
    QWidget* p1 = pctFrame[1];
    QLabel* lbPlan = label(p1, QStringLiteral("&Plantilla de revisiones:"), 120, 120, 1900);
    cmbTRevision = new QComboBox(p1);
    lbPlan->setBuddy(cmbTRevision);
    cmbTRevision->setObjectName(QStringLiteral("cmbTRevision"));
    AparatoPlace(cmbTRevision, 2040, 120, 3495, 360);
    label(p1, QStringLiteral("&Kms. reales:"), 120, 600, 1900)->setBuddy(
        txtKmsReales = edit(p1, QStringLiteral("txtKmsReales"), 2040, 600, 3495, 360, 50));
    label(p1, QStringLiteral("Kms/mes previstos:"), 120, 1080, 1900);
    txtKmsMes = edit(p1, QStringLiteral("txtKmsMes"), 2040, 1080, 3450, 360, 0);

    // This block and pctSubFrame[1] share the same origin in the panel; Muestra_Plan_Revision
    // shows this one for a template and the other for the plan "Simple".
    pctSubFrame[0] = new QWidget(p1);
    AparatoPlace(pctSubFrame[0], 120, 1440, 5535, 2655);   // within its panel, as wide as it lets
    Label5 = new QLabel(QStringLiteral("(Revisión particularizada)"), pctSubFrame[0]);
    Label5->setStyleSheet(QStringLiteral("color: red;"));
    Label5->setAlignment(Qt::AlignCenter);
    // One line above the first button, clear of it.
    AparatoPlace(Label5, 480, 0, 4455, 240);
    Label5->hide();
    auto button = [](QWidget* p, const QString& name, const QString& cap, int l, int t, int w, int h) {
        auto* b = new QPushButton(cap, p);
        b->setObjectName(name);
        AparatoPlace(b, l, t, w, h);
        return b;
    };
    Command5 = button(pctSubFrame[0], QStringLiteral("Command5"), QStringLiteral("Realizar nueva revisión"), 0, 240, 5415, 495);
    Command4 = button(pctSubFrame[0], QStringLiteral("Command4"), QStringLiteral("Revisiones anteriores"), 0, 800, 5415, 495);
    Command3 = button(pctSubFrame[0], QStringLiteral("Command3"), QStringLiteral("Consultar próximas revisiones"), 0, 1320, 5415, 495);
    Command2 = button(pctSubFrame[0], QStringLiteral("Command2"), QStringLiteral("Particularizar operaciones a revisar"), 0, 2040, 5415, 495);
    // A new revision, with the template's name (and whether the vehicle has
    // its own plan), and the revisions recorded before.
    QObject::connect(Command5, &QPushButton::clicked, top, [this] {
        // The checks stop at the first figure refused, so the user gets one message at a time,
        // with the focus already in the box concerned.
        long mes = 0, reales = 0;
        if (!Kms_De(txtKmsMes, QStringLiteral("Los kms/mes no son válidos."), mes) ||
            !Kms_De(txtKmsReales, QStringLiteral("Los kms reales no son válidos."), reales))
            return;
        // A template called "Diesel" is passed on as "Diesel (personalizada)" when the vehicle has
        // its own plan.
        const QString plan = cmbTRevision->currentText() +
                             (aparatos::Es_Particular(txtNSerie->text()) ? QStringLiteral(" (personalizada)") : QString());
        frmRevision().Entrar(-1, txtNSerie->text(), mes, reales, plan);
    });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { frmLocRevision().Entrar(txtNSerie->text()); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] {
        // The kilometres are taken here from the first tab's box, which the editingFinished
        // connections below keep in step with the real kilometres of this panel.
        long kms = 0, mes = 0;
        if (!Kms_De(txtTipo, aparatos::kKmsNoValidos, kms) ||
            !Kms_De(txtKmsMes, QStringLiteral("Los kms/mes no son válidos."), mes))
            return;
        frmProxRevs().Entrar(txtNSerie->text(), kms, mes, cmbTRevision->currentText());
    });
    // The vehicle's own copy of its template's operations.
    QObject::connect(Command2, &QPushButton::clicked, top, [this] {
        frmPartRev().Entrar(txtNSerie->text(), frmPlantrev().Devuelve_ID(cmbTRevision->currentText()));
    });

    pctSubFrame[1] = new QWidget(p1);
    AparatoPlace(pctSubFrame[1], 120, 1440, 5500, 2175);
    label(pctSubFrame[1], QStringLiteral("&Revisar a los:"), 0, 120, 1400)->setBuddy(
        txtLimiteKms = edit(pctSubFrame[1], QStringLiteral("txtLimiteKms"), 1440, 120, 3375, 360, 50));
    label(pctSubFrame[1], QStringLiteral("kms."), 4900, 120, 500);
    label(pctSubFrame[1], QStringLiteral("&o antes de:"), 0, 600, 1400)->setBuddy(
        txtLimiteFecha = edit(pctSubFrame[1], QStringLiteral("txtLimiteFecha"), 1440, 600, 1530, 360, 0));
    Picture6 = button(pctSubFrame[1], QStringLiteral("Picture6"), QStringLiteral("..."), 3030, 600, 420, 360);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Command1 = button(pctSubFrame[1], QStringLiteral("Command1"), QStringLiteral("&Actualizar próxima revisión"), 1320, 1200, 3375, 375);
    label(pctSubFrame[1], QStringLiteral("&Próxima revisión según kilometraje:"), 0, 1680, 3200)->setBuddy(Command1);
    lblRevision = new QLabel(pctSubFrame[1]);
    lblRevision->setObjectName(QStringLiteral("lblRevision"));
    lblRevision->setFrameShape(QFrame::Box);
    lblRevision->setStyleSheet(QStringLiteral("color: blue;"));
    AparatoPlace(lblRevision, 3240, 1680, 2055, 300);

    // Panel 2: codes and notes.
    QWidget* p2 = pctFrame[2];
    const struct { const char* cap; QLineEdit** box; const char* name; int top; } codes[] = {
        {"&Cód. radio:", &txtCodRadio, "txtCodRadio", 240}, {"&Cód. llave:", &txtCodLLave, "txtCodLLave", 840},
        {"&Cód. inmovilizador:", &txtCodInmov, "txtCodInmov", 1440}, {"&Filtro de aceite:", &txtFiltro, "txtFiltro", 2040}};
    for (const auto& c : codes) {
        // One line above its box, clear of it.
        QLabel* lb = label(p2, QString::fromUtf8(c.cap), 120, c.top - 260, 3000);
        lb->resize(lb->width(), ui::twips(240));
        *c.box = edit(p2, QString::fromLatin1(c.name), 120, c.top, 5415, 360, 50);
        lb->setBuddy(*c.box);
    }
    QLabel* lbOtros = label(p2, QStringLiteral("&Otros:"), 120, 2380, 3000);
    lbOtros->resize(lbOtros->width(), ui::twips(240));
    txtOtros = new QPlainTextEdit(p2);
    txtOtros->setObjectName(QStringLiteral("txtOtros"));
    txtOtros->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOtros->installEventFilter(focus);
    AparatoPlace(txtOtros, 120, 2640, 5415, 1320);
    // QPlainTextEdit has no length limit of its own, so longer text is cut back to 255 characters
    // after the change. Setting the text fires this signal again, but the second pass finds
    // exactly 255 and stops. The replacement also sends the cursor to the start and empties the
    // undo history.
    QObject::connect(txtOtros, &QPlainTextEdit::textChanged, top, [this] {
        const QString t = txtOtros->toPlainText();
        if (t.size() > 255) txtOtros->setPlainText(t.left(255));
    });

    // Panel 3: ITV.
    label(pctFrame[3], QStringLiteral("Fecha de próxima &I.T.V.:"), 120, 120, 2200)->setBuddy(
        txtFITV = new QLineEdit(pctFrame[3]));
    // Made directly and not through edit(), so this box has neither the focus colours nor a length
    // limit; the loop that sets the blue text still reaches it.
    txtFITV->setObjectName(QStringLiteral("txtFITV"));
    AparatoPlace(txtFITV, 2400, 120, 1530, 360);
    Picture1 = button(pctFrame[3], QStringLiteral("Picture1"), QStringLiteral("..."), 3990, 120, 420, 360);
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));

    // The photo.
    auto* Frame1 = new QFrame(top);
    Frame1->setFrameShape(QFrame::StyledPanel);
    AparatoPlace(Frame1, 5880, 720, 4575, 4335);
    pctFoto = new QFrame(Frame1);
    pctFoto->setStyleSheet(QStringLiteral("background: white;"));
    AparatoPlace(pctFoto, 120, 480, 4335, 3735);
    Image1 = new QLabel(pctFoto);
    Image1->setObjectName(QStringLiteral("Image1"));
    AparatoPlace(Image1, 240, 120, 4005, 3435);
    Command9 = button(Frame1, QStringLiteral("Command9"), QStringLiteral("Añadir-Modificar fotografía"), 120, 60, 4335, 375);
    // Never shown: it holds the photo's path as the window's state, shared by the chooser's
    // callback, Dibuja_Imagen and Elige_Fotografia.
    lblRuta = new QLabel(Frame1);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    lblRuta->hide();

    cmdOk = button(top, QStringLiteral("cmdOk"), QStringLiteral("Aceptar\nF6"), 7200, 5160, 1590, 510);
    Command7 = button(top, QStringLiteral("Command7"), QStringLiteral("Salir\nEsc"), 8880, 5160, 1590, 510);

    // Behaviour.
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Guarda_Vehiculo(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Revision_Kms(); });
    QObject::connect(Command9, &QPushButton::clicked, top, [this] { Elige_Fotografia(); });
    QObject::connect(cmbTRevision, &QComboBox::currentTextChanged, top, [this] { Muestra_Plan_Revision(); });
    QObject::connect(Picture1, &QPushButton::clicked, top,
                     [this] { txtFITV->setText(frmCalendar().Devuelve_Fecha(txtFITV->text())); });
    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtLimiteFecha->setText(frmCalendar().Devuelve_Fecha(txtLimiteFecha->text())); });
    // The two kilometre boxes mirror each other once an edit ends, by Enter or by leaving the box.
    // setText does not fire editingFinished, so the pair cannot call each other in a loop; with
    // textChanged they would copy at every keystroke.
    QObject::connect(txtTipo, &QLineEdit::editingFinished, top, [this] { txtKmsReales->setText(txtTipo->text()); });
    QObject::connect(txtKmsReales, &QLineEdit::editingFinished, top, [this] { txtTipo->setText(txtKmsReales->text()); });
    // The signal belongs to the application, which outlives this window, so the context object top
    // is what stops the handler from touching destroyed boxes. Focus reaching the first box of a
    // hidden panel brings that panel forward. Muestra_Pestana then focuses the same box, but by
    // that time the panel is visible and the handler does nothing more.
    QObject::connect(qApp, &QApplication::focusChanged, top, [this](QWidget*, QWidget* now) {
        if (!now) return;
        if (now == txtNSerie && !pctFrame[0]->isVisible()) Muestra_Pestana(0);
        else if (now == txtKmsReales && !pctFrame[1]->isVisible()) Muestra_Pestana(1);
        else if (now == txtCodRadio && !pctFrame[2]->isVisible()) Muestra_Pestana(2);
    });
    // A QLabel has no clicked signal, so this filter turns the release of a mouse button over a
    // tab label into a change of tab. Being local to a member function, it may reach the form's
    // private members; as a child of top, it is deleted with the window.
    struct TabClick : QObject {
        FrmAparato* f;
        explicit TabClick(FrmAparato* form, QObject* p) : QObject(p), f(form) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonRelease)
                for (int i = 0; i < 4; ++i)
                    if (o == f->lblPestana[i]) f->Muestra_Pestana(i);
            return false;
        }
    };
    auto* tc = new TabClick(this, top);
    for (QLabel* l : lblPestana) l->installEventFilter(tc);

    // Field text in blue.
    for (QWidget* w : top->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            // Starts from the widget's own palette so that only the text colour changes. The
            // search goes down through the panels and also finds the line edits inside the
            // editable combos.
            QPalette azul = w->palette();
            azul.setColor(QPalette::Text, Qt::blue);
            w->setPalette(azul);
        }
    // Tab walks the vehicle's fields in the order they stand, the make
    // after the kilometres.
    QWidget* orden[] = {cmbClientes, txtNSerie, txtTipo, txtmarca, txtModelo, txtMotor, txtChasis,
                        txtColor, txtFabricacion, txtMatriculacion, txtPotencia};
    // Links neighbours in pairs, eleven boxes in ten calls. Left to the order of creation, the
    // make would come after the fiscal power, since its combo is built after the loop of fields.
    for (size_t i = 0; i + 1 < std::size(orden); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);

    Dibuja_Imagen();
    Rellena_Listas();
    Muestra_Pestana(0);
    Muestra_Plan_Revision();
}

// Refills the three lists and leaves nothing chosen in them, so whatever was selected or typed is
// lost. Filling cmbTRevision changes its text, which runs Muestra_Plan_Revision on the way; it
// must therefore be called when both sub-panels exist.
void FrmAparato::Rellena_Listas() {
    txtmarca->clear();
    txtmarca->addItems(AparatoNames(QStringLiteral("Ventas.mdb"), QStringLiteral("select nombre from MarcaV order by nombre")));
    txtmarca->setCurrentIndex(-1);
    cmbClientes->clear();
    cmbClientes->addItems(AparatoNames(QStringLiteral("Ventas.mdb"), QStringLiteral("Select Nombre From Clientes Order by Nombre")));
    cmbClientes->setCurrentIndex(-1);
    cmbTRevision->clear();
    // A fixed entry that does not come from the templates' table. Muestra_Plan_Revision compares
    // against this exact word, so both places must change together.
    cmbTRevision->addItem(QStringLiteral("Simple"));
    cmbTRevision->addItems(AparatoNames(QStringLiteral("Revisiones.mdb"), QStringLiteral("SELECT Nombre FROM Plantillas ORDER BY Nombre")));
    cmbTRevision->setCurrentIndex(-1);
}

// Whether the vehicle has its own plan is asked again at each activation, for the plate in the box
// at that moment.
void FrmAparato::Activate() {
    Label5->setVisible(aparatos::Es_Particular(txtNSerie->text()));
    Basico::Centra_Formulario(*this);
}

// Widget() goes first because the box pointers are empty until the window has been built.
void FrmAparato::Restaura() {
    Widget();
    for (QComboBox* c : {cmbClientes, txtmarca}) { c->setCurrentIndex(-1); c->setEditText(QString()); }
    for (QLineEdit* e : {txtNSerie, txtChasis, txtColor, txtFabricacion, txtMatriculacion, txtPotencia, txtMotor,
                         txtModelo, txtTipo, txtLimiteKms, txtLimiteFecha, txtKmsMes})
        e->clear();
    lblRevision->clear();
}

// Draws the photo named in lblRuta, scaled to fit its frame; a blank path hides it. Without a
// window it just asks for one, since Build ends by calling this method itself.
void FrmAparato::Dibuja_Imagen() {
    if (!Image1) { Widget(); return; }
    // Override cursors are stacked, so each one set needs its restore at the end: an early return
    // added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (lblRuta->text().trimmed().isEmpty()) {
        Image1->hide();
    } else {
        QPixmap pm(Basico::Ruta_Fichero(lblRuta->text()));
        // A file that cannot be read falls back on the last picture that loaded, if there is one;
        // otherwise the label stays as it was.
        if (pm.isNull()) pm = Image1->property("original").value<QPixmap>();
        if (!pm.isNull()) {
            Image1->setProperty("original", pm);
            // The smaller of the two ratios is used, so the whole picture fits. The frame is 289
            // by 249 pixels: a photo of 800 by 600 gives 0.361 in width and 0.415 in height, takes
            // the first and is drawn at 289 by 216.
            double f = double(pctFoto->width()) / pm.width();
            const double fh = double(pctFoto->height()) / pm.height();
            if (fh < f) f = fh;
            const QSize sz(int(pm.width() * f), int(pm.height() * f));
            Image1->setPixmap(pm.scaled(sz, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            Image1->resize(sz);
            Image1->show();
        }
    }
    QApplication::restoreOverrideCursor();
}

// Brings one panel forward and colours its tab; an index outside 0 to 3 is ignored. All the tabs
// are first painted as unselected, so the previous one needs no remembering.
void FrmAparato::Muestra_Pestana(int index) {
    if (index < 0 || index > 3) return;
    Dibuja_Imagen();
    for (QLabel* l : lblPestana) l->setStyleSheet(QStringLiteral("background: #8080FF; color: white;"));
    for (int i = 0; i < 4; ++i) pctFrame[i]->setVisible(i == index);
    pctFrame[index]->raise();
    lblPestana[index]->setStyleSheet(QStringLiteral("background: palette(button); color: black;"));
    // The focus is moved once the panel is visible, as a hidden box cannot take it at once. ITV
    // has no target here, so the focus is not moved for it.
    QWidget* target = index == 0 ? static_cast<QWidget*>(txtNSerie) : index == 1 ? txtKmsReales : index == 2 ? txtCodRadio : nullptr;
    if (target) target->setFocus();
}

// Anything other than "Simple" counts as a template, the blank choice included, so a window with
// no plan chosen shows the buttons and not the limits.
void FrmAparato::Muestra_Plan_Revision() {
    const bool simple = cmbTRevision->currentText() == QStringLiteral("Simple");
    pctSubFrame[1]->setVisible(simple);
    pctSubFrame[0]->setVisible(!simple);
}

void FrmAparato::Enfoca(QWidget* caja) {
    // The tab that holds the box comes to the front first.
    for (int i = 0; i < 4; ++i)
        if (pctFrame[i]->isAncestorOf(caja) && !pctFrame[i]->isVisible()) Muestra_Pestana(i);
    // Has to come after the change of tab, which puts the focus in the first box of the panel. A
    // box outside the panels, such as the client's, matches none of them and simply takes the
    // focus.
    caja->setFocus();
}

// Reads a box into kms. False means that the user has already been told and taken to the box, so
// callers only have to return.
bool FrmAparato::Kms_De(QLineEdit* caja, const QString& mensaje, long& kms) {
    // The vehicle's kilometres (both its boxes) are a whole figure or blank.
    const bool kilometros = caja == txtTipo || caja == txtKmsReales;
    if (kilometros ? aparatos::Lee_Kms_Vehiculo(caja->text(), kms) : aparatos::Lee_Kms(caja->text(), kms)) return true;
    ui::MsgBox(mensaje, ui::vbInformation, QStringLiteral("Atención"));
    Enfoca(caja);
    return false;
}

void FrmAparato::Calcula_Revision_Kms() {
    QString mensaje;
    int foco = 0;
    // A text left in mensaje means refusal, and foco then tells which box is at fault.
    const QString r = aparatos::Calcula_Revision_Kms(txtLimiteKms->text(), txtKmsReales->text(), txtKmsMes->text(),
                                                     QDate::currentDate(), mensaje, foco);
    if (!mensaje.isEmpty()) {
        ui::MsgBox(mensaje, ui::vbInformation, QStringLiteral("Atención"));
        (foco == 1 ? txtLimiteKms : foco == 2 ? txtKmsReales : txtKmsMes)->setFocus();
        return;
    }
    // This label is also what Guarda_Vehiculo stores as the revision, so a limit changed
    // afterwards does not alter it until the button is pressed again.
    lblRevision->setText(r);
}

// Returns true only when the record was accepted, in which case the window is closed as well. On a
// refusal the window stays open with everything typed still in it.
bool FrmAparato::Guarda_Vehiculo() {
    if (!Basico::Tiene_Permiso(6)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para grabar vehículos."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return false;
    }
    aparatos::Ficha f;
    f.cliente = cmbClientes->currentText();
    f.nserie = txtNSerie->text();
    f.tipo = txtTipo->text();
    f.marca = txtmarca->currentText();
    f.modelo = txtModelo->text();
    f.motor = txtMotor->text();
    f.chasis = txtChasis->text();
    f.color = txtColor->text();
    f.fabricacion = txtFabricacion->text();
    f.matriculacion = txtMatriculacion->text();
    f.potencia = txtPotencia->text();
    f.limiteKms = txtLimiteKms->text();
    f.limiteFecha = txtLimiteFecha->text();
    f.kmsMes = txtKmsMes->text();
    f.revision = lblRevision->text();
    f.codRadio = txtCodRadio->text();
    f.codLlave = txtCodLLave->text();
    f.codInmov = txtCodInmov->text();
    f.filtro = txtFiltro->text();
    f.otros = txtOtros->toPlainText();
    f.tRevision = cmbTRevision->currentText();
    f.fitv = txtFITV->text();
    int foco = 0;
    const QString mensaje = aparatos::Guarda_Vehiculo(f, Fila, QDate::currentDate(), &foco);
    if (!mensaje.isEmpty()) {
        ui::MsgBox(mensaje, ui::vbExclamation, QStringLiteral("Atención"));
        // Here 2 stands for the kilometres of the first tab, unlike in Calcula_Revision_Kms, where
        // it is the real kilometres; any number besides 1, 2 and 3 leads to the client. Enfoca is
        // needed because the box may be on a tab that is not showing.
        Enfoca(foco == 1 ? txtLimiteKms : foco == 2 ? txtTipo : foco == 3 ? txtKmsMes : static_cast<QWidget*>(cmbClientes));
        return false;
    }
    // Run only after the record is accepted, and with the plate that was saved with it.
    proxrevs::Actualiza_Revision_Proxima(f.nserie);
    Close();
    // The locator that opened the record lists the vehicle as stored.
    if (frmLocAparatos().IsLoaded()) frmLocAparatos().Localizar();
    return true;
}

void FrmAparato::Elige_Fotografia() {
    // The picture chooser in its vehicle mode; it writes lblRuta, redraws the
    // photo and records it in Fotografias on acceptance.
    FrmFoto& foto = frmFoto();
    const QString ruta = lblRuta->text();
    // With no photo yet, the chooser keeps the folder it has and no file is picked out.
    if (!ruta.isEmpty()) foto.SetFolder(FrmConfImp::SoloDirectorio(ruta));
    foto.SetPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    if (!ruta.isEmpty()) foto.SelectFile(FrmConfImp::SoloArchivo(ruta));
    // Picks the destination registered at the top of the file, through which the chosen path comes
    // back.
    foto.Tipo = 3;
    foto.BuscaFoto();
    if (auto* b = foto.Ctl<QPushButton>(QStringLiteral("Command1"))) b->hide();
    if (auto* b = foto.Ctl<QPushButton>(QStringLiteral("Command3"))) b->show();
    // The window is modal, so everything above must be set before this call.
    foto.ShowModal();
}

// The order that Enter follows, which goes on past the vehicle's tab to the revision and the
// codes, unlike the Tab order set in Build. Gives nullptr for the last box and for widgets outside
// the chain, such as the ITV date or the plan's list.
QWidget* FrmAparato::SiguienteEnCadena(QWidget* w) {
    QWidget* chain[] = {cmbClientes, txtNSerie, txtTipo, txtmarca, txtModelo, txtMotor, txtChasis, txtColor,
                        txtFabricacion, txtMatriculacion, txtPotencia, txtKmsReales, txtLimiteKms, txtLimiteFecha,
                        txtKmsMes, txtCodRadio, txtCodLLave, txtCodInmov, txtFiltro, txtOtros};
    const int n = int(sizeof(chain) / sizeof(chain[0]));
    for (int i = 0; i + 1 < n; ++i) {
        // The second test covers a focus widget that lies inside one of the chain's boxes, such as
        // the line edit of an editable combo.
        if (chain[i] == w || chain[i]->isAncestorOf(w)) {
            // A hidden kilometre panel: go on to the monthly kilometres.
            if (chain[i] == txtKmsReales && !pctSubFrame[1]->isVisible()) return txtKmsMes;
            return chain[i + 1];
        }
    }
    return nullptr;
}

bool FrmAparato::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* w = QApplication::focusWidget();
        // The notes end the chain, so Enter there saves the vehicle and does not start a new line.
        if (w == txtOtros) { Guarda_Vehiculo(); return true; }
        if (QWidget* next = SiguienteEnCadena(w)) {
            // The tab is changed before the focus is set, because these two boxes are the
            // entrances to panels that may be hidden.
            if (next == txtKmsReales) Muestra_Pestana(1);
            if (next == txtCodRadio) Muestra_Pestana(2);
            next->setFocus();
            return true;
        }
        return false;
    }
    // F6 and Escape are claimed on the press but carried out in KeyUp.
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmAparato::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Guarda_Vehiculo(); }, false);
}

// This and the two methods below hold no logic of their own: a change to these schema steps
// belongs in the esquema functions of the same names.
void FrmAparato::Actualiza_Fabricacion_Y_Potencia() { esquema::Actualiza_Fabricacion_Y_Potencia(); }

void FrmAparato::Actualiza_Fecha_Matriculacion() { esquema::Actualiza_Fecha_Matriculacion(); }

void FrmAparato::Fallo_BD_Aparatos() { esquema::Fallo_BD_Aparatos(); }
