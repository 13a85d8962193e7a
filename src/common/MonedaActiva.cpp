#include "common/MonedaActiva.h"

#include "common/Basico.h"
#include "platform/db/AccessText.h"
#include "platform/db/Database.h"
#include "platform/files/Stamp.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QThread>

#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>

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

// The data folder's name resolves the name's case already.
QString Fichero() { return Basico::Ruta_Fichero(QStringLiteral("money.jpg")); }

int Decimales(const QString& item) {
    bool ok = false;
    const double v = item.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return 0;
    if (v >= 30) return 30;
    return static_cast<int>(std::nearbyint(v));
}

namespace {

// The significant digits of a number written in scientific form with
// `precision` digits after the point (correctly rounded), and its exponent.
bool CifrasCientificas(double valor, int precision, std::string& digitos, int& exponente) {
    char sci[840];
    const auto escrito = std::to_chars(sci, sci + sizeof sci, valor, std::chars_format::scientific, precision);
    if (escrito.ec != std::errc()) return false;
    const std::string_view texto(sci, size_t(escrito.ptr - sci));
    const size_t e = texto.find('e');
    if (e == std::string_view::npos) return false;
    digitos.clear();
    for (size_t i = 0; i < e; ++i)
        if (texto[i] != '.') digitos += texto[i];
    exponente = 0;
    std::from_chars(texto.data() + e + (texto[e + 1] == '+' ? 2 : 1), texto.data() + texto.size(), exponente);
    return true;
}

}  // namespace

QString Formatea(double Cantidad, int decimales) {
    if (!std::isfinite(Cantidad)) Cantidad = 0;
    if (decimales < 0) decimales = 0;
    // An amount of a few decimals (what documents hold): its 15 digits are
    // its own, rounded to `decimales` half away from zero at once.
    if (qint64 m = 0; decimales <= 18) {
        int k = 0;
        if (db::text::ShortAmount(std::fabs(Cantidad), m, k)) {
            if (decimales < k) {
                qint64 divisor = 1;
                for (int i = decimales; i < k; ++i) divisor *= 10;
                const qint64 resto = m % divisor;
                m = m / divisor + (2 * resto >= divisor ? 1 : 0);
                k = decimales;
            }
            return db::text::DecimalText(m, k, decimales, Cantidad < 0 && m != 0);
        }
    }
    const bool negativo = Cantidad < 0;

    // The amount's 15 significant digits, rounded to nearest and, when the
    // amount lies exactly halfway, away from zero: d.dddddddddddddde±x.
    // Written with sixteen, the sixteenth tells which way the fifteenth
    // goes, unless it is a 5: then the amount's exact digits (at most 767)
    // tell whether it lies halfway (it goes up) or not (the fifteen
    // correctly rounded ones).
    const double valor = std::fabs(Cantidad);
    std::string digits;
    int exponente = 0;
    bool sube16 = false;
    if (CifrasCientificas(valor, 15, digits, exponente) && digits.size() == 16) {
        if (digits[15] == '5') {
            std::string exactos;
            int exponenteExacto = 0;
            const bool mitad = CifrasCientificas(valor, 800, exactos, exponenteExacto) &&
                               exponenteExacto == exponente && exactos.compare(0, 16, digits) == 0 &&
                               exactos.find_first_not_of('0', 16) == std::string::npos;
            if (mitad) sube16 = true;
            else CifrasCientificas(valor, 14, digits, exponente);
        } else {
            sube16 = digits[15] > '5';
        }
        if (digits.size() == 16) {
            digits.pop_back();
            if (sube16) {
                int k = 14;
                while (k >= 0 && digits[size_t(k)] == '9') digits[size_t(k--)] = '0';
                if (k < 0) {
                    digits.insert(digits.begin(), '1');
                    digits.pop_back();
                    ++exponente;
                } else {
                    ++digits[size_t(k)];
                }
            }
        }
    }
    int enteros = exponente + 1;  // digits before the point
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

    // Sign, whole part without leading zeros, point and decimals, in one go.
    std::string out;
    out.reserve(digits.size() + 3);
    if (negativo && digits.find_first_not_of('0') != std::string::npos) out += '-';
    size_t primero = 0;
    while (primero + 1 < size_t(enteros) && digits[primero] == '0') ++primero;
    out.append(digits, primero, size_t(enteros) - primero);
    if (decimales > 0) {
        out += '.';
        out.append(digits, size_t(enteros), std::string::npos);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {

// The items of money.jpg as last read: the formatters run once for every
// amount a list shows. The file is looked at (its stamp, nothing read)
// before each use, so a change made here, at another workstation or by a
// restored copy is used at once. Another data folder is another file.
struct Leidos {
    std::mutex mutex;
    bool valido = false;
    QString carpeta;     // the data folder it was found in
    QString ruta;        // the file found there
    files::KeptStamp sello;
    QStringList items;   // items 1 to 10 (fewer when the file holds fewer)
    quint64 lectura = 0; // raised each time the items read differ
    bool estado = false; // the module's currency state was loaded from it
    quint64 lecturaEstado = 0;   // ... and from which reading
};

Leidos& Cache() {
    static Leidos c;
    return c;
}

bool MonedasEnHiloPrincipal() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

// The module's currency state from the file's items, as Establece_Estado
// reads them: a missing item leaves its value as it was.
void MonedasPonEstado(const QStringList& items) {
    auto item = [&items](int n, QString& destino) {
        if (n <= items.size()) destino = items.at(n - 1);
    };
    item(1, Basico::Nombre_Moneda1);
    item(2, Basico::Nombre_Moneda2);
    if (items.size() >= 3) {
        // The active currency names a money column: anything but "1" or "2"
        // (a line that does not read) falls back to the first currency.
        Basico::Moneda_Activa = items.at(2).trimmed();
        if (Basico::Moneda_Activa != QLatin1String("1") && Basico::Moneda_Activa != QLatin1String("2"))
            Basico::Moneda_Activa = QStringLiteral("1");
    }
    if (items.size() >= 4) {
        bool ok = false;
        const double v = items.at(3).toDouble(&ok);
        if (ok && std::isfinite(v)) Basico::Cambio_Monedas = v;
    }
    item(9, Basico::Simbolo_Moneda1);
    item(10, Basico::Simbolo_Moneda2);
}

// The cache brought up to date with the file (the lock held): false, with
// the error recorded, when the file cannot be read. A file read again on
// the window thread also refreshes the module's state once loaded.
bool MonedasAlDia(Leidos& c) {
    const QString carpeta = Basico::Ruta_Servidor();
    if (c.valido && c.carpeta == carpeta && c.sello.Holds(c.ruta)) {
        // Read again meanwhile on a worker: the state follows here.
        if (c.estado && c.lecturaEstado != c.lectura && MonedasEnHiloPrincipal()) {
            MonedasPonEstado(c.items);
            c.lecturaEstado = c.lectura;
        }
        return true;
    }
    const QString path = Fichero();
    c.sello.Take(path);
    files::ItemReader r;
    if (!r.Open(path)) {
        c.valido = false;   // a file made later is read then
        c.sello.Forget();
        c.items.clear();
        db::Err::Raise(kErrFicheroNoEncontrado, QStringLiteral("No se encuentra el fichero money.jpg."));
        return false;
    }
    const bool otroFichero = c.carpeta != carpeta;
    QStringList items;
    while (items.size() < 10 && !r.AtEnd()) items << r.NextText();
    if (otroFichero || !c.valido || items != c.items) ++c.lectura;
    c.items = items;
    c.carpeta = carpeta;
    c.ruta = path;
    c.valido = true;
    if (otroFichero) c.estado = false;
    if (c.estado && c.lecturaEstado != c.lectura && MonedasEnHiloPrincipal()) {
        MonedasPonEstado(c.items);
        c.lecturaEstado = c.lectura;
    }
    return true;
}

}  // namespace

void Olvida() {
    Leidos& c = Cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    c.valido = false;
    c.sello.Forget();
    c.items.clear();
}

bool Al_Dia() {
    Leidos& c = Cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    return MonedasAlDia(c);
}

bool Establece_Estado() {
    Leidos& c = Cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    if (!MonedasAlDia(c)) return false;
    MonedasPonEstado(c.items);
    c.estado = true;
    c.lecturaEstado = c.lectura;
    return true;
}

bool Lee_Decimales(const QString& Tipo_Moneda, bool totales, QString& decimales) {
    const int item = (totales ? 7 : 5) + (EsMonedaUno(Tipo_Moneda) ? 0 : 1);
    Leidos& c = Cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    if (!MonedasAlDia(c)) return false;
    if (c.items.size() < item) {
        if (!c.items.isEmpty()) decimales = c.items.last();
        db::Err::Raise(kErrFinDeFichero, QStringLiteral("El fichero money.jpg no tiene todos sus valores."));
        return false;
    }
    decimales = c.items.at(item - 1);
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
    const bool ok = w.Save(Fichero());
    Olvida();
    return ok;
}

}  // namespace monedas
