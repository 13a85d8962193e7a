#include "support/TestEnv.h"

#include "platform/ui/Estilo.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableWidget>
#include <QStyleOption>
#include <functional>
#include <memory>

namespace {

using EstiloTest = TestEnv;

// Largest difference of any channel of any pixel (images of one size).
int Difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size()) return 256;
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return worst;
}

// A control drawn by `draw` at (3, 2) over a window-coloured image.
QImage Drawn(QStyle* style, const QSize& size, const QPalette& palette,
             const std::function<void(QStyle*, QPainter*, const QRect&)>& draw) {
    QImage img(size.width() + 8, size.height() + 6, QImage::Format_ARGB32_Premultiplied);
    img.fill(palette.color(QPalette::Window));
    QPainter p(&img);
    draw(style, &p, QRect(QPoint(3, 2), size));
    return img;
}

// Drawn by the pieces as by the plain style: the first time (the pieces
// made) and the second (drawn from those kept).
void ExpectDrawnAlike(QStyle* plain, QStyle* pieces, const QSize& size, const QPalette& palette,
                      const std::function<void(QStyle*, QPainter*, const QRect&)>& draw) {
    const QImage expected = Drawn(plain, size, palette, draw);
    EXPECT_LE(Difference(expected, Drawn(pieces, size, palette, draw)), 2);
    EXPECT_LE(Difference(expected, Drawn(pieces, size, palette, draw)), 2);
}

struct Case {
    const char* what;
    QSize size;
    QStyle::State state;
    bool yellow;   // the box's colour changed, as the focus colouring does
    int kind;      // 0 edit box, 1 button, 2 default button, 3 flat button, 4 list, 5 typed-in list
};

// Every control the pieces draw looks as the style itself draws it, in every
// state, size and colour, the first time and from the kept pieces after.
TEST_F(EstiloTest, ControlsDrawnFromPiecesLookAsTheStyleDrawsThem) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> pieces(ui::Estilo_Con_Piezas(QStyleFactory::create(QStringLiteral("Fusion"))));
    ASSERT_TRUE(plain && pieces);
    using S = QStyle;
    const Case cases[] = {
        {"caja", {137, 21}, S::State_Enabled, false, 0},
        {"caja ancha", {420, 23}, S::State_Enabled, false, 0},
        {"caja con el foco", {137, 21}, S::State_Enabled | S::State_HasFocus, false, 0},
        {"caja coloreada con el foco", {90, 20}, S::State_Enabled | S::State_HasFocus, true, 0},
        {"caja desactivada", {137, 21}, S::State_None, false, 0},
        {"caja estrecha", {18, 21}, S::State_Enabled, false, 0},
        {"botón", {107, 25}, S::State_Enabled | S::State_Raised, false, 1},
        {"botón pulsado", {107, 25}, S::State_Enabled | S::State_Sunken, false, 1},
        {"botón con el foco", {64, 40}, S::State_Enabled | S::State_HasFocus | S::State_KeyboardFocusChange, false, 1},
        {"botón bajo el ratón", {64, 40}, S::State_Enabled | S::State_MouseOver, false, 1},
        {"botón por defecto", {90, 25}, S::State_Enabled, false, 2},
        {"botón plano pulsado", {90, 25}, S::State_Enabled | S::State_Sunken, false, 3},
        {"botón desactivado", {90, 25}, S::State_None, false, 1},
        {"lista", {160, 21}, S::State_Enabled, false, 4},
        {"lista desplegada", {160, 21}, S::State_Enabled | S::State_On, false, 4},
        {"lista escrita", {200, 21}, S::State_Enabled, false, 5},
        {"lista escrita con el foco", {200, 22},
         S::State_Enabled | S::State_HasFocus | S::State_KeyboardFocusChange, true, 5},
        {"lista escrita desactivada", {75, 21}, S::State_None, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPalette pal = QApplication::palette();
        pal.setCurrentColorGroup(c.state & S::State_Enabled ? QPalette::Active : QPalette::Disabled);
        if (c.yellow) pal.setColor(QPalette::Base, QColor(255, 255, 192));
        const auto draw = [&](QStyle* s, QPainter* p, const QRect& r) {
            if (c.kind == 0) {
                QStyleOptionFrame o;
                o.state = c.state;
                o.palette = pal;
                o.rect = r;
                o.lineWidth = 1;
                s->drawPrimitive(S::PE_PanelLineEdit, &o, p);
            } else if (c.kind <= 3) {
                QStyleOptionButton o;
                o.state = c.state;
                o.palette = pal;
                o.rect = r;
                if (c.kind == 2) o.features = QStyleOptionButton::DefaultButton;
                if (c.kind == 3) o.features = QStyleOptionButton::Flat;
                s->drawPrimitive(S::PE_PanelButtonCommand, &o, p);
            } else {
                QStyleOptionComboBox o;
                o.state = c.state;
                o.palette = pal;
                o.rect = r;
                o.editable = c.kind == 5;
                o.subControls = S::SC_All;
                s->drawComplexControl(S::CC_ComboBox, &o, p);
            }
        };
        ExpectDrawnAlike(plain.get(), pieces.get(), c.size, pal, draw);
    }
}

// Long scroll bars are kept whole: each bar looks as the style draws it,
// upright and lying, at its start, middle and end, under the mouse, pressed
// and disabled; one bar moved draws where it now is, not where it was.
TEST_F(EstiloTest, ScrollBarsKeptLookAsTheStyleDrawsThem) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> pieces(ui::Estilo_Con_Piezas(QStyleFactory::create(QStringLiteral("Fusion"))));
    using S = QStyle;
    struct Bar {
        const char* what;
        Qt::Orientation orientation;
        int length, position, maximum;
        S::State state;
        S::SubControls active;
    };
    const Bar bars[] = {
        {"vertical al principio", Qt::Vertical, 695, 0, 14, S::State_Enabled, S::SC_None},
        {"vertical en medio", Qt::Vertical, 695, 7, 14, S::State_Enabled, S::SC_None},
        {"vertical al final", Qt::Vertical, 695, 14, 14, S::State_Enabled, S::SC_None},
        {"vertical sin recorrido", Qt::Vertical, 677, 0, 0, S::State_Enabled, S::SC_None},
        {"vertical corta", Qt::Vertical, 120, 300, 1000, S::State_Enabled, S::SC_None},
        {"vertical bajo el ratón", Qt::Vertical, 400, 50, 100, S::State_Enabled | S::State_MouseOver,
         S::SC_ScrollBarSlider},
        {"vertical pulsada", Qt::Vertical, 400, 50, 100, S::State_Enabled | S::State_Sunken, S::SC_ScrollBarAddLine},
        {"vertical desactivada", Qt::Vertical, 400, 50, 100, S::State_None, S::SC_None},
        {"horizontal", Qt::Horizontal, 774, 0, 500, S::State_Enabled | S::State_Horizontal, S::SC_None},
        {"horizontal movida", Qt::Horizontal, 774, 250, 500, S::State_Enabled | S::State_Horizontal, S::SC_None},
        {"horizontal larga", Qt::Horizontal, 1900, 500, 500, S::State_Enabled | S::State_Horizontal, S::SC_None},
        {"horizontal en una ventana inactiva", Qt::Horizontal, 774, 250, 500, S::State_Horizontal, S::SC_None},
        {"demasiado corta para guardarla", Qt::Vertical, 60, 3, 10, S::State_Enabled, S::SC_None},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.what);
        QPalette pal = QApplication::palette();
        pal.setCurrentColorGroup(!(b.state & S::State_Enabled) ? QPalette::Disabled
                                 : b.state & S::State_Active                 ? QPalette::Active
                                                                             : QPalette::Inactive);
        const QSize size = b.orientation == Qt::Vertical ? QSize(14, b.length) : QSize(b.length, 14);
        const auto draw = [&](QStyle* s, QPainter* p, const QRect& r) {
            QStyleOptionSlider o;
            o.state = b.state;
            o.palette = pal;
            // At the origin of a painter moved to it and held within it, as
            // the bar's own widget paints it (the style draws a bar from the
            // origin, and past its edges).
            p->translate(r.topLeft());
            o.rect = QRect(QPoint(0, 0), r.size());
            p->setClipRect(o.rect);
            o.orientation = b.orientation;
            o.minimum = 0;
            o.maximum = b.maximum;
            o.sliderPosition = o.sliderValue = b.position;
            o.pageStep = 10;
            o.singleStep = 1;
            o.subControls = S::SC_All;
            o.activeSubControls = b.active;
            s->drawComplexControl(S::CC_ScrollBar, &o, p);
        };
        ExpectDrawnAlike(plain.get(), pieces.get(), size, pal, draw);
    }
}

// A group's frame drawn from its pieces looks as the style draws it: with a
// title, without one, with a tick box, short and tall, shown on screen.
TEST_F(EstiloTest, GroupFramesLookAsTheStyleDrawsThem) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> pieces(ui::Estilo_Con_Piezas(QStyleFactory::create(QStringLiteral("Fusion"))));
    const struct {
        const char* what;
        QString title;
        bool checkable;
        QSize size;
    } groups[] = {
        {"con título", QStringLiteral("Datos del vehículo"), false, {312, 264}},
        {"ancho y bajo", QStringLiteral("Cliente"), false, {680, 136}},
        {"sin título", QString(), false, {300, 200}},
        {"con casilla", QStringLiteral("Con garantía"), true, {260, 520}},
        {"demasiado bajo para las piezas", QStringLiteral("Notas"), false, {300, 100}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.what);
        const auto shown = [&](QStyle* s) {
            QWidget window;
            window.setStyle(s);
            window.resize(g.size + QSize(20, 20));
            auto* box = new QGroupBox(g.title, &window);
            box->setCheckable(g.checkable);
            box->setGeometry(QRect(QPoint(10, 10), g.size));
            auto* list = new QListWidget(box);
            for (int i = 0; i < 40; ++i) list->addItem(QStringLiteral("Línea %1").arg(i));
            (new QVBoxLayout(box))->addWidget(list);
            for (QWidget* w : window.findChildren<QWidget*>()) w->setStyle(s);
            window.show();
            QApplication::processEvents();
            return window.grab().toImage();
        };
        const QImage expected = shown(plain.get());
        EXPECT_LE(Difference(expected, shown(pieces.get())), 2);
        EXPECT_LE(Difference(expected, shown(pieces.get())), 2);
    }
}

// Captions are drawn where and as the painter draws them: aligned every way,
// over several lines, with their access key shown or hidden, clipped, in
// several fonts; the first time and from the kept layout after.
TEST_F(EstiloTest, CaptionsLookAsThePainterDrawsThem) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> pieces(ui::Estilo_Con_Piezas(QStyleFactory::create(QStringLiteral("Fusion"))));
    struct Text {
        const char* text;
        int flags;
        QSize size;
    };
    const Text texts[] = {
        {"Matrícula", Qt::AlignLeft | Qt::AlignVCenter, {120, 20}},
        {"Kms. actuales", Qt::AlignRight | Qt::AlignVCenter, {120, 20}},
        {"&Aceptar", Qt::AlignCenter | Qt::TextShowMnemonic, {90, 26}},
        {"&Aceptar", Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextHideMnemonic, {90, 26}},
        {"Salir\nEsc", Qt::AlignCenter | Qt::TextShowMnemonic, {80, 40}},
        {"Salir\nEsc\nF12", Qt::AlignHCenter | Qt::AlignTop, {80, 22}},
        {"Salir\nEsc\nF12", Qt::AlignRight | Qt::AlignVCenter, {80, 64}},
        {"Taller && Recambios", Qt::AlignLeft | Qt::AlignBottom | Qt::TextShowMnemonic, {160, 30}},
        {"Un texto mucho más largo que su casilla", Qt::AlignLeft | Qt::AlignVCenter, {70, 18}},
        {"Sin recortar, más largo que su casilla", Qt::AlignLeft | Qt::TextDontClip, {70, 18}},
        {"Importe\tneto", Qt::AlignLeft | Qt::AlignTop, {140, 20}},
        {"Importe\tneto", Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, {140, 20}},
        {"&Fecha:", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextShowMnemonic |
                        Qt::TextForceLeftToRight, {100, 20}},
        {"&", Qt::AlignLeft | Qt::TextShowMnemonic, {40, 20}},
        {"Línea\nsola", Qt::AlignLeft | Qt::TextSingleLine, {140, 20}},
        {"Línea\u2028de celda", Qt::AlignLeft | Qt::AlignVCenter, {140, 40}},
        {"Un rótulo que no cabe en una línea y se parte en varias", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
         {90, 70}},
        {"Un rótulo que no cabe en una línea y se parte en varias", Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
         {130, 40}},
        {"Referencia_sin_espacios_muy_larga", Qt::AlignHCenter | Qt::TextWrapAnywhere, {60, 60}},
    };
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSize(10);
    bold.setBold(true);
    const QFont fonts[] = {QApplication::font(), bold};
    for (const QFont& font : fonts) {
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(t.text) + " / " + font.toString().toStdString());
            const QPalette pal = QApplication::palette();
            const auto draw = [&](QStyle* s, QPainter* p, const QRect& r) {
                p->setFont(font);
                s->drawItemText(p, r, t.flags, pal, true, QString::fromUtf8(t.text), QPalette::WindowText);
            };
            ExpectDrawnAlike(plain.get(), pieces.get(), t.size, pal, draw);
            // The same text drawn as a list draws its cells.
            const auto cell = [&](QStyle* s, QPainter* p, const QRect& r) {
                p->setFont(font);
                if (s == plain.get()) p->drawText(r, t.flags, QString::fromUtf8(t.text));
                else ui::Dibuja_Texto(p, r, t.flags, QString::fromUtf8(t.text));
            };
            ExpectDrawnAlike(plain.get(), pieces.get(), t.size, pal, cell);
        }
    }
}

// A long list scrolled past lays out more texts than are kept: the texts
// drawn before and after are still drawn as the painter draws them.
TEST_F(EstiloTest, TextsPastThoseKeptStillDrawAsThePainterDoes) {
    const QPalette pal = QApplication::palette();
    const QSize size(120, 20);
    const auto text = [](int i) { return QStringLiteral("Cliente %1").arg(i); };
    const auto drawn = [&](bool kept, int i) {
        return Drawn(nullptr, size, pal, [&](QStyle*, QPainter* p, const QRect& r) {
            if (kept) ui::Dibuja_Texto(p, r, Qt::AlignLeft | Qt::AlignVCenter, text(i));
            else p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text(i));
        });
    };
    for (int i = 0; i < 2600; ++i) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        ui::Dibuja_Texto(&p, QRect(QPoint(), size), Qt::AlignLeft | Qt::AlignVCenter, text(i));
    }
    for (int i : {0, 1, 1500, 2599, 0}) {
        SCOPED_TRACE(i);
        EXPECT_LE(Difference(drawn(false, i), drawn(true, i)), 2);
    }
}

// The program's boxes, buttons and lists on screen, as users see them.
TEST_F(EstiloTest, ABoxAButtonAndAListOnScreenLookAsTheStyleDrawsThem) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> pieces(ui::Estilo_Con_Piezas(QStyleFactory::create(QStringLiteral("Fusion"))));
    const auto shown = [](QStyle* s) {
        QWidget window;
        window.setStyle(s);
        window.resize(360, 110);
        auto* box = new QLineEdit(QStringLiteral("1234-ABC"), &window);
        box->setGeometry(10, 10, 150, 22);
        auto* button = new QPushButton(QStringLiteral("Aceptar"), &window);
        button->setGeometry(180, 10, 100, 30);
        auto* list = new QComboBox(&window);
        list->setEditable(true);
        list->addItems({QStringLiteral("Contado"), QStringLiteral("Recibo")});
        list->setGeometry(10, 60, 220, 22);
        for (QWidget* w : window.findChildren<QWidget*>()) w->setStyle(s);
        window.show();
        QApplication::processEvents();
        return window.grab().toImage();
    };
    EXPECT_LE(Difference(shown(plain.get()), shown(pieces.get())), 2);
}

// The program sets it up at the start (as the tests do) over the
// cross-platform style; setting it up again changes nothing.
TEST_F(EstiloTest, InstalledOnceOverTheCrossPlatformStyle) {
    QStyle* installed = QApplication::style();
    EXPECT_NE(qobject_cast<QProxyStyle*>(installed), nullptr);
    ui::Instala_Estilo();
    EXPECT_EQ(QApplication::style(), installed);
}

}  // namespace

namespace {

// Every box that takes typing lights in the focus colour while it has the
// focus and takes back the colour it had when the focus moves on: a text
// box, an editable list box, a multi-line box, a spin box, a box on a
// coloured panel. Read-only boxes, a box its window gave a colour of its own,
// a list box that takes no typing and a grid's cell editor are left as
// they are.
TEST_F(EstiloTest, EveryBoxThatTakesTypingLightsWhileFocusedAndIsPutBack) {
    ui::Instala_Estilo();   // as the program starts: the lighting is set once
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* texto = new QLineEdit(&ventana);
    auto* lista = new QComboBox(&ventana);
    lista->setEditable(true);
    auto* memo = new QPlainTextEdit(&ventana);
    auto* numero = new QSpinBox(&ventana);
    auto* panel = new QWidget(&ventana);
    QPalette gris = panel->palette();
    gris.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    panel->setPalette(gris);
    auto* enPanel = new QLineEdit(panel);
    new QVBoxLayout(panel);
    panel->layout()->addWidget(enPanel);
    auto* soloLectura = new QLineEdit(&ventana);
    soloLectura->setReadOnly(true);
    auto* rojo = new QLineEdit(&ventana);
    QPalette r = rojo->palette();
    r.setColor(QPalette::Base, Qt::red);
    rojo->setPalette(r);
    auto* fija = new QComboBox(&ventana);
    fija->addItems({"a", "b"});
    auto* tabla = new QTableWidget(2, 2, &ventana);
    auto* celda = new QLineEdit(tabla->viewport());
    auto* boton = new QPushButton("Aceptar", &ventana);
    for (QWidget* w : std::initializer_list<QWidget*>{texto, lista, memo, numero, panel, soloLectura, rojo, fija, tabla, boton})
        capa->addWidget(w);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    boton->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const auto fondo = [](QWidget* w) {
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) w = c->lineEdit();
        if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) w = a->viewport();
        return w->palette().color(QPalette::Base);
    };
    const struct { const char* que; QWidget* caja; bool luce; } casos[] = {
        {"text box", texto, true},          {"editable list box", lista, true},
        {"multi-line box", memo, true},     {"spin box", numero, true},
        {"box on a grey panel", enPanel, true}, {"read-only box", soloLectura, false},
        {"box of its own colour", rojo, false}, {"list box without typing", fija, false},
        {"a grid's cell editor", celda, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QColor antes = fondo(c.caja);
        if (c.caja == celda) celda->show();
        c.caja->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.caja->hasFocus() || c.caja->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(fondo(c.caja) == ui::Color_Foco(), c.luce);
        boton->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(fondo(c.caja), antes) << "its colour back once left";
    }
    // The focus gone to another program leaves the box lit.
    texto->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(fondo(texto), ui::Color_Foco());
}

}  // namespace
