#pragma once
// The submenus of the modern bar: the tiles that open a submenu instead of a
// window (29, 30, 40 ...), the nested submenus (1010, 1016 ...) and the
// codes 1001 to 1102 of their items. One table gives each item code its
// profile position and its action; an item whose window is not part of the
// program yet has no action and is shown disabled, and becomes live when its
// action is filled in.

#include <QList>
#include <QString>

namespace mdDiseno {

// One item of a submenu: the text of its band and the code it hands back.
struct Opcion_Menu {
    QString Texto;
    int Codigo = 0;
};

// The one list of the items of the submenu about to be shown, 1-based
// (element 0 unused), with its count.
extern QList<Opcion_Menu> Opciones_Menu;
extern int Num_Opciones_Menu;

// Empties the list and forgets the last choice of the popup.
void Borra_Opciones();
// Adds an item at the end of the list.
void Anade_Opcion(const QString& texto, int codigo);
// Shows the popup with the list and returns the code chosen (-1 for none).
int Elige_Opcion();

// True for a code that opens a submenu (a tile or a submenu item).
bool Es_Submenu(int codigo);
// True for a code of a submenu item that acts (1001 to 1102).
bool Es_Codigo_Submenu(int codigo);

// ---- Used by the dispatcher (Ejecuta_Opcion and its kin) ----

// The profile position of a submenu or item code (0 when none).
int Posicion_Submenu(int codigo);
// A submenu is available when one of its items is; an item when its action is.
bool Submenu_Disponible(int codigo);
// Runs the code (no permission test: the dispatcher makes it).
void Ejecuta_Submenu(int codigo);

}  // namespace mdDiseno
