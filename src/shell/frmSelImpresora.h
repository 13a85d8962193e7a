#pragma once
// The output selector: one band per output ("Vista Previa-Crear PDF",
// "Envio EMail" and the printers installed now); a click on an output's
// name chooses it, a click elsewhere on a band keeps the choice.

#include "platform/ui/Form.h"

#include <QString>

class FrmSelImpresora : public ui::Form {
public:
    FrmSelImpresora();

    // Window title, and the choice: on entry the current one, on exit the chosen one.
    QString Encabezado;
    QString Nombre_Impresora;

    // Shows the selector modally starting from `Impresora_Defecto`; the
    // chosen text becomes the main window's choice (its printer label and its
    // output list, where the list holds that text). Returns the chosen text.
    QString Selecciona_Impresora(const QString& Impresora_Defecto);

    // The entries offered, read afresh: the two PDF outputs, then the printers.
    static QStringList Entradas();

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
};

GARVENDO_FORM(FrmSelImpresora, frmSelImpresora)
