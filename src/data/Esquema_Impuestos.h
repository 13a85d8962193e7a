#pragma once
// Schema steps of the taxes: several rates (Nombres_Imp and Tasas_Imp,
// seeded from the default tax when created now, and the default rate on
// every article and labour type without one), and the rate column of the
// document lines of the yearly databases. Each runs any number of times and
// leaves the error state as it found it.

namespace db { class Database; }

namespace esquema {

void Actualiza_Varios_Ivas();
// The line rate in every yearly database, with the default rate as loaded.
void Actualiza_Documentos_Varios_Ivas();
// The same on one yearly file, loading the defaults when a column is added.
void Documentos_Varios_Ivas_Ano(db::Database& base);

}  // namespace esquema
