/*
 * Shows and prints what customers owe, or what is owed to suppliers, as debtors with a total,
 * overdue due dates, and unpaid documents without due dates. Entrar picks the side through
 * Corrector, prepares grids and party list, and starts the first fill, so it must run before
 * Rellena. Rellena has DeudasLeeAno read the yearly files on several threads, each result going
 * into its own slot, then merges them in year order on the calling thread and fills the grids.
 * Imprime prints what the grids hold without reading again.
 */
#include "money/frmDeudas.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "data/YearlyFiles.h"
#include "money/ImpresoraCaja.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"
#include "platform/ui/VbColor.h"
#include "settings/MonedaActiva.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QPushButton>

#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

GARVENDO_FORM_IMPL(FrmDeudas, frmDeudas)

namespace {

// Width of the three grids; Prepara_Grids works out the column widths from it, so both change
// together.
constexpr int kDeudasAncho = 9300;

// Takes a date field in whichever form it arrives: a date, a date with time, or text whose first
// ten characters are an ISO date, so "2024-03-05 00:00:00" gives 5 March 2024. Null or other text
// gives an invalid QDate, which callers must expect.
QDate DeudasDia(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

FrmDeudas::FrmDeudas() : ui::Form(QStringLiteral("frmDeudas"), true) {}

// Labels that depend on customers or suppliers get no text here; Entrar sets it once the side is
// known.
void FrmDeudas::Build(QWidget* top) {
    SetSize(9555, 7320);
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    tahoma.setBold(true);
    QObject* resalte = Basico::Filtro_Resalte(top);
    auto label = [&](const QString& name, int l, int t, int w) {
        auto* lb = new QLabel(top);
        lb->setObjectName(name);
        lb->setFont(tahoma);
        ui::Place(lb, l, t, w, 255);
        return lb;
    };
    auto grid = [&](const QString& name, int t, int h) {
        auto* g = new ui::Grid(top);
        g->setObjectName(name);
        ui::Place(g, 120, t, kDeudasAncho, h);
        return g;
    };
    auto boton = [&](const QString& name, const QString& text, int l, int t) {
        auto* b = new QPushButton(text, top);
        b->setObjectName(name);
        b->setFont(tahoma);
        ui::Place(b, l, t, 1590, 510);
        return b;
    };
    cmbNombre = Basico::Combo_Busqueda(top, QStringLiteral("cmbNombre"), resalte);
    ui::Place(cmbNombre, 1300, 120, 8195, 360);
    Label1 = label(QStringLiteral("Label1_1"), 120, 150, 1150);
    Label1->setBuddy(cmbNombre);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Actualizar (Enter)"), 4080, 600);
    ui::Place(Command1, 4080, 600, 2100, 510);   // its caption is the longest
    Label2 = label(QStringLiteral("Label2"), 120, 1080, 3000);
    Grid1 = grid(QStringLiteral("Grid1"), 1320, 1215);
    auto* Label5 = label(QStringLiteral("Label5"), 4860, 2640, 2640);
    Label5->setText(QStringLiteral("T O T A L   D E U D A S :"));
    lblTotal = label(QStringLiteral("lblTotal"), 7560, 2640, 1695);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = label(QStringLiteral("Label3"), 120, 3000, 5000);
    Grid2 = grid(QStringLiteral("Grid2"), 3240, 1695);
    Label4 = label(QStringLiteral("Label4"), 120, 5040, 7000);
    Grid3 = grid(QStringLiteral("Grid3"), 5280, 1335);
    Command26 = boton(QStringLiteral("Command26"), QStringLiteral("Imprimir"), 4440, 6720);
    cmdOk = boton(QStringLiteral("cmdOk"), QStringLiteral("Aceptar"), 6225, 6720);
    cmdOk->setVisible(false);   // it has no action
    Command7 = boton(QStringLiteral("Command7"), QStringLiteral("Salir (Esc)"), 7875, 6720);
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Rellena(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime(); });
    QObject::connect(Command7, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmDeudas::Unload() {
    ui::Devuelve_Memoria_Al_Cerrar(Widget());   // the years its threads read
    // The pointers are cleared because the controls do not outlive the window; Build sets them
    // afresh.
    cmbNombre = nullptr;
    Label1 = Label2 = Label3 = Label4 = lblTotal = nullptr;
    Grid1 = Grid2 = Grid3 = nullptr;
    Command1 = Command26 = cmdOk = Command7 = nullptr;
}

bool FrmDeudas::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmDeudas::KeyUp(int key, Qt::KeyboardModifiers) {
    // Acts only on a key that KeyPress armed and ReleaseArmedKey accepts; other releases go on
    // unhandled.
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Rellena();
        return true;
    }
    return false;
}

void FrmDeudas::Entrar(int Corrector_Entrada) {
    Widget();
    // Anything but 1 means suppliers. The value is used as it is in the queries on Vencimientos
    // and Cobros, so it must stay 1 or -1.
    Corrector = Corrector_Entrada == 1 ? 1 : -1;
    const bool clientes = Corrector == 1;
    SetCaption(clientes ? QStringLiteral("Deudas de clientes") : QStringLiteral("Deudas de proveedores"));
    Label1->setText(clientes ? QStringLiteral("&Cliente:") : QStringLiteral("&Proveedor:"));
    Label2->setText(clientes ? QStringLiteral("Clientes deudores:") : QStringLiteral("Proveedores deudores:"));
    Label3->setText(clientes ? QStringLiteral("Vencimientos pendientes de cobro:")
                             : QStringLiteral("Vencimientos pendientes de pago:"));
    Label4->setText(clientes ? QStringLiteral("Facturas y albaranes sin vencimientos, pero pendientes de cobro:")
                             : QStringLiteral("Facturas y albaranes sin vencimientos, pero pendientes de pago:"));
    // The order matters: Rellena writes into the columns made by Prepara_Grids, and it reads its
    // filter from the box that Rellena_Partes has just emptied, so the first fill covers every
    // party.
    Prepara_Grids();
    Rellena_Partes();
    Basico::Centra_Formulario(*this);
    Show();
    cmbNombre->setFocus();
    Rellena();
}

void FrmDeudas::Prepara_Grids() {
    const QString parte = Corrector == 1 ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    auto prepara = [](ui::Grid& g, const QStringList& titulos, const QList<int>& anchos) {
        g.SetRows(1);
        g.SetCols(int(titulos.size()));
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        for (int c = 0; c < titulos.size(); ++c) {
            g.SetTextMatrix(0, c, titulos[c]);
            g.SetColWidth(c, anchos[c]);
        }
        // The last column has width 0; leaving the current cell there keeps it out of sight.
        // Rellena goes back to the same columns, 3, 7 and 5, after each fill.
        g.SetCol(g.Cols() - 1);
    };
    // Integer division gives 8700 / 8 = 1087. The columns of Grid2 then add up to 8997 and those
    // of Grid1 and Grid3 to 9000, which leaves about 300 of the 9300 free.
    const int octavo = (kDeudasAncho - 600) / 8;
    prepara(*Grid1, {QString(), parte, QStringLiteral("Deuda"), QString()}, {300, kDeudasAncho - 2100, 1500, 0});
    prepara(*Grid2,
            {QString(), QStringLiteral("Número"), QStringLiteral("Fecha"), parte, QStringLiteral("NºVenc."),
             QStringLiteral("F.Venc."), QStringLiteral("Deuda"), QString()},
            {300, octavo, octavo, (kDeudasAncho - 600) * 3 / 8, octavo, octavo, octavo, 0});
    prepara(*Grid3,
            {QString(), QStringLiteral("Número"), QStringLiteral("Fecha"), parte, QStringLiteral("Importe"), QString()},
            {300, octavo, octavo, kDeudasAncho - 600 - 3 * octavo, octavo, 0});
    Grid2->SetColAlignment(1, ui::flexAlignLeftTop);
    Grid3->SetColAlignment(1, ui::flexAlignLeftTop);
    // Amounts to the right in every grid, whatever text a cell holds.
    Grid1->SetColAlignment(2, ui::flexAlignRightCenter);
    Grid2->SetColAlignment(6, ui::flexAlignRightCenter);
    Grid3->SetColAlignment(4, ui::flexAlignRightCenter);
}

void FrmDeudas::Rellena_Partes() {
    cmbNombre->clear();
    cmbNombre->addItems(Basico::Lista_Consulta(
        QStringLiteral("Ventas.mdb"), Corrector == 1 ? QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")
                                                     : QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
    // Filling an empty combo box makes its first item current; without this reset the first fill
    // would be limited to the first party of the list.
    cmbNombre->setCurrentIndex(-1);
    cmbNombre->setEditText(QString());
}

namespace {

// "yyyyMMdd" (or an ISO date) shown as "dd/MM/yyyy"; empty when it is no date.
QString DeudasFechaMostrada(const QDate& d) {
    if (!d.isValid()) return QString();
    // Starts as ten slashes; put overwrites the digits from right to left with leading zeros and
    // leaves positions 2 and 5 alone, so 5 March 2024 becomes "05/03/2024".
    QString out(10, u'/');
    auto put = [&out](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) out[at + i] = QChar(u'0' + value % 10);
    };
    put(0, d.day(), 2);
    put(3, d.month(), 2);
    put(6, d.year(), 4);
    return out;
}

bool DeudasMismo(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// The date stays "yyyyMMdd" text, whose alphabetical order is also its order in time.
struct DeudasVenc { QString fecha; double importe; };
// One document is told apart by kind, number and series together. While pagado adds up its
// collections of any date, vencs holds only due dates before today; parte and fecha stay empty
// until DeudasCabeceras fills them.
struct DeudasDocumento {
    QString kind, serie;
    qint64 id = 0;
    double pagado = 0;
    std::vector<DeudasVenc> vencs;
    QString parte;   // party and date of the document's header
    QDate fecha;
};

// The documents of one yearly file whose due dates before today are not
// covered by their own collections, each with those due dates, earliest
// first. Both tables are read straight through (their rows lie in the order
// they were saved) and set against each other number by number; kind and
// series match without regard to case, as the database compares them.
std::vector<DeudasDocumento> DeudasDocumentos(db::Database& base, int corrector, const QString& hoy) {
    struct Fila { qint64 id; QString kind, serie, fecha; double importe; };
    // Reads either table into the same rows. Vencimientos has a date in column 3, which pushes the
    // amount to column 4; for Cobros the date stays empty and the amount is column 3. A query that
    // does not open counts as no rows.
    auto lee = [&](const QString& sql, const QVariantList& params, bool conFecha) {
        std::vector<Fila> filas;
        db::Recordset rs = base.OpenSnapshot(sql, params);
        if (!rs.IsOpen()) return filas;
        // A negative count, turned into size_t, would ask for an enormous reserve, hence the floor
        // of 0.
        filas.reserve(size_t(std::max<long long>(0, rs.RecordCount())));
        for (; !rs.Eof(); rs.MoveNext())
            filas.push_back({rs.FieldLong(0), rs.FieldText(1), rs.FieldText(2), conFecha ? rs.FieldText(3) : QString(),
                             rs.FieldDouble(conFecha ? 4 : 3)});
        rs.Close();
        // By number; rows of one number keep the order they were saved in.
        std::stable_sort(filas.begin(), filas.end(), [](const Fila& x, const Fila& y) { return x.id < y.id; });
        return filas;
    };
    const std::vector<Fila> vencs = lee(QStringLiteral("SELECT ID, Nombre_Form, Serie, Fecha, Importe FROM Vencimientos "
                                                       "WHERE Corrector = ? AND Fecha < ?"),
                                        {corrector, hoy}, true);
    const std::vector<Fila> cobros = lee(QStringLiteral("SELECT ID, Nombre_Form, Serie, Importe FROM Cobros WHERE Corrector = ?"),
                                         {corrector}, false);
    std::vector<DeudasDocumento> documentos;
    std::vector<DeudasDocumento> grupo;   // the documents of one number
    size_t c = 0;
    // Both lists are sorted by number, so v and c only move forward and one pass is enough. With
    // due dates of 3, 3, 7 and collections of 2, 3, 5, 7, c skips 2, adds 3 to its document, skips
    // 5 and adds 7.
    for (size_t v = 0; v < vencs.size();) {
        const qint64 id = vencs[v].id;
        grupo.clear();
        for (; v < vencs.size() && vencs[v].id == id; ++v) {
            const Fila& f = vencs[v];
            // Invoices, delivery notes and series can share a number, so each number may hold
            // several documents. The search is linear over the documents of this one number.
            auto it = std::find_if(grupo.begin(), grupo.end(), [&](const DeudasDocumento& d) {
                return DeudasMismo(d.kind, f.kind) && DeudasMismo(d.serie, f.serie);
            });
            if (it == grupo.end()) it = grupo.insert(grupo.end(), DeudasDocumento{f.kind, f.serie, id, 0, {}, {}, {}});
            it->vencs.push_back({f.fecha, f.importe});
        }
        for (; c < cobros.size() && cobros[c].id < id; ++c) {}
        for (; c < cobros.size() && cobros[c].id == id; ++c)
            for (DeudasDocumento& d : grupo)
                if (DeudasMismo(d.kind, cobros[c].kind) && DeudasMismo(d.serie, cobros[c].serie)) d.pagado += cobros[c].importe;
        // Gives the documents of one number a fixed order by kind and series, whatever order their
        // due dates were saved in.
        std::sort(grupo.begin(), grupo.end(), [](const DeudasDocumento& x, const DeudasDocumento& y) {
            const int k = QString::compare(x.kind, y.kind, Qt::CaseInsensitive);
            if (k != 0) return k < 0;
            return QString::compare(x.serie, y.serie, Qt::CaseInsensitive) < 0;
        });
        for (DeudasDocumento& d : grupo) {
            double vencido = 0;
            for (const DeudasVenc& x : d.vencs) vencido += x.importe;
            // The margin absorbs the rounding of doubles: 0.1 + 0.2 - 0.3 leaves about
            // 0.00000000000000006, which must count as paid.
            if (vencido - d.pagado <= 0.0000001) continue;
            // The position in this order becomes the due date number shown in Grid2, and
            // collections are set against it from the front. Equal dates keep the order they were
            // saved in.
            std::stable_sort(d.vencs.begin(), d.vencs.end(),
                             [](const DeudasVenc& x, const DeudasVenc& y) { return x.fecha < y.fecha; });
            documentos.push_back(std::move(d));
        }
    }
    return documentos;
}

// Party and date of each document, looked up by number through the
// headers' index, a few hundred numbers per query.
void DeudasCabeceras(db::Database& base, std::vector<DeudasDocumento>& documentos) {
    struct Cabecera { qint64 numero; QString serie, parte; QDate fecha; };
    QHash<QString, QList<qint64>> numerosPorTipo;
    for (const DeudasDocumento& d : documentos) {
        QList<qint64>& numeros = numerosPorTipo[d.kind];
        // Documents arrive in number order, so looking at the last number is enough to ask once
        // for a number used in several series.
        if (numeros.isEmpty() || numeros.back() != d.id) numeros << d.id;
    }
    QHash<QString, std::vector<Cabecera>> cabeceras;   // by kind, in number order
    // A kind names a table: plain letters only.
    auto soloLetras = [](const QString& k) {
        return !k.isEmpty() && std::all_of(k.begin(), k.end(), [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        });
    };
    for (auto it = numerosPorTipo.constBegin(); it != numerosPorTipo.constEnd(); ++it) {
        const QString& kind = it.key();
        // The kind goes into the query text as part of the table name, which a parameter cannot
        // carry. Documents of a kind skipped here keep an empty party and an invalid date.
        if (!soloLetras(kind)) continue;
        const QList<qint64>& numeros = it.value();
        std::vector<Cabecera>& delTipo = cabeceras[kind];
        constexpr int kPorConsulta = 400;
        // For 950 numbers this makes three queries, of 400, 400 and 150. The parameters start
        // empty in each round, so they match the marks of that batch alone.
        for (int i = 0; i < numeros.size(); i += kPorConsulta) {
            const int n = std::min<int>(kPorConsulta, int(numeros.size()) - i);
            QVariantList params;
            const QString marcas = Basico::Marcas_Lote(numeros, i, n, params);
            db::Recordset h = base.OpenSnapshot(
                QStringLiteral("SELECT Numero, Serie, Cliente, Fecha FROM Gral%1 WHERE Numero IN (%2)").arg(kind, marcas), params);
            for (; h.IsOpen() && !h.Eof(); h.MoveNext())
                delTipo.push_back({h.FieldLong(0), h.FieldText(1), h.FieldText(2), DeudasDia(h.Field(3))});
            h.Close();
        }
        // lower_bound below needs this order, and a stable sort keeps headers with the same number
        // in the order read, which decides which one comes first.
        std::stable_sort(delTipo.begin(), delTipo.end(), [](const Cabecera& x, const Cabecera& y) { return x.numero < y.numero; });
    }
    // The first header of the document's kind, number and series.
    for (DeudasDocumento& d : documentos) {
        const auto t = cabeceras.constFind(d.kind);
        if (t == cabeceras.constEnd()) continue;
        auto it = std::lower_bound(t->begin(), t->end(), d.id, [](const Cabecera& c, qint64 id) { return c.numero < id; });
        for (; it != t->end() && it->numero == d.id; ++it)
            if (it->serie == d.serie) {
                d.parte = it->parte;
                d.fecha = it->fecha;
                break;
            }
    }
}

// An unpaid invoice or delivery note without due dates.
struct DeudasSinVenc {
    QString numero;   // number, series and kind as shown
    QDate fecha;
    QString nombre;
    double importe;
};

// What one yearly file owes, read on a worker thread with a connection of
// its own: the documents with due dates before today still owing (from the
// first year kept), and the unpaid invoices and delivery notes without due
// dates.
struct DeudasAno {
    std::vector<DeudasDocumento> documentos;
    std::vector<DeudasSinVenc> sin;
};

// Runs on a worker thread, so it works only with its arguments and its own connection and touches
// no control. A file that does not open gives an empty result, and the other years go on. The two
// flags let old files be read for one list and not for the other.
DeudasAno DeudasLeeAno(const QString& ruta, bool conVencimientos, bool conSinVencimientos, int corrector,
                       const QString& hoy, const QString& total, const QString& filtro) {
    DeudasAno ano;
    db::Database base = db::Database::Open(ruta);
    if (!base.IsOpen()) return ano;
    if (conVencimientos) {
        ano.documentos = DeudasDocumentos(base, corrector, hoy);
        DeudasCabeceras(base, ano.documentos);
    }
    if (conSinVencimientos) {
        for (int albaran = 0; albaran < 2; ++albaran) {
            // The pairs name the header tables: GralFact and GralAlb for customers, GralCompras
            // and GralACompra for suppliers. In each of them the party is in the column Cliente.
            const QString kind = corrector == 1 ? (albaran ? QStringLiteral("Alb") : QStringLiteral("Fact"))
                                                : (albaran ? QStringLiteral("ACompra") : QStringLiteral("Compras"));
            // NOT EXISTS looks at due dates of any day, while DeudasDocumentos takes only those
            // before today. An invoice due tomorrow is therefore in neither list until its date
            // has passed. Nz makes a null series match the empty one in Cobros and Vencimientos.
            QString sql = QStringLiteral(
                              "SELECT g.Numero, g.Serie, g.Fecha, g.Cliente, g.%1, "
                              "(SELECT SUM(c.Importe) FROM Cobros AS c WHERE c.ID = g.Numero AND c.Serie = Nz(g.Serie, '') "
                              "AND c.Nombre_Form = ?) FROM Gral%2 AS g WHERE Left(g.Pago, 1) = '0' "
                              "AND NOT EXISTS (SELECT v.ID FROM Vencimientos AS v WHERE v.ID = g.Numero "
                              "AND v.Nombre_Form = ? AND v.Serie = Nz(g.Serie, ''))")
                              .arg(total, kind);
            // Parameters follow the question marks in the text: the kind for the collections, the
            // kind for the due dates, then the party if there is a filter. A new condition must
            // keep that order.
            QVariantList params{kind, kind};
            if (albaran) sql += QStringLiteral(" AND (g.Envio IS NULL OR g.Envio = '')");
            if (!filtro.isEmpty()) {
                // This list can be filtered in the query because the header holds the party. Due
                // dates carry no party, so Rellena filters those after DeudasCabeceras.
                sql += QStringLiteral(" AND g.Cliente = ?");
                params << filtro;
            }
            db::Recordset rs = base.OpenSnapshot(sql, params);
            const QString sufijo = albaran ? QStringLiteral("-Alb") : QStringLiteral("-Fact");
            // SUM over no rows is null and counts as 0, so an invoice of 100 without collections
            // owes 100, and with 30 collected it owes 70. Number 12 of series A shows as
            // "12A-Fact".
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
                ano.sin.push_back({rs.FieldText(0) + rs.FieldText(1) + sufijo, DeudasDia(rs.Field(2)), rs.FieldText(3),
                                   rs.FieldDouble(4) - (rs.FieldIsNull(5) ? 0.0 : rs.FieldDouble(5))});
            rs.Close();
        }
    }
    base.Close();
    return ano;
}

}  // namespace

void FrmDeudas::Rellena() {
    Widget();
    if (rellenando_) return;   // one fill at a time
    // Stays set until the last line of the method. A return added in between would make every
    // later fill be refused.
    rellenando_ = true;
    ui::WaitCursor wait;
    const QString filtro = cmbNombre->currentText();
    const bool filtrado = !filtro.trimmed().isEmpty();
    // Taken once, so a fill that runs past midnight uses the same day for all files.
    const QDate hoyDia = QDate::currentDate();
    const QString hoy = hoyDia.toString(QStringLiteral("yyyyMMdd"));
    QString decimales;
    const bool conFormato = monedas::Lee_Decimales(QStringLiteral("1"), false, decimales);
    db::Err::Clear();
    const int nDecimales = monedas::Decimales(decimales);
    // If the decimals cannot be read, amounts show as empty text.
    auto moneda = [&](double v) { return conFormato ? monedas::Formatea(v, nDecimales) : QString(); };
    // Names the header column with the document total in the active currency; anything but "2"
    // uses TotalMon1.
    const QString total = QStringLiteral("TotalMon") +
                          (Basico::Moneda_Activa.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));

    // The yearly files are read side by side, each on a connection of its
    // own; what they give is then shown in year order.
    const int ano = hoyDia.year();
    const int primero = Basico::Devuelve_Primer_Ano();
    // The range covers both lists. With today in 2024 and a first year of 2015, files from 1924 on
    // are taken: one of 2010 gives only documents without due dates, one of 2015 gives both.
    const QList<yearly::File> ficheros = yearly::Existing(std::min(primero, ano - 100), ano);
    // Sized before the threads start and never resized after, so each thread can write its own
    // element without a lock.
    std::vector<DeudasAno> anos(ficheros.size());
    std::atomic<size_t> siguiente{0};
    auto trabajo = [&] {
        // The atomic counter hands each index to exactly one thread, and a thread that ends a
        // small file takes the next at once.
        for (size_t i; (i = siguiente++) < size_t(ficheros.size());)
            anos[i] = DeudasLeeAno(ficheros[i].path, ficheros[i].year >= primero, ficheros[i].year >= ano - 100, Corrector,
                                   hoy, total, filtro);
    };
    {
        std::vector<std::thread> hilos;
        // The calling thread is one of the n, so the loop starts at 1: five files on eight cores
        // make four new threads. With no files n is 0 and trabajo returns at once.
        const int n = std::min<int>(std::max(1, QThread::idealThreadCount()), int(ficheros.size()));
        for (int k = 1; k < n; ++k) hilos.emplace_back(trabajo);
        trabajo();
        // The threads use local variables by reference, and anos is read below, so they must all
        // have ended here.
        for (std::thread& h : hilos) h.join();
    }
    db::Err::Clear();

    // The debt of each party, in the order the parties are first met.
    QHash<QString, double> deuda;
    // A QHash has no order of its own; this list keeps the order of first meeting, which settles
    // ties among equal debts.
    QStringList orden;
    auto suma = [&](const QString& parte, double importe) {
        auto it = deuda.find(parte);
        if (it == deuda.end()) {
            orden << parte;
            deuda.insert(parte, importe);
        } else {
            *it += importe;
        }
    };

    // Due dates before today not covered by their own document's collections.
    std::vector<std::array<QString, 6>> pendientes;
    for (const DeudasAno& a : anos) {
        for (const DeudasDocumento& d : a.documentos) {
            const double pagado = d.pagado;
            const QString& parte = d.parte;
            if (filtrado && filtro != parte) continue;
            // A document whose header was not found, or has no valid date, shows today's date.
            const QString fecha = DeudasFechaMostrada(d.fecha.isValid() ? d.fecha : hoyDia);
            const QString numero = QString::number(d.id) + d.serie + QLatin1Char('-') +
                                   (d.kind == QLatin1String("Compras") ? QStringLiteral("Fact") : d.kind);
            // Collections cover the earliest due dates first; the first one
            // not wholly covered shows what remains of it.
            double corrido = 0;
            // With three due dates of 100 and 150 collected, corrido goes to 100, then 200, and i
            // ends at 2. The second due date is shown with 200 - 150 = 50 and the third with its
            // full 100, which adds up to the 150 owed.
            size_t i = 0;
            while (i < d.vencs.size() && corrido < pagado) corrido += d.vencs[i++].importe;
            auto emite = [&](size_t k, double importe) {
                pendientes.push_back({numero, fecha, parte, QString::number(k + 1), Basico::Formatea_Fecha(d.vencs[k].fecha),
                                      moneda(importe)});
                // A line without a party is still listed, but adds nothing to the debtors.
                if (!parte.isEmpty() && importe != 0) suma(parte, importe);
            };
            // With 100 collected corrido equals pagado, so nothing remains of the first due date.
            // The test on i covers a negative sum of collections, where the loop never runs and i
            // - 1 would wrap around.
            if (corrido > pagado && i > 0) emite(i - 1, corrido - pagado);
            for (; i < d.vencs.size(); ++i) emite(i, d.vencs[i].importe);
        }
    }
    // Long lists are filled row by row without moving the current cell.
    Grid2->SetRedraw(false);
    // Going down to the heading row first drops the rows of the last fill. The texts then start at
    // column 1, as column 0 is the fixed one.
    Grid2->SetRows(1);
    Grid2->SetRows(1 + int(pendientes.size()));
    for (int i = 0; i < int(pendientes.size()); ++i)
        Grid2->SetRowTexts(i + 1, QStringList(pendientes[size_t(i)].begin(), pendientes[size_t(i)].end()), 1);
    Grid2->SetRedraw(true);
    Grid2->SetCol(7);

    // Unpaid invoices and delivery notes without due dates, by date.
    std::vector<const DeudasSinVenc*> sin;
    for (const DeudasAno& a : anos)
        for (const DeudasSinVenc& s : a.sin) {
            // Points into anos, which must stay unchanged until Grid3 is filled.
            sin.push_back(&s);
            suma(s.nombre, s.importe);
        }
    std::stable_sort(sin.begin(), sin.end(), [](const DeudasSinVenc* a, const DeudasSinVenc* b) {
        // Documents without a valid date come first and count as equal to each other, which keeps
        // the comparison consistent for the sort. Equal dates stay in year order, with invoices
        // before delivery notes.
        if (!a->fecha.isValid() || !b->fecha.isValid()) return !a->fecha.isValid() && b->fecha.isValid();
        return a->fecha < b->fecha;
    });
    Grid3->SetRedraw(false);
    Grid3->SetRows(1);
    Grid3->SetRows(1 + int(sin.size()));
    for (int i = 0; i < int(sin.size()); ++i) {
        const DeudasSinVenc& s = *sin[size_t(i)];
        Grid3->SetRowTexts(i + 1, {s.numero, DeudasFechaMostrada(s.fecha), s.nombre, moneda(s.importe)}, 1);
    }
    Grid3->SetRedraw(true);
    Grid3->SetCol(5);

    // The debtors, the largest debt first; the total adds the amounts shown.
    std::vector<std::pair<double, QString>> deudores;
    deudores.reserve(size_t(orden.size()));
    for (const QString& parte : std::as_const(orden)) deudores.emplace_back(deuda.value(parte), parte);
    std::stable_sort(deudores.begin(), deudores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Grid1->SetRedraw(false);
    Grid1->SetRows(1);
    Grid1->SetRows(1 + int(deudores.size()));
    double suma_total = 0;
    for (int i = 0; i < int(deudores.size()); ++i) {
        const QString texto = moneda(deudores[size_t(i)].first);
        Grid1->SetRowTexts(i + 1, {deudores[size_t(i)].second, texto}, 1);
        // Adds the rounded texts and not the exact debts, so the total matches the column: with
        // two decimals, two debts of 10.004 show as 10.00 each and give 20.00, not 20.01.
        suma_total += Basico::Val(texto);
    }
    Grid1->SetRedraw(true);
    lblTotal->setText(moneda(suma_total));
    Grid1->SetCol(3);
    rellenando_ = false;
}

void FrmDeudas::Imprime() {
    Widget();
    int pagina = 1;
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    // Ends without a number because Imprime_Grid takes the page and the title separately.
    const QString titulo = QStringLiteral("Garvendo - ") + Caption() + QStringLiteral(" - Pág. ");
    Basico::Empieza_Listado({Grid1, Grid2, Grid3}, titulo + QString::number(pagina));
    // The party line.
    p.Print();
    // Print moves on to the next line, so the height is kept here and set again to put the name
    // beside its label.
    const double y = p.CurrentY();
    p.SetCurrentX(1000);
    p.SetFontBold(true);
    p.Print(QStringLiteral("Cliente: "));
    // Measured while bold is still on, and with a text longer than the label, which leaves a gap
    // before the name.
    const double x = 1000 + p.TextWidth(QStringLiteral("Fecha Inicial: "));
    p.SetFontBold(false);
    p.SetCurrentY(y);
    p.SetCurrentX(x);
    p.Print(cmbNombre->currentText());
    auto seccion = [&](const QString& encabezado, ui::Grid& g) {
        p.Print();
        p.SetFontBold(true);
        p.SetCurrentX(400);
        p.Print(encabezado);
        Basico::Imprime_Grid(pagina, g, titulo);
    };
    seccion(Label2->text(), *Grid1);
    p.Print();
    p.SetFontBold(true);
    const QString linea = QStringLiteral("TOTAL DEUDAS: ") + lblTotal->text();
    // Aligns the line to the right with a margin of 400. The width must be measured in bold, as it
    // is printed.
    p.SetCurrentX(p.ScaleWidth() - p.TextWidth(linea) - 400);
    p.Print(linea);
    seccion(Label3->text(), *Grid2);
    seccion(Label4->text(), *Grid3);
    p.SetFontBold(false);
    // A print job that ends without success but with no error text closes without a message.
    if (!p.EndDoc() && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
