#include "platform/ui/Estilo.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QThread>
#include <array>
#include <cmath>
#include <functional>

namespace ui {
namespace {

// The ends of a piece kept whole (the rounded corners and what lies next to
// them) and the width of its middle, repeated across the control.
constexpr int kEnd = 6;
constexpr int kMiddle = 8;
// Pieces kept at most; past it they are painted afresh.
constexpr int kMaxPieces = 512;

// The colours the style draws these controls with (it derives its outlines,
// shadows and gradients from them).
constexpr QPalette::ColorRole kRoles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                          QPalette::Text,   QPalette::Button,     QPalette::ButtonText,
                                          QPalette::Highlight, QPalette::Light,   QPalette::Midlight,
                                          QPalette::Mid,    QPalette::Dark,       QPalette::Shadow};
constexpr int kRoleCount = int(sizeof(kRoles) / sizeof(kRoles[0]));

struct Key {
    std::array<quint32, 10 + kRoleCount> v{};
    bool operator==(const Key& o) const { return v == o.v; }
};
size_t qHash(const Key& k, size_t seed = 0) { return qHashRange(k.v.begin(), k.v.end(), seed); }

struct Pieces {
    QPixmap left, middle, right;
};

class PiezasStyle final : public QProxyStyle {
public:
    explicit PiezasStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        if (pe == PE_PanelLineEdit || pe == PE_FrameLineEdit) {
            if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
                if (FromPieces(p, *f, {quint32(pe), quint32(f->lineWidth), quint32(f->midLineWidth),
                                       quint32(f->features), quint32(f->frameShape)},
                               kEnd, [&](QPainter* ip, const QStyleOption& o) {
                                   QProxyStyle::drawPrimitive(pe, &o, ip, w);
                               }))
                    return;
            }
        } else if (pe == PE_PanelButtonCommand) {
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
                if (FromPieces(p, *b, {quint32(pe), quint32(b->features)}, kEnd,
                               [&](QPainter* ip, const QStyleOption& o) { QProxyStyle::drawPrimitive(pe, &o, ip, w); }))
                    return;
            }
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        if (cc == CC_ComboBox) {
            if (const auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(opt)) {
                // The right end holds the arrow and its button whole.
                const QRect arrow = proxy()->subControlRect(CC_ComboBox, c, SC_ComboBoxArrow, w);
                const int right = c->rect.right() + 1 - arrow.left() + 2 * kEnd;
                if (arrow.isValid() && right > 2 * kEnd &&
                    FromPieces(p, *c,
                               {quint32(1000 + cc), quint32(c->editable), quint32(c->frame), quint32(c->subControls),
                                quint32(c->activeSubControls)},
                               right, [&](QPainter* ip, const QStyleOption& o) {
                                   QProxyStyle::drawComplexControl(cc, static_cast<const QStyleOptionComplex*>(&o), ip,
                                                                   w);
                               }))
                    return;
            }
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }

    // The standard icons (the window menu's, the title bar's buttons) are
    // read from the style's pictures at every request: kept once read.
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const override {
        if (QThread::currentThread() != qApp->thread()) return QProxyStyle::standardIcon(sp, opt, w);
        const bool rtl = opt ? opt->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const int key = int(sp) * 2 + (rtl ? 1 : 0);
        const auto it = icons_.constFind(key);
        if (it != icons_.constEnd()) return *it;
        QIcon icon = QProxyStyle::standardIcon(sp, opt, w);
        icons_.insert(key, icon);
        return icon;
    }

private:
    // Draws the control from its pieces, painting them first when they are
    // not kept yet: false when it cannot be drawn so (a turned or scaled
    // painter, a control too narrow, a textured palette, ...), and the style
    // draws it as usual.
    template <class Option>
    bool FromPieces(QPainter* p, const Option& opt, std::initializer_list<quint32> what, int rightEnd,
                    const std::function<void(QPainter*, const QStyleOption&)>& paint) const {
        if (painting_ || !p || !p->isActive() || QThread::currentThread() != qApp->thread()) return false;
        const QRect r = opt.rect;
        const int narrow = kEnd + kMiddle + rightEnd;
        if (r.width() <= narrow || r.height() <= 0 || r.height() > 256) return false;
        if (opt.direction != Qt::LeftToRight) return false;
        const QTransform t = p->deviceTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
            return false;
        if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver) return false;
        if (p->device() && p->device()->devicePixelRatioF() != 1.0) return false;

        Key key;
        int i = 0;
        for (quint32 x : what) key.v[i++] = x;
        i = 5;
        key.v[i++] = quint32(opt.state);
        key.v[i++] = quint32(r.height());
        key.v[i++] = quint32(rightEnd);
        key.v[i++] = quint32(opt.palette.currentColorGroup());
        key.v[i++] = 0;
        for (QPalette::ColorRole role : kRoles) {
            const QBrush& b = opt.palette.brush(role);
            if (b.style() != Qt::SolidPattern) return false;
            key.v[i++] = b.color().rgba();
        }

        auto it = pieces_.constFind(key);
        if (it == pieces_.constEnd()) {
            QImage img(narrow, r.height(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter ip(&img);
                Option o = opt;
                o.rect = QRect(0, 0, narrow, r.height());
                painting_ = true;
                paint(&ip, o);
                painting_ = false;
            }
            Pieces made;
            made.left = QPixmap::fromImage(img.copy(0, 0, kEnd, r.height()));
            made.middle = QPixmap::fromImage(img.copy(kEnd, 0, kMiddle, r.height()));
            made.right = QPixmap::fromImage(img.copy(narrow - rightEnd, 0, rightEnd, r.height()));
            if (pieces_.size() >= kMaxPieces) pieces_.clear();
            it = pieces_.insert(key, made);
        }
        p->drawPixmap(r.x(), r.y(), it->left);
        p->drawTiledPixmap(QRect(r.x() + kEnd, r.y(), r.width() - kEnd - rightEnd, r.height()), it->middle);
        p->drawPixmap(r.x() + r.width() - rightEnd, r.y(), it->right);
        return true;
    }

    mutable QHash<Key, Pieces> pieces_;
    mutable QHash<int, QIcon> icons_;
    mutable bool painting_ = false;
};

}  // namespace

QStyle* Estilo_Con_Piezas(QStyle* base) { return new PiezasStyle(base); }

void Instala_Estilo() {
    QStyle* actual = QApplication::style();
    if (!actual || actual->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
    if (QStyle* base = QStyleFactory::create(actual->name())) QApplication::setStyle(Estilo_Con_Piezas(base));
}

}  // namespace ui
