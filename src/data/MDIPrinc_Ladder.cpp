// The schema-upgrade ladder: one stored number, the schema version in the
// table Actualizacion of Ventas.mdb, decides which of the numbered steps
// still have to run. Each step runs when the version is at or below its
// threshold (the first only at version 0); after each the version goes up
// by one and is stored at once, so a pass cut short starts again at the
// step that was running.

#include "shell/MDIPrinc.h"

#include "catalogue/frmArts.h"
#include "catalogue/frmOtrosProv.h"
#include "catalogue/frmSubFam.h"
#include "common/Basico.h"
#include "data/Instalacion.h"
#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "documents/frmUniversal.h"
#include "documents/frmVencimientos.h"
#include "parties/frmClientes.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "settings/frmImpuestos.h"
#include "usedvehicles/frmVehiculos.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmAparato.h"
#include "workshop/frmAveria.h"
#include "workshop/frmConfResguardo.h"
#include "workshop/frmGestEstados.h"
#include "workshop/frmPlantrev.h"

#include <QDir>
#include <QGuiApplication>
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
    std::function<bool(FrmMDIPrinc&)> run;   // false: do not count the step
};

// Wraps a step that always counts.
template <class F>
std::function<bool(FrmMDIPrinc&)> Always(F f) {
    return [f](FrmMDIPrinc& m) { f(m); return true; };
}

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {0, Always([](FrmMDIPrinc& m) { m.Introduce_Bancos_Y_Compras(); })},
        {1, Always([](FrmMDIPrinc& m) { m.Amplia_Texto_Mano_Obra(); })},
        {2, Always([](FrmMDIPrinc& m) { m.Introduce_Cuentas_Bancarias(); })},
        {3, Always([](FrmMDIPrinc& m) { m.Introduce_Revisiones(); })},
        {4, Always([](FrmMDIPrinc& m) { m.Introduce_Forma_Pago_Recibos(); })},
        {5, Always([](FrmMDIPrinc& m) { m.Introduce_Tipo_Vencimientos(); })},
        {6, Always([](FrmMDIPrinc& m) { m.Corrige_Signo_Vencimientos(); })},
        {7, Always([](FrmMDIPrinc& m) { m.Introduce_Perfiles_Vendedores(); })},
        {13, Always([](FrmMDIPrinc&) { Blanco_Cliente_Y_Matricula(); })},
        {14, Always([](FrmMDIPrinc& m) { m.Introduce_Revisiones(); })},
        {15, Always([](FrmMDIPrinc& m) { m.Crea_Tablas_Pedidos(); })},
        {16, Always([](FrmMDIPrinc& m) { m.Introduce_Documento_Proveedor(); })},
        {17, Always([](FrmMDIPrinc& m) { m.Introduce_Codigos_Aparatos(); })},
        {18, Always([](FrmMDIPrinc& m) { m.Introduce_Codigo_Proveedor_Clientes(); })},
        {19, Always([](FrmMDIPrinc& m) { m.Introduce_Tecnico_Mano_Obra(); })},
        {20, Always([](FrmMDIPrinc&) { Referencia_Articulos(); })},
        {21, Always([](FrmMDIPrinc&) { frmPlantrev().Actualiza_Plantilla_Revisiones(); })},
        {25, Always([](FrmMDIPrinc& m) { m.Introduce_Series(); })},
        {28, Always([](FrmMDIPrinc& m) {
             frmVehiculos().Crea_Tabla_Vehiculos();
             Modelos_Vehiculos();
             m.Crea_Tabla_Fotografias();
             Columnas_Vehiculos();
             Carpeta_Imagenes();
         })},
        {29, Always([](FrmMDIPrinc& m) {
             m.Crea_Tabla_Certificados();
             m.Introduce_Franquicia();
             m.Introduce_Series();
         })},
        {30, Always([](FrmMDIPrinc& m) { m.Introduce_Series(); })},
        {31, Always([](FrmMDIPrinc&) { frmSubFam().Actualiza_Subfamilias(); })},
        {32, Always([](FrmMDIPrinc&) { frmOtrosProv().Actualiza_Otros_Proveedores(); })},
        {33, Always([](FrmMDIPrinc& m) { m.Introduce_Fecha_Entrega(); })},
        {34, Always([](FrmMDIPrinc&) { frmConfResguardo().Actualiza_Resguardos(); })},
        {35, Always([](FrmMDIPrinc&) { frmArts().Actualiza_NSerie(); })},
        {36, Always([](FrmMDIPrinc&) { frmVencimientos().Actualiza_Serie(); })},
        {37, Always([](FrmMDIPrinc& m) { m.Introduce_Franquicia(); })},
        {38, Always([](FrmMDIPrinc& m) { m.Introduce_Series(); })},
        {39, Always([](FrmMDIPrinc& m) { m.Introduce_Franquicia(); })},
        {40, Always([](FrmMDIPrinc&) {
             frmImpuestos().Actualiza_Varios_Ivas();
             frmImpuestos().Actualiza_Documentos_Varios_Ivas();
         })},
        {41, Always([](FrmMDIPrinc&) { frmClientes().Actualiza_Tipos_Clientes_Y_FacturarA(); })},
        {42, Always([](FrmMDIPrinc&) { frmAparato().Actualiza_Fabricacion_Y_Potencia(); })},
        {43, Always([](FrmMDIPrinc&) { frmAveria().Actualiza_Aseguradoras(); })},
        {44, Always([](FrmMDIPrinc&) { frmAparato().Actualiza_Fecha_Matriculacion(); })},
        {45, Always([](FrmMDIPrinc& m) { m.Amplia_Texto_Averia_Reparaciones(); })},
        {46, Always([](FrmMDIPrinc&) { frmAgenda().Actualiza_Agenda(); })},
        {47, Always([](FrmMDIPrinc& m) { m.Introduce_Recargo_Equivalencia(); })},
        {48, Always([](FrmMDIPrinc&) { frmAparato().Fallo_BD_Aparatos(); })},
        {49, Always([](FrmMDIPrinc&) { frmGestEstados().Amplia_Estados(); })},
        {50, Always([](FrmMDIPrinc&) { frmAgenda().Subsana_Actualizacion_Agenda(); })},
        {51, Always([](FrmMDIPrinc&) { frmAveria().Actualiza_Aseguradoras(); })},
        {52, Always([](FrmMDIPrinc&) { frmAveria().Actualiza_EMail_Documentos(); })},
        // The last step counts only when the order column went in everywhere.
        {53, [](FrmMDIPrinc&) { return frmUniversal().Actualiza_Ordenes_Lineas(); }},
    };
    return steps;
}

// The files a step changes besides Ventas.mdb, which every step needs to
// store the version: checked before the step runs.
QStringList FilesOfStep(int threshold) {
    const int year = upgrade::CurrentYear();
    bool aparatos = false;
    bool revisiones = false;
    int first = 0, last = -1;   // yearly databases, none when last < first
    auto years = [&](int a, int b) { first = a; last = b; };
    switch (threshold) {
    case 0: aparatos = true; years(1990, year); break;
    case 1: years(2000, year); break;
    case 2: case 4: years(Basico::Devuelve_Primer_Ano(), year); break;
    case 3: case 13: case 14: case 17: case 42: case 44: case 48: aparatos = true; break;
    case 5: case 6: years(year - 100, year + 5); break;
    case 15: case 16: case 19: case 40: years(1900, year); break;
    case 21: aparatos = revisiones = true; break;
    case 25: case 30: case 38: aparatos = true; years(2000, year); break;
    case 29: aparatos = true; years(year - 100, year + 100); break;
    case 33: case 37: case 39: case 53: years(year - 100, year + 100); break;
    case 35: years(year - 100, year); break;
    case 36: years(0, year + 10); break;
    case 41: years(year - 1000, year + 10); break;
    case 43: case 45: case 51: case 52: years(Basico::Devuelve_Primer_Ano(), year + 10); break;
    case 46: case 50: years(Basico::Devuelve_Primer_Ano(), year + 20); break;
    default: break;   // Ventas.mdb only
    }
    QStringList paths{VentasPath()};
    if (aparatos) paths << Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    if (revisiones) paths << Basico::Ruta_Fichero(QStringLiteral("Revisiones.mdb"));
    if (first <= last)
        for (const yearly::File& file : yearly::Existing(first, last)) paths << file.path;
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

}  // namespace

void FrmMDIPrinc::Actualiza_Mod() {
    // The steps that yield inside their loops could let a second call in.
    static bool running = false;
    if (running) return;
    running = true;
    {
        ui::WaitCursor wait;
        // A master database that cannot be read now would read as version 0
        // and run every step again: check it first. A damaged one (none of
        // its base tables) is never upgraded nor stamped with a version.
        const QString ventas = VentasPath();
        const bool usable = Instalacion::Ventas_Utilizable();   // names what is wrong, once per start
        const upgrade::Trouble trouble = usable ? upgrade::CheckFiles({ventas}, {ventas}) : upgrade::Trouble();
        if (!usable) {
            // Nothing to upgrade until it is restored or built again.
        } else if (trouble.IsEmpty()) {
            int version = Lee_Version_Actualizacion();
            Aplica_Actualizaciones(version);
        } else {
            Report(trouble);
        }
    }
    running = false;
}

int FrmMDIPrinc::Lee_Version_Actualizacion() {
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

bool FrmMDIPrinc::Graba_Version_Actualizacion(int iVersion) {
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

void FrmMDIPrinc::Aplica_Actualizaciones(int& iVersion) {
    const QString ventas = VentasPath();
    for (const Step& step : Steps()) {
        const bool due = step.threshold == 0 ? iVersion == 0 : iVersion <= step.threshold;
        if (!due) continue;

        // A file that is locked or unreadable keeps the step from counting:
        // the pass stops here and the next start tries again.
        upgrade::Trouble trouble = upgrade::CheckFiles(FilesOfStep(step.threshold), {ventas});
        bool counts = true;
        if (trouble.IsEmpty()) {
            upgrade::Session session;
            counts = step.run(*this);
            trouble = upgrade::Session::Noted();
        }
        db::Err::Clear();
        if (!trouble.IsEmpty()) {
            Report(trouble);
            return;
        }
        if (!counts) return;
        if (!Graba_Version_Actualizacion(iVersion + 1)) {
            Report(upgrade::Trouble{ventas, QStringLiteral("está bloqueado por otro puesto o no admite cambios")});
            return;
        }
        ++iVersion;
    }
}
