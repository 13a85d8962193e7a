// Article lookup from the entry row (by code and by concept), the check of
// other suppliers' prices on purchase documents, and the small services
// around the amounts: the party's surcharge flag, the labour totals, the
// price without taxes and the right to create clients.

#include "documents/frmUniversal.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/YearlyFiles.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Formato.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "common/MonedaActiva.h"
#include "settings/frmConfGral.h"
#include "common/Basico_Perfil.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QString ArticuloVentas() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

// Every value of the active currency other than "2" falls back to "1", so the result is one of two
// digits. The callers join it to a column name (PUCMon1, PVPMon2), and Revisa_Precio_Proveedores
// puts that name straight into its SQL, so nothing else may come out of here.
QString ArticuloMoneda() { return Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"); }

}  // namespace

// The price of the article of the current row of rs into the price box:
// the purchase price on purchase kinds (article decimals of currency 1),
// the sale price with the line's rate on a ticket, the sale price otherwise.
static void ArticuloPonPrecio(FrmUniversal& w, const db::Recordset& rs, QLineEdit* txtPrecio, QComboBox* cmbTasa) {
    const frmu::Formato formato;
    const QString n = ArticuloMoneda();
    if (w.EsCompra(w.Nombre_Form)) {
        frmu::PonTexto(txtPrecio, formato.Articulo1(rs.Field(QStringLiteral("PUCMon") + n).toDouble()));
    } else if (w.Nombre_Form == QLatin1String("Ticket")) {
        // The ticket price carries the tax: a sale price of 100 with 21 in the rate box gives 100
        // * (1 + 21 * 0.01) = 121. The rate is read from the box, not from the row, so the caller
        // has to fill cmbTasa before calling.
        const double pvp = rs.Field(QStringLiteral("PVPMon") + n).toDouble();
        frmu::PonTexto(txtPrecio, formato.Articulo(float(pvp * (1 + Basico::ParseAmount(cmbTasa->currentText()) * 0.01))));
    } else {
        frmu::PonTexto(txtPrecio, formato.Articulo(rs.Field(QStringLiteral("PVPMon") + n).toDouble()));
    }
}

// Looks the typed code up by exact match and fills rate, concept and price from the first article
// by rowid, then moves on to the grid. An empty or unknown code leaves the concept and the price
// as they were.
void FrmUniversal::Localiza_Articulo_Codigo() {
    Widget();
    if (!IsLoaded()) return;
    const QString codigo = cmbCodigo_->currentText();
    if (!codigo.isEmpty()) {
        db::Database base = db::Database::Open(ArticuloVentas());
        db::Recordset rs;
        if (base.IsOpen())
            rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1"),
                                    {codigo});
        // Written before the price because ArticuloPonPrecio reads this box on a ticket. It also
        // runs when no article matched, so an unknown code still replaces the rate.
        frmu::PonTexto(cmbTasa, Basico::Numero_SQL(frmArts().Devuelve_Tasa(codigo)));
        if (rs.IsOpen() && !rs.Eof()) {
            const QVariant concepto = rs.Field(QStringLiteral("Concepto"));
            frmu::PonTexto(cmbConcepto, concepto.isNull() ? QString() : concepto.toString());
            ArticuloPonPrecio(*this, rs, txtPrecio, cmbTasa);
            // Read while the recordset is still open, since the choice between the two grid
            // positions is made after it has been closed.
            const bool serie = rs.Field(QStringLiteral("Especifica")).toDouble() == 1;
            rs.Close();
            base.Close();
            // Comes after the price is in its box: the check may replace that price, and on an
            // order it compares it with those of other suppliers. It opens the same database on
            // its own, and this method has closed its handle by then.
            Revisa_Precio_Proveedores();
            if (serie)
                Posicion_Grid_Serie();
            else
                Posicion_Grid();
        }
        rs.Close();
        base.Close();
        db::Err::Clear();
    }
    // Reached on each path past the loaded check, so the line total also follows an empty or
    // unknown code.
    Calcula_Total_Linea();
}

void FrmUniversal::Localiza_Articulo_Concepto() {
    Widget();
    if (!IsLoaded()) return;
    const QString concepto = cmbConcepto->currentText();
    const QString codigo = cmbCodigo_->currentText();
    // With a code already present and the repeated concepts setting on, the concept is taken as
    // typed and no article is looked up. Without a code the search runs whatever the setting says.
    if (!concepto.isEmpty() && !(!codigo.isEmpty() && frmConfGral().boRepite_Conceptos_Articulos())) {
        db::Database base = db::Database::Open(ArticuloVentas());
        db::Recordset rs;
        // Two rows are enough to tell a single article from several.
        if (base.IsOpen())
            rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Arts WHERE Concepto = ? ORDER BY rowid LIMIT 2"),
                                    {concepto});
        if (rs.IsOpen() && !rs.Eof()) {
            // Steps to the second row only to see whether there is one; MoveFirst below goes back
            // before any field is read. When several articles match but a code was already typed,
            // the locator is not offered and the first by rowid is taken, its code replacing the
            // typed one.
            rs.MoveNext();
            const bool varios = !rs.Eof();
            if (varios && codigo.isEmpty()) {
                // Several articles share the concept: the locator lets the user choose.
                rs.Close();
                base.Close();
                db::Err::Clear();
                frmLocArts().Elige_Concepto(concepto);
                Calcula_Total_Linea();
                return;
            }
            rs.MoveFirst();
            const QVariant cb = rs.Field(QStringLiteral("CBarras"));
            if (!cb.isNull()) {
                frmu::PonTexto(cmbCodigo_, cb.toString());
                frmu::PonTexto(cmbTasa, Basico::Numero_SQL(frmArts().Devuelve_Tasa(cb.toString())));
            } else {
                // An article without a code empties the code box and leaves the rate as it stood,
                // and on a ticket that rate goes into the price.
                frmu::PonTexto(cmbCodigo_, QString());
            }
            ArticuloPonPrecio(*this, rs, txtPrecio, cmbTasa);
            const bool serie = rs.Field(QStringLiteral("Especifica")).toDouble() == 1;
            rs.Close();
            base.Close();
            if (serie)
                Posicion_Grid_Serie();
            else
                Posicion_Grid();
            // The check finds the article by the texts of the code and concept boxes, so it has to
            // follow the filling of the code above.
            Revisa_Precio_Proveedores();
        }
        rs.Close();
        base.Close();
        db::Err::Clear();
    }
    Calcula_Total_Linea();
}

// On "ACompra" this only brings in the price agreed with the document's supplier; on "Peds", and
// only with a supplier chosen, it also tells of a cheaper source. Other kinds return at once.
void FrmUniversal::Revisa_Precio_Proveedores() {
    const QString proveedor = cmbClientes_->currentText();
    const bool pedido = Nombre_Form == QLatin1String("Peds");
    if (!(Nombre_Form == QLatin1String("ACompra") || (pedido && !proveedor.isEmpty()))) return;
    const QString n = ArticuloMoneda();
    const QString simbolo = n == QLatin1String("1") ? Basico::Simbolo_Moneda1 : Basico::Simbolo_Moneda2;
    const frmu::Formato formato;
    QString mensaje;
    {
        // The block ends the database work before the message is shown, so no handle stays open
        // while the user reads it.
        db::Database base = db::Database::Open(ArticuloVentas());
        if (!base.IsOpen()) {
            db::Err::Clear();
            return;
        }
        // Code and concept must both match: if the concept was edited by hand, no row is found and
        // the price stays as it is.
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT CInt, Proveedor, PUCMon") + n +
                QStringLiteral(" FROM Arts WHERE CBarras = ? AND Concepto = ? ORDER BY rowid LIMIT 1"),
            {cmbCodigo_->currentText(), cmbConcepto->currentText()});
        if (!rs.IsOpen() || rs.Eof()) {
            rs.Close();
            base.Close();
            db::Err::Clear();
            return;
        }
        const qint64 cint = rs.Field(0).toLongLong();
        const QVariant habitual = rs.Field(1);
        const double P = rs.Field(2).toDouble();
        rs.Close();

        rs = base.OpenRecordset(QStringLiteral("SELECT Base FROM OtrosPC WHERE ID = ? AND Proveedor = ? LIMIT 1"),
                                {cint, proveedor});
        // The supplier's own price for this article, when there is one, takes the place of the
        // article's general purchase price.
        if (rs.IsOpen() && !rs.Eof()) frmu::PonTexto(txtPrecio, formato.Articulo(rs.Field(0).toDouble()));
        rs.Close();
        if (pedido) {
            // The cheapest other supplier: the row with the lowest price.
            rs = base.OpenRecordset(QStringLiteral("SELECT Proveedor, Base FROM OtrosPC WHERE ID = ? AND Base IS NOT NULL "
                                                   "ORDER BY Base, rowid LIMIT 1"),
                                    {cint});
            const bool hay = rs.IsOpen() && !rs.Eof();
            const QString otro = hay && !rs.Field(0).isNull() ? rs.Field(0).toString() : QString();
            const double M = hay ? rs.Field(1).toDouble() : 0;
            rs.Close();
            // Read back from the box, so it already includes the supplier's price written above.
            const double precio = Basico::ParseAmount(txtPrecio->text());
            // With 10 in the box, a usual price of 9 and a lowest other price of 8, the other
            // supplier is named. With a lowest price of 9.5 the usual supplier is named, as 10 >
            // 9. Equal prices give no message, and a tie between the two sources goes to the usual
            // one.
            if (hay && M < precio && M < P) {
                mensaje = QStringLiteral("Este artículo lo sirve también el proveedor: ") + otro +
                          QStringLiteral(" a un precio menor: ") + formato.Articulo(M) + QStringLiteral(" ") + simbolo;
            } else if (precio > P) {
                mensaje = QStringLiteral("Este artículo lo sirve también el proveedor habitual: ") +
                          (habitual.isNull() ? QString() : habitual.toString()) + QStringLiteral(" a un precio menor: ") +
                          formato.Articulo(P) + QStringLiteral(" ") + simbolo;
            }
        }
        base.Close();
        db::Err::Clear();
    }
    if (!mensaje.isEmpty()) ui::MsgBox(mensaje, ui::vbInformation, QStringLiteral("Atención"));
}

// ------------------------------------------------------------------ services around the amounts

void FrmUniversal::Quita_Impuestos_Precio() {
    // A price the line will refuse stays as typed, for entering it to say so.
    double p = 0;
    const Basico::Lectura_Importe l = Basico::Lee_Importe(txtPrecio->text(), p);
    if (l == Basico::Lectura_Importe::NoNumero || l == Basico::Lectura_Importe::Excesivo) return;
    // Tax and surcharge are added together, both being percentages of the same base: 21 and 5.2
    // give a divisor of 1.262, so 126.20 becomes 100. The result overwrites the box, so a second
    // call would take the taxes off again.
    const double divisor =
        (Basico::ParseAmount(txtPorcRec->text()) + Basico::ParseAmount(txtPorcIva->text())) * 0.01 + 1;
    frmu::PonTexto(txtPrecio, frmu::Formato().Articulo1(float(p / divisor)));
}

// Purchase kinds look in the suppliers by name; the rest look in the clients, by code when there
// is one and by name otherwise. A missing party, a null flag or a database that does not open all
// answer false.
bool FrmUniversal::Tiene_Recargo() {
    Widget();
    if (!cmbClientes_) return false;
    QString sql;
    QString valor;
    if (EsCompra(Nombre_Form)) {
        sql = QStringLiteral("SELECT REq FROM Proveedores WHERE Proveedor = ? LIMIT 1");
        valor = cmbClientes_->currentText();
    } else if (txtCodCli && !txtCodCli->text().isEmpty()) {
        sql = QStringLiteral("SELECT REq FROM Clientes WHERE Codigo = ? LIMIT 1");
        valor = txtCodCli->text();
    } else {
        sql = QStringLiteral("SELECT REq FROM Clientes WHERE Nombre = ? LIMIT 1");
        valor = cmbClientes_->currentText();
    }
    bool recargo = false;
    db::Database base = db::Database::Open(ArticuloVentas());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql, {valor});
        if (rs.IsOpen() && !rs.Eof()) {
            const QVariant v = rs.Field(0);
            recargo = !v.isNull() && v.toDouble() == 1;
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return recargo;
}

void FrmUniversal::Actualiza_Total_MObra() {
    Widget();
    if (!lblMObra) return;
    double suma = 0;
    // Labour lines are counted from 1, so position 0 is left out of the sum. The size test stops
    // the loop if the count runs ahead of the list.
    for (long i = 1; i <= Basico::Num_Lineas_Obra && i < Basico::Lineas_Obra.size(); ++i)
        suma += Basico::Lineas_Obra[i].Total;
    lblMObra->setText(frmu::Formato().Articulo1(suma));
}

// Adds up the stored labour of one document from the file of its year, not the lines held in
// memory that Actualiza_Total_MObra sums. An unknown kind, a missing file or a failed opening
// gives 0.
double FrmUniversal::Devuelve_Mobra(int iAno, const QString& NForm, long Numero, const QString& serie) {
    // Only the eight kinds name a labour table: nothing else reaches the SQL.
    if (!Tipo_Conocido(NForm)) return 0;
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(iAno));
    if (!files::Exists(ruta)) return 0;
    double suma = 0;
    db::Database base = db::Database::Open(ruta);
    if (base.IsOpen()) {
        // A table name cannot be a bound parameter, so the kind is joined to the text ("Peds"
        // reads ObraPeds), while number and series are bound.
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Sum(Total) AS Suma FROM Obra") + NForm + QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
            {qint64(Numero), serie});
        // Sum over no rows still returns one row, holding null, which converts to 0.
        if (rs.IsOpen() && !rs.Eof()) suma = rs.Field(0).toDouble();
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return suma;
}

// Permission 6 alone decides; the kind of document plays no part.
bool FrmUniversal::Permite_Alta_Clientes() { return Basico::Tiene_Permiso(6); }
