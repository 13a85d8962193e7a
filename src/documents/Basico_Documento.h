#pragma once
// Module state of the document on screen that the editor shares with its
// dialogs: the labour lines and the names of the technicians.

#include <QList>
#include <QString>

namespace Basico {

// One labour line of the open document.
struct Linea_Obra {
    QString Nombre;
    QString Tecnico;
    double Horas = 0;
    double Precio = 0;
    double Dto = 0;
    double Total = 0;
    QString Tasa;   // the rate as text with "." (it reads back unchanged)
};
// Elements 1..Num_Lineas_Obra (element 0 unused).
inline QList<Linea_Obra> Lineas_Obra{Linea_Obra{}};
inline long Num_Lineas_Obra = 0;

// Every technician's name in name order, 1-based; refilled at each load of
// the document window.
inline QList<QString> Nombres_Tecnicos{QString()};
inline long Num_Tecnicos = 0;

inline void Vacia_Lineas_Obra() {
    Lineas_Obra = {Linea_Obra{}};
    Num_Lineas_Obra = 0;
}

}  // namespace Basico
