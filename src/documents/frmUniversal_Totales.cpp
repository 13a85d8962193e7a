// The entry row's clearing, the totals panel and the labour lines of the
// document on screen.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Formato.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/ui/Grid.h"
#include "settings/frmImpuestos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>

void FrmUniversal::Limpia_Linea() {
    Widget();
    if (!IsLoaded()) return;
    boRecalcula = false;
    for (QWidget* w : {static_cast<QWidget*>(cmbCodigo_), static_cast<QWidget*>(cmbConcepto),
                       static_cast<QWidget*>(txtPrecio), static_cast<QWidget*>(txtDto),
                       static_cast<QWidget*>(txtTotal_Linea), static_cast<QWidget*>(txtSerie)})
        frmu::PonTexto(w, QString());
    frmu::PonTexto(txtUds, QStringLiteral("1"));
    frmu::PonTexto(cmbTasa, Basico::Numero_SQL(frmImpuestos().Devuelve_Tasa_Defecto()));
    if (Grid_ && Picture2) Posicion_Grid();
    boRecalcula = true;
}

void FrmUniversal::Actualiza_Final() {
    ui::Grid* grid = Grid();
    if (!grid) return;
    const frmu::Formato formato;
    // Sums in double; the rate of a line is its column 8, of a labour line its Tasa.
    double suma = 0, unidades = 0;
    QMap<double, double> porTasa;
    for (int r = 0; r < grid->Rows() - 1; ++r) {
        const double importe = Basico::Val(grid->TextMatrix(r, 6));
        suma += importe;
        unidades += Basico::Val(grid->TextMatrix(r, 3));
        porTasa[Basico::Val(grid->TextMatrix(r, 8))] += importe;
    }
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i) {
        const Basico::Linea_Obra& l = Basico::Lineas_Obra[i];
        suma += l.Total;
        porTasa[Basico::Val(l.Tasa)] += l.Total;
    }
    const double iva = Basico::Val(txtPorcIva->text());
    const double rec = Basico::Val(txtPorcRec->text());
    const double ret = Basico::Val(txtPorcRet->text());
    const bool varias = porTasa.size() > 1;
    double base = suma, impIva = 0;
    if (Nombre_Form == QLatin1String("Ticket")) {
        // Ticket prices carry the tax: the base is taken out of them.
        if (varias) {
            base = 0;
            for (auto it = porTasa.cbegin(); it != porTasa.cend(); ++it) base += it.value() / (1 + it.key() * 0.01);
        } else {
            base = suma / (1 + iva * 0.01);
        }
        impIva = suma - base;
    } else if (varias) {
        for (auto it = porTasa.cbegin(); it != porTasa.cend(); ++it) impIva += it.value() * it.key() * 0.01;
    } else {
        impIva = base * iva * 0.01;
    }
    const double impRec = base * rec * 0.01;
    const double impRet = base * ret * 0.01;
    frmu::PonTexto(txtBase, formato.Final(base));
    frmu::PonTexto(txtImpIva, formato.Final(impIva));
    frmu::PonTexto(txtImpRec, formato.Final(impRec));
    frmu::PonTexto(txtImpRet, formato.Final(impRet));
    frmu::PonTexto(txtTotal, formato.Final(base + impIva + impRec - impRet));
    lstBase->clear();
    if (varias && !txtBase->isHidden()) {
        for (auto it = porTasa.cbegin(); it != porTasa.cend(); ++it) {
            const double b = Nombre_Form == QLatin1String("Ticket") ? it.value() / (1 + it.key() * 0.01) : it.value();
            lstBase->addItem(Basico::Numero_SQL(it.key()) + QStringLiteral("%: ") + formato.Final(b));
        }
    }
    lstBase->setVisible(varias && !txtBase->isHidden());
    lblUds->setText(Basico::Numero_SQL(unidades));
}

void FrmUniversal::Agrupa_Mano_Obra() {
    auto& l = Basico::Lineas_Obra;
    for (long i = 1; i <= Basico::Num_Lineas_Obra; ++i) {
        for (long j = i + 1; j <= Basico::Num_Lineas_Obra;) {
            if (!l[i].Nombre.isEmpty() && l[j].Nombre == l[i].Nombre && l[j].Tecnico == l[i].Tecnico &&
                l[j].Precio == l[i].Precio && l[j].Dto == l[i].Dto) {
                l[i].Horas += l[j].Horas;
                l[i].Total += l[j].Total;
                l.removeAt(j);
                --Basico::Num_Lineas_Obra;
            } else {
                ++j;
            }
        }
    }
}
