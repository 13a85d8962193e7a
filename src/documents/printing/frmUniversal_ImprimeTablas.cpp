// The printed line tables: the article and labour sections with their page
// flow and subtotal rows, the article column frames, both table headings
// and the printed article and labour lines.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Texto.h"
#include "common/MonedaActiva.h"
#include "platform/print/Printer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace {

// Lays out the article and labour tables on the shared printer, whose current Y is the running
// position that one step hands to the next. Each of the two section methods finds a starting
// place, draws a heading and then offers its lines one at a time to a line method. A line method
// that answers false has printed no text: the section then starts a page, repeats the heading and
// offers the same line again, this time forced, so that it is cut instead of refused. Column
// positions are worked out anew in each method from the layout's widths, so headings, lines,
// subtotals and frames agree only while they add up the same fields.
const QString kTablasLineas = QStringLiteral("Datos líneas");

// A number right-aligned 0.1 inside its column; one too wide for it prints
// smaller (down to 7 points) and, at the smallest, as "###": never cut.
void TablasDerecha(const QString& texto, double izquierda, double ancho, double y) {
    print::PrinterObject& p = print::Printer();
    const double tamano = p.FontSize();
    // The 0.2 is a margin of 0.1 on each side of the column.
    const QString t = Basico::Ajusta_A_Ancho(texto, ancho - 0.2);
    // In a column 2 wide, a text 1.2 wide leaves 0.7, so it runs from 0.7 to 1.9 and ends 0.1
    // short of the edge. With no room left over, it starts at the column's left edge.
    const double holgura = ancho - p.TextWidth(t) - 0.1;
    p.SetCurrentX(holgura > 0 ? izquierda + holgura : izquierda);
    p.SetCurrentY(y);
    p.Print(t);
    // The fitting may have made the font smaller; without this the next text would inherit that
    // size.
    p.SetFontSize(tamano);
}

// A one-line text from x that ends before the column's right edge less
// 0.1: smaller down to 7 points, then cut (a code of digits as "###").
void TablasIzquierda(const QString& texto, double x, double derecha, double y) {
    print::PrinterObject& p = print::Printer();
    const double tamano = p.FontSize();
    const QString t = Basico::Ajusta_A_Ancho(texto, derecha - 0.1 - x);
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    p.Print(t);
    p.SetFontSize(tamano);
}

// A number in its general form at single precision: "1.5", "10", "12.5".
QString TablasGeneral(double v) { return QString::number(double(float(v)), 'g', 7); }

// The longest start of a text that wraps into no more than `lineas` lines.
QString TablasRecorta(const QString& texto, double ancho, double x, int lineas) {
    print::Printer().SetCurrentX(x);
    return Basico::Inicio_En_Lineas(texto, ancho, lineas);
}

// How many lines of height h, beyond the one of the fit test, still fit
// between y0 and the table bottom.
int TablasCaben(double y0, double h, double B) {
    // A height of zero would divide by zero below, so one line is answered instead.
    if (h <= 0) return 1;
    // The bottom itself does not count as free, hence the rounding up less one. With y0 = 10, h =
    // 0.5 and B = 12 the quotient is 3 and n is 2: the text ends at 11.5, while a third line would
    // end exactly at 12. The loop that follows corrects a rounding error in the division. The
    // answer can be zero or less, so callers raise it to one line.
    int n = int(std::ceil((B - y0 - h) / h)) - 1;
    while (n > 0 && !(y0 + h + n * h < B)) --n;
    return n;
}

}  // namespace

// ------------------------------------------------------------------ sections

void FrmUniversal::Imp_Prueba_Sitio(double B) {
    print::PrinterObject& p = print::Printer();
    const double y = p.CurrentY(), h = p.TextHeight(QStringLiteral("A"));
    // Two limits apply: at least 2 units above the bottom, and three lines that end before it.
    // With B = 25 and lines of 0.8, a start at 22.7 passes the first but would end at 25.1, so a
    // new page begins.
    if (y > B - 2 || y + 3 * h >= B) Nueva_Pagina();
}

// Prints every grid line, the empty closing line and the subtotal, breaking pages where a line is
// refused. When labour lines follow (siguenObra), the table's end is not known while the heading
// prints, so the heading leaves out the tall column frames and they are drawn afterwards down to
// where the articles really end.
void FrmUniversal::Imprime_Articulos() {
    if (!impConf_) return;   // only inside a print job
    print::PrinterObject& p = print::Printer();
    bool siguenObra = false;
    // Labour has already printed in this case, so the articles go on below it if there is room;
    // otherwise this section opens the page itself.
    if (Num_Obra_Impresion != 0 && Imp_MObra_Al_Inicio()) {
        Imp_Prueba_Sitio(Imp_Fondo_Lineas());
    } else {
        Imp_Cabeceras_Pagina();
        p.SetCurrentY(impTopeTabla_);
        siguenObra = Num_Obra_Impresion != 0;
    }
    // The heading's height belongs to what this page holds.
    Imp_Letra(kTablasLineas, QStringLiteral("Concepto"));
    // The heading moves the cursor by 1.4 lines of band, txtSep and half a line, that is 1.9 lines
    // plus txtSep; two lines are counted for it.
    const double cabecera = 2 * p.TextHeight(QStringLiteral("A")) + Imp_Num("txtSep");
    // The height still to print is handed over before the bottom is read into B and before the
    // heading draws frames down to it. Each new page repeats the three steps in this order,
    // counting from the line that was refused.
    Imp_Fondo_Pagina(cabecera + Imp_Alto_Articulos(1));
    double B = Imp_Fondo_Lineas();
    Imprime_Cabecera_Articulos(!siguenObra);
    // The last grid row is the entry row and stays out of the loop. With 4 rows, k runs from 1 to
    // 3 and the closing call prints k = 4. Without a grid, only the heading and the subtotal step
    // remain.
    const int ultima = Grid_ ? Grid_->Rows() - 1 : 0;
    int reintento = 0;   // the line that already started a page
    for (int k = 1; k <= ultima;) {
        // A forced line is never refused, so one line causes at most one page break and the loop
        // is sure to advance.
        if (Imprime_Linea_Articulo(k, reintento == k)) {
            Imp_Cede();
            ++k;
            continue;
        }
        // The heading drew no tall frames on this page, so they are drawn now, down to the table
        // bottom, before the page is left.
        if (siguenObra) {
            p.SetCurrentY(B);
            Imprime_Lineas_Tabla();
        }
        Nueva_Pagina();
        Imp_Fondo_Pagina(cabecera + Imp_Alto_Articulos(k));
        B = Imp_Fondo_Lineas();
        Imprime_Cabecera_Articulos(!siguenObra);
        reintento = k;
    }
    // The entry row closes the lines: an empty printed line.
    if (ultima >= 1) Imprime_Linea_Articulo(ultima + 1);
    Imprime_Subtotal_Articulos();
    // Here the cursor stands where the articles ended, and the frames close at that height to
    // leave the rest of the page to labour.
    if (siguenObra) Imprime_Lineas_Tabla();
}

// Prints the labour lines with the same refuse, break and force cycle as the articles. It is the
// mirror case of the starting choice there: whichever section runs first prints the page's header
// blocks, and the other continues below.
void FrmUniversal::Imprime_Mano_Obra() {
    if (!impConf_) return;   // only inside a print job
    print::PrinterObject& p = print::Printer();
    // Only a section that finds the copy without its header blocks begins it.
    if (!impCabeceras_) {
        Imp_Cabeceras_Pagina();
        p.SetCurrentY(impTopeTabla_);
    } else {
        Imp_Prueba_Sitio(Imp_Fondo_Lineas());
    }
    // What still prints: these lines and, when labour comes first, the articles.
    const bool siguenArticulos = Imp_MObra_Al_Inicio() && Grid_ && Grid_->Rows() >= 2;
    // Answers the height left from labour line n on. The articles count only when they come after
    // labour and the grid has a line besides its entry row; the two extra text lines stand for
    // their heading.
    auto resto = [&](int n) {
        const double articulos = siguenArticulos ? Imp_Alto_Articulos(1) : 0;
        return Imp_Alto_Obra(n, true) + (siguenArticulos ? articulos + 2 * p.TextHeight(QStringLiteral("A")) : 0);
    };
    Imp_Fondo_Pagina(resto(1));
    Imprime_Cabecera_Obra();
    int reintento = 0;
    bool impresa = false;
    for (int n = 1; n <= Num_Obra_Impresion;) {
        if (Imprime_Linea_Obra(n, reintento == n)) {
            impresa = true;
            Imp_Cede();
            ++n;
            continue;
        }
        Nueva_Pagina();
        Imp_Fondo_Pagina(resto(n));
        Imprime_Cabecera_Obra();
        reintento = n;
    }
    // The half line of space separates the lines from their subtotal, so it is left out when the
    // loop had no line to go through.
    if (impresa) p.SetCurrentY(p.CurrentY() + p.TextHeight(QStringLiteral("A")) / 2);
    Imprime_Subtotal_Obra();
}

// ------------------------------------------------------------------ subtotal rows

void FrmUniversal::Imprime_Subtotal_Articulos() {
    print::PrinterObject& p = print::Printer();
    const QColor antes = p.ForeColor();
    p.SetForeColor(ui::VbColor(0x808080));
    // The articles' share is the base less the labour: a base of 500 with 120 of labour gives a
    // subtotal of 380.
    const double mo = Imp_Total_MObra(), base = Imp_Base();
    // The row makes sense only beside a labour subtotal. If labour equals the base, the articles
    // add nothing and no row prints.
    if (Num_Obra_Impresion > 0 && mo != base && impPrecios_) {
        const double L = Imp_Num("txtLinIniX"), R = L + Imp_Num("txtLinAncho");
        const double cod = Imp_Num("txtCodAncho"), con = Imp_Num("txtConceptoAncho");
        p.SetFontBold(true);
        // The caption may wrap and moves the cursor, so the height is kept to put the amount on
        // the caption's first line.
        const double y = p.CurrentY();
        const double importe = base - mo;
        const QString texto = Basico::Formato_Moneda(importe);
        if (importe != 0) {
            int lineas = 0;
            Basico::Imprime_Memo_Justificado(QStringLiteral("TOTAL ") + Imp_Texto("txtResConcepto"), con - 0.2,
                                             L + cod + 0.1, lineas);
        }
        p.SetCurrentY(y);
        p.SetCurrentX(R - p.TextWidth(texto) - 0.1);
        if (importe != 0) p.Print(texto);
    }
    // This depends only on the totals differing, so the cursor moves down a line even when no
    // labour lines or no prices kept the subtotal from printing.
    if (mo != base) {
        p.Print();
        p.SetFontBold(false);
    }
    p.SetForeColor(antes);
}

void FrmUniversal::Imprime_Subtotal_Obra() {
    print::PrinterObject& p = print::Printer();
    const QColor antes = p.ForeColor();
    p.SetForeColor(ui::VbColor(0x808080));
    const double mo = Imp_Total_MObra(), base = Imp_Base();
    // When labour is the whole base, its subtotal would repeat the base and is left out.
    if (Num_Obra_Impresion >= 1 && mo != base && impPrecios_) {
        const double L = Imp_Num("txtLinIniX"), R = L + Imp_Num("txtLinAncho");
        const double cod = Imp_Num("txtCodAncho"), con = Imp_Num("txtConceptoAncho");
        p.SetFontBold(true);
        const double y = p.CurrentY();
        const QString texto = Basico::Formato_Moneda(mo);
        if (mo != 0) {
            int lineas = 0;
            Basico::Imprime_Memo_Justificado(QStringLiteral("TOTAL ") + Imp_Texto("txtResMObra"), con - 0.2,
                                             L + cod + 0.1, lineas);
        }
        p.SetCurrentY(y);
        p.SetCurrentX(R - p.TextWidth(texto) - 0.1);
        if (mo != 0) p.Print(texto);
    }
    // Unlike the article row, the line feed here depends on there being labour lines, whether or
    // not the subtotal printed.
    if (Num_Obra_Impresion > 0) {
        p.Print();
        p.SetFontBold(false);
    }
    p.SetForeColor(antes);
}

// Draws the article columns from the table's top down to the current Y, so the caller sets Y to
// the wanted bottom first. The cursor is put back afterwards so that printing goes on from the
// same place. Preprinted paper gets no frames.
void FrmUniversal::Imprime_Lineas_Tabla() {
    print::PrinterObject& p = print::Printer();
    const double x = p.CurrentX(), y = p.CurrentY();
    if (!Es_Preimpreso()) {
        // From the table's top on this page when the header blocks pushed it down.
        const double T = std::max(Imp_Num("txtLinIniY"), impTopeTabla_);
        const double L = Imp_Num("txtLinIniX"), R = L + Imp_Num("txtLinAncho");
        double izq = L;
        // Five columns have a width of their own and the total takes what is left. With L = 1,
        // widths 2, 8, 2, 2 and 1 and a table 18 wide, the total column runs from 16 to 19.
        for (const char* ancho : {"txtCodAncho", "txtConceptoAncho", "txtCantidadAncho", "txtImporteAncho",
                                  "txtDescuentoAncho"}) {
            const double der = izq + Imp_Num(ancho);
            p.Box(izq, T, der, y);
            izq = der;
        }
        p.Box(izq, T, R, y);
    }
    p.SetCurrentX(x);
    p.SetCurrentY(y);
}

// ------------------------------------------------------------------ article table

void FrmUniversal::Imprime_Cabecera_Articulos(bool boMarcos) {
    print::PrinterObject& p = print::Printer();
    const QColor linea = Imp_Color(kTablasLineas, QStringLiteral("Líneas de la tabla"));
    // Selecting the shading element makes its colour the print colour, which is how the fill is
    // read. The first caption's font is selected straight after, so the loop selects fonts only
    // from the second column on.
    Imp_Letra(kTablasLineas, QStringLiteral("Sombreado de la tabla"));
    const QColor relleno = p.ForeColor();
    const double L = Imp_Num("txtLinIniX");
    const double y0 = p.CurrentY();
    Imp_Letra(kTablasLineas, QStringLiteral("Código (reseña)"));
    const double B = Imp_Fondo_Lineas();
    const double R = L + Imp_Num("txtLinAncho");
    const bool pre = Es_Preimpreso(), sombra = Es_Recuadro(), suave = Es_Recuadro_Suavizado();
    // A null width marks the last column, which ends at the table's right edge instead of adding a
    // width.
    struct Columna {
        const char* ancho;
        const char* resena;
        const char* elemento;
    };
    const Columna columnas[6] = {
        {"txtCodAncho", "txtResCodigo", "Código (reseña)"},
        {"txtConceptoAncho", "txtResConcepto", "Concepto (reseña)"},
        {"txtCantidadAncho", "txtResCantidad", "Cantidad (reseña)"},
        {"txtImporteAncho", "txtResImporte", "Importe (reseña)"},
        {"txtDescuentoAncho", "txtResDescuento", "Descuento (reseña)"},
        {nullptr, "txtResTotal", "Total (reseña)"},
    };
    double izq = L, radio = 0, yb = y0, H = 0;
    for (int i = 0; i < 6; ++i) {
        const Columna& c = columnas[i];
        if (i > 0) Imp_Letra(kTablasLineas, QString::fromUtf8(c.elemento));
        const double der = c.ancho ? izq + Imp_Num(c.ancho) : R;
        // The totals footer hangs its blocks leftwards from this edge, so a heading has to print
        // before it.
        if (!c.ancho) Borde_Derecho_Tabla = R;
        // Frames down to the table bottom, left out when labour is to follow on from the articles.
        if (boMarcos && !pre) p.Box(izq, y0, der, B, linea);
        H = p.TextHeight(QStringLiteral("A"));
        // The band is 1.4 lines high and the caption starts 0.2 lines down: with H = 0.5 the band
        // is 0.7 and the caption takes 0.1 to 0.6.
        yb = y0 + 1.4 * H;
        // The fill goes first; painted after the border, it would cover it.
        if (sombra) p.BoxFilled(izq, y0, der, yb, relleno);
        if (!pre) p.Box(izq, y0, der, yb, linea);
        const double ancho = c.ancho ? Imp_Num(c.ancho) : der - izq;
        const QString resena = Imp_Texto(c.resena);
        p.SetCurrentX(izq + (ancho - p.TextWidth(resena)) / 2);
        p.SetCurrentY(y0 + 0.2 * H);
        if (!pre) p.Print(resena);
        if (suave && (i == 0 || i == 5)) {
            // Curved ends: a shaded disc under a half circle, and the band's
            // edges running on as rules.
            if (i == 0) radio = (yb - y0) / 2;
            const double cx = i == 0 ? L : R;
            const double cy = y0 + radio;
            p.SetFillStyle(print::vbFSSolid);
            p.SetFillColor(relleno);
            p.Circle(cx, cy, radio, relleno);
            // The disc needs a solid fill, but the arc and the shapes that follow must be outlines
            // again.
            p.SetFillStyle(print::vbFSTransparent);
            // The angles are a quarter and three quarters of a turn in radians. From the first to
            // the second is the left half of the circle; swapped, they give the right half.
            if (i == 0)
                p.Arc(cx, cy, radio, 1.5708, 4.7124, linea);
            else
                p.Arc(cx, cy, radio, 4.7124, 1.5708, linea);
            const double hacia = i == 0 ? 100 : -100;
            p.Line(cx, y0, cx + hacia, y0, p.ForeColor());
            p.Line(cx, yb, cx + hacia, yb, p.ForeColor());
        }
        izq = der;
    }
    p.SetCurrentY(yb + Imp_Num("txtSep"));
    p.SetCurrentY(p.CurrentY() + H / 2);
}

// Prints line k, counted from 1, which is grid row k - 1. Answers false, without any text printed,
// when the line does not fit and is not forced. A row outside the grid reads as empty cells.
bool FrmUniversal::Imprime_Linea_Articulo(int k, bool forzar) {
    print::PrinterObject& p = print::Printer();
    const int fila = k - 1;
    const int filas = Grid_ ? Grid_->Rows() : 0;
    auto celda = [&](int c) { return fila >= 0 && fila < filas ? Grid_->TextMatrix(fila, c) : QString(); };
    const double B = Imp_Fondo_Lineas();
    const double x0 = Imp_Num("txtLinIniX"), R = x0 + Imp_Num("txtLinAncho");
    const double cod = Imp_Num("txtCodAncho"), con = Imp_Num("txtConceptoAncho"),
                 can = Imp_Num("txtCantidadAncho"), imp = Imp_Num("txtImporteAncho");
    const double xC = x0 + cod, xQ = xC + con, xP = xQ + can, xD = xP + imp;

    // The fit test counts lines of the font the concept prints in.
    Imp_Letra(kTablasLineas, QStringLiteral("Concepto"));
    const double y0 = p.CurrentY();
    // An empty print moves down exactly one line, which measures the real line step h. The cursor
    // is now below y0, and each later step sets its own height from y0.
    p.Print();
    const double h = p.CurrentY() - y0;
    const QString codigo = celda(1);
    // An article that needs its serial prints one more line under the concept, taken from column
    // 7, and the fit test has to count it.
    const bool serie = !codigo.isEmpty() && Imp_Necesita_Serie(codigo);
    QString concepto = celda(2);
    int reservadas = serie ? 1 : 0;
    // The last line before the entry row keeps three lines free, so that the subtotal does not end
    // up past the bottom or alone on a page.
    if (k + 1 == filas && Imp_Total_MObra() != Imp_Base() && Num_Obra_Impresion > 0) reservadas += 3;
    const int n = reservadas + Basico::Cuenta_Lineas_Memo(concepto, con - 0.2, xC + 0.1);
    // With y0 = 20, h = 0.5 and B = 23, a three-line concept and a serial give n = 4 and end at
    // 22.5, which fits. As the last line before a subtotal, n is 7, the end is 24 and the line is
    // refused.
    if (!(y0 + h + n * h < B)) {
        if (!forzar) {
            // The closing line's answer is not looked at by its caller, so even when refused it
            // leaves the cursor one line down for the subtotal.
            p.SetCurrentY(y0 + h);
            return false;
        }
        // Taller than the empty table: what fits, cut at the table bottom.
        concepto = TablasRecorta(concepto, con - 0.2, xC + 0.1, std::max(1, TablasCaben(y0, h, B) - reservadas));
    }

    // A code column of zero width means the layout has no codes.
    if (cod > 0) {
        Imp_Letra(kTablasLineas, QStringLiteral("Código"));
        TablasIzquierda(codigo, x0 + 0.1, xC, y0);
    }
    Imp_Letra(kTablasLineas, QStringLiteral("Concepto"));
    p.SetCurrentY(y0);
    p.SetCurrentX(xC + 0.1);
    int lineas = 0;
    Basico::Imprime_Memo_Justificado(concepto, con - 0.2, xC + 0.1, lineas);
    if (serie) {
        p.SetCurrentX(xC + 0.1);
        p.Print(QStringLiteral("     ") + celda(7));
    }
    // The concept sets the height of the row. The figures print back at y0 and move the cursor, so
    // its end is kept for the step to the next line.
    const double yFin = p.CurrentY();

    Imp_Letra(kTablasLineas, QStringLiteral("Cantidad"));
    // Zero cells stay blank; the others print the grid's own text, not a number formatted again.
    if (Basico::Val(celda(3)) != 0) TablasDerecha(celda(3), xQ, can, y0);
    Imp_Letra(kTablasLineas, QStringLiteral("Importe"));
    if (impPrecios_) {
        if (Basico::Val(celda(4)) != 0) TablasDerecha(celda(4), xP, imp, y0);
        Imp_Letra(kTablasLineas, QStringLiteral("Descuento"));
        if (Basico::Val(celda(5)) != 0) TablasDerecha(celda(5), xD, Imp_Num("txtDescuentoAncho"), y0);
        Imp_Letra(kTablasLineas, QStringLiteral("Total"));
        const QString total = celda(6);
        if (Basico::Val(total) != 0) TablasDerecha(total, xD + Imp_Num("txtDescuentoAncho"), R - xD - Imp_Num("txtDescuentoAncho"), y0);
        if (lstBase && !lstBase->isHidden()) {
            // The rate just right of the table, in grey, aligned on "AA".
            p.SetCurrentX(R + 0.1);
            p.SetCurrentY(y0);
            const QColor antes = p.ForeColor();
            p.SetForeColor(ui::VbColor(0x808080));
            QString t = celda(8);
            // Blanks go in front until the rate is wider than "AA", then one comes off, so short
            // rates end up about equally wide. If "AA" measures 2, "21" 1.6 and a blank 0.4, two
            // blanks give 2.4 and one is kept. The limit of 8 ends the loop even if blanks add no
            // width.
            const double aa = p.TextWidth(QStringLiteral("AA"));
            int blancos = 0;
            while (p.TextWidth(t) <= aa && blancos < 8) {
                t.prepend(QLatin1Char(' '));
                ++blancos;
            }
            if (blancos > 0) t.remove(0, 1);
            const QString tasa = QStringLiteral("(") + t + QStringLiteral("%)");
            // Never past the printable area: a layout whose table reaches
            // the page's edge gets the rate at the edge.
            if (p.CurrentX() + p.TextWidth(tasa) > p.ScaleWidth()) p.SetCurrentX(p.ScaleWidth() - p.TextWidth(tasa));
            if (!celda(8).trimmed().isEmpty()) p.Print(tasa);
            p.SetForeColor(antes);
        }
    }
    p.SetCurrentY(yFin + Imp_Num("txtSep"));
    return true;
}

// ------------------------------------------------------------------ labour table

void FrmUniversal::Imprime_Cabecera_Obra() {
    print::PrinterObject& p = print::Printer();
    const QColor linea = Imp_Color(kTablasLineas, QStringLiteral("Líneas de la tabla"));
    const QColor relleno = Imp_Color(kTablasLineas, QStringLiteral("Sombreado de la tabla"));
    Imp_Letra(kTablasLineas, QStringLiteral("Concepto (reseña)"));
    const double y0 = p.CurrentY();
    const double B = Imp_Fondo_Lineas();
    const double L = Imp_Num("txtLinIniX"), R = L + Imp_Num("txtLinAncho");
    const bool pre = Es_Preimpreso(), sombra = Es_Recuadro();
    // Code and concept share one column here, so there are five instead of six. The -1 of the last
    // is not used as a width: that column ends at R.
    struct Columna {
        double ancho;
        const char* resena;
        const char* elemento;
    };
    const Columna columnas[5] = {
        {Imp_Num("txtCodAncho") + Imp_Num("txtConceptoAncho"), "txtResMObra", "Concepto (reseña)"},
        {Imp_Num("txtCantidadAncho"), "txtResHorasMObra", "Cantidad (reseña)"},
        {Imp_Num("txtImporteAncho"), "txtResPHoraMObra", "Importe (reseña)"},
        {Imp_Num("txtDescuentoAncho"), "txtResDtoMObra", "Descuento (reseña)"},
        {-1, "txtResTotalMObra", "Total (reseña)"},
    };
    double izq = L, H = 0;
    for (int i = 0; i < 5; ++i) {
        const Columna& c = columnas[i];
        if (i > 0) Imp_Letra(kTablasLineas, QString::fromUtf8(c.elemento));
        const double der = i < 4 ? izq + c.ancho : R;
        if (i == 4) Borde_Derecho_Tabla = R;
        // There is no switch for the tall frames as in the article heading: except on preprinted
        // paper they reach the table bottom each time.
        if (!pre) p.Box(izq, y0, der, B, linea);
        H = p.TextHeight(QStringLiteral("A"));
        if (!pre && sombra) p.BoxFilled(izq, y0, der, y0 + 1.4 * H, relleno);
        if (!pre) p.Box(izq, y0, der, y0 + 1.4 * H, linea);
        const QString resena = Imp_Texto(c.resena);
        p.SetCurrentX(izq + ((der - izq) - p.TextWidth(resena)) / 2);
        p.SetCurrentY(y0 + 0.2 * H);
        if (!pre) p.Print(resena);
        izq = der;
    }
    p.SetCurrentY(y0 + 1.4 * H + Imp_Num("txtSep"));
    p.SetCurrentY(p.CurrentY() + H / 2);
}

bool FrmUniversal::Imprime_Linea_Obra(int i, bool forzar) {
    print::PrinterObject& p = print::Printer();
    // Entries count from 1. One out of range answers true so that the caller passes over it; false
    // would make it start a page for nothing.
    if (i < 1 || i > Num_Obra_Impresion || i >= Obra_Impresion.size()) return true;
    const Basico::Linea_Obra& l = Obra_Impresion.at(i);
    const double B = Imp_Fondo_Lineas();
    const double L = Imp_Num("txtLinIniX"), R = L + Imp_Num("txtLinAncho");
    const double nombreAncho = Imp_Num("txtCodAncho") + Imp_Num("txtConceptoAncho");
    const double can = Imp_Num("txtCantidadAncho"), imp = Imp_Num("txtImporteAncho"),
                 dto = Imp_Num("txtDescuentoAncho");
    const double xQ = L + nombreAncho, xP = xQ + can, xD = xP + imp;

    // The fit test counts lines of the font the name prints in.
    Imp_Letra(kTablasLineas, QStringLiteral("Concepto"));
    const double ys = p.CurrentY();
    p.Print();
    const double h = p.CurrentY() - ys;
    QString nombre = l.Nombre;
    // Room for the subtotal below the last labour line, kept only when that subtotal can print.
    const int reservadas = (i == Num_Obra_Impresion && Imp_Total_MObra() != Imp_Base()) ? 3 : 0;
    const int n = reservadas + Basico::Cuenta_Lineas_Memo(nombre, nombreAncho - 0.2, L + 0.1);
    // The same strict limit as for articles: a line that would end exactly at the bottom is
    // refused. When forced, the name is cut to the lines that fit less the reserved ones, but to
    // no fewer than one.
    if (ys + h + n * h >= B) {
        if (!forzar) return false;
        nombre = TablasRecorta(nombre, nombreAncho - 0.2, L + 0.1, std::max(1, TablasCaben(ys, h, B) - reservadas));
    }

    p.SetCurrentX(L + 0.1);
    p.SetCurrentY(ys);
    int lineas = 0;
    Basico::Imprime_Memo_Justificado(nombre, nombreAncho - 0.2, L + 0.1, lineas);
    Imp_Letra(kTablasLineas, QStringLiteral("Cantidad"));
    // The end of the name is read before the figures go back up to ys, since the next line starts
    // below it.
    const double ye = p.CurrentY();
    if (l.Horas != 0) TablasDerecha(TablasGeneral(l.Horas), xQ, can, ys);
    Imp_Letra(kTablasLineas, QStringLiteral("Importe"));
    // Without prices, or with a zero, a blank prints in place of the figure. The hours above do
    // not depend on the price setting.
    TablasDerecha(l.Precio != 0 && impPrecios_ ? Basico::Formato_Moneda(l.Precio) : QStringLiteral(" "), xP, imp, ys);
    Imp_Letra(kTablasLineas, QStringLiteral("Descuento"));
    TablasDerecha(l.Dto != 0 && impPrecios_ ? TablasGeneral(l.Dto) : QStringLiteral(" "), xD, dto, ys);
    Imp_Letra(kTablasLineas, QStringLiteral("Total"));
    const QString total = l.Total != 0 && impPrecios_ ? Basico::Formato_Moneda(l.Total) : QStringLiteral(" ");
    TablasDerecha(total, xD + dto, R - xD - dto, ys);
    p.SetCurrentY(ye + Imp_Num("txtSep"));
    return true;
}
