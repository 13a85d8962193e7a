/*
 * Shows a small borderless note with one tip at a time, and keeps between runs whether to show it
 * and which tip is next. Load reads the flag, the current tip and the total from confcon.txt and
 * shows that tip. Siguiente and Aceptar both step through Avanza, the first to show the next tip,
 * the second to store it and close. Both text files are read front to back, so values must be
 * written in the order in which they are read. Instala_Consejos supplies whichever data file is
 * missing.
 */
#include "utilities/frmCon.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <cmath>

GARVENDO_FORM_IMPL(FrmCon, frmCon)

namespace {

QString ConFichero(const char* nombre) { return Basico::Ruta_Fichero(QString::fromLatin1(nombre)); }

// The tips supplied with the installation: title and text of each.
const char* const kConTips[][2] = {
    {"Teclas de función",
     "F6 abre una orden de reparación nueva, F8 un ticket, F9 una factura, F11 un presupuesto y F12 un albarán. "
     "En las ventanas de edición, F6 acepta y Esc sale sin guardar."},
    {"Localizar un documento",
     "Desde los localizadores puede filtrar por cliente, fechas, serie o matrícula y abrir el documento con un "
     "doble clic."},
    {"Copias de seguridad",
     "Haga copias de seguridad con frecuencia desde Utilidades, Copia de Seguridad, y guárdelas fuera del "
     "ordenador."},
    {"Historial del vehículo",
     "El historial de reparaciones de un vehículo muestra todas las órdenes y facturas en las que aparece su "
     "matrícula."},
    {"Artículos bajo mínimos",
     "Active el aviso de artículos bajo mínimos para que al iniciar el programa se muestren los que debe pedir."},
    {"Asistente de inicio",
     "El asistente crea un documento para un cliente o proveedor y abre los ficheros más usados desde un solo "
     "sitio. Puede desactivarlo al iniciar con su casilla."},
    {"Anotaciones",
     "Las anotaciones son un bloc compartido por todos los puestos: úselo para dejar avisos a los compañeros."},
    {"Listín telefónico",
     "Escriba parte de un nombre o un teléfono completo en el listín para encontrar los teléfonos o el dueño de "
     "un número entre clientes y proveedores."},
    {"Avisos de revisiones e ITV",
     "Los avisos de revisiones e ITV le recuerdan al iniciar los vehículos de sus clientes que deben pasar por "
     "el taller."},
    {"Personalizar el menú",
     "Puede elegir entre el menú clásico y el nuevo diseño de menús en Configuraciones, Personalización de "
     "menús; el cambio se aplica al volver a iniciar."},
};
// The whole table divided by one row of two pointers gives the number of tips, 10 here, so an
// added row is counted by itself. Keep the table within 255 rows: ConByte turns a larger stored
// count into 0.
constexpr int kConNumTips = sizeof(kConTips) / sizeof(kConTips[0]);

// A pointing hand, drawn once for Mano.ico.
QImage ConMano() {
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without this fill, noise would surround the hand in
    // the icon.
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1.2));
    g.setBrush(Qt::white);
    QPainterPath p;
    p.moveTo(10, 2);
    p.quadTo(13, 0, 14, 3);
    p.lineTo(14, 12);
    p.lineTo(24, 14);
    p.quadTo(27, 15, 27, 19);
    p.lineTo(25, 28);
    p.lineTo(12, 29);
    p.lineTo(5, 20);
    p.quadTo(4, 16, 9, 18);
    p.lineTo(10, 19);
    p.closeSubpath();
    g.drawPath(p);
    return img;
}

// The pointer over the two links: the hand of Mano.ico, read again each time.
void ConPunteroMano(QWidget* w) {
    const QPixmap mano(files::FindExisting(ConFichero("Mano.ico")));
    // The hot spot (10, 1) lies at the tip of the finger, whose outline starts at (10, 2) in
    // ConMano; redrawing the hand means moving it too. If no picture could be loaded, the label
    // goes back to the ordinary pointer.
    if (!mano.isNull()) w->setCursor(QCursor(mano, 10, 1));
    else w->unsetCursor();
}

// Bytes as the settings hold them: 0 to 255, anything else 0.
int ConByte(double v) {
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // The range is tested after rounding, so 255.4 is kept as 255 while 255.5 becomes 256 and
    // therefore 0.
    const double r = std::nearbyint(v);
    return r < 0 || r > 255 ? 0 : static_cast<int>(r);
}

}  // namespace

FrmCon::FrmCon() : ui::Form(QStringLiteral("frmCon"), true) {}

// Reads only the first value of confcon.txt. A file that cannot be opened counts as "do not show",
// in line with Load, which then ticks the box.
bool FrmCon::Muestra_Al_Inicio() {
    files::ItemReader lector;
    if (!lector.Open(ConFichero("confcon.txt"))) return false;
    return lector.NextInt() == 1;
}

// Each file is tested on its own and an existing one is left as it is, so edited tips and a stored
// choice survive another call.
void FrmCon::Instala_Consejos() {
    const QString consejos = ConFichero("consejos.txt");
    if (!files::Exists(consejos)) {
        files::ItemWriter w;
        // The quotes keep the commas inside a tip from ending its field. Nothing here escapes a
        // double quote, so the texts of the table must not contain one. The two-argument arg()
        // fills both places in one pass, so a percent sign in a title is not taken for a place
        // marker.
        for (const auto& t : kConTips) w.Line(QStringLiteral("\"%1\",\"%2\"").arg(QString::fromUtf8(t[0]), QString::fromUtf8(t[1])));
        w.Save(consejos);
    }
    const QString conf = ConFichero("confcon.txt");
    if (!files::Exists(conf)) {
        files::ItemWriter w;
        // Same order as Load reads them: show flag, current tip, number of tips.
        w.Line(QStringLiteral("1"));
        w.Number(1);
        w.Number(kConNumTips);
        w.Save(conf);
    }
    const QString mano = ConFichero("Mano.ico");
    if (!files::Exists(mano)) {
        // Written whole under another name first, so a half icon is never there.
        const QString temporal = mano + QStringLiteral(".tmp");
        // The format is named because the suffix .tmp does not tell Qt which one to write.
        // QFile::rename does not overwrite, so if the icon has appeared meanwhile the rename
        // fails, that icon stays and the temporary copy is removed.
        if (ConMano().save(temporal, "ICO") && !QFile::rename(temporal, mano)) QFile::remove(temporal);
    }
}

// The label pointers start as null and are set in Build, hence the call to Widget() before they
// are used.
void FrmCon::Muestra_Consejo(int n) {
    Widget();
    QString titulo, texto;
    if (n > 0) {
        files::ItemReader lector;
        if (lector.Open(ConFichero("consejos.txt"))) {
            // There is no index: the pairs are read from the start, each replacing the one before.
            // For n = 3 the third pair remains; if only two exist, the loop stops at the end with
            // the second.
            for (int i = 1; i <= n && !lector.AtEnd(); ++i) {
                titulo = lector.NextText();
                texto = lector.NextText();
            }
        }
    }
    Label1->setText(titulo);
    Label2->setText(texto);
}

void FrmCon::Avanza() {
    ++Consejo_Actual;
    // With 10 tips, 10 becomes 11 and wraps to 1. With a total of 0 the result is also 1, so tip 1
    // is asked for even when no settings were read. The limit of 255 keeps the number within what
    // ConByte accepts at the next Load.
    if (Consejo_Actual > Total_Consejos || Consejo_Actual > 255) Consejo_Actual = 1;
}

void FrmCon::Siguiente() {
    Avanza();
    Muestra_Consejo(Consejo_Actual);
}

void FrmCon::Aceptar() {
    // Stepping before writing makes the next opening start on a new tip: closing on tip 3 of 10
    // stores 4.
    Avanza();
    files::ItemWriter w;
    // The box says "do not show", so the stored flag is its opposite: ticked writes 0, unticked
    // writes 1.
    w.Line(Check1 && Check1->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    w.Number(Consejo_Actual);
    w.Number(Total_Consejos);
    // Not written: the choice is not kept, the window closes all the same.
    w.Save(ConFichero("confcon.txt"));
    Close();
}

// The drawn note is created first, so the labels and the box, its later siblings, lie on top of
// it. It must also be placed before it is painted, because the pixmap takes its size.
void FrmCon::Build(QWidget* top) {
    auto* nota = new QLabel(top);
    nota->setObjectName(QStringLiteral("Picture1"));
    ui::Place(nota, 0, 0, 4845, 2655);
    {
        QPixmap p(nota->size());
        p.fill(ui::VbColor(0xFFC0C0));
        QPainter g(&p);
        // The sheet is 5 pixels short on the right and at the bottom, which leaves room for the
        // dark shadow drawn with the same offset.
        const QRect hoja(0, 0, p.width() - 5, p.height() - 5);
        g.fillRect(hoja.translated(5, 5), QColor(60, 60, 60));
        g.fillRect(hoja, ui::VbColor(0xC0FFFF));
        g.setPen(QColor(128, 128, 128));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle, so it is
        // shrunk by one to stay on the sheet.
        g.drawRect(hoja.adjusted(0, 0, -1, -1));
        // The light bulb.
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(120, 100, 0), 1));
        g.setBrush(QColor(255, 230, 80));
        g.drawEllipse(QRectF(12, 10, 20, 20));
        g.setBrush(QColor(150, 150, 150));
        g.drawRect(QRectF(17, 29, 10, 7));
        nota->setPixmap(p);
    }
    auto etiqueta = [&](const char* nombre, int l, int t, int w, int h, double puntos, bool negrita) {
        auto* e = new QLabel(top);
        e->setObjectName(QString::fromLatin1(nombre));
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        e->setFont(f);
        e->setAutoFillBackground(true);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Window, ui::VbColor(0xC0FFFF));
        e->setPalette(pal);
        ui::Place(e, l, t, w, h);
        return e;
    };
    // The title's two lines end where the text begins.
    Label1 = etiqueta("Label1", 720, 240, 3975, 480, 9.75, true);
    Label1->setWordWrap(true);
    Label2 = etiqueta("Label2", 720, 720, 3975, 975, 8.25, false);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto enlace = [&](const char* nombre, const QString& texto, int l) {
        // Both links share top 1800 and width 900; at lefts 2880 and 3840 they stand 60 twips
        // apart. A wider link needs new positions.
        QLabel* e = etiqueta(nombre, l, 1800, 900, 255, 8.25, false);
        QFont f = e->font();
        f.setUnderline(true);
        e->setFont(f);
        QPalette pal = e->palette();
        pal.setColor(QPalette::WindowText, ui::VbColor(0xFF0000));
        e->setPalette(pal);
        e->setText(texto);
        e->setMouseTracking(true);
        return e;
    };
    Label4 = enlace("Label4", QStringLiteral("Aceptar"), 2880);
    Label3 = enlace("Label3", QStringLiteral("Siguiente"), 3840);
    ui::OnClick(Label4, [this] { Aceptar(); });
    ui::OnClick(Label3, [this] { Siguiente(); });
    ConPunteroMano(Label4);
    ConPunteroMano(Label3);

    Check1 = new QCheckBox(QStringLiteral("No mostrar consejos al iniciar."), top);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setAutoFillBackground(true);
    // A button fills with its button colour: the box takes the note's.
    Check1->setBackgroundRole(QPalette::Window);
    QPalette cp = Check1->palette();
    cp.setColor(QPalette::Window, ui::VbColor(0xC0FFFF));
    cp.setColor(QPalette::WindowText, ui::VbColor(0xFF0000));
    Check1->setPalette(cp);
    QFont chica(QStringLiteral("MS Sans Serif"));
    chica.setPointSizeF(8.25);
    Check1->setFont(chica);
    ui::Place(Check1, 240, 2040, 3600, 255);
    SetCaption(QStringLiteral("Consejos"));
    // The note is the whole window: no border or title bar around it.
    SetClientSize(4845, 2655);
}

void FrmCon::Load() {
    // A note without border or title bar.
    if (QWidget* marco = Frame()) {
        marco->setWindowFlag(Qt::FramelessWindowHint, true);
        // The minimum size goes first, since it would otherwise hold the resize back.
        marco->setMinimumSize(0, 0);
        marco->resize(ui::twips(4845), ui::twips(2655));
    }
    // Centred on the screen's middle, counted from the main window's work area.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QSize s = pantalla->size();
        // The lower bound of 0 keeps the note's corner on a small screen instead of at a negative
        // position.
        Move(std::max(0, ui::toTwips(s.width()) / 2 - 2520), std::max(0, ui::toTwips(s.height()) / 2 - 1567));
    }
    files::ItemReader lector;
    int mostrar = 0;
    if (lector.Open(ConFichero("confcon.txt"))) {
        mostrar = lector.NextInt();
        Consejo_Actual = ConByte(lector.NextNumber());
        Total_Consejos = ConByte(lector.NextNumber());
    }
    // Only a stored 1 leaves the box unticked. Without a settings file the box is ticked and tip 0
    // is shown, which is an empty note.
    Check1->setChecked(mostrar != 1);
    Muestra_Consejo(Consejo_Actual);
}

bool FrmCon::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape) return false;
    // Esc closes without storing anything.
    Close();
    return true;
}

// Esc is already dealt with at the press, so no release is taken here.
bool FrmCon::KeyUp(int, Qt::KeyboardModifiers) { return false; }
