// The document locator's search: the statement of one yearly file, the walk
// over the years of the range (each file opened once), one grid row per
// document, the totals, and the layout of the eleven columns.

#include "flows/search/frmLoc.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "money/frmCierre2.h"
#include "parties/frmProvs.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/VbColor.h"
#include "common/MonedaActiva.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int kFrmLocColumnas = 11;
constexpr int kFrmLocAnchoDiseno = 11760;   // the window's designed inner width, twips
// Fields of the statement, by position.
enum FrmLocCampo { cNumero, cSerie, cFecha, cDNI, cCliente, cDto, cTotal1, cTotal2, cImporte, cPago, cFranquicia, cMObra };

// A number stored as text ("Dto"): its value when the whole text is one.
bool FrmLocNumero(const QString& texto, double& valor) {
    bool ok = false;
    valor = QString(texto).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

// The number typed in the number filter: as a whole number when it is one.
bool FrmLocNumeroFiltro(const QString& texto, QVariant& valor) {
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    if (d == std::floor(d) && std::fabs(d) < 9e15) valor = qint64(d);
    else valor = d;
    return true;
}

}  // namespace

// ------------------------------------------------------------------ the statement of a year

bool FrmLoc::Sentencia_Ano(const Filtros& f, QString& sql, QVariantList& params) {
    sql.clear();
    params.clear();
    // Only the eight kinds name tables: nothing else reaches the statement.
    if (!FrmUniversal::Tipo_Conocido(f.tipo)) return false;
    const QString gral = QStringLiteral("Gral") + f.tipo;
    sql = QStringLiteral("SELECT Numero, Serie, Fecha, DNI, Cliente, Dto, TotalMon1, TotalMon2, Importe, Pago, Franquicia");
    // The labour of each document, summed in the same statement through the
    // labour table's index: the yearly file is read once.
    if (f.desglose)
        sql += QStringLiteral(", (SELECT Sum(o.Total) FROM Obra%1 AS o WHERE o.Numero = %2.Numero AND o.Serie = "
                              "IIf(%2.Serie Is Null, '', %2.Serie)) AS MObra")
                   .arg(f.tipo, gral);
    // The date range through the date index: from the first day to the last, both whole.
    sql += QStringLiteral(" FROM ") + gral + QStringLiteral(" WHERE Fecha >= ? AND Fecha < ?");
    params << f.desde << f.hasta.addDays(1);
    if (f.serie != QLatin1String("Todas")) {
        sql += QStringLiteral(" AND Serie = ?");
        params << f.serie;
    }
    if (!f.numero.isEmpty()) {
        QVariant numero;
        if (!FrmLocNumeroFiltro(f.numero, numero)) return false;   // a number that is not one lists nothing
        sql += QStringLiteral(" AND (Numero = ? OR CProv = ?)");
        params << numero << f.numero;
    }
    if (!f.cliente.isEmpty()) {
        sql += QStringLiteral(" AND Cliente Like ?");
        params << QStringLiteral("*") + f.cliente + QStringLiteral("*");
    }
    if (!f.tecnico.isEmpty()) {
        sql += QStringLiteral(" AND Tecnico = ?");
        params << f.tecnico;
    }
    if (!f.estado.isEmpty()) {
        sql += QStringLiteral(" AND Estado = ?");
        params << f.estado;
    }
    if (f.pendientesPago) sql += QStringLiteral(" AND Pago <> '1'");
    if (!f.matricula.isEmpty()) {
        sql += QStringLiteral(" AND NSerie = ?");
        params << f.matricula;
    }
    if (f.pendientesFacturar) sql += QStringLiteral(" AND (Envio Is Null Or Envio = '')");
    sql += QStringLiteral(" ORDER BY Numero DESC");
    return true;
}

FrmLoc::Filtros FrmLoc::Filtros_Pantalla() const {
    Filtros f;
    f.tipo = Nombre_Form;
    int y = 0, m = 0, d = 0;
    if (Basico::ParseDate(txtFechaIni->text(), y, m, d)) f.desde = QDate(y, m, d);
    if (Basico::ParseDate(txtFechaFin->text(), y, m, d)) f.hasta = QDate(y, m, d);
    f.serie = cmbSerie->currentText();
    f.numero = txtNumero->text();
    f.cliente = cmbClientes->currentText();
    f.tecnico = cmbTecnico->currentText();
    f.estado = cmbEstado->currentText();
    f.matricula = txtMatricula->text();
    f.pendientesPago = chCobro->isChecked();
    f.pendientesFacturar = !chFactura->isHidden() && chFactura->isChecked();
    f.desglose = Check2->isChecked();
    f.moneda = Basico::Moneda_Activa == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
    return f;
}

// ------------------------------------------------------------------ amounts

QString FrmLoc::Formatos::Articulo(double v) const {
    return articulo ? monedas::Formatea(v, decArticulo) : QString();
}

QString FrmLoc::Formatos::Final(double v) const {
    return finales ? monedas::Formatea(v, decFinal) : QString();
}

// ------------------------------------------------------------------ the search

void FrmLoc::Localizar() {
    if (!IsLoaded()) return;
    // One at a time: a call while a search, a print or an export runs does nothing.
    if (boLocalizando || boOcupado) return;
    ui::WaitCursor espera;
    const int carga = carga_;
    auto vivo = [this, carga] { return IsLoaded() && carga == carga_; };
    boLocalizando = true;
    Command1->setText(pctDetener->text());
    Text1->setVisible(false);
    Label8->setVisible(false);
    Prepara_Columnas(false);

    // Dates that are not dates are shown as they are; nothing is listed then.
    const Filtros f = Filtros_Pantalla();
    for (QLineEdit* fecha : {txtFechaIni, txtFechaFin}) {
        int y, m, d;
        if (Basico::ParseDate(fecha->text(), y, m, d)) continue;
        ui::MsgBox(fecha->text(), ui::vbOKOnly, QStringLiteral("Garvendo"));
        if (!vivo()) return;
    }

    Grid->SetRows(1);
    Grid->SetRows(2);
    Grid->SetRow(1);
    Sumas sumas;
    // The currency decimals once per search (the formatters read money.jpg at every call).
    Formatos fmt;
    {
        Basico::Formato_Moneda(0);   // lets the currency window bring money.jpg up to date
        QString dec;
        fmt.articulo = monedas::Lee_Decimales(QStringLiteral("1"), false, dec);
        if (fmt.articulo) fmt.decArticulo = monedas::Decimales(dec);
        fmt.totalMon2 = f.moneda != QLatin1String("1");
        fmt.finales = monedas::Lee_Decimales(f.moneda, true, dec);
        if (fmt.finales) fmt.decFinal = monedas::Decimales(dec);
        db::Err::Clear();
    }

    QString sql;
    QVariantList params;
    const bool hayFechas = f.desde.isValid() && f.hasta.isValid();
    if (hayFechas && f.desde.year() <= f.hasta.year() && Sentencia_Ano(f, sql, params)) {
        QElapsedTimer pintado;
        pintado.start();
        Grid->SetRedraw(false);
        // Newest year first; a year without its file is skipped.
        for (const yearly::File& ano : yearly::Existing(f.hasta.year(), f.desde.year())) {
            if (!boLocalizando) break;
            if (db::IsUnavailable(ano.path)) {
                sumas.fuera.prepend(ano.year);
                continue;
            }
            db::Err::Clear();
            db::Database base = db::Database::Open(ano.path);
            db::Recordset rs = base.IsOpen() ? base.OpenRecordset(sql, params) : db::Recordset();
            // A year whose statement cannot run (an older or damaged file) adds nothing.
            const bool legible = rs.IsOpen() && db::Err::Description().trimmed().isEmpty();
            for (; legible && !rs.Eof() && boLocalizando; rs.MoveNext()) {
                // Unpaid only: the payment state is the first character of
                // Pago when it is a digit, "0" otherwise.
                if (f.pendientesPago) {
                    const QString pago = rs.FieldText(cPago);
                    if (!pago.isEmpty() && pago.at(0).isDigit() && pago.at(0) != QLatin1Char('0')) continue;
                }
                Escribe_Fila(rs, f.desglose, fmt, sumas);
                // The stop picture and the window act between two rows; the
                // list shows itself now and then.
                if (pintado.elapsed() > 250) {
                    Grid->SetRedraw(true);
                    pintado.restart();
                }
                QCoreApplication::processEvents();
                if (!vivo()) {
                    rs.Close();
                    base.Close();
                    db::Err::Clear();
                    return;   // the window was closed: nothing of it is touched
                }
                Grid->SetRedraw(false);
            }
            rs.Close();
            base.Close();
        }
        db::Err::Clear();
        Grid->SetRedraw(true);
    }

    Escribe_Totales(sumas, fmt);
    if (Grid->Rows() > 1) {
        Grid->SetRow(1);
        Grid->SetCol(10);
        Grid->SetColSel(1);
    }
    Command1->setText(pctLocalizar->text());
    boLocalizando = false;
    // A yearly file kept out of use at the start is said, not shown as a year
    // without documents.
    FrmCierre2::Avisa_Ficheros_No_Disponibles(
        sumas.fuera, QStringLiteral("La lista no muestra los documentos que guarda ni sus totales"));
}

void FrmLoc::Escribe_Fila(const db::Recordset& rs, bool desglose, const Formatos& fmt, Sumas& s) {
    // The document goes above the trailing empty row.
    const int fila = Grid->Rows() - 1;
    Grid->SetRows(fila + 2);
    const int fondo = iColor_Fila == 1 ? 0xFFFFFF : 0xE0E0E0;
    iColor_Fila = -iColor_Fila;

    QString numero = QString::number(rs.FieldLong(cNumero));
    const QString serie = rs.FieldText(cSerie);
    if (!serie.isEmpty()) numero += QLatin1Char('-') + serie;
    const QDate fecha = rs.Field(cFecha).toDate();
    const double total = rs.FieldDouble(fmt.totalMon2 ? cTotal2 : cTotal1);
    const double importe = rs.FieldDouble(cImporte);

    QString celdas[kFrmLocColumnas];
    celdas[1] = numero;
    celdas[2] = fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    celdas[3] = rs.FieldText(cDNI);
    celdas[4] = rs.FieldText(cCliente);
    double dto = 0;
    if (!rs.FieldIsNull(cDto) && FrmLocNumero(rs.FieldText(cDto), dto)) {
        celdas[5] = fmt.Articulo(dto);
        s.descuento += dto;
    }
    if (desglose) {
        const double obra = rs.FieldDouble(cMObra);
        celdas[6] = fmt.Final(importe - obra);
        celdas[7] = fmt.Final(obra);
        s.base += importe;
    } else {
        celdas[6] = fmt.Articulo(importe);
        s.base += Basico::Val(celdas[6]);
    }
    celdas[8] = fmt.Articulo(total - importe);
    s.impuestos += Basico::Val(celdas[8]);
    celdas[9] = fmt.Articulo(total);
    s.total += total;
    if (!rs.FieldIsNull(cFranquicia)) {
        const double franquicia = rs.FieldDouble(cFranquicia);
        celdas[10] = fmt.Articulo(franquicia);
        s.franquicia += franquicia;
    }
    Grid->SetRowTexts(fila, QStringList(celdas + 1, celdas + kFrmLocColumnas), 1, fondo);
}

void FrmLoc::Escribe_Totales(const Sumas& s, const Formatos& fmt) {
    const bool enteras = s.fuera.isEmpty();
    const QString noDisponible = QStringLiteral("No disponible");
    lblTotal->setText(enteras ? fmt.Articulo(s.total) : noDisponible);
    lblTotBase->setText(enteras ? fmt.Articulo(s.base) : noDisponible);
    lblTotImp->setText(enteras ? fmt.Articulo(s.impuestos) : noDisponible);
    Text1->setText(enteras ? fmt.Articulo(s.descuento) : noDisponible);
    lblTotalF->setText(enteras ? fmt.Articulo(s.franquicia) : noDisponible);
}

// ------------------------------------------------------------------ columns

// The franchise switch of the kind's layout for the series chosen, beside
// the program.
bool FrmLoc::Trabaja_Franquicia() const {
    QString fran = QStringLiteral("ConfImp") + Nombre_Form + cmbSerie->currentText().trimmed() + QStringLiteral(".ini");
    fran.replace(QStringLiteral("ini"), QStringLiteral("fran"));
    QStringList lineas;
    if (!files::IsSafeFileNamePart(fran) ||
        !files::ReadLines(files::FindExisting(files::Join(files::ProgramFolder(), fran)), lineas) || lineas.isEmpty())
        return false;
    return std::lround(Basico::Val(lineas.first().trimmed())) == 1;
}

void FrmLoc::Prepara_Columnas(bool primera) {
    if (primera) {
        // The window takes the main window's height and nine tenths of its width.
        auto* sub = qobject_cast<QMdiSubWindow*>(Frame());
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (area && area->viewport()->width() > 0 && area->viewport()->height() > 0) {
            const QSize marco = sub->size() - Widget()->size();
            const int ancho = ui::toTwips(area->viewport()->width() * 9 / 10 - marco.width());
            const int alto = ui::toTwips(area->viewport()->height() - marco.height());
            if (ancho > 0 && alto > 0) {
                SetSize(ancho, alto);
                QCoreApplication::processEvents();
                if (!IsLoaded()) return;
                factorAncho_ = double(ui::toTwips(Widget()->width())) / kFrmLocAnchoDiseno;
            }
        }
        Basico::Centra_Formulario(*this);
        Move(Left(), 0);
        static const int anchos[] = {300, 1000, 1100, 1400, 2500, -1, 1000, 1000, 1000, -1, 1000};
        for (int c = 0; c < kFrmLocColumnas; ++c)
            if (anchos[c] >= 0) Grid->SetColWidth(c, anchos[c]);
        Coloca_Paneles();
        Grid->SetRows(2);
        Grid->SetCols(kFrmLocColumnas);
        Grid->SetFixedRows(1);
        Grid->SetFixedCols(1);
        Grid->Clear();
        Grid->SetRow(0);
        for (int c = 0; c < kFrmLocColumnas; ++c) {
            Grid->SetCol(c);
            Grid->SetCellFontName(QStringLiteral("Verdana"));
            Grid->SetCellFontSize(10);
            Grid->SetCellFontBold(true);
        }
        const int libre = ui::toTwips(Widget()->width()) - ui::toTwips(Picture1->width());
        Picture1->move(ui::twips(std::max(0, libre / 2)), Picture1->y());
    }

    static const char* const cabeceras[] = {"", "Número", "Fecha", "NIF/CIF", "Cliente", "Dto"};
    for (int c = 1; c <= 5; ++c) Grid->SetTextMatrix(0, c, QString::fromUtf8(cabeceras[c]));
    // A purchase document's party is its supplier, named as its card names it.
    if (frmUniversal().EsCompra(Nombre_Form)) {
        Grid->SetTextMatrix(0, 3, FrmProvs::Rotulo_Nif());
        Grid->SetTextMatrix(0, 4, QStringLiteral("Proveedor"));
    }
    for (int c = 1; c <= 4; ++c) Grid->SetColAlignment(c, ui::flexAlignLeftCenter);
    for (int c = 5; c <= 10; ++c) Grid->SetColAlignment(c, ui::flexAlignRightTop);
    const bool desglose = Check2->isChecked();
    Grid->SetTextMatrix(0, 6, desglose ? QStringLiteral("Repuestos") : QStringLiteral("Base"));
    Grid->SetTextMatrix(0, 7, desglose ? QStringLiteral("M.Obra") : QString());
    Grid->SetColWidth(7, desglose ? 1000 : 0);
    Grid->SetTextMatrix(0, 8, QStringLiteral("Iva"));
    Grid->SetTextMatrix(0, 9, QStringLiteral("Total"));
    Grid->SetTextMatrix(0, 10, QStringLiteral("Franquicia"));
    const bool descuento = Check1->isChecked();
    Label8->setVisible(descuento);
    Text1->setVisible(descuento);
    Grid->SetColWidth(5, descuento ? 1000 : 0);
    const bool franquicia = Trabaja_Franquicia();
    Label10->setVisible(franquicia);
    lblTotalF->setVisible(franquicia);
    Grid->SetColWidth(10, franquicia ? 1000 : 0);
    if (Grid->Rows() > 1) {
        Grid->SetRow(1);
        Grid->SetColSel(1);
    }

    const double factor = primera ? factorAncho_ : 1.0;
    int resto = 0;
    for (int c = 0; c < kFrmLocColumnas; ++c) {
        int ancho = int(std::lround(Grid->ColWidth(c) * factor));
        if (c >= 6 && ancho > 1300) ancho = 1300;
        Grid->SetColWidth(c, ancho);
        if (c != 4) resto += ancho;
    }
    // The name column takes what the others leave (never less than its designed width).
    const int anchoGrid = ui::toTwips(Grid->width());
    Grid->SetColWidth(4, std::max(1500, anchoGrid - 300 - resto));
}

// The bottom panel against the window's bottom edge, the grid down to it.
void FrmLoc::Coloca_Paneles() {
    if (!IsLoaded() || !Grid || !Picture2) return;
    QWidget* top = Widget();
    const int interior = top->height();
    const int panel = Picture2->height();
    const int izquierda = Grid->x();
    Picture2->move(std::max(0, top->width() - Picture2->width() - ui::twips(300)), std::max(0, interior - panel));
    Grid->setGeometry(izquierda, Grid->y(), std::max(ui::twips(3000), top->width() - 3 * izquierda),
                      std::max(ui::twips(900), interior - panel - Grid->y()));
}
