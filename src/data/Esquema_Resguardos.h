#pragma once
// Schema step of the drop-off receipt of a repair order: Conf_Resguardos
// with its 26 default lines, stored only when the table is created now (an
// existing table keeps its rows). Runs any number of times.

#include <QList>
#include <QString>

namespace esquema {

struct Linea_Resguardo {
    QString datos;
    QString resenas;
    QString resguardos;
};

// True when the table was created now; then `creadas` gets its lines.
bool Actualiza_Resguardos(QList<Linea_Resguardo>* creadas = nullptr);

}  // namespace esquema
