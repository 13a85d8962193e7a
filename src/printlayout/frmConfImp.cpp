#include "printlayout/frmConfImp.h"

#include "common/Basico.h"
#include "common/frmFoto.h"
#include "data/ModeloConfImp.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>
#include <cmath>

GARVENDO_FORM_IMPL(FrmConfImp, frmConfImp)

namespace {
// The picture chooser hands the logo back here; the preview is redrawn then
// and when the chooser closes.
const bool kConfImpRecibeFoto = [] {
    FrmFoto::Destino destino;
    destino.muestra = [](const QString& path) {
        if (auto* label = frmConfImp().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
        frmConfImp().Nuevo_Dibuja();
    };
    destino.al_cerrar = [] { frmConfImp().Nuevo_Dibuja(); };
    FrmFoto::Pon_Destino(0, std::move(destino));
    return true;
}();
}  // namespace

namespace {

// Index of the tax-2 "No Mostrar" switch of a layout's lines: the ninth line
// after the first line that, trimmed, is "[*5*]". -1 without that header;
// the last line of the file when fewer than nine follow (and -1 when none
// follows).
int ConfImpLineaRecargo(const QStringList& lineas, bool* completa) {
    *completa = false;
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas.at(i).trimmed() != QStringLiteral("[*5*]")) continue;
        if (i + 1 >= lineas.size()) return -1;
        const int novena = i + 9;
        *completa = novena < lineas.size();
        return *completa ? novena : static_cast<int>(lineas.size()) - 1;
    }
    return -1;
}

// "[*5*]" -> 5; -1 for a line that is no section header.
int ConfImpSeccion(const QString& line) {
    if (line.size() <= 2 || !line.startsWith(QStringLiteral("[*")) || !line.endsWith(QStringLiteral("*]"))) return -1;
    bool ok = false;
    const int n = line.mid(2, line.size() - 4).toInt(&ok);
    return ok && n >= 0 && n <= 255 ? n : -1;
}

// Copies a data-folder file under a temporary name and renames it into
// place, so a half-written copy never takes the name (and a copy that
// another workstation made meanwhile is kept).
void ConfImpCopia(const QString& desde, const QString& hasta) {
    const QString temp = hasta + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(desde, temp)) return;
    if (!QFile::rename(temp, hasta)) QFile::remove(temp);
}

// Kinds that print through a page layout, with the name their layout
// prints when it is made from the template.
struct ConfImpTipo {
    const char* codigo;
    const char* nombre;
};
constexpr ConfImpTipo kConfImpTipos[] = {
    {"Pres", "Presupuesto"},      {"Reps", "Orden de reparación"}, {"Alb", "Albarán"},
    {"Fact", "Factura"},          {"Peds", "Pedido"},              {"ACompra", "Albarán de compra"},
    {"Compras", "Factura de compra"},
};

// The kind of a layout name ("ConfImpACompraB.ini" -> ACompra); "" for any
// other name.
QString ConfImpTipoDe(const QString& archivo) {
    const QString prefijo = QStringLiteral("ConfImp");
    if (!archivo.startsWith(prefijo, Qt::CaseInsensitive)) return QString();
    const QString resto = archivo.mid(prefijo.size());
    QString mejor;
    for (const ConfImpTipo& t : kConfImpTipos) {
        const QString c = QString::fromLatin1(t.codigo);
        if (resto.startsWith(c, Qt::CaseInsensitive) && c.size() > mejor.size()) mejor = c;
    }
    return mejor;
}

// What the template makes for a layout of the kind of `archivo`: the
// printed name of the kind goes into the first value of section 2 when the
// template leaves it empty. False when the template cannot be read.
bool ConfImpLineasModelo(const QString& archivo, QStringList& lineas) {
    const QString modelo = files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("ModeloConfImp.ini")));
    if (!files::Exists(modelo) || !files::ReadLines(modelo, lineas)) return false;
    const QString tipo = ConfImpTipoDe(archivo);
    const int cabecera = int(lineas.indexOf(QStringLiteral("[*2*]")));
    if (!tipo.isEmpty() && cabecera >= 0 && cabecera + 1 < lineas.size() && lineas.at(cabecera + 1).isEmpty()) {
        for (const ConfImpTipo& t : kConfImpTipos)
            if (tipo == QLatin1String(t.codigo)) lineas[cabecera + 1] = QString::fromUtf8(t.nombre);
    }
    return true;
}

// A new layout of a kind, from the template.
void ConfImpDesdeModelo(const QString& archivo, const QString& ruta) {
    ModeloConfImp::Escribe_Si_Falta();
    const QString modelo = files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("ModeloConfImp.ini")));
    if (!files::Exists(modelo)) return;
    QStringList lineas;
    if (ConfImpTipoDe(archivo).isEmpty() || !ConfImpLineasModelo(archivo, lineas)) {
        ConfImpCopia(modelo, ruta);
        return;
    }
    if (files::Exists(ruta)) return;   // made by another workstation meanwhile
    files::WriteLines(ruta, lineas);
}

// The kind's own layout of a series' layout ("ConfImpFactA.ini" ->
// "ConfImpFact.ini"); "" for a kind's own layout and any other name.
QString ConfImpPropio(const QString& archivo) {
    const QString tipo = ConfImpTipoDe(archivo);
    const QString propio = QStringLiteral("ConfImp") + tipo + QStringLiteral(".ini");
    if (tipo.isEmpty() || !archivo.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive) ||
        archivo.compare(propio, Qt::CaseInsensitive) == 0)
        return {};
    return propio;
}

// A missing layout: a series' layout of a kind is a copy of the kind's own
// layout when the workshop has one, so every series prints the workshop's
// name and blocks; any other layout, or a series' one of a kind without its
// own, comes from the template.
void ConfImpNueva(const QString& archivo, const QString& ruta) {
    const QString propio = ConfImpPropio(archivo);
    if (!propio.isEmpty()) {
        const QString origen = Basico::Ruta_Fichero(propio);
        if (files::Exists(origen)) {
            ConfImpCopia(files::FindExisting(origen), ruta);
            if (files::Exists(ruta)) return;
        }
    }
    ConfImpDesdeModelo(archivo, ruta);
}

// A series' layout that is still what the template made (never edited: made
// when a series took its layout from the template, while the workshop typed
// the kind's own) becomes a copy of the kind's own layout; `lineas`, the
// series' layout as read, then holds the copy. Only a layout that still
// shows the template's company is compared with the template.
bool ConfImpAlDia(const QString& archivo, const QString& ruta, QStringList& lineas) {
    static const QString empresaModelo = ModeloConfImp::Lineas().value(8);
    const QString propio = ConfImpPropio(archivo);
    if (propio.isEmpty() || empresaModelo.isEmpty() || !lineas.contains(empresaModelo)) return false;
    const QString origen = files::FindExisting(Basico::Ruta_Fichero(propio));
    QStringList tipo, modelo;
    if (!files::Exists(origen) || !files::ReadLines(origen, tipo) || tipo == lineas) return false;
    if (!ConfImpLineasModelo(archivo, modelo) || modelo != lineas) return false;
    if (!files::WriteLines(ruta, tipo)) return false;
    lineas = tipo;
    return true;
}

// "ab" "12" "1.5" " 2 " "-3": a piece that reads as a number.
bool ConfImpEsNumero(const QString& pieza) {
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return numero.match(pieza).hasMatch();
}

bool ConfImpSoloDigitos(const QString& pieza) {
    if (pieza.isEmpty()) return false;
    for (const QChar c : pieza)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

QString FrmConfImp::Tipo_Fichero(const QString& Archivo) { return ConfImpTipoDe(Archivo); }

QString Disposicion_Impresion::Valor(int posicion) const {
    return posicion >= 1 && posicion < Valores.size() ? Valores.at(posicion).Valor : QString();
}

FrmConfImp::FrmConfImp() : ui::Form(QStringLiteral("frmConfImp"), true) {}

FrmConfImp::FrmConfImp(const QString& nombre, bool hija) : ui::Form(nombre, hija) {}

// ------------------------------------------------------------------ value forms

QString FrmConfImp::SoloNumero(const QString& valor) {
    if (valor.isEmpty()) return QStringLiteral("0");
    for (int i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if ((c < u'0' || c > u'9') && c != u'.') return valor.left(i);
    }
    return Basico::Numero_SQL(Basico::Val(valor));
}

QString FrmConfImp::SoloTexto(const QString& valor) {
    for (int i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if ((c < u'0' || c > u'9') && c != u'.') return valor.mid(i);
    }
    return QString();
}

QString FrmConfImp::Normaliza_Decimales(const QString& valor) {
    QStringList piezas = valor.split(QLatin1Char('@'));
    for (QString& pieza : piezas) {
        // Whole numbers keep their text: the two switch digits "01" of the
        // logo value must not become "1".
        if (ConfImpSoloDigitos(pieza)) continue;
        QString punto = pieza;
        punto.replace(QLatin1Char(','), QLatin1Char('.'));
        if (ConfImpEsNumero(punto)) pieza = Basico::Numero_SQL(Basico::Val(punto));
    }
    return piezas.join(QLatin1Char('@'));
}

double FrmConfImp::Lee_Numero(const QString& valor) {
    const QString t = valor.trimmed();
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        quint32 n = 0;
        for (int i = 2; i < t.size(); ++i) {
            const int d = QStringLiteral("0123456789ABCDEF").indexOf(t.at(i).toUpper());
            if (d < 0) break;
            n = n * 16 + quint32(d);
        }
        return double(qint32(n));   // 32 bits, signed, as the colour values are
    }
    return Basico::Val(t);
}

QStringList FrmConfImp::Corta_Lineas(const QString& texto) {
    QStringList lineas;
    if (texto.isEmpty()) return lineas;
    QString actual;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'\r' || c == u'\n') {
            lineas.append(actual);
            actual.clear();
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') ++i;
        } else {
            actual.append(c);
        }
    }
    lineas.append(actual);
    return lineas;
}

QString FrmConfImp::Une_Lineas(const QStringList& lineas) { return lineas.join(QLatin1Char('\n')); }

int FrmConfImp::PosBarra(const QString& Cadena) {
    return int(std::max(Cadena.lastIndexOf(QLatin1Char('\\')), Cadena.lastIndexOf(QLatin1Char('/')))) + 1;
}

QString FrmConfImp::SoloArchivo(const QString& Cadena) {
    const int p = PosBarra(Cadena);
    return p == 0 ? QString() : Cadena.mid(p);
}

QString FrmConfImp::SoloDirectorio(const QString& Cadena) {
    const int p = PosBarra(Cadena);
    return p == 0 ? QString() : Cadena.left(p - 1);
}

QString FrmConfImp::Fichero_Lateral(const QString& Archivo, const QString& extension) {
    QString nombre = Archivo;
    nombre.replace(QStringLiteral("ini"), extension);
    return nombre;
}

// ------------------------------------------------------------------ surcharge

bool FrmConfImp::Imprime_Recargo_Equivalencia(const QString& Ruta) {
    QStringList lineas;
    if (!files::IsSafeFileNamePart(Ruta) || !files::ReadLines(Basico::Ruta_Fichero(Ruta), lineas)) return true;
    bool completa = false;
    const int linea = ConfImpLineaRecargo(lineas, &completa);
    if (linea < 0) return true;
    return Basico::Val(lineas.at(linea)) != 1;
}

void FrmConfImp::Escribe_Recargo_Equivalencia(const QString& Ruta) {
    if (!files::IsSafeFileNamePart(Ruta)) return;
    const QString fichero = Basico::Ruta_Fichero(Ruta);
    QStringList lineas;
    if (!files::ReadLines(fichero, lineas)) return;
    bool completa = false;
    const int linea = ConfImpLineaRecargo(lineas, &completa);
    // A layout cut short before the switch is not lengthened.
    if (linea < 0 || !completa) return;
    lineas[linea] = QStringLiteral("0");
    // Written aside and renamed into place: a failure leaves the layout as
    // it was, and no other workstation's scratch file is involved.
    files::WriteLines(fichero, lineas);
}

// ------------------------------------------------------------------ reading

bool FrmConfImp::Leer_Disposicion(const QString& Archivo, Disposicion_Impresion& d, int* Franquicia) {
    d = Disposicion_Impresion{};
    if (Franquicia) *Franquicia = 0;
    if (Archivo.isEmpty() || !files::IsSafeFileNamePart(Archivo)) return false;
    const QString ruta = Basico::Ruta_Fichero(Archivo);
    const bool nueva = !files::Exists(ruta);
    if (nueva) ConfImpNueva(Archivo, ruta);
    QStringList lines;
    const bool leido = files::ReadLines(files::FindExisting(ruta), lines);
    if (leido && !nueva) ConfImpAlDia(Archivo, files::FindExisting(ruta), lines);
    if (leido) {
        int seccion = 0;
        for (const QString& line : lines) {
            const int s = ConfImpSeccion(line);
            if (s >= 0) {
                seccion = s;
                d.Num_Secciones = std::max(d.Num_Secciones, s);
            } else if (seccion != 0) {
                d.Valores.append({line, seccion});
            }
        }
        // The company's and the conformity text's line counts place every
        // value after them: a count beyond what the layout holds (a damaged
        // file) is taken as what it holds, so no reader runs past its end.
        auto acota = [&d](int posicion) {
            if (posicion < 1 || posicion > d.Num_Valores()) return 0;
            const double v = Basico::Val(d.Valores.at(posicion).Valor);
            const int maximo = std::max(0, d.Num_Valores() - posicion);
            if (std::isfinite(v) && v >= 0 && v <= maximo) return int(std::lround(v));
            const int cuenta = std::isfinite(v) && v > 0 ? maximo : 0;
            d.Valores[posicion].Valor = QString::number(cuenta);
            return cuenta;
        };
        const int empresa = acota(7);
        acota(empresa + 52);
        if (d.Num_Secciones == 6) {
            d.Num_Secciones = 7;
            for (const char* v : {"Mano de Obra", "Horas", "PVP. Hora", "%Dto", "Total", "0"})
                d.Valores.append({QString::fromUtf8(v), 7});
        }
    }
    // The franchise switch lives beside the program, one per workstation.
    const QString fran = Fichero_Lateral(Archivo, QStringLiteral("fran"));
    QStringList franLines;
    if (Franquicia && files::ReadLines(files::FindExisting(files::Join(files::ProgramFolder(), fran)), franLines) &&
        !franLines.isEmpty())
        *Franquicia = int(std::lround(Basico::Val(franLines.first().trimmed())));
    return leido;
}

void FrmConfImp::Lee_Configuraciones_Impresion(const QString& Archivo) {
    Disposicion_Impresion d;
    Leer_Disposicion(Archivo, d, &franqui);
    Basico::Valores_Impresion = d.Valores;
    Basico::Num_Valores_Impresion = d.Num_Valores();
    Basico::Num_Secciones_Impresion = d.Num_Secciones;
}

// ------------------------------------------------------------------ writing

bool FrmConfImp::Grabar_Disposicion(const QString& Archivo, Disposicion_Impresion& d,
                                    const Datos_Grabacion_Impresion& Datos) {
    if (d.Num_Valores() <= 0) {
        ui::MsgBox(QStringLiteral("No hay ninguna configuración de impresión cargada: no se ha grabado nada."),
                   ui::vbExclamation);
        return false;
    }
    if (Archivo.isEmpty() || !files::IsSafeFileNamePart(Archivo)) {
        ui::MsgBox(QStringLiteral("El nombre del fichero de configuración \"") + Archivo + QStringLiteral("\" no es válido."),
                   ui::vbExclamation);
        return false;
    }
    // The company and conformity lines replace the old ones behind their
    // counts, whose positions follow from N and M as loaded.
    const int n = d.Num_Valores();
    const int N = int(std::lround(Basico::Val(d.Valor(7))));
    QList<Basico::Valor_Impresion> nueva{Basico::Valor_Impresion{}};
    auto anade_texto = [&nueva](const QString& texto, int seccion) {
        const QStringList lineas = Corta_Lineas(texto);
        nueva.append({QString::number(lineas.size()), seccion});
        for (const QString& l : lineas) nueva.append({l, seccion});
    };
    for (int i = 1; i <= n; ++i) {
        if (i == 7) {
            anade_texto(Datos.Empresa, 1);
            i += std::max(N, 0);
        } else if (i == N + 52 && N >= 0) {
            const int M = int(std::lround(Basico::Val(d.Valor(i))));
            anade_texto(Datos.Conformidad, 3);
            i += std::max(M, 0);
        } else {
            nueva.append(d.Valores.at(i));
        }
    }
    d.Valores = nueva;

    QStringList lineas;
    for (int s = 1; s <= d.Num_Secciones; ++s) {
        lineas.append(QStringLiteral("[*") + QString::number(s) + QStringLiteral("*]"));
        for (int i = 1; i < d.Valores.size(); ++i)
            if (d.Valores.at(i).Seccion == s) lineas.append(Normaliza_Decimales(d.Valores.at(i).Valor));
    }
    QStringList fallidos;
    if (!files::WriteLines(files::FindExisting(Basico::Ruta_Fichero(Archivo)), lineas)) fallidos << Archivo;
    const QString fran = Fichero_Lateral(Archivo, QStringLiteral("fran"));
    if (!files::WriteLines(files::FindExisting(files::Join(files::ProgramFolder(), fran)),
                           {files::NumberItem(Datos.Franquicia)}))
        fallidos << fran;
    const QString pre = Fichero_Lateral(Archivo, QStringLiteral("pre"));
    if (!files::WriteLines(Basico::Ruta_Fichero(pre), {files::NumberItem(Datos.Sin_Precios), Datos.Copias}))
        fallidos << pre;
    const QString col = Fichero_Lateral(Archivo, QStringLiteral("col"));
    if (!files::WriteLines(Basico::Ruta_Fichero(col), {files::NumberItem(Datos.Color)})) fallidos << col;
    if (!fallidos.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se ha podido grabar la configuración de impresión en: ") +
                       fallidos.join(QStringLiteral(", ")) + QStringLiteral("."),
                   ui::vbExclamation);
        return false;
    }
    return true;
}

bool FrmConfImp::Graba_Configuraciones_Impresion(const QString& Archivo, const Datos_Grabacion_Impresion& Datos) {
    Disposicion_Impresion d;
    d.Valores = Basico::Valores_Impresion;
    if (d.Valores.isEmpty()) d.Valores = {Basico::Valor_Impresion{}};
    d.Num_Secciones = Basico::Num_Secciones_Impresion;
    const bool ok = Grabar_Disposicion(Archivo, d, Datos);
    Basico::Valores_Impresion = d.Valores;
    Basico::Num_Valores_Impresion = d.Num_Valores();
    return ok;
}

// ------------------------------------------------------------------ side files

bool FrmConfImp::Muestra_Precios(const QString& Fich) {
    QStringList lineas;
    if (!files::IsSafeFileNamePart(Fich) ||
        !files::ReadLines(Basico::Ruta_Fichero(Fichero_Lateral(Fich, QStringLiteral("pre"))), lineas) ||
        lineas.isEmpty())
        return true;
    return Basico::Val(lineas.first().trimmed()) != 1;
}

int FrmConfImp::Numero_Copias(const QString& Fich) {
    QStringList lineas;
    if (!files::IsSafeFileNamePart(Fich) ||
        !files::ReadLines(Basico::Ruta_Fichero(Fichero_Lateral(Fich, QStringLiteral("pre"))), lineas) ||
        lineas.size() < 2)
        return 1;
    const double copias = Basico::Val(lineas.at(1).trimmed());
    return copias >= 0 && copias <= 32767 ? int(std::lround(copias)) : 0;
}

QString FrmConfImp::Devuelve_Color_Tabla(const QString& Archivo) {
    QStringList lineas;
    if (files::IsSafeFileNamePart(Archivo) &&
        files::ReadLines(Basico::Ruta_Fichero(Fichero_Lateral(Archivo, QStringLiteral("col"))), lineas) &&
        !lineas.isEmpty() && !lineas.first().trimmed().isEmpty())
        return lineas.first().trimmed();
    return QStringLiteral("&HC0C0C0");
}

QString FrmConfImp::Devuelve_Datos_Empresa(const QString& NombreF) {
    QString texto;
    for (const QString& l : Lineas_Empresa(NombreF)) {
        if (!texto.trimmed().isEmpty()) texto += QLatin1Char(' ');
        texto += l;
    }
    return texto;
}

QStringList FrmConfImp::Lineas_Empresa(const QString& NombreF, const QString& Serie) {
    QStringList lineas;
    const QString base = QStringLiteral("ConfImp") + NombreF;
    const QString serie = Serie.trimmed();
    bool leido = false;
    if (!serie.isEmpty() && files::IsSafeFileNamePart(base + serie + QStringLiteral(".ini")))
        leido = files::ReadLines(Basico::Ruta_Fichero(base + serie + QStringLiteral(".ini")), lineas);
    if (!leido && (!files::IsSafeFileNamePart(base + QStringLiteral(".ini")) ||
                   !files::ReadLines(Basico::Ruta_Fichero(base + QStringLiteral(".ini")), lineas)))
        return {};
    if (lineas.size() < 8) return {};
    const int cuenta = int(std::lround(Basico::Val(lineas.at(7).trimmed())));
    QStringList out;
    for (int i = 8; i < 8 + cuenta && i < lineas.size(); ++i) out << lineas.at(i);
    return out;
}

// ------------------------------------------------------------------ series

void FrmConfImp::Fichero_Serie(const QString& NombreF, const QString& Serie) {
    const int punto = NombreF.indexOf(QLatin1Char('.'));
    const QString base = punto < 0 ? QString() : NombreF.left(punto);
    if ((!Serie.isEmpty() && !files::IsSafeFileNamePart(Serie)) || !files::IsSafeFileNamePart(NombreF)) {
        Fichero = NombreF;
        return;
    }
    const QString nombre = base + Serie + QStringLiteral(".ini");
    if (!base.isEmpty()) {
        const QString ruta = Basico::Ruta_Fichero(nombre);
        const QString origen = Basico::Ruta_Fichero(NombreF);
        if (!files::Exists(ruta) && files::Exists(origen)) ConfImpCopia(files::FindExisting(origen), ruta);
    }
    Fichero = nombre;
}
