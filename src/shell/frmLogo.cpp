/*
 * Paints a picture, stretched, as the background of an MDI area and remembers which one in
 * Fondo.ini. The start-up path reads the first line of that file into Ruta, and the chooser path
 * writes it; both end in Muestra, which loads the picture and paints it. An event filter on the
 * area's viewport repaints from the same stored image on each resize.
 */
#include "shell/frmLogo.h"

#include "common/Basico.h"
#include "common/frmRuta.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "shell/MDIPrinc.h"

#include <QBrush>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>

// The instance is never deleted, so the image that LogoAjuste points to outlives any area.
FrmLogo& frmLogo() {
    static FrmLogo* instance = new FrmLogo();
    return *instance;
}

namespace {

void LogoPinta(QMdiArea* area, const QImage& imagen) {
    const QSize tam = area->viewport()->size();
    if (imagen.isNull() || tam.isEmpty()) return;
    area->setBackground(QBrush(QPixmap::fromImage(
        imagen.scaled(tam, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}

// Stretches the picture again whenever the area changes size.
class LogoAjuste : public QObject {
public:
    // The area owns the filter. It keeps a pointer to the image, not a copy, so a newly chosen
    // picture is used at the next resize without another filter.
    LogoAjuste(QMdiArea* area, const QImage* imagen) : QObject(area), area_(area), imagen_(imagen) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && area_) LogoPinta(area_, *imagen_);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMdiArea> area_;
    const QImage* imagen_;
};

QString LogoFondoIni() { return Basico::Ruta_Fichero(QStringLiteral("Fondo.ini")); }

}  // namespace

void FrmLogo::Muestra() { Muestra(MDIPrinc().MdiArea()); }

void FrmLogo::Muestra(QMdiArea* area) {
    if (!area) return;
    const QString path = files::FindExisting(Basico::Ruta_Fichero(Ruta));
    if (!QFileInfo(path).isFile()) return;
    QImageReader lector(path);
    // The format is taken from the content, so a JPEG named .bmp still loads.
    lector.setDecideFormatFromContent(true);
    QImage imagen = lector.read();
    if (imagen.isNull()) return;
    imagen_ = imagen;
    LogoPinta(area, imagen_);
    // The object name marks an area that already has its filter; without this test each new
    // picture would add one more repaint per resize.
    if (!area->findChild<QObject*>(QStringLiteral("LogoAjuste"), Qt::FindDirectChildrenOnly)) {
        auto* ajuste = new LogoAjuste(area, &imagen_);
        ajuste->setObjectName(QStringLiteral("LogoAjuste"));
        area->viewport()->installEventFilter(ajuste);
    }
}

void FrmLogo::Muestra_Fondo_Guardado() { Muestra_Fondo_Guardado(MDIPrinc().MdiArea()); }

void FrmLogo::Muestra_Fondo_Guardado(QMdiArea* area) {
    QStringList lineas;
    if (!files::ReadLines(LogoFondoIni(), lineas) || lineas.isEmpty()) return;
    const QString ruta = lineas.first();
    if (ruta.isEmpty() || !files::Exists(Basico::Ruta_Fichero(ruta))) return;
    Ruta = ruta;
    Muestra(area);
}

void FrmLogo::Elige_Fondo() {
    frmRuta2().SetPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg;"));
    frmRuta2().ShowModal();
    const QString elegida = frmRuta2().Ruta;
    if (elegida.isEmpty()) {
        // Nothing chosen in this run: no background from the next start on;
        // the one on screen stays until the program ends.
        const QString fondo = LogoFondoIni();
        if (files::Exists(fondo)) QFile::remove(files::FindExisting(fondo));
        return;
    }
    files::WriteLines(LogoFondoIni(), {elegida});
    if (!files::Exists(Basico::Ruta_Fichero(elegida))) return;
    Ruta = elegida;
    Muestra();
}
