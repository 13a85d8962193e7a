// The vehicle locator: the window, its search, list, printing and export,
// the openers' set-ups and the owner of a plate. The actions on the chosen
// vehicle are in frmLocAparatos_Acciones.cpp.

#include "workshop/frmLocAparatos.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmFileOpen.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "platform/print/Eleccion.h"
#include "platform/ui/VbColor.h"
#include "workshop/AparatoServicios.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPair>
#include <QScreen>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <QVariantList>

// Lists the rows of the Aparatos table in a grid, narrowed by five filter boxes, and starts
// printing, export and the vehicle actions from there. The openers build the window, preset
// filters, buttons and iMision, and then show it modally. A search goes through Busca, which reads
// the boxes, refills the grid and ends in Formatea_Grid for headings, widths and the selected row.
// The kilometre box floats over a grid cell, and boEditaKms, filaKms and moviendoKms tie it to its
// row. Unload clears the mission and the control pointers, so each opening has to set its own
// state again.
GARVENDO_FORM_IMPL(FrmLocAparatos, frmLocAparatos)

namespace {


// The columns of Aparatos in grid order (grid column = index + 1).
const char* const kLocApCampos[] = {"Cliente", "NSerie", "Tipo", "Marca", "Modelo", "Motor", "Chasis",
                                    "LimiteKms", "LimiteFecha", "KmsMes", "Revision", "CodRadio", "CodLlave",
                                    "CodInmov", "Filtro", "Otros", "TRevision", "FITV", "Color", "Fabricacion",
                                    "Potencia", "Matriculacion"};

}  // namespace

FrmLocAparatos::FrmLocAparatos() : Localizador(QStringLiteral("frmLocAparatos"), false) {}

// ------------------------------------------------------------------ openers

void FrmLocAparatos::Gestiona() { ShowModal(); }

// Opens the list already narrowed to one client. Widget() comes first because the combo has to
// exist before its text is set, and the text is set before Localizar because Busca takes its
// conditions from the boxes.
void FrmLocAparatos::Vehiculos_Cliente(const QString& cliente) {
    Widget();
    cmbClientes->setEditText(cliente);
    Localizar();
    ShowModal();
}

// Mission 1 is what the double click in the grid tests: it then passes the vehicle to the
// certificate instead of editing it. It must be set on each opening, since Unload clears it.
// Aceptar and Exportar occupy the same place in the button row, so showing one goes with hiding
// the other.
void FrmLocAparatos::Selecciona_Certificado() {
    iMision = QStringLiteral("1");
    Widget();
    cmdOK->show();
    Command8->hide();
    ShowModal();
}

// Turns the locator into a plain chooser for a client who has several vehicles: the notice panel
// takes the row where Localizar stood, and the editing, history and exit buttons disappear. The
// mission is stored before ShowModal so that the handlers find it while the window is open.
void FrmLocAparatos::Selecciona_Cliente(const QString& cliente, const QString& mision) {
    Widget();
    cmbClientes->setEditText(cliente);
    cmdOK->show();
    Localizar_Silencioso();
    Picture1->show();
    for (QPushButton* b : {Command1, command2, Command3, Command4, Command5}) b->hide();
    // A hidden widget keeps its geometry, so the exit button still gives the right place after the
    // loop above has hidden it.
    cmdOK->move(command2->pos());
    cmdOK->show();
    Command8->hide();
    butEliminar->hide();
    iMision = mision;
    ShowModal();
}

// ------------------------------------------------------------------ building

void FrmLocAparatos::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Localización y gestión de vehículos"));
    SetSize(kAncho, kAlto);
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9.75);
    const QFont& captionFont = Letra();

    // The buddy makes the letter after & in the caption an Alt shortcut that takes the focus to
    // the box. "Color:" has no &, so its box is reached with the mouse or the Tab key.
    auto label = [&](const QString& text, QWidget* buddy, int left, int topT, int width) {
        auto* l = new QLabel(text, top);
        l->setFont(captionFont);
        l->setBuddy(buddy);
        ui::Place(l, left, topT, width, 255);
        return l;
    };
    auto combo = [&](const QString& name, int left, int topT, int width, const char* colour) {
        auto* c = Combo_Filtro(name, left, topT, width);
        c->setFont(verdana);
        c->setStyleSheet(QStringLiteral("QComboBox { color: %1; }").arg(QLatin1String(colour)));
        return c;
    };
    cmbClientes = combo(QStringLiteral("cmbClientes"), 2280, 240, 4695, "#0000C0");
    label(QStringLiteral("&Cliente:"), cmbClientes, 2280, 0, 2000);
    txtSerie = combo(QStringLiteral("txtSerie"), 7080, 240, 2055, "#0000FF");
    label(QStringLiteral("&Matrícula:"), txtSerie, 7080, 0, 2000);
    txtmarca = combo(QStringLiteral("txtmarca"), 2280, 840, 2295, "#0000FF");
    label(QStringLiteral("&Marca:"), txtmarca, 2280, 600, 2000);
    txtModelo = Casilla_Filtro(QStringLiteral("txtModelo"), 4680, 840, 2175);
    txtModelo->setFont(verdana);
    txtModelo->setStyleSheet(QStringLiteral("QLineEdit { color: #0000FF; }"));
    label(QStringLiteral("M&odelo:"), txtModelo, 4680, 600, 2000);
    txtColor = new QLineEdit(top);
    txtColor->setObjectName(QStringLiteral("txtColor"));
    txtColor->setFont(verdana);
    ui::Place(txtColor, 7080, 840, 2055, 360);
    label(QStringLiteral("Color:"), txtColor, 7080, 600, 2000);

    auto picture = [&](const QString& name, const QString& text, int left, int topT) {
        return Boton(name, text, left, topT);
    };
    Command1 = picture(QStringLiteral("Command1"), QStringLiteral("Localizar"), 5160, 1290);

    auto* panel = new QFrame(top);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::Box);
    // The rule names the object because QLabel derives from QFrame: a bare QFrame selector would
    // also paint Label3, which is inside the panel. The name here has to match the object name set
    // above.
    panel->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: #FFFFC0; }"));
    ui::Place(panel, 120, 1290, 11655, 555);
    Label3 = new QLabel(QStringLiteral("Existen varios vehículos para dicho cliente, seleccione el que corresponda."), panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(captionFont);
    Label3->setAlignment(Qt::AlignCenter);
    ui::Place(Label3, 0, 0, 11655, 555);
    panel->hide();
    Picture1 = panel;

    Grid = Crea_Grid(120, 1920, 11655, 3180);
    Grid->SetSelectionMode(ui::flexSelectionFree);
    // Blue text; the selection in the focus colour while the list has the focus.
    QPalette colores = Grid->palette();
    // VB colours are written blue, green, red, so 0xFF0000 is pure blue here and not red.
    colores.setColor(QPalette::Text, ui::VbColor(0xFF0000));
    colores.setColor(QPalette::Highlight, ui::Color_Foco());
    colores.setColor(QPalette::HighlightedText, ui::VbColor(0xFF0000));
    Grid->setPalette(colores);

    // As a child of the viewport the box is placed in the same coordinates as the cells and is
    // clipped at the edge of the list.
    txtKms = new QLineEdit(Grid->viewport());
    txtKms->setObjectName(QStringLiteral("txtKms"));
    // The box over a cell writes in the grid's own face and size (it takes
    // the grid's font as a child of its page).
    txtKms->setStyleSheet(QStringLiteral("QLineEdit { color: #0000FF; }"));
    txtKms->hide();

    butEliminar = picture(QStringLiteral("butEliminar"), QStringLiteral("Borrar"), 120, 5160);
    Command5 = picture(QStringLiteral("Command5"), QStringLiteral("Modificar"), 1800, 5160);
    Command4 = picture(QStringLiteral("Command4"), QStringLiteral("Nuevo"), 3480, 5160);
    Command26 = picture(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 5160, 5160);
    Command8 = picture(QStringLiteral("Command8"), QStringLiteral("Exportar"), 6840, 5160);
    // Same position as Exportar: the openers that show this button hide the other.
    cmdOK = picture(QStringLiteral("cmdOK"), QStringLiteral("Aceptar"), 6840, 5160);
    cmdOK->hide();
    Command3 = picture(QStringLiteral("Command3"), QStringLiteral("Historial"), 8520, 5160);
    command2 = picture(QStringLiteral("command2"), QStringLiteral("Salir (Esc)"), 10200, 5160);

    // With top as the context object, Qt drops these connections when the window is destroyed, so
    // a window built again does not answer a click twice.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Localizar(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Vehiculos(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Exporta_Vehiculos(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Vehiculo(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Modifica_Vehiculo(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Nuevo_Vehiculo(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Historial_Vehiculo(); });
    // The list is read again from the table whatever came of the deletion, as no result is looked
    // at. Pending events are handled in between, before the new search starts.
    QObject::connect(butEliminar, &QPushButton::clicked, top, [this] {
        Elimina_Vehiculo();
        QCoreApplication::processEvents();
        Localizar();
    });
    QObject::connect(Grid, &ui::Grid::Click, top, [this] { Situa_Caja_Kms(true); });
    // Any kilometre box still open is closed first, so it does not stay over the list while the
    // other action runs. Without mission 1, a double click edits the vehicle.
    QObject::connect(Grid, &ui::Grid::DblClick, top, [this] {
        Cierra_Caja_Kms();
        if (long(Basico::Val(iMision)) == 1) Pasa_Vehiculo_Certificado();
        else Modifica_Vehiculo();
    });
    // The box belongs to the row it was opened over: any other way of
    // changing the current row closes it without storing.
    QObject::connect(Grid, &ui::Grid::RowColChange, top, [this] {
        if (boEditaKms && !moviendoKms && Grid->Row() != filaKms) Cierra_Caja_Kms();
    });
    // Scrolling shifts the cells under the box, so it is placed again over its own cell. The false
    // tells this call from the one made by a click.
    auto follow = [this] { if (boEditaKms) Situa_Caja_Kms(false); };
    QObject::connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, top, follow);
    QObject::connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, top, follow);

    const QList<QWidget*> order = {cmbClientes, txtSerie, txtmarca, txtModelo, txtColor, Command1, Grid};
    for (int i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void FrmLocAparatos::Load() {
    ui::WaitCursor wait;
    // The width of the main window's area, as the client locator takes it:
    // the grid and the notice panel across it, the close button at its right
    // end, and the spare width to the client names (Formatea_Grid).
    // A window of its own: its borders stay on the screen too.
    int ancho = std::max(kAncho, int(ui::ScaleWidth()) - 120);
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        ancho = std::max(kAncho, std::min(ancho, ui::toTwips(pantalla->availableGeometry().width() - 24)));
    // Only the grid, the notice panel with its label and the exit button follow the extra width.
    // Their positions repeat those given in Build, so a change there has to be made here as well.
    if (ancho > kAncho) {
        const int mas = ancho - kAncho;
        SetSize(ancho, kAlto);
        ui::Place(Grid, 120, 1920, 11655 + mas, 3180);
        ui::Place(Picture1, 120, 1290, 11655 + mas, 555);
        ui::Place(Label3, 0, 0, 11655 + mas, 555);
        ui::Place(command2, 10200 + mas, 5160, 1590, 510);
    }
    Basico::Centra_Formulario(*this);
    // This first pass gives the grid its kColumnas columns, which Busca needs before it can write
    // cells. Busca formats again afterwards, when the client names are there to be measured.
    Formatea_Grid();
    Carga_Clientes();
    Carga_Marcas();
    Carga_Matriculas();
    // The lists are loaded before this search because loading touches the very texts that Busca
    // uses as conditions.
    Localizar();
    boEditaKms = false;
    cmbClientes->setFocus();
}

void FrmLocAparatos::Unload() {
    iMision.clear();
    boEditaKms = false;
    filaKms = -1;
    // The controls go with the window; the next opening builds them afresh.
    Grid = nullptr;
    cmbClientes = txtSerie = txtmarca = nullptr;
    txtModelo = txtColor = txtKms = nullptr;
    Picture1 = nullptr;
    Label3 = nullptr;
    Command1 = butEliminar = Command5 = Command4 = Command26 = Command8 = cmdOK = Command3 = command2 = nullptr;
}

void FrmLocAparatos::Carga_Clientes() {
    Basico::Carga_Lista(cmbClientes, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                            QStringLiteral("Select Nombre From Clientes Order by Nombre"), false));
}

void FrmLocAparatos::Carga_Marcas() {
    txtmarca->clear();
    txtmarca->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("select nombre from marcaV order by nombre"), true));
    // Adding items to an empty combo makes Qt select the first one. Left like that, the first make
    // would act as a filter in the next search, so the selection and the text are both cleared.
    txtmarca->setCurrentIndex(-1);
    txtmarca->setEditText(QString());
}

void FrmLocAparatos::Carga_Matriculas() {
    Basico::Carga_Lista(txtSerie, aparatos::Matriculas());
}

// ------------------------------------------------------------------ search

void FrmLocAparatos::Localizar() { Busca(false); }
void FrmLocAparatos::Localizar_Silencioso() { Busca(true); }

// Shared body of both searches; the silent one differs just in not handling pending events before
// the final formatting. The plate has to match as a whole, while client, make, model and colour
// match by their beginning.
void FrmLocAparatos::Busca(bool silencioso) {
    Widget();
    ui::WaitCursor wait;
    Cierra_Caja_Kms();
    Condiciones_Busqueda w;
    w.Empieza_Por(QStringLiteral("Cliente"), cmbClientes->currentText());
    w.Igual(QStringLiteral("NSerie"), txtSerie->currentText());
    w.Empieza_Por(QStringLiteral("Marca"), txtmarca->currentText());
    w.Empieza_Por(QStringLiteral("Modelo"), txtModelo->text());
    w.Empieza_Por(QStringLiteral("Color"), txtColor->text());
    QStringList campos;
    for (const char* c : kLocApCampos) campos << QString::fromLatin1(c);
    const QString sql = QStringLiteral("Select ") + campos.join(QStringLiteral(", ")) +
                        QStringLiteral(", rowid AS Clave From Aparatos") + w.Where() +
                        QStringLiteral(" ORDER BY Cliente");

    Grid->SetRedraw(false);
    // Leaves the heading row alone, so if the database or the query does not open, the list ends
    // up empty instead of showing the previous search.
    Grid->SetRows(1);
    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, w.Valores());
        if (rs.IsOpen()) {
            Grid->SetRows(1 + int(rs.RecordCount()));
            int r = 1;
            for (; !rs.Eof() && r < Grid->Rows(); rs.MoveNext(), ++r) {
                // The 22 here and in Field(22) below is the length of kLocApCampos: fields 0 to 21
                // go to grid columns 1 to 22, and field 22 is the rowid. A column added to the
                // list needs both numbers changed. A null field leaves its cell unwritten.
                for (int c = 0; c < 22; ++c) {
                    const QVariant v = rs.Field(c);
                    if (!v.isNull()) Grid->SetTextMatrix(r, c + 1, v.toString());
                }
                Grid->SetTextMatrix(r, kColClave, rs.Field(22).toString());
            }
            // Cuts the rows that were sized but not filled. If 5 records were counted and 3 read,
            // r ends at 4, which is the heading and three vehicles.
            Grid->SetRows(r);
        }
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    Grid->SetRedraw(true);
    if (!silencioso) QCoreApplication::processEvents();
    Formatea_Grid();
}

// Sets columns, widths and headings and selects the first vehicle across its whole row. It runs
// after every search because the width of the client column depends on the names listed.
void FrmLocAparatos::Formatea_Grid() {
    Grid->SetCols(kColumnas);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    // What the grid has beyond its columns goes to the client names, as
    // much as the longest listed needs, and the rest to the make, model,
    // engine and chassis, which run long too.
    const int columnas = 300 + 3000 + 7 * 1450;
    const int dentro = Grid->width() - 2 * Grid->frameWidth() -
                       Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    int resto = std::max(0, ui::toTwips(dentro) - columnas);
    // With 2000 twips to spare and a longest name of 3600, the client column takes 600 and becomes
    // 3600; the other 1400 add 350 to each of the four columns in otros, making them 1800.
    const int nombre = 3000 + std::min(resto, std::max(0, Ancho_Nombres() - 3000));
    resto -= nombre - 3000;
    const int otros[] = {4, 5, 6, 7};
    for (int c = 0; c < kColumnas; ++c) {
        const bool visible = c <= 7 || c == 19;
        // Width 0 hides the remaining columns, whose texts stay in the grid and can still be read
        // from it. Column 3 holds the Tipo field and is shown under the heading "Kms.".
        int ancho = c == 0 ? 300 : c == 1 ? nombre : visible ? 1450 : 0;
        if (std::find(std::begin(otros), std::end(otros), c) != std::end(otros)) ancho += resto / 4;
        Grid->SetColWidth(c, ancho);
    }
    const char* const titulos[] = {"", "Cliente", "Matrícula", "Kms.", "Marca", "Modelo", "Motor", "Chasis"};
    for (int c = 0; c <= 7; ++c) Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    Grid->SetTextMatrix(0, 19, QStringLiteral("Color"));
    Basico::Alinea_Columnas(*Grid);
    if (Grid->Rows() > 1) {
        Grid->SetRow(1);
        Grid->SetCol(1);
        Grid->SetColSel(kColumnas - 1);
    }
}

// Returns, in twips, the width the widest client name needs. With no vehicles listed it gives just
// the margin, and Formatea_Grid then keeps its minimum of 3000.
int FrmLocAparatos::Ancho_Nombres() const {
    // Measured on the longest texts only: a long list costs a pass over its
    // lengths, not a layout of every name.
    QList<QPair<int, int>> largos;   // (length, row)
    for (int r = 1; r < Grid->Rows(); ++r) largos.append({int(Grid->TextMatrix(r, 1).size()), r});
    // Twenty candidates and not one, because the name with most letters need not be the widest: a
    // run of narrow letters can take less room than a shorter name in capitals.
    const int cuantos = std::min<int>(20, int(largos.size()));
    std::partial_sort(largos.begin(), largos.begin() + cuantos, largos.end(),
                      [](const QPair<int, int>& a, const QPair<int, int>& b) { return a.first > b.first; });
    const QFontMetrics fm(Grid->font());
    int ancho = 0;
    for (int i = 0; i < cuantos; ++i) ancho = std::max(ancho, fm.horizontalAdvance(Grid->TextMatrix(largos[i].second, 1)));
    // The grid draws a cell's text 3 px in from each side.
    return ui::toTwips(ancho + 8);
}

QString FrmLocAparatos::Devuelve_Cliente_Segun_Serie(const QString& Serie) {
    return aparatos::Cliente_Segun_Serie(Serie);
}

// ------------------------------------------------------------------ print and export

void FrmLocAparatos::Imprime_Vehiculos() {
    Widget();
    print::Fija_Impresora();
    // The current row is noted before printing, which works on the same grid, and is selected
    // again afterwards from the last column back to the first. Row 0 is the heading and is not
    // restored.
    const int fila = Grid->Row();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid, Caption(), [this] { Imprime_Filtros(); });
    if (fila > 0 && fila < Grid->Rows()) {
        Grid->SetRow(fila);
        Grid->SetCol(kColumnas - 1);
        Grid->SetColSel(1);
    }
    // EndDoc closes the job after the grid and its filters have been sent. When it fails without
    // an error text, no message appears.
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

// Prints the filters in use, one per line, with the label in bold and the value in normal type.
// Imprime_Vehiculos hands it to the grid printing as a callback, so it writes on that same job.
void FrmLocAparatos::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    const struct { const char* etiqueta; QString valor; } filtros[] = {
        {"Cliente: ", cmbClientes->currentText()}, {"Matrícula: ", txtSerie->currentText()},
        {"Marca: ", txtmarca->currentText()},      {"Modelo: ", txtModelo->text()},
        {"Color: ", txtColor->text()}};
    bool primero = true;
    for (const auto& f : filtros) {
        // True for the client entry alone, even when its box is empty. Each other filter that has
        // a value is therefore preceded by an empty Print, also when it is the first one printed.
        const bool cliente = primero;
        primero = false;
        if (f.valor.isEmpty()) continue;
        if (!cliente) p.Print();
        const QString etiqueta = QString::fromUtf8(f.etiqueta);
        const double y = p.CurrentY();
        p.SetFontBold(true);
        p.SetCurrentX(1000);
        p.PrintInline(etiqueta);
        // Measured while bold is still on, since the label was printed in bold; a width taken in
        // normal type could be too small and the value would run into the label.
        const double ancho = p.TextWidth(etiqueta);
        p.SetFontBold(false);
        p.SetCurrentY(y);
        p.SetCurrentX(1000 + ancho);
        p.Print(f.valor);
    }
    p.SetFontBold(false);
}

void FrmLocAparatos::Exporta_Vehiculos() { Exporta(); }

// ------------------------------------------------------------------ keys

bool FrmLocAparatos::KeyPress(int key, Qt::KeyboardModifiers) {
    // Notes the press for ReleaseArmedKey in KeyUp, which Esc has to pass there before the window
    // closes.
    ArmKey(key);
    // The arrows in the kilometre box act at their release; the grid must
    // not move its row meanwhile.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && txtKms && Widget()->focusWidget() == txtKms) return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* w = Widget()->focusWidget();
    // A box counts as having the focus when the focus is on it or on a widget inside it, such as
    // the editor of a combo. A null box or no focus at all gives false.
    auto in = [w](QWidget* box) { return box && w && (w == box || box->isAncestorOf(w)); };
    // Enter stores the kilometres with step 0, where Up and Down pass -1 and 1 from KeyUp. In the
    // filters Enter walks from client to plate, make and model, and in the model box it starts the
    // search.
    if (in(txtKms)) { Graba_Kms(0); return true; }
    if (in(cmbClientes)) { txtSerie->setFocus(); return true; }
    if (in(txtSerie)) { txtmarca->setFocus(); return true; }
    if (in(txtmarca)) { txtModelo->setFocus(); return true; }
    if (in(txtModelo)) { Localizar(); return true; }
    // Enter in the colour box is taken here with no further action; from any other control it is
    // left unhandled.
    return in(txtColor);
}

bool FrmLocAparatos::KeyUp(int key, Qt::KeyboardModifiers mods) {
    // The arrows work on release, and KeyPress has already kept the press from the grid. The test
    // on boEditaKms leaves them alone when no kilometre box is open.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && boEditaKms && Widget()->focusWidget() == txtKms) {
        Graba_Kms(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (key == Qt::Key_Escape && ReleaseArmedKey(key)) {
        Close();
        return true;
    }
    (void)mods;
    return false;
}
