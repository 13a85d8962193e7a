#pragma once
// The page-layout editor. So far what the picture chooser uses (the label
// holding the layout's logo path, lblRuta, and the redraw of the preview,
// Nuevo_Dibuja) and the layout-file services the document editor needs:
// reading a layout into the shared values and naming the layout of a series;
// and the two services on the equivalence surcharge of a layout file.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

namespace Basico {

// One value line of a page-layout file and the section it belongs to.
struct Valor_Impresion {
    QString Valor;
    int Seccion = 0;
};
// The layout in use, in file order, 1-based (element 0 unused): one list for
// the whole program, replaced whole by each load.
inline QList<Valor_Impresion> Valores_Impresion{Valor_Impresion{}};
inline int Num_Valores_Impresion = 0;
inline int Num_Secciones_Impresion = 0;

}  // namespace Basico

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

    // Name of the layout file in use ("ConfImp<Kind><Serie>.ini"), a bare
    // name in the data folder. Kept while the window is closed.
    QString Fichero;
    // Franchise switch of the layout last loaded (1 works with franchise).
    int franqui = 0;

    // Loads a layout file of the data folder into Basico::Valores_Impresion.
    // A missing file is first created as a copy of the template
    // ModeloConfImp.ini; without template the list stays empty. A file of six
    // sections gets the seventh (labour captions) with its defaults.
    void Lee_Configuraciones_Impresion(const QString& Archivo);
    // The layout file of a series: the part of NombreF before its first "."
    // followed by Serie and ".ini"; created as a copy of NombreF when missing
    // (when NombreF exists). Fichero becomes that name. A series holding
    // path characters names no file: Fichero then stays the kind's own file.
    void Fichero_Serie(const QString& NombreF, const QString& Serie);

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmConfImp, frmConfImp)
