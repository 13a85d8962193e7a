// The schema-upgrade ladder: one stored number, the schema version in the
// table Actualizacion of Ventas.mdb, decides which of the numbered steps
// still have to run. Each step runs when the version is at or below its
// threshold (the first only at version 0); after each the version goes up
// by one and is stored at once, so a pass cut short starts again at the
// step that was running.
//
// The steps change Ventas.mdb, Aparatos.mdb and Revisiones.mdb here. Their
// work on the yearly databases is not tied to this version: every yearly
// file records the yearly steps it has had, and after the ladder each file
// that is behind catches up on its own (PuestaAlDia.cpp). A damaged yearly
// file, or one another workstation holds, is passed over without holding
// back the version or the other files.

#include "data/Actualizacion.h"

#include "common/Basico.h"
#include "data/Esquema_Aparatos.h"
#include "data/Esquema_Articulos.h"
#include "data/Esquema_Clientes.h"
#include "data/Esquema_Estados.h"
#include "data/Esquema_Impuestos.h"
#include "data/Esquema_Resguardos.h"
#include "data/Esquema_Vehiculos.h"
#include "data/Instalacion.h"
#include "data/PuestaAlDia.h"
#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <functional>
#include <vector>

namespace {

using upgrade::Run;

QString VentasPath() {
    return files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
}

// Steps that the ladder runs itself.

// A blank in place of a Null client or plate of a vehicle.
void Blanco_Cliente_Y_Matricula() {
    db::Database aparatos = upgrade::OpenData(QStringLiteral("Aparatos.mdb"));
    Run(aparatos, QStringLiteral("UPDATE Aparatos SET Cliente = ' ' WHERE Cliente IS NULL"));
    Run(aparatos, QStringLiteral("UPDATE Aparatos SET NSerie = ' ' WHERE NSerie IS NULL"));
    aparatos.Close();
}

// The supplier's reference of an article.
void Referencia_Articulos() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    Run(ventas, QStringLiteral("ALTER TABLE Arts ADD COLUMN Referencia VARCHAR(30)"));
    ventas.Close();
}

void Modelos_Vehiculos() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    Run(ventas, QStringLiteral("CREATE TABLE Modelos (nombre VARCHAR(30), Marca VARCHAR(50))"));
    ventas.Close();
}

void Columnas_Vehiculos() {
    db::Database ventas = upgrade::OpenData(QStringLiteral("Ventas.mdb"));
    for (const char* column : {"Ruta VARCHAR(100)", "Cod_radio VARCHAR(50)", "Cod_llave VARCHAR(50)",
                               "Cod_inmovilizador VARCHAR(50)", "Filtro_aceite VARCHAR(50)", "Otros VARCHAR(50)"})
        Run(ventas, QStringLiteral("ALTER TABLE Vehiculos ADD COLUMN ") + QLatin1String(column));
    ventas.Close();
}

// The folder of the used-vehicle pictures, beside the program.
void Carpeta_Imagenes() {
    QDir().mkpath(files::Join(files::ProgramFolder(), QStringLiteral("imagenes")));
}

struct Step {
    int threshold;
    // Its work on Ventas.mdb, Aparatos.mdb and Revisiones.mdb; none for a
    // step that only changes the yearly databases.
    std::function<void()> run;
};

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {0, [] { actualizacion::Introduce_Bancos_Y_Compras(false); }},
        {1, nullptr},   // labour texts as long texts
        {2, [] { actualizacion::Introduce_Cuentas_Bancarias(false); }},
        {3, [] { actualizacion::Introduce_Revisiones(); }},
        {4, nullptr},   // payment method of receipts
        {5, nullptr},   // kind of due dates and collections
        {6, nullptr},   // sign of due dates
        {7, [] { actualizacion::Introduce_Perfiles_Vendedores(); }},
        {13, [] { Blanco_Cliente_Y_Matricula(); }},
        {14, [] { actualizacion::Introduce_Revisiones(); }},
        {15, nullptr},  // purchase-order tables
        {16, nullptr},  // supplier's document
        {17, [] { actualizacion::Introduce_Codigos_Aparatos(); }},
        {18, [] { actualizacion::Introduce_Codigo_Proveedor_Clientes(); }},
        {19, nullptr},  // technician of labour lines
        {20, [] { Referencia_Articulos(); }},
        {21, [] { esquema::Actualiza_Plantilla_Revisiones(); }},
        {25, [] { actualizacion::Introduce_Series(false); }},
        {28, [] {
             esquema::Crea_Tabla_Vehiculos();
             Modelos_Vehiculos();
             actualizacion::Crea_Tabla_Fotografias();
             Columnas_Vehiculos();
             Carpeta_Imagenes();
         }},
        {29, [] { actualizacion::Introduce_Series(false); }},   // and certificates, franchise
        {30, [] { actualizacion::Introduce_Series(false); }},
        {31, [] { esquema::Actualiza_Subfamilias(); }},
        {32, [] { esquema::Actualiza_Otros_Proveedores(); }},
        {33, nullptr},  // delivery date
        {34, [] { esquema::Actualiza_Resguardos(); }},
        {35, [] { esquema::Actualiza_NSerie(false); }},
        {36, nullptr},  // series of due dates
        {37, nullptr},  // franchise again
        {38, [] { actualizacion::Introduce_Series(false); }},
        {39, nullptr},  // franchise again
        {40, [] { esquema::Actualiza_Varios_Ivas(); }},   // and the line rates
        {41, [] { esquema::Actualiza_Tipos_Clientes_Y_FacturarA(false); }},
        {42, [] { esquema::Actualiza_Fabricacion_Y_Potencia(); }},
        {43, nullptr},  // insurers
        {44, [] { esquema::Actualiza_Fecha_Matriculacion(); }},
        {45, nullptr},  // breakdown and repair texts as long texts
        {46, nullptr},  // appointments
        {47, [] { actualizacion::Introduce_Recargo_Equivalencia(); }},
        {48, [] { esquema::Fallo_BD_Aparatos(); }},
        {49, [] { esquema::Amplia_Estados(); }},
        {50, nullptr},  // reason and note of appointments
        {51, nullptr},  // insurers again
        {52, nullptr},  // e-mail of documents
        {53, nullptr},  // order of lines
    };
    return steps;
}

// The files a step changes besides Ventas.mdb, which every step needs to
// store the version: checked before the step runs.
QStringList FilesOfStep(int threshold) {
    bool aparatos = false;
    bool revisiones = false;
    switch (threshold) {
    case 0: case 3: case 13: case 14: case 17: case 25: case 29: case 30: case 38: case 42: case 44: case 48:
        aparatos = true;
        break;
    case 21: aparatos = revisiones = true; break;
    default: break;   // Ventas.mdb only
    }
    QStringList paths{VentasPath()};
    if (aparatos) paths << Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    if (revisiones) paths << Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    return paths;
}

void Report(const upgrade::Trouble& trouble) {
    const bool pointer = QGuiApplication::instance() != nullptr;
    if (pointer) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    ui::MsgBox(QStringLiteral("No se ha podido completar la actualización de las bases de datos: el fichero ") +
                   QDir::toNativeSeparators(trouble.path) + QStringLiteral(" ") + trouble.reason +
                   QStringLiteral(".\nSe intentará de nuevo la próxima vez que se inicie el programa."),
               ui::vbExclamation);
    if (pointer) QGuiApplication::restoreOverrideCursor();
}

// Names the yearly files found damaged, each once while the program runs
// (a start runs the ladder twice).
void ReportPassedOver(const QList<Fichero_Pasado>& passed) {
    static QSet<QString> named;
    QStringList names;
    for (const Fichero_Pasado& f : passed) {
        if (f.estado != PuestaAlDia::Danado || named.contains(f.path)) continue;
        named.insert(f.path);
        names << QDir::toNativeSeparators(f.path);
    }
    if (names.isEmpty()) return;
    const bool pointer = QGuiApplication::instance() != nullptr;
    if (pointer) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    ui::MsgBox((names.size() == 1
                    ? QStringLiteral("El fichero de datos ") + names.first() +
                          QStringLiteral(" no se puede abrir o está dañado, y no se ha actualizado.")
                    : QStringLiteral("Los siguientes ficheros de datos no se pueden abrir o están dañados, y no "
                                     "se han actualizado:\n") + names.join(QLatin1Char('\n'))) +
                   QStringLiteral("\nEl resto de las bases de datos se ha actualizado con normalidad."),
               ui::vbExclamation, QStringLiteral("Atención"));
    if (pointer) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

void actualizacion::Actualiza_Mod() {
    // The steps that yield inside their loops could let a second call in.
    static bool running = false;
    if (running) return;
    running = true;
    {
        ui::WaitCursor wait;
        upgrade::YieldScope yielding;
        const QString ventas = VentasPath();
        // A missing or damaged master database (none of its base tables) is
        // named and never upgraded nor stamped with a version.
        if (Instalacion::Ventas_Utilizable()) {
            upgrade::Trouble trouble;
            // With the version at the top there is nothing to do on
            // Ventas.mdb: it is only read.
            int version = Lee_Version_Actualizacion();
            if (version < Version_Actual()) {
                // A master database that cannot be read now would read as
                // version 0 and run every step again: check it first.
                trouble = upgrade::CheckFiles({ventas}, {ventas});
                if (trouble.IsEmpty()) Aplica_Actualizaciones(version);
            }
            if (trouble.IsEmpty())
                ReportPassedOver(Pone_Al_Dia_Anos() + Pone_Al_Dia_Apartes());
            else
                Report(trouble);
        }
    }
    running = false;
}

int actualizacion::Version_Actual() {
    return Steps().back().threshold + 1;
}

int actualizacion::Lee_Version_Actualizacion() {
    db::Err::Clear();
    int version = 0;
    db::Database ventas = db::Database::Open(VentasPath());
    db::Recordset rs = ventas.OpenRecordset(QStringLiteral("Actualizacion"));
    if (!db::Err::Failed() && rs.IsOpen() && !rs.Eof()) {
        const QVariant value = rs.Field(QStringLiteral("Version"));
        if (value.isValid() && !value.isNull()) {
            bool ok = false;
            const qlonglong read = value.toLongLong(&ok);
            if (ok) version = int(qBound(qlonglong(INT_MIN), read, qlonglong(INT_MAX)));
        }
    }
    rs.Close();
    ventas.Close();
    db::Err::Clear();
    return version;
}

bool actualizacion::Graba_Version_Actualizacion(int iVersion) {
    const QString value = QString::number(iVersion);
    const QString insert = QStringLiteral("INSERT INTO Actualizacion(Version) VALUES (") + value + QStringLiteral(")");
    bool stored = false;
    db::Database ventas = db::Database::Open(VentasPath());
    if (ventas.IsOpen()) {
        db::Err::Clear();
        if (ventas.Execute(QStringLiteral("CREATE TABLE Actualizacion(Version INT)"))) {
            stored = ventas.Execute(insert);
        } else {
            stored = ventas.Execute(QStringLiteral("UPDATE Actualizacion SET Version = ") + value);
            // A table without its row gets it now; otherwise every start
            // would begin again from the first step.
            if (stored && ventas.RecordsAffected() == 0) stored = ventas.Execute(insert);
        }
    }
    ventas.Close();
    db::Err::Clear();
    return stored;
}

void actualizacion::Aplica_Actualizaciones(int& iVersion) {
    const QString ventas = VentasPath();
    for (const Step& step : Steps()) {
        const bool due = step.threshold == 0 ? iVersion == 0 : iVersion <= step.threshold;
        if (!due) continue;

        // A file that is locked or unreadable keeps the step from counting:
        // the pass stops here and the next start tries again.
        upgrade::Trouble trouble;
        if (step.run) {
            trouble = upgrade::CheckFiles(FilesOfStep(step.threshold), {ventas});
            if (trouble.IsEmpty()) {
                upgrade::Session session;
                step.run();
                trouble = upgrade::Session::Noted();
            }
        }
        db::Err::Clear();
        if (!trouble.IsEmpty()) {
            Report(trouble);
            return;
        }
        if (!Graba_Version_Actualizacion(iVersion + 1)) {
            Report(upgrade::Trouble{ventas, QStringLiteral("está bloqueado por otro puesto o no admite cambios")});
            return;
        }
        ++iVersion;
    }
}
