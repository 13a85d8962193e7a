// The start-up check of every database of the data folder with its two
// rolling safety copies, the offer to restore a damaged database from them,
// and the compaction of every database.

#include "data/Bases.h"

#include "common/Basico.h"
#include "data/Compactacion.h"
#include "data/ComprobacionBases.h"
#include "data/PuestaAlDia.h"
#include "platform/db/Database.h"
#include "platform/db/Maintenance.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <filesystem>

namespace Basico {

QString Nombre_Copia(const QString& nombre, const QString& suffix) {
    QString copia = nombre;
    copia.replace(QStringLiteral("mdb"), suffix, Qt::CaseInsensitive);
    return copia;
}

QStringList Bases_Carpeta_Datos() {
    const QString folder = QFileInfo(Ruta_Fichero(QStringLiteral("Ventas.mdb"))).absolutePath();
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : entries)
        if (name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) names << name;
    return names;
}

bool Compacta_Base(const QString& nombre) {
    return db::CompactInPlace(Ruta_Fichero(nombre));
}

QString Direccion_Soporte() {
    return QStringLiteral("www.garvendo.es");
}

}  // namespace Basico

namespace {

// The health of one file of the data folder, by bare name: with
// `todasLasPaginas`, every page read.
db::Health SaludBase(const QString& nombre, bool todasLasPaginas) {
    return comprobacion::Salud(Basico::Ruta_Fichero(nombre), todasLasPaginas);
}

// "2024.mdb": a yearly database.
bool BasesEsFicheroAnual(const QString& nombre) {
    static const QRegularExpression anual(QStringLiteral("^\\d{4}\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    return anual.match(nombre).hasMatch();
}

bool g_comprobando = false;
bool g_compactando = false;

}  // namespace

bool bases::Prueba_Base(const QString& nombre) {
    const bool sana = SaludBase(nombre, true) == db::Health::Sound;
    QCoreApplication::processEvents();
    return sana;
}

void bases::Rota_Copias_Base(const QString& nombre) {
    const QString base = Basico::Ruta_Fichero(nombre);
    const QString nueva = Basico::Ruta_Fichero(Basico::Nombre_Copia(nombre, QStringLiteral("001")));
    const QString antigua = Basico::Ruta_Fichero(Basico::Nombre_Copia(nombre, QStringLiteral("002")));

    // Unchanged since its newer copy: that copy still holds it, and makes
    // the older one when a start cut short left it without.
    if (comprobacion::Sin_Cambios_Desde_Copia(base, nueva)) {
        db::SetUnavailable(base, false);
        comprobacion::Completa_Copias(base, nueva, antigua);
        return;
    }
    // Changed: opened first (a cheap look that finds a busy file or one
    // damaged at its start), then copied and the copy read page by page
    // before it replaces a copy, so a file damaged inside is found too.
    const db::Health salud = SaludBase(nombre, false);
    // Held by another workstation: not damaged, only not readable now; it
    // is neither copied nor offered for restoring at this start.
    if (salud == db::Health::Busy) return;
    if (salud == db::Health::Sound) {
        const comprobacion::Rotacion rotacion = comprobacion::Rota_Copias(base, nueva, antigua);
        if (rotacion != comprobacion::Rotacion::Danada) {
            db::SetUnavailable(base, false);
            return;
        }
    }
    // Damaged: until it is restored nothing opens, completes or writes it,
    // so what is left of it stays for the offer at the next start; the user
    // is told here, not again by a read that meets it.
    db::SetUnavailable(base, true);
    db::NoteDamageReported(base);

    QString copia;
    if (QFileInfo::exists(nueva) && Prueba_Base(QFileInfo(nueva).fileName())) copia = nueva;
    else if (QFileInfo::exists(antigua) && Prueba_Base(QFileInfo(antigua).fileName())) copia = antigua;
    db::Err::Clear();

    const QString cabecera = QStringLiteral("Se ha detectado deteriorada la base de datos: ") + nombre;
    if (copia.isEmpty()) {
        db::SetUnavailable(base, true, false);
        ui::MsgBox(cabecera + QStringLiteral(". Dicha base de datos no ha podido ser reconstruida. El motivo más "
                                             "probable es un cierre inesperado del programa o un corte de luz. "
                                             "Puede funcionarle indebidamente el programa. Si es así contacte con ") +
                       Basico::Direccion_Soporte(),
                   ui::vbCritical, QStringLiteral("Atención"));
        return;
    }
    const QString fecha =
        QFileInfo(copia).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const int respuesta =
        ui::AskBeforeDestroying(cabecera + QStringLiteral(". Dicha base de datos puede ser restaurada a una copia de la misma que se "
                                             "guarda con fecha: ") +
                       fecha +
                       QStringLiteral(". Perderá algunos datos posteriores a dicha fecha. Si no se restaura el "
                                      "programa funcionará indebidamente. ¿ Desea restaurarla ?"),
                   ui::vbYesNo | ui::vbCritical, QStringLiteral("Atención"));
    if (respuesta == ui::vbYes) {
        db::SetUnavailable(base, false);
        db::ForgetDamaged(base);
        if (!db::RestoreDatabase(copia, base)) {
            db::SetUnavailable(base, true);
            ui::MsgBox(QStringLiteral("No se ha podido restaurar la base de datos: ") + nombre + QStringLiteral(". ") +
                           db::Err::Description(),
                       ui::vbCritical, QStringLiteral("Atención"));
        } else if (BasesEsFicheroAnual(nombre)) {
            // The copy may predate yearly steps: the file gets those it lacks.
            // One held elsewhere meanwhile catches up at the next upgrade pass.
            CatchUpYearlyFile(base);
        }
    } else {
        ui::MsgBox(QStringLiteral("El programa puede funcionar indebidamente."), ui::vbCritical,
                   QStringLiteral("Atención"));
    }
    db::Err::Clear();
}

void bases::Comprueba_Bases() {
    if (g_comprobando) return;
    g_comprobando = true;
    ui::WaitCursor espera;
    const QStringList nombres = Basico::Bases_Carpeta_Datos();
    for (const QString& nombre : nombres) {
        Rota_Copias_Base(nombre);
        QCoreApplication::processEvents();
    }
    db::Err::Clear();
    g_comprobando = false;
}

void bases::Compacta_Bases() {
    if (g_compactando) return;
    g_compactando = true;
    QStringList pendientes;
    {
        ui::WaitCursor espera;
        const QStringList nombres = Basico::Bases_Carpeta_Datos();
        for (const QString& nombre : nombres) {
            if (!Basico::Compacta_Base(nombre)) pendientes << nombre;
            QCoreApplication::processEvents();
        }
        db::Err::Clear();
    }
    if (pendientes.isEmpty()) {
        ui::MsgBox(QStringLiteral("La compactación se realizó con éxito"), ui::vbInformation,
                   QStringLiteral("Atención"));
    } else {
        ui::MsgBox(QStringLiteral("No se han podido compactar las siguientes bases de datos: ") +
                       pendientes.join(QStringLiteral(", ")) +
                       QStringLiteral(". Pueden estar en uso en otro puesto o deterioradas; han quedado como "
                                      "estaban. Las demás se compactaron correctamente."),
                   ui::vbExclamation, QStringLiteral("Atención"));
    }
    g_compactando = false;
}

QString bases::Aviso_Base_Deteriorada(const QString& nombre) {
    return QStringLiteral("La base de datos ") + nombre +
           QStringLiteral(" está deteriorada: no se han podido leer algunos de sus datos y lo que se muestra de ella "
                          "puede estar incompleto. Cierre el programa y vuelva a iniciarlo: se comprobará la base de "
                          "datos y se le ofrecerá restaurarla desde su copia de seguridad. Si el problema continúa, "
                          "contacte con ") +
           Basico::Direccion_Soporte() + QLatin1Char('.');
}

namespace {

// Shown on the window thread once the step under way has ended (a read may
// meet the damage on a worker, or in the middle of filling a list).
void BasesAvisaDeteriorada(const QString& ruta) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [ruta] {
            // Its time moves on (its content stays as it is), so the next
            // start sees it changed since its copy and checks it whole.
            std::error_code ec;
            std::filesystem::last_write_time(std::filesystem::path(QFile::encodeName(ruta).toStdString()),
                                             std::filesystem::file_time_type::clock::now(), ec);
            ui::MsgBox(bases::Aviso_Base_Deteriorada(QFileInfo(ruta).fileName()), ui::vbCritical,
                       QStringLiteral("Atención"));
        },
        Qt::QueuedConnection);
}

}  // namespace

void bases::Vigila_Bases_Deterioradas() {
    db::SetDamageReporter(&BasesAvisaDeteriorada);
}
