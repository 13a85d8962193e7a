// The totals footer of the last page of a printed copy: the column of boxed
// blocks from the table's right edge leftwards (total with the amount in
// words and the franchise, withholding, second tax, first tax, base), and
// the document foot (payment method with its schedule, observations).

#include "documents/frmUniversal.h"

#include "common/Basico.h"
#include "common/Basico_Letras.h"
#include "common/Basico_Texto.h"
#include "common/Basico_Vencimientos.h"
#include "common/MonedaActiva.h"
#include "platform/print/Printer.h"
#include "platform/ui/VbColor.h"
#include "settings/frmMonedas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace {

const QString kTotalesFinal = QStringLiteral("Datos final");
const QString kTotalesLineas = QStringLiteral("Datos líneas");

// A total's text in whole cents, read from its digits (never through a
// binary fraction): "1234567.89" -> 123456789; "12.345" -> 1235. The
// leading number as the layout reads it ("." or "," as decimal point).
qint64 TotalesCentimos(const QString& texto) {
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    qint64 entero = 0;
    int i = 0;
    for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i)
        entero = entero * 10 + t.at(i).digitValue();
    int decimas[3] = {0, 0, 0};
    if (i < t.size() && (t.at(i) == u'.' || t.at(i) == u',')) {
        ++i;
        for (int d = 0; d < 3 && i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++d, ++i)
            decimas[d] = t.at(i).digitValue();
    }
    qint64 c = entero * 100 + decimas[0] * 10 + decimas[1] + (decimas[2] >= 5 ? 1 : 0);
    return negativo ? -c : c;
}

}  // namespace

// ------------------------------------------------------------------ pairs of the bases per rate

void FrmUniversal::Devuelve_Par_Lista(QString Texto, double& Valor1, double& Valor2, int Par) {
    Valor1 = Valor2 = 0;
    if (Par < 1) return;
    if (!Texto.endsWith(QLatin1Char('|'))) Texto += QLatin1Char('|');
    QStringList campos = Texto.split(QLatin1Char('|'));
    campos.removeLast();   // each field is ended by its "|"
    if (campos.size() < 2 * Par) return;
    auto valor = [](QString campo) {
        campo.remove(QLatin1Char(' '));
        return Basico::Val(campo);
    };
    Valor1 = valor(campos.at(2 * Par - 2));
    Valor2 = valor(campos.at(2 * Par - 1));
}

// ------------------------------------------------------------------ footer

void FrmUniversal::Imprime_Totales() {
    if (!impConf_) return;   // only inside a print job
    print::Font inicio;
    inicio.Name = QStringLiteral("Arial");
    inicio.Size = 12;
    print::Printer().SetFont(inicio);
    if (impPrecios_) {
        Imp_Bloques_Totales();
        Imp_Forma_Pago();
    }
    Imp_Observaciones();
}

// The row of total blocks hanging from the bottom of the line band.
void FrmUniversal::Imp_Bloques_Totales() {
    print::PrinterObject& p = print::Printer();
    const double y0 = Imp_Fondo_Tabla();
    print::Font inicio;
    inicio.Name = QStringLiteral("Arial");
    inicio.Size = 12;
    p.SetFont(inicio);
    const QString simboloActivo =
        Basico::Moneda_Activa == QLatin1String("1") ? Basico::Simbolo_Moneda1 : Basico::Simbolo_Moneda2;
    const QColor linea = Imp_Color(kTotalesLineas, QStringLiteral("Líneas de la tabla"));
    const QColor sombra = Imp_Color(kTotalesLineas, QStringLiteral("Sombreado de la tabla"));
    double der = Borde_Derecho_Tabla, izq = Borde_Derecho_Tabla;
    double masIzq = Borde_Derecho_Tabla, masDer = Borde_Derecho_Tabla;
    const bool pre = Es_Preimpreso(), sombreado = Es_Recuadro();
    const bool lista = lstBase && !lstBase->isHidden();
    const int filas = lstBase ? lstBase->count() : 0;
    auto texto = [](QLineEdit* e) { return e ? e->text() : QString(); };
    bool hayBloque = false;
    double bandaFondo = y0, marcoFondo = y0;

    // The frame of a block: box, shaded caption band and the caption centred
    // on the text given for centring. Answers the band's bottom.
    auto marco = [&](double ancho, const QString& elementoResena, const QString& centrado, const QString& rotulo) {
        der = izq;
        izq = der - ancho;
        Imp_Letra(kTotalesFinal, elementoResena);
        const double h = p.TextHeight(QStringLiteral("A"));
        const double fondo = lista ? y0 + 1.4 * h * (filas + 1) : y0 + 2.8 * h;
        if (!pre) p.Box(der, y0, izq, fondo, linea);
        const double banda = y0 + 1.4 * h;
        if (sombreado) p.BoxFilled(der, y0, izq, banda, sombra);
        if (!pre) p.Box(der, y0, izq, banda, linea);
        p.SetCurrentX((izq + der - p.TextWidth(centrado)) / 2);
        p.SetCurrentY(y0 + 0.2 * h);
        if (!pre) p.Print(rotulo);
        masIzq = std::min(masIzq, izq);
        masDer = std::max(masDer, der);
        hayBloque = true;
        bandaFondo = banda;
        marcoFondo = fondo;
        return banda;
    };

    // 1. Total, with the amount in words (México) and the franchise.
    if (!Imp_Marca("chTTotal")) {
        const QString res = Imp_Texto("txtResTTotal");
        const double banda = marco(Imp_Num("txtTTotalAncho"), QStringLiteral("Total (reseña)"), res, res);
        Imp_Letra(kTotalesFinal, QStringLiteral("Total"));
        const double h = p.TextHeight(QStringLiteral("A"));
        const QString total = texto(txtTotal);
        p.SetCurrentX((izq + der - p.TextWidth(total + QLatin1Char(' ') + Basico::Simbolo_Moneda2)) / 2);
        p.SetCurrentY(lista ? y0 + 2.1 * h + h / 2 : y0 + 1.6 * h);
        if (Basico::Val(total) != 0)
            p.Print(impMexico_ ? Basico::Simbolo_Moneda2 + total : total + QLatin1Char(' ') + Basico::Simbolo_Moneda2);
        if (impMexico_) {
            const qint64 centimos = TotalesCentimos(total);
            const qint64 absoluto = centimos < 0 ? -centimos : centimos;
            const QString palabras = Basico::Importe_En_Letra(double(absoluto / 100)).toUpper();
            const QString letra = QStringLiteral("*** ") + palabras + QLatin1Char(' ') +
                                  Basico::Nombre_Moneda1.toUpper() + QLatin1Char(' ') +
                                  QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0')) +
                                  QStringLiteral("/100 M.N. ***");
            // Under the rows of the rates when the blocks list them (the
            // total prints lower then, and the rows reach down).
            p.SetCurrentY(lista ? std::max(banda + 1.5 * h, marcoFondo + 0.1 * h) : banda + 1.5 * h);
            p.SetCurrentX(der - p.TextWidth(letra));
            p.Print(letra);
        }
        const double bajoLetra = impMexico_ ? p.CurrentY() : y0;
        p.SetCurrentX((izq + der) / 2 - p.TextWidth(total + QLatin1Char(' ') + simboloActivo) / 2 - 8);
        p.SetCurrentY(lista ? std::max({y0 + 3.8 * h, marcoFondo + 0.1 * h, bajoLetra}) : y0 + 3.8 * h);
        p.SetFontBold(true);
        const QString franquicia = texto(txtFranquicia), pagar = texto(txtTotPagar);
        if (Basico::Val(franquicia) != 0) {
            const QString& s2 = Basico::Simbolo_Moneda2;
            p.Print(impMexico_ ? QStringLiteral("Franquicia: ") + s2 + franquicia +
                                     QStringLiteral("         Total a pagar: ") + s2 + pagar
                               : QStringLiteral("Franquicia: ") + franquicia + QLatin1Char(' ') + s2 +
                                     QStringLiteral("         Total a pagar: ") + pagar + QLatin1Char(' ') + s2);
        }
    }

    // 2. Withholding.
    if (!Imp_Marca("chRet")) {
        const QString res = Imp_Texto("txtResRet"), porc = texto(txtPorcRet);
        const QString conPorc = res + QStringLiteral("(") + porc + QStringLiteral("%)");
        marco(Imp_Ancho_Pie(80, "txtRetAncho"), QStringLiteral("Retención (reseña)"), conPorc,
              Basico::Val(porc) != 0 ? conPorc : res);
        Imp_Letra(kTotalesFinal, QStringLiteral("Retención"));
        const double h = p.TextHeight(QStringLiteral("A"));
        const QString importe = texto(txtImpRet);
        p.SetCurrentX((izq + der - p.TextWidth(importe)) / 2);
        p.SetCurrentY(y0 + 1.6 * h);
        if (Basico::Val(importe) != 0)
            p.Print(pre ? importe + QStringLiteral(" (") + porc + QStringLiteral("%)") : importe);
    }

    // 3 to 5. Second tax, first tax and base: one amount, or one row per rate.
    const bool baseVisible = txtBase && !txtBase->isHidden();
    const bool ivaVisible = txtImpIva && !txtImpIva->isHidden();
    struct Bloque {
        const char* oculto;
        const char* ancho;
        int posicion;
        const char* resena;
        const char* elementoResena;
        const char* elemento;
        QLineEdit* importe;
        QLineEdit* tasa;
        int par;
        const char* relleno;
    };
    const Bloque bloques[3] = {
        {"chImp2", "txtImp2Ancho", 77, "txtResImp2", "Impuesto 2 (reseña)", "Impuesto 2", txtImpRec, txtPorcRec,
         1 + (baseVisible ? 1 : 0) + (ivaVisible ? 1 : 0), "  "},
        {"chImp1", "txtImp1Ancho", 74, "txtResImp1", "Impuesto 1 (reseña)", "Impuesto 1", txtImpIva, txtPorcIva,
         baseVisible ? 2 : 1, " "},
        {"chBase", "txtBaseAncho", 71, "txtResBase", "Base imponible (reseña)", "Base imponible", txtBase, nullptr, 1, " "},
    };
    for (const Bloque& b : bloques) {
        // México prints no second tax, whatever the layout holds.
        if (Imp_Marca(b.oculto) || (impMexico_ && b.tasa == txtPorcRec)) continue;
        QString rotulo = Imp_Texto(b.resena);
        const QString tasa = texto(b.tasa);
        if (b.tasa && !lista && Basico::Val(tasa) != 0) rotulo += QStringLiteral("(") + tasa + QStringLiteral("%)");
        marco(Imp_Ancho_Pie(b.posicion, b.ancho), QString::fromUtf8(b.elementoResena), rotulo, rotulo);
        Imp_Letra(kTotalesFinal, QString::fromUtf8(b.elemento));
        const double h = p.TextHeight(QStringLiteral("A"));
        p.SetCurrentY(y0 + 1.6 * h);
        if (!lista) {
            const QString importe = texto(b.importe);
            p.SetCurrentX((izq + der - p.TextWidth(importe)) / 2);
            if (Basico::Val(importe) != 0)
                p.Print(b.tasa && pre ? importe + QStringLiteral(" (") + tasa + QStringLiteral("%)") : importe);
            continue;
        }
        p.SetCurrentY(p.CurrentY() + 0.2 * h);
        for (int f = 0; f < filas; ++f) {
            const double yFila = p.CurrentY();
            double valorTasa = 0, valor = 0;
            Devuelve_Par_Lista(lstBase->item(f)->text(), valorTasa, valor, b.par);
            QString t = valor == 0 ? QString() : frmMonedas().Formato_Moneda_Final(Basico::Moneda_Activa, valor);
            p.SetCurrentX(izq + 0.1);
            // Fillers in front until the amount ends at the block's right edge.
            const QString relleno = QString::fromUtf8(b.relleno);
            for (double w = p.TextWidth(t); der - izq - 0.2 > w;) {
                t.prepend(relleno);
                const double nuevo = p.TextWidth(t);
                if (nuevo <= w) break;
                w = nuevo;
            }
            p.Print(t);
            if (!b.tasa) {
                const QString r = QStringLiteral("(") + Basico::Numero_SQL(valorTasa) + QStringLiteral("%)");
                const double ySiguiente = p.CurrentY();
                p.SetCurrentX(izq - 0.2 - p.TextWidth(r));
                p.SetCurrentY(yFila);
                const QColor antes = p.ForeColor();
                p.SetForeColor(ui::VbColor(0x808080));
                p.Print(r);
                p.SetForeColor(antes);
                p.SetCurrentY(ySiguiente);
            }
        }
    }

    // Curved ends of the caption band, only when some block was printed.
    if (Es_Recuadro_Suavizado() && hayBloque) {
        const double r = (bandaFondo - y0) / 2;
        for (int lado = 0; lado < 2; ++lado) {
            const double cx = lado == 0 ? masIzq : masDer;
            p.SetFillStyle(print::vbFSSolid);
            p.SetFillColor(sombra);
            p.Circle(cx, y0 + r, r, sombra);
            p.SetFillStyle(print::vbFSTransparent);
            if (lado == 0)
                p.Arc(cx, y0 + r, r, 1.5708, 4.7124, linea);
            else
                p.Arc(cx, y0 + r, r, 4.7124, 1.5708, linea);
            const double hacia = lado == 0 ? 100 : -100;
            p.Line(cx, y0, cx + hacia, y0, p.ForeColor());
            p.Line(cx, bandaFondo, cx + hacia, bandaFondo, p.ForeColor());
        }
    }
}

// ------------------------------------------------------------------ document foot

void FrmUniversal::Imp_Forma_Pago() {
    print::PrinterObject& p = print::Printer();
    const double x = Imp_Num("txtFPagoIniX"), y = Imp_Num("txtFPagoIniY") - impSube_.pago;
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    Imp_Letra(kTotalesFinal, QStringLiteral("Forma de pago (reseña)"));
    const QString res = Imp_Texto("txtResPago");
    const double c = p.TextWidth(res + QLatin1Char(' '));
    if (!Es_Preimpreso()) p.Print(res);
    Imp_Letra(kTotalesFinal, QStringLiteral("Forma de pago"));
    p.SetCurrentY(y);

    QString P = txtFPago ? txtFPago->currentText() : QString();
    const QString K = Nombre_Form;
    const bool conPlazos = K == QLatin1String("Fact") || K == QLatin1String("Alb") || K == QLatin1String("Compras") ||
                           K == QLatin1String("ACompra");
    auto entrada = [this](const QString& fecha, double importe) {
        const QString cantidad = Basico::Formato_Moneda(importe);
        return fecha + QStringLiteral(":  ") +
               (impMexico_ ? Basico::Simbolo_Moneda1 + cantidad : cantidad + Basico::Simbolo_Moneda1) +
               QStringLiteral(";     ");
    };
    if (conPlazos && Basico::Num_Cobros + Basico::Num_Vencimientos >= 1) {
        if (Basico::Num_Cobros > 0) {
            P += QStringLiteral("\r\n") + (EsCompra(K) ? QStringLiteral("PAGOS    ")
                                                        : QStringLiteral("COBROS Y ENTREGAS A CUENTA    "));
            for (long i = 1; i <= Basico::Num_Cobros && i < Basico::Fechas_Cobros.size() &&
                             i < Basico::Importes_Cobros.size();
                 ++i)
                P += entrada(Basico::Fechas_Cobros.at(i), Basico::Importes_Cobros.at(i));
        }
        if (Basico::Num_Vencimientos > 0) {
            P += QStringLiteral("\r\nVENCIMIENTOS    ");
            for (long i = 1; i <= Basico::Num_Vencimientos && i < Basico::Fechas_Vencimientos.size() &&
                             i < Basico::Importes_Vencimientos.size();
                 ++i)
                P += entrada(Basico::Fechas_Vencimientos.at(i), Basico::Importes_Vencimientos.at(i));
        }
    }
    const QString cuenta = txtCCC ? txtCCC->text() : QString();
    if (!cuenta.isEmpty()) {
        if (!P.isEmpty()) P += QStringLiteral("\r\n");
        P += cuenta;
    }
    p.SetCurrentX(x + c);
    int lineas = 0;
    Basico::Imprime_Memo_Justificado(P, Imp_Num("txtFPagoAncho") - c, x + c, lineas);
}

void FrmUniversal::Imp_Observaciones() {
    print::PrinterObject& p = print::Printer();
    const double x = Imp_Num("txtObsIniX"), y = Imp_Num("txtObsIniY") - impSube_.observaciones;
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    Imp_Letra(kTotalesFinal, QStringLiteral("Observaciones (reseña)"));
    const QString res = Imp_Texto("txtResObservaciones");
    const double c = p.TextWidth(res + QLatin1Char(' '));
    if (!Es_Preimpreso()) p.Print(res);
    Imp_Letra(kTotalesFinal, QStringLiteral("Observaciones"));
    p.SetCurrentY(y);
    p.SetCurrentX(x + c);
    int lineas = 0;
    Basico::Imprime_Memo_Justificado(txtObservaciones ? txtObservaciones->text() : QString(),
                                     Imp_Num("txtObsAncho") - c, x + c, lineas);
}

// ------------------------------------------------------------------ the end against the page foot

// Lays out the end of the copy against the page foot, once per copy from
// its first page: each block of the end where the layout places it, as it
// prints (the totals hanging from the band's bottom, the payment, the
// remarks and, on the pages with the header blocks, the conformity text);
// then, from the lowest up, each moves up as far as it would reach the
// foot, the page number over it or a block under it that moved, keeping a
// millimetre from them (or the little it had). The totals, moving, take
// the line table's bottom with them, which keeps at least half its band;
// when that is not enough, the foot prints smaller, half a point at a
// time down to 7 points, and only then in fewer lines, or none.
void FrmUniversal::Imp_Prepara_Final() {
    print::PrinterObject& p = print::Printer();
    impSubidas_[0] = impSubidas_[1] = impSube_ = Imp_Subidas{};
    impPieTamano_ = 0;
    impPieLineas_ = 0;
    if (!impConf_) return;
    const print::Font letra = p.GetFont();
    const QColor color = p.ForeColor();
    const double x = p.CurrentX(), y = p.CurrentY();

    const double H = p.ScaleHeight(), S = p.ScaleWidth();
    const double L = Imp_Num("txtLinIniX"), R = L + Imp_Num("txtLinAncho");
    const double y0 = Imp_Fondo_Tabla();
    const double suelo0 = Imp_Suelo_Pie(0, 0);
    const double tope = std::min(y0, Imp_Num("txtLinIniY") + Imp_Num("txtLinAlto") / 2);
    const double hueco = 0.1;

    // The blocks as the layout places them.
    const double borde = Borde_Derecho_Tabla;
    Borde_Derecho_Tabla = R;   // as the table headings leave it
    QRectF totales(QPointF(L, y0), QPointF(R, y0));
    if (impPrecios_) {
        const QRectF t = p.Extent([this] { Imp_Bloques_Totales(); });
        if (!t.isNull())
            totales = QRectF(QPointF(std::min(L, t.left()), y0), QPointF(std::max(R, t.right()), std::max(y0, t.bottom())));
    }
    const QRectF pago = impPrecios_ ? p.Extent([this] { Imp_Forma_Pago(); }) : QRectF();
    const QRectF observaciones = p.Extent([this] { Imp_Observaciones(); });
    const QRectF conformidad = !Imp_Marca("chAveria") ? p.Extent([this] { Imp_Conformidad(); }) : QRectF();
    Borde_Derecho_Tabla = borde;

    // "Página n de m", right-aligned on the table's edge over the foot.
    double anchoNumero = 0, altoNumero = 0, derechaNumero = R;
    if (impPaginas_ > 1) {
        print::Font f;
        f.Name = QStringLiteral("Arial");
        f.Size = 8;
        p.SetFont(f);
        const QString muestra = QStringLiteral("Página 99 de 99");
        anchoNumero = p.TextWidth(muestra);
        altoNumero = p.TextHeight(muestra);
        if (derechaNumero <= anchoNumero || derechaNumero > S) derechaNumero = S;
    }

    // The moves of the blocks over a foot whose top is `suelo`; false when
    // the line table would keep less than half its band.
    auto dispone = [&](double suelo, bool cabeceras, Imp_Subidas& out) {
        out = Imp_Subidas{};
        struct Bloque {
            QRectF caja;
            double* sube;
        };
        std::vector<Bloque> bloques{{totales, &out.totales}};
        if (!pago.isNull()) bloques.push_back({pago, &out.pago});
        if (!observaciones.isNull()) bloques.push_back({observaciones, &out.observaciones});
        if (cabeceras && !conformidad.isNull()) bloques.push_back({conformidad, &out.conformidad});
        std::stable_sort(bloques.begin(), bloques.end(),
                         [](const Bloque& a, const Bloque& b) { return a.caja.top() > b.caja.top(); });
        auto anchos = [](const QRectF& a, const QRectF& b) { return a.left() < b.right() && b.left() < a.right(); };
        const QRectF numero(QPointF(derechaNumero - anchoNumero, suelo - altoNumero), QPointF(derechaNumero, suelo));
        // What block i would reach (toca) and where it goes when it does
        // (limite): a millimetre clear, or the little it had.
        auto sube = [&](size_t i) {
            const QRectF& c = bloques[i].caja;
            double toca = suelo < H - 1e-6 ? suelo : H;
            double limite = suelo < H - 1e-6 ? suelo - hueco : H;
            if (anchoNumero > 0 && anchos(c, numero)) {
                toca = std::min(toca, numero.top());
                limite = std::min(limite, numero.top() - hueco);
            }
            for (size_t j = 0; j < bloques.size(); ++j) {
                const QRectF& a = bloques[j].caja;
                // A block lower down that this one reaches over or into
                // (in the layout itself) stays below it.
                if (!anchos(a, c) || a.top() <= c.top() + 0.01) continue;
                const double separa = a.top() >= c.bottom() ? std::min(hueco, a.top() - c.bottom()) : hueco;
                toca = std::min(toca, a.top() - *bloques[j].sube);
                limite = std::min(limite, a.top() - *bloques[j].sube - separa);
            }
            return c.bottom() > toca + 1e-6 ? std::max(0.0, c.bottom() - limite) : 0.0;
        };
        // From the lowest up; blocks that start on one row (the payment and
        // the remarks side by side) move together and stay on one row.
        for (size_t i = 0; i < bloques.size();) {
            size_t fin = i + 1;
            while (fin < bloques.size() && bloques[fin].caja.top() > bloques[i].caja.top() - 0.01) ++fin;
            double fila = 0;
            for (size_t k = i; k < fin; ++k) fila = std::max(fila, sube(k));
            for (size_t k = i; k < fin; ++k) *bloques[k].sube = fila;
            i = fin;
        }
        return y0 - out.totales >= tope - 1e-6;
    };

    // The pages with the header blocks carry the foot.
    Imp_Subidas con;
    if (!dispone(suelo0, true, con)) {
        Imp_Letra_Pie(0);
        const double propio = p.FontSize();
        double tamano = propio;
        bool cabe = false;
        for (double t = tamano - 0.5; t >= 7 - 1e-6 && !cabe; t -= 0.5) {
            tamano = t;
            cabe = dispone(Imp_Suelo_Pie(t, 0), true, con);
        }
        impPieTamano_ = tamano < propio - 1e-6 ? tamano : 0;
        if (!cabe) {
            int n = 0;
            Imp_Suelo_Pie(impPieTamano_, 0, &n);
            impPieLineas_ = -1;
            for (int k = n - 1; k >= 1; --k)
                if (dispone(Imp_Suelo_Pie(impPieTamano_, k), true, con)) {
                    impPieLineas_ = k;
                    break;
                }
            if (impPieLineas_ < 0 && !dispone(H, true, con)) con.totales = std::max(0.0, y0 - tope);
        }
    }
    impSubidas_[1] = con;
    // Those without them (only the first page has them) carry no foot.
    Imp_Subidas sin;
    if (!dispone(H, false, sin)) sin.totales = std::max(0.0, y0 - tope);
    impSubidas_[0] = sin;

    p.SetFont(letra);
    p.SetForeColor(color);
    p.SetCurrentX(x);
    p.SetCurrentY(y);
}

void FrmUniversal::Imp_Fija_Subidas() {
    impSube_ = impSubidas_[Imp_Marca("chHoja1") && impPagina_ > 1 ? 0 : 1];
}
