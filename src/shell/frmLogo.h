#pragma once
// The background picture of the main window: chosen with "&Fondo de
// pantalla", its path kept in Fondo.ini (data folder), painted stretched
// over the main window's inner area at once and at every start.

#include <QImage>
#include <QString>

class QMdiArea;
class QObject;

class FrmLogo {
public:
    // The picture to paint; a path without ":\" (and not absolute) is taken
    // in the data folder.
    QString Ruta;

    // Paints Ruta stretched over the main window's inner area. A file that
    // is missing or no picture leaves the background as it is. The picture
    // keeps filling the area when the window changes size.
    void Muestra();
    // The same on any MDI area (the main window's, or a test's).
    void Muestra(QMdiArea* area);

    // The first activation of the main window: the picture of Fondo.ini, when
    // the file names one that exists.
    void Muestra_Fondo_Guardado();
    void Muestra_Fondo_Guardado(QMdiArea* area);

    // "&Fondo de pantalla": the picture chooser (frmRuta2); the chosen
    // picture is stored in Fondo.ini and painted at once. When no picture
    // has been chosen with the chooser in this run, Fondo.ini is deleted,
    // so the next start shows none.
    void Elige_Fondo();

    // The picture painted last (null when none).
    const QImage& Imagen() const { return imagen_; }

private:
    QImage imagen_;
    QObject* ajuste_ = nullptr;
};

FrmLogo& frmLogo();
