/*
 * Adds up the article lines and labour lines of one kind of document over a period, by article
 * code or brand and by worker, and shows them in two grids with totals that can be printed. Abre
 * fixes the kind and opens the window; Calcula then runs one pass: Recorre_Documentos reads the
 * yearly databases into bloques_, the Ordena methods build index lists, and the Muestra methods
 * fill the grids and labels. bloques_ is the state everything shares: one block for the whole run,
 * or one per party when broken down. Reordena, printing and export work from the last result
 * without reading the databases again.
 */
#include "reports/frmEst.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

GARVENDO_FORM_IMPL(FrmEst, frmEst)

namespace frmest_impl {

// The options handed to the report frame when the form is constructed. EnterCalcula concerns the
// Enter key, which KeyPress below takes over for the party combo alone.
FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.manejadoresPeriodo = true;
    o.comprobacion = FrmInforme::Opciones::DosMensajes;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.fechaEnTitulo = false;
    o.colocacion = FrmInforme::Opciones::Centrada;
    return o;
}

// celdas in Muestra_Bloques compares against kBlanco to mean "leave the row unpainted", so a new
// stripe colour must differ from it.
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGris = 0xE0E0E0;
constexpr int kCaraBoton = 0xC8D0D4;

// A number in the general format, with "." as decimal separator: up to seven
// significant digits, no fixed decimals.
QString Numero_Punto(double v) {
    // Catches negative zero too, which would otherwise print as "-0". Rounding to seven digits
    // also hides binary residue: a sum of 0.1 and 0.2 shows as 0.3.
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 7);
}

// The kinds whose parties are suppliers.
bool Es_Compra(const QString& tipo) {
    // Works by exclusion: a kind not in this list counts as a purchase, "Peds" included. A new
    // sales kind therefore has to be added here as well as in Tipo_Valido.
    return tipo != QLatin1String("Alb") && tipo != QLatin1String("Pres") && tipo != QLatin1String("Reps") &&
           tipo != QLatin1String("Fact") && tipo != QLatin1String("Ticket");
}

// Only the document kinds name tables.
bool Tipo_Valido(const QString& tipo) {
    static const QStringList tipos{"Ticket", "Fact", "Alb", "Reps", "Compras", "ACompra", "Peds", "Pres"};
    // The match is exact, so "fact" is refused although "Fact" is accepted.
    return tipos.contains(tipo);
}

}  // namespace frmest_impl

using namespace frmest_impl;

FrmEst::FrmEst() : FrmInforme(QStringLiteral("frmEst"), Marco()) {}

// ------------------------------------------------------------------ opening

void FrmEst::Abre(const QString& tipoEnvio, const QString& nombreForm, const QString& caption) {
    // The window is built for one pair of filter and kind, kept in cargadoPara_ as both texts
    // joined by a bar. Asking for another pair closes it, so that Load fills the lists and
    // captions afresh; asking for the same pair just shows it again with its present result.
    if (IsLoaded() && cargadoPara_ != tipoEnvio + QLatin1Char('|') + nombreForm) {
        if (Calculando()) return;   // the running computation ends first
        Close();
    }
    // Taken after the possible Close, so a window closed just above counts as new and gets its
    // first computation.
    const bool nueva = !IsLoaded();
    // Both must be set before Show, because Load reads them to choose the party list, the captions
    // and the value of cargadoPara_.
    Tipo_Envio = tipoEnvio;
    Nombre_Form = nombreForm;
    SetCaption(caption);
    Show();
    if (nueva && IsLoaded()) Ejecuta_Calculo(false);
}

void FrmEst::Build(QWidget* top) {
    // Only a default: a caption already given by Abre is kept.
    if (Caption().isEmpty()) SetCaption(QStringLiteral("Estadísticas de Salidas por Facturas"));
    SetSize(8415, 7935);
    QObject* resalte = Basico::Filtro_Resalte(top);

    Label3 = new QLabel(QStringLiteral("&Cliente:"), top);
    ui::Place(Label3, 120, 100, 1300, 285);
    cmbClientes = new QComboBox(top);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    ui::HazEditable(cmbClientes);
    // Without NoInsert, pressing Enter on a typed name would add it to the drop-down list, and the
    // list would no longer match the table it was read from.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    cmbClientes->installEventFilter(resalte);   // the combo holds the focus
    cmbClientes->lineEdit()->installEventFilter(resalte);
    ui::Place(cmbClientes, 1440, 60, 6855, 330);
    // The buddy makes the label's underlined letter move the focus to the combo. Rellena_Clientes
    // changes the label's text, and with it the letter, for purchases.
    Label3->setBuddy(cmbClientes);
    auto* l13 = new QLabel(QStringLiteral("&Técnico:"), top);
    ui::Place(l13, 120, 470, 1300, 285);
    cmbTecnico = new QComboBox(top);
    cmbTecnico->setObjectName(QStringLiteral("cmbTecnico"));
    ui::HazEditable(cmbTecnico);
    cmbTecnico->setInsertPolicy(QComboBox::NoInsert);
    cmbTecnico->installEventFilter(resalte);
    cmbTecnico->lineEdit()->installEventFilter(resalte);
    ui::Place(cmbTecnico, 1440, 430, 6855, 330);
    l13->setBuddy(cmbTecnico);
    Crea_Periodo(top, QStringLiteral("Fecha &Inicial:"), 120, 840, QStringLiteral("F&echa Final: "), 4560, 840,
                 1320);

    auto* frame1 = new QGroupBox(QStringLiteral("Ordenar por:"), top);
    ui::Place(frame1, 120, 1200, 2700, 660);
    // Both buttons have the group box as parent, which is what makes Qt treat them as mutually
    // exclusive.
    optCantidad = new QRadioButton(QStringLiteral("Cantidad"), frame1);
    optCantidad->setObjectName(QStringLiteral("optCantidad"));
    ui::Place(optCantidad, 120, 300, 1200, 285);
    optConcepto = new QRadioButton(QStringLiteral("Concepto"), frame1);
    optConcepto->setObjectName(QStringLiteral("optConcepto"));
    ui::Place(optConcepto, 1380, 300, 1200, 285);
    optCantidad->setChecked(true);
    chDesglose = new QCheckBox(QStringLiteral("&Desglosar por clientes"), top);
    chDesglose->setObjectName(QStringLiteral("chDesglose"));
    ui::Place(chDesglose, 3000, 1280, 3500, 285);
    chAgrupa = new QCheckBox(QStringLiteral("&Agrupar por marcas"), top);
    chAgrupa->setObjectName(QStringLiteral("chAgrupa"));
    ui::Place(chAgrupa, 3000, 1560, 3500, 285);
    Command1 = new QPushButton(QStringLiteral("Calcular"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular la estadística del periodo (Intro)"));
    ui::Place(Command1, 6720, 1260, 1575, 540);

    auto* l4 = new QLabel(QStringLiteral("Artículos y Material:"), top);
    ui::Place(l4, 120, 1920, 4000, 240);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 2160, 8175, 1935);
    Label7 = new QLabel(QStringLiteral("Unidades Vendidas:"), top);
    ui::Place(Label7, 720, 4200, 1900, 285);
    lblUnidades = new QLabel(top);
    lblUnidades->setObjectName(QStringLiteral("lblUnidades"));
    ui::Place(lblUnidades, 2640, 4200, 1500, 285);
    auto* l9 = new QLabel(QStringLiteral("Total Artículos:"), top);
    ui::Place(l9, 4920, 4200, 1400, 285);
    // Despite its name this label shows the articles' total amount, not an average; see
    // Muestra_Totales.
    lblMedia = new QLabel(top);
    lblMedia->setObjectName(QStringLiteral("lblMedia"));
    lblMedia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(lblMedia, 6360, 4200, 1935, 285);

    auto* l6 = new QLabel(QStringLiteral("Mano de Obra:"), top);
    ui::Place(l6, 120, 4680, 4000, 240);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    ui::Place(Grid2, 120, 4920, 8175, 1575);
    auto* l12 = new QLabel(QStringLiteral("Horas Trabajadas:"), top);
    ui::Place(l12, 600, 6600, 2000, 285);
    Label11 = new QLabel(top);
    Label11->setObjectName(QStringLiteral("Label11"));
    ui::Place(Label11, 2640, 6600, 1500, 285);
    auto* l10 = new QLabel(QStringLiteral("Total Mano Obra:"), top);
    l10->setObjectName(QStringLiteral("Label10"));
    ui::Place(l10, 4680, 6600, 1650, 285);
    Label8 = new QLabel(top);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label8, 6360, 6600, 1935, 285);
    auto* l5 = new QLabel(QStringLiteral("T O T A L :"), top);
    l5->setObjectName(QStringLiteral("Label5"));
    ui::Place(l5, 5160, 6960, 1150, 285);
    lblTotal = new QLabel(top);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(lblTotal, 6360, 6960, 1935, 285);

    Command3 = Crea_Boton(top, "Command3", "E&xportar", "Exportar la tabla de artículos", 3240, 7320, 1575, 540);
    Command26 = Crea_Boton(top, "Command26", "&Imprimir", "Imprimir la estadística", 5040, 7320, 1575, 540);
    command2 = Crea_Boton(top, "command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 6720, 7320, 1575, 540);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Ejecuta_Calculo(true); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
    // Uses clicked and not toggled: toggled would fire for both buttons at each change and reorder
    // twice, and it would also fire when code sets the state.
    QObject::connect(optCantidad, &QRadioButton::clicked, top, [this] { Reordena(); });
    QObject::connect(optConcepto, &QRadioButton::clicked, top, [this] { Reordena(); });
}

void FrmEst::Load() {
    ui::WaitCursor espera;
    // Records what the lists are about to be filled for; Abre compares against it on the next
    // call.
    cargadoPara_ = Tipo_Envio + QLatin1Char('|') + Nombre_Form;
    Rellena_Clientes();
    Rellena_Tecnicos();
    Prepara_Rejillas();
    Basico::Centra_Formulario(*this);
    Periodo_Defecto();
    // The texts set in Build are those for sales; only the kind "Compras" replaces them.
    if (Nombre_Form == QLatin1String("Compras")) {
        Label7->setText(QStringLiteral("Unidades Compradas: "));
        chDesglose->setText(QStringLiteral("&Desglosar por proveedores:"));
    }
}

// Nothing happens when the window becomes active, so coming back to it keeps the result on
// display.
void FrmEst::Activate() {}

void FrmEst::Unload() {
    FrmInforme::Unload();
    // The pointers are set to null because the form object can outlive its widgets and be shown
    // again. KeyPress tests cmbClientes before using it, and Build assigns them all anew.
    cmbClientes = cmbTecnico = nullptr;
    Label3 = Label7 = nullptr;
    optCantidad = optConcepto = nullptr;
    chDesglose = chAgrupa = nullptr;
    Command1 = Command3 = Command26 = command2 = nullptr;
    Grid = Grid2 = nullptr;
    lblUnidades = lblMedia = Label11 = Label8 = lblTotal = nullptr;
    // The result goes with the window. An empty cargadoPara_ matches no pair, since a recorded one
    // contains at least the bar.
    bloques_.clear();
    cargadoPara_.clear();
}

bool FrmEst::KeyPress(int key, Qt::KeyboardModifiers mods) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // In the party combo Enter moves on to the start date instead of computing; other keys, and
    // Enter elsewhere, go to the frame.
    if (enter && cmbClientes && cmbClientes->hasFocus()) {
        ArmKey(key);
        txtFechaIni->setFocus();
        return true;
    }
    return FrmInforme::KeyPress(key, mods);
}

void FrmEst::Rellena_Clientes() {
    const bool compras = Nombre_Form == QLatin1String("Compras");
    Label3->setText(compras ? QStringLiteral("&Proveedor:") : QStringLiteral("&Cliente:"));
    cmbClientes->clear();
    cmbClientes->addItems(Basico::Lista_Consulta(
        QStringLiteral("Ventas.mdb"), compras ? QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")
                                              : QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")));
    // Qt selects the first item when items are added to an empty combo. Without this reset the
    // first name would act as a filter, because Recorre_Documentos takes any text in the combo as
    // one; empty text means every party.
    cmbClientes->setCurrentIndex(-1);
    cmbClientes->setEditText(QString());
}

void FrmEst::Rellena_Tecnicos() {
    cmbTecnico->clear();
    cmbTecnico->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre")));
    // Same reset as for the parties: an empty text means that documents are not filtered by
    // technician.
    cmbTecnico->setCurrentIndex(-1);
    cmbTecnico->setEditText(QString());
}

void FrmEst::Prepara_Rejillas() {
    const int ancho = 8175;
    const char* const titArts[] = {"", "Cantidad", "Concepto", "Base Imponible"};
    // Widths are in the same units as the grid's 8175. The last column here gets 2375, so the four
    // come to 7875; the labour widths below reach the same sum with 5075 for the concept, leaving
    // 300 free in both grids.
    const int anchosArts[] = {300, 1000, 4200, ancho - 5800};
    const char* const titObra[] = {"", "Horas", "Concepto", "Base Imponible"};
    const int anchosObra[] = {300, 1000, ancho - 3100, 1500};
    for (ui::Grid* g : {Grid, Grid2}) {
        g->SetRows(2);
        g->SetCols(4);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        g->SetRow(0);
        for (int c = 0; c < 4; ++c) {
            g->SetColWidth(c, g == Grid ? anchosArts[c] : anchosObra[c]);
            g->SetTextMatrix(0, c, QString::fromUtf8(g == Grid ? titArts[c] : titObra[c]));
        }
    }
}

// ------------------------------------------------------------------ computation

void FrmEst::Calcula_Estadistica() { Ejecuta_Calculo(false); }

// Runs the whole computation in a fixed order: read, sort, total, show. The sort must precede
// Muestra_Bloques, which walks the index lists and would show no rows without them.
void FrmEst::Calcula() {
    QDate inicio, fin;
    // With an invalid period the method leaves before touching bloques_, so the previous result
    // stays both on screen and in memory.
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    ui::WaitCursor espera;
    const bool desglose = chDesglose->isChecked();
    bloques_.clear();
    // Keeps the state of the check box at the time of the run. Reordena redraws later from the
    // same blocks, and by then the box may have been changed without computing again.
    desglosado_ = desglose;
    decArticulo_ = Formato_Importe(Numero_Moneda(), false);
    decFinal_ = Formato_Importe(Numero_Moneda(), true);
    // Unload has by then set the widget pointers to null, so nothing below may run.
    if (!Recorre_Documentos(inicio, fin, desglose)) return;   // the window was closed

    const bool porConcepto = optConcepto->isChecked();
    for (Bloque& b : bloques_) {
        Ordena_Articulos(b, porConcepto);
        Ordena_Obras(b, porConcepto);
    }
    // The totals come from the grouped rows and not from the documents. Each line was added to at
    // most one block, so breaking down by party counts nothing twice.
    Total_Unidades = Total_Articulos = Total_Horas = Total_Mano_Obra = 0;
    const bool dos = Moneda_Dos();
    for (const Bloque& b : bloques_) {
        for (const Articulo_Agrupado& a : b.Articulos) {
            Total_Unidades += a.Cantidad;
            Total_Articulos += dos ? a.TotalMon2 : a.TotalMon1;
        }
        for (const Obra_Realizada& o : b.Obras) {
            Total_Horas += o.Horas;
            Total_Mano_Obra += o.Total;
        }
    }
    Muestra_Bloques();
    Muestra_Totales();
    // The focus moves only if the window is on screen.
    if (txtFechaIni->isVisible()) txtFechaIni->setFocus();
}

// Returns false only when Cede reports that the run must stop. An unknown kind or a reversed range
// of years returns true with no rows, and the caller then shows empty tables and zero totals.
bool FrmEst::Recorre_Documentos(const QDate& inicio, const QDate& fin, bool desglose) {
    const QString tipo = Nombre_Form;
    // The kind becomes part of the table names, which cannot be bound as parameters, so it has to
    // pass the fixed list before any SQL is built.
    if (!Tipo_Valido(tipo)) return true;
    const QString parte = cmbClientes->currentText();
    const QString tecnico = cmbTecnico->currentText();
    const bool agrupa = chAgrupa->isChecked();
    const bool dos = Moneda_Dos();

    // The blocks: one for the whole computation, or one per party in name
    // order, found by the name a document carries.
    QHash<QString, int> porParte;
    if (!desglose) {
        bloques_.append(Bloque());
    } else {
        const bool proveedores = Es_Compra(tipo);
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (ventas.IsOpen()) {
            const QString campo = proveedores ? QStringLiteral("Proveedor") : QStringLiteral("Nombre");
            const QString tabla = proveedores ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
            QString sql = QStringLiteral("SELECT %1 FROM %2").arg(campo, tabla);
            QVariantList params;
            // With a party chosen, only that name is read, so the breakdown has blocks for it
            // alone.
            if (!parte.isEmpty()) {
                sql += QStringLiteral(" WHERE %1 = ?").arg(campo);
                params << parte;
            }
            sql += QStringLiteral(" ORDER BY ") + campo;
            db::Recordset rs = ventas.OpenRecordset(sql, params);
            if (rs.IsOpen()) {
                for (; !rs.Eof(); rs.MoveNext()) {
                    if (rs.Field(0).isNull()) continue;
                    Bloque b;
                    b.Parte = rs.FieldText(0);
                    // Names that compare equal share the documents of the first.
                    const QString clave = b.Parte.toCaseFolded();
                    // With "Acme" and "ACME" both in the table, the first block gets the documents
                    // of both. The second stays empty, and Muestra_Bloques gives it no heading.
                    if (!porParte.contains(clave)) porParte.insert(clave, int(bloques_.size()));
                    bloques_.append(b);
                }
            }
            rs.Close();
        }
        ventas.Close();
        db::Err::Clear();
    }

    // The headers of the period through the date index, joined to their lines
    // by number and series through the lines' index.
    QString donde = QStringLiteral(" WHERE g.Fecha >= ? AND g.Fecha < ?");
    // The end is the day after, excluded, so that times on the last day count: up to 31 December
    // means before 1 January, which takes in 31 December at 18:30. The markers are positional, so
    // each value must be appended in the order in which its condition joins the text.
    QVariantList params{inicio, fin.addDays(1)};
    if (!parte.isEmpty()) {
        donde += QStringLiteral(" AND g.Cliente = ?");
        params << parte;
    }
    if (!tecnico.isEmpty()) {
        donde += QStringLiteral(" AND g.Tecnico = ?");
        params << tecnico;
    }
    // The Null test is needed because comparing Null with the letter gives Null, which would drop
    // documents without a link. For a filter "a", a link "A15" is left out, while "B15" and an
    // empty one stay.
    if (!Tipo_Envio.isEmpty()) {
        // Left out: the documents whose link begins with the filter's letter.
        donde += QStringLiteral(" AND (g.Envio Is Null OR UCase(Left(g.Envio, 1)) <> ?)");
        params << Tipo_Envio.toUpper();
    }
    // In SQL Null does not equal Null, so without turning both series into '' a document without a
    // series would lose its lines.
    const QString union_ = QStringLiteral(" AS l ON l.Numero = g.Numero AND IIf(l.Serie Is Null, '', l.Serie) = "
                                          "IIf(g.Serie Is Null, '', g.Serie)");
    // For "Fact" this joins GralFact to DetFact, and the labour query joins GralFact to ObraFact.
    // The reading loops below take columns by position, so the order of the selected fields must
    // stay in step with them. Both queries share the same conditions and parameters.
    const QString sqlArts = QStringLiteral("SELECT g.Cliente, l.CBarras, l.Cantidad, l.Concepto, l.TotalMon1, "
                                           "l.TotalMon2 FROM Gral%1 AS g INNER JOIN Det%1")
                                .arg(tipo) +
                            union_ + donde;
    const QString sqlObra =
        QStringLiteral("SELECT g.Cliente, l.Nombre, l.Horas, l.Total FROM Gral%1 AS g INNER JOIN Obra%1").arg(tipo) +
        union_ + donde;

    // The brands are read once per run: every article's code and brand in
    // one pass over the master file (the first article of a code counts;
    // codes compare without regard to case, as the database does).
    QHash<QString, QString> marcas;
    if (agrupa) {
        db::Database maestro = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (maestro.IsOpen()) {
            db::Recordset rs = maestro.OpenRecordset(QStringLiteral("SELECT CBarras, Marca FROM Arts"));
            if (rs.IsOpen()) {
                for (; !rs.Eof(); rs.MoveNext()) {
                    const QString clave = rs.FieldText(0).toCaseFolded();
                    if (!marcas.contains(clave)) marcas.insert(clave, rs.FieldText(1));
                }
            }
            rs.Close();
        }
        maestro.Close();
        db::Err::Clear();
    }
    // A code missing from the master file gives an empty brand, so all such articles gather in one
    // row without a concept.
    auto marca = [&marcas](const QString& codigo) { return marcas.value(codigo.toCaseFolded()); };
    auto bloque = [&](const QString& cliente) -> Bloque* {
        if (!desglose) return &bloques_[0];
        // A party name that is not in the list gives null. The loops then skip the line, so it
        // counts neither in the rows nor in the totals.
        auto it = porParte.constFind(cliente.toCaseFolded());
        return it == porParte.constEnd() ? nullptr : &bloques_[*it];
    };

    // Only the years are compared here. Reversed dates within one year still run the queries,
    // whose conditions then match nothing.
    if (inicio.year() > fin.year()) return true;
    // The same two queries run on each yearly file and add to the same blocks. An article with 3
    // units in one year and 4 in the next ends as one row of 7.
    for (const yearly::File& f : yearly::Existing(inicio.year(), fin.year())) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(sqlArts, params);
            if (rs.IsOpen()) {
                for (; !rs.Eof(); rs.MoveNext()) {
                    Bloque* b = bloque(desglose ? rs.FieldText(0) : QString());
                    if (!b) continue;
                    const QString codigo = rs.FieldText(1);
                    const double cantidad = Basico::ParseAmount(rs.FieldText(2));
                    const double i1 = Basico::ParseAmount(rs.FieldText(4));
                    const double i2 = Basico::ParseAmount(rs.FieldText(5));
                    if (agrupa) {
                        const QString m = marca(codigo);
                        // The brand serves as key and as concept, so all the articles of a brand
                        // add up in one row.
                        Acumula_Articulo(*b, m, cantidad, m, i1, i2, dos);
                    } else {
                        // The key is the code; the concept shown is that of the first line that
                        // created the row, even if later lines word it differently.
                        Acumula_Articulo(*b, codigo, cantidad, rs.FieldText(3), i1, i2, dos);
                    }
                }
            }
            rs.Close();
            db::Err::Clear();
            rs = base.OpenRecordset(sqlObra, params);
            if (rs.IsOpen()) {
                for (; !rs.Eof(); rs.MoveNext()) {
                    Bloque* b = bloque(desglose ? rs.FieldText(0) : QString());
                    // The arguments are not in column order: hours are column 2 and the name is
                    // column 1.
                    if (b) Acumula_Mano_Obra(*b, rs.FieldDouble(2), rs.FieldText(1), rs.FieldDouble(3));
                }
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
        // Comes after the file is closed, so stopping here leaves no database open.
        if (!Cede()) return false;
    }
    return true;
}

void FrmEst::Acumula_Articulo(Bloque& b, const QString& clave, double cantidad, const QString& concepto,
                              double importe1, double importe2, bool monedaDos) {
    // Looks the key up through the position index, so a line costs about the same however many
    // rows there are. Both currencies are added up, whichever one is shown.
    auto it = b.PosArticulos.constFind(clave);
    if (it != b.PosArticulos.constEnd()) {
        Articulo_Agrupado& a = b.Articulos[*it];
        // An existing row is kept whatever its sums become: 2 units followed by a return of 2
        // leaves a row with quantity 0.
        a.Cantidad += cantidad;
        a.TotalMon1 += importe1;
        a.TotalMon2 += importe2;
        return;
    }
    // A key's first line creates its row unless both its quantity and its
    // amount are zero.
    if (cantidad == 0 && (monedaDos ? importe2 : importe1) == 0) return;
    // The position is taken before the append: with 3 rows present the new one gets 3. These
    // positions hold only while Articulos keeps its order, which is why sorting arranges
    // Orden_Articulos and leaves the rows where they are.
    b.PosArticulos.insert(clave, int(b.Articulos.size()));
    b.Articulos.append(Articulo_Agrupado{clave, cantidad, concepto, importe1, importe2});
}

// Same scheme as for the articles, with the worker's name as key: hours and amounts add up per
// name, and a first line with both at zero creates no row.
void FrmEst::Acumula_Mano_Obra(Bloque& b, double horas, const QString& nombre, double total) {
    auto it = b.PosObras.constFind(nombre);
    if (it != b.PosObras.constEnd()) {
        Obra_Realizada& o = b.Obras[*it];
        o.Horas += horas;
        o.Total += total;
        return;
    }
    if (horas == 0 && total == 0) return;
    b.PosObras.insert(nombre, int(b.Obras.size()));
    b.Obras.append(Obra_Realizada{horas, nombre, total});
}

// Rows of equal keys come later-created first; texts compare by character
// code, capitals before lower case.
void FrmEst::Ordena_Articulos(Bloque& b, bool porConcepto) {
    b.Orden_Articulos.resize(b.Articulos.size());
    for (int i = 0; i < b.Articulos.size(); ++i) b.Orden_Articulos[i] = i;
    std::sort(b.Orden_Articulos.begin(), b.Orden_Articulos.end(), [&b, porConcepto](int x, int y) {
        const Articulo_Agrupado& a = b.Articulos[x];
        const Articulo_Agrupado& c = b.Articulos[y];
        if (porConcepto) {
            const int k = QString::compare(a.Concepto, c.Concepto, Qt::CaseSensitive);
            if (k != 0) return k < 0;
        } else if (a.Cantidad != c.Cantidad) {
            // Largest quantity first, so rows with a negative net quantity come last.
            return a.Cantidad > c.Cantidad;
        }
        // std::sort does not keep the order of equal elements; this makes the result fixed.
        // Quantities 5, 8, 5 in rows 0, 1, 2 give the order 1, 2, 0.
        return x > y;
    });
}

void FrmEst::Ordena_Obras(Bloque& b, bool porNombre) {
    b.Orden_Obras.resize(b.Obras.size());
    for (int i = 0; i < b.Obras.size(); ++i) b.Orden_Obras[i] = i;
    std::sort(b.Orden_Obras.begin(), b.Orden_Obras.end(), [&b, porNombre](int x, int y) {
        const Obra_Realizada& a = b.Obras[x];
        const Obra_Realizada& c = b.Obras[y];
        // By name from A onwards, otherwise by hours with the most first; the row number settles
        // ties as above.
        if (porNombre) {
            const int k = QString::compare(a.Nombre, c.Nombre, Qt::CaseSensitive);
            if (k != 0) return k < 0;
        } else if (a.Horas != c.Horas) {
            return a.Horas > c.Horas;
        }
        return x > y;
    });
}

void FrmEst::Reordena() {
    // During a run the blocks are only partly filled, and without a window there are no grids to
    // draw in.
    if (Calculando() || !IsLoaded()) return;
    if (!Comprueba_Fechas()) return;
    // Only the articles change order; the labour keeps the last computation's.
    const bool porConcepto = optConcepto->isChecked();
    // Only the index lists change. The sums are the same in any order, so the totals are not shown
    // again.
    for (Bloque& b : bloques_) Ordena_Articulos(b, porConcepto);
    Muestra_Bloques();
    txtFechaIni->setFocus();
}

void FrmEst::Muestra_Bloques() {
    const bool dos = Moneda_Dos();
    // Each count starts at 1 for the title row. Broken down, a party with 3 articles adds 4 rows,
    // its heading included, and a party with none adds nothing.
    int filasArts = 1, filasObra = 1;
    for (const Bloque& b : bloques_) {
        filasArts += int(b.Articulos.size()) + (desglosado_ && !b.Articulos.isEmpty() ? 1 : 0);
        filasObra += int(b.Obras.size()) + (desglosado_ && !b.Obras.isEmpty() ? 1 : 0);
    }
    Grid->SetRedraw(false);
    Grid2->SetRedraw(false);
    // Cutting down to the title row first discards the old rows with their text and colours. White
    // rows are left unpainted below, so an old grey stripe or bold heading would otherwise show
    // through.
    Grid->SetRows(1);
    Grid2->SetRows(1);
    Grid->SetRows(filasArts);
    Grid2->SetRows(filasObra);

    // White is the grid's own colour: only the grey stripes and the party
    // headings are painted.
    auto celdas = [](ui::Grid* g, int r, int color, bool negrita) {
        if (color == kBlanco && !negrita) return;
        g->SetRow(r);
        for (int c = 1; c <= 3; ++c) {
            g->SetCol(c);
            g->SetCellBackColor(color);
            if (negrita) g->SetCellFontBold(true);
        }
    };
    int ra = 1, ro = 1;
    bool gris = false;
    for (const Bloque& b : bloques_) {
        // A party's heading stays whenever it has rows in that table.
        if (desglosado_ && !b.Articulos.isEmpty()) {
            // The heading's sums are worked out from the block's own rows at each redraw. Its
            // column 0 stays empty, while the rows below it are numbered from 1 for each party.
            double u = 0, a = 0;
            for (const Articulo_Agrupado& x : b.Articulos) {
                u += x.Cantidad;
                a += dos ? x.TotalMon2 : x.TotalMon1;
            }
            Grid->SetTextMatrix(ra, 1, Numero_Punto(u));
            Grid->SetTextMatrix(ra, 2, b.Parte);
            Grid->SetTextMatrix(ra, 3, decFinal_(a));
            celdas(Grid, ra, kCaraBoton, true);
            ++ra;
        }
        // Each block starts on white. With three articles the stripes run white, grey, white, so
        // the block's first labour row in the other grid is grey.
        gris = false;
        for (int k = 0; k < b.Orden_Articulos.size(); ++k) {
            // Goes through the index list: k is the place shown, Orden_Articulos[k] the row's
            // position in Articulos.
            const Articulo_Agrupado& x = b.Articulos[b.Orden_Articulos[k]];
            Grid->SetTextMatrix(ra, 0, QString::number(k + 1));
            Grid->SetTextMatrix(ra, 1, Numero_Punto(x.Cantidad));
            Grid->SetTextMatrix(ra, 2, x.Concepto);
            Grid->SetTextMatrix(ra, 3, decArticulo_(dos ? x.TotalMon2 : x.TotalMon1));
            celdas(Grid, ra, gris ? kGris : kBlanco, false);
            gris = !gris;
            ++ra;
        }
        if (desglosado_ && !b.Obras.isEmpty()) {
            double h = 0, m = 0;
            for (const Obra_Realizada& o : b.Obras) {
                h += o.Horas;
                m += o.Total;
            }
            Grid2->SetTextMatrix(ro, 1, Numero_Punto(h));
            Grid2->SetTextMatrix(ro, 2, b.Parte);
            Grid2->SetTextMatrix(ro, 3, decFinal_(m));
            celdas(Grid2, ro, kCaraBoton, true);
            ++ro;
        }
        // The labour rows go on alternating from where the articles stopped.
        for (int k = 0; k < b.Orden_Obras.size(); ++k) {
            const Obra_Realizada& o = b.Obras[b.Orden_Obras[k]];
            Grid2->SetTextMatrix(ro, 0, QString::number(k + 1));
            Grid2->SetTextMatrix(ro, 1, Numero_Punto(o.Horas));
            Grid2->SetTextMatrix(ro, 2, o.Nombre);
            Grid2->SetTextMatrix(ro, 3, decArticulo_(o.Total));
            celdas(Grid2, ro, gris ? kGris : kBlanco, false);
            gris = !gris;
            ++ro;
        }
    }
    for (ui::Grid* g : {Grid, Grid2}) {
        // Selects the first data row across columns 3 to 1, or the title row if the table is
        // empty. Redrawing comes back on last, so the filling is not seen step by step.
        g->SetRow(g->Rows() > 1 ? 1 : 0);
        g->SetCol(g->Cols() - 1);
        g->SetColSel(1);
        g->SetRedraw(true);
    }
}

void FrmEst::Muestra_Totales() {
    lblUnidades->setText(Numero_Punto(Total_Unidades));
    lblMedia->setText(decFinal_(Total_Articulos));
    // With no hours, both labour labels stay blank instead of showing a zero; the grand total is
    // written in either case.
    Label11->setText(Total_Horas == 0 ? QString() : Numero_Punto(Total_Horas));
    Label8->setText(Total_Horas == 0 ? QString() : decFinal_(Total_Mano_Obra));
    lblTotal->setText(decFinal_(Total_Mano_Obra + Total_Articulos));
}

// ------------------------------------------------------------------ print and export

void FrmEst::Imprime_Informe() {
    if (!IsLoaded()) return;
    // The page number is passed by reference through both grid printings, so the second table
    // carries on from the page where the first ended.
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        print::PrinterObject& p = print::Printer();
        // Printing may move the grid's current cell, so the row is remembered here and selected
        // again afterwards across its data columns.
        const int fila1 = Grid->Row();
        Imprime_Filtros();
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        Grid->SetRow(fila1);
        Grid->SetCol(Grid->Cols() - 1);
        Grid->SetColSel(1);
        p.Print();
        p.Print();
        // Print ends the line, so the height is saved and set again to put the units on the left
        // and the total on the right of the same line. The labour totals below use the same
        // method.
        double y = p.CurrentY();
        p.SetFontBold(true);
        p.SetCurrentX(400);
        p.Print(Label7->text() + lblUnidades->text());
        p.SetCurrentY(y);
        Imprime_Derecha(QStringLiteral("Total Artículos: ") + lblMedia->text());

        const int fila2 = Grid2->Row();
        Basico::Imprime_Grid(pagina, *Grid2, titulo);
        Grid2->SetRow(fila2);
        Grid2->SetCol(Grid2->Cols() - 1);
        Grid2->SetColSel(1);
        p.Print();
        p.Print();
        y = p.CurrentY();
        p.SetFontBold(true);
        p.SetCurrentX(400);
        p.Print(QStringLiteral("Horas trabajadas: ") + Label11->text());
        p.SetCurrentY(y);
        Imprime_Derecha(QStringLiteral("Total Mano Obra:") + Label8->text());
        Imprime_Derecha(QStringLiteral("T O T A L :") + lblTotal->text());
    });
}

void FrmEst::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    p.Print();
    // Both dates are printed at this one height, at 1000 and 6000 across, so they share a line.
    const double y = p.CurrentY();
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicial: "), txtFechaIni->text(), 1000, y);
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Final: "), txtFechaFin->text(), 6000, y);
    p.Print();
    const QString parte = cmbClientes->currentText();
    // Without a chosen party no line is printed for it.
    if (!parte.isEmpty()) {
        const QString rotulo =
            Nombre_Form == QLatin1String("Compras") ? QStringLiteral("Proveedor:") : QStringLiteral("Cliente:");
        Basico::Imprime_Etiqueta_Valor(rotulo + QLatin1Char(' '), parte, 1000, p.CurrentY());
    }
    p.SetFontBold(true);
    p.Print();
    p.Print();
}

void FrmEst::Exporta_Informe() {
    if (!IsLoaded() || Calculando()) return;
    // Only the articles' table is exported, in the order and breakdown it has on screen.
    Exporta_Rejilla(*Grid);
}
