#pragma once
// The databases of the data folder as files: the start-up check with the
// two rolling safety copies of each, the offer to restore a damaged one from
// them, and the compaction of every database.

#include <QString>

namespace bases {

// Start-up check of every "*.mdb" of the data folder: a sound file gets its
// two rolling copies (name with "mdb" -> "001", the older "002"); a damaged
// one is offered for restoring from the newest sound copy; one that another
// workstation holds busy is left alone.
void Comprueba_Bases();
void Rota_Copias_Base(const QString& nombre);
// True when the file (bare name in the data folder) opens cleanly and passes
// the quick check; for the master database its articles are read too.
bool Prueba_Base(const QString& nombre);
// Compacts every database of the data folder and reports which, if any,
// could not be compacted.
void Compacta_Bases();

// From now on a read that meets a damaged database tells the user which
// file it is, once per file, in a message shown once the step under way
// has ended; the next start then checks that file and offers its copy.
void Vigila_Bases_Deterioradas();
// The text of that message for the file (bare name).
QString Aviso_Base_Deteriorada(const QString& nombre);

}  // namespace bases
