#pragma once
// Lookup indexes of the yearly files that the document search needs beyond
// those every yearly file gets at creation: a yearly step of its own, so the
// files of earlier versions catch up through their recorded step count.

namespace db { class Database; }

namespace Basico {

// The supplier's own number of a document (CProv) on the eight document
// headers: the document locator looks a typed number up as the document's
// number or as that one. Creates only the missing indexes; a table or column
// the file lacks is skipped.
void Indices_Numero_Proveedor_Ano(db::Database& base);

// The description (Concepto) of the article lines of the eight kinds: the
// price history and the stock movements of an article find its lines by it.
void Indices_Concepto_Lineas_Ano(db::Database& base);

}  // namespace Basico
