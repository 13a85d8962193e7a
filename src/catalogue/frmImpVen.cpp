/*
 * Imports articles from the first sheet of a workbook into the Arts table of Ventas.mdb: a code
 * already on file is updated, a new one inserted. The path typed in Text1, or put there by the
 * file chooser, is checked by Comprueba_Fichero and handed to Importa_Articulos, which reads the
 * whole sheet, checks the typed defaults and then writes the rows in one transaction. A row that
 * cannot be read or saved is skipped and listed at the end, while a failure of the database itself
 * undoes the whole import. The import lets window events through as it works, so importando_ is
 * set meanwhile to hold off a second import and the closing of the window.
 */
#include "catalogue/frmImpVen.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "common/frmRuta.h"
#include "data/ValoresDefecto.h"
#include "platform/db/Database.h"
#include "platform/sheet/Lectura.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmImpVen, frmImpVen)

namespace {

// The file chooser hands the workbook to import back here.
const bool kImpVenRecibeRuta = [] {
    // Set while the program's static objects are initialised, before any window opens. frmImpVen()
    // is called inside the handler, when a path arrives, and not at start-up.
    FrmRuta::Destino() = [](const QString& path) {
        // The box is found by its object name, so "Text1" has to match the name Build gives it;
        // with no such box the path is dropped.
        if (auto* box = frmImpVen().Ctl<QLineEdit>(QStringLiteral("Text1"))) box->setText(path);
    };
    return true;
}();

// Width of the full progress bar, in the units of ui::Place. The frame Label6 starts 15 further
// left (225 against 240) and is 30 wider, which leaves a margin of 15 at each side.
constexpr int kImpVenAnchoBarra = 7935;

// Why a cell of the sheet cannot be taken for its column, or an empty text
// when it can: the code and description as texts, the purchase price as an
// amount read as a typed one is (an empty price is 0).
QString ImpVenCeldaIlegible(const sheet::Celda& celda, bool importe, double& valor) {
    // Zeroed first, so each early return, the empty price included, leaves 0 and not the caller's
    // old figure.
    valor = 0;
    // These two cases hold for the three columns: a formula without its result or a cell in error
    // refuses the row even when it is the description.
    switch (celda.tipo) {
    case sheet::TipoCelda::SinValor: return QStringLiteral("la fórmula no tiene su resultado guardado");
    case sheet::TipoCelda::Error: return QStringLiteral("la celda tiene un error");
    default: break;
    }
    // A text column takes the rest, empty cells, dates and logical values included.
    if (!importe) return QString();
    // Dates and logical values are refused by their type, before their text could be read as a
    // figure.
    switch (celda.tipo) {
    case sheet::TipoCelda::Vacia: return QString();
    case sheet::TipoCelda::Fecha: return QStringLiteral("una fecha no es un importe");
    case sheet::TipoCelda::Logico: return QStringLiteral("un valor lógico no es un importe");
    default: break;
    }
    // Read as every amount box reads a typed one: a figure too big for the
    // price columns to keep its cents ("1e308") is no amount either.
    switch (Basico::Lee_Importe(celda.texto, valor)) {
    case Basico::Lectura_Importe::Vacio:
    case Basico::Lectura_Importe::Valido: return QString();
    case Basico::Lectura_Importe::Excesivo: {
        // A figure the sheet holds as a number is said as the sheet shows it ("1e+308").
        double cifra = 0;
        // The text is parsed a second time just to word the message; if that fails it is quoted as
        // it stands. Either way it is cut to 40 characters, so one cell cannot fill the message
        // box.
        const QString texto = Basico::ParseAmount(celda.texto, cifra) ? QString::number(cifra, 'g', 15) : celda.texto;
        return QStringLiteral("\"%1\" no es un importe: es demasiado grande para guardarse").arg(texto.left(40));
    }
    case Basico::Lectura_Importe::NoNumero: break;
    }
    return QStringLiteral("\"%1\" no es un importe").arg(celda.texto.left(40));
}

// A cell of a text column (code, description): a date as the sheet shows
// it, never its serial number; anything else as its text.
QString ImpVenTexto(const sheet::Celda& celda) {
    // A date cell that brings no date text falls back to its plain text.
    return celda.tipo == sheet::TipoCelda::Fecha && !celda.fecha.isEmpty() ? celda.fecha : celda.texto;
}

// Indexed by the column number in the import loop, so the order must stay that of the sheet's
// columns 0 to 2. The accents are UTF-8, hence the fromUtf8 where they are used.
const char* const kImpVenColumnas[] = {"A (código)", "B (descripción)", "C (precio de compra)"};

// Makes a right-aligned box with its label, both children of `top`, which deletes them. The label
// is placed 30 lower than the box to line up the texts, and as its buddy it passes the focus to
// the box when the & letter is pressed.
QLineEdit* ImpVenCaja(QWidget* top, const char* name, const QString& label, int y, int maxLength) {
    auto* l = new QLabel(label, top);
    ui::Place(l, 240, y + 30, 3000, 285);
    auto* box = new QLineEdit(top);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
    ui::Place(box, 3360, y, 1335, 315);
    l->setBuddy(box);
    return box;
}

// Like ImpVenCaja, for an editable list. The import takes the list's current text and not its
// selected entry, so a name that is not in the list can be typed and is stored as typed.
QComboBox* ImpVenLista(QWidget* top, const char* name, const char* labelName, const QString& label, int y) {
    auto* l = new QLabel(label, top);
    l->setObjectName(QLatin1String(labelName));
    ui::Place(l, 240, y + 30, 3000, 285);
    auto* combo = new QComboBox(top);
    combo->setObjectName(QLatin1String(name));
    ui::HazEditable(combo);
    ui::Place(combo, 3360, y, 4815, 315);
    l->setBuddy(combo);
    return combo;
}

}  // namespace

FrmImpVen::FrmImpVen() : ui::Form(QStringLiteral("frmImpVen"), true) {}

void FrmImpVen::Build(QWidget* top) {
    SetCaption(QStringLiteral("Importación de Artículos desde fichero"));
    auto* command1 = new QPushButton(QStringLiteral("Ruta Fichero a Importar:"), top);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setToolTip(QStringLiteral("Elegir el libro de la hoja de cálculo a importar"));
    ui::Place(command1, 240, 240, 3000, 375);
    Text1 = new QLineEdit(top);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::Place(Text1, 3360, 270, 4815, 315);

    cmbFamilia = ImpVenLista(top, "cmbFamilia", "Label1", QStringLiteral("&Familia por defecto:"), 840);
    cmbProveedor = ImpVenLista(top, "cmbProveedor", "Label2", QStringLiteral("&Proveedor por defecto:"), 1260);
    cmbMarca = ImpVenLista(top, "cmbMarca", "Label3", QStringLiteral("&Marca por defecto:"), 1680);
    Basico::Limita_Longitud(cmbFamilia, 50);
    Basico::Limita_Longitud(cmbProveedor, 100);
    Basico::Limita_Longitud(cmbMarca, 100);
    Text2 = ImpVenCaja(top, "Text2", QStringLiteral("Mar&gen precios por defecto:"), 2100, 12);
    auto* label5 = new QLabel(QStringLiteral("%"), top);
    label5->setObjectName(QStringLiteral("Label5"));
    ui::Place(label5, 4780, 2130, 255, 285);
    txtExistencias = ImpVenCaja(top, "txtExistencias", QStringLiteral("&Existencias por defecto:"), 2520, 12);
    txtMinimas = ImpVenCaja(top, "txtMinimas", QStringLiteral("Exist. &Mínimas por defecto:"), 2940, 12);
    txtMaximas = ImpVenCaja(top, "txtMaximas", QStringLiteral("Exist.Má&ximas por defecto:"), 3360, 12);

    // The frame is created before the bar because Qt stacks later siblings on top: the other way
    // round the frame would lie over the blue bar. The bar starts with width 0.
    Label6 = new QLabel(top);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFrameStyle(QFrame::Box | QFrame::Plain);
    ui::Place(Label6, 225, 3885, kImpVenAnchoBarra + 30, 315);
    Label7 = new QLabel(top);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("background-color: #0000ff;"));
    ui::Place(Label7, 240, 3900, 0, 285);
    Label8 = new QLabel(top);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    ui::Place(Label8, 240, 4260, kImpVenAnchoBarra, 285);
    // The three stay hidden until an import begins; Importa_Articulos shows them.
    Label6->setVisible(false);
    Label7->setVisible(false);
    Label8->setVisible(false);

    auto* cmdOk = new QPushButton(QStringLiteral("Aceptar\nF6"), top);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Importar los artículos del libro (F6)"));
    ui::Place(cmdOk, 2400, 4680, 1590, 570);
    auto* command7 = new QPushButton(QStringLiteral("Salir\nEsc"), top);
    command7->setObjectName(QStringLiteral("Command7"));
    command7->setToolTip(QStringLiteral("Salir sin importar (Esc)"));
    ui::Place(command7, 4320, 4680, 1590, 570);

    // With `top` as context object, the connections end when it is destroyed.
    QObject::connect(command1, &QPushButton::clicked, top, [this] { Elige_Fichero(); });
    QObject::connect(cmdOk, &QPushButton::clicked, top, [this] { Comprueba_Fichero(); });
    QObject::connect(command7, &QPushButton::clicked, top, [this] { Close(); });
    SetClientSize(8415, 5445);
}

void FrmImpVen::Load() {
    Basico::Centra_Formulario(*this);
    Rellena_Familias();
    Rellena_Proveedores();
    Rellena_Marcas();
}

void FrmImpVen::Rellena_Familias() {
    Basico::Carga_Lista(cmbFamilia, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                           QStringLiteral("select nombre from familia order by nombre"),
                                                           true));
}

void FrmImpVen::Rellena_Proveedores() {
    Basico::Rellena_Combo_Consulta(cmbProveedor,
                                   QStringLiteral("select proveedor from proveedores order by proveedor"));
}

void FrmImpVen::Rellena_Marcas() {
    Basico::Carga_Lista(cmbMarca, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                         QStringLiteral("select nombre from marca order by nombre"), true));
}

// Returns nothing: the chosen path reaches Text1 through the handler set in FrmRuta::Destino while
// the modal window is open.
void FrmImpVen::Elige_Fichero() {
    // The chooser may change the current folder; it comes back afterwards.
    const QString actual = QDir::currentPath();
    frmRuta().ShowModal();
    // The current folder belongs to the whole process, so leaving it changed would move the
    // relative paths used elsewhere.
    QDir::setCurrent(actual);
}

// The way into the import for both the Aceptar button and the keyboard. With no path, or one that
// is not a file, it warns, opens the chooser and returns; the user then has to accept again, as
// the import does not follow by itself.
void FrmImpVen::Comprueba_Fichero() {
    Widget();
    // The import processes pending events, so another click on Aceptar can arrive here while it
    // runs.
    if (importando_) return;
    if (Text1->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el archivo a importar"), ui::vbExclamation,
                   QStringLiteral("Atención"));
        Elige_Fichero();
        return;
    }
    const QString ruta = Basico::Ruta_Fichero(Text1->text());
    // isFile is false for a folder too, so the path of a folder is refused like a missing one.
    if (!QFileInfo(ruta).isFile()) {
        ui::MsgBox(QStringLiteral("No se encontró el archivo a importar"), ui::vbExclamation,
                   QStringLiteral("Atención"));
        Elige_Fichero();
        return;
    }
    Importa_Articulos(ruta);
}

// Draws the bar for row j of n: with j = 50 and n = 200 it is 7935 * 50 / 200 = 1983 wide, the
// fraction dropped. The product is taken in 64 bits because in 32 it would overflow from row
// 270635 on, and n = 0 gives an empty bar instead of a division by zero. j is the row reached,
// rejected rows included.
void FrmImpVen::Progreso(int j, int n) {
    ui::Place(Label7, 240, 3900, n > 0 ? int(qint64(kImpVenAnchoBarra) * j / n) : 0, 285);
    Label8->setText(QStringLiteral("Incorporado %1 / %2").arg(j).arg(n));
}

// True means the transaction was committed, even if some rows were rejected; false means nothing
// was committed. The order matters: the sheet and the typed defaults are checked before the
// database is opened, so their errors need no rollback.
bool FrmImpVen::Importa_Articulos(const QString& path) {
    Widget();
    if (importando_) return false;
    importando_ = true;
    // Clears importando_ on every return path; without it an early return would leave the window
    // unable to import or to close.
    struct Fin { bool& f; ~Fin() { f = false; } } fin{importando_};

    Label8->setText(QStringLiteral("Procesando espere ..."));
    Label8->setVisible(true);
    // Lets the "Procesando" text be painted before the long read. Clicks and keys are delivered as
    // well, which is why importando_ is set earlier.
    QCoreApplication::processEvents();

    // The whole sheet is read first: a workbook that cannot be read writes nothing.
    QList<QList<sheet::Celda>> filas;
    QString motivo;
    {
        ui::WaitCursor espera;
        // Three columns are asked for: code, description and purchase price.
        if (!sheet::LeeCeldasPrimeraHoja(path, 3, filas, motivo)) {
            Label8->setVisible(false);
            ui::MsgBox(QStringLiteral("No se importó ningún artículo.\n") + motivo, ui::vbExclamation,
                       QStringLiteral("Atención"));
            return false;
        }
    }
    // The first row counts as an article like the rest; no title row is skipped.
    const int n = int(filas.size());
    if (n == 0) {
        Label8->setVisible(false);
        ui::MsgBox(QStringLiteral("La primera hoja del libro no tiene ningún artículo que importar "
                                  "(el código va en la primera columna desde la fila 1)."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return false;
    }

    // The defaults, read once; typed amounts take the decimal comma. One
    // typed that is no number stops the import before anything is written.
    const std::pair<QLineEdit*, const char*> cajas[] = {{Text2, "El margen de precios"},
                                                        {txtExistencias, "Las existencias"},
                                                        {txtMinimas, "Las existencias mínimas"},
                                                        {txtMaximas, "Las existencias máximas"}};
    // This pass just validates, and its `v` is thrown away. An empty box passes; text that is no
    // number, or a figure too big, stops the import with the focus on its box.
    for (const auto& [caja, nombre] : cajas) {
        double v = 0;
        const Basico::Lectura_Importe l = Basico::Lee_Importe(caja->text(), v);
        if (l == Basico::Lectura_Importe::Vacio || l == Basico::Lectura_Importe::Valido) continue;
        Label8->setVisible(false);
        ui::MsgBox(QString::fromUtf8(nombre) + QStringLiteral(" por defecto no es un número: \"") + caja->text() +
                       QStringLiteral("\". No se importó ningún artículo."),
                   ui::vbExclamation, QStringLiteral("Atención"));
        caja->setFocus();
        return false;
    }
    const double margen = Basico::ParseAmount(Text2->text());
    const double maximas = Basico::ParseAmount(txtMaximas->text());
    const double minimas = Basico::ParseAmount(txtMinimas->text());
    const double existencias = Basico::ParseAmount(txtExistencias->text());
    // Rates 1 and 2 are added together further down for the price with tax; one missing from the
    // list counts as 0.
    const double r1 = Basico::Tasas_Impuesto.size() > 1 ? Basico::Tasas_Impuesto[1] : 0.0;
    const double r2 = Basico::Tasas_Impuesto.size() > 2 ? Basico::Tasas_Impuesto[2] : 0.0;
    // A blank text becomes NULL. Any other is kept as typed, outer spaces included, since the trim
    // serves the test alone.
    auto nulo = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t); };
    const QVariant marca = nulo(cmbMarca->currentText());
    const QVariant familia = nulo(cmbFamilia->currentText());
    const QVariant proveedor = nulo(cmbProveedor->currentText());
    // Anything other than "2" is taken as currency 1.
    const bool moneda1 = Basico::Moneda_Activa != QLatin1String("2");
    const double k = Basico::Cambio_Monedas;
    // The figure in the active currency and in the other one.
    auto monedas = [&](double v) {
        // k is how many units of currency 1 make one of currency 2. With k = 2, an amount of 10
        // gives {10, 5} when currency 1 is active and {20, 10} when it is 2. The pair is in the
        // order of the Mon1 and Mon2 columns, and k = 0 puts the same figure in both.
        const double otra = k == 0 ? v : (moneda1 ? v / k : v * k);
        return moneda1 ? std::pair<double, double>{v, otra} : std::pair<double, double>{otra, v};
    };
    // The purchase price with tax goes in with the article decimals of currency 1.
    QString itemDecimales;
    const bool conDecimales = monedas::Lee_Decimales(QStringLiteral("1"), false, itemDecimales);
    const int decimales = monedas::Decimales(itemDecimales);
    // The steps below ask db::Err whether they failed, so an error left by reading the decimals
    // must not reach them.
    db::Err::Clear();
    // Rounds by formatting to text and reading it back; if the decimals could not be read, the
    // figure stays unrounded.
    auto redondea = [&](double v) { return conDecimales ? Basico::Val(monedas::Formatea(v, decimales)) : v; };

    Label7->setVisible(true);
    Label6->setVisible(true);
    Progreso(0, n);

    // Goes up together with each line added to rechazadas, so n - fallidas is the number of rows
    // imported.
    int fallidas = 0;
    // Each row not imported, with the reason (the cell, or the save).
    QStringList rechazadas;
    // Once false, the row loop stops and the transaction is rolled back instead of committed.
    bool ok = false;
    {
        ui::WaitCursor espera;
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        ok = ventas.IsOpen() && ventas.BeginTrans();
        // Numbers are taken inside the write transaction, so an article saved
        // meanwhile at another workstation never shares one.
        qint64 siguiente = 0;
        if (ok) {
            const QVariant maximo = ventas.Scalar(QStringLiteral("SELECT MAX(CInt) FROM Arts"));
            // db::Err tells a failed read from an empty table, whose MAX is NULL.
            ok = !db::Err::Failed();
            // Holds the last number in use, not the next: with a maximum of 120 the first insert
            // takes 121, and in an empty table 1.
            siguiente = maximo.isNull() ? 0 : maximo.toLongLong();
        }
        // The articles already on file, by code (the first of a code, as a
        // search by code finds it), read once.
        QHash<QString, qint64> existentes;
        if (ok) {
            db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT rowid, CBarras FROM Arts ORDER BY rowid"));
            ok = rs.IsOpen() && !db::Err::Failed();
            for (; ok && !rs.Eof(); rs.MoveNext()) {
                if (rs.FieldIsNull(1)) continue;
                // Codes are compared without regard to case, so "ab1" in the sheet updates "AB1"
                // on file. The lookup and the insert below must fold the key the same way.
                const QString clave = rs.FieldText(1).toCaseFolded();
                if (!existentes.contains(clave)) existentes.insert(clave, rs.FieldLong(0));
            }
            // Catches an error in the middle of the walk: with a partial list, codes already on
            // file would be inserted again as new articles.
            ok = ok && !db::Err::Failed();
            rs.Close();
        }
        QElapsedTimer reloj;
        reloj.start();
        for (int j = 1; ok && j <= n; ++j) {
            const QList<sheet::Celda>& f = filas[j - 1];
            // A row with a cell that cannot be read as its column is not
            // imported at all; it is listed at the end.
            double coste = 0;
            QString ilegible;
            // Stops at the first unreadable cell, so a row gives one reason. value(c) yields a
            // default cell when the row has fewer than three, where [] would go out of range.
            for (int c = 0; c < 3 && ilegible.isEmpty(); ++c) {
                double v = 0;
                const QString porque = ImpVenCeldaIlegible(f.value(c), c == 2, v);
                if (!porque.isEmpty())
                    ilegible = QStringLiteral("Fila %1, columna %2: %3.")
                                   .arg(j)
                                   .arg(QString::fromUtf8(kImpVenColumnas[c]), porque);
                else if (c == 2)
                    coste = v;
            }
            if (!ilegible.isEmpty()) {
                ++fallidas;
                rechazadas << ilegible;
                // The `continue` jumps over the progress step at the end of the loop, so a refused
                // last row shows its count here.
                if (j == n) Progreso(j, n);
                continue;
            }
            const QString codigo = ImpVenTexto(f.value(0));
            const auto puc = monedas(coste);
            // With a cost of 100 and rates of 10 and 4 the price with tax is 100 * 1.14 = 114. The
            // sale price below starts from the cost without tax: a margin of 30 gives 130.
            const auto pucIva = monedas(redondea(coste * (1 + (r1 + r2) * 0.01)));
            const auto pvp = monedas(coste * (1 + margen * 0.01));

            // `columnas` and `valores` run in parallel and are bound by position, so whatever is
            // added to one must be added to the other at the same place. These ten go into updates
            // as well, so a list left blank writes NULL over the value on file.
            QStringList columnas = {QStringLiteral("CBarras"), QStringLiteral("Concepto"), QStringLiteral("PUCMon1"),
                                    QStringLiteral("PUCMon2"), QStringLiteral("PUCMon1Iva"),
                                    QStringLiteral("PUCMon2Iva"), QStringLiteral("CAlmacen"), QStringLiteral("Marca"),
                                    QStringLiteral("Familia"), QStringLiteral("Proveedor")};
            QVariantList valores = {codigo, ImpVenTexto(f.value(1)), puc.first, puc.second, pucIva.first, pucIva.second, true,
                                    marca, familia, proveedor};
            // Without a margin the sale prices stay out of the statement, and an update leaves
            // those on file as they were.
            if (margen > 0.00001) {
                columnas << QStringLiteral("PVPMon1") << QStringLiteral("PVPMon2");
                valores << pvp.first << pvp.second;
            }
            // The same for stock: a default of 0 is not written, so the figure on file stays.
            auto opcional = [&](const char* col, double v) {
                if (v > 0.00001) {
                    columnas << QLatin1String(col);
                    valores << v;
                }
            };
            opcional("Existencias", existencias);
            opcional("E_Minimas", minimas);
            opcional("E_Maximas", maximas);

            // Also finds the rows inserted earlier in this import: if a code comes twice in the
            // sheet, the second row updates the article the first one created.
            const auto fila = existentes.constFind(codigo.toCaseFolded());
            bool grabada = false;
            if (fila != existentes.constEnd()) {
                QStringList sets;
                for (const QString& c : columnas) sets << c + QStringLiteral(" = ?");
                // The rowid goes last, to match the ? of the WHERE. CInt is not among the columns,
                // so the article keeps its number.
                valores << fila.value();
                grabada = ventas.Execute(QStringLiteral("UPDATE Arts SET ") + sets.join(QStringLiteral(", ")) +
                                             QStringLiteral(" WHERE rowid = ?"),
                                         valores);
            } else {
                columnas.prepend(QStringLiteral("CInt"));
                valores.prepend(siguiente + 1);
                // One ? per column: eleven when there is no margin or stock to write.
                grabada = ventas.Execute(QStringLiteral("INSERT INTO Arts (") + columnas.join(QStringLiteral(", ")) +
                                             QStringLiteral(") VALUES (") +
                                             QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                             QStringLiteral(")"),
                                         valores);
                if (grabada) {
                    // The number advances after a successful insert, so a failed one leaves no gap
                    // and the next row takes it.
                    ++siguiente;
                    // SQLite gives here the rowid of the latest insert on this connection, so it
                    // has to be read before the next one.
                    existentes.insert(codigo.toCaseFolded(), ventas.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
                }
            }
            if (!grabada) {
                // One statement failed alone; the rest of the import goes on.
                ++fallidas;
                rechazadas << QStringLiteral("Fila %1: no se pudo grabar (código o descripción demasiado largos o no "
                                             "válidos).")
                                  .arg(j);
                // A lock is not the fault of one row, so it ends the whole import. The error
                // number has to be read before the Clear.
                if (db::Err::Number() == db::errLocked) ok = false;
                db::Err::Clear();
            }
            // At most about ten redraws a second, plus one at the last row, so a long sheet does
            // not spend its time painting.
            if (j == n || reloj.elapsed() >= 100) {
                Progreso(j, n);
                QCoreApplication::processEvents();
                reloj.restart();
            }
        }
        // The commit is tried when all went well so far; its own failure leads to the same
        // rollback branch.
        ok = ok && ventas.CommitTrans();
        if (!ok) {
            // The description is taken before Rollback, Close and Clear can replace it. There may
            // be no transaction to undo, when the opening or BeginTrans failed.
            motivo = db::Err::Description();
            if (ventas.InTransaction()) ventas.Rollback();
        }
        ventas.Close();
        db::Err::Clear();
    }
    if (!ok) {
        Label8->setText(QString());
        ui::MsgBox(QStringLiteral("No se pudo grabar la importación: no se ha cambiado ningún artículo.") +
                       (motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo),
                   ui::vbCritical, QStringLiteral("Atención"));
        return false;
    }
    Progreso(n, n);
    if (fallidas > 0) {
        // The first rows not imported, one a line; a long list is cut short.
        constexpr int kMostradas = 30;
        // With 45 rejected rows, 30 are shown, followed by "... y 15 filas más."
        QStringList lista = rechazadas.mid(0, kMostradas);
        if (rechazadas.size() > kMostradas)
            lista << QStringLiteral("... y %1 filas más.").arg(rechazadas.size() - kMostradas);
        ui::MsgBox(QStringLiteral("Se importaron %1 de %2 artículos: %3 filas no se importaron.\n")
                           .arg(n - fallidas)
                           .arg(n)
                           .arg(fallidas) +
                       lista.join(QStringLiteral("\n")),
                   ui::vbExclamation, QStringLiteral("Atención"));
    } else {
        ui::MsgBox(QStringLiteral("La importación fue realizada con éxito"), ui::vbInformation,
                   QStringLiteral("Atención"));
    }
    // Cleared by hand before Close, because QueryUnload refuses while it is set and `fin` acts
    // later, on return.
    importando_ = false;
    Close();
    return true;
}

bool FrmImpVen::QueryUnload() {
    // An import runs to its end (or rolls back whole); the window stays meanwhile.
    return !importando_;
}

// Takes Esc, F6, Return and Enter but just arms them; the action waits for the release in KeyUp.
// Other keys are not taken.
bool FrmImpVen::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape && key != Qt::Key_F6 && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    ArmKey(key);
    return true;
}

bool FrmImpVen::KeyUp(int key, Qt::KeyboardModifiers) {
    // During an import the release is handed to ReleaseArmedKey and starts nothing. Otherwise the
    // accept action is Comprueba_Fichero, so the keyboard goes through the same checks as the
    // button.
    if (importando_) return ReleaseArmedKey(key);
    return AcceptCancelOnRelease(key, [this] { Comprueba_Fichero(); }, true);
}
