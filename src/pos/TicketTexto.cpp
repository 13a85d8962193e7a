/*
 * Builds a receipt as one string of fixed-width lines and sends it to a port, a file or an
 * installed printer. Imprime is the whole path: Compone reads the series' configuration, lays out
 * the text and returns it with its destination, and one of the two output functions splits it
 * through Lineas_Impresas and puts the margin in front of each line. Widths are counted on
 * Windows-1252 text, the same code page the output uses, so columns counted while composing hold
 * on paper. The sale window's labels, while it is on screen, supply the total and the change.
 */
#include "pos/TicketTexto.h"

#include "common/Basico.h"
#include "documents/Banderas_Documento.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/port/Port.h"
#include "platform/print/Printer.h"
#include "pos/frmConfTicket.h"
#include "common/MonedaActiva.h"
#include "settings/frmImpuestos.h"
#include "settings/frmMonedas.h"
#include "settings/frmSeries.h"

#include <QLabel>
#include <vector>

namespace ticket {

namespace {

const QString kFin = QStringLiteral("\r\n");

// Columns are counted in printed characters, one byte each in the printer's
// code page: texts are measured as files::ComoCp1252 gives them (a letter
// with a separate accent is one, an emoji one "?").
QString Impreso(const QString& t) { return files::ComoCp1252(t); }
// The first n characters ("" for n below 1).
QString Corta(const QString& t, int n) { return n <= 0 ? QString() : Impreso(t).left(n); }
// Blanks after the text up to n characters; never cut.
QString Rellena(const QString& t, int n) {
    // Measured after conversion, since the printed length can differ from that of the original
    // text. A longer text comes back whole, so a caller needing a hard limit has to go through
    // Corta.
    const QString i = Impreso(t);
    return i.size() >= n ? i : i + QString(n - i.size(), u' ');
}
// Blanks before the text up to n characters; never cut.
QString Alinea(const QString& t, int n) {
    const QString i = Impreso(t);
    return i.size() >= n ? i : QString(n - i.size(), u' ') + i;
}
// The caption padded so that the amount ends in column W.
QString LineaImporte(const QString& resena, const QString& importe, int W) {
    // With W = 20, "TOTAL" and "12,50", the caption is padded to 15 and the amount fills columns
    // 16 to 20. Neither part is cut, so a long caption pushes the amount past W.
    const QString i = Impreso(importe);
    return Rellena(resena, W - static_cast<int>(i.size())) + i;
}
// The numeric value of a grid cell as the editor keeps it (typed with a
// decimal comma or point).
double Valor(const QString& celda) { return Basico::ParseAmount(celda.trimmed()); }

// The sale window's label while that window is on screen; never builds it.
std::optional<QString> EtiquetaVenta(const char* nombre) {
    // nullopt means there is no label to read, which callers replace with their own value through
    // value_or. A label that exists but is empty returns its empty text and is not replaced.
    if (!frmTicket().IsLoaded() || !frmTicket().IsVisible()) return std::nullopt;
    auto* l = frmTicket().Widget()->findChild<QLabel*>(QLatin1String(nombre));
    if (!l) return std::nullopt;
    return l->text();
}

// Characters one by one into lines of at most n; the last line without a
// line end.
QString Parte(const QString& texto, int n) {
    // A width below 1 would start a new line before each character, the first one included.
    n = std::max(1, n);
    QString resultado, linea;
    for (const QChar c : Impreso(texto)) {
        // The break comes before the character that no longer fits, so a text of exactly n gets no
        // line end. "ABCDEFG" with n = 3 gives "ABC", "DEF" and "G"; words are not kept together.
        if (linea.size() + 1 > n) {
            resultado += linea + kFin;
            linea.clear();
        }
        linea += c;
    }
    return resultado + linea;
}

}  // namespace

// nullopt is kept for a database that does not open or a query that fails. A client who is not on
// file still gets a block, made of the name alone.
std::optional<QString> Datos_Cliente(const QString& Cliente, int Caracteres, const QString& NFormSub) {
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!base.IsOpen()) {
        db::Err::Clear();
        return std::nullopt;
    }
    // The name travels as a parameter, so an apostrophe in it cannot break the SQL.
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT DNI, Calle, [Población], CPostal, Provincia FROM Clientes WHERE Nombre = ?"), {Cliente});
    if (!rs.IsOpen()) {
        base.Close();
        db::Err::Clear();
        return std::nullopt;
    }
    QString texto = Parte(Cliente, Caracteres);
    // Eof is tested first, so the fields are read only when there is a row. The series setting is
    // consulted just for the "Ticket" kind.
    if (!rs.Eof() && (NFormSub != QLatin1String("Ticket") ||
                      frmConfTicket().Imprime_Datos_Cliente(frmSeries().Serie_Defecto()))) {
        const QVariant dni = rs.Field(QStringLiteral("DNI"));
        const QVariant calle = rs.Field(QStringLiteral("Calle"));
        const QVariant poblacion = rs.Field(QStringLiteral("Población"));
        const QVariant cpostal = rs.Field(QStringLiteral("CPostal"));
        const QVariant provincia = rs.Field(QStringLiteral("Provincia"));
        texto += kFin;
        // A null DNI takes no line, while a null street leaves an empty one, because the line end
        // below is added either way.
        if (!dni.isNull()) texto += dni.toString() + kFin;
        if (!calle.isNull()) texto += Parte(calle.toString(), Caracteres);
        texto += kFin + (cpostal.isNull() ? QString() : cpostal.toString());
        if (!poblacion.isNull()) texto += u' ' + poblacion.toString();
        texto += kFin;
        // A province named like its town, as with a capital city, is not repeated. It is also left
        // out when the town is null.
        if (!provincia.isNull() && !poblacion.isNull() && provincia.toString() != poblacion.toString())
            texto += provincia.toString();
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
    return texto;
}

Texto Compone(const Documento& doc, double Entregado, bool EsFactura, bool Imprime_Totales) {
    FrmConfTicket& conf = frmConfTicket();
    const bool ampliado = conf.Ticket_Ampliado();
    const bool codigo = conf.Imprime_Codigo();
    // The file first, so that the first ticket of a series has its width.
    conf.Comprueba_Fichero_Ticket(doc.Serie);
    const int W = conf.Devuelve_Caracteres_Ticket(doc.Serie);
    const conf_ticket::Fichero f = conf_ticket::Lee(conf_ticket::Ruta(QStringLiteral("ConfImpTicket"), doc.Serie));
    const QString moneda = Basico::Moneda_Activa.isEmpty() ? QStringLiteral("1") : Basico::Moneda_Activa;
    auto articulo = [&](double v) { return frmMonedas().Formato_Moneda_Articulo(moneda, v); };

    // Company block, number and date.
    QString t = Corta(f.Nombre, W);
    for (const QString& l : f.Datos) t += kFin + Corta(l, W);
    // An invoice drops the caption but keeps the blank before the number.
    t += kFin + (EsFactura ? QString() : Corta(f.Resenas.at(0), W)) + u' ' + doc.Numero;
    if (frmSeries().Imprime_Serie(doc.Serie)) t += u' ' + doc.Serie;
    t += kFin + Corta(f.Resenas.at(1), W) + u' ' + doc.Fecha + QStringLiteral("; ") + kFin + kFin;

    // Client.
    if (!doc.Cliente.trimmed().isEmpty()) {
        // An unreadable client file omits the block with its spacing, and the rest of the ticket
        // is still composed.
        if (const auto bloque = Datos_Cliente(doc.Cliente, W, doc.Nombre_Form)) t += *bloque + kFin + kFin;
    }

    // Column header: concept, quantity and amount captions fitted to W.
    QString cc = Corta(f.Resenas.at(2), W);
    QString cq = Corta(f.Resenas.at(3), W);
    const QString ca = Corta(f.Resenas.at(4), W);
    const int Lq = static_cast<int>(cq.size());
    const int La = static_cast<int>(ca.size());
    // The 2 stands for the bars after concept and quantity. With W = 40 and captions of 8, 5 and
    // 7, the sum is 22, so the concept is padded to 26 and the header fills 26 + 1 + 5 + 1 + 7 =
    // 40. When the captions are too wide only the concept is shortened, and it keeps at least one
    // character.
    const int ancho = static_cast<int>(cc.size()) + Lq + La + 2;
    if (ancho < W) {
        cc = Rellena(cc, W - Lq - La - 2);
    } else if (ancho > W) {
        while (cc.size() > 1 && cc.size() + Lq + La + 2 >= W) cc.chop(1);
    }
    cc += u'|';
    cq += u'|';
    t += cc + cq + (Imprime_Totales ? ca : QString());
    // C includes the concept's bar, 27 in the example above. The rows are laid out from C, Lq and
    // La, so a change to the header moves their columns too.
    const int C = static_cast<int>(cc.size());

    // Rows, their texts as they will be printed.
    for (Documento::Linea l : doc.Lineas) {
        // The row is a copy, so the document keeps its own texts. After this conversion size() on
        // these fields counts printed columns; Total and Tasa are left as they are because they
        // are only parsed.
        for (QString* campo : {&l.Codigo, &l.Concepto, &l.Cantidad, &l.Precio, &l.Dto, &l.NSerie}) *campo = Impreso(*campo);
        if (!ampliado) {
            t += kFin + (l.Concepto.size() > C ? Corta(l.Concepto, C) : Rellena(l.Concepto, C));
        } else {
            const QString concepto = (codigo ? l.Codigo + u' ' : QString()) + l.Concepto;
            // In the enlarged layout the concept has the full width to itself, and the line below
            // it carries the price, right-aligned in the concept column, beside quantity and
            // amount.
            t += kFin + Corta(concepto, C + Lq + 1 + La);
            t += kFin + Alinea((Imprime_Totales ? l.Precio : QString()) + QStringLiteral(" x"), C);
        }
        t += l.Cantidad.size() >= Lq + 1 ? Corta(l.Cantidad, Lq + 1) : Alinea(l.Cantidad, Lq);
        const double bruto = Valor(l.Precio) * Valor(l.Cantidad);
        if (Imprime_Totales) {
            // The amount is the one before discount, one column wider than its caption to cover
            // the header's bar: 27 + 5 + 8 = 40. The discount line pads to 33 and adds 7, ending
            // in the same column. Price 10, quantity 2 and line total 18 print 20 and then -2.
            t += Alinea(articulo(bruto), La + 1);
            if (Valor(l.Dto) != 0) {
                t += kFin + Rellena(QStringLiteral("Dto. ") + l.Dto + QStringLiteral("%:"), C + Lq + 1) +
                     Alinea(articulo(Valor(l.Total) - bruto), La);
            }
        }
        if (!l.NSerie.isEmpty()) t += kFin + QStringLiteral("Nº: ") + l.NSerie;
    }
    t += kFin;

    // Totals.
    if (Imprime_Totales) {
        const QString total = EtiquetaVenta("lblTotal").value_or(doc.Total);
        const QString resTotal = f.Resenas.at(5);
        if (!EsFactura) {
            t += kFin + LineaImporte(resTotal, total, W);
        } else {
            // Invoice figures are formatted in currency "1", whereas rows and cash lines use the
            // active currency.
            auto final1 = [](double v) { return frmMonedas().Formato_Moneda_Final(QStringLiteral("1"), v); };
            t += kFin + LineaImporte(resTotal, final1(Valor(total)), W);
            // Base and tax per rate, in order of first appearance.
            struct Tipo { float tasa; double valor; double base = 0, cuota = 0; };
            std::vector<Tipo> tipos;
            for (const Documento::Linea& l : doc.Lineas) {
                const double tasa = Valor(l.Tasa);
                // Rates are matched as float, so tiny differences between parsed doubles do not
                // split a group. The double is kept for printing.
                const float clave = static_cast<float>(tasa);
                auto it = std::find_if(tipos.begin(), tipos.end(), [&](const Tipo& x) { return x.tasa == clave; });
                if (it == tipos.end()) {
                    tipos.push_back(Tipo{clave, tasa});
                    // push_back may move the vector's storage, so the iterator has to be taken
                    // again.
                    it = tipos.end() - 1;
                }
                const double totalLinea = Valor(l.Total);
                // Line totals include tax: 121 at a rate of 21 is divided by 1.21, giving a base
                // of 100 and 21 of tax. The tax is whatever the formatted base leaves, so the two
                // add up to the line total despite rounding.
                const double base = Basico::Val(articulo(totalLinea / (tasa * 0.01 + 1)));
                it->base += base;
                it->cuota += totalLinea - base;
            }
            const QString impuesto = frmImpuestos().Devuelve_Nombre_Impuesto1();
            for (const Tipo& x : tipos) {
                // With a single rate the base line does not name it; with several, each does.
                const QString rotulo = tipos.size() == 1
                                           ? QStringLiteral("BASE:")
                                           : QStringLiteral("BASE (") + Basico::Numero_SQL(x.valor) + QStringLiteral("%): ");
                t += kFin + LineaImporte(rotulo, final1(x.base), W);
            }
            for (const Tipo& x : tipos)
                t += kFin + LineaImporte(impuesto + u'(' + Basico::Numero_SQL(x.valor) + QStringLiteral(" %):"),
                                         final1(x.cuota), W);
        }
        // Handed over and change.
        if (Entregado > 0) {
            auto final = [&](double v) { return frmMonedas().Formato_Moneda_Final(moneda, v); };
            // The change is not worked out from Entregado but read from the sale window's label.
            const double cambio = Valor(EtiquetaVenta("lblCambio").value_or(QString()));
            t += kFin + kFin + LineaImporte(f.Resenas.at(6), final(Entregado), W);
            t += kFin + LineaImporte(f.Resenas.at(7), final(cambio), W);
        }
    }

    // Final message.
    if (!f.Mensaje.isEmpty()) t += kFin + kFin + conf.Devuelve_Mensaje(f.Mensaje.join(kFin));

    // Blank lines: the value of the file's last line after the printer.
    const int blancas = f.Tiene(3) ? std::max(0, conf_ticket::Entero(f.Ultima())) : 0;
    // The loop adds one line end more than the configured value, the first closing the last
    // printed line: 3 gives four. The limit of 1000 stops a wrong setting from feeding paper
    // endlessly.
    for (int i = 0; i <= blancas && i < 1000; ++i) t += kFin;

    Texto r;
    r.Cadena = t;
    r.Opcion = conf_ticket::Entero(f.T(1));
    r.Impresora = f.T(2);
    return r;
}

// Works on bytes already in the printer's code page. "AB\r\nCD\r\n" gives "AB", "CD" and an empty
// line, because the closing LF is the last character and ends a line of its own. Empty input gives
// no lines.
QList<QByteArray> Lineas_Impresas(const QByteArray& texto) {
    QList<QByteArray> lineas;
    QByteArray linea;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto.at(i);
        if (i == texto.size() - 1 || c == '\r') {
            lineas.append(linea);
            linea.clear();
        } else if (c != '\n') {
            linea += c;
        }
    }
    return lineas;
}

// Why a ticket did not reach an installed printer, in words for the clerk.
QString TextoMotivoImpresora(const QString& error, const QString& impresora) {
    // The printer's own message comes first; the list of installed printers is looked up only when
    // there is none.
    if (!error.isEmpty()) return error;
    if (!impresora.isEmpty() && !print::InstalledPrinters().contains(impresora))
        return QStringLiteral("la impresora «%1» no está instalada").arg(impresora);
    return QStringLiteral("la impresora no ha aceptado el trabajo");
}

bool Imprime_LPT1(const QString& Cadena, const QString& Puerto, const QString& Serie, QString* motivo) {
    const QByteArray inicio = frmConfTicket().Devuelve_Inicializa_Impresora(frmSeries().Serie_Defecto());
    const QByteArray margen(std::max(0, frmConfTicket().Devuelve_Margen_Ticket(Serie)), ' ');
    QByteArray salida;
    // The initialisation sequence is joined on before the split, so it shares the first line and
    // stands behind the margin.
    for (const QByteArray& l : Lineas_Impresas(inicio + files::ToCp1252(Cadena))) salida += margen + l + "\r\n";
    port::Port p;
    const bool ok = p.Open(FrmConfTicket::Destino_Puerto(Puerto)) && p.Write(salida);
    // Close runs even after a failed Open or Write, and its own failure also makes the ticket
    // fail.
    const bool cerrado = p.Close();
    if ((!ok || !cerrado) && motivo) {
        *motivo = p.ErrorText();
        if (motivo->isEmpty()) *motivo = QStringLiteral("no se ha podido escribir en %1").arg(Puerto);
    }
    return cerrado && ok;
}

bool Imprime_Printer_Windows(const QString& Cadena, const QString& Impresora, const QString& Serie,
                             QString* motivo) {
    const QString margen(std::max(0, frmConfTicket().Devuelve_Margen_Ticket(Serie)), u' ');
    // The switch has to precede the font and print calls, and it lasts until the function returns,
    // so EndDoc and ErrorText still refer to the ticket's printer.
    print::PrinterSwitch cambio(Impresora);
    print::PrinterObject& p = print::Printer();
    // Columns are padded with blanks and line up only in a fixed-width font.
    p.SetFontName(QStringLiteral("Courier New"));
    p.SetFontSize(10);
    for (const QByteArray& l : Lineas_Impresas(files::ToCp1252(Cadena))) p.Print(margen + files::FromCp1252(l));
    if (p.EndDoc()) return true;
    if (motivo) *motivo = TextoMotivoImpresora(p.ErrorText(), Impresora);
    return false;
}

bool Imprime(const Documento& doc, double Entregado, bool EsFactura, bool Imprime_Totales, QString* motivo) {
    const Texto texto = Compone(doc, Entregado, EsFactura, Imprime_Totales);
    // Any option other than 1 goes to the port route, where the same Impresora field is the port
    // or file name.
    if (texto.Opcion == 1) return Imprime_Printer_Windows(texto.Cadena, texto.Impresora, doc.Serie, motivo);
    return Imprime_LPT1(texto.Cadena, texto.Impresora, doc.Serie, motivo);
}

}  // namespace ticket
