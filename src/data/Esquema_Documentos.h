#pragma once
// Schema steps of the documents of the yearly databases, each on one file
// (the yearly catch-up runs them) or, where named so, on every yearly file.

namespace db { class Database; }

namespace esquema {

// The order column of the line tables, 1 on the lines stored; a table that
// has it is left alone. False when a table could not be changed.
bool Ordenes_Lineas_Ano(db::Database& base);
// The same on every yearly file, each in one transaction; false when a file
// could not be opened or changed.
bool Actualiza_Ordenes_Lineas();
// The series of due dates and collections ('' on the rows stored).
void Serie_Vencimientos_Ano(db::Database& base);
// Insurer, policy, claim reference and invoicing to the insurer on the
// headers of every kind of document.
void Aseguradoras_Ano(db::Database& base);
// The e-mail of the headers of every kind of document.
void EMail_Documentos_Ano(db::Database& base);
// The day ("yyyymmdd") whose cash holds a document's payment at once when it
// is passed on: on a delivery note or ticket passed on to an invoice, its
// own day (its cash stays there); on the invoice made from it, that day
// (the invoice counts no new cash). On the headers of every kind.
void Cobro_Documentos_Ano(db::Database& base);

}  // namespace esquema
