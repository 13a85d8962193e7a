#include "data/Instalacion.h"

#include "common/Basico.h"
#include "platform/db/Creation.h"
#include "platform/db/Database.h"
#include "platform/db/Maintenance.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

namespace Instalacion {

namespace {

QString InstalacionVentasPath() {
    return files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QSet<QString>& Shown() {
    static QSet<QString> shown;
    return shown;
}

// Shows a problem once per start.
void Avisa(const QString& key, const QString& text) {
    if (Shown().contains(key)) return;
    Shown().insert(key);
    ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Atención"));
}

// Whether a new file can be written in `folder`.
bool FolderWritable(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("garvendo-XXXXXX.prueba")));
    return probe.open();
}

// Why the master database is missing: the folder, when that is the cause.
QString MissingText(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("No se encuentra la carpeta de datos %1: no hay base de datos principal (Ventas.mdb).")
            .arg(Native(folder));
    if (!FolderWritable(folder))
        return QStringLiteral("La carpeta de datos %1 no admite escritura: no se puede crear en ella la base de "
                              "datos principal (Ventas.mdb). Compruebe los permisos de la carpeta.")
            .arg(Native(folder));
    return QStringLiteral("No se encuentra la base de datos principal %1.").arg(Native(path));
}

QString DamagedText(const QString& path, const QString& copy) {
    QString text = QStringLiteral("La base de datos principal %1 está dañada: no contiene ninguna de sus tablas.")
                       .arg(Native(path));
    if (!copy.isEmpty())
        text += QStringLiteral("\nRecupérela de su copia de seguridad (%1). Mientras tanto no se modifica.")
                    .arg(QFileInfo(copy).fileName());
    return text;
}

// Builds the base tables and the version row in the new file.
bool Fill(db::Database& base) {
    for (const Tabla_Base& t : Tablas_Ventas())
        if (!base.Execute(t.crear)) return false;
    // Version 0: the ladder runs every step, from the first.
    return base.Execute(QStringLiteral("INSERT INTO Actualizacion(Version) VALUES (0)"));
}

// Creates Ventas.mdb; one that another workstation placed meanwhile counts.
bool Build(const QString& target) {
    if (db::CreateComplete(target, Fill)) return true;
    return Examina(target) == Estado::Correcta;
}

// Moves the damaged file out of the way: a file of zero bytes is removed,
// any other is kept beside under a name of its own. Returns the name it was
// kept under ("" when removed); `ok` false when it could not be moved.
QString SetAside(const QString& path, bool& ok) {
    const QString aside = path + QStringLiteral(".") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                          QStringLiteral(".danada");
    db::Database::ReleaseIdle(path);
    ok = QFile::rename(path, aside);
    if (!ok) return QString();
    // Another workstation may have put a sound file in its place between the
    // look and the move: give it back.
    if (Examina(aside) == Estado::Correcta) {
        QFile::rename(aside, path);
        return QString();
    }
    if (QFileInfo(aside).size() == 0 && QFile::remove(aside)) return QString();
    return aside;
}

}  // namespace

Estado Examina(const QString& path) {
    const QString found = files::FindExisting(path);
    const QFileInfo info(found);
    if (!info.exists()) return Estado::Falta;
    if (info.isDir()) return Estado::Ilegible;
    if (info.size() == 0) return Estado::Danada;
    const int before = db::Err::Number();
    const QString beforeText = db::Err::Description();
    db::Err::Clear();
    Estado estado = Estado::Correcta;
    const db::QuietDamage quiet;   // a damaged file is named by the caller
    db::Database base = db::Database::Open(found);
    QStringList tables;
    if (base.IsOpen()) tables = base.TableNames();
    const int error = db::Err::Number();
    base.Close();
    if (error == db::errLocked) estado = Estado::Ocupada;
    else if (error == db::errNotDatabase || error == db::errDamaged) estado = Estado::Danada;
    else if (error != db::errNone) estado = Estado::Ilegible;
    else {
        bool any = false;
        for (const Tabla_Base& t : Tablas_Ventas())
            for (const QString& name : tables) any = any || name.compare(t.tabla, Qt::CaseInsensitive) == 0;
        if (!any) estado = Estado::Danada;
    }
    db::Err::Raise(before, beforeText);
    if (before == db::errNone) db::Err::Clear();
    return estado;
}

QString Copia_Rodante(const QString& path) {
    const QFileInfo info(path);
    QString name = info.fileName();
    for (const char* number : {"001", "002"}) {
        QString copy = name;
        copy.replace(QStringLiteral("mdb"), QLatin1String(number));
        if (copy == name) continue;
        const QString found = files::FindExisting(QDir(info.absolutePath()).filePath(copy));
        if (QFileInfo(found).isFile() && QFileInfo(found).size() > 0) return found;
    }
    return QString();
}

bool Prepara_Ventas() {
    const QString target = InstalacionVentasPath();
    switch (Examina(target)) {
    case Estado::Correcta:
    case Estado::Ocupada:
        return true;
    case Estado::Ilegible:
        return false;   // the ladder's checks name it
    case Estado::Falta: {
        if (Build(target)) {
            db::Err::Clear();
            return true;
        }
        const QString why = db::Err::Description();
        const QString folder = QFileInfo(target).absolutePath();
        Avisa(QStringLiteral("falta"),
              QFileInfo(folder).isDir() && FolderWritable(folder) && !why.isEmpty()
                  ? QStringLiteral("No se ha podido crear la base de datos principal %1: %2").arg(Native(target), why)
                  : MissingText(target));
        db::Err::Clear();
        return false;
    }
    case Estado::Danada:
        break;
    }

    const QString copy = Copia_Rodante(target);
    if (!copy.isEmpty()) {
        // The start-up checks offer the restore from the copy.
        Avisa(QStringLiteral("dañada"), DamagedText(target, copy));
        return false;
    }
    bool moved = false;
    const QString aside = SetAside(target, moved);
    if (!moved) {
        Avisa(QStringLiteral("dañada"),
              DamagedText(target, QString()) +
                  QStringLiteral("\nNo se puede apartar para crearla de nuevo: compruebe que ningún otro puesto "
                                 "la tiene abierta y que la carpeta admite escritura."));
        return false;
    }
    if (!Build(target)) {
        Avisa(QStringLiteral("dañada"), DamagedText(target, QString()) + QStringLiteral("\n") + MissingText(target));
        db::Err::Clear();
        return false;
    }
    db::Err::Clear();
    QString text = DamagedText(target, QString()) +
                   QStringLiteral("\nNo hay copia de seguridad de la que recuperarla: se ha creado de nuevo, vacía.");
    if (!aside.isEmpty()) text += QStringLiteral("\nEl fichero dañado se conserva como %1.").arg(Native(aside));
    Avisa(QStringLiteral("dañada"), text);
    return true;
}

bool Ventas_Utilizable() {
    const QString target = InstalacionVentasPath();
    switch (Examina(target)) {
    case Estado::Correcta:
    case Estado::Ocupada:
    case Estado::Ilegible:
        return true;   // the ladder's own checks name a busy or unreadable file
    case Estado::Falta:
        Avisa(QStringLiteral("falta"), MissingText(target));
        return false;
    case Estado::Danada:
        Avisa(QStringLiteral("dañada"), DamagedText(target, Copia_Rodante(target)));
        return false;
    }
    return false;
}

int Limpia_Temporales() {
    const QString data = QFileInfo(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"))).absolutePath();
    int removed = db::RemoveStaleScratch(data);
    const QString program = QFileInfo(files::ProgramFolder()).absoluteFilePath();
    if (QFileInfo(program) != QFileInfo(data)) removed += db::RemoveStaleScratch(program);
    return removed;
}

void Olvida_Avisos() { Shown().clear(); }

}  // namespace Instalacion
