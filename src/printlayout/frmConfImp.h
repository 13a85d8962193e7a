#pragma once
// The page-layout editor. So far the label holding the layout's logo path
// (lblRuta), the redraw of the preview (Nuevo_Dibuja) and the two services
// on the equivalence surcharge of a layout file; the editor and its preview
// come with the window.

#include "platform/ui/Form.h"

#include <QString>

class FrmConfImp : public ui::Form {
public:
    FrmConfImp();

    // Switches the printing of tax 2 (the equivalence surcharge) on in a
    // layout file of the data folder: the ninth value after the "[*5*]"
    // header (the tax-2 "No Mostrar" switch) becomes "0"; every other line
    // is copied unchanged, through the scratch copy Temp.ini. A file that
    // cannot be read, or without that value, is left as it was.
    void Escribe_Recargo_Equivalencia(const QString& Ruta);
    // True when the layout prints tax 2: false only when the ninth line after
    // "[*5*]" reads as 1 (the last line read when fewer follow). A file that
    // is missing, unreadable or without "[*5*]" answers true.
    bool Imprime_Recargo_Equivalencia(const QString& Ruta);

    // Redraws the layout preview from the current layout values.
    void Nuevo_Dibuja();

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmConfImp, frmConfImp)
