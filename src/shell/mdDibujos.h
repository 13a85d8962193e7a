#pragma once
// The pictures of the main window's command bars, drawn in code: the tiles
// of the modern bar (57 x 78 pixels, a resting and a darker pressed one per
// picture index) and the small pictures of the classic bar (20 x 22). Each
// picture is drawn once per run and kept.

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace mdDibujos {

// The fonts of the bars, with the nearest installed ones behind them.
QFont Fuente(const QString& familia, double puntos, bool negrita = false);

// Tile `indice` (0 to 65) of the modern bar with its caption; pressed gives
// the darker, shaded copy. An index without a picture gives a null pixmap.
QPixmap Mosaico(int indice, bool pulsado);
// The caption printed on a tile ("" when the index has no picture).
QString Texto_Mosaico(int indice);

// How a tile prints its caption: every tile in one face and size, on one
// line or two split at a blank; a caption whose lines are still wider than
// the tile narrows its letters.
constexpr int kPixelesPie = 10;
struct Pie {
    QFont fuente;
    QStringList lineas;
};
Pie Pie_Mosaico(const QString& texto);
Pie Pie_Mosaico(int indice);

// Picture of button `boton` (0 to 29) of the classic bar.
QPixmap Pequeno(int boton);

// The two used-vehicle buttons of the classic bar (0 locate, 1 new).
QPixmap Compraventa(int boton);

// The "Salir" picture of the modern bar (pressed: darker).
QPixmap Salir(bool pulsado);

// A small sketch of a menu design, for the design chooser: the modern bar
// (tabs and tiles) or the classic one (menu bar and small pictures).
QPixmap Boceto_Diseno(bool moderno, const QSize& tamano);

}  // namespace mdDibujos
