#pragma once
// The schema upgrade of the data folder: the ladder of numbered steps on the
// master and vehicle databases, and the steps themselves. Opens no window
// besides the messages that name a file it could not upgrade.

namespace db { class Database; }

namespace actualizacion {

// Brings every database of the data folder to the current schema: reads
// the stored version and runs the steps on Ventas.mdb and Aparatos.mdb
// still due, then brings every yearly database that is behind up to date
// (data/PuestaAlDia.h). A yearly file that is damaged is named once and
// passed over; one that another workstation holds is passed over and
// caught up at a later start. Shows the hourglass; a second call while a
// pass runs returns at once.
void Actualiza_Mod();
// The schema version stored in Ventas.mdb (table Actualizacion), 0 when none.
int Lee_Version_Actualizacion();
// Stores the version (creating the table or its row when missing);
// false when Ventas.mdb could not be written.
bool Graba_Version_Actualizacion(int iVersion);
// Runs the steps due for `iVersion`, storing the version after each;
// on return `iVersion` holds the version reached. A step that met a
// locked or unreadable master or vehicle database is not counted: the
// pass stops there and names the file. The yearly databases are not
// touched here: each records its own steps and catches up apart.
void Aplica_Actualizaciones(int& iVersion);
// The version that a pass with nothing left to do finds stored.
int Version_Actual();

// Steps on the yearly databases: each walks its own range of years. The
// work on one file is the function of the same name ending in _Ano,
// which the yearly catch-up runs on any file that lacks it.
void Amplia_Texto_Mano_Obra();
void Introduce_Forma_Pago_Recibos();
void Introduce_Tipo_Vencimientos();
void Corrige_Signo_Vencimientos();
void Crea_Tablas_Pedidos();
void Introduce_Documento_Proveedor();
void Introduce_Tecnico_Mano_Obra();
void Crea_Tabla_Certificados();
void Introduce_Franquicia();
void Introduce_Fecha_Entrega();
void Amplia_Texto_Averia_Reparaciones();
void Bancos_Y_Compras_Ano(db::Database& base);
void Amplia_Texto_Mano_Obra_Ano(db::Database& base);
void Cuentas_Bancarias_Ano(db::Database& base);
void Forma_Pago_Recibos_Ano(db::Database& base);
void Tipo_Vencimientos_Ano(db::Database& base);
void Corrige_Signo_Vencimientos_Ano(db::Database& base);
void Tablas_Pedidos_Ano(db::Database& base);
void Documento_Proveedor_Ano(db::Database& base);
bool Tecnico_Mano_Obra_Ano(db::Database& base);
void Certificados_Ano(db::Database& base);
void Series_Ano(db::Database& base);
void Franquicia_Ano(db::Database& base);
void Fecha_Entrega_Ano(db::Database& base);
void Averia_Reparaciones_Ano(db::Database& base);

// Steps on the master and vehicle databases; with Con_Anos (as the
// steps are named) the three that also walk the years do so, the
// upgrade pass calls them without.
void Introduce_Bancos_Y_Compras(bool Con_Anos = true);
void Introduce_Cuentas_Bancarias(bool Con_Anos = true);
void Introduce_Revisiones();
void Introduce_Perfiles_Vendedores();
void Introduce_Codigos_Aparatos();
void Introduce_Codigo_Proveedor_Clientes();
void Introduce_Series(bool Con_Anos = true);
void Crea_Tabla_Fotografias();
void Introduce_Recargo_Equivalencia();

}  // namespace actualizacion
