// The client locator: the filters and their lists, the search that fills the
// grid, the hand-off of the chosen client (record, "Facturar a:" or the
// mission of the window that asked), the delete, and the export and print of
// the list.

#include "parties/frmLocClientes.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Localizador.h"
#include "common/frmFileOpen.h"
#include "parties/frmClientes.h"
#include "parties/frmEtiquetasClientes.h"
#include "parties/frmSelImpClis.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "settings/frmConfGral.h"
#include "platform/ui/Host.h"
#include "workshop/AparatoServicios.h"

#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPalette>
#include <QPushButton>

// The locator searches the client table by its filters and passes on the row chosen. Load fills
// the lists and runs a first search, and Activate then sets titles, buttons and focus once per
// load. Localizar builds the query whose nine columns land in grid columns 1 to 9, and the
// choosing, deleting and label printing read the clients back from there. iMision decides what a
// choice does: 0 opens the client's record, 11 writes the name into the open record window, and
// other values call the handler stored by Registra_Mision.
GARVENDO_FORM_IMPL(FrmLocClientes, frmLocClientes)

namespace {

// The order of the columns is shared by the Select in Localizar, the titles and widths in
// Formatea_Grid and the numbers in Fila_Elegida, and the labels window reads columns 1 and 2. A
// column added or moved has to change in all of them.
constexpr int kLocClisCols = 10;   // selector, then the nine columns of the search


// Sets both text roles because edits and lists draw with Text and labels with WindowText. The
// value is in blue, green, red order: 0xC00000 is a dark blue and 0x0000C0 a dark red.
void LocClisColour(QWidget* w, int bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, ui::VbColor(bgr));
    p.setColor(QPalette::WindowText, ui::VbColor(bgr));
    w->setPalette(p);
}

QString LocClisVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

}  // namespace

FrmLocClientes::FrmLocClientes() : Localizador(QStringLiteral("frmLocClientes"), true) {}

// One handler per mission: a second registration replaces the first, and an empty function removes
// it. Missions 0 and 11 are dealt with in Acepta_Cliente before the lookup, so a handler stored
// under them is not called.
void FrmLocClientes::Registra_Mision(int mision, Entrega entrega) {
    if (entrega) misiones_.insert(mision, std::move(entrega));
    else misiones_.remove(mision);
}

// ------------------------------------------------------------------ building

void FrmLocClientes::Build(QWidget* top) {
    // Comes before the filter helpers, which are called without a parent widget of their own.
    Empieza(top, QStringLiteral("Localización de Clientes"));
    top->setAutoFillBackground(true);
    QPalette fondo = top->palette();
    fondo.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
    top->setPalette(fondo);

    auto combo = [&](const QString& name, int left, int topT, int width, bool resalta) {
        auto* c = Combo_Filtro(name, left, topT, width, 330, resalta);
        c->setMaxVisibleItems(20);
        LocClisColour(c, 0xC00000);
        return c;
    };
    auto edit = [&](const QString& name, int left, int topT, int width, bool resalta) {
        auto* e = Casilla_Filtro(name, left, topT, width, 330, resalta);
        LocClisColour(e, 0xC00000);
        return e;
    };
    // Left column: name, address, town, telephone; right column: client
    // type, plate, province, tax id.
    cmbNombre = combo(QStringLiteral("cmbNombre"), 1320, 120, 4380, true);
    txtCalle = edit(QStringLiteral("txtCalle"), 1320, 540, 4380, true);
    cmbPoblacion = combo(QStringLiteral("cmbPoblacion"), 1320, 960, 4380, true);
    txtTelefono = edit(QStringLiteral("txtTelefono"), 2520, 1380, 3180, true);
    cmbTipo = combo(QStringLiteral("cmbTipo"), 7320, 120, 3480, false);
    LocClisColour(cmbTipo, 0xFF0000);
    txtSerie = edit(QStringLiteral("txtSerie"), 7320, 540, 3480, false);
    cmbProvincia = combo(QStringLiteral("cmbProvincia"), 7320, 960, 3480, true);
    txtCif = edit(QStringLiteral("txtCif"), 7320, 1380, 3480, true);
    Rotulo(QStringLiteral("&Nombre:"), cmbNombre, 120, 150, 1180, 330);
    Rotulo(QStringLiteral("&Dirección:"), txtCalle, 120, 570, 1180, 330);
    Rotulo(QStringLiteral("&Población:"), cmbPoblacion, 120, 990, 1180, 330);
    Rotulo(QStringLiteral("&Teléfono, Fax ó móvil:"), txtTelefono, 120, 1410, 2380, 330);
    Rotulo(QStringLiteral("&Tipo cliente:"), cmbTipo, 5880, 150, 1420, 330);
    Rotulo(QStringLiteral("&Matrícula:"), txtSerie, 5880, 570, 1420, 330);
    Rotulo(QStringLiteral("P&rovincia:"), cmbProvincia, 5880, 990, 1420, 330);
    Rotulo(QStringLiteral("C.I.F./N.I.F.:"), txtCif, 5880, 1410, 1420, 330);

    label2 = new QLabel(QStringLiteral("Existe más de un cliente con dicho nombre. Seleccione el adecuado."), top);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(Letra());
    LocClisColour(label2, 0x0000C0);
    ui::Place(label2, 120, 1920, 7000, 330);
    label2->setVisible(false);

    auto* command1 = Boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), 9210, 1800);
    Crea_Grid(120, 2400, 10695, 2880);
    Seleccion(1, 5);

    // The buttons are children of this bar and placed relative to it, so Load can move the whole
    // row by moving one widget.
    picture1 = new QWidget(top);
    picture1->setObjectName(QStringLiteral("Picture1"));
    ui::Place(picture1, 0, 5400, 10935, 630);
    command2 = Boton(QStringLiteral("Command2"), QStringLiteral("Borrar"), 60, 60, picture1);
    command7 = Boton(QStringLiteral("Command7"), QStringLiteral("Etiquetas"), 1860, 60, picture1);
    auto* command8 = Boton(QStringLiteral("Command8"), QStringLiteral("Exportar"), 3660, 60, picture1);
    auto* command6 = Boton(QStringLiteral("Command6"), QStringLiteral("Imprimir"), 5460, 60, picture1);
    // Aceptar and Consultar stand on the same spot; Activate hides one of them according to the
    // mission.
    command4 = Boton(QStringLiteral("Command4"), QStringLiteral("Aceptar\nF6"), 7260, 60, picture1);
    command3 = Boton(QStringLiteral("Command3"), QStringLiteral("Consultar"), 7260, 60, picture1);
    auto* command5 = Boton(QStringLiteral("Command5"), QStringLiteral("Salir\nEsc"), 9285, 60, picture1);
    command2->setToolTip(QStringLiteral("Eliminar el cliente elegido"));
    command7->setToolTip(QStringLiteral("Etiquetas con la dirección de los clientes de la lista"));
    command8->setToolTip(QStringLiteral("Exportar la lista"));
    command6->setToolTip(QStringLiteral("Imprimir la lista"));
    command3->setToolTip(QStringLiteral("Ver la ficha del cliente elegido"));
    command4->setToolTip(QStringLiteral("Aceptar el cliente elegido (F6)"));

    QObject::connect(command1, &QPushButton::clicked, top, [this] { Busca_Clientes(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Borra_Cliente(); });
    QObject::connect(command3, &QPushButton::clicked, top, [this] { Consulta_Cliente(); });
    QObject::connect(command4, &QPushButton::clicked, top, [this] { Acepta_Cliente(); });
    QObject::connect(command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(command6, &QPushButton::clicked, top, [this] { Imprime_Clientes(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Etiquetas_Clientes(); });
    QObject::connect(command8, &QPushButton::clicked, top, [this] { Exporta_Clientes(); });
    // The double-click follows the button left in place. isHidden looks at the button's own flag,
    // whatever the state of the windows around it.
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] {
        if (command4->isHidden()) Consulta_Cliente();
        else Acepta_Cliente();
    });

    Cadena({cmbNombre, txtCalle, cmbPoblacion, txtTelefono, cmbTipo, txtSerie, cmbProvincia, txtCif},
           {command1, grid_});
    SetSize(10935, 6030);
}

// ------------------------------------------------------------------ load and first activation

void FrmLocClientes::Load() {
    ui::WaitCursor wait;
    // Raised here and lowered at the end of Activate, so that the first activation does its work
    // and later ones, when the user comes back to the window, leave focus and columns alone.
    boEntrando = true;
    // The grid gets its shape, a single title row for now, before Localizar puts the rows in.
    grid_->SetCols(kLocClisCols);
    grid_->SetFixedCols(1);
    grid_->SetFixedRows(1);
    grid_->SetRows(1);
    // The lists are filled before the search because Localizar reads the current text of their
    // boxes.
    Carga_Clientes();
    Carga_Poblaciones();
    Carga_Provincias();
    Carga_Tipos_Clientes();
    Localizar();
    // Nine tenths of the main window's height and the width of its area
    // (names and streets read whole there), the bar at the bottom with the
    // close button at its right end, the grid down to it and across, centred:
    // placed before the window first shows, so that nothing behind it is
    // painted again for a window that moved.
    const int alto = std::max(6030, int(ui::ScaleHeight() * 9 / 10));
    // The size laid out in Build is the floor. A main area of 15000 by 12000 twips gives a window
    // of 14880 by 10800; one of 10000 by 6000 would give 9880 by 5400 and is raised to 10935 by
    // 6030.
    const int ancho = std::max(10935, int(ui::ScaleWidth()) - 120);
    SetSize(ancho, alto);
    // Measured from the widget after SetSize, so that the bar and the grid follow the size the
    // window really has.
    const int interior = ui::toTwips(Widget()->height());
    const int anchoInterior = std::max(10935, ui::toTwips(Widget()->width()));
    ui::Place(picture1, 0, interior - 630, anchoInterior, 630);
    // The close button has no member of its own and is found by its object name, so renaming it in
    // Build would leave it where it was. 1650 is its width of 1590 and a margin of 60.
    if (auto* salir = picture1->findChild<QPushButton*>(QStringLiteral("Command5")))
        ui::Place(salir, anchoInterior - 1650, 60, 1590, 510);
    // The grid takes the height between the filters and the bar: 10800 inside leaves 10800 - 630 -
    // 2400 - 60 = 7710 twips, and never less than 900. The 240 off the width is a margin of 120 on
    // each side.
    ui::Place(grid_, 120, 2400, anchoInterior - 240, std::max(900, interior - 630 - 2400 - 60));
    Basico::Centra_Formulario(*this);
}

void FrmLocClientes::Activate() {
    if (!boEntrando) return;
    // Buttons are only hidden here, none is shown again. A window still loaded from an earlier
    // call keeps the button it had, which is why Consulta_Cliente looks at iMision too.
    if (iMision != 0) command3->setVisible(false);
    else command4->setVisible(false);
    // Done at activation rather than in Load because the widths depend on the mission and on the
    // final width of the grid.
    Formatea_Grid();
    cmbNombre->setFocus();
    boEntrando = false;
}

// With the flag down, an activation that arrives after the window is gone returns before it
// touches a control.
void FrmLocClientes::Unload() { boEntrando = false; }

void FrmLocClientes::Entrar(const QString& orden, int mision, bool desdeInformes) {
    // Both are stored before Widget() because creating the window can already use them: the first
    // search sorts by Orden, and Activate chooses the buttons by iMision.
    Orden = orden;
    iMision = mision;
    Widget();
    if (!IsLoaded()) return;
    Show();
    // Checked again because showing the window runs code that may have closed it.
    if (!IsLoaded()) return;
    Activate();   // the first activation, when Show did not count as one
    // Comes after Activate, which may have left Consultar in view. From the reports the locator
    // offers neither delete nor record button.
    if (desdeInformes) {
        command2->setVisible(false);
        command3->setVisible(false);
    }
    Widget()->activateWindow();
    Widget()->setFocus();
    cmbNombre->setFocus();
}

// Titles and widths, with or without the client code column; mission 13
// shows the name and the e-mail address only.
void FrmLocClientes::Formatea_Grid() {
    // The setting changes only what is seen. The code is still in column 1 at zero width, and
    // choosing, deleting and labels go on reading it.
    const bool codigos = frmConfGral().Usa_Codigo_Cliente();
    const char* const titulos[kLocClisCols] = {"", "Código", "Nombre", "Dirección", "Población", "Teléfono",
                                                "N.I.F./C.I.F.", "Provincia", "C. Postal", "E. mail"};
    // Both variants add up to 14200 twips: without the code its 1000 are split, 500 to the name
    // and 500 to the street.
    int anchos[kLocClisCols] = {300, codigos ? 1000 : 0, codigos ? 3100 : 3600, codigos ? 3000 : 3500,
                                1500, 1500, 1300, 1500, 1000, 0};
    // A grid wider than the columns gives what is left to the name and the
    // street, the texts that run longest.
    {
        int suma = 0;
        for (int a : anchos) suma += a;
        const int disponible = ui::toTwips(grid_->viewport()->width());
        if (disponible > suma) {
            // The odd twip goes to the street, so that nothing is lost: a viewport of 15001 leaves
            // 801, which is 400 for the name and 401 for the street.
            const int resto = disponible - suma;
            anchos[2] += resto / 2;
            anchos[3] += resto - resto / 2;
        }
    }
    // Replaces the widths just worked out. A grid of 10695 twips gives (10695 - 600) / 2 = 5047.5,
    // rounded to 5048 for each of the two columns; one narrower than 600 gives 0 instead of a
    // negative width.
    if (iMision == 13) {
        const int mitad = int(std::lround((ui::toTwips(grid_->width()) - 600) / 2.0));
        anchos[2] = anchos[9] = std::max(0, mitad);
        for (int c = 3; c <= 8; ++c) anchos[c] = 0;
    }
    for (int c = 0; c < kLocClisCols; ++c) {
        // The titles are narrow literals with accents, hence the conversion from UTF-8.
        grid_->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        grid_->SetColWidth(c, anchos[c]);
        // Codes, telephones and postcodes are texts: they stand at the left,
        // under their headings, as every other column.
        grid_->SetColAlignment(c, ui::flexAlignLeftCenter);
        grid_->SetFixedAlignment(c, ui::flexAlignLeftCenter);
    }
}

// ------------------------------------------------------------------ lists

namespace {

void LocClisRellena(QComboBox* combo, const QStringList& items) { Basico::Carga_Lista(combo, items); }

}  // namespace

void FrmLocClientes::Carga_Clientes() {
    // Read without Distinct, unlike towns and provinces, so clients who share a name appear once
    // each.
    LocClisRellena(cmbNombre, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("Select Nombre From Clientes Order by Nombre")));
}

void FrmLocClientes::Carga_Poblaciones() {
    LocClisRellena(cmbPoblacion,
                   Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("Select Distinct Población From Clientes Order by Población")));
}

void FrmLocClientes::Carga_Provincias() {
    LocClisRellena(cmbProvincia,
                   Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("Select Distinct Provincia From Clientes Order by Provincia")));
}

void FrmLocClientes::Carga_Tipos_Clientes() {
    // The list opens with an empty entry so that the user can go back to no type at all; empty
    // names from the table are skipped to keep that entry the only blank one.
    QStringList tipos{QString()};
    for (const QString& t : Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Nombre FROM Tipos_Clientes ORDER BY Nombre")))
        if (!t.isEmpty()) tipos << t;
    LocClisRellena(cmbTipo, tipos);
}

// ------------------------------------------------------------------ search

void FrmLocClientes::Localizar() {
    Widget();
    if (!IsLoaded()) return;
    // A plate stands for its owner's name; a plate nobody has lists nothing.
    bool serieDesconocida = false;
    const QString serie = txtSerie->text();
    if (!serie.isEmpty()) {
        // The owner's name replaces whatever was typed in the name box and stays there after the
        // search. It has to be set before the conditions below read that box.
        const QString dueno = aparatos::Cliente_Segun_Serie(serie);
        if (dueno.isEmpty()) serieDesconocida = true;
        else cmbNombre->setEditText(dueno);
    }

    // Collects the conditions and their values side by side. Where() and Valores() must therefore
    // come from the same object, with nothing added between the two calls.
    Condiciones_Busqueda w;
    w.Contiene(QStringLiteral("Nombre"), cmbNombre->currentText());
    w.Contiene(QStringLiteral("Calle"), txtCalle->text());
    w.Contiene(QStringLiteral("Población"), cmbPoblacion->currentText());
    w.Contiene(QStringLiteral("Provincia"), cmbProvincia->currentText());
    w.Telefono(txtTelefono->text());
    w.Igual(QStringLiteral("DNI"), txtCif->text());
    w.Igual(QStringLiteral("TCliente"), cmbTipo->currentText());
    // No row can have both names, so the query runs as usual and comes back empty. Leaving early
    // would keep the clients of the previous search on view.
    if (serieDesconocida) w.Agrega(QStringLiteral("Nombre='a' And Nombre='b'"));

    // A column name cannot be a bound parameter and goes into the statement as text, so Orden is
    // first put through a check against the three columns offered for sorting.
    const QString orden = Condiciones_Busqueda::Orden_Valido(
        Orden, {QStringLiteral("Nombre"), QStringLiteral("Población"), QStringLiteral("Provincia")});
    const QString sql =
        QStringLiteral("Select Codigo, Nombre, Calle, Población, Tfno1, DNI, Provincia, CPostal, EMail From Clientes") +
        w.Where() + QStringLiteral(" Order by [%1]").arg(orden);
    Llena(sql, w.Valores(), kLocClisCols - 1);   // the list stays as it was when the query fails
}

void FrmLocClientes::Busca_Clientes() { Busca(); }

// ------------------------------------------------------------------ choosing

bool FrmLocClientes::Fila_Elegida(QString& codigo, QString& nombre, QString& email) const {
    // Row 0 holds the titles and is no choice. On false the three texts are left as they were. A
    // blank row does pass, so the callers test the code or the name themselves.
    if (!grid_ || grid_->Row() < 1 || grid_->Row() >= grid_->Rows()) return false;
    codigo = Texto_Fila(1);
    nombre = Texto_Fila(2);
    email = Texto_Fila(9);
    return true;
}

// Tells the user about the refusal itself, so callers only have to return. The action completes
// the sentence: "eliminar clientes" gives "El técnico actual no tiene permiso para eliminar
// clientes."
bool FrmLocClientes::Permiso_Clientes(const QString& accion) {
    if (Basico::Perfil_Permite(Basico::Perfil_Actual, 6)) return true;
    ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para ") + accion + QStringLiteral("."),
               ui::vbExclamation, QStringLiteral("Atención"));
    return false;
}

// The record window loads afresh on the chosen client.
void FrmLocClientes::Abre_Ficha(const QString& codigo) {
    if (!Permiso_Clientes(QStringLiteral("consultar clientes"))) return;
    FrmClientes& ficha = frmClientes();
    // An open record may refuse to close; it then stays as it is and the chosen client is not
    // opened. The code is set after the close and before Show, so that the fresh load finds it.
    if (ficha.IsLoaded() && !ficha.Close()) return;
    ficha.codigo = codigo;
    ui::WaitCursor wait;
    ficha.Show();
}

void FrmLocClientes::Acepta_Cliente() {
    Widget();
    if (!IsLoaded()) return;
    QString codigo, nombre, email;
    // A row without a code cannot be accepted, since the record and the stored address are both
    // looked up by code.
    if (!Fila_Elegida(codigo, nombre, email) || codigo.isEmpty()) return;
    if (iMision == 0) {
        Abre_Ficha(codigo);
        return;
    }
    if (iMision == 11) {
        FrmClientes& ficha = frmClientes();
        // The name goes in, not the code. If the record window has been closed meanwhile there is
        // nowhere to write it, and the locator just closes.
        if (ficha.IsLoaded())
            if (auto* facturar = ficha.Ctl<QLineEdit>(QStringLiteral("txtFacturarA"))) facturar->setText(nombre);
        Close();
        return;
    }
    const auto it = misiones_.constFind(iMision);
    if (it == misiones_.constEnd()) return;   // nobody picks clients with this mission
    Elegido elegido;
    elegido.codigo = codigo;
    elegido.nombre = nombre;
    elegido.email = email;
    // Only this mission receives address and tax data; the others get the code, name and e-mail
    // address shown in the grid.
    if (iMision == 1) {
        // The document's party from the stored row of that code.
        db::Database base = db::Database::Open(LocClisVentas());
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("Select Calle, DNI, Población, Provincia, CPostal, Tfno1, FacturarA From Clientes "
                               "Where Codigo = ?"),
                {codigo});
            // If the file does not open or the code is no longer there, the handler is still
            // called, but with enFichero not set and without address data. That flag is how it can
            // tell the two cases apart.
            if (rs.IsOpen() && !rs.Eof()) {
                elegido.enFichero = true;
                auto texto = [&](int c) { return rs.Field(c).isNull() ? QString() : rs.Field(c).toString(); };
                elegido.calle = texto(0);
                elegido.dni = texto(1);
                elegido.poblacion = texto(2);
                elegido.provincia = texto(3);
                elegido.cpostal = texto(4);
                elegido.tfno = texto(5);
                elegido.facturarA = texto(6);
            }
            rs.Close();
            base.Close();
        }
        db::Err::Clear();
    }
    // Copied out of the table because a registration made during Close or by the handler itself
    // could invalidate the iterator. The window closes first, so the handler is free to open the
    // locator again; elegido is a local and outlives the window's controls.
    const Entrega entrega = it.value();   // the handler may re-register
    Close();
    entrega(elegido);
}

// Consultar and the double-click without Aceptar: the record of the chosen
// client; a picker re-showing the locator gets its mission applied.
void FrmLocClientes::Consulta_Cliente() {
    Widget();
    if (!IsLoaded()) return;
    QString codigo, nombre, email;
    if (!Fila_Elegida(codigo, nombre, email) || codigo.isEmpty()) return;
    if (iMision == 0) Abre_Ficha(codigo);
    else Acepta_Cliente();
}

// ------------------------------------------------------------------ delete

void FrmLocClientes::Borra_Cliente() {
    Widget();
    if (!IsLoaded()) return;
    QString codigo, nombre, email;
    // Unlike choosing, deleting accepts a row without a code, as long as it has a name to find it
    // by.
    if (!Fila_Elegida(codigo, nombre, email) || nombre.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el cliente a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    // Permission comes before the question, so that nobody confirms a delete that is then refused.
    if (!Permiso_Clientes(QStringLiteral("eliminar clientes"))) return;
    if (ui::AskBeforeDestroying(QStringLiteral("¿ Está seguro de eliminar el cliente ") + nombre + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return;

    // One row: the one with the listed code (and, where codes are empty, the
    // listed name), never another client's.
    db::Err::Clear();
    // Kept apart from ok: a client already gone is no failure, so ok stays true while borrado
    // stays false, and that pair leads to the "ya no existe" message.
    bool borrado = false;
    db::Database base = db::Database::Open(LocClisVentas());
    // The transaction is begun only on an open database; if either step fails the search for the
    // row is skipped.
    bool ok = base.IsOpen() && base.BeginTrans();
    if (ok) {
        // Delete acts on the current record alone. If several clients without a code share the
        // name, one confirmation removes the first of them and leaves the rest.
        db::Recordset rs =
            codigo.isEmpty()
                ? base.OpenRecordset(QStringLiteral("Select * From Clientes Where (Codigo Is Null Or Codigo = '') "
                                                    "And Nombre = ?"),
                                     {nombre})
                : base.OpenRecordset(QStringLiteral("Select * From Clientes Where Codigo = ?"), {codigo});
        ok = rs.IsOpen();
        if (ok && !rs.Eof()) {
            ok = rs.Delete();
            borrado = ok;
        }
        // The recordset is closed before the transaction is brought to its end below.
        rs.Close();
    }
    // ok goes in as the result so far and comes back as the final one, so the message below
    // appears only when the closing step also went well.
    ok = Basico::Termina_Borrado(base, ok, QStringLiteral("el cliente"));
    if (ok && !borrado)
        ui::MsgBox(QStringLiteral("El cliente ") + nombre + QStringLiteral(" ya no existe."), ui::vbExclamation,
                   QStringLiteral("Atención"));
    // The list shows what is stored now.
    Localizar();
}

// ------------------------------------------------------------------ export, print, labels

void FrmLocClientes::Exporta_Clientes() { Exporta(); }

// The grid, the caption and the filters in force go to the list printer.
void FrmLocClientes::Imprime_Clientes() {
    Widget();
    if (!IsLoaded()) return;
    print::Printer().SetScaleMode(print::vbTwips);
    const int n = Basico::Fija_Filtros_Listado({
        {QStringLiteral("Nombre: "), cmbNombre->currentText()},
        {QStringLiteral("Población: "), cmbPoblacion->currentText()},
        {QStringLiteral("Provincia: "), cmbProvincia->currentText()},
        {QStringLiteral("Teléfono: "), txtTelefono->text()},
        {QStringLiteral("C.I.F./N.I.F.: "), txtCif->text()}});
    // The count returned for the filters goes along with the grid, so both calls belong together
    // and in this order.
    frmSelImpClis().Imprime(*grid_, QStringLiteral("Clientes"), Caption(), n);
    // The window may have been closed while the list was being printed, and the grid is used again
    // below.
    if (!IsLoaded()) return;
    // A list with only its titles gets one blank row so that there is a first row to select. Its
    // empty code keeps Acepta_Cliente and Consulta_Cliente from acting on it.
    if (grid_->Rows() < 2) grid_->SetRows(2);
    Selecciona_Primera();
    cmbNombre->setFocus();
}

void FrmLocClientes::Etiquetas_Clientes() {
    Widget();
    if (!IsLoaded()) return;
    // The labels window copies codes and names into its own grid, so a later search here does not
    // change the labels, and quantities changed there do not come back.
    frmEtiquetasClientes().Entrar(*grid_);
}
