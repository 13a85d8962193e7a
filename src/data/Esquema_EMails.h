#pragma once
// The e-mail queue EMails.mdb: its table as the composer creates it, and the
// steps that the file records in its own header (data/PuestaAlDia.h), so a
// queue made by an earlier version catches up wherever it is opened.
//
// Besides the columns of the queue, each message keeps what its last try
// with the server gave: `Intentos` (how many times the sender tried it),
// `Motivo` (the reason it did not go, empty once sent), `FIntento` (the last
// try, "yyyymmddhhmm") and `Retenido` (True when the server refused it for
// good: the sender leaves it until the user sends it again).

#include <QString>

namespace db { class Database; }

namespace esquema {

// The statement that creates the table.
QString Creacion_EMails();
// Steps on the queue's file.
void Estado_Envio_EMails(db::Database& base);
void Indices_EMails(db::Database& base);

}  // namespace esquema
