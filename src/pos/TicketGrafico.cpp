#include "pos/TicketGrafico.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Texto.h"
#include "documents/Banderas_Documento.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "pos/frmConfTicket.h"
#include "pos/frmLogoTicket.h"
#include "common/MonedaActiva.h"
#include "settings/frmImpuestos.h"
#include "settings/frmMonedas.h"
#include "settings/frmSeries.h"

#include <QImage>
#include <QLabel>
#include <vector>

namespace ticket {

namespace {

print::PrinterObject& Impresora() { return print::Printer(); }

void Fuente(int elemento) {
    if (elemento < Basico::Fuentes_Ticket.size()) Basico::Fija_Fuente_Impresora(Basico::Fuentes_Ticket[elemento]);
}

QString Cortado(QString texto, double ancho) { return Basico::Recorta_Texto(texto, ancho); }
QString Alineado(QString texto, double ancho) { return Basico::Ajusta_Texto(texto, ancho, 1); }

double ValorCelda(const QString& celda) { return Basico::ParseAmount(celda.trimmed()); }

// The sale window's label while it is on screen; never builds it.
QString EtiquetaVentaGrafica(const char* nombre, const QString& fuera) {
    if (!frmTicket().IsLoaded() || !frmTicket().IsVisible()) return fuera;
    auto* l = frmTicket().Widget()->findChild<QLabel*>(QLatin1String(nombre));
    return l ? l->text() : fuera;
}

// A caption with a value on its line: the caption in the font in use, the
// value at x in the element's own font.
void LineaResena(const QString& resena, int elemento, double x, const QString& valor) {
    const double y = Impresora().CurrentY();
    Impresora().Print(resena);
    Impresora().SetCurrentY(y);
    Fuente(elemento);
    Impresora().SetCurrentX(x);
    Impresora().Print(valor);
}

// A text as the lines it takes within `ancho`: wrapped at blanks, a word
// wider than the line broken at the edge; nothing left out.
QStringList Partido(const QString& texto, double ancho) { return Basico::Parte_En_Lineas(texto, ancho, true); }

// The lines of a text wrapped within the ticket's width, each with the margin in front.
void ImprimePartido(const QString& margen, const QString& texto, double ancho) {
    for (const QString& t : Partido(texto, ancho)) Impresora().Print(margen + t);
}

}  // namespace

void Datos_Cliente_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub) {
    const QString sangria = QStringLiteral("   ");
    const double ancho = Impresora().TextWidth(QStringLiteral("A")) * Caracteres;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    db::Recordset rs;
    if (base.IsOpen())
        rs = base.OpenRecordset(
            QStringLiteral("SELECT DNI, Calle, [Población], CPostal, Provincia FROM Clientes WHERE Nombre = ?"),
            {Cliente});
    if (!rs.IsOpen()) {
        base.Close();
        db::Err::Clear();
        return;
    }
    for (const QString& t : Partido(Cliente, ancho))
        if (!t.trimmed().isEmpty()) Impresora().Print(sangria + t);
    if (!rs.Eof() && (NFormSub != QLatin1String("Ticket") ||
                      frmConfTicket().Imprime_Datos_Cliente(frmSeries().Serie_Defecto()))) {
        const QVariant dni = rs.Field(QStringLiteral("DNI"));
        const QVariant calle = rs.Field(QStringLiteral("Calle"));
        const QVariant poblacion = rs.Field(QStringLiteral("Población"));
        const QVariant provincia = rs.Field(QStringLiteral("Provincia"));
        if (!dni.isNull()) Impresora().Print(sangria + dni.toString());
        if (!calle.isNull())
            for (const QString& t : Partido(calle.toString(), ancho)) Impresora().Print(sangria + t);
        // The town and the province wrap as the street does.
        QString linea = rs.Field(QStringLiteral("CPostal")).toString();
        if (!poblacion.isNull()) linea += u'-' + poblacion.toString();
        for (const QString& t : Partido(linea, ancho)) Impresora().Print(sangria + t);
        if (!provincia.isNull() && !poblacion.isNull() && provincia.toString() != poblacion.toString())
            for (const QString& t : Partido(provincia.toString(), ancho)) Impresora().Print(sangria + t);
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
}

bool Imprime_Grafico(const Documento& doc, double Entregado, const QString& Impresora_, bool EsFactura,
                     bool Imprime_Totales, QString* motivo) {
    FrmConfTicket& conf = frmConfTicket();
    print::PrinterObject& p = Impresora();
    const QString serie = doc.Serie;
    const QString moneda = Basico::Moneda_Activa.isEmpty() ? QStringLiteral("1") : Basico::Moneda_Activa;
    auto articulo = [&](double v) { return frmMonedas().Formato_Moneda_Articulo(moneda, v); };
    auto final = [&](double v) { return frmMonedas().Formato_Moneda_Final(moneda, v); };

    // 1-3. Settings, printer (the previous one comes back on every path),
    // scale and width; the configuration file exists.
    const bool ampliado = conf.Ticket_Ampliado();
    const bool codigo = conf.Imprime_Codigo();
    conf.Lee_Fuentes_Ticket(serie);
    conf.Comprueba_Fichero_Ticket(serie);
    const int caracteres = conf.Devuelve_Caracteres_Ticket(serie);
    const QString margen(std::max(0, conf.Devuelve_Margen_Ticket(serie)), u' ');
    print::PrinterSwitch cambio(Impresora_);
    p.SetScaleMode(print::vbCentimeters);
    Fuente(6);
    const double W = p.TextWidth(QStringLiteral("A")) * caracteres;
    const conf_ticket::Fichero f = conf_ticket::Lee(conf_ticket::Ruta(QStringLiteral("ConfImpTicket"), serie));

    // 4. Logo.
    FrmLogoTicket& logo = frmLogoTicket();
    const QString ruta = logo.Ruta_Logotipo(serie);
    const double alto = logo.Alto_Logotipo(serie);
    if (!ruta.isEmpty()) {
        const QImage imagen(Basico::Ruta_Fichero(ruta));
        if (!imagen.isNull()) p.PaintPicture(imagen, logo.Inicio_Logotipo(serie), 0, logo.Ancho_Logotipo(serie), alto);
    }
    p.SetCurrentX(0);
    p.SetCurrentY(alto);
    p.Print(QStringLiteral(" "));

    // 6-7. Company: name and address lines whole, wrapped to the width.
    Fuente(1);
    ImprimePartido(margen, f.Nombre, W);
    Fuente(2);
    for (const QString& l : f.Datos) ImprimePartido(margen, l, W);
    p.Print(QStringLiteral(" "));

    // 8-9. Number and date lines: caption bold, value in the element's font.
    const bool conSerie = frmSeries().Imprime_Serie(serie);
    auto lineaDato = [&](int elemento, const QString& resena, const QString& valor) {
        Fuente(elemento);
        const QString r = margen + Cortado(resena, W);
        p.SetFontBold(true);
        const double x = p.TextWidth(r + u' ');
        LineaResena(r, elemento, x, valor);
    };
    lineaDato(3, EsFactura ? QString() : f.Resenas.at(0), doc.Numero + (conSerie ? u' ' + serie : QString()));
    lineaDato(4, f.Resenas.at(1),
              doc.Fecha + (conSerie ? u' ' + serie : QString()));
    p.Print(QStringLiteral(" "));

    // 10. Client.
    Fuente(2);
    Datos_Cliente_Grafico(doc.Cliente, caracteres, doc.Nombre_Form);
    p.Print(QStringLiteral(" "));

    // 11. Column header, bold.
    Fuente(5);
    p.SetFontBold(true);
    const QString cc = f.Resenas.at(2), cq = f.Resenas.at(3), ca = f.Resenas.at(4);
    // The quantity and amount columns are as wide as their captions, and
    // as their widest texts in the rows' font, so that no amount is cut.
    double wq = p.TextWidth(cq), wa = p.TextWidth(ca);
    const double wb = p.TextWidth(QStringLiteral("|"));
    if (Imprime_Totales) {
        double q = 0, a = 0;
        Fuente(6);
        for (const Documento::Linea& l : doc.Lineas) {
            const double bruto = ValorCelda(l.Precio) * ValorCelda(l.Cantidad);
            q = std::max(q, p.TextWidth(l.Cantidad));
            a = std::max(a, p.TextWidth(articulo(bruto)) - wb);
            if (ValorCelda(l.Dto) != 0) a = std::max(a, p.TextWidth(articulo(ValorCelda(l.Total) - bruto)) - wb);
        }
        wq = std::max(wq, std::min(q, W / 4));
        wa = std::max(wa, std::min(a, W / 2));
        Fuente(5);
        p.SetFontBold(true);
    }
    // The concept column ends where the quantity's bar starts; quantity and
    // amount, each after its bar, end at the ticket's width.
    const double X = W - wq - wa - 2 * wb;
    const double m5 = p.TextWidth(margen);
    {
        // The concept's caption as the concepts print: on the line of the
        // other captions when it fits its column, else on a line of its own
        // across the ticket, the other captions on the line after it.
        double y = p.CurrentY();
        if (p.TextWidth(margen + cc) <= m5 + X) {
            p.Print(margen + cc);
        } else {
            ImprimePartido(margen, cc, std::max(W, p.TextWidth(QStringLiteral("AAAA"))));
            y = p.CurrentY();
        }
        p.SetCurrentY(y);
        p.SetCurrentX(m5 + X);
        if (Imprime_Totales) {
            p.PrintInline(u'|' + cq);
            p.SetCurrentX(m5 + X + wb + wq);
            p.Print(u'|' + ca);
        } else {
            p.Print(u'|' + cq);
        }
    }

    // 12-16. Rows.
    Fuente(6);
    for (const Documento::Linea& l : doc.Lineas) {
        const double m6 = p.TextWidth(margen), b6 = p.TextWidth(QStringLiteral("|"));
        double y = p.CurrentY();
        // The concept prints whole: on the quantity's line when it fits its
        // column, else wrapped across the ticket's width on lines of its own,
        // the quantity and the amount on the line after it.
        const double anchoTicket = std::max(W, p.TextWidth(QStringLiteral("AAAA")));
        if (!ampliado) {
            if (p.TextWidth(margen + l.Concepto) <= X) {
                p.Print(margen + l.Concepto);
            } else {
                ImprimePartido(margen, l.Concepto, anchoTicket);
                y = p.CurrentY();
            }
        } else {
            ImprimePartido(margen, (codigo ? l.Codigo + u' ' : QString()) + l.Concepto, anchoTicket);
            y = p.CurrentY();
            p.Print(Alineado((Imprime_Totales ? l.Precio : QString()) + QStringLiteral(" x"), X));
        }
        const double bajoConcepto = p.CurrentY();
        const double bruto = ValorCelda(l.Precio) * ValorCelda(l.Cantidad);
        p.SetCurrentY(y);
        p.SetCurrentX(m6 + X + b6);
        if (Imprime_Totales) {
            p.PrintInline(Alineado(l.Cantidad, wq));
            p.SetCurrentY(y);
            p.SetCurrentX(m6 + X + wq + b6);
            p.Print(Alineado(articulo(bruto), b6 + wa));
            p.SetCurrentY(std::max(p.CurrentY(), bajoConcepto));
            if (ValorCelda(l.Dto) != 0) {
                p.PrintInline(Alineado(QStringLiteral("Dto. ") + l.Dto + QStringLiteral("%:"), m6 + b6 + X + wq));
                p.Print(Alineado(articulo(ValorCelda(l.Total) - bruto), b6 + wa));
            }
            if (!l.NSerie.isEmpty()) p.Print(QStringLiteral("   Nº: ") + l.NSerie);
        } else {
            p.Print(Alineado(l.Cantidad, wq));
            p.SetCurrentY(std::max(p.CurrentY(), bajoConcepto));
        }
    }
    p.Print(QStringLiteral(" "));

    // 17-20. Totals, handed over and change.
    if (Imprime_Totales) {
        const QString total = EtiquetaVentaGrafica("lblTotal", doc.Total);
        auto lineaImporte = [&](int elemento, bool negrita, const QString& resena, const QString& importe) {
            Fuente(elemento);
            p.SetFontBold(negrita);
            const double y = p.CurrentY();
            p.Print(margen + resena);
            p.SetCurrentY(y);
            Fuente(elemento);
            p.SetCurrentX(0);
            p.Print(Alineado(importe, p.TextWidth(margen) + W));
        };
        if (doc.Nombre_Form != QLatin1String("Fact")) {
            lineaImporte(9, true, f.Resenas.at(5), total);
        } else {
            auto final1 = [](double v) { return frmMonedas().Formato_Moneda_Final(QStringLiteral("1"), v); };
            lineaImporte(9, true, f.Resenas.at(5), final1(ValorCelda(total)));
            struct Tipo { float tasa; double valor; double base = 0, cuota = 0; };
            std::vector<Tipo> tipos;
            for (const Documento::Linea& l : doc.Lineas) {
                const double tasa = ValorCelda(l.Tasa);
                const float clave = static_cast<float>(tasa);
                auto it = std::find_if(tipos.begin(), tipos.end(), [&](const Tipo& x) { return x.tasa == clave; });
                if (it == tipos.end()) {
                    tipos.push_back(Tipo{clave, tasa});
                    it = tipos.end() - 1;
                }
                const double totalLinea = ValorCelda(l.Total);
                const double base = Basico::Val(articulo(totalLinea / (tasa * 0.01 + 1)));
                it->base += base;
                it->cuota += totalLinea - base;
            }
            for (const Tipo& x : tipos)
                lineaImporte(9, true,
                             tipos.size() == 1 ? QStringLiteral("BASE:")
                                               : QStringLiteral("BASE (") + Basico::Numero_SQL(x.valor) + QStringLiteral("%): "),
                             final1(x.base));
            const QString impuesto = frmImpuestos().Devuelve_Nombre_Impuesto1();
            for (const Tipo& x : tipos)
                lineaImporte(9, true, impuesto + u'(' + Basico::Numero_SQL(x.valor) + QStringLiteral(" %):"),
                             final1(x.cuota));
        }
        p.Print(QStringLiteral(" "));
        const double cambioVenta = ValorCelda(EtiquetaVentaGrafica("lblCambio", QString()));
        lineaImporte(10, false, f.Resenas.at(6), final(Entregado));
        lineaImporte(11, true, f.Resenas.at(7), final(cambioVenta));
    }

    // 21. Served-by line and final message.
    if (!f.Mensaje.isEmpty()) {
        p.Print(QStringLiteral(" "));
        QString unido;
        for (const QString& l : f.Mensaje) unido += QStringLiteral("\r\n") + margen + l;
        QString atendio = conf.Devuelve_Resena_Dependiente(unido);
        atendio.remove(QStringLiteral("\r\n"));
        if (!atendio.trimmed().isEmpty()) {
            Fuente(12);
            p.SetFontBold(true);
            const double x = p.TextWidth(atendio);
            LineaResena(atendio, 12, x, Basico::Usuario_Actual);
            p.Print(QStringLiteral(" "));
        }
        Fuente(13);
        p.Print(margen + conf.Devuelve_Mensaje(unido));
    }

    // 22. Blank lines, end of the document.
    const int blancas = f.Tiene(3) ? std::clamp(conf_ticket::Entero(f.Ultima()), 0, 1000) : 0;
    for (int i = 0; i < blancas; ++i) p.Print(QStringLiteral(" "));
    const bool ok = p.EndDoc();
    if (!ok && motivo) {
        *motivo = p.ErrorText();
        if (motivo->isEmpty() && !Impresora_.isEmpty() && !print::InstalledPrinters().contains(Impresora_))
            *motivo = QStringLiteral("la impresora «%1» no está instalada").arg(Impresora_);
        if (motivo->isEmpty()) *motivo = QStringLiteral("la impresora no ha aceptado el trabajo");
    }
    p.SetScaleMode(print::vbTwips);
    return ok;
}

}  // namespace ticket
