#pragma once
// Schema steps of the article tables (Ventas.mdb) and of the serial number
// of document lines (yearly databases). Each runs any number of times: a
// table or column that exists changes nothing.

namespace db { class Database; }

namespace esquema {

// The subfamilies table and the article's subfamily.
void Actualiza_Subfamilias();
// The other suppliers of an article (OtrosPC).
void Actualiza_Otros_Proveedores();
// Whether an article asks for its serial number; with Con_Anos the line
// tables of every yearly database get the serial number too.
void Actualiza_NSerie(bool Con_Anos = true);
void NSerie_Ano(db::Database& base);

}  // namespace esquema
