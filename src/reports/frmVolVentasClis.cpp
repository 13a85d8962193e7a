/*
 * Adds up the sales of each client over a period, optionally for one form of payment, and lists
 * the clients with a volume other than zero. Entrar fills the combos, the grid headings and the
 * period, shows the window and starts a first calculation; the button repeats it. Calcula first
 * gathers volumes by client name from four document tables of each yearly file, then walks the
 * client table to make the rows and the total. Amounts stay in whole cents until they are
 * formatted. Printing and exporting take the grid as it stands and are refused while a calculation
 * runs.
 */
#include "reports/frmVolVentasClis.h"

#include "common/Basico.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmConfGral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

GARVENDO_FORM_IMPL(FrmVolVentasClis, frmVolVentasClis)

namespace frmvolventasclis_impl {

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.fijaImpresora = false;
    return o;
}

}  // namespace frmvolventasclis_impl

FrmVolVentasClis::FrmVolVentasClis() : FrmInforme(QStringLiteral("frmVolVentasClis"), frmvolventasclis_impl::Marco()) {}

// Fixed layout in twips, with top as parent of the widgets. Crea_Periodo has to come before the
// tooltips of Picture6 and Picture1, which are not created here.
void FrmVolVentasClis::Build(QWidget* top) {
    SetCaption(QStringLiteral("Estadísticas de volumen de ventas por cliente"));
    SetClientSize(7575, 6840);

    auto* l3 = new QLabel(QStringLiteral("F. &Pago:"), top);
    ui::Place(l3, 120, 160, 1300, 210);
    cmbPago = new QComboBox(top);
    cmbPago->setObjectName(QStringLiteral("cmbPago"));
    ui::Place(cmbPago, 1440, 120, 6015, 360);
    l3->setBuddy(cmbPago);
    Crea_Periodo(top, QStringLiteral("Fecha &Inicial:"), 120, 630, QStringLiteral("F&echa Final: "), 3740, 630, 1320);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    auto* l4 = new QLabel(QStringLiteral("&Orden por:"), top);
    ui::Place(l4, 120, 1120, 1300, 210);
    cmbOrden = new QComboBox(top);
    cmbOrden->setObjectName(QStringLiteral("cmbOrden"));
    // Calcula compares the text "Nombre" to choose the order, so a changed caption here would make
    // it sort by code.
    cmbOrden->addItems({QStringLiteral("Nombre"), QStringLiteral("Código")});
    ui::Place(cmbOrden, 1440, 1080, 2775, 360);
    l4->setBuddy(cmbOrden);
    chBase = new QCheckBox(QStringLiteral("Mostrar el importe de &base imponible"), top);
    chBase->setObjectName(QStringLiteral("chBase"));
    ui::Place(chBase, 1440, 1480, 3735, 255);
    Command1 = new QPushButton(QStringLiteral("C&alcular"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular el volumen de ventas (Intro)"));
    ui::Place(Command1, 5760, 1140, 1590, 510);

    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 1800, 7335, 3975);
    auto* l9 = new QLabel(QStringLiteral("Total ventas:"), top);
    ui::Place(l9, 4440, 5880, 1300, 255);
    lblMedia = new QLabel(top);
    lblMedia->setObjectName(QStringLiteral("lblMedia"));
    lblMedia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMedia->setFrameShape(QFrame::Box);
    ui::Place(lblMedia, 5760, 5880, 1695, 255);

    Command3 = Crea_Boton(top, "Command3", "E&xportar", "Exportar el listado", 2280, 6240, 1590, 510);
    Command26 = Crea_Boton(top, "Command26", "Imp&rimir", "Imprimir el listado", 4080, 6240, 1590, 510);
    Command2 = Crea_Boton(top, "Command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 5880, 6240, 1590, 510);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Informe(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Close(); });
}

// Clears the pointers that Build set, so that none is left pointing at a deleted widget.
void FrmVolVentasClis::Unload() {
    FrmInforme::Unload();
    cmbPago = cmbOrden = nullptr;
    chBase = nullptr;
    Grid = nullptr;
    lblMedia = nullptr;
    Command1 = Command3 = Command26 = Command2 = nullptr;
}

// Payment and order go back to their first entries on each call, while chBase keeps its state if
// the window already existed. The Cede check comes before the calculation because the window may
// be closed while events run.
void FrmVolVentasClis::Entrar() {
    Widget();
    Rellena_Formas_Pago();
    cmbOrden->setCurrentIndex(0);
    Prepara_Grid();
    Periodo_Defecto();
    CentreInMain();
    Show();
    txtFechaIni->setFocus();
    if (!Cede()) return;
    Ejecuta_Calculo(false);
}

void FrmVolVentasClis::Rellena_Formas_Pago() {
    cmbPago->clear();
    // The blank first entry stands for any form of payment: Calcula adds no condition for an empty
    // text.
    cmbPago->addItem(QString());
    cmbPago->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("SELECT Nombre FROM FPago")));
    db::Err::Clear();
    cmbPago->setCurrentIndex(0);
}

// Leaves just the heading row. Column 1 has no width, and the code column gets one if client codes
// are in use. For a grid of 7335 the name column takes 7335 - 2300 = 5035 with codes and 5735
// without; either way 300 twips stay free.
void FrmVolVentasClis::Prepara_Grid() {
    Grid->SetRows(1);
    Grid->SetCols(5);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const bool codigos = frmConfGral().Usa_Codigo_Cliente();
    const int ancho = ui::toTwips(Grid->width());
    const int anchos[] = {300, 0, codigos ? 700 : 0, std::max(1000, ancho - (codigos ? 2300 : 1600)), 1000};
    const char* const titulos[] = {"", "", "Cod.Cli.", "Cliente", "Importe"};
    for (int c = 0; c < 5; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
}

// Checks that each box holds a date, not that they are in order; f is a scratch value.
bool FrmVolVentasClis::Comprueba_Fechas() {
    QDate f;
    const auto falla = [this](const char* texto, QLineEdit* caja) {
        ui::MsgBox(QString::fromUtf8(texto), ui::vbExclamation, QStringLiteral("Atención"));
        // The window may have been closed while the message was open, and the box would be gone
        // with it.
        if (IsLoaded()) caja->setFocus();
        return false;
    };
    if (!Lee_Fecha(txtFechaIni->text(), f)) return falla("La fecha inicial no es válida.", txtFechaIni);
    if (!Lee_Fecha(txtFechaFin->text(), f)) return falla("La fecha final no es válida.", txtFechaFin);
    return true;
}

void FrmVolVentasClis::Calcula_Informe() { Ejecuta_Calculo(false); }

void FrmVolVentasClis::Calcula() {
    if (!Comprueba_Fechas()) return;
    QDate inicio, fin;
    Lee_Periodo(inicio, fin);
    // Created after the date check, so it is not yet in place when a message is shown; it lasts
    // until the method returns.
    ui::WaitCursor espera;
    const QString columna = chBase->isChecked() ? QStringLiteral("Importe")
                                                : QStringLiteral("TotalMon") + Numero_Moneda();
    const QString pago = cmbPago->currentText();
    // Bound by position: the two dates first, then the three payment values if there is a filter.
    QVariantList params{inicio, fin.addDays(1)};
    QString condicion = QStringLiteral(" WHERE Fecha >= ? AND Fecha < ? AND (Envio Is Null OR Envio = '')");
    if (!pago.isEmpty()) {
        // The name is matched as it is and with a leading 0 or 1: "Contado" also finds "0Contado"
        // and "1Contado".
        condicion += QStringLiteral(" AND (Pago = ? OR Pago = ? OR Pago = ?)");
        params << pago << QStringLiteral("0") + pago << QStringLiteral("1") + pago;
    }
    // One grouped pass per year and kind over the documents of the period
    // (date index), read only; volumes by name, regardless of case. Each
    // document counts with its own amount rounded to the cent (half away
    // from zero), as it stores and prints it, and the volumes are summed in
    // whole cents: a list of documents adds what they say.
    const QString centimos =
        QStringLiteral("CAST(%1 * 100 + (CASE WHEN %1 < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER)").arg(columna);
    // Cents by case-folded name. An amount of 0.125 enters as 12.5 + 0.5 = 13, and -0.125 as -13,
    // because the cast drops the fraction.
    QHash<QString, qint64> volumen;
    const QList<yearly::File> anos =
        inicio.year() <= fin.year() ? yearly::Existing(inicio.year(), fin.year()) : QList<yearly::File>();
    for (const yearly::File& f : anos) {
        db::Database base = db::Database::Open(f.path);
        for (const char* tipo : {"Ticket", "Fact", "Alb", "Reps"}) {
            if (!base.IsOpen()) break;
            db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Cliente, SUM(") + centimos +
                                                      QStringLiteral(") FROM Gral") + QLatin1String(tipo) + condicion +
                                                      QStringLiteral(" GROUP BY Cliente"),
                                                  params);
            // Groups from different tables and years add to the same key: 1000 cents for "Ana" in
            // one and 250 for "ANA" in another give 1250. Documents without a client name are left
            // out.
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
                if (!rs.FieldText(0).isEmpty()) volumen[rs.FieldText(0).toCaseFolded()] += rs.Field(1).toLongLong();
            rs.Close();
            // A query that fails adds nothing, and its error is cleared before the next table.
            db::Err::Clear();
        }
        base.Close();
        db::Err::Clear();
        // Unload has set Grid and lblMedia to null by then, so the method must not go on.
        if (!Cede()) return;   // the window was closed meanwhile
    }

    const Formato_Importe fmt(Numero_Moneda(), true);

    // Every client of the file in the chosen order; a name shared by several
    // records shows each of them, with the first record's code, and counts
    // once in the total.
    QList<QStringList> filas;
    // Also tells which names were already counted. If records 12 "Ana" and 30 "ANA" share 5000
    // cents, both rows show code 12 and 50.00, but the total grows by 50.00 once. Names in
    // documents that match no client record get no row and are not in the total.
    QHash<QString, QString> primerCodigo;
    qint64 total = 0;   // cents
    {
        db::Database maestro = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        const QString orden = cmbOrden->currentText() == QLatin1String("Nombre") ? QStringLiteral("Nombre")
                                                                                 : QStringLiteral("Codigo");
        // If the file does not open, the closed recordset skips the loop and leaves an empty list.
        db::Recordset rs = maestro.IsOpen()
                               ? maestro.OpenRecordset(QStringLiteral("SELECT Codigo, Nombre FROM Clientes ORDER BY ") + orden)
                               : db::Recordset();
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            if (rs.Field(1).isNull()) continue;
            const QString nombre = rs.FieldText(1);
            const QString clave = nombre.toCaseFolded();
            const qint64 v = volumen.value(clave, 0);
            if (!primerCodigo.contains(clave)) {
                primerCodigo.insert(clave, rs.FieldText(0));
                total += v;
            }
            // Covers clients without documents and those whose amounts cancel out.
            if (v == 0) continue;
            // Four texts for columns 1 to 4; the empty one falls in the column without width.
            filas.append({QString(), primerCodigo.value(clave), nombre, fmt(double(v) / 100)});
        }
        rs.Close();
        maestro.Close();
        db::Err::Clear();
    }
    Grid->SetRedraw(false);
    Grid->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) Grid->SetRowTexts(i + 1, filas[i], 1);
    Grid->SetRedraw(true);
    Grid->SetCol(1);
    lblMedia->setText(fmt(double(total) / 100));
}

void FrmVolVentasClis::Imprime_Informe() {
    // Calcula lets events run between years, so a click can arrive here halfway through.
    if (!IsLoaded() || Calculando()) return;
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    // Landscape is set before the report starts, and the orientation found here is put back
    // afterwards.
    const int orientacion = p.Orientation();
    p.SetOrientation(print::vbPRORLandscape);
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        Imprime_Criterios();
        Basico::Imprime_Grid(pagina, *Grid, titulo);
    });
    p.SetOrientation(orientacion);
}

void FrmVolVentasClis::Imprime_Criterios() {
    print::PrinterObject& p = print::Printer();
    const std::pair<const char*, QString> criterios[] = {{"Forma de pago: ", cmbPago->currentText()},
                                                         {"Fecha inicial: ", txtFechaIni->text()},
                                                         {"Fecha final: ", txtFechaFin->text()}};
    // CurrentY is read again for each criterion, so each one printed starts where the last left
    // off; empty ones take no line.
    for (const auto& [etiqueta, valor] : criterios)
        if (!valor.isEmpty()) Basico::Imprime_Etiqueta_Valor(QString::fromUtf8(etiqueta), valor, 1000, p.CurrentY());
    p.Print();
    p.Print();
}

void FrmVolVentasClis::Exporta_Informe() {
    // Same conditions as for printing: the grid must exist and not be in the middle of a
    // calculation.
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
