#pragma once
// The client settings of Conf_Gral.ini (section 2) that the client record
// reads: read afresh at every call, the defaults when the file is missing.

#include <QString>

namespace db { class Database; }

namespace clientes_conf {

// Client codes are asked for (setting 2, 2 reads 1).
bool Usa_Codigo_Cliente();
// Mask of automatic client codes: as many "0" as the digits setting (2, 4)
// when the format (2, 3) is "Autonumérico"; "" for codes typed freely.
QString Tipo_Codigo_Cliente();
// Two clients may share a name (setting 2, 1 is "0").
bool boRepite_Clientes();

// The greatest leading numeric value of the client codes on an open
// Ventas.mdb (0 when none, negative or unreadable), before rounding.
double Max_Codigo_En(db::Database& base);

}  // namespace clientes_conf
