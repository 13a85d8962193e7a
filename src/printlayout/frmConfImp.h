#pragma once
// The page-layout editor. So far what the picture chooser uses (the label
// holding the layout's logo path, lblRuta, and the redraw of the preview,
// Nuevo_Dibuja) and the layout-file services the document editor needs:
// reading a layout into the shared values and naming the layout of a series.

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
