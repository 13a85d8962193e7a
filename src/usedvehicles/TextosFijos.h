#pragma once
// What the page-image document windows share (the sale contract, the loan
// documents and the installation certificate): each shows its document as
// boxes laid out like the printed page. Fixed texts are kept in a texts file
// of the data folder from one use to the next; variable data never are.
//
// Texts file: Windows-1252, CR LF, written whole at each print. One line per
// single-line text; a paragraph is a count line (" 1 ") and then that many
// lines, which the reader joins with line breaks (the writer always writes
// one line, the paragraph's breaks turned into blanks); a tick is its state
// written as a number (" 1 ", " 0 ").
//
// The printouts are in Courier New with the scale in centimetres; a
// paragraph stands one five-blank margin in from each side, its full lines
// justified.

#include <QList>
#include <initializer_list>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace textos_fijos {

// One element of a texts file, in file order.
struct Elemento {
    enum Tipo { Linea, Parrafo, Marca };
    Tipo tipo;
    QWidget* caja;   // QLineEdit (Linea), QPlainTextEdit (Parrafo), QCheckBox (Marca)
};

// Reads the file (a name in the data folder) into the elements. False when
// it is missing or cannot be read: then nothing changes. An element the file
// does not give whole (a short file) keeps what it holds, so a later print
// never stores blank texts. A tick takes 0 (clear), 1 (ticked) or 2 (greyed);
// any other value leaves it as it was.
bool Lee(const QString& fichero, const QList<Elemento>& elementos);
// The lines the file gets from the elements.
QStringList Lineas(const QList<Elemento>& elementos);
// Writes the file whole (a failed write keeps the old file); when it could
// not be written, says so in a message and returns false. The print goes on
// either way.
bool Graba(const QString& fichero, const QList<Elemento>& elementos);

// The text of a box as one line: its line breaks turned into blanks.
QString Una_Linea(const QString& texto);
// A text without its line breaks (to compare with a placeholder).
QString Sin_Saltos(const QString& texto);

// The description of a vehicle: "MARCA: ", "MODELO: ", "Nº DE BASTIDOR: "
// and "MATRICULA: " lines, each only when its value is not empty (blanks
// count as a value), joined by line breaks.
QString Texto_Vehiculo(const QString& marca, const QString& modelo, const QString& bastidor,
                       const QString& matricula);

// The page's focus colours: pale yellow while the box has the focus, white
// when it leaves, without selecting its text. `alEntrar` runs as the focus
// arrives, `alSalir` as it leaves (both before the colour changes).
void Colorea_Foco(QWidget* caja, std::function<void()> alEntrar = {}, std::function<void()> alSalir = {});
// The boxes of a page, placed in twips: Tahoma bold of `puntos`, text in
// `color` (&HBBGGRR), white background, focus colours on.
QLineEdit* Caja(QWidget* padre, const QString& nombre, int left, int top, int width, int height,
                      const QString& texto, int color = 0, bool centrado = false, double puntos = 9.75);
QPlainTextEdit* Caja_Parrafo(QWidget* padre, const QString& nombre, int left, int top, int width,
                                   int height, const QString& texto, int color = 0);
// Paragraph heights: the box's frame and margins; a box resized to show
// `lineas` whole lines; the lines its text wraps to at the box's width; the
// box as high as its text (at least `minimo` lines).
int Borde_Parrafo(const QPlainTextEdit* caja);
void Alto_Lineas(QPlainTextEdit* caja, int lineas);
int Lineas_Texto(const QPlainTextEdit* caja);
void Alto_Texto(QPlainTextEdit* caja, int minimo = 1);
// Laying a page out down its rows: the controls of a row moved to `y`
// (their left kept, each centred on the row's height); returns where the next row starts, `hueco` pixels
// below the row's highest control.
int Fila(int y, std::initializer_list<QWidget*> controles, int hueco = 4);
// The page's two looks: data to fill in are framed boxes; the page's own
// paragraphs read as printed text, without a frame.
void Como_Dato(QWidget* caja);
void Como_Texto(QPlainTextEdit* caja);
// A small picture button that opens the date picker on the box and writes
// the chosen date back.
QWidget* Boton_Fecha(QWidget* padre, const QString& nombre, int left, int top, QLineEdit* fecha);
// The white of the page behind the boxes.
void Pagina_Blanca(QWidget* superficie);
// Gives the focus to the first box of the page still to fill, in the order
// the Tab key walks it: the first data box (no fixed text) that is empty or
// still shows `aviso`; else the first data box.
void Foco_Primera_A_Rellenar(QWidget* pagina, const QString& aviso);
// Text and back colours of a box (&HBBGGRR).
void Color_Texto(QWidget* caja, int bgr);
void Color_Fondo(QWidget* caja, int bgr);

// A copies count typed in a box: its numeric value (decimals dropped when
// `redondea` is false, else to the nearest whole number, halves to the even
// one). Nothing below 1 prints; a count above kMaxCopias is refused with a
// message and prints nothing.
constexpr int kMaxCopias = 99;
int Copias(const QString& texto, bool redondea);

// An amount as a page prints it: read as every amount box reads it
// (Basico::Lee_Importe), written with the decimals of currency 1's totals,
// points between thousands, a decimal comma and currency 1's symbol
// ("16950" gives "16.950,00 €"). A blank text stays blank; a text that is no
// amount is printed as typed, with the symbol after it.
QString Importe(const QString& texto);

// ---- The printout (on print::Printer()) ----

// Scale in centimetres, Courier New; position at the top of the page.
void Empieza();
void Fuente(double puntos, bool negrita);
// `n` lines of blanks in the current font.
void Blancas(int n = 1);
// Five blanks, then the text.
void Sangrado(const QString& texto);
// Centred on the printable width.
void Centrado(const QString& texto);
// A justified paragraph one five-blank margin in from each side. Without
// `conSaltos` the line breaks of the text are blanks; with it each break
// starts a new line.
void Parrafo(const QString& texto, bool conSaltos = false);
// Ends the print job and puts the scale back to twips.
void Termina();
// The width of five blanks in the current font.
double Margen();

// The frame the loan documents and the certificate print in. The head: the
// page begun, the title centred in large bold three lines down, then the
// body font (12 points).
void Cabecera_Documento(const QString& titulo);
// The place-and-date line: the three fixed texts and the date, one blank
// apart, indented.
QString Lugar_Fecha(const QString& en, const QString& ciudad, const QString& a, const QString& fecha);
// The rest of the page after the opening paragraph: the heading centred in
// bold, the introduction, the vehicle in bold with its own line breaks, the
// paragraphs that follow (a blank line between each), and the signature
// three lines down; the job ends.
void Cuerpo_Documento(const QString& encabezado, const QString& introduccion, const QString& vehiculo,
                      const QStringList& parrafos, const QString& firma);

}  // namespace textos_fijos
