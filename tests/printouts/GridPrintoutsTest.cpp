// The lists, locators and reports that print their grids: each window's
// grids filled with long texts, nine-digit amounts, codes and dates in every
// column, printed, and read back for texts over texts or off the page.
#include "printouts/PrintoutsFixture.h"

#include "common/Basico_Informes.h"

#include "catalogue/frmPeds.h"
#include "money/frmErrores.h"
#include "flows/search/frmHistVentas.h"
#include "flows/search/frmLoc.h"
#include "flows/search/frmMovArt.h"
#include "money/LocRecibos.h"
#include "money/frmArqueo.h"
#include "money/frmCierre2.h"
#include "money/frmDeudas.h"
#include "money/frmDiasCobro.h"
#include "money/frmLocMovs.h"
#include "reports/frmBen.h"
#include "reports/frmBenCoste.h"
#include "reports/frmDec347.h"
#include "reports/frmEst.h"
#include "reports/frmEstAp.h"
#include "reports/frmEstArts.h"
#include "reports/frmHoras.h"
#include "reports/frmInfImp.h"
#include "reports/frmInforme.h"
#include "reports/frmInv.h"
#include "reports/frmORsinFact.h"
#include "reports/frmReps.h"
#include "reports/frmRentVar.h"
#include "reports/frmVolVentasClis.h"
#include "usedvehicles/frmHistorialVehiculos.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "utilities/frmLocEMails.h"
#include "workshop/frmHistorialAp.h"
#include "workshop/frmHistorialRepu.h"
#include "workshop/frmLocAparatos.h"
#include "workshop/frmLocMObra.h"
#include "workshop/revisions/frmRevisiones.h"

#include <QLineEdit>
#include <QSet>
#include <QRegularExpression>
#include <QPushButton>

namespace {

// What a column of that head holds at its longest.
QString LongCell(const QString& head, int row) {
    // Heads are compared in lower case, so the words in the lists below must be lower case too.
    // They match anywhere in the head, and the first test that matches decides, so the order of
    // the tests matters.
    const QString h = head.toLower();
    // The words are UTF-8 literals, many with accents, so each is converted before it is compared.
    // One word found inside the head is enough.
    auto any = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (h.contains(QString::fromUtf8(w))) return true;
        return false;
    };
    // Heads such as "03/2024" are month columns. They hold none of the words below and would
    // otherwise be filled with a name instead of an amount. Being static, the pattern is compiled
    // once.
    static const QRegularExpression mes(QStringLiteral("^\\d\\d/\\d{4}$"));
    // One row in three holds a single digit, so short and long figures stand in the same column:
    // rows 1 and 2 get the long amount, row 3 gets "7".
    if (mes.match(h).hasMatch()) return row % 3 == 0 ? QStringLiteral("7") : largo::Importe();
    // Dates are tested before amounts because heads can hold words of both: "Fecha cobro" contains
    // "cobr" and would otherwise get an amount.
    if (any({"fecha", "vto", "vencim", "día", "dia "})) return largo::Fecha();
    // A document's number is a whole number.
    if (any({"número", "nº", "num."}) && !any({"import", "total"})) return QStringLiteral("123456789");
    // A number head that also names an import or a total skips the test above and lands here: "Nº
    // total" gets an amount, "Nº recibo" the nine-digit number.
    if (any({"import", "total", "base", "precio", "saldo", "pvp", "cuota", "iva", "coste", "benef", "cant",
             "uds", "unid", "stock", "debe", "haber", "deuda", "cobr", "pag", "dto", "hora", "km", "valor", "neto",
             "pend", "%", "€", "ventas", "compras", "margen", "efectivo", "recargo", "ret", "entreg",
             "enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
             "octubre", "noviembre", "diciembre", "existencias", "mínimo", "minimo", "número", "num", "nº"}))
        return row % 3 == 0 ? QStringLiteral("7") : largo::Importe();
    // Reached only when no amount word matched, so "Código" gets a code but "Código IVA" has
    // already become an amount.
    if (any({"código", "codigo", "cód", "cod.", "matr", "cif", "dni", "nif", "tfno", "teléf", "telef",
             "serie", "ref", "bastidor", "chasis"}))
        return largo::Codigo();
    // Every other head, an empty one included, gets a long name, usually the hardest text to fit.
    return largo::Nombre();
}

// Fills every grid of the window with rows of long data, heads kept.
void FillGrids(ui::Form& form, int rows) {
    // findChildren searches the whole tree of widgets, so grids nested in tabs or frames are
    // filled too.
    for (ui::Grid* g : form.Widget()->findChildren<ui::Grid*>()) {
        // A grid with fewer than two columns keeps what it has. GridTexts starts at column 1, so
        // it expects nothing from such a grid either.
        if (g->Cols() < 2) continue;
        // Row 0 is kept even when the grid declares no fixed rows, because LongCell chooses each
        // value by the head read from there.
        const int fixed = std::max(1, g->FixedRows());
        // The row count is set outright, so rows left by an earlier search or calculation are
        // overwritten or dropped. One fixed row and 45 of data make 46.
        g->SetRows(fixed + rows);
        for (int r = fixed; r < fixed + rows; ++r)
            for (int c = 0; c < g->Cols(); ++c) g->SetTextMatrix(r, c, LongCell(g->TextMatrix(0, c), r));
    }
}

// The texts of words the window's grids hold, heads left out.
QStringList GridTexts(ui::Form& form) {
    // The same value is repeated down many rows. The set lets each text into the list once, while
    // the list keeps the order in which they were met.
    QSet<QString> seen;
    QStringList out;
    for (ui::Grid* g : form.Widget()->findChildren<ui::Grid*>())
        for (int r = std::max(1, g->FixedRows()); r < g->Rows(); ++r)
            for (int c = 1; c < g->Cols(); ++c) {
                // Column 0 is filled by FillGrids but not listed here, so its texts are not among
                // those the printout is compared with.
                const QString t = g->TextMatrix(r, c);
                // Figures and empty cells are left out, so only texts that are not numbers are
                // handed to the printing check.
                if (!t.isEmpty() && !Basico::EsNumero(t) && !seen.contains(t)) {
                    seen.insert(t);
                    out << t;
                }
            }
    return out;
}

// One window to print. The test calls forma, shows the window, runs prepara if there is one, fills
// the grids and then calls imprime. A prepara run after the fill could replace the long data and
// the heads it was chosen by.
struct GridPrintout {
    const char* nombre;
    // Returns a reference to a window it does not own. The lambdas spell out the return type
    // because a deduced one would be by value.
    std::function<ui::Form&()> forma;
    std::function<void(ui::Form&)> imprime;
    // What the window does before it lists (its search on the empty files
    // gives the grid its columns and heads).
    std::function<void(ui::Form&)> prepara = {};
};

// Wraps a member function without arguments as a step for the table. F is deduced from the
// pointer, and the cast is not checked at run time, so the window returned by forma must really be
// an F.
template <class F>
std::function<void(ui::Form&)> Call(void (F::*m)()) {
    return [m](ui::Form& f) { (static_cast<F&>(f).*m)(); };
}

// A report's computation as its compute button runs it, without the checks.
struct InformeAbierto : FrmInforme {
    using FrmInforme::Ejecuta_Calculo;
};
// Only for windows derived from FrmInforme, since the cast is unchecked. The using declaration in
// InformeAbierto lets the pointer be taken here, yet the pointer still belongs to FrmInforme, so
// it applies to windows that are not an InformeAbierto.
std::function<void(ui::Form&)> Calcula() {
    return [](ui::Form& f) {
        auto& informe = static_cast<FrmInforme&>(f);
        // The period is the whole current year: run in 2025, it goes from 01/01/2025 to
        // 31/12/2025.
        const int ano = QDate::currentDate().year();
        // Either date box may be absent from a report, so each is checked before it is set.
        if (informe.txtFechaIni) informe.txtFechaIni->setText(QStringLiteral("01/01/%1").arg(ano));
        if (informe.txtFechaFin) informe.txtFechaFin->setText(QStringLiteral("31/12/%1").arg(ano));
        (informe.*(&InformeAbierto::Ejecuta_Calculo))(false);
    };
}

// Keeps only the pointer to the button's name, so pass a literal or something else that outlives
// the table.
std::function<void(ui::Form&)> Click(const char* button) {
    return [button](ui::Form& f) {
        auto* b = f.Ctl<QPushButton>(QString::fromUtf8(button));
        // A missing button fails the test by name and leaves only this lambda, before the null
        // pointer is used. The loop then goes on.
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
}

// Built on the first call and kept. The table holds only functions, so no window is touched until
// the test calls its forma.
const std::vector<GridPrintout>& GridPrintouts() {
    static const std::vector<GridPrintout> all = {
        {"Movimientos de caja", [] () -> ui::Form& {
             // Windows that need entering are entered inside forma, before the test shows them.
             // The accessor is called again for the return, which relies on it giving the same
             // window.
             frmLocMovs().Entrar();
             return frmLocMovs();
         }, Call(&FrmLocMovs::Imprime_Movimientos), Call(&FrmLocMovs::Busca_Movimientos)},
        {"Recibos", [] () -> ui::Form& { return frmLocRecs(); }, Call(&FrmLocRecs::Imprime_Listado)},
        {"Recibos anteriores", [] () -> ui::Form& { return frmLocRecsAnt(); }, Call(&FrmLocRecsAnt::Imprime_Listado)},
        {"Arqueo", [] () -> ui::Form& {
             frmArqueo().Entrar();
             return frmArqueo();
         }, Call(&FrmArqueo::Imprime_Saldos)},
        {"Calendario de cobros", [] () -> ui::Form& {
             frmDiasCobro().Entrar(1);
             return frmDiasCobro();
         }, Call(&FrmDiasCobro::Imprime_Calendario)},
        {"Cierre del día", [] () -> ui::Form& { return frmCierre2(); }, Click("Command26")},
        {"Deudas", [] () -> ui::Form& {
             // With no prepara, the heads LongCell reads are those the grid has after Entrar and
             // Show.
             frmDeudas().Entrar(1);
             return frmDeudas();
         }, Call(&FrmDeudas::Imprime)},
        {"Movimientos de un artículo", [] () -> ui::Form& {
             frmMovArt().Entrar();
             return frmMovArt();
         }, Call(&FrmMovArt::Imprime_Movimientos), Call(&FrmMovArt::Busca_Movimientos)},
        {"Localizador de documentos", [] () -> ui::Form& {
             frmLoc().Abre("Fact", 1, "Factura", "Localizar Facturas");
             return frmLoc();
         }, Call(&FrmLoc::Imprime)},
        {"Historial de precios", [] () -> ui::Form& { return frmHistVentas(); }, Call(&FrmHistVentas::Imprime_Historial)},
        {"Mano de obra", [] () -> ui::Form& { return frmLocMObra(); }, Call(&FrmLocMObra::Imprime_Lista)},
        {"Vehículos de clientes", [] () -> ui::Form& { return frmLocAparatos(); }, Call(&FrmLocAparatos::Imprime_Vehiculos), Call(&FrmLocAparatos::Localizar)},
        {"Historial de reparaciones", [] () -> ui::Form& { return frmHistorialAp(); }, Click("Command26")},
        {"Historial de recambios", [] () -> ui::Form& { return frmHistorialRepu(); }, Click("Command26")},
        {"Revisiones", [] () -> ui::Form& {
             frmRevisiones().Entrar();
             return frmRevisiones();
         }, Call(&FrmRevisiones::Imprime_Lista), Call(&FrmRevisiones::Busca_Revisiones)},
        {"Historial de vehículos de ocasión", [] () -> ui::Form& { return frmHistorialVehiculos(); },
         Call(&FrmHistorialVehiculos::Imprime_Historial), Call(&FrmHistorialVehiculos::Localizar)},
        {"Vehículos de ocasión", [] () -> ui::Form& { return frmLocVehiculos(); }, Call(&FrmLocVehiculos::Imprime_Listado), Call(&FrmLocVehiculos::Localizar)},
        {"Valoración de existencias", [] () -> ui::Form& { return frmInv(); }, Call(&FrmInv::Imprime_Inventario), Call(&FrmInv::Actualiza_Inventario)},
        {"Estadística de artículos", [] () -> ui::Form& { return frmEstArts(); }, Call(&FrmEstArts::Imprime_Informe), Calcula()},
        {"Beneficios", [] () -> ui::Form& {
             // For the reports, Calcula runs first to give the grid its columns and heads.
             // FillGrids then replaces the computed rows with long data.
             frmBen().Entrar();
             return frmBen();
         }, Call(&FrmBen::Imprime_Informe), Calcula()},
        {"Rentabilidad", [] () -> ui::Form& { return frmRentVar(); }, Call(&FrmRentVar::Imprime_Informe), Calcula()},
        {"Estadística de vehículos", [] () -> ui::Form& {
             frmEstAp().Entrar();
             return frmEstAp();
         }, Call(&FrmEstAp::Imprime_Informe), Calcula()},
        {"Horas de mano de obra", [] () -> ui::Form& {
             frmHoras().Entrar(false);
             return frmHoras();
         }, Call(&FrmHoras::Imprime_Informe), Calcula()},
        {"Volumen de ventas", [] () -> ui::Form& {
             frmVolVentasClis().Entrar();
             return frmVolVentasClis();
         }, Call(&FrmVolVentasClis::Imprime_Informe), Calcula()},
        {"Informe de impuestos", [] () -> ui::Form& { return frmInfImp(); }, Call(&FrmInfImp::Imprime_Informe), Calcula()},
        {"Declaración de terceros", [] () -> ui::Form& {
             frmDec347().Entrar();
             return frmDec347();
         }, Call(&FrmDec347::Imprime_Informe), Calcula()},
        {"Estadística de documentos", [] () -> ui::Form& { return frmEst(); }, Call(&FrmEst::Imprime_Informe), Calcula()},
        {"Órdenes sin facturar", [] () -> ui::Form& {
             frmORsinFact().Entrar();
             return frmORsinFact();
         }, Call(&FrmORsinFact::Imprime_Informe), Calcula()},
        {"Beneficio por coste", [] () -> ui::Form& {
             frmBenCoste().Entrar();
             return frmBenCoste();
         }, Call(&FrmBenCoste::Imprime_Informe), Calcula()},
        {"Reparaciones realizadas", [] () -> ui::Form& {
             frmReps().Entrar();
             return frmReps();
         }, Call(&FrmReps::Imprime_Informe), Calcula()},
        {"Artículos bajo mínimo", [] () -> ui::Form& {
             frmPeds().Entrar(true);
             return frmPeds();
         }, Call(&FrmPeds::Imprime_Lista)},
        {"Errores de la remesa", [] () -> ui::Form& {
             // The number in each line keeps the 80 messages distinct even though the name is the
             // same kind of long text. Lista is set here so that it is ready before the window is
             // shown.
             QStringList errores;
             for (int i = 1; i <= 80; ++i)
                 errores << QStringLiteral("Recibo %1 de %2: la cuenta bancaria no es válida").arg(i).arg(largo::Nombre());
             frmErrores().Lista = errores.join(QStringLiteral("\r\n"));
             return frmErrores();
         }, Call(&FrmErrores::Imprime)},
        {"Correos enviados", [] () -> ui::Form& { return frmLocEMails(); }, Click("Command26")},
    };
    return all;
}

}  // namespace

// Adds nothing to Impresos. TEST_F takes the suite's name from the class, so these printouts are
// reported under their own name.
class GridPrintoutsTest : public Impresos {};

TEST_F(GridPrintoutsTest, EveryGridPrintoutKeepsItsTextsApartAndOnThePage) {
    // Defects of every window are gathered and checked once at the end, so one bad printout does
    // not hide those after it.
    QStringList all;
    for (const GridPrintout& p : GridPrintouts()) {
        ui::Form& f = p.forma();
        // Called before Show and the load check, so the continue below cannot skip it.
        Cierra_Despues(f);
        f.Show();
        // A window may decline to open. That counts as a defect, and the remaining windows are
        // still printed.
        if (!f.IsLoaded()) {
            all << QString::fromUtf8(p.nombre) + ": la ventana no se abrió";
            continue;
        }
        if (p.prepara) p.prepara(f);
        // Drops the messages left from opening and searching before the printing starts. The call
        // at the end of the loop does the same for the next window.
        ui::Dialogs::ClearShown();
        FillGrids(f, 45);
        // GridTexts is evaluated before Imprime_Listado starts, so the expected texts are those of
        // the filled grid even if printing changes or closes the window.
        all << Imprime_Listado(QString::fromUtf8(p.nombre), [&] { p.imprime(f); }, GridTexts(f));
        // Printing may already have closed the window, so it is closed only if still loaded.
        if (f.IsLoaded()) f.Close();
        ui::Dialogs::ClearShown();
    }
    EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
}
