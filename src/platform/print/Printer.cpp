/*
 * Turns drawing calls given in the current scale into Drawn items in twips and hands them to the
 * current Backend. PrinterObject keeps cursor, font, colours and orientation in st_; the first
 * drawing call opens a document through EnsureDocument, and Emit sends postponed page breaks
 * before each item. EndDoc finishes the document and KillDoc abandons it. The free functions work
 * on the one object that Printer() returns: they choose its back end by device name, swap it for a
 * while, or send raw bytes past the drawing path. Replacing the back end first ends an open
 * document and resets the drawing state, so fonts and scale are set after the printer is chosen.
 */
#include "platform/print/Printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPrinterInfo>
#include <QProcess>
#include <algorithm>
#include <map>

#include "platform/print/Backends.h"

namespace print {

// Compared by exact text in SelectPrinter before the system's list is looked at, so this name
// leads to the PDF writer even if a system printer carries it too.
const QString kPdfPrinterName = QStringLiteral("Garvendo PDF");

namespace {

// A twip is 1/1440 inch: 210 / 25.4 * 1440 = 11905.5, rounded up; 297 mm gives 16837.8 in the same
// way.
constexpr double kA4WidthTwips = 11906;   // 210 mm
constexpr double kA4HeightTwips = 16838;  // 297 mm
// Taken off each of the four sides: 240 / 1440 inch, about 4.2 mm.
constexpr double kMarginTwips = 240;

// Empty means that no folder was set, and PdfFolder then falls back to the temporary directory.
QString& PdfFolderSetting() {
    static QString folder;
    return folder;
}
QString& LastPdf() {
    static QString path;
    return path;
}
// Orientation each printer had when it was last current.
QHash<QString, int>& RememberedOrientations() {
    // Keyed by device name. SetBackend goes back to portrait, so SelectPrinter looks here
    // afterwards to give a printer its orientation again.
    static QHash<QString, int> map;
    return map;
}

// The pair "\r\n" is replaced first; otherwise "a\r\nb" would become "a\n\nb" and gain an empty
// line. Empty text gives one empty line, not none, so it still has a height and moves the cursor
// down.
QStringList SplitLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

// Printers standing in for the system's (tests), with what each received.
struct TestPrinters {
    bool active = false;   // the list stands for the system's, even empty
    QStringList names;
    // Each Recorder stays at a fixed address behind its pointer, so the references from
    // TestPrinter and in RecorderProxy hold while other names are added. Clearing the map ends
    // them.
    std::map<QString, std::unique_ptr<Recorder>> recorders;
    // Raw jobs by device name. SendRaw also stores here when there is no screen, even if no test
    // printers were set.
    QHash<QString, QList<QByteArray>> raw;
};
TestPrinters& Fakes() {
    static TestPrinters fakes;
    return fakes;
}

// Draws into a recorder owned elsewhere.
class RecorderProxy : public Backend {
public:
    // The recorder must outlive this proxy. It stays in Fakes() when the printer changes, so a
    // test can still read what was printed.
    explicit RecorderProxy(Recorder& r) : r_(r) {}
    QString DeviceName() const override { return r_.DeviceName(); }
    bool Begin(int orientation) override { return r_.Begin(orientation); }
    void NewPage(int orientation) override { r_.NewPage(orientation); }
    void Draw(const Drawn& d, const QImage& picture) override { r_.Draw(d, picture); }
    bool End() override { return r_.End(); }
    void Abort() override { r_.Abort(); }
private:
    Recorder& r_;
};

// While the test list is active an empty one means no printers at all; it does not fall back to
// the system's.
QStringList SystemPrinterNames() {
    return Fakes().active ? Fakes().names : QPrinterInfo::availablePrinterNames();
}

// With no screen (tests, scripted runs) nothing may reach a real printer.
bool Headless() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

}  // namespace

void NoteFinishedPdf(const QString& path) { LastPdf() = path; }

// One point is 20 twips and the pixel size is set to Size * 20, so one font pixel equals one twip
// and the metrics taken from this font are already in twips. A size of 8.25 gives 165. The lower
// limit of 1 is there because Qt accepts only pixel sizes above zero.
QFont ToQFont(const Font& font) {
    QFont f(font.Name.isEmpty() ? QStringLiteral("Arial") : font.Name);
    f.setPixelSize(std::max(1, static_cast<int>(font.Size * 20 + 0.5)));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.Strikethrough);
    // Hinting would fit the glyphs to a pixel grid and shift their widths; without it the
    // measurements stay in proportion at other resolutions.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Falls back to Arial when the family is not installed. Arial itself is returned without a lookup,
// since the fallback would be the same. Each answer is kept until the process ends, so a font
// installed later is not noticed for a name already asked.
QString InstalledFace(const QString& name) {
    static QHash<QString, bool> known;
    if (name.isEmpty() || name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return name;
    auto it = known.constFind(name);
    if (it == known.constEnd()) it = known.insert(name, QFontDatabase::hasFamily(name));
    return it.value() ? name : QStringLiteral("Arial");
}

// ------------------------------------------------------------------ Backend

QSizeF Backend::PaperTwips(int orientation) const {
    // Stored upright; landscape swaps the sides to 16838 by 11906.
    const QSizeF s(kA4WidthTwips, kA4HeightTwips);
    return orientation == vbPRORLandscape ? s.transposed() : s;
}

// Twice the margin comes off each dimension: portrait A4 leaves 11426 by 16358 twips.
QSizeF Backend::PrintableTwips(int orientation) const {
    return PaperTwips(orientation) - QSizeF(2 * kMarginTwips, 2 * kMarginTwips);
}

// ----------------------------------------------------------------- Recorder

Recorder::Recorder(const QString& deviceName) : name_(deviceName) {}

// Never refuses a document. The page count restarts at 1 while the document number goes on, which
// lets Texts tell the latest document from earlier ones.
bool Recorder::Begin(int) {
    ++documents_;
    page_ = 1;
    open_ = true;
    return true;
}

void Recorder::NewPage(int) { ++page_; }

// Document and page are overwritten with the recorder's own counts, so an item's page reflects the
// breaks that really reached this back end.
void Recorder::Draw(const Drawn& d, const QImage&) {
    Drawn copy = d;
    copy.document = documents_;
    copy.page = page_;
    items_.push_back(copy);
}

bool Recorder::End() {
    open_ = false;
    ++ended_;
    return true;
}

void Recorder::Abort() {
    open_ = false;
    ++aborted_;
}

// Looks only at the latest document; page 0 stands for all of its pages.
QStringList Recorder::Texts(int page) const {
    QStringList out;
    for (const Drawn& d : items_)
        if (d.kind == Drawn::Kind::Text && d.document == documents_ && (page == 0 || d.page == page))
            out.append(d.text);
    return out;
}

// Searches every recorded document, unlike Texts, and wants the whole text equal. The pointer
// leads into items_, so it must not be used after Clear.
const Drawn* Recorder::FindText(const QString& text) const {
    for (const Drawn& d : items_)
        if (d.kind == Drawn::Kind::Text && d.text == text) return &d;
    return nullptr;
}

void Recorder::Clear() {
    items_.clear();
    documents_ = ended_ = aborted_ = page_ = 0;
    open_ = false;
}

// ------------------------------------------------------------ PrinterObject

PrinterObject::PrinterObject() = default;
PrinterObject::~PrinterObject() = default;

// Leaves the open and failed flags, the document number and both orientations alone; SetBackend
// and TakeBackend deal with those as each needs.
void PrinterObject::ResetState() {
    st_.scaleMode = vbTwips;
    st_.page = 1;
    st_.pendingPages = 0;
    st_.x = st_.y = 0;
    st_.font = print::Font();
    st_.foreColor = Qt::black;
    st_.fillColor = Qt::black;
    st_.fillStyle = vbFSTransparent;
    st_.drawWidth = 1;
    st_.drawStyle = vbSolid;
    st_.error.clear();
}

// An open document is ended while the old back end is still there to receive it. Null is allowed:
// GetBackend then makes a default one when it is next needed. Clearing beginFailed gives the new
// device its own attempt at a document.
void PrinterObject::SetBackend(std::unique_ptr<Backend> backend) {
    if (st_.open) EndDoc();
    backend_ = std::move(backend);
    st_.document = 0;
    st_.beginFailed = false;
    ResetState();
    st_.orientation = vbPRORPortrait;
    st_.documentOrientation = 0;
}

// Hands ownership to the caller after ending an open document. The orientation is not reset here,
// and the next use of the printer without a SetBackend creates a default back end.
std::unique_ptr<Backend> PrinterObject::TakeBackend() {
    if (st_.open) EndDoc();
    std::unique_ptr<Backend> taken = std::move(backend_);
    st_.document = 0;
    st_.beginFailed = false;
    ResetState();
    return taken;
}

Backend& PrinterObject::GetBackend() {
    if (!backend_) {
        // Asked before the default printer is looked up, so without a screen the output goes to a
        // recorder.
        if (Headless()) {
            SetBackend(std::make_unique<Recorder>());
        } else {
            const QString def = DefaultPrinterName();
            // With no default printer the output becomes PDF, one new file per document, opened
            // when done.
            SetBackend(def.isEmpty() ? MakePdfWriter(QString(), true, kPdfPrinterName)
                                     : MakeSystemPrinter(def));
        }
    }
    return *backend_;
}

QString PrinterObject::DeviceName() { return GetBackend().DeviceName(); }

// ---- Scale

void PrinterObject::SetScaleMode(int mode) {
    switch (mode) {
    case vbTwips: case vbPoints: case vbPixels: case vbInches: case vbMillimeters: case vbCentimeters:
        st_.scaleMode = mode;
        break;
    default:
        // A mode not listed above counts as twips, so the conversions always have a known unit.
        st_.scaleMode = vbTwips;
    }
}

// Converts lengths and positions alike, as the scale has no origin of its own: 2.54 cm gives 1440
// twips and 72 points give the same.
double PrinterObject::ToTwips(double v) const {
    switch (st_.scaleMode) {
    case vbPoints: return v * 20;
    // The size of a pixel depends on the device, so this may have to create the back end; that is
    // why constness is cast away.
    case vbPixels: return v * const_cast<PrinterObject*>(this)->GetBackend().PixelTwips();
    case vbInches: return v * 1440;
    case vbMillimeters: return v * 1440 / 25.4;
    case vbCentimeters: return v * 1440 / 2.54;
    default: return v;
    }
}

// Divides by the size of one unit, so ToTwips is the only table of factors: 1440 twips in points
// is 1440 / 20 = 72. The test avoids dividing by zero if a device reports no pixel size.
double PrinterObject::FromTwips(double v) const {
    const double unit = ToTwips(1);
    return unit > 0 ? v / unit : v;
}

// The printable area in the current scale, for the current orientation.
double PrinterObject::ScaleWidth() { return FromTwips(GetBackend().PrintableTwips(st_.orientation).width()); }
double PrinterObject::ScaleHeight() { return FromTwips(GetBackend().PrintableTwips(st_.orientation).height()); }
// The whole sheet, always in twips whatever the scale mode, unlike ScaleWidth.
double PrinterObject::Width() { return GetBackend().PaperTwips(st_.orientation).width(); }
double PrinterObject::Height() { return GetBackend().PaperTwips(st_.orientation).height(); }

// Lasts until EndDoc or KillDoc. Only the first call keeps the earlier orientation, with 0 meaning
// that none is kept: from portrait, two calls asking for landscape still end in portrait.
void PrinterObject::SetDocumentOrientation(int orientation) {
    if (st_.documentOrientation == 0) st_.documentOrientation = st_.orientation;
    st_.orientation = orientation == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait;
}

void PrinterObject::SetOrientation(int orientation) {
    // Drops the orientation kept by SetDocumentOrientation, so the end of the document does not
    // undo this choice.
    st_.documentOrientation = 0;
    st_.orientation = orientation == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait;
    RememberedOrientations().insert(GetBackend().DeviceName(), st_.orientation);
}

double PrinterObject::CurrentX() const { return FromTwips(st_.x); }
double PrinterObject::CurrentY() const { return FromTwips(st_.y); }
// The cursor is stored in twips, so a later change of scale mode leaves it at the same spot on the
// page.
void PrinterObject::SetCurrentX(double x) { st_.x = ToTwips(x); }
void PrinterObject::SetCurrentY(double y) { st_.y = ToTwips(y); }

// ---- Text

double PrinterObject::TextWidth(const QString& text) const {
    // The widest line counts. The metrics are in twips because of the pixel size that ToQFont
    // sets.
    const QFontMetricsF fm(ToQFont(st_.font));
    double w = 0;
    for (const QString& line : SplitLines(text)) w = std::max(w, fm.horizontalAdvance(line));
    return FromTwips(w);
}

// Every line has the same height, empty ones too, and a final line break adds one: "a\n" measures
// two lines.
double PrinterObject::TextHeight(const QString& text) const {
    const QFontMetricsF fm(ToQFont(st_.font));
    return FromTwips(fm.height() * SplitLines(text).size());
}

void PrinterObject::Print(const QString& text) { PrintLines(text, false); }
void PrinterObject::PrintInline(const QString& text) { PrintLines(text, true); }

// Only the last line differs between the two modes. "ab\ncd" printed inline leaves the cursor one
// line down and just after "cd"; otherwise it ends two lines down at x = 0.
void PrinterObject::PrintLines(const QString& text, bool keepPosition) {
    if (!EnsureDocument()) return;
    const QFontMetricsF fm(ToQFont(st_.font));
    const QStringList lines = SplitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const double w = fm.horizontalAdvance(line);
        // An empty line moves the cursor but emits nothing, so on its own it does not bring a
        // postponed page into being.
        if (!line.isEmpty()) {
            Drawn d;
            d.kind = Drawn::Kind::Text;
            d.x1 = st_.x;
            d.y1 = st_.y;
            d.x2 = st_.x + w;
            d.y2 = st_.y + fm.height();
            d.text = line;
            d.font = st_.font;
            d.color = st_.foreColor;
            Emit(d);
        }
        if (keepPosition && i == lines.size() - 1) {
            st_.x += w;
        } else {
            st_.y += fm.height();
            // Back to 0 and not to the column where the text started; a caller that wants an
            // indented block has to set X for each line.
            st_.x = 0;
        }
    }
}

// ---- Lines and boxes

void PrinterObject::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, st_.foreColor); }

void PrinterObject::Line(double x1, double y1, double x2, double y2, const QColor& color) {
    if (!EnsureDocument()) return;
    Drawn d;
    d.kind = Drawn::Kind::Line;
    d.x1 = ToTwips(x1);
    d.y1 = ToTwips(y1);
    d.x2 = ToTwips(x2);
    d.y2 = ToTwips(y2);
    d.color = color;
    Emit(d);
    // The cursor moves to the second point, so the next text starts there unless it is placed
    // again. Boxes do the same.
    st_.x = d.x2;
    st_.y = d.y2;
}

void PrinterObject::Box(double x1, double y1, double x2, double y2) { DoBox(x1, y1, x2, y2, st_.foreColor, false); }
void PrinterObject::Box(double x1, double y1, double x2, double y2, const QColor& color) {
    DoBox(x1, y1, x2, y2, color, false);
}
void PrinterObject::BoxFilled(double x1, double y1, double x2, double y2, const QColor& color) {
    DoBox(x1, y1, x2, y2, color, true);
}

// With fillAll the interior takes the border's colour and the fill style is ignored. Otherwise the
// interior is painted only when the fill style is solid, in the separate fill colour.
void PrinterObject::DoBox(double x1, double y1, double x2, double y2, const QColor& color, bool fillAll) {
    if (!EnsureDocument()) return;
    Drawn d;
    d.kind = Drawn::Kind::Box;
    d.x1 = ToTwips(x1);
    d.y1 = ToTwips(y1);
    d.x2 = ToTwips(x2);
    d.y2 = ToTwips(y2);
    d.color = color;
    if (fillAll) {
        d.filled = true;
        d.fillColor = color;
    } else if (st_.fillStyle == vbFSSolid) {
        d.filled = true;
        d.fillColor = st_.fillColor;
    }
    Emit(d);
    st_.x = d.x2;
    st_.y = d.y2;
}

void PrinterObject::FillRect(double x1, double y1, double x2, double y2, const QColor& color) {
    if (!EnsureDocument()) return;
    Drawn d;
    d.kind = Drawn::Kind::Box;
    d.x1 = ToTwips(x1);
    d.y1 = ToTwips(y1);
    d.x2 = ToTwips(x2);
    d.y2 = ToTwips(y2);
    d.color = color;
    d.filled = true;
    d.fillColor = color;
    // Only the interior is painted, so the pen's width and style add nothing around the rectangle.
    d.outline = false;
    Emit(d);
    st_.x = d.x2;
    st_.y = d.y2;
}

// Kept as the square around the full circle, with the angles passed on as given: centre 500 and
// radius 100 give 400 to 600. A negative radius counts as positive, the fill style is not applied,
// and the cursor ends at the centre.
void PrinterObject::Arc(double x, double y, double radius, double start, double end, const QColor& color) {
    if (!EnsureDocument()) return;
    const double cx = ToTwips(x), cy = ToTwips(y), r = std::abs(ToTwips(radius));
    Drawn d;
    d.kind = Drawn::Kind::Arc;
    d.x1 = cx - r;
    d.y1 = cy - r;
    d.x2 = cx + r;
    d.y2 = cy + r;
    d.color = color;
    d.startAngle = start;
    d.endAngle = end;
    Emit(d);
    st_.x = cx;
    st_.y = cy;
}

void PrinterObject::Circle(double x, double y, double radius) { Circle(x, y, radius, st_.foreColor); }

// Same square and cursor rule as Arc, but a solid fill style does paint the interior.
void PrinterObject::Circle(double x, double y, double radius, const QColor& color) {
    if (!EnsureDocument()) return;
    const double cx = ToTwips(x), cy = ToTwips(y), r = std::abs(ToTwips(radius));
    Drawn d;
    d.kind = Drawn::Kind::Ellipse;
    d.x1 = cx - r;
    d.y1 = cy - r;
    d.x2 = cx + r;
    d.y2 = cy + r;
    d.color = color;
    if (st_.fillStyle == vbFSSolid) {
        d.filled = true;
        d.fillColor = st_.fillColor;
    }
    Emit(d);
    st_.x = cx;
    st_.y = cy;
}

void PrinterObject::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    // The picture is tested first, so a null one does not open a document.
    if (picture.isNull() || !EnsureDocument()) return;
    double wt = ToTwips(w), ht = ToTwips(h);
    // Each side is decided on its own: giving a width but no height keeps the natural height and
    // does not scale it in proportion.
    if (w <= 0 || h <= 0) {
        // The picture's own size from its resolution (96 dpi when it has none).
        const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
        // Pixels to metres to inches to twips: 300 pixels at 96 dpi are 3.125 inches, or 4500
        // twips.
        if (w <= 0) wt = picture.width() / dpmX / 0.0254 * 1440;
        if (h <= 0) ht = picture.height() / dpmY / 0.0254 * 1440;
    }
    Drawn d;
    d.kind = Drawn::Kind::Picture;
    d.x1 = ToTwips(x);
    d.y1 = ToTwips(y);
    d.x2 = d.x1 + wt;
    d.y2 = d.y1 + ht;
    // The cursor stays where it was, unlike after lines and boxes.
    Emit(d, picture);
}

// ---- Document

bool PrinterObject::EnsureDocument() {
    if (st_.open) return true;
    if (st_.beginFailed) return false;  // one attempt per document
    Backend& b = GetBackend();
    // The document opens with the orientation in force at the first drawing or NewPage call, so it
    // has to be set before that.
    if (!b.Begin(st_.orientation)) {
        st_.error = b.ErrorText();
        // Further calls then do nothing until EndDoc, KillDoc or a change of back end clears the
        // flag, so one refusal is not repeated for each item on the page.
        st_.beginFailed = true;
        return false;
    }
    st_.error.clear();
    st_.open = true;
    st_.page = 1;
    st_.pendingPages = 0;
    ++st_.document;
    return true;
}

void PrinterObject::Emit(Drawn d, const QImage& picture) {
    // Breaks asked for by NewPage reach the back end only now that something follows them. They
    // carry the orientation in force at this moment, so it can still be changed between NewPage
    // and the first item of the new page. backend_ is set here because callers go through
    // EnsureDocument first.
    for (; st_.pendingPages > 0; --st_.pendingPages) backend_->NewPage(st_.orientation);
    d.document = st_.document;
    d.page = st_.page;
    d.drawWidth = st_.drawWidth;
    d.drawStyle = st_.drawStyle;
    d.orientation = st_.orientation;
    backend_->Draw(d, picture);
}

// Only counts the break; Emit or EndDoc passes it on. This is what lets a trailing blank page be
// dropped. The page number goes up at once, so callers already see the new page.
void PrinterObject::NewPage() {
    if (!EnsureDocument()) return;
    ++st_.pendingPages;
    ++st_.page;
    st_.x = st_.y = 0;
}

namespace {

// Counts the pages of a trial run, measuring as the real back end does.
class PageCounter : public Backend {
public:
    explicit PageCounter(Backend& real) : real_(real) {}
    QString DeviceName() const override { return real_.DeviceName(); }
    // Paper, printable area and pixel size come from the real device; code that breaks pages by
    // ScaleHeight would otherwise break them elsewhere than in the real run.
    QSizeF PaperTwips(int orientation) const override { return real_.PaperTwips(orientation); }
    QSizeF PrintableTwips(int orientation) const override { return real_.PrintableTwips(orientation); }
    double PixelTwips() const override { return real_.PixelTwips(); }
    bool Begin(int) override { pages_ = 1; return true; }
    void NewPage(int) override { ++pages_; }
    void Draw(const Drawn&, const QImage&) override { drawn_ = true; }
    bool End() override { return true; }
    void Abort() override {}
    // Zero when nothing was drawn, even if pages were asked for. Draw, NewPage, draw, NewPage
    // gives 2, as the last break never gets here.
    int Pages() const { return drawn_ ? pages_ : 0; }
private:
    Backend& real_;
    int pages_ = 0;
    bool drawn_ = false;
};

// Gathers the box of what a trial run draws on its first page.
class Measurer : public Backend {
public:
    explicit Measurer(Backend& real) : real_(real) {}
    QString DeviceName() const override { return real_.DeviceName(); }
    QSizeF PaperTwips(int orientation) const override { return real_.PaperTwips(orientation); }
    QSizeF PrintableTwips(int orientation) const override { return real_.PrintableTwips(orientation); }
    double PixelTwips() const override { return real_.PixelTwips(); }
    bool Begin(int) override { return true; }
    // The first break ends the measuring; later items are ignored.
    void NewPage(int) override { first_ = false; }
    void Draw(const Drawn& d, const QImage&) override {
        // Text made only of blanks leaves no mark, so it does not stretch the box.
        if (!first_ || (d.kind == Drawn::Kind::Text && d.text.trimmed().isEmpty())) return;
        // A line or box may run right to left or upwards, so the corners are put in order first.
        const double l = std::min(d.x1, d.x2), t = std::min(d.y1, d.y2);
        const double r = std::max(d.x1, d.x2), b = std::max(d.y1, d.y2);
        if (!have_) {
            // The first item sets the box by itself; joining it to the empty initial rectangle
            // would pull in the point (0, 0).
            box_ = QRectF(QPointF(l, t), QPointF(r, b));
            have_ = true;
            return;
        }
        box_ = QRectF(QPointF(std::min(l, box_.left()), std::min(t, box_.top())),
                      QPointF(std::max(r, box_.right()), std::max(b, box_.bottom())));
    }
    bool End() override { return true; }
    void Abort() override {}
    bool Drew() const { return have_; }
    QRectF Box() const { return box_; }
private:
    Backend& real_;
    QRectF box_;
    bool have_ = false, first_ = true;
};

}  // namespace

// After the first swap `trial` holds the real back end, which keeps the wrapper's reference to it
// valid during the run. The drawing code must not select another printer, since that would destroy
// the trial back end its caller still reads.
void PrinterObject::TrialRun(std::unique_ptr<Backend>& trial, const std::function<void()>& draw) {
    backend_.swap(trial);
    // The trial run starts on a fresh page of a document of its own and
    // leaves the printer as it found it, every member of its state.
    const State kept_state = st_;
    // Marked as closed even if a real document is open, so the first drawing call sends Begin to
    // the trial back end. Scale, font and cursor carry over from the caller.
    st_.open = st_.beginFailed = false;
    st_.page = 1;
    st_.pendingPages = 0;
    draw();
    backend_.swap(trial);
    st_ = kept_state;
}

// The raw pointer stays usable because TrialRun swaps the measurer back into `trial`, which owns
// it until return. The state is restored before the conversion, so the result is in the caller's
// scale even if the drawing code changed it. Nothing drawn gives a null rectangle.
QRectF PrinterObject::Extent(const std::function<void()>& draw) {
    auto* m = new Measurer(GetBackend());
    std::unique_ptr<Backend> trial(m);
    TrialRun(trial, draw);
    if (!m->Drew()) return QRectF();
    const QRectF box = m->Box();
    return QRectF(QPointF(FromTwips(box.left()), FromTwips(box.top())),
                  QPointF(FromTwips(box.right()), FromTwips(box.bottom())));
}

// Runs the drawing code in full, so anything it does besides drawing happens here as well as in
// the real printout.
int PrinterObject::CountPages(const std::function<void()>& draw) {
    auto* c = new PageCounter(GetBackend());
    std::unique_ptr<Backend> trial(c);
    TrialRun(trial, draw);
    return c->Pages();
}

bool PrinterObject::EndDoc() {
    // A refused Begin is reported as failure here, which is where a caller learns of it. With no
    // document and no refusal the answer is true.
    bool ok = !st_.beginFailed;
    if (st_.open) {
        // Blank pages asked for between others stay; the last one, with
        // nothing on it, is not printed.
        for (; st_.pendingPages > 1; --st_.pendingPages) backend_->NewPage(st_.orientation);
        // After three NewPage calls with nothing behind them, the loop sends two and the third is
        // dropped here.
        st_.pendingPages = 0;
        // Closed before End runs, so code that End calls back finds no open document.
        st_.open = false;
        ok = backend_->End();
        st_.error = ok ? QString() : backend_->ErrorText();
    }
    st_.beginFailed = false;
    st_.page = 1;
    st_.x = st_.y = 0;
    RestoreDocumentOrientation();
    return ok;
}

// Zero means that nothing was kept, and then the orientation stays.
void PrinterObject::RestoreDocumentOrientation() {
    if (st_.documentOrientation != 0) st_.orientation = st_.documentOrientation;
    st_.documentOrientation = 0;
}

// Pending breaks are dropped and the back end is told to abort only if it had begun. The error
// text is left as it was.
void PrinterObject::KillDoc() {
    st_.beginFailed = false;
    st_.pendingPages = 0;
    if (st_.open) {
        st_.open = false;
        backend_->Abort();
    }
    st_.page = 1;
    st_.x = st_.y = 0;
    RestoreDocumentOrientation();
}

// ----------------------------------------------------------- Program-wide

PrinterObject& Printer() {
    static PrinterObject printer;
    // The lambda runs only on the first call, so the application object has to exist by then for
    // the routine to be registered. Qt runs it while the application is being destroyed, earlier
    // than the destructors of static objects.
    static const bool cleanup = [] {
        // Printer devices go before the application does.
        if (QCoreApplication::instance()) qAddPostRoutine([] { Printer().SetBackend(nullptr); });
        return true;
    }();
    (void)cleanup;
    return printer;
}

// The PDF printer comes last, so the list is never empty.
QStringList InstalledPrinters() {
    QStringList names = SystemPrinterNames();
    names.append(kPdfPrinterName);
    return names;
}

// The first test printer acts as the default; with an empty test list the result is an empty name.
QString DefaultPrinterName() {
    if (Fakes().active) return Fakes().names.value(0);
    return QPrinterInfo::defaultPrinterName();
}

QString PrinterLocation(const QString& deviceName) {
    if (Fakes().active || deviceName.isEmpty()) return QString();
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    return info.isNull() ? QString() : info.location();
}

// An unknown name returns false before anything is touched, so the current printer and its open
// document stay. A known one replaces the back end, which ends an open document.
bool SelectPrinter(const QString& deviceName) {
    if (deviceName == kPdfPrinterName) {
        Printer().SetBackend(MakePdfWriter(QString(), true, kPdfPrinterName));
    } else if (!SystemPrinterNames().contains(deviceName)) {
        return false;
    } else if (Fakes().names.contains(deviceName)) {
        Printer().SetBackend(std::make_unique<RecorderProxy>(TestPrinter(deviceName)));
    } else if (Headless()) {
        // No screen: record what would have gone to that printer.
        Printer().SetBackend(std::make_unique<Recorder>(deviceName));
    } else {
        Printer().SetBackend(MakeSystemPrinter(deviceName));
    }
    // Has to follow SetBackend, which has just gone back to portrait. A printer not seen before
    // starts in portrait.
    Printer().SetOrientation(RememberedOrientations().value(deviceName, vbPRORPortrait));
    return true;
}

void SelectDefaultPrinter() {
    const QString def = DefaultPrinterName();
    if (def.isEmpty() || !SelectPrinter(def)) SelectPrinter(kPdfPrinterName);
}

// Changes printer for the lifetime of the object. An empty or unknown name, or the printer already
// current, leaves switched_ false, and the destructor then does nothing.
PrinterSwitch::PrinterSwitch(const QString& deviceName) {
    if (deviceName.isEmpty() || !InstalledPrinters().contains(deviceName)) return;
    if (Printer().DeviceName() == deviceName) return;
    // Read before the back end is taken and replaced, as SetBackend resets it. The old back end is
    // kept alive in previous_ and not made anew, but its font, scale and cursor go back to
    // defaults.
    orientation_ = Printer().Orientation();
    previous_ = Printer().TakeBackend();
    switched_ = SelectPrinter(deviceName);
    if (!switched_) {
        Printer().SetBackend(std::move(previous_));
        Printer().SetOrientation(orientation_);
    }
}

PrinterSwitch::~PrinterSwitch() {
    if (!switched_) return;
    // A document still open is abandoned; SetBackend would otherwise end it and so print it.
    // Callers therefore call EndDoc before this object goes out of scope.
    if (Printer().InDocument()) Printer().KillDoc();
    Printer().SetBackend(std::move(previous_));
    Printer().SetOrientation(orientation_);
}

// Looks only in the system's list, to which the built-in PDF printer is not added. For test
// printers, or without a screen, the bytes are kept for RawJobs and nothing is sent.
bool SendRaw(const QString& deviceName, const QByteArray& bytes, QString* error) {
    if (deviceName.isEmpty() || !SystemPrinterNames().contains(deviceName)) {
        if (error) *error = QStringLiteral("La impresora \"%1\" no está instalada.").arg(deviceName);
        return false;
    }
    if (Fakes().names.contains(deviceName) || Headless()) {
        Fakes().raw[deviceName].append(bytes);
        if (error) error->clear();
        return true;
    }
    return SpoolRaw(deviceName, bytes, error);
}

// Blocks the caller until lp ends, for up to 10 seconds to start and 30 to finish. Success means
// that lp took the job, not that it was printed.
bool SpoolRaw(const QString& deviceName, const QByteArray& bytes, QString* error) {
    QProcess lp;
    // The arguments go as a list with no shell between, so a device name with spaces needs no
    // quoting. The raw option asks for the bytes to be passed on unfiltered.
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), deviceName, QStringLiteral("-o"), QStringLiteral("raw")});
    QString why;
    if (!lp.waitForStarted(10000)) {
        why = QStringLiteral("No se puede enviar el trabajo a la impresora \"%1\": falta el programa lp.").arg(deviceName);
    } else {
        lp.write(bytes);
        // lp reads its input to the end; without this it would keep waiting until the time ran
        // out.
        lp.closeWriteChannel();
        if (!lp.waitForFinished(30000)) {
            lp.kill();
            // Gives the killed process a moment to end before the QProcess object is destroyed.
            lp.waitForFinished(1000);
            why = QStringLiteral("La impresora \"%1\" no ha aceptado el trabajo a tiempo.").arg(deviceName);
        } else if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
            why = QStringLiteral("La impresora \"%1\" ha rechazado el trabajo: %2")
                      .arg(deviceName, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
        }
    }
    if (error) *error = why;
    // An empty reason is the mark of success, so each failing branch above has to set one.
    return why.isEmpty();
}

QList<QByteArray> RawJobs(const QString& deviceName) { return Fakes().raw.value(deviceName); }

void UseTestPrinters(const QStringList& names) {
    // Comes first because the current back end may be a proxy to a recorder that is destroyed
    // below, and ending its document still draws on it.
    Printer().SetBackend(nullptr);
    Fakes().active = true;
    Fakes().names = names;
    Fakes().recorders.clear();
    Fakes().raw.clear();
}

void UseSystemPrinters() {
    // Same order as in UseTestPrinters, for the same reason.
    Printer().SetBackend(nullptr);
    Fakes().active = false;
    Fakes().names.clear();
    Fakes().recorders.clear();
    Fakes().raw.clear();
}

// Made on first request, so a test can hold the recorder before anything prints. The reference
// lasts until the set of test printers is replaced.
Recorder& TestPrinter(const QString& deviceName) {
    auto& slot = Fakes().recorders[deviceName];
    if (!slot) slot = std::make_unique<Recorder>(deviceName);
    return *slot;
}

// The printer owns the recorder; the reference ends when another back end is set.
Recorder& UseRecorder() {
    auto rec = std::make_unique<Recorder>();
    Recorder& ref = *rec;
    Printer().SetBackend(std::move(rec));
    return ref;
}

// Starts in portrait, as no remembered orientation is applied here.
void UsePdf(const QString& path, bool openWhenDone) {
    Printer().SetBackend(MakePdfWriter(path, openWhenDone, kPdfPrinterName));
}

void SetPdfFolder(const QString& folder) { PdfFolderSetting() = folder; }

// Only works out the path; the folder is not created here.
QString PdfFolder() {
    if (!PdfFolderSetting().isEmpty()) return PdfFolderSetting();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("garvendo-pdf"));
}

QString LastPdfPath() { return LastPdf(); }

namespace {
std::function<void(const QString&)>& DestinoCorreo() {
    static std::function<void(const QString&)> destino;
    return destino;
}
}  // namespace

void Pon_Destino_Correo(std::function<void(const QString& pdf)> destino) { DestinoCorreo() = std::move(destino); }

bool Hay_Destino_Correo() { return bool(DestinoCorreo()); }

namespace {
QString& DestinatarioCorreo() {
    static QString para;
    return para;
}
}  // namespace

void Pon_Destinatario_Correo(const QString& para) { DestinatarioCorreo() = para; }

// Reading also clears it, so an address serves one message and does not carry over to the next.
QString Toma_Destinatario_Correo() {
    const QString para = DestinatarioCorreo();
    DestinatarioCorreo().clear();
    return para;
}

void UsePdfForMail() {
    // With nobody to receive the file it is printed as an ordinary PDF, which opens when done.
    if (!DestinoCorreo()) {
        SelectPrinter(kPdfPrinterName);
        return;
    }
    Printer().SetBackend(MakePdfWriter(QString(), false, kPdfPrinterName, [](const QString& pdf) {
        // Looked up again when the file is complete, so a destination changed or removed since the
        // printer was chosen is respected.
        if (DestinoCorreo()) DestinoCorreo()(pdf);
    }));
}

}  // namespace print
