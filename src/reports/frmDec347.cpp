#include "reports/frmDec347.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVector>

#include <algorithm>
#include <cmath>

GARVENDO_FORM_IMPL(FrmDec347, frmDec347)

namespace frmdec347_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.fijaImpresora = false;
    return o;
}

// Names compare as the database compares them: regardless of case.
QString Clave(const QString& nombre) { return nombre.toCaseFolded(); }

// An amount in whole cents, half a cent away from zero.
qint64 Centimos(double v) { return qint64(std::llround(v * 100.0)); }

}  // namespace frmdec347_impl


FrmDec347::FrmDec347() : FrmInforme(QStringLiteral("frmDec347"), frmdec347_impl::Marco()) {}

void FrmDec347::Build(QWidget* top) {
    SetCaption(QStringLiteral("Declaración de operaciones con terceros"));
    SetClientSize(7470, 7365);

    Label5 = new QLabel(QStringLiteral("Este informe muestra los clientes cuya facturación total se halle entre los "
                                       "intervalos de importes y fechas indicadas a continuación:"),
                        top);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    ui::Place(Label5, 240, 120, 6975, 495);

    QObject* resalte = Basico::Filtro_Resalte(top);
    auto importe = [&](const char* nombre, const char* rotulo, int xr, int x) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), top);
        ui::Place(l, xr, 880, 1560, 285);
        auto* e = new QLineEdit(top);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(15);
        Basico::Prepara_Caja_Importe(e);
        e->installEventFilter(resalte);
        ui::Place(e, x, 840, 1575, 360);
        l->setBuddy(e);
        return e;
    };
    txtImpMin = importe("txtImpMin", "Importe &mínimo:", 240, 1800);
    txtImpMax = importe("txtImpMax", "Importe má&ximo:", 3960, 5520);
    Crea_Periodo(top, QStringLiteral("Fecha &Inicial:"), 240, 1320, QStringLiteral("Fecha &Final:"), 3960, 1320, 1560);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));

    auto* lt = new QLabel(QStringLiteral("&Tipo de facturas:"), top);
    ui::Place(lt, 240, 1840, 1560, 285);
    cmbTipo = new QComboBox(top);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->addItems({QStringLiteral("Ventas"), QStringLiteral("Compras")});
    ui::Place(cmbTipo, 1800, 1800, 1815, 360);
    lt->setBuddy(cmbTipo);

    Picture2 = new QPushButton(QStringLiteral("C&alcular"), top);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setToolTip(QStringLiteral("Calcular el listado (Intro)"));
    ui::Place(Picture2, 5520, 1800, 1575, 400);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 2880, 7215, 3735);

    Command6 = Crea_Boton(top, "Command6", "&Exportar", "Exportar el listado", 2520, 6720, 1500, 500);
    Command26 = Crea_Boton(top, "Command26", "Im&primir", "Imprimir el listado", 4140, 6720, 1500, 500);
    Command3 = Crea_Boton(top, "Command3", "Salir (Esc)", "Cerrar la ventana (Esc)", 5835, 6720, 1500, 500);

    QObject::connect(Picture2, &QPushButton::clicked, top, [this] { Calcula_Informe(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
}

void FrmDec347::Unload() {
    FrmInforme::Unload();
    Label5 = nullptr;
    txtImpMin = txtImpMax = nullptr;
    cmbTipo = nullptr;
    Grid = nullptr;
    Picture2 = Command26 = Command6 = Command3 = nullptr;
}

void FrmDec347::Entrar() {
    Inicializa_Criterios();
    Prepara_Grid();
    CentreInMain();
    Show();
    txtImpMin->setFocus();
    if (!Cede()) return;
    Calcula_Informe();
}

void FrmDec347::Inicializa_Criterios() {
    Widget();
    const QString ano = QString::number(QDate::currentDate().year());
    txtImpMin->setText(Basico::Texto_Importe(3005.06));
    txtImpMax->clear();
    txtFechaIni->setText(QStringLiteral("01/01/") + ano);
    txtFechaFin->setText(QStringLiteral("31/12/") + ano);
    cmbTipo->setCurrentIndex(0);
}

void FrmDec347::Prepara_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(4);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The name column leaves room for the vertical scroll bar of a long
    // listing, so the totals never need a horizontal one.
    const int barra = ui::toTwips(Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid) +
                                  2 * Grid->frameWidth());
    const int anchos[] = {300, 1300, std::max(1000, ui::toTwips(Grid->width()) - 3000 - barra), 1300};
    const QString titulos[] = {QString(), QStringLiteral("Código"),
                               cmbTipo->currentIndex() == 1 ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"),
                               QStringLiteral("Total")};
    for (int c = 0; c < 4; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, titulos[c]);
    }
}

void FrmDec347::Calcula_Informe() { Ejecuta_Calculo(false); }

void FrmDec347::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    // A bound that is no amount is said, not taken as none.
    double minimo = 0, maximo = 0;
    if (!Basico::Importe_Caja(txtImpMin, QStringLiteral("El importe mínimo"), minimo) ||
        !Basico::Importe_Caja(txtImpMax, QStringLiteral("El importe máximo"), maximo))
        return;
    ui::WaitCursor espera;
    Prepara_Grid();
    const bool ventas = cmbTipo->currentIndex() != 1;

    // One grouped pass per year over the invoices of the period (date
    // index): each party's total in whole cents. Each invoice counts with its
    // own total as it stored it, in the active currency, rounded to the cent
    // (half away from zero; the column keeps single precision), so a listing
    // of invoices with several rates or a surcharge adds what they print. An
    // invoice without a stored total counts with the one its base and rates
    // give, its base in cents and its rates in hundredths, in integers.
    //
    // A stored total is what remains after the withholding, which is an
    // advance of the issuer's income tax and no part of the operation: the
    // withholding is added back as the invoice printed it, its base in cents
    // times its rate in hundredths, rounded to the cent. The base is kept in
    // the first currency; in the second the withholding follows the ratio of
    // the invoice's own two totals.
    const QString redondeo = QStringLiteral("CAST(%1 * %2 + (CASE WHEN %1 < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER)");
    const QString centimos = redondeo.arg(QStringLiteral("Importe"), QStringLiteral("100"));
    const QString iva = redondeo.arg(QStringLiteral("Nz(Iva, 0)"), QStringLiteral("100"));
    const QString recargo = redondeo.arg(QStringLiteral("Nz(RecEq, 0)"), QStringLiteral("100"));
    const QString retencion = redondeo.arg(QStringLiteral("Nz(Retencion, 0)"), QStringLiteral("100"));
    const QString total = QStringLiteral("TotalMon") + Numero_Moneda();
    const QString guardado = redondeo.arg(total, QStringLiteral("100"));
    // n / 10000 in whole units, half away from zero, in integers.
    const QString diezmil = QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 + 5000) / 10000 ELSE -((5000 - %1) / 10000) END)");
    const QString calculado = diezmil.arg(QStringLiteral("n"));
    QString retenido = diezmil.arg(QStringLiteral("(") + centimos + QStringLiteral(" * ") + retencion + QStringLiteral(")"));
    if (Moneda_Dos())
        retenido = QStringLiteral("(CASE WHEN Nz(TotalMon1, 0) = 0 OR TotalMon2 IS NULL THEN 0 ELSE ") +
                   redondeo.arg(QStringLiteral("(") + retenido + QStringLiteral(" * TotalMon2 / TotalMon1)"),
                                QStringLiteral("1")) +
                   QStringLiteral(" END)");
    const QString sql =
        QStringLiteral("SELECT Cliente, SUM(CASE WHEN t IS NOT NULL THEN t ELSE ") + calculado +
        QStringLiteral(" END) FROM (SELECT Cliente, CASE WHEN ") + total + QStringLiteral(" IS NULL THEN NULL ELSE ") +
        guardado + QStringLiteral(" + (CASE WHEN Importe IS NULL THEN 0 ELSE ") + retenido +
        QStringLiteral(" END) END AS t, CASE WHEN Importe IS NULL THEN NULL ELSE ") + centimos +
        QStringLiteral(" * (10000 + ") + iva + QStringLiteral(" + ") + recargo + QStringLiteral(") END AS n FROM ") +
        (ventas ? QStringLiteral("GralFact") : QStringLiteral("GralCompras")) +
        QStringLiteral(" WHERE Fecha >= ? AND Fecha < ? AND (") + total +
        QStringLiteral(" Is Not Null OR Importe Is Not Null)) GROUP BY Cliente");
    const QVariantList params{inicio, fin.addDays(1)};
    QVector<QHash<QString, qint64>> anos;
    const QList<yearly::File> ficheros =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : ficheros) {
        QHash<QString, qint64> totales;
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(sql, params);
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const QString nombre = rs.FieldText(0);
                if (!nombre.isEmpty()) totales[frmdec347_impl::Clave(nombre)] += rs.FieldLong(1);
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
        anos.append(totales);
        if (!Cede()) return;   // the window was closed meanwhile
    }

    // The parties in name order, each name once with its first code.
    struct Parte { QString codigo, nombre, clave; };
    QVector<Parte> partes;
    {
        QSet<QString> vistos;
        db::Database maestro = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        db::Recordset rs = maestro.IsOpen()
                               ? maestro.OpenRecordset(ventas ? QStringLiteral("SELECT Nombre, Codigo FROM Clientes ORDER BY Nombre")
                                                              : QStringLiteral("SELECT Proveedor, Codigo FROM Proveedores ORDER BY Proveedor"))
                               : db::Recordset();
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QString nombre = rs.FieldText(0);
            if (nombre.isEmpty()) continue;
            QString clave = frmdec347_impl::Clave(nombre);
            if (vistos.contains(clave)) continue;
            vistos.insert(clave);
            partes.append({rs.FieldText(1), nombre, std::move(clave)});
        }
        rs.Close();
        maestro.Close();
        db::Err::Clear();
    }

    QList<QStringList> filas;
    for (const Parte& p : partes) {
        const QString& clave = p.clave;
        for (const QHash<QString, qint64>& totales : anos) {
            const qint64 total = totales.value(clave, 0);
            if (total == 0) continue;
            if (minimo > 0 && !(total > frmdec347_impl::Centimos(minimo))) continue;
            if (maximo > 0 && total > frmdec347_impl::Centimos(maximo)) continue;
            filas.append({p.codigo, p.nombre, Basico::Formato_Moneda(double(total) / 100.0)});
        }
    }
    db::Err::Clear();
    Grid->SetRedraw(false);
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) Grid->SetRowTexts(i + 1, filas[i], 1);
    Grid->SetRedraw(true);
}

void FrmDec347::Imprime_Informe() {
    if (!IsLoaded() || Calculando()) return;
    // The bare listing: two blank lines, then the grid with its page titles,
    // on the printer that is current.
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    p.Print(QStringLiteral(" "));
    p.Print(QStringLiteral(" "));
    int pagina = 1;
    Basico::Imprime_Grid(pagina, *Grid, Titulo_Pagina(Caption(), true));
    if (!p.EndDoc()) {
        const QString error = p.ErrorText();
        ui::MsgBox(error.isEmpty() ? QStringLiteral("No se ha podido imprimir el informe.")
                                   : QStringLiteral("No se ha podido imprimir el informe: ") + error,
                   ui::vbExclamation, QStringLiteral("Atención"));
    }
}

void FrmDec347::Exporta_Informe() {
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
