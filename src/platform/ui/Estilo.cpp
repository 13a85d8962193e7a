#include "platform/ui/Estilo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>
#include <QThread>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
namespace {

// The ends of a piece kept whole (the rounded corners and what lies next to
// them) and the width of its middle, repeated across the control.
constexpr int kEnd = 6;
constexpr int kMiddle = 8;
// Pieces kept in a generation (see Generaciones).
constexpr int kPiecesGeneration = 256;
// Whole scroll bars kept in a generation (each a strip as long as the bar).
constexpr int kBarsGeneration = 12;
// A bar shorter than this is drawn straight. A long bar's gradients and
// lines cost the painter far more than drawing the bar kept (an upright one
// is filled a stretch at a time on threads of its own).
constexpr int kLongBar = 96;
// The painter fills this many rows or more on threads of its own, and
// waits for them: for a control that costs far more than the fill.
constexpr int kBand = 96;
// The rows of a group's frame kept whole at its top (its caption's room and
// its upper corners), and the frames kept in a generation.
constexpr int kFrameTop = 48;
// Its middle pieces (wide ones: they are drawn over and over across it).
constexpr int kFrameMiddle = 64;
constexpr int kFramesGeneration = 16;

// The colours the style draws these controls with (it derives its outlines,
// shadows and gradients from them).
constexpr QPalette::ColorRole kRoles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                          QPalette::Text,   QPalette::Button,     QPalette::ButtonText,
                                          QPalette::Highlight, QPalette::Light,   QPalette::Midlight,
                                          QPalette::Mid,    QPalette::Dark,       QPalette::Shadow};
constexpr int kRoleCount = int(sizeof(kRoles) / sizeof(kRoles[0]));

struct Key {
    std::array<quint32, 16 + kRoleCount> v{};
    bool operator==(const Key& o) const { return v == o.v; }
};
size_t qHash(const Key& k, size_t seed = 0) { return qHashRange(k.v.begin(), k.v.end(), seed); }

struct Pieces {
    QPixmap left, middle, right;
};

// A frame's nine pieces: rows top, middle and bottom; columns left, middle, right.
struct Frame {
    QPixmap piece[3][3];
    bool plain = true;   // false: its sides are not the same all along (drawn by the style)
};

// A caption laid out once: its lines, and after each the height and width
// the lines up to it take.
struct Caption {
    QTextLayout layout;
    std::vector<qreal> heightAfter, widthUpTo;
};

struct CaptionKey {
    QString text;
    QFont font;
    int flags = 0;
    int direction = 0;
    int lineWidth = 0;
    bool operator==(const CaptionKey& o) const {
        return flags == o.flags && direction == o.direction && lineWidth == o.lineWidth && text == o.text &&
               font == o.font;
    }
};
size_t qHash(const CaptionKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font, k.flags, k.direction, k.lineWidth);
}

// Captions kept in a generation (see Generaciones).
constexpr int kCaptionsGeneration = 1024;

// What is kept, in two generations: when the newer fills up, the older goes
// and the newer becomes the older; what is found in the older comes back
// into the newer. What is drawn again and again stays, and what a long list
// scrolled past leaves goes after two generations. What `Find` and `Keep`
// give stays valid until the next `Keep`.
template <class K, class V>
class Generaciones {
public:
    explicit Generaciones(qsizetype size) : size_(size) {}
    const V* Find(const K& key) {
        if (auto it = newer_.constFind(key); it != newer_.constEnd()) return &*it;
        auto it = older_.find(key);
        if (it == older_.end()) return nullptr;
        V value = std::move(*it);
        older_.erase(it);
        return &Keep(key, std::move(value));
    }
    const V& Keep(const K& key, V value) {
        if (newer_.size() >= size_) {
            older_ = std::move(newer_);
            newer_.clear();
        }
        return *newer_.insert(key, std::move(value));
    }

private:
    qsizetype size_;
    QHash<K, V> newer_, older_;
};

Generaciones<CaptionKey, std::shared_ptr<Caption>>& KeptCaptions() {
    static Generaciones<CaptionKey, std::shared_ptr<Caption>> kept(kCaptionsGeneration);
    return kept;
}

// The caption laid out as the painter lays out a text it draws: line
// breaks kept, wrapped within its width when asked, returns (and tabs,
// unless they go to tab stops) as spaces, the access key's '&' taken out
// and its letter underlined when asked to show it.
std::shared_ptr<Caption> LaidOut(const CaptionKey& key, Qt::LayoutDirection direction) {
    const int tf = key.flags;
    const bool singleLine = tf & Qt::TextSingleLine;
    const bool showMnemonic = tf & Qt::TextShowMnemonic;
    const bool hideMnemonic = tf & Qt::TextHideMnemonic;
    QString text = key.text;
    int ampersands = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || (singleLine && ch == u'\n')) text[i] = u' ';
        else if (ch == u'\n') text[i] = QChar::LineSeparator;
        else if (ch == u'&') ++ampersands;
        else if (ch == u'\t' && (tf & Qt::TextExpandTabs)) return nullptr;   // tab stops
        else if (ch == u'\t') text[i] = u' ';
        else if (ch == u'\x9c') return nullptr;   // a text of several lengths
    }
    QList<QTextLayout::FormatRange> underlines;
    if ((hideMnemonic || showMnemonic) && ampersands > 0) {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'&') {
                ++i;
                if (i >= text.size()) break;
                if (text.at(i) != u'&' && !hideMnemonic) {
                    QTextLayout::FormatRange range;
                    range.start = int(out.size());
                    range.length = 1;
                    range.format.setFontUnderline(true);
                    underlines.append(range);
                }
            }
            out.append(text.at(i));
        }
        text = out;
    }

    auto c = std::make_shared<Caption>();
    if (text.isEmpty()) return c;
    c->layout.setText(text);
    c->layout.setFont(key.font);
    QTextOption option = c->layout.textOption();
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    if (tf & Qt::TextWrapAnywhere) option.setWrapMode(QTextOption::WrapAnywhere);
    c->layout.setTextOption(option);
    c->layout.setCacheEnabled(true);
    c->layout.setFormats(underlines);
    const QFontMetricsF fm(key.font);
    const qreal leading = fm.leading();
    qreal height = -leading, width = 0;
    c->layout.beginLayout();
    for (;;) {
        QTextLine line = c->layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(key.lineWidth);
        height += leading;
        height = std::ceil(height);   // lines on whole pixels
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        c->heightAfter.push_back(height);
        c->widthUpTo.push_back(width);
    }
    c->layout.endLayout();
    return c;
}

// Draws `str` in `r` as `QPainter::drawText(r, tf, str)` does, from the
// caption kept for it: false when the text asks for what is not kept so
// (tab stops, justification, right to left), left to the painter.
bool FromCaption(QPainter* p, const QRect& rect, int tf, const QString& str) {
    if (!p || !p->isActive() || QThread::currentThread() != qApp->thread()) return false;
    if (p->pen().style() == Qt::NoPen) return true;
    constexpr int kNotKept = Qt::TextJustificationForced | Qt::AlignJustify |
                             Qt::TextDontPrint | Qt::TextForceRightToLeft | Qt::TextLongestVariant;
    if (tf & kNotKept) return false;
    const Qt::LayoutDirection direction =
        (tf & Qt::TextForceLeftToRight) ? Qt::LeftToRight : p->layoutDirection();
    if (direction == Qt::RightToLeft || (direction != Qt::LeftToRight && str.isRightToLeft())) return false;
    if (!(tf & Qt::AlignHorizontal_Mask)) tf |= Qt::AlignLeft;
    // A wrapped text is laid out within the rectangle's width.
    const bool wrap = tf & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    const int lineWidth = wrap ? std::max(0, rect.width()) : 0x01000000;

    const CaptionKey key{str, p->font(), tf, int(direction), lineWidth};
    std::shared_ptr<Caption> kept;
    if (const auto* found = KeptCaptions().Find(key)) {
        kept = *found;
    } else {
        kept = LaidOut(key, direction);
        if (!kept) return false;
        KeptCaptions().Keep(key, kept);
    }
    const Caption& c = *kept;
    const int lines = c.layout.lineCount();
    if (lines == 0) return true;   // nothing left to show (a lone '&')

    // The lines that fit (the painter stops at the first that fills the
    // rectangle, unless told not to clip).
    const QRectF r(rect);
    const bool dontClip = tf & Qt::TextDontClip;
    int last = lines - 1;
    if (!dontClip)
        for (int i = 0; i < lines; ++i)
            if (c.heightAfter[size_t(i)] >= r.height()) {
                last = i;
                break;
            }
    const qreal height = c.heightAfter[size_t(last)];
    const qreal width = c.widthUpTo[size_t(last)];
    qreal yoff = 0, xoff = 0;
    if (tf & Qt::AlignBottom) yoff = r.height() - height;
    else if (tf & Qt::AlignVCenter) yoff = (r.height() - height) / 2;
    if (tf & Qt::AlignRight) xoff = r.width() - width;
    else if (tf & Qt::AlignHCenter) xoff = (r.width() - width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, width, height);
    const bool clip = !dontClip && !r.contains(bounds);
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i <= last; ++i) {
        const QTextLine line = c.layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        xoff = 0;
        if (tf & Qt::AlignRight) xoff = r.width() - advance;
        else if (tf & Qt::AlignHCenter) xoff = (r.width() - advance) / 2;
        line.draw(p, QPointF(r.x() + xoff, r.y() + yoff));
    }
    if (clip) p->restore();
    return true;
}

class PiezasStyle final : public QProxyStyle {
public:
    explicit PiezasStyle(QStyle* base)
        : QProxyStyle(base),
          fusion_(base && base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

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
        } else if (pe == PE_FrameGroupBox) {
            if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
                if (FrameFromPieces(p, *f, w, [&](QPainter* ip, const QStyleOption& o) {
                        QProxyStyle::drawPrimitive(pe, &o, ip, w);
                    }))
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
        } else if (cc == CC_ScrollBar) {
            if (const auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
                if (BarFromPicture(p, *s, w, [&](QPainter* ip, const QStyleOption& o) {
                        QProxyStyle::drawComplexControl(cc, static_cast<const QStyleOptionComplex*>(&o), ip, w);
                    }))
                    return;
            }
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }

    // The standard icons (the window menu's, the title bar's buttons) are
    // read from the style's pictures at every request: kept once read.
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* w) const override {
        if (!fusion_ || QThread::currentThread() != qApp->thread()) return QProxyStyle::standardIcon(sp, opt, w);
        const bool rtl = opt ? opt->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const int key = int(sp) * 2 + (rtl ? 1 : 0);
        const auto it = icons_.constFind(key);
        if (it != icons_.constEnd()) return *it;
        QIcon icon = QProxyStyle::standardIcon(sp, opt, w);
        icons_.insert(key, icon);
        return icon;
    }

    // The captions of labels, buttons, boxes and tabs: the style draws them
    // with the painter's text, which lays the text out (shapes it with its
    // font) at every paint; the same captions come back with every window
    // opened, so they are laid out once and kept, and drawn where and as the
    // painter would draw them.
    void drawItemText(QPainter* p, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override {
        if (!fusion_) return QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, role);
        if (text.isEmpty()) return;
        const QPen saved = p->pen();
        if (role != QPalette::NoRole) p->setPen(QPen(pal.brush(role), saved.widthF()));
        Dibuja_Texto(p, rect, flags, text);
        p->setPen(saved);
    }

private:
    // Whether a control can be drawn from what is kept: not for a turned or
    // scaled painter, another thread, a translucent painter or a scaled screen.
    bool Keepable(QPainter* p, const QStyleOption& opt) const {
        if (!fusion_ || painting_ || !p || !p->isActive() || QThread::currentThread() != qApp->thread()) return false;
        if (opt.direction != Qt::LeftToRight) return false;
        const QTransform t = p->deviceTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
            return false;
        if (p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver) return false;
        if (p->device() && p->device()->devicePixelRatioF() != 1.0) return false;
        return true;
    }

    // What the control is (its element first), then how it is drawn: false
    // when its palette is textured.
    static bool KeyOf(Key& key, const QStyleOption& opt, std::initializer_list<quint32> what, int rightEnd) {
        if (what.size() + 4 > key.v.size() - size_t(kRoleCount)) return false;   // no room: drawn as usual
        int i = 0;
        for (quint32 x : what) key.v[size_t(i++)] = x;
        key.v[size_t(i++)] = quint32(opt.state);
        key.v[size_t(i++)] = quint32(opt.rect.height());
        key.v[size_t(i++)] = quint32(rightEnd);
        key.v[size_t(i++)] = quint32(opt.palette.currentColorGroup());
        i = int(key.v.size()) - kRoleCount;
        for (QPalette::ColorRole role : kRoles) {
            const QBrush& b = opt.palette.brush(role);
            if (b.style() != Qt::SolidPattern) return false;
            key.v[size_t(i++)] = b.color().rgba();
        }
        return true;
    }

    // Paints the control into a transparent picture of `size`, at its origin.
    template <class Option>
    QImage Painted(const Option& opt, QSize size, const std::function<void(QPainter*, const QStyleOption&)>& paint) const {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter ip(&img);
        Option o = opt;
        o.rect = QRect(QPoint(0, 0), size);
        painting_ = true;
        paint(&ip, o);
        painting_ = false;
        return img;
    }

    // Draws the control from its pieces, painting them first when they are
    // not kept yet: false when it cannot be drawn so (see Keepable, a control
    // too narrow or too tall, a textured palette), and the style draws it as usual.
    template <class Option>
    bool FromPieces(QPainter* p, const Option& opt, std::initializer_list<quint32> what, int rightEnd,
                    const std::function<void(QPainter*, const QStyleOption&)>& paint) const {
        if (!Keepable(p, opt)) return false;
        const QRect r = opt.rect;
        const int narrow = kEnd + kMiddle + rightEnd;
        if (r.width() <= narrow || r.height() <= 0 || r.height() > 256) return false;
        Key key;
        if (!KeyOf(key, opt, what, rightEnd)) return false;

        const Pieces* pieces = pieces_.Find(key);
        if (!pieces) {
            const QImage img = Painted(opt, QSize(narrow, r.height()), paint);
            Pieces made;
            made.left = QPixmap::fromImage(img.copy(0, 0, kEnd, r.height()));
            made.middle = QPixmap::fromImage(img.copy(kEnd, 0, kMiddle, r.height()));
            made.right = QPixmap::fromImage(img.copy(narrow - rightEnd, 0, rightEnd, r.height()));
            pieces = &pieces_.Keep(key, std::move(made));
        }
        p->drawPixmap(r.x(), r.y(), pieces->left);
        p->drawTiledPixmap(QRect(r.x() + kEnd, r.y(), r.width() - kEnd - rightEnd, r.height()), pieces->middle);
        p->drawPixmap(r.x() + r.width() - rightEnd, r.y(), pieces->right);
        return true;
    }

    // A group's frame drawn from nine pieces: its four corners, its edges and
    // its inside repeated across it. The rows of a tall one are drawn a band
    // at a time (see kBand). False when the frame is not plain enough to be
    // drawn so (its sides not the same all along), and the style draws it.
    bool FrameFromPieces(QPainter* p, const QStyleOptionFrame& f, const QWidget* w,
                         const std::function<void(QPainter*, const QStyleOption&)>& paint) const {
        const QRect r = f.rect;
        const int width = kEnd + kFrameMiddle + kEnd, height = kFrameTop + kFrameMiddle + kEnd;
        if (r.width() <= width || r.height() <= height || r.width() > 4096 || r.height() > 4096) return false;
        if (!Keepable(p, f)) return false;
        // The caption's room above the frame depends on the group's title and the font.
        const auto* box = qobject_cast<const QGroupBox*>(w);
        const quint32 group = box ? 1u | quint32(box->isCheckable()) << 1 | quint32(box->title().isEmpty()) << 2 : 0u;
        QStyleOptionFrame sample = f;
        sample.rect = QRect(0, 0, width, height);
        Key key;
        if (!KeyOf(key, sample,
                   {quint32(PE_FrameGroupBox), group, quint32(f.fontMetrics.height()), quint32(f.lineWidth),
                    quint32(f.features)},
                   kEnd))
            return false;
        const Frame* frame = frames_.Find(key);
        if (!frame) {
            const QImage img = Painted(sample, sample.rect.size(), paint);
            Frame made;
            // Between its top and its bottom corners every row is the same, and
            // between its left and right corners every column.
            for (int y = kFrameTop - 1; y < kFrameTop + kFrameMiddle && made.plain; ++y)
                made.plain = std::memcmp(img.constScanLine(y), img.constScanLine(kFrameTop), size_t(img.bytesPerLine())) == 0;
            for (int y = 0; y < height && made.plain; ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                for (int x = kEnd + 1; x < kEnd + kFrameMiddle && made.plain; ++x) made.plain = line[x] == line[kEnd];
            }
            const int cols[] = {0, kEnd, kEnd + kFrameMiddle}, colW[] = {kEnd, kFrameMiddle, kEnd};
            const int rows[] = {0, kFrameTop, kFrameTop + kFrameMiddle}, rowH[] = {kFrameTop, kFrameMiddle, kEnd};
            for (int i = 0; i < 3 && made.plain; ++i)
                for (int j = 0; j < 3; ++j)
                    made.piece[i][j] = QPixmap::fromImage(img.copy(cols[j], rows[i], colW[j], rowH[i]));
            frame = &frames_.Keep(key, std::move(made));
        }
        if (!frame->plain) return false;
        const int xs[] = {r.x(), r.x() + kEnd, r.x() + r.width() - kEnd};
        const int ws[] = {kEnd, r.width() - 2 * kEnd, kEnd};
        const auto row = [&](int i, int y, int h) {
            for (int j = 0; j < 3; ++j) p->drawTiledPixmap(QRect(xs[j], y, ws[j], h), frame->piece[i][j]);
        };
        row(0, r.y(), kFrameTop);
        const int bottom = r.y() + r.height() - kEnd;
        for (int y = r.y() + kFrameTop; y < bottom; y += kBand - 1) row(1, y, std::min(kBand - 1, bottom - y));
        row(2, bottom, kEnd);
        return true;
    }

    // A long scroll bar drawn whole from the picture kept of it (a window
    // opened again shows its bars as it left them).
    bool BarFromPicture(QPainter* p, const QStyleOptionSlider& s, const QWidget* w,
                        const std::function<void(QPainter*, const QStyleOption&)>& paint) const {
        const QRect r = s.rect;
        const bool upright = s.orientation == Qt::Vertical;
        const int length = upright ? r.height() : r.width(), thickness = upright ? r.width() : r.height();
        if (length < kLongBar || length > 2048 || thickness <= 0 || thickness > 32) return false;
        if (!Keepable(p, s) || proxy()->styleHint(SH_ScrollBar_Transient, &s, w)) return false;
        Key key;
        if (!KeyOf(key, s,
                   {quint32(1000 + CC_ScrollBar), quint32(r.width()), quint32(s.orientation), quint32(s.subControls),
                    quint32(s.activeSubControls), quint32(s.minimum), quint32(s.maximum), quint32(s.sliderPosition),
                    quint32(s.sliderValue), quint32(s.pageStep), quint32(s.singleStep),
                    quint32(s.upsideDown) | quint32(s.tickPosition) << 1},
                   0))
            return false;
        const QPixmap* bar = bars_.Find(key);
        if (!bar) bar = &bars_.Keep(key, QPixmap::fromImage(Painted(s, r.size(), paint)));
        p->drawPixmap(r.topLeft(), *bar);
        return true;
    }

    const bool fusion_;
    mutable Generaciones<Key, Pieces> pieces_{kPiecesGeneration};
    mutable Generaciones<Key, QPixmap> bars_{kBarsGeneration};
    mutable Generaciones<Key, Frame> frames_{kFramesGeneration};
    mutable QHash<int, QIcon> icons_;
    mutable bool painting_ = false;
};

}  // namespace

QStyle* Estilo_Con_Piezas(QStyle* base) { return new PiezasStyle(base); }

QColor Color_Foco() { return QColor(0xFF, 0xFF, 0x80); }
QColor Color_Seleccion_Sin_Foco() { return QColor(0xD9, 0xD9, 0xD9); }

void Dibuja_Texto(QPainter* p, const QRect& rect, int flags, const QString& text) {
    if (text.isEmpty()) return;
    if (!FromCaption(p, rect, flags, text)) p->drawText(rect, flags, text);
}

namespace {

// The box the clerk types into that holds the focus `w`: a text box, an
// editable list box or spin box (through its own text box), a multi-line
// box; none for read-only boxes and for a grid's cell editors, whose grid
// shows the focus by its row.
QWidget* Caja_Que_Teclea(QWidget* w) {
    if (!w) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w) w = combo;
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w->parentWidget())) w = spin;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly() ? nullptr : w;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly() ? w : nullptr;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->isReadOnly() ? nullptr : w;
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->isReadOnly() ? nullptr : w;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->isReadOnly() ? nullptr : w;
    return nullptr;
}

// The parts of a box that paint its text's background: the box, a list
// box's own text box, the page of a multi-line box.
QList<QWidget*> Partes_Caja(QWidget* box) {
    QList<QWidget*> partes{box};
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) partes << combo->lineEdit();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box); area && area->viewport()) partes << area->viewport();
    return partes;
}

// Every box that takes typing is lit while it has the focus, whether its
// window lights it itself or not: a box taking the focus turns the focus
// colour, and goes back to the colour it had when the focus goes to another
// control of the program (going to another program leaves it lit, as the
// windows' own lighting does). A box its window gave a colour of its own
// (not white) is left so; one that takes its colour from the panel it
// stands on is lit as any.
void Enciende_Cajas_Al_Enfocar() {
    static bool hecho = false;
    if (hecho || !qApp) return;
    hecho = true;
    struct Antes {
        QPointer<QWidget> parte;
        QPalette colores;
        bool propios;   // the part had a palette of its own
    };
    static QPointer<QWidget> encendida;
    static QList<Antes> antes;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* ahora) {
        if (!ahora) return;
        if (encendida && ahora != encendida && !encendida->isAncestorOf(ahora)) {
            // Put back unless the window's own lighting changed it meanwhile.
            if (encendida->palette().color(QPalette::Base) == Color_Foco())
                for (const Antes& a : antes)
                    if (a.parte) a.parte->setPalette(a.propios ? a.colores : QPalette());
            encendida = nullptr;
            antes.clear();
        }
        QWidget* box = Caja_Que_Teclea(ahora);
        if (!box || box == encendida) return;
        const QList<QWidget*> partes = Partes_Caja(box);
        // Lit by its window already (the box, or the part it lights).
        for (QWidget* w : partes)
            if (w->palette().color(QPalette::Base) == Color_Foco()) return;
        const QColor fondo = box->palette().color(QPalette::Base);
        if (box->testAttribute(Qt::WA_SetPalette) && fondo != QColor(Qt::white)) return;
        // Each part as it was, all noted before any is coloured: a list box
        // hands its colours on to its own text box.
        antes.clear();
        for (QWidget* w : partes) antes.append({w, w->palette(), w->testAttribute(Qt::WA_SetPalette)});
        for (QWidget* w : partes) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Color_Foco());
            w->setPalette(p);
        }
        encendida = box;
    });
}

}  // namespace

void Instala_Estilo() {
    Instala_Letra_Dialogos();
    Enciende_Cajas_Al_Enfocar();
    QStyle* actual = QApplication::style();
    if (!actual || actual->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
    if (QStyle* base = QStyleFactory::create(actual->name())) QApplication::setStyle(Estilo_Con_Piezas(base));
}

}  // namespace ui
