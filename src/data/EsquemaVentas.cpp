// The base tables of the installed master database Ventas.mdb: the tables
// that no schema step creates, with the columns they have before the
// upgrade ladder runs. Columns that a ladder step adds (Arts.Referencia,
// Clientes.CCC, Vendedores.Perfil, Contadores.Serie ...) are left out on
// purpose, so that the step adds them and fills them as it does on an old
// installation. No keys or indexes: the windows keep rows unique.
// Text-typed numbers stay text where the owning window stores text.

#include "data/Instalacion.h"

namespace Instalacion {

const QList<Tabla_Base>& Tablas_Ventas() {
    static const QList<Tabla_Base> tablas = {
        // Articles: the article record frmArts.
        {QStringLiteral("Arts"),
         QStringLiteral("CREATE TABLE Arts (CInt LONG, CBarras VARCHAR(50), Concepto VARCHAR(255), "
                        "Marca VARCHAR(100), Familia VARCHAR(50), Proveedor VARCHAR(100), Observaciones MEMO, "
                        "Existencias DOUBLE, E_Minimas DOUBLE, PVPMon1 DOUBLE, PVPMon2 DOUBLE, "
                        "PUCMon1 DOUBLE, PUCMon2 DOUBLE, PUCMon1Iva DOUBLE, PUCMon2Iva DOUBLE, "
                        "CAlmacen YESNO, Iva VARCHAR(25))")},
        // Clients: the client record frmClientes.
        {QStringLiteral("Clientes"),
         QStringLiteral("CREATE TABLE Clientes (Codigo VARCHAR(50), Nombre VARCHAR(100), Dni VARCHAR(50), "
                        "Calle VARCHAR(100), CPostal VARCHAR(50), Población VARCHAR(50), Provincia VARCHAR(50), "
                        "Tfno1 VARCHAR(50), Tfno2 VARCHAR(50), Movil VARCHAR(50), Fax VARCHAR(50), "
                        "EMail VARCHAR(50), [Datos Bancarios] MEMO, Observaciones MEMO, Dto VARCHAR(50), "
                        "UCPtas VARCHAR(50), UCEuros VARCHAR(50), UCFecha VARCHAR(50), "
                        "DeudaPtas VARCHAR(50), DeudaEuros VARCHAR(50), DeudaFecha VARCHAR(50))")},
        // Suppliers: the supplier record frmProvs.
        {QStringLiteral("Proveedores"),
         QStringLiteral("CREATE TABLE Proveedores (Población VARCHAR(50), Proveedor VARCHAR(100), "
                        "Provincia VARCHAR(50), PContacto VARCHAR(100), Cif VARCHAR(50), Calle VARCHAR(100), "
                        "CPostal VARCHAR(50), Tfno1 VARCHAR(50), Tfno2 VARCHAR(50), Movil VARCHAR(50), "
                        "Fax VARCHAR(50), EMail VARCHAR(50), [Datos Bancarios] MEMO, Observaciones MEMO, "
                        "UCPtas VARCHAR(50), UCEuros VARCHAR(50), UCFecha VARCHAR(50), Albaran VARCHAR(50), "
                        "Codigo VARCHAR(50))")},
        // Technicians (the program's users): the technician record frmVendedores.
        {QStringLiteral("Vendedores"),
         QStringLiteral("CREATE TABLE Vendedores (Codigo VARCHAR(50), Dni VARCHAR(50), Nombre VARCHAR(100), "
                        "Calle VARCHAR(100), CPostal VARCHAR(50), Población VARCHAR(50), Provincia VARCHAR(50), "
                        "Tfno1 VARCHAR(50), Tfno2 VARCHAR(50), Movil VARCHAR(50), Fax VARCHAR(50), "
                        "EMail VARCHAR(50), [Datos Bancarios] MEMO, Observaciones MEMO, Dto VARCHAR(50), "
                        "UCPtas VARCHAR(50), UCEuros VARCHAR(50), UCFecha VARCHAR(50), "
                        "DeudaPtas VARCHAR(50), DeudaEuros VARCHAR(50), DeudaFecha VARCHAR(50))")},
        // Labour types: the labour-type record frmObra.
        {QStringLiteral("MObra"),
         QStringLiteral("CREATE TABLE MObra (ID LONG, Nombre VARCHAR(100), PVP1Hora DOUBLE, PVP1HoraIva DOUBLE, "
                        "PVP2Hora DOUBLE, PVP2HoraIva DOUBLE)")},
        // Document and other counters: the counters window frmContadores.
        {QStringLiteral("Contadores"),
         QStringLiteral("CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG)")},
        // Article families: the families and subfamilies editor frmSubFam.
        {QStringLiteral("Familia"), QStringLiteral("CREATE TABLE Familia (Nombre VARCHAR(50))")},
        // Article brands: the article record frmArts (and the name editor frmCor).
        {QStringLiteral("Marca"), QStringLiteral("CREATE TABLE Marca (Nombre VARCHAR(100))")},
        // Start row of each cash or bank account: the cash closing frmCierre2.
        {QStringLiteral("Saldo"),
         QStringLiteral("CREATE TABLE Saldo (Banco VARCHAR(50), Fecha VARCHAR(8), Saldo SINGLE)")},
        // Schema version read and written by the upgrade ladder (MDIPrinc).
        {QStringLiteral("Actualizacion"), QStringLiteral("CREATE TABLE Actualizacion(Version INT)")},
    };
    return tablas;
}

}  // namespace Instalacion
