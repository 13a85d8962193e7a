// Client address labels: the list of clients and quantities, the layout
// choice, and the printing of the labels row by row across the sheets.

#include "parties/frmEtiquetasClientes.h"

#include <algorithm>

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Texto.h"
#include "parties/frmConfEtsClientes.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "platform/print/Eleccion.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <cmath>

// The form turns a locator's list of clients into printed address labels. Entrar copies code and
// name into its own grid, where the name and quantity are on view and the code sits in a
// zero-width column; clicks and the two quantity boxes then edit those rows, with fila_ holding
// the row under edit or -1. Imprimir reads the chosen layout into config_, loads the addresses
// into two hashes and hands etiquetas::Imprime_Hojas one callback for quantities and one for
// drawing. ImprimeEtiqueta draws the grid's current row, so that row must be set before it is
// called.
GARVENDO_FORM_IMPL(FrmEtiquetasClientes, frmEtiquetasClientes)

FrmEtiquetasClientes::FrmEtiquetasClientes() : ui::Form(QStringLiteral("frmEtiquetasClientes"), true) {}

// ------------------------------------------------------------------ building

void FrmEtiquetasClientes::Build(QWidget* top) {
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
    auto button = [&](const QString& name, const QString& text, int left, int topT, int width, int height) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(negrita);
        ui::Place(b, left, topT, width, height);
        return b;
    };

    grid_ = new ui::Grid(top);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(grid_, 120, 120, 9990, 3480);

    label(QStringLiteral("Label2"), QStringLiteral("Cliente:"), 120, 3720, 1200);
    txtConcepto = new QLabel(top);
    txtConcepto->setObjectName(QStringLiteral("txtConcepto"));
    txtConcepto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    txtConcepto->setAutoFillBackground(true);
    QPalette blanco = txtConcepto->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::WindowText, ui::VbColor(0xC00000));
    txtConcepto->setPalette(blanco);
    ui::Place(txtConcepto, 120, 4005, 7215, 330);
    auto* label3 = label(QStringLiteral("Label3"), QStringLiteral("Cantidad a imprimir:"), 7455, 3720, 2700);
    txtCantidad = new QLineEdit(top);
    txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    txtCantidad->installEventFilter(focus);
    ui::Place(txtCantidad, 7455, 4005, 2055, 330);
    label3->setBuddy(txtCantidad);
    auto* picture2 = button(QStringLiteral("Picture2"), QStringLiteral("↵"), 9600, 3975, 510, 390);
    picture2->setToolTip(QStringLiteral("Introducir la línea"));

    auto* label4 = label(QStringLiteral("Label4"), QStringLiteral("Cantidad a imprimir por cada etiqueta:"), 120, 4560, 4300);
    txtDefecto = new QLineEdit(top);
    txtDefecto->setObjectName(QStringLiteral("txtDefecto"));
    txtDefecto->installEventFilter(focus);
    ui::Place(txtDefecto, 4440, 4530, 900, 330);
    label4->setBuddy(txtDefecto);
    auto* command4 = button(QStringLiteral("Command4"), QStringLiteral("&Asignar"), 5460, 4500, 1300, 390);

    option0 = new QRadioButton(QStringLiteral("&Impresión según tipo 1"), top);
    option0->setObjectName(QStringLiteral("Option2_0"));
    option0->setFont(negrita);
    ui::Place(option0, 120, 5100, 3000, 330);
    option1 = new QRadioButton(QStringLiteral("Impresión según tipo 2"), top);
    option1->setObjectName(QStringLiteral("Option2_1"));
    option1->setFont(negrita);
    ui::Place(option1, 120, 5550, 3000, 330);
    auto* command1 = button(QStringLiteral("Command1"), QStringLiteral("&Configurar tipo Etiquetas 1"), 3240, 5070, 3000, 390);
    auto* command2 = button(QStringLiteral("Command2"), QStringLiteral("&Configurar tipo Etiquetas 2"), 3240, 5520, 3000, 390);
    auto* command26 = button(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6720, 5070, 1590, 840);
    auto* command3 = button(QStringLiteral("command3"), QStringLiteral("Salir\nEsc"), 8520, 5070, 1590, 840);
    command26->setToolTip(QStringLiteral("Imprimir las etiquetas"));

    // With top as the context object, Qt drops these connections when the widget is destroyed,
    // although the lambdas hold the form itself.
    QObject::connect(grid_, &ui::Grid::Click, top, [this] { Pregunta_Fila(); });
    QObject::connect(picture2, &QPushButton::clicked, top, [this] { if (fila_ >= 0) Asigna_Cantidad(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Asigna_Cantidad_Todas(); });
    // Imprimir reads the layout again on each run, so the configuration windows have nothing to
    // hand back to this form.
    QObject::connect(command1, &QPushButton::clicked, top, [] { frmConfEtsClientes().LeeEtiqueta1(); });
    QObject::connect(command2, &QPushButton::clicked, top, [] { frmConfEtsClientes().LeeEtiqueta2(); });
    QObject::connect(command26, &QPushButton::clicked, top, [this] { Imprimir(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Cierra_Ventana(); });
    SetSize(10230, 6120);
}

// Drops what belongs to one listing, so that a reopened window has no row under edit and no
// addresses of an earlier list. config_ may stay, as Imprimir replaces it before it draws.
void FrmEtiquetasClientes::Unload() {
    fila_ = -1;
    porCodigo_.clear();
    porNombre_.clear();
    cargadas_ = false;
}

// ------------------------------------------------------------------ the list

void FrmEtiquetasClientes::Prepara_Grid() {
    // Column 0 is the narrow fixed one, 1 the name, 2 the quantity and 3 the client's code, hidden
    // by its zero width. There is no title row, so row 0 is already a client. The widths of 1 and
    // 2 come from the boxes below the grid.
    grid_->SetCols(4);
    grid_->SetFixedRows(0);
    grid_->SetRows(0);
    grid_->SetFixedCols(1);
    grid_->SetColWidth(0, 360);
    grid_->SetColWidth(1, ui::toTwips(txtConcepto->width()));
    grid_->SetColWidth(2, ui::toTwips(txtCantidad->width()));
    grid_->SetColWidth(3, 0);
}

// Even rows are white and odd ones grey. Cells are coloured through the grid's current cell, so
// the call moves the current row and column; Entrar puts them back once all rows are done.
void FrmEtiquetasClientes::Colorea_Fila(int fila) {
    const int color = (fila % 2 == 0) ? 0xFFFFFF : 0xE0E0E0;
    grid_->SetRow(fila);
    for (int c = 1; c <= 3; ++c) {
        grid_->SetCol(c);
        grid_->SetCellBackColor(color);
    }
}

void FrmEtiquetasClientes::Entrar(ui::Grid& oGrid) {
    Widget();
    // The control pointers are null until Build has run, hence the call to Widget() and this check
    // before any of them is used.
    if (!IsLoaded()) return;
    etiquetas::Copia_Si_Falta(1);
    etiquetas::Copia_Si_Falta(2);
    // The same reset as in Unload, needed here because Entrar can be called again while the window
    // is still open.
    fila_ = -1;
    porCodigo_.clear();
    porNombre_.clear();
    cargadas_ = false;
    txtConcepto->clear();
    txtCantidad->clear();
    // A default quantity typed earlier and a layout already chosen survive a second entry; only a
    // blank box or a missing choice is filled in.
    if (txtDefecto->text().isEmpty()) txtDefecto->setText(QStringLiteral("1"));
    if (!option0->isChecked() && !option1->isChecked()) option0->setChecked(true);
    Prepara_Grid();
    // The locator's rows after its titles; its blank row (a search that
    // found nothing) gives no label.
    QList<QPair<QString, QString>> filas;
    for (int r = 1; r < oGrid.Rows(); ++r) {
        const QString codigo = oGrid.TextMatrix(r, 1), nombre = oGrid.TextMatrix(r, 2);
        if (!codigo.isEmpty() || !nombre.isEmpty()) filas << qMakePair(codigo, nombre);
    }
    grid_->SetRedraw(false);
    // The count is that of the rows kept, not of the locator's: five rows under its titles, one of
    // them blank, give four rows here, numbered 0 to 3.
    grid_->SetRows(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r) {
        // The columns change places on the way: the locator's name, column 2, goes to column 1,
        // and its code, column 1, goes to the hidden column 3.
        grid_->SetTextMatrix(r, 1, filas[r].second);
        grid_->SetTextMatrix(r, 2, QStringLiteral("1"));
        grid_->SetTextMatrix(r, 3, filas[r].first);
        Colorea_Fila(r);
    }
    grid_->SetRedraw(true);
    // Colouring left the current cell on the last row, so the list is taken back to its first one.
    if (grid_->Rows() > 0) {
        grid_->SetRow(0);
        grid_->SetCol(3);
    }
    Show();
    Basico::Centra_Formulario(*this);
}

// A click on a row: drop it, or edit its quantity.
void FrmEtiquetasClientes::Pregunta_Fila() {
    const int fila = grid_->Row();
    if (fila < 0 || fila >= grid_->Rows()) return;
    // Set before the question because Quita_Etiqueta works on fila_, not on the grid's current
    // row. After a "no" it stays set and tells Asigna_Cantidad where the typed quantity belongs.
    fila_ = fila;
    if (ui::MsgBox(QStringLiteral("¿Desea no imprimir la etiqueta seleccionada?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Atención")) == ui::vbYes) {
        Quita_Etiqueta();
        return;
    }
    txtConcepto->setText(grid_->TextMatrix(fila, 1));
    txtCantidad->setText(grid_->TextMatrix(fila, 2));
    txtCantidad->setFocus();
}

void FrmEtiquetasClientes::Quita_Etiqueta() {
    if (fila_ < 0 || fila_ >= grid_->Rows()) return;
    etiquetas::Quita_Fila(*grid_, fila_, 3);
    // The rows below the dropped one have moved up, so the old index would now point to another
    // client.
    fila_ = -1;
    txtConcepto->clear();
    txtCantidad->clear();
    if (grid_->Rows() > 0) grid_->SetCol(3);
}

void FrmEtiquetasClientes::Asigna_Cantidad() {
    if (fila_ < 0 || fila_ >= grid_->Rows()) return;
    int cantidad = 0;
    // When no valid quantity comes back, the row, the boxes and fila_ stay as they are and the
    // user can correct the entry.
    if (!etiquetas::Pide_Cantidad(txtCantidad, cantidad)) return;
    grid_->SetTextMatrix(fila_, 2, QString::number(cantidad));
    txtCantidad->clear();
    txtConcepto->clear();
    fila_ = -1;
    grid_->SetCol(3);
}

void FrmEtiquetasClientes::Asigna_Cantidad_Todas() {
    int cantidad = 0;
    if (!etiquetas::Pide_Cantidad(txtDefecto, cantidad)) return;
    // fila_ and txtCantidad are left alone, so a row under edit can still be given its own
    // quantity afterwards.
    etiquetas::Cantidad_A_Todas(*grid_, 2, cantidad, 3);
}

void FrmEtiquetasClientes::Cierra_Ventana() { Close(); }

// ------------------------------------------------------------------ layout

QString FrmEtiquetasClientes::LeeEtiqueta(int tipoEtiqueta) {
    // Any value but 1 means layout 2. The number picks both the file to read and the name given in
    // the message.
    const int tipo = tipoEtiqueta == 1 ? 1 : 2;
    etiquetas::Config_Etiqueta c;
    // The layout is read into a local copy, and config_ is replaced only after success; a failed
    // read leaves the last good layout in place.
    const QString motivo = etiquetas::Lee_Para_Imprimir(etiquetas::Fichero_Clientes(tipo), c);
    if (!motivo.isEmpty())
        return QStringLiteral("No se puede imprimir con la configuración de etiquetas de clientes %1 "
                              "(confetclis%1.dll): %2.")
            .arg(tipo)
            .arg(motivo);
    config_ = c;
    return QString();
}

// ------------------------------------------------------------------ addresses

void FrmEtiquetasClientes::Carga_Direcciones() {
    // Works in two passes: the rows are first reduced to distinct codes and names, then each set
    // is read from the client table into its own hash. Pointers given out earlier by
    // Busca_Direccion become invalid here.
    porCodigo_.clear();
    porNombre_.clear();
    QStringList codigos, nombres;
    QSet<QString> vistos;
    for (int r = 0; r < grid_->Rows(); ++r) {
        const QString codigo = grid_->TextMatrix(r, 3);
        // The prefix keeps codes and names apart in one set: code "5" gives "C:5" and a client
        // without code named "5" gives "N:5". A client listed twice is asked for once.
        const QString clave = codigo.isEmpty() ? QStringLiteral("N:") + grid_->TextMatrix(r, 1) : QStringLiteral("C:") + codigo;
        if (vistos.contains(clave)) continue;
        vistos.insert(clave);
        if (codigo.isEmpty()) nombres << grid_->TextMatrix(r, 1);
        else codigos << codigo;
    }
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        auto lee = [&](const QString& columna, const QStringList& valores, QHash<QString, Direccion>& destino,
                       bool porNombre) {
            // The values go in batches of 400 to bound the parameters of one statement: 900 codes
            // make three queries, with 400, 400 and 100 placeholders.
            for (qsizetype desde = 0; desde < valores.size(); desde += 400) {
                const QStringList tramo = valores.mid(desde, 400);
                QVariantList params;
                for (const QString& v : tramo) params << v;
                // The column name comes from the two literal calls below, while the values travel
                // as parameters, so an apostrophe in a name needs no escaping.
                db::Recordset rs = base.OpenRecordset(
                    QStringLiteral("Select Codigo, Nombre, Calle, CPostal, Población, Provincia From Clientes Where ") +
                        columna + QStringLiteral(" In (") +
                        QStringList(tramo.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")"),
                    params);
                // A statement that fails gives no rows and the loop goes on with the next batch;
                // its clients are then treated as not on file.
                for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                    Direccion d;
                    auto texto = [&](int c) { return rs.Field(c).isNull() ? QString() : rs.Field(c).toString(); };
                    d.nombre = texto(1);
                    d.calle = texto(2);
                    // Null is kept apart from empty text because ImprimeEtiqueta treats them
                    // differently: a null street takes no line, an empty one is still printed.
                    d.calleNula = rs.Field(2).isNull();
                    d.cpostal = texto(3);
                    d.poblacion = texto(4);
                    d.poblacionNula = rs.Field(4).isNull();
                    d.provincia = texto(5);
                    d.provinciaNula = rs.Field(5).isNull();
                    // Names are keyed by folded case, as Busca_Direccion looks them up, so a
                    // listed "ANA RUIZ" finds a stored "Ana Ruiz". Codes must match exactly.
                    const QString clave = porNombre ? d.nombre.toCaseFolded() : texto(0);
                    // Where several stored clients share a name, the first one returned is kept.
                    if (!destino.contains(clave)) destino.insert(clave, d);
                }
                rs.Close();
            }
        };
        lee(QStringLiteral("Codigo"), codigos, porCodigo_, false);
        lee(QStringLiteral("Nombre"), nombres, porNombre_, true);
        base.Close();
    }
    db::Err::Clear();
    // Set even when the database did not open, so that Busca_Direccion does not try again for
    // every label; the labels then carry the listed names alone.
    cargadas_ = true;
}

// The pointer leads into one of the hashes and holds only until they are cleared or loaded again.
// A row with a code is never searched by name, even when its code is not found. Null means that
// the client is not on file.
const FrmEtiquetasClientes::Direccion* FrmEtiquetasClientes::Busca_Direccion(int fila) {
    if (!cargadas_) Carga_Direcciones();
    const QString codigo = grid_->TextMatrix(fila, 3);
    if (!codigo.isEmpty()) {
        const auto it = porCodigo_.constFind(codigo);
        return it == porCodigo_.constEnd() ? nullptr : &it.value();
    }
    const auto it = porNombre_.constFind(grid_->TextMatrix(fila, 1).toCaseFolded());
    return it == porNombre_.constEnd() ? nullptr : &it.value();
}

// ------------------------------------------------------------------ printing

void FrmEtiquetasClientes::Imprimir() {
    Widget();
    if (!IsLoaded()) return;
    print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    // The layout is checked before anything is drawn, so a bad one ends the run with a message and
    // no document.
    const QString error = LeeEtiqueta(option0->isChecked() ? 1 : 2);
    if (!error.isEmpty()) {
        ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    ui::WaitCursor wait;
    // Read anew for each run, even if addresses are already loaded, so that changes to a client
    // since the last printing reach the labels.
    Carga_Direcciones();
    // The quantity is rounded to a whole number, halves to the even one in the default rounding
    // mode: 2.5 gives 2 labels and 3.5 gives 4.
    etiquetas::Imprime_Hojas(
        *grid_, config_, [this](int r) { return int(std::nearbyint(Basico::Val(grid_->TextMatrix(r, 2)))); },
        [this](int x, int y) { ImprimeEtiqueta(x, y); });
    p.EndDoc();
    // A label drawn later outside a run makes Busca_Direccion read the addresses again.
    cargadas_ = false;
}

// The label's lines (the name in bold, the street, the postal line) kept
// above the next label down: in a smaller size, down to 7 points, when they
// do not fit; then the street's and at last the name's words that still do
// not fit are left out from the end. The printer keeps the size chosen.
void FrmEtiquetasClientes::Ajusta_Al_Alto(QString& nombre, QString& calle, bool conDireccion, bool conCalle,
                                          double ancho, double alto, double x) {
    print::PrinterObject& p = print::Printer();
    // Measures with the printer's font as it stands: the name in bold, as it will print, and the
    // street in regular type. The postal line counts as one because it is printed on a single
    // line. Two lines of name, one of street and the postal line make 4, so at 230 twips a line
    // the label needs 920. Bold is switched on again since the name is printed first.
    auto cabe = [&] {
        p.SetFontBold(true);
        int n = Basico::Cuenta_Lineas_Memo(nombre, ancho, x);
        p.SetFontBold(false);
        if (conCalle) n += Basico::Cuenta_Lineas_Memo(calle, ancho, x);
        if (conDireccion) ++n;
        const bool ok = n * p.TextHeight() <= alto;
        p.SetFontBold(true);
        return ok;
    };
    Basico::Reduce_Hasta_Que_Quepa(cabe);
    // Without a space lastIndexOf gives -1, which max turns into 0, so the text becomes empty and
    // the street's loop ends: "Calle Mayor 5", "Calle Mayor", "Calle", "". The name's loop asks
    // for a space and so keeps at least one word.
    auto quita_palabra = [](QString& t) { t = t.left(std::max<qsizetype>(0, t.lastIndexOf(u' '))).trimmed(); };
    while (!calle.isEmpty() && !cabe()) quita_palabra(calle);
    while (nombre.contains(u' ') && !cabe()) quita_palabra(nombre);
}

void FrmEtiquetasClientes::ImprimeEtiqueta(int X, int Y) {
    Widget();
    if (!IsLoaded()) return;
    // X and Y say only where on the sheet the label goes; which client it shows comes from the
    // grid's current row.
    const int fila = grid_->Row();
    if (fila < 0 || fila >= grid_->Rows()) return;
    print::PrinterObject& p = print::Printer();
    // The label's room for texts: placed from the paper's edge, inside an
    // inner margin, never past the printable area.
    const QRectF caja = etiquetas::Caja_Etiqueta(config_, X, Y);
    const double L = caja.left(), T = caja.top(), ancho = caja.width();

    // Each label starts again from 10 points, since Ajusta_Al_Alto may have left a smaller size
    // after the one before.
    print::Font letra = p.GetFont();
    letra.Name = QStringLiteral("Arial");
    letra.Size = 10;
    letra.Bold = true;
    p.SetFont(letra);
    p.SetCurrentX(L);
    p.SetCurrentY(T);
    const Direccion* d = Busca_Direccion(fila);
    // A client no longer on file keeps its listed name and nothing else.
    QString nombre = d ? d->nombre : grid_->TextMatrix(fila, 1);
    QString calle = d && !d->calleNula ? d->calle : QString();
    Ajusta_Al_Alto(nombre, calle, d != nullptr, d && !d->calleNula, ancho, caja.height(), L);
    p.SetCurrentX(L);
    p.SetCurrentY(T);
    int lineas = 0;
    // A name and a street are no paragraph: flush left, never spread.
    Basico::Imprime_Memo(nombre, ancho, L, lineas);
    p.SetFontBold(false);
    p.SetCurrentX(L);
    // A street cut down to nothing by Ajusta_Al_Alto is skipped, so that it takes none of the room
    // just measured. A street stored as empty text is still printed, and was counted as such.
    if (d) {
        // The street wraps inside the label like the name, so that it never
        // runs into the next label.
        if (!d->calleNula && (!calle.isEmpty() || d->calle.isEmpty()))
            Basico::Imprime_Memo(calle, ancho, L, lineas);
        p.SetCurrentX(L);
        // A town named like its province is printed once: "28001 - Madrid", but "28801 - Alcalá -
        // Madrid". The comparison is exact, and a null on either side rules it out.
        const bool iguales = !d->poblacionNula && !d->provinciaNula && d->poblacion == d->provincia;
        // One line inside the label: smaller, or cut at its edge.
        Basico::Imprime_Ajustado(iguales ? d->cpostal + QStringLiteral(" - ") + d->provincia
                                         : d->cpostal + QStringLiteral(" - ") + d->poblacion + QStringLiteral(" - ") +
                                               d->provincia,
                                 ancho);
    }
    p.Print();
    p.SetFontBold(true);
    p.SetCurrentX(L);
}

// ------------------------------------------------------------------ keys

bool FrmEtiquetasClientes::KeyPress(int key, Qt::KeyboardModifiers) {
    // The key is armed on the way down and Escape acts only in KeyUp, which asks for that mark
    // first. Enter in the quantity box is consumed even with no row under edit.
    ArmKey(key);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Widget()->focusWidget() == txtCantidad) {
        if (fila_ >= 0) Asigna_Cantidad();
        return true;
    }
    return key == Qt::Key_Escape;
}

bool FrmEtiquetasClientes::KeyUp(int key, Qt::KeyboardModifiers) {
    // ReleaseArmedKey stands first in the test so that it is called for every key released, not
    // just for Escape.
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Cierra_Ventana();
    return true;
}
