/*
 * Lets the clerk edit a list of labour lines in a modal window, working on a copy in the grid.
 * Load fills the grid from Basico::Lineas_Obra, and only Acepta_Mano_Obra writes it back, so
 * leaving any other way keeps the shared list as it was. The boxes above the grid form an entry
 * row: Introduce_Linea adds their contents as a new line, or overwrites the line that
 * iFila_Modificar names. The last grid row is kept blank for the next line, and the loops over
 * lines stop before it. InsObraFiltro recalculates the figures as the focus leaves each box.
 */
#include "workshop/frmInsObra.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Sesion.h"
#include "common/MonedaActiva.h"
#include "documents/Basico_Documento.h"
#include "documents/frmGestLinea.h"
#include "documents/frmLCon.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmImpuestos.h"
#include "settings/frmMonedas.h"
#include "workshop/ManoObra_Principal.h"
#include "workshop/frmLocMObraUn.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

GARVENDO_FORM_IMPL(FrmInsObra, frmInsObra)

namespace {

QString InsObraVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }
QString InsObraArticulo(double v) { return frmMonedas().Formato_Moneda_Articulo(Basico::Moneda_Activa, v); }
// One rate, one text: rates are matched as numbers, written in "." form.
QString InsObraTasa(const QString& texto) { return Basico::Numero_SQL(Basico::ParseAmount(texto)); }
// Written in the same form as the items of cmbTasa, so Rellena_Tasas can find the default by
// comparing texts.
QString InsObraTasaDefecto() { return Basico::Numero_SQL(frmImpuestos().Devuelve_Tasa_Defecto()); }

// A line amount as the line keeps it: rounded to the line-amount decimals of
// the active currency (as it is shown and printed).
double InsObraGuardado(double v) {
    // When the formatter gives no text the amount is returned unrounded, so a computation can
    // still go on.
    const QString t = InsObraArticulo(v);
    db::Err::Clear();
    return t.isEmpty() ? v : Basico::Val(t);
}

// The value of an entry box for a computation: true with it (blank is 0)
// when the box holds an amount that can be kept; false for a text that is
// no amount, from which nothing is computed.
bool InsObraCifra(const QLineEdit* caja, double& valor) {
    // A missing box counts as a blank one: the value is 0 and the answer true.
    valor = 0;
    if (!caja) return true;
    const Basico::Lectura_Importe l = Basico::Lee_Importe(caja->text(), valor);
    return l == Basico::Lectura_Importe::Valido || l == Basico::Lectura_Importe::Vacio;
}

// The smallest size the remembered one may have (twips).
constexpr double kInsObraAnchoMinimo = 6000;
constexpr double kInsObraAltoMinimo = 3600;

}  // namespace

// Focus and resize events of the window's controls.
class InsObraFiltro : public QObject {
public:
    // The filter is a child of the window's widget and goes with it; the form is only pointed to,
    // not owned.
    InsObraFiltro(FrmInsObra* form, QObject* parent) : QObject(parent), form_(form) {}
    // Nearly everything returns false, so the controls still handle their own events. Only the
    // arrow keys in the technician box are consumed, because the combo would otherwise move as
    // well.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        FrmInsObra& f = *form_;
        if (ev->type() == QEvent::Resize && obj == f.Widget()) {
            f.Coloca_Controles();
            return false;
        }
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        if (ev->type() == QEvent::FocusIn) {
            Basico::Resalta_Control(w);   // pale yellow, the whole text selected
        } else if (ev->type() == QEvent::FocusOut) {
            if (w == f.cmbNombre) {
                // A long name typed goes to its window first; the lookup
                // follows when the focus leaves the box from there.
                if (!f.vigiaNombre_ || !f.vigiaNombre_->Al_Salir(static_cast<QFocusEvent*>(ev)->reason()))
                    f.Busca_Mano_Obra();
            } else if (w == f.txtUds || w == f.txtPrecio || w == f.txtDto) {
                // The figures are linked both ways: leaving hours, price or discount works out the
                // total, and leaving the total works back to the price.
                f.Calcula_Total_Linea();
                Basico::Quita_Resalte(w);
            } else if (w == f.txtTotal_Linea) {
                f.Calcula_Precio_Linea();
                Basico::Quita_Resalte(w);
            } else if (w == f.cmbTecnico) {
                Basico::Quita_Resalte(w);
            }
        } else if (ev->type() == QEvent::KeyPress && w == f.cmbTecnico) {
            auto* k = static_cast<QKeyEvent*>(ev);
            // Alt with an arrow is left to Qt, which opens the drop-down list with it.
            if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && !(k->modifiers() & Qt::AltModifier)) {
                f.Mueve_Tecnico(k->key() == Qt::Key_Down ? 1 : -1);
                return true;
            }
        }
        return false;
    }
private:
    FrmInsObra* form_;
};

FrmInsObra::FrmInsObra() : ui::Form(QStringLiteral("frmInsObra"), false) {}

// ------------------------------------------------------------------ building

void FrmInsObra::Build(QWidget* top) {
    SetCaption(QStringLiteral("Insertar Mano de Obra"));
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, top);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto edit = [&](const char* name, const QString& text = QString()) {
        auto* e = new QLineEdit(text, top);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto combo = [&](const char* name, bool editable) {
        auto* c = new QComboBox(top);
        c->setObjectName(QLatin1String(name));
        if (editable) ui::HazEditable(c);
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto button = [&](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        // A click on such a button leaves the focus in the box being filled in, so the calculation
        // tied to leaving that box does not run. Picture3 changes this policy below, and
        // Acepta_Mano_Obra does the calculation itself.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmbNombre = combo("cmbNombre", true);
    cmbTecnico = combo("cmbTecnico", true);
    txtUds = edit("txtUds", QStringLiteral("1"));
    txtPrecio = edit("txtPrecio");
    txtDto = edit("txtDto");
    txtTotal_Linea = edit("txtTotal_Linea");
    cmbTasa = combo("cmbTasa", false);
    Label7 = label("Label7", QStringLiteral("&Mano de Obra"));
    Label1 = label("Label1", QStringLiteral("&Técnico"));
    Label8 = label("Label8", QStringLiteral("&Horas"));
    Label9 = label("Label9", QStringLiteral("&Prec. Hora"));
    Label11 = label("Label11", QStringLiteral("%Dto"));
    Label12 = label("Label12", QStringLiteral("&Total"));
    Label27 = label("Label27", QStringLiteral("%Iva"));
    Label7->setBuddy(cmbNombre);
    Label1->setBuddy(cmbTecnico);
    Label8->setBuddy(txtUds);
    Label9->setBuddy(txtPrecio);
    Label12->setBuddy(txtTotal_Linea);
    Picture3 = button("Picture3", QStringLiteral("+"), QStringLiteral("Introducir la línea"));
    // Pressing it takes the focus, so the box left works out its total or
    // looks its labour type up before the line goes in.
    Picture3->setFocusPolicy(Qt::ClickFocus);
    Command5 = button("Command5", QStringLiteral("..."), QStringLiteral("Localizar Artículos"));

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Blue lines in the grids' font; the entry row's cell in the focus
    // colour only while the grid has the focus (it takes none: the entry
    // boxes above it have it).
    QPalette colores = Grid->palette();
    colores.setColor(QPalette::Text, ui::VbColor(0xFF0000));
    colores.setColor(QPalette::Highlight, ui::VbColor(0x80FFFF));
    colores.setColor(QPalette::HighlightedText, Qt::black);
    Grid->setPalette(colores);
    Grid->setFocusPolicy(Qt::NoFocus);

    Label22 = label("Label22", QStringLiteral("T O T A L"));
    txtTotal = edit("txtTotal");
    txtTotal->setReadOnly(true);
    // The sum and the entry row's figures stand to the right, as in every
    // amount box.
    for (QLineEdit* box : {txtUds.data(), txtPrecio.data(), txtDto.data(), txtTotal_Linea.data(), txtTotal.data()})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdOk = button("cmdOk", QStringLiteral("Aceptar"), QStringLiteral("Aceptar las líneas (F6)"));
    Command7 = button("Command7", QStringLiteral("Salir"), QStringLiteral("Salir sin cambiar nada (Esc)"));

    auto* filtro = new InsObraFiltro(this, top);
    top->installEventFilter(filtro);
    // The rate combo is left out: choosing a rate changes no figure of the line.
    for (QWidget* w : {static_cast<QWidget*>(cmbNombre), static_cast<QWidget*>(cmbTecnico),
                       static_cast<QWidget*>(txtUds), static_cast<QWidget*>(txtPrecio), static_cast<QWidget*>(txtDto),
                       static_cast<QWidget*>(txtTotal_Linea), static_cast<QWidget*>(txtTotal)})
        w->installEventFilter(filtro);
    const QList<QWidget*> orden = {cmbNombre, cmbTecnico, txtUds, txtPrecio, txtDto, txtTotal_Linea, cmbTasa};
    // Tab order is set pair by pair, each call chaining one control to the next, so the list must
    // be in the order wanted.
    for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);

    // A long name the program writes opens the long-text window at once;
    // one the clerk types, on leaving the box.
    vigiaNombre_ = new LConVigia(
        cmbNombre, 30, [this] { return IsLoaded(); }, [this](const QString& t) { Nombre_Largo(t); });
    QObject::connect(Picture3, &QPushButton::clicked, top, [this] { Introduce_Linea(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] {
        frmLocMObraUn().Entrar();
        if (txtTotal_Linea) txtTotal_Linea->setFocus();
    });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Acepta_Mano_Obra(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    // A line clicked with the mouse: what to do with it. Rows made current
    // by the keys or by the window itself open nothing.
    QObject::connect(Grid, &ui::Grid::Click, top, [this] {
        // A negative MouseRow is taken as a click on no row. The blank entry row is turned away
        // later, in Acciones_Linea.
        if (Grid->MouseRow() >= 0) Acciones_Linea(Grid->Row());
    });
}

// The order matters. The rates come first, because hiding their combo changes the layout; the
// remembered size is read over the default and before it is applied; and the grid is prepared
// before the lines go in.
void FrmInsObra::Load() {
    aceptado_ = false;
    activado_ = false;
    Total_Mano_Obra = 0;
    // The default is four fifths of the main window: a width of 15000 gives 12000.
    Ancho_Ventana = std::floor(manoobra::Ancho_Principal() * 4 / 5);
    Alto_Ventana = std::floor(manoobra::Alto_Principal() * 4 / 5);
    // One side too small is enough to raise both to their fallback. A main window of 7000 x 9000
    // gives 5600 x 7200; 5600 is under the minimum, so the result is 10500 x 7200.
    if (Ancho_Ventana < kInsObraAnchoMinimo || Alto_Ventana < kInsObraAltoMinimo) {
        Ancho_Ventana = std::max(Ancho_Ventana, 10500.0);
        Alto_Ventana = std::max(Alto_Ventana, 6000.0);
    }
    Rellena_Tasas();
    Rellena_Nombres();
    Lee_Dimensiones();
    SetClientSize(int(Ancho_Ventana), int(Alto_Ventana));   // the size kept is the inside one
    Prepara_Grid();
    Muestra_Lineas();
    Basico::Centra_Formulario(*this);
    Rellena_Tecnicos();
    Pon_Tecnico(Basico::Usuario_Actual);
    // -1 means the entry row will make a new line; a row number means it will overwrite that line.
    iFila_Modificar = -1;
    Calcula_Total();
    // Columns take their widths from the boxes above them, so the controls are placed once more
    // now that everything is filled.
    Coloca_Controles();
}

void FrmInsObra::Activate() {
    // Only the first activation after a load places the focus; coming back from another window
    // leaves it where it was.
    if (activado_) return;
    activado_ = true;
    cmbTecnico->setFocus();
    QApplication::processEvents();
    // The window may have been closed while the pending events ran, so the box is tested again.
    if (cmbNombre) cmbNombre->setFocus();
}

// A window still loaded is closed first, so that Load runs again and reads the current lines. The
// answer stays false unless Acepta_Mano_Obra reaches its end.
bool FrmInsObra::Entrar() {
    if (IsLoaded()) Close();
    aceptado_ = false;
    ShowModal();
    return aceptado_;
}

// The size is saved however the window is closed, accepted or not.
void FrmInsObra::Unload() { Graba_Dimensiones(); }

// ------------------------------------------------------------------ lists

void FrmInsObra::Rellena_Tasas() {
    Label27->setText(frmImpuestos().Devuelve_Nombre_Impuesto1());
    cmbTasa->clear();
    const QString defecto = InsObraTasaDefecto();
    db::Database base = db::Database::Open(InsObraVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp"));
        // A query that fails leaves the list empty, and the choice is then hidden below.
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QString t = Basico::Numero_SQL(rs.FieldDouble(0));
            cmbTasa->addItem(t);
            if (t == defecto) cmbTasa->setCurrentIndex(cmbTasa->count() - 1);
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // With fewer than two rates there is nothing to choose, so the combo and its title are hidden.
    // A hidden combo still supplies its current text as the rate of each new line.
    const bool varias = cmbTasa->count() >= 2;
    cmbTasa->setVisible(varias);
    Label27->setVisible(varias);
}

void FrmInsObra::Rellena_Nombres() {
    cmbNombre->clear();
    db::Database base = db::Database::Open(InsObraVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM MObra ORDER BY Nombre"));
        QStringList nombres;
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (!rs.Field(0).isNull()) nombres << rs.FieldText(0);
        rs.Close();
        cmbNombre->addItems(nombres);
    }
    base.Close();
    db::Err::Clear();
    // Qt makes the first name current as the list is filled; this undoes it, so the window does
    // not open with a labour type nobody chose.
    cmbNombre->setCurrentIndex(-1);
    cmbNombre->setEditText(QString());
    Calcula_Total();
}

void FrmInsObra::Rellena_Tecnicos() {
    cmbTecnico->clear();
    // Names are counted from 1 and element 0 is skipped. Both the count and the size of the list
    // limit the loop: a count of 3 with a list of only 3 elements gives names 1 and 2.
    for (long i = 1; i <= Basico::Num_Tecnicos && i < Basico::Nombres_Tecnicos.size(); ++i)
        cmbTecnico->addItem(Basico::Nombres_Tecnicos[i]);
}

// Reads the width from the first line and the height from the second. Both are taken or neither
// is, so the window cannot open with one remembered side and one default.
void FrmInsObra::Lee_Dimensiones() {
    QStringList lineas;
    if (!files::ReadLines(Basico::Ruta_Fichero(QStringLiteral("frmInsObra.ini")), lineas) || lineas.size() < 2) return;
    // A size that is missing, no number or too small to use keeps the default.
    const QString a = lineas.at(0).trimmed(), h = lineas.at(1).trimmed();
    // Testing the first character keeps out texts such as "-500" or "abc" before they are turned
    // into numbers.
    if (a.isEmpty() || h.isEmpty() || !(a.at(0).isDigit()) || !(h.at(0).isDigit())) return;
    const double ancho = Basico::Val(a), alto = Basico::Val(h);
    // 5000 x 7000 is refused whole, because 5000 is under the minimum width. The upper limit keeps
    // a damaged file from giving an enormous window.
    if (ancho < kInsObraAnchoMinimo || alto < kInsObraAltoMinimo || ancho > 200000 || alto > 200000) return;
    Ancho_Ventana = ancho;
    Alto_Ventana = alto;
}

void FrmInsObra::Graba_Dimensiones() {
    // Sizes not yet set are not written, so the file keeps its former contents.
    if (Ancho_Ventana <= 0 || Alto_Ventana <= 0) return;
    files::WriteLines(Basico::Ruta_Fichero(QStringLiteral("frmInsObra.ini")),
                      {Basico::Numero_SQL(Ancho_Ventana), Basico::Numero_SQL(Alto_Ventana)});
}

// ------------------------------------------------------------------ grid

int FrmInsObra::Posicion_Entrada() const { return Grid ? Grid->Rows() - 1 : 0; }

// Starts with a single row, the blank entry row. There is no title row, so line n stands in row n
// - 1; the labels over the entry boxes act as headings.
void FrmInsObra::Prepara_Grid() {
    Grid->SetFixedRows(0);
    Grid->SetRows(1);
    Grid->SetCols(8);
    Grid->SetFixedCols(1);
    for (int c = 0; c < 8; ++c) Grid->SetTextMatrix(0, c, QString());
    Ajusta_Columnas();
}

// Each column copies the width of the box above it, so figures line up with where they are typed.
// It must run after the boxes are placed.
void FrmInsObra::Ajusta_Columnas() {
    Grid->SetCols(8);
    Grid->SetColAlignment(1, ui::flexAlignLeftTop);
    Grid->SetColAlignment(2, ui::flexAlignLeftTop);
    auto ancho = [](QWidget* w) { return ui::toTwips(w->width()); };
    Grid->SetColWidth(0, 300);
    Grid->SetColWidth(1, ancho(cmbNombre) + 100);
    Grid->SetColWidth(2, std::max(0, ancho(cmbTecnico) - 50));
    Grid->SetColWidth(3, ancho(txtUds));
    Grid->SetColWidth(4, ancho(txtPrecio));
    Grid->SetColWidth(5, std::max(0, ancho(txtDto) - 50));
    Grid->SetColWidth(6, ancho(txtTotal_Linea));
    // isHidden is true only when the combo itself was hidden. isVisible would not do, since it is
    // also false for each control of a window not yet shown, as during Load.
    Grid->SetColWidth(7, cmbTasa->isHidden() ? 0 : ancho(cmbTasa));
}

// Lays the window out in twips. The buttons and the sum hang from the bottom right corner, the
// entry row is built from right to left with fixed widths, and the name and technician boxes share
// what is left. It runs at load and on each resize.
void FrmInsObra::Coloca_Controles() {
    QWidget* top = Widget();
    if (!top || !Grid) return;
    const int w = ui::toTwips(top->width()), h = ui::toTwips(top->height());
    const int fila = 360, etiqueta = 285, margen = 120;
    // This comes to h - 610. A height of 6000 puts the buttons at 5390, and being 510 high they
    // end 100 above the bottom edge.
    const int abajo = h - 1210 + 600;   // the buttons' top, inside the client area
    ui::Place(Command7, w - 1920, abajo, 1590, 510);
    ui::Place(cmdOk, w - 3600, abajo, 1590, 510);
    ui::Place(txtTotal, w - 1800, abajo - 735, 1680, fila);
    ui::Place(Label22, w - 1800, abajo - 735 - etiqueta, 1680, etiqueta);
    const int gridAncho = std::max(3000, w - 465);
    // The entry row, from the right.
    const int filaTop = margen + etiqueta;
    int x = margen + gridAncho - 450;
    ui::Place(Picture3, x, filaTop, 450, fila);
    // A hidden rate combo takes no width, so the boxes to its left move right and the name box
    // gains space.
    const int tasaAncho = cmbTasa->isHidden() ? 0 : 900;
    x -= tasaAncho;
    ui::Place(cmbTasa, x, filaTop, tasaAncho, fila);
    ui::Place(Label27, x, margen, tasaAncho, etiqueta);
    struct Casilla { QWidget* caja; QWidget* titulo; int ancho; };
    const Casilla casillas[] = {{txtTotal_Linea, Label12, 1200}, {txtDto, Label11, 700}, {txtPrecio, Label9, 1200},
                                {txtUds, Label8, 800}};
    // The array goes from right to left: each box is placed against the left edge of the one
    // before.
    for (const Casilla& c : casillas) {
        x -= c.ancho;
        ui::Place(c.caja, x, filaTop, c.ancho, fila);
        ui::Place(c.titulo, x, margen, c.ancho, etiqueta);
    }
    // The name gets about 65% of the space left. With a width of 10500 and the rates shown, x is
    // 4905 here, so the name has int(4785 / 1.55) = 3087: 2727 for the box and 360 for the "..."
    // button. The technician then starts at 3207 and is 1698 wide.
    const int nombreAncho = int((x - margen) / 1.55);
    ui::Place(cmbNombre, margen, filaTop, std::max(600, nombreAncho - 360), fila);
    ui::Place(Command5, margen + std::max(600, nombreAncho - 360), filaTop, 360, fila);
    ui::Place(Label7, margen, margen, nombreAncho, etiqueta);
    const int tecnico = margen + nombreAncho;
    ui::Place(cmbTecnico, tecnico, filaTop, std::max(300, x - tecnico), fila);
    ui::Place(Label1, tecnico, margen, std::max(300, x - tecnico), etiqueta);
    const int gridTop = filaTop + fila + 60;
    // The grid fills the height between the entry row and the title of the sum. For a height of
    // 6000 that is 5390 - 735 - 285 - 825 - 60 = 3485; a very low window still gets 600.
    ui::Place(Grid, margen, gridTop, gridAncho, std::max(600, abajo - 735 - etiqueta - gridTop - 60));
    Ajusta_Columnas();
    // These are the figures Graba_Dimensiones writes when the window closes, so each resize
    // updates the remembered size.
    Ancho_Ventana = w;
    Alto_Ventana = h;
}

void FrmInsObra::Ultimas_Visibles() {
    // Leaves the last four rows in view, the entry row among them: with 10 rows the top one
    // becomes row 6.
    if (Grid->Rows() > 4) Grid->SetTopRow(Grid->Rows() - 4);
}

void FrmInsObra::Muestra_Lineas() {
    // Zero is shown as a blank cell, in plain figures and in amounts alike.
    auto cifra = [](double v) { return v == 0 ? QString() : Basico::Numero_SQL(v); };
    auto importe = [](double v) { return v == 0 ? QString() : InsObraArticulo(v); };
    // Lines are counted from 1 and rows from 0, so the first line goes to row 0. Each pass fills
    // the blank last row and then adds a new one, so the grid ends with its entry row even when
    // there are no lines.
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i) {
        const Basico::Linea_Obra& l = Basico::Lineas_Obra.at(i);
        const int r = Posicion_Entrada();
        Grid->SetTextMatrix(r, 0, QString::number(r + 1));
        Grid->SetTextMatrix(r, 1, l.Nombre);
        Grid->SetTextMatrix(r, 2, l.Tecnico);
        Grid->SetTextMatrix(r, 3, cifra(l.Horas));
        Grid->SetTextMatrix(r, 4, importe(l.Precio));
        Grid->SetTextMatrix(r, 5, cifra(l.Dto));
        Grid->SetTextMatrix(r, 6, importe(l.Total));
        Grid->SetTextMatrix(r, 7, l.Tasa);
        Ultimas_Visibles();
        Grid->SetRows(Grid->Rows() + 1);
    }
    Grid->SetRow(Posicion_Entrada());
}

void FrmInsObra::Renumera(int desde) {
    // Numbers the rows from the given one down; those above are taken to be right already. The
    // entry row carries no number, so the one it may have inherited is wiped.
    for (int r = std::max(0, desde); r < Posicion_Entrada(); ++r) Grid->SetTextMatrix(r, 0, QString::number(r + 1));
    Grid->SetTextMatrix(Posicion_Entrada(), 0, QString());
}

void FrmInsObra::Copia_Fila(int desde, int hasta) {
    // Column 0 is left out because the number belongs to the position, not to the line that stands
    // there.
    for (int c = 1; c <= 7; ++c) Grid->SetTextMatrix(hasta, c, Grid->TextMatrix(desde, c));
}

// ------------------------------------------------------------------ entry row

void FrmInsObra::Selecciona_Tasa(const QString& tasa) {
    // Both sides are put in the same form before comparing, so two ways of writing one rate match.
    // A rate not in the list leaves the present choice alone.
    const QString buscada = InsObraTasa(tasa);
    for (int i = 0; i < cmbTasa->count(); ++i)
        if (InsObraTasa(cmbTasa->itemText(i)) == buscada) cmbTasa->setCurrentIndex(i);
}

void FrmInsObra::Pon_Tecnico(const QString& nombre) {
    if (!cmbTecnico) return;
    // The search ignores case and gives -1 for a name not in the list. The text is written
    // afterwards because changing the index rewrites it; this way a technician who is no longer in
    // the list still shows.
    cmbTecnico->setCurrentIndex(cmbTecnico->findText(nombre, Qt::MatchFixedString));
    cmbTecnico->setEditText(nombre);
}

// Moves from the name standing in the box, not from the combo's index, which may not follow what
// was typed. A name not in the list goes to the first one. There is no wrapping: with three names,
// Down on the third does nothing.
void FrmInsObra::Mueve_Tecnico(int paso) {
    if (!cmbTecnico || cmbTecnico->count() == 0) return;
    const int actual = cmbTecnico->findText(cmbTecnico->currentText(), Qt::MatchFixedString);
    const int otro = actual < 0 ? 0 : actual + paso;
    if (otro < 0 || otro >= cmbTecnico->count()) return;
    cmbTecnico->setCurrentIndex(otro);
    if (QLineEdit* e = cmbTecnico->lineEdit()) e->selectAll();
}

// Returns the entry row to its starting state: one hour, the current user and the default rate. It
// does not touch iFila_Modificar, which the caller must reset.
void FrmInsObra::Limpia_Linea() {
    cmbNombre->setEditText(QString());
    Pon_Tecnico(Basico::Usuario_Actual);
    txtUds->setText(QStringLiteral("1"));
    txtPrecio->clear();
    txtDto->clear();
    txtTotal_Linea->clear();
    Selecciona_Tasa(InsObraTasaDefecto());
}

void FrmInsObra::Nombre_Largo(const QString& texto) {
    // The flag keeps the long-text window from opening twice, since writing the accepted text
    // below may set off the watcher again. It must be cleared on the way out, whether the text was
    // accepted or not.
    if (boLCon_ || texto.size() <= 30 || frmLCon().IsVisible()) return;
    boLCon_ = true;
    if (frmLCon().Entrar(texto, 2) && cmbNombre) {
        cmbNombre->setEditText(frmLCon().Texto_Aceptado);
        Basico::Quita_Resalte(cmbNombre);
        if (txtUds) txtUds->setFocus();
        // Pending focus events run first, so that the text is deselected and the cursor set after
        // them. The box is tested again because the window may have closed meanwhile.
        QApplication::processEvents();
        if (cmbNombre && cmbNombre->lineEdit()) {
            cmbNombre->lineEdit()->deselect();
            cmbNombre->lineEdit()->setCursorPosition(int(cmbNombre->currentText().size()));
        }
    }
    boLCon_ = false;
}

// Brings the hourly price and the rate of the labour type named in the box, then recalculates the
// total. It runs on leaving the box, and from Acepta_Mano_Obra when the focus is still there.
void FrmInsObra::Busca_Mano_Obra() {
    if (!cmbNombre) return;
    const QString nombre = cmbNombre->currentText();
    bool hallado = false;
    QVariant precio, tasa;
    if (!nombre.isEmpty()) {
        db::Database base = db::Database::Open(InsObraVentas());
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT PVP1Hora, PVP2Hora, ImpVenta FROM MObra WHERE Nombre = ? ORDER BY Nombre"), {nombre});
            if (rs.IsOpen() && !rs.Eof()) {
                hallado = true;
                // Currency "1" uses PVP1Hora and any other uses PVP2Hora. The values are copied
                // out here because the recordset is closed before they are used.
                precio = rs.Field(Basico::Moneda_Activa == QLatin1String("1") ? 0 : 1);
                tasa = rs.Field(2);
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
    }
    // A name in no labour type changes nothing.
    if (hallado) {
        // A type without a price leaves the price box as it is, while one without a rate gets the
        // default rate.
        if (!precio.isNull()) txtPrecio->setText(InsObraArticulo(precio.toDouble()));
        Selecciona_Tasa(tasa.isNull() ? InsObraTasaDefecto() : tasa.toString());
        Calcula_Total_Linea();
    }
    Basico::Quita_Resalte(cmbNombre);
}

void FrmInsObra::Calcula_Total_Linea() {
    if (!txtTotal_Linea) return;
    // The total comes from the price as the line keeps it ("3,335" is 3.34),
    // never from a text that is no amount.
    double horas = 0, precio = 0, dto = 0;
    if (!InsObraCifra(txtUds, horas) || !InsObraCifra(txtPrecio, precio) || !InsObraCifra(txtDto, dto)) return;
    // With two decimals, 2 hours at "3,335" and 10% discount give 2 x 3.34 x 0.9 = 6.012, shown as
    // 6.01. Using the unrounded price would give 6.003, which does not agree with the price the
    // line shows.
    const double total = horas * InsObraGuardado(precio) * (1 - dto * 0.01);
    if (std::isfinite(total)) txtTotal_Linea->setText(InsObraArticulo(total));
}

void FrmInsObra::Calcula_Precio_Linea() {
    // An empty total (the entry row just cleared) gives no price, and a price
    // box that holds no amount is left for the line's check to say so.
    if (!txtPrecio || txtTotal_Linea->text().trimmed().isEmpty()) return;
    double horas = 0, dto = 0, total = 0, precio = 0;
    if (!InsObraCifra(txtUds, horas) || !InsObraCifra(txtDto, dto) || !InsObraCifra(txtTotal_Linea, total) ||
        !InsObraCifra(txtPrecio, precio))
        return;
    // A total of 90 for 2 hours with 10% discount gives 90 / (0.9 x 2) = 50. Blank or zero hours,
    // or a discount of 100%, make the divisor 0, and the price is then left alone.
    const double divisor = (1 - dto * 0.01) * horas;
    if (divisor == 0) return;
    const double nuevo = total / divisor;
    if (!std::isfinite(nuevo)) return;
    // Only the price is rounded and rewritten; the typed total stands. With two decimals, 10 for 3
    // hours gives a price of 3.33, and the total stays 10, not 9.99.
    txtPrecio->setText(InsObraArticulo(nuevo));
}

void FrmInsObra::Introduce_Linea() {
    // The line keeps the amounts as typed: each one must read as it is stored.
    const std::pair<QLineEdit*, const char*> cifras[] = {{txtUds, "Las horas"},
                                                         {txtPrecio, "El precio"},
                                                         {txtDto, "El descuento"},
                                                         {txtTotal_Linea, "El total de la línea"}};
    // All four boxes are checked before the grid is touched, so a refused figure leaves both the
    // lines and the entry row as they were.
    for (const auto& [caja, nombre] : cifras) {
        double v = 0;
        if (caja && !Basico::Importe_Caja(caja, QString::fromUtf8(nombre), v)) return;
    }
    // A row number that no longer points to a line is treated as no row, so the entry is added at
    // the end instead of being written past the lines.
    const bool nueva = iFila_Modificar < 0 || iFila_Modificar >= Posicion_Entrada();
    const int r = nueva ? Posicion_Entrada() : iFila_Modificar;
    Grid->SetTextMatrix(r, 0, QString::number(r + 1));
    // The line shows its numbers as they are kept, as it shows them when the
    // window opens again ("3,335" typed is the price 3.34).
    auto cifra = [](const QLineEdit* caja) {
        // A blank box stays blank in the line; it does not turn into a written 0.
        double v = 0;
        InsObraCifra(caja, v);
        return caja->text().trimmed().isEmpty() ? QString() : Basico::Numero_SQL(v);
    };
    auto importe = [](const QLineEdit* caja) {
        double v = 0;
        InsObraCifra(caja, v);
        return caja->text().trimmed().isEmpty() ? QString() : InsObraArticulo(v);
    };
    const QString textos[] = {cmbNombre->currentText(), cmbTecnico->currentText(), cifra(txtUds), importe(txtPrecio),
                              cifra(txtDto), importe(txtTotal_Linea), cmbTasa->currentText()};
    for (int c = 1; c <= 7; ++c) Grid->SetTextMatrix(r, c, textos[c - 1]);
    Grid->SetTopRow(Grid->Rows() - 1);
    // Only a new line uses up the blank row, so only then is another added; a modified line leaves
    // the row count alone.
    if (nueva) Grid->SetRows(Grid->Rows() + 1);
    Grid->SetRow(Posicion_Entrada());
    Limpia_Linea();
    Calcula_Total();
    // When Enter in the total box led here, moving the focus sets off Calcula_Precio_Linea, which
    // does nothing because Limpia_Linea has already emptied the total.
    cmbNombre->setFocus();
    // Whatever line was being modified is finished, so the next entry is a new one.
    iFila_Modificar = -1;
}

void FrmInsObra::Calcula_Total() {
    if (!Grid || !txtTotal) return;
    double suma = 0;
    // Adds up the amounts as the grid shows them, already rounded, so the sum agrees with the
    // lines on screen. The blank entry row adds nothing.
    for (int r = 0; r < Grid->Rows(); ++r) suma += Basico::ParseAmount(Grid->TextMatrix(r, 6));
    txtTotal->setText(Basico::Texto_Importe(suma));
    // Callers rely on this side effect: after each sum the current row is the entry row again.
    Grid->SetRow(Posicion_Entrada());
}

// ------------------------------------------------------------------ line actions

void FrmInsObra::Acciones_Linea(int r) {
    // The entry row is not a line yet, so it offers no actions.
    if (r < 0 || r >= Posicion_Entrada()) return;
    Grid->SetRow(r);
    const int accion = frmGestLinea().Devuelve_Accion(*Grid);
    // A negative answer means no action. The grid is tested because the window may have gone while
    // the other one was open.
    if (accion < 0 || !Grid) return;
    // Set for every action, but only "modify" leaves it standing, by returning early; the other
    // cases reach the reset at the end.
    iFila_Modificar = r;
    switch (accion) {
    case 1:   // delete
        // Each line below moves up one row, and the blank entry row is copied over the last line.
        // With three lines, deleting row 1 copies row 2 to 1 and row 3 to 2; dropping the last row
        // then makes row 2 the entry row, whose old number is wiped.
        for (int f = r; f < Posicion_Entrada(); ++f) Copia_Fila(f + 1, f);
        Grid->SetRows(Grid->Rows() - 1);
        Grid->SetTextMatrix(Posicion_Entrada(), 0, QString());
        for (int c = 1; c <= 7; ++c) Grid->SetTextMatrix(Posicion_Entrada(), c, QString());
        Calcula_Total();
        break;
    case 2:   // modify through the entry row
        // The line stays in the grid while it is edited. Introduce_Linea overwrites it later, so
        // until then the sum still counts its old amount.
        cmbNombre->setEditText(Grid->TextMatrix(r, 1));
        Pon_Tecnico(Grid->TextMatrix(r, 2));
        txtUds->setText(Grid->TextMatrix(r, 3));
        txtPrecio->setText(Grid->TextMatrix(r, 4));
        txtDto->setText(Grid->TextMatrix(r, 5));
        txtTotal_Linea->setText(Grid->TextMatrix(r, 6));
        Basico::Selecciona_Elemento(cmbTasa, Grid->TextMatrix(r, 7));
        return;
    case 3:   // up
    case 4: { // down
        // Moving a line swaps the texts of two neighbours and leaves the numbers in place. The
        // first line cannot go up nor the last one down, as that would swap with the entry row.
        // The sum does not change.
        const int otra = accion == 3 ? r - 1 : r + 1;
        if (otra >= 0 && otra < Posicion_Entrada()) {
            for (int c = 1; c <= 7; ++c) {
                const QString t = Grid->TextMatrix(r, c);
                Grid->SetTextMatrix(r, c, Grid->TextMatrix(otra, c));
                Grid->SetTextMatrix(otra, c, t);
            }
        }
        break;
    }
    case 5:   // insert above
    case 6: { // insert below
        // The helper puts the new row at the index it is given, so r inserts above the line and r
        // + 1 below it. A blank line adds nothing, so the sum is not worked out again.
        const int en = accion == 5 ? r : r + 1;
        Basico::Inserta_Fila_Debajo(*Grid, en);
        Renumera(en);
        break;
    }
    case 7:   // duplicate
        // The blank row takes position r and pushes the line down to r + 1, which is why the copy
        // goes from r + 1 to r.
        Basico::Inserta_Fila_Debajo(*Grid, r);
        Copia_Fila(r + 1, r);
        Renumera(r);
        Calcula_Total();
        break;
    default:
        break;
    }
    iFila_Modificar = -1;
    Grid->SetRow(Posicion_Entrada());
    Ultimas_Visibles();
}

// ------------------------------------------------------------------ accept

void FrmInsObra::Acepta_Mano_Obra() {
    // A line typed in the entry row and not yet added is asked about, as the
    // document asks about its own: Sí adds it first (a figure it refuses
    // keeps the window open on it), No accepts without it.
    if (cmbNombre && !cmbNombre->currentText().trimmed().isEmpty()) {
        if (ui::MsgBox(QStringLiteral("Existe un concepto no introducido. ¿Desea introducirlo antes de continuar?"),
                       ui::vbYesNo | ui::vbInformation, QStringLiteral("Atención")) == ui::vbYes) {
            // The figures linked to the box F6 was pressed in first, as
            // leaving it works them out.
            if (QWidget* foco = Widget() ? Widget()->window()->focusWidget() : nullptr) {
                // In an editable combo the focus may be on its inner edit box, so a control counts
                // as focused when it contains the focused widget too.
                const auto en = [foco](QWidget* w) { return w && (w == foco || w->isAncestorOf(foco)); };
                if (en(cmbNombre)) Busca_Mano_Obra();
                else if (en(txtUds) || en(txtPrecio) || en(txtDto)) Calcula_Total_Linea();
                else if (en(txtTotal_Linea)) Calcula_Precio_Linea();
            }
            Introduce_Linea();
            // Introduce_Linea empties the name once the line is in, so a name still there means a
            // figure was refused, and the window stays open with the shared list untouched.
            if (!IsLoaded() || !cmbNombre || !cmbNombre->currentText().trimmed().isEmpty()) return;
        }
        if (!IsLoaded()) return;
    }
    // The shared list is emptied only at this point, after the last early return, so its lines are
    // not lost when accepting is broken off.
    Basico::Vacia_Lineas_Obra();
    double total = 0;
    // Each row before the entry row becomes a line, blank inserted rows included; those go out
    // with no name and zero figures.
    for (int r = 0; r < Posicion_Entrada(); ++r) {
        Basico::Linea_Obra l;
        l.Nombre = Grid->TextMatrix(r, 1);
        l.Tecnico = Grid->TextMatrix(r, 2);
        l.Horas = Basico::ParseAmount(Grid->TextMatrix(r, 3));
        l.Precio = Basico::ParseAmount(Grid->TextMatrix(r, 4));
        l.Dto = Basico::ParseAmount(Grid->TextMatrix(r, 5));
        l.Total = Basico::ParseAmount(Grid->TextMatrix(r, 6));
        l.Tasa = Grid->TextMatrix(r, 7);
        total += l.Total;
        Basico::Lineas_Obra.append(l);
        // The count is kept by hand and must grow with each line appended, because Muestra_Lineas
        // is limited by it.
        ++Basico::Num_Lineas_Obra;
    }
    Total_Mano_Obra = total;
    // Must be set before Close, since closing ends ShowModal and Entrar then returns this value.
    aceptado_ = true;
    Close();
}

// ------------------------------------------------------------------ keys

bool FrmInsObra::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter walks from the name to hours, price, discount and total, skipping the technician; on
    // the total it adds the line. In other controls, such as the technician or the rate, the key
    // is left to them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* f = QApplication::focusWidget();
        auto tiene = [f](QWidget* w) { return w && f && (w == f || w->isAncestorOf(f)); };
        if (tiene(cmbNombre)) txtUds->setFocus();
        else if (tiene(txtUds)) txtPrecio->setFocus();
        else if (tiene(txtPrecio)) txtDto->setFocus();
        else if (tiene(txtDto)) txtTotal_Linea->setFocus();
        else if (tiene(txtTotal_Linea)) {
            // The focus is still in the total box, so the calculation made on leaving it has not
            // run; without this call the line would go in with the old price.
            Calcula_Precio_Linea();
            Introduce_Linea();
        } else return false;
        return true;
    }
    // F6 and Escape are taken at the press so that no control uses them, and they take effect at
    // the release, in KeyUp.
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmInsObra::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Mano_Obra(); }, false);
}
