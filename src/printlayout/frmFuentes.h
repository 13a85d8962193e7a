#pragma once
// "Configuración de colores y tipos de letra": the font and colour of every
// element that a document printout puts on the page, per layout, in the
// fonts file "tl" + the layout's name (program folder): records of seven
// lines (entry name, face, size, bold, italic, underline, colour), one per
// entry of the list, section headings ("---- Datos cliente ----") included.
//
// Printing asks for an element by its section and name: the file of the
// kind and series (tlConfImp<Kind><Serie>.ini) when there is one, else the
// kind's (tlConfImp<Kind>.ini), else the printing defaults.

#include "common/Basico_Texto.h"
#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace Basico {
// The font of the element last asked for from frmFuentes.
inline Fuente Letra_Impresion;
}  // namespace Basico

class FrmFuentes : public ui::Form {
public:
    FrmFuentes();

    // ---- Printing --------------------------------------------------------
    // The font and colour of an element (section "" for the company text and
    // the footer) of a document of that kind and series. Also left in
    // Basico::Letra_Impresion; Color receives the colour text.
    Basico::Fuente Devuelve_Letra_Impresion(QString& Color, const QString& Seccion, const QString& Elemento,
                                            const QString& Formulario, const QString& Serie = QString());
    // Sets the printer's face, size, styles and colour for the element.
    void Fija_Letra_Impresion(const QString& Seccion, const QString& Elemento, const QString& Formulario,
                              const QString& Serie = QString());

    // ---- The window ------------------------------------------------------
    // Edits the fonts of a layout ("tl" + its name), modally. A series that
    // has no fonts file of its own starts from the kind's file.
    void Entrar(const QString& Fichero_Entrada);
    // Fills the list with the entry names, the first one current.
    void Muestra_Fuentes();
    // Saves the entries and closes (the accept button and F6).
    void Graba();

    // The built-in entries and their defaults, in list order.
    static QStringList Elementos_Defecto();
    static QList<Basico::Fuente> Fuentes_Defecto();

    QString Fichero;                      // the fonts file being edited
    QStringList Elementos;                // entry names, from 0
    QList<Basico::Fuente> Fuentes;        // one per entry, its colour in Color
    int Num_Elementos = 0;
    int Elemento_Actual = 1;              // from 1

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    void Muestra_Elemento(int numero);
    void Refresca_Muestra();
    void Elige_Color();

    QListWidget* lstElementos = nullptr;
    QWidget* Frame1 = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLineEdit* txtTamano = nullptr;
    QCheckBox* chNegrita = nullptr;
    QCheckBox* chCursiva = nullptr;
    QCheckBox* chSubrayada = nullptr;
    QLabel* lblColor = nullptr;
    QLabel* lblMuestra = nullptr;
    bool mostrando_ = false;
};

GARVENDO_FORM(FrmFuentes, frmFuentes)
