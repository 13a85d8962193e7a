/*
 * Shows the current submenu list as a modal popup and keeps the code of the item picked. Muestra
 * discards a window left from an earlier list and opens a new one; Build turns each item into a
 * band with its text and a sheet, and Load places the window on the screen. A click goes through
 * Elige, which checks the item again, stores its code in iSeleccion and closes. Encabezado and the
 * list in mdDiseno must be filled before Muestra, and the list must stay unchanged while the popup
 * is open, since Elige looks the item up again by its index.
 */
#include "shell/frmSubM.h"

#include "shell/Comandos.h"
#include "shell/mdDibujos.h"
#include "shell/mdDiseno.h"
#include "shell/mdDiseno_Submenus.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

GARVENDO_FORM_IMPL(FrmSubM, frmSubM)

namespace {

// Designed sizes, in twips.
constexpr int kSubMAncho = 7095;
constexpr int kSubMBandaLeft = 120, kSubMBandaTop = 120, kSubMBandaAncho = 6855, kSubMBandaAlto = 975;
constexpr int kSubMTextoLeft = 960, kSubMTextoBaja = 240, kSubMTextoAncho = 5895, kSubMTextoAlto = 375;
constexpr int kSubMHojaLeft = 240, kSubMHojaBaja = 120, kSubMHojaAncho = 585, kSubMHojaAlto = 735;
constexpr int kSubMSeparacion = 60;

// The -1 stands for "leave the text colour alone"; 0 could not, because it is black, a valid
// colour.
void SubMFondo(QWidget* w, int fondo, int texto = -1) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::VbColor(fondo));
    if (texto >= 0) p.setColor(QPalette::WindowText, ui::VbColor(texto));
    w->setPalette(p);
}

// The sheet at the left of each band: a page with a turned corner and lines.
QPixmap SubMHoja() {
    // Drawn at the first call and kept until the program ends; the bands share the one picture.
    static QPixmap hoja;
    if (!hoja.isNull()) return hoja;
    QPixmap p(39, 49);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPolygonF pagina({QPointF(3, 2), QPointF(27, 2), QPointF(36, 11), QPointF(36, 47), QPointF(3, 47)});
    g.setPen(QPen(QColor(70, 70, 110), 1.2));
    g.setBrush(Qt::white);
    g.drawPolygon(pagina);
    g.setBrush(QColor(215, 215, 235));
    g.drawPolygon(QPolygonF({QPointF(27, 2), QPointF(27, 11), QPointF(36, 11)}));
    g.setPen(QPen(QColor(120, 140, 200), 1.5));
    // Lines at 17, 23, 29, 35 and 41; the last stops at 22 instead of 31, like the end of a
    // paragraph.
    for (int y = 17; y <= 41; y += 6) g.drawLine(QPointF(8, y), QPointF(y == 41 ? 22 : 31, y));
    // Painting must be finished before the pixmap is copied into the cache.
    g.end();
    hoja = p;
    return hoja;
}

// A band can be chosen while its command can run for the logged-in profile.
bool SubMActiva(int codigo) {
    // The permission is looked up just for options that are available, because && stops at the
    // first false.
    return mdDiseno::Opcion_Disponible(codigo) && comandos::Permitido(mdDiseno::Posicion_Opcion(codigo));
}

}  // namespace

FrmSubM::FrmSubM() : ui::Form(QStringLiteral("frmSubM"), false) {}

void FrmSubM::Muestra() {
    // Built afresh from the current list each time.
    if (IsLoaded()) Close();
    ShowModal();
}

void FrmSubM::Elige(int i) {
    // Items count from 1 and slot 0 is not used. Both limits are needed: with a count of 5 and a
    // list of size 4, items 1 to 3 are valid.
    if (i < 1 || i > mdDiseno::Num_Opciones_Menu || i >= mdDiseno::Opciones_Menu.size()) return;
    const int codigo = mdDiseno::Opciones_Menu[i].Codigo;
    // Greyed bands have no click handler, but Elige is public and can be called directly, so the
    // test is repeated.
    if (!SubMActiva(codigo)) return;
    iSeleccion = codigo;
    Close();
}

void FrmSubM::Build(QWidget* top) {
    SubMFondo(top, 0xFF8080);
    auto* picture1 = new QLabel(top);
    picture1->setObjectName(QStringLiteral("Picture1"));
    SubMFondo(picture1, 0xFF8080);

    const QFont fuente = mdDibujos::Fuente(QStringLiteral("Verdana"), 15.75);
    int y = kSubMBandaTop;
    for (int i = 1; i <= mdDiseno::Num_Opciones_Menu && i < mdDiseno::Opciones_Menu.size(); ++i) {
        const mdDiseno::Opcion_Menu& o = mdDiseno::Opciones_Menu[i];
        const int color = i % 2 == 1 ? 0xFFC0C0 : 0xE0E0E0;
        const bool activa = SubMActiva(o.Codigo);
        const QString tag = QString::number(o.Codigo);

        auto* banda = new QLabel(top);
        banda->setObjectName(QStringLiteral("pctMenu_%1").arg(i));
        banda->setProperty("Tag", tag);
        SubMFondo(banda, color);
        ui::Place(banda, kSubMBandaLeft, y, kSubMBandaAncho, kSubMBandaAlto);

        auto* texto = new QLabel(o.Texto, top);
        texto->setObjectName(QStringLiteral("lblMenu_%1").arg(i));
        texto->setProperty("Tag", tag);
        texto->setFont(fuente);
        SubMFondo(texto, color, activa ? 0xFF0000 : 0x808080);
        ui::Place(texto, kSubMTextoLeft, y + kSubMTextoBaja, kSubMTextoAncho, kSubMTextoAlto);

        auto* hoja = new QLabel(top);
        hoja->setObjectName(QStringLiteral("pctHoja_%1").arg(i));
        hoja->setPixmap(SubMHoja());
        hoja->setAlignment(Qt::AlignCenter);
        // 585 x 735 twips are 39 x 49 pixels at 15 twips each, the size of the drawing.
        ui::Place(hoja, kSubMHojaLeft, y + kSubMHojaBaja, kSubMHojaAncho, kSubMHojaAlto);

        for (QWidget* w : {static_cast<QWidget*>(banda), static_cast<QWidget*>(texto), static_cast<QWidget*>(hoja)}) {
            // An item whose window is not part of the program yet, or that
            // the profile forbids, shows greyed and cannot be chosen.
            w->setEnabled(activa);
            if (activa) ui::OnClick(w, [this, i] { Elige(i); });
            else w->setToolTip(QStringLiteral("No disponible"));
            // Raised in the order band, text, sheet, so the band does not cover the other two.
            w->raise();
        }
        y += kSubMBandaAlto + kSubMSeparacion;
    }
    // Each band takes 975 + 60 = 1035 twips. With three items y ends at 3225, the panel is 3275
    // high and the window 3675.
    ui::Place(picture1, 0, 0, kSubMAncho, y + 50);
    picture1->lower();

    SetCaption(Encabezado);
    // The window is 400 twips taller than the panel: the caption bar and
    // the frame take that, so the last band shows whole.
    SetSize(kSubMAncho, y + 450);
}

void FrmSubM::Load() {
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect r = pantalla->availableGeometry();
    // The larger of the form's height and the real widget height is used, so a window that grew is
    // still placed by its full size.
    const int alto = std::max(Height(), ui::toTwips(Widget()->height()));
    const int ancho = std::max(Width(), kSubMAncho);
    // Half of the spare width goes to the left and a third of the spare height above. A screen
    // 28800 twips wide gives (28800 - 7095) / 2 = 10852. The lower bound 0 keeps the top left
    // corner visible on a small screen, and r.x() and r.y() skip a taskbar at the left or top.
    Move(std::max(0, (ui::toTwips(r.width()) - ancho) / 2) + ui::toTwips(r.x()),
         std::max(0, (ui::toTwips(r.height()) - alto) / 3) + ui::toTwips(r.y()));
}

// Esc closes the popup without a choice, as its close box does.
bool FrmSubM::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmSubM::KeyUp(int key, Qt::KeyboardModifiers) {
    // Other keys stop at the first test, so the empty accept action chooses nothing.
    return key == Qt::Key_Escape && AcceptCancelOnRelease(key, [] {}, false);
}
