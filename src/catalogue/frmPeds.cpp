// The list of articles below their minimum stock: one query fills the grid
// and the file is closed at once; the start-up choice lives in Minimos.ini.
#include "catalogue/frmPeds.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Lectura_Aparte.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/print/Eleccion.h"
#include "platform/ui/Host.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// Lists the articles whose stock is under their minimum, and prints them on request. At program
// start Adelanta_Lista can read the rows on another thread; Carga_Lista, run by Load, takes them
// if they are pending and otherwise runs the same query itself. Entrar decides whether the window
// is shown, from its argument, Minimos.ini and whether Load found any row. It must store
// boFuerzaEntrada_ before the window loads, because Load closes an empty list that was not forced.
// Unload sets the control pointers to null, and several methods test them for that reason.
GARVENDO_FORM_IMPL(FrmPeds, frmPeds)

namespace {

constexpr int kPedsColumnas = 6;
// Bounds the cell by cell colouring in Load: rows 1, 3 and so on up to 199 are 100 rows of 6
// cells, so at most 600 cells are painted however long the list is.
constexpr int kPedsUltimaRayada = 199;
constexpr int kPedsGris = 0xE0E0E0;
constexpr int kPedsMargen = 120;

// The rows read ahead, taken by the next load of the window (and by nothing later).
Basico::Lectura_Aparte<ui::GridFilas> g_listaAdelantada;

// A stock column as the list shows it (Null: empty).
QString PedsNumero(const db::Recordset& rs, int col) {
    return rs.FieldIsNull(col) ? QString() : Basico::Numero_SQL(rs.FieldDouble(col));
}

QPushButton* PedsBoton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(ui::twips(1320), ui::twips(540));
    return b;
}

// The concept column takes the grid's width left by the others whenever the
// window is resized.
class PedsAlRedimensionar : public QObject {
public:
    // The owner is the filter's QObject parent, so the filter is destroyed with the window and
    // needs no delete.
    PedsAlRedimensionar(QObject* owner, std::function<void()> action) : QObject(owner), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::Resize) action_();
        // Returning false lets the grid handle its own resize after the column has been set.
        return false;
    }
private:
    std::function<void()> action_;
};

}  // namespace

FrmPeds::FrmPeds() : ui::Form(QStringLiteral("frmPeds"), true) {}

// ------------------------------------------------------------------ opening

void FrmPeds::Entrar(bool boFuerzaEntrada) {
    // Stored first because the next call may load the window, and Load reads this flag to decide
    // whether an empty list closes itself.
    boFuerzaEntrada_ = boFuerzaEntrada;
    // The file is always read, so the check box tells what it holds (which
    // loads the window, taking any list read ahead; none is left after).
    const bool alInicio = Muestra_Al_Inicio();
    g_listaAdelantada.Descarta();
    if (!boFuerzaEntrada && !alInicio) return;
    // Not forced, the load has closed the window when nothing is below minimum.
    if (!boFuerzaEntrada && !IsLoaded()) return;
    // When forced while Minimos.ini says not to show, nothing has built the window yet, so it is
    // loaded here.
    if (!Widget()) return;
    Show();
    if (Grid1) Grid1->setFocus();
}

QString FrmPeds::Fichero_Minimos() {
    return files::FindExisting(files::Join(files::ProgramFolder(), QStringLiteral("Minimos.ini")));
}

namespace {

// What Minimos.ini says of the start (no file: show).
bool PedsAlInicio() {
    // A missing file means show, but a file that cannot be read or holds no lines means do not
    // show. "1" or " 1 " on the first line shows the list; "0" or a blank line does not. No window
    // is needed, so Adelanta_Lista can ask before one exists.
    const QString path = FrmPeds::Fichero_Minimos();
    if (!files::Exists(path)) return true;
    QStringList lines;
    return files::ReadLines(path, lines) && !lines.isEmpty() && Basico::Val(lines.first().trimmed()) == 1 &&
           !lines.first().trimmed().isEmpty();
}

}  // namespace

// When the answer is no, the window is not built and the box is left alone. When it is yes,
// building the window may already have closed it again on an empty list, which leaves Check1 null;
// that is why the pointer is tested as well.
bool FrmPeds::Muestra_Al_Inicio() {
    const bool muestra = PedsAlInicio();
    if (muestra) {
        // Ticking the box builds the window: its list is read here.
        if (Widget() && Check1) Check1->setChecked(true);
    }
    return muestra;
}

bool FrmPeds::Graba_Muestra_Al_Inicio() {
    // Without a built check box the value written is 0.
    const bool marcado = Check1 && Check1->isChecked();
    return files::WriteLines(Fichero_Minimos(), {marcado ? QStringLiteral("1") : QStringLiteral("0")});
}

// ------------------------------------------------------------------ window

void FrmPeds::Build(QWidget* top) {
    SetCaption(QStringLiteral("Pedidos"));
    auto* main = new QVBoxLayout(top);
    main->setContentsMargins(ui::twips(kPedsMargen), ui::twips(kPedsMargen), ui::twips(kPedsMargen), ui::twips(kPedsMargen));
    Grid1 = new ui::Grid(top);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetSelectionMode(ui::flexSelectionByRow);
    Grid1->SetCols(kPedsColumnas);
    Grid1->SetRows(1);
    main->addWidget(Grid1, 1);

    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* bar = new QHBoxLayout(Picture1);
    bar->setContentsMargins(0, 0, 0, 0);
    Check1 = new QCheckBox(QStringLiteral("Mostrar si existen artículos bajo mínimos al iniciar Garvendo"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* command6 = PedsBoton(Picture1, QStringLiteral("Command6"), QStringLiteral("Imprimir"),
                               QStringLiteral("Imprimir la lista"));
    auto* command1 = PedsBoton(Picture1, QStringLiteral("Command1"), QStringLiteral("Salir"),
                               QStringLiteral("Guardar la opción de inicio y salir"));
    bar->addWidget(Check1);
    bar->addSpacing(ui::twips(300));
    bar->addWidget(command6);
    bar->addWidget(command1);
    auto* pie = new QHBoxLayout();
    pie->addStretch();
    pie->addWidget(Picture1);
    // The layout's right margin already gives 120 twips, so adding 180 leaves the bar 300 twips
    // from the window's edge.
    pie->addSpacing(ui::twips(300 - kPedsMargen));
    main->addLayout(pie);

    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Lista(); });
    QObject::connect(command1, &QPushButton::clicked, top, [this] {
        // The option must be written before Close, since Unload drops the pointer to the check
        // box.
        Graba_Muestra_Al_Inicio();
        Close();
    });
    // The other five columns add up to 6900 twips and 300 more are kept free, hence 7200. A grid
    // 9000 wide gives the concept column 1800; at 8000 the difference is 800 and the minimum of
    // 1200 applies. Prepara_Grid uses the same sum, so change both together.
    Grid1->installEventFilter(new PedsAlRedimensionar(top, [this] {
        if (Grid1) Grid1->SetColWidth(2, std::max(ui::toTwips(Grid1->width()) - 7200, 1200));
    }));
    SetSize(9600, 6000);
}

void FrmPeds::Load() {
    ui::WaitCursor wait;
    Carga_Lista();
    QCoreApplication::processEvents();
    // Replaces the title E_Minimas that Carga_Lista has just written, so it has to come after that
    // call.
    Grid1->SetTextMatrix(0, 5, QStringLiteral("Mínimas"));
    // Odd data rows in grey, up to row 199.
    const int filas = std::min(Grid1->Rows() - 1, kPedsUltimaRayada);
    // Row 0 holds the titles, so five articles make 6 rows and rows 1, 3 and 5 turn grey.
    // Colouring works on the current cell and moves it, which is why the selection is made only
    // afterwards.
    for (int r = 1; r <= filas; r += 2) {
        Grid1->SetRow(r);
        for (int c = 0; c < Grid1->Cols(); ++c) {
            Grid1->SetCol(c);
            Grid1->SetCellBackColor(kPedsGris);
        }
    }
    // Selects the first article from column 1 to column 5. With no articles only the title row
    // exists and there is nothing to select. Prepara_Grid then keeps this selection.
    if (Grid1->Rows() > 1) {
        Grid1->SetRow(1);
        Grid1->SetCol(1);
        Grid1->SetColSel(kPedsColumnas - 1);
    }
    Prepara_Grid();
    Basico::Centra_Formulario(*this);
    // At start, an empty list shows nothing.
    if (!boFuerzaEntrada_ && Grid1->Rows() <= 1) Close();
}

namespace {

// The list's rows from column 1 on (any thread: nothing of the window is
// touched). One query; an article without stock or minimum is not compared.
// The file is closed as soon as the rows are read.
ui::GridFilas PedsLeeLista(const QString& ruta) {
    // If the file cannot be opened or the query fails, the result has no rows and no message is
    // given; the caller sees an empty list.
    ui::GridFilas filas;
    db::Database ventas = db::Database::Open(ruta);
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral(
            "SELECT CBarras, Concepto, Proveedor, Existencias, E_Minimas FROM Arts "
            "WHERE Existencias < E_Minimas ORDER BY Proveedor"));
        if (rs.IsOpen() && !db::Err::Failed()) {
            QString textos[5];
            // The views point into textos and own nothing, so they are set again for each row
            // after the texts have changed. Query field c lands in grid column c + 1, so the order
            // of the SELECT must match the titles in Carga_Lista.
            QList<QStringView> vistas(5);
            for (; !rs.Eof(); rs.MoveNext()) {
                for (int c = 0; c < 3; ++c) textos[c] = rs.FieldText(c);
                textos[3] = PedsNumero(rs, 3);
                textos[4] = PedsNumero(rs, 4);
                for (int c = 0; c < 5; ++c) vistas[c] = textos[c];
                filas.Add(vistas, 1);
            }
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    return filas;
}

}  // namespace

void FrmPeds::Adelanta_Lista() {
    g_listaAdelantada.Descarta();
    if (!PedsAlInicio()) return;
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    // The path is worked out on the calling thread and captured by value, so the reading thread
    // needs nothing from the form.
    g_listaAdelantada.Empieza([ruta] { return PedsLeeLista(ruta); });
}

void FrmPeds::Carga_Lista() {
    Grid1->SetRedraw(false);
    // Going back to a single row drops the articles of an earlier load and keeps a place for the
    // titles; the new rows are added below it.
    Grid1->SetRows(1);
    Grid1->SetFixedRows(1);
    Grid1->SetFixedCols(1);
    const char* const titulos[kPedsColumnas] = {"", "CBarras", "Concepto", "Proveedor", "Existencias", "E_Minimas"};
    for (int c = 0; c < kPedsColumnas; ++c) Grid1->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    Grid1->AddRows(g_listaAdelantada.Pendiente() ? g_listaAdelantada.Toma()
                                             : PedsLeeLista(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"))));
    Grid1->SetColAlignment(4, ui::flexAlignRightCenter);
    Grid1->SetColAlignment(5, ui::flexAlignRightCenter);
    Grid1->SetRedraw(true);
}

// Takes four fifths of the available width and the full height, but never less than 7500 by 3000:
// a width of 19200 gives 15360, and 9000 would give 7200 and so becomes 7500. If either measure is
// not positive, the current size stays. The grid's width may have changed, so the columns are
// fitted again before centring.
void FrmPeds::Activate() {
    if (!Grid1) return;
    const double ancho = ui::ScaleWidth() * 4 / 5;
    const double alto = ui::ScaleHeight();
    if (ancho > 0 && alto > 0) SetSize(std::max(int(ancho), 7500), std::max(int(alto), 3000));
    Prepara_Grid();
    Basico::Centra_Formulario(*this);
}

void FrmPeds::Prepara_Grid() {
    Widget();
    if (!Grid1) return;
    // Forces the pending layout to run now; otherwise the width read next could still be the one
    // from before the window was resized.
    if (QWidget* top = Grid1->parentWidget(); top && top->layout()) top->layout()->activate();
    const int ancho = ui::toTwips(Grid1->width());
    const int anchos[kPedsColumnas] = {300, 1800, std::max(ancho - 7200, 1200), 2500, 1150, 1150};
    for (int c = 0; c < kPedsColumnas; ++c) Grid1->SetColWidth(c, anchos[c]);
    // Formatting the titles moves the current cell along row 0, so the selection is remembered
    // here and put back at the end. A selection in the title row, or a row that no longer exists,
    // is not restored.
    const int fila = Grid1->Row(), col = Grid1->Col(), colSel = Grid1->ColSel();
    Grid1->SetRow(0);
    for (int c = 0; c < kPedsColumnas; ++c) {
        Grid1->SetCol(c);
        Grid1->SetCellFontName(QStringLiteral("Tahoma"));
        Grid1->SetCellFontSize(8);
        Grid1->SetCellFontBold(true);
    }
    if (fila > 0 && fila < Grid1->Rows()) {
        Grid1->SetRow(fila);
        Grid1->SetCol(col);
        Grid1->SetColSel(colSel);
    }
}

void FrmPeds::Unload() {
    // The controls go away with the window. With null pointers, Activate, Prepara_Grid and the
    // resize action return or do nothing instead of using destroyed widgets.
    Grid1 = nullptr;
    Picture1 = nullptr;
    Check1 = nullptr;
}

bool FrmPeds::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmPeds::KeyUp(int key, Qt::KeyboardModifiers) {
    // Esc closes without storing the check box.
    return EscCloses(key);
}

// ------------------------------------------------------------------ print

void FrmPeds::Imprime_Lista() {
    Widget();
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetFillStyle(print::vbFSTransparent);
    int pagina = 1;
    // The title ends in "Pág. " so that a page number can follow it: the first heading gets 1
    // appended here, while Imprime_Grid receives the bare title and the page separately.
    const QString titulo = QStringLiteral("Garvendo - ") + Caption() + QStringLiteral(" - ") +
                           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    Basico::Empieza_Listado({Grid1}, titulo + QString::number(pagina));
    Basico::Imprime_Grid(pagina, *Grid1, titulo);
    p.Print();
    p.Print();
    // The result is known only when the document is closed. The printer's own text, if it has one,
    // goes on a second line of the message.
    if (!p.EndDoc()) {
        QString texto = QStringLiteral("No se ha podido imprimir la lista de artículos bajo mínimos.");
        if (!p.ErrorText().isEmpty()) texto += QStringLiteral("\n") + p.ErrorText();
        ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Atención"));
    }
}
