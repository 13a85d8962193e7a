// The price history of an article: the window, its lists, the year walk
// over the line tables and the printout.

#include "flows/search/frmHistVentas.h"
#include "flows/search/Impresora.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "catalogue/frmLocArts.h"
#include "data/YearlyFiles.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "common/MonedaActiva.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lists, for one article, the document lines at which its total changed, year by year, for sales
// or for purchases. Entrar sets Corrector first, because the label, the party list and the tables
// read later all depend on it; then it has the window built, fills its lists and shows it. A
// search runs from Localizar through Valida_Articulo to Busca_Historial, which gathers the rows of
// Historial_Ano for each yearly file and only then fills the grid. Imprime_Historial prints what
// the grid holds, without searching again. Search and printout share boBuscando, so neither starts
// while the other runs.
GARVENDO_FORM_IMPL(FrmHistVentas, frmHistVentas)

FrmHistVentas::FrmHistVentas() : ui::Form(QStringLiteral("frmHistVentas"), true) {}

// ------------------------------------------------------------------ building

void FrmHistVentas::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    auto* resalte = Basico::Filtro_Resalte(top);

    // The label goes 30 twips below the top it is given, so callers pass the same top for a box
    // and its label: 120 for cmbConcepto puts the label at 150.
    auto etiqueta = [&](const QString& nombre, const QString& texto, QWidget* caja, int left, int topT, int width) {
        auto* l = Basico::Etiqueta_Busqueda(top, texto, caja, letra);
        l->setObjectName(nombre);
        ui::Place(l, left, topT + 30, width, 300);
        return l;
    };
    auto boton = [&](const QString& nombre, const QString& texto, const QString& ayuda, int left, int topT, int w, int h) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(nombre);
        b->setFont(letra);
        if (!ayuda.isEmpty()) b->setToolTip(ayuda);
        ui::Place(b, left, topT, w, h);
        return b;
    };
    // The date pickers are framed labels, not push buttons, so their clicks are connected further
    // down through ui::OnClick and not through a clicked signal.
    auto fecha = [&](const QString& nombre, int left, int topT) {
        auto* p = new QLabel(QStringLiteral("..."), top);
        p->setObjectName(nombre);
        p->setToolTip(QStringLiteral("Insertar Fecha"));
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        ui::Place(p, left, topT, 330, 315);
        return p;
    };

    cmbConcepto = Basico::Combo_Busqueda(top, QStringLiteral("cmbConcepto"), resalte);
    ui::Place(cmbConcepto, 1320, 120, 5700, 315);
    etiqueta(QStringLiteral("Label1"), QStringLiteral("&Artículo:"), cmbConcepto, 120, 120, 1160);
    auto* Command5 = boton(QStringLiteral("Command5"), QStringLiteral("..."), QStringLiteral("Localizar Artículos"),
                           7080, 120, 420, 315);
    cmbCliente = Basico::Combo_Busqueda(top, QStringLiteral("cmbCliente"), resalte);
    ui::Place(cmbCliente, 1320, 540, 5700, 315);
    // Kept as a member, unlike the other labels, because Rellena_Terceros switches its text
    // between client and supplier.
    Label2 = etiqueta(QStringLiteral("Label2"), QStringLiteral("&Cliente:"), cmbCliente, 120, 540, 1160);
    auto* Command1 = boton(QStringLiteral("Command1"), QStringLiteral("..."), QString(), 7080, 540, 420, 315);
    // Tipo_Documento compares the chosen text with "Factura", so a change of that entry has to be
    // made there too; whatever else is chosen counts as a delivery note.
    cmbDocumento = new QComboBox(top);
    cmbDocumento->setObjectName(QStringLiteral("cmbDocumento"));
    cmbDocumento->addItems({QStringLiteral("Factura"), QStringLiteral("Albarán")});
    ui::Place(cmbDocumento, 1320, 960, 1800, 315);
    etiqueta(QStringLiteral("Label5"), QStringLiteral("&Documento:"), cmbDocumento, 120, 960, 1160);
    txtFechaIni = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaIni"), resalte);
    ui::Place(txtFechaIni, 4560, 960, 1200, 315);
    etiqueta(QStringLiteral("Label4"), QStringLiteral("Fecha Inicial:"), txtFechaIni, 3300, 960, 1240);
    auto* Picture6 = fecha(QStringLiteral("Picture6"), 5790, 960);
    txtFechaFin = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaFin"), resalte);
    ui::Place(txtFechaFin, 7440, 960, 1200, 315);
    etiqueta(QStringLiteral("Label3"), QStringLiteral("Fecha Final:"), txtFechaFin, 6240, 960, 1180);
    auto* Picture1 = fecha(QStringLiteral("Picture1"), 8670, 960);
    auto* command2 = boton(QStringLiteral("command2"), QStringLiteral("&Buscar"), QStringLiteral("Buscar (Intro)"),
                           7800, 120, 1200, 735);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetSelectionMode(ui::flexSelectionByRow);
    ui::Place(Grid, 120, 1440, 9000, 4200);
    auto* Command26 = boton(QStringLiteral("Command26"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir el historial"),
                            5640, 5760, 1680, 600);
    auto* command7 = boton(QStringLiteral("command7"), QStringLiteral("Salir\nEsc"), QStringLiteral("Cerrar"), 7440, 5760,
                           1680, 600);

    QObject::connect(command2, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Historial(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Localiza_Articulo(); });
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Localiza_Tercero(); });
    // The calendar receives the text now in the box and its answer replaces that text; the date is
    // kept nowhere else.
    ui::OnClick(Picture6, [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    ui::OnClick(Picture1, [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
    // Each widget is linked to the one after it, so seven widgets take six calls and the loop
    // stops one short of the end.
    const QList<QWidget*> orden = {cmbConcepto, cmbCliente, cmbDocumento, txtFechaIni, txtFechaFin, command2, Grid};
    for (int i = 0; i + 1 < orden.size(); ++i) QWidget::setTabOrder(orden[i], orden[i + 1]);
    SetSize(9240, 6480);
}

void FrmHistVentas::Load() {
    // The client locator hands its choice back here (mission 3).
    frmLocClientes().Registra_Mision(3, [](const FrmLocClientes::Elegido& c) {
        // The window is looked up when the choice arrives instead of being captured, and a choice
        // that comes after it was closed is dropped. The name is only written into the box; the
        // search still has to be started by the user.
        FrmHistVentas& h = frmHistVentas();
        if (!h.IsLoaded()) return;
        h.cmbCliente->setEditText(c.nombre);
        if (QWidget* w = h.Frame()) w->activateWindow();
        h.cmbCliente->setFocus();
    });
}

// ------------------------------------------------------------------ opening

void FrmHistVentas::Entrar(int Corrector_Entrada) {
    Corrector = Corrector_Entrada;
    SetCaption(Corrector == -1 ? QStringLiteral("Historial de compras") : QStringLiteral("Historial de ventas"));
    // Everything below uses controls that Build creates, so the window has to exist before the
    // lists are filled.
    Widget();
    if (!IsLoaded()) return;
    // The lists are filled on each opening and not in Load, since a window already open for sales
    // can be asked for purchases, which needs the other party list.
    Rellena_Conceptos();
    Rellena_Terceros();
    Cabecera_Grid();
    Basico::Centra_Formulario(*this);
    cmbDocumento->setCurrentIndex(0);
    Show();
    if (IsLoaded()) cmbConcepto->setFocus();
}

void FrmHistVentas::Rellena_Conceptos() {
    Basico::Rellena_Combo_Consulta(cmbConcepto, QStringLiteral("Select Distinct Concepto From Arts order by Concepto"));
}

// Label and names change together: below zero they are suppliers, otherwise clients. Both share
// one combo, and the search compares its text with the Cliente column of the headers in either
// case.
void FrmHistVentas::Rellena_Terceros() {
    const bool compras = Corrector < 0;
    Label2->setText(compras ? QStringLiteral("&Proveedor:") : QStringLiteral("&Cliente:"));
    Basico::Rellena_Combo_Consulta(cmbCliente, compras
                                                   ? QStringLiteral("Select Distinct Proveedor From Proveedores Order by Proveedor")
                                                   : QStringLiteral("Select Distinct Nombre From Clientes Order by Nombre"));
}

void FrmHistVentas::Cabecera_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(6);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const int ancho = ui::toTwips(Grid->width());
    // Column 3 takes what the others leave: they use 300 + 3 x 1200 = 3900 twips, and another 300
    // stay free. A grid 9000 wide gives it 9000 - 4200 = 4800, and it does not go below 1200. The
    // last column has no width; it serves as the far end of the row selection.
    const int anchos[] = {300, 1200, 1200, std::max(1200, ancho - 4200), 1200, 0};
    const char* const titulos[] = {"", "Fecha", "Número", "Cliente", "PVP", ""};
    for (int c = 0; c < 6; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        // The titles are UTF-8 bytes, so they need fromUtf8 for the accent in "Número" to come out
        // right.
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid->SetColAlignment(4, ui::flexAlignRightCenter);
}

// ------------------------------------------------------------------ locators

void FrmHistVentas::Localiza_Articulo() {
    frmLocArts().Entrar(QStringLiteral("Concepto"), 2);
}

// The 3 is the mission under which the choice comes back to this window; for clients it must be
// the number registered in Load.
void FrmHistVentas::Localiza_Tercero() {
    if (Corrector < 0) frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 3);
    else frmLocClientes().Entrar(QStringLiteral("Nombre"), 3);
}

// ------------------------------------------------------------------ search

void FrmHistVentas::Localizar() {
    // Reached from the button and from Enter. The flag keeps a second search from starting while a
    // search or a printout is under way.
    if (!IsLoaded() || boBuscando) return;
    if (Valida_Articulo()) Busca_Historial();
}

bool FrmHistVentas::Valida_Articulo() {
    if (!cmbConcepto->currentText().isEmpty()) return true;
    ui::MsgBox(QStringLiteral("El concepto del artículo es necesario."), ui::vbExclamation, QStringLiteral("Atención"));
    // The window may have been closed while the message was up, so the box is touched only if it
    // is still loaded.
    if (IsLoaded()) cmbConcepto->setFocus();
    return false;
}

// Gives the ending shared by a pair of tables: sales with "Factura" give Fact, so DetFact and
// GralFact are read; purchases with "Albarán" give ACompra, so DetACompra and GralACompra.
QString FrmHistVentas::Tipo_Documento() const {
    const bool factura = cmbDocumento->currentText() == QLatin1String("Factura");
    if (Corrector == 1) return factura ? QStringLiteral("Fact") : QStringLiteral("Alb");
    return factura ? QStringLiteral("Compras") : QStringLiteral("ACompra");
}

// Uses no control of the window; all it needs comes in as arguments. The comparison of totals
// begins anew with each call, so the first line of a year is listed even when its total equals the
// last one listed for the year before.
QList<FrmHistVentas::Fila> FrmHistVentas::Historial_Ano(const QString& fichero, const QString& kind,
                                                         const QString& concepto, const QString& cliente,
                                                         const QString& moneda) {
    QList<Fila> filas;
    static const QStringList tipos = {QStringLiteral("Fact"), QStringLiteral("Alb"), QStringLiteral("Compras"),
                                      QStringLiteral("ACompra")};
    // The kind becomes part of the table names, where a bound parameter cannot stand, so only
    // these four values go on and another one gives an empty list. Concept and party are bound, so
    // a quote in a name needs no escaping.
    if (!tipos.contains(kind)) return filas;
    const QString total = moneda == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
    // The lines of the concept through its index, the latest stored first,
    // each with its own document's header (number and the line's series).
    QString sql = QStringLiteral("SELECT d.Numero, d.%1, g.Fecha, g.Cliente FROM Det%2 AS d LEFT JOIN Gral%2 AS g "
                                 "ON g.Numero = d.Numero AND g.Serie = d.Serie WHERE d.Concepto = ?")
                      .arg(total, kind);
    QVariantList params{concepto};
    if (!cliente.isEmpty()) {
        // This condition also drops the lines whose header is gone: the LEFT JOIN gives them a
        // null Cliente, and null equals nothing. Without a party those lines stay in the list.
        sql += QStringLiteral(" AND g.Cliente = ?");
        params << cliente;
    }
    sql += QStringLiteral(" ORDER BY d.rowid DESC");
    db::Database base = db::Database::Open(fichero);
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, params);
        bool primera = true;
        QString anterior;
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            // A null total is kept apart from the text because the first line is listed even
            // without a total, while later lines without one are skipped.
            const bool nulo = rs.FieldIsNull(1);
            const QString texto = nulo ? QString() : rs.FieldText(1);
            // After the first, only a line whose total differs from the one
            // listed before; a line without a total never differs.
            if (!primera && (nulo || texto.compare(anterior, Qt::CaseInsensitive) == 0)) continue;
            primera = false;
            // The reference moves only when a line is listed. Totals read as 10, 10, 12, none, 12,
            // 10 list 10, 12 and 10: the line without a total leaves the reference at 12, so the
            // next 12 is skipped too.
            anterior = texto;
            Fila f;
            f.numero = QString::number(rs.FieldLong(0));
            f.total = texto;
            const QDateTime fecha = rs.Field(2).toDateTime();
            // A line whose header is gone shows the moment of the search.
            f.fecha = fecha.isValid() ? fecha.date().toString(QStringLiteral("dd/MM/yyyy"))
                                      : QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            f.cliente = rs.FieldText(3);
            filas << f;
        }
        rs.Close();
        base.Close();
    }
    // A year whose file cannot be opened or read adds no rows; its error is cleared so that it is
    // not left behind for later database code.
    db::Err::Clear();
    return filas;
}

void FrmHistVentas::Busca_Historial() {
    boBuscando = true;
    ui::WaitCursor espera;
    int y, m, d;
    // Only the years count; day and month do not narrow the list. From 15/06/2021 to 01/02/2023
    // the files of 2021, 2022 and 2023 are read whole. An empty or unreadable date falls back to
    // the first year here and to the current year below, and y is read only after ParseDate has
    // accepted the text.
    const int primero = !txtFechaIni->text().isEmpty() && Basico::ParseDate(txtFechaIni->text(), y, m, d)
                            ? y
                            : Basico::Devuelve_Primer_Ano();
    const int ultimo = !txtFechaFin->text().isEmpty() && Basico::ParseDate(txtFechaFin->text(), y, m, d)
                           ? y
                           : QDate::currentDate().year();
    // The old rows go before the files are read, so a reversed range such as 2023 to 2021 ends
    // with an empty list and not with the previous results.
    Grid->SetRows(1);
    const QString kind = Tipo_Documento();
    const QString concepto = cmbConcepto->currentText();
    const QString cliente = cmbCliente->currentText();
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    QList<Fila> filas;
    // Oldest year first, each of its files opened once.
    if (primero <= ultimo)
        for (const yearly::File& ano : yearly::Existing(primero, ultimo))
            filas << Historial_Ano(ano.path, kind, concepto, cliente, moneda);
    // Redrawing is off while the cells are written. The header takes row 0, so result i goes to
    // row i + 1.
    Grid->SetRedraw(false);
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        Grid->SetTextMatrix(i + 1, 1, filas[i].fecha);
        Grid->SetTextMatrix(i + 1, 2, filas[i].numero);
        Grid->SetTextMatrix(i + 1, 3, filas[i].cliente);
        Grid->SetTextMatrix(i + 1, 4, filas[i].total);
    }
    Grid->SetRedraw(true);
    Grid->SetCol(5);
    boBuscando = false;
}

// ------------------------------------------------------------------ print

void FrmHistVentas::Imprime_Historial() {
    if (!IsLoaded() || boBuscando) return;
    boBuscando = true;
    const int fila = Grid->Row();
    busquedas::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    if (IsLoaded()) {
        // The report's own title line heads each page once.
        p.SetScaleMode(print::vbTwips);
        p.SetFontName(QStringLiteral("Courier New"));
        p.SetFontBold(true);
        p.SetFontSize(10);
        int pagina = 1;
        // The title comes from the caption, so the printout says sales or purchases as Entrar set
        // it.
        Basico::Imprime_Grid(pagina, *Grid, Basico::Titulo_Listado(Caption()));
        if (IsLoaded()) {
            // The row that was current before printing comes back if it still exists; row 0 holds
            // the titles and is not restored. The selection then runs from the last column back to
            // column 1, which marks the row.
            if (fila > 0 && fila < Grid->Rows()) Grid->SetRow(fila);
            Grid->SetCol(Grid->Cols() - 1);
            Grid->SetColSel(1);
        }
    }
    // The job is ended even if the window was closed meanwhile. A failure that brings no text ends
    // without a message.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
    boBuscando = false;
}

// ------------------------------------------------------------------ keys

bool FrmHistVentas::KeyPress(int key, Qt::KeyboardModifiers) {
    // The press only arms the key and reports Esc and Enter as handled; the action waits for the
    // release in KeyUp.
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmHistVentas::KeyUp(int key, Qt::KeyboardModifiers) {
    // A release whose press was not armed here does nothing, such as that of an Enter pressed to
    // close a message box.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Localizar();
        return true;
    }
    return false;
}
