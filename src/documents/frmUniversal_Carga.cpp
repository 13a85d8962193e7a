// The document window's load and first activation, the lists it fills, and
// the routines that clear it for another document.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/ValoresDefecto.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmImpuestos.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>


namespace {

QString CargaVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Replaces the items of a combo at once (tens of thousands of codes or
// names). The box is left empty.
void CargaLista(QComboBox* combo, const QStringList& items) { Basico::Carga_Lista(combo, items); }

// The window fills the main window's inner area; never smaller than the
// design of its rows and totals panel.
QSize CargaTamano() {
    int w = 0, h = 0;
    if (QMdiArea* area = ui::MdiArea()) {
        // The inner area less the child window's own frame and title bar.
        const QStyle* st = area->style();
        const int marco = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, area);
        const int titulo = st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area);
        w = ui::toTwips(area->viewport()->width() - 2 * marco);
        h = ui::toTwips(area->viewport()->height() - titulo - 2 * marco);
    }
    return {std::max(w, 15000), std::max(h, 8400)};
}

}  // namespace

// ------------------------------------------------------------------ load

void FrmUniversal::Load() {
    ui::WaitCursor espera;
    cerrando_ = false;
    boVarios_Ivas = true;
    const QSize tamano = CargaTamano();
    SetSize(tamano.width(), tamano.height());

    // The technicians, for the breakdown sheet and the labour lines.
    Basico::Nombres_Tecnicos = {QString()};
    Basico::Num_Tecnicos = 0;
    {
        db::Database base = db::Database::Open(CargaVentas());
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(QStringLiteral("Select Nombre From Vendedores order by Nombre"));
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                const QVariant v = rs.Field(0);
                Basico::Nombres_Tecnicos.append(v.isNull() ? QString() : v.toString());
                ++Basico::Num_Tecnicos;
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
    }

    boActivado = false;
    boActuaSerie = false;
    frmTicket().boImprimir = true;
    Label18->setText(QStringLiteral("&") + Basico::Nombres_Impuesto.value(1));
    Label15->setText(QStringLiteral("&") + Basico::Nombres_Impuesto.value(2));
    Rellena_Clientes();
    Rellena_Articulos();
    Rellena_Tasas();
    Ajusta_Controles();
    Basico::Centra_Formulario(*this);
    Visualiza_Finales();
    Limpia_Documento();

    // Kind-dependent controls.
    const bool compra = EsCompra(Nombre_Form);
    if (Nombre_Form == QLatin1String("ACompra") || Nombre_Form == QLatin1String("Compras") ||
        Nombre_Form == QLatin1String("Peds")) {
        for (QWidget* w : {static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command1),
                           static_cast<QWidget*>(Command3), static_cast<QWidget*>(lblMObra),
                           static_cast<QWidget*>(command2)})
            frmu::SetVisible(w, false);
        Label3->setText(QStringLiteral("&Proveedor:"));
    } else if (Nombre_Form == QLatin1String("Ticket")) {
        for (QWidget* w : {static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command3),
                           static_cast<QWidget*>(lblMObra), static_cast<QWidget*>(command2)})
            frmu::SetVisible(w, false);
    }
    static const QStringList conCobro = {QStringLiteral("Alb"), QStringLiteral("Fact"), QStringLiteral("Reps"),
                                         QStringLiteral("ACompra"), QStringLiteral("Compras")};
    const bool cobro = conCobro.contains(Nombre_Form);
    Command11->setVisible(cobro);
    chCobro->setText(compra ? QStringLiteral("Pagado") : QStringLiteral("Cobrado"));
    chCobro->setVisible(cobro);

    Rellena_Series();
    boEntra_Muestra = false;
}

void FrmUniversal::Activate() {
    if (boActivado) return;
    if (Nombre_Form == QLatin1String("Compras") || Nombre_Form == QLatin1String("ACompra")) {
        lblCProv->show();
        txtCProv->show();
    }
    if (Nombre_Form == QLatin1String("Ticket")) {
        // A ticket has no remarks row: its buttons move up to it.
        const int arriba = frmu::Top(txtObservaciones);
        for (QWidget* w : {static_cast<QWidget*>(Command7), static_cast<QWidget*>(cmdOK),
                           static_cast<QWidget*>(Command26), static_cast<QWidget*>(command2)})
            frmu::SetTop(w, arriba);
        frmu::SetHeight(Picture2, frmu::Height(Picture2) - (frmu::Top(butRestaurar) - arriba));
        frmu::SetTop(butRestaurar, arriba);
        frmu::SetTop(butEliminar, arriba);
        // The labels button stays in the row, as high as the row's buttons.
        frmu::SetTop(Command12, arriba);
        frmu::SetHeight(Command12, frmu::Height(butRestaurar));
    }
    // The panel docks at the bottom, right-aligned with the grid.
    const QSize interior(ui::toTwips(Widget()->width()), ui::toTwips(Widget()->height()));
    frmu::SetTop(Picture2, interior.height() - frmu::Height(Picture2));
    frmu::SetLeft(Picture2, frmu::Left(Grid_) + frmu::Width(Grid_) - frmu::Width(Picture2));
    frmu::SetHeight(Grid_, frmu::Top(Picture2) - frmu::Top(Grid_));

    boActivado = true;
    boActuaSerie = true;
    Basico::Carga_Impuestos(Serie(), Corrector);
    Lee_Disposicion_Serie();
    Visualiza_Finales();
    Muestra();
    Muestra_Rotulo();
    QApplication::processEvents();
    if (!IsLoaded()) return;
    if (Muestra_Datos_Averia_Primero() && !Mostrando && !frmFactSer().boAgrupando && !frmIFacSer().boImprimiendo &&
        !ImpideMostrarAveria) {
        Ventana_Averia(true);
        if (cmbCodigo_) cmbCodigo_->setFocus();
    }
    boActivado = true;
}

// ------------------------------------------------------------------ lists

void FrmUniversal::Rellena_Series() {
    cmbSerie->clear();
    int defecto = -1;
    db::Database base = db::Database::Open(CargaVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant s = rs.Field(0);
            cmbSerie->addItem(s.isNull() ? QString() : s.toString());
            if (rs.Field(1).toDouble() == 1) defecto = cmbSerie->count() - 1;
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    // Without a default row nothing is selected: the series is "".
    cmbSerie->setCurrentIndex(-1);
    if (defecto >= 0) Selecciona_Serie(defecto);
    if (cmbSerie->count() < 2) cmbSerie->hide();
    Basico::Carga_Impuestos(Serie(), Corrector);
    Visualiza_Finales();
}

// The party list: the suppliers on purchase kinds, the clients otherwise.
// Clearing the list empties the party box: a caller that keeps its text
// writes it back.
void FrmUniversal::Rellena_Clientes() {
    QComboBox* party = cmbClientes();
    if (!party) return;
    const bool compra = EsCompra(Nombre_Form);
    // Emptied now; the thousands of names are read when the box is first used.
    CargaLista(party, {});
    Basico::Carga_Lista_Al_Usarla(party, [compra] {
        return Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                      compra ? QStringLiteral("Select Distinct Proveedor From Proveedores Order by Proveedor")
                                             : QStringLiteral("Select Distinct Nombre From Clientes Order by Nombre"));
    });
}

// The code and concept lists of the entry row: both boxes are empty
// afterwards, and each list (every article) is read when its box is first
// used.
void FrmUniversal::Rellena_Articulos() {
    QComboBox* code = cmbCodigo();
    if (!code || !cmbConcepto) return;
    CargaLista(cmbConcepto, {});
    CargaLista(code, {});
    Basico::Carga_Lista_Al_Usarla(cmbConcepto, [] {
        return Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                      QStringLiteral("Select Distinct Concepto From Arts order by Concepto"));
    });
    Basico::Carga_Lista_Al_Usarla(code, [] {
        return Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"), QStringLiteral("Select CBarras From Arts order by CBarras"));
    });
}

void FrmUniversal::Rellena_Tasas() {
    if (!boVarios_Ivas || !cmbTasa) return;
    Label27->setText(frmImpuestos().Devuelve_Nombre_Impuesto1());
    cmbTasa->clear();
    db::Database base = db::Database::Open(CargaVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp"));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull()) cmbTasa->addItem(Basico::Numero_SQL(v.toDouble()));
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    const QString defecto = Basico::Numero_SQL(frmImpuestos().Devuelve_Tasa_Defecto());
    const int i = cmbTasa->findText(defecto);
    if (i >= 0) cmbTasa->setCurrentIndex(i);
}

// ------------------------------------------------------------------ window state

void FrmUniversal::Muestra_Rotulo() {
    frmu::Pon(Picture7, frmu::Left(Grid_), frmu::Top(Picture2), frmu::Left(Picture2) - 2 * frmu::Left(Grid_), frmu::Height(Picture2));
    QFont f = Label28->font();
    f.setPointSize(14);
    Label28->setFont(f);
    frmu::Pon(Label28, 40, frmu::Top(lblUds) - 320, frmu::Width(Picture7) - 80 - frmu::Left(Grid_), 480);
    Rotulo_Tipo();
    Picture7->show();
}

// The banner names the kind on screen, in its colour: after the first
// activation, and again whenever a document is shown (a ticket passed on
// to an invoice is an invoice from then on).
void FrmUniversal::Rotulo_Tipo() {
    if (!Label28) return;
    struct Rotulo {
        const char* tipo;
        const char* caption;
        int color;
    };
    // Delivery notes in a yellow of their own: the pale one is the focused box's.
    static const Rotulo rotulos[] = {
        {"Pres", "Presupuesto", 0xFFFFFF},    {"Reps", "Reparación", 0xFF8080},
        {"Alb", "Albarán venta", 0xC0FFFF},   {"Fact", "Factura venta", 0xFF},
        {"Ticket", "Ticket", 0x80FF},         {"Peds", "Pedido", 0xFFFFFF},
        {"ACompra", "Albarán compra", 0xC0FFFF}, {"Compras", "Factura compra", 0xFF},
    };
    for (const Rotulo& r : rotulos) {
        if (Nombre_Form != QLatin1String(r.tipo)) continue;
        colorRotulo_ = r.color;
        frmu::PonFondo(Label28, r.color);
        Label28->setText(QString::fromUtf8(r.caption));
    }
}

void FrmUniversal::Colorea_Ventana() {
    constexpr int kFondo = 0xFFC0C0;
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(lblCProv),
                       static_cast<QWidget*>(Picture2), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(Label24), static_cast<QWidget*>(chCobro), Widget()})
        frmu::PonFondo(w, kFondo);
    // The banner's frame takes the window's colour; its label keeps the kind's.
    frmu::PonFondo(Picture7, kFondo);
}

void FrmUniversal::Actualiza_Cobrado() {
    if (!chCobro) return;
    if (Basico::Num_Vencimientos > 0 || Basico::Num_Cobros > 0) {
        const float total = float(Basico::Val(txtTotal->text()));
        chCobro->setChecked(!(total > float(Basico::Suma_Importes())));
        chCobro->setEnabled(false);
    } else {
        chCobro->setEnabled(true);
    }
}

void FrmUniversal::Limpia_Documento() {
    boRecalcula = false;
    iFila_Editada = -1;
    boClick_Grid = false;
    Nombre.clear();
    DNI.clear();
    FacturarA.clear();
    Calle.clear();
    Poblacion.clear();
    Provincia.clear();
    CPostal.clear();
    Limpia_Linea();
    Grid_->Clear();
    Grid_->SetRows(1);
    Grid_->SetCol(Grid_->Cols() - 1);
    Grid_->SetColSel(1);
    NSerie.clear();
    Tipo.clear();
    marca.clear();
    Modelo.clear();
    Descripcion.clear();
    boRecalcula = true;
}

void FrmUniversal::Foco_Cliente() {
    if (txtCodCli && !txtCodCli->isHidden())
        txtCodCli->setFocus();
    else if (cmbClientes_)
        cmbClientes_->setFocus();
}
