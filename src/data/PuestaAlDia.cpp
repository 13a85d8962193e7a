#include "data/PuestaAlDia.h"

#include "common/Basico.h"
#include "data/Actualizacion.h"
#include "data/BaseAno.h"
#include "data/IndicesCaja.h"
#include "data/IndicesDocumentos.h"
#include "data/Esquema_Agenda.h"
#include "data/Esquema_Articulos.h"
#include "data/Esquema_Clientes.h"
#include "data/Esquema_Documentos.h"
#include "data/Esquema_EMails.h"
#include "data/Esquema_Impuestos.h"
#include "data/Recibos.h"
#include "data/Upgrade.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

namespace {

struct Paso {
    const char* nombre;
    std::function<void(db::Database&)> aplica;
};

// The yearly steps in the order the upgrade ladder first brought them in.
// A step is added at the end; an entry is never moved or removed (its
// position is the count that the files record).
const std::vector<Paso>& YearlySteps() {
    static const std::vector<Paso> pasos = {
        {"Bancos_Y_Compras", &actualizacion::Bancos_Y_Compras_Ano},
        {"Amplia_Texto_Mano_Obra", &actualizacion::Amplia_Texto_Mano_Obra_Ano},
        {"Cuentas_Bancarias", &actualizacion::Cuentas_Bancarias_Ano},
        {"Forma_Pago_Recibos", &actualizacion::Forma_Pago_Recibos_Ano},
        {"Tipo_Vencimientos", &actualizacion::Tipo_Vencimientos_Ano},
        {"Corrige_Signo_Vencimientos", &actualizacion::Corrige_Signo_Vencimientos_Ano},
        {"Tablas_Pedidos", &actualizacion::Tablas_Pedidos_Ano},
        {"Documento_Proveedor", &actualizacion::Documento_Proveedor_Ano},
        {"Tecnico_Mano_Obra", [](db::Database& b) { actualizacion::Tecnico_Mano_Obra_Ano(b); }},
        {"Series", &actualizacion::Series_Ano},
        {"Certificados", &actualizacion::Certificados_Ano},
        {"Franquicia", &actualizacion::Franquicia_Ano},
        {"Fecha_Entrega", &actualizacion::Fecha_Entrega_Ano},
        {"NSerie", &esquema::NSerie_Ano},
        {"Serie_Vencimientos", &esquema::Serie_Vencimientos_Ano},
        {"Varios_Ivas", &esquema::Documentos_Varios_Ivas_Ano},
        {"FacturarA", &esquema::FacturarA_Ano},
        {"Aseguradoras", &esquema::Aseguradoras_Ano},
        {"Averia_Reparaciones", &actualizacion::Averia_Reparaciones_Ano},
        {"Agenda", &esquema::Agenda_Ano},
        {"Subsana_Agenda", &esquema::Subsana_Agenda_Ano},
        {"EMail_Documentos", &esquema::EMail_Documentos_Ano},
        {"Ordenes_Lineas", [](db::Database& b) { esquema::Ordenes_Lineas_Ano(b); }},
        {"Indices", &Basico::Indices_Base_Ano},
        {"Indices_Numero_Proveedor", &Basico::Indices_Numero_Proveedor_Ano},
        {"Indices_Recibos", &recibos::Indices_Recibos_Ano},
        {"Indices_Concepto_Lineas", &Basico::Indices_Concepto_Lineas_Ano},
        {"Indices_Caja", &Basico::Indices_Caja_Ano},
        {"Indices_Cita", &Basico::Indices_Cita_Ano},
        {"Cobro_Documentos", &esquema::Cobro_Documentos_Ano},
    };
    return pasos;
}

// The steps of the e-mail queue EMails.mdb, by the same rules.
const std::vector<Paso>& EMailSteps() {
    static const std::vector<Paso> pasos = {
        {"Estado_Envio", &esquema::Estado_Envio_EMails},
        {"Indices", &esquema::Indices_EMails},
    };
    return pasos;
}

// The steps of a side file, by its name; null for a file without steps.
const std::vector<Paso>* SideSteps(const QString& path) {
    if (QFileInfo(path).fileName().compare(QLatin1String("EMails.mdb"), Qt::CaseInsensitive) == 0) return &EMailSteps();
    return nullptr;
}

// What the first hundred bytes of a file say.
struct Cabecera {
    bool baseDeDatos = false;   // an SQLite database header
    int version = 0;            // its user_version
};

Cabecera LeeCabecera(const QString& path) {
    Cabecera c;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return c;
    const QByteArray bytes = file.read(100);
    if (bytes.size() < 100 || !bytes.startsWith(QByteArray("SQLite format 3\0", 16))) return c;
    c.baseDeDatos = true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + 60);
    c.version = int((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]));
    return c;
}

PuestaAlDia SegunError() {
    const int n = db::Err::Number();
    db::Err::Clear();
    return n == db::errLocked ? PuestaAlDia::Ocupado : PuestaAlDia::Danado;
}

// Opens a file without waiting for another workstation's lock.
db::Database AbreSinEsperar(const QString& path) {
    const int previous = db::Database::BusyTimeout();
    db::Database::SetBusyTimeout(0);
    db::Database base = db::Database::Open(path);
    db::Database::SetBusyTimeout(previous);
    return base;
}

}  // namespace

int Version_Anual() {
    return int(YearlySteps().size());
}

int YearlyVersionBefore(const QString& step) {
    const auto& pasos = YearlySteps();
    for (size_t i = 0; i < pasos.size(); ++i)
        if (step == QLatin1String(pasos[i].nombre)) return int(i);
    return -1;
}

namespace {

// Runs the steps of `pasos` the file lacks, saying in `fallo` which error
// stopped it.
bool PoneAlDia(db::Database& base, const std::vector<Paso>& pasos, int& fallo) {
    fallo = 0;
    if (!base.IsOpen()) return false;
    upgrade::Session session;
    db::Err::Clear();
    // A savepoint inside the caller's transaction, else a transaction of its own.
    if (!base.BeginTrans()) {
        fallo = db::Err::Number();
        db::Err::Clear();
        return false;
    }
    bool ok = true;
    const QVariant stored = base.Scalar(QStringLiteral("PRAGMA user_version"));
    if (db::Err::Failed() || !stored.isValid() || stored.isNull()) {
        fallo = db::Err::Number();
        ok = false;
    }
    const int have = ok ? stored.toInt() : 0;
    const int top = int(pasos.size());
    if (ok && have < top) {
        for (int i = qMax(have, 0); i < top && ok; ++i) {
            pasos[size_t(i)].aplica(base);
            // A file that cannot be read or written: nothing of it is kept.
            ok = upgrade::Session::Noted().IsEmpty();
            if (!ok) fallo = upgrade::Session::Noted().number;
        }
        db::Err::Clear();
        if (ok && !base.Execute(QStringLiteral("PRAGMA user_version = %1").arg(top))) {
            fallo = db::Err::Number();
            ok = false;
        }
    }
    if (ok && !base.CommitTrans()) {
        fallo = db::Err::Number();
        ok = false;
    }
    if (!ok && base.InTransaction()) base.Rollback();
    db::Err::Clear();
    return ok;
}

}  // namespace

bool Pone_Al_Dia_Ano(db::Database& base) {
    int fallo = 0;
    return PoneAlDia(base, YearlySteps(), fallo);
}

int Version_EMails() {
    return int(EMailSteps().size());
}

bool Pone_Al_Dia_EMails(db::Database& base) {
    int fallo = 0;
    return PoneAlDia(base, EMailSteps(), fallo);
}

namespace {

PuestaAlDia CatchUpFile(const QString& name, const std::vector<Paso>& pasos) {
    const QString path = files::FindExisting(name);
    if (!files::Exists(path)) return PuestaAlDia::NoExiste;
    // The header alone tells a file that is up to date; a journal beside it
    // means a write under way or cut short, which only the engine can judge.
    const Cabecera cabecera = LeeCabecera(path);
    if (!cabecera.baseDeDatos) return PuestaAlDia::Danado;
    const int top = int(pasos.size());
    if (cabecera.version >= top && !QFileInfo::exists(path + QStringLiteral("-journal"))) return PuestaAlDia::AlDia;

    db::Err::Clear();
    db::Database base = AbreSinEsperar(path);
    if (!base.IsOpen()) return SegunError();
    const QVariant stored = base.Scalar(QStringLiteral("PRAGMA user_version"));
    if (db::Err::Failed()) {
        base.Close();
        return SegunError();
    }
    if (stored.toInt() >= top) {   // another workstation brought it up meanwhile
        base.Close();
        return PuestaAlDia::AlDia;
    }
    // The write lock at once, or the file is left for a later start.
    if (!base.BeginTrans()) {
        base.Close();
        return SegunError();
    }
    int fallo = 0;
    bool committed = PoneAlDia(base, pasos, fallo);
    if (committed) {
        committed = base.CommitTrans();
        if (!committed) {
            fallo = db::Err::Number();
            base.Rollback();
        }
    } else if (base.InTransaction()) {
        base.Rollback();
    }
    base.Close();
    db::Err::Clear();
    if (committed) return PuestaAlDia::Actualizado;
    // Whatever failed was rolled back; a lock is tried again at a later start.
    return fallo == db::errLocked ? PuestaAlDia::Ocupado : PuestaAlDia::Danado;
}

}  // namespace

PuestaAlDia CatchUpYearlyFile(const QString& name) {
    return CatchUpFile(name, YearlySteps());
}

PuestaAlDia CatchUpSideFile(const QString& name) {
    const std::vector<Paso>* pasos = SideSteps(name);
    return pasos ? CatchUpFile(name, *pasos) : PuestaAlDia::NoExiste;
}

QList<Fichero_Pasado> Pone_Al_Dia_Apartes() {
    QList<Fichero_Pasado> pasados;
    for (const char* nombre : {"EMails.mdb"}) {
        const QString path = Basico::Ruta_Fichero(QLatin1String(nombre));
        const PuestaAlDia estado = CatchUpSideFile(path);
        if (estado == PuestaAlDia::Ocupado || estado == PuestaAlDia::Danado) pasados.append({path, estado});
    }
    return pasados;
}

QList<Fichero_Pasado> Pone_Al_Dia_Anos() {
    QList<Fichero_Pasado> pasados;
    for (const yearly::File& file : yearly::All()) {
        const PuestaAlDia estado = CatchUpYearlyFile(file.path);
        if (estado == PuestaAlDia::Ocupado || estado == PuestaAlDia::Danado) pasados.append({file.path, estado});
        if (estado == PuestaAlDia::Actualizado) upgrade::Yield();
    }
    return pasados;
}
