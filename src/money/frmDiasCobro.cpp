/*
 * Lists the due dates of a period for clients or suppliers, sets the money collected on each
 * document against its own due dates, and prints the result. Entrar picks the side through
 * Corrector, which the titles, party list and queries all read, and leaves the list empty.
 * Rellena_Calendario then fills it, from the button or Enter: it reads the yearly files one by
 * one, joins due dates, parties and collections in memory, sorts by date and only then shares out
 * the money. Imprime_Calendario prints the grid as it stands, without reading the data again.
 */
#include "money/frmDiasCobro.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "data/YearlyFiles.h"
#include "money/ImpresoraCaja.h"
#include "parties/frmLocClientes.h"
#include "parties/frmLocProveedores.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"
#include "settings/MonedaActiva.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <vector>

GARVENDO_FORM_IMPL(FrmDiasCobro, frmDiasCobro)

namespace {

// Width of the grid. The party column takes what the fixed columns leave, 10200 - 6600 = 3600, and
// Build repeats the same sum to place the totals, so a change to the column widths must reach both
// places.
constexpr int kDiasAncho = 10200;

// Text that can't be read as a date gives a null QDate, so callers test isValid() instead of a
// separate flag.
QDate DiasFecha(const QString& texto) {
    int y = 0, m = 0, d = 0;
    return Basico::ParseDate(texto, y, m, d) ? QDate(y, m, d) : QDate();
}

// The end of the current year, except in December, when it is the end of the next one: on
// 10/12/2024 it gives 31/12/2025, so the default period is not cut to a few days.
QString DiasFinDefecto() {
    const QDate hoy = QDate::currentDate();
    return QStringLiteral("31/12/%1").arg(hoy.year() + (hoy.month() == 12 ? 1 : 0), 4, 10, QLatin1Char('0'));
}

// The header tables of the kinds a due date may belong to.
bool DiasTipoConocido(const QString& k) {
    // The kind becomes part of a table name, which can't be a bound parameter, so only these exact
    // spellings, capitals included, reach that query. A due date of another kind gets no party and
    // is left out of the list.
    for (const char* t : {"Fact", "Alb", "Ticket", "Pres", "Reps", "Compras", "ACompra", "Peds"})
        if (k == QLatin1String(t)) return true;
    return false;
}

}  // namespace

FrmDiasCobro::FrmDiasCobro() : ui::Form(QStringLiteral("frmDiasCobro"), true) {}

// Creates the controls that the other methods reach through the member pointers. The caption, the
// grid titles and the party label depend on the side and are set later, from Entrar.
void FrmDiasCobro::Build(QWidget* top) {
    SetSize(10500, 6900);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    QObject* resalte = Basico::Filtro_Resalte(top);
    auto boton = [&](const QString& name, const QString& text, int l, int t, int w, int h) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(tahoma);
        ui::Place(b, l, t, w, h);
        return b;
    };
    auto etiqueta = [&](const QString& name, const QString& text, QWidget* caja, int l, int t) {
        QLabel* lb = Basico::Etiqueta_Busqueda(top, text, caja, tahoma);
        lb->setObjectName(name);
        // The label sits 30 lower than the box it belongs to, and is a little shorter, so both are
        // given the same top by the caller.
        ui::Place(lb, l, t + 30, 1300, 285);
        return lb;
    };
    txtFechaIni = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaIni"), resalte);
    etiqueta(QStringLiteral("Label2"), QStringLiteral("Fecha Inicial:"), txtFechaIni, 150, 150);
    ui::Place(txtFechaIni, 1500, 150, 1300, 330);
    auto* Picture6 = boton(QStringLiteral("Picture6"), QStringLiteral("..."), 2850, 150, 400, 330);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    txtFechaFin = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaFin"), resalte);
    etiqueta(QStringLiteral("Label3"), QStringLiteral("Fecha Final:"), txtFechaFin, 3600, 150);
    ui::Place(txtFechaFin, 4950, 150, 1300, 330);
    auto* Picture1 = boton(QStringLiteral("Picture1"), QStringLiteral("..."), 6300, 150, 400, 330);
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    cmbCliente = Basico::Combo_Busqueda(top, QStringLiteral("cmbCliente"), resalte);
    Label5 = etiqueta(QStringLiteral("Label5"), QStringLiteral("Cl&iente:"), cmbCliente, 150, 600);
    ui::Place(cmbCliente, 1500, 600, 4800, 330);
    Command4 = boton(QStringLiteral("Command4"), QStringLiteral("..."), 6350, 600, 400, 330);
    Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Actualizar (Enter)"), 8250, 150, 1900, 510);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 150, 1100, kDiasAncho, 4600);
    auto total = [&](const QString& name, int l) {
        auto* lb = new QLabel(top);
        lb->setObjectName(name);
        lb->setFont(tahoma);
        lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::Place(lb, l, 5750, 1200, 285);
        return lb;
    };
    // Left edge of the amount column: grid left 150, plus columns of 300, 1200, 1200 and 3600,
    // gives 6450. The three totals then stand under their columns at steps of 1200.
    const int x4 = 150 + 300 + 1200 + 1200 + (kDiasAncho - 6600);
    lblTotal = total(QStringLiteral("lblTotal"), x4);
    lblCobro = total(QStringLiteral("lblCobro"), x4 + 1200);
    lblResto = total(QStringLiteral("lblResto"), x4 + 2400);
    Command26 = boton(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 6900, 6200, 1590, 510);
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Salir (Esc)"), 8600, 6200, 1590, 510);

    // The connections use top as context, so Qt drops them when that widget is destroyed. The two
    // date buttons only change the text of their box; the list waits for the next fill.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Rellena_Calendario(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Calendario(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Localiza_Partes(); });
    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    QObject::connect(Picture1, &QPushButton::clicked, top,
                     [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
}

// The pointers are cleared because the controls belong to the window being closed; Build assigns
// them again.
void FrmDiasCobro::Unload() {
    ui::Devuelve_Memoria_Al_Cerrar(Widget());
    txtFechaIni = txtFechaFin = nullptr;
    cmbCliente = nullptr;
    Label5 = nullptr;
    Grid = nullptr;
    lblTotal = lblCobro = lblResto = nullptr;
    Command1 = Command3 = Command4 = Command26 = nullptr;
}

// The press is only armed and claimed here; the action waits for KeyUp, which ignores a release
// that ReleaseArmedKey does not accept.
bool FrmDiasCobro::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmDiasCobro::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Rellena_Calendario();
        return true;
    }
    return false;
}

void FrmDiasCobro::Entrar(int Corrector_Entrada) {
    // Has to come first: the control pointers used below are null until the window is built.
    Widget();
    // Any value other than -1 counts as clients. It is set before Prepara_Grid and
    // Rellena_Clientes because both read it.
    Corrector = Corrector_Entrada == -1 ? -1 : 1;
    SetCaption(Corrector == -1 ? QStringLiteral("Calendario de pagos") : QStringLiteral("Calendario de cobros"));
    Prepara_Grid();
    Rellena_Clientes();
    txtFechaIni->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(DiasFinDefecto());
    for (QLabel* l : {lblTotal, lblCobro, lblResto}) l->clear();
    Basico::Centra_Formulario(*this);
    Show();
    txtFechaIni->setFocus();
}

void FrmDiasCobro::Prepara_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(8);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const QString titulos[] = {QString(), QStringLiteral("Fecha"), QStringLiteral("Nº"),
                               Corrector == -1 ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"),
                               QStringLiteral("Importe"), QStringLiteral("Entregado"), QStringLiteral("Restante"), QString()};
    // The widths add up to 9900 of the grid's 10200. The last column has no width: the current
    // cell is parked there, out of sight.
    const int anchos[] = {300, 1200, 1200, kDiasAncho - 6600, 1200, 1200, 1200, 0};
    for (int c = 0; c < 8; ++c) {
        Grid->SetTextMatrix(0, c, titulos[c]);
        Grid->SetColWidth(c, anchos[c]);
    }
    Grid->SetCol(7);
}

void FrmDiasCobro::Rellena_Clientes() {
    Label5->setText(Corrector == -1 ? QStringLiteral("&Proveedor:") : QStringLiteral("Cl&iente:"));
    Command4->setToolTip(Corrector == -1 ? QStringLiteral("Localizar Proveedores") : QStringLiteral("Localizar Clientes"));
    cmbCliente->clear();
    cmbCliente->addItems(Basico::Lista_Consulta(
        QStringLiteral("Ventas.mdb"), Corrector == -1
                                          ? QStringLiteral("SELECT DISTINCT Proveedor FROM Proveedores ORDER BY Proveedor")
                                          : QStringLiteral("SELECT DISTINCT Nombre FROM Clientes ORDER BY Nombre")));
    // Adding items to an empty combo makes Qt select the first one. Clearing both the index and
    // the text leaves the box empty, which the fill takes as every party.
    cmbCliente->setCurrentIndex(-1);
    cmbCliente->setEditText(QString());
}

void FrmDiasCobro::Localiza_Partes() {
    if (Corrector == -1) {
        frmLocProveedores().Entrar(QStringLiteral("Proveedor"), 4);
        return;
    }
    frmLocClientes().Registra_Mision(4, [](const FrmLocClientes::Elegido& c) {
        // The window is looked up and tested again when the choice arrives, because it may have
        // been closed meanwhile and cmbCliente would then be null. The name is only put in the
        // box; nothing is refilled.
        FrmDiasCobro& w = frmDiasCobro();
        if (!w.IsLoaded()) return;
        w.cmbCliente->setEditText(c.nombre);
        w.cmbCliente->setFocus();
    });
    frmLocClientes().Entrar(QStringLiteral("Nombre"), 4);
}

// Replaces dates that can't be read, so the fill has two valid ones to work with. Their order is
// not checked: a start after the end matches no due date and the list comes out empty.
void FrmDiasCobro::Comprueba_Periodo() {
    if (!DiasFecha(txtFechaIni->text()).isValid())
        txtFechaIni->setText(QStringLiteral("01/01/%1").arg(Basico::Devuelve_Primer_Ano(), 4, 10, QLatin1Char('0')));
    if (!DiasFecha(txtFechaFin->text()).isValid()) txtFechaFin->setText(DiasFinDefecto());
}

void FrmDiasCobro::Rellena_Calendario() {
    Widget();
    if (rellenando_) return;   // one fill at a time
    // Cleared only on the last line of this method, so a new early exit below has to clear it too,
    // or later fills would return at once.
    rellenando_ = true;
    ui::WaitCursor wait;
    Comprueba_Periodo();
    const QDate ini = DiasFecha(txtFechaIni->text()), fin = DiasFecha(txtFechaFin->text());
    // Written as yyyyMMdd, text order is date order, which both the query and the sort below rely
    // on.
    const QString desde = ini.toString(QStringLiteral("yyyyMMdd")), hasta = fin.toString(QStringLiteral("yyyyMMdd"));
    const QString filtro = cmbCliente->currentText();

    // The due dates of the period, in memory (a list private to this
    // window), each with the pool of what was collected on its own document
    // (yearly file, kind, number and series).
    struct Linea {
        QString fecha, numero, cliente;
        double importe;
        // An index and not a pointer, because pools keeps growing while the lines are collected
        // and may move in memory.
        int pool;
    };
    std::vector<Linea> lineas;
    std::vector<double> pools;
    // A due date is stored in the same file as its document, whose year may differ from its own.
    // One year more is read on each side: a period within 2024 looks at the files of 2023 to 2025.
    for (const yearly::File& f : yearly::Existing(ini.year() - 1, fin.year() + 1)) {
        db::Database base = db::Database::Open(f.path);
        // A file that does not open is passed over without a message, and its due dates are
        // missing from the list.
        if (!base.IsOpen()) continue;
        db::Err::Clear();
        // The due dates of the period, read once as they come ("GROUP BY
        // rowid" groups nothing: it keeps the rows read-only, so no row ids
        // are read first).
        struct Leida {
            qint64 id;
            QString fecha, kind, serie, clave;
            double importe;
        };
        std::vector<Leida> leidas;
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT ID, Fecha, Importe, Nombre_Form, Serie FROM Vencimientos "
                           "WHERE Corrector = ? AND Fecha >= ? AND Fecha <= ? GROUP BY rowid"),
            {Corrector, desde, hasta});
        // Kind, number and series of a document, compared as the database
        // compares them.
        auto claveDe = [](const QString& kind, qint64 id, const QString& serie) {
            return kind.toCaseFolded() + QLatin1Char('|') + QString::number(id) + QLatin1Char('|') + serie.toCaseFolded();
        };
        // A set, so a document with several due dates is asked for once.
        QHash<QString, QSet<qint64>> numerosPorTipo;
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            // The values follow the order of the struct, not of the SELECT: the amount is field 2
            // but goes last, and clave stays empty until the next line builds it.
            Leida l{rs.FieldLong(0), rs.FieldText(1), rs.FieldText(3), rs.FieldText(4), QString(), rs.FieldDouble(2)};
            l.clave = claveDe(l.kind, l.id, l.serie);
            numerosPorTipo[l.kind].insert(l.id);
            leidas.push_back(std::move(l));
        }
        rs.Close();
        db::Err::Clear();
        // The party of each document and what was collected on it, looked
        // up for all the file's documents at once, a few hundred numbers
        // per query through the indexes.
        QHash<QString, QString> parte;    // document -> party
        QHash<QString, double> cobrado;   // document -> collected
        constexpr int kPorConsulta = 400;
        for (auto it = numerosPorTipo.constBegin(); it != numerosPorTipo.constEnd(); ++it) {
            const QString& kind = it.key();
            const QList<qint64> numeros(it.value().begin(), it.value().end());
            for (int i = 0; i < numeros.size(); i += kPorConsulta) {
                // The last batch takes what is left: 900 numbers go as 400, 400 and 100.
                const int n = std::min<int>(kPorConsulta, int(numeros.size()) - i);
                QVariantList lote;
                const QString marcas = Basico::Marcas_Lote(numeros, i, n, lote);
                if (DiasTipoConocido(kind)) {
                    // Asks by number alone, so documents of other series may come back too. They
                    // do no harm: the key includes the series, and theirs are not looked up.
                    db::Recordset h = base.OpenRecordset(
                        QStringLiteral("SELECT DISTINCT Numero, Serie, Cliente FROM Gral%1 WHERE Numero IN (%2)")
                            .arg(kind, marcas),
                        lote);
                    for (; h.IsOpen() && !h.Eof(); h.MoveNext()) {
                        const QString c = claveDe(kind, h.FieldLong(0), h.FieldText(1));
                        // The first party that is not null stays if several rows share the key.
                        if (!parte.contains(c) && !h.FieldIsNull(2)) parte.insert(c, h.FieldText(2));
                    }
                    h.Close();
                    db::Err::Clear();
                }
                // The order must match the question marks of the query: side, kind, then the
                // numbers of the batch.
                QVariantList params{Corrector, kind};
                params << lote;
                db::Recordset c = base.OpenRecordset(
                    QStringLiteral("SELECT ID, Serie, SUM(Importe) FROM Cobros WHERE Corrector = ? AND Nombre_Form = ? "
                                   "AND ID IN (%1) GROUP BY ID, Serie")
                        .arg(marcas),
                    params);
                for (; c.IsOpen() && !c.Eof(); c.MoveNext())
                    if (!c.FieldIsNull(2)) cobrado[claveDe(kind, c.FieldLong(0), c.FieldText(1))] += c.FieldDouble(2);
                c.Close();
                db::Err::Clear();
            }
        }
        // Starts anew for each file, so documents with the same kind, number and series in two
        // yearly files keep separate pools.
        QHash<QString, int> poolDe;   // document -> pool
        for (const Leida& l : leidas) {
            const QString nombre = parte.value(l.clave);
            // Due dates without a party are dropped. The filter wants the whole name, capitals
            // included, so part of a name finds nothing.
            if (nombre.trimmed().isEmpty() || (!filtro.isEmpty() && filtro != nombre)) continue;
            // The first due date of a document opens its pool and the later ones share it, so the
            // money collected is counted once.
            auto p = poolDe.constFind(l.clave);
            if (p == poolDe.constEnd()) {
                pools.push_back(cobrado.value(l.clave));
                p = poolDe.insert(l.clave, int(pools.size()) - 1);
            }
            lineas.push_back({l.fecha,
                              QString::number(l.id) + (l.kind.startsWith(QLatin1Char('A')) ? QStringLiteral(" Alb")
                                                                                          : QStringLiteral(" Fact")),
                              nombre, l.importe, *p});
        }
        base.Close();
    }
    db::Err::Clear();
    // Must come before the pools are spent, so that the earliest due date is covered first. Being
    // stable, it keeps due dates of the same day in the order they were read.
    std::stable_sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) { return a.fecha < b.fecha; });

    // The amount format is read once for the whole list.
    QString decimales;
    const bool conFormato = monedas::Lee_Decimales(QStringLiteral("1"), false, decimales);
    db::Err::Clear();
    const int nDecimales = monedas::Decimales(decimales);
    // Without a readable format the amounts in the rows stay blank, while the totals are still
    // added up.
    auto moneda = [&](double v) { return conFormato ? monedas::Formatea(v, nDecimales) : QString(); };
    double total = 0, entregado = 0, resto = 0;
    Grid->SetRedraw(false);
    Grid->SetRows(1);
    Grid->SetRows(1 + int(lineas.size()));
    for (int i = 0; i < int(lineas.size()); ++i) {
        const Linea& l = lineas[size_t(i)];
        const int r = i + 1;
        // A reference, so what one row takes is gone for the next row of the same document. With
        // 150 collected and three due dates of 100, the first gets 100, the second 50 with 50
        // remaining, and the third nothing with 100 remaining.
        double& pool = pools[size_t(l.pool)];
        double dado = 0;
        QString entregadoTexto;   // empty when nothing was set against it
        if (pool > 0) {
            dado = pool >= l.importe ? l.importe : pool;
            pool -= dado;
            entregadoTexto = moneda(dado);
        }
        // A whole row at once on the grid's model.
        Grid->SetRowTexts(r, {Basico::Formatea_Fecha(l.fecha), l.numero, l.cliente, moneda(l.importe), entregadoTexto,
                              moneda(l.importe - dado)},
                          1);
        total += l.importe;
        // Adds what was set against the rows, not all that was collected: a surplus stays in its
        // pool and enters no total.
        entregado += dado;
        resto += l.importe - dado;
    }
    Grid->SetRedraw(true);
    if (Grid->Rows() > 1) Grid->SetRow(Grid->Rows() - 1);
    Grid->SetCol(7);
    lblTotal->setText(Basico::Formato_Moneda(total));
    lblCobro->setText(Basico::Formato_Moneda(entregado));
    lblResto->setText(Basico::Formato_Moneda(resto));
    rellenando_ = false;
}

void FrmDiasCobro::Imprime_Calendario() {
    Widget();
    // The current row is kept and put back after printing, if it is still a row below the titles.
    const int fila = Grid->Row();
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    Basico::Imprime_Grid_Titulado(*Grid, Caption());
    if (fila > 0 && fila < Grid->Rows()) Grid->SetRow(fila);
    Grid->SetCol(Grid->Cols() - 1);
    // With the current column on the last one, this stretches the selection back to column 1,
    // across the row.
    Grid->SetColSel(1);
    // A failure that brings no error text is passed over in silence.
    if (!p.EndDoc() && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
