// The stock movements of an article: the window, the walk over the yearly
// files (each opened once), the two grids with their totals and the
// printout.

#include "flows/search/frmMovArt.h"

#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "flows/search/Impresora.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "common/MonedaActiva.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

// Lists the stock movements of one article between two dates, with sign 1 in the upper grid and
// sign -1 in the lower, and prints both. Entrar lays the form out and sets a default period;
// Busca_Movimientos then checks the input, has Movimientos read the yearly databases into one
// list, and passes that list twice to Llena_Grid, once for each sign. Formatea_Grids has to run
// before a search, since it creates the columns that Llena_Grid writes to. Printing reads the
// grids and the total labels, not the databases, so it shows the last search. Searching and
// printing share boBuscando, and neither starts while it is set.
GARVENDO_FORM_IMPL(FrmMovArt, frmMovArt)

namespace {

struct MovArtTipo {
    // Completes the table names: "Alb" leads to DetAlb for the lines and GralAlb for the headers.
    const char* kind;
    const char* documento;
    // The sign that picks the grid, 1 for the upper one and -1 for the lower; the quantity itself
    // is not negated.
    int e_s;
};
// The kinds walked, in order.
constexpr MovArtTipo kMovArtTipos[] = {{"Alb", "Albarán", 1},      {"Reps", "Reparación", 1}, {"Fact", "Factura", 1},
                                       {"ACompra", "Albarán", -1}, {"Compras", "Factura", -1}};

// Amounts with the article decimals of currency 1, read once.
struct MovArtFormato {
    // Stays false when the decimals can't be read; amounts then show as empty text and Redondea
    // gives the value back unrounded.
    bool ok = false;
    int decimales = 0;
    MovArtFormato() {
        Basico::Formato_Moneda(0);   // lets the currency window check money.jpg
        QString d;
        ok = monedas::Lee_Decimales(QStringLiteral("1"), false, d);
        if (ok) decimales = monedas::Decimales(d);
        // The outcome is already kept in ok, so an error left by the read is dropped here.
        db::Err::Clear();
    }
    QString Texto(double v) const { return ok ? monedas::Formatea(v, decimales) : QString(); }
    // The value as it is shown (what the list adds up).
    double Redondea(double v) const { return ok ? Basico::Val(Texto(v)) : v; }
};

}  // namespace

FrmMovArt::FrmMovArt() : ui::Form(QStringLiteral("frmMovArt"), true) {}

// ------------------------------------------------------------------ building

void FrmMovArt::Build(QWidget* top) {
    SetCaption(QStringLiteral("Movimientos de artículos"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto* resalte = Basico::Filtro_Resalte(top);

    pctFrameSup = new QWidget(top);
    pctFrameSup->setObjectName(QStringLiteral("pctFrameSup"));
    ui::Place(pctFrameSup, 1080, 120, 9375, 1575);
    // Sets the label 30 twips below the top given, so that its text lines up with the box beside
    // it.
    auto etiqueta = [&](QWidget* padre, const QString& texto, QWidget* caja, int left, int topT, int width) {
        auto* l = Basico::Etiqueta_Busqueda(padre, texto, caja, letra);
        ui::Place(l, left, topT + 30, width, 300);
        return l;
    };
    // A framed label that serves as a button; QLabel has no clicked signal, so the action is
    // attached further down with ui::OnClick.
    auto fecha = [&](const QString& nombre, int left, int topT) {
        auto* p = new QLabel(QStringLiteral("..."), pctFrameSup);
        p->setObjectName(nombre);
        p->setToolTip(QStringLiteral("Insertar Fecha"));
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        ui::Place(p, left, topT, 330, 315);
        return p;
    };
    txtFechaIni = Basico::Casilla_Busqueda(pctFrameSup, QStringLiteral("txtFechaIni"), resalte);
    ui::Place(txtFechaIni, 1320, 120, 1200, 315);
    etiqueta(pctFrameSup, QStringLiteral("Fecha Inicial:"), txtFechaIni, 60, 120, 1240);
    auto* Picture6 = fecha(QStringLiteral("Picture6"), 2550, 120);
    txtFechaFin = Basico::Casilla_Busqueda(pctFrameSup, QStringLiteral("txtFechaFin"), resalte);
    ui::Place(txtFechaFin, 4320, 120, 1200, 315);
    etiqueta(pctFrameSup, QStringLiteral("Fecha Final:"), txtFechaFin, 3120, 120, 1180);
    auto* Picture1 = fecha(QStringLiteral("Picture1"), 5550, 120);
    cmbConcepto = Basico::Combo_Busqueda(pctFrameSup, QStringLiteral("cmbConcepto"), resalte);
    cmbConcepto->setMaxVisibleItems(20);
    ui::Place(cmbConcepto, 1320, 600, 5400, 315);
    etiqueta(pctFrameSup, QStringLiteral("Co&ncepto:"), cmbConcepto, 60, 600, 1240);
    auto* Command5 = new QPushButton(QStringLiteral("..."), pctFrameSup);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral("Localizar Artículos"));
    // Without focus of its own the button leaves the cursor where it was, and for the same reason
    // it is missing from the tab order below.
    Command5->setFocusPolicy(Qt::NoFocus);
    ui::Place(Command5, 6780, 600, 420, 315);
    auto* Command1 = new QPushButton(QStringLiteral("&Buscar"), pctFrameSup);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(letra);
    Command1->setToolTip(QStringLiteral("Buscar los movimientos (Intro)"));
    ui::Place(Command1, 7560, 120, 1680, 795);

    lblSalidas = new QLabel(QStringLiteral("&Salidas:"), top);
    lblSalidas->setFont(letra);
    ui::Place(lblSalidas, 120, 1680, 1215, 255);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    // With a buddy set, the label's Alt+S shortcut moves the focus to the grid.
    lblSalidas->setBuddy(Grid);
    // Gets no place here, nor does its grid: their position depends on the window's height and is
    // worked out in Formatea_Grids.
    lblEntradas = new QLabel(QStringLiteral("&Entradas:"), top);
    lblEntradas->setFont(letra);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->SetSelectionMode(ui::flexSelectionByRow);
    lblEntradas->setBuddy(Grid2);
    // Index 0 to 3 means units, base, tax and amount. Llena_Grid, Formatea_Grids and the printout
    // rely on this same order.
    static const char* const nombres[] = {"lblTCantidad", "lblTBase", "lblTIva", "lblTImporte"};
    for (int i = 0; i < 4; ++i)
        for (QLabel** fila : {totalesSalidas_, totalesEntradas_}) {
            auto* l = new QLabel(top);
            l->setObjectName(QString::fromLatin1(nombres[i]) + (fila == totalesSalidas_ ? QStringLiteral("_0")
                                                                                         : QStringLiteral("_1")));
            l->setFont(letra);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            fila[i] = l;
        }

    pctFrameInf = new QWidget(top);
    pctFrameInf->setObjectName(QStringLiteral("pctFrameInf"));
    auto* Command6 = new QPushButton(QStringLiteral("Imprimir"), pctFrameInf);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setFont(letra);
    ui::Place(Command6, 0, 0, 1500, 515);
    auto* Command2 = new QPushButton(QStringLiteral("Salir (Esc)"), pctFrameInf);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(letra);
    ui::Place(Command2, 1560, 0, 1500, 515);

    // Passing top as the context makes Qt drop these connections when top is destroyed, so no
    // lambda runs on widgets that are gone.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Busca_Movimientos(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Imprime_Movimientos(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [] { frmLocArts().Entrar(QStringLiteral("Concepto"), 3); });
    // The calendar's answer replaces the text as it comes; a text that can't be read as a date is
    // put right only when the search starts.
    ui::OnClick(Picture6, [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    ui::OnClick(Picture1, [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
    // Each call links one pair, so the pairs have to be chained from first to last to give a
    // single order.
    const QList<QWidget*> orden = {txtFechaIni, txtFechaFin, cmbConcepto, Command1, Grid, Grid2, Command6, Command2};
    for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
    SetSize(11925, 6840);
}

// ------------------------------------------------------------------ opening and layout

void FrmMovArt::Entrar() {
    // Called for its effect alone. The fields used below are created in Build, so nothing goes on
    // unless the form is loaded.
    Widget();
    if (!IsLoaded()) return;
    Basico::Centra_Formulario(*this);
    Formatea_Grids();
    // The default period runs from the first of the current month to today: on 15 March the boxes
    // hold 01/03 and 15/03 of this year.
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(QStringLiteral("01/") + hoy.toString(QStringLiteral("MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    Rellena_Conceptos();
    Show();
    if (IsLoaded()) cmbConcepto->setFocus();
}

// Both grids share the room between the top panel and the bottom one; the
// totals sit under their columns.
void FrmMovArt::Formatea_Grids() {
    // Everything below is reckoned in twips, so the widget's pixel sizes are converted first.
    const int ancho = ui::toTwips(Widget()->width());
    const int alto = ui::toTwips(Widget()->height());
    // The panel's 3060 is two buttons of 1500 and the gap of 60 between them. It keeps 150 from
    // the right and bottom edges, and its position never goes negative.
    ui::Place(pctFrameInf, std::max(0, ancho - 3060 - 150), std::max(0, alto - 515 - 150), 3060, 515);
    // Height of each grid: what is left after the bottom panel, the 1920 above the first grid, two
    // rows of totals, the second label and 60 to spare, cut in half. A height of 6840 leaves 3190,
    // so 1595 for each; the floor is 1200.
    const int hueco = std::max(1200, (alto - 515 - 150 - 1920 - 2 * 375 - 255 - 60) / 2);
    const int anchoGrid = std::max(6000, ancho - 300);
    ui::Place(Grid, 120, 1920, anchoGrid, hueco);
    const int totales1 = 1920 + hueco;
    ui::Place(lblEntradas, 120, totales1 + 375, 1215, 255);
    const int top2 = totales1 + 375 + 255;
    ui::Place(Grid2, 120, top2, anchoGrid, hueco);
    const int totales2 = top2 + hueco;
    const char* const titulos[] = {"", "Documento:", "Número:", "Fecha:", "Cliente:", "Uds.", "Base:", "Iva:", "Importe:", ""};
    int anchos[] = {300, 1200, 1200, 1800, 0, 1300, 1000, 1000, 1300, 0};
    anchos[4] = anchoGrid - 8400 > 2750 ? anchoGrid - 9400 : 2750;
    for (ui::Grid* g : {Grid, Grid2}) {
        // A single row leaves just the headings, so laying the grids out also empties them. Column
        // 0 is the fixed margin, 1 to 8 hold data, and 9 has no width.
        g->SetRows(1);
        g->SetCols(10);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        for (int c = 0; c < 10; ++c) {
            g->SetColWidth(c, anchos[c]);
            g->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        }
        for (int c = 5; c <= 8; ++c) g->SetColAlignment(c, ui::flexAlignRightCenter);
    }
    // Each total under its column.
    int x = 120;
    // The width goes to pixels and back so that it carries the same rounding as the drawn column.
    // Adding the raw twips would let the totals drift away from their columns.
    for (int c = 0; c < 5; ++c) x += ui::toTwips(ui::twips(anchos[c]));
    for (int i = 0; i < 4; ++i) {
        // Total i belongs to column 5 + i, from the units in column 5 to the amount in column 8.
        const int w = anchos[5 + i];
        ui::Place(totalesSalidas_[i], x, totales1, w, 375);
        ui::Place(totalesEntradas_[i], x, totales2, w, 375);
        x += ui::toTwips(ui::twips(w));
    }
}

void FrmMovArt::Rellena_Conceptos() {
    cmbConcepto->clear();
    cmbConcepto->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Concepto FROM Arts ORDER BY Concepto")));
    // Qt selects the first item when items are added to an empty combo. Clearing the text leaves
    // no article chosen, which Busca_Movimientos then asks for.
    cmbConcepto->setEditText(QString());
}

// ------------------------------------------------------------------ the search

QList<FrmMovArt::Movimiento> FrmMovArt::Movimientos(const QString& concepto, const QDate& desde, const QDate& hasta,
                                                    const QString& moneda) {
    // Invalid dates or years in the wrong order give an empty list. Dates reversed within one year
    // pass this test, but the query's conditions then match no line.
    QList<Movimiento> out;
    if (!desde.isValid() || !hasta.isValid() || desde.year() > hasta.year()) return out;
    // The column name goes into the SQL text, so it is picked from two fixed names and the
    // parameter is never inserted; anything other than "2" means TotalMon1.
    const QString total = moneda == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
    const MovArtFormato fmt;
    for (const yearly::File& ano : yearly::Existing(desde.year(), hasta.year())) {
        db::Database base = db::Database::Open(ano.path);
        // A year whose file doesn't open is left out without a message, and the walk goes on with
        // the next.
        if (!base.IsOpen()) continue;
        // The year before, for the invoices made from its delivery notes or repair orders.
        std::unique_ptr<db::Database> anterior;
        // Remembers that the previous year was looked for, even if it has no file, so the disk is
        // not asked again for each invoice.
        bool anteriorBuscado = false;
        // Tells whether an invoice came from documents that already count as movements. Their
        // Envio holds the kind and number joined, such as "Fact125". A "Fact" is looked for in
        // GralAlb and GralReps, a "Compras" in GralACompra.
        auto pasado = [&](const QString& kind, long numero) {
            const QString envio = kind + QString::number(numero);
            const QStringList origenes = kind == QLatin1String("Fact")
                                             ? QStringList{QStringLiteral("GralAlb"), QStringLiteral("GralReps")}
                                             : QStringList{QStringLiteral("GralACompra")};
            if (!anteriorBuscado) {
                anteriorBuscado = true;
                // Opened only when the first invoice needs it, and even if that year lies before
                // the period, since a January invoice may come from a December note.
                const QString ruta = Basico::Ruta_Fichero(yearly::FileName(ano.year - 1));
                if (files::Exists(ruta)) anterior = std::make_unique<db::Database>(db::Database::Open(ruta));
            }
            // This year's file is asked first; the second pointer is null when there is no earlier
            // file.
            for (db::Database* b : {&base, anterior.get()}) {
                if (!b || !b->IsOpen()) continue;
                for (const QString& tabla : origenes) {
                    const QVariant n = b->Scalar(QStringLiteral("SELECT Count(*) FROM ") + tabla +
                                                     QStringLiteral(" WHERE Envio = ?"),
                                                 {envio});
                    // One match is enough. A query that gives no value converts to 0, so the
                    // invoice is then kept as a movement of its own.
                    if (n.toLongLong() > 0) return true;
                }
            }
            return false;
        };
        for (const MovArtTipo& t : kMovArtTipos) {
            const QString kind = QLatin1String(t.kind);
            // The lines of the concept through its index, each with its own
            // document's header (number and the line's series), in the period.
            const QString sql =
                QStringLiteral("SELECT d.Numero, d.Cantidad, d.%1, g.Fecha, g.Cliente, g.Iva FROM Det%2 AS d "
                               "INNER JOIN Gral%2 AS g ON g.Numero = d.Numero AND g.Serie = d.Serie "
                               "WHERE d.Concepto = ? AND g.Fecha >= ? AND g.Fecha < ?")
                    .arg(total, kind);
            // The end is the day after, compared with "<", so entries on the last day count even
            // if they carry a time: up to the 31st means before the 1st.
            db::Recordset rs = base.OpenRecordset(sql, {concepto, desde, hasta.addDays(1)});
            // Answers by number for this kind, so an invoice with several lines of the article is
            // looked up once.
            QHash<long, bool> pasados;
            // If the query didn't open, the kind adds nothing and the next one is tried.
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const long numero = long(rs.FieldLong(0));
                // Lines of an invoice made from a note or repair order are skipped, because the
                // goods were already moved by that document and would count twice.
                if (kind == QLatin1String("Fact") || kind == QLatin1String("Compras")) {
                    auto it = pasados.find(numero);
                    if (it == pasados.end()) it = pasados.insert(numero, pasado(kind, numero));
                    if (it.value()) continue;
                }
                Movimiento m;
                m.documento = QString::fromUtf8(t.documento);
                m.e_s = t.e_s;
                m.numero = numero;
                m.fecha = rs.Field(3).toDate();
                m.cliente = rs.FieldText(4);
                m.cantidad = Basico::Val(rs.FieldText(1));
                const double b = Basico::Val(rs.FieldText(2));
                const double r = rs.FieldDouble(5);
                // The three amounts are each rounded from the unrounded base, so they may not add
                // up to the last decimal. With two decimals, 10.014 at 21% gives 10.01, 2.10 and
                // 12.12.
                m.base = fmt.Redondea(b);
                m.iva = fmt.Redondea(b * r * 0.01);
                m.importe = fmt.Redondea((1 + 0.01 * r) * b);
                out << m;
            }
            rs.Close();
        }
        if (anterior) anterior->Close();
        base.Close();
    }
    // Errors left by files or queries that failed are dropped, so they don't linger after the
    // search.
    db::Err::Clear();
    // The list arrives in blocks by year and kind. A stable sort puts it in date order and keeps
    // the order of kMovArtTipos within a day, so delivery notes come before invoices.
    std::stable_sort(out.begin(), out.end(), [](const Movimiento& a, const Movimiento& b) { return a.fecha < b.fecha; });
    return out;
}

void FrmMovArt::Busca_Movimientos() {
    if (!IsLoaded() || boBuscando) return;
    if (cmbConcepto->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Se ha de seleccionar un artículo."), ui::vbExclamation, QStringLiteral("Atención"));
        // The form may have been closed while the message was open.
        if (IsLoaded()) cmbConcepto->setFocus();
        return;
    }
    // Holds back a second search or a print until it is cleared at the end; there is no return in
    // between, and one added there would leave the form blocked.
    boBuscando = true;
    ui::WaitCursor espera;
    const QDate hoy = QDate::currentDate();
    int y, m, d;
    // An unreadable date is replaced by its default and shown in the box, not refused, so the user
    // sees the period that was really searched.
    if (!Basico::ParseDate(txtFechaIni->text(), y, m, d))
        txtFechaIni->setText(QStringLiteral("01/") + hoy.toString(QStringLiteral("MM/yyyy")));
    if (!Basico::ParseDate(txtFechaFin->text(), y, m, d)) txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    // Both boxes now hold readable dates. The variables y, m and d are shared, so desde has to be
    // built before the second box is parsed.
    Basico::ParseDate(txtFechaIni->text(), y, m, d);
    const QDate desde(y, m, d);
    Basico::ParseDate(txtFechaFin->text(), y, m, d);
    const QDate hasta(y, m, d);
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    const QList<Movimiento> filas = Movimientos(cmbConcepto->currentText(), desde, hasta, moneda);
    Llena_Grid(Grid, filas, 1, totalesSalidas_);
    Llena_Grid(Grid2, filas, -1, totalesEntradas_);
    boBuscando = false;
}

void FrmMovArt::Llena_Grid(ui::Grid* grid, const QList<Movimiento>& filas, int e_s, QLabel* const* totales) {
    const MovArtFormato fmt;
    grid->SetRedraw(false);
    // Back to the heading row alone, which drops the rows of the previous search.
    grid->SetRows(1);
    double uds = 0, base = 0, iva = 0, importe = 0;
    int n = 0;
    for (const Movimiento& m : filas) {
        if (m.e_s != e_s) continue;
        ++n;
        // Row 0 holds the headings, so the nth movement needs n + 1 rows.
        grid->SetRows(n + 1);
        const QString celdas[] = {m.documento, QString::number(m.numero), m.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                  m.cliente, Basico::Numero_SQL(m.cantidad), fmt.Texto(m.base), fmt.Texto(m.iva),
                                  fmt.Texto(m.importe)};
        for (int c = 0; c < 8; ++c) grid->SetTextMatrix(n, c + 1, celdas[c]);
        uds += m.cantidad;
        // The amounts were rounded in Movimientos, so the total matches the rows on screen: three
        // lines of 0.333 show 0.33 each and add up to 0.99, not 1.00.
        base += m.base;
        iva += m.iva;
        importe += m.importe;
    }
    grid->SetRedraw(true);
    // Puts the current cell in the column without width, where it can't be seen.
    grid->SetCol(9);
    // No rows: the totals are empty.
    totales[0]->setText(n ? Basico::Numero_SQL(uds) : QString());
    totales[1]->setText(n ? fmt.Texto(base) : QString());
    totales[2]->setText(n ? fmt.Texto(iva) : QString());
    totales[3]->setText(n ? fmt.Texto(importe) : QString());
}

// ------------------------------------------------------------------ print

void FrmMovArt::Imprime_Movimientos() {
    if (!IsLoaded() || boBuscando) return;
    boBuscando = true;
    // The selected rows are noted before printing and set again afterwards.
    const int fila1 = Grid->Row();
    const int fila2 = Grid2->Row();
    busquedas::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    if (IsLoaded()) {
        int pagina = 1;
        // Ends without a number because the page changes as the grids print; only the first page's
        // number is added here.
        const QString titulo = QStringLiteral("Garvendo - ") + Caption() + QStringLiteral(" - Pág. ");
        Basico::Empieza_Listado({Grid, Grid2}, titulo + QString::number(pagina));
        Imprime_Filtros();
        // Prints the four totals on one line, taken from the labels so that paper and screen
        // agree. Print moves down after each text, so the height is noted once and set again for
        // each piece.
        auto totalesLinea = [&](QLabel* const* t) {
            p.Print();
            p.SetFontBold(true);
            const double y = p.CurrentY();
            const double ancho = p.ScaleWidth();
            auto pon = [&](double x, const QString& texto) {
                p.SetCurrentY(y);
                p.SetCurrentX(x);
                p.Print(texto);
            };
            pon(300, QStringLiteral("Total unidades: ") + t[0]->text());
            pon(ancho / 4, QStringLiteral("Total bases: ") + t[1]->text());
            pon(ancho / 2, QStringLiteral("Total Ivas: ") + t[2]->text());
            const QString importes = QStringLiteral("Total importes: ") + t[3]->text();
            // Ends 300 twips before the right edge: with a width of 11000 and a text of 2500 it
            // starts at 8200.
            pon(ancho - p.TextWidth(importes) - 300, importes);
        };
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        if (IsLoaded()) totalesLinea(totalesSalidas_);
        p.Print();
        p.Print();
        if (IsLoaded()) Basico::Imprime_Grid(pagina, *Grid2, titulo);
        if (IsLoaded()) totalesLinea(totalesEntradas_);
        if (IsLoaded()) {
            for (auto [g, f] : {std::pair{Grid, fila1}, std::pair{Grid2, fila2}}) {
                // Row 0 is the heading, and a row beyond the end no longer exists, so neither is
                // set again.
                if (f > 0 && f < g->Rows()) g->SetRow(f);
                // From the last column back to column 1, so the whole row shows as selected.
                g->SetCol(g->Cols() - 1);
                g->SetColSel(1);
            }
        }
    }
    // Runs even if the form was closed on the way, so the print job is brought to its end. A
    // failure that brings no error text gives no message.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
    boBuscando = false;
}

void FrmMovArt::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    p.Print();
    const double y = p.CurrentY();
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicial: "), txtFechaIni->text(), 1000, y);
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Final: "), txtFechaFin->text(), 6000, y);
    // Returns to the line of the dates before moving down, so the spacing below doesn't depend on
    // where the last value left the cursor.
    p.SetCurrentY(y);
    p.Print();
    p.Print();
    if (!cmbConcepto->currentText().isEmpty()) {
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Concepto: "), cmbConcepto->currentText(), 1000, p.CurrentY());
    }
    p.Print();
    p.Print();
    // Leaves bold on for whatever is printed next.
    p.SetFontBold(true);
}

// ------------------------------------------------------------------ keys

bool FrmMovArt::KeyPress(int key, Qt::KeyboardModifiers) {
    // Only notes the key; the action waits for KeyUp. Returning true for Escape and Enter marks
    // them as handled here.
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Acts only on a key that KeyPress armed, so the release of an Enter pressed in another window,
// such as a message box, is not meant to start a search.
bool FrmMovArt::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Busca_Movimientos();
        return true;
    }
    return false;
}
