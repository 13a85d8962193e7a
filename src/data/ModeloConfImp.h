#pragma once
// The template of page layouts, ModeloConfImp.ini in the data folder, that
// the installation supplies: every layout of a kind that has none yet is
// made from it. A complete seven-section layout for an A4 page whose blocks
// do not overlap; the printed document name is left empty (each kind's
// layout gets its own when it is made).

#include <QString>
#include <QStringList>

namespace ModeloConfImp {

// The template's lines, section headers included.
QStringList Lineas();
// Writes the template into the data folder when it is missing (whole, under
// a temporary name renamed into place). True when the file is there
// afterwards.
bool Escribe_Si_Falta();

}  // namespace ModeloConfImp
