/*
 * Lets the user edit the caption of each deposit slip row and choose which of three copies carry
 * it, and prints such a copy into a horizontal band of the page. The editor loads Conf_Resguardos
 * into three parallel lists, shows one row at a time and moves the controls' content back into the
 * lists when the selection changes or the window is accepted. Only accepting writes the table, and
 * only if it could be read on opening. Printing reads the table again, ignoring edits not yet
 * stored, and takes the values of the order from the document editor. It places text by the
 * printer's current position, so the order of the calls decides the layout.
 */
#include "workshop/frmConfResguardo.h"

#include "common/Basico.h"
#include "data/Esquema_Resguardos.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Perfil.h"
#include "common/Basico_Texto.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "printlayout/frmConfImp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

GARVENDO_FORM_IMPL(FrmConfResguardo, frmConfResguardo)

namespace {

// One row of Conf_Resguardos.
struct ResguardoFila {
    // resguardos is a mask of '0' and '1' characters, one per copy: workshop first, vehicle
    // second, client third. "101" puts the row on the workshop and client copies.
    QString datos, resenas, resguardos;
};

// The rows as stored, in table order; false when they cannot be read.
bool ResguardoLee(QList<ResguardoFila>& filas) {
    filas.clear();
    // Stays false when the database does not open. A table that opens but has no rows gives true
    // with an empty list, so callers can tell an empty configuration from a failed read.
    bool ok = false;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        // An error left by an earlier operation would otherwise make Failed() reject a good query.
        db::Err::Clear();
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Datos, Resenas, Resguardos FROM Conf_Resguardos"));
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext())
            filas.append({rs.FieldText(0), rs.FieldText(1), rs.FieldText(2)});
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    if (!ok) filas.clear();
    return ok;
}

}  // namespace

FrmConfResguardo::FrmConfResguardo() : ui::Form(QStringLiteral("frmConfResguardo"), true) {}

// ------------------------------------------------------------------ editor

void FrmConfResguardo::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de resguardos"));
    auto* main = new QHBoxLayout(top);
    auto* izquierda = new QVBoxLayout;
    auto* lblDato = new QLabel(QStringLiteral("&Dato:"), top);
    lstDatos = new QListWidget(top);
    lstDatos->setObjectName(QStringLiteral("lstDatos"));
    lblDato->setBuddy(lstDatos);
    izquierda->addWidget(lblDato);
    izquierda->addWidget(lstDatos, 1);
    main->addLayout(izquierda, 1);

    auto* derecha = new QVBoxLayout;
    auto* lblResena = new QLabel(QStringLiteral("&Reseña a mostrar:"), top);
    txtResena = new QPlainTextEdit(top);
    txtResena->setObjectName(QStringLiteral("txtResena"));
    txtResena->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::KeepsNoLineBreaks(txtResena);   // a caption: Enter there accepts the window
    lblResena->setBuddy(txtResena);
    derecha->addWidget(lblResena);
    derecha->addWidget(txtResena, 1);
    auto* lblMostrar = new QLabel(QStringLiteral("&Mostrar en:"), top);
    derecha->addWidget(lblMostrar);
    chTaller = new QCheckBox(QStringLiteral("Resguardo para el taller"), top);
    chTaller->setObjectName(QStringLiteral("chTaller"));
    chVehiculo = new QCheckBox(QStringLiteral("Resguardo para el vehículo"), top);
    chVehiculo->setObjectName(QStringLiteral("chVehiculo"));
    chCliente = new QCheckBox(QStringLiteral("Resguardo para el cliente"), top);
    chCliente->setObjectName(QStringLiteral("chCliente"));
    lblMostrar->setBuddy(chTaller);
    derecha->addWidget(chTaller);
    derecha->addWidget(chVehiculo);
    derecha->addWidget(chCliente);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cmdOK = new QPushButton(QStringLiteral("Aceptar"), top);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Grabar y salir (F6)"));
    auto* Command7 = new QPushButton(QStringLiteral("Salir"), top);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setToolTip(QStringLiteral("Salir sin grabar (Esc)"));
    botones->addWidget(cmdOK);
    botones->addWidget(Command7);
    derecha->addLayout(botones);
    main->addLayout(derecha, 1);

    // A caption holds at most 100 characters (the column's width).
    QObject::connect(txtResena, &QPlainTextEdit::textChanged, top, [this] {
        // setPlainText fires textChanged again; that inner call finds 100 characters and returns,
        // which ends the recursion. It also puts the cursor at the start, hence the move to the
        // end. Pasting 130 characters keeps the first 100.
        const QString t = txtResena->toPlainText();
        if (t.size() <= 100) return;
        txtResena->setPlainText(t.left(100));
        txtResena->moveCursor(QTextCursor::End);
    });
    QObject::connect(lstDatos, &QListWidget::currentRowChanged, top, [this](int) {
        // The order matters: Dato_Actual still names the row being left, so its edits are stored
        // there first. Showing the new row first would replace the controls' content and lose
        // them.
        Guarda_Dato_Actual();
        Muestra_Dato_Actual();
    });
    QObject::connect(cmdOK, &QPushButton::clicked, top, [this] { Acepta_Cambios(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
    SetSize(7800, 4800);
}

void FrmConfResguardo::Entrar() {
    Dato_Actual = -1;
    Basico::Centra_Formulario(*this);
    // Remembered until the window is accepted: after a failed read the lists are empty, and saving
    // them would delete the stored rows.
    lecturaOk_ = Lee_Datos();
    if (!lecturaOk_)
        ui::MsgBox(QStringLiteral("No se ha podido leer la configuración de los resguardos."), ui::vbExclamation);
    Rellena_Lista();
    Show();
    if (lstDatos) lstDatos->setFocus();
}

bool FrmConfResguardo::Lee_Datos() {
    QList<ResguardoFila> filas;
    const bool ok = ResguardoLee(filas);
    Num_Datos = 0;
    // Index 0 is a filler in all three lists, so row i sits at index i and the valid range is 1 to
    // Num_Datos. Anade_Dato relies on this start.
    Datos = {QString()};
    Resenas = {QString()};
    Resguardos = {QString()};
    for (const ResguardoFila& f : filas) Anade_Dato(f.datos, f.resenas, f.resguardos);
    return ok;
}

// Exact, case-sensitive match. Gives the index from 1, the first one if there are duplicates, or
// -1.
int FrmConfResguardo::Busca_Dato(const QString& datos) const {
    for (int i = 1; i <= Num_Datos; ++i)
        if (Datos[i] == datos) return i;
    return -1;
}

// Needs the controls made by Build, since lstDatos is used here without a check.
void FrmConfResguardo::Rellena_Lista() {
    {
        // With signals on, clearing and filling the list would run the row-change handler and
        // store the old controls' content into the newly loaded rows.
        const QSignalBlocker quieto(lstDatos);
        lstDatos->clear();
        for (int i = 1; i <= Num_Datos; ++i) lstDatos->addItem(Datos[i]);
    }
    // No row is on display now, so Guarda_Dato_Actual does nothing until Muestra_Dato_Actual sets
    // an index. With an empty list it stays at -1.
    Dato_Actual = -1;
    if (lstDatos->count() > 0) {
        const QSignalBlocker quieto(lstDatos);
        lstDatos->setCurrentRow(0);
    }
    // Called by hand because the selection above was made with the signals blocked.
    Muestra_Dato_Actual();
}

void FrmConfResguardo::Guarda_Dato_Actual() {
    // Covers the moments when the controls belong to no row: before the first one is shown, or
    // with an empty list.
    if (Dato_Actual <= 0 || Dato_Actual > Num_Datos || !txtResena) return;
    Resenas[Dato_Actual] = txtResena->toPlainText();
    // The order of the boxes fixes the mask positions that Muestra_Dato_Actual and the printing
    // read. Workshop and vehicle ticked, client not, gives "110".
    Resguardos[Dato_Actual] = QString(chTaller->isChecked() ? u'1' : u'0') + (chVehiculo->isChecked() ? u'1' : u'0') +
                              (chCliente->isChecked() ? u'1' : u'0');
}

void FrmConfResguardo::Muestra_Dato_Actual() {
    const int fila = lstDatos ? lstDatos->currentRow() : -1;
    if (fila < 0 || fila >= Num_Datos) return;
    // List rows count from 0, the stored lists from 1: the first line of the list is index 1.
    Dato_Actual = fila + 1;
    txtResena->setPlainText(Resenas[Dato_Actual]);
    const QString mascara = Resguardos[Dato_Actual];
    // mid() past the end gives an empty string, so a mask shorter than three characters reads as
    // unticked for the missing copies.
    chTaller->setChecked(mascara.mid(0, 1) == QLatin1String("1"));
    chVehiculo->setChecked(mascara.mid(1, 1) == QLatin1String("1"));
    chCliente->setChecked(mascara.mid(2, 1) == QLatin1String("1"));
}

void FrmConfResguardo::Acepta_Cambios() {
    if (!IsLoaded()) return;
    if (!lecturaOk_) {
        // What failed to load must not empty the table.
        ui::MsgBox(QStringLiteral("La configuración de los resguardos no se pudo leer al abrir la ventana: no se graba."),
                   ui::vbExclamation);
        return;
    }
    // The permission is checked when saving, not on opening: a technician without it can look at
    // the rows, and the window stays open after the refusal.
    if (!Basico::Perfil_Permite(Basico::Perfil_Actual, 8)) {
        ui::MsgBox(QStringLiteral("El técnico actual no tiene permiso para cambiar la configuración."), ui::vbExclamation);
        return;
    }
    // The row on display has only been stored if the selection moved away from it, so its latest
    // edits must be fetched before writing.
    Guarda_Dato_Actual();
    QApplication::processEvents();
    if (!Graba_Datos()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de los resguardos."), ui::vbExclamation);
        // The window stays open with the lists intact, so the user can try again without retyping.
        return;
    }
    Close();
}

// Only arms and claims the keys; the accept action is handed over in KeyUp, when the key is
// released.
bool FrmConfResguardo::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    // Enter never puts a line break into a caption.
    return key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmConfResguardo::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Acepta_Cambios(); }, true);
}

void FrmConfResguardo::Anade_Dato(const QString& datos, const QString& resenas, const QString& resguardos) {
    ++Num_Datos;
    // The three lists grow together to Num_Datos + 1 because of the filler at index 0: the first
    // row makes them two long and goes to index 1.
    Datos.resize(Num_Datos + 1);
    Resenas.resize(Num_Datos + 1);
    Resguardos.resize(Num_Datos + 1);
    Datos[Num_Datos] = datos;
    Resenas[Num_Datos] = resenas;
    Resguardos[Num_Datos] = resguardos;
}

bool FrmConfResguardo::Graba_Datos() {
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!ventas.IsOpen()) return false;
    // Delete and rewrite together, so a failure never leaves the table half written.
    bool ok = ventas.BeginTrans();
    // Each step runs only if the ones before it succeeded, so a failed insert stops the loop and
    // skips the commit.
    ok = ok && ventas.Execute(QStringLiteral("DELETE FROM Conf_Resguardos"));
    for (int i = 1; ok && i <= Num_Datos; ++i)
        ok = ventas.Execute(
            QStringLiteral("INSERT INTO Conf_Resguardos (Datos, Resenas, Resguardos) VALUES (?, ?, ?)"),
            {Datos[i], Resenas[i], Resguardos[i]});
    if (ok) ok = ventas.CommitTrans();
    // If the transaction never began there is nothing to undo, hence the second test.
    if (!ok && ventas.InTransaction()) ventas.Rollback();
    ventas.Close();
    return ok;
}

void FrmConfResguardo::Actualiza_Resguardos() {
    // A table created now: its default lines become the row list.
    QList<esquema::Linea_Resguardo> lineas;
    // On false the rows already held stay as they are.
    if (!esquema::Actualiza_Resguardos(&lineas)) return;
    Num_Datos = 0;
    Datos = {QString()};
    Resenas = {QString()};
    Resguardos = {QString()};
    for (const esquema::Linea_Resguardo& l : lineas) Anade_Dato(l.datos, l.resenas, l.resguardos);
}

// ------------------------------------------------------------------ printing

namespace {

// The values of the repair order open in the document editor.
struct ResguardoOrden {
    QString cliente, calle, poblacion, provincia, telefono, numero, entrada, salida;
    QString matricula, kms, marca, modelo, chasis, color, averia, reparacion;
    QString serie;
};

// Text typed in the editor's controls is read only while that window is loaded; otherwise client,
// number, series and entry date stay empty. The rest comes from the form's fields.
ResguardoOrden ResguardoDeLaOrden() {
    ResguardoOrden o;
    FrmUniversal& u = frmUniversal();
    o.calle = u.Calle;
    o.poblacion = u.CPostal + QLatin1Char(' ') + u.Poblacion;
    o.provincia = u.Provincia;
    o.telefono = u.Tfno;
    o.salida = u.FEntrega;
    // The editor keeps the plate in NSerie and the kilometres in Tipo, so these two assignments
    // are not mix-ups.
    o.matricula = u.NSerie;
    o.kms = u.Tipo;
    o.marca = u.marca;
    o.modelo = u.Modelo;
    o.chasis = u.Chasis;
    o.color = u.Color;
    o.averia = u.Descripcion;
    o.reparacion = u.Reparacion;
    QString numero, serie;
    if (u.IsLoaded()) {
        if (QComboBox* c = u.cmbClientes()) o.cliente = c->currentText();
        if (auto* n = u.Ctl<QLineEdit>(QStringLiteral("txtNumero"))) numero = n->text();
        if (auto* s = u.Ctl<QComboBox>(QStringLiteral("cmbSerie"))) serie = s->currentText();
        if (auto* f = u.Ctl<QLineEdit>(QStringLiteral("txtFecha"))) o.entrada = f->text();
    }
    // Number and series are joined by a blank, "125 A" for 125 and A.
    o.numero = numero + QLatin1Char(' ') + serie;
    o.serie = serie;
    return o;
}

// The longest start of the text, cut at a blank and ended by "...", that
// takes at most `lineas` lines at that width.
QString ResguardoRecorta(const QString& texto, int lineas, double ancho, double x) {
    if (lineas < 1) return QString();
    if (Basico::Cuenta_Lineas_Memo(texto, ancho, x) <= lineas) return texto;
    int bajo = 0, alto = int(texto.size());
    // Returned when not even the shortest trial fits.
    QString mejor = QStringLiteral("...");
    // Binary search on the number of characters: bajo is the longest length known to fit, alto the
    // longest that still may. It relies on a longer start never taking fewer lines than a shorter
    // one.
    while (bajo < alto) {
        // Rounded up so the search ends: with bajo 4 and alto 5 it tries 5. Rounding down would
        // try 4 again and again.
        const int medio = (bajo + alto + 1) / 2;
        QString prueba = texto.left(medio);
        const int blanco = int(prueba.lastIndexOf(QRegularExpression(QStringLiteral("[ \\n]"))));
        // Goes back to the last blank so that no word is cut in two. A start without a blank, such
        // as one very long word, is cut where it stands.
        if (blanco > 0 && medio < texto.size()) prueba = prueba.left(blanco);
        prueba = prueba.trimmed() + QStringLiteral("...");
        if (Basico::Cuenta_Lineas_Memo(prueba, ancho, x) <= lineas) {
            mejor = prueba;
            bajo = medio;
        } else {
            alto = medio - 1;
        }
    }
    return mejor;
}

}  // namespace

// YIni and YFin bound the copy on the page in centimetres, with the cut line at YFin. Renuncia is
// printed as the answer to the quote question.
void FrmConfResguardo::Imprime_Resguardo(const QString& Renuncia, double YIni, double YFin, int iTipo) {
    // The copy's own rows: an open editor keeps what it holds.
    QList<ResguardoFila> filas;
    // The result is not needed: without rows the captions and values stay blank, while the
    // workshop's lines, a default title and the cut line still print.
    ResguardoLee(filas);
    auto fila = [&filas](const char* datos) -> const ResguardoFila* {
        const QString d = QString::fromUtf8(datos);
        for (const ResguardoFila& f : filas)
            if (f.datos == d) return &f;
        // The pointers handed out point into filas, which must not change while the copy is being
        // printed.
        return nullptr;
    };
    // Position in the mask, from 1: 1 is the workshop, 2 the vehicle, and every other iTipo counts
    // as the client copy.
    const int posicion = iTipo == 1 || iTipo == 2 ? iTipo : 3;
    // A row that is missing prints as a row the copy does not carry.
    auto lleva = [&](const char* datos) {
        const ResguardoFila* f = fila(datos);
        return f && f->resguardos.mid(posicion - 1, 1) == QLatin1String("1");
    };
    auto resena = [&](const char* datos) {
        const ResguardoFila* f = fila(datos);
        return f ? f->resenas : QString();
    };
    const ResguardoOrden o = ResguardoDeLaOrden();

    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbCentimeters);
    const double W = p.ScaleWidth();
    const QImage fondo(files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("ConfImpResgs.bmp"))));
    // Drawn before the text so that the text lies on top of it. Without a readable image the copy
    // prints on plain paper.
    if (!fondo.isNull()) p.PaintPicture(fondo, 0, YIni);
    print::Font letra;
    // Where the system lacks the face, the face of the order printed above.
    letra.Name = print::InstalledFace(QStringLiteral("Verdana"));
    letra.Size = 8;
    p.SetFont(letra);
    p.SetForeColor(Qt::black);
    // Line height of this font, the unit for all the vertical reckoning below, so it is taken
    // after the font is set.
    const double L = p.TextHeight(QStringLiteral("A"));

    // The client column ends before the right column; the right column at
    // the page's edge. A value too long for its column wraps at blanks onto
    // the lines below, whole, and the items under it move down.
    const double mitad = W / 2 + 1;
    auto item = [&](const char* datos, const QString& valor, double x0) {
        // Kept because printing the caption moves to the next line; going back to it puts the
        // value beside the caption.
        const double y = p.CurrentY();
        p.SetCurrentX(x0);
        p.SetFontBold(true);
        const QString caption = resena(datos);
        if (lleva(datos)) p.Print(caption);
        else p.Print();
        p.SetCurrentY(y);
        // Measured while bold is still on, as the caption was printed; the plain width would come
        // out different and misplace the value.
        const double xv = x0 + p.TextWidth(caption + QLatin1Char(' '));
        p.SetCurrentX(xv);
        p.SetFontBold(false);
        // With W = 19 the middle is 10.5: an item at 1 may run to 10.2, one at 10.5 to 18.9.
        const double hasta = (x0 < mitad ? mitad - 0.3 : W - 0.1) - xv;
        int lineas = 1;
        if (lleva(datos)) {
            // The minimum of four letters keeps the width positive when a long caption has used up
            // the column.
            const QStringList trozos = Basico::Parte_En_Lineas(valor, std::max(hasta, p.TextWidth(QStringLiteral("AAAA"))), true);
            lineas = std::max(1, int(trozos.size()));
            for (const QString& t : trozos) {
                p.SetCurrentX(xv);
                p.Print(t);
            }
        } else {
            p.Print();
        }
        // An item the copy does not carry, or with an empty value, still takes one line, so the
        // items below keep their places.
        p.SetCurrentY(y + lineas * L);
    };
    // Leaves bold on and the position at the start of the next line; item sets its own weight,
    // other callers must turn bold off themselves.
    auto cabecera = [&](const char* datos, double x0) {
        p.SetCurrentX(x0);
        p.SetFontBold(true);
        if (lleva(datos)) p.Print(resena(datos));
        else p.Print();
    };

    // The workshop, top left on every copy: its name bold, then what of its
    // address fits above the client block, each line whole.
    {
        const QStringList empresa = frmConfImp().Lineas_Empresa(QStringLiteral("Reps"), o.serie);
        // Where the client heading will be printed: two blank lines below YIni + 2. With L = 0.35
        // there are 2.2 cm from YIni + 0.5, room for six lines.
        const double tope = YIni + 2 + 2 * L;
        p.SetCurrentY(YIni + 0.5);
        bool primera = true;
        for (const QString& linea : empresa) {
            if (linea.trimmed().isEmpty()) continue;
            p.SetFontBold(primera);
            const QStringList trozos = Basico::Parte_En_Lineas(linea.trimmed(), mitad - 1.3, true);
            // The first line prints whatever its height; a later one only if all its pieces fit,
            // and the first that does not ends the block. The small margin absorbs rounding.
            if (!primera && p.CurrentY() + trozos.size() * L > tope + 1e-6) break;
            for (const QString& t : trozos) {
                p.SetCurrentX(1);
                p.Print(t);
            }
            primera = false;
        }
        p.SetFontBold(false);
    }

    // Client block, left column.
    p.SetCurrentY(YIni + 2);
    p.Print();
    p.Print();
    cabecera("Datos cliente", 1);
    item("Nombre cliente", o.cliente, 1);
    item("Dirección cliente", o.calle, 1);
    item("Población cliente", o.poblacion, 1);
    item("Provincia cliente", o.provincia, 1);
    item("Teléfono cliente", o.telefono, 1);
    // Saved now because the title and the right column move the position back up.
    const double bajoCliente = p.CurrentY();

    // Title, right-aligned in light grey: every copy prints its own.
    static const char* const titulos[] = {"Resguardo para el taller", "Resguardo para el vehículo",
                                          "Resguardo para el cliente"};
    static const char* const defecto[] = {"(Resguardo para el taller)", "(Resguardo para adjuntar al vehículo)",
                                          "(Resguardo para el cliente)"};
    // Looks up the row without asking its mask, so the title prints even if the row is ticked for
    // no copy. The default text serves only when the row is missing, not when its caption is
    // empty.
    const ResguardoFila* filaTitulo = fila(titulos[posicion - 1]);
    const QString titulo = filaTitulo ? filaTitulo->resenas : QString::fromUtf8(defecto[posicion - 1]);
    p.SetCurrentY(YIni + 0.5);
    p.SetFontBold(false);
    p.SetCurrentX(W - p.TextWidth(titulo) - 1);
    p.SetForeColor(ui::VbColor(0xC0C0C0));
    p.Print(titulo);
    p.SetForeColor(Qt::black);
    p.Print();

    // Order block, right column.
    const double derecha = W / 2 + 1;
    item("Número reparación", o.numero, derecha);
    item("Fecha entrada", o.entrada, derecha);
    item("Fecha salida", o.salida, derecha);

    // Vehicle block, right column, level with the client block.
    p.SetCurrentY(YIni + 2);
    p.Print();
    p.Print();
    cabecera("Datos vehículo", derecha);
    item("Matrícula", o.matricula, derecha);
    item("Kms", o.kms, derecha);
    item("Marca", o.marca, derecha);
    item("Modelo", o.modelo, derecha);
    item("Chasis", o.chasis, derecha);
    item("Color", o.color, derecha);
    // The breakdown starts below the longer of the two columns.
    p.SetCurrentY(std::max(p.CurrentY(), bajoCliente));

    // Room left in the band for the two long texts: the quote answer, the
    // signature's three lines and the footer must fit above the cut line.
    p.SetFontBold(true);
    const bool pie = lleva("Texto pie");
    // Counted in bold because the footer is printed in bold. Without a footer one blank line is
    // printed in its place.
    const int lineasPie = pie ? Basico::Cuenta_Lineas_Memo(resena("Texto pie"), W - 2, 1) : 1;
    p.SetFontBold(false);
    // The lines set aside are the blank after each long text, the quote answer, three for the
    // signature and the footer. With 7 cm left, L = 0.35 and a one-line footer, 20 - 7 leaves 13.
    // The 1e-6 keeps a quotient of 19.9999999 from losing a line.
    const int libres = int(std::floor((YFin - p.CurrentY()) / L + 1e-6)) - (1 + 1 + 1 + 3 + lineasPie);
    // Where a long text starts: the margin of 1 plus its bold caption and a blank. It leaves bold
    // off, so the texts counted next are measured in the weight they print in.
    auto ancho_texto = [&](const char* datos) {
        p.SetFontBold(true);
        const double x1 = p.TextWidth(resena(datos) + QLatin1Char(' ')) + 1;
        p.SetFontBold(false);
        return x1;
    };
    const double x1a = ancho_texto("Descripción avería"), x1r = ancho_texto("Reparación a efectuar");
    const int necesitaA = lleva("Descripción avería") ? Basico::Cuenta_Lineas_Memo(o.averia, W - 1 - x1a, x1a) : 1;
    const int necesitaR = lleva("Reparación a efectuar") ? Basico::Cuenta_Lineas_Memo(o.reparacion, W - 1 - x1r, x1r) : 1;
    int cabenA = necesitaA, cabenR = necesitaR;
    if (necesitaA + necesitaR > libres) {
        // Half the room each, unless one text needs less and leaves the rest to the other. With 12
        // free, needs of 10 and 4 give 8 and 4, needs of 3 and 15 give 3 and 9, and needs of 10
        // and 9 give 6 and 6. Each keeps at least one line.
        const int mitad = std::max(1, libres / 2);
        cabenA = std::max(1, necesitaR < mitad ? libres - necesitaR : std::min(necesitaA, mitad));
        cabenR = std::max(1, libres - cabenA);
    }

    auto largo = [&](const char* datos, const QString& texto, double x1, int caben) {
        const double y = p.CurrentY();
        p.SetCurrentX(1);
        p.SetFontBold(true);
        if (lleva(datos)) p.Print(resena(datos));
        else p.Print();
        p.SetFontBold(false);
        p.SetCurrentY(y);
        if (lleva(datos)) {
            int n = 0;
            // Width and start are the ones used for counting above; if they differed, the text
            // could take more lines than were set aside.
            Basico::Imprime_Memo_Justificado(ResguardoRecorta(texto, caben, W - 1 - x1, x1), W - 1 - x1, x1, n);
        } else {
            p.Print();
        }
        // The blank line after each long text, already counted in libres.
        p.Print();
    };
    largo("Descripción avería", o.averia, x1a, cabenA);
    largo("Reparación a efectuar", o.reparacion, x1r, cabenR);

    // Quote answer, and the signature on the same line.
    const double yRespuesta = p.CurrentY();
    item("Solicita presupuesto", Renuncia, 1);
    // Back to the answer's line, since item has moved below it.
    p.SetCurrentY(yRespuesta);
    cabecera("Firma cliente", W / 2);
    // cabecera left bold on; the three blank lines that follow are the room to sign.
    p.SetFontBold(false);
    p.Print();
    p.Print();
    p.Print();

    // Footer, bold across the copy.
    p.SetCurrentX(1);
    p.SetFontBold(true);
    if (pie) {
        int n = 0;
        Basico::Imprime_Memo_Justificado(resena("Texto pie"), W - 2, 1, n);
    } else {
        p.Print();
    }

    // The dashed cut line.
    const int estilo = p.DrawStyle();
    p.SetDrawStyle(print::vbDash);
    p.Line(0, YFin, W, YFin, ui::VbColor(0xC0C0C0));
    p.SetDrawStyle(estilo);
    p.SetForeColor(Qt::black);
}
