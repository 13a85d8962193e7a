#pragma once

#include <functional>
// The printer the program draws its pages on. Positions and sizes are in
// the printer's scale (twips unless a caller sets another unit); the origin
// is the top-left corner of the printable area. Drawing starts a document
// by itself; EndDoc finishes it.
//
//   print::Printer().SetScaleMode(print::vbTwips);
//   print::Printer().SetFontBold(true);
//   print::Printer().SetCurrentX(400);
//   print::Printer().Print("Garvendo - Clientes");
//   print::Printer().EndDoc();
//
// One printer object serves the whole program; what it draws goes to a back
// end: a printer installed in the system, a PDF file, or a recorder that
// keeps every drawing for tests.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QFont;

// Colours given as &HBBGGRR values convert with ui::VbColor
// (platform/ui/VbColor.h).

namespace print {

// Scale units, with the values of the scale-mode constants.
enum ScaleModes {
    vbTwips = 1, vbPoints = 2, vbPixels = 3, vbInches = 5, vbMillimeters = 6, vbCentimeters = 7,
};
enum Orientations { vbPRORPortrait = 1, vbPRORLandscape = 2 };
enum FillStyles { vbFSSolid = 0, vbFSTransparent = 1 };
// Line styles of lines and outlines.
enum DrawStyles { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4 };

struct Font {
    QString Name = QStringLiteral("Arial");
    double Size = 10;      // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    bool operator==(const Font&) const = default;
};

// The Qt font of a printer font, sized so that one pixel is one twip.
QFont ToQFont(const Font& font);

// The face a printout asks for when the system has it, else "Arial" (the
// face every printout falls back on, metric-compatible where installed),
// so that a page never mixes in whatever face the system would put in the
// place of a missing one.
QString InstalledFace(const QString& name);

// One thing drawn, in twips from the top-left corner of the printable area.
struct Drawn {
    enum class Kind { Text, Line, Box, Ellipse, Arc, Picture };
    Kind kind = Kind::Text;
    int document = 1;      // documents since the back end was installed, from 1
    int page = 1;          // page within its document, from 1
    double x1 = 0, y1 = 0; // text: top-left; line: start; box/ellipse/picture: corner
    double x2 = 0, y2 = 0; // text: x1 + width, y1 + height; line: end; others: opposite corner
    QString text;          // Text
    Font font;             // Text
    QColor color;          // text colour, line or outline colour
    bool filled = false;   // Box, Ellipse: interior painted with fillColor
    QColor fillColor;
    bool outline = true;   // Box: false when only the interior is painted (exact size)
    double startAngle = 0; // Arc: from and to, radians counter-clockwise from 3 o'clock,
    double endAngle = 0;   // on the circle of the box x1,y1 - x2,y2
    int drawWidth = 1;     // lines and outlines, in printer pixels
    int drawStyle = vbSolid;   // lines and outlines
    int orientation = vbPRORPortrait;
};

// Where the drawings go.
class Backend {
public:
    virtual ~Backend() = default;
    virtual QString DeviceName() const = 0;
    // Paper size and printable area (from the printable origin) in twips.
    virtual QSizeF PaperTwips(int orientation) const;
    virtual QSizeF PrintableTwips(int orientation) const;
    // Size of one printer pixel in twips (line widths).
    virtual double PixelTwips() const { return 2.4; }
    // Starts a document on its first page; false (with ErrorText) on failure.
    virtual bool Begin(int orientation) = 0;
    virtual void NewPage(int orientation) = 0;
    virtual void Draw(const Drawn& d, const QImage& picture) = 0;
    virtual bool End() = 0;     // false when the output could not be completed
    virtual void Abort() = 0;   // drops the document
    QString ErrorText() const { return error_; }
protected:
    QString error_;
};

// Keeps every drawing, for tests.
class Recorder : public Backend {
public:
    explicit Recorder(const QString& deviceName = QStringLiteral("Grabadora"));
    QString DeviceName() const override { return name_; }
    bool Begin(int orientation) override;
    void NewPage(int orientation) override;
    void Draw(const Drawn& d, const QImage& picture) override;
    bool End() override;
    void Abort() override;

    const std::vector<Drawn>& Items() const { return items_; }
    // The texts drawn on one page of the last document (all of it when page is 0).
    QStringList Texts(int page = 0) const;
    // The first text drawn that equals `text`; nullptr when none.
    const Drawn* FindText(const QString& text) const;
    int Documents() const { return documents_; }      // documents begun
    int EndedDocuments() const { return ended_; }
    int AbortedDocuments() const { return aborted_; }
    int Pages() const { return page_; }              // pages of the last document
    bool InDocument() const { return open_; }
    void Clear();
private:
    QString name_;
    std::vector<Drawn> items_;
    int documents_ = 0, ended_ = 0, aborted_ = 0, page_ = 0;
    bool open_ = false;
};

// The system's printer object.
class PrinterObject {
public:
    PrinterObject();
    ~PrinterObject();

    // ---- Back end ---------------------------------------------------------
    // Installs a back end; an open document on the previous one is ended.
    // Font, colours, scale and position go back to their defaults.
    void SetBackend(std::unique_ptr<Backend> backend);
    // Takes the back end out (an open document on it is ended); the next
    // drawing starts on the default printer unless another is installed.
    std::unique_ptr<Backend> TakeBackend();
    Backend& GetBackend();
    QString DeviceName();

    // ---- Scale and page ---------------------------------------------------
    int ScaleMode() const { return st_.scaleMode; }
    void SetScaleMode(int mode);
    double ScaleWidth();                   // printable width in the scale
    double ScaleHeight();
    double Width();                        // paper size, twips
    double Height();
    int Orientation() const { return st_.orientation; }
    void SetOrientation(int orientation);  // applies from the next page
    // The orientation for this document only: when it ends the printer goes
    // back to the orientation it had.
    void SetDocumentOrientation(int orientation);
    // Nothing drawn yet on the page that the next drawing goes to.
    bool PageBlank() const { return !st_.open || st_.pendingPages > 0; }
    int Page() const { return st_.page; }
    // Documents begun on this back end; with Page() it names a sheet.
    int Document() const { return st_.document; }

    // ---- Position ---------------------------------------------------------
    double CurrentX() const;
    double CurrentY() const;
    void SetCurrentX(double x);
    void SetCurrentY(double y);

    // ---- Font and colours -------------------------------------------------
    const print::Font& GetFont() const { return st_.font; }
    void SetFont(const print::Font& font) { st_.font = font; }
    QString FontName() const { return st_.font.Name; }
    double FontSize() const { return st_.font.Size; }
    bool FontBold() const { return st_.font.Bold; }
    bool FontItalic() const { return st_.font.Italic; }
    bool FontUnderline() const { return st_.font.Underline; }
    bool FontStrikethru() const { return st_.font.Strikethrough; }
    void SetFontName(const QString& name) { st_.font.Name = name; }
    void SetFontSize(double points) { if (points > 0) st_.font.Size = points; }
    void SetFontBold(bool on) { st_.font.Bold = on; }
    void SetFontItalic(bool on) { st_.font.Italic = on; }
    void SetFontUnderline(bool on) { st_.font.Underline = on; }
    void SetFontStrikethru(bool on) { st_.font.Strikethrough = on; }
    QColor ForeColor() const { return st_.foreColor; }
    void SetForeColor(const QColor& c) { st_.foreColor = c; }
    QColor FillColor() const { return st_.fillColor; }
    void SetFillColor(const QColor& c) { st_.fillColor = c; }
    int FillStyle() const { return st_.fillStyle; }
    void SetFillStyle(int style) { st_.fillStyle = style; }
    int DrawWidth() const { return st_.drawWidth; }
    void SetDrawWidth(int pixels) { st_.drawWidth = pixels < 1 ? 1 : pixels; }
    int DrawStyle() const { return st_.drawStyle; }
    void SetDrawStyle(int style) { st_.drawStyle = style >= vbSolid && style <= vbDashDotDot ? style : vbSolid; }

    // ---- Text -------------------------------------------------------------
    // Width of the widest line and height of all lines, in the scale.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QStringLiteral("A")) const;
    // Draws the text with its top at the current position; then the current
    // Y moves down by the text's height and the current X back to 0. Line
    // breaks inside the text start new lines at X 0. "" prints an empty line.
    void Print(const QString& text = QString());
    // As Print, but the position stays right after the text ("Print ... ;").
    void PrintInline(const QString& text);

    // ---- Lines, boxes, pictures ------------------------------------------
    // Each leaves the current position at (x2, y2); colour defaults to ForeColor.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor& color);
    // Outline; the inside is painted with FillColor when FillStyle is solid.
    void Box(double x1, double y1, double x2, double y2);
    void Box(double x1, double y1, double x2, double y2, const QColor& color);
    // Box painted all over with the colour.
    void BoxFilled(double x1, double y1, double x2, double y2, const QColor& color);
    // A box of exactly that size painted with the colour, with no outline
    // (bars of a bar code keep their width).
    void FillRect(double x1, double y1, double x2, double y2, const QColor& color);
    void Circle(double x, double y, double radius);
    void Circle(double x, double y, double radius, const QColor& color);
    // The arc of that circle from one angle to another, in radians counter-
    // clockwise from 3 o'clock (the angle grows to the top of the page).
    void Arc(double x, double y, double radius, double start, double end, const QColor& color);
    // Draws the picture with its top-left corner at (x, y), stretched to w by
    // h; a size not above 0 takes the picture's own size.
    void PaintPicture(const QImage& picture, double x, double y, double w = 0, double h = 0);

    // ---- Document ---------------------------------------------------------
    void NewPage();
    // Runs `draw` as if on a fresh page of a document of its own, from the
    // present scale, font and position, and gives back how many pages it
    // drew on; nothing reaches the back end, whose page size it measures by,
    // and the document, its page and the state are as before afterwards.
    // (A document numbers its pages "n of m" by drawing itself twice.)
    int CountPages(const std::function<void()>& draw);
    // Runs `draw` as CountPages does and gives back the box, in the present
    // scale, that holds all it drew on its first page (texts of blanks
    // alone not counted); an empty box when it drew nothing there.
    QRectF Extent(const std::function<void()>& draw);
    // Ends the document; false when it could not be completed (ErrorText).
    // Nothing is output when nothing was drawn.
    bool EndDoc();
    void KillDoc();
    bool InDocument() const { return st_.open; }
    QString ErrorText() const { return st_.error; }

private:
    double ToTwips(double v) const;
    double FromTwips(double v) const;
    bool EnsureDocument();
    void Emit(Drawn d, const QImage& picture = QImage());
    void PrintLines(const QString& text, bool keepPosition);
    void DoBox(double x1, double y1, double x2, double y2, const QColor& color, bool fillAll);
    void ResetState();
    void RestoreDocumentOrientation();
    // Runs `draw` on `trial` in place of the back end, as on a fresh page of
    // a document of its own; the back end, the state and `trial` (which
    // keeps what it saw) are given back afterwards.
    void TrialRun(std::unique_ptr<Backend>& trial, const std::function<void()>& draw);

    std::unique_ptr<Backend> backend_;
    // Everything the drawing calls change, kept as one value so that a page
    // count can run on it and put it back whole.
    struct State {
        int scaleMode = vbTwips;
        int orientation = vbPRORPortrait;
        int documentOrientation = 0;   // orientation to go back to at the end; 0 none
        int page = 1;
        // Pages asked for and not yet started: a page begins when something is
        // drawn on it, so a document never ends on an empty sheet.
        int pendingPages = 0;
        int document = 0;
        bool open = false;
        bool beginFailed = false;  // this document could not be started
        double x = 0, y = 0;  // twips
        print::Font font;
        QColor foreColor = Qt::black;
        QColor fillColor = Qt::black;
        int fillStyle = vbFSTransparent;
        int drawWidth = 1;
        int drawStyle = vbSolid;
        QString error;
    };
    State st_;
};

// The program-wide printer. Until a printer is selected it is the system's
// default printer, or the built-in PDF printer when none is installed.
PrinterObject& Printer();

// Name of the built-in PDF printer: listed after the system's printers, it
// writes each document to a PDF file (PdfFolder) and opens it for viewing.
extern const QString kPdfPrinterName;

// Installed printers by device name, in the system's order, then the
// built-in PDF printer.
QStringList InstalledPrinters();
QString DefaultPrinterName();    // "" when the system has none
// Where an installed printer is (its port or location as the system gives
// it); "" when it says nothing or for a printer set by UseTestPrinters.
QString PrinterLocation(const QString& deviceName);
// Makes the installed printer of that exact name current (orientation as it
// last had it); false, and no change, when there is none.
bool SelectPrinter(const QString& deviceName);
void SelectDefaultPrinter();

// Makes the installed printer of that exact name current for one job, and
// the printer that was current before current again when it goes out of
// scope, whatever happened meanwhile (a document left open is dropped).
// With no such printer the current printer stays and nothing is restored.
class PrinterSwitch {
public:
    explicit PrinterSwitch(const QString& deviceName);
    ~PrinterSwitch();
    PrinterSwitch(const PrinterSwitch&) = delete;
    PrinterSwitch& operator=(const PrinterSwitch&) = delete;
    bool Switched() const { return switched_; }
private:
    std::unique_ptr<Backend> previous_;
    int orientation_ = vbPRORPortrait;
    bool switched_ = false;
};

// Sends bytes to an installed printer as a raw job: the spooler hands them
// to the device unchanged (control sequences of ticket printers, the cash
// drawer hanging on one). Nothing is drawn. False, with the reason in
// `error`, when the printer is not installed or the job was refused. With no
// screen (tests) the job is kept in RawJobs instead of reaching a printer.
bool SendRaw(const QString& deviceName, const QByteArray& bytes, QString* error = nullptr);
// The spooler call behind SendRaw: "lp -d <printer> -o raw" fed the bytes.
bool SpoolRaw(const QString& deviceName, const QByteArray& bytes, QString* error = nullptr);
// Raw jobs kept for a printer since the last UseTestPrinters.
QList<QByteArray> RawJobs(const QString& deviceName);

// Test and output hooks.
// Printers this process sees as installed, in place of the system's, the
// first being the default; an empty list is a machine with no printer. Each
// draws into a recorder of its own that lives across selections. Nothing
// then asks the system about its printers.
void UseTestPrinters(const QStringList& names);
// The system's printers again, in place of a list set by UseTestPrinters.
void UseSystemPrinters();
Recorder& TestPrinter(const QString& deviceName);
// Installs a fresh recorder; the reference holds until another back end is installed.
Recorder& UseRecorder();
void UsePdf(const QString& path, bool openWhenDone = false); // every document to this file
void SetPdfFolder(const QString& folder);                  // built-in PDF printer output
QString PdfFolder();
QString LastPdfPath();                                     // last PDF file completed
// The "Envio EMail" output: documents go to the built-in PDF printer without
// being opened, and each completed file goes to the destination the program
// registered (the mail composer, which attaches it); none registered, the
// file is opened as a preview is.
void Pon_Destino_Correo(std::function<void(const QString& pdf)> destino);
bool Hay_Destino_Correo();
void UsePdfForMail();
// The recipient a printout knows (a document's client), for the mail its
// file goes to; taking it clears it.
void Pon_Destinatario_Correo(const QString& para);
QString Toma_Destinatario_Correo();

}  // namespace print
