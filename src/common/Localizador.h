#pragma once
// What every locator window shares, configured by each: the search boxes
// with their captions and Enter moving through them, the buttons, the
// striped result grid with its first row chosen, the conditions of the
// search, the hand-off of the chosen value to the window that asked for it,
// the export of the list, and the keys (Enter searches, F6 accepts, Esc
// closes).

#include "platform/ui/Form.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class Grid; }

// The WHERE of a search, its values always bound.
class Condiciones_Busqueda {
public:
    // The column holds the text anywhere ("Like *text*"); nothing when empty.
    void Contiene(const QString& columna, const QString& texto);
    // The column begins with the text ("Like text*"); nothing when empty.
    void Empieza_Por(const QString& columna, const QString& texto);
    // The column equals the text; nothing when empty.
    void Igual(const QString& columna, const QString& texto);
    // Any of the telephone columns equals the text; nothing when empty.
    void Telefono(const QString& texto, const QStringList& columnas = {QStringLiteral("Tfno1"), QStringLiteral("Tfno2"),
                                                                      QStringLiteral("Movil"), QStringLiteral("Fax")});
    // A condition of the caller's own, with its values.
    void Agrega(const QString& condicion, const QVariantList& valores = {});

    // " Where a And b", or nothing without conditions.
    QString Where() const;
    const QVariantList& Valores() const { return valores_; }
    bool Vacias() const { return condiciones_.isEmpty(); }

    // The order column when it is one of the allowed ones, otherwise the
    // first of them: an opener's order never reaches the statement as text
    // of its own.
    static QString Orden_Valido(const QString& orden, const QStringList& permitidos);

private:
    QStringList condiciones_;
    QVariantList valores_;
};

class Localizador : public ui::Form {
public:
    Localizador(const QString& name, bool mdiChild) : ui::Form(name, mdiChild) {}

    // Runs the search with the filters and refills the grid.
    virtual void Localizar() = 0;

protected:
    // ---- building (inside Build)
    // Caption, the bold caption font and the focus highlight of the boxes.
    void Empieza(QWidget* top, const QString& caption);
    const QFont& Letra() const { return letra_; }
    // The plain font of the boxes and grids that show data (Verdana 9.75).
    static QFont Letra_Datos();
    // The window's background colour (a VB colour value).
    void Pinta_Fondo(int color);
    // Buttons made after this take no focus: the keys stay on the boxes.
    void Botones_Sin_Foco() { botonesSinFoco_ = true; }
    QWidget* Superficie() const { return top_; }
    // The filter that highlights a box while it has the focus.
    QObject* Resalte() const { return resalte_; }
    QLabel* Rotulo(const QString& texto, QWidget* casilla, int left, int top, int width, int height = 360);
    QComboBox* Combo_Filtro(const QString& nombre, int left, int top, int width, int height = 360,
                            bool resalta = true);
    QLineEdit* Casilla_Filtro(const QString& nombre, int left, int top, int width, int height = 360,
                              bool resalta = true);
    QPushButton* Boton(const QString& nombre, const QString& texto, int left, int top, QWidget* padre = nullptr,
                       int width = 1590, int height = 510);
    // The grid selects whole rows unless `porFilas` is false.
    ui::Grid* Crea_Grid(int left, int top, int width, int height, bool porFilas = true);
    // The boxes in the order Enter walks them (and the tab order, with the
    // widgets of `resto` after them).
    void Cadena(const QList<QWidget*>& casillas, const QList<QWidget*>& resto = {});
    // Column widths and headings of row 0, with one fixed row and column.
    void Columnas(const QList<int>& anchos, const QStringList& titulos);

    // ---- the grid
    // The columns the first row's selection runs between.
    void Seleccion(int desde, int hasta) { colDesde_ = desde; colHasta_ = hasta; }
    void Selecciona_Primera();
    // Fills columns 1.. of the grid with the query on Ventas.mdb, striped,
    // and selects the first row; false (the grid as it was) when it fails.
    bool Llena(const QString& sql, const QVariantList& params, int columnas);
    // After the search button: one empty row when nothing was found, and the
    // focus back to the first box.
    void Tras_Busqueda();
    // The text of the current row in a column; empty without a row.
    QString Texto_Fila(int col) const;
    // Button-driven search: waiting cursor, Localizar, Tras_Busqueda.
    void Busca();

    // ---- hand-off
    // The value goes into the box (combo or text box) of the open window of
    // that name; true when one was there. With `activar` the window comes
    // forward and the box takes the focus.
    static QWidget* Entrega_A(const QString& ventana, const QString& caja, const QString& valor, bool activar);

    // ---- export
    void Exporta();

    // ---- keys: Enter walks the boxes; on the last one it runs
    // Enter_En_Ultima on the press; every Enter runs Enter_Suelta on its
    // release. F6 runs Aceptar when the locator takes F6; Esc closes.
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;
    virtual void Enter_En_Ultima();
    virtual void Enter_Suelta() { Busca(); }
    virtual void Aceptar() {}
    void Acepta_Con_F6(bool si) { f6_ = si; }

    ui::Grid* grid_ = nullptr;

private:
    QWidget* top_ = nullptr;
    QObject* resalte_ = nullptr;
    QFont letra_;
    QList<QWidget*> cadena_;
    int colDesde_ = 1;
    int colHasta_ = 5;
    bool f6_ = true;
    bool botonesSinFoco_ = false;
};
