/*
 * Paints the drawn items of a document on a PDF file or a system printer. Both backends share a
 * painter scaled to twips (1440 to the inch) and take their pages from DocumentLayout, so the
 * sizes they report match the pages they paint. A document runs from Begin through Draw and
 * NewPage to End, or to Abort, which drops it. For a PDF, End also checks the file, renames it
 * into place and hands it to the callback or the viewer.
 */
#include "platform/print/Backends.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"

namespace print {

// Set by the PDF writers when a file is complete.
void NoteFinishedPdf(const QString& path);

namespace {

constexpr double kPdfMarginTwips = 240;  // 1/6 inch on every side

QPageLayout::Orientation QtOrientation(int orientation) {
    return orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The page every document is laid out on, whatever it goes to: A4 with the
// margins of the PDF files, so that the preview, the PDF and a printer show
// the same pages. A printer that cannot print that near the edge keeps its
// own least margins, and the document is laid out on what that leaves.
QPageLayout DocumentLayout(int orientation, const QMarginsF& minimas = QMarginsF()) {
    // 240 twips are 240 / 1440 * 25.4 = 4.23 mm. The larger value wins on each side: a printer
    // that needs 6 mm on the left gets 6 there and keeps 4.23 where it needs less.
    const double m = kPdfMarginTwips / 1440.0 * 25.4;
    const QMarginsF margenes(std::max(m, minimas.left()), std::max(m, minimas.top()), std::max(m, minimas.right()),
                             std::max(m, minimas.bottom()));
    return QPageLayout(QPageSize(QPageSize::A4), QtOrientation(orientation), margenes, QPageLayout::Millimeter,
                       minimas);
}

// Millimetres to twips: the 210 mm width of A4 gives about 11905.5.
QSizeF LayoutTwips(const QRectF& mm) { return mm.size() / 25.4 * 1440; }

// Shared painting on a paged device whose painter works in twips.
class PainterBackend : public Backend {
public:
    // Positions are in twips. Items that come while no document is being painted are ignored, and
    // save and restore keep the pen, brush and font of one item from reaching the next.
    void Draw(const Drawn& d, const QImage& picture) override {
        if (!painter_.isActive()) return;
        painter_.save();
        QPen pen(d.color);
        // drawWidth counts device pixels: in a PDF a width of 1 is 2.4 twips.
        pen.setWidthF(d.drawWidth * PixelTwips());
        // Dashes of about 1 mm and gaps of half that, whatever the pen's
        // width (the pattern counts in pen widths).
        const double unidad = std::max(pen.widthF(), 0.1);
        // Lengths in twips divided by the pen width: with a pen of 2.4 twips the dash is 25 pen
        // widths, the gap 12.5 and the dot 3.3. The lower limit of 0.1 on the divisor keeps a pen
        // of width 0 from dividing by zero.
        const double raya = 60 / unidad, punto = 8 / unidad, hueco = 30 / unidad;
        switch (d.drawStyle) {
        case vbDash: pen.setDashPattern({raya, hueco}); break;
        case vbDot: pen.setDashPattern({punto, hueco}); break;
        case vbDashDot: pen.setDashPattern({raya, hueco, punto, hueco}); break;
        case vbDashDotDot: pen.setDashPattern({raya, hueco, punto, hueco, punto, hueco}); break;
        // Any other style keeps the solid line that a new QPen has.
        default: break;
        }
        switch (d.kind) {
        case Drawn::Kind::Text: {
            const QFont f = ToQFont(d.font);
            painter_.setFont(f);
            painter_.setPen(d.color);
            // drawText places the baseline, while y1 is the top of the text, so the ascent is
            // added.
            painter_.drawText(QPointF(d.x1, d.y1 + QFontMetricsF(f).ascent()), d.text);
            break;
        }
        case Drawn::Kind::Line:
            painter_.setPen(pen);
            painter_.drawLine(QPointF(d.x1, d.y1), QPointF(d.x2, d.y2));
            break;
        case Drawn::Kind::Box:
        case Drawn::Kind::Ellipse: {
            // The two corners may come in any order; normalized gives a rectangle of positive
            // size.
            const QRectF r = QRectF(QPointF(d.x1, d.y1), QPointF(d.x2, d.y2)).normalized();
            if (d.outline)
                painter_.setPen(pen);
            else
                painter_.setPen(Qt::NoPen);
            // Outline and fill are independent, so a shape may have either, both or neither.
            painter_.setBrush(d.filled ? QBrush(d.fillColor) : QBrush(Qt::NoBrush));
            if (d.kind == Drawn::Kind::Box)
                painter_.drawRect(r);
            else
                painter_.drawEllipse(r);
            break;
        }
        case Drawn::Kind::Arc: {
            const QRectF r = QRectF(QPointF(d.x1, d.y1), QPointF(d.x2, d.y2)).normalized();
            // Angles in sixteenths of a degree; the end may lie below the start
            // (the arc goes on through 3 o'clock).
            double span = std::fmod(d.endAngle - d.startAngle, 2 * M_PI);
            // Angles come in radians. A start of 270 degrees and an end of 90 differ by -180,
            // which becomes a span of 180; drawArc then gets 4320 and 2880 sixteenths.
            if (span < 0) span += 2 * M_PI;
            painter_.setPen(pen);
            painter_.setBrush(Qt::NoBrush);
            painter_.drawArc(r, int(std::lround(d.startAngle * 180 / M_PI * 16)), int(std::lround(span * 180 / M_PI * 16)));
            break;
        }
        case Drawn::Kind::Picture:
            // The picture is stretched to fill the rectangle, whatever its own proportions.
            painter_.drawImage(QRectF(QPointF(d.x1, d.y1), QPointF(d.x2, d.y2)).normalized(), picture);
            break;
        }
        painter_.restore();
    }

protected:
    bool StartPainter(QPagedPaintDevice* device, double dpi) {
        if (!painter_.begin(device)) return false;
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        // Makes one painter unit a twip: at 1200 dpi the factor is 0.833, so 1440 units cover 1200
        // dots, one inch.
        painter_.scale(dpi / 1440.0, dpi / 1440.0);
        return true;
    }
    QPainter painter_;
};

// ------------------------------------------------------------------- PDF

// A PDF written to its end: the file closes with its end-of-file mark.
bool PdfCompleto(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
    // Only the last 64 bytes are read, and trimmed drops a line end after the mark.
    f.seek(std::max<qint64>(0, f.size() - 64));
    return f.readAll().trimmed().endsWith("%%EOF");
}

// writer_ is set only from a successful Begin until End or Abort, and the other methods take it as
// the sign that a document is under way. path_ is the final name and temp_ the file being written;
// both are worked out anew by each Begin, so one backend can write several documents.
class PdfBackend : public PainterBackend {
public:
    PdfBackend(const QString& path, bool open, const QString& name, std::function<void(const QString&)> alTerminar)
        : fixedPath_(path), open_(open), name_(name), alTerminar_(std::move(alTerminar)) {}

    QString DeviceName() const override { return name_; }
    double PixelTwips() const override { return 2.4; }  // lines as on a 600 dpi printer
    QSizeF PaperTwips(int orientation) const override {
        return LayoutTwips(DocumentLayout(orientation).fullRect(QPageLayout::Millimeter));
    }
    QSizeF PrintableTwips(int orientation) const override {
        return LayoutTwips(DocumentLayout(orientation).paintRect(QPageLayout::Millimeter));
    }

    bool Begin(int orientation) override {
        error_.clear();
        path_ = fixedPath_;
        // Without a fixed path each document gets a name from the clock, down to the millisecond,
        // and its folder is made if missing.
        if (path_.isEmpty()) {
            QDir().mkpath(PdfFolder());
            path_ = QDir(PdfFolder()).filePath(
                QStringLiteral("Documento-%1.pdf")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
        }
        // Written under a temporary name and put in place when complete, so
        // an interrupted document never stands under the document's name.
        temp_ = path_ + QStringLiteral(".part");
        // Clears what an interrupted run may have left under the temporary name.
        QFile::remove(temp_);
        writer_ = std::make_unique<QPdfWriter>(temp_);
        writer_->setCreator(QStringLiteral("Garvendo"));
        writer_->setResolution(1200);
        writer_->setPageLayout(DocumentLayout(orientation));
        if (!StartPainter(writer_.get(), 1200)) {
            error_ = QStringLiteral("No se puede crear el fichero PDF %1.").arg(QDir::toNativeSeparators(path_));
            // Without a writer, a later NewPage, End or Abort does nothing to the files.
            writer_.reset();
            return false;
        }
        return true;
    }

    void NewPage(int orientation) override {
        if (!writer_) return;
        // The orientation is set before newPage, because it takes effect on the page that starts
        // next.
        writer_->setPageOrientation(QtOrientation(orientation));
        writer_->newPage();
    }

    bool End() override {
        if (!writer_) return false;
        // The order matters: the painter ends while its device still exists, then dropping the
        // writer closes the file, and only then can the end mark be looked for.
        const bool ok = painter_.end();
        writer_.reset();
        // A full disk leaves the file short of its end mark without any
        // error from the writer.
        const bool completo = ok && PdfCompleto(temp_);
        // QFile::rename does not replace an existing file, so the old document is removed first,
        // and only once the new one is known to be complete.
        if (completo && QFile::exists(path_)) QFile::remove(path_);
        if (!completo || !QFile::rename(temp_, path_)) {
            QFile::remove(temp_);
            error_ = QStringLiteral("No se ha podido completar el fichero PDF %1 (¿queda espacio en el disco?).")
                         .arg(QDir::toNativeSeparators(path_));
            return false;
        }
        NoteFinishedPdf(path_);
        // A callback takes over the finished file: no viewer is opened and no message is shown.
        if (alTerminar_) {
            alTerminar_(path_);
            return true;
        }
        // The message appears when a viewer was asked for and either none is available or it
        // failed to open. The document is saved by then, so the result is still true.
        if (open_ && !(shell::CanShow(path_) && shell::Open(path_)))
            ui::MsgBox(QStringLiteral("No hay en este equipo un programa para ver ficheros PDF. El documento se ha "
                                      "guardado en:\n%1")
                           .arg(QDir::toNativeSeparators(path_)),
                       ui::vbInformation, QStringLiteral("Vista previa"));
        return true;
    }

    // Removes only the temporary file; a document already standing under the final name is not
    // touched.
    void Abort() override {
        if (!writer_) return;
        painter_.end();
        writer_.reset();
        QFile::remove(temp_);
    }

private:
    QString fixedPath_;
    bool open_;
    QString name_;
    std::function<void(const QString&)> alTerminar_;
    QString path_;
    QString temp_;
    std::unique_ptr<QPdfWriter> writer_;
};

// --------------------------------------------------------- System printer

class SystemPrinterBackend : public PainterBackend {
public:
    explicit SystemPrinterBackend(const QString& name) : name_(name) {
        // The printer is chosen first, since the margins read further down depend on both the
        // printer and the page size.
        printer_.setPrinterName(name);
        printer_.setFullPage(false);
        printer_.setDocName(QStringLiteral("Garvendo"));
        printer_.setFontEmbeddingEnabled(true);
        // The printer's least margins, as it reports them for A4.
        printer_.setPageSize(QPageSize(QPageSize::A4));
        QPageLayout propio = printer_.pageLayout();
        // The units are changed before the margins are read, so minimas_ is in the millimetres
        // that DocumentLayout works in.
        propio.setUnits(QPageLayout::Millimeter);
        minimas_ = propio.minimumMargins();
        printer_.setPageLayout(DocumentLayout(vbPRORPortrait, minimas_));
    }

    QString DeviceName() const override { return name_; }
    double PixelTwips() const override {
        const int dpi = printer_.resolution();
        // A printer of 300 dpi gives 4.8 twips a pixel; one that reports no resolution is treated
        // as 600 dpi.
        return dpi > 0 ? 1440.0 / dpi : 2.4;
    }

    QSizeF PaperTwips(int orientation) const override {
        return LayoutTwips(DocumentLayout(orientation, minimas_).fullRect(QPageLayout::Millimeter));
    }
    QSizeF PrintableTwips(int orientation) const override {
        return LayoutTwips(DocumentLayout(orientation, minimas_).paintRect(QPageLayout::Millimeter));
    }

    bool Begin(int orientation) override {
        error_.clear();
        // The layout is set before the painter starts, so that it holds for the first page.
        printer_.setPageLayout(DocumentLayout(orientation, minimas_));
        if (!printer_.isValid() || !StartPainter(&printer_, printer_.resolution())) {
            error_ = QStringLiteral("No se puede imprimir en la impresora %1.").arg(name_);
            return false;
        }
        return true;
    }

    void NewPage(int orientation) override {
        if (!painter_.isActive()) return;
        // As at the start of the document, the layout must be in place before the page it is for
        // begins.
        printer_.setPageLayout(DocumentLayout(orientation, minimas_));
        printer_.newPage();
    }

    bool End() override {
        if (!painter_.isActive()) return false;
        // Ending the painter is what closes the print job, so a failure there means the document
        // was not completed.
        if (!painter_.end()) {
            error_ = QStringLiteral("No se ha podido completar la impresión en %1.").arg(name_);
            return false;
        }
        return true;
    }

    void Abort() override {
        if (!painter_.isActive()) return;
        // The job is aborted before the painter ends, since ending it first would finish the job
        // as a normal one.
        printer_.abort();
        painter_.end();
    }

private:
    QString name_;
    QPrinter printer_{QPrinter::HighResolution};
    // Read once in the constructor and used for every layout, so the sizes reported beforehand and
    // the printed pages agree.
    QMarginsF minimas_;   // millimetres
};

}  // namespace

std::unique_ptr<Backend> MakeSystemPrinter(const QString& deviceName) {
    return std::make_unique<SystemPrinterBackend>(deviceName);
}

// Creates nothing on disk; the folder and the temporary file are made by Begin.
std::unique_ptr<Backend> MakePdfWriter(const QString& path, bool open, const QString& deviceName,
                                       std::function<void(const QString&)> alTerminar) {
    return std::make_unique<PdfBackend>(path, open, deviceName, std::move(alTerminar));
}

}  // namespace print
