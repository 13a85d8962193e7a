// Layout of the document window: the party row, the entry row and the grid
// columns stretched to the window's width (each grid column under the box
// that feeds it), the grid's height, and the totals panel of the kind.

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmConfGral.h"
#include "settings/frmImpuestos.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using frmu::SetLeft;
using frmu::SetTop;
using frmu::SetWidth;

// Lays out the window from left to right in twips: the grid's width comes first, then the party
// row, then the entry row, and last the grid columns copied from the boxes. Each box is placed
// from the edge of its left neighbour, so widths must be set before the positions that read them.
// The grid is cleared on the way, which is why Load calls this before a document is shown.
void FrmUniversal::Ajusta_Controles() {
    const int W = ui::toTwips(Widget()->width());
    // One left margin stays before the grid and two after it: with Left 100 and a window of 15000
    // the grid is 14700 wide.
    SetWidth(Grid_, W - 3 * frmu::Left(Grid_));
    const int ancho = frmu::Width(Grid_);

    if (frmConfGral().Usa_Codigo_Cliente() && Corrector != -1) {
        txtCodCli->show();
        SetLeft(cmbClientes_, frmu::Left(txtCodCli) + frmu::Width(txtCodCli));
    } else {
        txtCodCli->hide();
        SetLeft(cmbClientes_, frmu::Left(Command1) + frmu::Width(Command1));
    }
    SetLeft(Command6, ancho - frmu::Width(Command6));
    // The name box takes what remains between its left edge and Command6, less Command4 and a gap
    // of 300. Both edges must already be placed, and Command4 follows only once this width is
    // known.
    SetWidth(cmbClientes_, frmu::Left(Command6) - frmu::Left(cmbClientes_) - 300 - frmu::Width(Command4));
    SetLeft(Command4, frmu::Left(cmbClientes_) + frmu::Width(cmbClientes_));

    // S adds up the boxes of the entry row whose width is fixed; the concept box absorbs the rest.
    int S = 0;
    for (QWidget* w : {static_cast<QWidget*>(cmbCodigo_), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(txtUds), static_cast<QWidget*>(txtPrecio),
                       static_cast<QWidget*>(txtDto), static_cast<QWidget*>(txtTotal_Linea),
                       static_cast<QWidget*>(Picture3), static_cast<QWidget*>(Command8)})
        S += frmu::Width(w);
    // The rate box appears only when several rates are in use and more than one tax is configured.
    // The same decision drives the concept's width, the place of Picture3 and grid column 8.
    const bool conTasa = boVarios_Ivas && frmImpuestos().Numero_Impuestos().toDouble() > 1;
    db::Err::Clear();
    Label27->setVisible(conTasa);
    cmbTasa->setVisible(conTasa);
    // With ancho 14000, S 9000 and a rate box of 800, the concept gets 3900; without the rate box
    // it gets 4850. The 300 or 150 left over is spare room at the right end of the row.
    SetWidth(cmbConcepto, conTasa ? ancho - S - frmu::Width(cmbTasa) - 300 : ancho - S - 150);
    // As wide as grid column 2, which also spans the concept and Command5.
    SetWidth(txtSerie, frmu::Width(cmbConcepto) + frmu::Width(Command5));

    SetLeft(Command5, frmu::Left(cmbConcepto) + frmu::Width(cmbConcepto));
    SetWidth(Label7, frmu::Width(cmbConcepto) + frmu::Width(Command5));
    SetLeft(txtUds, frmu::Left(Command5) + frmu::Width(Command5));
    SetLeft(txtPrecio, frmu::Left(txtUds) + frmu::Width(txtUds));
    SetLeft(Command8, frmu::Left(txtPrecio) + frmu::Width(txtPrecio));
    SetLeft(txtDto, frmu::Left(txtPrecio) + frmu::Width(txtPrecio) + frmu::Width(Command8));
    SetLeft(txtTotal_Linea, frmu::Left(txtDto) + frmu::Width(txtDto));
    SetLeft(Label8, frmu::Left(txtUds));
    SetLeft(Label9, frmu::Left(txtPrecio));
    SetLeft(Label11, frmu::Left(txtDto));
    SetLeft(Label12, frmu::Left(txtTotal_Linea));
    if (conTasa) {
        SetLeft(cmbTasa, frmu::Left(txtTotal_Linea) + frmu::Width(txtTotal_Linea));
        SetLeft(Label27, frmu::Left(cmbTasa));
        SetLeft(Picture3, frmu::Left(cmbTasa) + frmu::Width(cmbTasa));
    } else {
        SetLeft(Picture3, frmu::Left(txtTotal_Linea) + frmu::Width(txtTotal_Linea));
    }
    SetLeft(lblMObra, frmu::Left(Command3));

    // The grid: 9 columns, each as wide as the box above it.
    Grid_->SetCols(9);
    Grid_->Clear();
    Grid_->SetColAlignment(1, ui::flexAlignLeftTop);
    Grid_->SetColAlignment(2, ui::flexAlignLeftTop);
    // Columns 0 (line number) and 1 share the code box's width, 300 going to the number. Column 7
    // has no width but still carries the text that Accion_Linea returns to txtSerie. Column 8
    // tests isHidden, the box's own flag, because isVisible would also be false while the window
    // itself is not yet shown.
    const int anchos[9] = {300,
                           frmu::Width(cmbCodigo_) - 300,
                           frmu::Width(cmbConcepto) + frmu::Width(Command5),
                           frmu::Width(txtUds),
                           frmu::Width(txtPrecio) + frmu::Width(Command8),
                           frmu::Width(txtDto),
                           frmu::Width(txtTotal_Linea),
                           0,
                           cmbTasa->isHidden() ? 0 : frmu::Width(cmbTasa)};
    // A code box narrower than 300 would give column 1 a negative width; it becomes 0.
    for (int c = 0; c < 9; ++c) Grid_->SetColWidth(c, std::max(0, anchos[c]));
    Grid_->SetRowSel(0);
    Grid_->SetCol(1);
    Grid_->SetColSel(Grid_->Cols() - 1);
}

// Fixes the grid's top at 1850 and stretches it down to the totals panel, so Picture2 must be in
// its final place first: a panel at 7000 gives a height of 5150.
void FrmUniversal::Posicion_Grid() {
    SetTop(Grid_, 1850);
    frmu::SetHeight(Grid_, frmu::Top(Picture2) - 1850);
    txtSerie->hide();
    lblSerie->hide();
}

// ------------------------------------------------------------------ totals panel

void FrmUniversal::Visualiza_Finales() {
    frmu::Pon(cmdDestino, frmu::Left(lblPaso), frmu::Top(lblPaso), frmu::Width(lblPaso), frmu::Height(lblPaso));
    frmu::Pon(cmdOrigen, frmu::Left(cmdDestino), frmu::Top(cmdDestino) + frmu::Height(cmdDestino), frmu::Width(cmdDestino),
              frmu::Height(cmdDestino));

    // Franchise switch of the layout, beside the program (one per workstation).
    QString fran = QStringLiteral("ConfImp") + Nombre_Form + Serie().trimmed() + QStringLiteral(".ini");
    // For kind Fact and series A the name becomes ConfImpFactA.fran. A rejected name, or a file
    // that is absent or empty, leaves franquicia at 0 and the two franchise groups hidden.
    fran.replace(QStringLiteral("ini"), QStringLiteral("fran"));
    int franquicia = 0;
    QStringList lineas;
    if (files::IsSafeFileNamePart(fran) &&
        files::ReadLines(files::FindExisting(files::Join(files::ProgramFolder(), fran)), lineas) && !lineas.isEmpty())
        franquicia = int(Basico::Val(lineas.first().trimmed()));

    if (Nombre_Form == QLatin1String("Ticket")) {
        for (QWidget* w : {static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label13),
                           static_cast<QWidget*>(Label14), static_cast<QWidget*>(txtImpRet),
                           static_cast<QWidget*>(txtPorcRet), static_cast<QWidget*>(Label15),
                           static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17),
                           static_cast<QWidget*>(txtImpRec), static_cast<QWidget*>(txtPorcRec),
                           static_cast<QWidget*>(Label18), static_cast<QWidget*>(Label20),
                           static_cast<QWidget*>(Label21), static_cast<QWidget*>(txtImpIva),
                           static_cast<QWidget*>(txtPorcIva), static_cast<QWidget*>(Label19),
                           static_cast<QWidget*>(txtBase), static_cast<QWidget*>(Label5),
                           static_cast<QWidget*>(txtObservaciones), static_cast<QWidget*>(Label6),
                           static_cast<QWidget*>(txtFPago)})
            w->hide();
        // The bank account's row lies below a ticket's compacted panel, out
        // of view: its label and box are not shown there.
        Label24->hide();
        txtCCC->hide();
        // A ticket leaves here, so its payment list is not filled either.
        return;
    }

    // The "do not show" flags of the totals footer in the layout.
    auto valor = [](int pos) -> QString {
        // Positions count from 1; one outside the loaded values yields an empty text instead of
        // reading past them.
        return pos >= 1 && pos <= Basico::Num_Valores_Impresion ? Basico::Valores_Impresion[pos].Valor : QString();
    };
    // The flags lie after two stretches of variable length, so their offset is computed. If
    // position 7 holds 3, m is read at 55; if that holds 2, o is 5 and the flag for the base, 73,
    // is read at 78. An offset outside 0 to 255 falls back to 0.
    const int n = int(Basico::Val(valor(7)));
    const int m = int(Basico::Val(valor(n + 52)));
    int o = n + m;
    if (o < 0 || o > 255) o = 0;
    // With no layout values loaded nothing counts as hidden.
    auto oculto = [&](int pos) { return Basico::Num_Valores_Impresion > 0 && Basico::Val(valor(o + pos)) != 0; };

    QList<QWidget*> fila;
    // Places a control counted from 0, shows it and enters it in fila, whose members are all
    // shifted together at the end. A control entered twice would be shifted twice.
    auto coloca = [&fila](QWidget* w, int x) {
        SetLeft(w, x);
        w->show();
        fila << w;
    };
    // These two are placed but not shown, because Load hides them for some kinds and this routine
    // runs again later.
    for (QWidget* w : {static_cast<QWidget*>(lblMObra), static_cast<QWidget*>(Command3)}) {
        SetLeft(w, 0);
        fila << w;
    }
    // Left out of fila, so these two stay at the left edge when the row is shifted.
    SetLeft(Label23, 0);
    SetLeft(lblUds, 0);
    SetTop(Label23, 865);
    SetTop(lblUds, 1165);
    int x = frmu::Width(Command3);

    if (!oculto(73)) {
        coloca(Label19, x);
        coloca(txtBase, x);
        x += frmu::Width(txtBase);
    } else {
        Label19->hide();
        txtBase->hide();
    }
    // One tax: a title above a percentage and an amount side by side. x advances by the title's
    // width, so the title has to span both columns. A hidden group does not advance x, and the
    // next one closes the gap.
    auto grupo = [&](int pos, QLabel* titulo, QLabel* porc, QLabel* importe, QLineEdit* txtPorc, QLineEdit* txtImp) {
        if (!oculto(pos)) {
            coloca(titulo, x);
            coloca(porc, x);
            coloca(importe, x + frmu::Width(porc));
            coloca(txtPorc, frmu::Left(porc));
            coloca(txtImp, frmu::Left(importe));
            x += frmu::Width(titulo);
        } else {
            for (QWidget* w : {static_cast<QWidget*>(titulo), static_cast<QWidget*>(porc),
                               static_cast<QWidget*>(importe), static_cast<QWidget*>(txtPorc),
                               static_cast<QWidget*>(txtImp)})
                w->hide();
        }
    };
    grupo(76, Label18, Label21, Label20, txtPorcIva, txtImpIva);
    grupo(79, Label15, Label17, Label16, txtPorcRec, txtImpRec);
    grupo(82, Label10, Label14, Label13, txtPorcRet, txtImpRet);
    if (!oculto(85)) {
        coloca(Label22, x);
        coloca(txtTotal, x);
        x += frmu::Width(Label22);
    } else {
        Label22->show();
        txtTotal->show();
    }
    if (franquicia != 0) {
        coloca(Label25, x);
        coloca(txtFranquicia, x);
        x += frmu::Width(Label25);
        coloca(Label26, x);
        coloca(txtTotPagar, x);
        x += frmu::Width(Label26);
    } else {
        for (QWidget* w : {static_cast<QWidget*>(Label25), static_cast<QWidget*>(txtFranquicia),
                           static_cast<QWidget*>(Label26), static_cast<QWidget*>(txtTotPagar)})
            w->hide();
    }
    // Moves the finished row right until only Picture3's width remains after it: a panel of 12000,
    // x at 9000 and Picture3 of 1000 give a shift of 2000. Repeated calls do not accumulate, since
    // every member of fila was first placed afresh from 0.
    const int holgura = frmu::Width(Picture2) - x - frmu::Width(Picture3);
    for (QWidget* w : fila) SetLeft(w, frmu::Left(w) + holgura);

    SetLeft(lstBase, frmu::Left(txtBase));
    SetTop(lstBase, frmu::Top(txtBase));
    // The list covers the base and the first two tax groups, as far as they are shown: a base of
    // 1200 and two groups of 600 + 1000 make 4400. With all of them hidden it keeps its previous
    // width.
    int w = 0;
    if (!txtBase->isHidden()) w += frmu::Width(txtBase);
    if (!txtPorcIva->isHidden()) w += frmu::Width(txtPorcIva) + frmu::Width(txtImpIva);
    if (!txtPorcRec->isHidden()) w += frmu::Width(txtPorcRec) + frmu::Width(txtImpRec);
    if (w > 0) SetWidth(lstBase, w);
    frmu::SetHeight(lstBase, frmu::Height(txtTotal));
    Rellena_Formas_Pago();
}

// Reloads the payment methods, skipping null names. The names are collected first and the box is
// touched only if the query opened, so a failed read leaves list and text as they were, without a
// message.
void FrmUniversal::Rellena_Formas_Pago() {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM FPago"));
        if (rs.IsOpen()) {
            QStringList nombres;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant v = rs.Field(0);
                if (!v.isNull()) nombres << v.toString();
            }
            // The method shown stays: a document laid out again just before
            // it is saved keeps its payment method.
            const QString actual = txtFPago->currentText();
            txtFPago->clear();
            txtFPago->addItems(nombres);
            // Must come after addItems: filling an emptied combo selects its first item, which
            // would replace the document's method. The text need not be in the list, and an empty
            // one is restored as empty.
            txtFPago->setEditText(actual);
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
}
