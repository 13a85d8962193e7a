#pragma once
// The page-layout editor and the services of page-layout files.
//
// A layout file (ConfImp<Kind><Serie>.ini, data folder) holds sections
// "[*1*]" to "[*7*]", one value per line; its values are addressed by their
// global position, which moves with two counts held in the layout itself:
// N, the company lines (position 7), and M, the conformity lines (position
// N + 52). Beside it: the franchise switch (".fran", program folder), the
// prices switch with the copies (".pre") and the table colour (".col"),
// each named by replacing "ini" in the layout's name.
//
// So far the window holds what the picture chooser uses (lblRuta and the
// redraw of the preview, Nuevo_Dibuja); the services run without building it.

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

// A layout read from its file: its values in file order (1-based, element 0
// unused) and its number of sections.
struct Disposicion_Impresion {
    QList<Basico::Valor_Impresion> Valores{Basico::Valor_Impresion{}};
    int Num_Secciones = 0;
    int Num_Valores() const { return int(Valores.size()) - 1; }
    // The value at a global position; "" outside the list.
    QString Valor(int posicion) const;
};

// What the writer takes from the editor besides the values: the company and
// conformity texts (lines ended by CR LF, CR or LF), the franchise switch,
// "NO MOSTRAR PRECIOS", the copies as typed and the table colour (&HBBGGRR).
struct Datos_Grabacion_Impresion {
    QString Empresa;
    QString Conformidad;
    int Franquicia = 0;
    int Sin_Precios = 0;
    QString Copias = QStringLiteral("1");
    int Color = 0xC0C0C0;
};

class FrmConfImp : public ui::Form {
public:
    FrmConfImp();

    // Print mode: the layout of a document's kind and series loaded into a
    // holder of its own, with every field of the editor under its control
    // name, for a printout to read. The holder is never shown, so it never
    // covers the user's work, and an open editor keeps its unsaved edits.
    static FrmConfImp& Impresion(const QString& tipo, const QString& serie);

    // Switches the printing of tax 2 (the equivalence surcharge) on in a
    // layout file of the data folder: the ninth value after the "[*5*]"
    // header (the tax-2 "No Mostrar" switch) becomes "0"; every other line
    // is copied unchanged. The file is replaced whole (written aside and
    // renamed into place). A file that cannot be read, or without that
    // value, is left as it was.
    void Escribe_Recargo_Equivalencia(const QString& Ruta);
    // True when the layout prints tax 2: false only when the ninth line after
    // "[*5*]" reads as 1 (the last line read when fewer follow). A file that
    // is missing, unreadable or without "[*5*]" answers true.
    bool Imprime_Recargo_Equivalencia(const QString& Ruta);

    // Redraws the layout preview from the current layout values.
    void Nuevo_Dibuja();

    // ---- The editor ------------------------------------------------------
    // 0 the window is the editor; 1 it holds a layout for a printout.
    int Forma = 0;
    // The kind's page background picture ("Fact.bmp"), data folder.
    QString Fondo;
    // Opens the editor on the layout of a kind (Pres, Reps, Alb, Fact, Peds,
    // ACompra, Compras), asking the series first; the series file is made
    // from the kind's own when missing.
    void Abre_Tipo(const QString& tipo);
    // Opens the editor on Fichero: the editor reads its own copy of the
    // layout (never the program's layout in use) and shows tab 0.
    void Entrar();
    // Shows tab Index (0 to 5).
    void Muestra(int Index);
    // Saves the edited layout with its side files and closes; a text that
    // would read back as something else, or a failed write, is said and the
    // editor stays open with its edits. False when nothing was saved.
    bool Graba();
    // The editor's own copy of its layout.
    const Disposicion_Impresion& Disposicion() const { return editada_; }

    // ---- Layout files ----------------------------------------------------
    // Writes the loaded layout (Basico::Valores_Impresion) back to a layout
    // file of the data folder, the company and conformity texts replacing
    // their lines behind their counts, every value stored in its normal
    // form; then the franchise, prices and colour side files. Refuses, with
    // a message, when no layout is loaded; a file that cannot be written is
    // named in a message (the old file stays). False on any failure.
    bool Graba_Configuraciones_Impresion(const QString& Archivo, const Datos_Grabacion_Impresion& Datos);
    // True unless the prices file of the layout says "NO MOSTRAR PRECIOS".
    bool Muestra_Precios(const QString& Fich);
    // Copies of the layout: line 2 of its prices file (1 without the file or
    // the line; 0 when the line is empty or no number).
    int Numero_Copias(const QString& Fich);
    // Header colour of the line table as text ("&HC0C0C0" without the file).
    QString Devuelve_Color_Tabla(const QString& Archivo);
    // The company text of a kind's base layout, its lines joined by blanks.
    QString Devuelve_Datos_Empresa(const QString& NombreF);
    // The company text of a layout file ("ConfImp<Kind><Serie>.ini", the
    // kind's base file when the series has none), one entry per line.
    QStringList Lineas_Empresa(const QString& NombreF, const QString& Serie = QString());

    // The same reading and writing on a layout of the caller's own (the
    // editor keeps its copy apart from the program's layout in use).
    // Leer: false when the file could not be read (the layout is then empty).
    static bool Leer_Disposicion(const QString& Archivo, Disposicion_Impresion& Disposicion, int* Franquicia);
    static bool Grabar_Disposicion(const QString& Archivo, Disposicion_Impresion& Disposicion,
                                   const Datos_Grabacion_Impresion& Datos);

    // ---- Value forms -----------------------------------------------------
    // The leading number of a compound value ("3.97Tfno.:" -> "3.97").
    static QString SoloNumero(const QString& valor);
    // What follows the leading number ("3.97Tfno.:" -> "Tfno.:").
    static QString SoloTexto(const QString& valor);
    // The stored form: each "@" piece that is a number with a decimal comma
    // gets a point ("1,5@x" -> "1.5@x"); other pieces stay as they are.
    static QString Normaliza_Decimales(const QString& valor);
    // A number read out of a value: blanks skipped, "&H" hexadecimal, else
    // the leading decimal number ("." decimals); 0 when there is none.
    static double Lee_Numero(const QString& valor);
    // A multi-line text as stored lines (breaks at CR LF, CR or LF; an empty
    // text gives no line), and the stored lines back as one text (LF).
    static QStringList Corta_Lineas(const QString& texto);
    static QString Une_Lineas(const QStringList& lineas);
    // The kind of a layout name ("ConfImpACompraB.ini" -> "ACompra"); "" for
    // a name that is no layout of a kind.
    static QString Tipo_Fichero(const QString& Archivo);
    // Paths of the picture choosers, split at the last "\" or "/": the
    // position of that separator (from 1; 0 without one), the file part
    // ("" without a separator or when it is last) and the folder part
    // ("" without a separator).
    static int PosBarra(const QString& Cadena);
    static QString SoloArchivo(const QString& Cadena);
    static QString SoloDirectorio(const QString& Cadena);
    // Name of a side file: every "ini" of the layout name replaced.
    static QString Fichero_Lateral(const QString& Archivo, const QString& extension);

    // Name of the layout file in use ("ConfImp<Kind><Serie>.ini"), a bare
    // name in the data folder. Kept while the window is closed.
    QString Fichero;
    // Franchise switch of the layout last loaded (1 works with franchise).
    int franqui = 0;

    // Loads a layout file of the data folder into Basico::Valores_Impresion.
    // A missing file is first created: a series' layout of a kind as a copy
    // of the kind's own layout when that exists, any other as a copy of the
    // template ModeloConfImp.ini (written by the installation when missing; a
    // kind's layout made from it gets the kind's printed name when the
    // template leaves it empty). A series' layout still as the template made
    // it becomes a copy of the kind's own layout when that exists. A file that cannot be read leaves the list empty. A
    // file of six sections gets the seventh (labour captions) with its
    // defaults. franqui is read from the franchise file.
    void Lee_Configuraciones_Impresion(const QString& Archivo);
    // The layout file of a series: the part of NombreF before its first "."
    // followed by Serie and ".ini"; created as a copy of NombreF when missing
    // (when NombreF exists). Fichero becomes that name. A series holding
    // path characters names no file: Fichero then stays the kind's own file.
    void Fichero_Serie(const QString& NombreF, const QString& Serie);

protected:
    void Build(QWidget* top) override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

protected:
    FrmConfImp(const QString& nombre, bool hija);

private:
    friend class ConfImpEditor;
    void Carga_Controles();
    void Guarda_Campo(int campo);
    int Posicion(int campo) const;

    Disposicion_Impresion editada_;
    bool boPuede_Dibujar = false;
    int colorTabla_ = 0xC0C0C0;
    QWidget* preview_ = nullptr;
};

GARVENDO_FORM(FrmConfImp, frmConfImp)
