#pragma once
// Long texts on the printer: word-wrapped to a width, plain or justified,
// and the count of lines a text will take; short texts cut or filled with
// spaces to a printed width; printer fonts held in a Fuente record and
// chosen by the user in the font window.
//
// Widths and positions are in the printer's current scale (twips at every
// call site) and every routine measures with the font the caller set.

#include <QList>
#include <QString>

#include <functional>

class QComboBox;

namespace Basico {

// One font.
struct Fuente {
    QString Nombre;          // face name
    bool Negrita = false;
    bool Cursiva = false;
    bool Subrayada = false;
    double Tamano = 0;       // points
    QString Color;           // colour of a printed element, as text
    bool operator==(const Fuente&) const = default;
};

// The font being chosen while the font window is open; its controls write
// every change here, and the chooser hands it back when accepted.
inline Fuente Fuente_Elegida;
// Fonts of the 13 printed elements of a graphic ticket, positions 1 to 13.
inline QList<Fuente> Fuentes_Ticket = QList<Fuente>(14);

// How wide a text prints: the printer's TextWidth, or the metrics of the
// font a table was measured in.
using Medida = std::function<double(const QString&)>;

// Every long text breaks into lines by one rule (Parte_En_Lineas): a line
// takes words while it is not wider than the width, so the printers and the
// counter below always agree.

// Prints the text word-wrapped to `ancho`, every line from x. A line feed
// starts a new line; CR is ignored. `lineas` gets the number of lines
// printed (an empty text prints one empty line).
void Imprime_Memo(const QString& texto, double ancho, double x, int& lineas);
// As Imprime_Memo, but the lines ended by the width are spread to the width.
void Imprime_Memo_Justificado(const QString& texto, double ancho, double x, int& lineas);
// As above for a box of `maximo` lines (any number when 0): the lines past
// them are left out, and a word wider than the width is broken where it
// reaches it rather than standing out of the box.
void Imprime_Memo_Justificado(const QString& texto, double ancho, double x, int& lineas, int maximo);
// Prints one line (words separated by blanks, ending with a blank) from the
// current X, its gaps widened from the left until it reaches the width;
// a line that would need gaps of more than three blanks prints unspread.
void Imprime_Linea_Justificada(const QString& linea, double ancho);
// The number of lines the text needs at the width; prints nothing but sets
// the current X to x. The lines the printers above use.
int Cuenta_Lineas_Memo(const QString& texto, double ancho, double x);
// The longest start of the text that the printers above print in `lineas`
// lines of `ancho`, ending after a whole word where it can (the whole text
// when it fits; empty for no lines).
QString Inicio_En_Lineas(const QString& texto, double ancho, int lineas);

// ---- Fitting a printed text into its room ----------------------------
// Every printout fits its texts the same way: the text in the current font
// when it fits; else the font smaller, by half a point, down to 7 points;
// at the smallest a number that still does not fit prints as "###" (a number
// is never printed cut, it would read as another number) and any other text
// is cut at its room. Tables that can, widen the column, wrap the row or
// turn the page before they come to that.
constexpr double kLetraMinima = 7;                       // points
inline const QString kSinSitio = QStringLiteral("###");  // a number with no room

// True when the text reads as a number on paper: an optional sign, digits
// with "." or "," separators, an optional exponent, and maybe a currency
// symbol or "%" before or after it.
bool Es_Cifra(const QString& texto);

// Makes the printer's font smaller, by half a point from its size down to
// `minimo`, until `cabe()` holds (it measures in the printer's current
// font). Returns whether it holds at the size left on the printer; the
// caller puts the size back when it is done.
bool Reduce_Hasta_Que_Quepa(const std::function<bool()>& cabe, double minimo = kLetraMinima);

// The one-line text as it is to be printed inside `ancho`, the printer's
// font left at the size chosen (see above): the whole text, or at the
// smallest size a text cut at `ancho`, or kSinSitio for a number.
QString Ajusta_A_Ancho(const QString& texto, double ancho, double minimo = kLetraMinima);
// The same at the size the font has: the whole text when it fits, else
// kSinSitio for a number and the text cut at `ancho` for any other.
QString Ajusta_Sin_Reducir(const QString& texto, double ancho, const Medida& mide);

// The text broken into lines no wider than `ancho` in the printer's current
// font, at blanks and line feeds (CR is dropped); a single word wider than
// `ancho` stands on a line of its own as it is, or with `partirPalabras` is
// broken where it reaches the width. A paragraph that fits stands as it was
// typed, its blanks kept; blanks and line feeds after the last word make no
// line.
QStringList Parte_En_Lineas(const QString& texto, double ancho, bool partirPalabras = false);
// The same, measured by `mide`.
QStringList Parte_En_Lineas(const QString& texto, double ancho, const Medida& mide, bool partirPalabras);

// Prints one line from the current position inside `ancho` as Ajusta_A_Ancho
// fits it. The font is put back and the next line stands where it would
// after a line in the current font.
void Imprime_Ajustado(const QString& texto, double ancho);

// Cuts characters off the end until the text is not wider than `ancho`;
// the argument holds the result too.
QString Recorta_Texto(QString& texto, double ancho);
QString Recorta_Texto(QString& texto, double ancho, const Medida& mide);
// Cuts a text that is too wide; fills a narrower one with spaces, before it
// (izquierda != 0, right-aligned) or after it, until it reaches the width.
QString Ajusta_Texto(QString& texto, double ancho, int izquierda);

// Sets the printer's bold, italic, face, size and underline.
void Fija_Fuente_Impresora(const Fuente& fuente);
// Selects the entry whose text equals the face name exactly (case counts);
// with several the last stays selected, with none nothing changes.
void Selecciona_Fuente(QComboBox* lista, const Fuente& fuente);
// Adds one enumerated face name at the end of the list; returns 1 so that
// the enumeration goes on.
int Agrega_Fuente_Enumerada(QComboBox* lista, const QString& nombre);

}  // namespace Basico
