/*
 * Draws two palettes as images, shows them side by side and turns a mouse release on one into a
 * colour number. Devuelve_Color resets color_ and opens the window; the event filter on each label
 * passes the release to Suelta_Raton, which stores the pixel's colour in color_ and closes, and
 * Devuelve_Color then returns it. Colours are read from the images, not from the screen, so each
 * label must show its image unscaled and without an offset.
 */
#include "printlayout/frmColores.h"

#include "common/Basico_Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>

GARVENDO_FORM_IMPL(FrmColores, frmColores)

namespace {

// The basic colours, row by row, as &HBBGGRR.
constexpr int kColoresBasicos[6][8] = {
    {0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00, 0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF},
    {0x0000FF, 0x00FFFF, 0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000, 0xC08080, 0xFF00FF},
    {0x404080, 0x4080FF, 0x00FF00, 0x808000, 0x804000, 0xFF8080, 0x400080, 0x8000FF},
    {0x000080, 0x0080FF, 0x008000, 0x408000, 0xFF0000, 0xA00000, 0x800080, 0xFF0080},
    {0x000040, 0x004080, 0x004000, 0x404000, 0x800000, 0x400000, 0x400040, 0x800040},
    {0x000000, 0x008080, 0x408080, 0x808080, 0x808040, 0xC0C0C0, 0x400040, 0xFFFFFF},
};

// Frames repeat every 24 pixels across and 21 down, leaving gaps of 3. The last one starts at x =
// 2 + 7 * 24 = 170 and y = 2 + 5 * 21 = 107, which fits in 196 x 127. Frame lines and gaps are
// ordinary pixels too: a release there returns their own colour.
QImage ColoresPintaBasicos() {
    QImage img(196, 127, QImage::Format_RGB32);
    img.fill(ui::VbColor(0xC0C0C0));
    QPainter p(&img);
    for (int fila = 0; fila < 6; ++fila) {
        for (int col = 0; col < 8; ++col) {
            // A sunken frame of 21 x 18 pixels around a swatch of 17 x 14.
            const int x = 2 + col * 24, y = 2 + fila * 21;
            const int w = 21, h = 18;
            p.setPen(ui::VbColor(0x808080));
            p.drawLine(x, y, x + w - 1, y);
            p.drawLine(x, y, x, y + h - 1);
            p.setPen(ui::VbColor(0x000000));
            p.drawLine(x + 1, y + 1, x + w - 2, y + 1);
            p.drawLine(x + 1, y + 1, x + 1, y + h - 2);
            p.setPen(ui::VbColor(0xFFFFFF));
            // Drawn after the dark lines, the light ones take over the shared top right and bottom
            // left corners.
            p.drawLine(x, y + h - 1, x + w - 1, y + h - 1);
            p.drawLine(x + w - 1, y, x + w - 1, y + h - 1);
            p.setPen(ui::VbColor(0xDFDFDF));
            p.drawLine(x + 1, y + h - 2, x + w - 2, y + h - 2);
            p.drawLine(x + w - 2, y + 1, x + w - 2, y + h - 2);
            p.fillRect(x + 2, y + 2, w - 4, h - 4, ui::VbColor(kColoresBasicos[fila][col]));
        }
    }
    return img;
}

QImage ColoresPintaComplejos() {
    QImage img(175, 187, QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x) img.setPixelColor(x, 0, ui::VbColor(0x808080));
    // Hue across, saturation from full (row 1) to almost grey (last row).
    const double sMin = 9.0 / 255.0;
    // Row 0 is the grey edge, so the 186 rows from 1 to 186 span 185 steps: row 1 has s = 1 and
    // row 186 has s = 9/255.
    for (int y = 1; y < img.height(); ++y) {
        const double s = 1.0 - (1.0 - sMin) * double(y - 1) / double(img.height() - 2);
        for (int x = 0; x < img.width(); ++x) {
            // Dividing by the width keeps the hue below 1 (174/175 at the right edge), so the red
            // of column 0 is not repeated.
            const double h = double(x) / double(img.width());
            img.setPixelColor(x, y, QColor::fromHslF(float(h), float(s), 0.5f));
        }
    }
    return img;
}

// Reports the release of a mouse button over a palette picture.
class ColoresPaleta : public QObject {
public:
    // The form and image are only pointed to and must outlive the filter; the parent owns the
    // filter.
    ColoresPaleta(FrmColores* form, const QImage* imagen, QObject* parent)
        : QObject(parent), form_(form), imagen_(imagen) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::MouseButtonRelease) {
            // The position is relative to the label, which matches the image pixel for pixel. Any
            // mouse button counts.
            form_->Suelta_Raton(*imagen_, static_cast<QMouseEvent*>(ev)->position().toPoint());
            return true;
        }
        return QObject::eventFilter(obj, ev);
    }
private:
    FrmColores* form_;
    const QImage* imagen_;
};

}  // namespace

FrmColores::FrmColores() : ui::Form(QStringLiteral("frmColores"), false) {}

// Drawn on the first call and kept until the program ends, so the filters can hold its address.
const QImage& FrmColores::Basicos() {
    static const QImage img = ColoresPintaBasicos();
    return img;
}

const QImage& FrmColores::Complejos() {
    static const QImage img = ColoresPintaComplejos();
    return img;
}

int FrmColores::Devuelve_Color() {
    // Reset on each call, so closing without a choice gives white rather than the previous colour.
    color_ = 0xFFFFFF;
    Basico::Centra_Formulario(*this);
    ShowModal();
    return color_;
}

// Qt sends the release to the label that was pressed even if the pointer has since left it, so the
// point can lie outside. For example, (10, 30) in the basic palette falls in the first swatch of
// the second row and gives 0x0000FF, red.
void FrmColores::Suelta_Raton(const QImage& paleta, const QPoint& punto) {
    // Outside the picture there is no colour: the kept white stays.
    if (paleta.rect().contains(punto)) color_ = ui::ToVbColor(paleta.pixelColor(punto));
    Close();
}

void FrmColores::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección de color"));
    auto* main = new QVBoxLayout(top);
    auto* label = new QLabel(QStringLiteral("Pulse sobre el color a seleccionar"), top);
    label->setObjectName(QStringLiteral("Label1"));
    main->addWidget(label);
    auto* fila = new QHBoxLayout;
    const struct { const char* nombre; const QImage* imagen; } paletas[] = {
        {"pctBasicos", &Basicos()}, {"pctComplejos", &Complejos()}};
    for (const auto& p : paletas) {
        auto* pct = new QLabel(top);
        pct->setObjectName(QString::fromLatin1(p.nombre));
        pct->setPixmap(QPixmap::fromImage(*p.imagen));
        // The fixed size and zero margins keep label and image coordinates equal; stretching the
        // label would pick wrong pixels.
        pct->setFixedSize(p.imagen->size());
        pct->setContentsMargins(0, 0, 0, 0);
        pct->setCursor(Qt::CrossCursor);
        // The label is the filter's parent, so both are destroyed together.
        pct->installEventFilter(new ColoresPaleta(this, p.imagen, pct));
        fila->addWidget(pct, 0, Qt::AlignTop);
    }
    main->addLayout(fila);
    SetSize(6300, 3600);
}

bool FrmColores::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmColores::KeyUp(int key, Qt::KeyboardModifiers) {
    return EscCloses(key);
}
