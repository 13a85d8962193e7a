// The stock valuation window.

#include "reports/frmInv.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "common/frmFileOpen.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"
#include "platform/ui/Host.h"
#include "platform/ui/VbColor.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmInv, frmInv)

namespace {

constexpr int kInvPanelArribaAncho = 9375, kInvPanelArribaAlto = 2055;
constexpr int kInvPanelAbajoAncho = 9375, kInvPanelAbajoAlto = 1095;
constexpr int kInvGridIzquierda = 120, kInvGridArriba = 2040;

// The sort clauses the openers may set; anything else never reaches the statement.
bool InvOrdenValido(const QString& orden) {
    // The match is exact, case included. A sort clause added in Abre must be added here too, or
    // Rellena_Grid falls back to CBarras.
    static const QStringList validos = {
        QStringLiteral("CBarras"),          QStringLiteral("Concepto"),
        QStringLiteral("Existencias Desc"), QStringLiteral("PVPMon1 Desc"),
        QStringLiteral("PVPMon2 Desc"),     QStringLiteral("PVPMon1*Existencias Desc"),
        QStringLiteral("PVPMon2*Existencias Desc")};
    return validos.contains(orden);
}

int InvDecimales(bool totales) {
    QString item;
    // Two decimals are used when the currency settings cannot be read, and the error that the
    // attempt may leave is cleared, so the list is still shown.
    const int d = monedas::Lee_Decimales(Basico::Moneda_Activa, totales, item) ? monedas::Decimales(item) : 2;
    db::Err::Clear();
    return d;
}

}  // namespace

FrmInv::FrmInv() : ui::Form(QStringLiteral("frmInv"), true) {}

void FrmInv::Abre(const QString& orden) {
    // The question comes before Show because filling the list depends on both boTodos and Orden.
    // An answer other than Yes leaves out the articles without stock.
    const int respuesta = ui::MsgBox(QStringLiteral("¿ Desea inventariar también los artículos con existencias nulas ?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
    boTodos = respuesta == ui::vbYes;
    const QString precio = Basico::Moneda_Activa == QLatin1String("1") ? QStringLiteral("PVPMon1")
                                                                       : QStringLiteral("PVPMon2");
    // The opener passes a short name, not a sort clause. With currency "1", "Valor" becomes
    // "PVPMon1*Existencias Desc", which InvOrdenValido accepts; an unknown or empty name sorts by
    // CBarras.
    if (orden == QLatin1String("Conceptos")) Orden = QStringLiteral("Concepto");
    else if (orden == QLatin1String("Existencias")) Orden = QStringLiteral("Existencias Desc");
    else if (orden == QLatin1String("Precio")) Orden = precio + QStringLiteral(" Desc");
    else if (orden == QLatin1String("Valor")) Orden = precio + QStringLiteral("*Existencias Desc");
    else Orden = QStringLiteral("CBarras");
    Show();
}

// The list of the whole article file goes back once the window is gone.
void FrmInv::Unload() { ui::Devuelve_Memoria_Al_Cerrar(Widget()); }

void FrmInv::Build(QWidget* top) {
    SetCaption(QStringLiteral("Inventario"));
    SetMaxButton(false);
    const QColor fondo = ui::VbColor(0xFFC0C0);
    top->setAutoFillBackground(true);
    QPalette paleta = top->palette();
    paleta.setColor(QPalette::Window, fondo);
    top->setPalette(paleta);
    QFont etiquetas(QStringLiteral("Tahoma"));
    etiquetas.setPointSizeF(8.25);
    etiquetas.setBold(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    auto* resalte = Basico::Filtro_Resalte(top);

    Picture2 = new QWidget(top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::Place(Picture2, 0, 0, kInvPanelArribaAncho, kInvPanelArribaAlto);
    auto combo = [&](const char* name, const QString& caption, int labelX, int x, int y, int width) {
        auto* c = new QComboBox(Picture2);
        c->setObjectName(QLatin1String(name));
        // This must come before the lineEdit() call below, since a combo that is not editable has
        // no inner edit and returns null.
        ui::HazEditable(c);
        // Enter is the key that recomputes here, and without this policy Qt would also add the
        // typed filter text to the list as a new entry.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFont(verdana);
        QPalette p = c->palette();
        p.setColor(QPalette::Text, ui::VbColor(0xC00000));
        c->setPalette(p);
        c->installEventFilter(resalte);
        // The filter goes on the combo and on its inner edit, because the events of one do not
        // pass through a filter installed on the other.
        c->lineEdit()->installEventFilter(resalte);
        ui::Place(c, x, y, width, 360);
        auto* l = new QLabel(caption, Picture2);
        l->setFont(etiquetas);
        l->setBuddy(c);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The caption fills the room from labelX to 15 twips before the box: 945 wide for the left
        // column (960 - 0 - 15) and 1065 for the right one (6240 - 5160 - 15).
        ui::Place(l, labelX, y, x - labelX - 15, 360);
        return c;
    };
    cmbConcepto = combo("cmbConcepto", QStringLiteral("Co&ncepto:"), 0, 960, 0, 8415);
    cmbCodigo = combo("cmbCodigo", QStringLiteral("&Código:"), 0, 960, 435, 3135);
    cmbMarca = combo("cmbMarca", QStringLiteral("&Marca:"), 5160, 6240, 435, 3135);
    cmbFamilia = combo("cmbFamilia", QStringLiteral("&Familia:"), 0, 960, 885, 3135);
    cmbProveedor = combo("cmbProveedor", QStringLiteral("Pro&veedor:"), 5160, 6240, 885, 3135);
    auto boton = [&](QWidget* padre, const char* name, const QString& text, const QString& tip, int x, int y) {
        auto* b = new QPushButton(text, padre);
        b->setObjectName(QLatin1String(name));
        b->setFont(etiquetas);
        b->setToolTip(tip);
        // A button that takes no focus leaves it in the filter box being typed in.
        b->setFocusPolicy(Qt::NoFocus);
        ui::Place(b, x, y, 1590, 510);
        return b;
    };
    auto* command3 = boton(Picture2, "Command3", QStringLiteral("Inventario"),
                           QStringLiteral("Valorar el inventario con los filtros (Intro)"), 4080, 1420);

    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    // Column 0 is the fixed margin and columns 1 to 5 hold the data; Rellena_Grid counts on those
    // five.
    grid_->SetCols(6);
    grid_->SetFixedCols(1);
    grid_->SetRows(2);
    grid_->SetFixedRows(1);
    ui::Place(grid_, kInvGridIzquierda, kInvGridArriba, 9135, 3000);

    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::Place(Picture1, 0, 5100, kInvPanelAbajoAncho, kInvPanelAbajoAlto);
    auto valor = [&](const char* name, const QString& caption, int x) {
        auto* c = new QLabel(caption, Picture1);
        c->setFont(etiquetas);
        ui::Place(c, x, 120, 1000, 285);
        auto* v = new QLabel(Picture1);
        v->setObjectName(QLatin1String(name));
        v->setFont(etiquetas);
        QPalette p = v->palette();
        p.setColor(QPalette::WindowText, ui::VbColor(0xFF0000));
        v->setPalette(p);
        // Caption and value together take 3400 twips, so the pair that starts at 2400 ends at
        // 5800, just before the next one at 5880.
        ui::Place(v, x + 1000, 120, 2400, 285);
        return v;
    };
    lblUnidades = valor("lblUnidades", QStringLiteral("Unidades:"), 2400);
    lblTotal = valor("lblTotal", QStringLiteral("Total:"), 5880);
    auto* command8 = boton(Picture1, "Command8", QStringLiteral("Exportar"),
                           QStringLiteral("Exportar el inventario a una hoja de cálculo"), 4440, 480);
    auto* command26 = boton(Picture1, "Command26", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el inventario"),
                            6120, 480);
    auto* command5 = boton(Picture1, "Command5", QStringLiteral("Salir\n(Esc)"), QStringLiteral("Cerrar (Esc)"), 7780,
                           480);

    QObject::connect(command3, &QPushButton::clicked, top, [this] { Actualiza_Inventario(); });
    QObject::connect(command8, &QPushButton::clicked, top, [this] { Exporta_Inventario(); });
    QObject::connect(command26, &QPushButton::clicked, top, [this] {
        // Set before the printout because Imprime_Inventario works out its right margin, 400, in
        // twips.
        print::Printer().SetScaleMode(print::vbTwips);
        ui::WaitCursor espera;
        Imprime_Inventario();
    });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmInv::Load() {
    ui::WaitCursor espera;
    // The order matters: Prepara_Grid takes the width of the concept column from the grid, so the
    // window is sized first. The list is filled last because Rellena_Grid reads the texts of the
    // combos loaded in between.
    Dimensiona_Formulario();
    Prepara_Grid();
    Carga_Codigos_Conceptos();
    ActualizaMarcas();
    ActualizaFamilias();
    ActualizaProveedores();
    Basico::Centra_Formulario(*this);
    Rellena_Grid();
}

void FrmInv::Dimensiona_Formulario() {
    const int ancho = int(ui::ScaleWidth() * 4 / 5);
    const int alto = int(ui::ScaleHeight());
    // Without a usable measure of the main window a fixed size is taken; otherwise the window gets
    // four fifths of the width and the full height.
    if (ancho <= 0 || alto <= 0) {
        SetClientSize(9615, 6435);
    } else {
        SetSize(ancho, alto);
    }
    // The inside is measured after sizing, since the controls are placed in the content and not in
    // the frame. For an inside of 9615 by 6435, the top panel starts at 120, the bottom one at 240
    // across and 5340 down, and the grid is 9375 wide and 3300 high.
    const int interiorAncho = ui::toTwips(Widget()->width());
    const int interiorAlto = ui::toTwips(Widget()->height());
    ui::Place(Picture2, std::max(0, (interiorAncho - kInvPanelArribaAncho) / 2), 0, kInvPanelArribaAncho,
              kInvPanelArribaAlto);
    // The bottom panel sits on the lower edge but does not rise above 2640, so the grid keeps a
    // height of at least 600 in a low window.
    const int abajoArriba = std::max(kInvGridArriba + 600, interiorAlto - kInvPanelAbajoAlto);
    ui::Place(Picture1, std::max(0, interiorAncho - kInvPanelAbajoAncho), abajoArriba, kInvPanelAbajoAncho,
              kInvPanelAbajoAlto);
    ui::Place(grid_, kInvGridIzquierda, kInvGridArriba, std::max(3000, interiorAncho - 2 * kInvGridIzquierda),
              abajoArriba - kInvGridArriba);
}

void FrmInv::Prepara_Grid() {
    // Going down to the header row first drops the rows of the previous list before the empty grid
    // is set up again.
    grid_->SetRows(1);
    grid_->SetRows(2);
    grid_->SetCols(6);
    grid_->Clear();
    static const int anchos[6] = {300, 1800, 0, 1300, 1300, 1300};
    static const char* const titulos[6] = {"", "Código", "Concepto", "Existencias", "P. Coste", "Total"};
    const int ancho = ui::toTwips(grid_->width());
    for (int c = 0; c < 6; ++c) {
        // A narrow window still leaves the concept some room.
        grid_->SetColWidth(c, c == 2 ? std::max(1500, ancho - 6300) : anchos[c]);
        grid_->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

void FrmInv::Carga_Codigos_Conceptos() {
    // The arrays read below are shared ones, so their loading has to be over before Num_Articulos
    // is trusted as the last position. They are read from 1, not from 0.
    Basico::Espera_Articulos();
    QStringList codigos, conceptos;
    for (long i = 1; i <= Basico::Num_Articulos; ++i) {
        QString codigo = Basico::Codigos_Barras.value(i);
        while (codigo.endsWith(u' ')) codigo.chop(1);
        // A code chosen from the list goes whole into the equality test of Rellena_Grid, so its
        // trailing spaces are removed before it gets there.
        codigos << codigo;
        conceptos << Basico::Conceptos_Articulos.value(i);
    }
    Basico::Carga_Lista(cmbCodigo, codigos);
    Basico::Carga_Lista(cmbConcepto, conceptos);
}

void FrmInv::ActualizaMarcas() {
    Basico::Carga_Lista(cmbMarca, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                         QStringLiteral("select nombre from marca order by nombre"), true));
}

void FrmInv::ActualizaFamilias() {
    Basico::Carga_Lista(cmbFamilia, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                           QStringLiteral("select nombre from familia order by nombre"),
                                                           true));
}

void FrmInv::ActualizaProveedores() {
    Basico::Carga_Lista(cmbProveedor,
                        Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                               QStringLiteral("select proveedor from proveedores order by proveedor")));
}

void FrmInv::Rellena_Grid() {
    // Conditions and values grow side by side, because each ? takes its value by position. A
    // condition without a ?, such as the one on stock, must add no value.
    QStringList condiciones;
    QVariantList valores;
    auto contiene = [&](const char* columna, const QComboBox* box) {
        if (box->currentText().isEmpty()) return;
        condiciones << QStringLiteral("%1 Like ?").arg(QLatin1String(columna));
        // The text is sought anywhere in the column: "taza" is passed as *taza*. The typed text
        // travels as a value, and the statement itself receives just the column name written in
        // the code.
        valores << QStringLiteral("*") + box->currentText() + QStringLiteral("*");
    };
    contiene("Concepto", cmbConcepto);
    // The code is compared whole, unlike the other four filters, so part of a code does not find
    // its article.
    if (!cmbCodigo->currentText().isEmpty()) {
        condiciones << QStringLiteral("CBarras = ?");
        valores << cmbCodigo->currentText();
    }
    contiene("Marca", cmbMarca);
    contiene("Familia", cmbFamilia);
    contiene("Proveedor", cmbProveedor);
    // Articles without stock are left out in the statement itself.
    if (!boTodos) condiciones << QStringLiteral("Existencias > 0");
    const bool moneda1 = Basico::Moneda_Activa == QLatin1String("1");
    const QString orden = InvOrdenValido(Orden) ? Orden : QStringLiteral("CBarras");
    // The loop below reads the fields by number: 0 code, 1 concept, 2 cost, 3 stock. A change in
    // the order of the columns has to be carried there. The sort clause is joined as text, which
    // is why it goes through InvOrdenValido first.
    const QString sql = QStringLiteral("Select CBarras, Concepto,  %1, Existencias From Arts ")
                            .arg(moneda1 ? QStringLiteral("PUCMon1") : QStringLiteral("PUCMon2")) +
                        (condiciones.isEmpty() ? QString() : QStringLiteral(" Where ") + condiciones.join(QStringLiteral(" And "))) +
                        QStringLiteral(" Order by ") + orden;

    const int dArticulo = InvDecimales(false);
    const int dTotal = InvDecimales(true);
    QStringList celdas;   // five texts a row: columns 1 to 5
    double unidades = 0, total = 0;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    // If the database or the query does not open, no cells are gathered and the window shows an
    // empty list with totals of zero, without a message.
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenSnapshot(sql, valores);   // read once, in order
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const bool sinExistencias = rs.FieldIsNull(3);
            const double existencias = sinExistencias ? 0.0 : rs.FieldDouble(3);
            // The rule of the statement is applied again to the value as read, with null counted
            // as zero.
            if (!(existencias > 0) && !boTodos) continue;
            celdas << (rs.FieldIsNull(0) ? QString() : rs.FieldText(0));
            celdas << (rs.FieldIsNull(1) ? QString() : rs.FieldText(1));
            double filaUnidades = 0;
            // Missing stock is shown blank and zero or negative stock as "0"; both leave
            // filaUnidades at 0. An article with -3 therefore shows "0" and takes nothing from the
            // totals.
            if (sinExistencias) {
                celdas << QString();
            } else if (existencias <= 0) {
                celdas << QStringLiteral("0");
            } else {
                // The decimal comma is turned into a point so that Val reads the whole number:
                // "2,5" becomes "2.5" and counts as 2.5 units. The units added up are thus those
                // shown in the cell.
                const QString texto = Basico::Numero_Texto(existencias).replace(u',', u'.');
                celdas << texto;
                filaUnidades = Basico::Val(texto);
            }
            // The value is taken on the cost as shown.
            const QString coste = rs.FieldIsNull(2) ? QString() : monedas::Formatea(rs.FieldDouble(2), dArticulo);
            celdas << coste;
            // With two decimals a cost of 1.236 is shown as 1.24, so 10 units are worth 12.40 and
            // not 12.36. A null cost has empty text and gives a value of 0.
            const double valor = filaUnidades * Basico::Val(coste);
            celdas << monedas::Formatea(valor, dArticulo);
            unidades += filaUnidades;
            // The product itself is added, not its rounded cell: 2.5 units at 1.25 add 3.125,
            // whatever the row shows. The total can differ slightly from the sum of the visible
            // cells.
            total += valor;
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();

    // Every article kept must have added exactly five texts; one more or one fewer would shift all
    // the rows after it.
    const int filas = int(celdas.size() / 5);
    grid_->SetRedraw(false);
    grid_->SetRows(1);
    // The rows are the header, the articles and a blank one at the end. With no articles that
    // still makes two, so row 1 exists for the selection below.
    grid_->SetRows(filas + 2);
    // Row r takes the texts from r * 5 onwards: for r = 2 these are 10 to 14, placed in grid row 3
    // from column 1. Even values of r get white and odd ones grey.
    for (int r = 0; r < filas; ++r)
        grid_->SetRowTexts(r + 1, celdas.mid(r * 5, 5), 1, r % 2 == 0 ? 0xFFFFFF : 0xE0E0E0);
    grid_->SetRedraw(true);
    lblUnidades->setText(Basico::Numero_Texto(unidades));
    lblTotal->setText(monedas::Formatea(total, dTotal));
    // Row 1 is selected across its five data columns, so a new list starts at its top whatever was
    // selected before.
    grid_->SetRow(1);
    grid_->SetRowSel(1);
    grid_->SetCol(1);
    grid_->SetColSel(5);
}

void FrmInv::Actualiza_Inventario() {
    Widget();
    {
        // The inner block ends the wait cursor before the focus moves to the concept box, ready
        // for the next filter.
        ui::WaitCursor espera;
        Prepara_Grid();
        Rellena_Grid();
    }
    cmbConcepto->setFocus();
}

void FrmInv::Exporta_Inventario() {
    Widget();
    if (Basico::Exporta_Excel(*grid_)) return;
    const QString fichero = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
    Basico::Exporta_Texto(QString(), *grid_, fichero);
}

void FrmInv::Imprime_Filtros() {
    const int n = Basico::Fija_Filtros_Listado({{QStringLiteral("Concepto: "), cmbConcepto->currentText()},
                                                {QStringLiteral("Código: "), cmbCodigo->currentText()},
                                                {QStringLiteral("Marca: "), cmbMarca->currentText()},
                                                {QStringLiteral("Familia: "), cmbFamilia->currentText()},
                                                {QStringLiteral("Proveedor: "), cmbProveedor->currentText()}});
    Basico::Imprime_Filtros_Listado(n);
}

void FrmInv::Imprime_Inventario() {
    Widget();
    // The current row is noted before printing and selected again afterwards, so the user finds
    // the list where it was.
    const int fila = grid_->Row();
    int pagina = 1;
    // The printer is chosen before the listing begins, because the page and its title are set up
    // on it by Empieza_Listado.
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    const QString titulo = Basico::Titulo_Listado(Caption());
    Basico::Empieza_Listado({grid_}, titulo + QString::number(pagina));
    Imprime_Filtros();
    p.SetFontBold(true);
    // `pagina` starts at 1, the number already joined to the first title; the grid gets the title
    // without a number together with the page count.
    Basico::Imprime_Grid(pagina, *grid_, titulo);
    grid_->SetRow(fila);
    grid_->SetRowSel(fila);
    grid_->SetCol(1);
    grid_->SetColSel(grid_->Cols() - 1);
    p.Print();
    // Bold is set again after the grid, before TextWidth measures the line. The totals are taken
    // from the labels, so paper and window show the same figures.
    p.SetFontBold(true);
    const QString totales = QStringLiteral("Unidades: ") + lblUnidades->text() + QStringLiteral("        Total: ") +
                            lblTotal->text();
    p.SetCurrentX(p.ScaleWidth() - 400 - p.TextWidth(totales));
    p.Print(totales);
    p.EndDoc();
}

bool FrmInv::KeyPress(int key, Qt::KeyboardModifiers) {
    // Other keys go on to the focused control. These three are armed here and act on release, in
    // KeyUp.
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    ArmKey(key);
    return true;
}

bool FrmInv::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release without its armed press is passed on, so a key pressed elsewhere neither closes
    // the window nor starts a new valuation.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Actualiza_Inventario();
        return true;
    }
    return false;
}
