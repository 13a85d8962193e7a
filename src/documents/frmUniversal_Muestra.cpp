// Showing a document: a new number keeping what is on screen (-2), a new
// document (-1), or the stored document of ID_Actual in the yearly database
// of Ano_Actual, found through the number-and-series indexes.

#include "documents/frmUniversal.h"

#include "data/Numeracion.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "data/ValoresDefecto.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal_Formato.h"
#include "documents/frmUniversal_Geometria.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmContadores.h"
#include "settings/frmImpuestos.h"
#include "common/MonedaActiva.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using frmu::PonTexto;

namespace {

// Fills the document window from one of three sources and then records what was shown, so that
// later changes can be told from it. Muestra is the way in: it picks the filler from ID_Actual and
// runs the common closing steps. The stored path reads the header, the labour lines and the
// article lines in that order through one reused recordset, and turns to the blank document when
// the database or the record cannot be had. The labour lines live in Basico, outside the window,
// so both the blank and the stored path must empty them before use. Numbers and dates from the
// database pass through small helpers that accept several stored forms.
QString MuestraTexto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Accepts a date held as a date-time, a date or text. Of a text only the first ten characters are
// tried as an ISO date, so "2024-03-05 00:00:00" becomes "05/03/2024"; a text that does not parse
// is shown unchanged.
QString MuestraFecha(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString t = v.toString();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
}

// A number stored as text or as a number, with "." as decimal separator.
QString MuestraPunto(const QVariant& v) {
    // A null gives an empty text, which is not the same as a stored 0. Callers that need a number
    // pass the result through Val.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return Basico::Numero_Texto(v.toDouble());
    QString t = v.toString();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// The year of a "dd/mm/yyyy" date; this year when it is no date.
int MuestraAno(const QString& fecha) {
    int y = 0, m = 0, d = 0;
    return Basico::ParseDate(fecha, y, m, d) ? y : QDate::currentDate().year();
}

}  // namespace

// The OK button stays hidden from the start of the filling until the closing steps are done.
// Mostrando is true only while the fields are being written, and is dropped before the payment
// state, the grid position and the title are refreshed.
void FrmUniversal::Muestra() {
    Widget();
    if (!IsLoaded()) return;
    Colorea_Ventana();
    cmdOK->hide();
    Mostrando = true;
    // The flag keeps a call that arrives during the filling from starting a second filling over
    // the first. Such a call still runs the steps after this block.
    if (!boEntra_Muestra) {
        boEntra_Muestra = true;
        if (ID_Actual == -2)
            Muestra_Nuevo_Numero();
        else if (ID_Actual == -1)
            Muestra_Nuevo();
        else
            Muestra_Guardado();
        // Final steps.
        boEntra_Muestra = false;
        Command9->hide();
        if (Nombre_Form != QLatin1String("Reps")) Command12->show();
    }
    Mostrando = false;
    Actualiza_Cobrado();
    Posicion_Grid();
    Rotulo_Tipo();
    // These values are taken after the filling, because a filler may have replaced the number: a
    // stored document that is not found ends up with a fresh one.
    iNumero_Anterior = long(Basico::Val(txtNumero->text()));
    numeroPendiente_ = false;
    numeroMostrado_ = txtNumero->text();
    serieMostrada_ = Serie();
    // The name shown is not looked up again until the clerk changes it.
    nombreBuscado_ = cmbClientes_ ? cmbClientes_->currentText() : QString();
    nombrePreguntado_.clear();
    // A new number over the content on screen keeps that content unsaved.
    if (ID_Actual != -2) Toma_Huella();
    cmdOK->show();
}

// The counter of a kind that is none of the eight is never created.
long FrmUniversal::Proximo_Numero() {
    if (!Tipo_Conocido(Nombre_Form)) return 1;
    // A batch of saves holds the counter: it is read where they are.
    if (loteAbierto_ && grabacion_ && grabacion_->InTransaction()) {
        qint64 ultimo = 0;
        // The counter holds the last number given, so 41 yields 42. If it cannot be read through
        // the open transaction, the error is cleared and the counters window is asked instead.
        if (numeracion::Lee_Contador(*grabacion_, Nombre_Form, Serie(), false, ultimo)) return long(ultimo) + 1;
        db::Err::Clear();
    }
    return long(frmContadores().Devuelve_Ultimo(Nombre_Form, Serie())) + 1;
}

// Replaces the number, empties txtCProv and makes the current user the technician. The client, the
// lines and the rates are not touched, which is how the content on screen carries over to the new
// number.
void FrmUniversal::Muestra_Nuevo_Numero() {
    boImpreso = false;
    PonTexto(txtNumero, QString::number(Proximo_Numero()));
    PonTexto(txtCProv, QString());
    Tecnico = Basico::Usuario_Actual;
    butRestaurar->show();
    for (QWidget* w : {static_cast<QWidget*>(butEliminar), static_cast<QWidget*>(lblPaso),
                       static_cast<QWidget*>(lblNumPaso), static_cast<QWidget*>(cmdDestino),
                       static_cast<QWidget*>(cmdOrigen), static_cast<QWidget*>(command2)})
        w->hide();
    ID_Actual = -1;
}

// Builds a blank document with today's date and the next number. It does not set ID_Actual itself,
// so Muestra_Guardado puts -1 there before falling back to it.
void FrmUniversal::Muestra_Nuevo() {
    boImpreso = false;
    Limpia_Documento();
    PonTexto(txtNumero, QString::number(Proximo_Numero()));
    PonTexto(txtCProv, QString());
    PonTexto(txtFecha, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    PonTexto(txtCodCli, QString());
    PonTexto(cmbClientes_, QString());
    Limpia_Linea();
    Ajusta_Controles();
    PonTexto(txtFPago, QString());
    PonTexto(txtCCC, QString());
    PonTexto(txtObservaciones, QString());
    // These values are members rather than boxes, so clearing the controls does not reach them.
    // One left out would carry the previous document's data into the new one.
    for (QString* v : {&Nombre, &Calle, &Poblacion, &Provincia, &CPostal, &Tfno, &EMail, &DNI, &FacturarA, &Tipo,
                       &marca, &Modelo, &NSerie, &Reparacion, &Motor, &Chasis, &Color, &Descripcion, &Estado,
                       &FEntrega, &Aseguradora, &Poliza, &RefSiniestro, &FactAseguradora})
        v->clear();
    chCobro->setChecked(false);
    Tecnico = Basico::Usuario_Actual;
    Tasas_Panel(Nombre_Form == QLatin1String("Ticket"));
    lblMObra->setText(QString());
    // The labour lines are shared outside the window and would otherwise still be those of the
    // document shown before.
    Basico::Vacia_Lineas_Obra();
    PonTexto(txtFranquicia, QString());
    Actualiza_Final();
    butRestaurar->show();
    for (QWidget* w : {static_cast<QWidget*>(butEliminar), static_cast<QWidget*>(lblPaso),
                       static_cast<QWidget*>(lblNumPaso), static_cast<QWidget*>(cmdDestino),
                       static_cast<QWidget*>(cmdOrigen), static_cast<QWidget*>(command2)})
        w->hide();
    // The number and the date are read back from their boxes to form the key, so this has to come
    // after both have been filled.
    Basico::Lee_Vencimientos(long(Basico::Val(txtNumero->text())), Serie(), MuestraAno(txtFecha->text()),
                             Nombre_Form);
    Foco_Cliente();
}

// The rates of the totals panel for a new document: the default tax rate
// where the tax box shows (always for a ticket, whose prices carry it),
// no surcharge, the default withholding where its box shows.
void FrmUniversal::Tasas_Panel(bool ivaAunOculto) {
    // isHidden tells whether the box itself was hidden, not whether it can be seen now, so the
    // choice holds even while the window is not yet on screen.
    const bool iva = !txtPorcIva->isHidden() || ivaAunOculto;
    PonTexto(txtPorcIva, iva ? Basico::Numero_SQL(frmImpuestos().Devuelve_Tasa_Defecto()) : QStringLiteral("0"));
    PonTexto(txtPorcRec, QStringLiteral("0"));
    QString ret = Basico::Numero_SQL(Basico::Retencion);
    PonTexto(txtPorcRet, !txtPorcRet->isHidden() ? ret : QStringLiteral("0"));
}

// Loads the document with number ID_Actual and the current series from the database of Ano_Actual.
// The header goes first, then labour, then articles, and the totals are worked out last because
// they depend on what was loaded.
void FrmUniversal::Muestra_Guardado() {
    boImpreso = true;
    butRestaurar->hide();
    butEliminar->show();
    Limpia_Documento();

    db::Err::Clear();
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(Ano_Actual)));
    if (!base.IsOpen()) {
        // Never leave the window in the stored-document state over an empty
        // document: saving it would write over the stored one.
        const QString error = db::Err::Description();
        db::Err::Clear();
        ui::MsgBox(error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos del año %1.").arg(Ano_Actual)
                                   : error,
                   ui::vbOKOnly, QStringLiteral("Garvendo"));
        ID_Actual = -1;
        Muestra_Nuevo();
        return;
    }
    const QVariantList clave = {qint64(ID_Actual), Serie()};
    db::Recordset rs;
    // The kind becomes part of the table name, so an unknown one must never reach the query; the
    // recordset then stays closed and the blank document follows. The number and the series are
    // bound as parameters.
    if (Tipo_Conocido(Nombre_Form))
        rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Gral") + Nombre_Form +
                                    QStringLiteral(" WHERE Numero = ? AND Serie = ?"),
                                clave);
    if (!rs.IsOpen() || rs.Eof()) {
        // A number that is not stored gives a new document, which saving
        // numbers afresh: it never writes over another document.
        rs.Close();
        base.Close();
        db::Err::Clear();
        ID_Actual = -1;
        Muestra_Nuevo();
        return;
    }

    const frmu::Formato formato;
    // Reads from whatever row rs holds at the moment of the call, as it captures the recordset by
    // reference. Use it only before the header is closed, since rs later serves the line tables.
    auto campo = [&rs](const char* nombre) { return rs.Field(QLatin1String(nombre)); };
    QVariant v = campo("Franquicia");
    if (!v.isNull()) PonTexto(txtFranquicia, formato.Final(v.toDouble()));
    PonTexto(txtNumero, QString::number(campo("Numero").toLongLong()));
    v = campo("CProv");
    if (!v.isNull()) PonTexto(txtCProv, v.toString());
    PonTexto(txtFecha, MuestraFecha(campo("Fecha")));
    v = campo("Cliente");
    if (!v.isNull()) {
        Nombre = v.toString();
        PonTexto(cmbClientes_, Nombre);
        PonTexto(txtCodCli, MuestraTexto(campo("CodCli")));
    } else {
        Nombre.clear();
        PonTexto(cmbClientes_, QString());
    }
    Calle = MuestraTexto(campo("Calle"));
    // This name cannot go through campo, which reads its argument as Latin-1: the accented letter
    // takes two bytes in UTF-8 and would give a different column name.
    Poblacion = MuestraTexto(rs.Field(QStringLiteral("Población")));
    Provincia = MuestraTexto(campo("Provincia"));
    CPostal = MuestraTexto(campo("CPostal"));
    Tfno = MuestraTexto(campo("Tfno"));
    EMail = MuestraTexto(campo("EMail"));
    DNI = MuestraTexto(campo("DNI"));
    FacturarA = MuestraTexto(campo("FacturarA"));
    Limpia_Linea();
    // One column holds two things: the first character is the paid mark and the rest is the
    // payment method. "1Contado" ticks the box and shows "Contado"; "0Contado" shows the same text
    // unticked. A null gives an unticked box and no text.
    const QString pago = MuestraTexto(campo("Pago"));
    chCobro->setChecked(pago.startsWith(QLatin1Char('1')));
    PonTexto(txtFPago, pago.mid(1));
    PonTexto(txtCCC, MuestraTexto(campo("CCC")));
    PonTexto(txtObservaciones, MuestraTexto(campo("Observaciones")));
    Tipo = MuestraTexto(campo("Tipo"));
    marca = MuestraTexto(campo("Marca"));
    Modelo = MuestraTexto(campo("Modelo"));
    NSerie = MuestraTexto(campo("NSerie"));
    Reparacion = MuestraTexto(campo("Reparacion"));
    Descripcion = MuestraTexto(campo("Averia"));
    Tecnico = MuestraTexto(campo("Tecnico"));
    Estado = MuestraTexto(campo("Estado"));
    FEntrega = Basico::Formatea_Fecha(MuestraTexto(campo("FEntrega")));
    Motor = MuestraTexto(campo("Motor"));
    Chasis = MuestraTexto(campo("Chasis"));
    Color = MuestraTexto(campo("Color"));
    Aseguradora = MuestraTexto(campo("Aseguradora"));
    Poliza = MuestraTexto(campo("Poliza"));
    RefSiniestro = MuestraTexto(campo("RefSiniestro"));
    v = campo("FactAseguradora");
    if (!v.isNull()) FactAseguradora = QString::number(v.toLongLong());
    v = campo("Iva");
    if (!v.isNull()) PonTexto(txtPorcIva, MuestraPunto(v));
    v = campo("RecEq");
    if (!v.isNull()) PonTexto(txtPorcRec, MuestraPunto(v));
    v = campo("Retencion");
    if (!v.isNull()) PonTexto(txtPorcRet, MuestraPunto(v));
    Muestra_Enlace(MuestraTexto(campo("Envio")));
    rs.Close();
    Muestra_Origen();
    Ajusta_Controles();

    // Labour lines, in their stored order (lines of equal order, as older
    // files hold them, in the order they were stored).
    const QString donde = QStringLiteral(" WHERE Numero = ? AND Serie = ?");
    rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Obra") + Nombre_Form + donde +
                                QStringLiteral(" ORDER BY iOrden, rowid"),
                            clave);
    // When the query ordered by iOrden cannot be opened, the lines are read again in storage
    // order. If that fails too, the loop below does not run and the document appears without
    // labour lines.
    if (!rs.IsOpen()) {
        db::Err::Clear();
        rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Obra") + Nombre_Form + donde +
                                    QStringLiteral(" ORDER BY rowid"),
                                clave);
    }
    Basico::Vacia_Lineas_Obra();
    lblMObra->setText(QString());
    double manoObra = 0;
    bool hayManoObra = false;
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        Basico::Linea_Obra l;
        l.Dto = rs.Field(QStringLiteral("Dto")).toDouble();
        l.Horas = rs.Field(QStringLiteral("Horas")).toDouble();
        l.Nombre = MuestraTexto(rs.Field(QStringLiteral("Nombre")));
        l.Tecnico = MuestraTexto(rs.Field(QStringLiteral("Tecnico")));
        l.Precio = rs.Field(QStringLiteral("Precio")).toDouble();
        const QVariant total = rs.Field(QStringLiteral("Total"));
        l.Total = total.toDouble();
        const QVariant tasa = rs.Field(QStringLiteral("Tasa"));
        // A missing rate stays empty instead of becoming 0, so a line without a rate can be told
        // from one taxed at zero.
        l.Tasa = tasa.isNull() ? QString() : Basico::Numero_SQL(tasa.toDouble());
        Basico::Lineas_Obra.append(l);
        // The count is kept by hand beside the list and must grow with each append.
        ++Basico::Num_Lineas_Obra;
        if (!total.isNull()) {
            // Each line is brought to the totals' decimals before it is added.
            manoObra = Basico::Val(formato.Final(manoObra + Basico::Val(formato.Final(l.Total))));
            hayManoObra = true;
        }
    }
    // The label stays empty only when no line has a stored total. Lines that add up to zero still
    // show an amount.
    if (hayManoObra) lblMObra->setText(formato.Final(manoObra));
    rs.Close();
    db::Err::Clear();
    if (!frmFactSer().boAgrupando) Agrupa_Mano_Obra();

    // Article lines.
    rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Det") + Nombre_Form + donde +
                                QStringLiteral(" ORDER BY iOrden, rowid"),
                            clave);
    if (!rs.IsOpen()) {
        db::Err::Clear();
        rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Det") + Nombre_Form + donde +
                                    QStringLiteral(" ORDER BY rowid"),
                                clave);
    }
    // Any value other than "2" selects the first currency. Price and total must come from the same
    // pair of columns.
    const bool moneda1 = Basico::Moneda_Activa != QLatin1String("2");
    const QString pvp = moneda1 ? QStringLiteral("PVPMon1") : QStringLiteral("PVPMon2");
    const QString tot = moneda1 ? QStringLiteral("TotalMon1") : QStringLiteral("TotalMon2");
    Grid_->SetRedraw(false);
    // The grid starts with one empty row and keeps one after the last article, as the place to
    // type the next.
    Grid_->SetRows(1);
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        Grid_->SetRows(Grid_->Rows() + 1);
        // Rows count from 0 and the last one stays blank, hence the 2: the first article raises
        // the count to 2 and goes into row 0, the second raises it to 3 and goes into row 1.
        const int fila = Grid_->Rows() - 2;
        Grid_->SetTextMatrix(fila, 0, QString::number(fila + 1));
        Grid_->SetTextMatrix(fila, 1, MuestraTexto(rs.Field(QStringLiteral("CBarras"))));
        Grid_->SetTextMatrix(fila, 2, MuestraTexto(rs.Field(QStringLiteral("Concepto"))));
        Grid_->SetTextMatrix(fila, 3, MuestraPunto(rs.Field(QStringLiteral("Cantidad"))));
        const double precio = Basico::Val(MuestraPunto(rs.Field(pvp)));
        // A price of zero is shown as an empty cell, as are a zero discount and a zero total
        // below.
        Grid_->SetTextMatrix(fila, 4, precio == 0 ? QString() : formato.Articulo1(precio));
        const QString dto = MuestraPunto(rs.Field(QStringLiteral("Dto")));
        Grid_->SetTextMatrix(fila, 5, Basico::Val(dto) == 0 ? QString() : dto);
        const double total = Basico::Val(MuestraPunto(rs.Field(tot)));
        Grid_->SetTextMatrix(fila, 6, total == 0 ? QString() : formato.Articulo1(total));
        Grid_->SetTextMatrix(fila, 7, MuestraTexto(rs.Field(QStringLiteral("NSerie"))));
        // Here a null rate is read as 0, unlike in the labour lines, where it stays empty.
        Grid_->SetTextMatrix(fila, 8, Basico::Numero_SQL(rs.Field(QStringLiteral("Tasa")).toDouble()));
        Grid_->SetRow(fila);
        // Rows alternate between white and grey, starting with white. Colouring works on the
        // current cell, so the loop moves the grid's cursor, and it begins at column 1 to leave
        // the line number alone.
        const int color = fila % 2 == 0 ? 0xFFFFFF : 0xE0E0E0;
        for (int c = 1; c < Grid_->Cols(); ++c) {
            Grid_->SetCol(c);
            Grid_->SetCellBackColor(color);
        }
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
    // Brings the cursor back from the colouring to the blank last row, before drawing is switched
    // on again.
    Grid_->SetRow(Grid_->Rows() - 1);
    Grid_->SetCol(1);
    Grid_->SetRedraw(true);

    Actualiza_Final();
    // Works from the text of the total box, so the totals must be refreshed first.
    Total_A_Pagar();
    cmbCodigo_->setFocus();
    Basico::Lee_Vencimientos(long(Basico::Val(txtNumero->text())), Serie(), MuestraAno(txtFecha->text()),
                             Nombre_Form);
}

// The amount to pay: the total less the franchise, when there is one.
void FrmUniversal::Total_A_Pagar() {
    double x = Basico::ParseAmount(txtTotal->text());
    // The franchise is subtracted only when its box has text: a total of 500 with a franchise of
    // 150 leaves 350 to pay.
    if (!txtFranquicia->text().isEmpty()) x -= Basico::ParseAmount(txtFranquicia->text());
    PonTexto(txtTotPagar, frmu::Formato().Final(x));
}

// The link to the document this one was passed on to: the kind code of the
// destination followed by its number.
void FrmUniversal::Muestra_Enlace(const QString& envio) {
    lblPaso->hide();
    lblNumPaso->hide();
    const QString e = envio.trimmed();
    // Without a link, command2 is offered and the destination button is hidden. In the cases that
    // follow, the two are never shown together.
    if (e.isEmpty() || e == QLatin1String("0")) {
        command2->show();
        cmdDestino->hide();
        return;
    }
    QString n;
    // Collects the digits from the end backwards and stops at the first other character, so
    // "Alb1250" gives "1250". The first character is never taken, as it is the kind code.
    for (int i = int(envio.size()) - 1; i >= 1 && envio.at(i).isDigit(); --i) n.prepend(envio.at(i));
    lblNumPaso->setText(n);
    const QChar primera = envio.at(0).toUpper();
    struct Enlace {
        char letra;
        const char* paso;
        const char* corto;
        const char* ver;
    };
    // The labels and tooltips hold accented letters and are therefore decoded as UTF-8 below; the
    // short names are plain ASCII. "F88" gives the button text "Pasado a Fact.88" and the tooltip
    // "Ver Factura 88".
    static const Enlace enlaces[] = {
        {'A', "Con Albarán Nº:", "Alb", "Ver Albarán "},
        {'P', "Con Presup. Nº:", "Pres", "Ver Presupuesto "},
        {'F', "Con Factura Nº:", "Fact", "Ver Factura "},
        {'C', "Con Factura de Compra Nº:", "FCompra", "Ver Factura compra "},
    };
    auto destino = [this, &n](const QString& corto, const QString& ver) {
        cmdDestino->setText(QStringLiteral("Pasado a ") + corto + QStringLiteral(".") + n);
        if (!ver.isNull()) cmdDestino->setToolTip(ver + n);
        cmdDestino->show();
        command2->hide();
    };
    for (const Enlace& en : enlaces) {
        if (primera != QLatin1Char(en.letra)) continue;
        lblPaso->setText(QString::fromUtf8(en.paso));
        destino(QLatin1String(en.corto), QString::fromUtf8(en.ver));
        return;
    }
    if (primera == QLatin1Char('R')) {
        // Repairs and receipts both begin with R, so the longer prefix has to be tested before the
        // link is taken for a receipt.
        if (envio.startsWith(QLatin1String("Rep"))) {
            lblPaso->setText(QStringLiteral("Con Reparación Nº:"));
            destino(QStringLiteral("Rep"), QStringLiteral("Ver Reparación "));
        } else if (Nombre_Form != QLatin1String("Alb")) {
            lblPaso->setText(QStringLiteral("Con Recibo Nº:"));
            destino(QStringLiteral("Rec"), QString());
        } else {
            lblPaso->setText(QStringLiteral("Con Recibo Nº:"));
            // A receipt linked to an "Alb" document does not bring up the destination button;
            // command2 remains available, as if there were no link.
            command2->show();
            cmdDestino->hide();
        }
        return;
    }
    // A destination the table does not know (a ticket): neither button, so
    // the buttons of the document shown before never stay.
    cmdDestino->hide();
    command2->hide();
}

