// The article locator: filters, the search that fills the grid in one pass,
// opening an article on the card, deleting one, the hand-over to the window
// that asked for an article, the export of the list and its options file.

#include "catalogue/frmLocArts.h"

#include "catalogue/frmEtiquetas.h"
#include "catalogue/frmSelImpArts.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Localizador.h"
#include "common/frmFileOpen.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "common/MonedaActiva.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QVector>

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <functional>

// Lists the articles of Ventas.mdb that match the filters and acts on the row chosen: opens it,
// hands it to another window, deletes it, or passes the whole grid on to print, label or export.
// Load restores the two options and fills the filter lists before the first Localizar;
// Primera_Activacion then fits the buttons, the size and the headings to the mission. Orden and
// iMision steer the sort, the buttons and the hand-over, so the openers set them before anything
// else. Localizar replaces the rows once its query has succeeded and leaves no data row current,
// so a row has to be picked again after each search.
GARVENDO_FORM_IMPL(FrmLocArts, frmLocArts)

namespace {

const QString kLocArtsAtencion = QStringLiteral("Atención");
// Column 0 is the fixed margin, 1 the internal number at zero width, 2 the code or the reference,
// 3 the concept, 4 the supplier, 5 the price, 6 the stock. Column 7 has no text or width and is
// where the current cell is parked.
constexpr int kLocArtsColumnas = 8;
// The last grid row that Localizar stripes. A list of 5000 articles is coloured in rows 1 to 201
// and keeps the grid's own background from 202 on.
constexpr int kLocArtsUltimaRayada = 201;
// Width of the filter panel and of the grid's left margin, in twips.
constexpr int kLocArtsPanelAncho = 11520;
constexpr int kLocArtsPanelAlto = 1500;
constexpr int kLocArtsMargen = 105;



// The sale price with the sale tax, rounded down to the cent. The product
// is first taken to a millionth of a cent, so that a price stored as
// 4.35 (binary 4.3499999...) still shows 4.35 and not 4.34.
double LocArtsPrecioConImpuestos(double precio, double tasa) {
    // For example, 10.99 at 21 % gives 1329.79 cents, floored to 1329, and the result is 13.29,
    // not 13.30. Rounding to the millionth comes before the floor, which would otherwise drop a
    // whole cent for a product a hair under an integer.
    const double centimos = 100.0 * precio * (1.0 + tasa / 100.0);
    return std::floor(std::round(centimos * 1e6) / 1e6) / 100.0;
}

// Lays the panels and the grid out again whenever the window is resized.
class LocArtsAlRedimensionar : public QObject {
public:
    // The owner becomes the QObject parent and deletes the filter with it, so the caller keeps no
    // pointer to free.
    LocArtsAlRedimensionar(QObject* owner, std::function<void()> action) : QObject(owner), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* ev) override {
        // The action runs before the watched widget handles the event, but Qt has already given
        // the widget its new size, so the layout methods read the new measures. Returning false
        // lets the event go on to the widget.
        if (ev->type() == QEvent::Resize) action_();
        return false;
    }
private:
    std::function<void()> action_;
};

}  // namespace

FrmLocArts::FrmLocArts() : Localizador(QStringLiteral("frmLocArts"), true) {}

// ------------------------------------------------------------------ building

void FrmLocArts::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Localización de Artículos"));
    const QFont& captionFont = Letra();
    auto* focus = Basico::Filtro_Resalte(top);

    // The filter labels and boxes are children of this panel, so centring the panel moves them
    // together and their own coordinates stay fixed.
    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::Place(Picture1, 0, 0, kLocArtsPanelAncho, kLocArtsPanelAlto);

    auto label = [&](const QString& text, QWidget* buddy, int left, int topT, int width) {
        auto* l = new QLabel(text, Picture1);
        l->setObjectName(QStringLiteral("Label1"));
        l->setFont(captionFont);
        // The buddy makes the letter after & in the label's text, such as Alt+N for the concept,
        // put the focus in its box.
        l->setBuddy(buddy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::Place(l, left, topT, width, 360);
        return l;
    };
    auto combo = [&](const QString& name, int left, int topT, int width, bool colorea) {
        auto* c = new QComboBox(Picture1);
        c->setObjectName(name);
        ui::HazEditable(c, false);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        if (colorea) {
            c->installEventFilter(focus);
            c->lineEdit()->installEventFilter(focus);
        }
        ui::Place(c, left, topT, width, 360);
        return c;
    };
    cmbConcepto = combo(QStringLiteral("cmbConcepto"), 1320, 120, 5160, true);
    label(QStringLiteral("Co&ncepto:"), cmbConcepto, 60, 120, 1200);
    cmbCodigo = combo(QStringLiteral("cmbCodigo"), 7920, 120, 2040, true);
    label(QStringLiteral("&Cód./Ref.:"), cmbCodigo, 6600, 120, 1260);
    cmbMarca = combo(QStringLiteral("cmbMarca"), 1320, 570, 2280, true);
    label(QStringLiteral("&Marca:"), cmbMarca, 60, 570, 1200);
    cmbFamilia = combo(QStringLiteral("cmbFamilia"), 4800, 570, 1680, true);
    label(QStringLiteral("&Familia:"), cmbFamilia, 3660, 570, 1080);
    cmbProveedor = combo(QStringLiteral("cmbProveedor"), 1320, 1020, 2280, true);
    label(QStringLiteral("Pro&veedor:"), cmbProveedor, 60, 1020, 1200);
    cmbUbicacion = combo(QStringLiteral("cmbUbicacion"), 4800, 1020, 1680, false);
    label(QStringLiteral("&Ubicación:"), cmbUbicacion, 3660, 1020, 1080);

    Check1 = new QCheckBox(QStringLiteral("Mostrar &referencia proveedor"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::Place(Check1, 6720, 570, 3300, 360);
    Check2 = new QCheckBox(QStringLiteral("Mostrar &precios con impuestos"), Picture1);
    Check2->setObjectName(QStringLiteral("Check2"));
    ui::Place(Check2, 6720, 1020, 3300, 360);

    auto* command1 = new QPushButton(QStringLiteral("Localizar"), Picture1);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setFont(captionFont);
    command1->setToolTip(QStringLiteral("Buscar los artículos (Intro)"));
    // Without a focus policy a click leaves the keyboard focus in the filter being typed. The
    // buttons of the lower bar follow the same rule.
    command1->setFocusPolicy(Qt::NoFocus);
    ui::Place(command1, 10140, 120, 1260, 1260);

    Label2 = new QLabel(QStringLiteral("Existe más de un artículo con dicho concepto. Seleccione el adecuado."), top);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(captionFont);
    QPalette red = Label2->palette();
    // Visual Basic colours keep red in the lowest byte, so 0x000080 is a dark red and not a blue.
    red.setColor(QPalette::WindowText, ui::VbColor(0x000080));
    Label2->setPalette(red);
    // Hidden until Elige_Concepto shows it; Unload hides it again.
    Label2->setVisible(false);

    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->SetSelectionMode(ui::flexSelectionByRow);
    grid_->SetCols(kLocArtsColumnas);
    grid_->SetRows(1);
    Seleccion(6, 1);

    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* bar = new QHBoxLayout(Picture2);
    bar->setContentsMargins(0, 0, 0, 0);
    auto picture = [&](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, Picture2);
        b->setObjectName(name);
        b->setFont(captionFont);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(ui::twips(1320), ui::twips(540));
        bar->addWidget(b);
        return b;
    };
    Command3 = picture(QStringLiteral("Command3"), QStringLiteral("Consultar"),
                       QStringLiteral("Abrir el artículo en su ficha"));
    Command4 = picture(QStringLiteral("Command4"), QStringLiteral("Aceptar\nF6"),
                       QStringLiteral("Elegir el artículo (F6)"));
    command2 = picture(QStringLiteral("command2"), QStringLiteral("Borrar"), QStringLiteral("Eliminar el artículo"));
    auto* command12 = picture(QStringLiteral("Command12"), QStringLiteral("Etiquetas"),
                              QStringLiteral("Imprimir etiquetas de los artículos de la lista"));
    auto* command6 = picture(QStringLiteral("Command6"), QStringLiteral("Imprimir"),
                             QStringLiteral("Imprimir la lista de artículos"));
    auto* command8 = picture(QStringLiteral("Command8"), QStringLiteral("Exportar"),
                             QStringLiteral("Exportar la lista a una hoja de cálculo"));
    auto* command5 = picture(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), QStringLiteral("Cerrar (Esc)"));

    QObject::connect(command1, &QPushButton::clicked, top, [this] { Busca_Articulos(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Borra_Articulo(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Abre_Articulo(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Acepta_Articulo(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command8, &QPushButton::clicked, top, [this] { Exporta_Articulos(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Articulos(); });
    // The label window gets the grid itself and also whether column 2 holds supplier references
    // instead of codes, which the cells alone do not tell.
    QObject::connect(command12, &QPushButton::clicked, top, [this] { frmEtiquetas().Entrar(*grid_, Check1->isChecked()); });
    // The clicked signal comes from the user's action and not from setChecked, so
    // Lee_Opciones_Articulos can restore both boxes without starting a search. A new search is
    // needed because each option changes the column or the price that the query result is turned
    // into.
    QObject::connect(Check1, &QCheckBox::clicked, top, [this] { Localizar(); });
    QObject::connect(Check2, &QCheckBox::clicked, top, [this] { Localizar(); });
    // A double click does what the visible button would. With Consultar hidden, as in the missions
    // other than 0 and in the reports lists, it goes to Acepta_Articulo, which in mission 0 still
    // opens the card.
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (Command3->isHidden()) Acepta_Articulo();
        else Abre_Articulo();
    });

    Cadena({cmbConcepto, cmbCodigo, cmbMarca, cmbFamilia, cmbProveedor}, {cmbUbicacion, Check1, Check2, grid_});

    SetSize(12000, 8000);
    // The panels need the grid's parent and the bar's buttons, so this comes after all the
    // controls exist. The resize filter is installed last for the same reason.
    Coloca_Paneles();
    top->installEventFilter(new LocArtsAlRedimensionar(top, [this] {
        if (!grid_) return;
        // The panels go first, because Coloca_Grid takes its height from the position the button
        // bar has just been given.
        Coloca_Paneles();
        Coloca_Grid();
    }));
}

// ------------------------------------------------------------------ load and activation

void FrmLocArts::Load() {
    ui::WaitCursor wait;
    // The options have to be read before Localizar, which chooses the code or reference column and
    // the price from the two check boxes.
    Lee_Opciones_Articulos();
    // Arms Primera_Activacion for this load of the window; a later activation finds the flag
    // cleared and leaves size, grid and focus alone.
    primeraActivacion_ = true;
    Rellena_Codigos_Conceptos();
    ActualizaMarcas();
    ActualizaFamilias();
    ActualizaProveedores();
    ActualizaUbicaciones();
    Localizar();
    Basico::Centra_Formulario(*this);
}

// Activation can come more than once, and Entrar and Elige_Concepto also call Primera_Activacion
// directly after Show; its flag makes the first call do the work and the others return.
void FrmLocArts::Activate() { Primera_Activacion(); }

void FrmLocArts::Primera_Activacion() {
    if (!primeraActivacion_ || !IsLoaded()) return;
    primeraActivacion_ = false;
    // Mission 0 keeps Consultar and the rest keep Aceptar. The button is hidden before the window
    // is laid out because the bar's size hint leaves hidden buttons out, and the bar is aligned by
    // its width.
    if (iMision != 0) Command3->setVisible(false);
    else Command4->setVisible(false);
    Ajusta_Ventana_Articulos();
    Prepara_Grid_Articulos();
    cmbConcepto->setFocus();
}

void FrmLocArts::Unload() {
    // Both options are saved on each unload, so the next Load finds the boxes as the user left
    // them.
    Graba_Opciones_Articulos();
    if (Label2) Label2->setVisible(false);
}

void FrmLocArts::Entrar(const QString& orden, int mision, bool desdeInformes) {
    // Order and mission are stored before the window is touched: Load searches with Orden, and
    // Primera_Activacion chooses the buttons by iMision.
    Orden = orden;
    iMision = mision;
    Widget();
    Show();
    Primera_Activacion();
    // This comes after Primera_Activacion, which in mission 0 leaves Consultar visible.
    if (desdeInformes) {
        command2->setVisible(false);
        Command3->setVisible(false);
    }
    if (QWidget* w = Widget()) w->activateWindow();
}

void FrmLocArts::Elige_Concepto(const QString& concepto) {
    Orden = QStringLiteral("Concepto");
    iMision = 1;
    Widget();
    // Writing the filter starts no search by itself, so Localizar is called below. The search made
    // by Load could not have known this concept.
    cmbConcepto->setEditText(concepto);
    Label2->setVisible(true);
    Show();
    Primera_Activacion();
    Localizar();
    if (QWidget* w = Widget()) w->activateWindow();
    cmbConcepto->setFocus();
}

// Four fifths of the main window's inner width and all its height, centred.
void FrmLocArts::Ajusta_Ventana_Articulos() {
    const double w = ui::ScaleWidth();
    const double h = ui::ScaleHeight();
    // A main window smaller than the filter panel still gives a usable window.
    SetSize(std::max(int(w * 4 / 5), kLocArtsPanelAncho + 2 * kLocArtsMargen), std::max(int(h), 6000));
    Basico::Centra_Formulario(*this);
    Coloca_Paneles();
}

// The filter panel centred, the notice under it, the button bar at the
// bottom with its right edge 300 twips from the window's.
void FrmLocArts::Coloca_Paneles() {
    QWidget* top = grid_->parentWidget();
    const int ancho = ui::toTwips(top->width());
    const int alto = ui::toTwips(top->height());
    // A window 12000 twips wide puts the panel at (12000 - 11520) / 2 = 240. In a narrower window
    // than the panel the left edge stays at 0, so that the first filters remain in sight and the
    // right side is cut instead.
    const int izquierda = std::max(0, (ancho - kLocArtsPanelAncho) / 2);
    ui::Place(Picture1, izquierda, 0, kLocArtsPanelAncho, kLocArtsPanelAlto);
    ui::Place(Label2, izquierda + 120, kLocArtsPanelAlto, kLocArtsPanelAncho - 240, 300);
    // The bar is measured at each layout, since its width depends on which buttons are visible.
    // Its bottom edge stays 90 twips above the window's.
    const int barraAncho = ui::toTwips(Picture2->sizeHint().width());
    const int barraAlto = ui::toTwips(Picture2->sizeHint().height());
    ui::Place(Picture2, std::max(0, ancho - 300 - barraAncho), std::max(0, alto - barraAlto - 90), barraAncho,
                 barraAlto);
}

// ------------------------------------------------------------------ grid layout

void FrmLocArts::Prepara_Grid_Articulos() {
    grid_->SetCols(kLocArtsColumnas);
    grid_->SetFixedCols(1);
    if (grid_->Rows() < 1) grid_->SetRows(1);
    grid_->SetFixedRows(1);
    const bool referencias = Check1->isChecked();
    // A zero width hides the column: 1 keeps the internal number for CInt_Fila and 7 is the
    // parking column. Column 3 is zero just until Coloca_Grid gives it the space left over.
    const int widths[kLocArtsColumnas] = {300, 0, 1500, 0, 2500, 1000, 1050, 0};
    const QString headings[kLocArtsColumnas] = {
        QString(), QString(), referencias ? QStringLiteral("Referencia") : QStringLiteral("Código"),
        QStringLiteral("Concepto"), QStringLiteral("Proveedor"),
        Check2->isChecked() ? QStringLiteral("PVP") : QStringLiteral("Base"), QStringLiteral("Existencias"), QString()};
    // A heading wider than its column (the screen's font may be wider than
    // the one the widths were made for) widens the column to show it whole.
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSizeF(8);
    fuente.setBold(true);
    const QFontMetrics medida(fuente);
    for (int c = 0; c < kLocArtsColumnas; ++c) {
        // The 10 pixels are added before the conversion to twips, as room around the text. An
        // empty heading asks for no width.
        const int texto = headings[c].isEmpty() ? 0 : ui::toTwips(medida.horizontalAdvance(headings[c]) + 10);
        grid_->SetColWidth(c, widths[c] == 0 ? 0 : std::max(widths[c], texto));
        grid_->SetTextMatrix(0, c, headings[c]);
    }
    // Called after the widths are set, as the concept column is worked out from the other seven.
    Coloca_Grid();
    grid_->SetColAlignment(5, ui::flexAlignRightCenter);
    grid_->SetColAlignment(6, ui::flexAlignRightCenter);
    // The cell font calls act on the current cell, so the heading row is made current and the loop
    // walks its columns.
    grid_->SetRow(0);
    for (int c = 0; c <= 6; ++c) {
        grid_->SetCol(c);
        grid_->SetCellFontName(QStringLiteral("Tahoma"));
        grid_->SetCellFontSize(8);
        grid_->SetCellFontBold(true);
    }
    // No data row is current until the user picks one.
    grid_->SetCol(7);
    // With the current cell and the end of the selection both on row 0, CInt_Fila returns an empty
    // text and the commands ask for an article instead of acting on one.
    grid_->SetColSel(7);
    grid_->SetRowSel(0);
}

// The grid between the panel and the button bar; the concept column takes
// what the others leave.
void FrmLocArts::Coloca_Grid() {
    QWidget* top = grid_->parentWidget();
    // Leaves a strip of 330 twips under the panel for the 300 twips of the notice, whether it is
    // shown or not.
    const int gridTop = kLocArtsPanelAlto + 330;
    const int ancho = std::max(0, ui::toTwips(top->width()) - 2 * kLocArtsMargen);
    const int alto = std::max(600, ui::toTwips(Picture2->y()) - 60 - gridTop);
    ui::Place(grid_, kLocArtsMargen, gridTop, ancho, alto);
    if (grid_->Cols() != kLocArtsColumnas) return;
    // 6650 twips with the usual widths: the other columns and the scroll bar.
    int otras = 300;
    for (int c = 0; c < kLocArtsColumnas; ++c)
        if (c != 3) otras += grid_->ColWidth(c);
    // In a window 12000 twips wide the grid has 12000 - 210 = 11790, and the concept gets 11790 -
    // 6650 = 5140. It keeps at least 600 in a narrow one, where the grid has to scroll sideways.
    grid_->SetColWidth(3, std::max(600, ancho - otras));
}

// ------------------------------------------------------------------ lists

void FrmLocArts::Rellena_Codigos_Conceptos() {
    Basico::Espera_Articulos();
    QStringList codigos;
    QStringList conceptos;
    // Both arrays are read from index 1, so the last valid index is size - 1. The smaller of that
    // and Num_Articulos is used, which keeps the loops inside each array; an empty array gives -1
    // and its loop does not run.
    const int n = int(std::min<qsizetype>(Basico::Num_Articulos, Basico::Codigos_Barras.size() - 1));
    const int m = int(std::min<qsizetype>(Basico::Num_Articulos, Basico::Conceptos_Articulos.size() - 1));
    codigos.reserve(std::max(0, n));
    for (int i = 1; i <= n; ++i) {
        // The copy is trimmed of trailing spaces because Localizar compares the code for equality
        // with the text of this box.
        QString c = Basico::Codigos_Barras[i];
        while (c.endsWith(u' ')) c.chop(1);
        codigos << c;
    }
    for (int i = 1; i <= m; ++i) conceptos << Basico::Conceptos_Articulos[i];
    // Tens of thousands of items load at once, each list through one model.
    Basico::Carga_Lista(cmbCodigo, codigos);
    Basico::Carga_Lista(cmbConcepto, conceptos);
}

void FrmLocArts::Rellena_Lista(QComboBox* combo, const QString& sql, bool admiteVacio) {
    Widget();
    // What the user has typed is a filter in use, so it has to survive the refill.
    const QString kept = combo->currentText();
    QStringList nombres;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            // A null name is skipped even when empty ones are admitted.
            if (v.isNull()) continue;
            const QString nombre = v.toString();
            if (nombre.isEmpty() && !admiteVacio) continue;
            nombres << nombre;
        }
        rs.Close();
    }
    base.Close();
    // A failure here just leaves the list empty; its error is cleared so that it is not taken for
    // that of a later operation.
    db::Err::Clear();
    combo->clear();
    combo->addItems(nombres);
    // Adding items to an empty combo box makes Qt select the first one. Without this line the
    // first brand or family of the list would become a filter nobody chose.
    combo->setEditText(kept);
}

void FrmLocArts::ActualizaMarcas() {
    Rellena_Lista(cmbMarca, QStringLiteral("select nombre from marca order by nombre"), false);
}
void FrmLocArts::ActualizaFamilias() {
    Rellena_Lista(cmbFamilia, QStringLiteral("select nombre from familia order by nombre"), false);
}
void FrmLocArts::ActualizaUbicaciones() {
    Rellena_Lista(cmbUbicacion, QStringLiteral("select nombre from ubicacion order by nombre"), false);
}
void FrmLocArts::ActualizaProveedores() {
    // Empty names are admitted for suppliers alone. Choosing one leaves the box blank, and
    // Localizar reads a blank box as no filter.
    Rellena_Lista(cmbProveedor, QStringLiteral("select proveedor from proveedores order by proveedor"), true);
}

// ------------------------------------------------------------------ options file

void FrmLocArts::Lee_Opciones_Articulos() {
    QStringList lines;
    if (!files::ReadLines(Basico::Ruta_Fichero(QStringLiteral("frmLocArts.ini")), lines)) lines.clear();
    Check1->setChecked(lines.size() > 0 && Basico::Val(lines[0].trimmed()) == 1);
    Check2->setChecked(lines.size() > 1 && Basico::Val(lines[1].trimmed()) == 1);
}

void FrmLocArts::Graba_Opciones_Articulos() {
    // The boxes are null if the controls were never built, and then there is nothing to save.
    if (!Check1 || !Check2) return;
    files::WriteLines(Basico::Ruta_Fichero(QStringLiteral("frmLocArts.ini")),
                      {Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                       Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
}

// ------------------------------------------------------------------ search

void FrmLocArts::Localizar() {
    Widget();
    QStringList conditions;
    QVariantList params;
    // Each condition and its parameter are added together, so the question marks and the values
    // keep the same order. Typing "tor" as concept adds "Concepto Like ?" with the value "*tor*",
    // which matches the text anywhere; an empty box adds nothing.
    auto contains = [&](const char* column, const QComboBox* box) {
        const QString text = box->currentText();
        if (text.isEmpty()) return;
        conditions << QStringLiteral("%1 Like ?").arg(QLatin1String(column));
        params << QStringLiteral("*") + text + QStringLiteral("*");
    };
    contains("Concepto", cmbConcepto);
    if (!cmbCodigo->currentText().isEmpty()) {
        // The code is matched whole, against the bar code or the supplier reference whichever of
        // them is shown. It is added twice because the condition has two question marks.
        conditions << QStringLiteral("(CBarras = ? Or Referencia = ?)");
        params << cmbCodigo->currentText() << cmbCodigo->currentText();
    }
    contains("Marca", cmbMarca);
    contains("Familia", cmbFamilia);
    contains("Proveedor", cmbProveedor);
    contains("Ubicacion", cmbUbicacion);

    // The order names a column: anything that is not a plain name fails the
    // search (the grid stays as it was) instead of reaching the statement.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nombre.match(Orden).hasMatch()) return;

    const bool referencias = Check1->isChecked();
    const bool conImpuestos = Check2->isChecked();
    const QString precio = Basico::Moneda_Activa == QStringLiteral("1") ? QStringLiteral("PVPMon1") : QStringLiteral("PVPMon2");
    // The order of these columns is relied on below by index: 0 to 3 go to the grid as they come,
    // 4 is the price, 5 the stock and 6 the sale tax rate, which is used in the sum but not shown.
    const QString sql = QStringLiteral("Select CInt, %1, Concepto, Proveedor, %2, Existencias, ImpVenta From Arts")
                            .arg(referencias ? QStringLiteral("Referencia") : QStringLiteral("CBarras"), precio) +
                        (conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "))) +
                        QStringLiteral(" Order by [%1]").arg(Orden);

    // The rows are made apart from the grid, as it keeps them, and handed to
    // it once the query has run to its end: a query that fails leaves the
    // grid as it was.
    ui::GridFilas leidas;
    QList<QStringView> celdas(6);   // columns 1 to 6
    // The cells are views and own no text, so the formatted price lives out here, where it still
    // exists when the row is added.
    QString conTasa;
    bool ok = false;
    // Prices with the active currency's decimals for articles; as the
    // database returns them while the currency settings cannot be read.
    QString decimales;
    const bool conDecimales = monedas::Lee_Decimales(Basico::Moneda_Activa, false, decimales);
    const int nDecimales = monedas::Decimales(decimales);
    // An error left by earlier work would otherwise make this search count as failed at the check
    // that follows the rows.
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        ok = base.ForEachRow(sql, params, [&](const db::RowTexts& fila) {
            for (int c = 0; c < 4; ++c) celdas[c] = fila.texts[c];
            // An article without a price shows an empty cell, not a zero.
            if (fila.nulls[4]) {
                celdas[4] = QStringView();
            } else if (conImpuestos) {
                const double v = LocArtsPrecioConImpuestos(fila.Number(4), Basico::Val(fila.texts[6]));
                // Without the currency's decimals, 15 significant digits are enough to show 13.29
                // as such and not with its binary tail.
                conTasa = conDecimales ? monedas::Formatea(v, nDecimales) : QString::number(v, 'g', 15);
                celdas[4] = conTasa;
            } else if (conDecimales) {
                conTasa = monedas::Formatea(fila.Number(4), nDecimales);
                celdas[4] = conTasa;
            } else {
                celdas[4] = fila.texts[4];
            }
            celdas[5] = fila.texts[5];
            // The six cells go to grid columns 1 to 6, so celdas[c] ends in column c + 1.
            leidas.Add(celdas, 1);
        });
        // Reading can stop half way with an error; a partial list is discarded just like a query
        // that never started.
        ok = ok && !db::Err::Failed();
    }
    base.Close();
    db::Err::Clear();
    if (!ok) return;   // the grid stays as it was

    // Counted before the rows are moved into the grid, since leidas cannot be relied on
    // afterwards.
    const int filas = leidas.Count();
    // Repainting is off until the end of the method, so no return may be placed between here and
    // the call that turns it on again.
    grid_->SetRedraw(false);
    grid_->SetCols(kLocArtsColumnas);
    grid_->SetRows(1);
    Seleccion(6, 1);
    grid_->AddRows(std::move(leidas));
    // Stripes on the first rows only: colouring cell by cell costs too much
    // on long lists.
    int colour = 0xFFFFFF;
    // Odd rows are white and even rows grey. With fewer matches than the limit the loop stops at
    // the last row, and with none it does not run.
    for (int r = 1; r <= std::min(filas, kLocArtsUltimaRayada); ++r) {
        grid_->SetRow(r);
        for (int c = 1; c <= 6; ++c) {
            grid_->SetCol(c);
            grid_->SetCellBackColor(colour);
        }
        colour = colour == 0xFFFFFF ? 0xE0E0E0 : 0xFFFFFF;
    }
    // Has to follow the stripes: colouring moves the current cell, and this puts it back on the
    // heading row. Otherwise Borrar or Aceptar would find a row current that the user never
    // picked.
    Prepara_Grid_Articulos();
    grid_->SetRedraw(true);
}

void FrmLocArts::Busca_Articulos() { Busca(); }

// ------------------------------------------------------------------ the chosen article

QString FrmLocArts::CInt_Fila() const {
    const int row = grid_->Row();
    // Row 0 is the heading. A blank data row, such as the one Imprime_Articulos adds, also gives
    // an empty text because its cell is empty, so callers need test only for that.
    if (row < 1 || row >= grid_->Rows()) return QString();
    return grid_->TextMatrix(row, 1);
}

QString FrmLocArts::Codigo_Fila() {
    // With references on, column 2 is not the code, so the code is looked up from the internal
    // number. The row is not checked here; callers first make sure that CInt_Fila is not empty.
    if (Check1->isChecked()) return frmArts().Devuelve_Codigo_Segun_CInt(long(Basico::Val(CInt_Fila())));
    return grid_->TextMatrix(grid_->Row(), 2);
}

void FrmLocArts::Acepta_Articulo() {
    Widget();
    const QString cint = CInt_Fila();
    if (cint.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar algún artículo."), ui::vbExclamation, kLocArtsAtencion);
        return;
    }
    const long numero = long(Basico::Val(cint));
    switch (iMision) {
    case 0:
        frmArts().Abre_Articulo(numero);
        break;
    case 1: {
        const QString codigo = Codigo_Fila();
        FrmUniversal& editor = frmUniversal();
        if (editor.IsLoaded()) {
            if (auto* concepto = editor.Ctl<QComboBox>(QStringLiteral("cmbConcepto"))) {
                concepto->setEditText(QString());
                concepto->setFocus();
            }
            // The code box losing the focus must not look up again: the
            // editor looks the chosen article up once, here, as typed (a
            // concept too long for its box opens its own editor).
            editor.Mostrando = true;
            if (QComboBox* code = editor.cmbCodigo()) code->setEditText(codigo);
            auto* uds = editor.Ctl<QWidget>(QStringLiteral("txtUds"));
            if (uds) uds->setFocus();
            editor.Mostrando = false;
            editor.Localiza_Articulo_Codigo();
            // The focus is given again because the lookup may have moved it, and the units are
            // what the user types next.
            if (uds) uds->setFocus();
        }
        Close();
        break;
    }
    case 2: case 3: case 4:
        // The concept is read from the grid before Entrega_Concepto closes this window.
        Entrega_Concepto(grid_->TextMatrix(grid_->Row(), 3));
        break;
    default:
        break;
    }
}

void FrmLocArts::Abre_Articulo() {
    Widget();
    const QString cint = CInt_Fila();
    if (cint.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar algún artículo."), ui::vbExclamation, kLocArtsAtencion);
        return;
    }
    // Mission 0 closes a card already open, so that the article is shown on a new one, and gives
    // up if the card stays loaded. Mission 1 writes code and concept in the editor's entry row and
    // closes the locator. Other missions do nothing here.
    if (iMision == 0) {
        FrmArts& ficha = frmArts();
        if (ficha.IsLoaded()) ficha.Close();
        if (ficha.IsLoaded()) return;   // the card refused to close
        ficha.iMision = 1;
        ficha.Abre_Articulo(long(Basico::Val(cint)));
    } else if (iMision == 1) {
        const QString codigo = Codigo_Fila();
        const QString concepto = grid_->TextMatrix(grid_->Row(), 3);
        FrmUniversal& editor = frmUniversal();
        if (editor.IsLoaded()) {
            if (QComboBox* code = editor.cmbCodigo()) code->setEditText(codigo);
            if (auto* box = editor.Ctl<QComboBox>(QStringLiteral("cmbConcepto"))) box->setEditText(concepto);
            if (auto* uds = editor.Ctl<QWidget>(QStringLiteral("txtUds"))) uds->setFocus();
            editor.Show();
        }
        Close();
    }
}

// The window is found by its name and the box by its control name, so the
// history, movements and statistics windows need nothing from here.
void FrmLocArts::Entrega_Concepto(const QString& concepto) {
    // Both tables are indexed by the mission, so the two empty entries just fill places 0 and 1.
    // Mission 3, for example, gives the box cmbConcepto of frmMovArt. A new mission needs an entry
    // in each table and a wider range in the check below.
    static const char* const ventanas[] = {"", "", "frmHistVentas", "frmMovArt", "frmEstArts"};
    static const char* const cajas[] = {"", "", "cmbConcepto", "cmbConcepto", "concepto"};
    if (iMision < 2 || iMision > 4) return;
    QWidget* caja = Entrega_A(QString::fromLatin1(ventanas[iMision]), QString::fromLatin1(cajas[iMision]), concepto, false);
    // This window closes before the target is activated, so that its closing cannot take the focus
    // back. The box belongs to the other window and is null when there was none to fill.
    Close();
    if (caja) {
        caja->window()->activateWindow();
        caja->setFocus();
    }
}

// ------------------------------------------------------------------ delete

void FrmLocArts::Borra_Articulo() {
    Widget();
    const int row = grid_->Row();
    // A row without a concept counts as no selection, because the question could not name what is
    // to be deleted.
    const QString concepto = row >= 1 && row < grid_->Rows() ? grid_->TextMatrix(row, 3) : QString();
    if (concepto.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el artículo a eliminar."), ui::vbExclamation, kLocArtsAtencion);
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar ") + concepto + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion, kLocArtsAtencion) != ui::vbYes)
        return;
    // As the card deletes: the position of articles checked, the other
    // suppliers removed with it, all or nothing.
    const QString cint = grid_->TextMatrix(row, 1);
    if (!cint.isEmpty()) frmArts().Borrar(long(Basico::Val(cint)));
    // The list is read again whatever Borrar did, so it shows what the table now holds. It also
    // leaves no row current, and a second click on Borrar cannot take the next article.
    Localizar();
}

// ------------------------------------------------------------------ print

void FrmLocArts::Imprime_Articulos() {
    Widget();
    print::Printer().SetScaleMode(print::vbTwips);
    FrmSelImpArts& impresion = frmSelImpArts();
    // The print window works on this same grid through a plain pointer, lent for the time of the
    // modal call and withdrawn straight after it.
    impresion.oGrid = grid_;
    const int n = Basico::Fija_Filtros_Listado({
        {QStringLiteral("Concepto: "), cmbConcepto->currentText()},
        {QStringLiteral("Código: "), cmbCodigo->currentText()},
        {QStringLiteral("Marca: "), cmbMarca->currentText()},
        {QStringLiteral("Familia: "), cmbFamilia->currentText()},
        {QStringLiteral("Proveedor: "), cmbProveedor->currentText()}});
    impresion.Num_Parametros = n;
    impresion.Cabecera = Caption();
    impresion.ShowModal();
    impresion.oGrid = nullptr;
    // A list with no matches has just the heading; a blank row is added so that there is a first
    // data row to select.
    if (grid_->Rows() == 1) grid_->SetRows(2);
    Selecciona_Primera();
    cmbConcepto->setFocus();
}

// ------------------------------------------------------------------ export

void FrmLocArts::Exporta_Articulos() { Exporta(); }

// ------------------------------------------------------------------ keys

void FrmLocArts::Enter_En_Ultima() {
    Busca_Articulos();
    // Set after the search, which leaves the focus on the concept, so that the next code can be
    // typed at once.
    cmbCodigo->setFocus();
}
