#include "shell/mdDibujos.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace mdDibujos {

namespace {

enum class Icono {
    Ninguno, Letras, Cajas, Cara, Candado, Cajon, Coche, Hojas, Impresora, Carpeta, Monedas,
    Camion, Figura, Llave, Hoja, Banco, Tarjeta, Lista, Grafico, Beneficio, Porcentaje, Engranaje,
    Pincel, Bombilla, Telefono, Bloc, Calculadora, Flecha, Escudo, Libro, Info, Semaforo,
    Calendario, Sobre, Numeros, Series,
};

struct Dibujo {
    QString texto;      // caption of the tile
    Icono icono = Icono::Ninguno;
    QString letras;     // document abbreviation, or text of the icon
    bool lupa = false;  // the locate variant
    int color = 0;      // tile colour, &HBBGGRR
};

// Tile colours, one per area.
constexpr int kDibVentas = 0xE6B47A;     // blue
constexpr int kDibCompras = 0x7A8CE6;    // red
constexpr int kDibCaja = 0x7AC98A;       // green
constexpr int kDibFicheros = 0x5FC4E0;   // ochre
constexpr int kDibInformes = 0xC07AB8;   // violet
constexpr int kDibConf = 0x9A9A9A;       // grey
constexpr int kDibUtils = 0xB8A05A;      // teal
constexpr int kDibAyuda = 0xD9A0E0;      // pink

QColor DibColor(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

const QHash<int, Dibujo>& DibTabla() {
    static const QHash<int, Dibujo> t = [] {
        QHash<int, Dibujo> h;
        auto d = [&h](int i, const char* texto, Icono icono, const char* letras, bool lupa, int color) {
            h.insert(i, Dibujo{QString::fromUtf8(texto), icono, QString::fromUtf8(letras), lupa, color});
        };
        d(0, "Nueva reparación", Icono::Letras, "Re", false, kDibVentas);
        d(1, "Localizar reparación", Icono::Letras, "Re", true, kDibVentas);
        d(2, "Nueva factura", Icono::Letras, "Fa", false, kDibVentas);
        d(3, "Localizar factura", Icono::Letras, "Fa", true, kDibVentas);
        d(4, "Nuevo albarán", Icono::Letras, "Al", false, kDibVentas);
        d(5, "Localizar albarán", Icono::Letras, "Al", true, kDibVentas);
        d(6, "Nuevo ticket", Icono::Letras, "Ti", false, kDibVentas);
        d(7, "Localizar ticket", Icono::Letras, "Ti", true, kDibVentas);
        d(8, "Nuevo presupuesto", Icono::Letras, "Pr", false, kDibVentas);
        d(9, "Localizar presupuesto", Icono::Letras, "Pr", true, kDibVentas);
        d(10, "Nuevo artículo", Icono::Cajas, "", false, kDibFicheros);
        d(11, "Localizar artículo", Icono::Cajas, "", true, kDibFicheros);
        d(12, "Nuevo cliente", Icono::Cara, "", false, kDibFicheros);
        d(13, "Localizar cliente", Icono::Cara, "", true, kDibFicheros);
        d(14, "Cierre de caja", Icono::Candado, "", false, kDibCaja);
        d(15, "Apertura cajón", Icono::Cajon, "", false, kDibCaja);
        d(16, "Vehículos", Icono::Coche, "", false, kDibFicheros);
        d(17, "Nuevo recibo", Icono::Letras, "R", false, kDibVentas);
        d(18, "Localizar recibo", Icono::Letras, "R", true, kDibVentas);
        d(19, "Agrupar en ...", Icono::Hojas, "", false, kDibVentas);
        d(20, "Impresión en serie", Icono::Impresora, "", false, kDibVentas);
        d(21, "Nuevo pedido", Icono::Letras, "Pe", false, kDibCompras);
        d(22, "Localizar pedido", Icono::Letras, "Pe", true, kDibCompras);
        d(24, "Familias Marcas Historiales Otros", Icono::Carpeta, "", false, kDibFicheros);
        d(25, "Deudas", Icono::Monedas, "", false, kDibFicheros);
        d(27, "Nuevo proveedor", Icono::Camion, "", false, kDibFicheros);
        d(28, "Localizar proveedor", Icono::Camion, "", true, kDibFicheros);
        d(29, "Nuevo técnico", Icono::Figura, "", false, kDibFicheros);
        d(30, "Localizar técnico", Icono::Figura, "", true, kDibFicheros);
        d(31, "Flotas", Icono::Coche, "", false, kDibFicheros);
        d(32, "Tipo m.obra", Icono::Llave, "", false, kDibFicheros);
        d(33, "Nuevo movimiento", Icono::Hoja, "", false, kDibCaja);
        d(34, "Gestión de bancos", Icono::Banco, "", false, kDibCaja);
        d(35, "Localizar movimiento", Icono::Hoja, "", true, kDibCaja);
        d(36, "Formas de pago", Icono::Tarjeta, "", false, kDibCaja);
        d(37, "Listados", Icono::Lista, "", false, kDibInformes);
        d(38, "Estadísticas", Icono::Grafico, "", false, kDibInformes);
        d(39, "Inventario", Icono::Cajas, "", false, kDibInformes);
        d(40, "Beneficios", Icono::Beneficio, "", false, kDibInformes);
        d(41, "Impuestos", Icono::Porcentaje, "", false, kDibInformes);
        d(42, "Declarac. Operac. Terceros", Icono::Hoja, "347", false, kDibInformes);
        d(43, "Series", Icono::Series, "", false, kDibConf);
        d(44, "Contadores", Icono::Numeros, "123", false, kDibConf);
        d(45, "Config. generales", Icono::Engranaje, "", false, kDibConf);
        d(46, "Monedas Decimales", Icono::Monedas, "", false, kDibConf);
        d(47, "Impuestos", Icono::Porcentaje, "", false, kDibConf);
        d(48, "Impresiones", Icono::Impresora, "", false, kDibConf);
        d(49, "Otros", Icono::Engranaje, "", false, kDibConf);
        d(50, "Personalizar", Icono::Pincel, "", false, kDibConf);
        d(52, "Consejos", Icono::Bombilla, "", false, kDibAyuda);
        d(53, "Listín telefónico", Icono::Telefono, "", false, kDibUtils);
        d(54, "Bloc de notas", Icono::Bloc, "", false, kDibUtils);
        d(55, "Asistente", Icono::Figura, "", false, kDibUtils);
        d(56, "Calculadora", Icono::Calculadora, "", false, kDibUtils);
        d(57, "Anotaciones", Icono::Bloc, "", false, kDibUtils);
        d(58, "Importar tablas", Icono::Flecha, "", false, kDibUtils);
        d(59, "Seguridad", Icono::Escudo, "", false, kDibUtils);
        d(60, "Contenido", Icono::Libro, "", false, kDibAyuda);
        d(62, "Acerca de", Icono::Info, "", false, kDibAyuda);
        d(63, "Gestión de estados", Icono::Semaforo, "", false, kDibVentas);
        d(64, "Agenda", Icono::Calendario, "", false, kDibUtils);
        d(65, "E-mails", Icono::Sobre, "", false, kDibUtils);
        return h;
    }();
    return t;
}

void DibLupa(QPainter& p, const QRectF& r) {
    // A magnifying glass in the lower right quarter of r.
    const double s = std::min(r.width(), r.height()) * 0.5;
    const QPointF c(r.right() - s * 0.62, r.bottom() - s * 0.62);
    p.save();
    p.setPen(QPen(QColor(60, 40, 20), std::max(1.5, s * 0.14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(s * 0.22, s * 0.22), c + QPointF(s * 0.5, s * 0.5));
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s * 0.09)));
    p.setBrush(QColor(220, 240, 255, 200));
    p.drawEllipse(c, s * 0.3, s * 0.3);
    p.restore();
}

// Draws the icon inside r, in white-ish strokes on the tile colour.
void DibIcono(QPainter& p, const QRectF& r, const Dibujo& d) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = r.width(), h = r.height();
    const double u = std::min(w, h);
    const QPointF c = r.center();
    const QColor trazo(255, 255, 255);
    const QColor oscuro(50, 50, 60);
    QPen pen(oscuro, std::max(1.0, u * 0.06));
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(trazo);
    auto rc = [&](double x, double y, double ww, double hh) {
        return QRectF(r.left() + x * w, r.top() + y * h, ww * w, hh * h);
    };
    switch (d.icono) {
    case Icono::Letras:
    case Icono::Numeros: {
        QFont f = Fuente(QStringLiteral("Verdana"), 10, true);
        f.setPixelSize(static_cast<int>(u * (d.letras.size() > 2 ? 0.42 : 0.62)));
        p.setFont(f);
        p.setPen(QColor(255, 255, 255));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, d.letras);
        p.setPen(QColor(30, 30, 90));
        p.drawText(r, Qt::AlignCenter, d.letras);
        break;
    }
    case Icono::Cajas:
        p.setBrush(QColor(210, 170, 110));
        p.drawRect(rc(0.12, 0.5, 0.36, 0.36));
        p.drawRect(rc(0.52, 0.5, 0.36, 0.36));
        p.drawRect(rc(0.32, 0.14, 0.36, 0.36));
        break;
    case Icono::Cara:
        p.setBrush(QColor(255, 220, 170));
        p.drawEllipse(c, u * 0.38, u * 0.38);
        p.setBrush(oscuro);
        p.drawEllipse(c + QPointF(-u * 0.13, -u * 0.08), u * 0.04, u * 0.04);
        p.drawEllipse(c + QPointF(u * 0.13, -u * 0.08), u * 0.04, u * 0.04);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - u * 0.18, c.y() - u * 0.06, u * 0.36, u * 0.26), 200 * 16, 140 * 16);
        break;
    case Icono::Candado:
        p.setBrush(Qt::NoBrush);
        p.drawArc(rc(0.3, 0.12, 0.4, 0.5), 0, 180 * 16);
        p.drawLine(QPointF(r.left() + 0.3 * w, r.top() + 0.37 * h), QPointF(r.left() + 0.3 * w, r.top() + 0.45 * h));
        p.drawLine(QPointF(r.left() + 0.7 * w, r.top() + 0.37 * h), QPointF(r.left() + 0.7 * w, r.top() + 0.45 * h));
        p.setBrush(QColor(230, 190, 60));
        p.drawRoundedRect(rc(0.2, 0.45, 0.6, 0.42), 2, 2);
        break;
    case Icono::Cajon:
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(rc(0.1, 0.2, 0.8, 0.35));
        p.setBrush(QColor(160, 160, 175));
        p.drawRect(rc(0.06, 0.55, 0.88, 0.3));
        p.setBrush(oscuro);
        p.drawRect(rc(0.4, 0.66, 0.2, 0.07));
        break;
    case Icono::Coche: {
        p.setBrush(QColor(220, 60, 50));
        QPainterPath path;
        path.moveTo(r.left() + 0.06 * w, r.top() + 0.7 * h);
        path.lineTo(r.left() + 0.06 * w, r.top() + 0.5 * h);
        path.lineTo(r.left() + 0.25 * w, r.top() + 0.47 * h);
        path.lineTo(r.left() + 0.36 * w, r.top() + 0.28 * h);
        path.lineTo(r.left() + 0.68 * w, r.top() + 0.28 * h);
        path.lineTo(r.left() + 0.8 * w, r.top() + 0.47 * h);
        path.lineTo(r.left() + 0.94 * w, r.top() + 0.52 * h);
        path.lineTo(r.left() + 0.94 * w, r.top() + 0.7 * h);
        path.closeSubpath();
        p.drawPath(path);
        p.setBrush(oscuro);
        p.drawEllipse(QPointF(r.left() + 0.27 * w, r.top() + 0.72 * h), u * 0.1, u * 0.1);
        p.drawEllipse(QPointF(r.left() + 0.73 * w, r.top() + 0.72 * h), u * 0.1, u * 0.1);
        break;
    }
    case Icono::Hojas:
        p.drawRect(rc(0.14, 0.12, 0.5, 0.6));
        p.drawRect(rc(0.24, 0.2, 0.5, 0.6));
        p.drawRect(rc(0.34, 0.28, 0.5, 0.6));
        break;
    case Icono::Impresora:
        p.drawRect(rc(0.28, 0.1, 0.44, 0.3));
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(rc(0.1, 0.38, 0.8, 0.34), 2, 2);
        p.setBrush(trazo);
        p.drawRect(rc(0.28, 0.6, 0.44, 0.3));
        break;
    case Icono::Carpeta:
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(rc(0.1, 0.22, 0.35, 0.12));
        p.drawRect(rc(0.1, 0.3, 0.8, 0.52));
        break;
    case Icono::Monedas:
        p.setBrush(QColor(240, 200, 60));
        for (int i = 0; i < 3; ++i) p.drawEllipse(rc(0.16 + 0.14 * i, 0.58 - 0.2 * i, 0.54, 0.28));
        break;
    case Icono::Camion:
        p.setBrush(QColor(90, 140, 220));
        p.drawRect(rc(0.06, 0.3, 0.56, 0.4));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(rc(0.62, 0.42, 0.3, 0.28));
        p.setBrush(oscuro);
        p.drawEllipse(QPointF(r.left() + 0.25 * w, r.top() + 0.74 * h), u * 0.09, u * 0.09);
        p.drawEllipse(QPointF(r.left() + 0.76 * w, r.top() + 0.74 * h), u * 0.09, u * 0.09);
        break;
    case Icono::Figura:
        p.setBrush(QColor(255, 220, 170));
        p.drawEllipse(QPointF(c.x(), r.top() + 0.24 * h), u * 0.14, u * 0.14);
        p.setBrush(QColor(70, 110, 200));
        p.drawRoundedRect(rc(0.3, 0.42, 0.4, 0.46), 4, 4);
        break;
    case Icono::Llave: {
        QPen grueso(QColor(200, 200, 210), u * 0.14, Qt::SolidLine, Qt::RoundCap);
        p.setPen(grueso);
        p.drawLine(QPointF(r.left() + 0.25 * w, r.top() + 0.78 * h), QPointF(r.left() + 0.65 * w, r.top() + 0.36 * h));
        p.setPen(pen);
        p.setBrush(QColor(200, 200, 210));
        p.drawEllipse(QPointF(r.left() + 0.68 * w, r.top() + 0.3 * h), u * 0.18, u * 0.18);
        p.setBrush(QColor(0, 0, 0, 0));
        p.drawRect(rc(0.66, 0.18, 0.12, 0.12));
        break;
    }
    case Icono::Hoja:
    case Icono::Lista:
        p.drawRect(rc(0.2, 0.1, 0.6, 0.8));
        if (!d.letras.isEmpty()) {
            QFont f = Fuente(QStringLiteral("Verdana"), 8, true);
            f.setPixelSize(static_cast<int>(u * 0.22));
            p.setFont(f);
            p.drawText(rc(0.2, 0.1, 0.6, 0.8), Qt::AlignCenter, d.letras);
        } else {
            for (int i = 0; i < 5; ++i)
                p.drawLine(QPointF(r.left() + 0.28 * w, r.top() + (0.24 + 0.13 * i) * h),
                           QPointF(r.left() + 0.72 * w, r.top() + (0.24 + 0.13 * i) * h));
        }
        break;
    case Icono::Banco: {
        QPolygonF techo;
        techo << QPointF(r.left() + 0.08 * w, r.top() + 0.34 * h) << QPointF(c.x(), r.top() + 0.1 * h)
              << QPointF(r.left() + 0.92 * w, r.top() + 0.34 * h);
        p.drawPolygon(techo);
        for (int i = 0; i < 4; ++i) p.drawRect(rc(0.16 + 0.19 * i, 0.38, 0.1, 0.38));
        p.drawRect(rc(0.08, 0.78, 0.84, 0.1));
        break;
    }
    case Icono::Tarjeta:
        p.setBrush(QColor(240, 200, 80));
        p.drawRoundedRect(rc(0.08, 0.26, 0.84, 0.52), 4, 4);
        p.setBrush(oscuro);
        p.drawRect(rc(0.08, 0.36, 0.84, 0.1));
        break;
    case Icono::Grafico:
    case Icono::Beneficio: {
        const double alturas[] = {0.3, 0.5, 0.4, 0.7};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i % 2 ? QColor(250, 200, 70) : QColor(90, 200, 120));
            p.drawRect(rc(0.12 + 0.2 * i, 0.88 - alturas[i], 0.16, alturas[i]));
        }
        if (d.icono == Icono::Beneficio) {
            QPen flecha(QColor(200, 30, 30), u * 0.08, Qt::SolidLine, Qt::RoundCap);
            p.setPen(flecha);
            p.drawLine(QPointF(r.left() + 0.12 * w, r.top() + 0.6 * h), QPointF(r.left() + 0.85 * w, r.top() + 0.12 * h));
        }
        break;
    }
    case Icono::Porcentaje: {
        QFont f = Fuente(QStringLiteral("Verdana"), 10, true);
        f.setPixelSize(static_cast<int>(u * 0.7));
        p.setFont(f);
        p.setPen(QColor(30, 30, 90));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("%"));
        break;
    }
    case Icono::Engranaje: {
        p.setBrush(QColor(200, 200, 210));
        QPainterPath rueda;
        const int dientes = 8;
        for (int i = 0; i < dientes * 2; ++i) {
            const double ang = i * M_PI / dientes;
            const double rad = (i % 2 ? 0.3 : 0.4) * u;
            const QPointF pt(c.x() + rad * std::cos(ang), c.y() + rad * std::sin(ang));
            if (i == 0) rueda.moveTo(pt); else rueda.lineTo(pt);
        }
        rueda.closeSubpath();
        p.drawPath(rueda);
        p.setBrush(QColor(90, 90, 100));
        p.drawEllipse(c, u * 0.11, u * 0.11);
        break;
    }
    case Icono::Pincel:
        p.setBrush(QColor(250, 230, 180));
        p.drawEllipse(rc(0.1, 0.15, 0.8, 0.7));
        for (int i = 0; i < 4; ++i) {
            const QColor colores[] = {Qt::red, Qt::blue, QColor(0, 160, 0), QColor(250, 200, 0)};
            p.setBrush(colores[i]);
            p.drawEllipse(QPointF(r.left() + (0.3 + 0.14 * i) * w, r.top() + (0.38 + (i % 2) * 0.14) * h), u * 0.07, u * 0.07);
        }
        break;
    case Icono::Bombilla:
        p.setBrush(QColor(255, 240, 120));
        p.drawEllipse(QPointF(c.x(), r.top() + 0.4 * h), u * 0.28, u * 0.28);
        p.setBrush(QColor(160, 160, 170));
        p.drawRect(rc(0.38, 0.66, 0.24, 0.2));
        break;
    case Icono::Telefono:
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(rc(0.12, 0.2, 0.76, 0.2), 4, 4);
        p.drawRect(rc(0.22, 0.4, 0.56, 0.45));
        p.setBrush(trazo);
        p.drawEllipse(QPointF(c.x(), r.top() + 0.62 * h), u * 0.13, u * 0.13);
        break;
    case Icono::Bloc:
        p.setBrush(QColor(255, 250, 170));
        p.drawRect(rc(0.2, 0.14, 0.6, 0.74));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(r.left() + 0.28 * w, r.top() + (0.34 + 0.13 * i) * h),
                       QPointF(r.left() + 0.72 * w, r.top() + (0.34 + 0.13 * i) * h));
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(rc(0.2, 0.1, 0.6, 0.1));
        break;
    case Icono::Calculadora:
        p.setBrush(QColor(70, 70, 80));
        p.drawRoundedRect(rc(0.22, 0.08, 0.56, 0.84), 3, 3);
        p.setBrush(QColor(190, 230, 190));
        p.drawRect(rc(0.3, 0.16, 0.4, 0.16));
        p.setBrush(trazo);
        p.setPen(Qt::NoPen);
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < 3; ++k) p.drawRect(rc(0.3 + 0.14 * k, 0.4 + 0.15 * f, 0.1, 0.1));
        break;
    case Icono::Flecha: {
        p.drawRect(rc(0.44, 0.3, 0.48, 0.56));
        p.drawLine(QPointF(r.left() + 0.44 * w, r.top() + 0.58 * h), QPointF(r.left() + 0.92 * w, r.top() + 0.58 * h));
        p.drawLine(QPointF(r.left() + 0.68 * w, r.top() + 0.3 * h), QPointF(r.left() + 0.68 * w, r.top() + 0.86 * h));
        QPen flecha(QColor(0, 130, 0), u * 0.1, Qt::SolidLine, Qt::RoundCap);
        p.setPen(flecha);
        p.drawLine(QPointF(r.left() + 0.08 * w, r.top() + 0.2 * h), QPointF(r.left() + 0.5 * w, r.top() + 0.5 * h));
        p.drawLine(QPointF(r.left() + 0.5 * w, r.top() + 0.5 * h), QPointF(r.left() + 0.32 * w, r.top() + 0.5 * h));
        p.drawLine(QPointF(r.left() + 0.5 * w, r.top() + 0.5 * h), QPointF(r.left() + 0.48 * w, r.top() + 0.34 * h));
        break;
    }
    case Icono::Escudo: {
        p.setBrush(QColor(80, 150, 230));
        QPainterPath s;
        s.moveTo(c.x(), r.top() + 0.1 * h);
        s.lineTo(r.left() + 0.84 * w, r.top() + 0.24 * h);
        s.quadTo(r.left() + 0.8 * w, r.top() + 0.72 * h, c.x(), r.top() + 0.9 * h);
        s.quadTo(r.left() + 0.2 * w, r.top() + 0.72 * h, r.left() + 0.16 * w, r.top() + 0.24 * h);
        s.closeSubpath();
        p.drawPath(s);
        break;
    }
    case Icono::Libro:
        p.setBrush(trazo);
        p.drawRect(rc(0.1, 0.2, 0.4, 0.62));
        p.drawRect(rc(0.5, 0.2, 0.4, 0.62));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(r.left() + 0.16 * w, r.top() + (0.36 + 0.14 * i) * h), QPointF(r.left() + 0.44 * w, r.top() + (0.36 + 0.14 * i) * h));
            p.drawLine(QPointF(r.left() + 0.56 * w, r.top() + (0.36 + 0.14 * i) * h), QPointF(r.left() + 0.84 * w, r.top() + (0.36 + 0.14 * i) * h));
        }
        break;
    case Icono::Info: {
        p.setBrush(QColor(60, 110, 210));
        p.drawEllipse(c, u * 0.38, u * 0.38);
        QFont f = Fuente(QStringLiteral("Verdana"), 10, true);
        f.setPixelSize(static_cast<int>(u * 0.5));
        p.setFont(f);
        p.setPen(trazo);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    case Icono::Semaforo:
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(rc(0.32, 0.06, 0.36, 0.88), 4, 4);
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(c.x(), r.top() + 0.24 * h), u * 0.1, u * 0.1);
        p.setBrush(QColor(250, 200, 0));
        p.drawEllipse(QPointF(c.x(), r.top() + 0.5 * h), u * 0.1, u * 0.1);
        p.setBrush(QColor(0, 190, 0));
        p.drawEllipse(QPointF(c.x(), r.top() + 0.76 * h), u * 0.1, u * 0.1);
        break;
    case Icono::Calendario:
        p.drawRect(rc(0.12, 0.18, 0.76, 0.7));
        p.setBrush(QColor(210, 50, 50));
        p.drawRect(rc(0.12, 0.18, 0.76, 0.18));
        p.setPen(Qt::NoPen);
        p.setBrush(oscuro);
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < 4; ++k) p.drawRect(rc(0.2 + 0.16 * k, 0.44 + 0.14 * f, 0.08, 0.08));
        break;
    case Icono::Sobre:
        p.drawRect(rc(0.1, 0.26, 0.8, 0.5));
        p.drawLine(QPointF(r.left() + 0.1 * w, r.top() + 0.26 * h), QPointF(c.x(), r.top() + 0.54 * h));
        p.drawLine(QPointF(r.left() + 0.9 * w, r.top() + 0.26 * h), QPointF(c.x(), r.top() + 0.54 * h));
        break;
    case Icono::Series: {
        for (int i = 0; i < 3; ++i) p.drawRect(rc(0.14 + 0.08 * i, 0.14 + 0.1 * i, 0.6, 0.56));
        QFont f = Fuente(QStringLiteral("Verdana"), 8, true);
        f.setPixelSize(static_cast<int>(u * 0.24));
        p.setFont(f);
        p.drawText(rc(0.3, 0.34, 0.6, 0.56), Qt::AlignCenter, QStringLiteral("A/B"));
        break;
    }
    case Icono::Ninguno:
        break;
    }
    if (d.lupa) DibLupa(p, r);
    p.restore();
}

// The width a tile's caption line may take: the tile less its rim and a
// pixel of air on each side.
constexpr int kDibAnchoPie = 57 - 6;

// The narrowest split of a caption into two lines at a blank (the caption
// whole on one line when it fits), and the wider line's width.
QStringList DibPartePie(const QString& texto, const QFontMetricsF& fm, qreal* ancho) {
    const QStringList palabras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList mejor{palabras.join(QLatin1Char(' '))};
    qreal mejorAncho = fm.horizontalAdvance(mejor.first());
    if (mejorAncho > kDibAnchoPie) {
        for (qsizetype corte = 1; corte < palabras.size(); ++corte) {
            const QStringList lineas{palabras.mid(0, corte).join(QLatin1Char(' ')),
                                     palabras.mid(corte).join(QLatin1Char(' '))};
            const qreal w = std::max(fm.horizontalAdvance(lineas[0]), fm.horizontalAdvance(lineas[1]));
            if (w < mejorAncho) {
                mejorAncho = w;
                mejor = lineas;
            }
        }
    }
    *ancho = mejorAncho;
    return mejor;
}

QPixmap DibMosaico(const Dibujo& d, bool pulsado) {
    const int W = 57, H = 78;
    QPixmap pm(W, H);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = DibColor(d.color);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, W - 3, H - 3), 5, 5);
    // The caption along the lower edge, in one size for every tile and on
    // at most two lines; the icon takes what the lines leave.
    const Pie pie = Pie_Mosaico(d.texto);
    const QFontMetricsF fm(pie.fuente);
    const qreal alto_pie = fm.lineSpacing() * 2;
    const qreal alto = std::clamp<qreal>(H - 3 - alto_pie - 7, 24, 40);
    DibIcono(p, QRectF(8 + (40 - alto) / 2, 4, W - 16 - (40 - alto), alto), d);
    p.setFont(pie.fuente);
    p.setPen(QColor(20, 20, 40));
    // A single line sits on the lower one, as the last line of two would.
    qreal y = H - 3 - fm.lineSpacing() * pie.lineas.size();
    for (const QString& linea : pie.lineas) {
        p.drawText(QRectF(0, y, W, fm.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, linea);
        y += fm.lineSpacing();
    }
    if (pulsado) {
        // Darker and shaded: the whole tile dimmed, an inner shadow on top.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 40, 80));
        p.drawRoundedRect(QRectF(1.5, 1.5, W - 3, H - 3), 5, 5);
        p.setPen(QPen(QColor(0, 0, 0, 120), 2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, 3), QPointF(W - 3, 3));
        p.drawLine(QPointF(3, 3), QPointF(3, H - 3));
    }
    return pm;
}

// The small pictures of the classic bar, by button.
struct DibPequeno {
    Icono icono;
    const char* letras;
    bool lupa;
    int color;
};

const DibPequeno kDibPequenos[30] = {
    {Icono::Letras, "R", false, kDibVentas},  {Icono::Letras, "R", true, kDibVentas},
    {Icono::Letras, "F", false, kDibVentas},  {Icono::Letras, "F", true, kDibVentas},
    {Icono::Letras, "A", false, kDibVentas},  {Icono::Letras, "A", true, kDibVentas},
    {Icono::Letras, "P", false, kDibVentas},  {Icono::Letras, "P", true, kDibVentas},
    {Icono::Letras, "T", false, kDibVentas},  {Icono::Letras, "T", true, kDibVentas},
    {Icono::Letras, "F", false, kDibCompras}, {Icono::Letras, "F", true, kDibCompras},
    {Icono::Letras, "A", false, kDibCompras}, {Icono::Letras, "A", true, kDibCompras},
    {Icono::Letras, "P", false, kDibCompras}, {Icono::Letras, "P", true, kDibCompras},
    {Icono::Hoja, "", false, kDibCaja},       {Icono::Hoja, "", true, kDibCaja},
    {Icono::Candado, "", false, kDibCaja},    {Icono::Cajon, "", false, kDibCaja},
    {Icono::Cajas, "", false, kDibFicheros},  {Icono::Ninguno, "", true, kDibFicheros},
    {Icono::Carpeta, "", false, kDibFicheros}, {Icono::Cara, "", false, kDibFicheros},
    {Icono::Cara, "", true, kDibFicheros},    {Icono::Coche, "", false, kDibFicheros},
    {Icono::Bloc, "", false, kDibUtils},      {Icono::Calculadora, "", false, kDibUtils},
    {Icono::Figura, "", false, kDibUtils},    {Icono::Libro, "", false, kDibUtils},
};

QPixmap DibPequenoPixmap(const Dibujo& d, int color) {
    QPixmap pm(20, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(DibColor(color).darker(160), 1));
    p.setBrush(DibColor(color).lighter(125));
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 21), 3, 3);
    DibIcono(p, QRectF(1, 1, 18, 20), d);
    return pm;
}

}  // namespace

QFont Fuente(const QString& familia, double puntos, bool negrita) {
    // The nearest installed faces: a metric twin where there is one, else a
    // condensed sans for the narrow faces and the plain sans for Verdana.
    QStringList familias{familia};
    if (familia == QLatin1String("Calibri")) familias << QStringLiteral("Carlito");
    if (familia != QLatin1String("Verdana")) familias << QStringLiteral("DejaVu Sans Condensed");
    familias << QStringLiteral("DejaVu Sans") << QStringLiteral("Nimbus Sans") << QStringLiteral("Sans Serif");
    QFont f;
    f.setFamilies(familias);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

Pie Pie_Mosaico(const QString& texto) {
    // A narrow face where one is installed, as the tiles are narrow.
    QFont f;
    f.setFamilies({QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(kPixelesPie);
    qreal ancho = 0;
    QStringList lineas = DibPartePie(texto, QFontMetricsF(f), &ancho);
    // Lines still wider than the tile narrow their letters, never their height.
    for (int estirado = 100; ancho > kDibAnchoPie && estirado > 50;) {
        estirado = std::max(50, std::min(estirado - 1, static_cast<int>(estirado * kDibAnchoPie / ancho)));
        f.setStretch(estirado);
        lineas = DibPartePie(texto, QFontMetricsF(f), &ancho);
    }
    return Pie{f, lineas};
}

Pie Pie_Mosaico(int indice) {
    return Pie_Mosaico(Texto_Mosaico(indice));
}

QString Texto_Mosaico(int indice) {
    return DibTabla().value(indice).texto;
}

QPixmap Mosaico(int indice, bool pulsado) {
    static QHash<int, QPixmap> hechos;
    const int clave = indice * 2 + (pulsado ? 1 : 0);
    const auto it = hechos.constFind(clave);
    if (it != hechos.constEnd()) return *it;
    const auto d = DibTabla().constFind(indice);
    QPixmap pm = d == DibTabla().constEnd() ? QPixmap() : DibMosaico(*d, pulsado);
    hechos.insert(clave, pm);
    return pm;
}

QPixmap Pequeno(int boton) {
    if (boton < 0 || boton >= 30) return QPixmap();
    static QHash<int, QPixmap> hechos;
    const auto it = hechos.constFind(boton);
    if (it != hechos.constEnd()) return *it;
    const DibPequeno& s = kDibPequenos[boton];
    Dibujo d;
    d.icono = s.icono;
    d.letras = QString::fromUtf8(s.letras);
    d.lupa = s.lupa;
    QPixmap pm = DibPequenoPixmap(d, s.color);
    hechos.insert(boton, pm);
    return pm;
}

QPixmap Compraventa(int boton) {
    Dibujo d;
    d.icono = Icono::Coche;
    d.lupa = boton == 0;
    return DibPequenoPixmap(d, 0xFFFFFF);
}

QPixmap Salir(bool pulsado) {
    QPixmap pm(107, 29);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base = pulsado ? QColor(150, 30, 30) : QColor(200, 50, 50);
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(base);
    p.drawRoundedRect(QRectF(0.5, 0.5, 106, 28), 6, 6);
    QFont f = Fuente(QStringLiteral("Calibri"), 12, true);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(pulsado ? 1 : 0, pulsado ? 1 : 0, 107, 29), Qt::AlignCenter, QStringLiteral("Salir"));
    return pm;
}

QPixmap Boceto_Diseno(bool moderno, const QSize& tamano) {
    QPixmap pm(tamano);
    pm.fill(QColor(235, 235, 240));
    QPainter p(&pm);
    const int W = tamano.width(), H = tamano.height();
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
    p.fillRect(1, 1, W - 2, 12, QColor(60, 90, 160));
    if (moderno) {
        // Tabs, a coloured band of tiles, the printer area on the right.
        const int y = 14;
        p.fillRect(1, y, W - 2, 16, Qt::white);
        const char* tabs[] = {"Inicio", "Ventas", "Compras", "Ficheros", "Caja"};
        QFont f = Fuente(QStringLiteral("Calibri"), 7);
        f.setPixelSize(9);
        p.setFont(f);
        int x = 4;
        for (int i = 0; i < 5; ++i) {
            const QRect tr(x, y + 2, 44, 13);
            if (i == 0) p.fillRect(tr, DibColor(0xFF8080));
            p.setPen(i == 0 ? Qt::white : QColor(0, 0, 255));
            p.drawText(tr, Qt::AlignCenter, QString::fromUtf8(tabs[i]));
            x += 46;
        }
        p.fillRect(1, y + 16, W - 2, 60, DibColor(0xFF8080));
        int tx = 6;
        for (int i : {0, 1, 2, 3, 8, 9, 6, 7, 10, 11, 12, 13}) {
            if (tx + 30 > W - 70) break;
            p.drawPixmap(QRect(tx, y + 19, 28, 39), Mosaico(i, false));
            tx += 31;
        }
        p.fillRect(W - 66, y + 16, 64, 60, DibColor(0x400000));
        p.fillRect(W - 62, y + 48, 56, 20, Qt::white);
    } else {
        // A menu bar and a strip of small pictures.
        QFont f = Fuente(QStringLiteral("Tahoma"), 7);
        f.setPixelSize(9);
        p.setFont(f);
        p.fillRect(1, 14, W - 2, 14, QColor(240, 240, 240));
        p.setPen(Qt::black);
        p.drawText(4, 25, QStringLiteral("Ventas   Compras   Caja   Ficheros   Informes   Configuraciones"));
        p.fillRect(1, 29, W - 2, 26, DibColor(0xC0C0C0));
        int x = 4;
        for (int b = 0; b < 30 && x + 20 < W - 4; ++b) {
            p.drawPixmap(x, 31, Pequeno(b));
            x += 21;
        }
    }
    p.fillRect(1, H / 2 + 20, W - 2, H / 2 - 22, QColor(250, 250, 250));
    return pm;
}

}  // namespace mdDibujos
