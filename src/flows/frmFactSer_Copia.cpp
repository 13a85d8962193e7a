// Copying one source document into the invoice open in the editor, as a
// user would type it: caption lines, article lines (or one row per
// document), labour lines, payment method and account; then the editor's
// own OK stores the invoice. The source is read whole before anything is
// written, so a document that cannot be read leaves the invoice untouched;
// its mark (Envio) is written by the invoice's save, in its transaction.

#include "flows/frmFactSer.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/MonedaActiva.h"
#include "data/YearlyFiles.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Grid.h"
#include "settings/frmMonedas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>

namespace factser_copia {

// A stored value as the grid shows it: numbers without binary tails.
QString Celda(const db::Recordset& rs, const QString& campo) {
    // A NULL or absent value becomes an empty cell rather than "0", so the blank test in Vacia and
    // the per-rate sums can tell a missing value from a stored zero in the text.
    const QVariant v = rs.Field(campo);
    if (v.isNull() || !v.isValid()) return QString();
    if (v.typeId() == QMetaType::Double) return Basico::Numero_SQL(v.toDouble());
    return v.toString();
}

// The vehicle captions of the page layout: the four values after "[*3*]".
QStringList RotulosVehiculo(bool ventas) {
    // The list starts with four empty texts, so callers can index 0 to 3 even when the layout file
    // does not open, has no marker or ends early.
    QStringList r{QString(), QString(), QString(), QString()};
    files::ItemReader lector;
    if (!lector.Open(Basico::Ruta_Fichero(ventas ? QStringLiteral("ConfImpFact.ini") : QStringLiteral("ConfImpACompra.ini"))))
        return r;
    while (!lector.AtEnd()) {
        if (lector.NextText() == QLatin1String("[*3*]")) {
            if (lector.AtEnd()) return r;
            // The values are taken in file order. If the file stops after two of them, the other
            // two stay empty.
            for (int i = 0; i < 4 && !lector.AtEnd(); ++i) r[i] = lector.NextText();
            return r;
        }
    }
    return r;
}

// Column 0 is left out of the test, so a row with text there alone still counts as blank. A cell
// holding spaces counts as filled, since nothing is trimmed.
bool Vacia(const ui::Grid* g, int fila) {
    for (int c = 1; c < g->Cols(); ++c)
        if (!g->TextMatrix(fila, c).isEmpty()) return false;
    return true;
}

}  // namespace factser_copia

using namespace factser_copia;

QStringList FrmFactSer::Rotulos_Vehiculo() const { return RotulosVehiculo(Corrector == 1); }

// Fills `f` from the header row, then the article lines, then the labour lines, and stops at the
// first query that fails. On false, `error` holds the text for the user and `f` may be partly
// filled, so it must not be copied; Agrupa then lists the document as pending and goes on with the
// next.
bool FrmFactSer::Lee_Documento(const Documento& d, Fuente& f, QString& error) const {
    const QString nombre = Nombre_Documento(d);
    f.tipo = Tipo_Origen(d.letra);
    const QString ruta = Basico::Ruta_Fichero(yearly::FileName(d.ano));
    // The year is 0 when Lee_Fila could not parse the date cell, so an unreadable date ends here
    // with the same message as a yearly file that does not exist.
    if (d.ano <= 0 || d.numeroTexto.isEmpty() || !files::Exists(ruta)) {
        error = QStringLiteral("No se encuentra la base de datos del año de ") + nombre +
                QStringLiteral(". El documento queda pendiente de facturar.");
        return false;
    }
    // The Failed() checks below read shared error state; an error left by earlier work would make
    // a good read look failed.
    db::Err::Clear();
    db::Database base = db::Database::Open(ruta);
    bool ok = base.IsOpen();
    QString serieCond;
    // The values are bound by position: the number first, then the series if its condition is
    // added.
    QVariantList p{qint64(d.numero)};
    // With fewer than two series in the combo no series condition is applied, and the series is
    // taken from the row that is found.
    if (cmbSerie->count() >= 2) {
        serieCond = QStringLiteral(" AND Serie = ?");
        p << cmbSerie->currentText();
    }
    bool encontrado = false, facturado = false;
    if (ok) {
        // The pending document of that number first; without a series shown
        // several series may hold the number.
        db::Recordset rs = base.OpenSnapshot(QStringLiteral("SELECT * FROM Gral") + f.tipo + QStringLiteral(" WHERE Numero = ?") +
                                                  serieCond + QStringLiteral(" ORDER BY (Envio IS NULL OR Envio = '') DESC"),
                                              p);
        // The outcome is fixed before the fields are read, so a column that this kind of document
        // lacks cannot turn the read into a failure.
        ok = rs.IsOpen() && !db::Err::Failed();
        if (ok && !rs.Eof()) {
            encontrado = true;
            // Pending rows sort first, so a filled Envio on this first row means that no matching
            // row is still pending.
            facturado = !rs.FieldText(QStringLiteral("Envio")).isEmpty();
            f.serie = rs.FieldText(QStringLiteral("Serie"));
            f.cliente = rs.FieldText(QStringLiteral("Cliente"));
            f.facturarA = rs.FieldText(QStringLiteral("FacturarA"));
            f.dni = rs.FieldText(QStringLiteral("DNI"));
            // Purchase delivery notes ("ACompra") skip these two columns, and their policy and
            // claim texts stay empty.
            if (f.tipo == QLatin1String("Reps") || f.tipo == QLatin1String("Alb")) {
                f.poliza = rs.FieldText(QStringLiteral("Poliza"));
                f.siniestro = rs.FieldText(QStringLiteral("RefSiniestro"));
            }
            f.pago = rs.FieldText(QStringLiteral("Pago"));
            f.ccc = rs.FieldText(QStringLiteral("CCC"));
            f.nserie = rs.FieldText(QStringLiteral("NSerie"));
            f.marca = rs.FieldText(QStringLiteral("Marca"));
            f.modelo = rs.FieldText(QStringLiteral("Modelo"));
            f.kms = rs.FieldText(QStringLiteral("Tipo"));
            f.importe = rs.FieldDouble(QStringLiteral("Importe"));
            f.iva = rs.FieldDouble(QStringLiteral("Iva"));
        }
        rs.Close();
        db::Err::Clear();   // a column this kind lacks reads empty
    }
    if (ok && encontrado && !facturado) {
        // Lines are looked up with the series stored in the header row, not the one in the combo,
        // so they belong to the very document chosen above even when several series share the
        // number.
        const QVariantList clave{qint64(d.numero), f.serie};
        // The digit completes the column names: "2" reads PVPMon2 and TotalMon2, and any other
        // active currency reads PVPMon1 and TotalMon1.
        const QString activa = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
        db::Recordset rs = base.OpenSnapshot(QStringLiteral("SELECT * FROM Det") + f.tipo +
                                                  QStringLiteral(" WHERE Numero = ? AND Serie = ? ORDER BY iOrden"),
                                              clave);
        ok = rs.IsOpen() && !db::Err::Failed();
        for (; ok && !rs.Eof(); rs.MoveNext()) {
            Fuente::Linea l;
            l.codigo = Celda(rs, QStringLiteral("CBarras"));
            l.concepto = Celda(rs, QStringLiteral("Concepto"));
            l.cantidad = Celda(rs, QStringLiteral("Cantidad"));
            l.precio = Celda(rs, QStringLiteral("PVPMon") + activa);
            const QString dto = Celda(rs, QStringLiteral("Dto"));
            // A zero discount is shown as an empty cell, not as "0".
            l.dto = Basico::Val(dto) != 0 ? dto : QString();
            l.total = Celda(rs, QStringLiteral("TotalMon") + activa);
            // The numeric twins of total and rate serve the summed rows of Copia_Documento; the
            // texts go to the grid as they are.
            l.totalValor = Basico::Val(l.total);
            l.nserie = Celda(rs, QStringLiteral("NSerie"));
            l.tasa = Celda(rs, QStringLiteral("Tasa"));
            l.tasaValor = Basico::Val(l.tasa);
            f.lineas << l;
        }
        rs.Close();
        if (ok) {
            rs = base.OpenSnapshot(QStringLiteral("SELECT * FROM Obra") + f.tipo +
                                        QStringLiteral(" WHERE Numero = ? AND Serie = ? ORDER BY iOrden"),
                                    clave);
            ok = rs.IsOpen() && !db::Err::Failed();
            for (; ok && !rs.Eof(); rs.MoveNext()) {
                Fuente::Obra o;
                o.nombre = rs.FieldText(QStringLiteral("Nombre"));
                o.horas = rs.FieldDouble(QStringLiteral("Horas"));
                o.precio = rs.FieldDouble(QStringLiteral("Precio"));
                o.dto = rs.FieldDouble(QStringLiteral("Dto"));
                o.total = rs.FieldDouble(QStringLiteral("Total"));
                o.tasa = Celda(rs, QStringLiteral("Tasa"));
                f.obras << o;
            }
            rs.Close();
        }
    }
    // The reason is taken before the database is closed and the error cleared, because the message
    // below needs it.
    const QString motivo = db::Err::Description();
    base.Close();
    db::Err::Clear();
    // The order matters: after a failed read `encontrado` may still be false, and testing it first
    // would report an unreadable document as one that does not exist.
    if (!ok) {
        error = QStringLiteral("No se ha podido leer ") + nombre + QStringLiteral(": ") + motivo +
                QStringLiteral(". El documento queda pendiente de facturar.");
        return false;
    }
    if (!encontrado) {
        error = QStringLiteral("No se encuentra ") + nombre + QStringLiteral(". No se factura.");
        return false;
    }
    if (facturado) {
        error = nombre + QStringLiteral(" ya ha sido facturado desde otro puesto. No se factura de nuevo.");
        return false;
    }
    return true;
}

// Appends the document below whatever the invoice already holds, keeping the last grid row empty
// throughout; Finaliza_Factura relies on that when it skips the last row. It stores nothing
// itself.
void FrmFactSer::Copia_Documento(const Documento& d, const Fuente& f, bool matricula) {
    FrmUniversal& ed = frmUniversal();
    ui::Grid* g = ed.Grid();
    const bool ventas = Corrector == 1;
    const bool desglose = opDesglose[0]->isChecked();
    auto marcado = [&](int i) { return desglose && chMostrar[i]->isChecked(); };
    // Box 6 decides between one row for the whole document and its separate lines, but one-row
    // mode needs the first option button too. With that button off, captions 0 to 5 are dropped
    // and the lines are copied, to be passed to Agrupa_Conceptos at the end.
    const bool unaLinea = desglose && !chMostrar[6]->isChecked();
    const bool detalle = chMostrar[6]->isChecked();
    const bool conLineas = !f.lineas.isEmpty();
    const QString activa = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // During a run the captions come from the list read once at its start; the layout file is read
    // here when that list is not filled.
    const QStringList rotulos = rotulosLote_.size() == 4 ? rotulosLote_ : RotulosVehiculo(ventas);

    // Writing always goes into the empty last row, which then moves on.
    int cur = g->Rows() - 1;
    auto nueva = [&] {
        g->SetRows(g->Rows() + 1);
        cur = g->Rows() - 1;
    };
    auto concepto = [&](const QString& texto) {
        g->SetTextMatrix(cur, 2, texto);
        nueva();
    };

    // Payment method (without its leading payment state) and account.
    if (!f.pago.isEmpty()) {
        QString pago = f.pago;
        // Just one leading digit is dropped: "1Contado" becomes "Contado". A later document with a
        // payment method replaces the one already in the invoice, while one without leaves it
        // alone.
        if (!pago.isEmpty() && pago.at(0).isDigit()) pago.remove(0, 1);
        if (auto* fp = ed.Ctl<QComboBox>(QStringLiteral("txtFPago"))) fp->setEditText(pago);
    }
    if (!f.ccc.isEmpty())
        if (auto* c = ed.Ctl<QLineEdit>(QStringLiteral("txtCCC"))) c->setText(f.ccc);

    // A blank row between documents of an invoice that holds two or more rows.
    if (cur >= 2) nueva();

    // The client, when the invoice goes to another party.
    if (!f.facturarA.isEmpty() && f.facturarA != d.parte) {
        QString t = QStringLiteral("     Cliente: ") + d.parte;
        if (!f.dni.trimmed().isEmpty()) t += QStringLiteral(" - NIF: ") + f.dni.trimmed();
        if (!f.poliza.trimmed().isEmpty()) t += QStringLiteral(" - Póliza: ") + f.poliza.trimmed();
        if (!f.siniestro.trimmed().isEmpty()) t += QStringLiteral(" - Siniestro: ") + f.siniestro.trimmed();
        concepto(t);
    }

    // Document caption.
    QString rotulo;
    // With boxes 0 and 1 both ticked the caption reads like "Albarán Nº: 12 - Fecha: 03/05/2024";
    // with one ticked, that part stands alone without the dash.
    if (marcado(0))
        rotulo = (d.letra == QLatin1String("A") ? QStringLiteral("Albarán Nº: ") : QStringLiteral("Reparación Nº: ")) +
                 d.numeroTexto;
    if (marcado(1)) {
        if (!rotulo.isEmpty()) rotulo += QStringLiteral(" - ");
        rotulo += QStringLiteral("Fecha: ") + d.fechaTexto;
    }
    if (!rotulo.isEmpty()) rotulo = QStringLiteral("     ") + rotulo;
    if (unaLinea) {
        // The whole document on one row: its stored base at its rate.
        g->SetTextMatrix(cur, 2, rotulo);
        g->SetTextMatrix(cur, 3, QStringLiteral("1"));
        // Price and total get the same amount because the quantity is 1. The row is written even
        // when both captions are off, with an empty concept.
        const QString importe = frmMonedas().Formato_Moneda_Articulo(activa, f.importe);
        g->SetTextMatrix(cur, 4, importe);
        g->SetTextMatrix(cur, 6, importe);
        g->SetTextMatrix(cur, 8, Basico::Numero_SQL(f.iva));
        nueva();
    } else if (!rotulo.isEmpty() && conLineas) {
        // A document with labour but no articles gets no caption row here; its captions go in
        // front of its labour lines further down.
        concepto(rotulo);
    }

    // Vehicle caption.
    QString vehiculo;
    auto parte = [&](int i, const QString& rot, const QString& valor) {
        if (!marcado(i) || valor.isEmpty()) return;
        if (!vehiculo.isEmpty()) vehiculo += QStringLiteral(" - ");
        vehiculo += rot + QLatin1Char(' ') + valor;
    };
    // The caption index follows the order in the layout file, not the order of printing: serial
    // number uses the fourth value, make the second, model the third, and `kms` the first.
    parte(2, rotulos[3], f.nserie);
    parte(3, rotulos[1], f.marca);
    parte(4, rotulos[2], f.modelo);
    parte(5, rotulos[0], f.kms);
    if (vehiculo.trimmed().isEmpty()) vehiculo.clear();
    else vehiculo = QStringLiteral("     ") + vehiculo;
    if (!vehiculo.isEmpty() && conLineas) concepto(vehiculo);

    // Article lines.
    if (!unaLinea) {
        // The registration layout without box 6 is the case that sums lines; the other layout
        // copies each line even when box 6 is off.
        if (!matricula || detalle) {
            for (const Fuente::Linea& l : f.lineas) {
                g->SetRowTexts(cur, {l.codigo, l.concepto, l.cantidad, l.precio, l.dto, l.total, l.nserie, l.tasa}, 1);
                nueva();
            }
        } else if (conLineas) {
            // One summed row per tax rate, in the order the rates come.
            QList<double> tasas;
            QMap<double, double> sumas;
            for (const Fuente::Linea& l : f.lineas) {
                // QMap sorts by key, so `tasas` keeps the order of first appearance. Lines of 100
                // at 21, 50 at 10 and 30 at 21 give two rows: 130 at 21, then 50 at 10.
                if (!sumas.contains(l.tasaValor)) tasas << l.tasaValor;
                sumas[l.tasaValor] += l.totalValor;
            }
            for (double t : tasas) {
                const QString importe = frmMonedas().Formato_Moneda_Articulo(activa, sumas.value(t));
                g->SetRowTexts(cur, {QString(), QStringLiteral("1"), importe, QString(), importe, QString(),
                                     Basico::Numero_SQL(t)},
                               2);
                nueva();
            }
        }
    }

    // Labour lines; in one-line mode the base already holds them.
    if (!unaLinea && !f.obras.isEmpty()) {
        // Labour lines are kept from index 1, with slot 0 unused. For the first line the list is
        // resized to 1 and the line lands at index 1. The resize also cuts off entries beyond the
        // count, so the list and Num_Lineas_Obra must change together.
        auto agrega = [](const Basico::Linea_Obra& o) {
            Basico::Lineas_Obra.resize(Basico::Num_Lineas_Obra + 1);
            Basico::Lineas_Obra.append(o);
            Basico::Num_Lineas_Obra += 1;
        };
        // The blank separator is added when there is a caption to set apart and at least two
        // labour lines are already there.
        if ((!rotulo.isEmpty() || !vehiculo.isEmpty()) && Basico::Num_Lineas_Obra >= 2) agrega({});
        if (!rotulo.isEmpty()) agrega(Basico::Linea_Obra{rotulo, {}, 0, 0, 0, 0, {}});
        if (!vehiculo.isEmpty()) agrega(Basico::Linea_Obra{vehiculo, {}, 0, 0, 0, 0, {}});
        for (const Fuente::Obra& o : f.obras) {
            Basico::Linea_Obra l;
            l.Nombre = o.nombre;
            l.Horas = o.horas;
            l.Precio = o.precio;
            l.Dto = o.dto;
            l.Total = o.total;
            l.Tasa = o.tasa;
            agrega(l);
        }
    }
    // The current row is set to the empty last one before the editor's updates run and before
    // blank rows are removed, while `cur` is still a valid index.
    g->SetRow(cur);

    ed.Actualiza_Final();
    ed.Actualiza_Total_MObra();
    // Rows are visited from the bottom up, so deleting one does not shift those still to be
    // checked. The sweep covers the whole grid, including separators left above this document.
    if (matricula) {
        // Documents follow each other without blank rows; the last row stays.
        for (int r = g->Rows() - 2; r >= 0; --r)
            if (Vacia(g, r)) Basico::Elimina_Fila_Grid(*g, r);
    }
    ed.Corrector = 0;
    if (!f.facturarA.isEmpty() && f.facturarA != d.parte) ed.cmbClientes()->setEditText(f.facturarA);
    if (!desglose) ed.Agrupa_Conceptos();
}

// Stores the invoice on screen and tells the run how it went. `numero` is set once the editor's
// save has been tried; the two early returns leave it as the caller passed it.
FrmFactSer::Copia FrmFactSer::Finaliza_Factura(const Documento& d, const Fuente& f, long& numero) {
    FrmUniversal& ed = frmUniversal();
    if (!Espera_Editor()) return Copia::EditorCerrado;
    ui::Grid* g = ed.Grid();
    // Labour lines alone are enough to store an invoice. Otherwise one filled grid row is needed,
    // not counting the last.
    bool algo = Basico::Num_Lineas_Obra > 0;
    for (int r = 0; !algo && r + 1 < g->Rows(); ++r) algo = !Vacia(g, r);
    if (!algo) return Copia::Vacia;   // nothing reached the invoice: not stored

    // The source is marked by the invoice's own save, in its transaction,
    // and only while it is still pending (another workstation may have
    // invoiced it meanwhile: then nothing is stored).
    int anoFactura = ed.Ano_Actual;
    if (auto* fecha = ed.Ctl<QLineEdit>(QStringLiteral("txtFecha"))) {
        int y = 0, m = 0, dd = 0;
        if (Basico::ParseDate(fecha->text().trimmed(), y, m, dd)) anoFactura = y;
    }
    const QString tipoFactura = Corrector == 1 ? QStringLiteral("Fact") : QStringLiteral("Compras");
    QString prefijo;
    FrmUniversal::Anexo_Grabacion anexo;
    // A 2023 delivery note going into a 2024 invoice adds the 2023 file to the save, and its table
    // is then addressed as "anexo1.GralAlb". Within the same year the table name has no prefix.
    if (d.ano != anoFactura) {
        anexo.Ficheros << Basico::Ruta_Fichero(yearly::FileName(d.ano));
        prefijo = QStringLiteral("anexo1.");
    }
    const QString tabla = prefijo + QStringLiteral("Gral") + f.tipo;
    const QString nombre = Nombre_Documento(d);
    const qint64 numDoc = d.numero;
    const QString serie = f.serie;
    // The step takes copies of its values, so it does not depend on `d` or `f` when the save calls
    // it. The invoice number arrives as `num`; number 123 on the sales side marks Envio as
    // "Fact123".
    anexo.Paso = [tabla, tipoFactura, numDoc, serie, nombre](db::Database& base, long num) {
        if (!base.Execute(QStringLiteral("UPDATE ") + tabla +
                              QStringLiteral(" SET Envio = ? WHERE Numero = ? AND Serie = ? AND (Envio IS NULL OR Envio = '')"),
                          {tipoFactura + QString::number(num), numDoc, serie}))
            return false;
        // Zero rows means the document is no longer pending under that number and series; more
        // than one would mark several documents for a single copy. Both refuse the step with an
        // error that names the document.
        if (base.RecordsAffected() != 1) {
            db::Err::Raise(db::errExecute, nombre + QStringLiteral(" ya no está pendiente de facturar."));
            return false;
        }
        return true;
    };
    ed.Anexo = anexo;
    // Reset before saving, or the number of the previous invoice would pass for success when this
    // save is refused.
    ed.Numero_Grabado = 0;
    ed.Corrector = 0;
    ed.Finalizar();
    // The step belongs to this one document; left in place, it would be attached to the editor's
    // next save as well.
    ed.Anexo = {};
    numero = ed.Numero_Grabado;
    // A positive number is the sign of success. Without one, a window that is still loaded means
    // the save was refused, and a closed one is reported apart so the run can give the right
    // reason for stopping.
    if (numero > 0) return Copia::Guardada;
    return ed.IsLoaded() ? Copia::Rechazada : Copia::EditorCerrado;
}
