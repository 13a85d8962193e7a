#include "reports/frmBenCoste.h"

#include "catalogue/frmArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "settings/MonedaActiva.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <optional>
#include <vector>

GARVENDO_FORM_IMPL(FrmBenCoste, frmBenCoste)

namespace frmbencoste_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.manejadoresPeriodo = false;
    o.comprobacion = FrmInforme::Opciones::SinComprobacion;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    // The printout goes to the printer last chosen: no choice of its own.
    o.fijaImpresora = false;
    o.fechaEnTitulo = true;
    o.avisoExportacion = true;
    return o;
}

constexpr int kAnchoGrid = 10335;   // at the window's least width

// One invoice of the period as read, before its cost is known.
struct Factura {
    qint64 n = 0;
    QString numero;
    QString serie;
    QDate dia;
    QString cliente;
    QString base;      // the base as shown; empty when the invoice has none
    double coste = 0;
};

// One article line with a quantity: its invoice, its code and its quantity.
struct LineaCoste {
    int factura;
    int codigo;   // its place among the period's codes
    double cantidad;
};

QDate Dia(const QVariant& v) {
    QDate d = v.toDate();
    if (!d.isValid()) d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d;
}

}  // namespace frmbencoste_impl

FrmBenCoste::FrmBenCoste() : FrmInforme(QStringLiteral("frmBenCoste"), frmbencoste_impl::Marco()) {}

// ------------------------------------------------------------------ opening

void FrmBenCoste::Entrar() {
    if (Calculando()) {   // a run in progress ends first; the window just comes forward
        Show();
        return;
    }
    Show();
    if (!IsLoaded()) return;
    {
        ui::WaitCursor espera;
        Prepara_Tabla();
        Periodo_Defecto();
    }
    Ejecuta_Calculo(false);
    if (IsLoaded()) Basico::Centra_Formulario(*this);
}

void FrmBenCoste::Build(QWidget* top) {
    SetCaption(QStringLiteral("Beneficios según coste"));
    // The width of the main window's area, as the client locator takes it:
    // the grid across it, its client column taking the spare width
    // (Prepara_Tabla), the totals under their columns and the buttons at the
    // right edge.
    const int mas = std::max(0, int(ui::ScaleWidth()) - 120 - 10695);
    const int anchoGrid = frmbencoste_impl::kAnchoGrid + mas;
    SetSize(10695 + mas, 7560);
    Crea_Periodo(top, QStringLiteral("&Fecha Inicial:"), 120, 150, QStringLiteral("F&echa Final: "), 4080, 150);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    Command1 = new QPushButton(QStringLiteral("Calcular"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular los beneficios del periodo (Intro)"));
    ui::Place(Command1, 8880 + mas, 60, 1575, 480);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 660, anchoGrid, 5520);

    // The four totals stand under the last four columns, without captions.
    auto total = [top](const char* nombre, int x) {
        auto* l = new QLabel(top);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        ui::Place(l, x, 6240, 1200, 300);
        return l;
    };
    const int x0 = 120 + anchoGrid - 300 - 4 * 1200;
    lblBase = total("lblBase", x0);
    lblCoste = total("lblCoste", x0 + 1200);
    lblBeneficio = total("lblBeneficio", x0 + 2400);
    lblMargen = total("lblMargen", x0 + 3600);

    Command8 = Crea_Boton(top, "Command8", "E&xportar", "Exportar la tabla", 5400 + mas, 6720, 1575, 480);
    Command3 = Crea_Boton(top, "Command3", "&Imprimir", "Imprimir el informe", 7140 + mas, 6720, 1575, 480);
    command2 = Crea_Boton(top, "command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 8880 + mas, 6720, 1575, 480);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Beneficio(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command8, &QPushButton::clicked, top, [this] { Exporta_Tabla(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmBenCoste::Unload() {
    FrmInforme::Unload();
    Grid = nullptr;
    lblBase = lblCoste = lblBeneficio = lblMargen = nullptr;
    Command1 = Command3 = Command8 = command2 = nullptr;
}

void FrmBenCoste::Prepara_Tabla() {
    Grid->SetRows(2);
    Grid->SetCols(8);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->Clear();
    Grid->SetRow(0);
    const char* const titulos[] = {"", "Número", "Fecha", "Cliente", "Base", "Coste", "Beneficio", "%"};
    const int anchos[] = {300, 850, 1500, std::max(300, ui::toTwips(Grid->width()) - 7750), 1200, 1200, 1200, 1200};
    for (int c = 0; c < 8; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

// ------------------------------------------------------------------ computation

void FrmBenCoste::Calcula_Beneficio() { Ejecuta_Calculo(false); }

void FrmBenCoste::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    ui::WaitCursor espera;
    Prepara_Tabla();
    const Formato_Importe importe(Numero_Moneda(), true);
    // Every run starts from zero, so a period without yearly files never
    // shows an earlier run's figures.
    const QString cero = importe(0);
    lblBase->setText(cero);
    lblCoste->setText(cero);
    lblBeneficio->setText(cero);
    lblMargen->clear();

    // Per yearly file (opened once), one query: the invoices of the period
    // through the date index, each followed by its article lines (by number
    // and series, through the lines' index); an invoice without lines comes
    // once with empty line columns.
    QVector<frmbencoste_impl::Factura> facturas;
    QVector<frmbencoste_impl::LineaCoste> lineas;
    // Each code as the article file compares it, once, at its own place.
    QHash<QString, int> codigoEn;
    QStringList codigos;
    const QVariantList params{inicio, fin.addDays(1)};
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT g.Numero, g.Serie, g.Fecha, g.Cliente, g.Importe, l.CBarras, l.Cantidad "
                               "FROM GralFact AS g LEFT JOIN DetFact AS l ON l.Numero = g.Numero AND "
                               "IIf(l.Serie Is Null, '', l.Serie) = IIf(g.Serie Is Null, '', g.Serie) "
                               "WHERE g.Fecha >= ? AND g.Fecha < ?"),
                params);
            qint64 numero = 0;
            QString serie;
            int actual = -1;
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const qint64 n = rs.FieldLong(0);
                const QString s = rs.FieldText(1);
                if (actual < 0 || n != numero || s != serie) {   // the next invoice
                    numero = n;
                    serie = s;
                    actual = int(facturas.size());
                    frmbencoste_impl::Factura fa;
                    fa.n = n;
                    fa.numero = rs.FieldText(0);
                    fa.serie = s;
                    fa.dia = frmbencoste_impl::Dia(rs.Field(2));
                    fa.cliente = rs.FieldText(3);
                    if (!rs.FieldIsNull(4)) fa.base = importe(rs.FieldDouble(4));
                    facturas.append(fa);
                }
                // A line without a quantity, a code or an article costs nothing.
                if (rs.FieldIsNull(6)) continue;
                const QString codigo = FrmArts::Clave_Articulo(rs.FieldText(5));
                if (codigo.isEmpty()) continue;
                const double cantidad = Basico::Val(rs.FieldText(6));
                if (cantidad == 0) continue;
                auto en = codigoEn.constFind(codigo);
                if (en == codigoEn.constEnd()) {
                    en = codigoEn.insert(codigo, int(codigos.size()));
                    codigos << codigo;
                }
                lineas.append(frmbencoste_impl::LineaCoste{actual, *en, cantidad});
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
        if (!Cede()) return;   // the window was closed meanwhile
    }

    // Today's purchase price of every code of the period, each looked up once.
    const QHash<QString, double> precios = frmArts().Devuelve_Precios_Compra(codigos);
    std::vector<std::optional<double>> precioDe(size_t(codigos.size()));
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        auto it = precios.constFind(codigos[i]);
        if (it != precios.constEnd()) precioDe[size_t(i)] = *it;
    }
    for (const frmbencoste_impl::LineaCoste& l : lineas)
        if (const std::optional<double>& precio = precioDe[size_t(l.codigo)])
            facturas[l.factura].coste += *precio * l.cantidad;
    // By date, number and series (years ascending).
    std::stable_sort(facturas.begin(), facturas.end(),
                     [](const frmbencoste_impl::Factura& a, const frmbencoste_impl::Factura& b) {
                         if (a.dia != b.dia) return a.dia < b.dia;
                         if (a.n != b.n) return a.n < b.n;
                         return QString::compare(a.serie, b.serie, Qt::CaseInsensitive) < 0;
                     });

    double totalBase = 0, totalCoste = 0;
    Grid->SetRedraw(false);
    Grid->SetRows(int(facturas.size()) + 2);
    for (int i = 0; i < facturas.size(); ++i) {
        const frmbencoste_impl::Factura& fa = facturas[i];
        // The base counts as shown, with the decimals of the cell.
        const double base = Basico::Val(fa.base);
        totalBase += base;
        totalCoste += fa.coste;
        Grid->SetRowTexts(i + 1, {fa.numero, Basico::Fecha_Texto(fa.dia), fa.cliente, fa.base, importe(fa.coste), importe(base - fa.coste),
                                  base != 0 ? importe((base - fa.coste) / base * 100) : QString()},
                          1);
    }
    Grid->SetRedraw(true);
    if (!importe.ok) return;
    lblBase->setText(importe(totalBase));
    lblCoste->setText(importe(totalCoste));
    lblBeneficio->setText(importe(totalBase - totalCoste));
    // The margin of the totals as shown; none without a base.
    const double baseMostrada = Basico::Val(lblBase->text());
    if (baseMostrada != 0) lblMargen->setText(importe(Basico::Val(lblBeneficio->text()) / baseMostrada * 100));
}

// ------------------------------------------------------------------ print and export

void FrmBenCoste::Imprime_Informe() {
    if (!IsLoaded()) return;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        const int fila = Grid->Row();
        Imprime_Periodo();
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        Imprime_Derecha(QStringLiteral("Base: ") + lblBase->text());
        Imprime_Derecha(QStringLiteral("Coste: ") + lblCoste->text());
        Imprime_Derecha(QStringLiteral("Beneficio: ") + lblBeneficio->text());
        Imprime_Derecha(QStringLiteral("Margen: ") + lblMargen->text());
        Grid->SetRow(fila);
        Grid->SetCol(Grid->Cols() - 1);
        Grid->SetColSel(1);
    });
}

void FrmBenCoste::Imprime_Periodo() {
    print::PrinterObject& p = print::Printer();
    if (!txtFechaIni->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicio: "), txtFechaIni->text(), 1000, p.CurrentY());
    if (!txtFechaFin->text().isEmpty())
        Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Fin: "), txtFechaFin->text(), 1000, p.CurrentY());
    p.SetFontBold(true);
    p.Print();
    p.Print();
}

void FrmBenCoste::Exporta_Tabla() {
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
