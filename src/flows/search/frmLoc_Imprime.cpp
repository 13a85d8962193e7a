// The document locator's list on paper and out of the program: the report
// (title, filters, the grid as a paged table, the totals) and the export to
// a workbook or to comma-separated text.

#include "flows/search/frmLoc.h"
#include "flows/search/Impresora.h"

#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/frmFileOpen.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/print/Eleccion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Holds the window's other actions back while a print or an export runs.
class FrmLocOcupado {
public:
    explicit FrmLocOcupado(bool& flag) : flag_(flag) { flag_ = true; }
    ~FrmLocOcupado() { flag_ = false; }
    FrmLocOcupado(const FrmLocOcupado&) = delete;
    FrmLocOcupado& operator=(const FrmLocOcupado&) = delete;

private:
    bool& flag_;
};

// A label in bold at x and its value in regular type right after it, on one line.
void FrmLocEtiquetaValor(const QString& etiqueta, const QString& valor, double x, double anchoEtiqueta) {
    print::PrinterObject& p = print::Printer();
    const double y = p.CurrentY();
    p.SetFontBold(true);
    p.SetCurrentX(x);
    p.Print(etiqueta);
    p.SetCurrentY(y);
    p.SetFontBold(false);
    p.SetCurrentX(x + anchoEtiqueta);
    p.Print(valor);
}

// A total, right-aligned to 400 twips before the printable width's edge.
void FrmLocTotal(const QString& texto) {
    print::PrinterObject& p = print::Printer();
    p.SetCurrentX(p.ScaleWidth() - 400 - p.TextWidth(texto));
    p.Print(texto);
}

}  // namespace

// ------------------------------------------------------------------ print

void busquedas::Fija_Impresora() { print::Fija_Impresora(); }

void FrmLoc::Imprime() {
    if (!IsLoaded() || boLocalizando || boOcupado) return;
    print::Printer().SetScaleMode(print::vbTwips);
    if (Check1->isChecked()) Imprime_Lista_Dto();
    else Imprime_Lista();
}

void FrmLoc::Imprime_Lista() { Imprime_Informe(false); }

void FrmLoc::Imprime_Lista_Dto() { Imprime_Informe(true); }

void FrmLoc::Imprime_Informe(bool conDescuento) {
    FrmLocOcupado ocupado(boOcupado);
    const int fila = Grid->Row();
    const int carga = carga_;
    busquedas::Fija_Impresora();
    if (!IsLoaded() || carga != carga_) return;
    print::PrinterObject& p = print::Printer();
    p.SetScaleMode(print::vbTwips);
    // Title, the filters, and the grid as a table that breaks pages.
    Basico::Imprime_Grid_Titulado(*Grid, Caption(), [this] { Imprime_Filtros(); });
    if (!IsLoaded() || carga != carga_) {
        p.EndDoc();
        return;
    }
    if (fila > 0 && fila < Grid->Rows()) Grid->SetRow(fila);
    Selecciona_Fila_Actual();

    p.Print();
    p.SetFontBold(true);
    FrmLocTotal(QStringLiteral("Total Base: ") + lblTotBase->text());
    if (conDescuento) FrmLocTotal(QStringLiteral("Total Dto: ") + Text1->text());
    FrmLocTotal(QStringLiteral("Total Impuestos: ") + lblTotImp->text());
    FrmLocTotal(QStringLiteral("Total: ") + lblTotal->text());
    if (!p.EndDoc() && !p.ErrorText().isEmpty())
        ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
}

void FrmLoc::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    p.SetFontBold(true);
    if (!txtNumero->text().isEmpty())
        FrmLocEtiquetaValor(QStringLiteral("Número: "), txtNumero->text(), 1000, p.TextWidth(QStringLiteral("Número: ")));
    p.Print();
    const double y = p.CurrentY();
    FrmLocEtiquetaValor(QStringLiteral("Fecha Inicial: "), txtFechaIni->text(), 1000,
                        p.TextWidth(QStringLiteral("Fecha Inicial: ")));
    p.SetCurrentY(y);
    p.SetFontBold(true);
    FrmLocEtiquetaValor(QStringLiteral("Fecha Final: "), txtFechaFin->text(), 6000,
                        p.TextWidth(QStringLiteral("Fecha Final: ")));
    p.Print();
    if (!cmbClientes->currentText().isEmpty()) {
        p.SetFontBold(true);
        FrmLocEtiquetaValor(Label5->text(), cmbClientes->currentText(), 1000,
                            p.TextWidth(Label5->text() + QStringLiteral(" ")));
    }
    p.Print();
    p.Print();
    p.SetFontBold(false);
}

// ------------------------------------------------------------------ export

void FrmLoc::Exporta_Lista() {
    if (!IsLoaded() || boLocalizando || boOcupado) return;
    FrmLocOcupado ocupado(boOcupado);
    if (Basico::Exporta_Excel(*Grid)) return;
    ui::MsgBox(QStringLiteral("No se detecta instalado Excel, por lo que se procede a exportar en formato de texto "
                              "separado por comas."),
               ui::vbExclamation, QStringLiteral("Atención"));
    const QString fichero = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
    // A cancelled choice writes nothing.
    if (!fichero.isEmpty() && IsLoaded()) Basico::Exporta_Texto(QString(), *Grid, fichero);
}
