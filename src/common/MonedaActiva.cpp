#include "common/MonedaActiva.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <cmath>
#include <string>

// ------------------------------------------------------------ currency state

namespace Basico {

QString Nombre_Moneda1;
QString Nombre_Moneda2;
QString Moneda_Activa;
double Cambio_Monedas = 0;
QString Simbolo_Moneda1;
QString Simbolo_Moneda2;

QString Formato_Moneda(double Cantidad) {
    // As the currency window's article format of currency 1.
    QString decimales;
    if (!monedas::Lee_Decimales(QStringLiteral("1"), false, decimales)) return QString();
    return monedas::Formatea(Cantidad, monedas::Decimales(decimales));
}

}  // namespace Basico

// --------------------------------------------------------- money.jpg helpers

namespace monedas {

namespace {

constexpr int kErrFicheroNoEncontrado = 53;
constexpr int kErrFinDeFichero = 62;

// A line as the windows show it: a quoted line loses its quotes.
QString SinComillas(const QString& line) {
    if (!line.trimmed().startsWith(u'"')) return line;
    files::ItemReader r;
    r.OpenText(line);
    return r.NextText();
}

bool EsMonedaUno(const QString& Tipo_Moneda) {
    bool ok = false;
    const double v = Tipo_Moneda.trimmed().toDouble(&ok);
    return ok && v == 1.0;
}

}  // namespace

QString Fichero() {
    return files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("money.jpg")));
}

int Decimales(const QString& item) {
    bool ok = false;
    const double v = item.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return 0;
    if (v >= 30) return 30;
    return static_cast<int>(std::nearbyint(v));
}

QString Formatea(double Cantidad, int decimales) {
    if (!std::isfinite(Cantidad)) Cantidad = 0;
    if (decimales < 0) decimales = 0;
    const bool negativo = Cantidad < 0;

    // The amount's 15 significant digits: d.dddddddddddddde±x.
    const QString sci = QString::number(std::fabs(Cantidad), 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    QString mant = sci.left(e);
    mant.remove(u'.');
    std::string digits = mant.toStdString();
    int enteros = sci.mid(e + 1).toInt() + 1;  // digits before the point
    if (enteros <= 0) {
        digits.insert(0, static_cast<size_t>(1 - enteros), '0');
        enteros = 1;
    }
    if (static_cast<int>(digits.size()) < enteros) digits.append(enteros - digits.size(), '0');

    const int guardar = enteros + decimales;
    if (static_cast<int>(digits.size()) > guardar) {
        const bool sube = digits[guardar] >= '5';  // half away from zero
        digits.resize(guardar);
        if (sube) {
            int i = guardar - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++enteros;
            } else {
                ++digits[i];
            }
        }
    } else {
        digits.append(guardar - digits.size(), '0');
    }

    std::string entera = digits.substr(0, enteros);
    const std::string fraccion = digits.substr(enteros);
    const size_t primero = entera.find_first_not_of('0');
    entera = primero == std::string::npos ? "0" : entera.substr(primero);

    QString out = QString::fromStdString(entera);
    if (decimales > 0) out += u'.' + QString::fromStdString(fraccion);
    if (negativo && digits.find_first_not_of('0') != std::string::npos) out.prepend(u'-');
    return out;
}

bool Lee_Decimales(const QString& Tipo_Moneda, bool totales, QString& decimales) {
    const QString path = Fichero();
    files::ItemReader r;
    if (!files::Exists(path) || !r.Open(path)) {
        db::Err::Raise(kErrFicheroNoEncontrado, QStringLiteral("No se encuentra el fichero money.jpg."));
        return false;
    }
    const int item = (totales ? 7 : 5) + (EsMonedaUno(Tipo_Moneda) ? 0 : 1);
    for (int i = 1; i <= item; ++i) {
        if (r.AtEnd()) {
            db::Err::Raise(kErrFinDeFichero,
                           QStringLiteral("El fichero money.jpg no tiene todos sus valores."));
            return false;
        }
        decimales = r.NextText();
    }
    return true;
}

QStringList Lee_Lineas(int count) {
    QStringList lines;
    files::ReadLines(Fichero(), lines);  // a missing file gives no lines
    QStringList out;
    for (int i = 0; i < count; ++i) out.append(i < lines.size() ? SinComillas(lines.at(i)) : QString());
    return out;
}

bool Graba(const QString& nombre, const QString& decArticulos, const QString& decTotales,
           const QString& simbolo) {
    files::ItemWriter w;
    w.Text(nombre);
    w.Text(nombre);
    w.Number(2);
    w.Number(1);
    w.Text(decArticulos);
    w.Text(decArticulos);
    w.Text(decTotales);
    w.Text(decTotales);
    w.Text(simbolo);
    w.Text(simbolo);
    return w.Save(Fichero());
}

}  // namespace monedas
