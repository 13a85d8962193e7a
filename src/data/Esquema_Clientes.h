#pragma once
// Schema step of the client tables: the kinds of client (seeded with
// "Aseguradora" when the table is created now), the client's kind and the
// name invoiced instead; with Con_Anos the document headers of every yearly
// database get the invoiced name too.

namespace db { class Database; }

namespace esquema {

void Actualiza_Tipos_Clientes_Y_FacturarA(bool Con_Anos = true);
void FacturarA_Ano(db::Database& base);

}  // namespace esquema
