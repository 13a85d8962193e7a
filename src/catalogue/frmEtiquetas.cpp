// Article labels: the list of articles and numbers of labels, the layout
// choice, and the printing of the labels row after row across the sheets.

#include "catalogue/frmEtiquetas.h"

#include "catalogue/frmConfEts.h"
#include "common/Basico.h"
#include "common/Basico_Texto.h"
#include "common/Basico_Controles.h"
#include "common/MonedaActiva.h"
#include "platform/db/Database.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <cmath>

GARVENDO_FORM_IMPL(FrmEtiquetas, frmEtiquetas)

namespace {

// The labels of a row: its number, rounded halves to even; none when it is
// no number, not above 0 or beyond the 16-bit range.
int EtiArtNumero(const QString& texto) {
    // A value of 2.5 gives 2, 3.5 gives 4, and 0.5 gives 0, so that row prints nothing. The range
    // is tested on the double, before the cast to int could overflow.
    const double r = std::nearbyint(Basico::Val(texto));
    return r > 0 && r <= 32767 ? int(r) : 0;
}

}  // namespace

FrmEtiquetas::FrmEtiquetas() : ui::Form(QStringLiteral("frmEtiquetas"), true) {}

// ------------------------------------------------------------------ building

void FrmEtiquetas::Build(QWidget* top) {
    SetCaption(QStringLiteral("Impresión de etiquetas"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont negrita(QStringLiteral("Tahoma"));
    negrita.setPointSizeF(9);
    negrita.setBold(true);
    auto* focus = Basico::Filtro_Resalte(top);
    auto label = [&](const QString& name, const QString& text, int left, int topT, int width) {
        auto* l = new QLabel(text, top);
        l->setObjectName(name);
        l->setFont(negrita);
        ui::Place(l, left, topT, width, 285);
        return l;
    };
    // These fields are labels, not edit boxes, in spite of their txt names: code and concept are
    // only shown, and the quantity is the one value of a row that can be typed.
    auto campo = [&](const QString& name, int left, int width) {
        auto* l = new QLabel(top);
        l->setObjectName(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAutoFillBackground(true);
        QPalette blanco = l->palette();
        blanco.setColor(QPalette::Window, Qt::white);
        blanco.setColor(QPalette::WindowText, ui::VbColor(0xC00000));
        l->setPalette(blanco);
        ui::Place(l, left, 405, width, 330);
        return l;
    };
    auto button = [&](const QString& name, const QString& text, int left, int topT, int width, int height) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(negrita);
        ui::Place(b, left, topT, width, height);
        return b;
    };

    // The three fields over the grid serve as its column titles.
    label(QStringLiteral("Label1"), QStringLiteral("Código:"), 480, 120, 1935);
    txtCodigo = campo(QStringLiteral("txtCodigo"), 480, 1935);
    label(QStringLiteral("Label2"), QStringLiteral("Concepto:"), 2415, 120, 5175);
    txtConcepto = campo(QStringLiteral("txtConcepto"), 2415, 5175);
    auto* label3 = label(QStringLiteral("Label3"), QStringLiteral("Cantidad a imprimir:"), 7590, 120, 2115);
    txtCantidad = new QLineEdit(top);
    txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    txtCantidad->installEventFilter(focus);
    ui::Place(txtCantidad, 7590, 405, 2055, 330);
    label3->setBuddy(txtCantidad);
    auto* picture2 = button(QStringLiteral("Picture2"), QStringLiteral("↵"), 9705, 375, 510, 390);
    picture2->setToolTip(QStringLiteral("Introducir la línea"));

    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(grid_, 120, 780, 10095, 3360);

    auto* label4 = label(QStringLiteral("Label4"), QStringLiteral("Cantidad a imprimir por cada etiqueta:"), 120, 4290, 4300);
    txtDefecto = new QLineEdit(QStringLiteral("1"), top);
    txtDefecto->setObjectName(QStringLiteral("txtDefecto"));
    txtDefecto->installEventFilter(focus);
    ui::Place(txtDefecto, 4440, 4260, 900, 330);
    label4->setBuddy(txtDefecto);
    auto* command4 = button(QStringLiteral("Command4"), QStringLiteral("&Asignar"), 5460, 4230, 1300, 390);

    option0 = new QRadioButton(QStringLiteral("&Impresión según tipo 1"), top);
    option0->setObjectName(QStringLiteral("Option2_0"));
    option0->setFont(negrita);
    // Both options share the same parent, so Qt keeps them exclusive. Imprimir looks only at
    // option0 and takes layout 2 whenever it is not checked.
    option0->setChecked(true);
    ui::Place(option0, 120, 4830, 3000, 330);
    option1 = new QRadioButton(QStringLiteral("Impresión según tipo 2"), top);
    option1->setObjectName(QStringLiteral("Option2_1"));
    option1->setFont(negrita);
    ui::Place(option1, 120, 5280, 3000, 330);
    auto* command1 = button(QStringLiteral("Command1"), QStringLiteral("&Configurar tipo Etiquetas 1"), 3240, 4800, 3000, 390);
    auto* command2 = button(QStringLiteral("Command2"), QStringLiteral("&Configurar tipo Etiquetas 2"), 3240, 5250, 3000, 390);
    auto* command26 = button(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6720, 4800, 1590, 840);
    auto* command3 = button(QStringLiteral("command3"), QStringLiteral("Salir\nEsc"), 8520, 4800, 1590, 840);
    command26->setToolTip(QStringLiteral("Imprimir las etiquetas"));

    QObject::connect(grid_, &ui::Grid::Click, top, [this] { Elige_Fila(); });
    QObject::connect(picture2, &QPushButton::clicked, top, [this] { Asigna_Cantidad(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Asigna_Defecto(); });
    QObject::connect(command1, &QPushButton::clicked, top, [] { frmConfEts().LeeEtiqueta1(); });
    QObject::connect(command2, &QPushButton::clicked, top, [] { frmConfEts().LeeEtiqueta2(); });
    QObject::connect(command26, &QPushButton::clicked, top, [this] { Imprime_Con_Impresora(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(10455, 6180);
}

void FrmEtiquetas::Unload() {
    // The row index and both caches belong to the list just closed. A kept index could make the
    // next list change a row nobody chose.
    iFila_Edicion = -1;
    precios_.clear();
    barras_.clear();
}

// ------------------------------------------------------------------ the list

void FrmEtiquetas::Prepara_Grid() {
    grid_->SetCols(5);
    grid_->SetFixedRows(0);
    grid_->SetRows(0);
    grid_->SetFixedCols(1);
    // The widths line the columns up with the fields above. The grid starts at 120, so column 1
    // starts at 120 + 360 = 480 like txtCodigo, column 2 at 480 + 1935 = 2415 and column 3 at 2415
    // + 5175 = 7590. Moving a field in Build means changing its width here too.
    grid_->SetColWidth(0, 360);
    grid_->SetColWidth(1, 1935);
    grid_->SetColWidth(2, 5175);
    grid_->SetColWidth(3, 2055);
    // Column 4 has no width and holds an empty text. The current cell is put there after each
    // change, so that no visible cell is the current one.
    grid_->SetColWidth(4, 0);
}

// Shared end of both Entrar methods. Each entry of filas holds code, concept and number of labels,
// which go to columns 1 to 3. Any edit in progress is dropped first, since its row index refers to
// the list being replaced.
void FrmEtiquetas::Llena(const QList<QStringList>& filas) {
    Basico::Centra_Formulario(*this);
    iFila_Edicion = -1;
    txtCodigo->clear();
    txtConcepto->clear();
    txtCantidad->clear();
    Prepara_Grid();
    // Redrawing stays off while the rows are filled and must be turned on again before Show.
    grid_->SetRedraw(false);
    grid_->SetRows(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r)
        grid_->SetRowTexts(r, filas[r] + QStringList{QString()}, 1, r % 2 == 0 ? 0xFFFFFF : 0xE0E0E0);
    grid_->SetRedraw(true);
    // An empty list has no row to select, but the window is still shown.
    if (grid_->Rows() > 0) {
        grid_->SetRow(0);
        grid_->SetCol(4);
    }
    Show();
}

// Takes the articles from the locator's grid, whose row 0 is skipped. referencia tells whether its
// codes are supplier references, and so which column of Arts Carga_Precios searches later.
void FrmEtiquetas::Entrar(ui::Grid& oGrid, bool referencia) {
    Widget();
    if (!IsLoaded()) return;
    QList<QStringList> filas;
    // The locator's blank row (a search that found nothing) gives no label.
    for (int r = 1; r < oGrid.Rows(); ++r) {
        const QString codigo = oGrid.TextMatrix(r, 2), concepto = oGrid.TextMatrix(r, 3);
        // A row is left out only when both texts are empty; an article with a concept but no code
        // still gets its label, though it can have no price.
        if (codigo.isEmpty() && concepto.isEmpty()) continue;
        filas << QStringList{codigo, concepto, QStringLiteral("1")};
    }
    // Set only once the window is loaded, so a failed opening does not change how the codes of the
    // present list are looked up.
    boReferencia = referencia;
    Llena(filas);
}

// Takes the lines of a purchase grid from row 0 on, leaving out its last row; a grid of one row
// therefore gives an empty list. The quantity is copied as text and becomes a number only when
// printing, through EtiArtNumero.
void FrmEtiquetas::Entrar_Compras(ui::Grid& oGrid) {
    Widget();
    if (!IsLoaded()) return;
    QList<QStringList> filas;
    for (int r = 0; r < oGrid.Rows() - 1; ++r)
        filas << QStringList{oGrid.TextMatrix(r, 1), oGrid.TextMatrix(r, 2), oGrid.TextMatrix(r, 3)};
    // These codes are looked up by CBarras. The flag has to be reset because an earlier Entrar may
    // have left it on.
    boReferencia = false;
    Llena(filas);
}

// A click on a row: drop it, or change its number of labels.
void FrmEtiquetas::Elige_Fila() {
    const int fila = grid_->Row();
    // Covers a click on an empty grid or outside its rows, where there is nothing to edit.
    if (fila < 0 || fila >= grid_->Rows()) return;
    // Set before the question, because Borra_Linea removes the row that iFila_Edicion names. After
    // a "no" the index stays, and Asigna_Cantidad uses it to know where to write.
    iFila_Edicion = fila;
    if (ui::MsgBox(QStringLiteral("¿Desea no imprimir la etiqueta seleccionada?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Atención")) == ui::vbYes) {
        Borra_Linea();
        return;
    }
    txtCodigo->setText(grid_->TextMatrix(fila, 1));
    txtConcepto->setText(grid_->TextMatrix(fila, 2));
    txtCantidad->setText(grid_->TextMatrix(fila, 3));
    txtCantidad->setFocus();
    txtCantidad->selectAll();
}

void FrmEtiquetas::Borra_Linea() {
    if (iFila_Edicion < 0 || iFila_Edicion >= grid_->Rows()) return;
    etiquetas::Quita_Fila(*grid_, iFila_Edicion, 4);
    // The rows below have moved up, so the old index would now name the following article, and the
    // next Asigna_Cantidad would change that one.
    iFila_Edicion = -1;
    txtCodigo->clear();
    txtConcepto->clear();
    txtCantidad->clear();
    if (grid_->Rows() > 0) grid_->SetCol(4);
}

void FrmEtiquetas::Asigna_Cantidad() {
    // Reached from the button beside the box and from Enter in it; with no row chosen, neither
    // does anything.
    if (iFila_Edicion < 0 || iFila_Edicion >= grid_->Rows()) return;
    int cantidad = 0;
    // A refused quantity leaves the row chosen and the three fields filled, so it can be corrected
    // and entered again.
    if (!etiquetas::Pide_Cantidad(txtCantidad, cantidad)) return;
    grid_->SetTextMatrix(iFila_Edicion, 3, QString::number(cantidad));
    txtCantidad->clear();
    txtCodigo->clear();
    txtConcepto->clear();
    // Ends the edit: another Enter finds no row and changes nothing.
    iFila_Edicion = -1;
    grid_->SetCol(4);
}

void FrmEtiquetas::Asigna_Defecto() {
    int cantidad = 0;
    if (!etiquetas::Pide_Cantidad(txtDefecto, cantidad)) return;
    // Overwrites column 3 of the whole list, including numbers set one by one. iFila_Edicion is
    // left alone, so a row being edited can still get its own number afterwards.
    etiquetas::Cantidad_A_Todas(*grid_, 3, cantidad, 4);
}

// ------------------------------------------------------------------ layout

QString FrmEtiquetas::LeeEtiqueta(int tipoEtiqueta) {
    // Any value other than 1 means layout 2.
    const int tipo = tipoEtiqueta == 1 ? 1 : 2;
    etiquetas::Config_Etiqueta c;
    // Read into a local, so config_ changes only when the layout can be used. The caller gets an
    // empty string on success and otherwise the complete message to show.
    const QString motivo = etiquetas::Lee_Para_Imprimir(etiquetas::Fichero_Articulos(tipo), c);
    if (!motivo.isEmpty())
        return QStringLiteral("No se puede imprimir con la configuración de etiquetas %1 (confet%1.dll): %2.")
            .arg(tipo)
            .arg(motivo);
    config_ = c;
    return QString();
}

// ------------------------------------------------------------------ prices

void FrmEtiquetas::Carga_Precios() {
    // Reads the prices of the whole list before printing starts, so ImprimeEtiqueta only looks
    // them up and does not query the database for each label.
    precios_.clear();
    QStringList codigos;
    QSet<QString> vistos;
    for (int r = 0; r < grid_->Rows(); ++r) {
        const QString codigo = grid_->TextMatrix(r, 1);
        // Rows without code cannot be searched, and a code listed on several rows is asked for
        // once.
        if (codigo.isEmpty() || vistos.contains(codigo)) continue;
        vistos.insert(codigo);
        codigos << codigo;
    }
    const QString columna = boReferencia ? QStringLiteral("Referencia") : QStringLiteral("CBarras");
    const QString precio = Basico::Moneda_Activa.trimmed() == QLatin1String("2") ? QStringLiteral("PVPMon2")
                                                                                   : QStringLiteral("PVPMon1");
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        // Each query has one parameter per code, so the list is cut into pieces of 400 to bound
        // their number: 900 codes make queries of 400, 400 and 100.
        for (qsizetype desde = 0; desde < codigos.size(); desde += 400) {
            const QStringList tramo = codigos.mid(desde, 400);
            QVariantList params;
            for (const QString& c : tramo) params << c;
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT %1, %2, ImpVenta FROM Arts WHERE %2 IN (").arg(precio, columna) +
                    QStringList(tramo.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")"),
                params);
            // A query that could not be opened is passed over; its articles print without a price.
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const QString clave = rs.FieldText(1);
                // The first article of a code is the one the label shows.
                if (precios_.contains(clave)) continue;
                Precio p;
                const QString tasa = rs.FieldIsNull(2) ? QString() : rs.FieldText(2).trimmed();
                // Without a price, or a tax rate to put on it, the label shows none.
                p.conPrecio = !rs.FieldIsNull(0) && !tasa.isEmpty();
                // The stored price is without tax. A price of 10 with the rate "21" gives 10 * (21
                // * 0.01 + 1) = 12.1.
                if (p.conPrecio) p.precio = rs.FieldDouble(0) * (Basico::ParseAmount(tasa) * 0.01 + 1);
                // Stored even without a price, so that a later article with the same code cannot
                // supply one in place of the first.
                precios_.insert(clave, p);
            }
            rs.Close();
        }
        base.Close();
    }
    // A failed price lookup does not stop the printing, and its error must not remain for whoever
    // checks db::Err next.
    db::Err::Clear();
}

// ------------------------------------------------------------------ printing

void FrmEtiquetas::Imprime_Con_Impresora() {
    // The restore below is outside the condition on purpose: it also runs when the user cancels
    // the choice.
    if (print::Selecciona_Impresora()) Imprimir();
    print::Restaura_Impresora();
}

void FrmEtiquetas::Imprimir() {
    Widget();
    if (!IsLoaded()) return;
    print::PrinterObject& p = print::Printer();
    // Positions, widths and line steps in ImprimeEtiqueta are given in twips, so the scale has to
    // be set before the first label.
    p.SetScaleMode(print::vbTwips);
    const QString error = LeeEtiqueta(option0->isChecked() ? 1 : 2);
    // An unusable layout ends here, before prices are read or anything is sent to the printer.
    if (!error.isEmpty()) {
        ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    ui::WaitCursor espera;
    Carga_Precios();
    // The barcode cache lasts for one job: it starts empty and is emptied again after EndDoc.
    barras_.clear();
    // The first callback gives the number of labels of a row, the second prints one label at a
    // place on the sheet. ImprimeEtiqueta receives no article and takes it from the grid's current
    // row, so that row must be the one being printed when it is called.
    etiquetas::Imprime_Hojas(
        *grid_, config_, [this](int r) { return EtiArtNumero(grid_->TextMatrix(r, 3)); },
        [this](int x, int y) { ImprimeEtiqueta(x, y); });
    p.EndDoc();
    precios_.clear();
    barras_.clear();
    if (grid_->Rows() > 0) grid_->SetCol(4);
}

// Prints one label for the current row of the grid. X and Y count labels across and down the sheet
// from 0; they are not distances. Needs config_ and precios_ filled beforehand, as Imprimir does.
void FrmEtiquetas::ImprimeEtiqueta(int X, int Y) {
    Widget();
    if (!IsLoaded()) return;
    const int fila = grid_->Row();
    if (fila < 0 || fila >= grid_->Rows()) return;
    print::PrinterObject& p = print::Printer();
    const double F = etiquetas::kTwipsPorMm;
    // The label placed from the paper's edge; its texts end inside it.
    const double x0 = config_.lat_margen + double(X) * config_.ancho_etiqueta;
    // With sup_margen 10 and alto_etiqueta 37, the third label down (Y = 2) starts at 10 + 2 * 37
    // = 84. The positions in the layout are added to this corner.
    const double y0 = config_.sup_margen + double(Y) * config_.alto_etiqueta;
    auto punto = [](double x, double y) { return etiquetas::Punto_Papel(x, y); };
    // The right edge of this label. Each text gets the width from its own start to here, so a text
    // placed further right has less room.
    const double derecha = etiquetas::Caja_Etiqueta(config_, X, Y).right();
    const QString codigo = grid_->TextMatrix(fila, 1);

    if (config_.imprimir_cbarras == 1) {
        // The bars of a code are drawn once and painted again for its other labels, however many
        // are asked for.
        auto it = barras_.find(codigo);
        if (it == barras_.end()) {
            // A surface 56 pixels high, so the narrow unit is one pixel, with
            // the text in a small bold face.
            barcode::Surface s;
            s.Height = 56;
            s.Letra = print::Font{QStringLiteral("Arial"), 8};
            s.Letra.Bold = true;
            // Height and font are set before this call because the drawing is made from them.
            barcode::DrawBarcode(codigo, s);
            it = barras_.insert(codigo, s);
        }
        const barcode::Surface& s = it.value();
        // Its own size is one pixel to 15 twips.
        const double w = config_.ancho_cbarras >= 10 ? config_.ancho_cbarras * F : s.Width * 15.0;
        // Below 10, zero included, the layout's size is ignored and the drawn one used: 56 pixels
        // give 56 * 15 = 840 twips. Width and height are decided separately, so one may be fixed
        // while the other stays natural.
        const double h = config_.alto_cbarras >= 10 ? config_.alto_cbarras * F : s.Height * 15.0;
        const QPointF at = punto(x0 + config_.h_cbarras, y0 + config_.v_cbarras);
        barcode::PaintBarcode(s, at.x(), at.y(), w, h);
    }
    if (config_.imprimir_PVP == 1) {
        const auto it = precios_.constFind(codigo);
        // Without a price nothing at all is printed here, not even the currency symbol.
        if (it != precios_.constEnd() && it->conPrecio) {
            const QString simbolo = Basico::Val(Basico::Moneda_Activa) == 1 ? Basico::Simbolo_Moneda1
                                                                            : Basico::Simbolo_Moneda2;
            const QPointF at = punto(x0 + config_.h_PVP, y0 + config_.v_PVP);
            p.SetCurrentX(at.x());
            p.SetCurrentY(at.y());
            Basico::Imprime_Ajustado(Basico::Formato_Moneda(it->precio) + QStringLiteral(" ") + simbolo,
                                     derecha - at.x());
        }
    }
    if (config_.imprimir_concepto == 1) {
        // Two lines of whole words: smaller, down to 7 points, until the
        // concept fits them; what then does not fit is left out, whole
        // words from the end.
        const QString concepto = grid_->TextMatrix(fila, 2).simplified();
        const QPointF at = punto(x0 + config_.h_concepto, y0 + config_.v_concepto);
        const double ancho = derecha - at.x();
        // Kept because the reduction below changes the font size of the printer itself, which the
        // price of the next label would otherwise inherit.
        const double tamano = p.FontSize();
        // The text is split again at each size tried, since smaller letters put more words on a
        // line.
        Basico::Reduce_Hasta_Que_Quepa([&] { return Basico::Parte_En_Lineas(concepto, ancho).size() <= 2; });
        // Split once more at the size finally chosen; the list can still have more than two lines
        // when even the smallest size was not enough.
        const QStringList lineas = Basico::Parte_En_Lineas(concepto, ancho);
        for (int i = 0; i < 2 && i < lineas.size(); ++i) {
            p.SetCurrentX(at.x());
            // TextHeight is measured at the reduced size, so the line step shrinks with the
            // letters. With a text height of 200 twips, the second line starts 275 below the
            // first.
            p.SetCurrentY(at.y() + i * (p.TextHeight() + 75));
            Basico::Imprime_Ajustado(lineas[i], ancho);
        }
        p.SetFontSize(tamano);
    }
}

// ------------------------------------------------------------------ keys

bool FrmEtiquetas::KeyPress(int key, Qt::KeyboardModifiers) {
    // Every key is armed, so that KeyUp can tell a release that belongs to a press in this window.
    ArmKey(key);
    // Enter assigns the quantity only from txtCantidad. Elsewhere, txtDefecto included, it is
    // reported as not handled.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Widget()->focusWidget() == txtCantidad) {
        Asigna_Cantidad();
        return true;
    }
    // Escape is reported as handled here, but the window closes only on its release.
    return key == Qt::Key_Escape;
}

bool FrmEtiquetas::KeyUp(int key, Qt::KeyboardModifiers) {
    // The armed key is checked first, so releasing an Escape that was pressed elsewhere, for
    // instance to dismiss a message box, does not close this window as well.
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}
