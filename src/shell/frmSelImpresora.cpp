/*
 * Lets the user pick an output from a modal list and hands the choice to the main window.
 * Selecciona_Impresora puts the current choice in Nombre_Impresora, and Build draws one row per
 * entry of Entradas, marking the row that equals it. A click on a name overwrites Nombre_Impresora
 * and closes the window; closing it another way leaves the value as it was. Control then returns
 * from ShowModal to Selecciona_Impresora, which reads the member, so title and choice must be set
 * before the window is built.
 */
#include "shell/frmSelImpresora.h"

#include "platform/print/Printer.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "shell/MDIPrinc.h"
#include "shell/mdDibujos.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

GARVENDO_FORM_IMPL(FrmSelImpresora, frmSelImpresora)

namespace {

QPixmap SelImpresoraHoja() {
    // A small printer with a sheet, 39 x 49 pixels.
    QPixmap pm(39, 49);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 4, 19, 22));
    // Four lines of text on the sheet, at heights 9, 13, 17 and 21.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(13, 9 + 4 * i), QPointF(26, 9 + 4 * i));
    p.setBrush(QColor(120, 120, 135));
    p.drawRoundedRect(QRectF(3, 22, 33, 16), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 34, 19, 11));
    return pm;
}

}  // namespace

FrmSelImpresora::FrmSelImpresora() : ui::Form(QStringLiteral("frmSelImpresora"), false) {}

QStringList FrmSelImpresora::Entradas() {
    QStringList entradas{QStringLiteral("Vista Previa-Crear PDF"), QStringLiteral("Envio EMail")};
    entradas << print::InstalledPrinters();
    return entradas;
}

QString FrmSelImpresora::Selecciona_Impresora(const QString& Impresora_Defecto) {
    Encabezado = QStringLiteral("Selección de impresora");
    Nombre_Impresora = Impresora_Defecto;
    if (IsLoaded()) Close();   // built anew from the printers installed now
    ShowModal();
    // The copy fixes the result before processEvents lets other handlers run, which could change
    // the member.
    const QString elegida = Nombre_Impresora;
    MDIPrinc().Pon_Impresora_Elegida(elegida);
    QCoreApplication::processEvents();
    return elegida;
}

void FrmSelImpresora::Build(QWidget* top) {
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, ui::VbColor(0xFF8080));
    top->setPalette(pal);

    auto* fondo = new QLabel(top);
    fondo->setObjectName(QStringLiteral("Picture1"));
    fondo->setAutoFillBackground(true);
    fondo->setPalette(pal);

    const QPixmap hoja = SelImpresoraHoja();
    const QStringList entradas = Entradas();
    const int alto = 770, ancho = 6495;
    int y = 120;
    for (int i = 0; i < entradas.size(); ++i) {
        const int n = i + 1;
        auto* banda = new QLabel(top);
        banda->setObjectName(QStringLiteral("pctMenu_%1").arg(n));
        banda->setAutoFillBackground(true);
        QPalette bp = banda->palette();
        bp.setColor(QPalette::Window, ui::VbColor(0xFFC0C0));
        banda->setPalette(bp);
        // Rows are 790 twips apart (770 of band and 20 of gap): the first starts at 120, the third
        // at 1700.
        banda->setGeometry(ui::twips(120), ui::twips(y), ui::twips(ancho), ui::twips(alto));

        auto* dibujo = new QLabel(top);
        dibujo->setObjectName(QStringLiteral("pctHoja_%1").arg(n));
        dibujo->setPixmap(hoja);
        dibujo->setGeometry(ui::twips(140), ui::twips(y + 20), hoja.width(), hoja.height());

        auto* texto = new QLabel(entradas[i], top);
        texto->setObjectName(QStringLiteral("lblMenu_%1").arg(n));
        texto->setFont(mdDibujos::Fuente(QStringLiteral("Verdana"), 15.75));
        QPalette tp = texto->palette();
        // The colours are written blue-green-red, so 0x0000FF is red for the current choice and
        // 0xFF0000 is blue for the rest. The match is on the exact text; if no entry equals it, no
        // row is red.
        tp.setColor(QPalette::WindowText, ui::VbColor(entradas[i] == Nombre_Impresora ? 0x0000FF : 0xFF0000));
        texto->setPalette(tp);
        // The name ends 60 twips inside the band: 1080 + 5475 = 6555, against a right edge of 120
        // + 6495 = 6615.
        texto->setGeometry(ui::twips(1080), ui::twips(y + 160), ui::twips(ancho + 120 - 1080 - 60),
                           texto->sizeHint().height());

        const QString nombre = entradas[i];
        ui::OnClick(texto, [this, nombre] {
            Nombre_Impresora = nombre;
            Close();
        });
        // The name label is created after the band and lies above it, so a click on the name does
        // not land here.
        ui::OnClick(banda, [this] { Close(); });
        ui::OnClick(dibujo, [this] { Close(); });
        y += alto + 20;
    }
    // With three entries y ends at 120 + 3 * 790 = 2490, and the panel is 2540 twips high. It was
    // created first, so it stays behind the rows.
    fondo->setGeometry(0, 0, ui::twips(ancho + 240), ui::twips(y + 50));
    SetCaption(Encabezado);
    SetClientSize(ancho + 240, y + 50);
    // A third of the free screen height from the top, centred across.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Sizes here are in pixels and Move takes twips, hence the factor 15. On a screen 1920
        // pixels wide, w is 449 and the left edge (1920 - 449) / 2 * 15 = 11025 twips.
        const int w = ui::twips(ancho + 240), h = ui::twips(y + 450);
        Move((s.width() - w) / 2 * 15, (s.height() - h) / 3 * 15);
    }
}

bool FrmSelImpresora::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_Escape;
}

bool FrmSelImpresora::KeyUp(int key, Qt::KeyboardModifiers) {
    // ReleaseArmedKey is called first, so it runs for each key released and not just for Esc.
    if (!ReleaseArmedKey(key) || key != Qt::Key_Escape) return false;
    Close();
    return true;
}
