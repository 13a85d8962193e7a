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
#include "settings/MonedaActiva.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidgetItem>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

GARVENDO_FORM_IMPL(FrmDeudas, frmDeudas)

namespace {

constexpr int kDeudasAncho = 9300;

QDate DeudasDia(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString DeudasClave(const QString& kind, qint64 id, const QString& serie) {
    return kind + QLatin1Char('|') + QString::number(id) + QLatin1Char('|') + serie;
}

}  // namespace

FrmDeudas::FrmDeudas() : ui::Form(QStringLiteral("frmDeudas"), true) {}

void FrmDeudas::Build(QWidget* top) {
    SetSize(9555, 7320);
    top->setObjectName(QStringLiteral("frmDeudasTop"));
    top->setStyleSheet(QStringLiteral("QWidget#frmDeudasTop { background: #C0C0FF; }"));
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
    Label2 = label(QStringLiteral("Label2"), 120, 1080, 3000);
    Grid1 = grid(QStringLiteral("Grid1"), 1320, 1215);
    auto* Label5 = label(QStringLiteral("Label5"), 5280, 2640, 2175);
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
    Corrector = Corrector_Entrada == 1 ? 1 : -1;
    const bool clientes = Corrector == 1;
    SetCaption(clientes ? QStringLiteral("Deudas de clientes") : QStringLiteral("Deudas de proveedores"));
    Label1->setText(clientes ? QStringLiteral("&Cliente:") : QStringLiteral("&Proveedor:"));
    Label2->setText(clientes ? QStringLiteral("Clientes deudores:") : QStringLiteral("Proveedores deudores:"));
    Label3->setText(clientes ? QStringLiteral("Vencimientos pendientes de cobro:")
                             : QStringLiteral("Vencimientos pendientes de pago:"));
    Label4->setText(clientes ? QStringLiteral("Facturas y albaranes sin vencimientos, pero pendientes de cobro:")
                             : QStringLiteral("Facturas y albaranes sin vencimientos, pero pendientes de pago:"));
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
        g.SetCol(g.Cols() - 1);
    };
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
    Grid3->SetColAlignment(4, ui::flexAlignLeftBottom);
}

void FrmDeudas::Rellena_Partes() {
    cmbNombre->clear();
    cmbNombre->addItems(Basico::Lista_Consulta(
        QStringLiteral("Ventas.mdb"), Corrector == 1 ? QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")
                                                     : QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
    cmbNombre->setCurrentIndex(-1);
    cmbNombre->setEditText(QString());
}

void FrmDeudas::Rellena() {
    Widget();
    if (rellenando_) return;   // one fill at a time
    rellenando_ = true;
    ui::WaitCursor wait;
    const QString filtro = cmbNombre->currentText();
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString decimales;
    const bool conFormato = monedas::Lee_Decimales(QStringLiteral("1"), false, decimales);
    db::Err::Clear();
    const int nDecimales = monedas::Decimales(decimales);
    auto moneda = [&](double v) { return conFormato ? monedas::Formatea(v, nDecimales) : QString(); };
    const QString total = QStringLiteral("TotalMon") +
                          (Basico::Moneda_Activa.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));

    // The debt of each party, in the order the parties are first met.
    QHash<QString, double> deuda;
    QStringList orden;
    auto suma = [&](const QString& parte, double importe) {
        if (!deuda.contains(parte)) orden << parte;
        deuda[parte] += importe;
    };

    // Due dates before today not covered by their own document's collections.
    std::vector<std::array<QString, 6>> pendientes;
    for (const yearly::File& f : yearly::Existing(Basico::Devuelve_Primer_Ano(), QDate::currentDate().year())) {
        db::Database base = db::Database::Open(f.path);
        if (!base.IsOpen()) continue;
        db::Err::Clear();
        // Each file is read in three passes: the collections and the due
        // dates before today of every document, each table read once as its rows come ("GROUP BY rowid" groups
        // nothing: it keeps the rows read-only, so no row ids are read
        // first), summed and gathered per document here.
        struct Clave {
            qint64 id;
            QString kind, serie;   // as the database compares them: case folded
            bool operator==(const Clave& o) const { return id == o.id && kind == o.kind && serie == o.serie; }
        };
        struct ClaveHash {
            size_t operator()(const Clave& c) const { return qHashMulti(0, c.id, c.kind, c.serie); }
        };
        auto clave = [](qint64 id, const QString& kind, const QString& serie) {
            return Clave{id, kind.toCaseFolded(), serie.toCaseFolded()};
        };
        std::unordered_map<Clave, double, ClaveHash> cobrado;
        db::Recordset cs = base.OpenRecordset(QStringLiteral("SELECT Nombre_Form, ID, Serie, Importe FROM Cobros "
                                                             "WHERE Corrector = ? GROUP BY rowid"),
                                              {Corrector});
        for (; cs.IsOpen() && !cs.Eof(); cs.MoveNext())
            cobrado[clave(cs.FieldLong(1), cs.FieldText(0), cs.FieldText(2))] += cs.FieldDouble(3);
        cs.Close();
        struct Venc { QString fecha; double importe; };
        struct Documento { QString kind, serie; qint64 id; double pagado; std::vector<Venc> vencs; };
        std::vector<Documento> documentos;
        std::unordered_map<Clave, size_t, ClaveHash> porDocumento;
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT ID, Nombre_Form, Serie, Fecha, Importe "
                                                             "FROM Vencimientos WHERE Corrector = ? AND Fecha < ? "
                                                             "GROUP BY rowid"),
                                              {Corrector, hoy});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const qint64 id = rs.FieldLong(0);
            const QString kind = rs.FieldText(1), serie = rs.FieldText(2);
            const Clave k = clave(id, kind, serie);
            auto it = porDocumento.find(k);
            if (it == porDocumento.end()) {
                const auto c = cobrado.find(k);
                it = porDocumento.emplace(k, documentos.size()).first;
                documentos.push_back({kind, serie, id, c == cobrado.end() ? 0.0 : c->second, {}});
            }
            documentos[it->second].vencs.push_back({rs.FieldText(3), rs.FieldDouble(4)});
        }
        std::sort(documentos.begin(), documentos.end(), [](const Documento& a, const Documento& b) {
            if (a.id != b.id) return a.id < b.id;
            const int k = QString::compare(a.kind, b.kind, Qt::CaseInsensitive);
            if (k != 0) return k < 0;
            return QString::compare(a.serie, b.serie, Qt::CaseInsensitive) < 0;
        });
        for (Documento& d : documentos)
            std::stable_sort(d.vencs.begin(), d.vencs.end(), [](const Venc& a, const Venc& b) { return a.fecha < b.fecha; });
        rs.Close();
        documentos.erase(std::remove_if(documentos.begin(), documentos.end(),
                                        [](const Documento& d) {
                                            double vencido = 0;
                                            for (const Venc& v : d.vencs) vencido += v.importe;
                                            return vencido - d.pagado <= 0.0000001;
                                        }),
                         documentos.end());
        // Party and date of the documents still owing, looked up by number
        // through the headers' index, a few hundred numbers per query.
        struct Cabecera { QString parte; QDate fecha; };
        QHash<QString, Cabecera> cabeceras;
        QHash<QString, QList<qint64>> numerosPorTipo;
        for (const Documento& d : documentos) {
            QList<qint64>& numeros = numerosPorTipo[d.kind];
            if (numeros.isEmpty() || numeros.back() != d.id) numeros << d.id;
        }
        for (auto it = numerosPorTipo.constBegin(); it != numerosPorTipo.constEnd(); ++it) {
            const QString& kind = it.key();
            if (!kind.contains(QRegularExpression(QStringLiteral("^[A-Za-z]+$")))) continue;
            const QList<qint64>& numeros = it.value();
            constexpr int kPorConsulta = 400;
            for (int i = 0; i < numeros.size(); i += kPorConsulta) {
                const int n = std::min<int>(kPorConsulta, int(numeros.size()) - i);
                QString marcas = QStringLiteral("?");
                for (int k = 1; k < n; ++k) marcas += QStringLiteral(", ?");
                QVariantList params;
                for (int k = 0; k < n; ++k) params << numeros[i + k];
                // DISTINCT: read once as the rows come (a header is one row anyway).
                db::Recordset h = base.OpenRecordset(
                    QStringLiteral("SELECT DISTINCT Numero, Serie, Cliente, Fecha FROM Gral%1 WHERE Numero IN (%2)")
                        .arg(kind, marcas),
                    params);
                for (; h.IsOpen() && !h.Eof(); h.MoveNext()) {
                    const QString clave = DeudasClave(kind, h.FieldLong(0), h.FieldText(1));
                    if (!cabeceras.contains(clave)) cabeceras.insert(clave, {h.FieldText(2), DeudasDia(h.Field(3))});
                }
                h.Close();
            }
        }
        db::Err::Clear();
        for (const Documento& d : documentos) {
            const double pagado = d.pagado;
            // The header: party and date of the document itself.
            const Cabecera cab = cabeceras.value(DeudasClave(d.kind, d.id, d.serie));
            const QString parte = cab.parte;
            const QDate fecha = cab.fecha.isValid() ? cab.fecha : QDate::currentDate();
            if (!filtro.trimmed().isEmpty() && filtro != parte) continue;
            const QString numero = QString::number(d.id) + d.serie + QLatin1Char('-') +
                                   (d.kind == QLatin1String("Compras") ? QStringLiteral("Fact") : d.kind);
            // Collections cover the earliest due dates first; the first one
            // not wholly covered shows what remains of it.
            double corrido = 0;
            size_t i = 0;
            while (i < d.vencs.size() && corrido < pagado) corrido += d.vencs[i++].importe;
            auto emite = [&](size_t k, double importe) {
                pendientes.push_back({numero, fecha.toString(QStringLiteral("dd/MM/yyyy")), parte, QString::number(k + 1),
                                      Basico::Formatea_Fecha(d.vencs[k].fecha), moneda(importe)});
                if (!parte.isEmpty() && importe != 0) suma(parte, importe);
            };
            if (corrido > pagado && i > 0) emite(i - 1, corrido - pagado);
            for (; i < d.vencs.size(); ++i) emite(i, d.vencs[i].importe);
        }
        base.Close();
    }
    // A long list is filled cell by cell without moving the current cell.
    Grid2->SetRedraw(false);
    Grid2->SetRows(1);
    Grid2->SetRows(1 + int(pendientes.size()));
    for (int i = 0; i < int(pendientes.size()); ++i)
        Grid2->SetRowTexts(i + 1, QStringList(pendientes[size_t(i)].begin(), pendientes[size_t(i)].begin() + 6), 1);
    Grid2->SetRedraw(true);
    Grid2->SetCol(7);

    // Unpaid invoices and delivery notes without due dates.
    struct SinVenc { QString numero, fecha, fechaInt, nombre; double importe; };
    std::vector<SinVenc> sin;
    const int ano = QDate::currentDate().year();
    for (const yearly::File& f : yearly::Existing(ano - 100, ano)) {
        db::Database base = db::Database::Open(f.path);
        if (!base.IsOpen()) continue;
        for (int albaran = 0; albaran < 2; ++albaran) {
            const QString kind = Corrector == 1 ? (albaran ? QStringLiteral("Alb") : QStringLiteral("Fact"))
                                                : (albaran ? QStringLiteral("ACompra") : QStringLiteral("Compras"));
            QString sql = QStringLiteral(
                              "SELECT g.Numero, g.Serie, g.Fecha, g.Cliente, g.%1, "
                              "(SELECT SUM(c.Importe) FROM Cobros AS c WHERE c.ID = g.Numero AND c.Serie = Nz(g.Serie, '') "
                              "AND c.Nombre_Form = ?) FROM Gral%2 AS g WHERE Left(g.Pago, 1) = '0' "
                              "AND NOT EXISTS (SELECT v.ID FROM Vencimientos AS v WHERE v.ID = g.Numero "
                              "AND v.Nombre_Form = ? AND v.Serie = Nz(g.Serie, ''))")
                              .arg(total, kind);
            QVariantList params{kind, kind};
            if (albaran) sql += QStringLiteral(" AND (g.Envio IS NULL OR g.Envio = '')");
            if (!filtro.isEmpty()) {
                sql += QStringLiteral(" AND g.Cliente = ?");
                params << filtro;
            }
            db::Err::Clear();
            db::Recordset rs = base.OpenRecordset(sql, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const QDate fecha = DeudasDia(rs.Field(2));
                const double pendiente = rs.FieldDouble(4) - (rs.FieldIsNull(5) ? 0.0 : rs.FieldDouble(5));
                sin.push_back({rs.FieldText(0) + rs.FieldText(1) + (albaran ? QStringLiteral("-Alb") : QStringLiteral("-Fact")),
                               fecha.toString(QStringLiteral("dd/MM/yyyy")), fecha.toString(QStringLiteral("yyyyMMdd")),
                               rs.FieldText(3), pendiente});
                suma(rs.FieldText(3), pendiente);
            }
            rs.Close();
        }
        base.Close();
    }
    db::Err::Clear();
    std::stable_sort(sin.begin(), sin.end(), [](const SinVenc& a, const SinVenc& b) { return a.fechaInt < b.fechaInt; });
    Grid3->SetRedraw(false);
    Grid3->SetRows(1);
    Grid3->SetRows(1 + int(sin.size()));
    for (int i = 0; i < int(sin.size()); ++i) {
        const SinVenc& s = sin[size_t(i)];
        const QString celdas[4] = {s.numero, s.fecha, s.nombre, moneda(s.importe)};
        Grid3->SetRowTexts(i + 1, QStringList(celdas, celdas + 4), 1);
    }
    Grid3->SetRedraw(true);
    Grid3->SetCol(5);

    // The debtors, the largest debt first; the total adds the amounts shown.
    std::stable_sort(orden.begin(), orden.end(), [&](const QString& a, const QString& b) { return deuda[a] > deuda[b]; });
    Grid1->SetRows(1 + int(orden.size()));
    double suma_total = 0;
    for (int i = 0; i < int(orden.size()); ++i) {
        const QString texto = moneda(deuda[orden[i]]);
        Grid1->SetTextMatrix(i + 1, 1, orden[i]);
        Grid1->SetTextMatrix(i + 1, 2, texto);
        suma_total += Basico::Val(texto);
    }
    lblTotal->setText(moneda(suma_total));
    Grid1->SetCol(3);
    rellenando_ = false;
}

void FrmDeudas::Imprime() {
    Widget();
    int pagina = 1;
    caja::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    const QString titulo = QStringLiteral("Garvendo - ") + Caption() + QStringLiteral(" - Pág. ");
    Basico::Imprime_Titulo(titulo + QString::number(pagina));
    // The party line.
    p.Print();
    const double y = p.CurrentY();
    p.SetCurrentX(1000);
    p.SetFontBold(true);
    p.Print(QStringLiteral("Cliente: "));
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
    p.SetCurrentX(p.ScaleWidth() - p.TextWidth(linea) - 400);
    p.Print(linea);
    seccion(Label3->text(), *Grid2);
    seccion(Label4->text(), *Grid3);
    p.SetFontBold(false);
    if (!p.EndDoc() && !p.ErrorText().isEmpty()) ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}
