// The main window's two command bars (the modern tabbed bar and the
// classic picture strip), the output choice of the modern bar, and the
// hiding of what the logged-in profile forbids.
#include "shell/MDIPrinc.h"
#include "shell/MDIPrinc_Menus.h"

#include "shell/Comandos.h"
#include "shell/frmSelImpresora.h"
#include "shell/mdDibujos.h"
#include "shell/mdDiseno.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "usedvehicles/frmLocVehiculos.h"
#include "usedvehicles/frmVehiculos.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

namespace {

// A picture box that acts on the press and on the release of a mouse
// button; the release follows the press even when the pointer has left it.
class BarrasPulsable : public QLabel {
public:
    explicit BarrasPulsable(QWidget* parent) : QLabel(parent) {}
    std::function<void()> alPulsar, alSoltar;
    // The tile's picture, drawn when the tile is first shown: only one
    // section's tiles show at a time.
    int mosaico = -1;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShowToParent && mosaico >= 0 && pixmap().isNull())
            setPixmap(mdDibujos::Mosaico(mosaico, false));
        return QLabel::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (alPulsar) alPulsar();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (alSoltar) alSoltar();
    }
};

void BarrasColor(QWidget* w, int fondo, int texto = -1) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::VbColor(fondo));
    if (texto >= 0) p.setColor(QPalette::WindowText, ui::VbColor(texto));
    w->setPalette(p);
}

// The groups of the modern bar and their buttons, in the order the builder
// creates them. A group shows when its position allows (0: always); a
// button needs its group and, where given, one more position.
struct BarrasBoton {
    int codigo;
    int imagen;
    int posicionExtra;
};
struct BarrasGrupo {
    int seccion;
    const char* caption;
    int posicion;
    std::initializer_list<BarrasBoton> botones;
};

const BarrasGrupo kBarrasGrupos[] = {
    {1, "Reparaciones", 1, {{1, 0, 0}, {2, 1, 0}}},
    {1, "Facturas", 1, {{3, 2, 0}, {4, 3, 0}}},
    {1, "Presupuestos", 1, {{5, 8, 0}, {6, 9, 0}}},
    {1, "Tickets o F. Simp.", 1, {{7, 6, 0}, {8, 7, 0}}},
    {1, "Repuestos", 5, {{9, 10, 0}, {10, 11, 0}}},
    {1, "Clientes", 6, {{11, 12, 0}, {12, 13, 0}, {13, 16, 0}}},
    {1, "Caja", 4, {{14, 15, 3}, {15, 14, 0}}},
    {2, "Reparaciones", 0, {{16, 0, 0}, {17, 1, 0}, {18, 63, 0}}},
    {2, "Facturas", 0, {{19, 2, 0}, {20, 3, 0}}},
    {2, "Albaranes", 0, {{21, 4, 0}, {22, 5, 0}}},
    {2, "Presupuestos", 0, {{23, 8, 0}, {24, 9, 0}}},
    {2, "Tickets o F. Simpl.", 0, {{25, 6, 0}, {26, 7, 0}}},
    {2, "Recibos", 0, {{27, 17, 0}, {28, 18, 0}}},
    {2, "Otros", 0, {{29, 19, 0}, {30, 20, 0}}},
    {3, "Facturas", 0, {{31, 2, 0}, {32, 3, 0}}},
    {3, "Albaranes", 0, {{33, 4, 0}, {34, 5, 0}}},
    {3, "Pedidos", 0, {{35, 21, 0}, {36, 22, 0}}},
    {3, "Agrupar", 0, {{37, 19, 0}}},
    {4, "Repuestos", 5, {{38, 10, 0}, {39, 11, 0}, {40, 24, 0}}},
    {4, "Vehículos", 6, {{41, 16, 0}, {42, 31, 8}, {43, 49, 0}}},
    {4, "Clientes", 6, {{44, 12, 0}, {45, 13, 0}, {46, 25, 0}}},
    {4, "Proveedores", 5, {{47, 27, 0}, {48, 28, 0}, {49, 25, 0}}},
    {4, "Técnicos", 8, {{50, 29, 0}, {51, 30, 0}, {52, 32, 0}}},
    {5, "Caja", 0, {{53, 15, 3}, {54, 14, 0}}},
    {5, "Movimientos", 0, {{55, 33, 0}, {56, 35, 0}, {57, 34, 0}, {58, 36, 0}}},
    {6, "Informes y estadísticas", 0, {{59, 37, 0}, {60, 38, 0}, {61, 39, 0}, {62, 40, 0}, {63, 41, 0}, {64, 42, 0}}},
    {7, "Configuraciones", 0,
     {{65, 45, 0}, {66, 43, 0}, {67, 44, 0}, {68, 48, 0}, {69, 47, 0}, {70, 46, 0}, {71, 65, 0}, {73, 50, 0}, {74, 49, 0}}},
    {8, "Utilidades", 0,
     {{75, 65, 0}, {76, 64, 0}, {77, 58, 0}, {78, 59, 0}, {79, 55, 0}, {80, 56, 0}, {81, 57, 0}, {82, 53, 3}, {83, 54, 0}}},
    {9, "Ayuda", 0, {{84, 60, 0}, {85, 52, 0}, {86, 62, 0}}},
};

struct BarrasSeccion {
    const char* caption;
    int posicion;
};
const BarrasSeccion kBarrasSecciones[] = {
    {"  Inicio  ", 0},     {"Ventas y reparaciones", 1}, {"  Compras  ", 2},
    {"  Ficheros  ", 0},   {"Caja y bancos", 4},         {"Informes", 7},
    {"Configuraciones", 8}, {"Utilidades", 9},           {"Ayuda", 0},
};

// The classic strip: pictures 0 to 29 with their tool tips and codes.
struct BarrasClasico {
    const char* tip;
    int codigo;
};
const BarrasClasico kBarrasClasicos[30] = {
    {"Órdenes de reparación", 1}, {"Localización de Órdenes de Reparación", 2},
    {"Facturas", 3}, {"Localización de Facturas", 4},
    {"Albaranes", 21}, {"Localización de Albaranes", 22},
    {"Presupuestos", 5}, {"Localización de Presupuestos", 6},
    {"Tickets", 7}, {"Localización de Tickets", 8},
    {"Facturas de Compra", 31}, {"Localización de Facturas de Compra", 32},
    {"Albaranes de Compra", 33}, {"Localización de Albaranes de Compra", 34},
    {"Pedidos", 35}, {"Localizar de Pedidos", 36},
    {"Movimientos", 55}, {"Localización de Movimientos", 56},
    {"Cierre de caja. Arqueos", 15}, {"Abrir Cajón", 14},
    {"Alta de Artículos", 9}, {"Localización de Artículos", 10},
    {"Artículos y repuestos bajo mínimos", 40}, {"Alta de Clientes", 11},
    {"Localización de Clientes", 12}, {"", 13},
    {"", 83}, {"", 80}, {"", 79}, {"", 76},
};

// The group boxes of the classic strip (twips, &HBBGGRR).
struct BarrasCaja {
    const char* nombre;
    int left, width, fondo;
    const char* caption;
    int primero, ultimo;   // pictures pctMenuP held
};
const BarrasCaja kBarrasCajas[] = {
    {"pctVentas", 0, 3615, 0xFFC0C0, "---------- Ventas y Reparaciones ---------", 0, 9},
    {"pctCompras", 3600, 2175, 0xC0C0FF, "-------- Compras -----------------", 10, 15},
    {"pctBancos", 5760, 1445, 0xC0FFC0, "- Caja y Bancos-", 16, 19},
    {"pctFGen", 7200, 1760, 0xC0FFFF, "---- F. Generales -----------------", 20, 24},
    {"pctOtros", 8940, 440, 0xE0E0E0, "", 25, 25},
    {"pctUtils", 9360, 1875, 0xFFFFFF, "------ Utilidades -----------------", 26, 29},
};

bool BarrasPermite(int posicion) {
    return posicion <= 0 || comandos::Permitido(posicion);
}

void BarrasOculta(QObject* raiz, const char* nombre) {
    const QString n = QString::fromLatin1(nombre);
    if (auto* menu = raiz->findChild<QMenu*>(n)) {
        menu->menuAction()->setVisible(false);
        return;
    }
    if (auto* item = raiz->findChild<QAction*>(n)) item->setVisible(false);
    else if (auto* w = raiz->findChild<QWidget*>(n)) w->setVisible(false);
}

// Calls back when the widget it watches changes its width.
class BarrasAlCambiarAncho : public QObject {
public:
    explicit BarrasAlCambiarAncho(QObject* parent) : QObject(parent) {}
    std::function<void()> alCambiar;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
            auto* r = static_cast<QResizeEvent*>(e);
            if (r->size().width() != r->oldSize().width() && alCambiar) alCambiar();
        }
        return false;
    }
};

// A group caption of the classic strip drawn across its box between rows of
// dashes: the dashes end where the box does, the words stay whole.
// Where the words alone are wider than the box, the letters narrow.
QString BarrasCaptionCabe(const QString& caption, QFont& fuente, int ancho) {
    QString texto = caption;
    const auto cabe = [&] { return QFontMetrics(fuente).horizontalAdvance(texto) <= ancho; };
    while (!cabe()) {
        if (texto.endsWith(QLatin1Char('-'))) texto = texto.chopped(1).trimmed();
        else if (texto.startsWith(QLatin1Char('-'))) texto = texto.mid(1).trimmed();
        else break;
    }
    while (!cabe() && fuente.pointSizeF() > 7) fuente.setPointSizeF(fuente.pointSizeF() - 0.25);
    return texto;
}

// The tabs of the modern bar in a row from the left, each as wide as its
// caption in bold (the selected tab's) with the blanks around it. Where the
// row is wider than the room it has, the blanks narrow first, down to one
// on each side so that the selected tab's border keeps clear of the captions
// beside it, then the letters, down to a size still read at a glance; the
// captions stay whole.
// Returns the right end of the row.
constexpr int kBarrasMargenPestana = 3;   // pixels on each side of a tab's text
int BarrasEncajaSecciones(const QVector<QLabel*>& tabs, int sitio) {
    struct Pestana {
        QLabel* tab;
        QString caption;
    };
    QVector<Pestana> visibles;
    for (QLabel* tab : tabs) {
        if (!tab || tab->isHidden()) continue;
        visibles.append({tab, tab->property("Caption").toString()});
    }
    if (visibles.isEmpty()) return 0;
    const double puntos = visibles.first().tab->font().pointSizeF();
    const auto anchos = [&](int blancos, double tamano, QVector<int>* cada) {
        QFont negrita = visibles.first().tab->font();
        negrita.setBold(true);
        negrita.setPointSizeF(tamano);
        const QFontMetrics fm(negrita);
        const QString relleno(blancos, QLatin1Char(' '));
        int total = 0;
        for (const Pestana& p : visibles) {
            const int ancho = fm.horizontalAdvance(relleno + p.caption + relleno) + 2 * kBarrasMargenPestana;
            if (cada) cada->append(ancho);
            total += ancho;
        }
        return total;
    };
    int blancos = 3;
    double tamano = puntos;
    while (anchos(blancos, tamano, nullptr) > sitio) {
        if (blancos > 1) --blancos;
        else if (tamano > 9) tamano -= 0.5;
        else break;
    }
    QVector<int> cada;
    anchos(blancos, tamano, &cada);
    const QString relleno(blancos, QLatin1Char(' '));
    int left = 0;
    for (qsizetype i = 0; i < visibles.size(); ++i) {
        QLabel* tab = visibles[i].tab;
        QFont f = tab->font();
        f.setPointSizeF(tamano);
        tab->setFont(f);
        tab->setIndent(kBarrasMargenPestana);
        tab->setText(relleno + visibles[i].caption + relleno + QStringLiteral("\r\n"));
        tab->setGeometry(left, tab->y(), cada[i], tab->height());
        left += cada[i];
    }
    // The hidden tabs keep their place after the one before them.
    left = 0;
    for (QLabel* tab : tabs) {
        if (!tab) continue;
        if (tab->isHidden()) tab->move(left, tab->y());
        else left = tab->x() + tab->width();
    }
    return left;
}

// Puts a submenu, as it shows, beside the item that opened it, as desktop
// menus do: against the right edge of its menu when it fits there on the
// screen, else against that menu's left edge; level with its item (the
// toolkit's own height, kept on the screen). The pointer then goes straight
// from the item into the submenu without crossing another menu.
class BarrasSubmenuAlLado : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* menu = qobject_cast<QMenu*>(o);
        if (menu && e->type() == QEvent::Show) Coloca(menu);
        return false;
    }

private:
    static void Coloca(QMenu* menu) {
        QMenu* padre = nullptr;
        for (QWidget* p = menu->parentWidget(); p && !padre; p = p->parentWidget())
            if (auto* m = qobject_cast<QMenu*>(p); m && m->isVisible()) padre = m;
        if (!padre) return;
        const QRect r = menu->geometry();
        const QRect de = padre->geometry();
        const QRect pantalla = menu->screen() ? menu->screen()->availableGeometry() : QRect();
        const int derecha = de.right() + 1;
        const int izquierda = de.left() - r.width();
        const bool cabe = !pantalla.isValid() || derecha + r.width() - 1 <= pantalla.right();
        int x = cabe || izquierda < pantalla.left() ? derecha : izquierda;
        if (pantalla.isValid()) x = std::max(pantalla.left(), std::min(x, pantalla.right() + 1 - r.width()));
        int y = r.y();
        if (pantalla.isValid()) y = std::max(pantalla.top(), std::min(y, pantalla.bottom() + 1 - r.height()));
        if (QPoint(x, y) != r.topLeft()) menu->move(x, y);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Modern bar

QWidget* FrmMDIPrinc::Crea_Contenedor_Moderno(QWidget* central) {
    auto* cont = new QWidget(central);
    cont->setObjectName(QStringLiteral("contMenus"));
    BarrasColor(cont, 0xFFFFFF);
    cont->setFixedHeight(ui::twips(1880));

    auto* por = new BarrasPulsable(cont);
    por->setObjectName(QStringLiteral("lblImprimirPor"));
    por->setText(QStringLiteral("Pulse para cambiar de impresora:"));
    por->setFont(mdDibujos::Fuente(QStringLiteral("Tahoma"), 10));
    por->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    por->setWordWrap(true);
    por->setFrameShape(QFrame::Box);
    BarrasColor(por, 0x400000, 0xFFC0C0);
    por->hide();

    // The white field and the printer's name lie inside the box, below its
    // caption; the box ends with the bar.
    por->setGeometry(0, ui::twips(450), ui::twips(1635), ui::twips(1880 - 450));
    auto* sel = new BarrasPulsable(por);
    sel->setObjectName(QStringLiteral("lblImprimirPorSel"));
    sel->setFont(mdDibujos::Fuente(QStringLiteral("Tahoma"), 11.25));
    BarrasColor(sel, 0xFFFFFF);
    sel->setGeometry(0, ui::twips(1200 - 450), ui::twips(1635), ui::twips(1880 - 1200));

    auto* impresora = new BarrasPulsable(sel);
    impresora->setObjectName(QStringLiteral("lblImpresora"));
    impresora->setFont(mdDibujos::Fuente(QStringLiteral("Verdana"), 9.75, true));
    impresora->setAlignment(Qt::AlignCenter);
    impresora->setWordWrap(true);
    impresora->setFrameShape(QFrame::Box);
    BarrasColor(impresora, 0xFFFFFF, 0x0000FF);
    impresora->setGeometry(0, ui::twips(1320 - 1200), ui::twips(1635), ui::twips(540));

    // Pressing the printer area greys it; the click on the caption or on the
    // printer's name opens the output selector.
    por->alPulsar = [this] { Pulsa_Zona_Impresora(true); };
    sel->alPulsar = [this] { Pulsa_Zona_Impresora(true); };
    por->alSoltar = [this, por] {
        Pulsa_Zona_Impresora(false);
        if (por->underMouse()) Elige_Impresora();
    };
    sel->alSoltar = [this] { Pulsa_Zona_Impresora(false); };
    impresora->alSoltar = [this, impresora] {
        if (impresora->underMouse()) Elige_Impresora();
    };

    auto* salir = new BarrasPulsable(cont);
    salir->setObjectName(QStringLiteral("pctSalir"));
    salir->setPixmap(mdDibujos::Salir(false));
    salir->setGeometry(0, 0, ui::twips(1605), ui::twips(435));
    salir->setToolTip(QStringLiteral("Salir"));
    salir->alPulsar = [salir] { salir->setPixmap(mdDibujos::Salir(true)); };
    salir->alSoltar = [this, salir] {
        salir->setPixmap(mdDibujos::Salir(false));
        if (salir->underMouse()) Close();
    };

    lblMenu_ = {nullptr};
    pctMenu_ = {nullptr};
    lblFrame_ = {nullptr};
    lblFondo_ = {nullptr};
    grupoVisible_ = {false};
    pctBoton_ = QVector<QLabel*>(88, nullptr);
    botonVisible_ = QVector<bool>(88, false);
    return cont;
}

void FrmMDIPrinc::Pulsa_Zona_Impresora(bool pulsada) {
    auto* por = Ctl<QLabel>(QStringLiteral("lblImprimirPor"));
    auto* sel = Ctl<QLabel>(QStringLiteral("lblImprimirPorSel"));
    if (!por || !sel) return;
    BarrasColor(por, pulsada ? 0xE0E0E0 : 0x400000, 0xFFC0C0);
    BarrasColor(sel, pulsada ? 0xE0E0E0 : 0xFFFFFF);
}

void FrmMDIPrinc::Elige_Impresora() {
    auto* impresora = Ctl<QLabel>(QStringLiteral("lblImpresora"));
    frmSelImpresora().Selecciona_Impresora(impresora ? impresora->text() : QString());
}

void FrmMDIPrinc::Pon_Impresora_Elegida(const QString& texto) {
    if (!IsLoaded()) return;
    if (auto* impresora = Ctl<QLabel>(QStringLiteral("lblImpresora"))) impresora->setText(texto);
    if (auto* lista = Ctl<QComboBox>(QStringLiteral("cmbImpresora"))) {
        const int i = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) lista->setCurrentIndex(i);
    }
}

void FrmMDIPrinc::Crea_Menu_Moderno() {
    auto* cont = Ctl<QWidget>(QStringLiteral("contMenus"));
    if (!cont || lblMenu_.size() > 1) return;
    cont->setUpdatesEnabled(false);
    Ctl<QLabel>(QStringLiteral("lblImprimirPor"))->show();

    for (const BarrasSeccion& s : kBarrasSecciones)
        Anade_Seccion(QString::fromUtf8(s.caption), BarrasPermite(s.posicion));

    int grupo = 0;
    for (const BarrasGrupo& g : kBarrasGrupos) {
        const bool visible = BarrasPermite(g.posicion);
        Anade_Grupo(QString::fromUtf8(g.caption), g.seccion, visible);
        ++grupo;
        for (const BarrasBoton& b : g.botones) {
            Anade_Boton(b.imagen, grupo, visible && BarrasPermite(b.posicionExtra));
            QLabel* boton = pctBoton_.last();
            // The button's index is its command code.
            pctBoton_.removeLast();
            botonVisible_.removeLast();
            const bool vis = visible && BarrasPermite(b.posicionExtra);
            boton->setObjectName(QStringLiteral("pctBoton_%1").arg(b.codigo));
            pctBoton_[b.codigo] = boton;
            botonVisible_[b.codigo] = vis;
            boton->setEnabled(mdDiseno::Opcion_Disponible(b.codigo));
            boton->setToolTip(boton->isEnabled()
                                  ? mdDibujos::Texto_Mosaico(b.imagen)
                                  : mdDibujos::Texto_Mosaico(b.imagen) + QStringLiteral(" (no disponible)"));
            const int codigo = b.codigo;
            const int imagen = b.imagen;
            auto* pulsable = static_cast<BarrasPulsable*>(boton);
            pulsable->alPulsar = [boton, imagen] { boton->setPixmap(mdDibujos::Mosaico(imagen, true)); };
            pulsable->alSoltar = [boton, imagen, codigo] {
                boton->setPixmap(mdDibujos::Mosaico(imagen, false));
                mdDiseno::Ejecuta_Opcion(codigo);
            };
        }
    }

    Coloca_Derecha_Moderno();
    // The right end follows the window's width as it changes.
    auto* filtro = new BarrasAlCambiarAncho(cont);
    filtro->alCambiar = [this] { Coloca_Derecha_Moderno(); };
    cont->installEventFilter(filtro);
    cont->setUpdatesEnabled(true);
}

// The modern bar's right end at the bar's width: the output box, "Salir"
// and the tabs in the room left of it; where the tabs cannot fit there even
// narrowed, they take the whole row and "Salir" gives way to them (the
// window's own close stays). The tabs' bands end at the output box.
void FrmMDIPrinc::Coloca_Derecha_Moderno() {
    auto* cont = Ctl<QWidget>(QStringLiteral("contMenus"));
    auto* por = Ctl<QLabel>(QStringLiteral("lblImprimirPor"));
    if (!cont || !por || lblMenu_.size() <= 1) return;
    // Before the first layout the bar is as wide as the window.
    const int ancho = cont->testAttribute(Qt::WA_Resized) || cont->isVisible() ? cont->width() : MainWindow()->width();
    por->move(ancho - por->width(), por->y());
    for (QLabel* banda : pctMenu_)
        if (banda) banda->resize(ancho - (por->isHidden() ? 0 : por->width()), banda->height());
    if (auto* salir = Ctl<QLabel>(QStringLiteral("pctSalir"))) {
        const int left = ancho - salir->width();
        salir->move(left, 0);
        int fin = BarrasEncajaSecciones(lblMenu_, left);
        if (fin > left) fin = BarrasEncajaSecciones(lblMenu_, ancho);
        salir->setVisible(fin <= left);
        salir->raise();
    } else {
        BarrasEncajaSecciones(lblMenu_, ancho);
    }
}

void FrmMDIPrinc::Anade_Seccion(const QString& caption, bool visible) {
    auto* cont = Ctl<QWidget>(QStringLiteral("contMenus"));
    const int n = lblMenu_.size();
    auto* tab = new QLabel(cont);
    tab->setObjectName(QStringLiteral("lblMenu_%1").arg(n));
    tab->setFont(mdDibujos::Fuente(QStringLiteral("Calibri"), 12));
    tab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tab->setContentsMargins(0, ui::twips(90), 0, 0);
    // The selected tab's border takes no indent of its own: its bold caption
    // stays where its width was measured for it.
    tab->setIndent(0);
    BarrasColor(tab, 0xFF8080);
    const QLabel* previa = lblMenu_.last();
    const int left = previa ? previa->x() + previa->width() : 0;
    if (visible) {
        tab->setText(QStringLiteral("   ") + caption + QStringLiteral("   \r\n"));
        tab->setProperty("Caption", caption);
        QFont negrita = tab->font();
        negrita.setBold(true);   // room for the selected tab's bold caption
        const int ancho = QFontMetrics(negrita).horizontalAdvance(QStringLiteral("   ") + caption + QStringLiteral("   "));
        tab->setGeometry(left, 0, ancho + 4, ui::twips(450));
        tab->show();
        ui::OnClick(tab, [this, n] { Muestra_Seccion(n); });
    } else {
        tab->setGeometry(left, 0, 0, ui::twips(450));
        tab->hide();
    }
    lblMenu_.append(tab);

    auto* banda = new QLabel(cont);
    banda->setObjectName(QStringLiteral("pctMenu_%1").arg(n));
    BarrasColor(banda, 0xFF8080);
    const auto* por = Ctl<QLabel>(QStringLiteral("lblImprimirPor"));
    const int ancho = std::max(MainWindow()->width(), cont->width());
    banda->setGeometry(0, ui::twips(450), ancho - (por && !por->isHidden() ? por->width() : 0), ui::twips(1425));
    banda->hide();
    pctMenu_.append(banda);
}

void FrmMDIPrinc::Anade_Grupo(const QString& caption, int seccion, bool visible) {
    auto* cont = Ctl<QWidget>(QStringLiteral("contMenus"));
    int left = ui::twips(15);
    for (int g = 1; g < lblFrame_.size(); ++g)
        if (lblFrame_[g]->property("Tag").toInt() == seccion && grupoVisible_[g])
            left += lblFrame_[g]->width() + ui::twips(15);

    const int n = lblFrame_.size();
    auto* tira = new QLabel(caption, cont);
    tira->setObjectName(QStringLiteral("lblFrame_%1").arg(n));
    tira->setProperty("Tag", QString::number(seccion));
    tira->setFont(mdDibujos::Fuente(QStringLiteral("Calibri"), 9.75, true));
    tira->setAlignment(Qt::AlignCenter);
    tira->setFrameShape(QFrame::Box);
    // Dark blue on the light lilac strip, where white would hardly read.
    BarrasColor(tira, 0xFFC0C0, 0x800000);
    // As wide as its caption at least, in its bold face.
    const int cabe = QFontMetrics(tira->font()).horizontalAdvance(caption) + 2 * tira->frameWidth() + 6;
    tira->setGeometry(left, ui::twips(1625), std::max(ui::twips(885), cabe), ui::twips(260));
    tira->hide();
    lblFrame_.append(tira);

    auto* fondo = new QLabel(cont);
    fondo->setObjectName(QStringLiteral("lblFondo_%1").arg(n));
    BarrasColor(fondo, 0xFFC0C0);
    fondo->setGeometry(left, ui::twips(450), tira->width(), ui::twips(1170));
    fondo->hide();
    lblFondo_.append(fondo);
    grupoVisible_.append(visible);
}

void FrmMDIPrinc::Anade_Boton(int imagen, int grupo, bool visible) {
    auto* cont = Ctl<QWidget>(QStringLiteral("contMenus"));
    QLabel* tira = lblFrame_[grupo];
    int x = tira->x() + ui::twips(20);
    for (int c = 1; c < pctBoton_.size(); ++c) {
        QLabel* b = pctBoton_[c];
        if (!b || !botonVisible_[c]) continue;
        if (Devuelve_Campo(b->property("Tag").toString(), 1).toInt() != grupo) continue;
        if (b->x() + b->width() > x) x = b->x() + b->width() + ui::twips(20);
    }
    auto* boton = new BarrasPulsable(cont);
    boton->setGeometry(x, ui::twips(450), ui::twips(855), ui::twips(1170));
    boton->mosaico = imagen;
    boton->setProperty("Tag", QStringLiteral("%1-%2").arg(grupo).arg(imagen));
    const int w = x + boton->width() - tira->x() + ui::twips(20);
    if (w > tira->width()) tira->resize(w, tira->height());
    lblFondo_[grupo]->resize(tira->width(), lblFondo_[grupo]->height());
    boton->hide();
    pctBoton_.append(boton);
    botonVisible_.append(visible);
}

void FrmMDIPrinc::Muestra_Seccion(int s) {
    for (int i = 1; i < lblMenu_.size(); ++i) {
        QLabel* tab = lblMenu_[i];
        QFont f = tab->font();
        f.setBold(i == s);
        tab->setFont(f);
        if (i == s) {
            BarrasColor(tab, 0xFF8080, 0xFFFFFF);
            tab->setFrameShape(QFrame::Box);
            pctMenu_[i]->raise();
            pctMenu_[i]->show();
        } else {
            BarrasColor(tab, 0xFFFFFF, 0xFF0000);
            tab->setFrameShape(QFrame::NoFrame);
            pctMenu_[i]->hide();
        }
    }
    for (int g = 1; g < lblFrame_.size(); ++g) {
        const bool mostrar = lblFrame_[g]->property("Tag").toInt() == s && grupoVisible_[g];
        lblFrame_[g]->setVisible(mostrar);
        lblFondo_[g]->setVisible(mostrar);
        if (mostrar) {
            lblFrame_[g]->raise();
            lblFondo_[g]->raise();
        }
        for (int c = 1; c < pctBoton_.size(); ++c) {
            QLabel* b = pctBoton_[c];
            if (!b || Devuelve_Campo(b->property("Tag").toString(), 1).toInt() != g) continue;
            b->setVisible(mostrar && botonVisible_[c]);
            if (mostrar && botonVisible_[c]) b->raise();
        }
    }
    for (const char* n : {"lblImprimirPor", "lblImprimirPorSel", "lblImpresora", "pctSalir"})
        if (auto* w = Ctl<QWidget>(QString::fromLatin1(n))) w->raise();
}

QString FrmMDIPrinc::Devuelve_Campo(const QString& texto, int n) {
    if (n < 1) return QString();
    const QStringList campos = texto.split(u'-');
    return n <= campos.size() ? campos[n - 1] : QString();
}

// ---------------------------------------------------------------------------
// Classic bar

int FrmMDIPrinc::Codigo_Boton_Clasico(int boton) {
    return boton >= 0 && boton < 30 ? kBarrasClasicos[boton].codigo : 0;
}

void FrmMDIPrinc::Crea_Barra_Clasica() {
    QWidget* bar = Picture2();
    if (!bar || bar->findChild<QWidget*>(QStringLiteral("pctVentas"))) return;
    const QFont fuente = mdDibujos::Fuente(QStringLiteral("Tahoma"), 9.75);
    auto caja = [&](const QString& nombre, int left, int width, int fondo, const QString& caption) {
        auto* box = new QWidget(bar);
        box->setObjectName(nombre);
        BarrasColor(box, fondo);
        box->setGeometry(ui::twips(left), 0, ui::twips(width), ui::twips(615));
        if (!caption.isEmpty()) {
            QFont letra = fuente;
            auto* label = new QLabel(BarrasCaptionCabe(caption, letra, ui::twips(width) - 2), box);
            label->setFont(letra);
            BarrasColor(label, fondo, 0xFF0000);
            label->setGeometry(0, ui::twips(320), ui::twips(width), ui::twips(255));
            label->show();
        }
        box->lower();
        box->show();
        return box;
    };
    for (const BarrasCaja& c : kBarrasCajas) {
        QWidget* box = caja(QString::fromLatin1(c.nombre), c.left, c.width, c.fondo, QString::fromUtf8(c.caption));
        for (int i = c.primero; i <= c.ultimo; ++i) {
            auto* boton = new QLabel(box);
            boton->setObjectName(QStringLiteral("pctMenuP_%1").arg(i));
            boton->setPixmap(mdDibujos::Pequeno(i));
            boton->setAlignment(Qt::AlignCenter);
            boton->setGeometry(ui::twips(300) * (i - c.primero), 0, ui::twips(300), ui::twips(330));
            const QString tip = QString::fromUtf8(kBarrasClasicos[i].tip);
            const int codigo = kBarrasClasicos[i].codigo;
            boton->setEnabled(mdDiseno::Opcion_Disponible(codigo));
            if (!tip.isEmpty()) boton->setToolTip(tip);
            ui::OnClick(boton, [codigo] { mdDiseno::Ejecuta_Opcion(codigo); });
            boton->show();
        }
    }
    // The used-vehicle group: locator and new used vehicle, shown after the
    // login.
    QWidget* cv = caja(QStringLiteral("pctCV"), 9360, 915, 0xFFFFFF, QStringLiteral("--- C-V ---"));
    for (int i = 0; i < 2; ++i) {
        auto* boton = new QLabel(cv);
        boton->setObjectName(i == 0 ? QStringLiteral("Command5") : QStringLiteral("Command6"));
        boton->setPixmap(mdDibujos::Compraventa(i));
        boton->setAlignment(Qt::AlignCenter);
        boton->setGeometry(ui::twips(300) * i, 0, ui::twips(300), ui::twips(330));
        boton->setToolTip(i == 0 ? QStringLiteral("Localización de vehículos de compra-venta")
                                 : QStringLiteral("Alta de vehículos de compra-venta"));
        if (i == 0) ui::OnClick(boton, [] { frmLocVehiculos().Entrar(1); });
        else ui::OnClick(boton, [] { frmVehiculos().Entrar(-1); });
        boton->show();
    }
    cv->hide();
    Coloca_Barra_Clasica();
}

// The tail of the strip: the utilities group, the used-vehicle group beside
// it when shown, and the output box after the last group shown.
void FrmMDIPrinc::Coloca_Barra_Clasica() {
    QWidget* bar = Picture2();
    if (!bar) return;
    auto* utils = bar->findChild<QWidget*>(QStringLiteral("pctUtils"));
    auto* cv = bar->findChild<QWidget*>(QStringLiteral("pctCV"));
    auto* otros = bar->findChild<QWidget*>(QStringLiteral("pctOtros"));
    auto* salida = bar->findChild<QWidget*>(QStringLiteral("Picture5"));
    if (!utils || !cv || !otros || !salida) return;
    int x = utils->x();
    if (!utils->isHidden()) x += utils->width();
    cv->move(x, 0);
    if (!cv->isHidden()) x += cv->width();
    if (ajustada_) x = otros->x() + otros->width();
    salida->move(std::max(x, otros->x() + otros->width()), 0);
}

void FrmMDIPrinc::Ajusta_Barra_Clasica() {
    QWidget* bar = Picture2();
    if (!bar) return;
    auto* salida = bar->findChild<QWidget*>(QStringLiteral("Picture5"));
    if (!salida) return;
    const int interior = ui::twips(static_cast<int>(ScaleWidth()));
    auto derecha = [salida] { return salida->x() + salida->width(); };
    if (derecha() <= interior) return;
    for (const char* n : {"pctUtils", "pctCV"})
        if (auto* w = bar->findChild<QWidget*>(QString::fromLatin1(n))) w->hide();
    ajustada_ = true;
    Coloca_Barra_Clasica();
    if (derecha() <= interior) return;
    auto* bancos = bar->findChild<QWidget*>(QStringLiteral("pctBancos"));
    if (!bancos) return;
    bancos->hide();
    for (const char* n : {"pctFGen", "pctOtros", "Picture5"})
        if (auto* w = bar->findChild<QWidget*>(QString::fromLatin1(n))) w->move(w->x() - bancos->width(), 0);
}

void FrmMDIPrinc::Muestra_Compraventa() {
    if (!IsLoaded()) return;
    QWidget* bar = Picture2();
    auto* cv = bar ? bar->findChild<QWidget*>(QStringLiteral("pctCV")) : nullptr;
    // Narrowed to fit the window, the strip keeps the group hidden.
    if (!cv || ajustada_) return;
    cv->show();
    Coloca_Barra_Clasica();
    auto* salida = bar->findChild<QWidget*>(QStringLiteral("Picture5"));
    if (salida && salida->x() + salida->width() > ui::twips(static_cast<int>(ScaleWidth())))
        Ajusta_Barra_Clasica();
}

// ---------------------------------------------------------------------------
// What the profile hides

void FrmMDIPrinc::Muestra_Opciones() {
    if (!IsLoaded()) return;
    QMainWindow* w = MainWindow();
    QMenuBar* barra = w->menuBar();
    QWidget* clasica = Picture2();
    auto botones = [clasica](std::initializer_list<int> indices) {
        for (int i : indices)
            if (auto* b = clasica->findChild<QWidget*>(QStringLiteral("pctMenuP_%1").arg(i))) b->hide();
    };
    if (!BarrasPermite(1)) {
        BarrasOculta(barra, "mnuVentas");
        BarrasOculta(clasica, "pctVentas");
    }
    if (!BarrasPermite(2)) {
        BarrasOculta(barra, "mnuCompras");
        BarrasOculta(clasica, "pctCompras");
    }
    if (!BarrasPermite(3)) {
        BarrasOculta(barra, "mnuAbrCajon");
        botones({19});
    }
    if (!BarrasPermite(4)) {
        for (const char* n : {"mnuMovimientos", "mnuLocMovs", "mnuCierre", "mnuGestBan", "mnuSalAct", "mnuGestFPago"})
            BarrasOculta(barra, n);
        BarrasOculta(clasica, "pctBancos");
    }
    if (!BarrasPermite(5)) {
        BarrasOculta(barra, "mnuArticulos");
        BarrasOculta(barra, "mnuGuiFCompra");   // suppliers go with the articles
        botones({20, 21, 22});
    }
    if (!BarrasPermite(6)) {
        BarrasOculta(barra, "mnuClientes");
        BarrasOculta(barra, "mnuAparatos");
        botones({23, 24, 25});
    }
    if (!BarrasPermite(7)) BarrasOculta(barra, "mnuListados");
    if (!BarrasPermite(8)) {
        BarrasOculta(barra, "mnuguiasdf");
        BarrasOculta(barra, "mnuGuiEst");
        BarrasOculta(barra, "mnuConfiguraciones");
        BarrasOculta(barra, "mnuRevs");
    }
    if (!BarrasPermite(9)) {
        BarrasOculta(barra, "mnuUtilidades");
        BarrasOculta(clasica, "pctUtils");
    }
    // Any other item whose position the profile refuses: it would do nothing.
    for (QAction* item : barra->findChildren<QAction*>())
        if (comandos::Posicion(item) > 0 && !BarrasPermite(comandos::Posicion(item))) item->setVisible(false);
}

void mdMenus::Submenus_Al_Lado(QMenuBar* bar) {
    auto* filtro = new BarrasSubmenuAlLado(bar);
    for (QMenu* menu : bar->findChildren<QMenu*>()) menu->installEventFilter(filtro);
}
