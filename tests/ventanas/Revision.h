#pragma once
// The look of an open window, as a clerk sees it: every visible control
// inside the window's inside, every caption whole in its control's own
// font, no two controls over each other (a control in its frame or group box
// aside), the window inside its area (the main window's inside for a child
// window, the screen's free area for the others), a text box of a few lines
// holding its text whole and no bar across where there is nothing to scroll,
// every grid in the grids' font with its columns within its width, and the
// focus colour on the focused control alone.

#include <QString>
#include <QStringList>

class QWidget;
namespace ui { class Form; }

struct Defecto {
    QString ventana;   // the accessor's name
    QString control;   // the control's name ("" for the window itself)
    QString clase;     // "fuera", "texto", "encima", "area", "desborda", "barras", "cortada" (a
                       // grid's columns past its width), "letra" (a grid in another font),
                       // "amarillo" (the focus colour off the focused control), "luz" (a box
                       // that takes typing not lit while focused), "importe" (an amount box
                       // not to the right or not in the amount format)
    QString detalle;   // sizes and positions, for the person who mends it
    // The key a list of known defects names it by: no sizes in it.
    QString Clave() const { return ventana + " " + control + " " + clase; }
    QString Texto() const { return ventana + ": " + (control.isEmpty() ? "" : control + ": ") + clase + ": " + detalle; }
};

// Every defect of a loaded and shown window.
QList<Defecto> Revisa_Ventana(const QString& nombre, ui::Form& ventana);
// The focus colour on any control of the window but the focused one, as the
// window shows now (its other pages are not brought to the front).
QList<Defecto> Revisa_Amarillo(const QString& nombre, ui::Form& ventana);
// Every box that takes typing, on every page of the window, given the focus
// one at a time as Tab or a click gives it: lit in the focus colour while it
// has it ("luz" when it is not), and out of it once the focus goes on
// ("amarillo" when it stays lit). The focus goes back where it was.
QList<Defecto> Revisa_Luz(const QString& nombre, ui::Form& ventana);
// Every amount box (a box its caption names as an amount: "Importe",
// "Precio", "Total", "Entregado", "Coste", "P.V.P."; not the caption a
// printout gives an amount, "Reseña Importe"), on every page: its
// figures to the right, and an amount in it written as every amount box
// writes one, with the currency's decimals ("importe" when it is not).
QList<Defecto> Revisa_Importes(const QString& nombre, ui::Form& ventana);
