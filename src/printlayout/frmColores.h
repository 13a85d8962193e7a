#pragma once
// "Selección de color": the modal colour picker. Two palettes, the 48 basic
// colours of the usual colour dialog and a hue and saturation spectrum; the
// release of a mouse button over a palette takes the colour of the pixel
// under the pointer and closes the window.

#include "platform/ui/Form.h"

#include <QImage>

class FrmColores : public ui::Form {
public:
    FrmColores();

    // Shows the picker modally and returns the colour chosen (&HBBGGRR).
    // Closing the window, or releasing the button outside the palettes,
    // gives white (&HFFFFFF).
    int Devuelve_Color();

    // The two palette pictures, as drawn in the window.
    static const QImage& Basicos();     // 196 x 127
    static const QImage& Complejos();   // 175 x 187

    // A mouse button released over a palette at a pixel of its picture.
    void Suelta_Raton(const QImage& paleta, const QPoint& punto);

protected:
    void Build(QWidget* top) override;
    // Esc closes the window, as its way-out button does.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    int color_ = 0xFFFFFF;
};

GARVENDO_FORM(FrmColores, frmColores)
