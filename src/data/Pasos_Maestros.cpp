// Upgrade steps on the master database Ventas.mdb and
// the vehicle database Aparatos.mdb (three of them also walk the yearly
// databases). A failing statement is skipped; adding a column or creating a
// table that exists changes nothing, so every step may run again. A table
// is seeded only by the run that creates it, and its creation and seed rows
// are kept together: when a seed row cannot be written the creation is
// undone too, so the next run creates and seeds it again.

#include "data/Actualizacion.h"

#include "common/Basico.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"

using upgrade::Run;

namespace {

// Runs `first` (a CREATE TABLE or an ADD COLUMN) and, only when it worked,
// `then`, all in one transaction that is undone when any of them fails.
void WhenCreated(db::Database& base, const QString& first, const QStringList& then) {
    // The result is not returned: callers go on in the same way whether the table was created, was
    // already there or could not be made. Nothing is done on a database that is not open.
    if (!base.IsOpen()) return;
    db::Err::Clear();
    // The transaction has to begin before the first statement; otherwise a failing seed row could
    // not take the new table away with it.
    const bool inTransaction = base.BeginTrans();
    if (!inTransaction) {
        // Without the write lock nothing here can be written.
        upgrade::NoteFailure(base);
        return;
    }
    db::Err::Clear();
    const bool created = Run(base, first);
    // Starts from the result of `first`. When the table already exists, that is false, the seed
    // statements are skipped and the rollback has nothing to undo. After a failing seed the
    // remaining ones are skipped too.
    bool ok = created;
    for (const QString& sql : then)
        if (ok) ok = Run(base, sql);
    if (created && ok) {
        // When the commit fails, table and seed rows are both undone and the file is noted by its
        // path, so a later run starts from the same point.
        if (!base.CommitTrans()) {
            base.Rollback();
            upgrade::Note(base.Path(),
                          QStringLiteral("está bloqueado por otro puesto o no admite cambios"));
        }
    } else {
        base.Rollback();
    }
}

// The first column of a query as a count; -1 when it cannot be read.
long long CountOf(db::Database& base, const QString& sql, const QVariantList& params = {}) {
    // Callers must tell -1 from 0: only a true 0 means that the row is missing and may be added.
    if (!base.IsOpen()) return -1;
    const QVariant n = base.Scalar(sql, params);
    return n.isValid() && !n.isNull() ? n.toLongLong() : -1;
}

// Runs one statement per column, so a column that already exists does not keep the later ones from
// being added. An entry is the name with its type: "Banco VARCHAR(50)" for FPago gives ALTER TABLE
// FPago ADD COLUMN Banco VARCHAR(50). Names cannot be bound as parameters and are joined into the
// SQL as they are, so pass only fixed texts, as the calls here do.
void AddColumns(db::Database& base, const QString& table, const QStringList& columns) {
    for (const QString& column : columns)
        Run(base, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column);
}

// Adds the counter of `key` with 0 when there is no row for it. Where the
// counters are kept per series the row belongs to the default series.
void AddCounterWhenMissing(db::Database& base, const QString& key) {
    // Leaves both when a row exists and when the count is -1, so a table that cannot be read never
    // gets a second counter.
    if (CountOf(base, QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE Nombre_Form = ?"), {key}) != 0)
        return;
    // Contadores has no Serie column until Introduce_Series has run, and naming it before then
    // would make the insert fail. Once it exists the row needs '' and not Null, because the lookup
    // in Numeracion.cpp asks for Serie = ? and Null equals nothing.
    if (base.FieldExists(QStringLiteral("Contadores"), QStringLiteral("Serie")))
        Run(base, QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES (?, 0, '')"), {key});
    else
        Run(base, QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador) VALUES (?, 0)"), {key});
}

}  // namespace

// Brings one yearly file to the state with banks and purchase orders. Tables are created with
// their full set of columns, and columns are also added one by one to tables that may be older;
// whichever part is already done fails without effect. Later yearly steps build on these tables.
void actualizacion::Bancos_Y_Compras_Ano(db::Database& base) {
    Run(base, QStringLiteral("CREATE TABLE Movimientos (ID LONG, Numero LONG, Fecha VARCHAR(8), "
                             "Concepto VARCHAR(255), Cantidad SINGLE, Entrada INT, Banco VARCHAR(50))"));
    // A Movimientos table from before the banks makes the CREATE above fail and gets its Banco
    // column here. On a table just created this statement is the one that fails.
    AddColumns(base, QStringLiteral("Movimientos"), {QStringLiteral("Banco VARCHAR(50)")});
    Run(base, QStringLiteral("CREATE TABLE Saldo (Fecha VARCHAR(8), Saldo SINGLE, Banco VARCHAR(50))"));
    AddColumns(base, QStringLiteral("GralAlb"),
               {QStringLiteral("CodCli VARCHAR(50)"), QStringLiteral("Motor VARCHAR(50)"),
                QStringLiteral("Chasis VARCHAR(50)"), QStringLiteral("CProv VARCHAR(50)"),
                QStringLiteral("Tecnico VARCHAR(100)")});
    for (const char* table : {"GralPres", "GralFact", "GralReps"})
        AddColumns(base, QLatin1String(table),
                   {QStringLiteral("Motor VARCHAR(50)"), QStringLiteral("Chasis VARCHAR(50)"),
                    QStringLiteral("CodCli VARCHAR(50)"), QStringLiteral("CProv VARCHAR(50)"),
                    QStringLiteral("Tecnico VARCHAR(100)")});
    // GralACompra is not in the list because it is created below with Estado among its columns.
    for (const char* table : {"GralPres", "GralReps", "GralAlb", "GralFact", "GralCompras"})
        AddColumns(base, QLatin1String(table), {QStringLiteral("Estado VARCHAR(50)")});
    // Vencimientos and Cobros are made without Nombre_Form. Tipo_Vencimientos_Ano adds it and
    // fills it from Corrector, so it has to run after this step.
    Run(base, QStringLiteral("CREATE TABLE Vencimientos(ID LONG, Corrector INT, Fecha VARCHAR(8), Importe SINGLE)"));
    Run(base, QStringLiteral("CREATE TABLE Cobros(ID LONG, Corrector INT, Fecha VARCHAR(8), Banco VARCHAR(50), "
                             "Importe SINGLE)"));
    // CCC has 20 characters here. Cuentas_Bancarias_Ano asks for 50 but only adds the column where
    // it is missing, so a table created here keeps the 20.
    Run(base, QStringLiteral(
        "Create Table GralACompra(Numero Long, Fecha Date, CodCli VarChar(50), Cliente VarChar(100), "
        "TotalMon1 Single, TotalMon2 Single, Iva Single, RecEq Single, Importe Single, Pago Memo, "
        "Observaciones Memo, Envio VarChar(15), Retencion Single, Tipo VarChar(50), Marca VarChar(50), "
        "Modelo VarChar(50), NSerie VarChar(50), Averia Memo, Reparacion Memo, DNI VarChar(50), "
        "Calle VarChar(150), Población VarChar(50), Provincia VarChar(50), CPostal VarChar(50), "
        "Tfno VarChar(30), Motor VarChar(50), Chasis VarChar(50), Tecnico VARCHAR(100), "
        "CProv VARCHAR(50), Estado VARCHAR(50), CCC VARCHAR(20))"));
    Run(base, QStringLiteral(
        "Create Table DetACompra(Numero Long, CBarras VarChar(50), Concepto Memo, Cantidad VarChar(15), "
        "PVPMon1 VarChar(15), PVPMon2 VarChar(15), Dto VarChar(10), TotalMon1 VarChar(15), "
        "TotalMon2 VarChar(15))"));
    // Nombre starts with 50 characters; Amplia_Texto_Mano_Obra_Ano has this table in its list and
    // rebuilds the column as Memo.
    Run(base, QStringLiteral(
        "Create Table ObraACompra(Numero Long, Nombre VarChar(50), Horas Single, Precio Single, "
        "Dto Single, Total Single)"));
}

// Works on Ventas.mdb first, then on the yearly files, then on Aparatos.mdb. With Con_Anos false
// only the two master files are touched, and the yearly work is left to whoever runs
// Bancos_Y_Compras_Ano file by file.
void actualizacion::Introduce_Bancos_Y_Compras(bool Con_Anos) {
    {
        db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
        // ACompra is not a key that PorClave accepts, so its counter is found by key and series,
        // and the row added here serves the default series.
        AddCounterWhenMissing(ventas, QStringLiteral("ACompra"));
        AddColumns(ventas, QStringLiteral("Arts"),
                   {QStringLiteral("e_maximas SINGLE"), QStringLiteral("ubicacion VARCHAR(100)")});
        Run(ventas, QStringLiteral("CREATE TABLE Ubicacion (Nombre VARCHAR(100))"));
        Run(ventas, QStringLiteral("CREATE TABLE Estado (nombre VARCHAR(50))"));
        Run(ventas, QStringLiteral("CREATE TABLE MarcaV (Nombre VARCHAR(100))"));
        // The bank 'Caja' is the one that the 'Efectivo' payment method below refers to by name.
        // It is written only along with the new table, so a user who deletes it does not get it
        // back on the next run.
        WhenCreated(ventas, QStringLiteral("CREATE TABLE Bancos (Nombre VARCHAR(50))"),
                    {QStringLiteral("INSERT INTO Bancos (Nombre) VALUES ('Caja')")});
        // FPago is created with the name alone and gets its other columns from the next statement,
        // so new and old tables end up alike.
        Run(ventas, QStringLiteral("CREATE TABLE FPago(Nombre VARCHAR(50))"));
        AddColumns(ventas, QStringLiteral("FPago"),
                   {QStringLiteral("Banco VARCHAR(50)"), QStringLiteral("Comision SINGLE")});
        // Needs the Banco column, so it comes after AddColumns; while the column is missing the
        // count is not 0 and nothing is inserted. An old 'Efectivo' without a bank does not count:
        // the new row is added beside it, and the DELETE below then removes the old one.
        if (CountOf(ventas, QStringLiteral("SELECT COUNT(*) FROM FPago WHERE Nombre='Efectivo' AND Banco='Caja'")) == 0)
            Run(ventas, QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES('Efectivo', 'Caja', 0.00)"));
        // Payment methods from before the bank column are removed; the cash
        // method above stays.
        db::Err::Clear();
        // Checks that table and column are really there before deleting, because the ALTER above
        // may have failed without stopping the step.
        if (ventas.IsOpen() && ventas.TableExists(QStringLiteral("FPago")) &&
            ventas.FieldExists(QStringLiteral("FPago"), QStringLiteral("Banco")))
            Run(ventas, QStringLiteral("DELETE FROM FPago WHERE Banco IS NULL"));
        // Movs is one of the keys that PorClave finds by key alone, so the series stored in its
        // row plays no part in the lookup.
        AddCounterWhenMissing(ventas, QStringLiteral("Movs"));
        ventas.Close();
    }

    // Ventas.mdb was closed at the end of the block above, so it is not held open while the years
    // are walked.
    if (Con_Anos) upgrade::ForEachYear(1990, upgrade::CurrentYear(), &Bancos_Y_Compras_Ano);

    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    AddColumns(aparatos, QStringLiteral("Aparatos"),
               {QStringLiteral("Motor VARCHAR(50)"), QStringLiteral("Chasis VARCHAR(50)"),
                QStringLiteral("CodCli VARCHAR(50)")});
    aparatos.Close();
    db::Err::Clear();
}

// GralTicket gets no CCC. GralPeds from Tablas_Pedidos_Ano and GralACompra from
// Bancos_Y_Compras_Ano are created with the column, so for them the statement changes nothing.
void actualizacion::Cuentas_Bancarias_Ano(db::Database& base) {
    for (const char* table : {"GralPres", "GralAlb", "GralReps", "GralFact", "GralPeds", "GralACompra", "GralCompras"})
        AddColumns(base, QLatin1String(table), {QStringLiteral("CCC VARCHAR(50)")});
}

void actualizacion::Introduce_Cuentas_Bancarias(bool Con_Anos) {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    // The customer's CCC has 20 characters, while the column that Cuentas_Bancarias_Ano adds to
    // the documents has 50. Code that copies a value from a document back to the customer has to
    // mind the difference.
    AddColumns(ventas, QStringLiteral("Clientes"),
               {QStringLiteral("CCC VARCHAR(20)"), QStringLiteral("Banco VARCHAR(50)")});
    ventas.Close();

    if (Con_Anos) upgrade::ForEachYear(Basico::Devuelve_Primer_Ano(), upgrade::CurrentYear(), &Cuentas_Bancarias_Ano);
    db::Err::Clear();
}

// The two dates are texts of 8 characters and the two distances are numbers. Vehicles already
// stored have Null in all four, which means not filled in and not 0.
void actualizacion::Introduce_Revisiones() {
    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    AddColumns(aparatos, QStringLiteral("Aparatos"),
               {QStringLiteral("LimiteKms SINGLE"), QStringLiteral("LimiteFecha VARCHAR(8)"),
                QStringLiteral("KmsMes SINGLE"), QStringLiteral("Revision VARCHAR(8)")});
    aparatos.Close();
    db::Err::Clear();
}

void actualizacion::Introduce_Perfiles_Vendedores() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    // Perfil and Password are added by separate statements, so a table that already has the first
    // still gets the second.
    Run(ventas, QStringLiteral("ALTER TABLE Vendedores ADD Perfil VARCHAR(30)"));
    // Room for the salted hash that the technicians' passwords are kept as.
    Run(ventas, QStringLiteral("ALTER TABLE Vendedores ADD Password VARCHAR(255)"));
    ventas.Close();
    db::Err::Clear();
}

// The five columns are added one by one, so a run that was cut short is completed by the next one.
// Otros takes 255 characters, the others 50.
void actualizacion::Introduce_Codigos_Aparatos() {
    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    AddColumns(aparatos, QStringLiteral("Aparatos"),
               {QStringLiteral("CodRadio VARCHAR(50)"), QStringLiteral("CodLlave VARCHAR(50)"),
                QStringLiteral("CodInmov VARCHAR(50)"), QStringLiteral("Filtro VARCHAR(50)"),
                QStringLiteral("Otros VARCHAR(255)")});
    aparatos.Close();
    db::Err::Clear();
}

void actualizacion::Introduce_Codigo_Proveedor_Clientes() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    // Customers already stored have Null here until a code is entered.
    Run(ventas, QStringLiteral("ALTER TABLE Clientes ADD COLUMN CodProv VARCHAR(50)"));
    ventas.Close();
    db::Err::Clear();
}

// Can run again on the same file: existing columns stay as they are, and the UPDATE touches only
// rows whose Serie is still Null, so series assigned since then are kept.
void actualizacion::Series_Ano(db::Database& base) {
    db::Err::Clear();
    // Group and kind are joined into the table name, "Gral" and "Fact" giving GralFact, which
    // makes 24 names. A name with no table in the file just fails and the loop goes on.
    for (const char* group : {"Gral", "Det", "Obra"}) {
        for (const char* kind : {"Compras", "Fact", "Pres", "Reps", "Alb", "Ticket", "ACompra", "Peds"}) {
            const QString table = QLatin1String(group) + QLatin1String(kind);
            AddColumns(base, table, {QStringLiteral("Serie VARCHAR(30)")});
            // Documents and lines stored before the series existed belong
            // to the default series.
            Run(base, QStringLiteral("UPDATE %1 SET Serie = '' WHERE Serie IS NULL").arg(table));
        }
    }
    // Color and Dto go only to the eight Gral tables. Dto here is a column of the whole document,
    // apart from the Dto that the line tables have.
    for (const char* column : {"Color VARCHAR(20)", "Dto VARCHAR(20)"})
        for (const char* kind : {"Compras", "Fact", "ACompra", "Alb", "Peds", "Pres", "Reps", "Ticket"})
            AddColumns(base, QStringLiteral("Gral") + QLatin1String(kind), {QLatin1String(column)});
}

// Handles Ventas.mdb, then Aparatos.mdb, then the yearly files when Con_Anos is set. The counters
// get their default series here and the documents get theirs in Series_Ano, both as the empty
// text, so that the two agree.
void actualizacion::Introduce_Series(bool Con_Anos) {
    {
        db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
        // Has to come before Series is created: one of the seed statements there writes
        // Contadores.Serie, and if the column were missing it would fail and the new Series table
        // would be undone with it.
        Run(ventas, QStringLiteral("ALTER TABLE Contadores ADD COLUMN Serie VARCHAR(30)"));
        // The default series has the empty name; every counter belongs to it.
        WhenCreated(ventas, QStringLiteral("CREATE TABLE Series(Serie VARCHAR(30), Defecto INT, Imprimir INT)"),
                    {QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1)"),
                     QStringLiteral("UPDATE Contadores SET Serie = ''")});
        Run(ventas, QStringLiteral("CREATE TABLE Impuestos(Serie VARCHAR(30), nomImp1 VARCHAR(50), Tipo1 SINGLE, "
                                   "nomImp2 VARCHAR(50), Tipo2 SINGLE, Retencion SINGLE)"));
        // Tipo1C and Tipo2C are added apart from the CREATE, so an Impuestos table that lacks them
        // gets them as well.
        AddColumns(ventas, QStringLiteral("Impuestos"),
                   {QStringLiteral("Tipo1C SINGLE"), QStringLiteral("Tipo2C SINGLE")});
        // The variable gets 0 only when the table is new, so a value changed later survives
        // further runs.
        WhenCreated(ventas, QStringLiteral("CREATE TABLE Variables(Variable VARCHAR(30), Valor INT)"),
                    {QStringLiteral("INSERT INTO Variables(Variable,Valor) VALUES ('MostrarConcepto', 0)")});
        ventas.Close();
    }
    db::Err::Clear();

    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    Run(aparatos, QStringLiteral("ALTER TABLE Aparatos ADD COLUMN Color VARCHAR(20)"));
    aparatos.Close();
    db::Err::Clear();

    if (Con_Anos) upgrade::ForEachYear(2000, upgrade::CurrentYear(), &Series_Ano);
    db::Err::Clear();
}

void actualizacion::Crea_Tabla_Fotografias() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    Run(ventas, QStringLiteral("CREATE TABLE Fotografias(ReferenciaV VARCHAR(30),Ruta VARCHAR(100))"));
    // One ReferenciaV may have several photographs and one Ruta may serve several references; only
    // the same pair twice is refused. The index shares its name with the one on Certificados, but
    // that one lies in the yearly files.
    Run(ventas, QStringLiteral("CREATE Unique INDEX indice  ON Fotografias(ReferenciaV,Ruta)"));
    ventas.Close();
    db::Err::Clear();
}

void actualizacion::Introduce_Recargo_Equivalencia() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    // Set to 0 only by the run that adds the column: later runs keep what
    // the users chose.
    WhenCreated(ventas, QStringLiteral("ALTER TABLE Clientes ADD COLUMN REq INT"),
                {QStringLiteral("UPDATE Clientes SET REq = 0")});
    // Runs in a transaction of its own, so a failure on Clientes does not keep Proveedores from
    // getting the column. REq has no default: a row stored later without a value holds Null, not
    // 0.
    WhenCreated(ventas, QStringLiteral("ALTER TABLE Proveedores ADD COLUMN REq INT"),
                {QStringLiteral("UPDATE Proveedores SET REq = 0")});
    ventas.Close();
    db::Err::Clear();
}
