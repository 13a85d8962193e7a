#include "reports/frmEstArts.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmLocArts.h"
#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

GARVENDO_FORM_IMPL(FrmEstArts, frmEstArts)

namespace frmestarts_impl {

// What the article file says of a code: its own data when found by code, or
// the data of the article whose supplier reference it is (no concept). A
// Null column is told from an empty one.
struct Ficha {
    QString texto[4];   // Concepto, Marca, Familia, Proveedor
    bool nulo[4] = {false, false, false, false};
    bool porCodigo = false;
};

FrmInforme::Opciones Marco() {
    FrmInforme::Opciones o;
    o.manejadoresPeriodo = true;
    o.comprobacion = FrmInforme::Opciones::DosMensajes;
    o.enter = FrmInforme::Opciones::EnterCalcula;
    o.fechaEnTitulo = false;
    o.colocacion = FrmInforme::Opciones::Centrada;
    return o;
}

constexpr int kAnchoGrid = 10215;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kGris = 0xE0E0E0;

// The kinds read, in their order, and whether only the documents not
// passed on count.
struct TipoLeido {
    const char* tipo;
    bool soloSinEnvio;
};
constexpr TipoLeido kTipos[] = {{"Ticket", true}, {"Alb", true}, {"Fact", false}, {"Reps", false}};

// A run reads side by side on at most this many threads, a kind of a year
// in stretches of at least kDiasTrozo days, at most kTrozos of them.
constexpr int kHilos = 6;
constexpr int kDiasTrozo = 45;
constexpr int kTrozos = 6;
// From a period this long on, the article file is read whole.
constexpr int kDiasLecturaEntera = 31;
// The rows of the article grid are written on up to kHilosFilas threads, in
// stretches of at least kFilasTramo rows.
constexpr int kHilosFilas = 4;
constexpr int kFilasTramo = 4000;

// Pairs of stored texts (a line's code and concept, or a labour name alone)
// numbered in the order first met, found by their bytes. A code of digits
// alone (as bar codes are) is found by its number, the concepts of one code
// (mostly one) by comparing their bytes: no text is hashed for them.
class Pares {
public:
    Pares() { Crece(256); }
    // The pair's number; `nuevo` tells whether it was met only now.
    int Busca(QByteArrayView codigo, QByteArrayView concepto, bool& nuevo) {
        int* primero = nullptr;
        const quint64 numero = Numero(codigo);
        if (numero != kSinNumero) {
            primero = &Hueco(numero);
        } else {
            auto it = porTexto_.find(QByteArray::fromRawData(codigo.data(), codigo.size()));
            if (it == porTexto_.end()) it = porTexto_.insert(QByteArray(codigo.data(), codigo.size()), -1);
            primero = &it.value();
        }
        for (int p = *primero; p >= 0; p = pares_[size_t(p)].siguiente) {
            const Par& par = pares_[size_t(p)];
            if (par.largoConcepto == concepto.size() &&
                (concepto.isEmpty() ||
                 std::memcmp(texto_.constData() + par.concepto, concepto.data(), size_t(concepto.size())) == 0)) {
                nuevo = false;
                return p;
            }
        }
        nuevo = true;
        Par par;
        par.codigo = texto_.size();
        par.largoCodigo = codigo.size();
        texto_.append(codigo.data(), codigo.size());
        par.concepto = texto_.size();
        par.largoConcepto = concepto.size();
        texto_.append(concepto.data(), concepto.size());
        par.siguiente = *primero;
        *primero = int(pares_.size());
        pares_.push_back(par);
        return *primero;
    }
    // The pair's number, -1 when it was never met.
    int Halla(QByteArrayView codigo, QByteArrayView concepto) const {
        int p = -1;
        const quint64 numero = Numero(codigo);
        if (numero != kSinNumero) {
            const size_t mascara = claves_.size() - 1;
            for (size_t i = size_t((numero * 0x9E3779B97F4A7C15ull) >> desplazamiento_); claves_[i] != kVacio;
                 i = (i + 1) & mascara) {
                if (claves_[i] == numero) {
                    p = valores_[i];
                    break;
                }
            }
        } else {
            p = porTexto_.value(QByteArray::fromRawData(codigo.data(), codigo.size()), -1);
        }
        for (; p >= 0; p = pares_[size_t(p)].siguiente)
            if (Concepto(p) == concepto) return p;
        return -1;
    }
    int Cuantos() const { return int(pares_.size()); }
    QByteArrayView Codigo(int p) const {
        const Par& par = pares_[size_t(p)];
        return QByteArrayView(texto_.constData() + par.codigo, par.largoCodigo);
    }
    QByteArrayView Concepto(int p) const {
        const Par& par = pares_[size_t(p)];
        return QByteArrayView(texto_.constData() + par.concepto, par.largoConcepto);
    }

private:
    struct Par {
        qsizetype codigo = 0, largoCodigo = 0, concepto = 0, largoConcepto = 0;
        int siguiente = -1;   // the next pair of the same code
    };
    static constexpr quint64 kVacio = ~quint64(0);
    static constexpr quint64 kSinNumero = ~quint64(0) - 1;
    // Up to 17 digits, with their count: "007" and "7" stay apart.
    static quint64 Numero(QByteArrayView codigo) {
        const qsizetype n = codigo.size();
        if (n > 17) return kSinNumero;
        quint64 v = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = codigo[i];
            if (c < '0' || c > '9') return kSinNumero;
            v = v * 10 + quint64(c - '0');
        }
        return v * 32 + quint64(n);
    }
    int& Hueco(quint64 numero) {
        if ((usados_ + 1) * 2 > claves_.size()) Crece(claves_.size() * 2);
        const size_t mascara = claves_.size() - 1;
        size_t i = size_t((numero * 0x9E3779B97F4A7C15ull) >> desplazamiento_);
        while (claves_[i] != kVacio && claves_[i] != numero) i = (i + 1) & mascara;
        if (claves_[i] == kVacio) {
            claves_[i] = numero;
            valores_[i] = -1;
            ++usados_;
        }
        return valores_[i];
    }
    void Crece(size_t tamano) {
        std::vector<quint64> claves(tamano, kVacio);
        std::vector<int> valores(tamano, -1);
        int bits = 0;
        while ((size_t(1) << bits) < tamano) ++bits;
        desplazamiento_ = 64 - bits;
        for (size_t k = 0; k < claves_.size(); ++k) {
            if (claves_[k] == kVacio) continue;
            size_t i = size_t((claves_[k] * 0x9E3779B97F4A7C15ull) >> desplazamiento_);
            while (claves[i] != kVacio) i = (i + 1) & (tamano - 1);
            claves[i] = claves_[k];
            valores[i] = valores_[k];
        }
        claves_ = std::move(claves);
        valores_ = std::move(valores);
    }

    std::vector<Par> pares_;
    QByteArray texto_;   // the bytes of every pair, one after another
    std::vector<quint64> claves_;
    std::vector<int> valores_;   // the last pair met of each number
    size_t usados_ = 0;
    int desplazamiento_ = 64;
    QHash<QByteArray, int> porTexto_;   // the same for the other codes
};

// One line as read: its pair and its amounts.
struct LineaLeida {
    int par;
    double cantidad;
    double importe1;
    double importe2;
};
struct ObraLeida {
    int par;   // its name
    double horas;
    double total;
};

// What one statement read: the pairs in the order first met, and its lines.
struct Leido {
    Pares pares;
    std::vector<LineaLeida> lineas;
    std::vector<ObraLeida> obras;
};

// A stored text into `out`, keeping its buffer from one line to the next.
void Pon_Texto(QString& out, QByteArrayView b) {
    const qsizetype n = b.size();
    if (!out.isDetached() || out.capacity() < n) {
        out = QString::fromUtf8(b);
        return;
    }
    out.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c >= 0x80) {
            out = QString::fromUtf8(b);
            return;
        }
        d[i] = c;
    }
}

// An amount column of a line, read as its text reads (a Null as the empty
// text); `buffer` keeps its room between lines.
double Importe(const db::RowReader& r, int columna, QString& buffer) {
    QByteArrayView b;
    if (!r.StoredText(columna, b)) {
        buffer = r.Text(columna);
        return Basico::ParseAmount(buffer);
    }
    // Most amounts are digits with at most one separator: read at once, as
    // ParseAmount reads them.
    const qsizetype n = b.size();
    if (n > 0 && n <= 17) {
        qsizetype i = 0;
        const bool negativo = b[0] == '-';
        if (negativo || b[0] == '+') ++i;
        qint64 digitos = 0;
        int cuantos = 0, decimales = 0;
        bool separador = false, simple = true;
        for (; i < n && simple; ++i) {
            const char c = b[i];
            if (c >= '0' && c <= '9') {
                digitos = digitos * 10 + (c - '0');
                ++cuantos;
                if (separador) ++decimales;
            } else if ((c == '.' || c == ',') && !separador) {
                separador = true;
            } else {
                simple = false;
            }
        }
        if (simple && cuantos > 0 && cuantos <= 15) {
            static constexpr double kPotencias[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double v = double(digitos) / kPotencias[decimales];
            return negativo ? -v : v;
        }
    }
    Pon_Texto(buffer, b);
    return Basico::ParseAmount(buffer);
}

// The stored bytes of a text column, or its text's when it holds none.
QByteArrayView Bytes(const db::RowReader& r, int columna, QByteArray& otro) {
    QByteArrayView b;
    if (r.StoredText(columna, b)) return b;
    otro = r.Text(columna).toUtf8();
    return otro;
}


// One statement of the run: the article or the labour lines of one kind in
// one yearly file, over the whole period or a stretch of it.
struct Parte {
    int tipo;   // in kTipos
    int base;   // in the run's files
    bool obra;
    QDate desde, hasta;   // from `desde` to before `hasta`
};

QString Sql_Parte(const TipoLeido& t, bool obra, bool conCliente, bool conTecnico) {
    const QString tipo = QString::fromLatin1(t.tipo);
    // The headers of the stretch through the date index, joined to their
    // lines by number and series through the lines' index.
    QString sql = obra ? QStringLiteral("SELECT l.Nombre, l.Horas, l.Total FROM Gral%1 AS g INNER JOIN Obra%1").arg(tipo)
                       : QStringLiteral("SELECT l.CBarras, l.Cantidad, l.Concepto, l.TotalMon1, l.TotalMon2 "
                                        "FROM Gral%1 AS g INNER JOIN Det%1")
                             .arg(tipo);
    sql += QStringLiteral(" AS l ON l.Numero = g.Numero AND IIf(l.Serie Is Null, '', l.Serie) = "
                          "IIf(g.Serie Is Null, '', g.Serie) WHERE g.Fecha >= ? AND g.Fecha < ?");
    if (t.soloSinEnvio) sql += QStringLiteral(" AND (g.Envio Is Null OR g.Envio = '')");
    if (conCliente) sql += QStringLiteral(" AND g.Cliente = ?");
    if (conTecnico) sql += QStringLiteral(" AND g.Tecnico = ?");
    return sql;
}

void Lee_Parte(db::Database& base, const QString& sql, const QVariantList& params, bool obra, Leido& out) {
    // Buffers kept from one line to the next.
    QByteArray otroCodigo, otroConcepto;
    QString numero;
    bool nuevo = false;
    if (obra) {
        base.ForEachRowRead(sql, params, [&](const db::RowReader& r) {
            const int par = out.pares.Busca(Bytes(r, 0, otroCodigo), QByteArrayView(), nuevo);
            out.obras.push_back(ObraLeida{par, r.Double(1), r.Double(2)});
        });
    } else {
        base.ForEachRowRead(sql, params, [&](const db::RowReader& r) {
            const int par = out.pares.Busca(Bytes(r, 0, otroCodigo), Bytes(r, 2, otroConcepto), nuevo);
            out.lineas.push_back(LineaLeida{par, Importe(r, 1, numero), Importe(r, 3, numero), Importe(r, 4, numero)});
        });
    }
    db::Err::Clear();
}

// The key of a code as FrmArts::Clave_Articulo gives it, in UTF-8. A code
// that is its own key is only viewed (`copia` false): copy it to keep it.
QByteArray Clave_Bytes(QByteArrayView codigo, bool copia) {
    bool mayusculas = false;
    for (const char c : codigo) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return FrmArts::Clave_Articulo(QString::fromUtf8(codigo)).toUtf8();
        mayusculas = mayusculas || (c >= 'A' && c <= 'Z');
    }
    if (!mayusculas)
        return copia ? QByteArray(codigo.data(), codigo.size()) : QByteArray::fromRawData(codigo.data(), codigo.size());
    QByteArray clave(codigo.data(), codigo.size());
    for (char& c : clave)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return clave;
}

// Every article of the file, the first of each key: read whole for a run
// that meets most of them.
struct Maestros {
    Pares claves;   // Clave_Bytes of the codes, numbered as `fichas`
    std::vector<Ficha> fichas;
    bool fallo = false;
};

Maestros Lee_Maestros(const QString& ruta, bool conConcepto) {
    Maestros m;
    db::Database ventas = db::Database::Open(ruta);
    if (!ventas.IsOpen()) {
        m.fallo = true;
        db::Err::Clear();
        return m;
    }
    // Brands, families and suppliers are few: each text is made once and
    // shared by every article that has it.
    QHash<QByteArray, QString> textos;
    auto texto = [&textos](QByteArrayView b) -> QString {
        auto it = textos.constFind(QByteArray::fromRawData(b.data(), b.size()));
        if (it != textos.constEnd()) return *it;
        const QString t = QString::fromUtf8(b);
        textos.insert(QByteArray(b.data(), b.size()), t);
        return t;
    };
    QByteArray otro;
    bool nuevo = false;
    m.fallo = !ventas.ForEachRowRead(
        conConcepto ? QStringLiteral("SELECT CBarras, Marca, Familia, Proveedor, Concepto FROM Arts")
                    : QStringLiteral("SELECT CBarras, Marca, Familia, Proveedor FROM Arts"),
        {}, [&](const db::RowReader& r) {
            m.claves.Busca(Clave_Bytes(Bytes(r, 0, otro), false), QByteArrayView(), nuevo);
            if (!nuevo) return;   // the first article of a key counts
            Ficha f;
            f.porCodigo = true;
            // Marca, Familia, Proveedor, then Concepto.
            for (int c = 0; c < (conConcepto ? 4 : 3); ++c) {
                const int dato = c == 3 ? 0 : c + 1;
                f.nulo[dato] = r.IsNull(c + 1);
                if (f.nulo[dato]) continue;
                QByteArrayView b;
                if (dato != 0 && r.StoredText(c + 1, b)) f.texto[dato] = texto(b);
                else f.texto[dato] = r.Text(c + 1);
            }
            m.fichas.push_back(std::move(f));
        });
    ventas.Close();
    db::Err::Clear();
    if (m.fallo) {
        m.claves = Pares();
        m.fichas.clear();
    }
    return m;
}

// The article columns of a lookup row (Null as an invalid QVariant).
Ficha Ficha_De(const QVariantList& fila, bool porCodigo) {
    Ficha f;
    f.porCodigo = porCodigo;
    // By code: Concepto, Marca, Familia, Proveedor; by reference: no concept.
    for (int dato = porCodigo ? 0 : 1, c = 0; dato < 4; ++dato, ++c) {
        const QVariant v = fila.value(c);
        f.nulo[dato] = v.isNull();
        if (!f.nulo[dato]) f.texto[dato] = v.toString();
    }
    return f;
}

// What a code and concept met in the run is: the key of its code (-1 for
// the empty code) and its sums once a line of it made them.
struct Grupo {
    int ficha = -1;
    int fila = -1;
};

// The stretches Reparte splits n into.
int Tramos(int n) { return std::clamp(n / kFilasTramo, 1, kHilosFilas); }

// f(tramo, desde, hasta) over 0..n in Tramos(n) stretches side by side.
template <class F>
void Reparte(int n, const F& f) {
    const int tramos = Tramos(n);
    std::vector<std::thread> hilos;
    try {
        for (int t = 1; t < tramos; ++t) hilos.emplace_back(f, t, n * t / tramos, n * (t + 1) / tramos);
    } catch (const std::system_error&) {
    }
    f(0, 0, n / tramos);
    for (std::thread& h : hilos) h.join();
    for (int t = 1 + int(hilos.size()); t < tramos; ++t) f(t, n * t / tramos, n * (t + 1) / tramos);   // no thread took them
}

}  // namespace frmestarts_impl

FrmEstArts::FrmEstArts() : FrmInforme(QStringLiteral("frmEstArts"), frmestarts_impl::Marco()) {}

// ------------------------------------------------------------------ opening

void FrmEstArts::Abre() {
    if (IsLoaded()) {   // brought forward with its period, filters and results
        Show();
        if (QWidget* w = Widget()) w->activateWindow();
        return;
    }
    Tipo_Envio.clear();
    SetCaption(QStringLiteral("Estadística de artículos vendidos"));
    Show();
    if (!IsLoaded()) return;
    Ejecuta_Calculo(false);
    if (IsLoaded())
        if (QWidget* w = Widget()) w->activateWindow();
}

void FrmEstArts::Build(QWidget* top) {
    if (Caption().isEmpty()) SetCaption(QStringLiteral("Estadísticas de Artículos vendidos"));
    SetSize(10575, 9150);
    QObject* resalte = Basico::Filtro_Resalte(top);

    auto rotulo = [top](const char* texto, int x, int y, int ancho, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(texto), top);
        ui::Place(l, x, y + 40, ancho, 285);
        l->setBuddy(buddy);
        return l;
    };
    auto combo = [top, resalte](const char* nombre, bool editable) {
        auto* c = new QComboBox(top);
        c->setObjectName(QString::fromUtf8(nombre));
        if (editable) ui::HazEditable(c);
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        if (editable) c->installEventFilter(resalte);   // the combo holds the focus
        if (editable) c->lineEdit()->installEventFilter(resalte);
        return c;
    };

    cmbClientes = combo("cmbClientes", true);
    ui::Place(cmbClientes, 1440, 120, 8895, 330);
    Label3 = rotulo("Cliente:", 120, 120, 1300, cmbClientes);
    Label3->setObjectName(QStringLiteral("Label3"));
    Crea_Periodo(top, QStringLiteral("Fecha &Inicial:"), 120, 520, QStringLiteral("F&echa Final: "), 5600, 520,
                 1320);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));

    concepto = new QLineEdit(top);
    concepto->setObjectName(QStringLiteral("concepto"));
    concepto->installEventFilter(resalte);
    ui::Place(concepto, 1440, 920, 3600, 315);
    rotulo("C&oncepto:", 120, 920, 1300, concepto);
    Command5 = new QPushButton(QStringLiteral("..."), top);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral("Localizar Artículos"));
    ui::Place(Command5, 5070, 920, 360, 315);
    marca = combo("marca", true);
    ui::Place(marca, 6920, 905, 3415, 330);
    rotulo("&Marca:", 5600, 920, 1300, marca);

    familia = combo("familia", true);
    ui::Place(familia, 1440, 1305, 3600, 330);
    rotulo("&Familia:", 120, 1320, 1300, familia);
    proveedor = combo("proveedor", true);
    ui::Place(proveedor, 6920, 1305, 3415, 330);
    rotulo("Pro&veedor:", 5600, 1320, 1300, proveedor);

    cmbDependiente = combo("cmbDependiente", false);
    ui::Place(cmbDependiente, 1440, 1705, 3600, 330);
    rotulo("&Técnico:", 120, 1720, 1300, cmbDependiente);

    auto* frame1 = new QGroupBox(QStringLiteral("Ordenar por:"), top);
    ui::Place(frame1, 5600, 1620, 2800, 600);
    optCantidad = new QRadioButton(QStringLiteral("Cantidad"), frame1);
    optCantidad->setObjectName(QStringLiteral("optCantidad"));
    ui::Place(optCantidad, 120, 270, 1250, 285);
    optConcepto = new QRadioButton(QStringLiteral("Concepto"), frame1);
    optConcepto->setObjectName(QStringLiteral("optConcepto"));
    ui::Place(optConcepto, 1440, 270, 1250, 285);
    optCantidad->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("Calcular"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Calcular la estadística del periodo (Intro)"));
    ui::Place(Command1, 8640, 1680, 1695, 540);

    auto* l4 = new QLabel(QStringLiteral("Artículos y Material:"), top);
    ui::Place(l4, 120, 2340, 4000, 240);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    ui::Place(Grid, 120, 2580, frmestarts_impl::kAnchoGrid, 2760);
    Label7 = new QLabel(QStringLiteral("Unidades Vendidas:"), top);
    Label7->setObjectName(QStringLiteral("Label7"));
    ui::Place(Label7, 720, 5420, 1900, 285);
    lblUnidades = new QLabel(top);
    lblUnidades->setObjectName(QStringLiteral("lblUnidades"));
    ui::Place(lblUnidades, 2640, 5420, 1500, 285);
    auto* l9 = new QLabel(QStringLiteral("Total Artículos:"), top);
    ui::Place(l9, 6600, 5420, 1500, 285);
    lblMedia = new QLabel(top);
    lblMedia->setObjectName(QStringLiteral("lblMedia"));
    lblMedia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(lblMedia, 8160, 5420, 2175, 285);

    Command3 = Crea_Boton(top, "Command3", "E&xportar", "Exportar la tabla de artículos", 8640, 6060, 1695, 540);
    Command26 = Crea_Boton(top, "Command26", "&Imprimir", "Imprimir la estadística", 8640, 6720, 1695, 540);
    command2 = Crea_Boton(top, "command2", "Salir (Esc)", "Cerrar la ventana (Esc)", 8640, 7380, 1695, 540);

    auto* l6 = new QLabel(QStringLiteral("Mano de Obra:"), top);
    ui::Place(l6, 120, 5820, 4000, 240);
    Grid2 = new ui::Grid(top);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    ui::Place(Grid2, 120, 6060, 7320, 1860);
    auto* l12 = new QLabel(QStringLiteral("Horas Trabajadas:"), top);
    ui::Place(l12, 600, 8000, 2000, 285);
    Label11 = new QLabel(top);
    Label11->setObjectName(QStringLiteral("Label11"));
    ui::Place(Label11, 2640, 8000, 1500, 285);
    auto* l10 = new QLabel(QStringLiteral("Total Mano Obra:"), top);
    ui::Place(l10, 4200, 8000, 1650, 285);
    Label8 = new QLabel(top);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(Label8, 5880, 8000, 1560, 285);
    auto* l5 = new QLabel(QStringLiteral("T O T A L :"), top);
    l5->setObjectName(QStringLiteral("Label5"));
    ui::Place(l5, 4200, 8400, 1650, 285);
    lblTotal = new QLabel(top);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::Place(lblTotal, 5880, 8400, 1560, 285);

    Grid2->SetCols(4);
    Grid2->SetFixedCols(1);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Calcula_Estadistica(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Elige_Concepto(); });
    QObject::connect(Command26, &QPushButton::clicked, top, [this] { Imprime_Informe(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Exporta_Informe(); });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(optCantidad, &QRadioButton::clicked, top, [this] { Reordena(); });
    QObject::connect(optConcepto, &QRadioButton::clicked, top, [this] { Reordena(); });
}

void FrmEstArts::Load() {
    ui::WaitCursor espera;
    Color_Fila = 1;
    Rellena_Clientes();
    Rellena_Marcas();
    Rellena_Familias();
    Rellena_Proveedores();
    Rellena_Tecnicos();
    Prepara_Rejillas();
    Basico::Centra_Formulario(*this);
    Periodo_Defecto();
}

void FrmEstArts::Unload() {
    FrmInforme::Unload();
    cmbClientes = marca = familia = proveedor = cmbDependiente = nullptr;
    Label3 = Label7 = lblUnidades = lblMedia = Label11 = Label8 = lblTotal = nullptr;
    concepto = nullptr;
    Command5 = Command1 = Command3 = Command26 = command2 = nullptr;
    optCantidad = optConcepto = nullptr;
    Grid = Grid2 = nullptr;
    // Emptied with their storage: a year's sales run to tens of thousands of
    // rows, and clear() would keep their room while the window is closed.
    articulos_ = {};
    obras_ = {};
    ordenArticulos_ = {};
    ordenObras_ = {};
}

bool FrmEstArts::KeyPress(int key, Qt::KeyboardModifiers mods) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && cmbClientes && cmbClientes->hasFocus()) {
        ArmKey(key);
        txtFechaIni->setFocus();
        return true;
    }
    return FrmInforme::KeyPress(key, mods);
}

// ------------------------------------------------------------------ lists

void FrmEstArts::Rellena_Clientes() {
    Label3->setText(QStringLiteral("&Cliente:"));
    Basico::Carga_Lista(cmbClientes, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                            QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")));
}

void FrmEstArts::Rellena_Marcas() {
    Basico::Carga_Lista(marca, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                      QStringLiteral("SELECT Nombre FROM Marca ORDER BY Nombre"), true));
}

void FrmEstArts::Rellena_Familias() {
    Basico::Carga_Lista(familia, Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                        QStringLiteral("SELECT Nombre FROM Familia ORDER BY Nombre"), true));
}

void FrmEstArts::Rellena_Proveedores() {
    Basico::Carga_Lista(proveedor,
                        Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                               QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
}

void FrmEstArts::Rellena_Tecnicos() {
    cmbDependiente->clear();
    cmbDependiente->addItems(Basico::Lista_Consulta(QStringLiteral("Ventas.mdb"),
                                                    QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre")));
    cmbDependiente->setCurrentIndex(-1);
}

void FrmEstArts::Prepara_Rejillas() {
    Grid->SetRows(2);
    Grid->SetCols(7);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetRow(0);
    const int tercio = int((frmestarts_impl::kAnchoGrid - 6600) / 3.0 + 0.5);
    const char* const titArts[] = {"", "Cantidad", "Concepto", "Marca", "Familia", "Proveedor", "Tot. B.Imp."};
    const int anchosArts[] = {300, 1000, 3500, tercio, tercio, tercio, 1500};
    for (int c = 0; c < 7; ++c) {
        Grid->SetColWidth(c, anchosArts[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titArts[c]));
    }
    Grid2->SetRows(2);
    Grid2->SetFixedRows(1);
    Grid2->SetRow(0);
    const char* const titObra[] = {"", "Horas", "Concepto", "Base Imponible"};
    const int anchosObra[] = {300, 1000, 4200, 1500};
    for (int c = 0; c < 4; ++c) {
        Grid2->SetColWidth(c, anchosObra[c]);
        Grid2->SetTextMatrix(0, c, QString::fromUtf8(titObra[c]));
    }
}

// ------------------------------------------------------------------ computation

void FrmEstArts::Calcula_Estadistica() { Ejecuta_Calculo(true); }

void FrmEstArts::Calcula() {
    QDate inicio, fin;
    if (!Lee_Periodo(inicio, fin)) {
        Exige_Periodo_Valido();
        return;
    }
    ui::WaitCursor espera;
    articulos_.clear();
    obras_.clear();
    decArticulo_ = Formato_Importe(Numero_Moneda(), false);
    decFinal_ = Formato_Importe(Numero_Moneda(), true);
    if (!Recorre_Documentos(inicio, fin)) return;   // the window was closed
    const bool porConcepto = optConcepto->isChecked();
    Ordena_Articulos(porConcepto);
    Ordena_Obras(porConcepto);
    Calcula_Totales();
    Muestra_Resultados();
    if (txtFechaIni->isVisible()) txtFechaIni->setFocus();
}

bool FrmEstArts::Recorre_Documentos(const QDate& inicio, const QDate& fin) {
    using namespace frmestarts_impl;
    const QString cliente = cmbClientes->currentText();
    const QString tecnico = cmbDependiente->currentText();
    // The article filters: a containment test on the article's own data.
    const QString filtros[4] = {concepto->text(), marca->currentText(), familia->currentText(),
                                proveedor->currentText()};
    const bool conFiltros =
        std::any_of(std::begin(filtros), std::end(filtros), [](const QString& f) { return !f.isEmpty(); });
    if (inicio.year() > fin.year()) return true;
    const bool dos = Moneda_Dos();

    // The statements of the run, in the order their lines count: each kind
    // in its order, each yearly file in year order; a kind whose headers the
    // date index gives in date order is read in stretches of the period, one
    // after another, so that they can be read side by side.
    const QList<yearly::File> ficheros = yearly::Existing(inicio.year(), fin.year());
    const QDate finAbierto = fin.addDays(1);
    std::vector<Parte> partes;
    for (int t = 0; t < int(std::size(kTipos)); ++t) {
        for (int b = 0; b < int(ficheros.size()); ++b) {
            // The stretches split the part of the period in the file's year;
            // the first and the last reach the period's ends.
            const QDate desdeAno = std::max(inicio, QDate(ficheros[b].year, 1, 1));
            const QDate hastaAno = std::min(finAbierto, QDate(ficheros[b].year + 1, 1, 1));
            const qint64 dias = desdeAno.daysTo(hastaAno);
            const int trozos = kTipos[t].soloSinEnvio ? 1 : int(std::clamp<qint64>(dias / kDiasTrozo, 1, kTrozos));
            for (int obra = 0; obra < 2; ++obra) {
                QDate desde = inicio;
                for (int k = 1; k <= trozos; ++k) {
                    const QDate hasta = k == trozos ? finAbierto : desdeAno.addDays(dias * k / trozos);
                    partes.push_back(Parte{t, b, obra == 1, desde, hasta});
                    desde = hasta;
                }
            }
        }
    }
    QString sqls[std::size(kTipos)][2];
    for (int t = 0; t < int(std::size(kTipos)); ++t)
        for (int obra = 0; obra < 2; ++obra)
            sqls[t][obra] = Sql_Parte(kTipos[t], obra == 1, !cliente.isEmpty(), !tecnico.isEmpty());

    // A long period sells most of the articles: the article file is read
    // whole, beside the documents, first.
    const QString rutaVentas = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    const bool conConcepto = !filtros[0].isEmpty();
    const bool maestrosAparte = inicio.daysTo(fin) >= kDiasLecturaEntera;
    std::optional<Maestros> maestros;
    std::vector<int> orden;
    if (maestrosAparte) orden.push_back(-1);
    for (size_t i = 0; i < partes.size(); ++i) orden.push_back(int(i));

    // The statements are read on workers with connections of their own, in
    // the run's order; this thread counts what each read as soon as it and
    // every statement before it are read.
    std::vector<Leido> leidos(partes.size());
    std::vector<char> leido(partes.size(), 0);
    bool maestrosLeidos = false;
    std::mutex cerrojo;
    std::condition_variable aviso;
    std::atomic<size_t> siguiente{0};
    auto trabajo = [&] {
        std::vector<db::Database> abiertas(size_t(ficheros.size()));
        for (size_t i; (i = siguiente++) < orden.size();) {
            if (orden[i] < 0) {
                Maestros m = Lee_Maestros(rutaVentas, conConcepto);
                const std::lock_guard<std::mutex> lock(cerrojo);
                maestros = std::move(m);
                maestrosLeidos = true;
                continue;
            }
            const Parte& p = partes[size_t(orden[i])];
            db::Database& base = abiertas[size_t(p.base)];
            if (!base.IsOpen()) base = db::Database::Open(ficheros[p.base].path);
            if (base.IsOpen()) {
                QVariantList params{p.desde, p.hasta};
                if (!cliente.isEmpty()) params << cliente;
                if (!tecnico.isEmpty()) params << tecnico;
                Lee_Parte(base, sqls[p.tipo][p.obra], params, p.obra, leidos[size_t(orden[i])]);
            }
            db::Err::Clear();
            {
                const std::lock_guard<std::mutex> lock(cerrojo);
                leido[size_t(orden[i])] = 1;
            }
            aviso.notify_one();
        }
        for (db::Database& b : abiertas) b.Close();
        db::Err::Clear();
    };
    std::vector<std::thread> hilos;
    {
        const int n = std::min<int>({std::max(1, QThread::idealThreadCount() - 1), kHilos, int(orden.size())});
        try {
            for (int k = 0; k < n; ++k) hilos.emplace_back(trabajo);
        } catch (const std::system_error&) {   // fewer threads, the same reading
        }
        if (hilos.empty()) trabajo();
    }

    // The code and concept pairs of the run, numbered in the order met, each
    // with the key of its code; the sums of each pair from its first line
    // whose quantity or amount is not zero, in the order those lines come
    // (the order the rows are made in).
    struct Suma {
        int grupo;
        double cantidad, importe1, importe2;
        QString codigo, concepto;   // made while the later statements are still being read
    };
    Pares pares;
    std::vector<Grupo> grupos;
    std::vector<Suma> sumas;
    Pares claves;   // the keys of the run's codes
    std::vector<int> fichaDe;   // of each key: its article, -1 none, -2 not known yet
    std::vector<int> grupoDeClave;   // the first pair of each key
    int resueltas = 0;
    std::vector<Ficha> fichas;
    // The keys met so far answered from the article file read whole.
    auto resuelve = [&] {
        for (; resueltas < claves.Cuantos(); ++resueltas)
            fichaDe[size_t(resueltas)] = maestros->claves.Halla(claves.Codigo(resueltas), QByteArrayView());
    };
    auto cuenta_articulos = [&](Leido& l) {
        const Pares& suyos = l.pares;
        std::vector<int> mapa(size_t(suyos.Cuantos()));
        bool nuevo = false, nueva = false;
        for (int k = 0; k < suyos.Cuantos(); ++k) {
            const int g = pares.Busca(suyos.Codigo(k), suyos.Concepto(k), nuevo);
            mapa[size_t(k)] = g;
            if (!nuevo) continue;
            Grupo gr;
            const QByteArrayView codigo = suyos.Codigo(k);
            if (!codigo.isEmpty()) {
                gr.ficha = claves.Busca(Clave_Bytes(codigo, false), QByteArrayView(), nueva);
                if (nueva) {
                    fichaDe.push_back(-2);
                    grupoDeClave.push_back(int(grupos.size()));
                }
            }
            grupos.push_back(gr);
        }
        for (const LineaLeida& linea : l.lineas) {
            Grupo& gr = grupos[size_t(mapa[size_t(linea.par)])];
            if (gr.fila >= 0) {
                Suma& s = sumas[size_t(gr.fila)];
                s.cantidad += linea.cantidad;
                s.importe1 += linea.importe1;
                s.importe2 += linea.importe2;
            } else if (linea.cantidad != 0 || (dos ? linea.importe2 : linea.importe1) != 0) {
                // A pair's first line whose quantity and amount are both zero makes no row.
                const int g = mapa[size_t(linea.par)];
                gr.fila = int(sumas.size());
                sumas.push_back(Suma{g, linea.cantidad, linea.importe1, linea.importe2,
                                     QString::fromUtf8(pares.Codigo(g)), QString::fromUtf8(pares.Concepto(g))});
            }
        }
        l = Leido();
    };
    // The labour lines likewise, by name.
    struct SumaObra {
        int nombre;
        double horas, total;
    };
    Pares nombres;
    std::vector<int> sumaDe;   // of each name
    std::vector<SumaObra> sumasObra;
    auto cuenta_obras = [&](Leido& l) {
        const Pares& suyos = l.pares;
        std::vector<int> mapa(size_t(suyos.Cuantos()));
        bool nuevo = false;
        for (int k = 0; k < suyos.Cuantos(); ++k) {
            mapa[size_t(k)] = nombres.Busca(suyos.Codigo(k), QByteArrayView(), nuevo);
            if (nuevo) sumaDe.push_back(-1);
        }
        for (const ObraLeida& linea : l.obras) {
            const int n = mapa[size_t(linea.par)];
            int& s = sumaDe[size_t(n)];
            if (s >= 0) {
                sumasObra[size_t(s)].horas += linea.horas;
                sumasObra[size_t(s)].total += linea.total;
            } else if (linea.horas != 0 || linea.total != 0) {
                s = int(sumasObra.size());
                sumasObra.push_back(SumaObra{n, linea.horas, linea.total});
            }
        }
        l = Leido();
    };
    for (size_t i = 0; i < partes.size(); ++i) {
        bool conMaestros = false;
        {
            std::unique_lock<std::mutex> lock(cerrojo);
            aviso.wait(lock, [&] { return leido[i] != 0; });
            conMaestros = maestrosLeidos && maestros && !maestros->fallo;
        }
        if (partes[i].obra) cuenta_obras(leidos[i]);
        else cuenta_articulos(leidos[i]);
        if (conMaestros) resuelve();
    }
    for (std::thread& h : hilos) h.join();
    db::Err::Clear();
    if (!Cede()) return false;   // the window was closed meanwhile

    // What the article file says of each code: from the file read whole, or
    // asked once per key.
    {
        if (maestros && maestros->fallo) maestros.reset();
        if (!maestros && claves.Cuantos() > FrmArts::kMuchosArticulos) {
            maestros = Lee_Maestros(rutaVentas, conConcepto);
            if (maestros->fallo) maestros.reset();
        }
        auto codigo = [&](int k) { return QString::fromUtf8(pares.Codigo(grupoDeClave[size_t(k)])); };
        QHash<QString, QVariantList> porCodigo;
        if (maestros) {
            resuelve();
            fichas = std::move(maestros->fichas);
        } else {
            QStringList codigos;
            for (int k = 0; k < claves.Cuantos(); ++k) codigos << codigo(k);
            porCodigo = frmArts().Busca_Articulos(QStringLiteral("CBarras"),
                                                  {QStringLiteral("Concepto"), QStringLiteral("Marca"),
                                                   QStringLiteral("Familia"), QStringLiteral("Proveedor")},
                                                  codigos);
        }
        // A code that is no article may be an article's supplier reference.
        QStringList sinArticulo;
        std::vector<int> clavesSinArticulo;
        for (int k = 0; k < claves.Cuantos(); ++k) {
            int& ficha = fichaDe[size_t(k)];
            if (!maestros) {
                ficha = -1;
                if (auto it = porCodigo.constFind(FrmArts::Clave_Articulo(codigo(k))); it != porCodigo.constEnd()) {
                    ficha = int(fichas.size());
                    fichas.push_back(Ficha_De(*it, true));
                }
            }
            if (ficha < 0) {
                sinArticulo << codigo(k);
                clavesSinArticulo.push_back(k);
            }
        }
        const QHash<QString, QVariantList> refs = frmArts().Busca_Articulos(
            QStringLiteral("Referencia"), {QStringLiteral("Marca"), QStringLiteral("Familia"), QStringLiteral("Proveedor")},
            sinArticulo);
        for (qsizetype i = 0; i < sinArticulo.size(); ++i) {
            auto it = refs.constFind(FrmArts::Clave_Articulo(sinArticulo[i]));
            if (it == refs.constEnd()) continue;
            fichaDe[size_t(clavesSinArticulo[size_t(i)])] = int(fichas.size());
            fichas.push_back(Ficha_De(*it, false));
        }
    }
    maestros.reset();
    auto cumple = [&](const Ficha* a) {
        if (!conFiltros) return true;
        if (!a || !a->porCodigo) return false;
        for (int i = 0; i < 4; ++i) {
            if (filtros[i].isEmpty()) continue;
            if (a->nulo[i] || !a->texto[i].contains(filtros[i], Qt::CaseInsensitive)) return false;
        }
        return true;
    };

    // The rows, in the order they were made: the pairs that pass the filters.
    std::vector<int> hechas;
    std::vector<const Ficha*> fichaDeFila;
    hechas.reserve(sumas.size());
    for (size_t s = 0; s < sumas.size(); ++s) {
        const Grupo& gr = grupos[size_t(sumas[s].grupo)];
        const int f = gr.ficha < 0 ? -1 : fichaDe[size_t(gr.ficha)];
        const Ficha* ficha = f < 0 ? nullptr : &fichas[size_t(f)];
        if (!cumple(ficha)) continue;
        hechas.push_back(int(s));
        fichaDeFila.push_back(ficha);
    }
    articulos_.resize(qsizetype(hechas.size()));
    for (int k = 0; k < int(hechas.size()); ++k) {
        Suma& s = sumas[size_t(hechas[size_t(k)])];
        Acumula_Articulo(articulos_[k], std::move(s.codigo), s.cantidad, std::move(s.concepto), s.importe1, s.importe2,
                         fichaDeFila[size_t(k)]);
    }
    for (const SumaObra& s : sumasObra) Acumula_Mano_Obra(s.horas, QString::fromUtf8(nombres.Codigo(s.nombre)), s.total);
    return true;
}

void FrmEstArts::Acumula_Articulo(Articulo_Vendido& a, QString codigo, double cantidad, QString concepto,
                                  double importe1, double importe2, const frmestarts_impl::Ficha* ficha) {
    a.CBarras = std::move(codigo);
    a.Cantidad = cantidad;
    a.Concepto = std::move(concepto);
    a.TotalMon1 = importe1;
    a.TotalMon2 = importe2;
    if (ficha) {   // a Null column gives the empty text
        a.Marca = ficha->texto[1];
        a.Familia = ficha->texto[2];
        a.Proveedor = ficha->texto[3];
    }
}

void FrmEstArts::Acumula_Mano_Obra(double horas, const QString& nombre, double total) {
    obras_.append(Obra_Realizada{horas, nombre, total});
}

// Rows of equal keys come later-created first; texts compare by character
// code, capitals before lower case.
void FrmEstArts::Ordena_Articulos(bool porConcepto) {
    const int n = int(articulos_.size());
    ordenArticulos_.resize(n);
    const auto& articulos = std::as_const(articulos_);
    if (porConcepto) {
        for (int i = 0; i < n; ++i) ordenArticulos_[i] = i;
        std::sort(ordenArticulos_.begin(), ordenArticulos_.end(), [&articulos](int x, int y) {
            const int k = QString::compare(articulos[x].Concepto, articulos[y].Concepto, Qt::CaseSensitive);
            return k != 0 ? k < 0 : x > y;
        });
        return;
    }
    // The quantities beside their rows: sorted without reaching into the rows.
    std::vector<std::pair<double, int>> claves(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) claves[size_t(i)] = {articulos[i].Cantidad, i};
    std::sort(claves.begin(), claves.end(), [](const std::pair<double, int>& x, const std::pair<double, int>& y) {
        return x.first != y.first ? x.first > y.first : x.second > y.second;
    });
    for (int i = 0; i < n; ++i) ordenArticulos_[i] = claves[size_t(i)].second;
}

void FrmEstArts::Ordena_Obras(bool porNombre) {
    ordenObras_.resize(obras_.size());
    for (int i = 0; i < obras_.size(); ++i) ordenObras_[i] = i;
    const auto& obras = std::as_const(obras_);
    std::sort(ordenObras_.begin(), ordenObras_.end(), [&obras, porNombre](int x, int y) {
        const Obra_Realizada& a = obras[x];
        const Obra_Realizada& c = obras[y];
        if (porNombre) {
            const int k = QString::compare(a.Nombre, c.Nombre, Qt::CaseSensitive);
            if (k != 0) return k < 0;
        } else if (a.Horas != c.Horas) {
            return a.Horas > c.Horas;
        }
        return x > y;
    });
}

void FrmEstArts::Calcula_Totales() {
    const bool dos = Moneda_Dos();
    double unidades = 0, articulos = 0, horas = 0, manoObra = 0;
    for (const Articulo_Vendido& a : articulos_) {
        unidades += a.Cantidad;
        articulos += dos ? a.TotalMon2 : a.TotalMon1;
    }
    for (const Obra_Realizada& o : obras_) {
        horas += o.Horas;
        manoObra += o.Total;
    }
    lblUnidades->setText(Basico::Numero_Texto(unidades));
    lblMedia->setText(unidades == 0 ? QString() : decFinal_(articulos));
    Label11->setText(horas == 0 ? QString() : Basico::Numero_Texto(horas));
    Label8->setText(horas == 0 ? QString() : decFinal_(manoObra));
    lblTotal->setText(decFinal_(articulos + manoObra));
}

void FrmEstArts::Muestra_Resultados() {
    const bool dos = Moneda_Dos();
    Grid->SetRedraw(false);
    Grid2->SetRedraw(false);
    Prepara_Rejillas();
    Grid->SetRows(1);
    // The article rows are written in stretches side by side, then handed to
    // the grid in their order. The stripes run on from the last row painted,
    // whatever filling it was.
    const int n = int(ordenArticulos_.size());
    const int primerColor = Color_Fila;
    std::vector<ui::GridFilas> filas(static_cast<size_t>(frmestarts_impl::Tramos(n)));
    frmestarts_impl::Reparte(n, [&](int tramo, int desde, int hasta) {
        ui::GridFilas& suyas = filas[size_t(tramo)];
        QList<QStringView> celdas(7);
        for (int k = desde; k < hasta; ++k) {
            const Articulo_Vendido& a = articulos_[ordenArticulos_[k]];
            const QString numero = QString::number(k + 1);
            const QString cantidad = Basico::Numero_Texto(a.Cantidad);
            const QString importe = decArticulo_(dos ? a.TotalMon2 : a.TotalMon1);
            celdas[0] = numero;
            celdas[1] = cantidad;
            celdas[2] = a.Concepto;
            celdas[3] = a.Marca;
            celdas[4] = a.Familia;
            celdas[5] = a.Proveedor;
            celdas[6] = importe;
            const int color = k % 2 == 0 ? primerColor : -primerColor;
            suyas.Add(celdas, 0, color == 1 ? frmestarts_impl::kBlanco : frmestarts_impl::kGris, 1);
        }
    });
    for (ui::GridFilas& f : filas) Grid->AddRows(std::move(f));
    if (n % 2 != 0) Color_Fila = -Color_Fila;
    Grid2->SetRows(int(obras_.size()) + 1);
    for (int k = 0; k < ordenObras_.size(); ++k) {
        const Obra_Realizada& o = obras_[ordenObras_[k]];
        Grid2->SetRowTexts(k + 1, {QString::number(k + 1), Basico::Numero_Texto(o.Horas), o.Nombre,
                                   decArticulo_(o.Total)});
    }
    Grid->SetRedraw(true);
    Grid2->SetRedraw(true);
}

void FrmEstArts::Reordena() {
    if (Calculando() || !IsLoaded()) return;
    if (!Comprueba_Fechas()) return;
    // Only the articles change order; the labour keeps the last computation's.
    Ordena_Articulos(optConcepto->isChecked());
    Muestra_Resultados();
    txtFechaIni->setFocus();
}

// The article locator writes the chosen article's concept into `concepto`
// and gives this window the focus back.
void FrmEstArts::Elige_Concepto() {
    if (!IsLoaded()) return;
    frmLocArts().Entrar(QStringLiteral("Concepto"), 4);
}

// ------------------------------------------------------------------ print and export

void FrmEstArts::Imprime_Informe() {
    if (!IsLoaded()) return;
    Imprime_Con_Marco([this](int& pagina, const QString& titulo) {
        print::PrinterObject& p = print::Printer();
        const int fila = Grid->Row();
        Imprime_Filtros();
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        Grid->SetRow(fila);
        Grid->SetCol(Grid->Cols() - 1);
        Grid->SetColSel(1);
        for (int i = 0; i < 4; ++i) p.Print();
        // The three totals share one line.
        const double y = p.CurrentY();
        p.SetFontBold(true);
        p.SetCurrentX(400);
        p.Print(Label7->text() + lblUnidades->text());
        p.SetCurrentY(y);
        p.SetCurrentX(4500);
        p.Print(QStringLiteral("Total Artículos: ") + lblMedia->text());
        p.SetCurrentY(y);
        Imprime_Derecha(QStringLiteral("Total: ") + lblTotal->text());
    });
}

void FrmEstArts::Imprime_Filtros() {
    print::PrinterObject& p = print::Printer();
    p.Print();
    const double y = p.CurrentY();
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Inicial: "), txtFechaIni->text(), 1000, y);
    Basico::Imprime_Etiqueta_Valor(QStringLiteral("Fecha Final: "), txtFechaFin->text(), 6000, y);
    p.Print();
    auto linea = [&p](const char* rotulo, const QString& valor) {
        if (!valor.isEmpty())
            Basico::Imprime_Etiqueta_Valor(QString::fromUtf8(rotulo) + QLatin1Char(' '), valor, 1000, p.CurrentY());
    };
    linea("Cliente:", cmbClientes->currentText());
    p.Print();
    linea("Concepto:", concepto->text());
    linea("Marca:", marca->currentText());
    linea("Familia:", familia->currentText());
    linea("Proveedor:", proveedor->currentText());
    p.SetFontBold(true);
    p.Print();
    p.Print();
}

void FrmEstArts::Exporta_Informe() {
    if (!IsLoaded() || Calculando()) return;
    Exporta_Rejilla(*Grid);
}
