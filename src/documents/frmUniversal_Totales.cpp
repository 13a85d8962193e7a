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
#include <QList>

// Puts the entry row back to its starting values: empty boxes, one unit and the default rate. An
// unloaded window is left alone, flag included.
void FrmUniversal::Limpia_Linea() {
    Widget();
    if (!IsLoaded()) return;
    // Down while the boxes are written, so that the half-cleared row is not taken for an edit. It
    // goes up at the end whatever it held before.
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

namespace {

// One rate of the document and the sum of its line amounts.
struct TotalesGrupo {
    // The rate as a percentage (21, not 0.21), as written on the first line that opened the group.
    double tasa = 0;
    // On a ticket this sum includes the tax; on the other kinds it is the amount before tax.
    double base = 0;
};

// Surcharge percentage that goes with a tax rate: 21 gives 5.2, so a base of 100 adds 5.20. A rate
// outside the table gives 0.
double TotalesRecargo(double tasa) {
    const float t = float(tasa);
    if (t == 16.0f || t == 18.0f) return 4;
    if (t == 21.0f) return 5.2;
    if (t == 7.0f || t == 8.0f) return 1;
    if (t == 10.0f) return 1.4;
    if (t == 4.0f) return 0.5;
    return 0;
}

// A line amount joins the group of its rate; a new group only for an amount
// that is not 0. Rates are compared as single-precision numbers.
void TotalesAgrupa(QList<TotalesGrupo>& grupos, double tasa, double importe) {
    // Groups stay in the order in which their rates first appear, which is also the order of the
    // rows in lstBase.
    for (TotalesGrupo& g : grupos) {
        if (float(g.tasa) == float(tasa)) {
            g.base += importe;
            return;
        }
    }
    // The number of groups decides the layout of the totals: a zero line at 10 beside lines at 21
    // must not turn a one-rate document into one of several rates.
    if (importe != 0) grupos.append({tasa, importe});
}

// An effective percentage: at most seven significant digits, "." as decimal point.
QString TotalesPorcentaje(double v) { return Basico::Numero_SQL(QString::number(float(v), 'g', 7).toDouble()); }

// Both pads leave a longer text whole, so a wide amount pushes its column out instead of losing
// digits.
QString TotalesIzquierda(const QString& t, int n) { return t.size() >= n ? t : QString(n - t.size(), u' ') + t; }
QString TotalesDerecha(const QString& t, int n) { return t.size() >= n ? t : t + QString(n - t.size(), u' '); }

}  // namespace

// Adds up the grid and the labour lines by rate, then fills the totals by one of two ways: from
// the percentage boxes when there is at most one group, or group by group into lstBase when there
// are more.
void FrmUniversal::Actualiza_Final() {
    ui::Grid* grid = Grid();
    if (!grid || !txtBase) return;
    // Writing the base and the rates runs this again through their change
    // handlers: the nested run would write the same texts.
    if (boTotalizando) return;
    // Lowered only on the last line: a return added in between would leave the totals frozen from
    // then on.
    boTotalizando = true;
    const frmu::Formato formato;
    auto numero = [](QLineEdit* box) { return Basico::ParseAmount(box->text()); };
    // Rounds by writing the final amount text and reading it back, so the sums are made of the
    // figures the clerk sees.
    auto redondea = [&formato](double v) { return Basico::Val(formato.Final(v)); };
    const int fila = grid->Row();
    const int columna = grid->Col();

    double suma = 0, unidades = 0;
    QList<TotalesGrupo> grupos;
    // The last row is the entry row and stays out. Column 3 holds the units, 6 the amount and 8
    // the rate.
    for (int r = 0; r < grid->Rows() - 1; ++r) {
        const double importe = Basico::Val(grid->TextMatrix(r, 6));
        unidades += Basico::Val(grid->TextMatrix(r, 3));
        suma += importe;
        TotalesAgrupa(grupos, Basico::Val(grid->TextMatrix(r, 8)), importe);
    }
    // Labour lines start at 1. They add to the amounts and the groups, but not to the units.
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i) {
        const Basico::Linea_Obra& l = Basico::Lineas_Obra[i];
        suma += l.Total;
        TotalesAgrupa(grupos, Basico::Val(l.Tasa), l.Total);
    }
    lblUds->setText(Basico::Numero_Texto(unidades));
    const bool ticket = Nombre_Form == QLatin1String("Ticket");

    // No group at all also comes this way and writes zeros. The tax percentage is the one in
    // txtPorcIva, not the group's.
    if (grupos.size() <= 1) {
        lstBase->hide();
        grid->SetColWidth(8, cmbTasa->isHidden() ? 0 : frmu::Width(cmbTasa));
        double base = suma;
        if (ticket) {
            // Ticket amounts carry the tax: the base is taken out of them.
            base = redondea(suma / (numero(txtPorcIva) * 0.01 + 1));
            frmu::PonTexto(txtBase, formato.Final(base));
            // The tax is what the base leaves, so both add up to the ticket. At two decimals,
            // 10.00 at 21 % gives a base of 8.26 and a tax of 1.74.
            frmu::PonTexto(txtImpIva, formato.Final(suma - base));
        } else {
            frmu::PonTexto(txtBase, formato.Final(suma));
            frmu::PonTexto(txtImpIva, formato.Final(suma * numero(txtPorcIva) * 0.01));
        }
        frmu::PonTexto(txtImpRec, formato.Final(base * numero(txtPorcRec) * 0.01));
        frmu::PonTexto(txtImpRet, formato.Final(base * numero(txtPorcRet) * 0.01));
        // Adds the amounts read back from their boxes, already rounded: 100 + 21 + 5.20 - 15 =
        // 111.20. The three boxes must be written before this line.
        frmu::PonTexto(txtTotal, formato.Final(base + numero(txtImpIva) + numero(txtImpRec) - numero(txtImpRet)));
    } else {
        const bool verBase = !txtBase->isHidden();
        const bool verIva = !txtImpIva->isHidden();
        const bool verRec = !txtImpRec->isHidden();
        if (verBase || verIva || verRec) lstBase->show();
        // With several rates the column shows even if the rate box is hidden.
        grid->SetColWidth(8, frmu::Width(cmbTasa));
        lstBase->clear();
        // G gathers base, tax and surcharge, T the tax and R the surcharge, all from rounded
        // amounts. Only tickets fill bases.
        double G = 0, T = 0, R = 0, bases = 0;
        const bool recargo = !ticket && Tiene_Recargo();
        for (const TotalesGrupo& g : grupos) {
            const QString tasa = Basico::Numero_SQL(g.tasa);
            QString fila;
            if (ticket) {
                // Each rate's base and tax are taken out of its amount.
                const double bruto = redondea(g.base);
                // For 121 at 21 % and 110 at 10 %, the bases are 100 and 100, T ends at 31 and G
                // at 231.
                const double b = redondea(g.base / (1 + g.tasa * 0.01));
                G += bruto;
                bases += b;
                T += bruto - b;
                if (verBase) fila += TotalesIzquierda(tasa, 2) + u'|' + TotalesIzquierda(formato.Final(b), 7);
                if (verIva)
                    fila += u'|' + TotalesDerecha(TotalesIzquierda(tasa, 2) + u'|', 4) +
                            TotalesIzquierda(formato.Final(bruto - b), 7);
            } else {
                G += redondea(g.base);
                const double iva = redondea(g.base * g.tasa * 0.01);
                G += iva;
                T += iva;
                if (verBase) fila += TotalesIzquierda(tasa, 2) + u'|' + TotalesIzquierda(formato.Final(g.base), 7);
                if (verIva)
                    fila += u'|' + TotalesDerecha(TotalesIzquierda(tasa, 2) + u'|', 4) +
                            TotalesIzquierda(formato.Final(iva), 7);
                if (recargo) {
                    const double s = TotalesRecargo(g.tasa);
                    const double rec = redondea(s * g.base * 0.01);
                    G += rec;
                    R += rec;
                    if (verRec) {
                        QString st = Basico::Numero_SQL(s);
                        // "0.5" becomes ".5" to fit the three places of the column.
                        if (st.startsWith(u'0')) st.remove(0, 1);
                        fila += QStringLiteral("  |") + TotalesDerecha(TotalesIzquierda(st, 3) + u'|', 5) +
                                TotalesIzquierda(formato.Final(rec), 7) + QStringLiteral("  ");
                    }
                }
            }
            lstBase->addItem(fila);
        }
        const double base = ticket ? bases : suma;
        frmu::PonTexto(txtBase, formato.Final(base));
        frmu::PonTexto(txtImpIva, formato.Final(T));
        frmu::PonTexto(txtImpRec, formato.Final(R));
        const double b = numero(txtBase);
        // The percentage boxes now show effective rates: 31 of tax on a base of 200 gives 15.5.
        // With a base of 0 they keep their text, as there is nothing to divide by.
        if (b != 0) {
            frmu::PonTexto(txtPorcIva, TotalesPorcentaje(numero(txtImpIva) * 100 / b));
            frmu::PonTexto(txtPorcRec, TotalesPorcentaje(numero(txtImpRec) * 100 / b));
        }
        frmu::PonTexto(txtImpRet, formato.Final(base * numero(txtPorcRet) * 0.01));
        frmu::PonTexto(txtTotal, formato.Final(G - numero(txtImpRet)));
    }

    grid->SetRow(fila);
    grid->SetCol(columna);
    grid->SetColSel(1);
    boTotalizando = false;
}

// Joins labour lines that differ only in hours and total into the first of them. A line with a
// blank name stays apart.
void FrmUniversal::Agrupa_Mano_Obra() {
    auto& l = Basico::Lineas_Obra;
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < l.size(); ++i) {
        for (long j = i + 1; j <= Basico::Num_Lineas_Obra && j < l.size();) {
            // Lines at different rates never merge: an amount never moves to another rate.
            if (!l[i].Nombre.trimmed().isEmpty() && l[j].Nombre == l[i].Nombre && l[j].Tecnico == l[i].Tecnico &&
                float(l[j].Precio) == float(l[i].Precio) && float(l[j].Dto) == float(l[i].Dto) &&
                float(Basico::Val(l[j].Tasa)) == float(Basico::Val(l[i].Tasa))) {
                l[i].Horas += l[j].Horas;
                l[i].Total += l[j].Total;
                // The list and its count shrink together. j stays put because the next line has
                // moved into its place; advancing would skip it.
                l.removeAt(j);
                --Basico::Num_Lineas_Obra;
            } else {
                ++j;
            }
        }
    }
}
