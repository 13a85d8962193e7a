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

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

GARVENDO_FORM_IMPL(FrmEstArts, frmEstArts)

// What the article file says of a code: its own data when found by code,
// or the data of the article whose supplier reference it is.
struct FrmEstArts::Articulo_Maestro {
    QVariant Concepto, Marca, Familia, Proveedor;
};

namespace frmestarts_impl {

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

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The kinds read, in their order, and whether only the documents not
// passed on count.
struct TipoLeido {
    const char* tipo;
    bool soloSinEnvio;
};
constexpr TipoLeido kTipos[] = {{"Ticket", true}, {"Alb", true}, {"Fact", false}, {"Reps", false}};

// The lines of one code and concept, as stored: the texts are read once,
// when the pair is first met, and every later line of it only finds its
// number. Codes that differ only in case are groups apart (the rows keep
// them apart) sharing the article file's answer for their key.
struct Grupo {
    QString codigo;
    QString concepto;
    QString clave;
    int ficha = -1;
    int fila = -1;     // its row once created
    int cumple = -1;   // whether it passes the article filters, once known
};

// One article line as read: its group and its amounts.
struct LineaLeida {
    int grupo;
    double cantidad;
    double importe1;
    double importe2;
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
    auto combo = [top](const char* nombre, bool editable) {
        auto* c = new QComboBox(top);
        c->setObjectName(QString::fromUtf8(nombre));
        if (editable) ui::HazEditable(c);
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };

    cmbClientes = combo("cmbClientes", true);
    cmbClientes->installEventFilter(resalte);   // the combo holds the focus
    cmbClientes->lineEdit()->installEventFilter(resalte);
    ui::Place(cmbClientes, 1440, 120, 8895, 330);
    Label3 = rotulo("Cliente:", 120, 120, 1300, cmbClientes);
    Label3->setObjectName(QStringLiteral("Label3"));
    Crea_Periodo(top, QStringLiteral("Fecha &Inicial:"), 120, 520, QStringLiteral("F&echa Final: "), 5600, 520,
                 1320);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));

    concepto = new QLineEdit(top);
    concepto->setObjectName(QStringLiteral("concepto"));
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
    posArticulos_ = {};
    obras_ = {};
    posObras_ = {};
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
    posArticulos_.clear();
    obras_.clear();
    posObras_.clear();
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
    const QString cliente = cmbClientes->currentText();
    const QString tecnico = cmbDependiente->currentText();
    // The article filters: a containment test on the article's own data.
    const QString filtros[4] = {concepto->text(), marca->currentText(), familia->currentText(),
                                proveedor->currentText()};
    const bool conFiltros =
        std::any_of(std::begin(filtros), std::end(filtros), [](const QString& f) { return !f.isEmpty(); });

    // What the article file says of each code, asked once per run: each key
    // once, its answer kept at a place of its own, which every line of that
    // key points to.
    struct Ficha {
        Articulo_Maestro maestro;
        bool porCodigo = false, porReferencia = false;
    };
    QHash<QString, int> fichaDe;
    std::vector<Ficha> fichas;
    const QStringList columnasMaestro{QStringLiteral("Concepto"), QStringLiteral("Marca"), QStringLiteral("Familia"),
                                      QStringLiteral("Proveedor")};
    // A run that meets most of the articles reads the article file whole,
    // once; the codes of the later lines are answered from it.
    std::optional<QHash<QString, QVariantList>> todos;
    // The code and concept pairs met so far, by their stored bytes.
    std::vector<frmestarts_impl::Grupo> grupos;
    QHash<QByteArray, int> grupoDe;
    auto pregunta = [&](const std::vector<int>& nuevosGrupos) {
        QStringList nuevos;
        QVector<int> nuevasFichas;
        for (int g : nuevosGrupos) {
            frmestarts_impl::Grupo& gr = grupos[size_t(g)];
            if (gr.clave.isEmpty()) continue;
            auto it = fichaDe.constFind(gr.clave);
            if (it != fichaDe.constEnd()) {
                gr.ficha = *it;
                continue;
            }
            gr.ficha = int(fichas.size());
            fichaDe.insert(gr.clave, gr.ficha);
            fichas.emplace_back();
            nuevos << gr.codigo;
            nuevasFichas << gr.ficha;
        }
        if (nuevos.isEmpty()) return;
        if (!todos && nuevos.size() > FrmArts::kMuchosArticulos) {
            bool fallo = false;
            QHash<QString, QVariantList> leidos = frmArts().Lee_Articulos(QStringLiteral("CBarras"), columnasMaestro, &fallo);
            if (!fallo) todos = std::move(leidos);
        }
        QHash<QString, QVariantList> buscadas;
        if (!todos) buscadas = frmArts().Busca_Articulos(QStringLiteral("CBarras"), columnasMaestro, nuevos);
        const QHash<QString, QVariantList>& filas = todos ? *todos : buscadas;
        QStringList sinArticulo;
        QVector<int> fichasSinArticulo;
        for (qsizetype i = 0; i < nuevos.size(); ++i) {
            auto it = filas.constFind(FrmArts::Clave_Articulo(nuevos[i]));
            if (it == filas.constEnd()) {
                sinArticulo << nuevos[i];
                fichasSinArticulo << nuevasFichas[i];
                continue;
            }
            Ficha& f = fichas[size_t(nuevasFichas[i])];
            f.maestro = Articulo_Maestro{it->value(0), it->value(1), it->value(2), it->value(3)};
            f.porCodigo = true;
        }
        // A code that is no article may be an article's supplier reference.
        const QHash<QString, QVariantList> refs = frmArts().Busca_Articulos(
            QStringLiteral("Referencia"), {QStringLiteral("Marca"), QStringLiteral("Familia"), QStringLiteral("Proveedor")},
            sinArticulo);
        for (qsizetype i = 0; i < sinArticulo.size(); ++i) {
            auto it = refs.constFind(FrmArts::Clave_Articulo(sinArticulo[i]));
            if (it == refs.constEnd()) continue;
            Ficha& f = fichas[size_t(fichasSinArticulo[i])];
            f.maestro = Articulo_Maestro{QVariant(), it->value(0), it->value(1), it->value(2)};
            f.porReferencia = true;
        }
    };
    auto cumple = [&](const Articulo_Maestro* a) {
        if (!conFiltros) return true;
        if (!a) return false;
        const QVariant* columnas[4] = {&a->Concepto, &a->Marca, &a->Familia, &a->Proveedor};
        for (int i = 0; i < 4; ++i) {
            if (filtros[i].isEmpty()) continue;
            if (columnas[i]->isNull() || !columnas[i]->toString().contains(filtros[i], Qt::CaseInsensitive))
                return false;
        }
        return true;
    };

    if (inicio.year() > fin.year()) return true;
    // Each yearly file is opened once for the whole run.
    QVector<db::Database> bases;
    for (const yearly::File& f : yearly::Existing(inicio.year(), fin.year())) {
        db::Database base = db::Database::Open(f.path);
        if (base.IsOpen()) bases.append(base);
        db::Err::Clear();
    }
    const auto cierra = [&bases] {
        for (db::Database& b : bases) b.Close();
        db::Err::Clear();
    };

    // Buffers of the pass, kept from one line to the next.
    QByteArray clave;
    QByteArray otroCodigo, otroConcepto;
    QString numero;
    for (const frmestarts_impl::TipoLeido& t : frmestarts_impl::kTipos) {
        const QString tipo = QString::fromLatin1(t.tipo);
        // The headers of the period through the date index, joined to their
        // lines by number and series through the lines' index.
        QString donde = QStringLiteral(" WHERE g.Fecha >= ? AND g.Fecha < ?");
        QVariantList params{inicio, fin.addDays(1)};
        if (t.soloSinEnvio) donde += QStringLiteral(" AND (g.Envio Is Null OR g.Envio = '')");
        if (!cliente.isEmpty()) {
            donde += QStringLiteral(" AND g.Cliente = ?");
            params << cliente;
        }
        if (!tecnico.isEmpty()) {
            donde += QStringLiteral(" AND g.Tecnico = ?");
            params << tecnico;
        }
        const QString union_ = QStringLiteral(" AS l ON l.Numero = g.Numero AND IIf(l.Serie Is Null, '', l.Serie) = "
                                              "IIf(g.Serie Is Null, '', g.Serie)");
        const QString sqlArts = QStringLiteral("SELECT l.CBarras, l.Cantidad, l.Concepto, l.TotalMon1, l.TotalMon2 "
                                               "FROM Gral%1 AS g INNER JOIN Det%1")
                                    .arg(tipo) +
                                union_ + donde;
        const QString sqlObra =
            QStringLiteral("SELECT l.Nombre, l.Horas, l.Total FROM Gral%1 AS g INNER JOIN Obra%1").arg(tipo) + union_ +
            donde;
        for (db::Database& base : bases) {
            // The lines are only read: one pass over the query's rows, each
            // column read as what it is used for.
            std::vector<frmestarts_impl::LineaLeida> lineas;
            std::vector<int> nuevosGrupos;
            base.ForEachRowRead(sqlArts, params, [&](const db::RowReader& r) {
                const QByteArrayView codigo = frmestarts_impl::Bytes(r, 0, otroCodigo);
                const QByteArrayView texto = frmestarts_impl::Bytes(r, 2, otroConcepto);
                // The code's length first: no two pairs give the same key.
                const auto largo = quint32(codigo.size());
                clave.resize(0);
                clave.append(reinterpret_cast<const char*>(&largo), sizeof largo);
                clave.append(codigo);
                clave.append(texto);
                auto it = grupoDe.constFind(QByteArray::fromRawData(clave.constData(), clave.size()));
                int grupo;
                if (it != grupoDe.constEnd()) {
                    grupo = *it;
                } else {
                    grupo = int(grupos.size());
                    grupoDe.insert(QByteArray(clave.constData(), clave.size()), grupo);
                    frmestarts_impl::Grupo g;
                    g.codigo = QString::fromUtf8(codigo);
                    g.concepto = QString::fromUtf8(texto);
                    g.clave = FrmArts::Clave_Articulo(g.codigo);
                    grupos.push_back(std::move(g));
                    nuevosGrupos.push_back(grupo);
                }
                lineas.push_back(frmestarts_impl::LineaLeida{grupo, frmestarts_impl::Importe(r, 1, numero),
                                                             frmestarts_impl::Importe(r, 3, numero),
                                                             frmestarts_impl::Importe(r, 4, numero)});
            });
            db::Err::Clear();
            pregunta(nuevosGrupos);
            for (const frmestarts_impl::LineaLeida& l : lineas) {
                frmestarts_impl::Grupo& g = grupos[size_t(l.grupo)];
                if (g.fila >= 0) {   // its row exists: only the sums
                    Articulo_Vendido& a = articulos_[g.fila];
                    a.Cantidad += l.cantidad;
                    a.TotalMon1 += l.importe1;
                    a.TotalMon2 += l.importe2;
                    continue;
                }
                const Ficha* f = g.ficha < 0 ? nullptr : &fichas[size_t(g.ficha)];
                const Articulo_Maestro* articulo = f && f->porCodigo ? &f->maestro : nullptr;
                if (g.cumple < 0) g.cumple = cumple(articulo) ? 1 : 0;
                if (!g.cumple) continue;
                const Articulo_Maestro* referencia = f && f->porReferencia ? &f->maestro : nullptr;
                g.fila = Acumula_Articulo(g.codigo, l.cantidad, g.concepto, l.importe1, l.importe2, articulo, referencia);
            }
            base.ForEachRowRead(sqlObra, params, [&](const db::RowReader& r) {
                Acumula_Mano_Obra(r.Double(1), r.Text(0), r.Double(2));
            });
            db::Err::Clear();
            if (!Cede()) {   // the window was closed meanwhile
                cierra();
                return false;
            }
        }
    }
    cierra();
    return true;
}

int FrmEstArts::Acumula_Articulo(const QString& codigo, double cantidad, const QString& concepto, double importe1,
                                  double importe2, const Articulo_Maestro* porCodigo,
                                  const Articulo_Maestro* porReferencia) {
    const std::pair<QString, QString> clave(codigo, concepto);
    auto it = posArticulos_.constFind(clave);
    if (it != posArticulos_.constEnd()) {
        Articulo_Vendido& a = articulos_[*it];
        a.Cantidad += cantidad;
        a.TotalMon1 += importe1;
        a.TotalMon2 += importe2;
        return *it;
    }
    // A key's first line creates its row unless both its quantity and its
    // amount are zero.
    if (cantidad == 0 && (Moneda_Dos() ? importe2 : importe1) == 0) return -1;
    Articulo_Vendido a;
    a.CBarras = codigo;
    a.Cantidad = cantidad;
    a.Concepto = concepto;
    a.TotalMon1 = importe1;
    a.TotalMon2 = importe2;
    if (const Articulo_Maestro* m = porCodigo ? porCodigo : porReferencia) {
        a.Marca = frmestarts_impl::Texto(m->Marca);
        a.Familia = frmestarts_impl::Texto(m->Familia);
        a.Proveedor = frmestarts_impl::Texto(m->Proveedor);
    }
    posArticulos_.insert(clave, int(articulos_.size()));
    articulos_.append(a);
    return int(articulos_.size()) - 1;
}

void FrmEstArts::Acumula_Mano_Obra(double horas, const QString& nombre, double total) {
    auto it = posObras_.constFind(nombre);
    if (it != posObras_.constEnd()) {
        Obra_Realizada& o = obras_[*it];
        o.Horas += horas;
        o.Total += total;
        return;
    }
    if (horas == 0 && total == 0) return;
    posObras_.insert(nombre, int(obras_.size()));
    obras_.append(Obra_Realizada{horas, nombre, total});
}

// Rows of equal keys come later-created first; texts compare by character
// code, capitals before lower case.
void FrmEstArts::Ordena_Articulos(bool porConcepto) {
    ordenArticulos_.resize(articulos_.size());
    for (int i = 0; i < articulos_.size(); ++i) ordenArticulos_[i] = i;
    const auto& articulos = std::as_const(articulos_);
    std::sort(ordenArticulos_.begin(), ordenArticulos_.end(), [&articulos, porConcepto](int x, int y) {
        const Articulo_Vendido& a = articulos[x];
        const Articulo_Vendido& c = articulos[y];
        if (porConcepto) {
            const int k = QString::compare(a.Concepto, c.Concepto, Qt::CaseSensitive);
            if (k != 0) return k < 0;
        } else if (a.Cantidad != c.Cantidad) {
            return a.Cantidad > c.Cantidad;
        }
        return x > y;
    });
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
    Grid->SetRows(int(articulos_.size()) + 1);
    for (int k = 0; k < ordenArticulos_.size(); ++k) {
        const Articulo_Vendido& a = articulos_[ordenArticulos_[k]];
        Grid->SetTextMatrix(k + 1, 0, QString::number(k + 1));
        // The stripes run on from the last row painted, whatever filling it was.
        Grid->SetRowTexts(k + 1,
                          {Basico::Numero_Texto(a.Cantidad), a.Concepto, a.Marca, a.Familia, a.Proveedor,
                           decArticulo_(dos ? a.TotalMon2 : a.TotalMon1)},
                          1, Color_Fila == 1 ? frmestarts_impl::kBlanco : frmestarts_impl::kGris);
        Color_Fila = -Color_Fila;
    }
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
